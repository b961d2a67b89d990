// The upgrade screens: the list of three rows over the owned and ticked
// flags, the previews, the confirmation that pays, and the completion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/GGameInterface.h"
#include "game/app/GProfile.h"
#include "game/app/GTrophies.h"
#include "game/screens/GUpgradeScreens.h"
#include "game/trade/GStoreUpgrades.h"
#include "gui/GCommand.h"
#include "gui/GCommandFactory.h"
#include "gui/GDialog.h"
#include "gui/controls/GBackground.h"
#include "gui/controls/GBaseGroupControl.h"
#include "gui/controls/GButton.h"
#include "gui/controls/GCheckBox.h"
#include "gui/controls/GStaticLabel.h"
#include "gui/controls/GTextLabel.h"
#include "graphics/GBitmapStore.h"
#include "../app/GameTestSupport.h"
#include "ScreenGameSupport.h"
#include "ScreenTestSupport.h"

namespace {

// Formats the row into the pattern, so Name(2, "cbUpgrade%d") gives "cbUpgrade2". The 32-byte
// buffer truncates anything longer.
std::string Name(int row, const char* format) {
    char name[32];
    std::snprintf(name, sizeof name, format, row);
    return name;
}

class UpgradeScreens : public GameAppTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.Ok());
        // The named bitmaps include FRONT10 to FRONT13 and EX3, the pictures the front preview
        // table expects.
        WriteTestPack(GInterface::kDefaultFolder, {"DOT0", "DOT1", "EX3", "FRONT10", "FRONT11", "FRONT12", "FRONT13"});
        StartGame();
        profile = Root()->GetProfile();
        profile->SelectProfile(GString("Ann"));
        profile->money = 1000;
        // Both trophies are added unearned if the profile lacks them, so FindTrophy never returns
        // null in the completion test.
        for (int id : {GTrophy::kInterior, GTrophy::kGrandStore})
            if (!profile->FindTrophy(id)) {
                GTrophyInfo trophy;
                trophy.id = id;
                trophy.name = GString("T");
                profile->trophies.PushBack(trophy);
            }
    }
    // Definitions "u1".."un", the interior ones first; owned and ticked
    // flags all 0.
    void Upgrades(int count, int interior = 100) {
        profile->upgrades.Clear();
        profile->ownedUpgrades.Clear();
        profile->pendingUpgrades.Clear();
        for (int i = 1; i <= count; ++i) {
            GUpgradeInfo info;
            info.id = GString(("u" + std::to_string(i)).c_str());
            info.name = GString(("Name " + std::to_string(i)).c_str());
            info.description = GString("Says");
            info.price = 100 * i;
            info.isInterior = i <= interior;
            profile->upgrades.PushBack(info);
            GUpgradeState state;
            state.id = info.id;
            profile->ownedUpgrades.PushBack(state);
        }
    }
    void Own(std::initializer_list<int> ids) {
        // Ids are 1-based and index ownedUpgrades at id - 1, so Upgrades must already have created
        // that many states.
        for (int id : ids) profile->ownedUpgrades[uint32_t(id - 1)].bought = 1;
    }
    // The list's dialog: the rows, money and buy button in "ctCenter", the
    // other buttons beside it.
    GUpgradeNormalState* List(GDialog* on = nullptr) {
        // Passing a dialog switches current, so every later Find, Row and Text looks into that
        // dialog. center always refers to the latest list's group.
        if (on) current = on;
        center = Make<GBaseGroupControl>("ctCenter");
        controls()->AddControl(center);
        // Each of the three rows has a check box, name, description, price and note labels, and a
        // bought sign, all numbered 0 to 2.
        for (int i = 0; i < 3; ++i) {
            center->AddChild(Make<GCheckBox>(Name(i, "cbUpgrade%d").c_str()));
            for (const char* text : {"txtName%d", "txtDescription%d", "txtPrice%d", "txtNote%d"})
                center->AddChild(Make<GTextLabel>(Name(i, text).c_str(), new KeptText));
            center->AddChild(Make<GStaticLabel>(Name(i, "lblChecked%d").c_str()));
        }
        center->AddChild(Make<GTextLabel>("lblMyMoney", new KeptText));
        center->AddChild(Make<GButton>("btnBuy"));
        for (const char* name : {"btnPreview", "btnUp", "btnDown", "btnTrophyArch"})
            controls()->AddControl(Make<GButton>(name));
        return Use<GUpgradeNormalState>(*current);
    }
    template <class State>
    State* Use(GDialog& on) {
        // The collection gets the root interface before the state is attached, as in the other
        // fixture's SetUp.
        on.GetControlCollection()->SetInterface(Root());
        auto* state = new State;
        state->Attach(&on, on.GetControlCollection());
        on.SetStateObject(GDialog::kNormal, state);
        return state;
    }
    GControlCollection* controls() { return current->GetControlCollection(); }
    GBaseControl* Find(const char* name) { return controls()->FindControl(name); }
    GBaseControl* Row(int row, const char* format) { return Find(Name(row, format).c_str()); }
    std::string Text(int row, const char* format) {
        return dynamic_cast<GTextLabel*>(Row(row, format))->GetText().CStr();
    }
    // Ticks or unticks the box of the row as a click does.
    void Click(GUpgradeNormalState* list, int row) {
        GBaseControl* box = Row(row, "cbUpgrade%d");
        // The selection is flipped before the state is told, so the state reads the new value just
        // as it would after a real click.
        box->SetSelected(!box->IsSelected());
        list->OnControlCommand(box);
    }
    // Returns the 1-based ids whose pending flag is set; pending index 0 is u1.
    std::vector<int> Ticked() {
        std::vector<int> out;
        for (uint32_t i = 0; i < profile->pendingUpgrades.Count(); ++i)
            if (profile->pendingUpgrades[i].bought) out.push_back(int(i) + 1);
        return out;
    }
    // The commands queued since the last call, as names with the dialog
    // file of a cmShowDialog.
    std::vector<std::string> NewlyPosted() {
        GCommandInvoker* invoker = Root()->GetCommandInvoker();
        std::vector<std::string> names;
        // seen persists across calls, so each call returns only the commands queued since the
        // previous one.
        for (; seen < invoker->QueueCount(); ++seen) {
            const GCommand* command = invoker->Queued(seen);
            std::string name = command->GetName().CStr();
            if (auto* show = dynamic_cast<const GShowDialogCommand*>(command)) name += "(" + show->FileName() + ")";
            names.push_back(name);
        }
        return names;
    }
    // Discards everything queued so far, so that the next NewlyPosted starts clean.
    void Skip() { NewlyPosted(); }

    GProfile* profile = nullptr;
    GDialog dialog;
    GDialog* current = &dialog;
    GBaseGroupControl* center = nullptr;
    int seen = 0;
};

