// The road through the game on the demo data: from the intro into the first
// level, which the automatic player wins, on to the next; a won level
// through the room and the door bell to a sale and its summary, and on
// through the upgrades to the next customer in the dressed store; a level
// lost on the last life ends in game over; Escape in the store opens the
// main menu.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "DemoGameSupport.h"
#include "game/play/GAutoPlayer.h"
#include "game/play/GLevelList.h"
#include "game/screens/GClientsScreen.h"
#include "game/screens/GGameAnimators.h"
#include "game/screens/GRoomScreen.h"
#include "game/screens/GSoldScreen.h"
#include "game/trade/GStoreUpgrades.h"
#include "graphics/GBitmapStore.h"
#include "gui/controls/GBackground.h"
#include "gui/controls/GTextLabel.h"
#include "support/FileText.h"
#include "support/PictureHash.h"

namespace {

class GameRoad : public DemoGame {
protected:
    GameRoad() { boot = true; }

    // From the intro through the name entry into the store; the tutorials
    // are skipped.
    void WalkIntoTheStore() {
        ASSERT_EQ(TopName(), "Intro");
        PressEnter();
        ASSERT_TRUE(FramesUntilTop("EnterName"));
        PressEscape();
        ASSERT_TRUE(FramesUntilTop("Store", 40));  // after the preloader's zoom
        SkipTutorials();
    }
    // On from the store through the story and the room into the first
    // level not won.
    void WalkIntoTheGame() {
        ASSERT_NO_FATAL_FAILURE(WalkIntoTheStore());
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
    // The picture of the top dialog's "Background", and interior picture n
    // read afresh, as digests; 0 for none.
    uint64_t BackdropHash() const {
        GBaseControl* control = app->GetTopDialog()->GetControlCollection()->FindControl("Background");
        auto* backdrop = control ? dynamic_cast<GStBackgroundAnimator*>(control->GetAnimator()) : nullptr;
        return backdrop ? SlotHash(backdrop->GetSlot()) : 0;
    }
    uint64_t InteriorHash(int16_t number) const {
        GStBackgroundAnimator fresh;
        fresh.Setup(root->GetBitmapStore(), number, root->GetInterfaceDir().CStr());
        return SlotHash(fresh.GetSlot());
    }
    uint64_t SlotHash(int16_t slot) const {
        GBitmapStore* store = root->GetBitmapStore();
        const GImage* image = slot >= 0 ? store->GetBitmap(store->GetBitmapCount() + slot) : nullptr;
        return image ? PictureHash(*image) : 0;
    }
    // From the statistics of the first won level: the day's customer rings
    // the door bell of the room, which shows the new piece lit, and buys it;
    // the summary counts the takings, then the money, and stays on top.
    // *price is what she paid.
    void SellTheFirstPiece(int* price) {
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
        *price = profile->soldToday[0].price;
        EXPECT_EQ(profile->money, money + *price);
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
        EXPECT_EQ(LabelText("txtTotalValue"), "$" + std::to_string(*price));
        EXPECT_EQ(LabelText("txtMoneyValue"), "$" + std::to_string(money + *price));
        Frames(150);  // the first sale's trophy comes and goes
    }
    // Quits and starts the game again, from the intro into the store.
    void Restart() {
        app.reset();
        StartGame();
        root = Root();
        profile = root->GetProfile();
        screen = nullptr;
        // The road's player has no name: the name entry comes again, and
        // Escape closes it.
        ASSERT_EQ(TopName(), "Intro");
        PressEnter();
        ASSERT_TRUE(FramesUntilTop("EnterName")) << TopName();
        PressEscape();
        ASSERT_TRUE(FramesUntilTop("Store", 40)) << TopName();
        Frames(30);
    }
    bool Disabled(const char* name) const {
        GBaseControl* control = app->GetTopDialog()->GetControlCollection()->FindControl(name);
        return control && control->IsDisabled();
    }
};

}  // namespace

TEST_F(GameRoad, ANewPlayerWhoPlaysFromTheMainMenuReadsTheStoryFirstAndOnlyOnce) {
    ASSERT_NO_FATAL_FAILURE(WalkIntoTheStore());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Click("btnMainMenu");
        ASSERT_TRUE(FramesUntilTop("MainMenu", 60));
        Frames(30);  // the panels are in
        Click("btnPlay");
        if (round == 0) {
            ASSERT_TRUE(FramesUntilTop("Story", 60));
            EXPECT_EQ(profile->firstUse, 0);
            PressEscape();
            ASSERT_TRUE(FramesUntilTop("Room", 60));
            PressEscape();
        }
        ASSERT_TRUE(FramesUntilTop(GGameApplication::kGameScreenName, 60));
        // Back in the store for the second round, no longer a new player.
        root->PostCommandList("cmShowDialog(store.xml)");
        ASSERT_TRUE(FramesUntilTop("Store", 60));
        Frames(10);
    }
}

