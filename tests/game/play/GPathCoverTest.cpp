#include <gtest/gtest.h>

#include "game/play/GPathCover.h"

namespace {

TEST(PathCover, PositionsPairUpFromThePathStart) {
    GPathCover none;
    EXPECT_FALSE(none.IsCovered(0));
    EXPECT_FALSE(none.IsCovered(-50));

    GPathCover tunnel;
    EXPECT_EQ(0, tunnel.AddPosition(100));
    EXPECT_EQ(1, tunnel.AddPosition(200));
    const struct {
        float d;
        bool covered;
    } cases[] = {{99, false}, {99.99f, false}, {100, true}, {150, true}, {199.9f, true}, {200, false}, {201, false}};
    for (const auto& c : cases) EXPECT_EQ(c.covered, tunnel.IsCovered(c.d)) << c.d;

    GPathCover single;
    single.AddPosition(100);
    EXPECT_TRUE(single.IsCovered(-10));
    EXPECT_TRUE(single.IsCovered(99.5f));
    EXPECT_FALSE(single.IsCovered(100));
    EXPECT_FALSE(single.IsCovered(1000));

    float d = 0;
    EXPECT_TRUE(tunnel.GetPosition(1, d));
    EXPECT_EQ(200, d);
    EXPECT_FALSE(tunnel.GetPosition(2, d));
    EXPECT_FALSE(tunnel.GetPosition(-1, d));
    tunnel.Clear();
    EXPECT_EQ(0, tunnel.PositionCount());
    EXPECT_FALSE(tunnel.IsCovered(150));
}

TEST(PathCover, CrossingsOfCoverLines) {
    GPathCover cover;
    float cx = 0, cy = 0;
    EXPECT_EQ(-1, cover.FindCrossing(0, 0, 10, 10, -1, cx, cy));
    EXPECT_EQ(-1, cx);
    EXPECT_EQ(-1, cy);

    EXPECT_EQ(0, cover.AddLine(0, 50, 100, 50));   // horizontal
    EXPECT_EQ(1, cover.AddLine(60, 0, 60, 100));   // vertical
    float x1, y1, x2, y2;
    EXPECT_TRUE(cover.GetLine(1, x1, y1, x2, y2));
    EXPECT_EQ(60, x1);
    EXPECT_EQ(100, y2);
    EXPECT_FALSE(cover.GetLine(2, x1, y1, x2, y2));

    // Crosses both: the search runs from the last line down.
    EXPECT_EQ(1, cover.FindCrossing(40, 20, 80, 80, -1, cx, cy));
    EXPECT_FLOAT_EQ(60, cx);
    EXPECT_FLOAT_EQ(50, cy);
    EXPECT_EQ(0, cover.FindCrossing(40, 20, 80, 80, 1, cx, cy));  // below line 1 only
    EXPECT_FLOAT_EQ(60, cx);
    EXPECT_FLOAT_EQ(50, cy);
    EXPECT_EQ(1, cover.FindCrossing(40, 20, 80, 80, 7, cx, cy));  // out of range: from the last

    // Touching at an end point, or running beside a line, is no crossing.
    EXPECT_FALSE(cover.Crosses(10, 10, 10, 50));   // ends on line 0
    EXPECT_FALSE(cover.Crosses(10, 50, 10, 90));   // starts on line 0
    EXPECT_FALSE(cover.Crosses(0, 40, 50, 40));    // parallel, and short of line 1
    EXPECT_FALSE(cover.Crosses(120, 0, 120, 100)); // past line 0's end
    EXPECT_TRUE(cover.Crosses(10, 10, 10, 90));
    cover.Clear();
    EXPECT_EQ(0, cover.LineCount());
    EXPECT_FALSE(cover.Crosses(10, 10, 10, 90));
}

}  // namespace
