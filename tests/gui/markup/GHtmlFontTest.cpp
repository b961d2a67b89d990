/*
 * Checks how GHtmlFont picks and measures its fonts. With bitmap strips it looks up a name built
 * from face, size and style, and keeps the last match when a styled name is missing. With TrueType
 * it takes the page's manager, and with no font at all it still measures text, giving each
 * character the space width and zero height.
 */
#include <gtest/gtest.h>

#include "gui/fonts/BmpFontTestSupport.h"
#include "gui/fonts/GOldFont.h"
#include "gui/markup/MarkupTestSupport.h"

namespace {

TEST(HtmlFont, StripFontsAreNamedBySizeAndStyleAndAMissingOneKeepsThePrevious) {
    markuptest::Page page(10, 10);
    bmpfonttest::FontFolder& folder = page.folder;
    folder.AddStrip("strip", {3, 4, 5}, 9);
    GOldFontManager strips;
    strips.SetBitmapStore(folder.store.get());
    // Only ARIAL_14 and ARIAL_14_B are registered, so each lookup below can land on one of exactly
    // these two names.
    ASSERT_EQ(strips.AddFont("ARIAL_14", "strip", 4, 126, 33), 1);
    ASSERT_EQ(strips.AddFont("ARIAL_14_B", "strip", 6, 126, 33), 1);

    GHtmlFont font(folder.store.get(), &page.manager);
    font.UseBitmapFonts(&strips);
    EXPECT_EQ(font.GetKind(), GHtmlFont::kBitmap);
    font.SetName("ARIAL");
    font.SetSize(14);
    EXPECT_EQ(font.GetFontObject(), strips.FindFont("ARIAL_14"));
    font.SetBold(1);
    EXPECT_EQ(font.GetFontObject(), strips.FindFont("ARIAL_14_B"));
    font.SetItalic(1);  // ARIAL_14_B_I does not exist
    EXPECT_EQ(font.GetFontObject(), strips.FindFont("ARIAL_14_B"));
    // A space measures as the space width whether asked for as one character or as a string.
    EXPECT_EQ(font.GetCharWidth(' '), font.GetSpaceWidth());
    int w = 0, h = 0;
    font.MeasureText(" ", &w, &h);
    EXPECT_EQ(w, font.GetSpaceWidth());
    EXPECT_EQ(h, strips.FindFont("ARIAL_14_B")->GetHeight());
}

TEST(HtmlFont, TrueTypeLineHeightOnlyGrowsAndAMissingFontFallsBackToSpaces) {
    markuptest::Page page(10, 10);
    GHtmlFont& font = *page.font;
    ASSERT_NE(font.GetTtfFont(), nullptr);
    font.SetSize(30);
    // UpdateLineHeight keeps the tallest height seen, so shrinking to size 10 leaves the size-30
    // value.
    const int tall = font.UpdateLineHeight();
    font.SetSize(10);
    EXPECT_EQ(font.UpdateLineHeight(), tall);

    GTtfFontManager empty;
    // With an empty manager the font still reports the name arial.ttf.
    GHtmlFont none(nullptr, &empty);
    EXPECT_STREQ(none.GetName().CStr(), "arial.ttf");
    GHtmlFont lost(nullptr, nullptr);
    EXPECT_EQ(lost.GetFontObject(), nullptr);
    int w = -1, h = -1;
    // With neither store nor manager, each of the three characters counts as one space width and
    // the height stays 0.
    lost.MeasureText("abc", &w, &h);
    EXPECT_EQ(w, 3 * lost.GetSpaceWidth());
    EXPECT_EQ(h, 0);
    EXPECT_EQ(lost.GetCharHeight('W'), 0);
}

}  // namespace
