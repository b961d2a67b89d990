#include "gui/fonts/GTtfFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <cstdio>

#include "core/GFiles.h"
#include "core/GImage.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "gui/fonts/BmpFontTestSupport.h"
#include "gui/fonts/GFontFamily.h"
#include "platform/GHeadlessPlatform.h"
#include "support/DemoDataFolder.h"
#include "support/FileText.h"
#include "support/OutsidePaths.h"
#include "support/ScopedDataFolder.h"
#include "support/ScopedProgramLog.h"

namespace {
constexpr const char* kSans = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

std::unique_ptr<GImage> TextImage(int w, int h, uint8_t format = 2) {
    std::unique_ptr<GImage> image(GImage::Create(w, h, 0, format));
    if (image->Pixels()) std::fill_n(image->Pixels(), size_t(w) * h * 3, uint8_t(0x11));
    if (image->Alpha()) std::fill_n(image->Alpha(), size_t(w) * h, uint8_t(255));
    return image;
}

// A bitmap of rows x width pixels over the buffer, its rows pitch bytes apart.
FT_Bitmap HandBitmap(uint8_t* buffer, unsigned rows, unsigned width, int pitch, unsigned char mode) {
    FT_Bitmap bitmap{};
    bitmap.rows = rows;
    bitmap.width = width;
    bitmap.pitch = pitch;
    bitmap.buffer = buffer;
    bitmap.pixel_mode = mode;
    return bitmap;
}

class TtfFontTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(font.OpenFace(kSans, 0), 1); }
    OutsidePaths outside;  // the system's font folder
    GTtfFont font;
};

TEST_F(TtfFontTest, SizeTwelveRendersWithASixteenPixelEm) {
    int w = -1, h = -1;
    font.MeasureString(u"x", 12, &w, &h);
    EXPECT_EQ(font.GetFace()->size->metrics.x_ppem, 16);
    EXPECT_EQ(font.GetFace()->size->metrics.y_ppem, 16);
}

TEST_F(TtfFontTest, MeasuresEmptyTextAsZeroAndLeavesOutputsWithoutAFace) {
    int w = -1, h = -1;
    font.MeasureString(u"", 12, &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);

    GTtfFont closed;
    w = 7, h = 9;
    closed.MeasureString(u"abc", 12, &w, &h);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 9);
    EXPECT_EQ(closed.DrawString(u"abc", TextImage(10, 10).get(), 12, 0xFF0000, 0, 0), -1);
}

TEST_F(TtfFontTest, MeasureMatchesFreeTypeAdvancesAndBottoms) {
    int w = 0, h = 0;
    font.MeasureString(u"Hg", 12, &w, &h);
    // Straight from FreeType, glyph by glyph.
    FT_Face face = font.GetFace();
    ASSERT_EQ(FT_Set_Char_Size(face, 12 * 64, 0, 96, 96), 0);
    const int ascender = int(face->size->metrics.ascender >> 6);
    int sum = 0, bottom = 0;
    for (char16_t c : {u'H', u'g'}) {
        ASSERT_EQ(FT_Load_Char(face, c, FT_LOAD_RENDER), 0);
        sum += int(face->glyph->advance.x >> 6);
        bottom = std::max(bottom, ascender + int(face->glyph->bitmap.rows) - face->glyph->bitmap_top);
    }
    EXPECT_EQ(w, sum);
    EXPECT_EQ(h, bottom);
    EXPECT_GT(h, ascender);  // the descender of g reaches below the baseline
}

