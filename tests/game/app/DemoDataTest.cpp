// The demo data folder as the build makes it, read by the game's own start-up:
// the game boots into its first dialog and the dialogs answer the mouse and
// the keys; every dialog file builds without an error line and finds every
// picture it names; every class the game registers can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/GCfg.h"
#include "core/GHtmlLog.h"
#include "core/GImage.h"
#include "core/GKeyCodes.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "core/GDictionary.h"
#include "game/app/GGameInterface.h"
#include "game/app/GGameScreen.h"
#include "game/screens/GClientsScreen.h"
#include "game/screens/GGameAnimators.h"
#include "game/screens/GIntroWnd.h"
#include "game/play/GLevelList.h"
#include "game/start/GGameApplication.h"
#include "gui/GListener.h"
#include "graphics/GBitmapStore.h"
#include "gui/GBaseControl.h"
#include "gui/GCAnimator.h"
#include "gui/GClassRegistry.h"
#include "gui/GDialog.h"
#include "gui/GDialogState.h"
#include "gui/GInterface.h"
#include "gui/controls/GBackground.h"
#include "gui/controls/GCheckBox.h"
#include "gui/controls/GListBox.h"
#include "gui/controls/GOldControls.h"
#include "gui/fonts/GOldFont.h"
#include "gui/controls/GProgressBar.h"
#include "gui/controls/GSliderBar.h"
#include "gui/controls/GTextColumn.h"
#include "gui/controls/GTextEdit.h"
#include "gui/controls/GTextLabel.h"
#include "graphics/GSprite.h"
#include "gui/controls/GStaticLabel.h"
#include "gui/controls/GTtfButton.h"
#include "gui/controls/GTtfHtmlBox.h"
#include "gui/controls/GTtfHtmlView.h"
#include "gui/markup/GHtmlFont.h"
#include "gui/markup/GHtmlLayout.h"
#include "platform/GExitCodes.h"
#include "platform/GHeadlessPlatform.h"
#include "support/FileText.h"
#include "support/ScopedDataFolder.h"
#include "support/DemoDataFolder.h"
#include "GameTestSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr int kVirtualKeyEscape = 0x1B;
constexpr int kVirtualKeyEnter = 0x0D;
constexpr const char* kInterfaceFolder = "800x600/INTERFACE/";

// The game started headless in a copy of the demo data folder, so that the
// log it writes stays out of the build.
class DemoData : public ::testing::Test {
protected:
    ScopedDataFolder folder;
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    std::unique_ptr<GGameApplication> app;

    void SetUp() override {
        const std::string source = DemoDataFolder();
        if (source.empty()) GTEST_SKIP() << "no demo data folder";
        ASSERT_TRUE(folder.Ok());
        std::error_code ec;
        fs::copy(source, folder.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        ASSERT_FALSE(ec) << ec.message();
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
            if (WrittenByTheGame(fs::relative(entry.path(), folder.Path()))) fs::remove_all(entry.path());
        app.reset(new GGameApplication);
        ASSERT_EQ(app->Create("Orbanta", "Orbanta", 800, 600, 0), 1);
    }
    void TearDown() override { app.reset(); }

    GInterface* Root() const { return app->GetInterface(); }
    int Errors() const { return Root()->GetLog() ? Root()->GetLog()->ErrorCount() : 0; }
    static std::string LogText() { return FileText(GHtmlLog::kDefaultName); }
    std::string TopName() const {
        GDialog* top = app->GetTopDialog();
        return top ? std::string(top->GetDialogName().CStr()) : std::string("(none)");
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) app->OnUpdate(GGameApplication::kFrameInterval);
    }
    // A click as the player makes it: the pointer arrives, the button goes
    // down and comes up in later frames.
    void Click(int x, int y) {
        platform.mouseX = x;
        platform.mouseY = y;
        app->OnMouseMove(int16_t(x), int16_t(y));
        Frames(1);
        app->OnLButtonDown(int16_t(x), int16_t(y));
        Frames(1);
        app->OnLButtonUp(int16_t(x), int16_t(y));
        Frames(2);
    }
    void Key(int virtualKey) {
        app->OnKeyDown(virtualKey);
        Frames(1);
        app->OnKeyUp(virtualKey);
        Frames(2);
    }
    // Frames until the top dialog has the name, at most limit; the names of
    // the top dialogs on the way, each once.
    std::vector<std::string> FramesUntilTop(const std::string& name, int limit = 600) {
        std::vector<std::string> tops{TopName()};
        for (int i = 0; i < limit && TopName() != name; ++i) {
            Frames(1);
            if (TopName() != tops.back()) tops.push_back(TopName());
        }
        return tops;
    }
    // The game opens on the intro; a key skips its movie, the preloader
    // follows, and the store stands above the game screen, with the name
    // entry of a first player above it, which Escape closes.
    void ReachStore() {
        ASSERT_EQ(TopName(), "Intro");
        Key(kVirtualKeyEnter);
        FramesUntilTop("EnterName");
        ASSERT_EQ(TopName(), "EnterName");
        Key(kVirtualKeyEscape);
        FramesUntilTop("Store", 40);  // the preloader's zoom fades away first
        ASSERT_EQ(TopName(), "Store");
        ASSERT_EQ(app->GetDialogCount(), 2);  // above the game screen
    }
    // Clicks the named control of the top dialog and waits for the dialog
    // it opens, panels and all.
    void ClickAndWait(const char* control, const std::string& top) {
        int x = 0, y = 0;
        CentreOf(control, &x, &y);
        Click(x, y);
        const std::vector<std::string> tops = FramesUntilTop(top, 200);
        std::string way;
        for (const std::string& t : tops) way += t + " ";
        ASSERT_EQ(TopName(), top) << control << " at " << x << "," << y << ": " << way;
        Frames(20);  // its panels are in
    }
    // The hidden menu, reached from the store through the main menu's gem.
    void OpenHiddenMenu() {
        app->Show();
        Frames(2);
        ReachStore();
        ClickAndWait("btnMainMenu", "MainMenu");
        ClickAndWait("btnHidden", "HiddenMenu");
    }
    // The controls dialog, one of the hidden menu's.
    void OpenControls() {
        OpenHiddenMenu();
        ClickAndWait("btnControls", "DemoControls");
    }
    // The store's button to the customer screen: the screen on top, a
    // customer on its panel, the panel up.
    void OpenCustomerScreen(GClientsNormalState** state) {
        int x = 0, y = 0;
        CentreOf("btnClients", &x, &y);
        Click(x, y);
        ASSERT_EQ(TopName(), "NewCustomer");
        *state = dynamic_cast<GClientsNormalState*>(app->GetTopDialog()->GetStateObject(GDialog::kNormal));
        ASSERT_NE(*state, nullptr);
        ASSERT_NE((*state)->GetClient(), nullptr);
        Frames(20);
        // A new player's first customer asks for a piece with the page
        // that tells how to offer one over her; Escape closes it.
        if (TopName() == "Tutorial_client") {
            Key(kVirtualKeyEscape);
            FramesUntilTop("NewCustomer", 40);
        }
        ASSERT_EQ(TopName(), "NewCustomer");
        EXPECT_EQ((*state)->GetMotion(), GClientsNormalState::kAtRest);
    }
    // The centre of a control's bounds.
    void CentreOf(const char* name, int* x, int* y) const {
        GBaseControl* control = app->GetTopDialog()->GetControlCollection()->FindControl(name);
        ASSERT_NE(control, nullptr) << name;
        ASSERT_NE(control->GetAnimator(), nullptr) << name;
        GPoint topLeft, bottomRight;
        control->GetAnimator()->GetBoundsCorners(topLeft, bottomRight);
        *x = (topLeft.x + bottomRight.x) / 2;
        *y = (topLeft.y + bottomRight.y) / 2;
    }
    // The window's picture at a point, 0xRRGGBB.
    uint32_t Shown(int x, int y) const {
        const uint8_t* p = &platform.front[(size_t(y) * platform.clientWidth + x) * 3];
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
};

TEST_F(DemoData, BootsIntoTheFirstDialogWithTheShellsTitleAndPeriod) {
    EXPECT_EQ(platform.title, "Orbanta");
    EXPECT_EQ(app->FrameInterval(), 30);
    EXPECT_EQ(app->GetDialogCount(), 1);
    EXPECT_EQ(TopName(), "Intro");
    app->Show();
    Frames(3);
    ReachStore();
    // The sky and the buttons reach the window: neither black nor one colour.
    int x = 0, y = 0;
    CentreOf("btnPlay", &x, &y);
    EXPECT_NE(Shown(x, y), Shown(5, 5));
    EXPECT_NE(Shown(5, 5), 0u);
    EXPECT_EQ(Errors(), 0) << LogText();
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
}

TEST_F(DemoData, TheGameBootsThroughIntroAndPreloaderIntoTheStoreAboveTheLoadedLevel) {
    app->Show();
    GGameInterface* root = app->GetGameInterface();
    // No key: the movie stand-in ends by itself.
    const std::vector<std::string> tops = FramesUntilTop("EnterName");
    EXPECT_EQ(tops, (std::vector<std::string>{"Intro", "Preloader", "EnterName"}));
    Frames(2);  // the intro's and the preloader's leave
    // Below the name entry: the zoom over the store over the game screen on
    // the player's level, its pictures all loaded.
    ASSERT_EQ(app->GetDialogCount(), 4);
    EXPECT_EQ(app->GetDialogAt(2)->GetDialogName(), GString("Zoom"));
    GDialog* game = app->GetDialogAt(0);
    EXPECT_EQ(game, root->GetGameScreen());
    EXPECT_EQ(game->GetDialogName(), GString(GGameApplication::kGameScreenName));
    auto* screen = dynamic_cast<GGameScreen*>(game);
    ASSERT_NE(screen, nullptr);
    const GLevelEntry* level = screen->GetLevelList()->GetCurrentLevelEntry();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level, screen->GetLevelList()->GetLevel(0, 0, 0));
    EXPECT_EQ(app->GetDialogAt(1)->GetDialogName(), GString("Store"));
    GBitmapStore* store = root->GetBitmapStore();
    EXPECT_EQ(store->FindBitmap("intro_final"), GIntroWnd::kFinalPicture);
    EXPECT_NE(store->GetBitmap(GGameInterface::kGameFirst), nullptr);
    EXPECT_EQ(Errors(), 0) << LogText();
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();

