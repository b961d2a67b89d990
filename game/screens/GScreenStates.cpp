/*
 * Implements the shared screen states. GScreenView looks controls up by name through the state's
 * control collection, checks each against the state's table and logs each problem name once. The
 * Appear and Disappear states shift every animated control by equal steps until "Background"
 * reaches its target row. The sliding-panel states find "ctTop", "ctBottom" and "ctCenter", record
 * their rest rows on the first slide in, and step them each Update in the order bottom, centre,
 * top; sliding out turns the invoker's priority filter on and stopping turns it off. The free
 * helpers at the end act on a control collection directly, for code that has no GScreenView.
 */
#include "game/screens/GScreenStates.h"

#include <cstdlib>
#include <cstring>

#include "core/GDictionary.h"
#include "core/GHtmlLog.h"
#include "game/app/GDictionaryFormat.h"
#include "game/app/GGameInterface.h"
#include "game/app/GTrophyPanel.h"
#include "graphics/GBitmapStore.h"
#include "gui/GBaseControl.h"
#include "gui/GCAnimator.h"
#include "gui/GCommand.h"
#include "gui/GDialog.h"
#include "gui/GDialogApplication.h"
#include "gui/GInterface.h"
#include "gui/controls/GBackground.h"
#include "gui/controls/GBaseGroupControl.h"
#include "gui/controls/GButton.h"
#include "gui/controls/GCheckBox.h"
#include "gui/controls/GStandardControls.h"
#include "gui/controls/GStaticLabel.h"
#include "gui/controls/GTextLabel.h"
#include "gui/controls/GTtfButton.h"
#include "gui/controls/GTtfHtmlBox.h"

namespace {
// The fixed screen height: the row panels are sent below when they leave, and the height used when
// the application gives none.
constexpr int kScreenHeight = 600;
// Height a panel is taken to have when it has no "lblPanel" child with an animator.
constexpr int kDefaultPanelHeight = 100;
// Pixels a frame of the sliding panels.
constexpr int kTopStepIn = 10, kBottomStepIn = 10, kCenterStepIn = 50;
// Top and bottom panels leave twice as fast as they come in; the centre moves 50 either way.
constexpr int kTopStepOut = 20, kBottomStepOut = 20, kCenterStepOut = 50;

GInterface* RootOf(GDialog* dialog) { return dialog ? dialog->GetInterface() : nullptr; }

// Null when the dialog or its root is missing; callers then leave the priority filter alone.
GCommandInvoker* InvokerOf(GDialog* dialog) {
    GInterface* root = RootOf(dialog);
    return root ? root->GetCommandInvoker() : nullptr;
}

// Calls f with every control of the dialog's list, in order.
template <class F>
void EachControl(GControlCollection* controls, F f) {
    // A null list is taken as empty; Count() is read again on each pass, and null entries are
    // skipped.
    for (int i = 0; controls && i < controls->Count(); ++i)
        if (GBaseControl* control = controls->At(i)) f(control);
}

// Needs a control with an animator; callers get theirs from FindWithAnimator.
int RowOf(const GBaseControl* control) { return control->GetAnimator()->GetPos().y; }

int BoundsHeight(const GCAnimator* animator) {
    GPoint topLeft, bottomRight;
    animator->GetBoundsCorners(topLeft, bottomRight);
    // The corners are inclusive, so rows 10 to 109 give 100.
    return bottomRight.y - topLeft.y + 1;
}

// Distance / steps, one more when a positive remainder is left.
int16_t StepFor(int distance, int steps) { return int16_t(distance / steps + (distance % steps > 0 ? 1 : 0)); }

// Repaints only what is dirty; does nothing without a dialog.
void RenderDialog(GDialog* dialog) {
    if (dialog) dialog->RepaintDirty(0);
}

// A control without an animator counts as absent, so the motion code below can use the animator
// unchecked.
GBaseControl* FindWithAnimator(GControlCollection* controls, const char* name) {
    GBaseControl* control = controls ? controls->FindControl(name) : nullptr;
    return control && control->GetAnimator() ? control : nullptr;
}

// Panels are looked up anywhere in the dialog; a missing one keeps a null control, and every
// GSlidingPanel call on it then does nothing.
void FindPanels(GControlCollection* controls, GSlidingPanel& top, GSlidingPanel& bottom, GSlidingPanel& center) {
    top.control = FindWithAnimator(controls, "ctTop");
    bottom.control = FindWithAnimator(controls, "ctBottom");
    center.control = FindWithAnimator(controls, "ctCenter");
}

// Targets off the screen, from where each panel is now.
void AimOut(GSlidingPanel& top, GSlidingPanel& bottom, GSlidingPanel& center) {
    // Only the top panel leaves upward; bottom and centre go below the screen.
    top.SetOffScreenTarget(true);
    bottom.SetOffScreenTarget(false);
    center.SetOffScreenTarget(false);
}

// One step out of each panel, bottom, centre, top; true when none moved.
bool StepPanelsOut(GSlidingPanel& top, GSlidingPanel& bottom, GSlidingPanel& center) {
    // Each step call comes before the ||, so every panel moves this frame rather than the first
    // mover cutting the others short.
    bool moved = bottom.StepTowardsTarget(kBottomStepOut);
    moved = center.StepTowardsTarget(kCenterStepOut) || moved;
    moved = top.StepTowardsTarget(kTopStepOut) || moved;
    return !moved;
}
}  // namespace

