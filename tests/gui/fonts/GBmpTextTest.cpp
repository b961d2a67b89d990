/*
 * Tests GBmpText, which lays a string out in a fixed number of glyph sprite slots with a bitmap
 * font built from a three-glyph strip. Each test builds a text through the fixture, sets a format
 * and a string, then reads the slot positions, the measured size, the box or the sprite state. A
 * literal backslash followed by n splits lines, while a real line feed does not. Glyph advances
 * are width plus Distance, and the box adds 3 pixels on each side of the laid-out lines.
 */
#include "gui/fonts/GBmpText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/GString.h"
#include "graphics/GClipArray.h"
#include "graphics/GScreen.h"
#include "graphics/GSprite.h"
#include "gui/fonts/BmpFontTestSupport.h"
#include "gui/fonts/GBmpFont.h"
#include "gui/fonts/GCodePage.h"

namespace {
using bmpfonttest::FontFolder;

// A font of three glyphs, 10 pixels high: A 4, B 6 and C 2 wide.
class BmpTextTest : public ::testing::Test {
protected:
    BmpTextTest() : folder(16) {
        page.reset(bmpfonttest::AbcPage());
        font.reset(GBmpFont::CreateFromImage(folder.AddStrip("abc", {4, 6, 2}, 11), folder.store.get(), page.get(), 0));
    }
    std::unique_ptr<GBmpText> Text(int slots, const GBmpTextFormat& format = GBmpTextFormat()) {
        // Every helper-made text gets its format before any SetText, so layouts in the tests
        // always use it.
        std::unique_ptr<GBmpText> text(GBmpText::Create(font.get(), slots));
        text->SetFormat(format);
        return text;
    }
    int Bitmap(char16_t c) const { return font->GetGlyphBitmap(c); }
    // "x,y" of slot i, or "-" for a slot without a glyph.
    static std::string Slot(const GBmpText& text, int i) {
        const GSprite* s = text.GetGlyphSprite(i);
        // A negative bitmap index marks a slot that holds a space or a character without a glyph,
        // or that is unused.
        if (s->BitmapIndex() < 0) return "-";
        return std::to_string(ToInt(s->x)) + "," + std::to_string(ToInt(s->y));
    }
    static std::string Slots(const GBmpText& text) {
        std::string all;
        // Lists every slot up to GetMaxSlots, each followed by a space, so unused trailing slots
        // appear as "- ".
        for (int i = 0; i < text.GetMaxSlots(); ++i) all += Slot(text, i) + " ";
        return all;
    }

