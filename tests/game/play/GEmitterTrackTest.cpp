/*
 * Tests GEmitterTrack, which Build turns from a list of points, a frame count and x and y scales
 * into keys, per-key frame shares and resampled points. Build drops repeated points and scales
 * about the first point. It splits the frame count between segments by their length, and without a
 * count it keeps only the keys. AddOffset(t, x, y) adds the track's point at t to int16
 * coordinates. It reads a sample when samples exist, runs Catmull-Rom between the middle keys of a
 * four-key track, and adds nothing on an empty track or outside 0..1. Hostile counts and
 * coordinates must keep the sample count bounded.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "game/play/GEmitterTrack.h"

namespace {

using XY = std::pair<int, int>;

GArray<GVector> Points(std::initializer_list<GVector> list) {
    GArray<GVector> out;
    for (const GVector& v : list) out.PushBack(v);
    return out;
}

// Converts to a float pair so that EXPECT_EQ can compare vectors and print them.
std::pair<float, float> P(const GVector& v) { return {v.x, v.y}; }

TEST(EmitterTrack, TwoPointsResampleAtAnEvenStep) {
    GEmitterTrack track;
    // With two keys, the first key gets no frames and the second gets all 10, and both keys have
    // zero tangents.
    track.Build(Points({{0, 0}, {100, 0}}), 10, 1.0f, 1.0f);
    ASSERT_EQ(2, track.KeyCount());
    EXPECT_EQ(0, track.KeyFrames(0));
    EXPECT_EQ(10, track.KeyFrames(1));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(P(GVector()), P(track.InTangent(i)));
        EXPECT_EQ(P(GVector()), P(track.OutTangent(i)));
    }
    // The cubic eases in and out, yet every kept sample is the first one
    // beyond 10 pixels from the last (a sample step is at most 100 * 1.5 / 40).
    const GArray<GVector>& pts = track.Points();
    ASSERT_GE(pts.Count(), 9u);
    EXPECT_EQ(P(GVector(0, 0)), P(pts[0]));
    for (uint32_t i = 1; i < pts.Count(); ++i) {
        EXPECT_EQ(0.0f, pts[i].y);
        const float gap = (pts[i] - pts[i - 1]).Length();
        EXPECT_GT(gap, 10.0f) << i;
        EXPECT_LT(gap, 10.0f + 3.75f) << i;
    }
    EXPECT_GT(pts[pts.Count() - 2].x, 80.0f);

    EXPECT_EQ(P(pts[0]), P(track.PointAt(0.0f)));
    EXPECT_EQ(P(pts[pts.Count() - 1]), P(track.PointAt(1.0f)));
    // A negative t gives the same point as its positive counterpart here, while a t past 1 gives
    // the zero vector.
    EXPECT_EQ(P(track.PointAt(0.5f)), P(track.PointAt(-0.5f)));
    EXPECT_EQ(P(GVector()), P(track.PointAt(1.01f)));
}

TEST(EmitterTrack, KeysDropRepeatsAndShareTheFrames) {
    GEmitterTrack track;
    // The repeated (0,0) is dropped, leaving two keys.
    track.Build(Points({{0, 0}, {0, 0}, {50, 50}}), 50, 1.0f, 1.0f);
    EXPECT_EQ(2, track.KeyCount());

    // The segments of 30 and 10 pixels share 40 frames in proportion: 30 and 10.
    track.Build(Points({{0, 0}, {30, 0}, {30, 10}}), 40, 1.0f, 1.0f);
    ASSERT_EQ(3, track.KeyCount());
    EXPECT_EQ(30, track.KeyFrames(1));
    EXPECT_EQ(10, track.KeyFrames(2));

    track.Build(Points({{0, 0}, {1000, 0}, {1000, 1}}), 10, 1.0f, 1.0f);
    EXPECT_EQ(9, track.KeyFrames(1));  // 9.99 truncated
    EXPECT_EQ(1, track.KeyFrames(2));  // a short segment still gets a frame

    // Scaled about the first point.
    track.Build(Points({{10, 10}, {20, 30}}), 5, 2.0f, 0.5f);
    EXPECT_EQ(P(GVector(30, 20)), P(track.Key(1)));

    // Without a count: the keys, no samples.
    track.Build(Points({{0, 0}, {20, 0}}), 0, 1.0f, 1.0f);
    EXPECT_EQ(2, track.KeyCount());
    EXPECT_TRUE(track.Points().IsEmpty());
}

TEST(EmitterTrack, OnePlaceMakesNoTrack) {
    // An empty list, one point, and three equal points all reduce to fewer than two distinct
    // places.
    for (const auto& pts : {Points({}), Points({{5, 5}}), Points({{5, 5}, {5, 5}, {5, 5}})}) {
        GEmitterTrack track;
        track.Build(pts, 50, 1.0f, 1.0f);
        EXPECT_EQ(0, track.KeyCount());
        EXPECT_TRUE(track.Points().IsEmpty());
        int16_t x = 3, y = 4;
        track.AddOffset(0.5f, x, y);
        EXPECT_EQ(XY(3, 4), XY(x, y));
        EXPECT_EQ(P(GVector()), P(track.EvaluateSegment(0, 0.5f)));
    }
}

TEST(EmitterTrack, ThreePointsRestAtTheMiddlePoint) {
    GEmitterTrack track;
    // The middle key has zero tangents, the first key's tangents equal p1 - p0 = (100,0), and the
    // last key's in-tangent equals p2 - p1 = (0,100).
    track.Build(Points({{0, 0}, {100, 0}, {100, 100}}), 30, 1.0f, 1.0f);
    ASSERT_EQ(3, track.KeyCount());
    EXPECT_EQ(P(GVector(100, 0)), P(track.OutTangent(0)));
    EXPECT_EQ(P(GVector(100, 0)), P(track.InTangent(0)));
    EXPECT_EQ(P(GVector(0, 0)), P(track.InTangent(1)));
    EXPECT_EQ(P(GVector(0, 0)), P(track.OutTangent(1)));
    EXPECT_EQ(P(GVector(0, 100)), P(track.InTangent(2)));
    EXPECT_EQ(P(GVector(100, 0)), P(track.EvaluateSegment(0, 1.0f)));
    EXPECT_EQ(P(GVector(100, 0)), P(track.EvaluateSegment(1, 0.0f)));
    // The last key's segment wraps to the first key rather than past the end.
    EXPECT_EQ(P(GVector(100, 100)), P(track.EvaluateSegment(2, 0.0f)));
    // A segment index past the last key gives the zero vector.
    EXPECT_EQ(P(GVector(0, 0)), P(track.EvaluateSegment(3, 0.0f)));

    int16_t x = 10, y = 20;  // a sampled track offsets by its sample
    const GVector mid = track.PointAt(0.5f);
    track.AddOffset(0.5f, x, y);
    EXPECT_EQ(std::make_pair(int16_t(10 + int(mid.x)), int16_t(20 + int(mid.y))), std::make_pair(x, y));
    track.AddOffset(1.5f, x, y);  // outside the track: nothing
    track.AddOffset(-0.1f, x, y);
    EXPECT_EQ(std::make_pair(int16_t(10 + int(mid.x)), int16_t(20 + int(mid.y))), std::make_pair(x, y));
}

TEST(EmitterTrack, FourKeysRunCatmullRomFromTheSecondToTheThird) {
    GEmitterTrack track;
    // With four keys, t 0 lands on the second key, t 1 on the third, and the first and fourth keys
    // only shape the curve.
    track.Build(Points({{0, 0}, {10, 20}, {50, 30}, {80, 0}}), 50, 1.0f, 1.0f);
    ASSERT_EQ(4, track.KeyCount());
    const struct {
        float t;
        int16_t x, y;
    } cases[] = {
        {0.0f, 10, 20},
        {1.0f, 50, 30},
        // 0.5 * (-0.125 c0 + 1.125 c1 + 1.125 c2 - 0.125 c3), + 0.5, truncated
        {0.5f, 29, 28},
    };
    for (const auto& c : cases) {
        int16_t x = 100, y = 200;
        // At t 0.5, x is 0.5 * (0 + 11.25 + 56.25 - 10) = 28.75, which becomes 29 after adding 0.5
        // and truncating. y is 0.5 * (0 + 22.5 + 33.75 - 0) = 28.125, which becomes 28.
        track.AddOffset(c.t, x, y);
        EXPECT_EQ(std::make_pair(int16_t(100 + c.x), int16_t(200 + c.y)), std::make_pair(x, y)) << c.t;
    }
}

TEST(EmitterTrack, HostileTracksStayBounded) {
    GEmitterTrack track;
    // A frame count of INT_MAX must not produce more than kMaxPointQuantity + 8 samples.
    track.Build(Points({{0, 0}, {100, 0}}), 2147483647, 1.0f, 1.0f);
    EXPECT_LE(track.Points().Count(), uint32_t(GEmitterTrack::kMaxPointQuantity) + 8);
    track.Build(Points({{-2e9f, -2e9f}, {2e9f, 2e9f}, {-2e9f, 2e9f}, {0, 1}, {2e9f, -2e9f}}), 50, 1.0f, 1.0f);
    EXPECT_EQ(5, track.KeyCount());
    // A negative frame count still keeps all three keys.
    track.Build(Points({{0, 0}, {100, 0}, {0, 5}}), -20, 1.0f, 1.0f);
    EXPECT_EQ(3, track.KeyCount());
    int16_t x = 0, y = 0;
    // Only the return is required here, with nothing checked about x and y.
    track.AddOffset(0.7f, x, y);
}

}  // namespace