// --- What a screen state needs of its dialog ---

namespace ControlKinds {
// Kinds made from animator classes (static label, background, TrueType button) test the control's
// animator, not the control.
const GControlKind kAny = KindOf<GBaseControl>("control");
const GControlKind kContainer = KindOf<GBaseGroupControl>("group control");
const GControlKind kText = KindOf<GTextLabel>("text label");
const GControlKind kPicture = KindOf<GStStaticLabelAnimator>("static label");
const GControlKind kBackground = KindOf<GStBackgroundAnimator>("background");
const GControlKind kButton = KindOf<GButton>("button");
const GControlKind kCheckBox = KindOf<GCheckBox>("check box");
const GControlKind kRadioGroup = KindOf<GRadioGroup>("radio group");
const GControlKind kCaption = KindOf<GStTtfButtonAnimator>("TrueType button");
const GControlKind kHtmlBox = KindOf<GTtfHtmlBox>("HTML box");
}  // namespace ControlKinds

// Linear search in which the first entry wins; a null name finds nothing.
const GScreenControl* GScreenTable::Control(const char* name) const {
    for (const GScreenControl& control : controls)
        if (name && control.name == name) return &control;
    return nullptr;
}

// Entries are compared by contents with strcmp; a null file is never in the table.
bool GScreenTable::Opens(const char* file) const {
    for (const char* dialog : dialogs)
        if (file && std::strcmp(dialog, file) == 0) return true;
    return false;
}

const GScreenTable& GScreenView::Table() const {
    // Shared empty table: a state that does not override Table() gets every name it looks up
    // logged as not in its table.
    static const GScreenTable none;
    return none;
}

// Null when the collection's interface is not a GGameInterface.
GGameInterface* GScreenView::Root() const {
    GControlCollection* controls = ViewControls();
    return controls ? dynamic_cast<GGameInterface*>(controls->GetInterface()) : nullptr;
}

// A profile set with SetProfile takes precedence over the root's.
GProfile* GScreenView::Profile() const {
    if (m_profile) return m_profile;
    GGameInterface* root = Root();
    return root ? root->GetProfile() : nullptr;
}

// Names are recorded before the log is looked for, and by name alone. A second, different problem
// with the same name is therefore never logged, nor is one first met while no log existed.
void GScreenView::LogOnce(const std::string& name, const char* problem) {
    for (const std::string& logged : m_logged)
        if (logged == name) return;
    m_logged.push_back(name);
    GControlCollection* controls = ViewControls();
    GInterface* root = controls ? controls->GetInterface() : nullptr;
    if (GHtmlLog* log = root ? root->GetLog() : nullptr)
        log->Error("%s of %s: \"%s\" %s", ViewClassId().CStr(), controls->GetFileName().CStr(), name.c_str(), problem);
}

