/*
 * Tests GSpinSprite, a sprite that turns and scales its bitmap during Tick and may keep the result
 * in a cache image. Tick produces the box, bounds, angle and, when useCache is set, the cache; the
 * tests check these directly, against stored hashes, and against a reference pixel for pixel, and
 * finally run spinning sprites through a renderer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SpriteTestSupport.h"
#include "graphics/GSpinSprite.h"

using namespace spritetest;

namespace {

struct SpinTest : ::testing::Test {
    // Each sprite reads images from the fixture's store and starts visible at (100, 100).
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
        // Hashes only the box's width and height, since the cache may be wider; each alpha byte
        // then goes through an FNV-1a step, xor followed by multiplication by the 32-bit FNV
        // prime.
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
    // Tick computes the screen bounds around (100, 100) from the box.
    EXPECT_EQ(GRect(84, 84, 114, 114), s.bounds);
    // Raw -256 is frame -1.
    EXPECT_EQ(-256, s.prevFrame.Raw());
    // Tick reduces the angle into 0..359: -90 becomes 270, 725 becomes 5 and 360 becomes 0.
    for (auto [in, out] : {std::pair{-90, 270}, {725, 5}, {360, 0}}) {
        GSpinSprite& t = Make();
        t.angle = in;
        t.Tick();
        EXPECT_EQ(out, t.angle) << in;
    }
    GSpinSprite& zero = Make();
    zero.scale = 0;  // no factor of 0 reaches a division
    // Only has to return; a zero scale must not reach a division.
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
        // At the box centre a solid 90 image with alpha 0 must come back unchanged from either
        // filter.
        EXPECT_EQ(90, s.cache->Pixels()[cy * s.cache->Stride() + 3 * cx]) << smooth;
        EXPECT_EQ(0, s.cache->Alpha()[cy * s.cache->Width() + cx]) << smooth;
    }
}

// The cubic cache written out pixel by pixel from its description, from the
// sprite's own steps: positions stepped in 16.16 from the box corner
// relative to the centre, the 4 x 4 block from the integer position on, each
// row a cubic in x, then one in y, p1 + ((L f + Q f2 + C f3) >> 8) / 6,
// limited to 0..255; positions left of or above the bitmap or in its last
// three columns or rows are black with alpha 255.
int ReferenceSpinStep(int p0, int p1, int p2, int p3, int f) {
    // Differences are taken from p1, so f = 0 returns p1 exactly.
    const int d0 = p0 - p1, d2 = p2 - p1, d3 = p3 - p1;
    const int L = -3 * d0 + 6 * d2 - d3, Q = 3 * (d0 + d2), C = d3 - d0 - 3 * d2;
    // f is in 1/256 steps. For p = 0, 0, 255, 255 at f = 128: L = 1275, Q = 765, C = -510, f2 = 64
    // and f3 = 32, so the sum >> 8 is 765 and 765 / 6 = 127, the midpoint.
    const int f2 = f * f / 256, f3 = f2 * f >> 8;
    return p1 + ((L * f + Q * f2 + C * f3) >> 8) / 6;
}

TEST_F(SpinTest, CubicCacheMatchesTheReferencePixelForPixel) {
    GImage* bitmap = MakeImage(rng, 19, 14, 2);
    // Black and white bands over the first nine columns give sharp edges that make the cubic
    // overshoot, which tests the final clamp.
    for (int y = 0; y < 14; ++y) std::memset(bitmap->Pixels() + y * bitmap->Stride(), y < 7 ? 0 : 255, 3 * 9);
    bitmaps.Add(bitmap);
    const int w = bitmap->Width(), h = bitmap->Height();
    for (const auto& [angle, scale] : std::vector<std::pair<int, int>>{{0, 256}, {23, 256}, {90, 300}, {145, 200}, {301, 256}}) {
        GSpinSprite& s = Make();
        s.useCache = 1;
        s.smooth = 1;
        s.angle = angle;
        s.scale = scale;
        s.Tick();
        ASSERT_NE(nullptr, s.cache);
        const int cols = s.box.right - s.box.left, rows = s.box.bottom - s.box.top;
        const int dx = s.box.left - s.centreX, dy = s.box.top - s.centreY;
        // Inverse steps are 16.16 fixed point: the box's top-left corner, taken relative to the
        // centre, is mapped back into the bitmap.
        int32_t rowX = dx * s.inverse[0] - dy * s.inverse[2], rowY = dx * s.inverse[3] + dy * s.inverse[1];
        // Each output row moves by (-inverse[2], inverse[1]) and each column by (inverse[0],
        // inverse[3]).
        for (int i = 0; i < rows; ++i, rowX -= s.inverse[2], rowY += s.inverse[1]) {
            int32_t X = rowX, Y = rowY;
            for (int j = 0; j < cols; ++j, X += s.inverse[0], Y += s.inverse[3]) {
                const int sx = (X >> 16) + s.centreX, sy = (Y >> 16) + s.centreY;
                // Bits 8..15 are the fraction in the 1/256 steps that ReferenceSpinStep takes.
                const int fx = (X >> 8) & 255, fy = (Y >> 8) & 255;
                // The 4 x 4 block reaches sx + 3 and sy + 3, so the last three columns and rows
                // count as outside.
                const bool outside = sx < 0 || sy < 0 || sx >= w - 3 || sy >= h - 3;
                const auto sample = [&](auto value) {
                    int r[4];
                    for (int v = 0; v < 4; ++v)
                        r[v] = ReferenceSpinStep(value(sx, sy + v), value(sx + 1, sy + v), value(sx + 2, sy + v),
                                                 value(sx + 3, sy + v), fx);
                    // Row results stay unclamped, and only the final y pass is limited to 0..255.
                    return std::clamp(ReferenceSpinStep(r[0], r[1], r[2], r[3], fy), 0, 255);
                };
                const uint8_t* c = s.cache->Pixels() + i * s.cache->Stride() + 3 * j;
                const int a = s.cache->Alpha()[i * s.cache->Width() + j];
                const std::string where = "angle " + std::to_string(angle) + " at " + std::to_string(j) + "," + std::to_string(i);
                if (outside) {
                    ASSERT_TRUE(c[0] == 0 && c[1] == 0 && c[2] == 0 && a == 255) << where;
                    continue;
                }
                ASSERT_EQ(a, sample([&](int u, int v) { return int(bitmap->Alpha()[v * w + u]); })) << where;
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(c[k], sample([&](int u, int v) { return int(bitmap->Pixels()[v * bitmap->Stride() + 3 * u + k]); }))
                        << where << " channel " << k;
            }
        }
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
        // Mixes cached and uncached sprites, additive and normal blending, and cubic and bilinear
        // filtering in one scene.
        s.useCache = i % 3 != 0;
        s.additive = i % 2;
        s.smooth = i % 4 == 1;
        s.alpha = uint8_t(rng());
        scene.screen.AddSprite(&s);
        spinning.push_back(&s);
    }
    // The callback changes the angle by up to 40 degrees for case 0, and otherwise picks a scale
    // from 128 to 384.
    scene.ExpectFramesEqualRedraws(rng, spinning, [this](GSpinSprite& s, int what) {
        if (what == 0)
            s.angle += Uniform(rng, -40, 40);
        else
            s.scale = 128 + Uniform(rng, 0, 256);
    });
}

}  // namespace
