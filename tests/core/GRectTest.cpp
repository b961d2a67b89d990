#include "core/GRect.h"

#include <gtest/gtest.h>

TEST(GRect, DefaultCoversOnlyOrigin) {
    GRect r;
    EXPECT_EQ(1, r.Contains(0, 0));
    EXPECT_EQ(0, r.Contains(1, 0));
    EXPECT_EQ(0, r.Contains(0, -1));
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
        GRect out(1, 2, 3, 4);
        EXPECT_EQ(c.overlap, IntersectRects(out, c.a, c.b));
        EXPECT_EQ(c.overlap ? c.expected : GRect(1, 2, 3, 4), out);
    }
}

TEST(GRect, IntersectInPlace) {
    GRect a(0, 0, 9, 9);
    EXPECT_EQ(1, IntersectRects(a, a, GRect(5, 5, 20, 20)));
    EXPECT_EQ(GRect(5, 5, 9, 9), a);
    EXPECT_EQ(0, IntersectRects(a, a, GRect(50, 50, 60, 60)));
    EXPECT_EQ(GRect(5, 5, 9, 9), a);
}

TEST(GRect, SixteenBitArithmetic) {
    GRect r;
    r.SetPosSize(10, 20, 0, 5);
    EXPECT_EQ(GRect(10, 20, 9, 24), r);
    EXPECT_EQ(0, r.Contains(10, 20));

    r.Set(4000, 0, 5000, 0);
    EXPECT_EQ(1, r.Contains(70000, 0));  // 70000 reads as 4464
    r.Set(70000, 0, 0, 0);
    EXPECT_EQ(4464, r.left);
}
