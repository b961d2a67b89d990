/*
 * Checks the root interface after the fixture's setup: the bitmap store and its slot count, the
 * sprite images shared with the store, and the three font managers. It also checks that the clip
 * and rectangle lists come back empty with their capacity, or are refused beyond 16-bit counts.
 * Finally, the grey clip must be a window-sized, fully transparent image that is made in the
 * store's first dynamic slot and remade in place.
 */
#include "gui/GInterface.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/GImage.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GClipArray.h"
#include "gui/fonts/GBmpFont.h"
#include "gui/fonts/GFontFamily.h"
#include "gui/fonts/GOldFont.h"
#include "gui/fonts/GTtfFont.h"
#include "tests/gui/GuiFixture.h"

namespace {

using namespace guitest;

using GInterfaceTest = GuiFixture;

TEST_F(GInterfaceTest, InitOpensTheStoreOfTheDefaultFolderAndItsFontManagers) {
    GBitmapStore* store = Root()->GetBitmapStore();
    ASSERT_NE(store, nullptr);
    // The slot table holds exactly kBitmapMemCount slots.
    EXPECT_EQ(store->GetSlotTable()->SlotCount(), GInterface::kBitmapMemCount);
    ASSERT_NE(store->GetBitmap(0), nullptr);
    EXPECT_STREQ(store->GetBitmap(0)->Name(), "DOT");
    // Sprites reach the same images through the seam.
    EXPECT_EQ(Root()->GetSpriteBitmaps()->GetBitmap(0), store->GetBitmap(0));
    ASSERT_NE(Root()->GetBmpFontManager(), nullptr);
    ASSERT_NE(Root()->GetOldFontManager(), nullptr);

    // The TrueType manager starts empty; its fonts make their text images in the root's store.
    GTtfFontManager* fonts = Root()->GetTtfFontManager();
    ASSERT_NE(fonts, nullptr);
    EXPECT_EQ(fonts->GetCount(), 0);
    // AddFont returns 1 and takes the manager's count up from 0.
    ASSERT_EQ(fonts->AddFont("ARIAL.TTF", 0), 1);
    GTtfFont* font = fonts->GetFont("ARIAL.TTF", 0);
    ASSERT_NE(font, nullptr);
    // DrawString returns a store index. The first text image takes the first dynamic slot, at
    // GetBitmapCount().
    const int index = font->DrawString(u"Ok", nullptr, 12, 0xFFFFFF, 0, 0);
    EXPECT_EQ(index, store->GetBitmapCount());
    EXPECT_NE(store->GetBitmap(index), nullptr);
}

TEST(GInterfaceLists, ListsAreMadeEmptyWithTheirCapacityOrRefused) {
    // 32767 is the largest count that fits a signed 16-bit value.
    for (int n : {0, 1, 3, 15000, 32767}) {
        std::unique_ptr<GClipArray> clips(CreateClipArray(n));
        std::unique_ptr<GRectArray> rects(CreateRectArray(n));
        ASSERT_NE(clips.get(), nullptr) << n;
        ASSERT_NE(rects.get(), nullptr) << n;
        EXPECT_EQ(clips->Count(), 0);
        EXPECT_EQ(rects->Count(), 0);
        EXPECT_EQ(clips->Capacity(), n);
        EXPECT_EQ(rects->Capacity(), n);
        // Every entry up to the capacity starts zeroed, even though Count is 0.
        for (int i = 0; i < n; ++i) {
            const GRect& r = *rects->At(i);
            ASSERT_TRUE(*clips->At(i) == nullptr && r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0) << i;
        }
    }
    // Counts are 16-bit: a capacity beyond them is refused, not wrapped.
    for (int n : {-1, 32768, 40000}) {
        EXPECT_EQ(std::unique_ptr<GClipArray>(CreateClipArray(n)).get(), nullptr) << n;
        EXPECT_EQ(std::unique_ptr<GRectArray>(CreateRectArray(n)).get(), nullptr) << n;
    }
}

TEST_F(GInterfaceTest, GrayClipIsAWindowSizedTransparentImageRemadeInItsSlot) {
    GBitmapStore* store = Root()->GetBitmapStore();
    Root()->MakeGrayClip(0x102030);
    const int index = store->FindBitmap("BGR_GRAY");
    ASSERT_EQ(index, store->GetBitmapCount());  // the first dynamic slot
    GImage* image = store->GetBitmap(index);
    ASSERT_EQ(image->Width(), app->Width());
    ASSERT_EQ(image->Height(), app->Height());
    EXPECT_EQ(image->Format(), 2);
    const size_t pixels = size_t(image->Width()) * size_t(image->Height());
    const uint8_t* bgr = image->Pixels();
    // The colour 0x102030 is stored lowest byte first, as 0x30, 0x20, 0x10, at both the first and
    // the last pixel.
    EXPECT_TRUE(bgr[0] == 0x30 && bgr[1] == 0x20 && bgr[2] == 0x10);
    EXPECT_TRUE(bgr[3 * pixels - 3] == 0x30 && bgr[3 * pixels - 2] == 0x20 && bgr[3 * pixels - 1] == 0x10);
    EXPECT_TRUE(std::all_of(image->Alpha(), image->Alpha() + pixels, [](uint8_t a) { return a == 0; }));

    // Another image takes the next slot; a second grey image replaces the first in its own.
    store->CreateImage(2, 2, 0, 0, nullptr, nullptr, -1);
    Root()->MakeGrayClip(0xFFFFFF);
    // The second grey image keeps its slot, and its first byte now holds the low byte of 0xFFFFFF.
    EXPECT_EQ(store->FindBitmap("BGR_GRAY"), index);
    EXPECT_EQ(store->GetBitmap(index)->Pixels()[0], 0xFF);
    EXPECT_EQ(store->GetBitmap(index + 1)->Width(), 2);
}

}  // namespace