TEST_F(UpgradeScreens, OneTickAtATimeAndUntickingDisablesPreviewAndBuy) {
    Upgrades(5);
    GUpgradeNormalState* list = List();
    list->Enter();
    EXPECT_EQ(Text(0, "txtName%d"), "Name 1");
    // Row 2 shows u3, whose price of 300 is shown with a dollar sign.
    EXPECT_EQ(Text(2, "txtPrice%d"), "$300");
    EXPECT_EQ(dynamic_cast<GTextLabel*>(Find("lblMyMoney"))->GetText(), GString("$1000"));
    EXPECT_TRUE(Find("btnPreview")->IsDisabled());
    EXPECT_TRUE(Find("btnBuy")->IsDisabled());

    Click(list, 0);
    EXPECT_EQ(Ticked(), std::vector<int>{1});
    EXPECT_FALSE(Find("btnPreview")->IsDisabled());
    EXPECT_FALSE(Find("btnBuy")->IsDisabled());
    // Ticking row 2 unticks row 0: the pending flags hold only u3, and box 0 is cleared.
    Click(list, 2);
    EXPECT_EQ(Ticked(), std::vector<int>{3});
    EXPECT_FALSE(Row(0, "cbUpgrade%d")->IsSelected());
    Click(list, 2);
    EXPECT_TRUE(Ticked().empty());
    EXPECT_TRUE(Find("btnPreview")->IsDisabled());
    EXPECT_TRUE(Find("btnBuy")->IsDisabled());

    // More than the money: ticked, but not for sale.
    profile->money = 250;
    Click(list, 2);
    EXPECT_FALSE(Find("btnPreview")->IsDisabled());
    EXPECT_TRUE(Find("btnBuy")->IsDisabled());
}

