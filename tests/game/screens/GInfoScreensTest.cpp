// The information pages, the game complete screens and the level goal over
// the demo data.
#include "game/screens/GInfoScreens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenGameSupport.h"
#include "game/play/GLevelData.h"
#include "game/play/GLevelList.h"
#include "gui/controls/GStaticLabel.h"
#include "core/GDictionary.h"
#include "graphics/GSprite.h"
#include "gui/controls/GTextLabel.h"
#include "gui/controls/GTtfHtmlBox.h"
#include "gui/controls/GTtfHtmlView.h"
#include "gui/markup/GHtmlLayout.h"

namespace {

class InfoPages : public ScreenGame {
protected:
    void SetUp() override {
        ScreenGame::SetUp();
        if (IsSkipped()) return;
        profile->clients.Clear();
        profile->visitors.Clear();
        profile->infos.Clear();
        profile->todaysVisitors.Clear();
        const char* names[] = {"Ann", "Ben", "Cid"};
        const char* avatars[] = {"ico_red", "ico_green", "ico_blue"};
        for (int i = 0; i < 3; ++i) {
            GClientInfo client;
            client.id = GString(("c" + std::to_string(i)).c_str());
            client.name = GString(names[i]);
            client.avatar = GString(avatars[i]);
            client.history = GString((std::string("Talked with ") + names[i]).c_str());
            profile->clients.PushBack(client);
        }
    }
    void AddInfo(const char* name) {
        GInfoEntry entry;
        entry.name = GString(name);
        entry.text = GString((std::string("About ") + name).c_str());
        profile->infos.PushBack(entry);
    }
    GBaseControl* Child(const char* name) const { return Control("ctCenter")->FindChild(name); }
    std::string Label(const char* name) const { return Text(static_cast<GTextLabel*>(Child(name))->GetText()); }
    // Enabled state of the left and right arrows.
    std::pair<bool, bool> Arrows() const { return {!Child("btnLeft")->IsDisabled(), !Child("btnRight")->IsDisabled()}; }
    int AvatarIndex() const {
        return dynamic_cast<GStStaticLabelAnimator*>(Child("lblAvatar")->GetAnimator())->GetSprite()->BitmapIndex();
    }
};

using Pair = std::pair<bool, bool>;

}  // namespace

TEST_F(InfoPages, OpenOnTheWaitingCustomersPageAndTurnWithinTheInfos) {
    for (const char* name : {"Ann", "Ben", "Cid"}) AddInfo(name);
    profile->todaysVisitors.PushBack(GString("c1"));  // Ben waits
    GInfoNormalState* state = Open<GInfoNormalState>("info.xml", "Info");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetPage(), 1);
    EXPECT_EQ(Label("lblName"), "Ben");
    EXPECT_EQ(Label("lblInfo"), "About Ben");
    EXPECT_EQ(AvatarIndex(), root->GetBitmapStore()->LookupBitmap("ico_green"));
    EXPECT_EQ(Arrows(), Pair(true, true));

    state->OnControlCommand(Child("btnRight"));
    EXPECT_EQ(state->GetPage(), 2);
    EXPECT_EQ(Label("lblName"), "Cid");
    EXPECT_EQ(Arrows(), Pair(true, false));
    // No page past the last.
    state->OnControlCommand(Child("btnRight"));
    EXPECT_EQ(state->GetPage(), 2);

    state->OnControlCommand(Child("btnLeft"));
    EXPECT_EQ(state->GetPage(), 1);
    EXPECT_EQ(Arrows(), Pair(true, true));
    state->OnControlCommand(Child("btnLeft"));
    EXPECT_EQ(state->GetPage(), 0);
    EXPECT_EQ(Label("lblName"), "Ann");
    EXPECT_EQ(Arrows(), Pair(false, true));
    state->OnControlCommand(Child("btnLeft"));
    EXPECT_EQ(state->GetPage(), 0);
    EXPECT_TRUE(platform.alerts.empty());
}

// A customer's notes are kept as one text, separated by ";": the page
// shows each on a line of its own, and their box ends inside the panel's
// frame (the panel's picture has a shadow margin and a gold frame of some
// 14 pixels inside its edge).
TEST_F(InfoPages, EachNoteShowsOnALineOfItsOwnInsideThePanel) {
    GInfoEntry entry;
    entry.name = GString("Ann");
    entry.text = GString("Her daughter is getting married;The baker's wife from across the square");
    profile->infos.PushBack(entry);
    ASSERT_NE(Open<GInfoNormalState>("info.xml", "Info"), nullptr);
    EXPECT_EQ(Label("lblInfo"), "Her daughter is getting married\\nThe baker's wife from across the square");
    const GRect panel = Child("lblPanel")->GetAnimator()->GetBounds();
    auto* notes = dynamic_cast<GStTtfTextLabelAnimator*>(Child("lblInfo")->GetAnimator());
    ASSERT_TRUE(notes && notes->HasTextBox());
    EXPECT_LE(notes->GetPos().x + notes->GetTextBox().Width() - 1, panel.right - 14);
}

