#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/GRandom.h"
#include "game/play/GBall.h"
#include "game/play/GBallChain.h"
#include "game/play/GGameField.h"
#include "game/play/GGameSpritePool.h"
#include "game/play/GLevelData.h"
#include "game/play/RulesTestSupport.h"

namespace {

using RulesTest::Field;
using RulesTest::Path;

// Ball types for colours 0 to 6: the last is the predator's.
const char* const kBallsXml = R"(<balls speed_coeff="1">
  <ball color="0" frames="0,1,2,3" dir0_label="BALL" dir1_label="BALL" dir2_label="BALL"/>
  <ball color="1" frames="0,1,2,3" dir0_label="BALL" dir1_label="BALL" dir2_label="BALL"/>
  <ball color="2" frames="0,1,2,3" dir0_label="BALL" dir1_label="BALL" dir2_label="BALL"/>
  <ball color="3" frames="0,1,2,3" dir0_label="BALL" dir1_label="BALL" dir2_label="BALL"/>
  <ball color="4" frames="0,1,2,3" dir0_label="BALL" dir1_label="BALL" dir2_label="BALL"/>
  <ball color="5" frames="0,1,2,3" dir0_label="BALL" dir1_label="BALL" dir2_label="BALL"/>
  <ball color="6" frames="0,1,2,3" dir0_label="BALL" dir1_label="BALL" dir2_label="BALL"/>
  <nrot_balls><ball color="0" label="STILL"/></nrot_balls>
</balls>)";

class BonusTest : public RulesTest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        std::ofstream("bonus_balls.xml") << kBallsXml;
        ASSERT_TRUE(world.factory.LoadFrom("bonus_balls.xml", world.store.get(), world.pool.get()));
        star = world.Add("SkyStar");
    }
    // A particle system with a plain effect for every bonus effect.
    void WithParticles() { WithEffects({0, 2, 4, 14, 22, 24}); }
    // Plays the level in the normal speed mode.
    void Play(const std::string& easy, const GFieldFile& file = Field({Path({100, 500, 100})})) {
        Start(easy, file);
        field.SetState(GGameField::kStatePlaying);
        field.SetSpeedMode(GGameField::kModeNormal);
    }
    // Queues the balls and pushes the whole chain forward by the amount.
    void Lay(std::initializer_list<int> colours, float push, int path = 0) {
        Queue(colours, path);
        chain(path).Push(&world.factory, chain(path).Tail(), push);
    }
    std::vector<int> Bonuses(int path = 0) {
        std::vector<int> b;
        for (const GBall* ball = chain(path).Tail(); ball; ball = ball->next) b.push_back(ball->bonus);
        return b;
    }
    // The instances of an effect id that emit.
    int Emitting(int id) {
        int n = 0;
        for (int i = 0; i < particles->EffectCount(); ++i) {
            const GParticleEffect* e = particles->Effect(i);
            n += e->Desc() == particles->Library().GetDesc(id) && e->IsEmitting();
        }
        return n;
    }
    int star = -1;
};

TEST_F(BonusTest, WithoutAnEnabledTypeNoTimerRunsAndNoLifeCountsDown) {
    Play(R"(<bonuses time="2"><slow probability="0"/></bonuses>)");
    Lay({0, 0, 0}, 200);
    chain().Head()->SetBonus(kBonusSlow);
    chain().Head()->bonusLife = 3;
    for (int i = 0; i < 5; ++i) field.AssignBonuses();
    EXPECT_EQ(field.BonusTimer(), 0);
    EXPECT_EQ(Bonuses(), (std::vector<int>{0, 0, kBonusSlow}));
    EXPECT_EQ(chain().Head()->bonusLife, 3);
}

