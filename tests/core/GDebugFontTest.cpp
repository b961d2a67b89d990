/*
 * Checks the debug font, a table of glyphs starting at character 32. Each glyph has ten one-byte
 * rows whose bits 0x40 to 0x04 are five pixel columns, drawn into cells seven pixels wide and ten
 * high. Each test paints a grey 24-bit canvas and reads rows back as strings of T (text colour 0),
 * . (background 0xFFFFFF) and space (untouched grey). Through these strings the tests check
 * transparent and opaque drawing, line breaks, characters outside the table and whole-cell
 * clipping. DIB buffers are locked by the font around its drawing and written with their padded
 * stride, while other depths stay unchanged.
 */
#include "core/GDebugFont.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/GDibImage.h"
#include "core/GImage.h"

namespace {
// A 24-bit image filled with one grey, so every written pixel shows.
std::unique_ptr<GImage> Canvas(int width, int height) {
    std::unique_ptr<GImage> image(GImage::Create(width, height, 0, 0));
    // 0x80 in every byte is neither the text colour nor the background; Stride times height covers
    // the row padding too.
    std::memset(image->Pixels(), 0x80, size_t(image->Stride()) * height);
    return image;
}

// 'T' for the text colour (0), '.' for the background (0xFFFFFF), ' ' for
// the untouched grey, for the pixels of one row.
std::string RowOf(const GImage& image, int y, int x0, int x1) {
    std::string row;
    for (int x = x0; x <= x1; ++x) {
        // Three bytes a pixel, with rows Stride bytes apart.
        const uint8_t* p = image.Pixels() + y * image.Stride() + x * 3;
        row += p[0] == 0 && p[1] == 0 && p[2] == 0 ? 'T' : p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF ? '.' : ' ';
    }
    return row;
}

bool Untouched(const GImage& image, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        if (RowOf(image, y, x0, x1) != std::string(size_t(x1 - x0 + 1), ' ')) return false;
    return true;
}

TEST(DebugFont, GlyphRowsFollowTheTableLayout) {
    const GDebugFont font;
    const struct {
        char c;
        uint8_t rows[10];
    } cases[] = {
        {'!', {0x00, 0x00, 0x20, 0x70, 0x70, 0x20, 0x20, 0x00, 0x20, 0x00}},
        {'0', {0x00, 0x00, 0x38, 0x44, 0x4C, 0x54, 0x64, 0x44, 0x38, 0x00}},
        {'A', {0x00, 0x00, 0x38, 0x44, 0x44, 0x44, 0x7C, 0x44, 0x44, 0x00}},
        {'g', {0x00, 0x00, 0x00, 0x00, 0x3C, 0x44, 0x44, 0x3C, 0x04, 0x38}},
        {' ', {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(std::memcmp(font.Glyph(c.c - 32), c.rows, 10), 0) << c.c;
    // Mask 0x83 keeps the top bit and the two lowest bits clear, so every glyph stays in its five
    // columns and leaves the cell's last two columns blank.
    for (int g = 0; g < GDebugFont::kGlyphCount; ++g)
        for (int r = 0; r < 10; ++r) EXPECT_EQ(font.Glyph(g)[r] & 0x83, 0) << "glyph " << g << " leaves its 5 columns";
    EXPECT_EQ(font.TextColor(), 0u);
    EXPECT_EQ(font.BackgroundColor(), 0xFFFFFFu);
}

TEST(DebugFont, DrawsTransparentAndOpaqueCellsWithTheImageStride) {
    const GDebugFont font;
    std::unique_ptr<GImage> image = Canvas(30, 14);
    font.DrawTransparent(*image, 3, 2, "A A");
    // Cells are seven pixels wide: the second A starts at 3 + 14 = 17, and its row 2 of 0x38
    // lights x 18 to 20.
    EXPECT_EQ(RowOf(*image, 4, 3, 23), " TTT           TTT   ");  // row 2 of the glyph
    EXPECT_EQ(RowOf(*image, 8, 3, 23), "TTTTT         TTTTT  ");
    EXPECT_TRUE(Untouched(*image, 0, 0, 29, 1));

    image = Canvas(30, 14);
    font.DrawOpaque(*image, 3, 2, "A A");
    // Opaque cells fill ten rows, y 2 to 11, and x 3 to 23, which is three cells of seven.
    EXPECT_EQ(RowOf(*image, 2, 2, 24), " ..................... ");
    EXPECT_EQ(RowOf(*image, 4, 2, 24), " .TTT...........TTT... ");
    EXPECT_EQ(RowOf(*image, 11, 2, 24), " ..................... ");
    EXPECT_TRUE(Untouched(*image, 0, 12, 29, 13));
}

TEST(DebugFont, CharactersOutsideTheRangeTakeAColumnAndLinesBreak) {
    const GDebugFont font;
    std::unique_ptr<GImage> image = Canvas(30, 24);
    font.DrawOpaque(*image, 0, 0, "\x80\t!\nA");
    // The \x80 and the tab each take a cell but leave it untouched even when drawing opaque, so
    // '!' starts at 14 and its row 3 of 0x70 lights 14 to 16.
    EXPECT_EQ(RowOf(*image, 3, 0, 20), "              TTT....");  // '!' in column 2
    EXPECT_EQ(RowOf(*image, 16, 0, 7), "TTTTT.. ");            // 'A' on the second line
}

TEST(DebugFont, ClipsWholeCellsAtEveryEdge) {
    const GDebugFont font;
    std::unique_ptr<GImage> image = Canvas(800, 30);
    // A cell counts only when all of it is on the image, so the first one is -x/7 rounded up and
    // the first row -y/10 rounded up: x -8 gives 2, and y -11 gives 2.
    const struct {
        int x, y;
        int first, firstRow;
    } cases[] = {{0, 0, 0, 0}, {-1, 0, 1, 0}, {-7, 0, 1, 0}, {-8, 0, 2, 0}, {-14, -10, 2, 1}, {-15, -11, 3, 2}};
    for (const auto& c : cases) {
        int first, firstRow, last, lastRow;
        font.VisibleRange(*image, "ABC\nDEF\nGHI", c.x, c.y, first, firstRow, last, lastRow);
        EXPECT_EQ(first, c.first) << c.x;
        EXPECT_EQ(firstRow, c.firstRow) << c.y;
        EXPECT_EQ(last, 2);
        EXPECT_EQ(lastRow, 2);
    }

    // At x = -1 the first cell is skipped whole; the second starts at 6.
    font.DrawOpaque(*image, -1, 0, "AB");
    EXPECT_TRUE(Untouched(*image, 0, 0, 5, 9));
    EXPECT_EQ(RowOf(*image, 0, 6, 12), ".......");

    // A 115-character line draws characters 0 to 113; 114 would need 798..804.
    image = Canvas(800, 30);
    int first, firstRow, last, lastRow;
    const std::string line(115, 'M');
    font.VisibleRange(*image, line.c_str(), 0, 0, first, firstRow, last, lastRow);
    EXPECT_EQ(last, 113);
    font.DrawOpaque(*image, 0, 20, line.c_str());
    // The top row of M is blank, so cell 113 shows as background from 791 to 797, while 798 and
    // 799 stay grey.
    EXPECT_EQ(RowOf(*image, 20, 791, 799), ".......  ");
    EXPECT_TRUE(Untouched(*image, 0, 0, 799, 19));

    image = Canvas(800, 30);
    font.DrawOpaque(*image, 0, 21, "A");  // 21 + 10 > 30: the row is skipped
    EXPECT_TRUE(Untouched(*image, 0, 0, 799, 29));
}

TEST(DebugFont, LocksTheBackBufferItselfAndDrawsWithItsPaddedStride) {
    const GDebugFont font;
    // 13 pixels of 3 bytes make rows of 39 bytes, padded to 40.
    std::unique_ptr<GDibImage> buffer(GDibImage::Create(13, 10, 24));
    ASSERT_EQ(buffer->Stride(), 40);
    // The bytes are read through Bits after the buffer is unlocked, which shows what the drawing
    // left behind.
    const uint8_t* bits = buffer->Bits();
    font.DrawOpaque(*buffer, 0, 0, "A");
    EXPECT_EQ(buffer->Pixels(), nullptr);  // unlocked again after the drawing
    EXPECT_EQ(buffer->LockDepth(), 0);

    // A lock the caller holds survives the font's own.
    buffer->Lock();
    font.DrawOpaque(*buffer, 0, 0, "A");
    EXPECT_NE(buffer->Pixels(), nullptr);
    buffer->Unlock();
    EXPECT_EQ(buffer->Pixels(), nullptr);
    buffer->Unlock();  // one too many: stays unlocked
    buffer->Lock();
    EXPECT_NE(buffer->Pixels(), nullptr);
    buffer->Unlock();
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 7; ++x) {
            // Glyph bit 0x40 is column 0, so 0x40 >> x picks column x.
            const bool set = font.Glyph('A' - 32)[y] & (0x40 >> x);
            // Only the first byte of each pixel is checked: 0x00 for text and 0xFF for background.
            EXPECT_EQ(bits[y * 40 + x * 3], set ? 0x00 : 0xFF) << x << "," << y;
        }
        EXPECT_EQ(bits[y * 40 + 39], 0) << "padding of row " << y;
    }

    std::unique_ptr<GDibImage> deep(GDibImage::Create(13, 10, 32));
    deep->Lock();
    font.DrawOpaque(*deep, 0, 0, "A");
    EXPECT_EQ(deep->Bits()[0], 0);  // other depths are left alone
}

TEST(DebugFont, PrintFormatsAndLeavesOtherDepthsAlone) {
    GDebugFont font;
    std::unique_ptr<GImage> image = Canvas(40, 10);
    // Print formats like printf and draws without a background, giving the same pixels as
    // DrawTransparent of the formatted text.
    font.Print(*image, 0, 0, "%d", 7);
    std::unique_ptr<GImage> expected = Canvas(40, 10);
    font.DrawTransparent(*expected, 0, 0, "7");
    EXPECT_EQ(std::memcmp(image->Pixels(), expected->Pixels(), size_t(image->Stride()) * 10), 0);

    // A format result longer than the buffer is cut, not overrun.
    font.PrintOpaque(*image, 0, 0, "%s", std::string(1000, 'x').c_str());

    std::unique_ptr<GImage> indexed(GImage::Create(40, 10, 0, 16));
    // Pixel bytes taken before drawing, to compare with those after it.
    const std::string before(reinterpret_cast<const char*>(indexed->Pixels()), 40 * 10);
    font.DrawOpaque(*indexed, 0, 0, "AB");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(indexed->Pixels()), 40 * 10), before);
}
}  // namespace