// A name the table lacks is still searched for in the whole dialog. An entry with a container is
// searched only among that container's children, and a missing container counts as a missing
// control.
GBaseControl* GScreenView::Search(const char* name, bool (*matches)(const GBaseControl*)) {
    GControlCollection* controls = ViewControls();
    if (!controls || !name) return nullptr;
    const GScreenControl* entry = Table().Control(name);
    if (!entry) LogOnce(name, "is not in the screen's table of controls");
    GBaseControl* control = nullptr;
    if (entry && entry->within) {
        GBaseControl* container = controls->FindControl(entry->within);
        control = container ? container->FindChild(name) : nullptr;
    } else {
        control = controls->FindControl(name);
    }
    if (!control) {
        // Optional entries go missing silently; for a name the table lacks, this call finds the
        // name already logged.
        if (!entry || !entry->optional) LogOnce(name, "is missing");
        return nullptr;
    }
    // Of the kind the code asks for, the control serves; of another than
    // the table's it is still said.
    if (entry && !entry->kind.matches(control)) LogOnce(name, (std::string("is no ") + entry->kind.name).c_str());
    // The kind requested by the caller decides: a control that fails it is logged and not
    // returned.
    if (!matches(control)) {
        LogOnce(name, "is of another kind");
        return nullptr;
    }
    return control;
}

void GScreenView::SetText(const char* name, const GString& text) { SetText(Find<GTextLabel>(name), text); }

// Showing puts the control back to its normal look through Unfocus.
void GScreenView::Show(GBaseControl* control) {
    if (control) control->Unfocus();
}

void GScreenView::Hide(GBaseControl* control) {
    if (control) control->Hide();
}

void GScreenView::SetShown(GBaseControl* control, bool shown) {
    if (shown)
        Show(control);
    else
        Hide(control);
}

void GScreenView::Disable(GBaseControl* control) {
    if (control) control->Disable();
}

// Does nothing unless the control is a GTextLabel; other controls keep their text.
void GScreenView::SetText(GBaseControl* control, const GString& text) {
    if (auto* label = dynamic_cast<GTextLabel*>(control)) label->SetText(text);
}

// The text first comes whole from FormatDictionary; only a label with a TrueType text-label
// animator may then swap in a shorter name.
void GScreenView::SetTextWithName(const char* label, const char* key, const GString& name) {
    GControlCollection* controls = ViewControls();
    GInterface* root = controls ? controls->GetInterface() : nullptr;
    // A text that does not take the name is logged here, once.
    GString text = FormatDictionary(root, key, {name});
    if (auto* ttf = Find<GStTtfTextLabelAnimator>(label)) {
        const GString format = Word(key);
        auto sentence = [&](const GString& shown) { return FormatChecked(format, {shown}, nullptr, key); };
        // FitPart gets the name and a way to build the whole sentence from a candidate; its result
        // replaces the text only when it differs from the name.
        const GString shown = ttf->FitPart(name, sentence);
        if (shown != name) text = sentence(shown);
    }
    SetText(label, text);
}

// Without a root or dictionary the key itself comes back.
GString GScreenView::Word(const char* key) const {
    GControlCollection* controls = ViewControls();
    GInterface* root = controls ? controls->GetInterface() : nullptr;
    GDictionary* dictionary = root ? root->GetDictionary() : nullptr;
    return dictionary ? dictionary->Lookup(GString(key)) : GString(key);
}

// A file missing from the table is logged but still posted.
void GScreenView::OpenDialog(const char* file) {
    if (!Table().Opens(file)) LogOnce(file, "is opened but not in the screen's table of dialogs");
    GControlCollection* controls = ViewControls();
    if (GInterface* root = controls ? controls->GetInterface() : nullptr) root->PostCommand("cmShowDialog", file);
}