TEST_F(BonusTest, BallsOnTheFirstSegmentGetNoBonusAndThePeriodStartsAgain) {
    Play(R"(<bonuses time="3"><slow probability="1" time="50"/></bonuses>)");
    Queue({0, 0, 0});  // every ball on the first segment
    for (int i = 1; i <= 3; ++i) {
        field.AssignBonuses();
        EXPECT_EQ(field.BonusTimer(), i % 3);
    }
    EXPECT_EQ(Bonuses(), (std::vector<int>{0, 0, 0}));
    // Only the head leaves the first segment: the next period gives it the
    // bonus for the row's time.
    chain().Push(&world.factory, chain().Head(), 30);
    for (int i = 0; i < 3; ++i) field.AssignBonuses();
    EXPECT_EQ(Bonuses(), (std::vector<int>{0, 0, kBonusSlow}));
    EXPECT_EQ(chain().Head()->bonusLife, 49);  // its first frame counted
    // Outside play nothing runs.
    field.SetState(GGameField::kStateWon);
    field.AssignBonuses();
    EXPECT_EQ(chain().Head()->bonusLife, 49);
}

TEST_F(BonusTest, TheBallAndTheTypeFollowTheDrawsInOrder) {
    // Cumulative probabilities: slow 2, color 3, arc 9 of a total 10.
    Play(R"(<bonuses time="1"><slow probability="3" time="7"/><color probability="1" time="8"/>
        <arc probability="6" time="9"/></bonuses>)",
         Field({Path({100, 500, 100}), Path({100, 500, 100}, 400, 1)}));
    Lay({0, 1, 2, 3}, 200, 0);
    Lay({1, 2, 3}, 150, 1);
    const int types[] = {kBonusSlow, kBonusColor, kBonusArc};
    const int cumulative[] = {2, 3, 9};
    for (uint32_t seed : {1u, 2u, 3u, 99u, 12345u}) {
        // The balls that already carry a bonus are not eligible.
        std::vector<GBall*> eligible;
        for (int p = 0; p < 2; ++p)
            for (GBall* b = chain(p).Tail(); b; b = b->next)
                if (b->bonus == 0) eligible.push_back(b);
        if (eligible.empty()) break;
        GRandom draws(seed);
        GBall* expected = eligible[size_t(draws.NextIndex(int(eligible.size())))];
        const int c = draws.NextIndex(10);
        int type = 0;
        for (int t = 0; t < 3 && !type; ++t)
            if (cumulative[t] >= c) type = types[t];
        field.SeedRandom(seed);
        field.AssignBonuses();
        EXPECT_EQ(expected->bonus, type) << seed;
        EXPECT_EQ(expected->bonusLife, level.GetBonusInfo(type)->time - 1) << seed;  // counted down once
    }
}

TEST_F(BonusTest, ASingleEligibleBallAndASingleTypeStillTakeTheirDraws) {
    Play(R"(<bonuses time="1"><slow probability="1" time="50"/></bonuses>)");
    Lay({0}, 200);
    field.SeedRandom(5);
    field.AssignBonuses();
    ASSERT_EQ(Bonuses(), (std::vector<int>{kBonusSlow}));
    // The next assignment follows the ball's and the type's draws.
    Lay({1, 2, 3, 4}, 200);
    GRandom draws(5);
    draws.Next(), draws.Next();
    std::vector<int> expected = {0, 0, 0, 0, kBonusSlow};
    expected[size_t(draws.NextIndex(4))] = kBonusSlow;
    field.AssignBonuses();
    EXPECT_EQ(Bonuses(), expected);
}

TEST_F(BonusTest, ABonusRunsOutButAWildBallKeepsItsAndOverlaysTurnEveryThirdFrame) {
    Play(R"(<bonuses time="1000"><slow probability="1"/></bonuses>)");
    Lay({0, 1}, 200);
    GBall* slow = chain().Head();
    GBall* wild = chain().Tail();
    slow->SetBonus(kBonusSlow);
    slow->bonusLife = 7;
    wild->SetBonus(GGameField::kBonusWild);
    const int base = slow->BonusFrameBase();
    const int frames[] = {0, 0, 1, 1, 1, 2};  // after calls 1 to 6
    for (int expected : frames) {
        field.AssignBonuses();
        EXPECT_EQ(slow->Sprite(GBall::kOverlay)->BitmapIndex(), base + expected);
    }
    field.AssignBonuses();
    EXPECT_EQ(slow->bonus, 0);
    EXPECT_EQ(slow->bonusLife, 0);
    EXPECT_EQ(slow->Sprite(GBall::kOverlay), nullptr);
    for (int i = 0; i < 100; ++i) field.AssignBonuses();
    EXPECT_EQ(wild->bonus, GGameField::kBonusWild);
}

