// What a won level books, without a screen: the figures the statistics show,
// the score on disk and in the hall of fame, the extra life of a round score
// and the game's completion by its last level.
#include "game/app/GWonLevel.h"

#include <gtest/gtest.h>

#include "game/app/GHallOfFame.h"
#include "game/app/GProfile.h"
#include "support/ScopedDataFolder.h"

namespace {

class WonLevel : public ::testing::Test {
protected:
    // Each test gets its own data folder, so profiles and the hall of fame read back from disk
    // hold only what this test saved.
    ScopedDataFolder folder;
    GProfile profile;
    GHallOfFame fame;

    // Ann is created and saved first, so a fresh GProfile opening the profiles reads her back
    // after each Book.
    void SetUp() override {
        ASSERT_TRUE(folder.Ok());
        profile.OpenProfiles();
        profile.SelectProfile(GString("Ann"));
        profile.name = GString("Ann");
        ASSERT_EQ(profile.Save(), 1);
    }
    // Sets the score before the level, the level's score and its bonus, then books the win. The
    // figures come back in the returned GWonLevel.
    GWonLevel Book(int32_t scoreBefore, int32_t levelScore, int32_t bonus, GLevelCounts counts = {}) {
        profile.score = scoreBefore;
        profile.levelScore = levelScore;
        profile.levelBonus = bonus;
        return GWonLevel::Book(profile, counts, fame, nullptr);
    }
};

TEST_F(WonLevel, TheFiguresSplitTheLevelsScoreFromItsBonusAndHoldTheHitsPerShotTo100) {
    const struct {
        GLevelCounts counts;
        int32_t percent;
    } cases[] = {
        {{0, 0, 0}, 0},        // nothing shot
        {{3, 2, 7}, 66},       // truncated
        {{4, 4, 12}, 100},     //
        {{4, 9, 1}, 100},      // more hits than shots counted
        {{100, 101, 0}, 100},  //
        {{-2, 1, 0}, 0},       // a count gone negative
    };
    for (const auto& c : cases) {
        // The trace marks each case by shots × 100 + hits.
        SCOPED_TRACE(c.counts.shots * 100 + c.counts.hits);
        // The level's 2500 includes the 400 bonus, so levelPoints is 2100 and total is 10000 +
        // 2100 = 12100. The profile still gains the full 2500, giving 12500. Percent is hits × 100
        // / shots, truncated: 2 × 100 / 3 = 66. It is capped at 100, and 0 when shots are 0 or
        // below.
        const GWonLevel won = Book(10000, 2500, 400, c.counts);
        EXPECT_EQ(won.bonus, 400);
        EXPECT_EQ(won.levelPoints, 2100);
        EXPECT_EQ(won.total, 12100);
        EXPECT_EQ(won.percent, c.percent);
        EXPECT_EQ(won.record, c.counts.largestExplosion);
        EXPECT_EQ(profile.score, 12500);
    }
}

TEST_F(WonLevel, TheNewScoreIsOnDiskAndInTheHallOfFame) {
    Book(1000, 2500, 0);
    GProfile disk;
    disk.OpenProfiles();
    // 1000 + 2500 = 3500 is read back both from the saved profile and from a freshly loaded hall
    // of fame, so Book stored both.
    EXPECT_EQ(disk.score, 3500);
    EXPECT_EQ(fame.GetBestScore(GString("Ann")), 3500u);
    GHallOfFame stored;
    stored.Load(nullptr);
    EXPECT_EQ(stored.GetBestScore(GString("Ann")), 3500u);
}

TEST_F(WonLevel, AnEditedNegativeScoreEntersTheHallOfFameAsNothing) {
    Book(-9000, 1000, 0);
    // -9000 + 1000 = -8000 stays in the profile, but the hall of fame's unsigned best score
    // records 0.
    EXPECT_EQ(profile.score, -8000);
    EXPECT_EQ(fame.GetBestScore(GString("Ann")), 0u);
}

TEST_F(WonLevel, AScoreReachingAMultipleOf100000BringsOneLife) {
    const struct {
        int32_t before, levelScore;
        bool life;
        const char* why;
    } cases[] = {
        {150000, 50000, true, "the total reaches 200,000 here"},
        {150001, 50000, false, "200,001 is no multiple"},
        {199999, 2, false, "passing a multiple is the level's own affair"},
        // The level's own counter showed 200,000 and gave its life already.
        {0, 200000, false, "the level reached the same value"},
        {0, 0, false, "nothing scored"},
        {-50000, 50000, false, "an edited negative score back to 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        profile.lives = 3;
        profile.extraLifeNews = 0;
        // 150000 + 50000 = 200000 is an exact multiple and brings a life. 199999 + 2 = 200001
        // passes a multiple but is none. 0 + 200000 equals the level's own score and brings
        // nothing. Lives and the news flag are reset each case, and the disk check shows a life is
        // saved at once.
        Book(c.before, c.levelScore, 0);
        EXPECT_EQ(profile.lives, c.life ? 4 : 3);
        EXPECT_EQ(profile.extraLifeNews, c.life ? 1 : 0);
        GProfile disk;
        disk.OpenProfiles();
        EXPECT_EQ(disk.lives, profile.lives);
    }
}

TEST_F(WonLevel, OnlyTheLastLevelWonForTheFirstTimeCompletesTheGame) {
    const int32_t room = GWonLevel::kLastRoom, stage = GWonLevel::kLastStage, level = GWonLevel::kLastLevel;
    const struct {
        int32_t room, stage, level, stateBefore;
        bool completes;
    } cases[] = {
        {room, stage, level, 0, true},
        {room, stage, level, 1, false},
        {room, stage, level, 2, false},
        {room - 1, stage, level, 0, false},
        {room, stage - 1, level, 0, false},
        {room, stage, level - 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.room << "/" << c.stage << "/" << c.level << " state " << c.stateBefore);
        profile.room = c.room, profile.stage = c.stage, profile.level = c.level;
        // Only state 0 at exactly the last room, stage and level becomes 1. States 1 and 2 stay as
        // they were, and any other level leaves state 0 alone.
        profile.gameCompleteState = c.stateBefore;
        EXPECT_EQ(Book(0, 100, 0).completesGame, c.completes);
        EXPECT_EQ(profile.gameCompleteState, c.completes ? 1 : c.stateBefore);
        // On disk at once: a game closed during the counting stays complete.
        GProfile disk;
        disk.OpenProfiles();
        EXPECT_EQ(disk.gameCompleteState, profile.gameCompleteState);
    }
}

}  // namespace