TEST_F(TtfFontTest, DrawsIntoAlphaTargetsOnlyAndAlwaysReturnsMinusOne) {
    std::unique_ptr<GImage> opaque = TextImage(40, 20, 0);
    EXPECT_EQ(font.DrawString(u"W", opaque.get(), 12, 0x123456, 0, 0), -1);
    for (int i = 0; i < 40 * 20 * 3; ++i) ASSERT_EQ(opaque->Pixels()[i], 0x11);

    std::unique_ptr<GImage> target = TextImage(40, 20, 2);
    EXPECT_EQ(font.DrawString(u"W", target.get(), 12, 0x123456, 0, 0), -1);
    int covered = 0;
    for (int i = 0; i < 40 * 20; ++i) {
        const uint8_t a = target->Alpha()[i];
        const uint8_t* p = target->Pixels() + i * 3;
        if (a == 255) {
            EXPECT_EQ(p[0], 0x11);  // uncovered pixels stay as they were
        } else {
            ++covered;
            EXPECT_EQ(p[0], 0x56);
            EXPECT_EQ(p[1], 0x34);
            EXPECT_EQ(p[2], 0x12);
        }
    }
    EXPECT_GT(covered, 20);
}

TEST_F(TtfFontTest, DrawingMatchesGlyphByGlyphBlitsFromFreeType) {
    // Drawn twice (the second time from the glyph cache) against the glyphs
    // loaded one by one and blitted at the pen, at two sizes.
    const char16_t* text = u"Score: 12,340 jg";
    for (int size : {9, 12}) {
        std::unique_ptr<GImage> drawn = TextImage(200, 30), expected = TextImage(200, 30);
        font.DrawString(text, drawn.get(), size, 0xFFFFFF, 3, 2);
        font.DrawString(text, drawn.get(), size, 0xFFFFFF, 3, 2);
        GTtfFont fresh;
        ASSERT_EQ(fresh.OpenFace(kSans, 0), 1);
        FT_Face face = fresh.GetFace();
        ASSERT_EQ(FT_Set_Char_Size(face, size * 64, 0, 96, 96), 0);
        int penX = 3;
        const int penY = 2 + int(face->size->metrics.ascender >> 6);
        for (const char16_t* c = text; *c; ++c) {
            ASSERT_EQ(fresh.LoadGlyph(*c), 1);
            GTtfFont::BlitGlyph(expected.get(), face->glyph->bitmap, penX + face->glyph->bitmap_left,
                                penY - face->glyph->bitmap_top, 0xFFFFFF);
            penX += int(face->glyph->advance.x >> 6);
        }
        EXPECT_EQ(0, std::memcmp(drawn->Pixels(), expected->Pixels(), 200 * 30 * 3));
        EXPECT_EQ(0, std::memcmp(drawn->Alpha(), expected->Alpha(), 200 * 30));
    }
}

TEST_F(TtfFontTest, WithoutATargetDrawsIntoANewClearedStoreImage) {
    EXPECT_EQ(font.DrawString(u"Hi", nullptr, 12, 0x00FF00, 0, 0), -1);  // no store
    bmpfonttest::FontFolder folder(4);
    font.SetBitmapStore(folder.store.get());
    const int index = font.DrawString(u"Hi", nullptr, 12, 0x00FF00, 0, 0);
    ASSERT_GE(index, folder.store->GetBitmapCount());
    const GImage* image = folder.store->GetBitmap(index);
    int w = 0, h = 0;
    font.MeasureString(u"Hi", 12, &w, &h);
    ASSERT_EQ(image->Width(), w);
    ASSERT_EQ(image->Height(), h);
    EXPECT_EQ(image->Format(), 2);
    int covered = 0;
    for (int i = 0; i < w * h; ++i) {
        const uint8_t* p = image->Pixels() + i * 3;
        if (image->Alpha()[i] == 255) {
            EXPECT_EQ(p[0] | p[1] | p[2], 0) << i;
        } else {
            ++covered;
            EXPECT_EQ(p[1], 0xFF);
        }
    }
    EXPECT_GT(covered, 10);
}