TEST_F(GameRoad, EscapeInTheStoreOpensTheMainMenuWhoseQuitEndsTheGame) {
    ASSERT_NO_FATAL_FAILURE(WalkIntoTheStore());
    Frames(10);
    const int dialogs = app->GetDialogCount();
    // Escape and the menu's own Escape go back and forth; nothing ends.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        PressEscape();
        ASSERT_TRUE(FramesUntilTop("MainMenu", 60));
        Frames(30);                                 // the panels are in
        EXPECT_EQ(app->GetDialogCount(), dialogs);  // in the store's place
        EXPECT_FALSE(platform.QuitPending());
        PressEscape();
        ASSERT_TRUE(FramesUntilTop("Store", 60));
        Frames(10);
        EXPECT_EQ(app->GetDialogCount(), dialogs);
        EXPECT_FALSE(platform.QuitPending());
    }
    // The menu's Quit ends the game at once, as it always did.
    PressEscape();
    ASSERT_TRUE(FramesUntilTop("MainMenu", 60));
    Frames(30);
    Click("btnQuit");
    Frames(30);
    EXPECT_TRUE(platform.QuitPending());
}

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
    const int money = profile->money;
    int price = 0;
    ASSERT_NO_FATAL_FAILURE(SellTheFirstPiece(&price));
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

// The whole trade: the first won level makes a piece, the day's customer
// buys it, the summary leads to the upgrades, where the money buys the
// marble floor, and the next customer comes into the store dressed with
// it. The profile on disk is read after each step that saves it.
TEST_F(GameRoad, TheFirstSaleBuysAnUpgradeThatDressesTheNextCustomersStore) {
    WalkIntoTheGame();
    ASSERT_TRUE(PlayUntilTop("Statistic", 20000));
    const int money = profile->money;
    {
        const std::unique_ptr<GProfile> disk = OnDisk();
        EXPECT_EQ(disk->GetLevelProgress(0, 0, 0)->done, 1);
        EXPECT_TRUE(disk->MyJewelryContains(GString("s1j1")));
        EXPECT_EQ(disk->money, money);
    }
    int price = 0;
    ASSERT_NO_FATAL_FAILURE(SellTheFirstPiece(&price));
    {
        const std::unique_ptr<GProfile> disk = OnDisk();  // saved by the sale and the summary
        EXPECT_EQ(disk->money, money + price);
        EXPECT_FALSE(disk->MyJewelryContains(GString("s1j1")));
    }
    // Nobody waits after her: she has had her turn, and no other customer
    // may come yet (the day's list is not kept on disk).
    EXPECT_EQ(profile->todaysVisitors.Count(), 0u);
    GClientInfo* next = profile->FindClient(GString("hazel"));
    ASSERT_NE(next, nullptr);

    // The summary's "Upgrades": the marble floor ticked and bought.
    const GUpgradeInfo* floor = profile->FindUpgrade(GString("u1"));
    ASSERT_NE(floor, nullptr);
    ASSERT_GE(money + price, floor->price) << "the first sale pays for the floor";
    Click("btnUpgrade");
    ASSERT_TRUE(FramesUntilTop("Upgrade", 200));
    Frames(30);
    Click("cbUpgrade0");
    ASSERT_TRUE(profile->FindPendingUpgrade(GString("u1"))->bought);
    Click("btnBuy");
    ASSERT_TRUE(FramesUntilTop("UpgradeAlert", 200));
    Frames(20);
    Click("btnBuy");
    EXPECT_EQ(profile->money, money + price - floor->price);
    ASSERT_TRUE(FramesUntilTop("Upgrade", 200));
    {
        const std::unique_ptr<GProfile> disk = OnDisk();
        EXPECT_EQ(disk->money, money + price - floor->price);
        ASSERT_NE(disk->FindOwnedUpgrade(GString("u1")), nullptr);
        EXPECT_EQ(disk->FindOwnedUpgrade(GString("u1"))->bought, 1);
    }

    // Back through the main menu into the store, whose "Customers" brings
    // in nobody: the one customer who may come has just bought, and comes
    // again with the next won level.
    Frames(30);
    Click("btnBack");
    ASSERT_TRUE(FramesUntilTop("MainMenu", 200));
    Frames(30);
    Click("btnStore");
    ASSERT_TRUE(FramesUntilTop("Store", 200));
    Frames(30);
    Click("btnClients");
    ASSERT_TRUE(FramesUntilTop("NewCustomer", 100));
    Frames(20);
    ASSERT_NE(TopState<GClientsNormalState>(), nullptr);
    EXPECT_EQ(TopState<GClientsNormalState>()->GetClient(), nullptr);
    Click("btnMenu");
    ASSERT_TRUE(FramesUntilTop("Store", 200));
    // A won level begins a new day: she comes, the marble floor behind her.
    GRandom day(1);
    profile->BeginDay(day);
    Frames(30);
    Click("btnClients");
    ASSERT_TRUE(FramesUntilTop("NewCustomer", 100));
    Frames(20);
    auto* visit = TopState<GClientsNormalState>();
    ASSERT_NE(visit, nullptr);
    EXPECT_EQ(visit->GetClient(), next);
    EXPECT_EQ(BackdropHash(), InteriorHash(StorePictureFor(true, false, false)));
    EXPECT_NE(BackdropHash(), InteriorHash(StorePictureFor(false, false, false)));
    {
        const std::unique_ptr<GProfile> disk = OnDisk();
        EXPECT_EQ(disk->money, money + price - floor->price);
        EXPECT_EQ(disk->FindOwnedUpgrade(GString("u1"))->bought, 1);
    }

    // Her greeting for a returning customer who has bought a piece for the
    // wedding waits only for the player: "Menu" is usable and leaves for the
    // store, her visit kept there.
    Frames(40);
    EXPECT_TRUE(visit->Queue().empty());
    ASSERT_FALSE(app->GetTopDialog()->GetControlCollection()->FindControl("btnMenu")->IsDisabled());
    Click("btnMenu");
    ASSERT_TRUE(FramesUntilTop("Store", 200));
    EXPECT_EQ(next->savedPoint, GString("WEDDING.greet"));
    EXPECT_EQ(root->GetLog()->ErrorCount(), 0) << FileText(GHtmlLog::kDefaultName);
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
}

