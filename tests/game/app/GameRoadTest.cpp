// The road through the game on the demo data: from the intro into the first
// level, which the automatic player wins, on to the next; a level lost on
// the last life ends in game over.
#include <gtest/gtest.h>

#include <string>

#include "DemoGameSupport.h"
#include "game/play/GAutoPlayer.h"
#include "game/play/GLevelList.h"
#include "support/FileText.h"

namespace {

class GameRoad : public DemoGame {
protected:
    GameRoad() { boot = true; }

    // From the intro through the name entry, the store, the story and the
    // room into the first level not won; the tutorials are skipped.
    void WalkIntoTheGame() {
        ASSERT_EQ(TopName(), "Intro");
        PressEnter();
        ASSERT_TRUE(FramesUntilTop("EnterName"));
        PressEscape();
        ASSERT_TRUE(FramesUntilTop("Store", 40));  // after the preloader's zoom
        SkipTutorials();
        root->PostCommandList("cmSelectGame");  // the store's "Play"
        ASSERT_TRUE(FramesUntilTop("Story", 10));
        PressEscape();
        ASSERT_TRUE(FramesUntilTop("Room", 10));
        PressEscape();
        ASSERT_TRUE(FramesUntilTop(GGameApplication::kGameScreenName, 10));
        screen = root->GetGameScreen();
        ASSERT_NE(screen, nullptr);
    }
    // The automatic player plays while the game screen is on top, until the
    // top dialog has the name; false when it never came.
    bool PlayUntilTop(const std::string& name, int limit) {
        GAutoPlayer player;
        for (int i = 0; i < limit && TopName() != name; ++i) {
            if (TopName() == GGameApplication::kGameScreenName) player.Step(*Field());
            Frames(1);
        }
        return TopName() == name;
    }
};

}  // namespace

TEST_F(GameRoad, TheAutomaticPlayerWinsTheFirstLevelAndTheNextOneLoads) {
    app->Show();
    WalkIntoTheGame();
    ASSERT_EQ(Levels()->GetCurrentLevelEntry(), Levels()->GetLevel(0, 0, 0));
    ASSERT_TRUE(PlayUntilTop("Statistic", 20000));
    const int time = Field()->LevelTime();
    EXPECT_GT(time, 0);
    EXPECT_GT(profile->levelScore, 0);

    const std::unique_ptr<GProfile> disk = OnDisk();
    const GLevelProgress* first = disk->GetLevelProgress(0, 0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->done, 1);
    EXPECT_EQ(first->times[0], time);
    EXPECT_EQ(disk->GetCompletedLevelCount(), 1);
    // The first level makes the first piece of the first stage.
    ASSERT_EQ(disk->myJewelry.Count(), 1u);
    EXPECT_EQ(disk->myJewelry[0], GString("s1j1"));

    // The statistics lead on through the room to the next level, once
    // their panel has slid out.
    PressEnter();
    ASSERT_TRUE(FramesUntilTop("Room", 40));
    PressEscape();
    ASSERT_TRUE(FramesUntilTop(GGameApplication::kGameScreenName, 10));
    EXPECT_EQ(Levels()->GetCurrentLevelEntry(), Levels()->GetLevel(0, 0, 1));
    EXPECT_EQ(profile->level, 1);
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
}

TEST_F(GameRoad, TheLevelThatMakesATiaraPutsItIntoTheJewelryOnDisk) {
    WalkIntoTheGame();
    Play(0, 0, 5);
    ASSERT_EQ(Levels()->GetCurrentLevelEntry(), Levels()->GetLevel(0, 0, 5));
    ASSERT_TRUE(PlayUntilTop("Statistic", 30000));
    const std::unique_ptr<GProfile> disk = OnDisk();
    EXPECT_EQ(disk->GetLevelProgress(0, 0, 5)->done, 1);
    EXPECT_EQ(disk->GetLevelProgress(0, 0, 5)->times[0], Field()->LevelTime());
    ASSERT_EQ(disk->myJewelry.Count(), 1u);
    EXPECT_EQ(disk->myJewelry[0], GString("s1j6"));
}

TEST_F(GameRoad, ALevelLostOnTheLastLifeShowsGameOver) {
    WalkIntoTheGame();
    profile->lives = 1;
    // Nobody plays: the chains reach the hole.
    ASSERT_TRUE(FramesUntilTop("GameOver", 30000));
    EXPECT_EQ(profile->lives, 3);
    EXPECT_EQ(profile->tutorialFlags[GProfile::kFlagWasGameOver], 1);
    EXPECT_EQ(OnDisk()->lives, 3);
    // Its way on resets the player's lives, score and money and leads to
    // the store.
    profile->lives = 1;
    profile->beginScore = 900;
    profile->money = 40;
    PressEnter();
    EXPECT_TRUE(FramesUntilTop("Store", 10));
    const std::unique_ptr<GProfile> disk = OnDisk();
    for (const GProfile* player : {profile, disk.get()}) {
        EXPECT_EQ(player->lives, 3);
        EXPECT_EQ(player->beginScore, 0);
        EXPECT_EQ(player->money, 500);
    }
    EXPECT_EQ(root->GetLog()->ErrorCount(), 0) << FileText(GHtmlLog::kDefaultName);
}