// A note of the longest length a note may have, in six parts, shows whole
// in its box: six lines, none cut through. A note of more parts than the
// box has lines for ends the last line it shows in the ellipsis.
TEST_F(InfoPages, ANoteOfTheLongestLengthShowsWholeOrEndsInTheEllipsis) {
    std::vector<std::string> six = {"Her daughter is getting married in the spring",
                                    "The baker's wife from across the square",
                                    "Likes pearls more than diamonds, and rings most",
                                    "Her sister's birthday falls in early June",
                                    "Pays in coins, counted twice",
                                    "Asked about the ruby ring"};
    const std::vector<std::string> nine = {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"};
    for (const auto& parts : {six, nine}) {
        std::string note;
        for (const std::string& part : parts) note += (note.empty() ? "" : ";") + part;
        if (parts.size() == six.size()) {
            while (note.size() < GProfile::kLongestNote) note += '!';
            ASSERT_EQ(note.size(), GProfile::kLongestNote);
        }
        SCOPED_TRACE(note);
        profile->infos.Clear();
        GInfoEntry entry;
        entry.name = GString("Ann");
        entry.text = GString(note.c_str());
        profile->infos.PushBack(entry);
        ASSERT_NE(Open<GInfoNormalState>("info.xml", "Info"), nullptr);
        auto* notes = dynamic_cast<GStTtfTextLabelAnimator*>(Child("lblInfo")->GetAnimator());
        ASSERT_TRUE(notes && notes->GetImage());
        // The lines drawn: the runs of rows that hold ink.
        const GImage* image = notes->GetImage();
        int lines = 0, lastInk = -1;
        for (int y = 0; y < image->Height(); ++y) {
            const GRect ink = OpaqueIn(image, y, y, kInk);
            if (ink.left > ink.right) continue;
            if (lastInk < y - 1) ++lines;
            lastInk = y;
        }
        EXPECT_EQ(lines, 6);
        EXPECT_EQ(notes->IsShortened(), parts.size() > six.size());
        Again();
    }
}

TEST_F(InfoPages, WithoutInfosOrWithOneBothArrowsAreOff) {
    const struct {
        int infos;
        const char* waiting;
        const char* name;  // the page shown
    } cases[] = {{0, nullptr, ""}, {1, nullptr, "Ann"}, {0, "c2", "Cid"}};  // Cid's page, without a note
    for (const auto& c : cases) {
        SCOPED_TRACE(c.infos);
        profile->infos.Clear();
        profile->todaysVisitors.Clear();
        if (c.infos) AddInfo("Ann");
        if (c.waiting) profile->todaysVisitors.PushBack(GString(c.waiting));
        GInfoNormalState* state = Open<GInfoNormalState>("info.xml", "Info");
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->GetPage(), 0);
        EXPECT_EQ(Label("lblName"), c.name);
        EXPECT_EQ(Arrows(), Pair(false, false));
        Again();
    }
}