// A 3x2 grey bitmap with a pitch of 4 and one of 1-bit rows, blitted by hand.
TEST(TtfBlitGlyph, ReadsGreyByPitchAndMonoByBits) {
    uint8_t grey[] = {0, 10, 255, 0xEE, /* row 2 */ 128, 0, 1, 0xEE};
    FT_Bitmap bitmap = HandBitmap(grey, 2, 3, 4, FT_PIXEL_MODE_GRAY);
    bitmap.num_grays = 256;
    std::unique_ptr<GImage> image = TextImage(4, 3);
    GTtfFont::BlitGlyph(image.get(), bitmap, 1, 1, 0xAABBCC);
    const uint8_t expectAlpha[12] = {255, 255, 255, 255, /**/ 255, 255, 245, 0, /**/ 255, 127, 255, 254};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(image->Alpha()[i], expectAlpha[i]) << i;
    EXPECT_EQ(image->Pixels()[(1 * 4 + 2) * 3], 0xCC);
    EXPECT_EQ(image->Pixels()[(1 * 4 + 1) * 3], 0x11);

    // 10 columns of 1-bit rows: bits 0b10100000 0b01000000 and a 2-byte pitch.
    uint8_t mono[] = {0xA0, 0x40, /* row 2 */ 0x00, 0xC0};
    bitmap = HandBitmap(mono, 2, 10, 2, FT_PIXEL_MODE_MONO);
    std::unique_ptr<GImage> wide = TextImage(10, 2);
    GTtfFont::BlitGlyph(wide.get(), bitmap, 0, 0, 0xFFFFFF);
    const char* expect = "X.X......X" "........XX";
    for (int i = 0; i < 20; ++i) EXPECT_EQ(wide->Alpha()[i], expect[i] == 'X' ? 0 : 255) << i;
}

