// The help screen: its Flash sink registered once however often the screen
// comes back, and gone with the screen; on the demo data, the pages and
// topics as the player turns them, the help modes the tutorials open it
// with, Escape only once the stand-in movie has said "Loaded", and every
// FSCommand of the help movie sent through the player's notification path.
#include "game/screens/GHelpScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "core/GDictionary.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "gui/GCommand.h"
#include "gui/controls/GCheckBox.h"
#include "gui/controls/GTextLabel.h"
#include "game/trade/GClientScript.h"
#include "../app/DemoGameSupport.h"

namespace {

// Wraps a command and its argument as an FSCommand notification in text1 and text2, and hands it
// to the player's OnKitNotify.
void Notify(GFlashPlayer* player, const char* command, const char* args) {
    GFlashNotification n;
    n.code = GFlashNotification::kFSCommand;
    n.text1 = command;
    n.text2 = args;
    player->OnKitNotify(n);
}

// --- The sink, without the demo data ---

class HelpSink : public GameAppTest {
protected:
    void SetUp() override {
        // The folder must exist before the pack and dialog files are written into it.
        ASSERT_TRUE(folder.Ok());
        WriteTestPack();
        // Two dialogs. The Help dialog gets the GHelpNormalState state and a Flash control loading
        // help.swf. Over is empty and serves to cover Help.
        for (const auto& [file, text] :
             {std::pair<const char*, const char*>{
                  "help.xml", "<Dialog Name=\"Help\" StateNormal=\"GHelpNormalState\"><Control Type=\"STATIC LABEL\" "
                              "Name=\"Flash_movie\"><Animator Class=\"GFlashPlayerAnimator\" iwsFlashFile=\"help.swf\"/>"
                              "</Control></Dialog>"},
              {"over.xml", "<Dialog Name=\"Over\"/>"}}) {
            GXmlDocument document;
            ASSERT_TRUE(document.LoadFromText(GString(text)));
            // Each dialog is saved scrambled with the dialog key under 800x600/INTERFACE.
            ASSERT_TRUE(document.Save((std::string("800x600/INTERFACE/") + file).c_str(), ScramblerKeys::kDialogXml));
        }
        // Started only after the files are written.
        StartGame();
    }
    void Frames(int n) {
        // Each update advances the game by one kFrameInterval.
        for (int i = 0; i < n; ++i) app->OnUpdate(GGameApplication::kFrameInterval);
    }
    void Post(const char* command, const char* args) {
        // The command is posted, then three frames run before the test looks at the dialog stack.
        Root()->PostCommand(command, args);
        Frames(3);
    }
    // Gives "" when no dialog is open, so comparisons need no null check.
    std::string Top() const { return app->GetTopDialog() ? app->GetTopDialog()->GetDialogName().CStr() : ""; }
};

TEST_F(HelpSink, ReEnteringKeepsOneRegistrationAndClosingRemovesIt) {
    GFlashPlayer* player = Root()->GetFlashPlayer();
    // The count before Help opens, so the test checks differences rather than absolute numbers.
    const int before = player->GetListenerCount();
    Post("cmShowDialog", "help.xml");
    ASSERT_EQ(Top(), "Help");
    auto* state = dynamic_cast<GHelpNormalState*>(app->GetTopDialog()->GetStateObject(GDialog::kNormal));
    ASSERT_NE(state, nullptr);
    ASSERT_NE(state->GetMovie(), nullptr);
    // Opening Help adds exactly one listener to the player.
    EXPECT_EQ(player->GetListenerCount(), before + 1);
    EXPECT_TRUE(state->IsMovieReady());  // the stand-in's "Loaded" came a frame later
    // Covering Help with Over and closing Over three times must leave the count at one extra
    // listener.
    for (int round = 0; round < 3; ++round) {
        Post("cmShowDialog", "over.xml");
        ASSERT_EQ(Top(), "Over");
        Post("cmCloseTop", nullptr);
        ASSERT_EQ(Top(), "Help");
        EXPECT_EQ(player->GetListenerCount(), before + 1) << round;
    }
    Post("cmCloseTop", nullptr);
    ASSERT_NE(Top(), "Help");
    // Closing Help takes its listener away again.
    EXPECT_EQ(player->GetListenerCount(), before);
    // A late report of the movie reaches no screen that is gone.
    Notify(player, "Page1", "2");
    Notify(player, "Loaded", "1");
}

TEST(FlashKit, AMovieThatStartsPlayingSaysLoadedOnceAFrameLaterUntilItIsHidden) {
    GFlashKit kit;
    ASSERT_TRUE(kit.CreateWindow(0, 0, 800, 600));
    kit.Play();
    // Before any movie is loaded, a play gives no report.
    EXPECT_FALSE(kit.TakeLoadedReport());  // no movie yet
    // 0 is the success result of LoadMovie here.
    ASSERT_EQ(kit.LoadMovie("help.swf", 0), 0);
    kit.Play();
    EXPECT_FALSE(kit.TakeLoadedReport());  // the frame of the request
    // After the first play following the load, the first take is false and the second is true.
    EXPECT_TRUE(kit.TakeLoadedReport());
    kit.Play();
    // After a later play the report is not repeated: both takes are false.
    EXPECT_FALSE(kit.TakeLoadedReport());
    EXPECT_FALSE(kit.TakeLoadedReport());
    // Hiding the movie makes the next play report "Loaded" again on its second take.
    kit.Hide();
    kit.Play();
    EXPECT_FALSE(kit.TakeLoadedReport());
    EXPECT_TRUE(kit.TakeLoadedReport());
}

// --- The screen on the demo data ---

class HelpScreen : public DemoGame {
protected:
    GHelpNormalState* Open(int mode) {
        // The help mode is set before the dialog is posted, so the screen opens on that mode's
        // page or topic.
        root->SetHelpMode(int16_t(mode));
        root->PostCommand("cmShowDialog", "help.xml");
        // Waits up to 50 frames for Help to be on top; the 25 frames after that let the panels
        // finish and the movie report "Loaded".
        EXPECT_TRUE(FramesUntilTop("Help", 50));
        Frames(25);  // the panels are in and the movie has loaded
        return State();
    }
    GHelpNormalState* State() const {
        return dynamic_cast<GHelpNormalState*>(app->GetTopDialog()->GetStateObject(GDialog::kNormal));
    }
    GBaseControl* Control(const char* name) const {
        return app->GetTopDialog()->GetControlCollection()->FindControl(name);
    }
    std::string Text(const char* name) const {
        auto* label = dynamic_cast<GTextLabel*>(Control(name));
        // Gives "(no label)" when the control is missing or is not a text label; tests use that
        // value to mean not checked.
        return label ? std::string(label->GetText().CStr()) : "(no label)";
    }
    bool Shown(const char* name) const { return Control(name) && !Control(name)->IsHidden(); }
    // The frame labels the kit was sent, in call order.
    const std::vector<std::string>& Labels() { return root->GetFlashPlayer()->Kit().CalledLabels(); }
    // Gives "" before any label has been called.
    std::string LastLabel() { return Labels().empty() ? "" : Labels().back(); }
    std::string Word(const char* key) const { return root->GetDictionary()->Lookup(GString(key)).CStr(); }
};

TEST_F(HelpScreen, TheRightArrowTurnsToPageFourAndTheLeftArrowBackToPageOne) {
    GHelpNormalState* state = Open(0);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetPage(), 1);
    EXPECT_TRUE(Control("btnLeftRow")->IsDisabled());
    EXPECT_TRUE(Control("chbDontShowAgain")->IsHidden());  // opened by the player
    // Mode 0 opens the main rules at page 1 and calls the "First" label.
    EXPECT_EQ(LastLabel(), "First");
    for (int page = 2; page <= 4; ++page) {
        Click("btnRightRow");
        EXPECT_EQ(state->GetPage(), page);
        // Each page's comment is the dictionary text for lblPage1_<page>.
        EXPECT_EQ(Text("lblComment"), Word(("lblPage1_" + std::to_string(page)).c_str()));
        EXPECT_TRUE(Shown(("ctMainGameRulesPage" + std::to_string(page)).c_str()));
        // Only the current page's panel is shown; the previous one is hidden.
        EXPECT_FALSE(Shown(("ctMainGameRulesPage" + std::to_string(page - 1)).c_str()));
        EXPECT_FALSE(Control("btnLeftRow")->IsDisabled());
    }
    EXPECT_TRUE(Control("btnRightRow")->IsDisabled());
    // Turning through to page 4 called "Third" exactly once.
    EXPECT_EQ(std::count(Labels().begin(), Labels().end(), "Third"), 1);
    for (int page = 3; page >= 1; --page) {
        Click("btnLeftRow");
        EXPECT_EQ(state->GetPage(), page);
        EXPECT_FALSE(Control("btnRightRow")->IsDisabled());
    }
    EXPECT_TRUE(Control("btnLeftRow")->IsDisabled());
    // Turning back to page 1 calls "First" again.
    EXPECT_EQ(LastLabel(), "First");
    EXPECT_TRUE(Shown("ctMainGameRulesPage1"));
}