TEST_F(UpgradeScreens, LocksAndBoughtSignsFollowTheOwnedFlags) {
    Upgrades(4);
    // u2 waits for u3, which is not bought, so u2 is locked. u3 waits for an id no upgrade has,
    // and that puts no lock on it.
    profile->upgrades[1].dependencies.PushBack(GString("u3"));     // not bought: locked
    profile->upgrades[2].dependencies.PushBack(GString("nowhere"));  // unknown: no lock
    Own({1});
    GUpgradeNormalState* list = List();
    list->Enter();
    // With u1 owned, the list opens on the first unbought upgrade, so the first row is index 1.
    ASSERT_EQ(list->GetFirstRow(), 1);
    // Scrolled to the top: row 0 bought, row 1 locked by u3, row 2 free.
    list->OnControlCommand(Find("btnUp"));
    // A bought row shows a disabled box, an empty price and the bought sign; a locked row keeps
    // its price but has no sign.
    EXPECT_TRUE(Row(0, "cbUpgrade%d")->IsDisabled());
    EXPECT_EQ(Text(0, "txtPrice%d"), "");
    EXPECT_FALSE(Row(0, "lblChecked%d")->IsHidden());
    EXPECT_TRUE(Row(1, "cbUpgrade%d")->IsDisabled());
    EXPECT_EQ(Text(1, "txtPrice%d"), "$200");
    EXPECT_TRUE(Row(1, "lblChecked%d")->IsHidden());
    EXPECT_FALSE(Row(2, "cbUpgrade%d")->IsDisabled());
    EXPECT_EQ(Text(2, "txtPrice%d"), "$300");
}

// A row says why its upgrade cannot be bought: the upgrade it waits for,
// by name, or the money it lacks; a bought one or one for sale says nothing.
TEST_F(UpgradeScreens, ARowTellsWhatItsUpgradeWaitsForOrTheMoneyItLacks) {
    // Both notes take one %s: the name of the awaited upgrade, or the money still lacking.
    Words("<Row Key=\"txtUpgradeAwaits\" Value=\"Buy %s first\"/>"
          "<Row Key=\"txtUpgradeShort\" Value=\"You need %s more\"/>");
    Upgrades(4);
    // u2 waits for u4, which is not bought, so its note names it as "Name 4".
    profile->upgrades[1].dependencies.PushBack(GString("u4"));
    profile->upgrades[2].dependencies.PushBack(GString("u1"));  // bought: waits for nothing
    Own({1});
    // u3 costs 300 and the player has 250, so the note says $50 is lacking.
    profile->money = 250;
    GUpgradeNormalState* list = List();
    list->Enter();
    list->OnControlCommand(Find("btnUp"));
    EXPECT_EQ(Text(0, "txtNote%d"), "");
    EXPECT_EQ(Text(1, "txtNote%d"), "Buy Name 4 first");
    EXPECT_EQ(Text(2, "txtNote%d"), "You need $50 more");
    profile->money = 300;
    list->OnControlCommand(Find("btnUp"));  // the rows filled again
    // Money equal to the price counts as enough, so the note becomes empty.
    EXPECT_EQ(Text(2, "txtNote%d"), "");
}

TEST_F(UpgradeScreens, TheListStartsAtTheFirstUnboughtAndScrollsWithinTheLastThree) {
    Upgrades(7);
    Own({1, 2, 3, 4, 5});
    GUpgradeNormalState* list = List();
    list->Enter();
    // Five of seven are owned, so the first unbought is index 5. The first row is clamped to 4 = 7
    // - 3, so the three rows show the last three upgrades.
    EXPECT_EQ(list->GetFirstRow(), 4);
    list->OnMouseWheel(0, 0, -120);  // towards the user: down, but not past the end
    EXPECT_EQ(list->GetFirstRow(), 4);
    list->OnMouseWheel(0, 0, 0x10000 - 120);  // a 16-bit negative delta
    EXPECT_EQ(list->GetFirstRow(), 4);
    // A positive delta scrolls up one row, to 3, and row 0 then shows u4.
    list->OnMouseWheel(0, 0, 120);
    EXPECT_EQ(list->GetFirstRow(), 3);
    EXPECT_EQ(Text(0, "txtName%d"), "Name 4");
    list->OnControlCommand(Find("btnDown"));
    list->OnControlCommand(Find("btnDown"));
    // Two clicks down stop at 4, the same limit the wheel had.
    EXPECT_EQ(list->GetFirstRow(), 4);

    // Fewer than three upgrades: the empty row hides only its box.
    Upgrades(2);
    // A new dialog gives fresh controls for the two-upgrade list.
    GDialog small;
    GUpgradeNormalState* two = List(&small);
    // The preset text shows that the empty third row's labels are left untouched; only its box is
    // hidden.
    dynamic_cast<GTextLabel*>(Row(2, "txtName%d"))->SetText(GString("kept"));
    two->Enter();
    EXPECT_TRUE(Row(2, "cbUpgrade%d")->IsHidden());
    EXPECT_EQ(Text(2, "txtName%d"), "kept");
}

