#include "game/screens/GProfileScreens.h"

#include "game/app/GDictionaryFormat.h"
#include "game/app/GGameInterface.h"
#include "game/app/GProfile.h"
#include "gui/GBaseControl.h"
#include "gui/GDialog.h"
#include "gui/controls/GListBox.h"
#include "gui/controls/GSliderBar.h"
#include "gui/controls/GTextColumn.h"
#include "gui/controls/GTextEdit.h"
#include "gui/controls/GTtfHtmlBox.h"

namespace {
using namespace ControlKinds;
constexpr int kEnterKey = 13;
const char* const kCenter = "ctCenter";
const GControlKind kSlider = KindOf<GSliderBar>("slider");
const GControlKind kListBox = KindOf<GListBox>("list box");
const GControlKind kTextEdit = KindOf<GTextEdit>("text edit");

// The options' controls: the Normal state and the Appear state fill the
// same ones.
const GScreenTable& OptionsTable() {
    static const GScreenTable table{{{"slSound", kSlider, kCenter},
                                     {"slMusic", kSlider, kCenter},
                                     {"cbFullscreen", kCheckBox, kCenter},
                                     {"cbSound", kCheckBox, kCenter},
                                     {"cbMusic", kCheckBox, kCenter}},
                                    {}};
    return table;
}

// The Appear state sets the same controls wherever the dialog holds them,
// in "ctCenter" or not.
const GScreenTable& OptionsAnywhereTable() {
    static const GScreenTable table = [] {
        GScreenTable anywhere = OptionsTable();
        for (GScreenControl& control : anywhere.controls) control.within = nullptr;
        return anywhere;
    }();
    return table;
}

// The options' controls take the profile's values: volumes 0..10000 show
// as 0..100; the sound and music boxes are checked while those are on (the
// options listener stores the boxes on "btnDone").
void ShowOptions(GScreenView& view, const GProfile& profile) {
    if (auto* slider = view.Find<GSliderBar>("slSound")) {
        slider->SetRange(0, 100);
        slider->SetPosition(profile.soundVolume / 100);
    }
    if (auto* slider = view.Find<GSliderBar>("slMusic")) {
        slider->SetRange(0, 100);
        slider->SetPosition(profile.musicVolume / 100);
    }
    GBaseControl* fullScreen = view.Find<GBaseControl>("cbFullscreen");
    GBaseControl* soundOn = view.Find<GBaseControl>("cbSound");
    GBaseControl* musicOn = view.Find<GBaseControl>("cbMusic");
    if (fullScreen && profile.fullScreen) fullScreen->SetSelected(1);
    if (soundOn) soundOn->SetSelected(profile.soundOn ? 1 : 0);
    if (musicOn) musicOn->SetSelected(profile.musicOn ? 1 : 0);
}

// The names of a profile list text, split at the two characters backslash
// and n.
GArray<GString> SplitNames(const GString& list) {
    GArray<GString> names;
    GString name;
    for (uint32_t i = 0; i < list.Length(); ++i) {
        if (list.At(i) == u'\\' && i + 1 < list.Length() && list.At(i + 1) == u'n') {
            names.PushBack(name);
            name.Clear();
            ++i;
            continue;
        }
        name.AppendChar(list.At(i));
    }
    if (!list.IsEmpty()) names.PushBack(name);
    return names;
}
}  // namespace

// --- Name entry ---

namespace {
// The name box takes the focus and the keys.
void TypeInto(GControlCollection* controls, GTextEdit* edit) {
    controls->SetFocusControl(edit);
    if (edit->WantsKeyboard()) controls->SetKeyboardControl(edit);
    edit->SetActive(1);
    edit->Focus();
}
}  // namespace

const GScreenTable& GEnterNameNormalState::Table() const {
    static const GScreenTable table{{{"btnDone", kButton}, {"edName", kTextEdit}, {"lblText", kText}}, {}};
    return table;
}

int GEnterNameNormalState::Enter() {
    const int result = GDialogNormalStateEx::Enter();
    Disable(Find<GBaseControl>("btnDone"));
    if (GTextEdit* edit = Find<GTextEdit>("edName")) TypeInto(m_controls, edit);
    return result;
}

int GEnterNameNormalState::OnKeyDown(int key) {
    if (key == kEnterKey) {
        GBaseControl* done = Find<GBaseControl>("btnDone");
        if (done && !done->IsDisabled()) {
            done->Press();
            OnControlCommand(done);
        }
    }
    return GDialogNormalState::OnKeyDown(key);
}

int GEnterNameNormalState::OnControlCommand(GBaseControl* control) {
    const bool clear = IsNamed(control, "btnClear"), done = IsNamed(control, "btnDone");
    if (!clear && !done) return 1;
    auto* edit = Find<GTextEdit>("edName");
    if (!edit) return 0;
    if (clear) {
        edit->SetText(GString());
        TypeInto(m_controls, edit);  // typing goes on in the box, not the button
        return 1;
    }
    GGameInterface* root = Root();
    const GString name = edit->GetText();
    if (!root || name.IsEmpty()) return 1;
    GProfile* profile = root->GetProfile();
    // Only a new name: an existing player is never reset from here. The
    // listener keeps "Done" off for a blank or taken name; any other that no
    // player may take is refused with the reason on the line under the
    // heading, and the box takes the keys back from the button, so that
    // the player mends the name at once.
    if (!profile->StartNewPlayer(name)) {
        if (name.Length() > GProfile::kMaxPlayerName)
            SetText("lblText", FormatDictionary(root, "lblNameTooLong", {int32_t(GProfile::kMaxPlayerName)}));
        else if (name.Find(GString("\\")) >= 0)
            SetText("lblText", Word("lblNameBackslash"));
        TypeInto(m_controls, edit);
        return 1;
    }
    root->LoadClients();
    profile->Save();
    root->PostCommand("cmDisappearDialog", nullptr);
    root->PostCommand("cmRestoreOptions", nullptr);
    return 1;
}

