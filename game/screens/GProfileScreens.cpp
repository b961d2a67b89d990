#include "game/screens/GProfileScreens.h"

#include "game/app/GGameInterface.h"
#include "game/app/GProfile.h"
#include "game/screens/GStoreScreens.h"
#include "gui/GBaseControl.h"
#include "gui/GDialog.h"
#include "gui/controls/GListBox.h"
#include "gui/controls/GSliderBar.h"
#include "gui/controls/GTextColumn.h"
#include "gui/controls/GTextEdit.h"
#include "gui/controls/GTtfHtmlBox.h"

namespace {
constexpr int kEnterKey = 13;

bool Named(const GBaseControl* control, const char* name) { return control && control->GetName() == name; }

GBaseControl* Find(GControlCollection* controls, const char* name) {
    return controls ? controls->FindControl(name) : nullptr;
}
GBaseControl* Child(GBaseControl* parent, const char* name) { return parent ? parent->FindChild(name) : nullptr; }


// The options' controls take the profile's values: volumes 0..10000 show
// as 0..100; the sound and music boxes are checked while those are on (the
// options listener stores the boxes on "btnDone").
void ShowOptions(const GProfile& profile, GBaseControl* sound, GBaseControl* music, GBaseControl* fullScreen,
                 GBaseControl* soundOn, GBaseControl* musicOn) {
    if (auto* slider = dynamic_cast<GSliderBar*>(sound)) {
        slider->SetRange(0, 100);
        slider->SetPosition(profile.soundVolume / 100);
    }
    if (auto* slider = dynamic_cast<GSliderBar*>(music)) {
        slider->SetRange(0, 100);
        slider->SetPosition(profile.musicVolume / 100);
    }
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

bool GEnterNameNormalState::IsAcceptableNewName(GProfile& profile, const GString& name) {
    if (!GProfile::IsValidProfileName(name)) return false;
    bool blank = true;
    for (uint32_t i = 0; i < name.Length() && blank; ++i) blank = name.At(i) <= u' ';
    return !blank && !profile.ProfileExists(name);
}

namespace {
// The name box takes the focus and the keys.
void TypeInto(GControlCollection* controls, GBaseControl* edit) {
    controls->SetFocusControl(edit);
    if (edit->WantsKeyboard()) controls->SetKeyboardControl(edit);
    if (auto* text = dynamic_cast<GTextEdit*>(edit)) text->SetActive(1);
    edit->Focus();
}
}  // namespace

int GEnterNameNormalState::Enter() {
    const int result = GDialogNormalStateEx::Enter();
    if (GBaseControl* done = Find(m_controls, "btnDone")) done->Disable();
    if (GBaseControl* edit = Find(m_controls, "edName")) TypeInto(m_controls, edit);
    return result;
}

int GEnterNameNormalState::OnKeyDown(int key) {
    if (key == kEnterKey) {
        GBaseControl* done = Find(m_controls, "btnDone");
        if (done && !done->IsDisabled()) {
            done->Press();
            OnControlCommand(done);
        }
    }
    return GDialogNormalState::OnKeyDown(key);
}

int GEnterNameNormalState::OnControlCommand(GBaseControl* control) {
    const bool clear = Named(control, "btnClear"), done = Named(control, "btnDone");
    if (!clear && !done) return 1;
    auto* edit = dynamic_cast<GTextEdit*>(Find(m_controls, "edName"));
    if (!edit) return 0;
    if (clear) {
        edit->SetText(GString());
        TypeInto(m_controls, edit);  // typing goes on in the box, not the button
        return 1;
    }
    GGameInterface* root = GameRootOf(*this);
    const GString name = edit->GetText();
    if (!root || name.IsEmpty()) return 1;
    GProfile* profile = root->GetProfile();
    // Only a new name: an existing player is never reset from here.
    if (!IsAcceptableNewName(*profile, name)) return 1;
    const uint8_t fullScreen = profile->fullScreen, soundOn = profile->soundOn, musicOn = profile->musicOn;
    const int32_t musicVolume = profile->musicVolume, soundVolume = profile->soundVolume;
    profile->SelectProfile(name);
    profile->ResetParams();
    profile->name = name;
    profile->fullScreen = fullScreen, profile->soundOn = soundOn, profile->musicOn = musicOn;
    profile->musicVolume = musicVolume, profile->soundVolume = soundVolume;
    root->LoadClients();
    profile->Save();
    root->PostCommand("cmDisappearDialog", nullptr);
    root->PostCommand("cmRestoreOptions", nullptr);
    return 1;
}

// --- Players ---

int GProfileNormalState::Enter() {
    const int result = GMovedPanelsNormalState::Enter();
    GBaseControl* center = Find(m_controls, "ctCenter");
    if (!center) return 0;
    m_list = dynamic_cast<GListBox*>(center->FindChild("ctPlayerList"));
    GBaseTextColumn* column = m_list && m_list->GetColumnCount() > 0 ? m_list->GetColumn(0) : nullptr;
    if (!column) return result;
    GGameInterface* root = GameRootOf(*this);
    if (!root) return result;

    int count = 0, current = -1;
    const GArray<GString> names = SplitNames(root->GetProfile()->GetProfileList(count, current));
    column->ClearItems();
    for (const GString& name : names) column->AddItem(name);
    column->SetItemIndex(current);
    column->EnsureItemVisible();
    m_list->RefreshColumns();

    SetUsable(Child(center, "btnDelete"), count > 1);
    SetUsable(Child(center, "btnNew"), count < kMaxProfiles);
    if (auto* slider = dynamic_cast<GSliderBar*>(m_list->FindChild("slSlider"))) {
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
    const bool added = Named(control, "btnNew"), deleted = Named(control, "btnDelete");
    if (added || deleted) SetPanelMotion(-1);
    if (!Named(control, "btnDone") && !deleted) return 1;
    GBaseTextColumn* column = m_list && m_list->GetColumnCount() > 0 ? m_list->GetColumn(0) : nullptr;
    GGameInterface* root = GameRootOf(*this);
    // No row selected names no player.
    if (!column || !root || column->GetItemIndex() < 0 || column->GetItemIndex() >= column->GetItemCount())
        return 1;
    root->GetProfile()->SelectProfile(column->GetItem(column->GetItemIndex()));
    root->LoadClients();
    return 1;
}

// --- Options ---

int GOptionsNormalState::Enter() {
    const int result = GMovedPanelsNormalState::Enter();
    if (m_center) return result;
    m_center = Find(m_controls, "ctCenter");
    GGameInterface* root = GameRootOf(*this);
    if (m_center && root)
        ShowOptions(*root->GetProfile(), m_center->FindChild("slSound"), m_center->FindChild("slMusic"),
                    m_center->FindChild("cbFullscreen"), m_center->FindChild("cbSound"),
                    m_center->FindChild("cbMusic"));
    return result;
}

int GOptionsNormalState::OnControlCommand(GBaseControl* control) {
    if (Named(control, "btnCredits")) SetPanelMotion(-1);
    return 1;
}

int GOptionsAppearState::Enter() {
    GDialogNormalStateEx::Enter();
    if (GGameInterface* root = GameRootOf(*this))
        ShowOptions(*root->GetProfile(), Find(m_controls, "slSound"), Find(m_controls, "slMusic"),
                    Find(m_controls, "cbFullscreen"), Find(m_controls, "cbSound"), Find(m_controls, "cbMusic"));
    return Finished();
}

// --- Credits ---

int GCreditsAppearState::Enter() {
    const int result = GAppearStateMovingDown::Enter();
    if (auto* box = dynamic_cast<GTtfHtmlBox*>(Find(m_controls, "hbHTML"))) box->ReloadPage();
    return result;
}
