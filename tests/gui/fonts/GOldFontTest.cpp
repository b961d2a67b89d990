#include "gui/fonts/GOldFont.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/GImage.h"
#include "gui/fonts/BmpFontTestSupport.h"

namespace {
// A strip font for the codes 33..126 with two glyphs: A (2 columns at plane
// column 0, x offset 1, spacing 1) and B (3 columns at plane column 2, no
// offset or spacing); height 2 + 1. Coverage of plane row r + 1, column c:
// 10 * r + c, and 255 (not drawn) at A's top-left.
class OldFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        strip.reset(GImage::Create(kStripWidth, 4, 0, 14));
        uint8_t* plane = strip->Alpha();
        std::memset(plane, 0, size_t(kStripWidth) * 4);
        plane[0] = 2;  // A
        plane[2] = 1;  // B
        SetRecord('A', 1, 1, 2, 1);
        SetRecord('B', 3, 0, 3, 0);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5; ++c) plane[(r + 1) * kStripWidth + c] = uint8_t(10 * r + c);
        plane[kStripWidth] = 255;
        ASSERT_EQ(font.BuildFromImage(strip.get(), 4, 126, 33), 1);
    }
    void SetRecord(int code, int column, int xOffset, int width, int spacing) {
        uint8_t* at = strip->Alpha() + 4 + (code - 33) * 8;
        const int values[4] = {column, xOffset, width, spacing};
        for (int i = 0; i < 4; ++i) {
            at[2 * i] = uint8_t(values[i]);
            at[2 * i + 1] = uint8_t(values[i] >> 8);
        }
    }
    static std::unique_ptr<GImage> Target(int w = 12, int h = 5) {
        std::unique_ptr<GImage> image(GImage::Create(w, h, 0, 2));
        std::memset(image->Pixels(), 100, size_t(w) * h * 3);
        std::memset(image->Alpha(), 200, size_t(w) * h);
        return image;
    }
    // One character per pixel of the target's row: '.' unchanged, else the
    // digit of its alpha (coverage) / 10 after DrawText.
    static std::string Row(const GImage& image, int y) {
        std::string row;
        for (int x = 0; x < image.Width(); ++x) {
            const uint8_t a = image.Alpha()[y * image.Width() + x];
            row += a == 200 ? '.' : char('0' + a % 10);
        }
        return row;
    }

    static constexpr int kStripWidth = 4 + 94 * 8;
    std::unique_ptr<GImage> strip;
    GOldFont font;
};

TEST_F(OldFontTest, MeasuresSpacesGlyphsAndSkipsCodesOutsideTheRange) {
    EXPECT_EQ(font.GetHeight(), 3);
    EXPECT_EQ(font.GetLineHeight(), 3);
    EXPECT_EQ(font.GetTextWidth(" A"), 4 + 1 + 2 + 1);
    EXPECT_EQ(font.GetTextWidth("AB\x01\xff"), 4 + 3);
    EXPECT_EQ(font.GetTextWidthN("ABAB", 2), 7);
    EXPECT_EQ(font.CenterText("B", 0, 10), 3);
    EXPECT_EQ(font.CenterHeight(0, 10), 3);
}

TEST_F(OldFontTest, DrawTextWritesColourAndTransparencyAndClipsToTheTarget) {
    std::unique_ptr<GImage> target = Target();
    font.DrawText(target.get(), 0, 1, "AB", 0x010203, nullptr);
    EXPECT_EQ(Row(*target, 0), "............");
    EXPECT_EQ(Row(*target, 1), "..1.234.....");  // A's 255 stays undrawn
    EXPECT_EQ(Row(*target, 2), ".01.234.....");
    EXPECT_EQ(Row(*target, 3), ".01.234.....");
    const uint8_t* p = target->Pixels() + (2 * 12 + 1) * 3;
    EXPECT_EQ(p[0], 3);
    EXPECT_EQ(p[2], 1);

    // Starting left of the target: the first columns are cut, nothing is
    // written outside; a start below the top edge cuts rows the same way.
    target = Target();
    font.DrawText(target.get(), -3, -1, "AB", 0, nullptr);
    EXPECT_EQ(Row(*target, 0), ".234........");
    EXPECT_EQ(Row(*target, 1), ".234........");
    EXPECT_EQ(Row(*target, 2), "............");

    // A text running past the right edge stops there.
    target = Target(6, 4);
    font.DrawText(target.get(), 3, 0, "BB", 0, nullptr);
    EXPECT_EQ(Row(*target, 1), "...234");
}

TEST_F(OldFontTest, ClipCutsTheGlyphAtItsRightEdgeAndDropsTheRest) {
    std::unique_ptr<GImage> target = Target();
    const GRect clip(2, 0, 5, 5);  // right and bottom exclusive
    font.DrawText(target.get(), 0, 0, "ABA", 0, &clip);
    EXPECT_EQ(Row(*target, 1), "..1.2.......");
    EXPECT_EQ(Row(*target, 2), "..1.2.......");
}

