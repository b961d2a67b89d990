#include "gui/GInterface.h"

#include <algorithm>
#include <cstring>

#include "core/GImage.h"
#include "graphics/GBitmapStore.h"
#include "gui/fonts/GBmpFont.h"
#include "gui/fonts/GOldFont.h"
#include "tests/gui/GuiFixture.h"

namespace {

using namespace guitest;

using GInterfaceTest = GuiFixture;

TEST_F(GInterfaceTest, InitOpensTheStoreOfTheDefaultFolderAndItsFontManagers) {
    GBitmapStore* store = Root()->GetBitmapStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetSlotTable()->SlotCount(), GInterface::kBitmapMemCount);
    ASSERT_NE(store->GetBitmap(0), nullptr);
    EXPECT_STREQ(store->GetBitmap(0)->Name(), "DOT");
    // Sprites reach the same images through the seam.
    EXPECT_EQ(Root()->GetSpriteBitmaps()->GetBitmap(0), store->GetBitmap(0));
    ASSERT_NE(Root()->GetBmpFontManager(), nullptr);
    ASSERT_NE(Root()->GetOldFontManager(), nullptr);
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
    EXPECT_TRUE(bgr[0] == 0x30 && bgr[1] == 0x20 && bgr[2] == 0x10);
    EXPECT_TRUE(bgr[3 * pixels - 3] == 0x30 && bgr[3 * pixels - 2] == 0x20 && bgr[3 * pixels - 1] == 0x10);
    EXPECT_TRUE(std::all_of(image->Alpha(), image->Alpha() + pixels, [](uint8_t a) { return a == 0; }));

    // Another image takes the next slot; a second grey image replaces the first in its own.
    store->CreateImage(2, 2, 0, 0, nullptr, nullptr, -1);
    Root()->MakeGrayClip(0xFFFFFF);
    EXPECT_EQ(store->FindBitmap("BGR_GRAY"), index);
    EXPECT_EQ(store->GetBitmap(index)->Pixels()[0], 0xFF);
    EXPECT_EQ(store->GetBitmap(index + 1)->Width(), 2);
}

}  // namespace
