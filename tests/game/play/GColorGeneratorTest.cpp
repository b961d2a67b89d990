/*
 * Tests the colour generator, which is set up per level with colours, probabilities and a repeat
 * limit, and is seeded with 2024 so that its draws repeat. The tests cover three areas. First, the
 * ball tallies: adding and removing balls per colour keeps the present colours at the front of the
 * colour list and counts fallen and exploded balls. Second, the two draws: chain colours follow
 * the per-colour probabilities, while gun colours come only from colours on the field, within the
 * repeat limit. Third, the shot, hit, coin, chest and explosion statistics, which Reset clears.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>

#include "game/play/GColorGenerator.h"

namespace {

GArray<int32_t> List(std::initializer_list<int32_t> values) {
    GArray<int32_t> out;
    for (int32_t v : values) out.PushBack(v);
    return out;
}

class ColourTest : public ::testing::Test {
protected:
    void Setup(std::initializer_list<int32_t> colours, std::initializer_list<int32_t> probabilities,
               int maxRepeat = 0) {
        // The seed is set before Setup so that the first draw is already repeatable.
        gen.SeedRandom(2024);
        gen.Setup(List(colours), List(probabilities), maxRepeat);
    }
    GColorGenerator gen;
};

TEST_F(ColourTest, CountsKeepThePresentColoursAtTheFrontOfTheList) {
    Setup({3, 7, 1}, {50, 50, 50});
    EXPECT_EQ(0, gen.PresentColours());
    // AddBall returns 1 only when a colour's first ball arrives, so a second ball of 7 returns 0.
    EXPECT_EQ(1, gen.AddBall(7, 0));
    EXPECT_EQ(0, gen.AddBall(7, 0));
    EXPECT_EQ(1, gen.AddBall(1, 0));
    EXPECT_EQ(0, gen.AddBall(3, GColorGenerator::kWildBonus));  // the total only
    EXPECT_EQ(4, gen.BallsOnField());
    EXPECT_EQ(2, gen.PresentColours());
    EXPECT_EQ((std::set<int>{7, 1}), (std::set<int>{gen.ColourAt(0), gen.ColourAt(1)}));
    // Absent colours follow the present ones, so 3 sits right after 7 and 1.
    EXPECT_EQ(3, gen.ColourAt(2));
    EXPECT_EQ(0, gen.BallsOfColour(3));

    // Exploding one of the two 7s leaves one on the field, so the colour stays present and 0 comes
    // back.
    EXPECT_EQ(0, gen.RemoveExploded(7, 0));
    EXPECT_EQ(1, gen.RemoveFallen(7, 0));  // the last of its colour
    EXPECT_EQ(0, gen.RemoveFallen(3, GColorGenerator::kWildBonus));
    EXPECT_EQ(1, gen.PresentColours());
    EXPECT_EQ(1, gen.ColourAt(0));
    EXPECT_EQ(1, gen.BallsOnField());
    // The fallen total counts the wild ball too, unlike the per-colour tallies.
    EXPECT_EQ(2, gen.Fallen());
    EXPECT_EQ(1, gen.Exploded());
    EXPECT_EQ(1, gen.FallenOfColour(7));
    EXPECT_EQ(1, gen.ExplodedOfColour(7));
    EXPECT_EQ(0, gen.FallenOfColour(3));  // the wild ball has no colour tally

    gen.Setup(List({2}), List({10}), 0);  // a new level clears everything
    EXPECT_EQ(0, gen.BallsOnField());
    EXPECT_EQ(0, gen.FallenOfColour(7));
    EXPECT_EQ(0, gen.PresentColours());
}

TEST_F(ColourTest, Probabilities) {
    Setup({4, 9, 2}, {100, 0, 30});
    EXPECT_EQ(100, gen.Probability(4));
    EXPECT_EQ(0, gen.Probability(9));
    EXPECT_EQ(30, gen.Probability(2));
    EXPECT_EQ(0, gen.Probability(5));
    // A colour whose index runs past the probability list gets 0.
    gen.Setup(List({4, 9}), List({60}), 0);  // a colour past the probabilities
    EXPECT_EQ(0, gen.Probability(9));
}

TEST_F(ColourTest, AColourOfProbability100IsNeverLeft) {
    Setup({0, 1, 2}, {100, 0, 0});
    // The first chain colour may be any colour, so draws are taken until colour 0 comes up. From
    // then on a probability of 100 keeps it every time.
    int c = gen.NextChainColour();
    while (c != 0) c = gen.NextChainColour();
    for (int i = 0; i < 500; ++i) ASSERT_EQ(0, gen.NextChainColour());
}

// Probability 0 keeps a colour only on a roll of 0, one time in a hundred.
TEST_F(ColourTest, ProbabilityZeroAlmostAlwaysChangesColour) {
    Setup({0, 1, 2, 3}, {0, 0, 0, 0});
    int last = gen.NextChainColour(), repeats = 0;
    std::set<int> seen{last};
    for (int i = 0; i < 1000; ++i) {
        const int c = gen.NextChainColour();
        repeats += c == last;
        last = c;
        seen.insert(c);
    }
    EXPECT_LT(repeats, 30);
    EXPECT_EQ(4u, seen.size());
}

TEST_F(ColourTest, ShooterColoursComeFromTheFieldWithoutRepeats) {
    // With every probability at 50, each of the four colours stays possible on an empty field.
    Setup({0, 1, 2, 3}, {50, 50, 50, 50}, 0);
    // No ball on the field: every level colour may come.
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(gen.NextGunColour());
    EXPECT_EQ(4u, seen.size());

    for (int c : {0, 1, 2}) gen.AddBall(c, 0);
    int last = gen.NextGunColour();
    for (int i = 0; i < 300; ++i) {
        const int c = gen.NextGunColour();
        ASSERT_NE(3, c);     // not on the field
        ASSERT_NE(last, c);  // max repeat 0: never twice in a row
        last = c;
    }
    gen.RemoveBall(1, 0);  // colour 1 leaves the field
    for (int i = 0; i < 300; ++i) {
        const int c = gen.NextGunColour();
        ASSERT_TRUE(c == 0 || c == 2) << c;
    }
    gen.RemoveBall(2, 0);  // one colour left: whatever the repeat limit says
    // With one colour on the field, that colour is returned even though a repeat limit of 0
    // forbids the run.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(0, gen.NextGunColour());
}

TEST_F(ColourTest, ARepeatLimitAllowsRunsUpToIt) {
    // With two colours on the field and a limit of 3, 2000 draws are enough for a run of three to
    // show up, and never one of four.
    Setup({0, 1}, {50, 50}, 3);
    gen.AddBall(0, 0);
    gen.AddBall(1, 0);
    int last = -1, run = 0, longest = 0;
    for (int i = 0; i < 2000; ++i) {
        const int c = gen.NextGunColour();
        run = c == last ? run + 1 : 1;
        last = c;
        if (run > longest) longest = run;
    }
    // A run counts the first ball and at most max-repeat - 1 repeats.
    EXPECT_EQ(3, longest);
}

TEST_F(ColourTest, ALevelWithoutColoursGivesTheFirstEntry) {
    // With empty lists, both draws still return the first entry of the colour list instead of
    // failing.
    Setup({}, {});
    EXPECT_EQ(gen.ColourAt(0), gen.NextChainColour());
    EXPECT_EQ(gen.ColourAt(0), gen.NextGunColour());
}

TEST_F(ColourTest, StatisticsCounters) {
    Setup({0}, {50});
    gen.AddShot();
    gen.AddShot();
    gen.AddHit();
    gen.AddCoin();
    gen.AddChest();
    gen.NoteExplosion(5);
    // NoteExplosion keeps the largest size seen, so after 5 and then 3 the largest stays 5.
    gen.NoteExplosion(3);
    EXPECT_EQ(2, gen.Shots());
    EXPECT_EQ(1, gen.Hits());
    EXPECT_EQ(1, gen.Coins());
    EXPECT_EQ(1, gen.Chests());
    EXPECT_EQ(5, gen.LargestExplosion());
    gen.Reset();
    EXPECT_EQ(0, gen.Shots());
    EXPECT_EQ(0, gen.LargestExplosion());
}

}  // namespace
