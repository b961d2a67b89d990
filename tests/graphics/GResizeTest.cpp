/*
 * Checks the resampling helpers against small images worked out by hand: area weights, area
 * averaging, bilinear resizing of direct and palette-indexed sources, and sharpening. Each test
 * writes a few bytes through Pixels and Alpha, makes one call, and reads the result back through
 * At.
 */
#include <gtest/gtest.h>

#include <memory>

#include "SpriteTestSupport.h"
#include "graphics/GResize.h"

using namespace spritetest;

namespace {

// Address of pixel (x, y) at three bytes per pixel and Stride bytes per row; add 0..2 to reach a
// channel.
const uint8_t* At(const GImage& image, int x, int y) { return image.Pixels() + y * image.Stride() + 3 * x; }

TEST(AreaWeights, TenToThree) {
    // 3/10 of 4096 per source pixel; a pixel crossing a boundary splits its
    // share; the last ends exactly on one.
    const std::vector<GAreaWeight> w = BuildAreaWeights(10, 3);
    // 3/10 of 4096 is 1228.8, kept as 1228; pixel 3 spans 0.9 to 1.2, so 0.1 of 4096 (409) goes to
    // index 0 and 0.2 (819) to next.
    const GAreaWeight expected[10] = {{0, 1228, 0}, {0, 1228, 0}, {0, 1228, 0}, {0, 409, 819},  {1, 1228, 0},
                                      {1, 1228, 0}, {1, 819, 409}, {2, 1228, 0}, {2, 1228, 0}, {2, 1228, -1}};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(expected[i].index, w[i].index) << i;
        EXPECT_EQ(expected[i].weight, w[i].weight) << i;
        EXPECT_EQ(expected[i].next, w[i].next) << i;
    }
}

TEST(ResizeAreaAverage, UniformStaysUniform) {
    for (int v : {255, 128, 3}) {
        std::unique_ptr<GImage> src(MakeSolid(37, 23, 2, uint8_t(v), uint8_t(v), uint8_t(v), uint8_t(v)));
        std::unique_ptr<GImage> dst(GImage::Create(10, 7, 0, 2));
        ResizeAreaAverage(*dst, *src);
        const uint8_t first = At(*dst, 0, 0)[0];
        // Fixed-point averaging may round down by one; the real check is that every pixel and
        // every alpha byte hold one value.
        EXPECT_GE(first, v - 1);
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 10; ++x) {
                for (int k = 0; k < 3; ++k) ASSERT_EQ(first, At(*dst, x, y)[k]) << x << "," << y;
                ASSERT_EQ(first, dst->Alpha()[y * 10 + x]);
            }
        }
    }
}

TEST(ResizeAreaAverage, HalvingAveragesBlocks) {
    std::unique_ptr<GImage> src(MakeSolid(4, 2, 0, 0, 0, 0, 0));
    const uint8_t values[4] = {0, 100, 200, 40};  // the left 2 x 2 block
    for (int i = 0; i < 4; ++i) src->Pixels()[(i / 2) * src->Stride() + 3 * (i % 2)] = values[i];
    std::unique_ptr<GImage> dst(GImage::Create(2, 1, 0, 0));
    ResizeAreaAverage(*dst, *src);
    // Halving gives each source pixel 2048 per axis: 2048 * 2048 * 340 >> 24 = 340 / 4.
    EXPECT_EQ((2048 * 2048 * (0 + 100 + 200 + 40)) >> 24, At(*dst, 0, 0)[0]);  // 85
    EXPECT_EQ(0, At(*dst, 1, 0)[0]);
}

TEST(ResizeBilinear, TwoByTwoGolden) {
    std::unique_ptr<GImage> src(MakeSolid(2, 2, 2, 0, 0, 0, 0));
    const uint8_t values[4] = {0, 100, 200, 40};
    for (int i = 0; i < 4; ++i) {
        src->Pixels()[(i / 2) * src->Stride() + 3 * (i % 2)] = values[i];
        // Alpha is the colour inverted, so one table checks both planes.
        src->Alpha()[i] = uint8_t(255 - values[i]);
    }
    std::unique_ptr<GImage> dst(GImage::Create(4, 4, 0, 2));
    ResizeBilinear(*dst, *src, GRect(0, 0, 5, 5));  // 4 x 4
    // Position i / 2 - 0.5, clamped at the first pixel: columns and rows
    // take p0, p0, the mean, p1.
    const uint8_t expected[16] = {0, 0, 50, 100, 0, 0, 50, 100, 100, 100, 85, 70, 200, 200, 120, 40};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(expected[i], At(*dst, i % 4, i / 4)[0]) << i;
        EXPECT_EQ(255 - expected[i], dst->Alpha()[i]) << i;
    }
}

TEST(ResizeIndexedBilinear, ReadsThroughThePalette) {
    // Format 12 with pixel bytes as palette indices and a separately created alpha plane.
    std::unique_ptr<GImage> src(GImage::Create(2, 1, 0, 12, nullptr, GImagePlane::Create(GImage::AlphaPlaneSize(2, 1))));
    src->Pixels()[0] = 7;
    src->Pixels()[1] = 9;
    std::memset(src->Alpha(), 0, 2);
    uint32_t palette[256] = {};
    palette[7] = 0x000010;
    palette[9] = 0x000030;
    std::unique_ptr<GImage> dst(GImage::Create(4, 1, 0, 2));
    ResizeIndexedBilinear(*dst, *src, palette, GRect(0, 0, 5, 2));
    // Indices 7 and 9 read as 0x10 and 0x30; the middle sample is their mean.
    const uint8_t expected[4] = {0x10, 0x10, 0x20, 0x30};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(expected[x], At(*dst, x, 0)[0]) << x;
}

TEST(SharpenImage, KernelAndEdges) {
    std::unique_ptr<GImage> image(MakeSolid(6, 6, 0, 100, 100, 100, 0));
    image->Pixels()[3 * image->Stride() + 9] = 200;  // (3, 3)
    const std::vector<uint8_t> before = Bytes(*image);
    SharpenImage(*image);
    EXPECT_EQ(255, At(*image, 3, 3)[0]);  // (2048 * 200 - 246 * 400 - 9 * 400) >> 10 = 300, limited
    EXPECT_EQ((2048 * 100 - 246 * 500 - 9 * 400) >> 10, At(*image, 2, 3)[0]);  // beside the bright pixel: 76
    EXPECT_EQ((2048 * 100 - 246 * 400 - 9 * 500) >> 10, At(*image, 2, 2)[0]);  // diagonal: 98
    // The weights sum to 2048 - 4 * 246 - 4 * 9 = 1028, so a flat 100 stays 100.
    EXPECT_EQ((1028 * 100) >> 10, At(*image, 4, 4)[1]);                        // uniform stays 100
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Only the 3 x 3 block around (3, 3) may change, the edge ring included.
            if (x >= 2 && x < 5 && y >= 2 && y < 5) continue;
            EXPECT_EQ(before[y * image->Stride() + 3 * x], At(*image, x, y)[0]) << x << "," << y;
        }
    }
}

}  // namespace