TEST_F(BonusTest, SpeedBonusesActOnlyOverWeakerModes) {
    Play(R"(<bonuses time="1000"><slow probability="1"/><stop probability="1"/><reverse probability="1"/></bonuses>)");
    Lay({0, 0, 0}, 200);
    using G = GGameField;
    const struct {
        int mode;
        void (G::*start)();
        int after;
    } cases[] = {
        {G::kModeNormal, &G::StartSlow, G::kModeSlow},       {G::kModeSlow, &G::StartSlow, G::kModeSlow},
        {G::kModeStop, &G::StartSlow, G::kModeStop},         {G::kModeReverse, &G::StartSlow, G::kModeReverse},
        {G::kModeStartRamp, &G::StartSlow, G::kModeStartRamp}, {G::kModeSlow, &G::StartStop, G::kModeStop},
        {G::kModeStop, &G::StartStop, G::kModeStop},         {G::kModeReverse, &G::StartStop, G::kModeReverse},
        {G::kModeSlow, &G::StartReverse, G::kModeReverse},   {G::kModeStop, &G::StartReverse, G::kModeReverse},
        {G::kModeStartRamp, &G::StartReverse, G::kModeStartRamp},
    };
    for (const auto& c : cases) {
        field.SetSpeedMode(G::kModeNormal);
        field.SetSpeedMode(c.mode);
        (field.*c.start)();
        EXPECT_EQ(field.SpeedMode(), c.after) << c.mode << " -> " << c.after;
    }
    // A stop ball exploding in play stops the chains; outside play it does
    // nothing.
    const struct {
        int state, mode, caught;
    } explosions[] = {{G::kStatePlaying, G::kModeStop, 1}, {G::kStateLost, G::kModeNormal, 1}};
    for (const auto& e : explosions) {
        field.SetState(e.state);
        field.SetSpeedMode(G::kModeNormal);
        chain().Head()->SetBonus(kBonusStop);
        field.AddExploding(chain().Head(), 1);
        field.Explode();
        EXPECT_EQ(field.SpeedMode(), e.mode) << e.state;
        EXPECT_EQ(handler.count["BonusCaught"], e.caught) << e.state;
    }
}

TEST_F(BonusTest, ShooterBonusesArmTheShooter) {
    Play(R"(<bonuses time="1000"><laser probability="1" continue_time="50" speed="40"/>
        <arc probability="1" continue_time="60"/></bonuses>)");
    Lay({0, 0, 0, 0, 0}, 200);
    const int bonuses[] = {kBonusLaser, kBonusArc, kBonusEquivalent};
    GBall* b = chain().Head();
    for (int bonus : bonuses) {
        b->SetBonus(bonus);
        field.AddExploding(b, 1);
        b = b->prev;
    }
    field.Explode();
    EXPECT_EQ(field.Gun().LaserFrames(), 50);
    EXPECT_EQ(field.Gun().ShotSpeed(), 40);
    EXPECT_EQ(field.Gun().ArcFrames(), 60);
    EXPECT_EQ(field.Gun().CurrentBall()->bonus, GGameField::kBonusWild);
    // The piercing bonus replaces the wild ball.
    b->SetBonus(kBonusLumbago);
    field.AddExploding(b, 1);
    field.Explode();
    EXPECT_EQ(field.Gun().CurrentBall()->bonus, GGameField::kBonusPiercing);
}

