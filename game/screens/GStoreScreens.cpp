/*
 * Holds the Normal states of the store family of screens. The store and the main menu dress the
 * store from the owned upgrades after the base Enter. On any click the main menu slides its panels
 * out, and on a later frame it notices a dialog that failed to open and slides back in. The story
 * works from a page table: each page first hides every story control, then shows its own controls
 * and fills in the player's name. The hidden menu slides its panels out on any click.
 */
#include "game/screens/GStoreScreens.h"

#include <string>

#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "game/app/GDictionaryFormat.h"
#include "game/app/GGameInterface.h"
#include "game/screens/GStoreDressing.h"
#include "gui/GBaseControl.h"
#include "gui/GDialogApplication.h"
#include "gui/GInterface.h"
#include "gui/controls/GTextLabel.h"

namespace {
using namespace ControlKinds;

// The story's pages: picture, controls shown.
struct StoryPage {
    // These are picture numbers handed to SetBackgroundImage.
    int16_t picture;
    // A page with fewer than five controls leaves the rest of this array null, and ShowPage skips
    // the null entries.
    const char* shown[5];
};
const StoryPage kStoryPages[GStoryNormalState::kPageCount] = {
    {113, {"btnNext", "btnSkip", "txtGreeting"}},
    {108, {"btnNext", "txtInfo1", "txtWillHead", "txtWillText", "txtWillSign"}},
    {200, {"btnNext", "txtInfo2", "lblInterScreen"}},
    {110, {"btnStart", "txtInfo3", "lblFinalScreen"}},
};
// This lists every control that any page shows, so hiding all of them clears the previous page.
const char* const kStoryControls[] = {"lblFinalScreen", "lblInterScreen", "txtInfo1",    "txtInfo2",
                                      "txtInfo3",       "txtGreeting",    "txtWillHead", "txtWillText",
                                      "txtWillSign",    "btnNext",        "btnSkip",     "btnStart"};
}  // namespace

// --- Store ---

int GStoreNormalState::Enter() {
    // The base Enter runs first, so the dialog's controls are set up before they are dressed.
    const int result = GScreenState<GDialogNormalState>::Enter();
    if (GProfile* profile = Profile()) DressStore(m_controls, profile->upgrades, profile->ownedUpgrades);
    return result;
}

// --- Main menu ---

const GScreenTable& GMainMenuNormalState::Table() const {
    static const GScreenTable table{{{"lblWelcome", kText, "ctTop"}}, {}};
    return table;
}

int GMainMenuNormalState::Enter() {
    // The flag is cleared before the base Enter, so a click from an earlier visit is not treated
    // as still pending.
    m_leaving = false;
    const int result = GMovedPanelsNormalState::Enter();
    GGameInterface* root = Root();
    if (!root) return result;
    GProfile* profile = root->GetProfile();
    SetTextWithName("lblWelcome", "lblWelcomePlayer", profile->GetDefaultProfileName());
    DressStore(m_controls, profile->upgrades, profile->ownedUpgrades);
    return result;
}

int GMainMenuNormalState::OnControlCommand(GBaseControl* control) {
    // There is no return here, so a click on "btnTutorial" also slides the panels out like every
    // other click.
    if (IsNamed(control, "btnTutorial"))
        if (GGameInterface* root = Root()) root->SetHelpMode(0);
    SetPanelMotion(-1);
    m_leaving = true;
    return 1;
}

int GMainMenuNormalState::Update() {
    // The panels were out by the last frame, so the click's commands have
    // run since; the menu still on top means the dialog they should have
    // shown could not be built.
    const bool out = m_leaving && GetPanelMotion() == 0;
    // The value of out is taken before this frame's update. It is true only when the panels were
    // already still and out during the previous frame, which gave the click's commands a frame to
    // run.
    const int result = GMovedPanelsNormalState::Update();
    GDialogApplication* application = out && m_dialog && m_dialog->GetInterface()
                                          ? m_dialog->GetInterface()->GetApplication()
                                          : nullptr;
    // Nothing is checked unless the panels are out for a click and the menu is still the top
    // dialog.
    if (!application || application->GetTopDialog() != m_dialog) return result;
    const GString failed = application->TakeFailedDialog();
    // An empty name means no dialog failed, so the menu just waits.
    if (failed.IsEmpty()) return result;
    // The path reported to the player is the interface folder followed by the failed file's name.
    const std::string file = ShownPath(std::string(m_dialog->GetInterface()->GetInterfaceDir().CStr()) + failed.CStr());
    LogOrDefault(m_dialog->GetInterface()->GetLog()).Error("Cannot show the dialog %s over the main menu", file.c_str());
    ShowAlert(("The dialog " + file + " cannot be shown: its file cannot be read.").c_str());
    // The flag is cleared and the panels slide back in, so the menu can be used again and the
    // alert is shown only once.
    m_leaving = false;
    SetPanelMotion(1);
    return result;
}

