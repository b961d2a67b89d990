// The players and options screens on the demo data, driven as a player
// drives them: the name entry (typed names, Enter, the names it refuses),
// the players' list (limits, slider, wheel, deleting after the question),
// the options (sliders from the volumes, the listener's boxes, the credits
// and back, Cancel) and the credits' page starting at its top.
#include "game/screens/GProfileScreens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "gui/controls/GListBox.h"
#include "gui/controls/GSliderBar.h"
#include "gui/controls/GTextColumn.h"
#include "gui/controls/GTextLabel.h"
#include "gui/controls/GTextEdit.h"
#include "gui/controls/GTtfHtmlBox.h"
#include "gui/controls/GTtfHtmlView.h"
#include "support/FileText.h"
#include "../app/DemoGameSupport.h"

namespace {

// Fixture over the demo game whose helpers all act on the application's top dialog, so each lookup
// only finds controls once Open or FramesUntilTop has brought the expected dialog to the top; the
// profile and root pointers come from DemoGame.
class ProfileScreens : public DemoGame {
protected:
    // The players, saved in order; the last one is current.
    void MakePlayers(const std::vector<std::string>& names) {
        // Each name is selected before it is set and saved, so each Save stores a new player and
        // leaves it current; after the loop the last name given is the current player, which later
        // tests rely on (Nova's options come from it, "Mara" stays current).
        for (const std::string& name : names) {
            profile->SelectProfile(GString(name.c_str()));
            profile->name = GString(name.c_str());
            // An ASSERT inside this void helper ends only the helper, not the calling test, so a
            // failed save still lets the test run on with fewer players.
            ASSERT_EQ(profile->Save(), 1);
        }
    }
    // Only switches the current player in memory; nothing is saved here.
    void Select(const char* name) { profile->SelectProfile(GString(name)); }
    // Opens the dialog file over the game and waits until its panels are in.
    void Open(const char* file, const std::string& name) {
        root->PostCommand("cmShowDialog", file);
        // FramesUntilTop gives up after 50 frames; the streamed file name labels the failure so a
        // dialog that never appears is easy to tell apart.
        ASSERT_TRUE(FramesUntilTop(name, 50)) << file;
        Frames(20);
    }
    GBaseControl* Control(const char* name) const {
        return app->GetTopDialog()->GetControlCollection()->FindControl(name);
    }
    template <class T>
    T* As(const char* name) const {
        // dynamic_cast gives nullptr when the control has another type, and also when Control
        // found nothing, so callers that dereference at once rely on the name and type being
        // right.
        return dynamic_cast<T*>(Control(name));
    }
    GBaseTextColumn* Names() const { return As<GListBox>("ctPlayerList")->GetColumn(0); }
    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        // Each row is copied into a std::string so whole lists can be compared with EXPECT_EQ
        // against a vector of literals, in row order.
        for (int i = 0; i < Names()->GetItemCount(); ++i) names.push_back(Names()->GetItem(i).CStr());
        return names;
    }
    // The profile's default name is what the tests treat as the current player, both in memory
    // and, through OnDisk, in the saved file.
    std::string Current() { return profile->GetDefaultProfileName().CStr(); }
    // "Delete" on the row, the question answered with the button, and back
    // on the players screen with its panels in.
    void DeleteRowAnswering(int row, const char* answer) {
        Names()->SetItemIndex(row);
        // The name is read after the row is selected and before the click, because a "Yes" answer
        // removes that row and Listed() would no longer hold it.
        const std::string name = Listed()[size_t(row)];
        Click("btnDelete");
        // The question comes up as a dialog of its own; a few frames let its heading be filled
        // before it is read.
        ASSERT_TRUE(FramesUntilTop("DeletePlayer", 40));
        Frames(5);
        // The question names the player it is about.
        auto* heading = As<GTextLabel>("lblHeading");
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(std::string(heading->GetText().CStr()), "Delete " + name + "?");
        Click(answer);
        // After either answer the players screen must come back on top, and 20 more frames let its
        // panels settle before the list is read again.
        ASSERT_TRUE(FramesUntilTop("Players", 40));
        Frames(20);
    }
};

// --- Name entry ---