    // The store's way in: a new player reads the story, the room starts the
    // first level not won, and the game screen is on top.
    Key(kVirtualKeyEscape);
    FramesUntilTop("Store", 40);
    ASSERT_EQ(TopName(), "Store");
    int x = 0, y = 0;
    CentreOf("btnPlay", &x, &y);
    Click(x, y);
    Frames(2);
    ASSERT_EQ(TopName(), "Story");
    Key(kVirtualKeyEscape);
    Frames(2);
    ASSERT_EQ(TopName(), "Room");
    Key(kVirtualKeyEscape);
    Frames(2);
    EXPECT_EQ(TopName(), GGameApplication::kGameScreenName);
    EXPECT_EQ(app->GetDialogCount(), 1);
    EXPECT_EQ(Errors(), 0) << LogText();
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
}

// A game screen that cannot be built from its files ends the game after its
// alert, with the exit code that says so, rather than going on into a store
// whose levels cannot be played.
TEST_F(DemoData, AGameScreenThatCannotBeBuiltEndsTheGameWithItsCode) {
    for (const char* file : {"800x600/GAME/LEVELS/levels.xml", "800x600/GAME/ADD/balls.xml", "800x600/GAME/bmdt0.bin"}) {
        SCOPED_TRACE(file);
        const std::string whole = FileText(file);
        fs::resize_file(file, whole.size() / 2);
        app.reset(new GGameApplication);
        platform.alerts.clear();
        ASSERT_EQ(app->Create("Orbanta", "Orbanta", 800, 600, 0), 1);
        app->Show();
        for (int i = 0; i < 600 && platform.windowCreated; ++i) Frames(1);
        EXPECT_FALSE(platform.windowCreated);
        EXPECT_EQ(app->ExitCode(), exitcode::kNoGameScreen);
        EXPECT_NE(std::find(platform.alerts.begin(), platform.alerts.end(), "Failed to create game!"),
                  platform.alerts.end());
        app.reset();
        std::ofstream(file, std::ios::binary) << whole;
    }
}

TEST_F(DemoData, TheHiddenMenuStacksThePanelAndBothWaysOfClosingItReturnToTheMenu) {
    OpenHiddenMenu();
    const int below = app->GetDialogCount();
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "the Close button");
        ClickAndWait("btnOpen", "DemoPanel");
        ASSERT_EQ(app->GetDialogCount(), below + 1);
        if (escape) {
            Key(kVirtualKeyEscape);
        } else {
            int x = 0, y = 0;
            CentreOf("btnClose", &x, &y);
            Click(x, y);
        }
        FramesUntilTop("HiddenMenu", 40);
        Frames(20);  // its panel comes back
        EXPECT_EQ(app->GetDialogCount(), below);
        EXPECT_EQ(TopName(), "HiddenMenu");
    }
    // Back: the menu goes, the main menu's panels come in again.
    ClickAndWait("btnClose", "MainMenu");
    EXPECT_TRUE(platform.windowCreated);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(DemoData, QuitEndsTheGame) {
    app->Show();
    Frames(2);
    ReachStore();
    ClickAndWait("btnMainMenu", "MainMenu");
    int x = 0, y = 0;
    CentreOf("btnQuit", &x, &y);
    Click(x, y);
    Frames(40);  // the panels slide out first
    EXPECT_FALSE(platform.windowCreated);
}