TEST_F(HelpScreen, TheTutorialsHelpModesOpenTheirPageOrTopic) {
    // Mode 3 opens the main rules at page 3, with both arrows enabled and the "don't show again"
    // box shown, unlike mode 0.
    GHelpNormalState* state = Open(3);
    EXPECT_EQ(state->GetTopic(), GHelpNormalState::kMainRules);
    EXPECT_EQ(state->GetPage(), 3);
    EXPECT_EQ(Text("lblComment"), Word("lblPage1_3"));
    EXPECT_FALSE(Control("btnLeftRow")->IsDisabled());
    EXPECT_FALSE(Control("btnRightRow")->IsDisabled());
    EXPECT_TRUE(Shown("ctMainGameRulesPage3"));
    EXPECT_TRUE(Shown("chbDontShowAgain"));
    EXPECT_EQ(LastLabel(), "Third");
    PressEscape();
    ASSERT_TRUE(FramesUntilTop(GGameApplication::kGameScreenName, 40));
    // Closing the screen resets the help mode to 0.
    EXPECT_EQ(root->GetHelpMode(), 0);

    state = Open(4);
    EXPECT_EQ(state->GetTopic(), GHelpNormalState::kCreateJewels);
    // Mode 4 selects the create-jewels topic, which is radio item 1.
    EXPECT_EQ(dynamic_cast<GRadioGroup*>(Control("rgRadio"))->GetItemIndex(), 1);
    EXPECT_TRUE(Shown("ctHowToCreateJewels"));
    EXPECT_FALSE(Shown("ctMainGameRules"));
    EXPECT_EQ(Text("lblComment"), Word("lblPage2_1"));
    EXPECT_EQ(LastLabel(), "CreateJewels");
}