TEST_F(ProfileScreens, EnterClicksDoneOnlyOnceTheListenerEnabledItAndTheNewPlayerKeepsTheOptions) {
    MakePlayers({"Tester"});
    // The comma operator makes these plain assignments in sequence; the values differ from the
    // defaults so the new player can be seen to inherit them.
    profile->soundVolume = 1200, profile->musicVolume = 7700, profile->fullScreen = 0;
    profile->soundOn = 0, profile->musicOn = 1;
    profile->money = 5, profile->lives = 1;
    Open("enter_name.xml", "EnterName");
    EXPECT_TRUE(Control("btnDone")->IsDisabled());
    // The name box has the input focus as soon as the dialog is in, so Type() below reaches it
    // without a click.
    EXPECT_TRUE(As<GTextEdit>("edName")->IsActive());

    PressEnter();  // nothing typed: nothing happens
    EXPECT_EQ(TopName(), "EnterName");
    // Spaces alone do not count as a name: Done stays disabled and Enter is ignored just like with
    // an empty box.
    Type("  ");
    EXPECT_TRUE(Control("btnDone")->IsDisabled());
    PressEnter();
    EXPECT_EQ(TopName(), "EnterName");
    Click("btnClear");
    EXPECT_TRUE(As<GTextEdit>("edName")->GetText().IsEmpty());

    Type("Nova");
    EXPECT_EQ(std::string(As<GTextEdit>("edName")->GetText().CStr()), "Nova");
    EXPECT_FALSE(Control("btnDone")->IsDisabled());
    PressEnter();
    EXPECT_EQ(Current(), "Nova");
    EXPECT_EQ(std::string(profile->name.CStr()), "Nova");
    // Sound and music volumes, full screen and the two on/off flags are carried over from the
    // player who was current (Tester) when the name was entered.
    EXPECT_EQ(profile->soundVolume, 1200);
    EXPECT_EQ(profile->musicVolume, 7700);
    EXPECT_EQ(profile->fullScreen, 0);
    EXPECT_EQ(profile->soundOn, 0);
    EXPECT_EQ(profile->musicOn, 1);
    // Money and lives are not carried over: 5 and 1 become 1000 and 3, the values a new player
    // starts with.
    EXPECT_EQ(profile->money, 1000);  // the rest from the defaults
    EXPECT_EQ(profile->lives, 3);
    // A profile read back from the file shows the new player was saved as current and that the
    // earlier player Tester is still there.
    const std::unique_ptr<GProfile> disk = OnDisk();
    EXPECT_EQ(std::string(disk->name.CStr()), "Nova");
    EXPECT_EQ(disk->musicVolume, 7700);
    EXPECT_TRUE(disk->ProfileExists(GString("Tester")));
    // Accepting a name closes the name entry and brings the game screen back on top.
    EXPECT_TRUE(FramesUntilTop(GGameApplication::kGameScreenName, 40));
}

TEST_F(ProfileScreens, AnExistingNameInAnotherCaseLeavesTheProfilesFileByteForByte) {
    MakePlayers({"Tester", "Mara"});
    const std::string before = FileText(GProfile::kFileName);
    Open("enter_name.xml", "EnterName");
    // "mARA" matches the existing "Mara" only when case is ignored, and that is enough for the
    // listener to keep Done disabled.
    Type("mARA");
    EXPECT_TRUE(Control("btnDone")->IsDisabled());
    PressEnter();
    // Even a click the listener's disabled button would not let through.
    app->GetTopDialog()->GetStateObject(GDialog::kNormal)->OnControlCommand(Control("btnDone"));
    Frames(5);
    EXPECT_EQ(TopName(), "EnterName");
    // The file is compared as raw text taken before the dialog opened, so any write at all, even
    // of the same data, would make the test fail.
    EXPECT_EQ(FileText(GProfile::kFileName), before);
    // Current() is still Mara, the last player MakePlayers saved, so refusing the name also leaves
    // the current player alone.
    EXPECT_EQ(Current(), "Mara");
}

