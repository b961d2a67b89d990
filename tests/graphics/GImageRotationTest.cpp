#include <gtest/gtest.h>

#include <memory>

#include "SpriteTestSupport.h"
#include "graphics/GImageRotation.h"

using namespace spritetest;

namespace {

struct Rotation : ::testing::Test {
    std::unique_ptr<GImage> Target(int w, int h, uint8_t fill) {
        std::unique_ptr<GImage> t(GImage::Create(w, h, 0, 0));
        std::memset(t->Pixels(), fill, t->GetPixelPlane()->Size());
        return t;
    }
    static const uint8_t* At(const GImage& image, int x, int y) { return image.Pixels() + y * image.Stride() + 3 * x; }
    Rng rng{5};
};

TEST_F(Rotation, QuarterTurnsArePermutations) {
    std::unique_ptr<GImage> src(MakeImage(rng, 5, 3, 2));
    std::memset(src->Alpha(), 0, 15);
    struct Case {
        void (*blit)(GImage&, const GImage&, int, int, const GRect*);
        int (*x)(int sx, int sy), (*y)(int sx, int sy);  // landing point less (10, 20)
    } cases[] = {
        {BlitRotate90CW, [](int, int sy) { return 2 - sy; }, [](int sx, int) { return sx; }},
        {BlitRotate180, [](int sx, int) { return 4 - sx; }, [](int, int sy) { return 2 - sy; }},
        {BlitRotate90CCW, [](int, int sy) { return sy; }, [](int sx, int) { return 4 - sx; }},
    };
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
    std::unique_ptr<GImage> src(MakeSolid(3, 2, 2, 200, 200, 200, 0));
    src->Alpha()[0] = 255;  // the top-left pixel, landing at (11, 20)
    src->Alpha()[1] = 128;
    std::unique_ptr<GImage> t = Target(40, 40, 100);
    BlitRotate90CW(*t, *src, 10, 20, nullptr);
    EXPECT_EQ(100, At(*t, 11, 20)[0]);
    EXPECT_EQ(200 + ((100 - 200) * 128 >> 8), At(*t, 11, 21)[0]);
    EXPECT_EQ(200, At(*t, 10, 22)[0]);
    EXPECT_EQ(100, At(*t, 12, 20)[0]);
    EXPECT_EQ(100, At(*t, 10, 23)[0]);

    std::unique_ptr<GImage> narrow = Target(11, 40, 100);  // the turned image reaches past the right edge
    BlitRotate90CW(*narrow, *src, 10, 20, nullptr);
    EXPECT_EQ(200, At(*narrow, 10, 20)[0]);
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
    std::memset(src->Alpha(), 0, n * n);
    for (int angle : {90, 180, 270}) {
        std::unique_ptr<GImage> t = Target(40, 40, 0);
        BlitRotatedBicubic(*t, *src, 10, 10, 0, 0, 4, 4, angle);
        for (int sy = 1; sy <= n - 2; ++sy) {
            for (int sx = 1; sx <= n - 2; ++sx) {
                // The source pixel turned forward about (4, 4).
                const int vx = sx - 4, vy = sy - 4;
                const int tx = angle == 90 ? vy : angle == 180 ? -vx : -vy;
                const int ty = angle == 90 ? -vx : angle == 180 ? -vy : vx;
                const uint8_t* d = At(*t, 14 + tx, 14 + ty);
                const uint8_t* s = At(*src, sx, sy);
                ASSERT_TRUE(d[0] == s[0] && d[1] == s[1] && d[2] == s[2]) << angle << ": " << sx << "," << sy;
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
        BlitRotatedBicubic(*t, *src, 10, 10, 0, 0, -1, -1, 30);
        EXPECT_EQ(v, At(*t, 16, 16)[1]);
        t = Target(40, 40, 77);
        BlitRotatedBicubicFloat(*t, *src, 10, 10, 0, 0, 6, 6, 30);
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
        std::unique_ptr<GImage> t = Target(20, 18, 40);
        switch (c.form) {
            case 0: BlitRotatedBilinear(*t, *src, 3, 4, 1, -1, c.angle, nullptr, nullptr); break;
            case 1: BlitRotatedBicubic(*t, *src, -3, 10, 0, 0, -1, -1, c.angle); break;
            default: BlitRotatedBicubicFloat(*t, *src, -3, 12, 0, 0, 6, 5, c.angle); break;
        }
        EXPECT_EQ(c.hash, HashPixels(*t, 20, 18)) << "form " << c.form << " angle " << c.angle;
    }
}

}  // namespace