// Back from the confirmation (or a preview), the list stays where the
// player left it: the row just bought stays in view with its bought sign,
// at the top of the list as further down.
TEST_F(UpgradeScreens, AfterAPurchaseTheBoughtRowStaysInView) {
    Upgrades(7);
    profile->money = 5000;
    GUpgradeNormalState* list = List();
    list->Enter();
    // Nothing is owned, so the list opens at row 0.
    ASSERT_EQ(list->GetFirstRow(), 0);
    Click(list, 0);
    // The purchase is made directly with the money, without the confirmation dialog.
    ASSERT_TRUE(GUpgradePurchase(*profile).Buy());
    list->Enter();
    EXPECT_EQ(list->GetFirstRow(), 0);
    EXPECT_EQ(Text(0, "txtName%d"), "Name 1");
    EXPECT_FALSE(Row(0, "lblChecked%d")->IsHidden());

    // Four clicks down reach 4, the last three of seven.
    for (int i = 0; i < 4; ++i) list->OnControlCommand(Find("btnDown"));
    ASSERT_EQ(list->GetFirstRow(), 4);
    Click(list, 2);
    // u1 is still ticked from the first purchase, alongside u7 in row 2.
    ASSERT_EQ(Ticked(), (std::vector<int>{1, 7}));
    ASSERT_TRUE(GUpgradePurchase(*profile).Buy());
    list->Enter();
    // The list stays at 4 instead of jumping back to u2, the first unbought upgrade, so u7 stays
    // in view with its sign.
    EXPECT_EQ(list->GetFirstRow(), 4);
    EXPECT_EQ(Text(2, "txtName%d"), "Name 7");
    EXPECT_FALSE(Row(2, "lblChecked%d")->IsHidden());
    EXPECT_TRUE(Row(2, "cbUpgrade%d")->IsDisabled());
}

TEST_F(UpgradeScreens, PreviewOpensTheInteriorOrTheFront) {
    // Only u1 is interior, so row 0 previews the interior and row 1, u2, the front.
    Upgrades(3, 1);
    GUpgradeNormalState* list = List();
    list->Enter();
    Skip();
    for (int row : {0, 1}) {
        Click(list, row);
        list->OnControlCommand(Find("btnPreview"));
        // Each preview queues exactly one command, a show-dialog of the matching file, and the
        // list slides out.
        EXPECT_EQ(NewlyPosted(), std::vector<std::string>{row == 0 ? "cmShowDialog(preview.xml)"
                                                                   : "cmShowDialog(preview_ex.xml)"});
        EXPECT_EQ(list->GetPanelMotion(), -1);
    }
}

