/*
 * Tests GRect, a rectangle with inclusive left, top, right and bottom edges held as 16-bit values.
 * It covers containment, overlap and intersection, setting by position and size, and placing one
 * rectangle against another by a mode and an offset.
 */
#include "core/GRect.h"

#include <gtest/gtest.h>

TEST(GRect, DefaultCoversOnlyOrigin) {
    GRect r;
    EXPECT_EQ(1, r.Contains(0, 0));
    EXPECT_EQ(0, r.Contains(1, 0));
    EXPECT_EQ(0, r.Contains(0, -1));
    // out starts as a value the intersection must overwrite. The default rectangle lies inside
    // 0..9, so the result is the single point at the origin.
    GRect out(7, 7, 7, 7);
    EXPECT_EQ(1, IntersectRects(out, r, GRect(0, 0, 9, 9)));
    EXPECT_EQ(GRect(0, 0, 0, 0), out);
}

TEST(GRect, OverlapTable) {
    struct Case {
        GRect a, b;
        int overlap;
        GRect expected;
    } cases[] = {
        {{0, 0, 9, 9}, {9, 0, 19, 9}, 1, {9, 0, 9, 9}},   // a shared border column overlaps
        {{0, 0, 9, 9}, {10, 0, 19, 9}, 0, {}},            // touching only
        {{5, 0, 4, 9}, {0, 0, 9, 9}, 1, {5, 0, 4, 9}},    // inverted rectangles are not rejected
        {{0, 0, 9, 9}, {0, 10, 9, 19}, 0, {}},
        {{-5, -5, 5, 5}, {0, 0, 9, 9}, 1, {0, 0, 5, 5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.overlap, RectsOverlap(c.a, c.b));
        // When there is no overlap, IntersectRects returns 0 and leaves out untouched, which is
        // why out is preset to (1, 2, 3, 4).
        GRect out(1, 2, 3, 4);
        EXPECT_EQ(c.overlap, IntersectRects(out, c.a, c.b));
        EXPECT_EQ(c.overlap ? c.expected : GRect(1, 2, 3, 4), out);
    }
}

TEST(GRect, IntersectInPlace) {
    GRect a(0, 0, 9, 9);
    // The output may be one of the inputs. A failed intersection leaves it as it was.
    EXPECT_EQ(1, IntersectRects(a, a, GRect(5, 5, 20, 20)));
    EXPECT_EQ(GRect(5, 5, 9, 9), a);
    EXPECT_EQ(0, IntersectRects(a, a, GRect(50, 50, 60, 60)));
    EXPECT_EQ(GRect(5, 5, 9, 9), a);
}

TEST(GRect, SixteenBitArithmetic) {
    GRect r;
    // Right is left + width - 1 and bottom is top + height - 1: 10 + 0 - 1 = 9 and 20 + 5 - 1 =
    // 24, so a zero width contains nothing.
    r.SetPosSize(10, 20, 0, 5);
    EXPECT_EQ(GRect(10, 20, 9, 24), r);
    EXPECT_EQ(0, r.Contains(10, 20));

    r.Set(4000, 0, 5000, 0);
    EXPECT_EQ(1, r.Contains(70000, 0));  // 70000 reads as 4464
    // Storing truncates as well: Set keeps only the low 16 bits, 70000 - 65536.
    r.Set(70000, 0, 0, 0);
    EXPECT_EQ(4464, r.left);
}

// Mode 1 centres on both axes: left = 10 + (20 - 4) / 2 = 18, top = 20 + (40 - 6) / 2 = 37. Modes
// 10 and 11 centre on one axis only, and modes 5 and 16 leave the rectangle where it was.
TEST(GRect, AlignToPlacesInsideOutsideOrCentred) {
    const GRect other(10, 20, 29, 59);  // 20 x 40
    const struct Case {
        int mode, offset;
        GRect placed;  // a 4 x 6 rectangle
    } cases[] = {
        {1, 0, GRect(18, 37, 21, 42)},    {10, 0, GRect(100, 37, 103, 42)}, {11, 0, GRect(18, 200, 21, 205)},
        {0, 2, GRect(12, 22, 15, 27)},    {0, -2, GRect(5, 13, 8, 18)},     {2, 0, GRect(26, 20, 29, 25)},
        {2, -1, GRect(30, 14, 33, 19)},   {3, 1, GRect(11, 53, 14, 58)},    {4, 0, GRect(26, 54, 29, 59)},
        {4, -3, GRect(32, 62, 35, 67)},   {6, 0, GRect(18, 20, 21, 25)},    {7, -1, GRect(18, 60, 21, 65)},
        {8, 0, GRect(10, 37, 13, 42)},    {9, -1, GRect(30, 37, 33, 42)},   {12, 5, GRect(15, 200, 18, 205)},
        {13, -1, GRect(30, 200, 33, 205)}, {14, 0, GRect(100, 20, 103, 25)}, {15, -2, GRect(100, 61, 103, 66)},
        {5, 0, GRect(100, 200, 103, 205)}, {16, 0, GRect(100, 200, 103, 205)},
    };
    for (const Case& c : cases) {
        // Every case starts from the same 4 x 6 rectangle at (100, 200), so an axis a mode does
        // not place stays at 100 or 200.
        GRect r(100, 200, 103, 205);
        r.AlignTo(other, c.mode, c.offset);
        EXPECT_EQ(r, c.placed) << "mode " << c.mode << " offset " << c.offset;
    }
}
