#include "game/screens/GStoreScreens.h"

#include "game/app/GDictionaryFormat.h"
#include "game/app/GGameInterface.h"
#include "game/screens/GStoreDressing.h"
#include "gui/GBaseControl.h"
#include "gui/controls/GTextLabel.h"

namespace {
GTextLabel* TextLabel(GBaseControl* control) { return dynamic_cast<GTextLabel*>(control); }

GBaseControl* Find(GControlCollection* controls, const char* name) {
    return controls ? controls->FindControl(name) : nullptr;
}

// The story's pages: picture, controls shown.
struct StoryPage {
    int16_t picture;
    const char* shown[5];
};
const StoryPage kStoryPages[GStoryNormalState::kPageCount] = {
    {113, {"btnNext", "btnSkip", "txtGreeting"}},
    {108, {"btnNext", "txtInfo1", "txtWillHead", "txtWillText", "txtWillSign"}},
    {200, {"btnNext", "txtInfo2", "lblInterScreen"}},
    {110, {"btnStart", "txtInfo3", "lblFinalScreen"}},
};
const char* const kStoryControls[] = {"lblFinalScreen", "lblInterScreen", "txtInfo1",    "txtInfo2",
                                      "txtInfo3",       "txtGreeting",    "txtWillHead", "txtWillText",
                                      "txtWillSign",    "btnNext",        "btnSkip",     "btnStart"};
}  // namespace

GGameInterface* GameRootOf(const GDialogState& state) {
    GControlCollection* controls = state.GetControls();
    return controls ? dynamic_cast<GGameInterface*>(controls->GetInterface()) : nullptr;
}

// --- Main menu ---

int GMainMenuNormalState::Enter() {
    const int result = GMovedPanelsNormalState::Enter();
    GGameInterface* root = GameRootOf(*this);
    if (!root) return result;
    GProfile* profile = root->GetProfile();
    if (GBaseControl* top = Find(m_controls, "ctTop"))
        if (GTextLabel* welcome = TextLabel(top->FindChild("lblWelcome"))) {
            const GString name = profile->GetDefaultProfileName();
            welcome->SetText(FormatDictionary(root, "lblWelcomePlayer", {name}));
        }
    DressStore(m_controls, profile->upgrades, profile->ownedUpgrades);
    return result;
}

int GMainMenuNormalState::OnControlCommand(GBaseControl* control) {
    if (control && control->GetName() == "btnTutorial")
        if (GGameInterface* root = GameRootOf(*this)) root->SetHelpMode(0);
    SetPanelMotion(-1);
    return 1;
}

// --- Bonuses store ---

int GBonusesStoreNormalState::Enter() {
    GGameInterface* root = GameRootOf(*this);
    if (GTextLabel* text = TextLabel(Find(m_controls, "lblText")); text && root) {
        const GProfile* profile = root->GetProfile();
        text->SetText(FormatDictionary(root, "lblBonusesText", {profile->money, profile->bonusesBought}));
    }
    return GDialogNormalStateEx::Enter();
}

// --- Story ---

int GStoryNormalState::Enter() {
    const int result = GDialogNormalStateEx::Enter();
    m_chest = Find(m_controls, "lblChest");
    if (m_chest) m_chest->Hide();
    ShowPage();
    return result;
}

const GString& GStoryNormalState::Template(const char* name, GString& kept, bool& known) {
    if (!known) {
        if (GTextLabel* label = TextLabel(Find(m_controls, name))) kept = label->GetText();
        known = true;
    }
    return kept;
}

void GStoryNormalState::ShowPage() {
    // The texts as the dialog file gives them, before a page fills them.
    Template("txtGreeting", m_greeting, m_greetingKnown);
    Template("txtWillText", m_will, m_willKnown);
    for (const char* name : kStoryControls) ShowControl(m_controls, name, 0);
    if (m_page < 0 || m_page >= kPageCount) return;
    const StoryPage& page = kStoryPages[m_page];
    SetBackgroundImage(m_controls, page.picture);
    for (const char* name : page.shown)
        if (name) ShowControl(m_controls, name, 1);
    if (m_page == 3 && m_chest) m_chest->Unfocus();

    GGameInterface* root = GameRootOf(*this);
    const char* filled = m_page == 0 ? "txtGreeting" : m_page == 1 ? "txtWillText" : nullptr;
    GTextLabel* label = filled ? TextLabel(Find(m_controls, filled)) : nullptr;
    if (!label || !root) return;
    const GString& format = m_page == 0 ? m_greeting : m_will;
    label->SetText(FormatChecked(format, {root->GetProfile()->name}, root->GetLog(), filled));
}

int GStoryNormalState::OnControlCommand(GBaseControl* control) {
    if (!control) return 1;
    if (control->GetName() == "btnNext") {
        ++m_page;
        ShowPage();
    } else if (control->GetName() == "btnStart" || control->GetName() == "btnSkip") {
        if (GInterface* root = m_controls ? m_controls->GetInterface() : nullptr)
            root->PostCommandList("cmDisappearDialog;cmNextLevel");
    }
    return 1;
}

// --- Hidden menu ---

int GHidedMenuNormalState::OnControlCommand(GBaseControl*) {
    SetPanelMotion(-1);
    return 1;
}