// A box that takes more than a name may hold, or a backslash: the name is
// refused, by Enter or by a click on "Done", and the line under the heading
// says why; no player is made. The box keeps the keys, so that the player
// mends the name at once: "Ann\\" becomes "Anne".
TEST_F(ProfileScreens, ANameNoPlayerMayTakeIsRefusedWithTheReasonAndTheBoxKeepsTheKeys) {
    MakePlayers({"Tester"});
    const std::string before = FileText(GProfile::kFileName);
    const struct {
        std::string typed, said;
        bool click;
    } cases[] = {{std::string(GProfile::kMaxPlayerName + 1, 'n'), "A name takes at most 256 characters.", false},
                 {std::string(GProfile::kMaxPlayerName + 1, 'n'), "A name takes at most 256 characters.", true},
                 {"Ann\\", "A name cannot hold a backslash.", false},
                 {"Ann\\", "A name cannot hold a backslash.", true}};
    Open("enter_name.xml", "EnterName");
    auto* edit = As<GTextEdit>("edName");
    // The box's own length limit is set to 0 before typing; each round depends on the box then
    // keeping all kMaxPlayerName + 1 typed characters, which the final check of the round
    // confirms.
    edit->SetMaxTextLength(0);
    for (const auto& c : cases) {
        // Labels each failure with the expected message and whether the name was sent by click or
        // by Enter, since both inputs run the same four rounds.
        SCOPED_TRACE(c.said + (c.click ? " (click)" : " (Enter)"));
        // Clear empties the box first, because each previous round deliberately leaves its
        // corrected text in it.
        Click("btnClear");
        Type(c.typed);
        // Done must be enabled for these names, so any refusal comes from the check made when the
        // name is sent, not from the listener.
        ASSERT_FALSE(Control("btnDone")->IsDisabled());
        if (c.click)
            Click("btnDone");
        else
            PressEnter();
        Frames(5);
        EXPECT_EQ(TopName(), "EnterName");
        EXPECT_EQ(std::string(As<GTextLabel>("lblText")->GetText().CStr()), c.said);
        EXPECT_EQ(FileText(GProfile::kFileName), before);
        EXPECT_EQ(Current(), "Tester");
        // Backspace drops the last typed character (the backslash, or the one 'n' too many) and
        // "e" is appended, so "Ann\\" ends as "Anne" and the long name as kMaxPlayerName 'n's and
        // an "e".
        Press(0x08);  // Backspace
        Type("e");
        EXPECT_EQ(std::string(edit->GetText().CStr()), c.typed.substr(0, c.typed.size() - 1) + "e");
    }
}

// --- Players ---

TEST_F(ProfileScreens, TheListShowsThePlayersAndTheLimitsDisableDeleteAndNew) {
    const struct {
        int count;
        bool deleteUsable, newUsable, sliderHidden;
    } cases[] = {{1, false, true, true}, {3, true, true, true}, {9, true, true, false}, {10, true, false, false}};
    // made and all carry over between rounds, so each round saves only the players it adds and the
    // expected list keeps save order P0, P1, and so on.
    int made = 0;
    std::vector<std::string> all;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<std::string> more;
        for (; made < c.count; ++made) more.push_back("P" + std::to_string(made));
        all.insert(all.end(), more.begin(), more.end());
        MakePlayers(more);
        // Making P0 current is why the selected row is 0 in every round, although the last saved
        // player would otherwise be current.
        Select("P0");
        Open("players.xml", "Players");
        EXPECT_EQ(Listed(), all);
        EXPECT_EQ(Names()->GetItemIndex(), 0);
        EXPECT_EQ(Names()->GetVisibleRows(), 5);
        EXPECT_EQ(!Control("btnDelete")->IsDisabled(), c.deleteUsable);
        EXPECT_EQ(!Control("btnNew")->IsDisabled(), c.newUsable);
        auto* slider = As<GSliderBar>("slSlider");
        EXPECT_EQ(slider->IsHidden() != 0, c.sliderHidden);
        // The slider's range runs over row indices, so its maximum is the count minus one, for
        // example 9 with 10 players.
        EXPECT_EQ(slider->GetMax(), c.count - 1);
        // Escape closes the list before the next round so the next Open builds it again with the
        // new players.
        PressEscape();
        ASSERT_TRUE(FramesUntilTop(GGameApplication::kGameScreenName, 40));
    }
}

TEST_F(ProfileScreens, TheWheelForwardsMovesOneRowUpWithEitherKindOfScrolling) {
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i) names.push_back("P" + std::to_string(i));
    MakePlayers(names);
    // typeScroll 0 moves the selected row and 1 moves the first visible row; the same wheel step
    // is checked in both modes.
    for (int typeScroll : {0, 1}) {
        SCOPED_TRACE(typeScroll);
        Open("players.xml", "Players");
        auto* list = As<GListBox>("ctPlayerList");
        list->SetTypeScroll(int16_t(typeScroll));
        // With eight saved players the last one, P7, is current and therefore selected.
        EXPECT_EQ(Names()->GetItemIndex(), 7);
        const int top = Names()->GetTopIndex();
        // A positive wheel delta of 120 at this screen point moves one row up: the selection from
        // 7 to 6, or the first visible row from top to top - 1.
        app->OnMouseWheel(400, 250, 120);
        Frames(1);
        if (typeScroll) {
            EXPECT_EQ(Names()->GetTopIndex(), top - 1);
        } else {
            EXPECT_EQ(Names()->GetItemIndex(), 6);
        }
        // The opposite delta undoes the single step, bringing back index 7 or the original first
        // visible row.
        app->OnMouseWheel(400, 250, -120);
        Frames(1);
        EXPECT_EQ(typeScroll ? Names()->GetTopIndex() : Names()->GetItemIndex(), typeScroll ? top : 7);
        PressEscape();
        ASSERT_TRUE(FramesUntilTop(GGameApplication::kGameScreenName, 40));
    }
}