TEST_F(UpgradeScreens, TheConfirmationPaysOnlyWithinTheMoneyAndKeepsWhatIsOwned) {
    Upgrades(3);
    Own({1});
    GUpgradeNormalState* list = List();
    list->Enter();
    Click(list, 2);  // three upgrades: the list starts at u1 and row 2 is u3
    // The pending flags start as a copy of the owned ones, so u1 is ticked along with u3.
    ASSERT_EQ(Ticked(), (std::vector<int>{1, 3}));
    profile->pendingUpgrades[0].bought = 0;  // stale: u1 stays bought

    GDialog alert;
    // The confirmation's controls: the buy and no buttons, and the question's two labels inside
    // ctCenter.
    alert.GetControlCollection()->AddControl(Make<GButton>("btnBuy"));
    alert.GetControlCollection()->AddControl(Make<GButton>("btnNo"));
    auto* question = Make<GBaseGroupControl>("ctCenter");
    alert.GetControlCollection()->AddControl(question);
    for (const char* name : {"lblHeading", "lblText"}) question->AddChild(Make<GTextLabel>(name, new KeptText));
    auto* confirm = Use<GUpgradeAlertNormalState>(alert);
    // The question names the upgrade and its price.
    Words("<Row Key=\"lblBuyUpgrade\" Value=\"Buy %s?\"/>"
          "<Row Key=\"lblBuyUpgradeText\" Value=\"%s of your %s.\"/>");
    confirm->Enter();
    auto said = [&](const char* name) {
        return std::string(dynamic_cast<GTextLabel*>(question->FindChild(name))->GetText().CStr());
    };
    // The question names the ticked upgrade that is not owned, u3. The text gives its price, then
    // the player's money.
    EXPECT_EQ(said("lblHeading"), "Buy Name 3?");
    EXPECT_EQ(said("lblText"), "$300 of your $1000.");
    Skip();
    // With 299 against a price of 300, Buy only closes the dialog, and neither the money nor the
    // flags change.
    profile->money = 299;
    confirm->OnControlCommand(alert.GetControlCollection()->FindControl("btnBuy"));
    EXPECT_EQ(NewlyPosted(), std::vector<std::string>{"cmDisappearDialog"});
    EXPECT_EQ(profile->money, 299);
    EXPECT_FALSE(profile->ownedUpgrades[2].bought);

    // A negative money buys nothing either.
    profile->money = -5;
    confirm->OnControlCommand(alert.GetControlCollection()->FindControl("btnBuy"));
    EXPECT_EQ(profile->money, -5);

    // No leaves the money alone. Buy with exactly 300 then pays down to 0. u1 stays owned despite
    // its stale pending flag, and u2 is untouched.
    profile->money = 300;
    confirm->OnControlCommand(alert.GetControlCollection()->FindControl("btnNo"));
    EXPECT_EQ(profile->money, 300);
    confirm->OnControlCommand(alert.GetControlCollection()->FindControl("btnBuy"));
    EXPECT_EQ(profile->money, 0);
    EXPECT_TRUE(profile->ownedUpgrades[0].bought);
    EXPECT_FALSE(profile->ownedUpgrades[1].bought);
    EXPECT_TRUE(profile->ownedUpgrades[2].bought);

    // A fresh profile loaded from disk shows that the purchase was saved: the money and all three
    // owned flags.
    GProfile disk;
    disk.OpenProfiles();
    disk.LoadParams(GString("Ann"));
    EXPECT_EQ(disk.money, 0);
    ASSERT_EQ(disk.ownedUpgrades.Count(), 3u);
    EXPECT_EQ(disk.ownedUpgrades[0].bought, 1);
    EXPECT_EQ(disk.ownedUpgrades[1].bought, 0);
    EXPECT_EQ(disk.ownedUpgrades[2].bought, 1);

    // The list entered again shows it bought.
    list->Enter();
    EXPECT_EQ(list->GetFirstRow(), 0);  // 3 upgrades: row 0 and no further
    EXPECT_TRUE(Row(2, "cbUpgrade%d")->IsDisabled());
    EXPECT_FALSE(Row(2, "lblChecked%d")->IsHidden());
}

