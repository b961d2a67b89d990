/*
 * Runs the help dialog's state: four topic containers, paged rules and jewel-making pages, left
 * and right page buttons, a comment label and a Flash movie. Enter finds the controls, resets to
 * the first rules page and turns pages or opens jewel making by the help mode. OnPanelsIn finds
 * the movie, registers the command sink once and plays the current topic's movie label. Button
 * commands switch topics or turn pages through OnControlCommand. The movie's own commands come
 * back through OnFlashCommand, which looks them up in kFlashRows and runs their steps on the
 * labels beside the movie.
 */
#include "game/screens/GHelpScreen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/app/GGameInterface.h"
#include "gui/GBaseControl.h"
#include "gui/controls/GCheckBox.h"

namespace {
// The key code OnKeyUp treats as Escape, 27 as in ASCII.
constexpr int kEscapeKey = 27;
// Indexed by topic number: Enter fills m_topics from it and Table uses kTopicNames[topic] as a
// page's parent, so the order must follow the topic constants.
const char* const kTopicNames[4] = {"ctMainGameRules", "ctHowToCreateJewels", "ctHowToSellJewels",
                                    "ctUpgradingShop"};
// Movie labels of rules pages 1 to 3, indexed by page minus one; TurnRight plays one only up to
// page 3.
const char* const kMainRulesLabels[4] = {"First", "Second", "Third", nullptr};

// False when either side is null, so a null command or argument never matches a row.
bool Equal(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// --- What the movie's page commands do to the labels beside it ---

// Text: the label shows the key (and translates it); Empty: no text; Join:
// the dictionary's texts of the keys, one a line; Show, Hide, Fade: the
// label's look.
enum class Act : char { kNone, kText, kEmpty, kJoin, kShow, kHide, kFade };
// One act on one named label; keys[0] is the key for kText, kJoin takes up to four keys and stops
// at the first null, and the other acts use no keys.
struct FlashStep {
    Act act;
    const char* label;
    const char* keys[4];
};
// A movie command and argument, matched as exact strings, and up to twelve steps run in order;
// unused steps have a null label and are skipped.
struct FlashRow {
    const char* command;
    const char* argument;
    FlashStep steps[12];
};

// Names used by several rows below; kSpeech is both a label and, in kJoin steps, a dictionary key.
constexpr const char* kPage1 = "Page1";
constexpr const char* kPage4 = "Page4";
constexpr const char* kDialogs = "Dialogs";
constexpr const char* kText1 = "lblPage1ChangedText1";
constexpr const char* kText2 = "lblPage1ChangedText2";
constexpr const char* kText3 = "lblPage1ChangedText3";
constexpr const char* kText4 = "lblPage1ChangedText4";
constexpr const char* kJewelText = "lblDialog2Text1";
constexpr const char* kJewelField = "lblDialog2Field";
constexpr const char* kSpeech = "lblDialod3_1";

// Order inside a row matters: text is set before the label is shown, as in "Page3" "2". Only the
// first row matching both strings runs, and Table registers every label named here.
const FlashRow kFlashRows[] = {
    {kPage1, "1", {{Act::kEmpty, kText1, {}}, {Act::kEmpty, kText2, {}}, {Act::kEmpty, kText3, {}},
                   {Act::kEmpty, kText4, {}}}},
    {kPage1, "2", {{Act::kText, kText1, {"txtClickLeftMouse"}}}},
    {kPage1, "3", {{Act::kText, kText4, {"txtLeftClick"}}}},
    {kPage1, "4", {{Act::kText, kText1, {"txtMatch3orMore"}}, {Act::kEmpty, kText4, {}}}},
    {kPage1, "5", {{Act::kText, kText1, {"txtChangeStonesInTheShooter"}}}},
    {kPage1, "6", {{Act::kText, kText4, {"txtRightClick"}}}},
    {kPage1, "7", {{Act::kEmpty, kText4, {}}}},
    {kPage1, "8", {{Act::kText, kText2, {"txtMouseControlOfTheMoving"}}}},
    {kPage1, "9", {{Act::kText, kText3, {"txtKeepTheStones"}}}},
    {"Page2", "1", {{Act::kEmpty, "lblPage2ChangedText1", {}}}},
    {"Page2", "2", {{Act::kText, "lblPage2ChangedText1", {"txtIn4WayLevels"}}}},
    {"Page3", "1", {{Act::kHide, "lblPage3ChangedText1", {}}, {Act::kHide, "lblPage3ChangedText2", {}}}},
    {"Page3", "2", {{Act::kText, "lblPage3ChangedText1", {"txtSomeLevelsContain"}},
                    {Act::kShow, "lblPage3ChangedText1", {}}}},
    {"Page3", "3", {{Act::kText, "lblPage3ChangedText2", {"txtRightClick"}},
                    {Act::kShow, "lblPage3ChangedText2", {}}}},
    {"Page3", "4", {{Act::kHide, "lblPage3ChangedText2", {}}}},
    {kPage4, "1", {{Act::kEmpty, kJewelText, {}}, {Act::kEmpty, kJewelField, {}},
                   {Act::kHide, "slblImageCreateJewels", {}}}},
    {kPage4, "2", {{Act::kText, kJewelText, {"lblCreateJewelry1"}}, {Act::kShow, kJewelText, {}}}},
    {kPage4, "3", {{Act::kText, kJewelText, {"lblCreateJewelry2"}}, {Act::kShow, kJewelText, {}}}},
    {kPage4, "4", {{Act::kText, kJewelText, {"lblCreateJewelry3"}}, {Act::kShow, kJewelText, {}}}},
    {kPage4, "5", {{Act::kText, kJewelText, {"lblCreateJewelry4"}}, {Act::kShow, kJewelText, {}}}},
    {kPage4, "6", {{Act::kText, kJewelField, {"lblCreateJewelry5"}}, {Act::kShow, kJewelField, {}},
                   {Act::kText, kJewelText, {"lblCreateJewelry6"}}, {Act::kShow, kJewelText, {}}}},
    {kPage4, "7", {{Act::kFade, kJewelField, {}}}},
    {kPage4, "8", {{Act::kText, kJewelField, {"lblJewelryCreated"}}, {Act::kShow, kJewelField, {}},
                   {Act::kText, kJewelText, {"lblCreateJewelry7"}}, {Act::kShow, kJewelText, {}}}},
    {kPage4, "9", {{Act::kFade, kJewelField, {}}}},
    {kPage4, "10", {{Act::kText, kJewelText, {"lblCreateJewelry8"}}, {Act::kShow, kJewelText, {}}}},
    {kPage4, "11", {{Act::kText, kJewelField, {"lblLevelComplete"}}, {Act::kShow, kJewelField, {}}}},
    {kPage4, "12", {{Act::kText, kJewelText, {"lblCreateJewelry9"}}, {Act::kShow, kJewelText, {}}}},
    {kPage4, "61", {{Act::kText, kJewelField, {"lblCreateJewelry10"}}, {Act::kShow, kJewelField, {}}}},
    {kPage4, "71", {{Act::kFade, kJewelField, {}}}},
    {kDialogs, "1", {{Act::kHide, kSpeech, {}}, {Act::kHide, "lblUnfortunatelyWeHaveNothing", {}},
                     {Act::kHide, "lblYesMayIHelpYou", {}}, {Act::kHide, "lblWeReNotOpenYet", {}},
                     {Act::kHide, "lblNext", {}}, {Act::kHide, "lblJane", {}},
                     {Act::kHide, "lblRightText3_1", {}}, {Act::kHide, "lblRightText3_2", {}},
                     {Act::kHide, "lblRightText3_3", {}}, {Act::kHide, "lblRightText3_4", {}},
                     {Act::kHide, "lblRightText3_5", {}}, {Act::kHide, "lblRightText3_6", {}}}},
    {kDialogs, "2", {{Act::kJoin, kSpeech, {"lblDialod3_1"}}, {Act::kShow, kSpeech, {}},
                     {Act::kShow, "lblYesMayIHelpYou", {}}, {Act::kShow, "lblWeReNotOpenYet", {}},
                     {Act::kShow, "lblJane", {}}}},
    {kDialogs, "3", {{Act::kJoin, kSpeech, {"lblDialod3_1", "lblDialod3_2", "lblDialod3_3"}},
                     {Act::kShow, kSpeech, {}}, {Act::kShow, "lblUnfortunatelyWeHaveNothing", {}},
                     {Act::kFade, "lblYesMayIHelpYou", {}}, {Act::kFade, "lblWeReNotOpenYet", {}}}},
    {kDialogs, "4", {{Act::kJoin, kSpeech, {"lblDialod3_2", "lblDialod3_3", "lblDialod3_4", "lblDialod3_5"}},
                     {Act::kShow, kSpeech, {}}, {Act::kShow, "lblNext", {}},
                     {Act::kFade, "lblUnfortunatelyWeHaveNothing", {}}}},
    {kDialogs, "21", {{Act::kJoin, kSpeech, {"lblDialod3_1", "lblDialod3_2"}}, {Act::kShow, kSpeech, {}}}},
    {kDialogs, "31", {{Act::kJoin, kSpeech, {"lblDialod3_2", "lblDialod3_3", "lblDialod3_4"}},
                      {Act::kShow, kSpeech, {}}}},
};
// "Dialogs" 81, 83 ... 91 show "lblRightText3_1" ... "_6"; 82 ... 92 fade them.
constexpr int kFirstRightText = 81, kLastRightText = 92;

// The container of a page of the rules or of jewel making.
std::string PageName(int topic, int page) {
    // Any topic but kCreateJewels maps to the rules pages; PageName(kCreateJewels, 2) gives
    // "ctHowToCreateJewelsPage2".
    return std::string(topic == GHelpNormalState::kCreateJewels ? "ctHowToCreateJewelsPage" : "ctMainGameRulesPage") +
           std::to_string(page);
}

// Acts that need the label to be a text control; Table uses this to choose its kind.
bool SetsText(Act act) { return act == Act::kText || act == Act::kEmpty || act == Act::kJoin; }

// The label of "Dialogs" n in kFirstRightText .. kLastRightText.
std::string RightTextLabel(long n) { return "lblRightText3_" + std::to_string((n - kFirstRightText) / 2 + 1); }

using namespace ControlKinds;
// Parent of the navigation controls, the check box and the topic containers.
const char* const kCenter = "ctCenter";
}  // namespace

// Built once, on the first call, from the fixed list plus the topics, pages and every label
// kFlashRows and the right-text range drive.
const GScreenTable& GHelpNormalState::Table() const {
    static const GScreenTable table = [] {
        // The fixed controls; a third item names the parent container.
        GScreenTable t{{{kCenter, kContainer},
                        {"rgRadio", kRadioGroup, kCenter},
                        {"btnRightRow", kButton, kCenter},
                        {"btnLeftRow", kButton, kCenter},
                        {"chbDontShowAgain", kCheckBox, kCenter},
                        {"lblComment", kText},
                        {"Flash_movie", KindOf<GFlashPlayerAnimator>("help movie")},
                        {"slblImageDialogs", kAny},
                        {"slblImageCreateJewels", kAny}},
                       {}};
        // Every topic container sits in the centre container.
        for (const char* topic : kTopicNames) t.controls.push_back({topic, kContainer, kCenter});
        // The pages of the two topics that have pages.
        for (int page = 1; page <= kPages; ++page)
            for (int topic : {kMainRules, kCreateJewels})
                t.controls.push_back({PageName(topic, page), kContainer, kTopicNames[topic]});
        // The labels the movie's page commands drive.
        auto add = [&t](const std::string& name, Act act) {
            // A name already listed keeps its single entry; a text-setting act narrows it to
            // kText. Example: "lblPage3ChangedText1" is first added as kAny by a kHide step and
            // becomes kText at the later kText step.
            for (GScreenControl& known : t.controls)
                if (known.name == name) {
                    if (SetsText(act)) known.kind = kText;
                    return;
                }
            // A new label is kText when its act sets text, otherwise kAny.
            t.controls.push_back({name, SetsText(act) ? kText : kAny});
        };
        for (const FlashRow& row : kFlashRows)
            for (const FlashStep& step : row.steps)
                if (step.label) add(step.label, step.act);
        // n = 81, 83 ... 91 give "lblRightText3_1" ... "_6"; these already came in through
        // "Dialogs" "1", so only their kind is checked again.
        for (long n = kFirstRightText; n <= kLastRightText; n += 2) add(RightTextLabel(n), Act::kShow);
        return t;
    }();
    return table;
}

namespace {
// Runs one step on the view's control of that name; a missing control makes the step do nothing.
void RunStep(GScreenView& view, const FlashStep& step) {
    GBaseControl* label = view.Find<GBaseControl>(step.label);
    if (!label) return;
    switch (step.act) {
        // The key goes to the label as it stands; the label shows its dictionary text.
        case Act::kText: view.SetText(label, GString(step.keys[0])); break;
        case Act::kEmpty: view.SetText(label, GString()); break;
        case Act::kJoin: {
            GString text;
            for (const char* key : step.keys) {
                if (!key) break;
                // The two characters backslash and n, not a newline character, placed only between
                // texts, never before the first.
                if (!text.IsEmpty()) text += "\\n";  // the labels' line break
                text += view.Word(key);
            }
            view.SetText(label, text);
            break;
        }
        case Act::kShow: view.Show(label); break;
        case Act::kHide: view.Hide(label); break;
        // Fading goes to the control itself, not through the view.
        case Act::kFade: label->StartDisappear(); break;
        case Act::kNone: break;
    }
}
}  // namespace

// m_sinkPlayer is set only once OnPanelsIn has registered the sink, so the sink is removed only
// from the player it was added to.
GHelpNormalState::~GHelpNormalState() {
    if (m_sinkPlayer) m_sinkPlayer->RemoveListener(&m_sink);
}

// Jumps the shared Flash player's "_root" to the label; nothing happens without the game
// interface.
void GHelpNormalState::CallLabel(const char* label) {
    if (GGameInterface* root = Root()) root->GetFlashPlayer()->CallLabel("_root", label);
}

// Does nothing until OnPanelsIn has found the movie, since Enter clears m_movie.
void GHelpNormalState::Play(int state) {
    if (m_movie) m_movie->SetPlayState(state);
}

// Jump first, then play, so playback starts at the label.
void GHelpNormalState::PlayLabel(const char* label) {
    CallLabel(label);
    Play(GFlashPlayerAnimator::kPlaying);
}

// The comment label is given the key itself, as RunStep does for kText.
void GHelpNormalState::Comment(const char* key) { SetText(m_comment, GString(key)); }

// Only shows the page; the rules page left behind is hidden by PageOff before the page number
// changes.
void GHelpNormalState::ShowPage() {
    Show(Find<GBaseControl>(PageName(m_topic == kCreateJewels ? kCreateJewels : kMainRules, m_page)));
}

// Page 1 is shown and every other rules page hidden.
void GHelpNormalState::ShowFirstRulesPage() {
    for (int page = 1; page <= kPages; ++page) SetShown(Find<GBaseControl>(PageName(kMainRules, page)), page == 1);
}

// m_movie is cleared first, so page turns made here play no movie label; OnPanelsIn plays it once
// the movie is found.
int GHelpNormalState::Enter() {
    m_movie = nullptr;
    const int result = GMovedPanelsNormalState::Enter();
    m_topic = kMainRules;
    m_page = 1;
    for (int i = 0; i < 4; ++i) m_topics[i] = Find<GBaseControl>(kTopicNames[i]);
    m_right = Find<GBaseControl>("btnRightRow");
    m_left = Find<GBaseControl>("btnLeftRow");
    m_comment = Find<GBaseControl>("lblComment");
    // Starting look: rules page 1 with its comment, left button disabled, later pages and the
    // other topics hidden.
    Comment("lblPage1_1");
    Disable(m_left);
    for (int page = 2; page <= kPages; ++page) Hide(Find<GBaseControl>(PageName(kMainRules, page)));
    for (int i = kCreateJewels; i <= kUpgradeShop; ++i) Hide(m_topics[i]);

    GGameInterface* root = Root();
    // Help mode 0 hides the check box, 2 and 3 turn to that rules page, and 4 opens jewel making.
    // Example: mode 3 turns twice, page 1 to 2 to 3, with comment "lblPage1_3"; OnPanelsIn then
    // plays kMainRulesLabels[2], "Third".
    switch (root ? root->GetHelpMode() : 0) {
        case 0: Hide("chbDontShowAgain"); break;
        case 2: TurnRight(); break;
        case 3:
            TurnRight();
            TurnRight();
            break;
        case 4:
            OpenJewelMaking();
            break;
        default: break;
    }
    return result;
}

// Escape is ignored until m_movieReady is set again, and the movie is looked up afresh each time
// the panels come in.
void GHelpNormalState::OnPanelsIn() {
    m_movieReady = 0;
    m_movie = nullptr;
    m_movie = Find<GFlashPlayerAnimator>("Flash_movie");
    GGameInterface* root = Root();
    if (!m_movie || !root) return;
    // The sink is given the current interface and movie each time, though it is added as a
    // listener only once.
    m_sink.Init(root, m_movie, this);
    // One registration while the state lives, however often the panels
    // come in again.
    if (!m_sinkPlayer) {
        m_sinkPlayer = root->GetFlashPlayer();
        m_sinkPlayer->AddListener(&m_sink);
    }
    // Jumps to the movie's "Zero" label and hides it before the topic's own label plays.
    CallLabel("Zero");
    Play(GFlashPlayerAnimator::kHidden);
    switch (m_topic) {
        case kMainRules: {
            // Mode 4 keeps the movie hidden; modes 1 or lower play "First", 2 plays "Second", 3
            // plays "Third", and modes above 4 play nothing.
            const int mode = root->GetHelpMode();
            if (mode == 4)
                Play(GFlashPlayerAnimator::kHidden);
            else if (mode <= 3)
                PlayLabel(kMainRulesLabels[mode <= 1 ? 0 : mode - 1]);
            break;
        }
        // Reopens the topic, which plays "CreateJewels" and selects the radio item again.
        case kCreateJewels: OpenJewelMaking(); break;
        case kSellJewels: PlayLabel("Sell"); break;
        default: break;
    }
}

// Needs the radio group; without it the topic stays as it is. Item 1 is selected after the topic
// opens, so the radio matches the shown topic.
void GHelpNormalState::OpenJewelMaking() {
    if (GRadioGroup* radio = Find<GRadioGroup>("rgRadio")) {
        OpenTopic(kCreateJewels, "lblPage2_1", "CreateJewels");
        radio->SetItemIndex(1);
    }
}

// Resets and hides the movie, then hides the current topic's container.
void GHelpNormalState::HideTopic() {
    CallLabel("Zero");
    Play(GFlashPlayerAnimator::kHidden);
    Hide(m_topics[m_topic]);
}

// Only the rules topic hides its current page here; other topics only reset the movie.
void GHelpNormalState::PageOff() {
    CallLabel("Zero");
    Play(GFlashPlayerAnimator::kHidden);
    if (m_topic != kMainRules) return;
    Hide(Find<GBaseControl>(PageName(kMainRules, m_page)));
    Play(GFlashPlayerAnimator::kHidden);
}

// Every topic switch starts with the movie reset and the old container hidden.
void GHelpNormalState::OpenTopic(int topic, const char* comment, const char* label) {
    HideTopic();
    m_topic = topic;
    // Only topics numbered up to kCreateJewels go back to page 1.
    if (topic <= kCreateJewels) m_page = 1;
    Show(m_topics[topic]);
    Disable(m_left);
    // Rules show the right button; the other topics have it disabled.
    if (topic == kMainRules) {
        Show(m_right);
        // Back on its first page, which turning the pages had hidden.
        ShowFirstRulesPage();
    } else {
        Disable(m_right);
    }
    Comment(comment);
    // A null label, as for kUpgradeShop, leaves the movie hidden.
    if (label) {
        CallLabel(label);
        Play(GFlashPlayerAnimator::kPlaying);
    }
}

// Leaving page 2 disables the left button, because page 1 has none before it.
void GHelpNormalState::TurnLeft() {
    if (m_page == 2) Disable(m_left);
    if (m_topic == kMainRules) {
        if (m_page <= kPages) Show(m_right);
        // Example: from rules page 3, PageOff hides page 3, page 2 shows with comment "lblPage1_2"
        // and label "Second".
        if (m_page > 1) {
            PageOff();
            --m_page;
            ShowPage();
            char key[32];
            std::snprintf(key, sizeof key, "lblPage1_%d", m_page);
            Comment(key);
            PlayLabel(kMainRulesLabels[m_page - 1]);
        }
    } else if (m_topic == kCreateJewels) {
        if (m_page <= kPages) Show(m_right);
        // Jewel making shows its container again and sets no comment or movie label.
        Show(m_topics[kCreateJewels]);
        if (m_page > 1) {
            PageOff();
            --m_page;
            ShowPage();
        }
    }
}

// The left button is shown for every topic, even those without pages.
void GHelpNormalState::TurnRight() {
    Show(m_left);
    if (m_topic != kMainRules && m_topic != kCreateJewels) return;
    // Stops at the last page; reaching it disables the right button.
    if (m_page >= kPages) return;
    PageOff();
    ++m_page;
    if (m_page == kPages) Disable(m_right);
    ShowPage();
    if (m_topic == kCreateJewels) return;
    char key[32];
    std::snprintf(key, sizeof key, "lblPage1_%d", m_page);
    Comment(key);
    // Needs the movie and a page with a label in kMainRulesLabels.
    if (m_movie && m_page <= 3) PlayLabel(kMainRulesLabels[m_page - 1]);
}

// Each topic button opens its topic with its comment key and movie label; the result is 1 for
// every control, known or not.
int GHelpNormalState::OnControlCommand(GBaseControl* control) {
    if (IsNamed(control, "cbMainGameRules")) {
        OpenTopic(kMainRules, "lblPage1_1", "First");
    } else if (IsNamed(control, "cbHowToCreateJewels")) {
        OpenTopic(kCreateJewels, "lblPage2_1", "CreateJewels");
    } else if (IsNamed(control, "cbHowToSellJewels")) {
        OpenTopic(kSellJewels, "lblPage3_1", "Sell");
    } else if (IsNamed(control, "cbUpgradingShop")) {
        OpenTopic(kUpgradeShop, "lblPage4_1", nullptr);
    } else if (IsNamed(control, "btnLeftRow")) {
        TurnLeft();
    } else if (IsNamed(control, "btnRightRow")) {
        TurnRight();
    } else if (IsNamed(control, "btnDone")) {
        Done();
    }
    return 1;
}

// Help mode goes back to 0, and a selected check box clears the profile's tutorial flag. Done
// itself posts no close command; on Escape, OnKeyUp posts the dialog's disappear command after it.
void GHelpNormalState::Done() {
    GGameInterface* root = Root();
    if (root) root->SetHelpMode(0);
    GBaseControl* dontShow = Find<GBaseControl>("chbDontShowAgain");
    if (root && dontShow && dontShow->IsSelected()) root->GetProfile()->tutorialFlags[GProfile::kFlagTutorialsOn] = 0;
    Play(GFlashPlayerAnimator::kHidden);
    // The selling and jewel-making topics show their still image in place of the hidden movie.
    if (m_topic == kSellJewels) Show("slblImageDialogs");
    if (m_topic == kCreateJewels) Show("slblImageCreateJewels");
}

int GHelpNormalState::OnKeyUp(int key) {
    // Any other key, or Escape before the movie is ready, is consumed without reaching the base
    // state.
    if (!m_movieReady || key != kEscapeKey || !m_movie) return 1;
    Done();
    if (GGameInterface* root = Root()) root->PostCommandList("cmDisappearDialog");
    return GDialogNormalState::OnKeyUp(key);
}

// "Dialogs" with a whole-decimal argument in 81 .. 92 is worked out directly; anything else goes
// to the first kFlashRows row matching both strings, and unmatched commands are ignored.
void GHelpNormalState::OnFlashCommand(const char* command, const char* args) {
    if (Equal(command, kDialogs) && args) {
        char* end = nullptr;
        const long n = std::strtol(args, &end, 10);
        // end != args rejects an empty argument and *end == 0 rejects trailing characters, so
        // "85x" falls through to the table.
        if (end && *end == 0 && end != args && n >= kFirstRightText && n <= kLastRightText) {
            const std::string label = RightTextLabel(n);
            // Odd numbers show the label and even ones fade it: "85" shows "lblRightText3_3" and
            // "86" fades it. The step points into label, which lives until RunStep returns.
            const FlashStep step{(n - kFirstRightText) % 2 == 0 ? Act::kShow : Act::kFade, label.c_str(), {}};
            RunStep(*this, step);
            return;
        }
    }
    for (const FlashRow& row : kFlashRows) {
        if (!Equal(command, row.command) || !Equal(args, row.argument)) continue;
        for (const FlashStep& step : row.steps)
            if (step.label) RunStep(*this, step);
        return;
    }
}