TEST_F(HelpScreen, ATopicSwitchHidesTheLastTopicAndBlanksTheMovie) {
    GHelpNormalState* state = Open(0);
    Click("btnRightRow");
    const struct {
        const char* box;
        const char* shown;
        const char* hidden;
        int topic;
        const char* label;
    } steps[] = {{"cbHowToSellJewels", "ctHowToSellJewels", "ctMainGameRules", 2, "Sell"},
                 {"cbUpgradingShop", "ctUpgradingShop", "ctHowToSellJewels", 3, "Zero"},
                 {"cbHowToCreateJewels", "ctHowToCreateJewels", "ctUpgradingShop", 1, "CreateJewels"},
                 {"cbMainGameRules", "ctMainGameRules", "ctHowToCreateJewels", 0, "First"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.box);
        // Only labels called after this click belong to this step.
        const size_t before = Labels().size();
        Click(s.box);
        EXPECT_EQ(state->GetTopic(), s.topic);
        EXPECT_TRUE(Shown(s.shown));
        EXPECT_FALSE(Shown(s.hidden));
        // Each switch first calls "Zero". Topic 3 calls nothing more; every other topic then calls
        // its own label.
        ASSERT_GT(Labels().size(), before + (s.topic == 3 ? 0 : 1));
        EXPECT_EQ(Labels()[before], "Zero");
        if (s.topic != 3) { EXPECT_EQ(Labels()[before + 1], s.label); }
        // The right arrow is enabled only in topic 0, the main rules.
        EXPECT_EQ(Control("btnRightRow")->IsDisabled() != 0, s.topic != 0);
    }
    // Back in the main rules on page 1, which turning had hidden.
    EXPECT_EQ(state->GetPage(), 1);
    EXPECT_TRUE(Shown("ctMainGameRulesPage1"));
    EXPECT_FALSE(Shown("ctMainGameRulesPage2"));
}

