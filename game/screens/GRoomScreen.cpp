/*
 * Drives the room dialog and its normal state GRoomNormalState. The dialog shows the money, the
 * difficulty and the room number. The first Enter makes one jewel button for each stage and layer
 * and takes the room number the dialog was created with. Every Enter refills those buttons from
 * the profile's progress through InitJewelry, FillStage and ShowStageLabels, builds the progress
 * tree, awards trophies and starts the clients button's flash. The pointer handlers keep jewels
 * from taking the focus, show a level's times in a tooltip and light every piece of one level, and
 * Update steps the flash, tooltip, door-bell countdown and trophy panel once a frame.
 */
#include "game/screens/GRoomScreen.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "game/app/GFieldEventHandler.h"
#include "game/app/GGameInterface.h"
#include "game/app/GGameScreen.h"
#include "game/app/GRoomProgress.h"
#include "game/app/GTrophies.h"
#include "game/play/GLevelList.h"
#include "game/screens/GGameAnimators.h"
#include "graphics/GBitmapStore.h"
#include "gui/GBaseControl.h"
#include "gui/GCAnimator.h"
#include "gui/controls/GButton.h"
#include "gui/controls/GCheckBox.h"
#include "gui/controls/GTtfButton.h"

namespace {

// snprintf cuts any longer result, so the string holds at most 63 characters; the format must take
// exactly one int conversion.
std::string Numbered(const char* format, int n) {
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

GString Number(const char* format, int n) { return GString(Numbered(format, n).c_str()); }

void SetText(GBaseControl* control, const GString& text) { GScreenView::SetText(control, text); }

// The radio group "rgRadio" somewhere inside the container, set to the
// difficulty.
void SelectDifficulty(GBaseControl* container, int difficulty) {
    if (!container) return;
    // Only a child of kind GRadioGroup is set; a control of another kind under that name is left
    // as it is.
    if (auto* group = dynamic_cast<GRadioGroup*>(container->FindChild("rgRadio"))) group->SetItemIndex(difficulty);
}

using namespace ControlKinds;
// Used both as a control name and as the parent name of the tooltip's label and frame in the table
// below.
const char* const kTooltip = "ctTimeInfo";

}  // namespace

// --- The dialogs ---

int GRoomDialog::Create(GGameInterface* root, const char* fileName, int number) {
    // On failure m_game and m_number stay unset and no control is filled.
    if (!GDialog::Create(root, fileName)) return 0;
    m_game = root;
    m_number = number;
    // ShowMoney and the difficulty below read m_game, so it must be stored first.
    ShowMoney();
    // Without a game interface the radio group is set to difficulty 0.
    if (GBaseControl* panel = GetControlCollection()->FindControl("ctTopPanel"))
        SelectDifficulty(panel, root ? root->GetProfile()->difficulty : 0);
    ShowRoomNumber(number);
    return 1;
}

void GRoomDialog::ShowRoomNumber(int room) {
    // Rooms count from 0 here, so room 2 shows "Stage: 3".
    SetText(GetControlCollection()->FindControl("lblLevel"), Number("Stage: %d", room + 1));
}

void GRoomDialog::ShowMoney() {
    GBaseControl* panel = GetControlCollection()->FindControl("ctTopPanel");
    // With no panel or no game interface the label keeps whatever text it had.
    if (panel && m_game) SetText(panel->FindChild("lblMoney"), Number("%d", m_game->GetProfile()->money));
}

void GRoomDialog::RequestRepaint(GDialog* closed) {
    ShowMoney();
    GDialog::RequestRepaint(closed);
}

int GWorkshopBoxesDialog::Create(GGameInterface* root, const char* fileName, int number) {
    (void)number;
    // Returns 1 when the base builds the dialog file, 0 otherwise.
    return GDialog::Create(root, fileName) ? 1 : 0;
}

// --- The Normal state ---

const GScreenTable& GRoomNormalState::Table() const {
    // Built once on the first call and shared by every instance; each entry gives a control name,
    // its kind and, where set, the name of its parent.
    static const GScreenTable table = [] {
        GScreenTable t{{{kTooltip, kContainer},
                        {"lblText", kText, kTooltip},
                        {"lblToolTip", kAny, kTooltip},
                        {"btnTrophyArch", kAny},
                        {"btnClients", kAny, "ctTop"},
                        {"rgRadio", kRadioGroup, "ctTop"},
                        {"btnLeft", kButton},
                        {"btnRight", kButton}},
                       {"new_customer.xml"}};
        // With kStages 3 this appends twelve entries, lblStage0 through lblStageLabel2; the names
        // must match the ones ShowStageLabels formats.
        for (int s = 0; s < kStages; ++s) {
            const std::string n = std::to_string(s);
            t.controls.push_back({"lblStage" + n, kAny});
            t.controls.push_back({"lblInbox" + n, kPicture});
            t.controls.push_back({"lblStageNubmer" + n, kText});
            t.controls.push_back({"lblStageLabel" + n, kAny});
        }
        return t;
    }();
    return table;
}

const GLevelList* GRoomNormalState::Levels() const {
    // A list set with SetLevelList wins; otherwise the game screen's, and null when there is
    // neither a root nor a game screen.
    if (m_levelList) return m_levelList;
    GGameInterface* root = Root();
    GGameScreen* screen = root ? root->GetGameScreen() : nullptr;
    return screen ? screen->GetLevelList() : nullptr;
}

GJewelryButtonAnimator* GRoomNormalState::JewelOf(const GBaseControl* control) {
    return AnimatorOf<GJewelryButtonAnimator>(control);
}

int GRoomNormalState::Enter() {
    int result = 1;
    // The base Enter runs only until the items are made; later entries keep result at 1.
    if (!m_itemsMade) result = GMovedPanelsNormalState::Enter();
    SetPanelMotion(1);

    // Attached again on every entry, which leaves the tooltip invisible and still.
    m_tooltip.Attach(Find<GBaseControl>(kTooltip), Find<GBaseControl>("lblText"), Find<GBaseControl>("lblToolTip"));

    GGameInterface* root = Root();
    GProfile* profile = root ? root->GetProfile() : nullptr;
    const GLevelList* levels = Levels();
    if (profile && levels) GFieldEventHandler::BuildProgressTree(profile->progress, *levels);
    // m_noListLogged limits this error to once per state object.
    if (!levels && !m_noListLogged && root && root->GetLog()) {
        root->GetLog()->Error("The room has no level list to show (no game screen)");
        m_noListLogged = true;
    }

    // Tried again on each entry until AttachTrophies reports success.
    if (!m_trophiesAttached) m_trophiesAttached = AttachTrophies(m_trophies);
    if (profile) AwardTrophies(*profile);

    if (profile)
        if (GRadioGroup* difficulty = Find<GRadioGroup>("rgRadio")) difficulty->SetItemIndex(profile->difficulty);
    m_clients = Find<GBaseControl>("btnClients");
    if (m_clients && profile) {
        // With visitors the flash starts fading down from its current alpha; with none the flash
        // stops and the button is disabled.
        if (profile->todaysVisitors.Count() > 0) {
            m_flashDirection = -1;
            m_clients->Unfocus();
        } else {
            m_flashDirection = 0;
            m_clients->Disable();
        }
    }
    // Cleared on every entry; only the first entry arms it below, so later returns to the room
    // never ring the bell.
    m_countdown = -1;
    // A later entry only refills the displays and keeps the room the arrows chose.
    if (m_itemsMade) {
        InitJewelry();
        return result;
    }
    // Armed at kBellFrames (100) only when there are visitors today.
    m_countdown = profile && profile->todaysVisitors.Count() > 0 ? kBellFrames : -1;
    m_itemsMade = 1;
    // The room index comes from the dialog's number once; after that only the arrows change it.
    if (auto* room = dynamic_cast<GRoomDialog*>(m_dialog)) m_roomIndex = room->GetNumber();
    m_roomCount = levels ? levels->GetRoomCount() : 0;
    MakeJewelryButtons();
    InitJewelry();
    return result;
}

void GRoomNormalState::AwardTrophies(GProfile& profile) {
    GGameInterface* root = Root();
    // The three awards run in this order on every entry, all given the same trophy panel.
    GTrophy::AwardForJewelry(profile, root, &m_trophies);
    GTrophy::AwardForLastLevelTime(profile, root, &m_trophies);
    GTrophy::AwardForMoney(profile, root, &m_trophies);
}

void GRoomNormalState::MakeJewelryButtons() {
    GGameInterface* root = Root();
    GBitmapStore* store = root ? root->GetBitmapStore() : nullptr;
    // Without a dialog or controls no buttons are made and every slot stays null.
    if (!m_dialog || !m_controls) return;
    // The first failed AddJewelryButton stops both loops, leaving that slot and every later one
    // null.
    for (int s = 0; s < kStages; ++s)
        for (int c = 0; c < kLayers; ++c)
            if (!(m_buttons[s][c] = AddJewelryButton(*m_dialog, store, -1, -1))) return;
    // The pieces lie on the displays; the tooltip and the trophy panel stay
    // above them.
    for (const char* name : {kTooltip, "btnTrophyArch"})
        if (GBaseControl* control = Find<GBaseControl>(name); control && control->GetAnimator()) {
            // Removing the animator and adding it again puts it after the jewel buttons just
            // added, which keeps the tooltip and trophy panel above them.
            control->GetAnimator()->RemoveFromScreen(m_dialog);
            control->GetAnimator()->AddToScreen(m_dialog);
        }
}

void GRoomNormalState::InitJewelry() {
    const int r = m_roomIndex;
    if (auto* room = dynamic_cast<GRoomDialog*>(m_dialog)) room->ShowRoomNumber(r);
    // With 4 rooms, room 0 disables btnLeft and room 3 disables btnRight; with a room count of 0
    // both are disabled.
    SetUsable(Find<GBaseControl>("btnLeft"), r != 0);
    SetUsable(Find<GBaseControl>("btnRight"), r < m_roomCount - 1);
    // Every button is hidden before the stages are filled, so no piece of the room shown before
    // stays on its place.
    for (auto& row : m_buttons)
        for (GButton* button : row)
            if (button) button->Hide();

    GGameInterface* root = Root();
    GProfile* profile = root ? root->GetProfile() : nullptr;
    const GLevelList* levels = Levels();
    // Without a profile or a level list every stage's labels are hidden and the displays stay
    // empty.
    if (!profile || !levels) {
        for (int s = 0; s < kStages; ++s) ShowStageLabels(r, s, false);
        return;
    }
    const std::vector<GStageProgress> stages = RoomProgress(*profile, *levels, r);
    for (size_t s = 0; s < stages.size(); ++s) {
        // Stages beyond kStages are dropped after one log line: a room of 4 stages shows stages 0
        // to 2.
        if (s >= size_t(kStages)) {
            if (root->GetLog())
                root->GetLog()->Error("Room %d has %d stages: the room screen shows the first %d", r + 1,
                                      int(stages.size()), kStages);
            break;
        }
        FillStage(r, int(s), stages[s]);
    }
    // Stages the room lacks are hidden: with 2 stages, stage 2's labels go away.
    for (int s = int(stages.size()); s < kStages; ++s) ShowStageLabels(r, s, false);
}

void GRoomNormalState::FillStage(int r, int s, const GStageProgress& stage) {
    GGameInterface* root = Root();
    // root is not checked here because FillStage runs only from InitJewelry, after it found a
    // profile, which needs a root.
    GProfile* profile = root->GetProfile();
    const GLevelList* levels = Levels();
    GBitmapStore* store = root->GetBitmapStore();
    // The pieces of the levels won, and the empty place of the next one.
    if (stage.shown)
        for (int l = 0; l <= stage.won && l < stage.levels; ++l) {
            const GLevelEntry* entry = levels->GetLevel(r, s, l);
            // A level with no entry or no progress record in the profile puts nothing on the
            // display.
            if (!entry || !profile->GetLevelProgress(r, s, l)) continue;
            for (const GString& id : entry->jewelry) {
                const bool owned = profile->MyJewelryContains(id);
                const GJewelryInfo* jewel = profile->FindJewelry(id);
                // A missing definition raises an alert and skips only that id; the level's other
                // pieces are still placed.
                if (!jewel) {
                    ShowAlert(("GRoomNormalState::InitJewelry\nFailed to get " + std::string(id.CStr()) + " jewelry!")
                                  .c_str());
                    continue;
                }
                // The layer indexes m_buttons, so only 0 to kLayers - 1 (5) is taken.
                if (jewel->layer < 0 || jewel->layer >= kLayers) {
                    ShowAlert(("Invalid Layer: " + std::to_string(jewel->layer) + " in Jewelry: " +
                               std::string(jewel->id.CStr()) + ".\nMax layers is " + std::to_string(kLayers))
                                  .c_str());
                    continue;
                }
                // There is one button per stage and layer, so a later level whose jewel uses the
                // same layer sets that button up again and takes it over.
                GButton* button = m_buttons[s][jewel->layer];
                GJewelryButtonAnimator* animator = JewelOf(button);
                if (!animator) continue;
                button->SetNameString(jewel->id);
                // An owned piece shows its normal bitmap and lights with the highlighted one; a
                // piece not owned has no normal bitmap (-1) and uses its empty one as the
                // highlight.
                const int normal = owned && store ? store->FindBitmap(jewel->normal.CStr()) : -1;
                const int highlight =
                    store ? store->FindBitmap((owned ? jewel->highlighted : jewel->empty).CStr()) : -1;
                animator->SetBitmaps(store, int16_t(normal), int16_t(highlight));
                // Sized to the normal bitmap when there is one, else to the highlight.
                SizeToPicture(*animator, store, normal >= 0 ? normal : highlight);
                animator->SetPos(int16_t(jewel->bigX), int16_t(jewel->bigY));
                button->Unfocus();
                animator->SetLevel(r, s, l);
                animator->SetJewelId(jewel->id);
                // Room 1, stage 0, level 2 gives "cmSetGame;cmLoadLevel(1,0,2);cmDisappearDialog";
                // HighlightLevel compares these strings to find the pieces of one level.
                button->SetOnClickCommand(
                    ("cmSetGame;cmLoadLevel(" + std::to_string(r) + "," + std::to_string(s) + "," +
                     std::to_string(l) + ");cmDisappearDialog")
                        .c_str());
            }
        }
    ShowStageLabels(r, s, stage.shown);
}

void GRoomNormalState::ShowStageLabels(int r, int s, bool show) {
    if (!m_controls) return;
    const std::string stage = Numbered("lblStage%d", s), inbox = Numbered("lblInbox%d", s),
                      number = Numbered("lblStageNubmer%d", s), label = Numbered("lblStageLabel%d", s);
    if (!show) {
        // Hiding takes all four controls of the stage.
        for (const std::string& name : {stage, inbox, number, label}) Hide(name.c_str());
        return;
    }
    Show(stage.c_str());
    const GLevelList* levels = Levels();
    const GLevelStage* entry = levels ? levels->GetStage(r, s) : nullptr;
    // A stage missing from the list keeps the inbox's current bitmap, but the inbox is still
    // shown.
    if (entry) SetLabelBitmap(m_controls, entry->largeBox.CStr(), inbox.c_str());
    Show(inbox.c_str());
    // Numbers stages across rooms at three a room: room 1, stage 2 shows 6.
    SetText(number.c_str(), Number("%d", r * 3 + s + 1));
    Show(number.c_str());
    Show(label.c_str());
}

// --- Input ---

int GRoomNormalState::OnControlCommand(GBaseControl* control) {
    // Any command stops the door-bell countdown, so a click before the bell keeps the customer
    // screen from opening.
    m_countdown = -1;
    if (!control) return 1;
    // The clients button acts only while it carries a click command.
    if (IsNamed(control, "btnClients") && !control->GetOnClickCommand().IsEmpty()) {
        SetPanelMotion(-1);
    } else if (IsNamed(control, "btnLeft")) {
        // The arrows do nothing past either end.
        if (m_roomIndex > 0) {
            --m_roomIndex;
            InitJewelry();
        }
    } else if (IsNamed(control, "btnRight")) {
        if (m_roomIndex + 1 < m_roomCount) {
            ++m_roomIndex;
            InitJewelry();
        }
    } else {
        // The checkbox's position in this list is the difficulty, 0 to 2, stored in the profile.
        static const char* const kChoices[] = {"cbEasy", "cbMedium", "cbHard"};
        for (int d = 0; d < 3; ++d)
            if (IsNamed(control, kChoices[d]))
                if (GGameInterface* root = Root()) root->GetProfile()->difficulty = uint8_t(d);
    }
    return 1;
}

namespace {
bool TakesPointer(const GBaseControl* control, int x, int y) {
    // A control takes the pointer only when it is hit, usable and able to take the focus.
    return control && control->HitTest(x, y) && control->IsUsable() && control->CanFocus();
}
}  // namespace

// As the framework's press, except that a jewel never takes the focus.
int GRoomNormalState::OnLButtonDown(int x, int y) {
    if (!m_controls) return 0;
    const int i = m_controls->IndexToFocusAt(x, y);
    // A press on a jewel goes to the jewel itself, then the keyboard control is cleared, so the
    // jewel never ends up focused.
    if (GBaseControl* control = i >= 0 ? m_controls->At(i) : nullptr; JewelOf(control)) {
        control->OnLButtonDown(x, y);
        m_controls->SetKeyboardControl(nullptr);
        return 1;
    }
    return GMovedPanelsNormalState::OnLButtonDown(x, y);
}

// As the framework's release, except that a jewel neither takes the focus
// nor gets its focused look back.
int GRoomNormalState::OnLButtonUp(int x, int y) {
    if (!m_controls) return 0;
    // Scans from the last control to the first, so a later control wins the hit.
    for (int i = m_controls->Count() - 1; i >= 0; --i) {
        GBaseControl* control = m_controls->At(i);
        if (!TakesPointer(control, x, y) || !JewelOf(control)) continue;
        GBaseControl* focused = m_controls->GetFocusedControl();
        // Another focused control also gets the release, so it too sees the button go up.
        if (focused && focused != control) focused->OnLButtonUp(x, y);
        control->OnLButtonUp(x, y);
        // Returns 0 after a jewel's release, unlike the base path.
        return 0;
    }
    return GMovedPanelsNormalState::OnLButtonUp(x, y);
}

int GRoomNormalState::OnPointerMove(int x, int y) {
    bool newlyFocused = false;
    GBaseControl* hit = FollowPointer(m_controls, x, y, &newlyFocused);
    // Over nothing, the tooltip fades out and every piece goes back to unlit.
    if (!hit) {
        m_tooltip.FadeOut();
        HighlightLevel(nullptr);
        return 1;
    }
    // Tooltip and highlight change only when FollowPointer reports a jewel newly under the
    // pointer, not on every move over it.
    if (GJewelryButtonAnimator* jewel = JewelOf(hit); jewel && newlyFocused) {
        ShowTooltip(*jewel, x);
        HighlightLevel(hit);
    }
    return 1;
}

void GRoomNormalState::ShowTooltip(GJewelryButtonAnimator& jewel, int x) {
    GGameInterface* root = Root();
    if (!root) return;
    const GString none = Word("lblNone");
    int32_t times[3] = {0, 0, 0};
    // Without a progress record all three times stay 0 and show the lblNone word.
    if (const GLevelProgress* record =
            root->GetProfile()->GetLevelProgress(jewel.GetRoom(), jewel.GetStage(), jewel.GetLevel()))
        for (int d = 0; d < 3; ++d) times[d] = record->times[d];
    static const char* const kNames[] = {"lblEasy", "lblMedium", "lblHard"};
    GString text;
    for (int d = 0; d < 3; ++d) {
        // Lines are joined by the two characters backslash and n, not by a newline byte.
        if (d) text += GString("\\n");
        text += Word(kNames[d]);
        text += GString(": ");
        text += FormatLevelTime(times[d], none);
    }
    // Centred on the pointer, but kept on the screen.
    int left = x - m_tooltip.Width() / 2;
    if (left > kScreenWidth - m_tooltip.Width()) left = kScreenWidth - m_tooltip.Width();
    if (left < 0) left = 0;
    m_tooltip.FadeIn(text, left, kTooltipRow);
}

void GRoomNormalState::HighlightLevel(const GBaseControl* control) {
    // Every piece goes unlit first; then every jewel whose click command equals the hovered
    // control's lights, so all pieces of that level light together. A control with no command only
    // clears.
    const GString command = control ? control->GetOnClickCommand() : GString();
    for (auto& row : m_buttons)
        for (GButton* button : row)
            if (GJewelryButtonAnimator* jewel = JewelOf(button)) jewel->SetHighlight(0);
    if (command.IsEmpty()) return;
    for (auto& row : m_buttons)
        for (GButton* button : row)
            if (GJewelryButtonAnimator* jewel = JewelOf(button); jewel && button->GetOnClickCommand() == command)
                jewel->SetHighlight(1);
}

// --- Frames ---

int GRoomNormalState::Update() {
    // The flash swings between kFlashLow and 255 by kFlashStep a frame, down from 255 in steps of
    // 10 and then up from 100.
    if (m_flashDirection == -1) {
        if (m_flashAlpha > kFlashLow) {
            m_flashAlpha -= kFlashStep;
        } else {
            m_flashAlpha = kFlashLow;
            m_flashDirection = 1;
        }
    } else if (m_flashDirection == 1) {
        if (m_flashAlpha < 255) {
            m_flashAlpha += kFlashStep;
        } else {
            m_flashAlpha = 255;
            m_flashDirection = -1;
        }
    }
    // Rising by 10 from 100 carries the alpha to 260 before it turns, so the value passed on is
    // capped at 255; direction 0 leaves the flash alone.
    if (m_flashDirection != 0)
        if (auto* flash = AnimatorOf<GStFlashTtfButtonAnimator>(m_clients))
            flash->SetFlashAlpha(uint8_t(m_flashAlpha > 255 ? 255 : m_flashAlpha));
    m_tooltip.Update();

    // -1 is idle. At 0 the bell rings and the customer dialog opens, and the decrement then makes
    // it -1, so it fires once: armed at 100, it fires on the 101st Update.
    if (m_countdown != -1) {
        if (m_countdown == 0) {
            SetPanelMotion(-1);
            // Without a root there is no bell and no dialog, but the countdown still ends.
            if (GGameInterface* root = Root()) {
                root->PlaySound(kSoundDoorBell, 0);
                OpenDialog("new_customer.xml");
            }
        }
        --m_countdown;
    }
    // The trophy panel steps each frame before the base update.
    m_trophies.Update();
    return GMovedPanelsNormalState::Update();
}