// The store's screens on the demo data, each reached the way a player
// reaches it: no alert, no error line on the way.
TEST_F(DemoData, TheStoreMainMenuZoomsStoryBonusesAndHiddenMenuOpenCleanly) {
    app->Show();
    Frames(2);
    ReachStore();
    GGameInterface* game = app->GetGameInterface();
    GProfile* profile = game->GetProfile();
    auto control = [this](const char* name) { return app->GetTopDialog()->GetControlCollection()->FindControl(name); };

    // A player with every upgrade: the store dressed to the full.
    for (GUpgradeState& state : profile->ownedUpgrades) state.bought = 1;
    ClickAndWait("btnMainMenu", "MainMenu");
    EXPECT_TRUE(control("lblRightCabinet")->IsHidden());
    EXPECT_FALSE(control("lblFrontCabinet")->IsHidden());
    EXPECT_FALSE(control("lblFlowers")->IsHidden());
    auto* flowers = dynamic_cast<GStStaticLabelAnimator*>(control("lblFlowers")->GetAnimator());
    ASSERT_NE(flowers, nullptr);
    ASSERT_NE(flowers->GetSprite(), nullptr);
    EXPECT_EQ(flowers->GetSprite()->visible, 1);  // drawn, with its picture
    auto* welcome = dynamic_cast<GTextLabel*>(control("ctTop")->FindChild("lblWelcome"));
    ASSERT_NE(welcome, nullptr);
    EXPECT_NE(std::string(welcome->GetText().CStr()).find(profile->GetDefaultProfileName().CStr()), std::string::npos);
    // The zooms to the upgrades and the trophies and back.
    // Everything bought: the upgrades hide their list and tell the store is
    // complete.
    ClickAndWait("btnUpgrades", "Upgrade");
    FramesUntilTop("UpgradeCompleted", 60);
    ASSERT_EQ(TopName(), "UpgradeCompleted");
    Frames(20);  // its panel is in
    ClickAndWait("btnOk", "Upgrade");
    ClickAndWait("btnBack", "MainMenu");
    ClickAndWait("btnTrophies", "TrophyRoom");
    ClickAndWait("btnBack", "MainMenu");
    ClickAndWait("btnHidden", "HiddenMenu");
    // (The outro closes the game at any key: it is not opened here.)
    for (const char* open : {"btnOpen", "btnFunds"}) {
        int x = 0, y = 0;
        CentreOf(open, &x, &y);
        Click(x, y);
        Frames(40);
        EXPECT_NE(TopName(), "HiddenMenu") << open;
        Key(kVirtualKeyEscape);
        FramesUntilTop("HiddenMenu", 40);
        ASSERT_EQ(TopName(), "HiddenMenu") << open;
        Frames(20);
    }
    ClickAndWait("btnClose", "MainMenu");
    ClickAndWait("btnStore", "Store");

    // The bonuses: 50 buys one, then the funds screen says there is too little.
    profile->money = 50;
    const int bought = profile->bonusesBought;
    ClickAndWait("btnBonuses", "Bonuses");
    ClickAndWait("btnBuy", "Bonuses");
    EXPECT_EQ(profile->money, 0);
    EXPECT_EQ(profile->bonusesBought, bought + 1);
    ClickAndWait("btnBuy", "Funds");
    Key(kVirtualKeyEscape);
    ClickAndWait("btnDone", "Store");

    // The map, by zoom, and from it the first room.
    ClickAndWait("btnMap", "Map");
    ClickAndWait("btnOk", "Room");
    Key(kVirtualKeyEscape);
    FramesUntilTop(GGameApplication::kGameScreenName, 40);

    // The story of a new player, page by page, into the room.
    game->PostCommandList("cmShowStore");
    FramesUntilTop("Store", 40);
    profile->firstUse = 1;
    ClickAndWait("btnPlay", "Story");
    for (int page = 1; page < 4; ++page) ClickAndWait("btnNext", "Story");
    EXPECT_FALSE(control("btnStart")->IsHidden());
    ClickAndWait("btnStart", "Room");

    // The in-game menu comes down and goes.
    Key(kVirtualKeyEscape);
    FramesUntilTop(GGameApplication::kGameScreenName, 40);
    game->PostCommandList("cmShowDialog(local_menu.xml)");
    FramesUntilTop("LocalMenu", 40);
    Frames(15);
    ClickAndWait("btnContinue", GGameApplication::kGameScreenName);
    EXPECT_EQ(Errors(), 0) << LogText();
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
}

// With the music off, a button sounds once when the pointer comes onto it
// and once when it is clicked; 100 ms later each has ended.
TEST_F(DemoData, ButtonsSoundWhenThePointerArrivesAndWhenClicked) {
    app->Show();
    Frames(2);
    ReachStore();
    app->GetGameInterface()->EnableMusic(0);
    auto heard = [this] {
        platform.mixed.clear();
        platform.MixSound(4410);
        return std::any_of(platform.mixed.begin(), platform.mixed.end(), [](int16_t v) { return v != 0; });
    };
    heard();
    ASSERT_FALSE(heard());
    int x = 0, y = 0;
    CentreOf("btnBonuses", &x, &y);
    platform.mouseX = x;
    platform.mouseY = y;
    app->OnMouseMove(int16_t(x), int16_t(y));
    Frames(1);
    EXPECT_TRUE(heard());
    EXPECT_FALSE(heard());
    app->OnLButtonDown(int16_t(x), int16_t(y));
    Frames(1);
    app->OnLButtonUp(int16_t(x), int16_t(y));
    Frames(1);
    EXPECT_EQ(TopName(), "Bonuses");
    EXPECT_TRUE(heard());
    EXPECT_FALSE(heard());
}

// The pictures each animator class takes from the store, counted from its ID.
int PicturesOf(const std::string& animatorClass) {
    static const struct {
        const char* name;
        int count;
    } kSets[] = {{"GStButtonAnimator", 3},         {"GStStaticLabelAnimator", 1},   {"GStCheckBoxAnimator", 6},
                 {"GStTtfButtonAnimator", 3},      {"GStFlashTtfButtonAnimator", 3}, {"GStProgressBarAnimator", 1},
                 {"GFlashProgressBarAnimator", 1}, {"GStSliderBarAnimator", 1},    {"GStBmpFontButtonAnimator", 3}};
    for (const auto& set : kSets)
        if (animatorClass == set.name) return set.count;
    return 0;
}

// Every "Control" element, nested ones included.
void CollectControls(GXmlNode* parent, std::vector<GXmlNode*>* out) {
    for (GXmlNode* child = parent->GetFirstChild(); child; child = parent->GetNextChild(child)) {
        if (child->GetName() != GString("Control")) continue;
        out->push_back(child);
        CollectControls(child, out);
    }
}

// The dialog files of the interface folder, by file name.
std::set<std::string> DialogFiles() {
    std::set<std::string> dialogs;
    for (const fs::directory_entry& entry : fs::directory_iterator(kInterfaceFolder)) {
        if (entry.path().extension() != ".xml") continue;
        GXmlDocument document;
        EXPECT_TRUE(document.Load(entry.path().c_str(), ScramblerKeys::kDialogXml)) << entry.path();
        // The folder holds other XML files too (the bitmap fonts' list).
        if (document.GetFirstChild("Dialog")) dialogs.insert(entry.path().filename().string());
    }
    return dialogs;
}