// A player keeps as many notes as a record holds. A customer met once the
// list is full still has her page: where every note is about a customer
// the data has, the pages open on one made from her name, her Info and her
// picture, ahead of the notes; where some note is about a customer the data
// no longer has, hers takes its place and the pages open on it.
TEST_F(InfoPages, ACustomerMetWithTheNotesFullStillHasHerPage) {
    auto fillNotes = [&](bool someGone) {
        profile->infos.Clear();
        profile->visitors.Clear();
        profile->clients.RemoveRange(3, profile->clients.Count() - 3);
        for (uint32_t i = 0; i < GProfile::kMaxNotes; ++i) {
            GClientInfo client;
            client.id = GString(("k" + std::to_string(i)).c_str());
            client.name = GString(("Customer " + std::to_string(i)).c_str());
            client.avatar = GString("ico_red");
            if (!someGone || i > 0) profile->clients.PushBack(client);  // the first is gone
            profile->SetInfo(client.name, GString("Met before"));
        }
    };
    profile->clients[2].info = GString("Her daughter is getting married;She likes pearls");
    profile->todaysVisitors.PushBack(GString("c2"));  // Cid waits

    fillNotes(false);
    profile->TakeNote(profile->clients[2]);  // her visit begins
    ASSERT_EQ(profile->FindInfo(GString("Cid")), nullptr);
    GInfoNormalState* state = Open<GInfoNormalState>("info.xml", "Info");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetPage(), 0);
    EXPECT_EQ(Label("lblName"), "Cid");
    EXPECT_EQ(Label("lblInfo"), "Her daughter is getting married\\nShe likes pearls");
    EXPECT_EQ(AvatarIndex(), root->GetBitmapStore()->LookupBitmap("ico_blue"));
    EXPECT_EQ(Arrows(), Pair(false, true));
    // "Next" turns to the notes, "Previous" back to her.
    state->OnControlCommand(Child("btnRight"));
    EXPECT_EQ(state->GetPage(), 1);
    EXPECT_EQ(Label("lblName"), "Customer 0");
    EXPECT_EQ(Label("lblInfo"), "Met before");
    EXPECT_EQ(Arrows(), Pair(true, true));
    state->OnControlCommand(Child("btnLeft"));
    EXPECT_EQ(Label("lblName"), "Cid");
    EXPECT_EQ(Arrows(), Pair(false, true));
    for (uint32_t i = 0; i < GProfile::kMaxNotes; ++i) state->OnControlCommand(Child("btnRight"));
    EXPECT_EQ(state->GetPage(), int(GProfile::kMaxNotes));
    EXPECT_EQ(Label("lblName"), "Customer " + std::to_string(GProfile::kMaxNotes - 1));
    EXPECT_EQ(Arrows(), Pair(true, false));
    Again();

    fillNotes(true);
    profile->TakeNote(profile->clients[2]);
    ASSERT_EQ(profile->infos.Count(), GProfile::kMaxNotes);
    state = Open<GInfoNormalState>("info.xml", "Info");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetPage(), int(GProfile::kMaxNotes) - 1);
    EXPECT_EQ(Label("lblName"), "Cid");
    EXPECT_EQ(AvatarIndex(), root->GetBitmapStore()->LookupBitmap("ico_blue"));
    EXPECT_EQ(Arrows(), Pair(true, false));
    state->OnControlCommand(Child("btnLeft"));
    EXPECT_EQ(Label("lblName"), "Customer " + std::to_string(GProfile::kMaxNotes - 1));
    EXPECT_TRUE(platform.alerts.empty());
}

// A customer on her first visit has no talks kept yet, and with no page at
// all nothing is known either: the talks' box says so instead of standing
// empty, and a page with talks shows them again.
TEST_F(InfoPages, AFirstVisitOrNoPageSaysThatNothingIsKnownYet) {
    const std::string nothing = Text(root->GetDictionary()->Lookup(GString(GInfoNormalState::kNothingKnown)));
    ASSERT_NE(nothing, GInfoNormalState::kNothingKnown);  // the demo dictionary has it
    auto talks = [&] {
        auto* box = dynamic_cast<GTtfHtmlBox*>(Child("hbHTML"));
        return box ? std::string(box->GetMainView()->GetLayout()->GetText()) : std::string("(none)");
    };
    GInfoNormalState* state = Open<GInfoNormalState>("info.xml", "Info");
    ASSERT_NE(state, nullptr);
    EXPECT_NE(talks().find(nothing), std::string::npos) << talks();
    Again();

    AddInfo("Ann");
    AddInfo("Ben");
    profile->clients[1].history = GString();  // Ben comes for the first time
    profile->todaysVisitors.PushBack(GString("c1"));
    state = Open<GInfoNormalState>("info.xml", "Info");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(Label("lblName"), "Ben");
    EXPECT_NE(talks().find(nothing), std::string::npos) << talks();
    state->OnControlCommand(Child("btnLeft"));
    EXPECT_EQ(talks(), "<BODY> Talked with Ann </BODY>");
    state->OnControlCommand(Child("btnRight"));
    EXPECT_NE(talks().find(nothing), std::string::npos) << talks();
}

TEST_F(InfoPages, AVisitorWithoutARecordOrADefinitionKeepsThePage) {
    AddInfo("Ann");
    AddInfo("Nobody");  // no customer of that name
    GInfoNormalState* state = Open<GInfoNormalState>("info.xml", "Info");
    ASSERT_NE(state, nullptr);
    const int avatar = AvatarIndex();
    state->OnControlCommand(Child("btnRight"));
    EXPECT_EQ(state->GetPage(), 1);  // the index moves
    EXPECT_EQ(Label("lblName"), "Ann");  // the page stays
    state->OnControlCommand(Child("btnLeft"));
    // Ann's definition gone: her page shows, her picture stays as it was.
    profile->clients.RemoveRange(0, 1);
    state->ShowInfo(0);
    EXPECT_EQ(Label("lblName"), "Ann");
    EXPECT_EQ(AvatarIndex(), avatar);
    EXPECT_TRUE(platform.alerts.empty());
}