TEST_F(BonusTest, PredatorsEatFromTheHoleAndEndTogether) {
    // Predators run 20 a frame; four victims end them all.
    Play(R"(<bonuses time="1000"><predator probability="1" speed="20" count="4"/></bonuses>)",
         Field({Path({100, 500, 100}), Path({100, 500, 100}, 400, 1), Path({100, 500, 100}, 300, 0)}));
    Lay({0, 0, 0}, 560, 0);  // 645, 615, 585 from the head
    Lay({1, 1}, 560, 1);     // 645, 615
    const int live = world.factory.LiveCount();
    field.StartPredators();
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(chain(i).Predator(), nullptr);
        EXPECT_EQ(chain(i).Predator()->bonus, GGameField::kBonusPredatorBall);
        EXPECT_FLOAT_EQ(chain(i).Predator()->distance, 690);
    }
    // At 670 each touches its head (670 - 15 <= 645 + 15); the predator of
    // the empty path goes.
    field.StepPredators();
    EXPECT_EQ(chain(2).Predator(), nullptr);
    EXPECT_EQ(field.PredatorVictims(), 2);
    field.Explode();
    // At 650 nothing is in reach; at 630 the balls at 615: the shared count
    // reaches four on the second path and every predator ends.
    field.StepPredators();
    EXPECT_EQ(field.Exploding().Count(), 0);
    ASSERT_NE(chain(0).Predator(), nullptr);
    field.StepPredators();
    EXPECT_EQ(field.PredatorVictims(), 4);
    EXPECT_EQ(chain(0).Predator(), nullptr);
    EXPECT_EQ(chain(1).Predator(), nullptr);
    field.Explode();
    EXPECT_EQ(chain(0).CountBalls(), 1);
    EXPECT_EQ(chain(1).CountBalls(), 0);
    EXPECT_EQ(world.factory.LiveCount(), live - 4);

    // A won level takes the predators off the field.
    field.StartPredators();
    EXPECT_EQ(field.PredatorVictims(), 0);
    field.SetState(GGameField::kStateWon);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(chain(i).Predator(), nullptr);
    EXPECT_EQ(world.factory.LiveCount(), live - 4);
}

TEST_F(BonusTest, ProtectionDestroysBallsPastItsLineWhileItsTimerRuns) {
    WithParticles();
    // Three paths of 700 pixels: the line at 300, at 0 and past the end.
    Play(R"(<bonuses time="1000"><protected probability="1" continue_time="2"/></bonuses>)",
         Field({Path({100, 500, 100}), Path({100, 500, 100}, 250, 0), Path({100, 500, 100}, 400, 1)}));
    const float lines[] = {300, 0, 5000};
    for (int i = 0; i < 3; ++i) {
        chain(i).SetProtectionLine(lines[i]);
        Lay({0, 0, 0, 0}, 250, i);  // heads at 335, tails at 245
    }
    field.StartProtection();
    ASSERT_NE(chain(0).starSprite, nullptr);
    EXPECT_EQ(chain(0).starSprite->BitmapIndex(), star);
    EXPECT_EQ(chain(0).starSprite->x.Raw(), 300 * 256);
    EXPECT_EQ(chain(0).starSprite->y.Raw(), 100 * 256);
    ASSERT_NE(chain(0).protectionEffect, nullptr);
    EXPECT_TRUE(chain(0).protectionEffect->IsEmitting());
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(chain(i).starSprite, nullptr) << i;
        EXPECT_EQ(chain(i).protectionTimer, 2) << i;
    }
    // The two balls at or past 300 go; the other paths lose nothing.
    field.StepProtection();
    EXPECT_EQ(field.Exploding().Count(), 2);
    field.Explode();
    EXPECT_EQ(chain(0).CountBalls(), 2);
    EXPECT_EQ(chain(1).CountBalls(), 4);
    EXPECT_EQ(chain(2).CountBalls(), 4);
    field.StepProtection();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(chain(i).protectionTimer, 0);
    ASSERT_NE(chain(0).starSprite, nullptr);
    // The star goes on the frame after the timer ran out, and the balls
    // pass the line freely.
    chain(0).Push(&world.factory, chain(0).Tail(), 100);
    GParticleEffect* effect = chain(0).protectionEffect;
    field.StepProtection();
    EXPECT_EQ(chain(0).starSprite, nullptr);
    EXPECT_EQ(chain(0).protectionEffect, nullptr);
    EXPECT_FALSE(effect->IsEmitting());
    EXPECT_EQ(field.Exploding().Count(), 0);
}