TEST_F(ProfileScreens, DoneSwitchesToTheSelectedPlayerAndWithNoRowDoesNothing) {
    MakePlayers({"Ann", "Bob", "Cid"});
    Open("players.xml", "Players");
    // Row 1 is Bob, the second of the three players saved.
    Names()->SetItemIndex(1);
    Click("btnDone");
    EXPECT_EQ(Current(), "Bob");
    EXPECT_EQ(std::string(profile->name.CStr()), "Bob");
    ASSERT_TRUE(FramesUntilTop(GGameApplication::kGameScreenName, 40));

    Open("players.xml", "Players");
    // Index -1 leaves no row selected; Done is then sent straight to the Normal state's handler,
    // and the current player stays Bob.
    Names()->SetItemIndex(-1);
    app->GetTopDialog()->GetStateObject(GDialog::kNormal)->OnControlCommand(Control("btnDone"));
    EXPECT_EQ(Current(), "Bob");
}

TEST_F(ProfileScreens, DeletingTheSecondOfThreeAfterTheQuestionRemovesItOnDiskAndSelectsTheFirst) {
    MakePlayers({"Ann", "Bob", "Cid"});
    Open("players.xml", "Players");
    // "No" keeps everyone.
    DeleteRowAnswering(1, "btnNo");
    // Answering No closes the question and leaves all three players listed, in order.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Ann", "Bob", "Cid"}));

    DeleteRowAnswering(1, "btnYes");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Ann", "Cid"}));
    // After deleting the second row the first row is selected and that player becomes current,
    // both in memory and in the saved file.
    EXPECT_EQ(Names()->GetItemIndex(), 0);
    EXPECT_EQ(Current(), "Ann");
    const std::unique_ptr<GProfile> disk = OnDisk();
    // A profile read back from disk proves the removal was saved, not only shown in the list.
    EXPECT_FALSE(disk->ProfileExists(GString("Bob")));
    EXPECT_EQ(std::string(disk->GetDefaultProfileName().CStr()), "Ann");
}

TEST_F(ProfileScreens, NewPlayerFromTheListOpensTheNameEntryAndComesBackToTheLongerList) {
    MakePlayers({"Ann"});
    Open("players.xml", "Players");
    Click("btnNew");
    ASSERT_TRUE(FramesUntilTop("EnterName", 40));
    Type("Zed");
    PressEnter();
    // A name entered from the players screen returns to the players screen, not to the game screen
    // as a name entered over the game does.
    ASSERT_TRUE(FramesUntilTop("Players", 40));
    Frames(20);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Ann", "Zed"}));
    // The new player is appended as the last row and selected, and with two players Delete becomes
    // usable.
    EXPECT_EQ(Names()->GetItemIndex(), 1);
    EXPECT_FALSE(Control("btnDelete")->IsDisabled());
}

// --- Options ---

