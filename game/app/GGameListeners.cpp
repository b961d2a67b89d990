/*
 * Implements the game's dialog listeners. Each finds the controls it handles by name, reads or
 * changes the player profile through the GUI root, and drives the game by posting command strings
 * to the root. Most handlers return 0 for a null control, so later listeners still see it, and 1
 * otherwise, even when they did nothing. The helpers in the anonymous namespace turn a missing
 * control, group or collection into null so the callers can skip it.
 */
#include "game/app/GGameListeners.h"

#include <new>
#include <string>

#include "core/GHtmlLog.h"
#include "game/app/GDictionaryFormat.h"
#include "game/app/GGameInterface.h"
#include "game/app/GGameScreen.h"
#include "game/play/GLevelList.h"
#include "gui/GBaseControl.h"
#include "gui/GDialog.h"
#include "gui/controls/GBaseGroupControl.h"
#include "gui/controls/GCheckBox.h"
#include "gui/controls/GListBox.h"
#include "gui/controls/GSliderBar.h"
#include "gui/controls/GTextColumn.h"
#include "gui/controls/GTextEdit.h"
#include "gui/controls/GTextLabel.h"

namespace {
constexpr int kSoundMessage = 35;
constexpr int kRoomsOnTheMap = 10;

// A null control never matches any name.
bool Named(const GBaseControl* control, const char* name) { return control && control->GetName() == name; }
bool OfClass(const GBaseControl* control, const char* classId) {
    return control && control->GetClassId() == GCString(classId);
}

GBaseControl* InGroup(GBaseGroupControl* group, const char* name) { return group ? group->FindChild(name) : nullptr; }
GBaseControl* InDialog(GControlCollection* controls, const char* name) {
    return controls ? controls->FindControl(name) : nullptr;
}

// A null or non-slider control reads as position 0, so a missing slider stores volume 0.
int SliderPosition(GBaseControl* control) {
    auto* slider = dynamic_cast<GSliderBar*>(control);
    return slider ? slider->GetPosition() : 0;
}

// A control is made usable again through Unfocus and made unusable through Disable; null is
// skipped.
void Enable(GBaseControl* control, bool on) {
    if (!control) return;
    if (on)
        control->Unfocus();
    else
        control->Disable();
}
}  // namespace

// --- Options ---

int GOptionsListener::OnControlCommand(GDialog*, GControlCollection*, GBaseControl* control,
                                       GBaseGroupControl* group) {
    // Without a root the click is claimed but nothing changes.
    if (!control) return 0;
    if (!m_root) return 1;
    GProfile* profile = m_root->GetProfile();
    if (Named(control, "btnDone")) {
        if (GBaseControl* box = InGroup(group, "cbSound")) profile->soundOn = uint8_t(box->IsSelected() != 0);
        if (GBaseControl* box = InGroup(group, "cbMusic")) profile->musicOn = uint8_t(box->IsSelected() != 0);
        // The stored volume is the slider position times 100; for example, position 7 stores 700.
        if (GBaseControl* slider = InGroup(group, "slSound")) profile->soundVolume = SliderPosition(slider) * 100;
        if (GBaseControl* slider = InGroup(group, "slMusic")) profile->musicVolume = SliderPosition(slider) * 100;
        if (GBaseControl* box = InGroup(group, "cbFullscreen")) profile->fullScreen = uint8_t(box->IsSelected() != 0);
        profile->Save();
        // Music and sound are switched from the profile's MusicWanted and SoundWanted after the
        // new settings are saved.
        m_root->EnableMusic(profile->MusicWanted());
        m_root->EnableSound(profile->SoundWanted());
    } else if (Named(control, "btnCancel")) {
        m_root->PostCommand("cmRestoreOptions", nullptr);
    } else if (Named(control, "cbFullscreen")) {
        m_root->PostCommand("cmFullscreen", control->IsSelected() ? "1" : "0");
    } else if (Named(control, "cbMusic")) {
        const bool on = control->IsSelected() != 0;
        m_root->EnableMusic(on);
        // Interface music is started, with fade 1, only when music is turned on, nothing is
        // playing, and the group holds "slMusic".
        if (GBaseControl* slider = InGroup(group, "slMusic")) {
            Enable(slider, on);
            if (on && !m_root->IsMusicPlaying()) m_root->PlayMusic(GGameInterface::kMusicInterface, 1);
        }
    } else if (Named(control, "cbSound")) {
        const bool on = control->IsSelected() != 0;
        m_root->EnableSound(on);
        Enable(InGroup(group, "slSound"), on);
    }
    return 1;
}

