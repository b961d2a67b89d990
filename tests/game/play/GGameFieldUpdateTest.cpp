#include <gtest/gtest.h>

#include "game/play/GBall.h"
#include "game/play/GBallChain.h"
#include "game/play/GGameField.h"
#include "game/play/GFieldHost.h"
#include "game/play/GLevelList.h"
#include "game/play/GParticleEffect.h"
#include "game/play/GParticleSystem.h"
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

// On a screen on top a level starts once the sparkles of its jewels have
// played; a jewel the game data does not know adds none.
TEST_F(UpdateTest, TheStartWaitsForTheSparklesOfTheLevelsJewels) {
    WithEffects({30});
    struct Host : GFieldHost {
        bool IsOnTop() const override { return true; }
        bool FindJewelryEffect(const GString& name, int& effect, int& x, int& y) const override {
            if (name != GString("ring")) return false;
            effect = 30, x = 400, y = 260;
            return true;
        }
    } host;
    GLevelEntry entry;
    entry.jewelry.Add(GString("ring"));
    entry.jewelry.Add(GString("unknown"));
    Start("");
    field.SetHost(&host);
    ASSERT_TRUE(field.SetupLevel(&entry));
    ASSERT_EQ(field.GetState(), GGameField::kStateSetUp);
    int frames = 0;
    for (; frames < 100 && field.GetState() == GGameField::kStateSetUp; ++frames) field.Update();
    EXPECT_GT(frames, 25);
    EXPECT_LT(frames, 40);
    field.SetHost(nullptr);
}

// A level set up under another dialog plays its start once the screen
// comes on top, and its jewels sparkle once: the field makes the sparkles
// then, unless the screen, uncovered for the first time, made them first.
TEST_F(UpdateTest, ALevelSetUpUnderADialogSparklesOnceWhenTheScreenComesOnTop) {
    WithEffects({30});
    struct Host : GFieldHost {
        bool onTop = false;
        bool IsOnTop() const override { return onTop; }
        bool FindJewelryEffect(const GString&, int& effect, int& x, int& y) const override {
            effect = 30, x = 400, y = 260;
            return true;
        }
    } host;
    const auto sparkles = [&] {
        int count = 0;
        for (int i = 0; i < particles->EffectCount(); ++i) {
            const GParticleEffect* effect = particles->Effect(i);
            count += effect->IsEmitting() && effect->X() == 400 && effect->Y() == 260;
        }
        return count;
    };
    GLevelEntry entry;
    entry.jewelry.Add(GString("ring"));
    Start("");
    field.SetHost(&host);
    for (bool screenMadeThem : {false, true}) {
        SCOPED_TRACE(screenMadeThem ? "the screen made them" : "the field makes them");
        host.onTop = false;
        ASSERT_TRUE(field.SetupLevel(&entry));
        EXPECT_EQ(sparkles(), 0);
        if (screenMadeThem) field.CreateJewelryEffects();
        host.onTop = true;
        field.Update();
        EXPECT_EQ(sparkles(), 1);
        int frames = 0;
        for (; frames < 100 && field.GetState() == GGameField::kStateSetUp; ++frames) field.Update();
        EXPECT_GT(frames, 25);
        EXPECT_LT(frames, 40);
    }
    field.SetHost(nullptr);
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

namespace {

class ShineTest : public UpdateTest {
protected:
    // Balls of the colours queued and shown; the chain speed normal.
    void Shown(std::initializer_list<int> colours, int path = 0, int bonus = 0) {
        Queue(colours, path, bonus);
        for (GBall* b = chain(path).Tail(); b; b = b->next) b->SetVisible(1);
    }
    // The blick's frame above the base, -1 while hidden.
    int Blick(const GBall* b) const {
        const GPoolSprite* s = b->Sprite(GBall::kBlick);
        return s->visible ? s->BitmapIndex() - b->BlickBase() : -1;
    }
};

TEST_F(ShineTest, AShineShowsFourFramesThenHides) {
    Start("");
    Shown({0});
    GBall* ball = chain().Head();
    // The only ball is drawn every frame; it starts again once it is over.
    const int frames[] = {-1, 1, 2, 1, 0, -1, 1, 2};
    for (int expected : frames) {
        field.StepShine();
        EXPECT_EQ(Blick(ball), expected);
    }
}

TEST_F(ShineTest, TheDrawWalksTheChainsFromTailToHead) {
    Start("", Field({Path({100, 500, 100}), Path({100, 500, 100}, 400, 1)}));
    Shown({0, 1, 2});
    Shown({1, 2}, 1);
    std::vector<GBall*> order;
    for (int p = 0; p < 2; ++p)
        for (GBall* b = chain(p).Tail(); b; b = b->next) order.push_back(b);
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        for (GBall* b : order) b->shine = 0;
        field.SeedRandom(seed);
        GRandom draw(seed);
        const int k = draw.NextBelow(5);
        field.StepShine();
        for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i]->ShineRunning(), int(i) == k);
    }
}

TEST_F(ShineTest, SomeBallsAndFramesNeverShine) {
    // The only ball of the field is always the one drawn.
    const struct {
        const char* name;
        int colour, bonus;
        bool visible, stopped, shines;
    } cases[] = {
        {"plain", 0, 0, true, false, true},
        {"bonus ball", 0, GGameField::kBonusWild, true, false, false},
        {"type without blick", 3, 0, true, false, false},
        {"hidden", 0, 0, false, false, false},
        {"chains stopped", 0, 0, true, true, false},
    };
    Start("");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shown({c.colour}, 0, c.bonus);
        GBall* ball = chain().Head();
        ball->SetVisible(c.visible);
        if (c.stopped) field.SetSpeedMode(GGameField::kModeStop);
        field.StepShine();
        EXPECT_EQ(ball->ShineRunning(), c.shines);
        chain().RemoveFront();
        field.Colours().RemoveBall(ball->colour, ball->bonus);
        world.factory.ReleaseBall(ball);
    }
}

TEST_F(ShineTest, NoDrawWithoutBallsOrWhileTheChainsStand) {
    // Neither frame takes a number from the field's generator: the first
    // ball then gets the generator's first draw.
    Start("", Field({Path({100, 500, 100})}));
    field.SeedRandom(1);
    field.StepShine();
    Shown({0, 0, 0, 0, 0, 0, 0});
    field.SetSpeedMode(GGameField::kModeStop);
    field.StepShine();
    field.SetSpeedMode(GGameField::kModeNormal);
    field.StepShine();
    GRandom draw(1);
    int i = 0;
    const int k = draw.NextBelow(7);
    for (GBall* b = chain().Tail(); b; b = b->next, ++i) EXPECT_EQ(b->ShineRunning(), i == k);
}

}  // namespace
