#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/GBall.h"
#include "game/play/GBallChain.h"
#include "game/play/GGameField.h"
#include "game/play/RulesTestSupport.h"

namespace {

using RulesTest::Field;
using RulesTest::Path;

// Counts the sounds and the HUD's target updates.
class RecordingHost : public GFieldHost {
public:
    void PlaySound(int event) override { sounds += event == GGameField::kSoundTargetProgress; }
    void SetTargetProgress(int target, int progress, int, int) override {
        lastTarget = target;
        lastProgress = progress;
    }
    int sounds = 0, lastTarget = -1, lastProgress = -1;
};

class ShotsTest : public RulesTest::Fixture {
protected:
    // Plays with insertions of one frame, so that a hit is tested on the
    // next insertion step.
    void Play(const std::string& easy, const GFieldFile& file = Field({Path({100, 500, 100})})) {
        Start(R"(<insert time="1" after_delay="0"/>)" + easy, file);
        field.SetHost(&host);
        field.SetState(GGameField::kStatePlaying);
    }
    // A shot of the colour coming from the right onto the head at (85, 100)
    // of the first chain: it slides in ahead of it and is tested.
    GBall* HitHead(int colour, int bonus = 0) {
        GBall* shot = Shoot(colour, 126, 100, -10, 0, bonus);
        field.StepShots();
        field.StepInsertion();
        return shot;
    }
    RecordingHost host;
};

TEST_F(ShotsTest, AShotHitsWithinOnePixelOfTouching) {
    Play("");
    Queue({0});  // the head at (85, 100)
    const struct {
        float y;
        bool hit;
    } cases[] = {{100 - 41, true}, {100 - 41.5f, false}};
    for (const auto& c : cases) {
        GBall* shot = Shoot(1, 85, c.y, 0, 10);
        field.StepShots();
        EXPECT_EQ(field.Inserting().Contains(shot), c.hit) << c.y;
        EXPECT_EQ(field.Flying().Contains(shot), !c.hit) << c.y;
    }
}

TEST_F(ShotsTest, ShotsPassBallsOfOtherLayerGroupsAndLeaveTheField) {
    Play("");
    Queue({0});
    GBall* shot = Shoot(0, 85, 80, 0, 10, 0, 1);
    field.StepShots();
    EXPECT_TRUE(field.Flying().Contains(shot));
    for (int i = 0; i < 60 && field.Flying().Count() > 0; ++i) field.StepShots();
    EXPECT_EQ(field.Flying().Count(), 0);
    EXPECT_EQ(chain().CountBalls(), 1);
    int index;
    EXPECT_FALSE(world.factory.FindLive(shot, index));
}

TEST_F(ShotsTest, InsertionSlidesTheShotInOverItsTime) {
    Start(R"(<insert time="4" after_delay="2"/>)");
    field.SetState(GGameField::kStatePlaying);
    Queue({0, 0});
    GBall* shot = Shoot(1, 125, 106, -10, 0);
    field.StepShots();
    ASSERT_TRUE(field.Inserting().Contains(shot));
    // Linked ahead of the head, drawn where it hit.
    EXPECT_EQ(chain().Head(), shot);
    EXPECT_EQ(shot->radius, 0);
    EXPECT_FLOAT_EQ(shot->offsetX, 15);
    EXPECT_FLOAT_EQ(shot->offsetY, 6);
    EXPECT_EQ(field.Colours().BallsOnField(), 3);
    const float radii[] = {3.75f, 7.5f, 11.25f, 15, 15};
    for (float r : radii) {
        field.StepInsertion();
        EXPECT_FLOAT_EQ(shot->radius, r);
        EXPECT_FLOAT_EQ(shot->distance - shot->prev->distance, 15 + r);
        EXPECT_TRUE(field.Inserting().Contains(shot));
    }
    EXPECT_EQ(shot->offsetY, 0);
    field.StepInsertion();
    EXPECT_FALSE(field.Inserting().Contains(shot));
    EXPECT_TRUE(field.ToTest().Contains(shot));
    EXPECT_EQ(shot->Tier(), 1);
}

// Groups: the shot of colour 0 slides in ahead of the head; the chain's
// balls from the head back, and whether the group explodes.
struct GroupCase {
    const char* name;
    std::vector<int> chain;
    int headBonus;
    int exploded;  // balls gone, 0 for none
};

class GroupTest : public ShotsTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupTest, ExplodesAtTheLevelsLeastGroup) {
    const GroupCase& c = GetParam();
    Play(R"(<delete balls_count="3"/>)");
    auto colour = c.chain.begin();
    Queue({*colour++}, 0, c.headBonus);
    for (; colour != c.chain.end(); ++colour) Queue({*colour});
    const int before = chain().CountBalls();
    HitHead(0);
    field.Explode();
    EXPECT_EQ(chain().CountBalls(), before + 1 - c.exploded);
    if (c.exploded) {
        ASSERT_EQ(handler.exploded.size(), 1u);
        EXPECT_EQ(handler.exploded[0].count, c.exploded);
        EXPECT_EQ(field.Colours().LargestExplosion(), c.exploded);
        EXPECT_EQ(field.Colours().Hits(), 1);
    } else {
        EXPECT_TRUE(handler.exploded.empty());
    }
    EXPECT_EQ(field.Exploding().Count(), 0);
    EXPECT_EQ(field.Colours().BallsOnField(), chain().CountBalls());
}