int FreeSlots(const GBitmapStore* store) {
    const GBitmapSlotTable* slots = store->GetSlotTable();
    int free = 0;
    for (int s = 0; s < slots->SlotCount(); ++s) free += slots->GetImage(s) == nullptr;
    return free;
}

TEST_F(DemoData, EveryDialogFileBuildsCleanlyAndFindsItsPictures) {
    const std::set<std::string> dialogs = DialogFiles();
    ASSERT_TRUE(dialogs.count(GGameApplication::kFirstDialog));

    GBitmapStore* store = Root()->GetBitmapStore();
    GClassRegistry& registry = GClassRegistry::Instance();
    for (const std::string& name : dialogs) {
        SCOPED_TRACE(name);
        const int errors = Errors();
        GDialog dialog;
        EXPECT_EQ(dialog.Create(Root(), name.c_str()), 1);
        EXPECT_EQ(Errors(), errors) << LogText();
        std::vector<GXmlNode*> controls;
        CollectControls(dialog.GetXmlDocument()->GetFirstChild("Dialog"), &controls);
        EXPECT_EQ(dialog.GetControlCollection()->Count() > 0, !controls.empty());
        for (GXmlNode* control : controls) {
            GXmlNode* animator = control->GetFirstChild("Animator");
            if (!animator) continue;
            std::string animatorClass = animator->GetAttrString("Class", "").CStr();
            if (animatorClass.empty())
                animatorClass = registry.GetDefaultAnimator(control->GetAttrString("Type", "").CStr()).CStr();
            const std::string id = animator->GetAttrString("ID", "").CStr();
            SCOPED_TRACE(animatorClass + " " + id);
            // An edit's background picture.
            const std::string background = animator->GetAttrString("BackGround", "").CStr();
            if (!background.empty()) {
                EXPECT_GE(store->FindBitmap(background.c_str()), 0) << background;
            }
            if (animatorClass == "GStBackgroundAnimator") {
                // A numbered image of the interface folder, in a format the
                // background loads (its slot is freed with the animator).
                GStBackgroundAnimator background;
                background.Setup(store, int16_t(std::atoi(id.c_str())), kInterfaceFolder);
                EXPECT_NE(background.GetLoadKind(), GStBackgroundAnimator::kLoadNone);
                continue;
            }
            const int count = PicturesOf(animatorClass);
            if (count == 0) continue;
            // Lists of pictures name each of theirs ("NONE" leaves one out);
            // a glow is named apart.
            std::vector<std::string> names;
            std::stringstream list(id);
            for (std::string name; std::getline(list, name, ',');)
                if (name != "NONE") names.push_back(name);
            const std::string flash = animator->GetAttrString("FlashID", "").CStr();
            if (!flash.empty()) {
                EXPECT_GE(store->FindBitmap(flash.c_str()), 0) << flash;
            }
            if (names.size() != 1 || count == 1) {
                for (const std::string& name : names) {
                    EXPECT_GE(store->FindBitmap(name.c_str()), 0) << name;
                }
                continue;
            }
            const int first = store->FindBitmap(id.c_str());
            ASSERT_GE(first, 0);
            const GImage* picture = store->GetBitmap(first);
            for (int i = 1; i < count; ++i) {
                const GImage* next = store->GetBitmap(first + i);
                ASSERT_NE(next, nullptr) << "picture " << i << " of the set";
                EXPECT_EQ(next->Width(), picture->Width());
                EXPECT_EQ(next->Height(), picture->Height());
            }
        }
        dialog.Detach();
    }
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
}