TEST_F(ProfileScreens, OptionsShowTheVolumesAndTheSlidersActOnSoundAndMusic) {
    MakePlayers({"Tester"});
    // Volumes 4000 and 3050 show as slider positions 40 and 30: the volume divided by 100, with
    // the remainder dropped.
    profile->soundVolume = 4000, profile->musicVolume = 3050, profile->fullScreen = 1;
    Open("options.xml", "Options");
    EXPECT_EQ(As<GSliderBar>("slSound")->GetPosition(), 40);
    EXPECT_EQ(As<GSliderBar>("slMusic")->GetPosition(), 30);
    EXPECT_TRUE(Control("cbFullscreen")->IsSelected());
    EXPECT_TRUE(Control("cbSound")->IsSelected());
    EXPECT_TRUE(Control("cbMusic")->IsSelected());

    As<GSliderBar>("slSound")->SetPosition(0);
    As<GSliderBar>("slMusic")->SetPosition(0);
    Frames(1);
    // A sound slider at 0 turns sound off, while a music slider at 0 still leaves music enabled.
    EXPECT_FALSE(root->IsSoundEnabled());
    EXPECT_TRUE(root->IsMusicEnabled());
    EXPECT_EQ(root->GetSoundVolume(), 0);

    // To the credits and back: the controls keep what was set.
    Click("btnCredits");
    ASSERT_TRUE(FramesUntilTop("Credits", 60));
    Frames(15);  // down in place
    PressEscape();
    ASSERT_TRUE(FramesUntilTop("Options", 60));
    Frames(20);
    // Both sliders still read 0 after the credits page closes, so the options dialog is not filled
    // again from the profile on its way back.
    EXPECT_EQ(As<GSliderBar>("slSound")->GetPosition(), 0);
    EXPECT_EQ(As<GSliderBar>("slMusic")->GetPosition(), 0);

    // Cancel: what the profile keeps comes back.
    Click("btnCancel");
    ASSERT_TRUE(FramesUntilTop(GGameApplication::kGameScreenName, 40));
    // Cancel puts the profile's volume 4000 back into effect and sound is on again; the profile
    // itself was never changed by the sliders.
    EXPECT_TRUE(root->IsSoundEnabled());
    EXPECT_EQ(root->GetSoundVolume(), 4000);
    EXPECT_EQ(profile->soundVolume, 4000);
}

TEST_F(ProfileScreens, OptionsDoneKeepsTheSlidersAndBoxesForThePlayer) {
    MakePlayers({"Tester"});
    Open("options.xml", "Options");
    As<GSliderBar>("slSound")->SetPosition(25);
    Frames(1);
    Click("cbFullscreen");
    Click("btnDone");
    ASSERT_TRUE(FramesUntilTop(GGameApplication::kGameScreenName, 40));
    // Slider position 25 is stored as volume 2500, the inverse of the division by 100 used when
    // showing it.
    EXPECT_EQ(profile->soundVolume, 2500);
    EXPECT_EQ(profile->fullScreen, 0);
    EXPECT_EQ(profile->soundOn, 1);
    EXPECT_EQ(profile->musicOn, 1);
    // Done also saves the profile, as the profile read back from disk shows.
    EXPECT_EQ(OnDisk()->soundVolume, 2500);
}

TEST_F(ProfileScreens, SoundOrMusicTurnedOffStaysOffAfterARestart) {
    for (const char* box : {"cbSound", "cbMusic"}) {
        SCOPED_TRACE(box);
        // Each round makes and saves Tester again, so the round starts from a fresh save with both
        // boxes on, as the previous round leaves them.
        MakePlayers({"Tester"});
        Open("options.xml", "Options");
        Click(box);
        Click("btnDone");
        ASSERT_TRUE(FramesUntilTop(GGameApplication::kGameScreenName, 40));
        const bool sound = std::string(box) == "cbSound";
        // For cbSound sound is off and music on; for cbMusic the reverse, checked as inequalities
        // against the bool sound.
        EXPECT_NE(root->IsSoundEnabled(), sound);
        EXPECT_NE(root->IsMusicEnabled(), !sound);

        // The game again, as its intro leaves it.
        app.reset();
        StartGame();
        root = Root();
        profile = root->GetProfile();
        // cmRestoreOptions applies the saved options to the new application; the profile's flags
        // and the root's sound and music state must match the box turned off before the restart.
        root->PostCommand("cmRestoreOptions", nullptr);
        Frames(2);
        EXPECT_EQ(profile->soundOn, sound ? 0 : 1);
        EXPECT_EQ(profile->musicOn, sound ? 1 : 0);
        EXPECT_NE(root->IsSoundEnabled(), sound);
        EXPECT_NE(root->IsMusicEnabled(), !sound);
        ASSERT_EQ(root->LoadGameResources(), 1);
        Play(0, 0, 0);
        Open("options.xml", "Options");
        // The reopened options show the turned-off box cleared and the other still selected.
        EXPECT_NE(Control("cbSound")->IsSelected() != 0, sound);
        EXPECT_NE(Control("cbMusic")->IsSelected() != 0, !sound);
        // Turning the box back on and saving leaves both on, so the next round starts from the
        // same state.
        Click(box);  // on again for the next round
        Click("btnDone");
        ASSERT_TRUE(FramesUntilTop(GGameApplication::kGameScreenName, 40));
        EXPECT_TRUE(root->IsSoundEnabled());
        EXPECT_TRUE(root->IsMusicEnabled());
    }
}