// The control is looked up by name, so a missing "btnTrophyArch" is logged unless the table marks
// it optional.
int GScreenView::AttachTrophies(GTrophyPanel& panel) {
    GGameInterface* root = Root();
    return root ? panel.Attach(Find<GBaseControl>("btnTrophyArch"), root, GTrophyPanel::kStep, GTrophyPanel::kWait)
                : 0;
}

// --- GDialogNormalStateEx ---

int GDialogNormalStateEx::Enter() {
    // Only controls whose class id is exactly "GButton" get the handler, and nothing is added
    // without a root handler; the framework's Enter runs afterwards in every case.
    GInterface* root = m_controls ? m_controls->GetInterface() : nullptr;
    GInterfaceEventHandler* handler = root ? root->GetEventHandler() : nullptr;
    for (int i = 0; handler && i < m_controls->Count(); ++i) {
        GBaseControl* control = m_controls->At(i);
        if (!control || control->GetClassId() != "GButton") continue;
        // Every control gets the root's handler when it is built; a second
        // entry would report each click twice.
        bool known = false;
        for (int h = 0; h < control->GetEventHandlerCount(); ++h) known = known || control->GetEventHandler(h) == handler;
        if (!known) control->AddEventHandler(handler);
    }
    return GDialogNormalState::Enter();
}

// --- Moving down ---

int GAppearStateMovingDown::BackgroundRow() const { return RowOf(m_background); }

// Every control with an animator shifts, not only "Background"; the new row is cut to int16_t.
void GAppearStateMovingDown::MoveControls(int dy) {
    EachControl(m_controls, [dy](GBaseControl* control) {
        if (GCAnimator* animator = control->GetAnimator()) {
            const GPoint at = animator->GetPos();
            animator->SetPos(at.x, int16_t(at.y + dy));
        }
    });
}

// Without "Background" the state ends at once. The target row is read before InitMotion, so an
// override may replace it. The controls are shifted by the start offset and unfocused before the
// first paint.
int GAppearStateMovingDown::Enter() {
    m_background = FindWithAnimator(m_controls, "Background");
    if (!m_background) return Finished();
    m_targetRow = int16_t(BackgroundRow());
    InitMotion();
    MoveControls(m_startOffset);
    EachControl(m_controls, [](GBaseControl* control) { control->Unfocus(); });
    RenderDialog(m_dialog);
    return 0;
}

// The distance is the background's row plus its height, rounded up to a multiple of ten steps. Row
// 0 and height 601 give step 61 and offset -610, so the background starts wholly above the top
// edge.
void GAppearStateMovingDown::InitMotion() {
    int distance = BackgroundRow() + BoundsHeight(m_background->GetAnimator());
    m_step = StepFor(distance, kStepCount);
    distance = m_step * kStepCount;
    m_startOffset = int16_t(distance > 0 ? -distance : 0);
}

// The last step is cut to what is left, so the background lands exactly on its row. Finished() is
// called once it is there; Update itself always returns 1.
int GAppearStateMovingDown::Update() {
    if (!m_background) return 1;
    const int left = m_targetRow - BackgroundRow();
    if (std::abs(m_step) >= std::abs(left)) m_step = int16_t(left);
    MoveControls(m_step);
    EachControl(m_controls, [](GBaseControl* control) { control->Update(); });
    RenderDialog(m_dialog);
    if (BackgroundRow() == m_targetRow) Finished();
    return 1;
}

// Replaces the target set in Enter with the screen's bottom row and starts from where the controls
// are. At 600 high with the background at row 5, 595 pixels give step 60, and the tenth step is
// cut to 55.
void GDisappearStateMovingDown::InitMotion() {
    GInterface* root = RootOf(m_dialog);
    const int height = root && root->GetApplication() ? root->GetApplication()->Height() : kScreenHeight;
    const int distance = height - BackgroundRow();
    m_targetRow = int16_t(height);
    m_step = StepFor(distance, kStepCount);
    m_startOffset = 0;
}