TEST_F(BonusTest, ABonusBallUnderCoverNeitherSparklesNorEmitsUntilItComesOut) {
    WithParticles();
    Play(R"(<bonuses time="1"><color probability="1" time="100"/></bonuses>)");
    chain().AddCoverPosition(150);
    chain().AddCoverPosition(400);
    Lay({2}, 115);  // the one ball at 200, under cover
    GBall* covered = chain().Head();
    field.AssignBonuses();
    ASSERT_EQ(covered->bonus, kBonusColor);
    GParticleEffect* resting = covered->effect;
    ASSERT_NE(resting, nullptr);
    EXPECT_FALSE(resting->IsEmitting());
    EXPECT_EQ(Emitting(14), 0);

    // A ball in the open sparkles as it becomes a bonus ball, and its effect
    // is its own: the resting one stays with the covered ball.
    Lay({1}, 0);  // at 85
    chain().Push(&world.factory, chain().Tail(), 30);
    GBall* open = chain().Tail();
    field.AssignBonuses();
    EXPECT_EQ(open->bonus, kBonusColor);
    EXPECT_EQ(Emitting(14), 1);
    ASSERT_NE(open->effect, nullptr);
    EXPECT_NE(open->effect, resting);
    EXPECT_TRUE(open->effect->IsEmitting());
    EXPECT_FALSE(resting->IsEmitting());

    // Out of the cover the effect runs without end.
    chain().Push(&world.factory, covered, 250);
    field.AssignBonuses();
    EXPECT_EQ(covered->effect, resting);
    EXPECT_TRUE(resting->IsEmitting());
    EXPECT_EQ(resting->Remaining(), GParticleSystem::kEndless);

    // Its life over, the ball is plain again and its effect stops.
    covered->bonusLife = 1;
    field.AssignBonuses();
    EXPECT_EQ(covered->bonus, 0);
    EXPECT_EQ(covered->effect, nullptr);
    EXPECT_FALSE(resting->IsEmitting());
    EXPECT_FALSE(resting->IsHeld());
}

TEST_F(BonusTest, BonusesChainInOneExplosion) {
    // A colour ball explodes every ball of its colour on every path; one of
    // them explodes everything around it, which catches a stop ball.
    Play(R"(<bonuses time="1000"><stop probability="1"/><color probability="1"/></bonuses>
        <explosion diameter="62"/>)",
         Field({Path({100, 500, 100}), Path({100, 500, 100}, 400, 1)}));
    Lay({0, 3, 2, 0, 0, 0, 0}, 300, 0);  // 385, 355, 325, ... from the head
    Lay({3, 0, 3}, 300, 1);
    GBall* around = chain(0).Head()->prev;  // colour 3 at 355
    around->SetBonus(GGameField::kBonusAround);
    around->prev->SetBonus(kBonusStop);  // 30 from the blast, in its reach of 31
    GBall* colour = chain(1).Tail();
    colour->SetBonus(kBonusColor);
    field.AddExploding(colour, 0);
    field.Explode();
    EXPECT_EQ(chain(0).CountBalls(), 4);
    EXPECT_EQ(chain(1).CountBalls(), 1);
    EXPECT_FLOAT_EQ(chain(0).Head()->distance, 295);
    EXPECT_EQ(field.SpeedMode(), GGameField::kModeStop);
    ASSERT_EQ(handler.exploded.size(), 1u);
    EXPECT_EQ(handler.exploded[0].setSize, 1);
    EXPECT_EQ(handler.exploded[0].count, 5);
    EXPECT_EQ(handler.count["BonusCaught"], 3);
}

TEST_F(BonusTest, AnExplosiveShotBlastsTheBallsAroundIt) {
    Play(R"(<explosion diameter="100"/>)");
    Lay({0, 0, 0}, 200);  // 285, 255, 225 from the head
    Shoot(1, 326, 100, -10, 0, GGameField::kBonusExplosive);
    field.StepShots();  // at 316: it touches the head, 31 from it
    field.Explode();
    EXPECT_EQ(chain().CountBalls(), 2);  // the next ball lies 61 away
    EXPECT_EQ(field.Colours().Exploded(), 1);
    EXPECT_EQ(handler.count["BonusCaught"], 1);
}

}  // namespace