// An options dialog that holds its controls without the "ctCenter" panel:
// the Appear state still gives them the profile's values.
TEST_F(ProfileScreens, OptionsOutsideTheCentrePanelStillShowTheVolumes) {
    MakePlayers({"Tester"});
    profile->soundVolume = 4000, profile->musicVolume = 3050, profile->fullScreen = 1;
    GXmlDocument document;
    // The dialog holds its sliders and check box directly, with no ctCenter container, and names
    // the same Appear and Normal states as the options screen.
    ASSERT_TRUE(document.LoadFromText(GString(
        "<Dialog Name=\"FlatOptions\" StateAppear=\"GOptionsAppearState\" StateNormal=\"GOptionsNormalState\">"
        "<Control Type=\"SLIDER\" Name=\"slSound\" Min=\"0\" Max=\"100\">"
        "<Animator Class=\"GStSliderBarAnimator\" ID=\"sld_track,sld_thumb\" Pos_x=\"360\" Pos_y=\"207\"/></Control>"
        "<Control Type=\"SLIDER\" Name=\"slMusic\" Min=\"0\" Max=\"100\">"
        "<Animator Class=\"GStSliderBarAnimator\" ID=\"sld_track,sld_thumb\" Pos_x=\"360\" Pos_y=\"257\"/></Control>"
        "<Control Type=\"CHECKBOX\" Name=\"cbFullscreen\">"
        "<Animator Class=\"GStCheckBoxAnimator\" ID=\"chk_box\" Pos_x=\"150\" Pos_y=\"300\"/></Control>"
        "</Dialog>")));
    // The file is saved scrambled with the dialog key into the interface folder, so Open loads it
    // the same way as the game's own dialogs.
    ASSERT_TRUE(document.Save("800x600/INTERFACE/flat_options.xml", ScramblerKeys::kDialogXml));
    Open("flat_options.xml", "FlatOptions");
    // 4000 and 3050 again give positions 40 and 30, so the Appear state found the controls even
    // outside a centre panel.
    EXPECT_EQ(As<GSliderBar>("slSound")->GetPosition(), 40);
    EXPECT_EQ(As<GSliderBar>("slMusic")->GetPosition(), 30);
    EXPECT_TRUE(Control("cbFullscreen")->IsSelected());
}

// --- Credits ---

TEST_F(ProfileScreens, TheCreditsScrollAndStartAtTheTopWhenOpenedAgain) {
    // Two rounds: the first leaves the page scrolled to its end before closing, and the second
    // proves the reopened page starts at scroll 0.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Open("credits.xml", "Credits");
        auto* box = As<GTtfHtmlBox>("hbHTML");
        ASSERT_NE(box, nullptr);
        GStTtfHtmlViewAnimator* view = box->GetMainView()->GetHtmlAnimator();
        EXPECT_EQ(view->GetScroll(), 0);
        // A page no longer than its view could not show a reset scroll, so the round stops here if
        // there is nothing to scroll.
        ASSERT_GT(view->GetMaxScroll(), 0);  // longer than the page
        // Scrolling to the maximum puts the view as far from the top as it can be before the
        // dialog closes.
        view->SetScroll(view->GetMaxScroll());
        Frames(1);
        PressEscape();
        ASSERT_TRUE(FramesUntilTop(GGameApplication::kGameScreenName, 60));
    }
}

TEST_F(ProfileScreens, TheCreditsAppearStateReadsThePageAgainAfterComingDown) {
    Open("credits.xml", "Credits");
    GDialog* dialog = app->GetTopDialog();
    GStTtfHtmlViewAnimator* view = As<GTtfHtmlBox>("hbHTML")->GetMainView()->GetHtmlAnimator();
    view->SetScroll(view->GetMaxScroll());
    // Confirms the credits dialog really uses GCreditsAppearState, so the separate instance below
    // tests the same state class.
    ASSERT_EQ(std::string(dialog->GetStateObject(GDialog::kAppear)->GetClassId().CStr()),
              GCreditsAppearState::kClassId);
    GCreditsAppearState appear;
    // A fresh Appear state attached to the open dialog and its controls and then entered sets the
    // scrolled page back to the top.
    appear.Attach(dialog, dialog->GetControlCollection());
    appear.Enter();
    EXPECT_EQ(view->GetScroll(), 0);
}

}  // namespace
