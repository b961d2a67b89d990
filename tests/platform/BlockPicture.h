#pragma once
// A back buffer that tells by each shown pixel which part of it the pixel
// shows, to hold what a window shows against where its pointer lands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

// 800 x 600 pixels in blocks of 20 x 20, each of its own colour: blue
// counts the block's column in steps of 6, green its row in steps of 8, red
// is 200. A pixel scaled from two blocks has another colour than any block.
struct BlockPicture {
    static constexpr int kWidth = 800, kHeight = 600, kStride = kWidth * 3, kBlock = 20;
    std::vector<uint8_t> pixels;  // one spare row: the scaler may read a row past the last

    BlockPicture() : pixels(size_t(kStride) * (kHeight + 1), 0) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                uint8_t* p = &pixels[size_t(y) * kStride + size_t(x) * 3];
                p[0] = uint8_t(x / kBlock * 6), p[1] = uint8_t(y / kBlock * 8), p[2] = 200;
            }
    }

    // Holds a window's picture (B, G, R rows of `width` pixels, of which
    // shownWidth x shownHeight are the window as shown) against the pointer:
    // over every step-th pixel that shows one block, the client point that
    // pointerAt gives for the pointer there (false: none came) lies in that
    // block. Black pixels are bars, wanted or not as `bars` says. A window
    // of the picture's own size must show it as it is.
    void ExpectAgreement(const std::vector<uint8_t>& shown, int width, int shownWidth, int shownHeight, bool bars,
                         int step, const std::function<bool(int x, int y, int& clientX, int& clientY)>& pointerAt) const {
        if (shownWidth == kWidth && shownHeight == kHeight) {
            for (int y = 0; y < kHeight; ++y)
                ASSERT_TRUE(std::equal(&pixels[size_t(y) * kStride], &pixels[size_t(y + 1) * kStride],
                                       &shown[size_t(y) * width * 3]))
                    << "row " << y;
        }
        int agreed = 0, tried = 0, barPixels = 0;
        for (int y = 1; y < shownHeight; y += step) {
            for (int x = 2; x < shownWidth; x += step) {
                ++tried;
                const uint8_t* p = &shown[(size_t(y) * width + x) * 3];
                if (p[0] == 0 && p[1] == 0 && p[2] == 0) {
                    ++barPixels;
                    continue;
                }
                if (p[2] != 200 || p[0] % 6 || p[1] % 8) continue;  // blended from two blocks
                int cx = 0, cy = 0;
                ASSERT_TRUE(pointerAt(x, y, cx, cy)) << "no pointer at " << x << ", " << y;
                ASSERT_EQ(p[0] / 6, cx / kBlock) << "at " << x << ", " << y << ": " << cx << ", " << cy;
                ASSERT_EQ(p[1] / 8, cy / kBlock) << "at " << x << ", " << y << ": " << cx << ", " << cy;
                ++agreed;
            }
        }
        EXPECT_GT(agreed, tried / 2);
        EXPECT_EQ(bars, barPixels > 0);
    }
};
