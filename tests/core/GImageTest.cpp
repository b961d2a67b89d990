#include "core/GImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "support/HeldMemory.h"

TEST(GImage, PlanesByFormat) {
    struct Case {
        uint8_t format;
        bool pixels, alpha;
        int stride, bpp;
    } cases[] = {
        {0, true, false, 30, 3},  {2, true, true, 30, 3},   {5, true, true, 30, 3},
        {12, true, false, 30, 3}, {14, false, true, 30, 3}, {16, true, false, 10, 1},
        {20, true, true, 10, 1},  {21, true, true, 10, 1},  {22, true, false, 10, 1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GImage> img(GImage::Create(10, 4, 0, c.format));
        ASSERT_TRUE(img);
        EXPECT_EQ(c.pixels, img->Pixels() != nullptr) << int(c.format);
        EXPECT_EQ(c.alpha, img->Alpha() != nullptr) << int(c.format);
        EXPECT_EQ(c.stride, img->Stride()) << int(c.format);
        EXPECT_EQ(c.bpp, img->BytesPerPixel()) << int(c.format);
        if (c.format >= 16) {
            EXPECT_EQ(770, img->Pixels()[0] | img->Pixels()[1] << 8);
            EXPECT_EQ(GImage::IndexedPlaneSize(10, 4), img->GetPixelPlane()->Size());
        } else if (c.pixels) {
            EXPECT_EQ(size_t(10 * 5 * 3 + 3), img->GetPixelPlane()->Size());
        }
    }
}

TEST(GImage, EmptyImagesStillGetPlanes) {
    std::unique_ptr<GImage> a(GImage::Create(0, 0, 0, 2));
    EXPECT_EQ(3u, a->GetPixelPlane()->Size());
    EXPECT_EQ(1u, a->GetAlphaPlane()->Size());
    std::unique_ptr<GImage> b(GImage::Create(0, 7, 0, 16));
    EXPECT_EQ(771u, b->GetPixelPlane()->Size());
}

TEST(GImage, SharedPlanesAreCounted) {
    GImagePlane* mask = GImagePlane::Create(GImage::AlphaPlaneSize(4, 4));
    mask->AddRef();  // a holder of our own
    {
        std::unique_ptr<GImage> a(GImage::Create(4, 4, 0, 2, nullptr, mask));
        std::unique_ptr<GImage> b(GImage::Create(4, 4, 0, 2, nullptr, mask));
        EXPECT_EQ(3, mask->RefCount());
        EXPECT_EQ(a->Alpha(), b->Alpha());
    }
    EXPECT_EQ(1, mask->RefCount());
    EXPECT_TRUE(mask->Release());
    delete mask;
}

TEST(GImage, BorrowedBlockIsNeverFreed) {
    static uint8_t block[16];
    GImagePlane* p = GImagePlane::Create(sizeof block, block);
    EXPECT_FALSE(p->OwnsData());
    EXPECT_EQ(block, p->Data());
    delete p;  // must not free the static block
    block[0] = 1;
}

TEST(GImage, NameIsCutAtNineteen) {
    GImage img;
    img.SetName("abcdefghijklmnopqrs");
    EXPECT_STREQ("abcdefghijklmnopqrs", img.Name());
    img.SetName("abcdefghijklmnopqrstuvwxyz");
    EXPECT_STREQ("abcdefghijklmnopqrs", img.Name());
}

TEST(GImage, OwnedPlanesStartOnACacheLineAndAreWritableToTheirEnd) {
    for (auto [w, h] : {std::pair{1, 1}, {13, 7}, {200, 200}, {800, 600}}) {
        std::unique_ptr<GImage> img(GImage::Create(w, h, 0, 2));
        ASSERT_TRUE(img) << w;
        for (GImagePlane* plane : {img->GetPixelPlane(), img->GetAlphaPlane()}) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(plane->Data()) % 64, 0u) << w;
            std::memset(plane->Data(), 0xA5, plane->Size());
            EXPECT_EQ(plane->Data()[plane->Size() - 1], 0xA5) << w;
        }
    }
}

// A freed picture as large as the screen gives its pages back, also where
// the heap would keep a block of its size: after a larger block mapped on
// its own was freed (from then on the heap serves blocks up to that size)
// and with a second picture made after it, so that the heap could not shrink
// past the first.
TEST(GImage, AFreedScreenPictureGivesItsMemoryBack) {
    void* volatile large = std::malloc(size_t(4) << 20);
    std::free(large);
    const size_t size = GImage::PixelPlaneSize24(800, 600);
    std::unique_ptr<GImage> first(GImage::Create(800, 600, 0, 0)), second(GImage::Create(800, 600, 0, 0));
    ASSERT_TRUE(first && second);
    std::memset(first->Pixels(), 1, size);
    std::memset(second->Pixels(), 2, size);
    const int64_t held = int64_t(HeldMemory());
    ASSERT_GT(held, 0);
    first.reset();
    EXPECT_GE(held - int64_t(HeldMemory()), int64_t(size) - 64 * 1024);
}
