// The road through the game on the demo data: from the intro into the first
// level, which the automatic player wins, on to the next; a won level
// through the room and the door bell to a sale and its summary; a level
// lost on the last life ends in game over.
#include <gtest/gtest.h>

#include <string>

#include "DemoGameSupport.h"
#include "game/play/GAutoPlayer.h"
#include "game/play/GLevelList.h"
#include "game/screens/GClientsScreen.h"
#include "game/screens/GGameAnimators.h"
#include "game/screens/GRoomScreen.h"
#include "game/screens/GSoldScreen.h"
#include "graphics/GBitmapStore.h"
#include "gui/controls/GTextLabel.h"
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
    std::string LabelText(const char* name) const {
        GDialog* top = app->GetTopDialog();
        auto* label = top ? dynamic_cast<GTextLabel*>(top->GetControlCollection()->FindControl(name)) : nullptr;
        return label ? label->GetText().CStr() : "(none)";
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

// A won level, its statistics, the room with the new piece lit; a customer
// of the day rings the door bell, is offered the piece and buys it; the
// summary counts the takings into the money and leads back to the room,
// which shows the new money; the profile on disk agrees.
TEST_F(GameRoad, AWonLevelLeadsThroughTheRoomAndTheDoorBellToASaleAndItsSummary) {
    WalkIntoTheGame();
    ASSERT_TRUE(PlayUntilTop("Statistic", 20000));
    // The day's customer: the first one, with her greeting.
    GClientInfo* hazel = profile->FindClient(GString("hazel"));
    ASSERT_NE(hazel, nullptr);
    profile->todaysVisitors.Clear();
    profile->todaysVisitors.Add(hazel->id);
    hazel->nextPoint = GString("COMMON.hello");
    const int money = profile->money;

    PressEnter();
    ASSERT_TRUE(FramesUntilTop("Room", 40));
    auto* room = TopState<GRoomNormalState>();
    ASSERT_NE(room, nullptr);
    auto* piece = dynamic_cast<GJewelryButtonAnimator*>(room->GetJewelryButton(0, 0)->GetAnimator());
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->GetJewelId(), GString("s1j1"));
    EXPECT_EQ(piece->GetNormalBitmap(), root->GetBitmapStore()->FindBitmap("jr1"));  // lit
    // The next level's piece waits empty beside it.
    auto* next = dynamic_cast<GJewelryButtonAnimator*>(room->GetJewelryButton(0, 1)->GetAnimator());
    EXPECT_EQ(next->GetNormalBitmap(), -1);
    EXPECT_EQ(next->GetLevel(), 1);
    EXPECT_EQ(LabelText("lblMoney"), std::to_string(money));

    // The door bell, then the customer screen over the room.
    for (int i = 0; i < 200 && !root->IsSoundPlaying(GRoomNormalState::kSoundDoorBell); ++i) Frames(1);
    EXPECT_TRUE(root->IsSoundPlaying(GRoomNormalState::kSoundDoorBell));
    ASSERT_TRUE(FramesUntilTop("NewCustomer", 100));
    Frames(20);
    auto* visit = TopState<GClientsNormalState>();
    ASSERT_NE(visit, nullptr);
    ASSERT_EQ(visit->GetClient(), hazel);
    ASSERT_TRUE(visit->IsPickerShown());
    ASSERT_EQ(visit->GetIconJewel(0), GString("s1j1"));
    Click("btnIcon0");
    Frames(30);
    ASSERT_EQ(profile->soldToday.Count(), 1u);
    const int price = profile->soldToday[0].price;
    EXPECT_EQ(profile->money, money + price);
    Click("btnAnswer0");
    Frames(20);
    Click("btnClose");

    // The summary counts the takings, then the money.
    ASSERT_TRUE(FramesUntilTop("Sold", 60));
    auto* sold = TopState<GSoldNormalState>();
    ASSERT_NE(sold, nullptr);
    EXPECT_EQ(LabelText("txtMoneyValue"), "$" + std::to_string(money));
    for (int i = 0; i < 300 && sold->GetPhase() != GSoldNormalState::kDone; ++i) Frames(1);
    EXPECT_EQ(sold->GetPhase(), GSoldNormalState::kDone);
    EXPECT_EQ(LabelText("txtTotalValue"), "$" + std::to_string(price));
    EXPECT_EQ(LabelText("txtMoneyValue"), "$" + std::to_string(money + price));
    Frames(150);  // the first sale's trophy comes and goes
    Click("btnDone");
    EXPECT_EQ(profile->soldToday.Count(), 0u);
    ASSERT_TRUE(FramesUntilTop("Room", 60));
    EXPECT_EQ(LabelText("lblMoney"), std::to_string(money + price));

    const std::unique_ptr<GProfile> disk = OnDisk();
    EXPECT_EQ(disk->money, money + price);
    EXPECT_FALSE(disk->MyJewelryContains(GString("s1j1")));
    EXPECT_EQ(disk->GetLevelProgress(0, 0, 0)->done, 1);
    EXPECT_EQ(root->GetLog()->ErrorCount(), 0) << FileText(GHtmlLog::kDefaultName);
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
