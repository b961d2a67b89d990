#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "game/play/GBarrier.h"
#include "game/play/GGameField.h"

namespace {

// A barrier of the outline, its box around the points and its triangles
// fanned from the first point in the outline's own winding.
GBarrier Barrier(std::initializer_list<GBarrierPoint> points) {
    GBarrier b;
    b.left = b.top = 1 << 30;
    b.right = b.bottom = -(1 << 30);
    for (const GBarrierPoint& p : points) {
        b.outline.Add(p);
        b.left = std::min(b.left, int32_t(p.x));
        b.top = std::min(b.top, int32_t(p.y));
        b.right = std::max(b.right, int32_t(p.x));
        b.bottom = std::max(b.bottom, int32_t(p.y));
    }
    for (uint32_t i = 1; i + 1 < b.outline.Count(); ++i) {
        const GBarrierPoint &a = b.outline[0], &c = b.outline[i], &d = b.outline[i + 1];
        b.triangles.Add(GBarrierTriangle{{a.x, a.y, c.x, c.y, d.x, d.y}});
    }
    return b;
}

TEST(BarrierCircleTest, OverlapsByTriangleOrEdge) {
    // The apex up; the closing edge, from the last point to the first, is
    // the bottom one along y = 300.
    const GBarrier peak = Barrier({{300, 300}, {350, 200}, {400, 300}});
    const GBarrier reversed = Barrier({{400, 300}, {350, 200}, {300, 300}});
    const GBarrier wedge = Barrier({{0, 0}, {100, 0}, {0, 100}});
    const GBarrier diagonal = Barrier({{0, 0}, {10, 0}, {10, 10}});
    const struct {
        const char* name;
        const GBarrier& barrier;
        float x, y, r;
        bool hit;
    } cases[] = {
        {"box apart", peak, 290, 250, 9.9f, false},
        {"in the box, off every edge", peak, 290, 250, 10, false},
        {"centre inside", peak, 350, 270, 1, true},
        {"centre inside the other winding", reversed, 350, 270, 1, true},
        {"closing edge at r", peak, 350, 310, 10, true},
        {"closing edge at r + 1", peak, 350, 311, 10, false},
        // Inside by its whole part (5, 5), which lies on the long edge; the
        // edge itself is 0.49 away.
        {"whole numbers", diagonal, 5.2f, 5.9f, 0.1f, true},
        // On the line of the long edge, past its end: the end point counts.
        {"past an edge's end", wedge, 110, -10, 14.1f, false},
        {"at an edge's end", wedge, 110, -10, 14.2f, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GGameField::CircleHitsBarrier(c.x, c.y, c.r, c.barrier), c.hit) << c.name;
}

TEST(BarrierSweepTest, FirstContactAndBounce) {
    const GBarrier box = Barrier({{100, 100}, {200, 100}, {200, 200}, {100, 200}});
    const struct {
        const char* name;
        float x, y, dx, dy;
        bool hit;
        float time, cx, cy, px, py, dirX, dirY;
    } cases[] = {
        {"down onto the top", 150, 50, 0, 50, true, 0.7f, 150, 85, 150, 100, 0, -50},
        {"slanted onto the left side", 50, 150, 60, 30, true, 35 / 60.0f, 85, 167.5f, 100, 167.5f, -60, 30},
        {"onto a corner", 80, 80, 20, 20, true, 0.469670f, 89.3934f, 89.3934f, 100, 100, -20, -20},
        {"short of it", 150, 50, 0, 30, false, 0, 0, 0, 0, 0, 0, 0},
        {"past it", 50, 50, 100, -20, false, 0, 0, 0, 0, 0, 0, 0},
        {"touching, moving away", 150, 90, 0, -20, false, 0, 0, 0, 0, 0, 0, 0},
        {"touching, moving in", 150, 90, 0, 20, true, 0, 150, 90, 150, 100, 0, -20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GBarrierContact contact;
        ASSERT_EQ(GGameField::SweepCircleOnBarrier(c.x, c.y, 15, c.dx, c.dy, box, contact), c.hit);
        if (!c.hit) continue;
        EXPECT_NEAR(contact.time, c.time, 1e-5);
        EXPECT_NEAR(contact.x, c.cx, 1e-3);
        EXPECT_NEAR(contact.y, c.cy, 1e-3);
        EXPECT_NEAR(contact.pointX, c.px, 1e-3);
        EXPECT_NEAR(contact.pointY, c.py, 1e-3);
        EXPECT_NEAR(contact.dirX, c.dirX, 1e-3);
        EXPECT_NEAR(contact.dirY, c.dirY, 1e-3);
    }
}

}  // namespace
