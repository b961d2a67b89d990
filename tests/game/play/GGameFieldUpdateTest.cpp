#include <gtest/gtest.h>

#include "game/play/GBall.h"
#include "game/play/GBallChain.h"
#include "game/play/GGameField.h"
#include "game/play/RulesTestSupport.h"

namespace {

using RulesTest::Field;
using RulesTest::Path;

class UpdateTest : public RulesTest::Fixture {};

TEST_F(UpdateTest, LevelTimeCountsFramesOfASecondOrLess) {
    Start("");
    const struct {
        uint32_t now;
        int time;
    } frames[] = {{5000, 0}, {6000, 1000}, {7001, 1000}, {7031, 1030}};
    for (const auto& f : frames) {
        platform.now = f.now;
        field.Update();
        EXPECT_EQ(field.LevelTime(), f.time) << f.now;
    }
}

TEST_F(UpdateTest, StartWithoutEffectsPlaysOnTheFirstUpdate) {
    Start(R"(<add probability="100" colors="0" beg_balls_count="5" end_balls_count="5"/>)");
    EXPECT_EQ(field.GetState(), GGameField::kStateSetUp);
    field.Update();
    // Played at once, the start ramp under way (a level without
    // indicators is won in the same frame).
    EXPECT_NE(field.GetState(), GGameField::kStateSetUp);
    EXPECT_EQ(field.SpeedMode(), GGameField::kModeStartRamp);
    EXPECT_EQ(field.PortionsEmitted(), 1);
    EXPECT_EQ(chain().CountBalls(), 5);
}

TEST_F(UpdateTest, AWonLevelExplodesOneHeadPerChainEverySecondFrame) {
    Start("", Field({Path({100, 500, 100}), Path({100, 500, 100}, 400, 1)}));
    Queue({0, 1, 2, 3});
    Queue({0, 1, 2, 3}, 1);
    field.SetState(GGameField::kStateWon);
    const int left[] = {4, 4, 3, 3, 2, 2, 1};
    for (int expected : left) {
        field.Update();
        EXPECT_EQ(chain(0).CountBalls(), expected);
        EXPECT_EQ(chain(1).CountBalls(), expected);
    }
    EXPECT_EQ(handler.count["BallsExploded"], 3);
    EXPECT_EQ(field.GetState(), GGameField::kStateWon);
}

TEST_F(UpdateTest, ALossInTheFrameOfTheWinWins) {
    // No indicator: the targets are complete at once. A head on the hole's
    // segment falls and overflows the hole in the same frame.
    Start("");
    Queue({0, 1});
    chain().Push(&world.factory, chain().Tail(), 520);
    field.SetState(GGameField::kStatePlaying);
    field.Update();
    EXPECT_EQ(handler.count["BallFell"], 1);
    EXPECT_EQ(field.GetState(), GGameField::kStateLost);
    EXPECT_EQ(handler.count["FastBalls"], 1);
    EXPECT_EQ(handler.count["TargetsComplete"], 0);
    // The chains rush into the hole; once the field is empty and quiet the
    // level is lost.
    for (int i = 0; i < 200 && field.GetState() == GGameField::kStateLost; ++i) field.Update();
    EXPECT_EQ(field.GetState(), GGameField::kStateLostDone);
    EXPECT_EQ(handler.count["LevelLost"], 1);
}

TEST_F(UpdateTest, AWonLevelClosesAfterItsCountdown) {
    Start(R"(<add probability="100" colors="0" portions_balls="0"/>)");
    field.SetState(GGameField::kStatePlaying);
    field.Update();
    EXPECT_EQ(handler.count["TargetsComplete"], 1);
    EXPECT_EQ(field.GetState(), GGameField::kStateClosing);
    for (int i = 1; i < 39; ++i) {
        field.Update();
        ASSERT_EQ(field.GetState(), GGameField::kStateClosing) << i;
    }
    field.Update();
    EXPECT_EQ(field.GetState(), GGameField::kStateWonDone);
    EXPECT_EQ(handler.count["LevelWon"], 1);
}

}  // namespace
