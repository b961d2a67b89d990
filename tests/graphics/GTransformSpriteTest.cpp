/*
 * Tests for GTransformSprite and the free functions behind it: how turned and scaled bitmaps are
 * measured, cached, drawn and blended. ComputeTransform and its shortcuts are tested on their own.
 * Sprite tests set fields on a sprite and call Tick, which normalises the angle and recomputes
 * transform, bounds and cache, then optionally Draw into a target image. Tests copy the prev*
 * fields from the current ones to stand in for a renderer that has drawn the frame. Every fast
 * blit level is compared byte for byte against the reference level, and fixed hashes pin the
 * reference output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <limits>
#include <memory>
#include <vector>

#include "BlitTestSupport.h"
#include "SpriteTestSupport.h"
#include "graphics/GTransformSprite.h"

using namespace spritetest;

namespace {

// Fixture that owns a bitmap store and every sprite it makes, so sprites can point at the store
// and be compared with each other.
class TransformTest : public ::testing::Test {
protected:
    // A visible sprite at (100, 100) showing bitmap 'frame'.
    GTransformSprite& Make(int frame = 0) {
        // The sprite lives on the heap and is owned by the vector of unique_ptr, so the returned
        // reference stays valid when later calls grow the vector.
        owned.emplace_back(new GTransformSprite);
        GTransformSprite& s = *owned.back();
        s.store = &bitmaps;
        s.frame = GFixed(frame);
        s.x = GFixed(100);
        s.y = GFixed(100);
        s.visible = 1;
        return s;
    }
    // Address of the cache pixel in column j, row i, at three bytes per pixel; byte 0 is the first
    // colour channel.
    uint8_t* CachePixel(GTransformSprite& s, int j, int i) { return s.cache->Pixels() + i * s.cache->Stride() + 3 * j; }

    // A fixed seed, so the random bitmaps and goldens are the same on every run.
    Rng rng{11};
    Bitmaps bitmaps;
    std::vector<std::unique_ptr<GTransformSprite>> owned;
};

TEST_F(TransformTest, BoxBoundsAndCacheSide) {
    bitmaps.Add(MakeImage(rng, 32, 32, 2));
    bitmaps.Add(MakeImage(rng, 31, 31, 2));
    // box is the transform's box and bounds the screen rectangle at (100, 100). The expected cache
    // sides are 1.5 times the bitmap side, rounded down: 32 gives 48 and 31 gives 46.5, so 46. At
    // 90 degrees the square's box is unchanged. At 45 degrees a side of 32 spans about 45 pixels,
    // hence -6 to 39.
    struct Case {
        int frame;
        float angle;
        GRect box, bounds;
        int side;
    } cases[] = {
        {0, 0, {0, 0, 33, 33}, {84, 84, 115, 115}, 48},
        {0, 90, {0, 0, 33, 33}, {84, 84, 115, 115}, 48},
        {0, 45, {-6, -6, 39, 39}, {78, 78, 121, 121}, 48},
        {1, 0, {0, 0, 33, 33}, {84, 84, 115, 115}, 46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " angle " << c.angle);
        GTransformSprite& s = Make(c.frame);
        s.angle = c.angle;
        // Tick recomputes transform, bounds and cache from the fields just set; nothing is drawn.
        s.Tick();
        EXPECT_EQ(c.box, s.transform.box);
        EXPECT_EQ(c.bounds, s.bounds);
        ASSERT_NE(nullptr, s.cache);
        EXPECT_EQ(c.side, s.cache->Width());
        EXPECT_EQ(c.side, s.cache->Height());
        // Each of these Ticks builds a cache, and every case expects prevFrame then to hold raw
        // -256.
        EXPECT_EQ(-256, s.prevFrame.Raw());
    }
}

TEST(ComputeTransform, Steps) {
    GTransformParams t;
    ASSERT_EQ(1, ComputeTransform(t, 32, 32, 45.0f, 1.0f, 1.0f, 1.0f, nullptr));
    // The steps are 16.16 fixed point: 65536 × cos 45° is 46340.95, kept as 46340.
    EXPECT_EQ(46340, t.cosInvX);
    EXPECT_EQ(46340, t.cosInvY);
    EXPECT_EQ(46340, t.sinInvX);
    EXPECT_EQ(46340, t.sinInvY);
    // The inverse angle is 360 − 45.
    EXPECT_EQ(315, t.inverseAngle);
    ASSERT_EQ(1, ComputeTransform(t, 32, 32, 90.0f, 1.0f, 1.0f, 1.0f, nullptr));
    // At 90 degrees the cosine terms are 0 and the sine terms are 65536, which is 1.0 in this
    // format.
    EXPECT_EQ(0, t.cosInvX);
    EXPECT_EQ(0, t.cosInvY);
    EXPECT_EQ(65536, t.sinInvX);
    EXPECT_EQ(65536, t.sinInvY);
    // A factor of 0.01 or less, or none at all, keeps the record's steps.
    EXPECT_EQ(0, ComputeTransform(t, 32, 32, 45.0f, 0.005f, 1.0f, 1.0f, nullptr));
    // A NaN scale also returns 0. The next check shows the record still holds the 90-degree steps
    // written before.
    EXPECT_EQ(0, ComputeTransform(t, 32, 32, 45.0f, std::nanf(""), 1.0f, 1.0f, nullptr));
    EXPECT_EQ(0, t.cosInvX);
}

TEST(ComputeTransform, Shortcuts) {
    GTransformParams t;
    // Scaling a 20 × 10 bitmap to 40 × 5 gives factors 2 and 0.5 on the two axes. The box is
    // centred the same way, from −10 to 31 across and from 2 to 8 down.
    ASSERT_EQ(1, ComputeScalingToSize(t, 20, 10, 40, 5));
    EXPECT_EQ(2.0f, t.scaleX);
    EXPECT_EQ(0.5f, t.scaleY);
    EXPECT_EQ(GRect(-10, 2, 31, 8), t.box);
    // The rotation shortcut gives the same 45-degree box as a full transform of a 32-pixel square
    // (see BoxBoundsAndCacheSide).
    ASSERT_EQ(1, ComputeRotation(t, 32, 32, 45.0f, nullptr));
    EXPECT_EQ(GRect(-6, -6, 39, 39), t.box);
    const GVector centre(0, 0);
    // With an explicit centre at (0, 0), a 10-pixel side doubled reaches from −10 to 11.
    ASSERT_EQ(1, ComputeScaling(t, 10, 10, 2.0f, 1.0f, 1.0f, &centre));
    EXPECT_EQ(GRect(-10, -10, 11, 11), t.box);
    // A zero source width makes the size shortcut fail.
    EXPECT_EQ(0, ComputeScalingToSize(t, 0, 10, 40, 5));
}

TEST_F(TransformTest, AngleNormalisation) {
    bitmaps.Add(MakeImage(rng, 8, 8, 2));
    const float inf = std::numeric_limits<float>::infinity();
    // Angles wrap into [0, 360): −90 becomes 270, and 720.5 becomes 0.5. NaN and both infinities
    // become 0.
    struct Case {
        float in, out;
    } cases[] = {{-90, 270}, {360, 0}, {720.5f, 0.5f}, {-720, 0}, {std::nanf(""), 0}, {inf, 0}, {-inf, 0}};
    for (const Case& c : cases) {
        GTransformSprite& s = Make();
        s.angle = c.in;
        s.Tick();
        EXPECT_EQ(c.out, s.angle) << c.in;
    }
    // In float, 1e30 − 360 equals 1e30, so the angle cannot be brought into range by repeated
    // subtraction. The test only asks that Tick returns with the angle in [0, 360).
    GTransformSprite& huge = Make();
    huge.angle = 1e30f;
    huge.Tick();  // must end
    EXPECT_GE(huge.angle, 0.0f);
    EXPECT_LT(huge.angle, 360.0f);
}

// Half a degree is expected to draw exactly as no turn: same box and same cache pixels.
TEST_F(TransformTest, HalfDegreeDrawsUnturned) {
    bitmaps.Add(MakeImage(rng, 16, 16, 2));
    GTransformSprite& a = Make();
    GTransformSprite& b = Make();
    b.angle = 0.5f;
    a.Tick();
    b.Tick();
    EXPECT_EQ(a.transform.box, b.transform.box);
    EXPECT_EQ(HashPixels(*a.cache, 16, 16), HashPixels(*b.cache, 16, 16));
}

// At 90 degrees the inverse mapping lands on whole source pixels: the cache
// is a permutation of the source, the last source column and row entering
// only as neighbours.
TEST_F(TransformTest, QuarterTurnIsAPermutation) {
    const int n = 8;
    GImage* src = bitmaps.images.emplace_back(MakeImage(rng, n, n, 2)).get();
    // The whole source alpha plane is set to 0, so cache alpha of 0 marks cells that show a source
    // pixel.
    std::memset(src->Alpha(), 0, n * n);
    GTransformSprite& s = Make();
    s.angle = 90;
    s.Tick();
    ASSERT_EQ(GRect(0, 0, 9, 9), s.transform.box);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // The destination (j, i) shows the source pixel (n − i, j). For example, with n = 8
            // and i = 2, j = 0 it shows (6, 0), inside. Rows i = 0 and 1 map to source columns 8
            // and 7, so they only ever get the outside value.
            const int sx = n - i, sy = j;  // the source pixel the destination (j, i) shows
            const bool inside = sx < n - 1 && sy < n - 1;
            const uint8_t* c = CachePixel(s, j, i);
            for (int k = 0; k < 3; ++k) {
                ASSERT_EQ(inside ? src->Pixels()[sy * src->Stride() + 3 * sx + k] : 255, c[k]) << j << "," << i;
            }
            // Cells that show no source pixel are expected to be colour 255 and alpha 255.
            ASSERT_EQ(inside ? 0 : 255, s.cache->Alpha()[i * s.cache->Width() + j]);
        }
    }
}

// Golden hashes of the reference output. Frame 1 is made with a format argument of 0, and the
// alpha fold below runs only when the cache has an alpha plane. Any change in the kernels'
// arithmetic changes these numbers.
TEST_F(TransformTest, CacheGoldens) {
    bitmaps.Add(MakeImage(rng, 20, 14, 2));
    bitmaps.Add(MakeImage(rng, 20, 14, 0));
    struct Case {
        int frame;
        float angle, scale;
        uint32_t hash;
    } cases[] = {
        {0, 45, 1.0f, 1623428467u}, {0, 30, 1.5f, 4026295528u}, {0, 300, 0.5f, 3146876670u}, {1, 45, 1.0f, 2956757137u},
    };
    for (const Case& c : cases) {
        GTransformSprite& s = Make(c.frame);
        s.angle = c.angle;
        s.scale = c.scale;
        s.Tick();
        // The box is one past its last cell, so one column and one row less than its width and
        // height are hashed.
        const int w = s.transform.BoxWidth() - 1, h = s.transform.BoxHeight() - 1;
        uint32_t hash = HashPixels(*s.cache, w, h);
        if (s.cache->Alpha()) {
            for (int i = 0; i < h; ++i) {
                // Each alpha byte is folded into the colour hash by xor, then multiply.
                for (int j = 0; j < w; ++j) hash = (hash ^ s.cache->Alpha()[i * s.cache->Width() + j]) * 16777619u;
            }
        }
        EXPECT_EQ(c.hash, hash) << "frame " << c.frame << " angle " << c.angle << " scale " << c.scale;
    }
}

TEST_F(TransformTest, WhatRendersTheCache) {
    bitmaps.Add(MakeImage(rng, 32, 32, 2));
    bitmaps.Add(MakeImage(rng, 16, 16, 2));
    GTransformSprite& s = Make();
    s.angle = 45;
    s.Tick();
    GImage* cache = s.cache;
    // Copies the current fields into the prev* fields, as a renderer would after drawing; Tick
    // uses these to tell what changed.
    const auto renderFrame = [&] {  // what the renderer does after drawing
        s.prevFrame = s.frame;
        s.prevX = s.x;
        s.prevY = s.y;
        s.prevVisible = s.visible;
    };
    renderFrame();
    // A pixel the turned bitmap does not cover is marked. A re-render would set it back to 255, so
    // it shows whether the cache was rendered again.
    CachePixel(s, 0, 0)[0] = 17;  // outside the turned bitmap: white once rendered

    // A move of 40 pixels keeps the same cache object, leaves its pixels alone and shifts bounds
    // by 40: 78 + 40 = 118 and 121 + 40 = 161.
    s.x = GFixed(140);
    s.Tick();
    EXPECT_EQ(cache, s.cache);
    EXPECT_EQ(17, CachePixel(s, 0, 0)[0]) << "a move re-rendered the cache";
    EXPECT_EQ(GRect(118, 78, 161, 121), s.bounds);
    renderFrame();

    // A turn reuses the same cache object but renders it again, and resets prevFrame to raw −256.
    s.angle = 50;
    s.Tick();
    EXPECT_EQ(cache, s.cache);
    EXPECT_EQ(255, CachePixel(s, 0, 0)[0]) << "a turn did not re-render the cache";
    EXPECT_EQ(-256, s.prevFrame.Raw());
    renderFrame();

    // A new frame gives a cache sized from the 16 × 16 bitmap, not the 48 used for the 32-pixel
    // one.
    s.frame = GFixed(1);
    s.Tick();
    ASSERT_NE(nullptr, s.cache);
    EXPECT_EQ(25, s.cache->Width());  // sized for the new bitmap

    // A scale of 0.005 leaves the sprite as it was.
    renderFrame();
    const GRect box = s.transform.box, bounds = s.bounds;
    // 0.005 is under the 0.01 limit that makes ComputeTransform keep its record, so box and bounds
    // stay as they were.
    s.scale = 0.005f;
    s.Tick();
    EXPECT_EQ(box, s.transform.box);
    EXPECT_EQ(bounds, s.bounds);
}

// Axis factors can make the box outgrow a cache sized for 'scale' alone: a
// new cache is made, and rendered.
TEST_F(TransformTest, CacheAlwaysHoldsTheBox) {
    bitmaps.Add(MakeImage(rng, 32, 32, 2));
    GTransformSprite& s = Make();
    s.Tick();
    ASSERT_EQ(48, s.cache->Width());
    // Factors of 3 and 1/3 (then 0.2 and 5, and 5 and 0.2) stretch the box well past the 48-pixel
    // cache made for scale 1 alone. The turn each time forces a recompute.
    for (float sx : {3.0f, 0.2f, 5.0f}) {
        s.scaleX = sx;
        s.scaleY = 1.0f / sx;
        s.angle += 30;
        s.Tick();
        ASSERT_NE(nullptr, s.cache);
        // BoxWidth and BoxHeight count one past the last cell, and must still fit in the cache.
        EXPECT_LE(s.transform.BoxWidth(), s.cache->Width());
        EXPECT_LE(s.transform.BoxHeight(), s.cache->Height());
    }
    // Switching the cache on for a sprite without one: made and rendered at
    // the first change, even a move.
    GTransformSprite& t = Make();
    // With useCache off, the 90-degree Tick draws directly and makes no cache.
    t.useCache = 0;
    t.angle = 90;
    t.Tick();
    EXPECT_EQ(nullptr, t.cache);
    t.useCache = 1;
    // Setting prev* equal to the current fields means only the one-pixel move below is a change.
    t.prevX = t.x;
    t.prevY = t.y;
    t.prevFrame = t.frame;
    t.x = GFixed(101);
    t.Tick();
    ASSERT_NE(nullptr, t.cache);
    EXPECT_EQ(255, t.cache->Alpha()[0]);  // a rendered corner, outside the turned square
}

TEST_F(TransformTest, PalettisedBitmapsDrawNothing) {
    GImage* image = bitmaps.images.emplace_back(GImage::Create(16, 16, 0, 16)).get();
    // A format argument of 16 with 16 more bytes is used here; every pixel byte from offset 2 on
    // is filled with 0xEE.
    std::memset(image->Pixels() + 2, 0xEE, image->GetPixelPlane()->Size() - 2);
    std::unique_ptr<GImage> target(GImage::Create(200, 200, 0, 0));
    std::memset(target->Pixels(), 0, target->GetPixelPlane()->Size());
    const std::vector<uint8_t> before = Bytes(*target);
    // Both the cached and the direct path must leave the zeroed target byte for byte as it was.
    for (int useCache = 0; useCache < 2; ++useCache) {
        GTransformSprite& s = Make();
        s.useCache = useCache;
        s.angle = 30;
        s.Tick();
        EXPECT_EQ(nullptr, s.cache);
        s.Draw(target.get(), nullptr);
        EXPECT_EQ(before, Bytes(*target));
    }
}

// An indexed bitmap as a pack gives it: one byte per pixel. Cached, it is
// turned through the palette; drawn directly it draws nothing, since the
// direct drawing reads 24-bit colour.
TEST_F(TransformTest, IndexedBitmaps) {
    // Every index is 3 and the mask is all 0, which in these tests means fully shown.
    const int n = 16;
    GImagePlane* indices = GImagePlane::Create(n * n);
    std::memset(indices->Data(), 3, n * n);
    GImagePlane* mask = GImagePlane::Create(n * n);
    std::memset(mask->Data(), 0, n * n);
    bitmaps.Add(GImage::Create(n, n, 0, 12, indices, mask));
    uint32_t palette[256] = {};
    // Palette entries are read low byte first: 0x00302010 gives the three channels 0x10, 0x20 and
    // 0x30.
    palette[3] = 0x00302010;
    std::unique_ptr<GImage> target(GImage::Create(200, 200, 0, 0));
    std::memset(target->Pixels(), 0, target->GetPixelPlane()->Size());

    GTransformSprite& cached = Make();
    cached.palette = palette;
    cached.angle = 30;
    cached.Tick();
    ASSERT_NE(nullptr, cached.cache);
    EXPECT_EQ(2, cached.cacheFormat);
    // The middle of the box lies inside the 30-degree square, so it shows a palette colour and not
    // the outside value.
    const int mid = cached.transform.BoxWidth() / 2;
    const uint8_t* c = CachePixel(cached, mid, mid);
    EXPECT_EQ(0x10, c[0]);
    EXPECT_EQ(0x20, c[1]);
    EXPECT_EQ(0x30, c[2]);

    GTransformSprite& direct = Make();
    direct.useCache = 0;
    direct.palette = palette;
    direct.angle = 30;
    direct.Tick();
    direct.Draw(target.get(), nullptr);
    // The whole target is expected to still be zero after the direct draw.
    EXPECT_EQ(std::vector<uint8_t>(size_t(target->Stride()) * 200, 0), Bytes(*target));
}

TEST_F(TransformTest, HiddenSpriteTicksNothing) {
    bitmaps.Add(MakeImage(rng, 8, 8, 2));
    GTransformSprite& s = Make();
    s.visible = 0;
    s.angle = -90;
    s.Tick();
    // A hidden sprite's Tick leaves even the angle unnormalised, makes no cache and keeps
    // cachedAngle at −1.
    EXPECT_EQ(-90, s.angle);
    EXPECT_EQ(nullptr, s.cache);
    EXPECT_EQ(-1.0f, s.cachedAngle);
}

TEST_F(TransformTest, DirectDrawing) {
    bitmaps.Add(MakeSolid(8, 8, 2, 255, 255, 255, 0));
    bitmaps.Add(MakeSolid(8, 8, 2, 200, 200, 200, 0));
    std::unique_ptr<GImage> target(GImage::Create(200, 200, 0, 0));
    const auto at = [&](int x, int y) { return target->Pixels()[y * target->Stride() + 3 * x]; };

    GTransformSprite& s = Make(0);
    s.useCache = 0;
    s.angle = 90;
    s.Tick();
    std::memset(target->Pixels(), 0, target->GetPixelPlane()->Size());
    // The clip is inclusive: columns and rows 98 to 101 are drawn, and 97 and 102 are not.
    const GRect clip(98, 98, 101, 101);
    s.Draw(target.get(), &clip);
    // The white 8 × 8 source at 90 degrees comes out as 253, not 255.
    EXPECT_EQ(253, at(100, 100));  // never quite the source
    EXPECT_EQ(253, at(101, 101));  // the clip's last column and row are drawn
    EXPECT_EQ(0, at(102, 101));
    EXPECT_EQ(0, at(101, 102));
    EXPECT_EQ(0, at(97, 100));

    // Additive drawing of 200-grey over 100 saturates at 255.
    GTransformSprite& add = Make(1);
    add.useCache = 0;
    add.additive = 1;
    add.angle = 90;
    add.Tick();
    std::memset(target->Pixels(), 100, target->GetPixelPlane()->Size());
    add.Draw(target.get(), nullptr);
    EXPECT_EQ(255, at(100, 100));
}

TEST(BlitAdditiveMasked, RuleAndClip) {
    std::unique_ptr<GImage> src(MakeSolid(2, 1, 2, 200, 10, 0, 0));
    src->Alpha()[1] = 128;
    std::unique_ptr<GImage> dst(MakeSolid(4, 2, 0, 100, 100, 100, 0));
    // The source is placed at (1, 0) with a global strength of 255. Pixel 0 has alpha 0 and pixel
    // 1 has alpha 128.
    BlitAdditiveMasked(*dst, *src, 1, 0, 255, nullptr);
    const uint8_t* p = dst->Pixels();
    EXPECT_EQ(100, p[0]);                    // outside the placement
    // 200 × 65025 >> 16 is 198 (65025 = 255 × 255, so alpha 0 at strength 255 adds nearly all of
    // the colour), and 100 + 198 saturates at 255.
    EXPECT_EQ(255, p[3]);                    // 100 + 198, limited
    EXPECT_EQ(109, p[4]);                    // 100 + (10 * 65025 >> 16)
    // Alpha 128 weighs as 127: 200 × 127 × 255 >> 16 is 98, so the byte becomes 198.
    EXPECT_EQ(100 + (200 * 127 * 255 >> 16), p[6]);
    const GRect clip(0, 0, 1, 1);
    // On row 1 the clip's last column 1 is drawn and column 2 is not.
    BlitAdditiveMasked(*dst, *src, 1, 1, 255, &clip);
    EXPECT_EQ(255, dst->Pixels()[dst->Stride() + 3]);
    EXPECT_EQ(100, dst->Pixels()[dst->Stride() + 6]);  // clipped away
}

// The kernels of a turned copy at every fast level against the reference:
// seeded random bitmaps of odd and even sizes down to 1 x 1 with exactly
// sized planes (so that the sanitizer build sees any read past them), every
// plane kind, right and odd angles, scales and axis factors, destinations
// smaller and larger than the box.
TEST(TurnedCopies, FastLevelsMatchReference) {
    Rng rng(2181);
    const float angles[] = {0.0f, 90.0f, 45.0f, -90.0f, 720.5f, 180.0f, 270.0f, 359.9f, 1.0f, 30.3f};
    const float scales[] = {1.0f, 0.5f, 1.5f, 2.3f, 0.02f, 0.7f};
    enum Kind { kColourAlpha, kColour, kAlpha, kIndexed, kColourCentred, kAlphaCentred, kKinds };
    std::vector<uint32_t> palette(256);
    for (uint32_t& e : palette) e = rng();
    // 600 cases, with the kind cycling through all six. Widths and heights of 1 come every 23rd
    // and 29th case, and larger sizes up to 90 × 70 come now and then.
    for (int n = 0; n < 600; ++n) {
        const int kind = n % kKinds;
        const int w = n % 23 == 0 ? 1 : Uniform(rng, 2, n % 5 == 0 ? 90 : 24);
        const int h = n % 29 == 0 ? 1 : Uniform(rng, 2, n % 7 == 0 ? 70 : 24);
        // The first 60 cases step through the ten fixed angles, six cases each (n / kKinds is 0 to
        // 9). The rest mix fixed angles with random angles from −720.00 to 720.00.
        const float angle = n < 60 ? angles[n / kKinds] : rng() % 2 ? angles[rng() % 10]
                                                                    : float(int(rng() % 144001) - 72000) / 100.0f;
        const float scale = n % 3 == 0 ? 1.0f : rng() % 2 ? scales[rng() % 6] : 0.05f + float(rng() % 300) / 100.0f;
        const float scaleX = n % 4 == 3 ? 0.3f + float(rng() % 200) / 100.0f : 1.0f;
        const float scaleY = n % 8 == 7 ? 0.3f + float(rng() % 200) / 100.0f : 1.0f;
        GTransformParams t;
        // Cases whose transform is refused are skipped rather than drawn.
        if (!ComputeTransform(t, w, h, angle, scale, scaleX, scaleY, nullptr)) continue;

        // The source's planes hold exactly its pixels.
        const bool colour = kind != kAlpha && kind != kAlphaCentred;
        const bool alpha = kind == kColourAlpha || kind == kIndexed || kind == kAlpha || kind == kAlphaCentred;
        const size_t pixelBytes = size_t(w) * h * (kind == kIndexed ? 1 : 3);
        GImagePlane* pixels = colour ? GImagePlane::Create(pixelBytes) : nullptr;
        GImagePlane* mask = alpha ? GImagePlane::Create(size_t(w) * h) : nullptr;
        // Format codes as used here: 12 for indexed, 2 for colour with alpha, 14 for alpha alone,
        // 0 for colour alone.
        const uint8_t format = kind == kIndexed ? 12 : alpha && colour ? 2 : alpha ? 14 : 0;
        std::unique_ptr<GImage> src(GImage::Create(w, h, 0, format, pixels, mask));
        ASSERT_TRUE(src);
        if (pixels) blittest::FillRandom(rng, pixels->Data(), pixels->Size());
        if (mask) blittest::FillAlphaRuns(rng, mask->Data(), mask->Size());

        // The destination is up to 3 smaller or 2 larger than the box in each direction, but never
        // under 1, so the kernels' clipping to the destination is exercised.
        const int dw = std::max(1, t.BoxWidth() + Uniform(rng, -3, 2));
        const int dh = std::max(1, t.BoxHeight() + Uniform(rng, -3, 2));
        std::unique_ptr<GImage> expected(GImage::Create(dw, dh, 0, 2));
        // The destination starts filled with random bytes. Each fast level starts from copies of
        // the same bytes, so bytes a kernel leaves alone must also agree.
        blittest::FillRandom(rng, expected->GetPixelPlane()->Data(), expected->GetPixelPlane()->Size());
        blittest::FillRandom(rng, expected->GetAlphaPlane()->Data(), expected->GetAlphaPlane()->Size());
        const std::vector<uint8_t> colourBefore = Bytes(*expected);
        const std::vector<uint8_t> alphaBefore(expected->Alpha(), expected->Alpha() + expected->GetAlphaPlane()->Size());
        auto render = [&](GImage& dst) {
            switch (kind) {
                case kColourAlpha: return RotateColourAlphaToImage(dst, *src, t);
                case kColour: return RotateColourToImage(dst, *src, t);
                case kAlpha: return RotateAlphaToImage(dst, *src, t);
                case kIndexed: return RotateIndexedToImage(dst, *src, palette.data(), t);
                case kColourCentred: return RotateColourToImageCentred(dst, *src, t);
                default: return RotateAlphaToImageCentred(dst, *src, t);
            }
        };
        {
            blittest::LevelScope scope(GBlitLevel::Reference);
            ASSERT_TRUE(render(*expected));
        }
        // Every other level renders the same source into a fresh copy of the starting bytes and
        // must match the reference in both colour and alpha planes.
        for (GBlitLevel level : blittest::Levels()) {
            if (level == GBlitLevel::Reference) continue;
            std::unique_ptr<GImage> actual(GImage::Create(dw, dh, 0, 2));
            std::copy(colourBefore.begin(), colourBefore.end(), actual->Pixels());
            std::copy(alphaBefore.begin(), alphaBefore.end(), actual->Alpha());
            blittest::LevelScope scope(level);
            ASSERT_TRUE(render(*actual));
            const std::string what = testing::PrintToString(n) + ": kind " + std::to_string(kind) + " " +
                                     std::to_string(w) + "x" + std::to_string(h) + " angle " +
                                     std::to_string(angle) + " scale " + std::to_string(scale) + " at " +
                                     BlitLevelName(level);
            ASSERT_EQ(Bytes(*expected), Bytes(*actual)) << what;
            ASSERT_TRUE(std::equal(expected->Alpha(), expected->Alpha() + alphaBefore.size(), actual->Alpha()))
                << what;
        }
    }
}

// Whole sprites at every fast level against the reference: turned, scaled,
// mirrored, sub-pixel or not, faded, cached or drawn directly (rows longer
// than the fast form's chunks too), blended or added, with a pivot,
// clipped; the target's bytes must agree.
TEST_F(TransformTest, SpritesDrawAlikeAtEveryLevel) {
    bitmaps.Add(MakeImage(rng, 21, 17, 2, true));
    bitmaps.Add(MakeImage(rng, 16, 16, 2, true));
    bitmaps.Add(MakeImage(rng, 9, 13, 0));
    // A 150-pixel-wide bitmap gives rows longer than the fast form's chunks.
    bitmaps.Add(MakeImage(rng, 150, 12, 2, true));
    const int kW = 420, kH = 110;
    const float angles[] = {0.0f, 90.0f, 45.0f, -90.0f, 720.5f, 200.0f, 13.0f};
    for (int n = 0; n < 240; ++n) {
        const int frame = n % 4;
        const float angle = angles[Uniform(rng, 0, 6)];
        const float scale = (n / 4) % 2 ? 1.0f : 0.4f + float(Uniform(rng, 0, 200)) / 100.0f;
        // Positions are raw fixed-point values up to kW × 256 and kH × 256, so they include
        // fractions of a pixel.
        const int x = Uniform(rng, 0, kW * 256), y = Uniform(rng, 0, kH * 256);
        const uint8_t mirror = uint8_t(Uniform(rng, 0, 3)), subPixel = uint8_t(n % 4 != 1);
        const uint8_t alpha = n % 5 == 0 ? 255 : uint8_t(rng());
        const int32_t useCache = n % 3 != 2, additive = n % 7 == 3;
        const int32_t pivotX = n % 6 == 5 ? Uniform(rng, -4, 4) : 0, pivotY = n % 6 == 5 ? Uniform(rng, -4, 4) : 0;
        // The clip always reaches into the middle of the target and is used on odd cases only.
        const GRect clip(int16_t(Uniform(rng, 0, 200)), int16_t(Uniform(rng, 0, 50)), int16_t(Uniform(rng, 200, kW)),
                         int16_t(Uniform(rng, 50, kH)));
        std::unique_ptr<GImage> start(GImage::Create(kW, kH, 0, 0));
        blittest::FillRandom(rng, start->GetPixelPlane()->Data(), start->GetPixelPlane()->Size());
        std::vector<uint8_t> expected;
        // Each level builds its own sprite and target from the same settings and starting bytes.
        // expected is filled when the reference level comes round, so the comparison relies on
        // Levels() giving the reference first.
        for (GBlitLevel level : blittest::Levels()) {
            blittest::LevelScope scope(level);
            GTransformSprite s;
            s.store = &bitmaps;
            s.frame = GFixed(frame);
            s.x = GFixed::FromRaw(x);
            s.y = GFixed::FromRaw(y);
            s.visible = 1;
            s.angle = angle;
            s.scale = scale;
            s.mirror = mirror;
            s.subPixel = subPixel;
            s.alpha = alpha;
            s.useCache = useCache;
            s.additive = additive;
            s.pivotX = pivotX;
            s.pivotY = pivotY;
            s.Tick();
            std::unique_ptr<GImage> target(GImage::Create(kW, kH, 0, 0));
            std::memcpy(target->Pixels(), start->Pixels(), start->GetPixelPlane()->Size());
            s.Draw(target.get(), n % 2 ? &clip : nullptr);
            if (level == GBlitLevel::Reference)
                expected = Bytes(*target);
            else
                ASSERT_EQ(expected, Bytes(*target)) << "case " << n << " at " << BlitLevelName(level);
        }
    }
}

// Turning sprites in a renderer: each frame equals a full redraw.
TEST_F(TransformTest, RendererRedrawsTurningSprites) {
    // Frame 0 is a 160 × 120 bitmap, and the six sprites use frames 1 and 2 only.
    bitmaps.Add(MakeImage(rng, 160, 120, 0));
    bitmaps.Add(MakeImage(rng, 20, 16, 2, true));
    bitmaps.Add(MakeImage(rng, 12, 12, 2, true));
    RedrawScene scene(bitmaps);
    std::vector<GTransformSprite*> turning;
    // Sprites mix cached and direct drawing (every third is direct) and blended and additive
    // drawing, each with a random alpha.
    for (int i = 0; i < 6; ++i) {
        GTransformSprite& s = Make(1 + i % 2);
        s.x = GFixed(Uniform(rng, 0, 160));
        s.y = GFixed(Uniform(rng, 0, 120));
        s.useCache = i % 3 != 0;
        s.additive = i % 2;
        s.alpha = uint8_t(rng());
        scene.screen.AddSprite(&s);
        turning.push_back(&s);
    }
    // The callback turns a sprite by up to 40 degrees either way when asked with what 0; otherwise
    // it sets a scale from 0.5 to 1.75 in steps of 1/8.
    scene.ExpectFramesEqualRedraws(rng, turning, [this](GTransformSprite& s, int what) {
        if (what == 0)
            s.angle += float(Uniform(rng, -40, 40));
        else
            s.scale = 0.5f + Uniform(rng, 0, 10) / 8.0f;
    });
}

}  // namespace