TEST_F(UpgradeScreens, APreviewEnteredAgainAfterThePurchaseClosesItself) {
    Upgrades(3);
    // The pending flags copy the owned ones with u2 ticked, so there is something to buy and Enter
    // queues nothing.
    profile->pendingUpgrades = profile->ownedUpgrades;
    profile->pendingUpgrades[1].bought = 1;
    GDialog preview;
    for (const char* name : {"btnBuy", "btnTrophyArch", "btnBack"})
        preview.GetControlCollection()->AddControl(Make<GButton>(name));
    preview.GetControlCollection()->AddControl(Make<GBackground>("Background", new NotedBackground));
    auto* state = Use<GPreviewNormalState>(preview);
    Skip();
    state->Enter();
    EXPECT_FALSE(preview.GetControlCollection()->FindControl("btnBuy")->IsDisabled());
    EXPECT_TRUE(NewlyPosted().empty());
    state->OnControlCommand(preview.GetControlCollection()->FindControl("btnBack"));
    EXPECT_EQ(state->GetPanelMotion(), -1);

    // Once u2 is owned, entering the preview again closes it by queueing cmDisappearDialog.
    profile->ownedUpgrades[1].bought = 1;  // bought from the preview
    state->Enter();
    EXPECT_EQ(NewlyPosted(), std::vector<std::string>{"cmDisappearDialog"});

    // The first Enter with nothing to buy only disables the button.
    GDialog second;
    second.GetControlCollection()->AddControl(Make<GButton>("btnBuy"));
    Use<GPreviewNormalState>(second)->Enter();
    EXPECT_TRUE(NewlyPosted().empty());
    EXPECT_TRUE(second.GetControlCollection()->FindControl("btnBuy")->IsDisabled());
}

TEST_F(UpgradeScreens, TheFrontPreviewFollowsTheRuleTable) {
    profile->upgrades.Clear();
    profile->ownedUpgrades.Clear();
    for (const char* id : {"u10", "u11", "u12", "u13"}) {
        GUpgradeInfo info;
        info.id = GString(id);
        // id + 1 skips the "u", so u10 gets the image FRONT10.
        info.image = GString(("FRONT" + std::string(id + 1)).c_str());
        profile->upgrades.PushBack(info);
        GUpgradeState state;
        state.id = info.id;
        profile->ownedUpgrades.PushBack(state);
    }
    const struct {
        std::vector<int> ticked;  // of u10..u13
        const char* picture;      // null: hidden
    } rows[] = {{{10, 11, 12, 13}, "FRONT13"}, {{10, 11, 12}, "FRONT12"}, {{10, 11}, "EX3"},
                {{11}, "FRONT11"},             {{10}, "FRONT10"},         {{}, nullptr}};
    for (const auto& r : rows) {
        profile->pendingUpgrades = profile->ownedUpgrades;
        // Ids 10 to 13 map to pending indices 0 to 3.
        for (int id : r.ticked) profile->pendingUpgrades[uint32_t(id - 10)].bought = 1;
        // A fresh dialog and animator for each row, so no row inherits the previous row's picture.
        GDialog front;
        auto* animator = new GStStaticLabelAnimator;
        auto* label = Make<GStaticLabel>("lblUpgrade", animator);
        front.GetControlCollection()->AddControl(label);
        Use<GPreviewExteriorNormalState>(front)->Enter();
        EXPECT_EQ(label->IsHidden() != 0, r.picture == nullptr) << r.ticked.size();
        if (r.picture) {
            // The label's bitmap index must match the store's index for the expected name.
            EXPECT_EQ(animator->GetBitmapIndex(), Root()->GetBitmapStore()->FindBitmap(r.picture)) << r.picture;
        }
    }
}

TEST_F(UpgradeScreens, EverythingBoughtHidesTheListAndOpensTheCompletionTwoFramesLater) {
    // u1 and u2 are interior. Owning just those two earns the interior trophy and not the grand
    // one, keeps the list visible, and leaves the countdown at -1.
    Upgrades(4, 2);
    Own({1, 2});
    GUpgradeNormalState* list = List();
    list->Enter();
    EXPECT_TRUE(profile->FindTrophy(GTrophy::kInterior)->earned);
    EXPECT_FALSE(profile->FindTrophy(GTrophy::kGrandStore)->earned);
    EXPECT_FALSE(center->IsHidden());
    EXPECT_EQ(list->GetCountdown(), -1);

    // With all four owned, the grand store trophy is earned and the list's group is hidden.
    Own({3, 4});
    GDialog again;
    list = List(&again);
    list->Enter();
    EXPECT_TRUE(profile->FindTrophy(GTrophy::kGrandStore)->earned);
    EXPECT_TRUE(center->IsHidden());
    Skip();
    // The first Update queues nothing and the second queues the completion dialog. The third
    // queues nothing, so the completion is shown only once.
    list->Update();
    EXPECT_TRUE(NewlyPosted().empty());
    list->Update();
    EXPECT_EQ(NewlyPosted(), std::vector<std::string>{"cmShowDialog(upgrade_completed.xml)"});
    list->Update();
    EXPECT_TRUE(NewlyPosted().empty());
}