// The music starts before the controls begin moving.
int GLocalMenuDisappearState::Enter() {
    if (GGameInterface* game = Root()) game->PlayMusic(GGameInterface::kMusicIntro, 1);
    return GDisappearStateMovingDown::Enter();
}

// --- Sliding panels ---

int GSlidingPanel::Height() const {
    // The panel's height is that of its "lblPanel" child's bounds.
    GBaseControl* panel = control ? control->FindChild("lblPanel") : nullptr;
    return panel && panel->GetAnimator() ? BoundsHeight(panel->GetAnimator()) : kDefaultPanelHeight;
}

// Keeps the column; the row is cut to int16_t.
void GSlidingPanel::Place() const {
    if (!control) return;
    GCAnimator* animator = control->GetAnimator();
    animator->SetPos(animator->GetPos().x, int16_t(current));
}

// Clamps at the target: current 580, target 600 and step 20 land on 600. A panel already there, or
// one without a control, reports no move.
bool GSlidingPanel::StepTowardsTarget(int step) {
    if (!control || current == target) return false;
    current = current < target ? (current + step > target ? target : current + step)
                               : (current - step < target ? target : current - step);
    Place();
    return true;
}

// Re-reads current from the control, so the slide out starts wherever the panel stands, even
// mid-slide-in; a top panel 100 high aims at row -100.
void GSlidingPanel::SetOffScreenTarget(bool top) {
    if (!control) return;
    target = top ? -Height() : kScreenHeight;
    current = RowOf(control);
    Place();
}

// After the first Enter only the slide in restarts and 1 is returned. The base Enter, which adds
// the button handlers, runs on the first Enter alone.
int GMovedPanelsNormalState::Enter() {
    if (m_panelsFound) {
        SetPanelMotion(1);
        return 1;
    }
    FindPanels(m_controls, m_top, m_bottom, m_center);
    SetPanelMotion(1);
    m_panelsFound = 1;
    return GDialogNormalStateEx::Enter();
}

void GMovedPanelsNormalState::SetPanelMotion(int direction) {
    m_direction = direction;
    if (direction == -1) {
        // Holds ordinary commands back until direction 0 turns the filter off, so commands posted
        // while leaving wait for the panels.
        if (GCommandInvoker* invoker = InvokerOf(m_dialog)) invoker->EnablePriorityFilter(GCommand::kHighPriority);
        AimOut(m_top, m_bottom, m_center);
    } else if (direction == 0) {
        if (GCommandInvoker* invoker = InvokerOf(m_dialog)) invoker->DisablePriorityFilter();
    } else if (direction == 1) {
        // Where the panels stand the first time is where they rest.
        const bool record = !m_restKnown;
        m_restKnown = 1;
        struct {
            GSlidingPanel& panel;
            int side;  // start above (-1) or below (+1) the rest row
        } panels[] = {{m_top, -1}, {m_bottom, 1}, {m_center, -1}};
        // Each panel is put one height off its rest row, top and centre above, bottom below. Rest
        // 200 and height 100 put the top panel at 100, heading for 200.
        for (auto& p : panels) {
            if (!p.panel.control) continue;
            if (record) p.panel.rest = RowOf(p.panel.control);
            p.panel.target = p.panel.rest;
            p.panel.current = p.panel.rest + p.side * p.panel.Height();
            p.panel.Place();
        }
    }
}

// Uses the same order and non-short-circuit pattern as StepPanelsOut; 1 means every panel has
// arrived.
int GMovedPanelsNormalState::StepIn() {
    bool moved = m_bottom.StepTowardsTarget(kBottomStepIn);
    moved = m_center.StepTowardsTarget(kCenterStepIn) || moved;
    moved = m_top.StepTowardsTarget(kTopStepIn) || moved;
    return moved ? 0 : 1;
}

int GMovedPanelsNormalState::StepOut() { return StepPanelsOut(m_top, m_bottom, m_center) ? 1 : 0; }

