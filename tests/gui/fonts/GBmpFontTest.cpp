/*
 * Tests bitmap fonts cut from glyph strips and the manager that loads them from configuration
 * files. Each test makes a FontFolder, a temporary folder with an empty bitmap pack and a store
 * with the given number of dynamic slots, and adds strips either as store images or as TGA data
 * files. CreateFromImage and CreateFromTga cut each separator-closed run of the strip into its own
 * store slot, and a code page maps characters to glyph numbers. The manager reads the scrambled
 * fonts.xml or its cfg form, builds each font from a numbered data file or from a store bitmap of
 * the font's name, and answers lookups by name and index.
 */
#include "gui/fonts/GBmpFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "core/GImage.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "core/GString.h"
#include "core/GXml.h"
#include "graphics/GBitmapPackWriter.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GImageLoaders.h"
#include "gui/fonts/BmpFontTestSupport.h"
#include "gui/fonts/GCodePage.h"
#include "support/DemoDataFolder.h"

namespace {
using bmpfonttest::FontFolder;

TEST(BmpFont, CutsGlyphsIntoStoreSlotsAndFindsThemByCharacter) {
    FontFolder folder(16);
    GImage* strip = folder.AddStrip("strip", {4, 6, 2}, 11);
    std::unique_ptr<GCodePage> page(bmpfonttest::AbcPage());
    std::unique_ptr<GBmpFont> font(GBmpFont::CreateFromImage(strip, folder.store.get(), page.get(), 0));
    ASSERT_TRUE(font);
    ASSERT_EQ(font->GetGlyphCount(), 3);
    EXPECT_EQ(font->GetFormat(), 2);
    int w = 0, h = 0;
    font->GetGlyphSize(u'B', &w, &h);
    EXPECT_EQ(w, 6);
    // 10 is the strip's 11 rows less row 0.
    EXPECT_EQ(h, 10);
    // Glyph images hold rows 1.. of the strip: the marker row comes first.
    const GImage* b = folder.store->GetBitmap(font->GetGlyphBitmap(u'B'));
    ASSERT_NE(b, nullptr);
    // Glyph row 0 starts with a marker pixel, which FillStrip makes (1, 1, 1).
    EXPECT_EQ(b->Pixels()[0], 1);
    // Offset 3 * 6 * 2 + 2 is the red byte of column 0 in glyph row 2 of the 6-wide, 3-byte glyph;
    // that is strip row 3, which holds glyph 1's red.
    EXPECT_EQ(b->Pixels()[3 * 6 * 2 + 2], bmpfonttest::kGlyphRed[1]);
    // Freeing the font frees its slots.
    const int slot = font->GetGlyphBitmap(u'A') - folder.store->GetBitmapCount();
    font.reset();
    EXPECT_EQ(folder.store->GetSlotTable()->GetImage(slot), nullptr);
}

// Cut straight from its file, a TGA strip gives the glyphs that the image
// loader and the cut of the loaded image give, at every depth the loader
// takes: sizes, format, colour key, pixels and alpha alike.
TEST(BmpFont, ATgaStripCutFromItsFileHasTheGlyphsOfItsLoadedImage) {
    const std::vector<int> widths = {3, 1, 5, 2};
    // The separators make 3+1+1+1+5+1+2+1 = 15 columns; the two extra columns form an unclosed run
    // that must give no glyph, so w is 17.
    const int w = bmpfonttest::StripWidth(widths) + 2, h = 7;  // two columns past the last separator
    // 32 and 24 bits are written as TGA image type 2, 8 bits as type 3.
    for (int bits : {32, 24, 8}) {
        SCOPED_TRACE(bits);
        const int bytes = bits / 8;
        // Picture rows top-down: the marker row (row 1) black at each
        // separator, every other byte varied.
        std::vector<uint8_t> picture(size_t(w) * h * bytes);
        // Varied bytes make both cuts agree on every byte, not merely on one flat colour.
        for (size_t i = 0; i < picture.size(); ++i) picture[i] = uint8_t(7 + i * 13 % 251);
        // Separators fall at x = 3, 5, 11 and 14 of row 1, whose bytes start at (w + x) * bytes; a
        // 32-bit pixel keeps its fourth byte.
        for (int x = 0, g = 0; g < int(widths.size()); ++g) {
            x += widths[size_t(g)];
            for (int b = 0; b < std::min(bytes, 3); ++b) picture[(size_t(w) + x) * bytes + b] = 0;
            ++x;
        }
        // Byte 2 is the image type, bytes 12 to 15 the width 17 and height 7, then the bit depth
        // and the descriptor byte 8.
        std::vector<uint8_t> tga = {0, 0, uint8_t(bits == 8 ? 3 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    uint8_t(w),      0, uint8_t(h),  0, uint8_t(bits), 8};
        for (int y = 0; y < h; ++y) {  // 32 bits are stored bottom row first
            const int row = bits == 32 ? h - 1 - y : y;
            tga.insert(tga.end(), &picture[size_t(row) * w * bytes], &picture[size_t(row + 1) * w * bytes]);
        }
        FontFolder folder(64);
        std::filesystem::create_directories(folder.path + "/img");
        // LoadTgaImage takes the number 5 and the img/ folder, so the file is named Data5.dat
        // under img.
        ASSERT_EQ(WriteWholeFile((folder.path + "/img/Data5.dat").c_str(), tga.data(), tga.size()), 1);
        const int indexes[] = {0, 1, 2, 3};
        std::unique_ptr<GCodePage> page(GCodePage::Build(indexes, 4, u"ABCD", 4, 0));

        std::unique_ptr<GBmpFont> direct(GBmpFont::CreateFromTga(tga.data(), tga.size(), folder.store.get(),
                                                                 page.get(), "Data5.dat"));
        int slot = -1;
        ASSERT_EQ(LoadTgaImage(5, &slot, folder.store.get(), (folder.path + "/img/").c_str()), 1);
        GImage* strip = folder.store->GetSlotTable()->GetImage(slot);
        ASSERT_NE(strip, nullptr);
        // The same strip goes through the image loader and is then cut as a store image, for
        // comparison with the direct cut.
        std::unique_ptr<GBmpFont> cut(GBmpFont::CreateFromImage(strip, folder.store.get(), page.get(), 0));
        ASSERT_TRUE(direct);
        ASSERT_TRUE(cut);
        ASSERT_EQ(4, direct->GetGlyphCount());
        ASSERT_EQ(cut->GetGlyphCount(), direct->GetGlyphCount());
        EXPECT_EQ(cut->GetFormat(), direct->GetFormat());
        for (char16_t c : std::u16string(u"ABCD")) {
            const GImage* a = folder.store->GetBitmap(direct->GetGlyphBitmap(c));
            const GImage* b = folder.store->GetBitmap(cut->GetGlyphBitmap(c));
            ASSERT_TRUE(a && b);
            ASSERT_EQ(b->Width(), a->Width());
            ASSERT_EQ(b->Height(), a->Height());
            EXPECT_EQ(b->Format(), a->Format());
            EXPECT_EQ(b->ColorKey(), a->ColorKey());
            const size_t n = size_t(a->Width()) * a->Height();
            // The planes must be present or absent alike before their bytes are compared.
            ASSERT_EQ(!b->Pixels(), !a->Pixels());
            ASSERT_EQ(!b->Alpha(), !a->Alpha());
            if (a->Pixels()) {
                EXPECT_EQ(0, std::memcmp(a->Pixels(), b->Pixels(), n * 3)) << char(c);
            }
            if (a->Alpha()) {
                EXPECT_EQ(0, std::memcmp(a->Alpha(), b->Alpha(), n)) << char(c);
            }
        }
    }
    // No data and zero size give no font.
    EXPECT_EQ(nullptr, GBmpFont::CreateFromTga(nullptr, 0, nullptr, nullptr, "none"));
}

TEST(BmpFont, GlyphNumbersPastTheCutGlyphsGiveTheFallbackOrNothing) {
    FontFolder folder(16);
    GImage* strip = folder.AddStrip("strip", {4, 6}, 11);
    const int indexes[] = {0, 1, 2, 3};
    // The strip has two glyphs while the page names four; the fallback B is glyph 1, which was
    // cut.
    std::unique_ptr<GCodePage> page(GCodePage::Build(indexes, 4, u"ABC?", 4, u'B'));
    std::unique_ptr<GBmpFont> font(GBmpFont::CreateFromImage(strip, folder.store.get(), page.get(), 0));
    ASSERT_EQ(font->GetGlyphCount(), 2);
    // C maps to uncut glyph 2, so it gets the fallback B's bitmap.
    EXPECT_EQ(font->GetGlyphBitmap(u'C'), font->GetGlyphBitmap(u'B'));
    std::unique_ptr<GCodePage> farFallback(GCodePage::Build(indexes, 4, u"ABC?", 4, u'?'));
    font.reset(GBmpFont::CreateFromImage(strip, folder.store.get(), farFallback.get(), 0));
    // With the fallback ? on uncut glyph 3, C gets -1, as does z, which the page does not hold.
    EXPECT_EQ(font->GetGlyphBitmap(u'C'), -1);
    EXPECT_EQ(font->GetGlyphBitmap(u'z'), -1);
    EXPECT_GE(font->GetGlyphBitmap(u'A'), 0);
}

TEST(BmpFont, AFullStoreStopsTheCutting) {
    FontFolder folder(3);  // the strip takes one slot, two are left
    GImage* strip = folder.AddStrip("strip", {4, 6, 2, 3}, 11);
    std::unique_ptr<GCodePage> page(bmpfonttest::AbcPage());
    GHtmlLog log((folder.path + "/game.html").c_str());
    std::unique_ptr<GBmpFont> font(GBmpFont::CreateFromImage(strip, folder.store.get(), page.get(), 0, &log));
    ASSERT_TRUE(font);
    // Four runs in the strip, but with two free slots only A and B are cut.
    EXPECT_EQ(font->GetGlyphCount(), 2);
    EXPECT_EQ(font->GetGlyphBitmap(u'C'), font->GetGlyphBitmap(u'A'));
    // The single complaint goes into the log handed to CreateFromImage.
    EXPECT_EQ(log.ErrorCount(), 1);  // logged where the caller said
}

TEST(BmpFont, PalettisedImagesAreNotCut) {
    FontFolder folder(8);
    // Format 16 is palettised; its store number is the slot plus the pack's bitmap count.
    const int slot = folder.store->CreateImage(8, 4, 0, 16, nullptr, nullptr, -1);
    GImage* image = folder.store->GetBitmap(slot + folder.store->GetBitmapCount());
    std::unique_ptr<GCodePage> page(bmpfonttest::AbcPage());
    EXPECT_EQ(GBmpFont::CreateFromImage(image, folder.store.get(), page.get(), 0), nullptr);
    EXPECT_EQ(GBmpFont::CreateFromImage(nullptr, folder.store.get(), page.get(), 0), nullptr);
}

// fonts.xml in a folder, scrambled as the game stores it.
void WriteConfig(const std::string& path, const std::string& xml) {
    // The scramble works in place, so the text is copied before it is scrambled.
    std::string bytes = xml;
    ScrambleData(bytes.data(), nullptr, uint32_t(bytes.size()), ScramblerKeys::kFontConfig);
    ASSERT_EQ(WriteWholeFile(path.c_str(), bytes.data(), bytes.size()), 1);
}

TEST(BmpFontManager, LoadsFontsFromDataFilesAndStoreBitmaps) {
    FontFolder folder(64);
    folder.WriteTgaStrip("img/Data7.dat", {5, 3, 4}, 9);
    folder.AddStrip("Named", {2, 2}, 5);  // a store bitmap named like the font
    WriteConfig(folder.path + "/fonts.xml",
                "<FontManager CurrentDir='img' CurrentFontName=''>"
                " <Font FontName='FromFile' FontIndex='7'><CodePage Symbols='xyz'/></Font>"
                " <Font FontName='Missing'/>"
                " <Font FontName='Named'/>"
                " <Other/><Font FontName='After' FontIndex='7'/>"
                "</FontManager>");
    std::unique_ptr<GBmpFontManager> manager(GBmpFontManager::Create(folder.store.get()));
    ASSERT_EQ(manager->LoadConfig("fonts.xml", (folder.path + "/").c_str()), 1);
    // A count of 3 shows that After, behind the Other element, is not configured.
    EXPECT_EQ(manager->GetConfiguredCount(), 3);
    // FromFile comes from img/Data7.dat, Named from the store bitmap of that name, and Missing has
    // neither, so it is configured but builds no font.
    ASSERT_EQ(manager->GetFontCount(), 2);  // Missing is left out
    // An empty CurrentFontName leaves the first font current.
    EXPECT_EQ(manager->GetCurrentIndex(), 0);
    GBmpFont* fromFile = manager->FindFont(GString("FromFile"));
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->GetGlyphCount(), 3);
    int w = 0, h = 0;
    // y is the second symbol of xyz, so glyph 1: width 3, height 9 - 1 = 8.
    fromFile->GetGlyphSize(u'y', &w, &h);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 8);
    EXPECT_EQ(manager->IndexOfFont(GString("Named")), 1);
    // Unknown names give the current font; a case-different name is unknown.
    EXPECT_EQ(manager->FindFont(GString("named")), fromFile);
    EXPECT_EQ(manager->SelectFont(GString("Named")), 1);
    EXPECT_EQ(manager->GetCurrentFont()->GetName(), GString("Named"));
    // An out-of-range index gives the current font.
    EXPECT_EQ(manager->GetFont(99), manager->GetCurrentFont());
    EXPECT_EQ(manager->RemoveFont(GString("FromFile")), 1);
    EXPECT_EQ(manager->GetFontCount(), 1);
    // Removing by name returns 1 and shrinks the list; an index past the end returns 0.
    EXPECT_EQ(manager->RemoveFontAt(5), 0);