TEST(TtfBlitGlyph, ClipsAtEveryEdge) {
    uint8_t grey[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const FT_Bitmap bitmap = HandBitmap(grey, 3, 3, 3, FT_PIXEL_MODE_GRAY);
    struct Case { int x, y; const char* alpha; };  // digits: 255 - alpha
    const Case cases[] = {
        {-1, -1, "56." "89." "..."}, {1, 1, "..." ".12" ".45"}, {-3, 0, "..." "..." "..."},
        {3, 0, "..." "..." "..."},   {0, -2, "789" "..." "..."}, {2, 2, "..." "..." "..1"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GImage> image = TextImage(3, 3);
        GTtfFont::BlitGlyph(image.get(), bitmap, c.x, c.y, 0);
        for (int i = 0; i < 9; ++i) {
            const int expect = c.alpha[i] == '.' ? 255 : 255 - (c.alpha[i] - '0');
            EXPECT_EQ(image->Alpha()[i], expect) << c.x << "," << c.y << " at " << i;
        }
    }
}

TEST(TtfFontFiles, ScrambledFontOpensFromMemory) {
    OutsidePaths outside;
    size_t size = 0;
    std::unique_ptr<char[]> bytes(ReadWholeFile(kSans, &size));
    ASSERT_TRUE(bytes);
    ScrambleData(bytes.get(), nullptr, uint32_t(size), ScramblerKeys::kTrueTypeFont);
    char pattern[] = "/tmp/orbpackXXXXXX";
    const int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_EQ(WriteWholeFile(pattern, bytes.get(), size), 1);
    GTtfFont font;
    EXPECT_EQ(font.OpenFaceFromPack(pattern, ScramblerKeys::kTrueTypeFont + 1, 0), 0);
    EXPECT_EQ(font.OpenFaceFromPack(pattern, ScramblerKeys::kTrueTypeFont, 0), 1);
    std::remove(pattern);
    int w = 0, h = 0;
    font.MeasureString(u"A", 12, &w, &h);
    EXPECT_GT(w, 0);
}

TEST(TtfFontFiles, WindowsNamesFallBackToTheirSystemStandIns) {
    EXPECT_NE(FindFontFile("TIMES.TTF").find("LiberationSerif-Regular"), std::string::npos);
    EXPECT_NE(FindFontFile("arialbi.ttf").find("LiberationSans-BoldItalic"), std::string::npos);
    EXPECT_EQ(FindFontFile("TIMESubi.TTF"), "");
    EXPECT_EQ(FindFontFile("nosuch.ttf"), "");
    GTtfFont font;
    EXPECT_EQ(font.OpenFace("TIMES.TTF", 0), 1);
    EXPECT_STREQ(font.GetFace()->family_name, "Liberation Serif");
    EXPECT_EQ(font.OpenFace("TIMESu.TTF", 0), 0);
    EXPECT_FALSE(font.HasFace());
}

uint32_t BigEndian(const std::string& bytes, size_t at, int count) {
    uint32_t v = 0;
    for (int b = 0; b < count; ++b) v = v << 8 | uint8_t(bytes[at + size_t(b)]);
    return v;
}

void PutBigEndian(std::string& bytes, size_t at, int count, uint32_t v) {
    for (int b = count - 1; b >= 0; --b, v >>= 8) bytes[at + size_t(b)] = char(v & 0xFF);
}

// Where the table directory's record of that table starts; npos without one.
size_t TableRecord(const std::string& font, const char* tag) {
    for (uint32_t t = 0; t < BigEndian(font, 4, 2); ++t) {
        const size_t record = 12 + 16 * size_t(t);
        if (font.compare(record, 4, tag) == 0) return record;
    }
    return std::string::npos;
}

// The font's bytes with every byte of its glyph outlines spoiled: the face
// opens, no glyph loads.
std::string SpoiledOutlines(std::string font) {
    const size_t record = TableRecord(font, "glyf");
    const uint32_t length = BigEndian(font, record + 12, 4);
    font.replace(BigEndian(font, record + 8, 4), length, length, '\x7F');
    return font;
}

// A font that cannot be used leaves its texts blank: the log names its file
// (with '/' between folders) once for each trouble, and only the first
// trouble (of the test's record) is alerted. Styles a family lacks are no
// trouble.
TEST(TtfFontFiles, AFontThatCannotBeUsedIsLoggedByNameAndAlertedOnce) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    OutsidePaths outside;
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    GFontTroubles::Scope troubles;
    ScopedProgramLog log("log.html");
    ASSERT_EQ(CreateFolder("Fonts"), 1);
    const std::string sans = FileText(kSans);
    ASSERT_FALSE(sans.empty());
    const std::string garbage(4096, 'x');
    ASSERT_EQ(WriteWholeFile("Fonts/GARBAGE.TTF", garbage.data(), garbage.size()), 1);
    const std::string spoiled = SpoiledOutlines(sans);
    ASSERT_EQ(WriteWholeFile("Fonts/SPOILED.TTF", spoiled.data(), spoiled.size()), 1);

    GTtfFontFamily family;
    family.Load("ARIAL.TTF", nullptr, GTtfFontManager::kStyleSuffixes, 0);  // no "u" styles anywhere
    ASSERT_NE(family.GetFont(0), nullptr);
    EXPECT_TRUE(platform.alerts.empty());

    GTtfFont missing, unreadable;
    EXPECT_EQ(missing.OpenFace("Fonts\\\\NOSUCH.TTF", 0), 0);
    EXPECT_EQ(missing.OpenFace("Fonts\\NOSUCH.TTF", 0), 0);
    EXPECT_EQ(unreadable.OpenFace("Fonts/GARBAGE.TTF", 0), 0);
    ASSERT_EQ(platform.alerts.size(), 1u);
    EXPECT_NE(platform.alerts[0].find("Fonts/NOSUCH.TTF"), std::string::npos) << platform.alerts[0];

    GTtfFont broken;
    ASSERT_EQ(broken.OpenFace("Fonts/SPOILED.TTF", 0), 1);
    int w = 0, h = 0;
    broken.MeasureString(u"Hg", 12, &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(platform.alerts.size(), 1u);

    const std::string text = FileText("log.html");
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("Fonts/NOSUCH.TTF is missing"), 1u) << text;
    EXPECT_EQ(count("Fonts/GARBAGE.TTF cannot be opened"), 1u) << text;
    EXPECT_EQ(count("Fonts/SPOILED.TTF has glyphs that cannot be loaded"), 1u) << text;
    EXPECT_EQ(count("ARIAL"), 0u) << text;
}

// The font's bytes with the outlines of the glyphs it keeps moved to the
// start of its glyph table and every other glyph's pointed past the table's
// end (or, between two kept glyphs, cut to nothing): those open and load
// without an error as empty outlines.
std::string OutlinesPastTheEnd(std::string font, const std::function<bool(uint32_t)>& keeps) {
    const std::string original = font;
    const size_t head = BigEndian(font, TableRecord(font, "head") + 8, 4);
    const size_t maxp = BigEndian(font, TableRecord(font, "maxp") + 8, 4);
    const size_t loca = BigEndian(font, TableRecord(font, "loca") + 8, 4);
    const size_t glyf = BigEndian(font, TableRecord(font, "glyf") + 8, 4);
    const bool longOffsets = BigEndian(font, head + 50, 2) != 0;
    const int width = longOffsets ? 4 : 2;
    const uint32_t unit = longOffsets ? 1 : 2;
    const uint32_t pastTheEnd = longOffsets ? 0x10000000 : 0xFFFF * 2;
    EXPECT_GT(pastTheEnd, BigEndian(font, TableRecord(font, "glyf") + 12, 4));
    auto location = [&](uint32_t g) { return BigEndian(original, loca + width * g, width) * unit; };
    auto put = [&](uint32_t g, uint32_t at) { PutBigEndian(font, loca + width * g, width, at / unit); };
    const uint32_t glyphs = BigEndian(font, maxp + 4, 2);
    uint32_t packed = 0;
    for (uint32_t g = 0; g < glyphs; ++g) {
        if (keeps(g)) {
            const uint32_t from = location(g), size = location(g + 1) - from;
            font.replace(glyf + packed, size, original, glyf + from, size);
            put(g, packed);
            packed += size;
        } else {
            put(g, g > 0 && keeps(g - 1) ? packed : pastTheEnd);
        }
    }
    // A last glyph whose end lies past the table is read up to the table's
    // end: an emptied one ends where it starts.
    put(glyphs, keeps(glyphs - 1) ? packed : BigEndian(font, loca + width * (glyphs - 1), width) * unit);
    return font;
}

// The glyphs the font maps these characters to.
std::set<uint32_t> GlyphsOf(const std::string& font, const char16_t* characters) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::set<uint32_t> glyphs;
    if (FT_Init_FreeType(&library) == 0 &&
        FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(font.data()), FT_Long(font.size()), 0, &face) == 0)
        for (const char16_t* c = characters; *c; ++c) glyphs.insert(FT_Get_Char_Index(face, FT_ULong(*c)));
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
    return glyphs;
}