// --- Players ---

const GScreenTable& GDeletePlayerNormalState::Table() const {
    static const GScreenTable table{{{"lblHeading", kText}}, {}};
    return table;
}

int GDeletePlayerNormalState::Enter() {
    const int result = GDialogNormalStateEx::Enter();
    if (GProfile* profile = Profile())
        SetTextWithName("lblHeading", "lblDeletePlayer", profile->GetDefaultProfileName());
    return result;
}

const GScreenTable& GProfileNormalState::Table() const {
    static const GScreenTable table{{{"ctPlayerList", kListBox, kCenter},
                                     {"slSlider", kSlider, "ctPlayerList"},
                                     {"btnDelete", kButton, kCenter},
                                     {"btnNew", kButton, kCenter}},
                                    {}};
    return table;
}

int GProfileNormalState::Enter() {
    const int result = GMovedPanelsNormalState::Enter();
    m_list = Find<GListBox>("ctPlayerList");
    GBaseTextColumn* column = m_list && m_list->GetColumnCount() > 0 ? m_list->GetColumn(0) : nullptr;
    if (!column) return result;
    GGameInterface* root = Root();
    if (!root) return result;

    int count = 0, current = -1;
    const GArray<GString> names = SplitNames(root->GetProfile()->GetProfileList(count, current));
    column->ClearItems();
    for (const GString& name : names) column->AddItem(name);
    column->SetItemIndex(current);
    column->EnsureItemVisible();
    m_list->RefreshColumns();

    SetUsable(Find<GBaseControl>("btnDelete"), count > 1);
    SetUsable(Find<GBaseControl>("btnNew"), count < kMaxProfiles);
    if (auto* slider = Find<GSliderBar>("slSlider")) {
        // No player at all still gives a range of one position.
        slider->SetRange(0, int16_t(count > 0 ? count - 1 : 0));
        slider->SetPosition(current);
        if (count == 0 || count - 1 < column->GetVisibleRows())
            slider->Hide();
        else
            slider->Unfocus();
    }
    return result;
}

int GProfileNormalState::OnMouseWheel(int x, int y, int delta) {
    (void)x, (void)y;
    GBaseTextColumn* column = m_list && m_list->GetColumnCount() > 0 ? m_list->GetColumn(0) : nullptr;
    if (!column || delta == 0) return 0;
    const int step = delta > 0 ? -1 : 1;
    if (m_list->GetTypeScroll())
        column->Scroll(step);
    else
        column->MoveSelection(step);
    m_list->RefreshColumns();
    return 1;
}

int GProfileNormalState::OnControlCommand(GBaseControl* control) {
    const bool added = IsNamed(control, "btnNew"), deleted = IsNamed(control, "btnDelete");
    if (added || deleted) SetPanelMotion(-1);
    if (!IsNamed(control, "btnDone") && !deleted) return 1;
    GBaseTextColumn* column = m_list && m_list->GetColumnCount() > 0 ? m_list->GetColumn(0) : nullptr;
    GGameInterface* root = Root();
    // No row selected names no player.
    if (!column || !root || column->GetItemIndex() < 0 || column->GetItemIndex() >= column->GetItemCount())
        return 1;
    root->GetProfile()->SelectProfile(column->GetItem(column->GetItemIndex()));
    root->LoadClients();
    return 1;
}

// --- Options ---

const GScreenTable& GOptionsNormalState::Table() const { return OptionsTable(); }

int GOptionsNormalState::Enter() {
    const int result = GMovedPanelsNormalState::Enter();
    if (m_shown) return result;
    m_shown = true;
    if (const GProfile* profile = Profile()) ShowOptions(*this, *profile);
    return result;
}

int GOptionsNormalState::OnControlCommand(GBaseControl* control) {
    if (IsNamed(control, "btnCredits")) SetPanelMotion(-1);
    return 1;
}

const GScreenTable& GOptionsAppearState::Table() const { return OptionsAnywhereTable(); }

int GOptionsAppearState::Enter() {
    GDialogNormalStateEx::Enter();
    if (const GProfile* profile = Profile()) ShowOptions(*this, *profile);
    return Finished();
}

// --- Credits ---

const GScreenTable& GCreditsAppearState::Table() const {
    static const GScreenTable table{{{"hbHTML", kHtmlBox}}, {}};
    return table;
}

int GCreditsAppearState::Enter() {
    const int result = GAppearStateMovingDown::Enter();
    if (auto* box = Find<GTtfHtmlBox>("hbHTML")) box->ReloadPage();
    return result;
}