TEST_F(HelpScreen, EscapeIsSwallowedUntilTheMovieHasLoadedAndThenCloses) {
    root->SetHelpMode(0);
    root->PostCommand("cmShowDialog", "help.xml");
    ASSERT_TRUE(FramesUntilTop("Help", 50));
    // After two frames the movie has not yet reported "Loaded".
    Frames(2);
    ASSERT_FALSE(State()->IsMovieReady());
    // This Escape is swallowed: Help stays on top after three more frames.
    PressEscape();
    Frames(3);
    EXPECT_EQ(TopName(), "Help");
    // Waits up to 40 frames for "Loaded".
    for (int i = 0; i < 40 && !State()->IsMovieReady(); ++i) Frames(1);
    ASSERT_TRUE(State()->IsMovieReady());
    PressEscape();
    EXPECT_TRUE(FramesUntilTop(GGameApplication::kGameScreenName, 40));
}

TEST_F(HelpScreen, DoneWithTheBoxTickedSwitchesTheTutorialsOff) {
    profile->tutorialFlags[GProfile::kFlagTutorialsOn] = 1;
    Open(2);
    // Opened with help mode 2, the tick box is shown and can be ticked.
    Click("chbDontShowAgain");
    ASSERT_TRUE(Control("chbDontShowAgain")->IsSelected());
    Click("btnDone");
    // Done with the box ticked turns the tutorials-on flag off and clears the help mode.
    EXPECT_EQ(profile->tutorialFlags[GProfile::kFlagTutorialsOn], 0);
    EXPECT_EQ(root->GetHelpMode(), 0);
    EXPECT_TRUE(FramesUntilTop(GGameApplication::kGameScreenName, 40));
}