    FontFolder folder;
    std::unique_ptr<GCodePage> page;
    std::unique_ptr<GBmpFont> font;
};

TEST_F(BmpTextTest, BackslashNSplitsLines) {
    GBmpTextFormat format;
    format.UnderLineDistance = 2;
    format.Distance = 1;
    std::unique_ptr<GBmpText> text = Text(4, format);
    text->MoveBy(GFixed(10), GFixed(20));
    text->SetText(GString(u"A\\nB"));
    // With Distance 1 the advances are A 5, B 7 and C 3, and the second line starts 10 +
    // UnderLineDistance 2 = 12 below the first. The width 7 is the longer line.
    EXPECT_EQ(Slots(*text), "10,20 10,32 - - ");
    EXPECT_EQ(text->GetTextWidth(), 7);
    EXPECT_EQ(text->GetTextHeight(), 20);  // the gap is not part of the size
    EXPECT_EQ(text->GetSlotsUsed(), 2);

    struct Case { const char16_t* text; int width, height, used; };
    // A trailing backslash-n adds no line, and leading empty lines add no height. A real line feed
    // stays on the same line, takes a slot and advances 5, giving 5 + 5 + 7.
    const Case cases[] = {
        {u"C", 3, 10, 1},          {u"AB\\nC", 12, 20, 3}, {u"A\\n", 5, 10, 1},
        {u"", 0, 0, 0},            {u"\\n\\nC", 3, 10, 1}, {u"A\nB", 5 + 5 + 7, 10, 3},
    };
    for (const Case& c : cases) {
        text->SetText(GString(c.text));
        EXPECT_EQ(text->GetTextWidth(), c.width) << Slots(*text);
        EXPECT_EQ(text->GetTextHeight(), c.height);
        EXPECT_EQ(text->GetSlotsUsed(), c.used);
    }
    // Two empty lines move the pen by the gap only: C sits 2 * 2 lower.
    text->SetText(GString(u"\\n\\nC"));
    EXPECT_EQ(Slot(*text, 0), "10,24");
}

TEST_F(BmpTextTest, SlotsRunOutLineByLineAndSpacesStopThere) {
    std::unique_ptr<GBmpText> text = Text(5);
    text->SetVisible(1);
    text->SetText(GString(u"AAAAAAA"));
    EXPECT_EQ(text->GetSlotsUsed(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(text->GetGlyphSprite(i)->visible, 1);

    // A letter, a space and a letter: three slots, two glyphs, the space
    // advancing by SpaceSize (5) + Distance (0).
    text->SetText(GString(u"A B"));
    // The space takes slot 1 without a glyph, so B starts at 4 + 5 = 9.
    EXPECT_EQ(Slots(*text), "0,0 - 9,0 - - ");
    EXPECT_EQ(text->GetTextWidth(), 4 + 5 + 6);

    // Spaces past the slot count take no slot either.
    text->SetText(GString(u"A A A A A A A"));
    EXPECT_EQ(text->GetSlotsUsed(), 5);
    // The five slots hold A, space, A, space, A; the remaining letters and spaces are dropped.
    EXPECT_EQ(Slots(*text), "0,0 - 9,0 - 18,0 ");
    text->SetText(GString(u"AAAAA     "));
    EXPECT_EQ(text->GetSlotsUsed(), 5);
    // The five A take all five slots, so the trailing spaces add nothing: 5 * 4 = 20.
    EXPECT_EQ(text->GetTextWidth(), 20);
}

TEST_F(BmpTextTest, AlignmentsPlaceTheLineAroundThePen) {
    // Four B with a distance of 4: a line of 40 x 10.
    struct Case { int align; const char* first; GRect box; };
    // Pen at (100,50) with a 40 x 10 line. Align 0 puts the top-left at the pen, 1 centres both
    // ways (100-20, 50-5), 2 aligns right, 3 aligns bottom, and 4 aligns right and bottom. Each
    // box is the line grown by 3 on every side, for example 97..143 by 47..63.
    const Case cases[] = {
        {0, "100,50", {97, 47, 143, 63}}, {1, "80,45", {77, 42, 123, 58}}, {2, "60,50", {57, 47, 103, 63}},
        {3, "100,40", {97, 37, 143, 53}}, {4, "60,40", {57, 37, 103, 53}},
    };
    for (const Case& c : cases) {
        GBmpTextFormat format;
        format.Distance = 4;
        format.Align = uint8_t(c.align);
        std::unique_ptr<GBmpText> text = Text(4, format);
        text->MoveBy(GFixed(100), GFixed(50));
        text->SetText(GString(u"BBBB"));
        EXPECT_EQ(Slot(*text, 0), c.first) << c.align;
        EXPECT_EQ(text->GetBox(), c.box) << c.align;
        EXPECT_EQ(ToInt(text->GetGlyphSprite(3)->x) - ToInt(text->GetGlyphSprite(0)->x), 30);
    }
}

TEST_F(BmpTextTest, AlignFiveWidensSpacesToFillThePreviousBox) {
    GBmpTextFormat format;
    std::unique_ptr<GBmpText> text = Text(8, format);
    text->SetText(GString(u"BBBBBB"));  // box 0..36 before growing: -3..39
    // An empty string lays out no line, so the box from BBBBBB is left as it was.
    text->SetText(GString(u""));        // no line: the box stays
    format.Align = 5;
    text->SetFormat(format);
    text->SetText(GString(u"A A"));  // W = 4 + 5 + 4 = 13 in a box 42 wide
    // With Align 5 the first A sits at the kept box's top-left corner (-3,-3). The space is
    // widened so that the second A starts at 30 instead of 9.
    EXPECT_EQ(Slots(*text), "-3,-3 - 30,-3 - - - - - ");
}

TEST_F(BmpTextTest, VerticalTextStandsInColumns) {
    GBmpTextFormat format;
    format.Vertical = 1;
    format.Align = 1;
    format.UnderLineDistance = 3;
    std::unique_ptr<GBmpText> text = Text(4, format);
    text->MoveBy(GFixed(50), GFixed(50));
    text->SetText(GString(u"BC\\nA"));
    // Column 1: 6 wide, 20 high, centred on the pen; C centred in it.
    EXPECT_EQ(Slots(*text), "47,40 49,50 57,45 - ");
    EXPECT_EQ(text->GetTextWidth(), 10);
    EXPECT_EQ(text->GetTextHeight(), 20);
}

TEST_F(BmpTextTest, FixedFontAdvancesByTheCell) {
    GBmpTextFormat format;
    format.FixedFont = 1;
    format.WChar = 8;
    format.HChar = 12;
    std::unique_ptr<GBmpText> text = Text(4, format);
    text->SetText(GString(u"CAB"));
    // Each glyph advances by the 8-pixel cell whatever its own width, so the width is 3 * 8 and
    // the height is HChar.
    EXPECT_EQ(Slots(*text), "0,0 8,0 16,0 - ");
    EXPECT_EQ(text->GetTextWidth(), 24);
    EXPECT_EQ(text->GetTextHeight(), 12);
}

TEST_F(BmpTextTest, MeasureTextChangesNothing) {
    std::unique_ptr<GBmpText> text = Text(6);
    text->SetVisible(1);
    text->SetText(GString(u"AB"));
    const std::string before = Slots(*text);
    const GRect box = text->GetBox();
    int w = 0, h = 0;
    text->MeasureText(GString(u"CCC\\nBBBB"), &w, &h);
    // CCC fills three slots and BBB the other three, so the width is 3 * 6 = 18. The height covers
    // both lines.
    EXPECT_EQ(w, 18);  // as shown in six slots: the last B is dropped
    EXPECT_EQ(h, 20);
    EXPECT_EQ(Slots(*text), before);
    EXPECT_EQ(text->GetBox(), box);
    EXPECT_EQ(text->GetText(), GString(u"AB"));
    // These are the values of "AB" (4 + 6): measuring leaves the text's own layout, sprites and
    // box untouched.
    EXPECT_EQ(text->GetTextWidth(), 10);
    EXPECT_EQ(text->GetSlotsUsed(), 2);
    EXPECT_EQ(text->GetGlyphSprite(2)->visible, 0);
}

TEST_F(BmpTextTest, VisibilityAlphaColourAndMoves) {
    std::unique_ptr<GBmpText> text = Text(3);
    text->SetText(GString(u"AB"));
    EXPECT_EQ(text->GetGlyphSprite(0)->visible, 0);  // new texts are hidden
    EXPECT_EQ(text->GetGlyphSprite(0)->drawMode, 2);
    text->SetVisible(1);
    EXPECT_EQ(text->GetGlyphSprite(1)->visible, 1);
    // Slot 2 holds no glyph and stays hidden even when the text is shown.
    EXPECT_EQ(text->GetGlyphSprite(2)->visible, 0);
    text->SetVisible(0);
    EXPECT_EQ(text->GetGlyphSprite(0)->visible, 0);

    text->SetAlpha(128);
    EXPECT_EQ(text->GetGlyphSprite(0)->drawMode, 3);  // format 2 with sprite alpha
    // SetAlpha also reaches unused slots.
    EXPECT_EQ(text->GetGlyphSprite(2)->alpha, 128);
    EXPECT_EQ(text->GetAlpha(), 128);

    text->SetColor(0x102030);
    EXPECT_EQ(text->GetColor(), 0x102030u);
    EXPECT_EQ(text->GetPalette()[0], 0x102030u);
    EXPECT_EQ(text->GetPalette()[255], 0u);
    // All slots point at the text's palette rather than a copy.
    EXPECT_EQ(text->GetGlyphSprite(0)->palette, text->GetPalette());

    text->MoveBy(GFixed(7), GFixed(-2));
    EXPECT_EQ(Slot(*text, 1), "11,-2");
    // AB at (7,-2) with a width of 10 and a height of 10, grown by 3: 7-3, -2-3, 7+10+3, -2+10+3.
    EXPECT_EQ(text->GetBox(), GRect(4, -5, 20, 11));
    // MoveTo is the same absolute move; a half-pixel step moves the box by
    // the integer parts.
    text->MoveTo(GFixed::FromRaw(7 * 256 + 128), GFixed(-2));
    // GFixed keeps 256 raw units per pixel. The sprite gets the fractional part, but the box uses
    // whole pixels, so it does not move.
    EXPECT_EQ(text->GetGlyphSprite(1)->x.Raw(), 11 * 256 + 128);
    EXPECT_EQ(text->GetBox(), GRect(4, -5, 20, 11));
    text->MoveTo(GFixed(7), GFixed(-2));
    text->SetNumber(-12);
    EXPECT_EQ(text->GetText(), GString("-12"));

    std::unique_ptr<GBmpText> empty = Text(0);
    empty->MoveBy(GFixed(5), GFixed(5));
    // A text with no slots ignores moves.
    EXPECT_EQ(ToInt(empty->GetPosition().x), 0);
    EXPECT_EQ(GBmpText::Create(nullptr, 3), nullptr);
}

// The store as the renderer's bitmap source.
struct StoreBitmaps : GSpriteBitmaps {
    // Lets the screen fetch sprite bitmaps by index straight from the fixture's bitmap store.
    explicit StoreBitmaps(GBitmapStore* s) : store(s) {}
    GImage* GetBitmap(int index) const override { return store->GetBitmap(index); }
    GBitmapStore* store;
};

TEST_F(BmpTextTest, GlyphSpritesDrawThroughTheRenderer) {
    StoreBitmaps bitmaps(folder.store.get());
    GClipArray sprites(16);
    GRectArray dirty(16);
    GScreen screen;
    screen.Attach(nullptr, &bitmaps, &sprites, &dirty);
    std::unique_ptr<GImage> target(GImage::Create(40, 20, 0, 0));
    std::memset(target->Pixels(), 0, 40 * 20 * 3);
    screen.SetTarget(target.get());

    std::unique_ptr<GBmpText> text = Text(4);
    text->AttachToScreen(&screen);
    // Attaching registers one sprite per slot, including empty ones, and detaching removes them
    // all.
    EXPECT_EQ(sprites.Count(), 4);
    text->MoveBy(GFixed(3), GFixed(5));
    text->SetText(GString(u"AB"));
    text->SetVisible(1);
    GRect rect;
    ASSERT_EQ(screen.RenderFrame(rect, 0, 0), 1);
    // The dirty rect is inclusive: A and B cover x 3..12 (4 + 6 wide) and y 5..14.
    EXPECT_EQ(rect, GRect(3, 5, 12, 14));
    // Reads byte 2 of the 3-byte pixel at (x,y) in the 40-pixel-wide target.
    auto red = [&](int x, int y) { return target->Pixels()[(y * 40 + x) * 3 + 2]; };
    EXPECT_EQ(red(3, 5), 1);  // the marker row is the glyphs' top row
    EXPECT_EQ(red(3, 6), bmpfonttest::kGlyphRed[0]);
    EXPECT_EQ(red(7, 14), bmpfonttest::kGlyphRed[1]);
    // Column 13 lies past B's right edge, so it stays as cleared.
    EXPECT_EQ(red(13, 6), 0);
    text->DetachFromScreen(&screen);
    EXPECT_EQ(sprites.Count(), 0);
}

TEST_F(BmpTextTest, CharactersWithoutAGlyphLayOutAsSpaces) {
    const int indexes[] = {0, 1, 2, 5};
    // D maps to glyph index 5, past the strip's three glyphs.
    std::unique_ptr<GCodePage> farPage(GCodePage::Build(indexes, 4, u"ABCD", 4, u'D'));
    std::unique_ptr<GBmpFont> partial(
        GBmpFont::CreateFromImage(folder.AddStrip("part", {4, 6, 2}, 11), folder.store.get(), farPage.get(), 0));
    std::unique_ptr<GBmpText> text(GBmpText::Create(partial.get(), 3));
    text->SetText(GString(u"ADA"));
    // D takes a slot without a glyph and advances like a space, so the second A lands at 4 + 5 =
    // 9.
    EXPECT_EQ(Slots(*text), "0,0 - 9,0 ");
}
}  // namespace