    // A second load starts from empty lists; a CurrentFontName that no font
    // has leaves no current font.
    WriteConfig(folder.path + "/fonts.xml",
                "<FontManager CurrentDir='img' CurrentFontName='Nope'><Font FontName='A' FontIndex='7'/></FontManager>");
    // The load reports 0 here, yet the font is still configured.
    EXPECT_EQ(manager->LoadConfig("fonts.xml", (folder.path + "/").c_str()), 0);
    EXPECT_EQ(manager->GetConfiguredCount(), 1);
    EXPECT_EQ(manager->GetCurrentFont(), nullptr);
    EXPECT_EQ(manager->FindFont(GString("Other")), nullptr);
}

// A manager handed a log writes its complaints there, code pages included.
TEST(BmpFontManager, WritesIntoTheLogItIsHanded) {
    FontFolder folder(16);
    folder.AddStrip("Named", {2, 2}, 5);
    WriteConfig(folder.path + "/fonts.xml",
                "<FontManager><Font FontName='Named'><CodePage Symbols='xy' Indexes='0,-1'/></Font></FontManager>");
    GHtmlLog log((folder.path + "/game.html").c_str());
    std::unique_ptr<GBmpFontManager> manager(GBmpFontManager::Create(folder.store.get(), &log));
    ASSERT_EQ(manager->LoadConfig("fonts.xml", (folder.path + "/").c_str()), 1);
    // The code page's Indexes '0,-1' make one error, which lands in the handed log while the load
    // still returns 1.
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST(BmpFontManager, LoadsTheCfgFormOfTheConfiguration) {
    FontFolder folder(64);
    folder.WriteTgaStrip("img/Data7.dat", {5, 3, 4}, 9);
    folder.AddStrip("Named", {2, 2}, 5);
    std::string cfg =
        "FontConfig {\n"
        "  FontDir = img CurrentFontName = Named CurrentFontSize = 12\n"
        "  Font { FontName = FromFile FontIndex = 7\n"
        "         CodePage { Symbols = xyz Indexes [2, 1, 0] BaseSymbol = y } }\n"
        "  Font { FontName = Named }\n"
        "}\n";
    ScrambleData(cfg.data(), nullptr, uint32_t(cfg.size()), ScramblerKeys::kData);  // as fonts.xml
    const std::string base = folder.path + "/";
    ASSERT_EQ(WriteWholeFile((base + "fonts.cfg").c_str(), cfg.data(), cfg.size()), 1);
    std::unique_ptr<GBmpFontManager> manager(GBmpFontManager::Create(folder.store.get()));
    ASSERT_EQ(manager->LoadCfgConfig("fonts.cfg", base.c_str()), 1);
    ASSERT_EQ(manager->GetFontCount(), 2);
    // CurrentFontName Named makes index 1 current.
    EXPECT_EQ(manager->GetCurrentIndex(), 1);
    GBmpFont* fromFile = manager->FindFont(GString("FromFile"));
    int w = 0, h = 0;
    fromFile->GetGlyphSize(u'x', &w, &h);
    EXPECT_EQ(w, 4);
    // Indexes [2, 1, 0] map x to glyph 2 of widths 5, 3, 4, so width 4; q is not in the page and
    // gets BaseSymbol y's bitmap.
    EXPECT_EQ(fromFile->GetGlyphBitmap(u'q'), fromFile->GetGlyphBitmap(u'y'));
    // A missing cfg file returns 0.
    EXPECT_EQ(manager->LoadCfgConfig("nosuch.cfg", base.c_str()), 0);
}

TEST(BmpFontManager, FailuresOfTheConfigurationFile) {
    FontFolder folder(8);
    std::unique_ptr<GBmpFontManager> manager(GBmpFontManager::Create(folder.store.get()));
    const std::string base = folder.path + "/";
    EXPECT_EQ(manager->LoadConfig("nosuch.xml", base.c_str()), 0);
    WriteConfig(base + "other.xml", "<Other/>");
    // A root element other than FontManager fails the load.
    EXPECT_EQ(manager->LoadConfig("other.xml", base.c_str()), 0);
    // No font at all: no current font, and still a valid load.
    WriteConfig(base + "empty.xml", "<FontManager/>");
    EXPECT_EQ(manager->LoadConfig("empty.xml", base.c_str()), 1);
    EXPECT_EQ(manager->GetCurrentFont(), nullptr);
    // A manager needs a store; without one Create gives null.
    EXPECT_EQ(GBmpFontManager::Create(nullptr), nullptr);
}

TEST(BmpFontManager, MakesStyledFontNames) {
    // Style 3 adds "_bi", style 1 "_i", and style 7 adds no suffix at all, after the name and
    // size.
    EXPECT_EQ(GBmpFontManager::MakeFontName(GString("Arial"), 12, 3), GString("Arial12_bi"));
    EXPECT_EQ(GBmpFontManager::MakeFontName(GString("Arial"), 8, 1), GString("Arial8_i"));
    EXPECT_EQ(GBmpFontManager::MakeFontName(GString("Arial"), 8, 7), GString("Arial8"));
}

// The demo data's bitmap fonts, made by the content tool at build time.
TEST(BmpFontManager, DemoDataFontsLoad) {
    const std::string data = DemoDataFolder("800x600/INTERFACE/fonts.xml") + "/";
    // DemoDataFolder gives an empty path when the data is absent, leaving only the slash.
    if (data == "/") GTEST_SKIP() << "no demo data";
    // 400 slots leave room for the glyphs of all three fonts.
    FontFolder folder(400);
    std::unique_ptr<GBmpFontManager> manager(GBmpFontManager::Create(folder.store.get()));
    ASSERT_EQ(manager->LoadConfig("fonts.xml", (data + "800x600/INTERFACE/").c_str()), 1);
    ASSERT_EQ(manager->GetFontCount(), 3);
    // Each demo font has GCodePage::kDefaultCount glyphs.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(manager->GetFont(i)->GetGlyphCount(), GCodePage::kDefaultCount);
    EXPECT_EQ(manager->GetCurrentFont()->GetName(), GString("Arial14"));
}
}  // namespace