// Arrival stops the motion before OnPanelsIn runs, so a SetPanelMotion call made there is not
// undone. After sliding out, stopping releases the held commands. The framework's Update runs each
// frame either way.
int GMovedPanelsNormalState::Update() {
    if (m_direction == 1 && StepIn()) {
        SetPanelMotion(0);
        OnPanelsIn();
    } else if (m_direction == -1 && StepOut()) {
        SetPanelMotion(0);
    }
    return GDialogNormalState::Update();
}

// A second Enter with any panel already found leaves the slide out as it is.
int GMovedPanelsDisappearState::Enter() {
    if (m_top.control || m_bottom.control || m_center.control) return 1;
    FindPanels(m_controls, m_top, m_bottom, m_center);
    AimOut(m_top, m_bottom, m_center);
    RenderDialog(m_dialog);
    return 1;
}

// Controls are updated and painted each frame. Finished() follows the frame in which no panel
// moved, and Update returns 0 either way.
int GMovedPanelsDisappearState::Update() {
    const bool done = StepPanelsOut(m_top, m_bottom, m_center);
    EachControl(m_controls, [](GBaseControl* control) { control->Update(); });
    RenderDialog(m_dialog);
    if (done) Finished();
    return 0;
}

// --- Helpers ---

void SetLabelBitmap(GControlCollection* controls, const char* bitmapName, const char* controlName) {
    // Does nothing without the control, the root or its bitmap store; the picture index from
    // FindBitmap is passed on as found.
    GBaseControl* control = controls ? controls->FindControl(controlName) : nullptr;
    GInterface* root = controls ? controls->GetInterface() : nullptr;
    if (!control || !root || !root->GetBitmapStore()) return;
    const int index = root->GetBitmapStore()->FindBitmap(bitmapName);
    // Only a static label animator takes the picture; a control with another animator is left as
    // it was.
    if (auto* label = dynamic_cast<GStStaticLabelAnimator*>(control->GetAnimator())) {
        label->SetBitmap(root->GetBitmapStore(), int16_t(index), nullptr);
        // Setting a picture hides the label's sprite; a label shown keeps
        // showing, with the new picture.
        if (!control->IsHidden()) label->SetAnimState(kLabelShown);
    }
}

// Mirrors GScreenView::SetShown, with Disable in place of Hide.
void SetUsable(GBaseControl* control, bool usable) {
    if (!control) return;
    if (usable)
        control->Unfocus();
    else
        control->Disable();
}

void ShowControl(GControlCollection* controls, const char* controlName, int show) {
    // Any nonzero show counts as shown; a missing control does nothing.
    GScreenView::SetShown(controls ? controls->FindControl(controlName) : nullptr, show != 0);
}

// Does nothing unless "Background" has a background animator and the collection has a root; the
// image comes from the root's interface folder.
void SetBackgroundImage(GControlCollection* controls, int16_t number) {
    GBaseControl* control = controls ? controls->FindControl("Background") : nullptr;
    GInterface* root = controls ? controls->GetInterface() : nullptr;
    auto* background = control ? dynamic_cast<GStBackgroundAnimator*>(control->GetAnimator()) : nullptr;
    if (!background || !root) return;
    // Loading drops the image held before.
    background->LoadImage(number, root->GetInterfaceDir().CStr());
}

// newlyFocused is written before the collection is checked, so it must point somewhere even when
// controls is null.
GBaseControl* FollowPointer(GControlCollection* controls, int x, int y, bool* newlyFocused) {
    *newlyFocused = false;
    if (!controls) return nullptr;
    GBaseControl* focused = controls->GetFocusedControl();
    // The control focused before hears the move first, even when the pointer has left it.
    if (focused) focused->OnMouseMove(x, y);
    const int index = controls->IndexToFocusAt(x, y);
    // No control under the pointer clears the focus.
    if (index < 0) {
        controls->SetFocus(-1);
        return nullptr;
    }
    GBaseControl* hit = controls->At(index);
    // The hit control hears the move only when it is new, so a focused control still under the
    // pointer hears it once.
    if (hit != focused) {
        hit->OnMouseMove(x, y);
        controls->SetFocus(index);
        *newlyFocused = true;
    }
    return hit;
}