TEST_F(DemoData, BuildingEachDialogOverAndOverGivesBackEveryDynamicSlot) {
    GBitmapStore* store = Root()->GetBitmapStore();
    for (const std::string& name : DialogFiles()) {
        SCOPED_TRACE(name);
        // One copy stays open meanwhile, as the dialogs below the top one do
        // in the game; it keeps the fonts its labels share open.
        GDialog kept;
        ASSERT_EQ(kept.Create(Root(), name.c_str()), 1);
        // A slot kept by one build shows in the count at once; forty builds
        // also catch one kept only now and then, and every dialog file is
        // built this way, so more would only lengthen the test.
        const int before = FreeSlots(store);
        for (int i = 0; i < 40; ++i) {
            GDialog dialog;
            ASSERT_EQ(dialog.Create(Root(), name.c_str()), 1);
            // Every other one is destroyed while its controls are still on its screen.
            if (i % 2) dialog.Detach();
        }
        EXPECT_EQ(FreeSlots(store), before);
        kept.Detach();
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(DemoData, TheControlsDialogShowsEveryControlWorking) {
    OpenControls();
    int x = 0, y = 0;
    GControlCollection* controls = app->GetTopDialog()->GetControlCollection();
    auto* slider = dynamic_cast<GSliderBar*>(controls->FindControl("sldLevel"));
    auto* level = dynamic_cast<GProgressBar*>(controls->FindControl("pbLevel"));
    auto* flash = dynamic_cast<GProgressBar*>(controls->FindControl("pbFlash"));
    auto* shown = dynamic_cast<GTextLabel*>(controls->FindControl("lblLevel"));
    ASSERT_TRUE(slider && level && flash && shown);
    EXPECT_FALSE(controls->FindControl("pageValues")->IsHidden());
    EXPECT_TRUE(controls->FindControl("pageChoices")->IsHidden());

    // A click three quarters along the track moves the slider; the bars and
    // the label follow it.
    auto* track = dynamic_cast<GBaseSliderBarAnimator*>(slider->GetAnimator());
    ASSERT_NE(track, nullptr);
    Click(track->GetMinX() + (track->GetMaxX() - track->GetMinX()) * 3 / 4, track->GetPos().y + 6);
    EXPECT_EQ(slider->GetPosition(), 75);
    EXPECT_EQ(level->GetProgress(), 75);
    EXPECT_EQ(flash->GetProgress(), 75);
    EXPECT_EQ(shown->GetText(), GString("75%"));
    CentreOf("btnPulse", &x, &y);
    Click(x, y);
    auto* pulse = dynamic_cast<GFlashProgressBarAnimator*>(flash->GetAnimator());
    ASSERT_NE(pulse, nullptr);
    EXPECT_NE(pulse->GetFlashState(), GFlashProgressBarAnimator::kIdle);

    // The second tab: check boxes toggle, the radio group keeps one.
    CentreOf("rbChoices", &x, &y);
    Click(x, y);
    EXPECT_TRUE(controls->FindControl("pageValues")->IsHidden());
    EXPECT_FALSE(controls->FindControl("pageChoices")->IsHidden());
    CentreOf("chkMusic", &x, &y);
    Click(x, y);
    EXPECT_TRUE(controls->FindControl("chkMusic")->IsSelected());
    CentreOf("rbFast", &x, &y);
    Click(x, y);
    EXPECT_EQ(dynamic_cast<GRadioGroup*>(controls->FindControl("rgSpeed"))->GetItemIndex(), 2);
    EXPECT_FALSE(controls->FindControl("rbNormal")->IsSelected());
    CentreOf("btnGlow", &x, &y);
    Click(x, y);
    Frames(8);
    auto* glow = dynamic_cast<GStFlashTtfButtonAnimator*>(controls->FindControl("btnGlow")->GetAnimator());
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->GetFlashAlpha(), 255);

    CentreOf("btnClose", &x, &y);
    Click(x, y);
    FramesUntilTop("HiddenMenu", 40);
    EXPECT_EQ(TopName(), "HiddenMenu");
    EXPECT_EQ(Errors(), 0) << LogText();
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
}

TEST_F(DemoData, TheStoreControlsDialogShowsTheGameAnimatorsWorking) {
    OpenControls();
    int x = 0, y = 0;
    CentreOf("rbChoices", &x, &y);
    Click(x, y);
    CentreOf("btnStoreControls", &x, &y);
    Click(x, y);
    ASSERT_EQ(TopName(), "DemoStoreControls");
    Frames(2);
    GControlCollection* controls = app->GetTopDialog()->GetControlCollection();
    auto animator = [controls](const char* name) { return controls->FindControl(name)->GetAnimator(); };

    // The jewelry buttons are made by the dialog's state; a click on one,
    // as on an icon, says what was picked.
    auto* jewel = dynamic_cast<GJewelryButtonAnimator*>(animator("btnJewel1"));
    ASSERT_NE(jewel, nullptr);
    EXPECT_TRUE(jewel->GetSprite()->visible);
    CentreOf("btnJewel1", &x, &y);
    Click(x, y);
    auto* choice = dynamic_cast<GTextLabel*>(controls->FindControl("lblChoice"));
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->GetText(), GString("A necklace of the first level"));
    CentreOf("btnIcon2", &x, &y);
    Click(x, y);
    EXPECT_EQ(choice->GetText(), GString("You offer the bracelet"));

    // The check boxes shut the boxes and the slider and light the jewels.
    CentreOf("chkShutBoxes", &x, &y);
    Click(x, y);
    EXPECT_TRUE(dynamic_cast<GBoxLabelAnimator*>(animator("lblBox1"))->IsClosed());
    CentreOf("chkShutSlider", &x, &y);
    Click(x, y);
    Frames(12);
    auto* slider = dynamic_cast<GMaskedSliderBarAnimator*>(animator("sldBox"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetBoxFrame(), slider->GetFirstBoxFrame() + 6);
    EXPECT_EQ(slider->GetThumbSprite().alpha, 0);
    CentreOf("chkLight", &x, &y);
    Click(x, y);
    EXPECT_TRUE(jewel->IsHighlighted());

    CentreOf("btnClose", &x, &y);
    Click(x, y);
    EXPECT_EQ(TopName(), "DemoControls");
    EXPECT_EQ(Errors(), 0) << LogText();
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
}

// The customers' pages: from the customer screen they open on the page of
// the customer in the store and close back to her; from the hidden menu as
// well, beside the final sale's screen, whose Done leads to the farewell.
TEST_F(DemoData, TheCustomersPagesOpenFromTheCustomerAndTheHiddenMenuAndTheFinalSaleLeadsToTheFarewell) {
    app->Show();
    Frames(2);
    ReachStore();
    GProfile* profile = app->GetGameInterface()->GetProfile();
    GClientInfo* hazel = profile->FindClient(GString("hazel"));
    ASSERT_NE(hazel, nullptr);
    profile->todaysVisitors.Add(hazel->id);
    profile->SetInfo(GString("Somebody else"), GString("Not in the store today"));
    profile->SetInfo(hazel->name, GString("The baker's wife from across the square"));
    auto text = [this](const char* name) {
        auto* label = dynamic_cast<GTextLabel*>(app->GetTopDialog()->GetControlCollection()->FindControl(name));
        return label ? std::string(label->GetText().CStr()) : std::string("(no label)");
    };
    auto disabled = [this](const char* name) {
        return app->GetTopDialog()->GetControlCollection()->FindControl(name)->IsDisabled() != 0;
    };

    GClientsNormalState* state = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenCustomerScreen(&state));
    ASSERT_EQ(state->GetClient(), hazel);
    ClickAndWait("btnInfo", "Info");
    EXPECT_EQ(text("lblName"), hazel->name.CStr());
    // Her greeting added to what the store knows of her; each note has a
    // line of its own.
    const std::string about = profile->GetInfo(hazel->name).CStr();
    EXPECT_EQ(about, "Came in for her daughter's wedding;The baker's wife from across the square");
    EXPECT_EQ(text("lblInfo"), "Came in for her daughter's wedding\\nThe baker's wife from across the square");
    EXPECT_FALSE(disabled("btnLeft"));
    EXPECT_TRUE(disabled("btnRight"));
    ClickAndWait("btnClose", "NewCustomer");
    state = dynamic_cast<GClientsNormalState*>(app->GetTopDialog()->GetStateObject(GDialog::kNormal));
    ASSERT_NE(state, nullptr);
    Frames(20);
    EXPECT_EQ(state->GetClient(), hazel);
    EXPECT_EQ(state->GetMotion(), GClientsNormalState::kAtRest);

    app->GetGameInterface()->PostCommandList("cmShowStore");
    FramesUntilTop("Store", 60);
    ClickAndWait("btnMainMenu", "MainMenu");
    ClickAndWait("btnHidden", "HiddenMenu");
    ClickAndWait("btnInfo", "Info");
    EXPECT_EQ(text("lblInfo"), "Came in for her daughter's wedding\\nThe baker's wife from across the square");
    Key(kVirtualKeyEscape);
    FramesUntilTop("HiddenMenu", 40);
    ASSERT_EQ(TopName(), "HiddenMenu");
    Frames(20);
    ClickAndWait("btnFinalSale", "GameCompleteFull");
    EXPECT_FALSE(disabled("btnNewCustomer"));  // she is still waiting
    ClickAndWait("btnDone", "Outro");
    EXPECT_EQ(Errors(), 0) << LogText();
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
}

TEST_F(DemoData, ACustomerComesInTalksAndLeaves) {
    app->Show();
    Frames(2);
    ReachStore();
    GClientsNormalState* state = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenCustomerScreen(&state));
    // The customer speaks first.
    EXPECT_NE(std::string(state->GetLastSpeech().CStr()).find(state->GetClient()->name.CStr()), std::string::npos);
    EXPECT_EQ(Errors(), 0) << LogText();
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
}