INSTANTIATE_TEST_SUITE_P(Groups, GroupTest,
                         ::testing::Values(GroupCase{"Three", {0, 0, 1}, 0, 3}, GroupCase{"Two", {0, 1, 0}, 0, 0},
                                           GroupCase{"WildBridges", {2, 1, 1, 0}, GGameField::kBonusWild, 4},
                                           GroupCase{"OtherColours", {1, 1, 1}, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class CrossPathTest : public ShotsTest, public ::testing::WithParamInterface<int> {};

TEST_P(CrossPathTest, GroupsReachAcrossPathsOnlyWithinALayerGroup) {
    const int group = GetParam();
    // The second path runs 30 pixels below; its ball touches the shot once
    // the shot has slid in at x = 115.
    Play("", Field({Path({100, 500, 100}), Path({100, 500, 100}, 130, 1, 40, group)}));
    Queue({0});
    Queue({0}, 1);
    HitHead(0);
    field.Explode();
    EXPECT_EQ(chain(1).CountBalls(), group == 0 ? 0 : 1);
    EXPECT_EQ(chain(0).CountBalls(), group == 0 ? 0 : 2);
}

INSTANTIATE_TEST_SUITE_P(LayerGroups, CrossPathTest, ::testing::Values(0, 1));

TEST_F(ShotsTest, PiercingShotTakesItsOwnLayerGroupWithinReachAndFliesOn) {
    Play(R"(<bonuses time="100"><lumbago probability="1" width="50"/></bonuses>)",
         Field({Path({100, 500, 100}), Path({100, 500, 100}, 140, 1, 0, 1)}));
    Queue({0, 1});   // (85, 100) and (55, 100)
    Queue({2}, 1);   // (85, 140), another layer group
    GBall* shot = Shoot(3, 85, 115, 0, 10, GGameField::kBonusPiercing);
    field.StepShots();  // at (85, 125): 25 from the head, 30 from the next
    EXPECT_TRUE(field.Flying().Contains(shot));
    ASSERT_EQ(field.Exploding().Count(), 1);
    EXPECT_EQ(field.Exploding().At(0), chain().Head());
    EXPECT_EQ(field.Exploding().At(0)->rule[GGameField::kRuleMerit], 0);
    field.Explode();
    EXPECT_EQ(chain().CountBalls(), 1);
    EXPECT_EQ(chain(1).CountBalls(), 1);
}

TEST_F(ShotsTest, ExplosiveShotExplodesOnContactUncounted) {
    Play(R"(<explosion diameter="0"/>)");  // its blast reaches no ball
    Queue({1, 1});
    GBall* shot = HitHead(0, GGameField::kBonusExplosive);
    EXPECT_TRUE(field.Exploding().Contains(shot));
    EXPECT_EQ(shot->rule[GGameField::kRuleMerit], 1);
    EXPECT_EQ(field.Colours().BallsOnField(), 2);
    field.Explode();
    EXPECT_EQ(field.Colours().Exploded(), 0);
    EXPECT_EQ(field.Colours().BallsOnField(), 2);
    EXPECT_EQ(field.Colours().Hits(), 0);  // nothing of the player's doing
}

TEST_F(ShotsTest, AGroupFillsTheFirstTargetItReaches) {
    Play(R"(<targets colors="0,0" balls="4,3" total="12,5"/>)");
    Queue({0, 0, 1});
    HitHead(0);
    field.Explode();
    // Three balls: not enough for the first target, enough for the second.
    const GArray<GLevelTarget>& targets = level.GetLevelTargets();
    EXPECT_EQ(targets[0].progress, 0);
    EXPECT_EQ(targets[1].progress, 3);
    EXPECT_EQ(host.lastTarget, 1);
    EXPECT_EQ(host.lastProgress, 3);
    EXPECT_EQ(host.sounds, 1);
}

}  // namespace

// Coins of type 1 at (300, 300) and (300, 310), both shown from the first
// frame unless the second one takes ten frames to appear.
class CoinHitTest : public ShotsTest {
protected:
    void PlayWithCoins(bool secondShown) {
        auto coin = [](int y, int appear) {
            return R"(<coin beg_nonexist_time="1" exist_time="1000" disappear_time="1" nonexist_time="100" types="1"
                  probabilities="1" x="300" y=")" +
                   std::to_string(y) + R"(" appear_time=")" + std::to_string(appear) + R"("/>)";
        };
        Play("<coins>" + coin(300, 1) + coin(310, secondShown ? 1 : 10) + "</coins>");
        ASSERT_EQ(field.Coins().GetCoinCount(), 2);
        field.Coins().Tick();
        ASSERT_EQ(field.Coins().GetCoin(0)->GetPhase(), GCoin::kShown);
        ASSERT_EQ(field.Coins().GetCoin(1)->GetPhase(), secondShown ? GCoin::kShown : GCoin::kAppearing);
    }
};

class CoinReachTest : public CoinHitTest, public ::testing::WithParamInterface<float> {};

TEST_P(CoinReachTest, AShotCollectsAShownCoinWithinTwentyPixelsOfItsRim) {
    // A shot of radius 15 reaches 25 pixels from a coin's place; it moves
    // 10 down onto the test point.
    const float y = GetParam();
    const bool hit = y >= 275;
    PlayWithCoins(false);
    GBall* shot = Shoot(0, 300, y - 10, 0, 10);
    field.StepShots();
    EXPECT_EQ(field.Flying().Contains(shot), !hit);
    EXPECT_EQ(field.Coins().GetCoin(0)->GetPhase(), hit ? GCoin::kAbsent : GCoin::kShown);
    EXPECT_EQ(handler.count["CoinHit"], hit ? 1 : 0);
    EXPECT_EQ(handler.coinValue, hit ? 1 : -1);
    EXPECT_EQ(field.Colours().Coins(), hit ? 1 : 0);
    EXPECT_EQ(field.Colours().Hits(), hit ? 1 : 0);
    int index;
    EXPECT_EQ(world.factory.FindLive(shot, index), !hit);
}

INSTANTIATE_TEST_SUITE_P(Reach, CoinReachTest, ::testing::Values(275.0f, 274.9f));

TEST_F(CoinHitTest, OnlyTheFirstShownCoinInReachIsCollected) {
    PlayWithCoins(true);
    Shoot(0, 300, 295, 0, 10);  // at (300, 305): both in reach
    field.StepShots();
    EXPECT_EQ(field.Coins().GetCoin(0)->GetPhase(), GCoin::kAbsent);
    EXPECT_EQ(field.Coins().GetCoin(1)->GetPhase(), GCoin::kShown);
    EXPECT_EQ(handler.count["CoinHit"], 1);
}

TEST_F(CoinHitTest, ACoinNotShownIsPassedBy) {
    PlayWithCoins(false);
    field.Coins().GetCoin(0)->Kill();
    GBall* shot = Shoot(0, 300, 295, 0, 10);  // 5 from each: one away, one appearing
    field.StepShots();
    EXPECT_TRUE(field.Flying().Contains(shot));
    EXPECT_EQ(handler.count["CoinHit"], 0);
}
