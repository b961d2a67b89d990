/*
 * Exercises the device-independent bitmap: Create fixes the size, row stride and pixel format, the
 * pixel buffer exists only between Lock and Unlock, and SaveBmp writes a BMP file from it. Rows
 * are padded to four bytes, and the locked buffer holds one row more than the height, which
 * SaveBmp leaves out of the file.
 */
#include "core/GDibImage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "support/ScopedDataFolder.h"

TEST(GDibImage, LayoutAndLocking) {
    std::unique_ptr<GDibImage> image(GDibImage::Create(800, 600, 24));
    ASSERT_TRUE(image);
    // Before Lock there is no buffer at all; 2400 is 800 pixels times 3 bytes, already a multiple
    // of four.
    EXPECT_EQ(nullptr, image->Pixels());
    EXPECT_EQ(nullptr, image->Alpha());
    EXPECT_EQ(2400, image->Stride());
    EXPECT_EQ(3, image->BytesPerPixel());
    EXPECT_EQ(0, image->Format());
    image->Lock();
    ASSERT_NE(nullptr, image->Pixels());
    // Rows 0 to 599 are visible, yet the last byte of row 600 still lies inside the locked buffer.
    image->Pixels()[600 * 2400 + 2399] = 1;  // the spare row is there
    image->Unlock();
    EXPECT_EQ(nullptr, image->Pixels());

    const struct {
        int width, bits, stride;
    } strides[] = {{1, 24, 4}, {3, 24, 12}, {5, 24, 16}, {0, 24, 0}, {7, 32, 28}};
    for (const auto& s : strides) {
        std::unique_ptr<GDibImage> i(GDibImage::Create(s.width, 2, s.bits));
        ASSERT_TRUE(i);
        EXPECT_EQ(s.stride, i->Stride()) << s.width;
    }
    // A negative width or zero bits per pixel makes Create return null.
    EXPECT_EQ(nullptr, GDibImage::Create(-1, 10, 24));
    EXPECT_EQ(nullptr, GDibImage::Create(10, 10, 0));
}

TEST(GDibImage, SaveBmpWritesTheHeaderAndTheVisibleRows) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    std::unique_ptr<GDibImage> image(GDibImage::Create(800, 600, 24));
    image->Lock();
    image->Pixels()[0] = 0x11;
    image->Pixels()[599 * 2400 + 2399] = 0x22;
    image->Pixels()[600 * 2400] = 0x33;  // spare row: not written
    image->Unlock();
    // The backslash name is resolved, so the file is read back under '/'.
    ASSERT_EQ(1, image->SaveBmp("Shots\\shot.bmp"));
    std::ifstream in("Shots/shot.bmp", std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 54 header bytes then 600 rows of 2400 bytes; the spare row holding 0x33 is absent.
    ASSERT_EQ(54u + 1440000u, file.size());
    auto u32 = [&](size_t at) { return uint32_t(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24); };
    auto u16 = [&](size_t at) { return uint32_t(file[at] | file[at + 1] << 8); };
    EXPECT_EQ('B', file[0]);
    EXPECT_EQ('M', file[1]);
    EXPECT_EQ(1440054u, u32(2));
    EXPECT_EQ(0u, u32(6));
    EXPECT_EQ(54u, u32(10));
    EXPECT_EQ(40u, u32(14));
    EXPECT_EQ(800u, u32(18));
    // A negative height marks a top-down bitmap, so row 0 is stored first and pixel byte 0 lands
    // at offset 54.
    EXPECT_EQ(uint32_t(-600), u32(22));
    EXPECT_EQ(1u, u16(26));
    EXPECT_EQ(24u, u16(28));
    EXPECT_EQ(0u, u32(30));
    EXPECT_EQ(1440000u, u32(34));
    // Both resolutions are 2816 pixels per metre.
    EXPECT_EQ(2816u, u32(38));
    EXPECT_EQ(2816u, u32(42));
    EXPECT_EQ(0u, u32(46));
    EXPECT_EQ(0u, u32(50));
    EXPECT_EQ(0x11, file[54]);
    EXPECT_EQ(0x22, file.back());
    // After saving, the image is unlocked again, as it was before the call.
    EXPECT_EQ(nullptr, image->Pixels());
}