// A whole visit on the demo data: the first customer greets the player, is
// offered her favourite ring through the picker (its tooltip names it),
// buys it, thanks the player and leaves; the sale summary follows, and the
// profile on disk holds the money, the stock without the ring and her
// purchase.
TEST_F(DemoData, ACustomerIsOfferedAJewelThroughThePickerBuysItAndTheSaleIsSaved) {
    app->Show();
    Frames(2);
    ReachStore();
    GGameInterface* root = app->GetGameInterface();
    GProfile* profile = root->GetProfile();
    GClientInfo* hazel = profile->FindClient(GString("hazel"));
    ASSERT_NE(hazel, nullptr);
    // Two pieces in stock, the second one of her favourites; she is the
    // customer of the day and starts with her greeting.
    profile->myJewelry.Add(GString("s2j1"));
    profile->myJewelry.Add(GString("s1j1"));
    profile->todaysVisitors.Add(hazel->id);
    hazel->nextPoint = GString("COMMON.hello");
    const int money = profile->money;

    GClientsNormalState* state = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenCustomerScreen(&state));
    ASSERT_EQ(state->GetClient(), hazel);
    int x = 0, y = 0;
    // The greeting's answers offer a jewel: the picker shows the stock.
    ASSERT_TRUE(state->IsPickerShown());
    EXPECT_EQ(state->GetIconJewel(0), GString("s2j1"));
    EXPECT_EQ(state->GetIconJewel(1), GString("s1j1"));
    EXPECT_EQ(state->GetIconPrice(1), GString("$120"));
    EXPECT_TRUE(state->GetIconJewel(2).IsEmpty());

    // The pointer rests on the ring: its tooltip fades in.
    CentreOf("btnIcon1", &x, &y);
    app->OnMouseMove(int16_t(x), int16_t(y));
    Frames(40);
    EXPECT_EQ(state->GetTooltipAlpha(), 255);
    EXPECT_NE(std::string(state->GetTooltipText().CStr()).find(" with "), std::string::npos)
        << state->GetTooltipText().CStr();

    // Offered before she says what she wants, the ring is her favourite: she
    // buys it (with no praise, as for any favourite, which may or may not be
    // what she came for) and thanks the player without calling it a gift to
    // her daughter.
    Click(x, y);
    EXPECT_FALSE(state->IsPickerShown());
    Frames(30);
    EXPECT_EQ(profile->money, money + 120);
    EXPECT_FALSE(profile->MyJewelryContains(GString("s1j1")));
    ASSERT_EQ(profile->soldToday.Count(), 1u);
    EXPECT_EQ(profile->soldToday[0].jewelryId, GString("s1j1"));
    const std::string said = std::string(state->GetTranscript().CStr()) + state->GetLastSpeech().CStr();
    EXPECT_NE(said.find("pieces like this"), std::string::npos) << said;
    EXPECT_NE(said.find("I will take it."), std::string::npos) << said;
    EXPECT_NE(said.find("Thank you,"), std::string::npos) << said;
    EXPECT_EQ(said.find("She will be so happy!"), std::string::npos) << said;

    // "It was a pleasure": her goodbye waits for "Goodbye", then she leaves
    // and the sale summary comes up.
    CentreOf("btnAnswer0", &x, &y);
    Click(x, y);
    Frames(20);
    GBaseControl* close = app->GetTopDialog()->GetControlCollection()->FindControl("btnClose");
    ASSERT_NE(close, nullptr);
    ASSERT_FALSE(close->IsHidden());
    CentreOf("btnClose", &x, &y);
    Click(x, y);
    FramesUntilTop("Sold", 60);
    EXPECT_EQ(TopName(), "Sold");

    GProfile disk;
    disk.OpenProfiles();
    EXPECT_EQ(disk.money, money + 120);
    EXPECT_TRUE(disk.MyJewelryContains(GString("s2j1")));
    EXPECT_FALSE(disk.MyJewelryContains(GString("s1j1")));
    GClientInfo* record = disk.GetVisitor(GString("Hazel Brook"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->visits, 1);
    EXPECT_EQ(record->purchases, 1);
    EXPECT_EQ(record->rich, 700 - 120);
    EXPECT_TRUE(record->savedPoint.IsEmpty());
    EXPECT_NE(std::string(record->history.CStr()).find("Thank you,"), std::string::npos);
    EXPECT_EQ(Errors(), 0) << LogText();
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
}

// Clicks the shown link with that target; false when it is not in sight.
bool ClickLink(DemoData* test, GTtfHtmlView* view, const std::string& target, int* x, int* y) {
    const auto& links = view->GetLayout()->Links();
    GStTtfHtmlViewAnimator* animator = view->GetHtmlAnimator();
    const GPoint at = animator->GetPos();
    for (uint32_t k = 0; k < links.Count(); ++k) {
        if (std::string(links[k].targetStart, links[k].targetEnd) != target) continue;
        for (int py = 0; py < animator->GetSize().y; py += 2)
            for (int px = 0; px < animator->GetSize().x; px += 3)
                if (animator->LinkAt(px, py) == int(k)) {
                    *x = at.x + px;
                    *y = at.y + py;
                    return true;
                }
    }
    (void)test;
    return false;
}