// --- game complete ---

using GameComplete = ScreenGame;

TEST_F(GameComplete, NoNewCustomerWithoutOneWaiting) {
    for (const char* file : {"game_complete.xml", "game_complete_full.xml"}) {
        for (bool waiting : {false, true}) {
            SCOPED_TRACE(std::string(file) + (waiting ? " waiting" : " none"));
            profile->todaysVisitors.Clear();
            if (waiting) profile->todaysVisitors.PushBack(GString("someone"));
            const char* name = std::string(file) == "game_complete.xml" ? "GameComplete" : "GameCompleteFull";
            ASSERT_NE(Open<GGameCompleteNormalState>(file, name), nullptr);
            EXPECT_EQ(Control("btnNewCustomer")->IsDisabled(), waiting ? 0 : 1);
            Again();
        }
    }
}

// --- level goal ---

class LevelGoal : public ScreenGame {
protected:
    GBaseControl* Child(const std::string& name) const { return Control("ctCenter")->FindChild(name.c_str()); }
    std::string Label(const std::string& name) const {
        return Text(static_cast<GTextLabel*>(Child(name))->GetText());
    }
};

TEST_F(LevelGoal, ShowsARowPerTargetAndHidesTheRest) {
    const GLevelTarget all[] = {{2, 3, 40, 0}, {5, 4, 25, 0}, {0, 3, 60, 0}};
    for (int count : {3, 2, 0}) {
        SCOPED_TRACE(count);
        GArray<GLevelTarget>& targets = Levels()->GetLevelData()->GetLevelTargets();
        targets.Clear();
        for (int i = 0; i < count; ++i) targets.PushBack(all[i]);
        ASSERT_NE(Open<GTutorialGoalNormalState>("tutorial_goal.xml", "Tutorial_goal"), nullptr);
        EXPECT_EQ(Label("txtLevel"), "Level 1-1");
        for (int i = 0; i < GTutorialGoalNormalState::kRows; ++i) {
            const std::string n = std::to_string(i);
            const bool shown = i < count;
            for (const char* prefix : {"txtStone", "txtName", "lblStone"})
                EXPECT_EQ(Child(prefix + n)->IsHidden(), shown ? 0 : 1) << prefix << i;
            if (!shown) continue;
            EXPECT_EQ(Label("txtStone" + n), std::to_string(all[i].total));
            // The colour's name, through the dictionary.
            const GString key(("lblStone" + std::to_string(all[i].color)).c_str());
            EXPECT_EQ(Label("txtName" + n), Text(root->GetDictionary()->Lookup(key)));
            EXPECT_NE(Label("txtName" + n), Text(key));
            auto* ball = dynamic_cast<GStStaticLabelAnimator*>(Child("lblStone" + n)->GetAnimator());
            EXPECT_EQ(ball->GetSprite()->BitmapIndex(), screen->GetColorBitmap(all[i].color, 0));
        }
        EXPECT_EQ(Child("txtMessage")->IsHidden(), count ? 0 : 1);
        if (count) { EXPECT_EQ(Label("txtMessage"), "Match 3 or more balls of one colour to fill a target."); }
        Again();
    }
}

TEST_F(LevelGoal, DoneWithTheBoxTickedTurnsTheGoalOffForGood) {
    for (bool ticked : {false, true}) {
        profile->tutorialFlags[GProfile::kFlagShowGoal] = 1;
        GTutorialGoalNormalState* state = Open<GTutorialGoalNormalState>("tutorial_goal.xml", "Tutorial_goal");
        ASSERT_NE(state, nullptr);
        Child("chbDontShowAgain")->SetSelected(ticked ? 1 : 0);
        state->OnControlCommand(Child("btnDone"));
        EXPECT_EQ(profile->tutorialFlags[GProfile::kFlagShowGoal], ticked ? 0 : 1);
        Again();
    }
    // Never set back to 1 here.
    GTutorialGoalNormalState* state = Open<GTutorialGoalNormalState>("tutorial_goal.xml", "Tutorial_goal");
    ASSERT_NE(state, nullptr);
    state->OnControlCommand(Child("btnDone"));
    EXPECT_EQ(profile->tutorialFlags[GProfile::kFlagShowGoal], 0);
}