TEST_F(OldFontTest, BlendAndAlphaFormulas) {
    std::unique_ptr<GImage> target = Target();
    // Blend: colour + ((pixel - colour) * t >> 8); B's coverage starts at 2.
    font.DrawTextBlend(target.get(), 0, 0, "B", 0x0000FF, nullptr);
    const uint8_t* p = target->Pixels();
    EXPECT_EQ(p[0], 255 + ((100 - 255) * 2 >> 8));
    EXPECT_EQ(p[3], 255 + ((100 - 255) * 3 >> 8));
    EXPECT_EQ(p[3 * 12 + 3 * 2], 255 + ((100 - 255) * 14 >> 8));
    EXPECT_EQ(p[3 * 12 + 3 * 2 + 1], 0 + ((100 - 0) * 14 >> 8));
    EXPECT_EQ(target->Alpha()[0], 200);  // the blend leaves transparency alone

    // Alpha: c += ((colour - c) * ((255 - t) * alpha)) >> 16.
    target = Target();
    font.DrawTextAlpha(target.get(), 0, 0, "B", 0xFFFFFF, 128, nullptr);
    EXPECT_EQ(target->Pixels()[3 * 12 + 3], 100 + (((255 - 100) * ((255 - 13) * 128)) >> 16));
    // Alpha 0 changes nothing; neither does the first code (a space there).
    std::unique_ptr<GImage> untouched = Target();
    target = Target();
    font.DrawTextAlpha(target.get(), 0, 0, "AB", 0xFFFFFF, 0, nullptr);
    font.DrawTextAlphaTwin(target.get(), 0, 0, "!", 0xFFFFFF, 255, nullptr);
    EXPECT_EQ(0, std::memcmp(target->Pixels(), untouched->Pixels(), 12 * 5 * 3));
}

TEST_F(OldFontTest, RecordsOutsideThePlaneDrawNothing) {
    SetRecord('C', kStripWidth - 1, 0, 5, 0);  // runs past the plane's row
    ASSERT_EQ(font.BuildFromImage(strip.get(), 4, 126, 33), 1);
    std::unique_ptr<GImage> target = Target();
    font.DrawText(target.get(), 0, 0, "C", 0, nullptr);
    for (int y = 0; y < 5; ++y) EXPECT_EQ(Row(*target, y), "............");
    EXPECT_EQ(font.GetTextWidth("C"), 5);

    std::unique_ptr<GImage> opaque(GImage::Create(4, 4, 0, 0));
    EXPECT_EQ(font.BuildFromImage(opaque.get(), 4, 126, 33), 0);
    // A table longer than the plane keeps what the plane holds.
    std::unique_ptr<GImage> tiny(GImage::Create(4, 4, 0, 14));
    std::memset(tiny->Alpha(), 0, 16);
    EXPECT_EQ(font.BuildFromImage(tiny.get(), 4, 126, 33), 1);
    EXPECT_EQ(font.GetCount(), 1);
}

TEST(OldFontManager, AddsFontsFromNamedStoreBitmaps) {
    bmpfonttest::FontFolder folder(4);
    const int slot = folder.store->CreateImage(4 + 94 * 8, 4, 0, 14, nullptr, nullptr, -1);
    GImage* strip = folder.store->GetBitmap(slot + folder.store->GetBitmapCount());
    std::memset(strip->Alpha(), 0, size_t(strip->Width()) * 4);
    strip->Alpha()[0] = 7;  // A: glyph height 7
    strip->SetName("oldstrip");

    GOldFontManager manager;
    manager.SetBitmapStore(folder.store.get());
    EXPECT_EQ(manager.AddFont("Small", "nosuch", 4, 126, 33), 0);
    EXPECT_EQ(manager.AddFont(nullptr, "oldstrip", 4, 126, 33), 0);
    ASSERT_EQ(manager.AddFont("Small", "oldstrip", 4, 126, 33), 1);
    ASSERT_EQ(manager.AddFont("Wide", "oldstrip", 9, 126, 33), 1);
    EXPECT_EQ(manager.GetCount(), 2);
    EXPECT_EQ(manager.GetCurrentFont(), manager.FindFont("Small"));
    EXPECT_EQ(manager.FindFont("Wide")->GetTextWidth(" "), 9);
    EXPECT_EQ(manager.FindFont("Small")->GetHeight(), 7);
    EXPECT_EQ(manager.FindFont("small"), nullptr);
    EXPECT_EQ(manager.SelectFont("Wide"), 1);
    EXPECT_EQ(manager.GetCurrentFont(), manager.GetFont(1));
    EXPECT_EQ(manager.RemoveFont("Small"), 1);
    EXPECT_EQ(manager.FindFont("Small"), nullptr);
    EXPECT_EQ(manager.GetFont(0), manager.FindFont("Wide"));
}

TEST(OldFontManager, EmptyListAnswersNull) {
    GOldFontManager manager;
    EXPECT_EQ(manager.FindFont("Arial"), nullptr);
    EXPECT_EQ(manager.GetCurrentFont(), nullptr);
    EXPECT_EQ(manager.SelectFont("Arial"), 0);
    EXPECT_EQ(manager.RemoveAt(0), 0);
}
}  // namespace
