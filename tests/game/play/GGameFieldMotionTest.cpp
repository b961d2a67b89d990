#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/play/GBall.h"
#include "game/play/GBallChain.h"
#include "game/play/GGameField.h"
#include "game/play/RulesTestSupport.h"

namespace {

using RulesTest::Field;
using RulesTest::Path;

class MotionTest : public RulesTest::Fixture {
protected:
    // Queues n balls of colour 0 behind the chain's tail.
    void Queue(int n, int path = 0) {
        for (int i = 0; i < n; ++i) Fixture::Queue({0}, path);
    }
    // Takes every ball off the chains and the field.
    void Empty() {
        for (int i = 0; i < field.PathCount(); ++i)
            while (GBall* b = chain(i).RemoveFront()) {
                field.Colours().RemoveBall(b->colour, b->bonus);
                world.factory.ReleaseBall(b);
            }
    }
    // Plays in the normal mode at the given speed, ramps over.
    void Play(float speed) {
        field.SetState(GGameField::kStatePlaying);
        field.SetSpeedMode(GGameField::kModeNormal);
        field.SetChainSpeed(speed, 1000);
    }
};

TEST_F(MotionTest, GapClosesByNothingOnItsFirstFrameThenQuadratically) {
    Start(R"(<speed direct_speed="2" end_reverse_speed="10" reverse_time="2"/>)");
    Queue(3);
    GBall* middle = chain().Tail()->next;
    chain().Unlink(middle);
    world.factory.ReleaseBall(middle);
    Play(0);
    // 30 pixels of gap; the speed goes 0, 2, 2 + 8 / 4, then the limit 10.
    const float gaps[] = {30, 28, 24, 14, 4, 0};
    for (float expected : gaps) {
        field.MoveChains();
        const std::vector<float> d = Distances();
        ASSERT_EQ(d.size(), 2u);
        EXPECT_FLOAT_EQ(d[1] - d[0] - 30, expected);
    }
    // Closed: the gap speed starts from nothing again.
    field.MoveChains();
    EXPECT_EQ(field.GapSpeed(), 0);
}

TEST_F(MotionTest, SlowStopAndReversePhases) {
    Start(R"(<speed direct_speed="2"/><bonuses time="100">
        <slow probability="1" begin_time="3" continue_time="5" end_time="2" speed="0.5"/>
        <stop probability="1" begin_time="2" continue_time="4" end_time="2"/>
        <reverse probability="1" begin_time="2" continue_time="4" end_time="2" speed="1"/></bonuses>)");
    Queue(3);
    chain().Push(&world.factory, chain().Tail(), 100);  // heads off the first segment
    Play(2);

    // Ease in over the begin time, then hold at the slow speed.
    field.SetSpeedMode(GGameField::kModeSlow);
    field.StepSpeedModes();
    EXPECT_FLOAT_EQ(field.ChainSpeed(), 1.25f);
    field.StepSpeedModes();
    EXPECT_FLOAT_EQ(field.ChainSpeed(), 0.5f);
    field.StepSpeedModes();
    EXPECT_EQ(field.SpeedPhase(), GGameField::kPhaseHold);

    // A slow caught during the hold lengthens it by the continue time.
    field.StepSpeedModes();
    EXPECT_EQ(field.ContinueCounter(), 4);
    field.SetSpeedMode(GGameField::kModeSlow);
    EXPECT_EQ(field.ContinueCounter(), 9);
    for (int i = 0; i < 9; ++i) field.StepSpeedModes();
    EXPECT_EQ(field.SpeedPhase(), GGameField::kPhaseEaseOut);

    // Caught during the ease-out it starts again from its ease-in.
    field.StepSpeedModes();
    EXPECT_FLOAT_EQ(field.ChainSpeed(), 0.5f + 1.5f);
    field.SetSpeedMode(GGameField::kModeSlow);
    EXPECT_EQ(field.SpeedPhase(), GGameField::kPhaseEaseIn);
    EXPECT_EQ(field.ContinueCounter(), 5);

    // A stop overrides the slow, a reverse the stop; the chains are told
    // once that they roll back.
    field.SetSpeedMode(GGameField::kModeStop);
    EXPECT_EQ(field.SpeedMode(), GGameField::kModeStop);
    field.SetSpeedMode(GGameField::kModeReverse);
    field.SetSpeedMode(GGameField::kModeReverse);
    EXPECT_EQ(field.SpeedMode(), GGameField::kModeReverse);
    EXPECT_EQ(handler.count["ChainsBack"], 1);
    EXPECT_EQ(field.ContinueCounter(), 8);
    field.StepSpeedModes();
    field.StepSpeedModes();
    EXPECT_FLOAT_EQ(field.ChainSpeed(), -1);
    EXPECT_EQ(field.SpeedPhase(), GGameField::kPhaseHold);

    // The reverse eases out as soon as every head is back on its first
    // segment, and the mode ends at the normal speed with no entry ramp.
    chain().Pull(&world.factory, chain().Tail(), 100);
    field.StepSpeedModes();
    EXPECT_EQ(field.SpeedPhase(), GGameField::kPhaseEaseOut);
    field.StepSpeedModes();
    EXPECT_EQ(field.SpeedMode(), GGameField::kModeNormal);
    EXPECT_EQ(field.ChainSpeed(), 2);
    EXPECT_GT(field.RampTime(), 5);
}

TEST_F(MotionTest, RampsOfNoLengthAreOverAtOnce) {
    Start(R"(<speed direct_speed="3" beg_direct_time="0" new_direct_time="0"/>)");
    Queue(1);
    chain().Pull(&world.factory, chain().Tail(), 60);
    field.SetState(GGameField::kStatePlaying);
    field.SetSpeedMode(GGameField::kModeStartRamp);
    field.SetChainSpeed(20, 0);
    field.StepSpeedModes();
    EXPECT_EQ(field.SpeedMode(), GGameField::kModeNormal);
    EXPECT_EQ(field.ChainSpeed(), 3);
    // A fast entry with an entry ramp of no length starts at a finite speed
    // and the ramp ends on the next step.
    field.CheckFastEntry();
    EXPECT_EQ(field.Rush(), 1);
    EXPECT_TRUE(std::isfinite(field.ChainSpeed()));
    field.StepSpeedModes();
    EXPECT_EQ(field.ChainSpeed(), 3);
}

TEST_F(MotionTest, StartRampIsQuadratic) {
    Start(R"(<speed direct_speed="2" beg_direct_speed="10" beg_direct_time="4"/>)");
    field.SetState(GGameField::kStatePlaying);
    field.SetSpeedMode(GGameField::kModeStartRamp);
    field.SetChainSpeed(10, 0);
    const float speeds[] = {10, 9.5f, 8, 2};
    for (float v : speeds) {
        field.StepSpeedModes();
        EXPECT_FLOAT_EQ(field.ChainSpeed(), v);
    }
    EXPECT_EQ(field.SpeedMode(), GGameField::kModeNormal);
}

TEST_F(MotionTest, FinalSpeedReadsTheLastChainsSegmentBeforeTheHole) {
    // The last chain's second-to-last segment is 400 long: the slow-down
    // runs from 100 (400 - 300) to 300 (400 - 100).
    const char* speed = R"(<speed direct_speed="4" final_speed="1" beg_final_point="300" end_final_point="100"/>)";
    Start(speed, Field({Path({100, 900, 100}), Path({100, 400, 100}, 400, 1)}));
    Queue(1, 0);
    Queue(1, 1);
    chain(0).Push(&world.factory, chain(0).Tail(), 800);  // the first chain's head does not count
    const struct {
        float head, speed;
    } cases[] = {{90, 4}, {100, 4}, {200, 2.5f}, {350, 1}};
    for (const auto& c : cases) {
        GBall* b = chain(1).Head();
        chain(1).Push(&world.factory, b, c.head - b->distance);
        field.ApplyFinalSpeed();
        EXPECT_FLOAT_EQ(field.ChainSpeed(), c.speed) << c.head;
    }
    // A chain without balls gives no head, but its path still gives the
    // length.
    Empty();
    Queue(1, 0);
    field.ApplyFinalSpeed();
    EXPECT_FLOAT_EQ(field.ChainSpeed(), 4);
    chain(0).Push(&world.factory, chain(0).Tail(), 115);
    field.ApplyFinalSpeed();
    EXPECT_FLOAT_EQ(field.ChainSpeed(), 2.5f);
}

TEST_F(MotionTest, EqualFinalPointsKeepTheSpeedBeforeThem) {
    Start(R"(<speed direct_speed="4" final_speed="1" beg_final_point="200" end_final_point="200"/>)",
          Field({Path({100, 400, 100})}));
    Queue(1);
    const struct {
        float head, speed;
    } cases[] = {{150, 4}, {200, 4}, {201, 1}};
    for (const auto& c : cases) {
        chain().Push(&world.factory, chain().Head(), c.head - chain().Head()->distance);
        field.ApplyFinalSpeed();
        EXPECT_EQ(field.ChainSpeed(), c.speed) << c.head;
    }
}

// The number of stepped portions is the whole part of the count span over
// the step: 5 to 10 by 2 steps twice, then every portion has 10 balls.
struct PortionCase {
    const char* add;
    std::vector<int> sizes;
};

class PortionTest : public MotionTest, public ::testing::WithParamInterface<PortionCase> {};

TEST_P(PortionTest, SizesStepByWholeSteps) {
    const PortionCase& c = GetParam();
    Start(std::string("<add probability=\"100\" colors=\"0\" ") + c.add + "/>");
    field.SetState(GGameField::kStatePlaying);
    for (int expected : c.sizes) {
        field.EmitBalls();  // an empty field emits at once
        EXPECT_EQ(chain().CountBalls(), expected);
        EXPECT_EQ(field.Colours().BallsOnField(), expected);
        Empty();
    }
    EXPECT_EQ(field.PortionsEmitted(), int(c.sizes.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Counts, PortionTest,
    ::testing::Values(PortionCase{"", {12, 12, 12}},
                      PortionCase{R"(beg_balls_count="5" end_balls_count="10" step_balls_count="2")", {5, 7, 10, 10}},
                      PortionCase{R"(beg_balls_count="10" end_balls_count="4" step_balls_count="-3")", {10, 7, 4, 4}},
                      PortionCase{R"(beg_balls_count="6" end_balls_count="9" step_balls_count="0")", {9, 9}}));

TEST_F(MotionTest, EmissionWaitsForItsTimeAndForRoomBehindTheTails) {
    Start(R"(<add probability="100" colors="0" beg_time="100" end_time="40" step_time_count="3"
          beg_balls_count="1" end_balls_count="1" dist="50" portions_balls="3"/>)");
    field.SetState(GGameField::kStatePlaying);
    // The waits go from beg_time towards end_time by whole steps of 20.
    field.EmitBalls();
    EXPECT_EQ(field.EmissionTimer(), 100);
    EXPECT_EQ(handler.count["BallsAppear"], 1);
    for (int i = 0; i < 100; ++i) field.EmitBalls();
    EXPECT_EQ(field.EmissionTimer(), 0);
    EXPECT_EQ(field.PortionsEmitted(), 1);  // the tail is still at 85
    chain().Push(&world.factory, chain().Tail(), 65);
    field.EmitBalls();
    EXPECT_EQ(field.PortionsEmitted(), 1);  // 150 is not past 100 + 50
    chain().Push(&world.factory, chain().Tail(), 1);
    field.EmitBalls();
    EXPECT_EQ(field.PortionsEmitted(), 2);
    EXPECT_EQ(field.EmissionTimer(), 80);
    EXPECT_EQ(chain().CountBalls(), 2);
    // After the level's portions nothing more comes.
    Empty();
    field.EmitBalls();
    EXPECT_EQ(field.EmissionTimer(), 60);
    Empty();
    field.EmitBalls();
    EXPECT_EQ(chain().CountBalls(), 0);
    EXPECT_EQ(field.PortionsEmitted(), 3);
}

TEST_F(MotionTest, StopAndReverseHoldEmissionUntilTheFieldIsEmpty) {
    Start(R"(<bonuses time="100"><stop probability="1"/></bonuses>)");
    Queue(2);
    Play(2);
    field.SetSpeedMode(GGameField::kModeStop);
    field.EmitBalls();
    EXPECT_EQ(field.PortionsEmitted(), 0);
    // An empty field ends the stop at once and emits in the same frame.
    Empty();
    field.EmitBalls();
    EXPECT_EQ(field.SpeedMode(), GGameField::kModeNormal);
    EXPECT_EQ(field.PortionsEmitted(), 1);
    EXPECT_EQ(chain().CountBalls(), 12);
}

TEST_F(MotionTest, FastEntryArmsOnceWhileTheChainIsFarFromItsSegmentEnd) {
    Start(R"(<speed new_direct_speed="20" new_direct_time="5"/>)", Field({Path({400, 500, 100})}));
    Queue(1);
    chain().Pull(&world.factory, chain().Tail(), 365);  // the tail at 20
    Play(2);
    field.CheckFastEntry();
    // 380 pixels of room: the entry ramp starts at 20 + 3 x 380 / 10.
    EXPECT_EQ(field.Rush(), 1);
    EXPECT_FLOAT_EQ(field.ChainSpeed(), 134);
    EXPECT_EQ(field.RampTime(), 0);
    field.SetChainSpeed(7, 3);
    field.CheckFastEntry();
    EXPECT_EQ(field.ChainSpeed(), 7);  // armed already
    // Packed balls that reach within four radii of the end disarm it.
    chain().Push(&world.factory, chain().Tail(), 330);
    field.CheckFastEntry();
    EXPECT_EQ(field.Rush(), 0);
}

}  // namespace