// The demo data's screens, clicked as a player does: a tick, the preview,
// the confirmation, and the list again with the upgrade bought.
using UpgradeDemo = ScreenGame;

TEST_F(UpgradeDemo, ATickedUpgradeIsPreviewedBoughtAndSaved) {
    profile->money = 1000;
    GUpgradeNormalState* list = Open<GUpgradeNormalState>("upgrade.xml", "Upgrade");
    ASSERT_NE(list, nullptr);
    Frames(20);
    EXPECT_EQ(list->GetFirstRow(), 0);
    Click("cbUpgrade0");
    // A click on the first box ticks u1's pending flag and enables Buy.
    ASSERT_TRUE(profile->FindPendingUpgrade(GString("u1"))->bought);
    EXPECT_FALSE(Control("btnBuy")->IsDisabled());

    Click("btnPreview");
    ASSERT_TRUE(FramesUntilTop("Preview", 200));
    Frames(20);
    Click("btnBuy");
    ASSERT_TRUE(FramesUntilTop("UpgradeAlert", 200));
    Frames(20);
    Click("btnBuy");
    // With 1000 before the purchase and 400 after, u1 costs 600 in the demo data.
    EXPECT_EQ(profile->money, 400);
    EXPECT_TRUE(profile->FindOwnedUpgrade(GString("u1"))->bought);
    // The preview, with nothing left to buy, closes itself.
    ASSERT_TRUE(FramesUntilTop("Upgrade", 200));
    Frames(20);
    EXPECT_EQ(list->GetFirstRow(), 0);  // the row bought stays in view
    EXPECT_TRUE(Control("cbUpgrade0")->IsDisabled());
    EXPECT_FALSE(Control("lblChecked0")->IsHidden());
    EXPECT_EQ(Text(dynamic_cast<GTextLabel*>(Control("lblMyMoney"))->GetText()), "$400");

    // The profile read back from disk holds the same money and the u1 flag, so the purchase was
    // saved.
    std::unique_ptr<GProfile> disk = OnDisk();
    EXPECT_EQ(disk->money, 400);
    ASSERT_GT(disk->ownedUpgrades.Count(), 0u);
    EXPECT_EQ(disk->ownedUpgrades[0].bought, 1);
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
}

// The largest price a file can hold stays in the price column, inside the
// panel, drawn smaller; an ordinary price keeps the file's size.
TEST_F(UpgradeDemo, TheLargestPriceFitsItsColumnInsideThePanel) {
    // INT32_MAX shows as "$2147483647", eleven characters, the widest a price can be.
    profile->upgrades[0].price = INT32_MAX;
    ASSERT_NE(Open<GUpgradeNormalState>("upgrade.xml", "Upgrade"), nullptr);
    Frames(20);
    auto* price = dynamic_cast<GTextLabel*>(Control("txtPrice0"));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(Text(price->GetText()), "$2147483647");
    auto* text = dynamic_cast<GStTtfTextLabelAnimator*>(price->GetAnimator());
    ASSERT_TRUE(text && text->HasTextBox());
    int width = 0, height = 0;
    // The measured width must fit inside the label's text box.
    text->MeasureString(price->GetText(), &width, &height);
    EXPECT_LE(width, text->GetTextBox().Width());
    GPoint panelTopLeft, panelBottomRight;
    Control("ctCenter")->FindChild("lblPanel")->GetAnimator()->GetBoundsCorners(panelTopLeft, panelBottomRight);
    // The text box's right edge must not pass the panel's right edge.
    EXPECT_LE(text->GetPos().x + text->GetTextBox().Width(), panelBottomRight.x);

    // The font size used for the largest price.
    const int16_t fileSize = text->GetFontSize();
    profile->upgrades[0].price = 600;
    // FillRows refills the rows without Enter. An ordinary price gets a larger size than the
    // shrunken one, the size the file gives it.
    dynamic_cast<GUpgradeNormalState*>(dialog->GetStateObject(GDialog::kNormal))->FillRows();
    EXPECT_EQ(Text(price->GetText()), "$600");
    EXPECT_GT(text->GetFontSize(), fileSize);
}

}  // namespace
