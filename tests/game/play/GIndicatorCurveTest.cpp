#include "game/play/GIndicatorCurve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/GRandom.h"

namespace {

// Random flights across the field, walked 10 pixels a frame from launch to
// the end of the curve by both walks: every frame stops at the same t.
TEST(IndicatorCurve, FastWalkStopsWhereThePlainWalkStops) {
    GRandom random(20261214);
    int frames = 0;
    for (int flight = 0; flight < 8; ++flight) {
        GIndicatorCurve curve;
        curve.MakeRandom(random, float(random.Next() % 800), float(random.Next() % 600), float(random.Next() % 800),
                         float(random.Next() % 600));
        for (float t = 0; t < 1; ++frames) {
            const float plain = curve.AdvancePlain(t, 10);
            ASSERT_EQ(curve.Advance(t, 10), plain) << "flight " << flight << " from t " << t;
            ASSERT_GT(plain, t);
            t = plain;
        }
    }
    EXPECT_GT(frames, 8 * 20);
}

// Other distances and starting points, the stop test's edges among them.
TEST(IndicatorCurve, FastWalkMatchesForOtherDistances) {
    GRandom random(77);
    for (int i = 0; i < 10; ++i) {
        GIndicatorCurve curve;
        curve.MakeRandom(random, 10, 20, float(random.Next() % 800), float(random.Next() % 600));
        const float t = float(random.Next()) / 32768.0f;
        for (float d : {0.5f, 1.0f, 10.0f, 99.0f, 100.0f, 150.0f})
            ASSERT_EQ(curve.Advance(t, d), curve.AdvancePlain(t, d)) << i << " d " << d << " t " << t;
        // A negative distance is never reached: both walk to the end.
        EXPECT_EQ(curve.Advance(0.99f, -3), 1.0f);
        EXPECT_EQ(curve.AdvancePlain(0.99f, -3), 1.0f);
    }
}

TEST(IndicatorCurve, TenPixelsAFrame) {
    GIndicatorCurve curve;
    GRandom random(5);
    curve.MakeRandom(random, 100, 100, 700, 500);
    float ax, ay, bx, by;
    curve.Point(0, &ax, &ay);
    EXPECT_EQ(ax, 100.5f);
    EXPECT_EQ(ay, 100.5f);
    curve.Point(1, &bx, &by);
    EXPECT_EQ(bx, 700.5f);
    EXPECT_EQ(by, 500.5f);
    // A frame's walk covers a little more than 9 pixels: the straight step
    // is at most that.
    const float t = curve.Advance(0, 10);
    curve.Point(t, &bx, &by);
    EXPECT_LE(std::hypot(bx - ax, by - ay), 9.1f);
    EXPECT_GT(std::hypot(bx - ax, by - ay), 8.0f);
    // The outer points lie 2000 pixels behind and beyond the ends.
    EXPECT_NEAR(std::hypot(curve.x[0] - 100, curve.y[0] - 100), 2000, 0.01);
    EXPECT_NEAR(std::hypot(curve.x[3] - 700, curve.y[3] - 500), 2000, 0.01);
}

TEST(IndicatorCurve, ShortRestEndsAtOne) {
    GIndicatorCurve curve;
    GRandom random(9);
    curve.MakeRandom(random, 100, 100, 400, 100);
    EXPECT_EQ(curve.Advance(0.9999f, 10), 1.0f);
    EXPECT_EQ(curve.AdvancePlain(0.9999f, 10), 1.0f);
    EXPECT_EQ(curve.Advance(1.0f, 10), 1.0f);
    // A flight from its own end has no direction: every point is that end.
    curve.MakeRandom(random, 300, 200, 300, 200);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(curve.x[i], 300);
        EXPECT_EQ(curve.y[i], 200);
    }
}

}  // namespace