constexpr const char16_t* kBasicLatin = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Fonts whose whole glyph table lies past their end, or is cut short.
std::string GlyfPastTheEnd(std::string font) {
    PutBigEndian(font, TableRecord(font, "glyf") + 8, 4, uint32_t(font.size() + 4096));
    return font;
}

std::string CutInTheGlyf(std::string font) {
    font.resize(BigEndian(font, TableRecord(font, "glyf") + 8, 4) + 100);
    return font;
}

size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A data folder of its own with an empty Fonts folder, its log file, the
// headless platform's alerts and a fresh record of font troubles.
struct FontFolder {
    ScopedDataFolder folder;
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    GFontTroubles::Scope troubles;
    ScopedProgramLog log{"log.html"};
    bool ok = folder.Ok() && CreateFolder("Fonts") == 1;
};

size_t InkedPixels(GTtfFont& font, const char16_t* text) {
    std::unique_ptr<GImage> image = TextImage(80, 30);
    font.DrawString(text, image.get(), 12, 0xFFFFFF, 2, 2);
    return size_t(std::count_if(image->Alpha(), image->Alpha() + 80 * 30, [](uint8_t a) { return a != 255; }));
}

// A font file whose letters come out empty is broken, not quiet: the log
// names it once, the first such trouble is alerted, and the system's
// stand-in for its name draws the texts; with no stand-in it does not open.
// A font's empty space and the styles a family lacks are no trouble.
TEST(TtfFontFiles, AFontWhoseLettersAreEmptyGivesWayToItsStandIn) {
    const std::string sans = FileText(kSans);
    for (const char* table : {"head", "maxp", "loca", "glyf"}) ASSERT_NE(TableRecord(sans, table), std::string::npos);
    const std::set<uint32_t> probe = GlyphsOf(sans, u"Aae0");
    const std::set<uint32_t> latin = GlyphsOf(sans, kBasicLatin);
    const std::set<uint32_t> lower = GlyphsOf(sans, u"abcdefghijklmnopqrstuvwxyz");
    const std::set<uint32_t> e = GlyphsOf(sans, u"e");
    ASSERT_EQ(probe.size(), 4u);
    ASSERT_EQ(latin.size(), 62u);
    ASSERT_EQ(lower.size(), 26u);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"loca past the end", OutlinesPastTheEnd(sans, [](uint32_t) { return false; })},
        {"all but A, a, e and 0 past the end", OutlinesPastTheEnd(sans, [&](uint32_t g) { return probe.count(g) > 0; })},
        {"basic Latin past the end", OutlinesPastTheEnd(sans, [&](uint32_t g) { return latin.count(g) == 0; })},
        // Captions in basic Latin would draw, but the rest of the file is
        // as spoiled as in the cases above.
        {"all but basic Latin past the end", OutlinesPastTheEnd(sans, [&](uint32_t g) { return latin.count(g) > 0; })},
        // The welcome would read "W , M !".
        {"lower case past the end", OutlinesPastTheEnd(sans, [&](uint32_t g) { return lower.count(g) == 0; })},
        {"e past the end", OutlinesPastTheEnd(sans, [&](uint32_t g) { return e.count(g) == 0; })},
        {"glyf past the end", GlyfPastTheEnd(sans)},
        {"cut in the glyf", CutInTheGlyf(sans)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FontFolder folder;
        ASSERT_TRUE(folder.ok);
        GHeadlessPlatform& platform = folder.platform;
        ASSERT_EQ(WriteWholeFile("Fonts/GOOD.TTF", sans.data(), sans.size()), 1);
        ASSERT_EQ(WriteWholeFile("Fonts/ARIAL.TTF", c.bytes.data(), c.bytes.size()), 1);
        ASSERT_EQ(WriteWholeFile("Fonts/ODD.TTF", c.bytes.data(), c.bytes.size()), 1);

        GTtfFont good;
        ASSERT_EQ(good.OpenFace("Fonts/GOOD.TTF", 0), 1);
        EXPECT_EQ(InkedPixels(good, u"  "), 0u);
        EXPECT_GT(InkedPixels(good, u"Hg"), 0u);
        GTtfFontFamily family;
        family.Load("Fonts/GOOD.TTF", nullptr, GTtfFontManager::kStyleSuffixes, 0);
        EXPECT_TRUE(platform.alerts.empty());

        GTtfFont arial, again, odd;
        ASSERT_EQ(arial.OpenFace("Fonts/ARIAL.TTF", 0), 1);
        EXPECT_EQ(InkedPixels(arial, u"Hge7\u00E9"), InkedPixels(good, u"Hge7\u00E9"));
        ASSERT_EQ(again.OpenFace("Fonts\\ARIAL.TTF", 0), 1);
        EXPECT_EQ(odd.OpenFace("Fonts/ODD.TTF", 0), 0);
        EXPECT_FALSE(odd.HasFace());
        EXPECT_EQ(platform.alerts.size(), 1u);
        const std::string alert = platform.alerts.empty() ? std::string() : platform.alerts[0];
        EXPECT_NE(alert.find("Fonts/ARIAL.TTF"), std::string::npos) << alert;
        EXPECT_NE(alert.find("Liberation Sans instead"), std::string::npos) << alert;

        const std::string text = FileText("log.html");
        EXPECT_EQ(Occurrences(text, "Fonts/ARIAL.TTF has letters with no shape, drawn in Liberation Sans"), 1u) << text;
        EXPECT_EQ(Occurrences(text, "Fonts/ODD.TTF has letters with no shape"), 1u) << text;
        EXPECT_EQ(Occurrences(text, "GOOD"), 0u) << text;
    }
}