// The customer who has bought comes again with the next won level at the
// earliest, after the game is started again too; then the final sale's "New
// customer", the store's "Customers" and the room's "Customers" agree on
// whether someone comes: nobody while no other customer may come, and the
// one who may, once four pieces in stock let the professor come.
TEST_F(GameRoad, AfterASaleAndARestartTheCustomerButtonsAgreeOnWhoComes) {
    WalkIntoTheGame();
    ASSERT_TRUE(PlayUntilTop("Statistic", 20000));
    int price = 0;
    ASSERT_NO_FATAL_FAILURE(SellTheFirstPiece(&price));
    Click("btnDone");
    ASSERT_TRUE(FramesUntilTop("Room", 60));
    EXPECT_TRUE(Disabled("btnClients"));
    for (const char* comes : {"", "quill"}) {
        SCOPED_TRACE(std::string("comes: ") + comes);
        if (*comes) {
            for (const char* piece : {"s1j2", "s1j3", "s1j4", "s1j5"}) profile->myJewelry.Add(GString(piece));
            ASSERT_EQ(profile->Save(), 1);
        }
        ASSERT_NO_FATAL_FAILURE(Restart());
        root->PostCommandList("cmShowDialog(game_complete_full.xml)");
        ASSERT_TRUE(FramesUntilTop("GameCompleteFull", 100));
        Frames(20);
        EXPECT_EQ(Disabled("btnNewCustomer"), !*comes);
        root->PostCommandList("cmCloseDialog(GameCompleteFull)");
        ASSERT_TRUE(FramesUntilTop("Store", 100));
        Frames(20);
        Click("btnClients");
        ASSERT_TRUE(FramesUntilTop("NewCustomer", 100));
        Frames(20);
        ASSERT_NE(TopState<GClientsNormalState>(), nullptr);
        const GClientInfo* client = TopState<GClientsNormalState>()->GetClient();
        EXPECT_EQ(std::string(client ? client->id.CStr() : ""), comes);
        Click("btnMenu");
        ASSERT_TRUE(FramesUntilTop("Store", 200));
        Frames(20);
        root->PostCommandList("cmSelectGame");  // the store's "Play"
        ASSERT_TRUE(FramesUntilTop("Room", 60));
        EXPECT_EQ(Disabled("btnClients"), !*comes);
    }
    EXPECT_FALSE(ListContains(profile->todaysVisitors, GString("hazel")));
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
