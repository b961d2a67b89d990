/*
 * Covers the 24.8 geometry helpers and float plane geometry: a global sine table of GFixed values,
 * point scaling and rotation, two fixed square roots, segment intersection, projection,
 * containment tests and a point list of fixed capacity. Intersection writes its point whenever the
 * lines cross, whether or not the segments do.
 */
#include "core/GGeometry.h"

#include <gtest/gtest.h>

TEST(GSinTable, FloatComputedEntriesAndLookups) {
    struct Case {
        int16_t deg;
        int32_t sinRaw;
    } cases[] = {{0, 0}, {30, 128}, {90, 256}, {150, 127}, {180, 0}, {210, -128}, {270, -256}, {330, -127}};
    // Entries come from float sines turned into 24.8, so 150 degrees gives 127 while 30 gives 128.
    for (const Case& c : cases) EXPECT_EQ(c.sinRaw, g_sinTable.Sin(c.deg).Raw()) << c.deg;
    // A negative angle uses the magnitude of its remainder: -30 reads the entry for 30, +128, not
    // -128.
    EXPECT_EQ(g_sinTable.Sin(30).Raw(), g_sinTable.Sin(-30).Raw());  // magnitude of a negative remainder
    EXPECT_EQ(g_sinTable.Sin(30).Raw(), g_sinTable.Sin(390).Raw());
    EXPECT_EQ(256, g_sinTable.Cos(0).Raw());
    // Cos(d) is Sin((d + 90) mod 360).
    EXPECT_EQ(g_sinTable.Sin(60).Raw(), g_sinTable.Cos(-30).Raw());  // (-30 + 90) mod 360
}

TEST(GFixedPoint, ScaleAndRotate) {
    GFixedPoint p{GFixed(3), GFixed(-2)};
    // Scaling by raw 128 halves both coordinates: 3 becomes raw 384 and -2 becomes -1.
    p.Scale(GFixed::FromRaw(128));
    EXPECT_EQ(GFixed::FromRaw(384), p.x);
    EXPECT_EQ(GFixed(-1), p.y);
    GFixedPoint q{GFixed(1), GFixed(0)};
    // Same direction as GVector::Rotate: +x turns to -y.
    RotateFixedPoint(q, 90);
    EXPECT_EQ(GFixed(0), q.x);
    EXPECT_EQ(GFixed(-1), q.y);
}

TEST(FixedSqrt, Table) {
    struct Case {
        // Negative input gives 0; the rounded variant returns whole roots, so 2 gives 1 and 1/16
        // gives 0, while FixedSqrt gives raw 362 (1.414) and raw 64 (0.25).
        int32_t raw, root, rounded;
    } cases[] = {
        {0, 0, 0},
        {-256, 0, 0},
        {256 * 4, 512, 512},
        {256 * 9, 768, 768},
        {256 * 2, 362, 256},            // 1.414 (integer variant: root of 2 is 1)
        {256 * 10000, 25600, 25600},
        {16, 64, 0},                    // 1/16 through the reciprocal; rounds to 0 in the integer variant
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.root, FixedSqrt(GFixed::FromRaw(c.raw)).Raw()) << c.raw;
        EXPECT_EQ(c.rounded, FixedSqrtRounded(GFixed::FromRaw(c.raw)).Raw()) << c.raw;
    }
}

TEST(PlaneGeometry, SegmentIntersection) {
    struct Case {
        GVector a0, a1, b0, b1;
        // hit is 1 only when both segments contain the crossing; at receives the crossing of the
        // lines whenever they are not parallel, even when hit is 0.
        int hit;
        GVector at;
    } cases[] = {
        {{0, 0}, {4, 4}, {0, 4}, {4, 0}, 1, {2, 2}},      // general
        {{2, -1}, {2, 5}, {0, 1}, {4, 3}, 1, {2, 2}},     // a vertical
        {{0, 1}, {4, 3}, {2, -1}, {2, 5}, 1, {2, 2}},     // b vertical
        {{0, 3}, {8, 3}, {1, 1}, {3, 5}, 1, {2, 3}},      // a horizontal
        {{0, 0}, {1, 1}, {3, 0}, {3, 5}, 0, {3, 3}},      // lines cross beyond a's end
        {{0, 0}, {4, 4}, {1, 0}, {5, 4}, 0, {-7, -7}},    // parallel: at untouched
        {{1, 0}, {1, 4}, {3, 0}, {3, 4}, 0, {-7, -7}},    // both vertical
    };
    for (const Case& c : cases) {
        // -7,-7 marks an output left untouched.
        GVector at(-7, -7);
        EXPECT_EQ(c.hit, IntersectSegments(c.a0, c.a1, c.b0, c.b1, at)) << c.a0.x << "," << c.a0.y;
        EXPECT_FLOAT_EQ(c.at.x, at.x);
        EXPECT_FLOAT_EQ(c.at.y, at.y);
    }
}

TEST(PlaneGeometry, ProjectionAndContainment) {
    // The scalar projection of (3,7) on (2,0) is 3 × 2 / 2 = 3; a zero vector projects to 0.
    EXPECT_FLOAT_EQ(3.0f, ProjectVector(GVector(3, 7), GVector(2, 0)));
    EXPECT_FLOAT_EQ(0.0f, ProjectVector(GVector(3, 7), GVector(0, 0)));

    // Arguments are point, centre, width, height and degrees; at 0 degrees the half height is 1,
    // so y 11.5 is outside, and at 90 degrees the half extent in y becomes 2.
    EXPECT_TRUE(PointInRotatedRect(GVector(10, 10), GVector(10, 10), 4, 2, 0));
    EXPECT_FALSE(PointInRotatedRect(GVector(10, 11.5f), GVector(10, 10), 4, 2, 0));
    EXPECT_TRUE(PointInRotatedRect(GVector(10, 11.5f), GVector(10, 10), 4, 2, 90));  // now tall

    const GVector square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    EXPECT_TRUE(PointInConvexPolygon(square, 4, GVector(1, 3)));
    EXPECT_FALSE(PointInConvexPolygon(square, 4, GVector(5, 3)));
    // A point on an edge does not count as inside, and an empty polygon contains nothing.
    EXPECT_FALSE(PointInConvexPolygon(square, 4, GVector(0, 2)));  // on an edge
    EXPECT_FALSE(PointInConvexPolygon(square, 0, GVector(1, 1)));
}

TEST(PlaneGeometry, PointListOfFixedCapacity) {
    // The capacity is fixed at construction; Add returns 0 once it is full, and the rejected point
    // leaves the count at 3.
    GPointList list(3);
    float x0, y0, x1, y1;
    // An empty list reports no box and returns 0.
    EXPECT_EQ(0, list.BoundingBox(x0, y0, x1, y1));
    EXPECT_EQ(1, list.Add(GVector(1, -2)));
    EXPECT_EQ(1, list.Add(GVector(-3, 5)));
    EXPECT_EQ(1, list.Add(GVector(2, 0)));
    EXPECT_EQ(0, list.Add(GVector(9, 9)));
    EXPECT_EQ(3, list.Count());
    EXPECT_EQ(1, list.BoundingBox(x0, y0, x1, y1));
    EXPECT_EQ(-3.0f, x0);
    EXPECT_EQ(-2.0f, y0);
    EXPECT_EQ(2.0f, x1);
    EXPECT_EQ(5.0f, y1);
}
