/*
 * Checks the rotating blitters and the store functions that make rotated bitmaps. Quarter turns
 * are checked as exact pixel permutations. The fixed-point cubic is checked against hand-worked
 * steps and against a reference written out here, which must agree on every pixel of the target.
 * The bilinear and floating forms are checked on uniform inputs and against pinned hashes. Every
 * target is filled with a known value first, so untouched pixels can be recognised. The store
 * tests build a pack with one colour bitmap and its mask, turn it into free slots, and check
 * sizes, shared planes, and the results when no slot is free or the source slot is empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "SpriteTestSupport.h"
#include "graphics/GBitmapPackWriter.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GImageRotation.h"
#include "core/GTrig.h"
#include "graphics/GTransformSprite.h"
#include "graphics/GTransformSpriteKernels.h"
#include "support/ScopedDataFolder.h"

using namespace spritetest;

namespace {

struct Rotation : ::testing::Test {
    // Makes a w x h target and sets every byte of its pixel plane to fill.
    std::unique_ptr<GImage> Target(int w, int h, uint8_t fill) {
        std::unique_ptr<GImage> t(GImage::Create(w, h, 0, 0));
        std::memset(t->Pixels(), fill, t->GetPixelPlane()->Size());
        return t;
    }
    // Address of pixel (x, y): rows lie Stride bytes apart and each pixel takes three bytes.
    static const uint8_t* At(const GImage& image, int x, int y) { return image.Pixels() + y * image.Stride() + 3 * x; }
    // A fixed seed, so every run turns the same pictures.
    Rng rng{5};
};

TEST_F(Rotation, QuarterTurnsArePermutations) {
    std::unique_ptr<GImage> src(MakeImage(rng, 5, 3, 2));
    // Alpha 0 makes the blend S + ((d - S) * m >> 8) give S, so each landed pixel must equal its
    // source exactly.
    std::memset(src->Alpha(), 0, 15);
    struct Case {
        void (*blit)(GImage&, const GImage&, int, int, const GRect*);
        int (*x)(int sx, int sy), (*y)(int sx, int sy);  // landing point less (10, 20)
    } cases[] = {
        {BlitRotate90CW, [](int, int sy) { return 2 - sy; }, [](int sx, int) { return sx; }},
        {BlitRotate180, [](int sx, int) { return 4 - sx; }, [](int, int sy) { return 2 - sy; }},
        {BlitRotate90CCW, [](int, int sy) { return sy; }, [](int sx, int) { return 4 - sx; }},
    };
    // For 90CW the 5 x 3 source turns into 3 wide by 5 high: source (0, 0) lands at (12, 20) and
    // (4, 2) at (10, 24).
    for (const Case& c : cases) {
        std::unique_ptr<GImage> t = Target(32, 32, 0);
        c.blit(*t, *src, 10, 20, nullptr);
        for (int sy = 0; sy < 3; ++sy) {
            for (int sx = 0; sx < 5; ++sx) {
                const uint8_t* d = At(*t, 10 + c.x(sx, sy), 20 + c.y(sx, sy));
                const uint8_t* s = At(*src, sx, sy);
                ASSERT_TRUE(d[0] == s[0] && d[1] == s[1] && d[2] == s[2]) << sx << "," << sy;
            }
        }
    }
}

TEST_F(Rotation, QuarterTurnAlphaAndClipping) {
    // A solid 3 x 2 source of 200 with alpha 0, except the two pixels changed next.
    std::unique_ptr<GImage> src(MakeSolid(3, 2, 2, 200, 200, 200, 0));
    src->Alpha()[0] = 255;  // the top-left pixel, landing at (11, 20)
    src->Alpha()[1] = 128;
    std::unique_ptr<GImage> t = Target(40, 40, 100);
    BlitRotate90CW(*t, *src, 10, 20, nullptr);
    // Alpha 255 keeps the target: 200 + ((100 - 200) * 255 >> 8) = 200 - 100 = 100, since the
    // shift rounds -99.6 down.
    EXPECT_EQ(100, At(*t, 11, 20)[0]);
    // Source (1, 0), with alpha 128, lands one row lower and gives 200 - 50 = 150.
    EXPECT_EQ(200 + ((100 - 200) * 128 >> 8), At(*t, 11, 21)[0]);
    EXPECT_EQ(200, At(*t, 10, 22)[0]);
    // The turned source covers only x 10 to 11 and y 20 to 22, so (12, 20) and (10, 23) keep the
    // fill.
    EXPECT_EQ(100, At(*t, 12, 20)[0]);
    EXPECT_EQ(100, At(*t, 10, 23)[0]);

    std::unique_ptr<GImage> narrow = Target(11, 40, 100);  // the turned image reaches past the right edge
    // Column 11 lies outside this target, yet column 10 is still written.
    BlitRotate90CW(*narrow, *src, 10, 20, nullptr);
    EXPECT_EQ(200, At(*narrow, 10, 20)[0]);
    // Rows 0 to 20 are inside the clip, both ends included, so row 20 is drawn and row 21 is not.
    const GRect clip(0, 0, 39, 20);
    std::unique_ptr<GImage> clipped = Target(40, 40, 100);
    BlitRotate90CW(*clipped, *src, 10, 20, &clip);
    EXPECT_EQ(200, At(*clipped, 10, 20)[0]);
    EXPECT_EQ(100, At(*clipped, 10, 21)[0]);
}

// At right angles the fixed-point cubic lands on whole source pixels: a
// permutation inside its range.
TEST_F(Rotation, CubicAtRightAnglesIsAPermutation) {
    const int n = 9;
    std::unique_ptr<GImage> src(MakeImage(rng, n, n, 2));
    // Alpha 0, so the blend copies the sampled colour unchanged.
    std::memset(src->Alpha(), 0, n * n);
    for (int angle : {90, 180, 270}) {
        std::unique_ptr<GImage> t = Target(40, 40, 0);
        // The turn is about source point (4, 4), which lands at (14, 14) when x and y are 10.
        BlitRotatedBicubic(*t, *src, 10, 10, 0, 0, 4, 4, angle);
        // The border is left out, because the 4 x 4 block needs one pixel before a point and two
        // after it.
        for (int sy = 1; sy <= n - 2; ++sy) {
            for (int sx = 1; sx <= n - 2; ++sx) {
                // The source pixel turned forward about (4, 4).
                const int vx = sx - 4, vy = sy - 4;
                // At 90 degrees a point (vx, vy) from the centre moves to (vy, -vx): source (5, 4)
                // lands at (14, 13).
                const int tx = angle == 90 ? vy : angle == 180 ? -vx : -vy;
                const int ty = angle == 90 ? -vx : angle == 180 ? -vy : vx;
                const uint8_t* d = At(*t, 14 + tx, 14 + ty);
                const uint8_t* s = At(*src, sx, sy);
                ASSERT_TRUE(d[0] == s[0] && d[1] == s[1] && d[2] == s[2]) << angle << ": " << sx << "," << sy;
            }
        }
    }
}

// The cubic steps at fraction one half (f = 128, f2 = 64, f3 = 32), worked
// out by hand: for 0, 0, 255, 255 the rotation's coefficients are c1 = 213,
// c2 = 127, c3 = -85, so (213 * 128 + 127 * 64 - 85 * 32) >> 8 = 32672 >> 8;
// the spinning sprite's are L = 1275, Q = 765, C = -510, so
// (195840 >> 8) / 6 = 127. Falling, the rotation gives 32608 >> 8 and the
// spin 255 + (-765 / 6), the quotient truncated toward zero.
TEST(CubicSteps, HandComputedHalfwayValues) {
    struct Case {
        int p[4];
        int fixed, floating, spin;
    } cases[] = {
        {{0, 0, 255, 255}, 127, 127, 127},
        {{255, 255, 0, 0}, 127, 127, 128},
        {{90, 90, 90, 90}, 90, 90, 90},
        {{0, 255, 0, 255}, 127, 127, 149},  // spin: 255 + ((-163200 >> 8) / 6)
    };
    for (const Case& c : cases) {
        const transformkernels::RotationCubic cubic(c.p[0], c.p[1], c.p[2], c.p[3]);
        EXPECT_EQ(cubic.Fixed(128, 64, 32), c.fixed) << c.p[0] << "," << c.p[1] << "," << c.p[2] << "," << c.p[3];
        EXPECT_EQ(cubic.Float(0.5f, 0.25f, 0.125f), c.floating) << c.p[0] << "," << c.p[1];
        EXPECT_EQ(transformkernels::SpinCubic(c.p[0], c.p[1], c.p[2], c.p[3], 128, 64, 32), c.spin) << c.p[0];
        // At fraction 0 every step gives its second sample.
        EXPECT_EQ(cubic.Fixed(0, 0, 0), c.p[1]);
        EXPECT_EQ(transformkernels::SpinCubic(c.p[0], c.p[1], c.p[2], c.p[3], 0, 0, 0), c.p[1]);
    }
}

// BlitRotatedBicubic written out pixel by pixel from its description, as a
// second opinion: the box from the four turned corners, every box point
// turned back, the 4 x 4 block through the cubic step along x and then y
// (its columns and rows past the image repeating the last ones), clamped,
// blended by the sampled alpha.
int ReferenceCubicStep(int p0, int p1, int p2, int p3, int f) {
    // Differences from the second sample, the one the step passes through at fraction 0.
    const int d0 = p0 - p1, d2 = p2 - p1, d3 = p3 - p1;
    // Each division truncates toward zero. For 255, 255, 0, 0 this makes c1 = -255 + 42 = -213,
    // and c3 = 127 - 42 = 85.
    const int c1 = (-d0) / 3 + d2 - d3 / 6, c2 = d0 / 2 + d2 / 2, c3 = (-d0) / 6 - d2 / 2 + d3 / 6;
    // f is a fraction of 256, from 0 to 255, and f2 and f3 keep that scale: f = 128 gives 64 and
    // 32.
    const int f2 = (f * f) >> 8, f3 = (f2 * f) >> 8;
    // At f = 0 only 256 * p1 remains, so the step returns p1.
    return (256 * p1 + c1 * f + c2 * f2 + c3 * f3) >> 8;
}

void ReferenceBlitRotatedBicubic(GImage& target, const GImage& source, int x, int y, int cx, int cy, int angle) {
    const int w = source.Width(), h = source.Height();
    // s is the sine and k the cosine of the angle in degrees.
    const float s = SinDegrees(angle), k = CosDegrees(angle);
    // Only when both are -1 does the centre move to the middle of the bitmap, w / 2 and h / 2 as
    // floats. Any other pair is used as given.
    const float ccx = cx == -1 && cy == -1 ? float(w) / 2 : float(cx);
    const float ccy = cx == -1 && cy == -1 ? float(h) / 2 : float(cy);
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    const float corners[4][2] = {{0, 0}, {float(w), 0}, {0, float(h)}, {float(w), float(h)}};
    // Turning the four corners forward gives the box that the turned bitmap can cover.
    for (int n = 0; n < 4; ++n) {
        const float vx = corners[n][0] - ccx, vy = corners[n][1] - ccy;
        const float tx = (vx * k + vy * s) + ccx, ty = (-vx * s + vy * k) + ccy;
        if (n == 0 || tx < minX) minX = tx;
        if (n == 0 || ty < minY) minY = ty;
        if (n == 0 || tx > maxX) maxX = tx;
        if (n == 0 || ty > maxY) maxY = ty;
    }
    // int() truncates toward zero, so a negative minimum is moved one further left: -2.5 gives -3.
    const int left = int(minX) - (minX < 0), top = int(minY) - (minY < 0);
    // The box runs one past the truncated maximum. At angle 0 with w = 15 the corners span 0 to
    // 15, so W is 16; the extra column maps back to X = 15 and is skipped.
    const int W = int(maxX) + (maxX >= 0) - left, H = int(maxY) + (maxY >= 0) - top;
    for (int j = 0; j < H; ++j) {
        for (int i = 0; i < W; ++i) {
            const int px = left + i, py = top + j;
            // Box points outside the target are skipped before any sampling.
            if (x + px < 0 || y + py < 0 || x + px >= target.Width() || y + py >= target.Height()) continue;
            const float vx = float(px) - ccx, vy = float(py) - ccy;
            // The inverse turn takes each box point back into source coordinates.
            const float sx = (vx * k - vy * s) + ccx, sy = (vx * s + vy * k) + ccy;
            const int X = int(sx), Y = int(sy);
            // X and Y need one column and row before them. When X = w - 2, the tap X + 2 reaches
            // w, and min() folds it back to w - 1.
            if (X < 1 || X > w - 2 || Y < 1 || Y > h - 2) continue;
            // The fraction times 256, truncated: sx = 5.75 gives f = 192.
            const int f = int((sx - float(X)) * 256), g = int((sy - float(Y)) * 256);
            // Runs the cubic along x on four rows with f, then down the four results with g, and
            // clamps, because sharp edges overshoot.
            const auto sample = [&](auto value) {
                int rows[4];
                for (int r = 0; r < 4; ++r) {
                    int taps[4];
                    for (int c = 0; c < 4; ++c) taps[c] = value(std::min(X - 1 + c, w - 1), std::min(Y - 1 + r, h - 1));
                    rows[r] = ReferenceCubicStep(taps[0], taps[1], taps[2], taps[3], f);
                }
                return std::clamp(ReferenceCubicStep(rows[0], rows[1], rows[2], rows[3], g), 0, 255);
            };
            // The alpha plane has no stride: each row is w bytes.
            const int m = sample([&](int u, int v) { return int(source.Alpha()[v * w + u]); });
            uint8_t* d = target.Pixels() + (y + py) * target.Stride() + 3 * (x + px);
            for (int ch = 0; ch < 3; ++ch) {
                const int S = sample([&](int u, int v) { return int(source.Pixels()[v * source.Stride() + 3 * u + ch]); });
                // m = 0 writes S, and m = 255 keeps almost all of d.
                d[ch] = uint8_t(S + ((d[ch] - S) * m >> 8));
            }
        }
    }
}

TEST_F(Rotation, CubicBlitMatchesTheReferencePixelForPixel) {
    std::unique_ptr<GImage> src(MakeImage(rng, 15, 12, 2));
    // Sharp edges, so that the clamping is reached.
    for (int y = 0; y < 12; ++y) std::memset(src->Pixels() + y * src->Stride(), y < 6 ? 0 : 255, 3 * 7);
    const struct {
        int cx, cy;
    } centres[] = {{-1, -1}, {3, 9}, {14, 0}};
    for (const auto& c : centres) {
        for (int angle : {0, 1, 17, 30, 45, 89, 90, 133, 200, 271, 359}) {
            std::unique_ptr<GImage> ours = Target(60, 60, 40), reference = Target(60, 60, 40);
            // Every pixel of the 60 x 60 target must match, including those the reference skips
            // and leaves at 40.
            BlitRotatedBicubic(*ours, *src, 22, 24, 0, 0, c.cx, c.cy, angle);
            ReferenceBlitRotatedBicubic(*reference, *src, 22, 24, c.cx, c.cy, angle);
            for (int y = 0; y < 60; ++y) {
                for (int x = 0; x < 60; ++x) {
                    const uint8_t *a = At(*ours, x, y), *b = At(*reference, x, y);
                    ASSERT_TRUE(a[0] == b[0] && a[1] == b[1] && a[2] == b[2])
                        << "angle " << angle << " centre " << c.cx << "," << c.cy << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(Rotation, UniformAreas) {
    for (int v : {255, 128, 0}) {
        std::unique_ptr<GImage> src(MakeSolid(12, 12, 2, uint8_t(v), uint8_t(v), uint8_t(v), 0));
        std::unique_ptr<GImage> t = Target(40, 40, 77);
        BlitRotatedBilinear(*t, *src, 20, 20, 0, 0, 30, nullptr, nullptr);
        EXPECT_EQ(v == 255 ? 253 : v == 128 ? 127 : 0, At(*t, 20, 20)[0]);  // weights sum to 65025
        t = Target(40, 40, 77);
        // Centre -1, -1 turns about the bitmap's middle, so (16, 16) lies well inside the turned
        // square.
        BlitRotatedBicubic(*t, *src, 10, 10, 0, 0, -1, -1, 30);
        EXPECT_EQ(v, At(*t, 16, 16)[1]);
        t = Target(40, 40, 77);
        BlitRotatedBicubicFloat(*t, *src, 10, 10, 0, 0, 6, 6, 30);
        // For v = 255 this is 77 + (178 * 255 >> 8) = 77 + 177 = 254.
        EXPECT_EQ(77 + ((v - 77) * 255 >> 8), At(*t, 16, 16)[2]);  // this form's blend never reaches S
    }
}

TEST_F(Rotation, BilinearPlacement) {
    std::unique_ptr<GImage> src(MakeSolid(8, 8, 2, 50, 50, 50, 0));
    for (int w : {5, 4}) {
        std::unique_ptr<GImage> t = Target(200, 20, 0);
        const GRect box(1, 1, int16_t(1 + w), 2);
        BlitRotatedBilinear(*t, *src, 100, 10, 0, 0, 0, &box, nullptr);
        const int first = w == 5 ? 99 : 98;
        EXPECT_EQ(0, At(*t, first - 1, 11)[0]) << w;  // a box 1 high lands one row down
        // The uniform 50 comes back as 49, just as 255 comes back as 253 in the uniform test.
        EXPECT_EQ(49, At(*t, first, 11)[0]) << w;
    }
}

// Seeded images turned by each free-angle form, partly off the target:
// pinned results, nothing written outside the target.
TEST_F(Rotation, Goldens) {
    std::unique_ptr<GImage> src(MakeImage(rng, 13, 11, 2));
    // A sharp edge: the cubic's overshoot is clamped.
    for (int y = 0; y < 11; ++y) std::memset(src->Pixels() + y * src->Stride(), y < 5 ? 0 : 255, 3 * 6);
    struct Case {
        int form, angle;
        uint32_t hash;
    } cases[] = {{0, 30, 2595942443u}, {1, 45, 1115260918u}, {2, 60, 2898613815u}, {1, 200, 2904433970u}, {2, 300, 1180452005u}};
    for (const Case& c : cases) {
        // A 20 x 18 target filled with 40, with placements such as x -3 reaching past its left
        // edge.
        std::unique_ptr<GImage> t = Target(20, 18, 40);
        switch (c.form) {
            case 0: BlitRotatedBilinear(*t, *src, 3, 4, 1, -1, c.angle, nullptr, nullptr); break;
            case 1: BlitRotatedBicubic(*t, *src, -3, 10, 0, 0, -1, -1, c.angle); break;
            default: BlitRotatedBicubicFloat(*t, *src, -3, 12, 0, 0, 6, 5, c.angle); break;
        }
        // The hash covers the whole target, so any change of rounding, clamping or placement
        // shows.
        EXPECT_EQ(c.hash, HashPixels(*t, 20, 18)) << "form " << c.form << " angle " << c.angle;
    }
}

}  // namespace


namespace {

// A store with one 8 x 6 bitmap of format 2 (random colours, mask 0 inside
// a ring of 255) and two dynamic slots.
struct StoreRotation : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(folder.Ok());
        GPackImage mask, colour;
        mask.name = "m";
        mask.type = 15;
        mask.width = 8, mask.height = 6;
        colour.name = "c";
        colour.type = 2;
        colour.width = 8, colour.height = 6;
        // The colour bitmap names "m" as its mask.
        colour.mask = "m";
        Rng rng(9);
        for (int i = 0; i < 48; ++i) {
            mask.pixels.push_back(uint8_t(rng()));
            for (int k = 0; k < 3; ++k) colour.pixels.push_back(uint8_t(rng()));
        }
        GBitmapPackWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Add(mask, &error) && writer.Add(colour, &error)) << error;
        ASSERT_TRUE(writer.Write("pack", &error)) << error;
        store.reset(GBitmapStore::Create("pack", 2, 0));
        // Only the colour bitmap is counted; its mask is read through its Alpha.
        ASSERT_EQ(1, store->GetBitmapCount());
    }
    ScopedDataFolder folder;
    std::unique_ptr<GBitmapStore> store;
};

TEST_F(StoreRotation, MaskAtAngleZeroAndFullStore) {
    const GImage& src = *store->GetBitmap(0);
    for (int angle : {0, 360}) {
        int16_t slot = -1;
        // Angles 0 and 360 must give the same mask.
        ASSERT_EQ(1, RotateMaskBilinear(*store, 0, slot, angle, 0, -1, -1));
        const GImage& mask = *store->GetBitmap(slot);
        // The made mask is one pixel larger each way than the 8 x 6 source.
        ASSERT_EQ(9, mask.Width());
        ASSERT_EQ(7, mask.Height());
        for (int j = 0; j < 7; ++j) {
            for (int i = 0; i < 9; ++i) {
                // The source's alpha lands one pixel right and down, and only columns 1 to 6 and
                // rows 1 to 4 carry it. Everything else is 255.
                const bool in = i >= 1 && i <= 6 && j >= 1 && j <= 4;
                ASSERT_EQ(in ? src.Alpha()[(j - 1) * 8 + i - 1] : 255, mask.Alpha()[j * 9 + i]) << i << "," << j;
            }
        }
        // FreeBitmap takes the slot number less the store's bitmap count.
        store->FreeBitmap(slot - store->GetBitmapCount());
    }
    int16_t a = -1, b = -1, c = -1;
    // These two rotations take the slots freed by the loop above.
    ASSERT_EQ(1, RotateMaskBilinear(*store, 0, a, 30, 0, -1, -1));
    ASSERT_EQ(1, RotateMaskBilinear(*store, 0, b, 30, 0, -1, -1));
    EXPECT_EQ(0, RotateMaskBilinear(*store, 0, c, 30, 0, -1, -1));  // no free slot
    EXPECT_EQ(-1, c);
}

TEST_F(StoreRotation, BitmapSharesTheMaskItWasGiven) {
    int16_t mask = -1, turned = -1;
    ASSERT_EQ(1, RotateMaskBilinear(*store, 0, mask, 45, 0, -1, -1));
    // The mask's own alpha plane, handed to the bitmap turn.
    GImagePlane* plane = store->GetBitmap(mask)->GetAlphaPlane();
    ASSERT_EQ(1, RotateBitmapBicubic(*store, 0, turned, 45, plane, 0, -1, -1));
    // The turned bitmap uses that same plane object and has the mask's width.
    EXPECT_EQ(plane, store->GetBitmap(turned)->GetAlphaPlane());
    EXPECT_EQ(store->GetBitmap(mask)->Width(), store->GetBitmap(turned)->Width());
}

TEST_F(StoreRotation, CreateRotatedBitmapMatchesTheKernel) {
    GTransformParams t;
    // Returns 1 and fills t for a 90-degree turn of an 8 x 6 bitmap at scale 1.
    ASSERT_EQ(1, ComputeTransform(t, 8, 6, 90.0f, 1.0f, 1.0f, 1.0f, nullptr));
    int out = 0;
    ASSERT_EQ(1, CreateRotatedBitmap(*store, 0, out, nullptr, t));
    const GImage& made = *store->GetBitmap(out);
    // A zeroed image of the box size, filled by the kernel alone.
    std::unique_ptr<GImage> ref(GImage::Create(t.BoxWidth(), t.BoxHeight(), 0, 2));
    std::memset(ref->Pixels(), 0, ref->GetPixelPlane()->Size());
    ASSERT_TRUE(RotateToImage(*ref, *store->GetBitmap(0), t));
    // Both hashes leave out the last column and row.
    EXPECT_EQ(HashPixels(*ref, t.BoxWidth() - 1, t.BoxHeight() - 1), HashPixels(made, t.BoxWidth() - 1, t.BoxHeight() - 1));
    // On failure out is set to -1, though it held the slot made above.
    EXPECT_EQ(0, CreateRotatedBitmap(*store, 7, out, nullptr, t));  // an empty slot
    EXPECT_EQ(-1, out);
}

// The centred copy samples colour and alpha with the cubic: a uniform
// bitmap stays uniform inside, up to its last column and row.
TEST_F(StoreRotation, CentredCopyOfAUniformBitmap) {
    GImage& src = *store->GetBitmap(0);
    // Stride times height covers every row, padding included.
    std::memset(src.Pixels(), 77, size_t(src.Stride()) * src.Height());
    std::memset(src.Alpha(), 0, 48);
    GTransformParams t;
    ASSERT_EQ(1, ComputeTransform(t, 8, 6, 30.0f, 1.0f, 1.0f, 1.0f, nullptr));
    int out = 0;
    ASSERT_EQ(1, CreateRotatedBitmapCentred(*store, 0, out, nullptr, t));
    const GImage& made = *store->GetBitmap(out);
    // The box centre lies deep inside the turned bitmap, away from its edges.
    const int cx = t.BoxWidth() / 2, cy = t.BoxHeight() / 2;
    EXPECT_EQ(77, made.Pixels()[cy * made.Stride() + 3 * cx]);
    EXPECT_EQ(0, made.Alpha()[cy * made.Width() + cx]);
    EXPECT_EQ(255, made.Alpha()[0]);  // a corner outside the turned bitmap
}

}  // namespace