// The fonts a player's system and the demo data hold draw every letter the
// judge loads: each is taken as it is, without a word.
TEST(TtfFontFiles, InstalledAndDemoFontsAreTakenAsTheyAre) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    const std::string demo = DemoDataFolder("ARIAL.TTF");
    for (const char* folder : {"/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/liberation2",
                               "/usr/share/fonts/truetype/dejavu", demo.c_str()}) {
        if (!*folder || !fs::is_directory(folder)) continue;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (SameIgnoringCase(entry.path().extension().c_str(), ".ttf")) files.push_back(entry.path());
    }
    ASSERT_NE(std::find(files.begin(), files.end(), fs::path(kSans)), files.end());
    FontFolder folder;
    ASSERT_TRUE(folder.ok);
    OutsidePaths outside;
    for (const fs::path& file : files) {
        GTtfFont font;
        EXPECT_EQ(font.OpenFace(file.c_str(), 0), 1) << file;
    }
    EXPECT_TRUE(folder.platform.alerts.empty());
    EXPECT_EQ(Occurrences(FileText("log.html"), "TrueType font"), 0u) << FileText("log.html");
}

// A real font's few empty letters outside basic Latin are no trouble: the
// face is its own, draws its other letters and leaves those blank, without
// a word.
TEST(TtfFontFiles, AFewEmptyLettersLeaveTheFaceInUse) {
    const std::string sans = FileText(kSans);
    const std::set<uint32_t> few = GlyphsOf(sans, u"&?\u00E9\u00DF\u0416\u03A9\u20AC\u2122");
    ASSERT_EQ(few.size(), 8u);
    const std::string bytes = OutlinesPastTheEnd(sans, [&](uint32_t g) { return few.count(g) == 0; });
    FontFolder folder;
    ASSERT_TRUE(folder.ok);
    ASSERT_EQ(WriteWholeFile("Fonts/ARIAL.TTF", bytes.data(), bytes.size()), 1);

    GTtfFont arial;
    ASSERT_EQ(arial.OpenFace("Fonts/ARIAL.TTF", 0), 1);
    EXPECT_EQ(InkedPixels(arial, u"&?\u00E9\u0416\u20AC"), 0u);
    EXPECT_GT(InkedPixels(arial, u"Hgx7"), 0u);
    EXPECT_TRUE(folder.platform.alerts.empty());
    EXPECT_EQ(Occurrences(FileText("log.html"), "ARIAL"), 0u);
}

