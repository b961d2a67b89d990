/*
 * Tests the coin manager and its coins on a level with a single coin place. The fixture builds
 * that place from XML attributes, initialises the manager and seeds its random generator with 7,
 * then creates the coins and keeps the first one. Each test drives the coin only through
 * manager.Tick() or GCoin::Tick() and reads back its phase, sprite, frame and type. The tests
 * check the phase timing, the alpha ramps, the spinning frames, how types are drawn from
 * cumulative bounds, the range of RandomIndex, and what happens when the COINS pictures are
 * missing.
 */
#include "game/play/GCoins.h"

#include <map>

#include "game/play/FieldObjectTestSupport.h"

namespace {

class CoinsTest : public FieldObjectTest {
protected:
    void SetUp() override {
        FieldObjectTest::SetUp();
        // The coin pictures hold three types of kFramesPerType frames each, and coins is the index
        // of the first one, so type t starts at coins + t * kFramesPerType.
        coins = AddPictures("COINS", 3 * GCoin::kFramesPerType);
    }

    // A level with one coin place of the given times, types and
    // probabilities, its coins made.
    void MakeCoins(int begNonexist, int appear, int exist, int disappear, int nonexist,
                   const std::string& types = "0", const std::string& probabilities = "1") {
        // The place sits at x 30, y 40, and the tests check the sprite's x against 30.
        const std::string coin = "<coins><coin x=\"30\" y=\"40\" beg_nonexist_time=\"" + std::to_string(begNonexist) +
                                 "\" appear_time=\"" + std::to_string(appear) + "\" exist_time=\"" +
                                 std::to_string(exist) + "\" disappear_time=\"" + std::to_string(disappear) +
                                 "\" nonexist_time=\"" + std::to_string(nonexist) + "\" types=\"" + types +
                                 "\" probabilities=\"" + probabilities + "\"/></coins>";
        GLevelData* level = LoadLevel(LevelConfig("", coin));
        ASSERT_TRUE(manager.Init(store.get(), pool.get(), level));
        // The seed is set after Init and before CreateCoins so that the first type draw, and every
        // later one, repeats from run to run.
        manager.Random().SetSeed(7);
        ASSERT_TRUE(manager.CreateCoins());
        ASSERT_EQ(manager.GetCoinCount(), 1);
        coin0 = manager.GetCoin(0);
    }

    GCoinManager manager;
    GCoin* coin0 = nullptr;
    int coins = -1;
};

TEST_F(CoinsTest, PhasesFollowTheirTimes) {
    // Away 2 frames, appearing over 4, shown 3, fading over 2, away 5.
    MakeCoins(2, 4, 3, 2, 5);
    struct Frame {
        int phase, alpha;
        bool alive;
    };
    // Alpha rises as 255 * k / 4, truncated: 63, 127, 191. It falls the same way over two frames:
    // 255, then 127. The begin absence of 2 shows as a single absent tick, because the coin is
    // already absent before the first tick. The later absence of 5 shows as five absent ticks, and
    // the sixteenth tick starts appearing again.
    const Frame frames[] = {
        {GCoin::kAbsent, -1, false},      {GCoin::kAppearing, 0, true},     {GCoin::kAppearing, 63, true},
        {GCoin::kAppearing, 127, true},   {GCoin::kAppearing, 191, true},   {GCoin::kShown, 255, true},
        {GCoin::kShown, 255, true},       {GCoin::kShown, 255, true},       {GCoin::kDisappearing, 255, true},
        {GCoin::kDisappearing, 127, true}, {GCoin::kAbsent, -1, false},     {GCoin::kAbsent, -1, false},
        {GCoin::kAbsent, -1, false},      {GCoin::kAbsent, -1, false},      {GCoin::kAbsent, -1, false},
        {GCoin::kAppearing, 0, true},
    };
    EXPECT_FALSE(coin0->IsAlive());
    int n = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE("frame " + std::to_string(++n));
        // With one coin, Tick's result follows that coin's alive flag.
        EXPECT_EQ(manager.Tick(), f.alive);
        EXPECT_EQ(coin0->GetPhase(), f.phase);
        if (f.alpha < 0) {
            EXPECT_EQ(coin0->Sprite(), nullptr);
            EXPECT_EQ(UsedSprites(GCoin::kLayer), 0);
        } else {
            ASSERT_NE(coin0->Sprite(), nullptr);
            EXPECT_EQ(coin0->Sprite()->alpha, f.alpha);
            EXPECT_EQ(ToInt(coin0->Sprite()->x), 30);
            EXPECT_EQ(coin0->Sprite()->hotSpot, GSprite::kHotCentre);
        }
    }
}

TEST_F(CoinsTest, ShortAppearAndDisappearTimesAreAtOnce) {
    // An appear time of 1 and a disappear time of 0 skip both fades: the first tick is already
    // shown at full alpha, and the tick after the second shown frame is absent.
    MakeCoins(1, 1, 2, 0, 9);
    manager.Tick();
    EXPECT_EQ(coin0->GetPhase(), GCoin::kShown);
    EXPECT_EQ(coin0->Sprite()->alpha, 255);
    manager.Tick();
    EXPECT_TRUE(coin0->IsAlive());
    EXPECT_FALSE(manager.Tick());
    EXPECT_EQ(coin0->GetPhase(), GCoin::kAbsent);
    // Right after the coin goes absent, the whole nonexist time of 9 is left.
    EXPECT_EQ(coin0->GetFramesLeft(), 9);
}

