#pragma once
// The controls fixture with one bitmap font, "TESTFONT", in the root's font
// manager: a strip of the default code page's 95 glyphs (codes 33 to 126
// and 127), glyph i of width 4 + i % 3 and 9 rows high, opaque, each glyph
// in a colour of its own. A space advances by the layout's SpaceSize.
#include <cstdint>
#include <string>

#include "core/GImage.h"
#include "core/GXml.h"
#include "graphics/GSprite.h"
#include "gui/fonts/GBmpFont.h"
#include "gui/fonts/GCodePage.h"
#include "tests/gui/controls/ControlsFixture.h"

namespace ctltest {

class BmpFontFixture : public ControlsFixture {
protected:
    static constexpr int kGlyphHeight = 9;

    void SetUp() override {
        ControlsFixture::SetUp();
        int width = 0;
        for (int i = 0; i < GCodePage::kDefaultCount; ++i) width += GlyphWidth(i) + 1;
        const int first = AddPicture("TESTFONT", width, kGlyphHeight + 1);
        GImage* strip = Store()->GetBitmap(first);
        int x = 0;
        for (int i = 0; i < GCodePage::kDefaultCount; ++i) {
            for (int c = x; c <= x + GlyphWidth(i); ++c)
                for (int y = 0; y <= kGlyphHeight; ++y) {
                    uint8_t* p = strip->Pixels() + (size_t(y) * size_t(width) + size_t(c)) * 3;
                    const bool separator = c == x + GlyphWidth(i);
                    p[0] = uint8_t(y == 1 ? (separator ? 0 : 1) : 40 + i);
                    p[1] = uint8_t(y == 1 ? (separator ? 0 : 1) : 200 - i);
                    p[2] = uint8_t(y == 1 ? (separator ? 0 : 1) : 90 + c % 7);
                    strip->Alpha()[size_t(y) * size_t(width) + size_t(c)] = 0;
                }
            x += GlyphWidth(i) + 1;
        }
        GXmlDocument config;
        ASSERT_TRUE(config.LoadFromText(GString("<FontManager><Font FontName=\"TESTFONT\"/></FontManager>")));
        ASSERT_EQ(Root()->GetBmpFontManager()->LoadFromXml(config.GetFirstChild("FontManager"), ""), 1);
        ASSERT_EQ(Root()->GetBmpFontManager()->GetFontCount(), 1);
    }

    static int GlyphWidth(int glyph) { return 4 + glyph % 3; }
    static int CharWidth(char c) { return GlyphWidth(c - GCodePage::kDefaultFirst); }

};

}  // namespace ctltest