// The font's bytes with its Unicode map cut short before '`': its first
// segment, which runs from ' ' to '~', ends at '_', and the lower-case
// letters are no longer named.
std::string NoLowerCaseInTheMap(std::string font) {
    const size_t cmap = BigEndian(font, TableRecord(font, "cmap") + 8, 4);
    const size_t unicode = cmap + BigEndian(font, cmap + 8, 4);
    const size_t firstEnd = unicode + 14;
    EXPECT_EQ(BigEndian(font, unicode, 2), 4u);
    EXPECT_EQ(BigEndian(font, firstEnd, 2), uint32_t('~'));
    PutBigEndian(font, firstEnd, 2, '_');
    return font;
}

// A face of capitals, or a symbol font, names only some basic Latin
// letters: it is judged on those and taken as it is.
TEST(TtfFontFiles, BasicLatinLettersTheMapDoesNotNameAreNoTrouble) {
    const std::string bytes = NoLowerCaseInTheMap(FileText(kSans));
    FontFolder folder;
    ASSERT_TRUE(folder.ok);
    ASSERT_EQ(WriteWholeFile("Fonts/ODD.TTF", bytes.data(), bytes.size()), 1);

    GTtfFont odd;
    ASSERT_EQ(odd.OpenFace("Fonts/ODD.TTF", 0), 1);
    EXPECT_EQ(FT_Get_Char_Index(odd.GetFace(), 'a'), 0u);
    EXPECT_NE(FT_Get_Char_Index(odd.GetFace(), 'Z'), 0u);
    EXPECT_GT(InkedPixels(odd, u"HZ7"), 0u);
    EXPECT_TRUE(folder.platform.alerts.empty());
    EXPECT_EQ(Occurrences(FileText("log.html"), "ODD"), 0u);
}
}  // namespace