TEST_F(HelpScreen, EveryFSCommandOfTheMovieSetsItsLabels) {
    GHelpNormalState* state = Open(0);
    GFlashPlayer* player = root->GetFlashPlayer();
    // Joins four dictionary texts with the two characters backslash and 'n', which the labels are
    // expected to hold as they are.
    const std::string four = Word("lblDialod3_2") + "\\n" + Word("lblDialod3_3") + "\\n" + Word("lblDialod3_4") +
                              "\\n" + Word("lblDialod3_5");
    // What the command does to one label: its text ("(no label)": not checked) and
    // its look ('S' shown, 'H' hidden, 'F' fading, '-' not checked).
    const struct {
        const char* command;
        const char* argument;
        const char* label;
        std::string text;
        char look;
    } rows[] = {
        {"Page1", "2", "lblPage1ChangedText1", Word("txtClickLeftMouse"), '-'},
        {"Page1", "3", "lblPage1ChangedText4", Word("txtLeftClick"), '-'},
        {"Page1", "4", "lblPage1ChangedText1", Word("txtMatch3orMore"), '-'},
        {"Page1", "5", "lblPage1ChangedText1", Word("txtChangeStonesInTheShooter"), '-'},
        {"Page1", "6", "lblPage1ChangedText4", Word("txtRightClick"), '-'},
        {"Page1", "7", "lblPage1ChangedText4", "", '-'},
        {"Page1", "8", "lblPage1ChangedText2", Word("txtMouseControlOfTheMoving"), '-'},
        {"Page1", "9", "lblPage1ChangedText3", Word("txtKeepTheStones"), '-'},
        {"Page1", "1", "lblPage1ChangedText3", "", '-'},
        {"Page2", "2", "lblPage2ChangedText1", Word("txtIn4WayLevels"), '-'},
        {"Page2", "1", "lblPage2ChangedText1", "", '-'},
        {"Page3", "2", "lblPage3ChangedText1", Word("txtSomeLevelsContain"), 'S'},
        {"Page3", "3", "lblPage3ChangedText2", Word("txtRightClick"), 'S'},
        {"Page3", "4", "lblPage3ChangedText2", Word("txtRightClick"), 'H'},
        {"Page3", "1", "lblPage3ChangedText1", Word("txtSomeLevelsContain"), 'H'},
        {"Page4", "1", "slblImageCreateJewels", "(no label)", 'H'},
        {"Page4", "2", "lblDialog2Text1", Word("lblCreateJewelry1"), 'S'},
        {"Page4", "3", "lblDialog2Text1", Word("lblCreateJewelry2"), 'S'},
        {"Page4", "4", "lblDialog2Text1", Word("lblCreateJewelry3"), 'S'},
        {"Page4", "5", "lblDialog2Text1", Word("lblCreateJewelry4"), 'S'},
        {"Page4", "6", "lblDialog2Field", Word("lblCreateJewelry5"), 'S'},
        {"Page4", "7", "lblDialog2Field", Word("lblCreateJewelry5"), 'F'},
        {"Page4", "8", "lblDialog2Text1", Word("lblCreateJewelry7"), 'S'},
        {"Page4", "9", "lblDialog2Field", Word("lblJewelryCreated"), 'F'},
        {"Page4", "10", "lblDialog2Text1", Word("lblCreateJewelry8"), 'S'},
        {"Page4", "11", "lblDialog2Field", Word("lblLevelComplete"), 'S'},
        {"Page4", "12", "lblDialog2Text1", Word("lblCreateJewelry9"), 'S'},
        {"Page4", "61", "lblDialog2Field", Word("lblCreateJewelry10"), 'S'},
        {"Page4", "71", "lblDialog2Field", Word("lblCreateJewelry10"), 'F'},
        {"Dialogs", "1", "lblNext", "(no label)", 'H'},
        {"Dialogs", "2", "lblDialod3_1", Word("lblDialod3_1"), 'S'},
        {"Dialogs", "3", "lblDialod3_1",
         Word("lblDialod3_1") + "\\n" + Word("lblDialod3_2") + "\\n" + Word("lblDialod3_3"), 'S'},
        {"Dialogs", "4", "lblDialod3_1", four, 'S'},
        {"Dialogs", "4", "lblNext", "(no label)", 'S'},
        {"Dialogs", "21", "lblDialod3_1", Word("lblDialod3_1") + "\\n" + Word("lblDialod3_2"), 'S'},
        {"Dialogs", "31", "lblDialod3_1",
         Word("lblDialod3_2") + "\\n" + Word("lblDialod3_3") + "\\n" + Word("lblDialod3_4"), 'S'},
        {"Dialogs", "81", "lblRightText3_1", "(no label)", 'S'},
        {"Dialogs", "92", "lblRightText3_6", "(no label)", 'F'},
        // Unknown rows change nothing.
        {"Dialogs", "93", "lblRightText3_6", "(no label)", 'F'},
        {"Page5", "1", "lblDialog2Field", Word("lblCreateJewelry10"), 'F'},
    };
    // The rows run in order on one screen, so a row may check an effect of an earlier row. For
    // example, Page3 4 hides the label that Page3 3 showed.
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.command) + " " + r.argument + " " + r.label);
        Notify(player, r.command, r.argument);
        // "(no label)" rows check only the look.
        if (r.text != "(no label)") { EXPECT_EQ(Text(r.label), r.text); }
        // ASSERT here, so a missing control stops the test before it is dereferenced.
        ASSERT_NE(Control(r.label), nullptr);
        if (r.look == 'S') { EXPECT_FALSE(Control(r.label)->IsHidden()); }
        if (r.look == 'H') { EXPECT_TRUE(Control(r.label)->IsHidden()); }
        // 'F' means the label's animator was set to state 2.
        if (r.look == 'F') { EXPECT_EQ(Control(r.label)->GetAnimator()->GetAnimState(), 2); }  // told to fade
    }
    // "Dialogs" 4 is four lines of the dictionary's texts.
    EXPECT_EQ(std::count(four.begin(), four.end(), '\\'), 3);
    EXPECT_TRUE(state->IsMovieReady());
}

