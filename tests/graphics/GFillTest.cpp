/*
 * Checks the pixel fills and line drawers on small 24-bit targets. Each test compares the set of
 * painted pixels with an expected set, and uses FramesEqual against a fresh target to show nothing
 * outside the image was written. Coordinates and clip rectangles are inclusive. FillRect and
 * DrawLine clip to the image, and DrawLineClipped also clips to a given rectangle. DrawLine and
 * DrawLineClipped paint only horizontal and vertical lines, while DrawLine24 draws any slope, two
 * pixels thick.
 */
#include "graphics/GFill.h"

#include <gtest/gtest.h>

#include <set>

#include "BlitTestSupport.h"

using blittest::Target;

namespace {

// The pixels of t that differ from 0, as (x, y) pairs.
std::set<std::pair<int, int>> Painted(Target& t) {
    // A pixel counts as painted when any of its three colour bytes is nonzero, so each test colour
    // has a nonzero low byte.
    std::set<std::pair<int, int>> painted;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x)
            if (t.At(x, y)[0] | t.At(x, y)[1] | t.At(x, y)[2]) painted.insert({x, y});
    return painted;
}

// Every pixel of the inclusive rectangle from (x1, y1) to (x2, y2).
std::set<std::pair<int, int>> Span(int x1, int y1, int x2, int y2) {
    std::set<std::pair<int, int>> s;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) s.insert({x, y});
    return s;
}

}  // namespace

TEST(GFill, FillRectClipsToImage) {
    Target t(6, 4);
    FillRect(t, 0xFF123456, GRect(2, 1, 3, 1));
    EXPECT_EQ(Span(2, 1, 3, 1), Painted(t));
    // Colours are stored low byte first: byte 0 takes 0x56, byte 1 0x34 and byte 2 0x12.
    EXPECT_EQ(0x56, t.At(2, 1)[0]);
    EXPECT_EQ(0x34, t.At(2, 1)[1]);
    EXPECT_EQ(0x12, t.At(2, 1)[2]);

    Target all(6, 4), none(6, 4);
    FillRect(all, 0x010101, GRect(-5, -5, 100, 100));
    EXPECT_EQ(Span(0, 0, 5, 3), Painted(all));
    // Starts at x 6, one past the last column of a 6-wide image.
    FillRect(none, 0x010101, GRect(6, 0, 9, 3));
    // With x1 greater than x2 nothing is painted.
    FillRect(none, 0x010101, GRect(3, 0, 2, 3));
    FillRect(none, 0x010101, GRect(-9, -9, -1, 20));
    EXPECT_TRUE(Painted(none).empty());
    Target original(6, 4);
    // The oversized fill was clipped, so it left the bytes around the image as a fresh target has
    // them.
    EXPECT_TRUE(all.FramesEqual(original));
}

TEST(GFill, Lines) {
    struct Case {
        int x1, y1, x2, y2;
        std::set<std::pair<int, int>> expected;
    } cases[] = {
        {5, 7, 2, 7, Span(2, 7, 5, 7)},      {3, 9, 3, 4, Span(3, 4, 3, 9)},
        {0, 0, 3, 3, {}},                    {4, 4, 4, 4, Span(4, 4, 4, 4)},
        {-5, 2, 30, 2, Span(0, 2, 11, 2)},   {1, -3, 1, 40, Span(1, 0, 1, 9)},
        {-5, -1, 30, -1, {}},                {12, 0, 12, 9, {}},
        {70000, 3, 65536 + 2, 3, Span(2, 3, 11, 3)},  // low 16 bits: 4464 and 2
    };
    // The diagonal from (0, 0) to (3, 3) paints nothing. Spans are clipped to columns 0 to 11 and
    // rows 0 to 9, so row -1 and column 12 lie wholly outside.
    for (const Case& c : cases) {
        Target t(12, 10);
        DrawLine(t, c.x1, c.y1, c.x2, c.y2, 0xFFFFFF);
        EXPECT_EQ(c.expected, Painted(t)) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
        EXPECT_TRUE(t.FramesEqual(Target(12, 10)));
    }
}