TEST_F(CoinsTest, TurnsThroughItsTypesFramesAndBack) {
    // With the single type 2, every frame index is taken relative to type 2's first picture.
    MakeCoins(1, 1, 100, 2, 2, "2", "5");
    manager.Tick();
    ASSERT_EQ(coin0->GetType(), 2);
    const int first = coins + 2 * GCoin::kFramesPerType;
    EXPECT_EQ(coin0->Sprite()->BitmapIndex(), first);
    std::vector<int> shown;
    for (int i = 0; i < 42; ++i) {
        manager.Tick();
        shown.push_back(coin0->Sprite()->BitmapIndex() - first);
    }
    // Half a step a frame through 0..10..1, then from 0 again.
    const std::vector<int> expected = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10,
                                       9, 9, 8, 8, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0, 1};
    EXPECT_EQ(shown, expected);
}

// After Kill, the sprite goes back to the pool at once, and with a nonexist time of 3 the coin is
// back on the third tick.
TEST_F(CoinsTest, KilledCoinComesBackAfterItsAbsence) {
    MakeCoins(1, 1, 100, 2, 3, "0, 1", "1, 1");
    manager.Tick();
    ASSERT_TRUE(coin0->IsAlive());
    coin0->Kill();
    EXPECT_FALSE(coin0->IsAlive());
    EXPECT_EQ(UsedSprites(GCoin::kLayer), 0);
    EXPECT_FALSE(manager.Tick());
    EXPECT_FALSE(manager.Tick());
    EXPECT_TRUE(manager.Tick());
    // Over many returns both types come up.
    std::map<int, int> seen;
    // Each round kills the coin and ticks three times, so every return makes one fresh type draw
    // from two types of equal weight.
    for (int i = 0; i < 200; ++i) {
        coin0->Kill();
        for (int f = 0; f < 3; ++f) manager.Tick();
        ASSERT_TRUE(coin0->IsAlive());
        ++seen[coin0->GetType()];
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(CoinsTest, TypeDrawsFollowTheCumulativeProbabilities) {
    MakeCoins(1, 1, 100, 2, 2);
    // Types 0, 1, 2 with probabilities 1, 0, 3: draws 0 give type 0,
    // draws 1..3 type 2, never type 1.
    GCoinPlace place;
    // The probabilities hold cumulative upper bounds against a draw in 0..totalProbability-1, not
    // the weights themselves.
    place.totalProbability = 4;
    for (int t : {0, 1, 2}) place.types.Add(t);
    for (int c : {0, 0, 3}) place.probabilities.Add(c);
    // The coin is built directly on the hand-made place, bypassing level loading, and the manager
    // supplies its random draws.
    GCoin coin(&place, &manager);
    std::map<int, int> seen;
    for (int i = 0; i < 400; ++i) {
        coin.Kill();
        coin.Tick();  // nonexist_time 0 ends at the first tick
        ++seen[coin.GetType()];
    }
    EXPECT_EQ(seen.count(1), 0u);
    // Type 2 takes three of the four draw values and type 0 one, so over 400 draws type 2 should
    // come up about three times as often.
    EXPECT_GT(seen[2], 2 * seen[0]);
    // A list that falls short of the total gives the last type, never a
    // type past the list.
    place.probabilities[2] = 1;
    seen.clear();
    for (int i = 0; i < 400; ++i) {
        coin.Kill();
        coin.Tick();
        ++seen[coin.GetType()];
    }
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_GT(seen[2], 0);
}

TEST_F(CoinsTest, RandomIndexReachesTheWholeRange) {
    MakeCoins(1, 1, 1, 1, 1);
    // Any range of 1 or less, including a negative one, gives 0.
    EXPECT_EQ(manager.RandomIndex(0), 0);
    EXPECT_EQ(manager.RandomIndex(1), 0);
    EXPECT_EQ(manager.RandomIndex(-5), 0);
    // Small ranges draw as the 16-bit pick would: Next() mod n.
    GRandom same(manager.Random().GetSeed());
    for (int i = 0; i < 100; ++i) EXPECT_EQ(manager.RandomIndex(1000), same.NextBelow(1000));
    // A place of one type takes its draw all the same.
    manager.RandomIndex(1);
    same.Next();
    EXPECT_EQ(manager.Random().GetSeed(), same.GetSeed());
    // Ranges beyond 16 bits are neither cut nor short of their top.
    for (int n : {40000, 70000, 2000000000}) {
        int top = 0;
        for (int i = 0; i < 2000; ++i) {
            const int r = manager.RandomIndex(n);
            ASSERT_GE(r, 0);
            ASSERT_LT(r, n);
            top = std::max(top, r);
        }
        // For example, with n of 70000 the largest of 2000 draws must pass 63000, so the top of
        // the range is reached too.
        EXPECT_GT(top, n / 10 * 9) << n;
    }
}

TEST_F(CoinsTest, CoinsNeedTheirPictures) {
    GCoinManager bare;
    // Init refuses a null picture store.
    EXPECT_FALSE(bare.Init(nullptr, pool.get(), &levelData));
    // Without "COINS" a level has no coins rather than coins of other
    // pictures.
    store.reset(GBitmapStore::Create("pack", 8, 0));
    GLevelData* level = LoadLevel(LevelConfig("", "<coins><coin x=\"1\" y=\"1\" beg_nonexist_time=\"1\" "
                                                  "appear_time=\"1\" exist_time=\"1\" disappear_time=\"1\" "
                                                  "nonexist_time=\"1\" types=\"0\" probabilities=\"1\"/></coins>"));
    ASSERT_TRUE(manager.Init(store.get(), pool.get(), level));
    EXPECT_TRUE(manager.CreateCoins());
    EXPECT_EQ(manager.GetCoinCount(), 0);
    ASSERT_EQ(platform.alerts.size(), 1u);
    EXPECT_EQ(platform.alerts[0], "Cannot find bitmap COINS");
}

}  // namespace
