#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <utility>

#include "core/GColorRamp.h"
#include "game/play/GParticleEmitter.h"
#include "game/play/GParticleStrategies.h"

namespace {

using XY = std::pair<int, int>;

TEST(ParticleCurve, EvaluatesAgeAgainstItsKnots) {
    const GStrategyTune alpha = GLinealCurve::kDefaultTune;
    const GStrategyTune flat = {1, 254, 30, 30, 30, 30};
    const GStrategyTune risingAtZero = {0, 192, 7, 100, 255, 0};  // first segment of zero width
    const GStrategyTune outOfOrder = {200, 100, 0, 200, 50, 250};
    const struct {
        const GStrategyTune* tune;
        int32_t a, b, expected;
    } cases[] = {
        {&alpha, 10, 40, 251},  // x = 63 on the rise
        {&alpha, 20, 40, 255},  // x = 127 on the hold
        {&alpha, 40, 40, 0},    // x = 255, the end
        {&alpha, 41, 40, 0},    // past the lifetime
        {&alpha, 0, 0, 0},      // no lifetime: the end of the curve
        {&alpha, INT_MAX, INT_MAX, 0},
        {&alpha, INT_MAX - 1, INT_MAX, 5},  // x = 254
        {&flat, 0, 5, 30},
        {&flat, 4, 5, 30},
        {&flat, 0, 1, 30},
        {&risingAtZero, 0, 10, 7},    // zero-width segment: its lower knot
        {&risingAtZero, -3, 10, 7},   // before the start, still that segment
        {&risingAtZero, 5, 10, 100 + 155 * 127 / 192},
        {&outOfOrder, 5, 10, 0 + 200 * 127 / 200},  // x = 127 <= x1 = 200
        {&outOfOrder, 10, 10, 250},                 // x = 255 falls to the last segment
    };
    for (const auto& c : cases) {
        GLinealCurve curve;
        curve.SetTune(*c.tune);
        EXPECT_EQ(c.expected, curve.Evaluate(c.a, c.b)) << c.a << " of " << c.b;
    }
    EXPECT_EQ(251, GLinealCurve().Evaluate(10, 40));  // the defaults are the alpha tune
}

TEST(ParticleMovement, PlacesThePointAlongItsLife) {
    GParticlePath path;
    path.beginX = 10;
    path.beginY = 20;
    path.endX = 110;
    path.endY = -80;
    path.originX = 0;
    path.originY = 0;

    int16_t x = 0, y = 0;
    GLineMovement().Move(path, x, y, 0.5f);
    EXPECT_EQ(XY(60, -30), XY(x, y));
    GReverseMovement().Move(path, x, y, 0.25f);
    EXPECT_EQ(XY(85, -55), XY(x, y));

    x = 5, y = 5;
    GGravityMovement().Move(path, x, y, 0.5f);  // rises 100 of its 200 pixels
    EXPECT_EQ(XY(5, -95), XY(x, y));

    // 0.3 turns over the life: 108 degrees counter-clockwise on the screen.
    x = 100, y = 0;
    GVortexMovement().Move(path, x, y, 0.0f);
    EXPECT_EQ(XY(100, 0), XY(x, y));
    GVortexMovement().Move(path, x, y, 1.0f);
    EXPECT_EQ(XY(-30, -95), XY(x, y));

    // Turbulence keeps the distance to the begin point (5) and sets the angle.
    path.beginX = path.beginY = 10;
    x = 13, y = 14;
    GTurbulentMovement().Move(path, x, y, 1.0f);
    EXPECT_EQ(XY(9, 14), XY(x, y));

    // A zero lifetime gives an infinite life fraction: no overflow, no hang.
    x = y = 0;
    GGravityMovement().Move(path, x, y, 1.0f / 0.0f);
    GVortexMovement().Move(path, x, y, 1.0f / 0.0f);
}

GParticleEmitter Jet(int32_t x, int32_t y, int32_t n, int32_t index) {
    GParticleEmitter e;
    e.x = x;
    e.y = y;
    e.jetSize = n;
    e.index = index;
    return e;
}

TEST(ParticleCircle, SpreadsAJetEvenlyRoundTheCircle) {
    GCircleJetShape shape;
    shape.SetTune({20, 0, 1, 0, 0, 0});
    const std::pair<int32_t, int32_t> expected[] = {{20, 0}, {0, 20}, {-20, 0}, {0, -20}};
    for (int32_t i = 0; i < 4; ++i) {
        int32_t x = 0, y = 0;
        shape.GetPoint(x, y, Jet(100, 50, 4, i));
        EXPECT_EQ(expected[i], std::make_pair(x - 100, y - 50)) << "index " << i;
    }

    int32_t x = 7, y = 8;
    shape.GetPoint(x, y, Jet(100, 50, 0, 0));  // an empty jet writes nothing
    EXPECT_EQ(std::make_pair(7, 8), std::make_pair(x, y));

    shape.SetTune({20, 0, 0, 90, 0, 0});  // start angle: the last emitted sits there
    shape.GetPoint(x, y, Jet(0, 0, 3, 0));
    EXPECT_EQ(std::make_pair(0, 20), std::make_pair(x, y));
    EXPECT_EQ(1, shape.ShapeCount());
    shape.SetTune({20, 0, 5, -90, 0, 0});  // a negative start angle counts as 0
    shape.GetPoint(x, y, Jet(0, 0, 3, 0));
    EXPECT_EQ(std::make_pair(20, 0), std::make_pair(x, y));

    GCircleJetShape point;  // no tune: radius 0, spread 0
    point.GetPoint(x, y, Jet(-3, 44, 5, 2));
    EXPECT_EQ(std::make_pair(-3, 44), std::make_pair(x, y));
}

TEST(ParticleCircle, JitterStaysInItsDisc) {
    GCircleJetShape shape;
    shape.SeedJitter(99);
    shape.SetTune({0, 10, 1, 0, 0, 0});  // spread 10: jitter radius 5
    std::set<std::pair<int32_t, int32_t>> seen;
    for (int i = 0; i < 200; ++i) {
        int32_t x = 0, y = 0;
        shape.GetPoint(x, y, Jet(0, 0, 1, 0));
        EXPECT_LE(x * x + y * y, 25);
        seen.insert({x, y});
    }
    EXPECT_GT(seen.size(), 20u);

    // Radii the 16-bit generator cannot span, or negative ones, end at once.
    for (int32_t r : {-5, 0, 16384, 32767, 32768, 40000, INT_MAX}) {
        int32_t x = 1, y = 1;
        shape.Jitter(x, y, r);
        const int64_t limit = r <= 0 ? 0 : int64_t(GCircleJetShape::kMaxJitter) * GCircleJetShape::kMaxJitter;
        EXPECT_LE(int64_t(x) * x + int64_t(y) * y, limit) << r;
    }
}

TEST(ParticleBag, DrawsEachPointOnceBeforeAnyAgain) {
    GPointBag bag;
    int32_t x = 0, y = 0;
    bag.Draw(x, y);
    EXPECT_EQ(std::make_pair(-1, -1), std::make_pair(x, y));

    bag.Seed(0);
    bag.Add(1, 2);
    bag.Add(3, 4);
    bag.Add(5, 6);
    for (int round = 0; round < 5; ++round) {
        std::set<std::pair<int32_t, int32_t>> drawn;
        for (int i = 0; i < 3; ++i) {
            bag.Draw(x, y);
            drawn.insert({x, y});
        }
        EXPECT_EQ((std::set<std::pair<int32_t, int32_t>>{{1, 2}, {3, 4}, {5, 6}}), drawn) << "round " << round;
    }

    // A bag bigger than one 16-bit draw still draws only its own points.
    GPointBag big;
    for (int32_t i = 0; i < 40000; ++i) big.Add(i, -i);
    std::set<int32_t> drawn;
    for (int i = 0; i < 200; ++i) {
        big.Draw(x, y);
        ASSERT_TRUE(x >= 0 && x < 40000 && y == -x);
        drawn.insert(x);
    }
    EXPECT_EQ(200u, drawn.size());
}

TEST(ParticleCircle, ShapePointsReplaceTheCircle) {
    GCircleJetShape shape;
    shape.SetTune({50, 0, 1, 0, 0, 0});
    shape.Bag().Add(-4, 9);
    int32_t x = 0, y = 0;
    shape.GetPoint(x, y, Jet(100, 200, 3, 2));
    EXPECT_EQ(std::make_pair(96, 209), std::make_pair(x, y));
}

uint32_t Primary(int i) {
    const int bits = i + 1;
    return (bits & 1 ? 0xFEu : 0) | (bits & 2 ? 0xFE00u : 0) | (bits & 4 ? 0xFE0000u : 0);
}

void ExpectRamp(const uint32_t* ramp, void (*build)(uint32_t, uint32_t*), uint32_t colour) {
    ASSERT_NE(nullptr, ramp);
    uint32_t expected[256] = {};
    build(colour, expected);
    for (int k = 0; k < 256; ++k) ASSERT_EQ(expected[k], ramp[k]) << "entry " << k;
}

TEST(ParticleRamps, ShortLivesStepThroughTheRamps) {
    GMonochromeRamps ramps;
    ramps.SetTune(0, 0, 0, 0);
    const int expected[] = {0, 1, 3, 5};  // ages 0 to 3 of a 4-frame life
    for (uint32_t age = 0; age < 4; ++age)
        ExpectRamp(ramps.GetRamp(age, 4), BuildColorRampToWhite, Primary(expected[age]));
    ExpectRamp(ramps.GetRamp(0, 8), BuildColorRampToWhite, Primary(7));  // 8 frames or more: the last ramp
    ExpectRamp(ramps.GetRamp(9, 4), BuildColorRampToWhite, Primary(7));
    EXPECT_EQ(0u, ramps.GetRamp(0, 4)[255]);
    EXPECT_EQ(nullptr, ramps.GetRamp(0, 0));
}

TEST(ParticleRamps, SingleColourRampsRunThroughTheColour) {
    GMonochromeRamps defaults;
    EXPECT_TRUE(defaults.SingleColour());
    ExpectRamp(defaults.GetRamp(2, 5), BuildColorRampThroughColor, 0x0A0B0C);

    GMonochromeRamps ramps;
    ramps.SetTune(256 + 0x40, -245, 0x80, 257);  // each value modulo 256
    EXPECT_TRUE(ramps.SingleColour());
    for (uint32_t age = 0; age < 7; ++age) ExpectRamp(ramps.GetRamp(age, 7), BuildColorRampThroughColor, 0x400B80);
    EXPECT_EQ(0u, ramps.GetRamp(1, 2)[255]);
}

TEST(ParticleAnimation, PicksFramesInItsRange) {
    GParticleAnimation plain;
    plain.Set(10, 4, 1, 2, 15);
    EXPECT_EQ(12, plain.FrameFor(0, 1));
    EXPECT_EQ(15, plain.FrameFor(3, 4));  // no random range: the frame follows a of b
    EXPECT_EQ(12, plain.FrameFor(4, 4));

    GParticleAnimation random;
    random.Seed(5);
    random.Set(10, 4, 3, 2, 3);
    EXPECT_EQ(12, random.FrameFor(0, 1));  // nothing picked yet
    std::set<int32_t> frames;
    for (int i = 0; i < 100; ++i) {
        random.PickRandom();
        frames.insert(random.FrameFor(0, 1));
    }
    EXPECT_EQ((std::set<int32_t>{12, 13, 14}), frames);

    GParticleAnimation huge;
    huge.Set(0, 1, INT_MAX, 0, 3);
    EXPECT_EQ(GParticleAnimation::kMaxRandomTop, huge.RandomTop());
    for (int i = 0; i < 100; ++i) {
        huge.PickRandom();
        ASSERT_GE(huge.Pick(), 0);
    }
    huge.Set(0, 1, -7, 0, 3);
    EXPECT_EQ(0, huge.RandomTop());
}

}  // namespace
