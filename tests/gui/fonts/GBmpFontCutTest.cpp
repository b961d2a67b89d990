#include "gui/fonts/GBmpFontCut.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/GImage.h"

namespace {
// A 24-bit strip whose marker row (row 1) reads like the pattern: '|' is a
// separator (0,0,0), anything else a marker pixel. Pixel (x, y) elsewhere
// holds (x, y, 7) and the alpha plane x + 16 * y.
std::unique_ptr<GImage> Strip(const std::string& markers, int height, uint8_t format = 2) {
    const int w = int(markers.size());
    std::unique_ptr<GImage> image(GImage::Create(w, height, 0, format));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image->Pixels() + (y * w + x) * 3;
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = 7;
            if (image->Alpha()) image->Alpha()[y * w + x] = uint8_t(x + 16 * y);
            if (y == 1 && markers[size_t(x)] == '|') p[0] = p[1] = p[2] = 0;
        }
    return image;
}

std::string Runs(const GImage& image, int firstRowFlag = 0) {
    std::vector<GGlyphRun> runs;
    FindGlyphRuns(image, firstRowFlag, runs);
    std::string text;
    for (const GGlyphRun& r : runs) text += std::to_string(r.first) + "+" + std::to_string(r.width) + " ";
    return text;
}

TEST(GlyphCutting, RunsAreClosedBySeparators) {
    struct Case { const char* markers; const char* runs; };
    const Case cases[] = {
        {"ab|cd|", "0+2 3+2 "},      // two closed glyphs
        {"ab|cd", "0+2 "},           // the last run is not closed
        {"|ab||c|", "1+2 5+1 "},     // a leading and adjacent separators make no glyph
        {"||||", ""},
        {"abc", ""},
        {"x|", "0+1 "},
    };
    for (const Case& c : cases) EXPECT_EQ(Runs(*Strip(c.markers, 4)), c.runs) << c.markers;
}

TEST(GlyphCutting, MarkerRowChoiceAndUncuttableImages) {
    // Row 0 of the strip has no separators; with the first-row flag set
    // the markers are read there.
    EXPECT_EQ(Runs(*Strip("a|b|", 3), 1), "");
    std::unique_ptr<GImage> oneRow = Strip("a|b|", 1);
    EXPECT_EQ(Runs(*oneRow), "");  // no row 1
    std::unique_ptr<GImage> palettised(GImage::Create(4, 3, 0, 16));
    EXPECT_EQ(Runs(*palettised), "");

    // Format 14 holds no pixels: its markers are in the alpha plane.
    std::unique_ptr<GImage> alphaOnly(GImage::Create(4, 3, 0, 14));
    std::memset(alphaOnly->Alpha(), 9, 12);
    alphaOnly->Alpha()[4 + 2] = 0;
    EXPECT_EQ(Runs(*alphaOnly), "0+2 ");
}

TEST(GlyphCutting, GlyphCopiesRowsOneToTheBottomPlaneByPlane) {
    std::unique_ptr<GImage> font = Strip("ab|cde|", 5);
    std::vector<GGlyphRun> runs;
    ASSERT_TRUE(FindGlyphRuns(*font, 0, runs));
    ASSERT_EQ(runs.size(), 2u);
    std::unique_ptr<GImage> glyph(GImage::Create(runs[1].width, font->Height() - 1, 0, 2));
    CopyGlyph(*glyph, *font, runs[1]);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x) {
            const uint8_t* p = glyph->Pixels() + (y * 3 + x) * 3;
            // Glyph row 0 is the marker row: marker pixels, not separators.
            EXPECT_EQ(p[0], 3 + x) << x << "," << y;
            EXPECT_EQ(p[1], y + 1);
            EXPECT_EQ(p[2], 7);
            EXPECT_EQ(glyph->Alpha()[y * 3 + x], 3 + x + 16 * (y + 1));
        }
}

TEST(GlyphCutting, IndexedFormatTwelveCopiesIndexBytesAndAlpha) {
    GImagePlane* alpha = GImagePlane::Create(GImage::AlphaPlaneSize(4, 3));
    std::unique_ptr<GImage> withAlpha(GImage::Create(4, 3, 0, 12, nullptr, alpha));
    for (int i = 0; i < 12; ++i) {
        withAlpha->Pixels()[i] = uint8_t(100 + i);
        withAlpha->Alpha()[i] = uint8_t(200 + i);
    }
    withAlpha->Alpha()[4 + 2] = 0;  // separator at column 2 of row 1
    std::vector<GGlyphRun> runs;
    ASSERT_TRUE(FindGlyphRuns(*withAlpha, 0, runs));
    ASSERT_EQ(runs.size(), 1u);
    GImagePlane* glyphAlpha = GImagePlane::Create(GImage::AlphaPlaneSize(2, 2));
    std::unique_ptr<GImage> glyph(GImage::Create(2, 2, 0, 12, nullptr, glyphAlpha));
    CopyGlyph(*glyph, *withAlpha, runs[0]);
    const uint8_t pixels[4] = {104, 105, 108, 109};
    const uint8_t alphas[4] = {204, 205, 208, 209};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(glyph->Pixels()[i], pixels[i]);
        EXPECT_EQ(glyph->Alpha()[i], alphas[i]);
    }
}
}  // namespace