TEST_F(DemoData, TheHelpPagesScrollAndFollowTheirLinksInAnHtmlBox) {
    app->Show();
    Frames(2);
    Root()->PostCommand("cmShowDialog", "demo_controls.xml");
    Frames(3);
    ASSERT_EQ(TopName(), "DemoControls");
    int x = 0, y = 0;
    CentreOf("btnHelpPages", &x, &y);
    Click(x, y);
    ASSERT_EQ(TopName(), "DemoHelp");
    GControlCollection* controls = app->GetTopDialog()->GetControlCollection();
    auto* box = dynamic_cast<GTtfHtmlBox*>(controls->FindControl("hbHTML"));
    ASSERT_NE(box, nullptr);
    GTtfHtmlView* view = box->GetMainView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(box->GetScrollBar(), nullptr);
    EXPECT_EQ(std::string(view->GetPageName().CStr()), "help_game.htm");
    GStTtfHtmlViewAnimator* animator = view->GetHtmlAnimator();
    ASSERT_GT(animator->GetMaxScroll(), 0) << "the page is taller than the box";

    // Holding "Down" scrolls a line at the press, then on to the end, where
    // the link to the next page is.
    CentreOf("btnDown", &x, &y);
    app->OnMouseMove(int16_t(x), int16_t(y));
    app->OnLButtonDown(int16_t(x), int16_t(y));
    Frames(3);
    EXPECT_EQ(animator->GetScroll(), animator->GetFont()->GetCharHeight('W') + 15);
    Frames(400);
    app->OnLButtonUp(int16_t(x), int16_t(y));
    Frames(1);
    EXPECT_EQ(animator->GetScroll(), animator->GetMaxScroll());

    ASSERT_TRUE(ClickLink(this, view, "help_store.htm", &x, &y));
    Click(x, y);
    EXPECT_EQ(std::string(view->GetPageName().CStr()), "help_store.htm");
    EXPECT_EQ(animator->GetScroll(), 0);
    EXPECT_EQ(box->GetScrollBar()->GetPosition(), 0);
    EXPECT_EQ(box->GetScrollBar()->GetMax(), animator->GetMaxScroll());

    // The page reached by a link leads back; the first page has no way back.
    view->OnLinkClicked(-1);
    bool found = false;
    for (int step = 0; step < 60 && !found; ++step) {
        found = ClickLink(this, view, "goback", &x, &y);
        if (!found) {
            animator->SetScroll(std::min(animator->GetScroll() + 20, animator->GetMaxScroll()));
            Frames(1);
        }
    }
    ASSERT_TRUE(found);
    Click(x, y);
    EXPECT_EQ(std::string(view->GetPageName().CStr()), "help_game.htm");
    for (uint32_t k = 0; k < view->GetLayout()->Links().Count(); ++k) {
        const GHtmlLink& link = view->GetLayout()->Links()[k];
        EXPECT_NE(std::string(link.targetStart, link.targetEnd), "goback");
    }

    // A web address goes to the browser. The demo pages name none (the game
    // has no web site), so a page of the test's own holds one.
    std::string page = "<BODY><P><A H=https://example.org/a-page>a page on the web</A></P></BODY>";
    ScrambleData(&page[0], nullptr, uint32_t(page.size()), ScramblerKeys::kHtmlPage);
    std::ofstream("800x600/INTERFACE/web_link.htm", std::ios::binary) << page;
    view->SetPageName(GString("web_link.htm"));
    ASSERT_EQ(view->ReloadPage(), 1);
    std::string address;
    for (uint32_t k = 0; k < view->GetLayout()->Links().Count() && address.empty(); ++k) {
        const GHtmlLink& link = view->GetLayout()->Links()[k];
        const std::string target(link.targetStart, link.targetEnd);
        if (target.rfind("https://", 0) == 0) address = target;
    }
    ASSERT_FALSE(address.empty());
    Frames(1);
    ASSERT_TRUE(ClickLink(this, view, address, &x, &y));
    Click(x, y);
    EXPECT_EQ(platform.urls, std::vector<std::string>{address});

    Key(kVirtualKeyEscape);
    EXPECT_EQ(TopName(), "DemoControls");
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(DemoData, TheListsAndEditsDialogScrollsItsListAndTakesText) {
    OpenControls();
    int x = 0, y = 0;
    CentreOf("btnEdits", &x, &y);
    Click(x, y);
    ASSERT_EQ(TopName(), "DemoEdits");
    Frames(2);
    GControlCollection* controls = app->GetTopDialog()->GetControlCollection();
    auto* list = dynamic_cast<GListBox*>(controls->FindControl("lstScores"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetColumnCount(), 2);
    GBaseTextColumn* names = list->GetColumn(0);
    GBaseTextColumn* scores = list->GetColumn(1);
    EXPECT_EQ(names->GetItemCount(), 40);
    EXPECT_EQ(scores->GetItemCount(), 40);
    const int rows = names->GetVisibleRows();
    ASSERT_GT(rows, 3);
    auto inStep = [&](int item, int top, const char* how) {
        SCOPED_TRACE(how);
        for (GBaseTextColumn* column : {names, scores}) {
            EXPECT_EQ(column->GetItemIndex(), item);
            EXPECT_EQ(column->GetTopIndex(), top);
        }
        EXPECT_EQ(list->GetSlider()->GetPosition(), item);
    };
    // Keys, after a click on the first score.
    const GPoint at = scores->GetAnimator()->GetPos();
    Click(at.x + 10, at.y + 5);
    for (int i = 0; i < rows + 1; ++i) Key(0x28);
    inStep(rows + 1, 2, "keys");
    // The wheel: two notches toward the player scroll two rows.
    app->OnMouseWheel(int16_t(at.x + 10), int16_t(at.y + 5), -240);
    Frames(1);
    inStep(rows + 1, 4, "wheel");
    CentreOf("btnDown", &x, &y);
    Click(x, y);
    inStep(rows + 2, 4, "button");
    list->GetSlider()->SetValue(39);
    Frames(1);
    inStep(39, 40 - rows, "slider");
    // The TrueType edit takes typed and pasted text.
    auto* name = dynamic_cast<GTextEdit*>(controls->FindControl("edtName"));
    auto* code = dynamic_cast<GTextEdit*>(controls->FindControl("edtCode"));
    ASSERT_TRUE(name && code);
    CentreOf("edtName", &x, &y);
    Click(x, y);
    for (char c : std::string("Ann")) app->OnChar(c);
    platform.clipboard = " Lee";
    platform.mouseX = x;
    platform.mouseY = y;
    Key(kKeyPaste);
    EXPECT_EQ(name->GetText(), GString("Ann Lee"));
    // The bitmap-font edit keeps digits and dashes only.
    CentreOf("edtCode", &x, &y);
    Click(x, y);
    for (char c : std::string("12 ab-34")) app->OnChar(c);
    EXPECT_EQ(code->GetText(), GString("12-34"));
    EXPECT_EQ(name->GetText(), GString("Ann Lee"));

    CentreOf("btnClose", &x, &y);
    Click(x, y);
    EXPECT_EQ(TopName(), "DemoControls");
    EXPECT_EQ(Errors(), 0) << LogText();
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
}

TEST_F(DemoData, TheLegacyDialogIsACfgDatasetOfLegacyControls) {
    OpenControls();
    int x = 0, y = 0;
    CentreOf("btnLegacy", &x, &y);
    Click(x, y);
    ASSERT_EQ(TopName(), "DemoLegacy");
    GControlCollection* controls = app->GetTopDialog()->GetControlCollection();
    auto old = [&](const char* name) {
        auto* container = dynamic_cast<GOldControlContainer*>(controls->FindControl(name));
        return container ? container->GetControl() : nullptr;
    };
    auto centre = [&](const char* name) {
        const GRect r = old(name)->GetRegion();
        x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    };
    for (const char* name : {"lblPanel", "lblTitle", "lblName", "edtName", "lstPlayers", "sbLevel", "pbLevel",
                             "btnClose"})
        ASSERT_NE(old(name), nullptr) << name;
    ASSERT_NE(controls->FindControl("edtHint")->GetAnimator(), nullptr);

    // The default control, the edit, takes the keys: the first character
    // typed replaces its text, typing after a click goes on at the caret.
    EXPECT_EQ(old("edtName")->GetText(), "Player");
    for (char c : std::string("Ann")) app->OnChar(c);
    centre("edtName");
    Click(x, y);
    for (char c : std::string("Lee")) app->OnChar(c);
    EXPECT_EQ(old("edtName")->GetText(), "AnnLee");
    // The list takes Down after a click on its first row.
    auto* list = static_cast<GOldListBox*>(old("lstPlayers"));
    centre("lstPlayers");
    Click(x - 50, list->GetRegion().top + 4);
    Key(0x28);
    EXPECT_EQ(list->GetSelection(), 1);
    // The scroll bar's second arrow moves it, and the progress bar follows.
    auto* bar = static_cast<GOldScrollBar*>(old("sbLevel"));
    const GRect arrow = bar->ArrowRect(2);
    Click((arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2);
    EXPECT_GT(bar->GetScrollPos(), 5);
    EXPECT_EQ(static_cast<GOldProgressBar*>(old("pbLevel"))->GetValue(), bar->GetScrollPos());
    EXPECT_NE(Shown(200, 383), Shown(200, 398));  // the beads reach the window

    centre("btnClose");
    Click(x, y);
    Frames(2);
    EXPECT_EQ(TopName(), "DemoControls");
    EXPECT_EQ(Errors(), 0) << LogText();
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
}

TEST_F(DemoData, EveryRegisteredClassCanBeMade) {
    GClassRegistry& registry = GClassRegistry::Instance();
    GArray<GString> types, animators, states;
    registry.GetControlTypes(types);
    registry.GetAnimatorClasses(animators);
    GStateRegistry::Instance().GetClassIds(states);
    ASSERT_GT(types.Count(), 0u);
    GDialog dialog;

    // Each control kind with its default animator; an animator class that is
    // no kind's default is made without a control.
    std::set<std::string> defaults;
    for (uint32_t i = 0; i < types.Count(); ++i) {
        const std::string type = types[i].CStr();
        SCOPED_TRACE(type);
        GXmlDocument document;
        ASSERT_TRUE(document.LoadFromText(GString(("<Control Type=\"" + type + "\"><Animator/></Control>").c_str())));
        // GEdit has a cfg factory only.
        if (type == "GEdit") {
            GCfgNode node;
            node.AddValue("Type", type);
            EXPECT_NE(std::unique_ptr<GBaseControl>(registry.CreateControlFromCfg(&node, &dialog)), nullptr);
            continue;
        }
        std::unique_ptr<GBaseControl> control(registry.CreateControl(document.GetFirstChild("Control"), &dialog));
        // A legacy control cannot be made from a dialog file; its animator is made alone below.
        if (type == "OLD CONTROL") {
            EXPECT_EQ(control, nullptr);
            continue;
        }
        ASSERT_NE(control, nullptr);
        // The strip-font label cannot be made from a dialog file.
        const bool refuses = registry.GetDefaultAnimator(type.c_str()) == GCString("GStTextLabelAnimator");
        EXPECT_EQ(control->GetAnimator() != nullptr, !refuses);
        defaults.insert(registry.GetDefaultAnimator(type.c_str()).CStr());
    }
    for (uint32_t i = 0; i < animators.Count(); ++i) {
        const std::string name = animators[i].CStr();
        if (defaults.count(name)) continue;
        SCOPED_TRACE(name);
        GXmlDocument document;
        ASSERT_TRUE(document.LoadFromText(GString(("<Animator Class=\"" + name + "\"/>").c_str())));
        std::unique_ptr<GCAnimator> animator(registry.CreateAnimator(name.c_str(), document.GetFirstChild("Animator"), nullptr));
        // The GEdit animators have cfg factories only; the caption's needs a box.
        if (name == "GEditAnimator" || name == "GEditTextAnimator") {
            GCfgNode node;
            node.AddValue("region_x2", "9");
            node.AddValue("region_y2", "9");
            Root()->GetOldFontManager()->AddFont("Debug", "strip_debug", 7, 126, 33);
            animator.reset(registry.CreateAnimatorFromCfg(name.c_str(), &node, nullptr));
        }
        EXPECT_NE(animator, nullptr);
    }
    for (uint32_t i = 0; i < states.Count(); ++i) {
        SCOPED_TRACE(states[i].CStr());
        std::unique_ptr<GDialogState> state(
            GStateRegistry::Instance().Create(states[i].CStr(), &dialog, dialog.GetControlCollection()));
        EXPECT_NE(state, nullptr);
    }
}

TEST_F(DemoData, UnknownListenersAreRefusedWithAnErrorLine) {
    const struct {
        const char* classId;
        const char* line;
    } cases[] = {{"GNoSuchListener", "Undeclared class user listener: GNoSuchListener"},
                 {nullptr, "Empty name class user listener"}};
    for (const auto& c : cases) {
        const int errors = Errors();
        EXPECT_EQ(Root()->GetListenerFactory()->CreateListener(c.classId), nullptr);
        EXPECT_EQ(Errors(), errors + 1);
        EXPECT_NE(LogText().find(c.line), std::string::npos) << c.line;
    }
}

TEST_F(DemoData, StartUpReadsTheGameDataAndBothDictionaries) {
    GGameInterface* root = app->GetGameInterface();
    GProfile* profile = root->GetProfile();
    EXPECT_GT(profile->trophies.Count(), 0u);
    EXPECT_GT(profile->upgrades.Count(), 0u);
    EXPECT_GT(profile->clients.Count(), 0u);
    ASSERT_GT(profile->jewelry.Count(), 0u);
    EXPECT_EQ(profile->ownedUpgrades.Count(), profile->upgrades.Count());
    EXPECT_NE(root->GetDictionary()->Lookup(GString("lblTrophyAchieved")), GString("lblTrophyAchieved"));
    EXPECT_GT(root->GetScriptDictionary()->Count(), 0u);
    // Every piece's button pictures are in the store, and its gem and type
    // have names.
    GBitmapStore* store = Root()->GetBitmapStore();
    for (const GJewelryInfo& piece : profile->jewelry) {
        SCOPED_TRACE(piece.id.CStr());
        for (const GString* picture : {&piece.icon, &piece.normal, &piece.highlighted, &piece.empty})
            EXPECT_GE(store->FindBitmap(picture->CStr()), 0) << picture->CStr();
        EXPECT_NE(profile->FindNameEntry(kTableTypes, piece.type), nullptr) << piece.type.CStr();
        EXPECT_FALSE(profile->GetTypeText(kTableTypes, piece.type, GString("Name")).IsEmpty());
        for (const GString& gem : piece.gems) {
            EXPECT_NE(profile->FindNameEntry(kTableGems, gem), nullptr) << gem.CStr();
            EXPECT_FALSE(profile->GetTypeText(kTableGems, gem, GString("Name")).IsEmpty()) << gem.CStr();
        }
    }
    // Every piece a demo level makes is one of them.
    GLevelList levels;
    ASSERT_TRUE(levels.Load());
    int made = 0;
    for (int room = 0; room < levels.GetRoomCount(); ++room)
        for (int stage = 0; stage < levels.GetStageCount(room); ++stage)
            for (int level = 0; level < levels.GetLevelCount(room, stage); ++level)
                for (const GString& id : levels.GetLevel(room, stage, level)->jewelry) {
                    EXPECT_NE(profile->FindJewelry(id), nullptr) << id.CStr();
                    ++made;
                }
    EXPECT_GT(made, 0);
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
    EXPECT_EQ(Errors(), 0) << LogText();
}

}  // namespace
