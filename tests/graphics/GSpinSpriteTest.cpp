#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "SpriteTestSupport.h"
#include "graphics/GSpinSprite.h"

using namespace spritetest;

namespace {

struct SpinTest : ::testing::Test {
    GSpinSprite& Make(int frame = 0) {
        owned.emplace_back(new GSpinSprite);
        GSpinSprite& s = *owned.back();
        s.store = &bitmaps;
        s.frame = GFixed(frame);
        s.x = GFixed(100);
        s.y = GFixed(100);
        s.visible = 1;
        return s;
    }
    uint32_t CacheHash(const GSpinSprite& s) {
        const int w = s.box.right - s.box.left, h = s.box.bottom - s.box.top;
        uint32_t hash = HashPixels(*s.cache, w, h);
        for (int i = 0; i < h; ++i) {
            for (int j = 0; j < w; ++j) hash = (hash ^ s.cache->Alpha()[i * s.cache->Width() + j]) * 16777619u;
        }
        return hash;
    }
    Rng rng{21};
    Bitmaps bitmaps;
    std::vector<std::unique_ptr<GSpinSprite>> owned;
};

TEST_F(SpinTest, BoxBoundsAndAngle) {
    bitmaps.Add(MakeImage(rng, 32, 32, 2));
    GSpinSprite& s = Make();
    s.Tick();
    EXPECT_EQ(GRect(0, 0, 32, 32), s.box);
    EXPECT_EQ(GRect(84, 84, 114, 114), s.bounds);
    EXPECT_EQ(-256, s.prevFrame.Raw());
    for (auto [in, out] : {std::pair{-90, 270}, {725, 5}, {360, 0}}) {
        GSpinSprite& t = Make();
        t.angle = in;
        t.Tick();
        EXPECT_EQ(out, t.angle) << in;
    }
    GSpinSprite& zero = Make();
    zero.scale = 0;  // no factor of 0 reaches a division
    zero.Tick();
}

TEST_F(SpinTest, CacheGoldensAndRebuilds) {
    bitmaps.Add(MakeImage(rng, 21, 17, 2));
    bitmaps.Add(MakeSolid(21, 17, 2, 90, 90, 90, 0));
    struct Case {
        int frame, angle, scale, smooth;
        uint32_t hash;
    } cases[] = {{0, 30, 256, 0, 658327791u}, {0, 30, 256, 1, 25521321u}, {0, 200, 384, 0, 2912726456u}, {0, 90, 200, 1, 471243090u}};
    for (const Case& c : cases) {
        GSpinSprite& s = Make(c.frame);
        s.useCache = 1;
        s.angle = c.angle;
        s.scale = c.scale;
        s.smooth = c.smooth;
        s.Tick();
        ASSERT_NE(nullptr, s.cache);
        EXPECT_LE(s.box.right - s.box.left, s.cache->Width());
        EXPECT_EQ(c.hash, CacheHash(s)) << c.angle << " " << c.scale << " " << c.smooth;
    }
    // A uniform bitmap stays uniform inside, bilinear or cubic.
    for (int smooth : {0, 1}) {
        GSpinSprite& s = Make(1);
        s.useCache = 1;
        s.smooth = smooth;
        s.angle = 37;
        s.Tick();
        const int cx = (s.box.right - s.box.left) / 2, cy = (s.box.bottom - s.box.top) / 2;
        EXPECT_EQ(90, s.cache->Pixels()[cy * s.cache->Stride() + 3 * cx]) << smooth;
        EXPECT_EQ(0, s.cache->Alpha()[cy * s.cache->Width() + cx]) << smooth;
    }
}

// Spinning sprites in a renderer: each frame equals a full redraw.
TEST_F(SpinTest, RendererRedrawsSpinningSprites) {
    bitmaps.Add(MakeImage(rng, 160, 120, 0));
    bitmaps.Add(MakeImage(rng, 20, 16, 2, true));
    bitmaps.Add(MakeImage(rng, 12, 12, 2, true));
    RedrawScene scene(bitmaps);
    std::vector<GSpinSprite*> spinning;
    for (int i = 0; i < 6; ++i) {
        GSpinSprite& s = Make(1 + i % 2);
        s.x = GFixed(Uniform(rng, 0, 160));
        s.y = GFixed(Uniform(rng, 0, 120));
        s.useCache = i % 3 != 0;
        s.additive = i % 2;
        s.smooth = i % 4 == 1;
        s.alpha = uint8_t(rng());
        scene.screen.AddSprite(&s);
        spinning.push_back(&s);
    }
    scene.ExpectFramesEqualRedraws(rng, spinning, [this](GSpinSprite& s, int what) {
        if (what == 0)
            s.angle += Uniform(rng, -40, 40);
        else
            s.scale = 128 + Uniform(rng, 0, 256);
    });
}

}  // namespace