int GOptionsListener::OnControlEvent(GDialog*, GControlCollection*, GBaseControl* control, GBaseGroupControl*) {
    if (!control) return 0;
    if (!m_root) return 1;
    if (Named(control, "slMusic")) {
        // Raising the music slider above 0 re-enables disabled music and starts the interface
        // music. Lowering it to 0 only sets the volume and leaves music enabled.
        const int volume = SliderPosition(control) * 100;
        m_root->SetMusicVolume(volume);
        if (volume > 0 && !m_root->IsMusicEnabled()) {
            m_root->EnableMusic(1);
            m_root->PlayMusic(GGameInterface::kMusicInterface, 1);
        }
    } else if (Named(control, "slSound")) {
        const int volume = SliderPosition(control) * 100;
        m_root->SetSoundVolume(volume);
        // Any volume above 0 enables sound and plays sound 35 without restart as a sample; volume
        // 0 disables sound.
        if (volume > 0) {
            m_root->EnableSound(1);
            m_root->PlaySound(kSoundMessage, 0);
        } else {
            m_root->EnableSound(0);
        }
    }
    return 1;
}

// --- Name entry ---

int GEnterNameListener::OnControlEvent(GDialog*, GControlCollection* controls, GBaseControl* control,
                                       GBaseGroupControl*) {
    if (!control) return 0;
    if (!Named(control, "edName")) return 1;
    GBaseControl* done = InDialog(controls, "btnDone");
    auto* edit = dynamic_cast<GTextEdit*>(control);
    if (!done || !edit) return 1;
    const GString text = edit->GetText();
    bool blank = true;
    // A name counts as blank when it is empty or only spaces. For example, "" and "  " are both
    // blank, and " a" is not.
    for (uint32_t i = 0; i < text.Length() && blank; ++i) blank = text.At(i) == u' ';
    // Without a root a non-blank name counts as free.
    const bool taken = !blank && m_root && m_root->GetProfile()->ProfileExists(text);
    Enable(done, !blank && !taken);
    return 1;
}

// --- Main menu ---

int GMainMenuListener::OnControlCommand(GDialog*, GControlCollection*, GBaseControl* control, GBaseGroupControl*) {
    if (!control) return 0;
    if (!Named(control, "btnPlay") || !m_root) return 1;
    // A new player reads the story first, as from the store's own "Play".
    if (m_root->GetProfile()->firstUse == 1) {
        m_root->PostCommandList("cmDisappearDialog;cmSelectGame");
        return 1;
    }
    const auto& progress = m_root->GetProfile()->progress;
    if (progress.Count() == 0) {
        m_root->PostCommandList("cmDisappearDialog;cmLoadLevel(0,0,0)");
        return 1;
    }
    // The three indices are scanned in order, and the first entry not done picks the level. For
    // example, if [0][0][0] is done and [0][0][1] is not, the command is
    // "cmDisappearDialog;cmLoadLevel(0,0,1)".
    for (uint32_t r = 0; r < progress.Count(); ++r)
        for (uint32_t s = 0; s < progress[r].Count(); ++s)
            for (uint32_t l = 0; l < progress[r][s].Count(); ++l)
                if (!progress[r][s][l].done) {
                    const std::string text = "cmDisappearDialog;cmLoadLevel(" + std::to_string(r) + "," +
                                             std::to_string(s) + "," + std::to_string(l) + ")";
                    m_root->PostCommandList(text.c_str());
                    return 1;
                }
    // Reached when every entry is done, or when progress holds only empty inner lists.
    m_root->PostCommandList("cmDisappearDialog;cmZoomTo(store.xml,map.xml)");
    return 1;
}

// --- Bonuses store ---

int GBonusesStoreListener::OnControlCommand(GDialog*, GControlCollection* controls, GBaseControl* control,
                                            GBaseGroupControl*) {
    if (!control) return 0;
    if (!m_root) return 1;
    GProfile* profile = m_root->GetProfile();
    if (Named(control, "btnBuy")) {
        // Money below the price opens the funds dialog and changes nothing. For example, money 70
        // becomes 20 with one more bonus bought, while money 40 only opens the dialog.
        if (profile->money < kBonusPrice) {
            m_root->PostCommand("cmShowDialog", kFundsDialog);
            return 1;
        }
        profile->money -= kBonusPrice;
        profile->bonusesBought += 1;
        // The label is refreshed from the dictionary text "lblBonusesText" with the new money and
        // bonus count. The purchase is saved only by "btnDone".
        if (auto* text = dynamic_cast<GTextLabel*>(InDialog(controls, "lblText")))
            text->SetText(FormatDictionary(m_root, "lblBonusesText", {profile->money, profile->bonusesBought}));
    } else if (Named(control, "btnDone")) {
        profile->Save();
    }
    return 1;
}

// --- Map ---

int GMapListener::OnControlCommand(GDialog*, GControlCollection*, GBaseControl* control, GBaseGroupControl* group) {
    if (!control) return 0;
    if (!Named(control, "btnOk") || !m_root) return 1;
    auto* radio = dynamic_cast<GRadioGroup*>(InGroup(group, "rgRadio"));
    if (!radio) return 1;
    const int room = radio->GetItemIndex();
    // Only a room the game can show: the level list holds it.
    auto* screen = m_root->GetGameScreen();
    const GLevelList* levels = screen ? screen->GetLevelList() : nullptr;
    // The room must be 0 to 9 and below the level list's room count; without a game screen nothing
    // happens. For example, room 3 posts "cmDisappearDialog;cmZoomTo(map.xml,3)".
    if (room < 0 || room >= kRoomsOnTheMap || !levels || room >= levels->GetRoomCount()) return 1;
    const std::string text = "cmDisappearDialog;cmZoomTo(map.xml," + std::to_string(room) + ")";
    m_root->PostCommandList(text.c_str());
    return 1;
}

