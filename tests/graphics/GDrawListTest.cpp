/*
 * Checks the fixed-capacity rectangle list, the pointer list and GRect's small helpers against
 * worked cases. Rectangles are inclusive on both ends, so two of them merge only when they share
 * at least one column or row. In the cases shown, a merge takes each absorbed entry out by moving
 * the last entry into its place, then stores the union at the end and returns its index.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graphics/GClipArray.h"

namespace {

// Copies the entries through At in index order, so that whole lists can be compared with
// EXPECT_EQ.
std::vector<GRect> Contents(const GRectArray& list) {
    std::vector<GRect> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(*list.At(i));
    return out;
}

}  // namespace

TEST(GRectArray, AddMergedTable) {
    struct Case {
        const char* what;
        std::vector<GRect> before;
        GRect added;
        std::vector<GRect> after;  // in list order
    } cases[] = {
        {"empty list stores unchanged", {}, {10, 10, 20, 20}, {{10, 10, 20, 20}}},
        {"adjacent only: not merged", {{21, 10, 30, 20}}, {10, 10, 20, 20},
         {{21, 10, 30, 20}, {10, 10, 20, 20}}},
        {"one shared column: merged", {{20, 10, 30, 20}}, {10, 10, 20, 20}, {{10, 10, 30, 20}}},
        {"one shared pixel: merged", {{20, 20, 30, 30}}, {10, 10, 20, 20}, {{10, 10, 30, 30}}},
        {"bridges two apart: one entry fewer", {{0, 0, 5, 5}, {100, 0, 105, 5}, {50, 50, 60, 60}},
         {4, 2, 101, 3}, {{50, 50, 60, 60}, {0, 0, 105, 5}}},
        // The union with the second grows over the first, passed earlier in
        // the same scan: only the restart finds it.
        {"restart", {{0, 30, 9, 35}, {10, 0, 20, 40}}, {8, 5, 12, 10}, {{0, 0, 20, 40}}},
        {"contained", {{0, 0, 50, 50}}, {10, 10, 20, 20}, {{0, 0, 50, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GRectArray list(8);
        for (const GRect& r : c.before) ASSERT_GE(list.Add(r), 0);
        // In every case the added or merged rectangle ends up last, so its index is the final
        // count less one. In the bridging case the first entry is absorbed and the last moves to
        // index 0. The second is then absorbed, and the union {0, 0, 105, 5} goes after {50, 50,
        // 60, 60}.
        EXPECT_EQ(int(c.after.size()) - 1, list.AddMerged(c.added));
        EXPECT_EQ(c.after, Contents(list));
    }
}

TEST(GRectArray, FullListDropsOnlyUnmergedRectangles) {
    GRectArray list(2);
    EXPECT_EQ(0, list.AddMerged({0, 0, 9, 9}));
    EXPECT_EQ(1, list.AddMerged({20, 0, 29, 9}));
    EXPECT_EQ(-1, list.AddMerged({40, 0, 49, 9}));  // apart from both: dropped
    EXPECT_EQ(2, list.Count());
    // A merge needs no free entry: both stored rectangles are absorbed and the union takes index
    // 0.
    EXPECT_EQ(0, list.AddMerged({5, 5, 25, 5}));  // merges both: room again
    EXPECT_EQ((std::vector<GRect>{{0, 0, 29, 9}}), Contents(list));
}

TEST(GRectArray, RemoveAtMovesLastAndTouchingMergeKeepsGrownEdges) {
    GRectArray list(4);
    list.Add({0, 0, 1, 1});
    list.Add({2, 2, 3, 3});
    list.Add({4, 4, 5, 5});
    // Removal does not keep order: the last entry fills the gap.
    list.RemoveAt(0);
    EXPECT_EQ((std::vector<GRect>{{4, 4, 5, 5}, {2, 2, 3, 3}}), Contents(list));
    list.Clear();
    EXPECT_EQ(0, list.Count());

    list.Add({21, 10, 30, 20});
    list.Add({50, 50, 60, 60});
    // The added rectangle is first grown by one pixel on each side, to {9, 9, 21, 21}, which then
    // overlaps {21, 10, 30, 20}. The union keeps the grown edges.
    EXPECT_EQ(1, list.AddMergedTouching({10, 10, 20, 20}));
    EXPECT_EQ((std::vector<GRect>{{50, 50, 60, 60}, {9, 9, 30, 21}}), Contents(list));
}

TEST(GClipArray, InsertRemoveFind) {
    GSprite* s[5];
    // Distinct fake addresses serve as markers, and the test only compares them.
    for (int i = 0; i < 5; ++i) s[i] = reinterpret_cast<GSprite*>(uintptr_t(0x100 * (i + 1)));
    GClipArray list(4);
    EXPECT_EQ(0, list.Add(s[1]));
    EXPECT_EQ(1, list.Add(s[2]));
    // InsertAt returns 1 or 0, while Add returns an index or -1.
    EXPECT_EQ(1, list.InsertAt(0, s[0]));          // bottom of the z-order
    EXPECT_EQ(1, list.InsertAt(list.Count(), s[3]));  // on top
    EXPECT_EQ(-1, list.Add(s[4]));
    // The list is full at four, so this insert fails and s[4] is never stored.
    EXPECT_EQ(0, list.InsertAt(2, s[4]));
    ASSERT_EQ(4, list.Count());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s[i], *list.At(i));

    EXPECT_EQ(2, list.IndexOf(s[2]));
    // Searching from index 1 skips s[0], which sits at index 0.
    EXPECT_EQ(-1, list.FindFrom(s[0], 1, 4));
    EXPECT_EQ(-1, list.IndexOf(s[4]));

    // Unlike GRectArray::RemoveAt, this keeps order: s[2] and s[3] shift down by one.
    list.RemoveRange(1, 1);
    EXPECT_EQ(3, list.Count());
    EXPECT_EQ(s[2], *list.At(1));
    list.RemoveRange(1, 100);  // cut to the end
    EXPECT_EQ(1, list.Count());
    EXPECT_EQ(s[0], *list.At(0));
}

TEST(GRect, UnionSizeOffsetNotEqual) {
    GRect a(3, 4, 10, 12);
    GRect::Union(a, a, a);
    EXPECT_EQ(GRect(3, 4, 10, 12), a);
    GRect b(-5, 6, 8, 20);
    EXPECT_EQ(1, GRect::Union(b, a, b));  // out aliases an input
    EXPECT_EQ(GRect(-5, 4, 10, 20), b);

    // Sizes are inclusive: width 5 from x 3 ends at 7, and height 1 keeps y at 4.
    a.SetSize(5, 1);
    EXPECT_EQ(GRect(3, 4, 7, 4), a);
    a.Offset(-4, 10);
    EXPECT_EQ(GRect(-1, 14, 3, 14), a);
    EXPECT_EQ(0, a.NotEqual(GRect(-1, 14, 3, 14)));
    EXPECT_EQ(1, a.NotEqual(GRect(-1, 14, 3, 15)));
}