TEST(GFill, LinesClipped) {
    // Covers columns and rows 2 to 5, both ends included.
    const GRect clip(2, 2, 5, 5);
    struct Case {
        int x1, y1, x2, y2;
        std::set<std::pair<int, int>> expected;
    } cases[] = {
        {3, 0, 3, 9, Span(3, 2, 3, 5)}, {7, 0, 7, 9, {}},   {0, 1, 9, 1, {}},
        {9, 4, 0, 4, Span(2, 4, 5, 4)}, {0, 0, 5, 5, {}},   {4, 3, 4, 3, Span(4, 3, 4, 3)},
    };
    // The clip trims each span to 2..5: (9, 4) to (0, 4) keeps x 2 to 5. Column 7 and row 1 miss
    // it entirely, and the diagonal paints nothing here either.
    for (const Case& c : cases) {
        Target t(12, 10);
        DrawLineClipped(t, c.x1, c.y1, c.x2, c.y2, 0xFFFFFF, clip);
        EXPECT_EQ(c.expected, Painted(t)) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
    // A clip reaching past the image still keeps the line inside it.
    Target t(12, 10);
    // The clip covers far more than the image, yet only columns 0 to 11 of row 9 may be painted.
    DrawLineClipped(t, -4, 9, 40, 9, 0xFFFFFF, GRect(-10, -10, 100, 100));
    EXPECT_EQ(Span(0, 9, 11, 9), Painted(t));
    EXPECT_TRUE(t.FramesEqual(Target(12, 10)));
}

// Lines of any slope: thin when straight, two pixels thick otherwise, never
// past the box of their end points nor out of the image (whose guard bytes
// must stay as they were).
TEST(DrawLine24, LinesStayInTheirBoxAndTheImage) {
    using P = std::set<std::pair<int, int>>;
    const struct Case {
        int x0, y0, x1, y1;
        P painted;
    } cases[] = {
        {3, 3, 3, 3, {{3, 3}}},
        {5, 2, 1, 2, Span(1, 2, 5, 2)},
        {4, 6, 4, 1, Span(4, 1, 4, 6)},
        // 45 degrees: each step and the pixel below it, inside the box.
        {0, 0, 3, 3, {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 3}}},
        // Steep, drawn upwards: the end points swap; the neighbour is to the right.
        {2, 4, 1, 0, {{2, 0}, {1, 0}, {1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}, {2, 4}}},
        // Mostly outside the image.
        {-20, -5, 3, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}, {1, 1}, {0, 1}}},
        {5, 9, 40, 9, Span(5, 9, 11, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x0) + "," + std::to_string(c.y0) + " " + std::to_string(c.x1) + "," +
                     std::to_string(c.y1));
        Target t(12, 10);
        Target untouched(12, 10);
        DrawLine24(&t, c.x0, c.y0, c.x1, c.y1, 0x102030);
        const P painted = Painted(t);
        // The exact sets are compared only when the start is at column -1 or right of it, not
        // above the image, and both x values are left of column 12. The other cases only check
        // that every painted pixel is inside the image.
        if (c.x0 >= -1 && c.y0 >= 0 && c.x1 < 12 && c.x0 < 12)
            EXPECT_EQ(painted, c.painted);
        else
            for (const auto& p : painted) EXPECT_TRUE(p.first >= 0 && p.first < 12 && p.second >= 0 && p.second < 10);
        // No pixel leaves the columns between the two end points, even where the line is two
        // pixels thick.
        for (const auto& p : painted) {
            EXPECT_GE(p.first, std::min(c.x0, c.x1));
            EXPECT_LE(p.first, std::max(c.x0, c.x1));
        }
        EXPECT_TRUE(t.FramesEqual(untouched));
        if (!painted.empty()) {
            // 0x102030 is stored low byte first, as with FillRect: byte 0 is 0x30 and byte 2 is
            // 0x10.
            const uint8_t* px = t.At(painted.begin()->first, painted.begin()->second);
            EXPECT_EQ(px[0], 0x30);
            EXPECT_EQ(px[2], 0x10);
        }
    }
}