// The lines a wrapping label lays a text out in: a line is closed before
// the word that would make it reach the label's width.
int WrappedLines(const GStTtfTextLabelAnimator& label, const std::string& text) {
    // Starts at one line, so an empty text or a single word counts as one line.
    int lines = 1;
    std::string line;
    std::istringstream words(text);
    // Words are split on whitespace. Each candidate line is measured with the word appended to the
    // line so far, which keeps its trailing space.
    for (std::string word; words >> word;) {
        int width = 0, height = 0;
        label.MeasureString(GString((line + word).c_str()), &width, &height);
        // A line is closed only when it already holds a word, so a word wider than the label keeps
        // a line of its own. For example, with a width of 100, if "ab cd" measures 100, the result
        // is 2 lines.
        if (width >= label.GetMaxWidth() && !line.empty()) {
            ++lines;
            line.clear();
        }
        line += word + " ";
    }
    return lines;
}

// The selling page shows a moment of a customer's talk as the customer
// screen has it: the name of a customer of the store, a line of hers, and
// the answers her script offers after that line, the picker among them;
// not numbered, as the screen never numbers them, and nothing else in
// their look. Every line of the page ends inside the panel.
TEST_F(HelpScreen, TheSellingPageShowsATalkAsTheCustomerScreenHasIt) {
    Open(0);
    Click("cbHowToSellJewels");
    ASSERT_TRUE(Shown("ctHowToSellJewels"));
    // The store's customers must load before the label's name can be matched against them.
    ASSERT_EQ(root->LoadClients(), 1);
    GClientInfo* customer = nullptr;
    // If several clients share the name, the last one matched is kept.
    for (GClientInfo& client : profile->clients)
        if (Text("lblJane") == client.name.CStr()) customer = &client;
    ASSERT_NE(customer, nullptr) << "\"" << Text("lblJane") << "\" is no customer of the store";
    GClientScript script;
    // The dialogue script is opened for that client with the dialogue-script key.
    ASSERT_EQ(script.StartForClient(customer, profile, root, ScramblerKeys::kDialogueScript), 1);
    const std::string line = Text("lblDialod3_1");
    // The two answer labels, plus the literal "%PURPOSE%" entry the script offers as the picker.
    const std::vector<std::string> answers = {Text("lblYesMayIHelpYou"), Text("lblWeReNotOpenYet"), "%PURPOSE%"};
    int moments = 0;
    // Counts every script entry whose text contains the shown line and whose answers include all
    // three expected ones.
    for (const GScriptBlocks::Block& block : script.GetBlocks().All())
        for (int e = 0; e < int(block.entries.size()); ++e) {
            if (std::string(script.GetEntryText(block.name, e, true).CStr()).find(line) == std::string::npos) continue;
            std::vector<std::string> offered;
            for (int a = 0; a < script.GetAnswerCount(block.name, e); ++a)
                offered.push_back(script.GetAnswerText(block.name, e, a, true).CStr());
            // all_of gives 0 or 1, so moments counts matching entries.
            moments += std::all_of(answers.begin(), answers.end(), [&](const std::string& answer) {
                return std::find(offered.begin(), offered.end(), answer) != offered.end();
            });
        }
    EXPECT_GT(moments, 0) << "no line of " << customer->name.CStr() << " says \"" << line << "\" with the answers \""
                          << answers[0] << "\" and \"" << answers[1] << "\" and the picker";

    // Only the answers have the answers' look: a tip in their colour and
    // size would read as one more answer.
    auto look = [&](const char* name) {
        // Gives (font size, colour), or (0, 0) when the control is missing or not a TTF label.
        auto* label = Control(name) ? dynamic_cast<GStTtfTextLabelAnimator*>(Control(name)->GetAnimator()) : nullptr;
        return label ? std::make_pair(int(label->GetFontSize()), label->GetColor()) : std::make_pair(0, 0u);
    };
    for (const char* name : {"lblJane", "lblDialod3_1", "lblUnfortunatelyWeHaveNothing", "lblNext", "lblRightText3_1",
                             "lblRightText3_2", "lblRightText3_3", "lblRightText3_4", "lblRightText3_5",
                             "lblRightText3_6"})
        EXPECT_NE(look(name), look("lblYesMayIHelpYou")) << name << ": \"" << Text(name) << "\" looks like an answer";

    const GBaseControl* panel = Control("lblPanel");
    ASSERT_NE(panel, nullptr);
    // The panel's bounds are the frame every label below must end inside.
    const GRect frame = panel->GetAnimator()->GetBounds();
    for (const char* name : {"lblJane", "lblDialod3_1", "lblYesMayIHelpYou", "lblWeReNotOpenYet",
                             "lblUnfortunatelyWeHaveNothing", "lblNext", "lblRightText3_1", "lblRightText3_2",
                             "lblRightText3_3", "lblRightText3_4", "lblRightText3_5", "lblRightText3_6"}) {
        SCOPED_TRACE(name);
        const std::string text = Text(name);
        // Rejects a text that starts with a digit and then a dot, such as "1.".
        EXPECT_FALSE(text.size() > 1 && std::isdigit(static_cast<unsigned char>(text[0])) && text[1] == '.') << text;
        // The panel's picture has a shadow margin and a gold frame of some
        // 14 pixels inside its edge.
        ASSERT_TRUE(Shown(name));
        auto* label = dynamic_cast<GStTtfTextLabelAnimator*>(Control(name)->GetAnimator());
        ASSERT_NE(label, nullptr);
        // The text's last pixel, at x + width - 1, must lie at least 14 pixels inside the panel's
        // right edge.
        EXPECT_LE(label->GetPos().x + label->GetTextBox().Width() - 1, frame.right - 14) << text;
        // A wrapped text has the lines it needs in its box.
        if (label->GetWordWrap() && label->HasTextBox()) {
            // The number of lines times the fixed line height must fit in the text box's height.
            EXPECT_LE(WrappedLines(*label, text) * label->GetFixedHeight(), label->GetTextBox().Height()) << text;
        }
    }
}

TEST_F(HelpScreen, TheFirstTutorialEventsOpenTheHelpOnTheirPage) {
    const struct {
        int event, page;
    } events[] = {{0, 1}, {2, 2}, {3, 3}};
    for (const auto& e : events) {
        SCOPED_TRACE(e.event);
        // Clearing the event's flag makes it show again, and the tutorials flag must be on for it
        // to open at all.
        profile->tutorialFlags[e.event] = 0;
        profile->tutorialFlags[GProfile::kFlagTutorialsOn] = 1;
        // Each event opens the main rules on its page: event 0 on page 1, event 2 on page 2, event
        // 3 on page 3.
        ASSERT_EQ(root->ShowTutorial(e.event), 1);
        ASSERT_TRUE(FramesUntilTop("Help", 50));
        Frames(25);
        EXPECT_EQ(State()->GetTopic(), GHelpNormalState::kMainRules);
        EXPECT_EQ(State()->GetPage(), e.page);
        PressEscape();
        // Escape must return to the game screen before the next event is tried.
        ASSERT_TRUE(FramesUntilTop(GGameApplication::kGameScreenName, 40));
    }
}

}  // namespace