// --- A list box and its slider ---

int GScrolListBoxListener::OnControlCommand(GDialog* dialog, GControlCollection* controls, GBaseControl* control,
                                            GBaseGroupControl* group) {
    // An arrow button is forwarded to OnControlEvent only while the group's slider exists and is
    // in its normal state. Any other control, null included, is claimed without action.
    if (Named(control, "btnUp") || Named(control, "btnDown")) {
        GBaseControl* slider = InGroup(group, "slSlider");
        if (slider && slider->IsStateNormal()) OnControlEvent(dialog, controls, control, group);
    }
    return 1;
}

int GScrolListBoxListener::OnControlEvent(GDialog*, GControlCollection* controls, GBaseControl* control,
                                          GBaseGroupControl* group) {
    if (!control) return 0;
    // Declines a control that is neither a list nor a slider when there is a group that is not a
    // list box. With no group, any control goes on.
    if (!OfClass(control, "GListBox") && !OfClass(control, "GSliderBar") && group && !OfClass(group, "GListBox"))
        return 0;

    GSliderBar* slider = nullptr;
    GListBox* list = nullptr;
    // Records a slider or list box by class and reports when both are known. The dialog's controls
    // are searched first, then the children of a plain group control.
    auto take = [&](GBaseControl* c) {
        if (OfClass(c, "GSliderBar")) slider = dynamic_cast<GSliderBar*>(c);
        if (OfClass(c, "GListBox")) list = dynamic_cast<GListBox*>(c);
        return slider && list;
    };
    bool both = false;
    for (int i = 0; controls && i < controls->Count() && !both; ++i) both = take(controls->At(i));
    if (!both && OfClass(group, "GBaseGroupControl"))
        for (int i = 0; i < group->GetChildCount() && !both; ++i) both = take(group->GetChild(i));
    // A group that is itself a list box replaces the list found before. The first slider among
    // that list's children then replaces the slider.
    if (OfClass(group, "GListBox")) list = dynamic_cast<GListBox*>(group);
    if (list)
        for (int i = 0; i < list->GetChildCount(); ++i)
            if (OfClass(list->GetChild(i), "GSliderBar")) {
                slider = dynamic_cast<GSliderBar*>(list->GetChild(i));
                break;
            }
    if (!slider || !list) return 0;
    // A list box may have no column at all.
    GBaseTextColumn* column = list->GetColumnCount() > 0 ? list->GetColumn(0) : nullptr;
    if (!column) return 0;
    // For example, 25 items with 10 visible rows leave the slider usable with range 15. With 8
    // items and 10 rows the list fits and the range is 0.
    const int count = column->GetItemCount(), rows = column->GetVisibleRows();

    if (rows < count) {
        // While the list overflows, a disabled slider, and the group holding it, are made usable
        // again through Unfocus.
        if (slider->IsDisabled()) {
            slider->Unfocus();
            // The group a list or slider sits in; none for one placed in
            // the dialog itself.
            if (group) group->Unfocus();
        }
    } else {
        // While the list fits, a slider not in its normal state is disabled, and a disabled slider
        // ends the handling with 0.
        if (!slider->IsStateNormal()) slider->Disable();
        if (slider->IsDisabled()) return 0;
    }
    // An empty list returns 0 only after the slider state above has been updated.
    if (count == 0) return 0;
    const int range = count - rows > 0 ? count - rows : 0;
    // The range is set only when the maximum differs, and it is narrowed to int16_t.
    if (slider->GetMax() != range) slider->SetRange(0, int16_t(range));
    // Dragging the slider moves the list's top row, and an arrow button copies the top row back to
    // the slider. Any other control sets the slider position to the item count.
    if (control == slider) {
        column->SetTopIndex(slider->GetPosition());
        column->Refresh();
    } else if (OfClass(control, "GButton")) {
        slider->SetPosition(column->GetTopIndex());
    } else {
        slider->SetPosition(count);
    }
    return 1;
}

// --- User data ---

GUserDataStorage* GMyData::CreateFromXml(GXmlNode*) {
    // The XML node is not read. A failed allocation returns null, and the log line is written only
    // when the registry has a root with a log.
    auto* data = new (std::nothrow) GMyData;
    GInterface* root = GClassRegistry::Instance().GetInterface();
    if (data && root && root->GetLog()) root->GetLog()->Message("GMyData: the dialog's user data is read");
    return data;
}

// Makes "UserData" entries of class "GMyData" in dialog files build through CreateFromXml.
void RegisterUserDataClasses() {
    GClassRegistry::Instance().RegisterUserDataStorageXml(GMyData::kClassId, GMyData::CreateFromXml);
}