// --- Bonuses store ---

const GScreenTable& GBonusesStoreNormalState::Table() const {
    static const GScreenTable table{{{"lblText", kText}}, {}};
    return table;
}

int GBonusesStoreNormalState::Enter() {
    if (GGameInterface* root = Root()) {
        const GProfile* profile = root->GetProfile();
        // The dictionary text is filled with the money and the number of bonuses bought before the
        // base Enter runs.
        SetText("lblText", FormatDictionary(root, "lblBonusesText", {profile->money, profile->bonusesBought}));
    }
    return GDialogNormalStateEx::Enter();
}

// --- Story ---

const GScreenTable& GStoryNormalState::Table() const {
    static const GScreenTable table{{{"lblChest", kAny},
                                     {"lblFinalScreen", kAny},
                                     {"lblInterScreen", kAny},
                                     {"txtInfo1", kAny},
                                     {"txtInfo2", kAny},
                                     {"txtInfo3", kAny},
                                     {"txtGreeting", kText},
                                     {"txtWillHead", kAny},
                                     {"txtWillText", kText},
                                     {"txtWillSign", kAny},
                                     {"btnNext", kAny},
                                     {"btnSkip", kAny},
                                     {"btnStart", kAny}},
                                    {}};
    return table;
}

int GStoryNormalState::Enter() {
    const int result = GDialogNormalStateEx::Enter();
    // The chest is looked up after the base Enter and stays hidden until page 3 shows it.
    m_chest = Find<GBaseControl>("lblChest");
    Hide(m_chest);
    ShowPage();
    return result;
}

// The label's text is read only on the first call. known is set even when the label is missing, so
// kept then stays empty and no later call reads the label.
const GString& GStoryNormalState::Template(const char* name, GString& kept, bool& known) {
    if (!known) {
        if (GTextLabel* label = Find<GTextLabel>(name)) kept = label->GetText();
        known = true;
    }
    return kept;
}

void GStoryNormalState::ShowPage() {
    // The texts as the dialog file gives them, before a page fills them.
    Template("txtGreeting", m_greeting, m_greetingKnown);
    Template("txtWillText", m_will, m_willKnown);
    for (const char* name : kStoryControls) Hide(name);
    // A page outside the range leaves every story control hidden. This happens, for example, when
    // "btnNext" is clicked again after the last page.
    if (m_page < 0 || m_page >= kPageCount) return;
    const StoryPage& page = kStoryPages[m_page];
    SetBackgroundImage(m_controls, page.picture);
    for (const char* name : page.shown)
        if (name) Show(name);
    if (m_page == 3) Show(m_chest);

    GGameInterface* root = Root();
    // Page 0 fills the greeting and page 1 fills the will's text; pages 2 and 3 fill nothing.
    const char* filled = m_page == 0 ? "txtGreeting" : m_page == 1 ? "txtWillText" : nullptr;
    if (!filled || !root) return;
    const GString& format = m_page == 0 ? m_greeting : m_will;
    // The kept format, not the label's current text, is filled with the player's name, so showing
    // the page again does not format an already formatted text.
    SetText(filled, FormatChecked(format, {root->GetProfile()->name}, root->GetLog(), filled));
}

int GStoryNormalState::OnControlCommand(GBaseControl* control) {
    if (IsNamed(control, "btnNext")) {
        // There is no upper bound here; ShowPage handles a page past the end.
        ++m_page;
        ShowPage();
    } else if (IsNamed(control, "btnStart") || IsNamed(control, "btnSkip")) {
        // The story closes first and then the next level starts, in that order within one command
        // list.
        if (GInterface* root = m_controls ? m_controls->GetInterface() : nullptr)
            root->PostCommandList("cmDisappearDialog;cmNextLevel");
    }
    // Every click is consumed, including clicks on controls that none of these names match.
    return 1;
}

// --- Hidden menu ---

int GHidedMenuNormalState::OnControlCommand(GBaseControl*) {
    // Every click slides the panels out; the click does nothing else here.
    SetPanelMotion(-1);
    return 1;
}
