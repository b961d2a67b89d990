/*
 * Runs a dialog made of a control collection, a set of state objects and listeners.
 * GControlCollection holds the controls (deleting them on Clear) and tracks the focused index, the
 * keyboard control, the default control and selection within groups. GDialog keeps one state
 * object per StateId, sends ticks and input to the current one, paints its sprites and passes
 * control clicks to the state and the listeners. GDialogBuilderNewDataset fills a dialog from an
 * XML file or a descrambled cfg file. It reads the dialog settings, then creates states,
 * listeners, user data and controls in file order, then attaches the controls and resolves the
 * default control by name.
 */
#include "gui/GDialog.h"

#include <cstring>
#include <memory>
#include <string>

#include "core/GCfg.h"
#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "core/GWinApplication.h"
#include "gui/GBaseControl.h"
#include "gui/GCAnimator.h"
#include "gui/GClassRegistry.h"
#include "gui/GDialogApplication.h"
#include "gui/GDialogState.h"
#include "gui/GInterface.h"

// --- GControlCollection ---

void GControlCollection::Clear() {
    // Every held control is deleted; GDialog's destructor calls this only when the collection owns
    // its controls.
    for (GBaseControl* control : m_controls) delete control;
    m_controls.Clear();
    delete m_userData;
    m_userData = nullptr;
    // They named controls that are gone.
    m_keyboard = nullptr;
    m_default = nullptr;
    m_focus = -1;
}

int GControlCollection::IndexOf(const GBaseControl* control) const {
    for (uint32_t i = 0; i < m_controls.Count(); ++i)
        if (m_controls[i] == control) return int(i);
    return -1;
}

void GControlCollection::SetUserData(GUserDataStorage* data) {
    // Passing the current pointer again keeps it; any other pointer, null included, deletes the
    // old storage.
    if (data != m_userData) delete m_userData;
    m_userData = data;
}

GBaseControl* GControlCollection::FindControl(const char* name) const {
    if (!name) return nullptr;
    const GString wanted(name);
    for (GBaseControl* control : m_controls) {
        if (!control) continue;
        // Each top-level control is matched by its own name before its children are searched, and
        // the first hit in collection order wins.
        if (control->GetName() == wanted) return control;
        if (control->IsContainer())
            if (GBaseControl* child = control->FindChild(name)) return child;
    }
    return nullptr;
}

GBaseControl* GControlCollection::FindTopLevelControl(const char* name) const {
    if (!name) return nullptr;
    const GString wanted(name);
    for (GBaseControl* control : m_controls)
        if (control && control->GetName() == wanted) return control;
    return nullptr;
}

int GControlCollection::IndexToFocusAt(int x, int y) const {
    // The search runs from the last control to the first, so the control added last wins where
    // controls overlap.
    for (int i = Count() - 1; i >= 0; --i) {
        const GBaseControl* control = At(i);
        if (control && control->HitTest(x, y) && control->IsUsable() && control->CanFocus()) return i;
    }
    return -1;
}

bool GControlCollection::Usable(const GBaseControl* control) {
    return control && control->IsUsable();
}

GBaseControl* GControlCollection::GetFocusedControl() const {
    if (m_focus < 0 || m_focus >= Count()) return nullptr;
    return m_controls[uint32_t(m_focus)];
}

// The old focused control (or, for a container, its focused leaf) returns to
// idle unless it holds the keyboard or cannot be used.
void GControlCollection::LoseFocus(GBaseControl* control) {
    if (!Usable(control)) return;
    GBaseControl* target = control;
    if (control->IsContainer()) {
        auto* container = dynamic_cast<GControlContainer*>(control);
        // A container that is not a GControlContainer gives no target, so nothing is unfocused.
        target = container ? container->GetFocusedLeaf() : nullptr;
    }
    if (target && target != m_keyboard && Usable(target)) target->Unfocus();
}

void GControlCollection::SetFocus(int index) {
    // An index past the end is ignored; any negative index clears the focus and is stored as -1.
    if (index >= Count()) return;
    if (index < 0) index = -1;
    // The old control loses focus only when the index changes; setting the same index calls Focus
    // on it again.
    if (index != m_focus && m_focus >= 0 && m_focus < Count()) LoseFocus(m_controls[uint32_t(m_focus)]);
    m_focus = index;
    if (index < 0) return;
    GBaseControl* control = m_controls[uint32_t(index)];
    if (Usable(control) && control->CanFocus()) control->Focus();
}

void GControlCollection::SetFocusControl(GBaseControl* control) {
    const int index = IndexOf(control);
    if (index >= 0) SetFocus(index);
}

void GControlCollection::MoveFocus(int forward, int fromStart) {
    const int count = Count();
    // With fromStart, the call does nothing once a control after the first holds focus, e.g.
    // m_focus 2.
    if (count == 0 || (fromStart && m_focus >= 1)) return;
    if (count == 1) {
        GBaseControl* only = m_controls[0];
        // A single control is focused unless it is hovered, and m_focus is left unchanged.
        if (only && !only->IsHover()) only->Focus();
        return;
    }
    int start = (m_focus >= 0 && m_focus < count) ? m_focus : 0;
    if (fromStart) start = 0;
    const int target = NextFocusIndex(m_controls.begin(), count, start, forward, 1);
    // No candidate (-1), or the one already focused, leaves both controls as they are.
    if (target < 0 || target == m_focus) return;
    // A control disabled or hidden since it took the focus stays as it is:
    // Unfocus would enable or show it again.
    GBaseControl* old = GetFocusedControl();
    if (old && Usable(old)) old->Unfocus();
    m_focus = target;
    m_controls[uint32_t(target)]->Focus();
}

void GControlCollection::SetKeyboardControl(GBaseControl* control) {
    // Replacing the keyboard control unfocuses the previous one; passing the same control keeps
    // it.
    if (m_keyboard && m_keyboard != control) m_keyboard->Unfocus();
    m_keyboard = control;
}

int GControlCollection::DeselectInGroup(int group) {
    // Group 0 is never searched. Only the first selected member is cleared, and its collection
    // index is returned.
    if (group == 0) return -1;
    for (uint32_t i = 0; i < m_controls.Count(); ++i) {
        GBaseControl* control = m_controls[i];
        if (control && control->GetGroup() == group && control->IsSelected()) {
            control->SetSelected(0);
            return int(i);
        }
    }
    return -1;
}

void GControlCollection::SelectInGroup(int group, int position) {
    int n = 0;
    for (GBaseControl* control : m_controls) {
        if (!control || control->GetGroup() != group) continue;
        // Position counts group members only. With members at collection indices 1, 4 and 6,
        // position 1 selects index 4 and deselects the other two.
        control->SetSelected(n == position ? 1 : 0);
        ++n;
    }
}

int GControlCollection::GetSelectedInGroup(int group) const {
    int n = 0;
    for (GBaseControl* control : m_controls) {
        if (!control || control->GetGroup() != group) continue;
        // Returns the position within the group, not the collection index that DeselectInGroup
        // returns.
        if (control->IsSelected()) return n;
        ++n;
    }
    return -1;
}

// --- GDialog ---

GDialog::GDialog() { ResetShade(); }

// The shade starts hidden, at the origin, without a bitmap.
void GDialog::ResetShade() {
    m_shade.visible = 0;
    m_shade.drawMode = 3;
    m_shade.alpha = 120;
    m_shade.frame = GFixed(-1);
    m_shade.x = GFixed(0);
    m_shade.y = GFixed(0);
}

GDialog::~GDialog() {
    // States are deleted before listeners, the same order Release uses.
    if (m_controls.OwnsControls()) m_controls.Clear();
    DeleteStates();
    DeleteListeners();
}

void GDialog::DeleteStates() {
    for (GDialogState*& state : m_states) {
        delete state;
        state = nullptr;
    }
    // m_current pointed into the deleted slots.
    m_current = nullptr;
}

int GDialog::Create(GInterface* root, const char* fileName) { return Open(root, fileName, false); }

int GDialog::CreateFromCfg(GInterface* root, const char* fileName) { return Open(root, fileName, true); }

int GDialog::Open(GInterface* root, const char* fileName, bool cfg) {
    m_controls.SetInterface(root);
    m_controls.SetFileName(GString(fileName ? fileName : ""));
    // The root's application and arrays are attached before CanLoad, so they stay set even when
    // this returns 0.
    if (root)
        Attach(root->GetApplication(), root->GetSpriteBitmaps(),
               root->GetClipArray(), root->GetRectArray());
    if (!CanLoad()) return 0;
    if (!cfg) return Load(root);
    m_blockBG = 0;
    ResetShade();
    m_builder.Context().Set(this, &GStateRegistry::Instance(), root ? root->GetListenerFactory() : nullptr,
                            root ? root->GetLog() : nullptr);
    const GString folder = root ? root->GetInterfaceDir() : GString();
    // A null root gives a null folder, which the builder reports as error 0.
    return m_builder.BuildDialogFromCfg(root ? folder.CStr() : nullptr);
}

GControlCollection* GDialog::CreateAndGetControls(GInterface* root, const char* fileName) {
    return Create(root, fileName) ? &m_controls : nullptr;
}

int GDialog::Load(GInterface* root) {
    m_blockBG = 0;
    ResetShade();
    if (!root) {
        m_builder.Context().Set(this, &GStateRegistry::Instance(), nullptr, nullptr);
        // With a null folder, BuildDialog reports error 0 and returns 0.
        return m_builder.BuildDialog(nullptr);
    }
    m_builder.Context().Set(this, &GStateRegistry::Instance(), root->GetListenerFactory(), root->GetLog());
    const GString folder = root->GetInterfaceDir();
    return m_builder.BuildDialog(folder.CStr());
}

void GDialog::Release() {
    // The dialog detaches from itself as the screen, and clearing m_attached lets a later
    // AttachControls add the sprites again.
    DetachControls(this);
    m_attached = 0;
    m_controls.Clear();
    DeleteStates();
    DeleteListeners();
    ReleaseHook();
}

void GDialog::SetState(GDialogState* state) {
    // A null state only logs; the current state stays, which is what AdvanceState gets from
    // kCanDelete.
    if (!state) {
        GInterface* root = GetInterface();
        if (root && root->GetLog())
            root->GetLog()->Error("Setting uninitialized dialog state! (dialog %s)", m_controls.GetFileName().CStr());
        return;
    }
    // The old state's Exit receives the new state's id, or kStateNone if the new state fills no
    // slot, before the new state's Enter runs.
    if (m_current) m_current->Exit(GetStateIdOf(state));
    m_current = state;
    state->Enter();
}

int GDialog::GetStateIdOf(const GDialogState* state) const {
    if (!state) return kStateNone;
    for (int id = kAppear; id <= kInvisible; ++id)
        if (m_states[id] == state) return id;
    return kStateNone;
}

int GDialog::AdvanceState() {
    // Appear leads to Normal, Normal to Disappear and Disappear to CanDelete; Wait and Invisible
    // go back to Normal. The result is always 1.
    switch (GetStateId()) {
        case kAppear: SetState(m_states[kNormal]); break;
        case kNormal: SetState(m_states[kDisappear]); break;
        case kDisappear: SetState(m_states[kCanDelete]); break;
        case kCanDelete: SetState(nullptr); break;
        case kWait:
        case kInvisible: SetState(m_states[kNormal]); break;
        default: break;
    }
    return 1;
}

// With no current state, every handler returns 0.
int GDialog::Tick() { return m_current ? m_current->Update() : 0; }
int GDialog::OnKeyDown(int key) { return m_current ? m_current->OnKeyDown(key) : 0; }
int GDialog::OnKeyUp(int key) { return m_current ? m_current->OnKeyUp(key) : 0; }
int GDialog::OnChar(int ch) { return m_current ? m_current->OnChar(ch) : 0; }
int GDialog::OnLButtonDown(int x, int y) { return m_current ? m_current->OnLButtonDown(x, y) : 0; }
int GDialog::OnLButtonDblClk(int x, int y) { return m_current ? m_current->OnLButtonDblClk(x, y) : 0; }
int GDialog::OnLButtonUp(int x, int y) { return m_current ? m_current->OnLButtonUp(x, y) : 0; }
int GDialog::OnMouseMove(int x, int y) { return m_current ? m_current->OnMouseMove(x, y) : 0; }
int GDialog::ReservedB(int x, int y) { return m_current ? m_current->OnPointerMove(x, y) : 0; }
int GDialog::OnRButtonDown(int x, int y) { return m_current ? m_current->OnRButtonDown(x, y) : 0; }
int GDialog::OnMouseWheel(int x, int y, int delta) {
    // What lies under the pointer scrolls first (a page taller than its
    // view); the state has the wheel otherwise. The wheel's own point is on
    // the desktop: the pointer's place in the window comes from the window.
    GInterface* root = GetInterface();
    GDialogApplication* application = root ? root->GetApplication() : nullptr;
    if (application && IsNormal()) {
        int16_t px = 0, py = 0;
        application->GetMousePos(px, py);
        // Only in the normal state, and from the last control to the first, so the control added
        // last gets the wheel first.
        for (int i = m_controls.Count(); i-- > 0;) {
            GBaseControl* control = m_controls.At(i);
            if (control && control->IsUsable() && control->HitTest(px, py) && control->OnMouseWheel(px, py, delta))
                return 1;
        }
    }
    return m_current ? m_current->OnMouseWheel(x, y, delta) : 0;
}

void GDialog::RequestRepaint(GDialog* closed) {
    GInterface* root = GetInterface();
    // Only a non-null closed dialog triggers it, and the dialog queued is this one.
    if (closed && root && root->GetApplication()) root->GetApplication()->QueueRepaint(this);
}

int GDialog::AttachControls() {
    // Returns 0 when already attached, so the shade and animators are never added twice.
    if (m_attached) return 0;
    AddSprite(&m_shade);
    for (int i = 0; i < m_controls.Count(); ++i) {
        GBaseControl* control = m_controls.At(i);
        if (control && control->GetAnimator()) control->GetAnimator()->AddToScreen(this);
    }
    m_attached = 1;
    return 1;
}

void GDialog::DetachControls(GScreen* screen) {
    if (!screen) return;
    // The shade is removed only when a clip array exists.
    if (GetClipArray()) screen->RemoveSprite(&m_shade);
    for (int i = 0; i < m_controls.Count(); ++i) {
        GBaseControl* control = m_controls.At(i);
        if (control && control->GetAnimator()) control->GetAnimator()->RemoveFromScreen(screen);
    }
}

void GDialog::Repaint() {
    GInterface* root = GetInterface();
    GDialogApplication* application = root ? root->GetApplication() : nullptr;
    if (!application || !Target()) return;
    RedrawAll(0);
    GRect screen;
    application->Present(application->GetScreenRect(screen));
}

void GDialog::RepaintDirty(int force) {
    GInterface* root = GetInterface();
    GDialogApplication* application = root ? root->GetApplication() : nullptr;
    if (!application || !Target()) return;
    GRect screen;
    application->GetScreenRect(screen);
    GRect rect = screen;
    // A nonzero RenderFrame result presents the rectangle it left in rect; otherwise the whole
    // screen is presented only when force is set.
    if (RenderFrame(rect, 0, 0))
        application->Present(rect);
    else if (force)
        application->Present(screen);
}

int GDialog::OnControlCommand(GBaseControl* control) {
    if (!control) return 1;
    const GString commands = control->GetOnClickCommand();
    GInterface* root = GetInterface();
    // A click text that is an id is a value for the screen, not commands.
    if (!commands.IsEmpty() && ClickTextId(commands) < 0 && root) root->PostCommandList(commands.CStr());
    // The command list is posted first, then the state is told, then the listeners; the result is
    // always 1.
    if (m_current) m_current->OnControlCommand(control);
    m_listeners.OnControlCommand(this, &m_controls, control, nullptr);
    return 1;
}

int GDialog::OnControlEvent(GBaseControl* control) {
    m_listeners.OnControlEvent(this, &m_controls, control, nullptr);
    return 1;
}

int GDialog::NotifyListeners(int a, int b) {
    // Returns 1 whenever at least one listener exists, whether or not one handled the event; the
    // first listener returning nonzero stops the loop.
    int asked = 0;
    for (int i = 0; i < m_listeners.Count(); ++i) {
        GListener* listener = m_listeners.At(i);
        asked = 1;
        if (listener->OnDialogEvent(this, &m_controls, a, b)) break;
    }
    return asked;
}

int GDialog::SaveXml(GXmlNode* element) {
    if (!element) return 0;
    element->SetAttrString("Name", m_name);
    element->SetAttrInt("BlockBG", m_controls.GetBlockBG());
    const GBaseControl* def = m_controls.GetDefaultControl();
    element->SetAttrString("DefaultControlName", def ? def->GetName() : GString());
    element->SetAttrString("EscCommand", m_controls.GetEscCommand());
    element->SetAttrString("OkCommand", m_controls.GetOkCommand());
    // Only these three of the six states are written; an empty slot is written as an empty string.
    const StateId saved[] = {kAppear, kDisappear, kNormal};
    const char* keys[] = {"StateAppear", "StateDisappear", "StateNormal"};
    for (int i = 0; i < 3; ++i) {
        const GDialogState* state = m_states[saved[i]];
        const GCString id = state ? state->GetClassId() : GCString("");
        element->SetAttrString(keys[i], GString(id.CStr() ? id.CStr() : ""));
    }
    return 1;
}

// --- The builder ---

void GDialogBuilderContext::Set(GDialog* d, GStateRegistry* s, GListenerFactory* l, GHtmlLog* g) {
    dialog = d;
    states = s;
    listeners = l;
    log = g;
}

namespace {
// Indexed by the code passed to ReportError, 0 through 10.
const char* const kBuildErrors[] = {
    "unsuccess creating dialog: class not initialized",
    "unsuccess creating dialog: config file cannot be founded",
    "unsuccess creating dialog: config file cannot be loaded",
    "unsuccess creating dialog: empty config file name",
    "unsuccess creating dialog: undeclared class for appear state handler",
    "unsuccess creating dialog: undeclared class for invisible state handler",
    "unsuccess creating dialog: undeclared class for can delete state handler",
    "unsuccess creating dialog: undeclared class for wait state handler",
    "unsuccess creating dialog: undeclared class for disappear state handler",
    "unsuccess creating dialog: undeclared class for normal state handler",
    "state factory uninitialized",
};

// One state slot: its attribute, its standard class and its error code.
struct StateSlot {
    GDialog::StateId id;
    const char* attribute;
    const char* standard;
    int16_t error;
};
// Each error value indexes kBuildErrors; for example, a failed appear state reports code 4.
const StateSlot kStateSlots[] = {
    {GDialog::kAppear, "StateAppear", GDialogStandardAppear::kClassId, 4},
    {GDialog::kNormal, "StateNormal", GDialogNormalState::kClassId, 9},
    {GDialog::kDisappear, "StateDisappear", GDialogStandardDisappear::kClassId, 8},
    {GDialog::kWait, "StateWait", GDialogStandardWait::kClassId, 7},
    {GDialog::kCanDelete, "StateCanDelete", GDialogStandardCanDelete::kClassId, 6},
    {GDialog::kInvisible, "StateInvisible", GDialogStandardInvisible::kClassId, 5},
};

bool PlacedAwayFromOrigin(const GBaseControl* control) {
    const GCAnimator* animator = control->GetAnimator();
    if (!animator) return false;
    const GPoint p = animator->GetPos();
    // Only a positive coordinate counts; (0,0) and negative positions give false.
    return p.x > 0 || p.y > 0;
}
}  // namespace

void GDialogBuilderContext::ReportError(int16_t code) {
    if (!log) return;
    // A code outside 0 to 10 is logged with the generic text.
    const char* text = code >= 0 && code <= 10 ? kBuildErrors[code] : "Undeclared error";
    if (dialog)
        log->Error("%s (dialog %s)", text, dialog->GetConfigFileName().CStr());
    else
        log->Error("%s (dialog unknown)", text);
}

namespace {
// Adds a control the builder made (none: nothing) as the position-th of the
// file. A background placed away from the corner, or such a static label
// as the first control, means the dialog does not cover the screen: its
// BlockBG flag is set, unless the file set the collection's.
void AddBuiltControl(GDialog* dialog, GBaseControl* control, int position) {
    if (!control) return;
    GControlCollection* controls = dialog->GetControlCollection();
    controls->AddControl(control);
    if (controls->GetBlockBG() != 0) return;
    const GCString classId = control->GetClassId();
    const char* id = classId.CStr() ? classId.CStr() : "";
    if (std::strcmp(id, "GBackground") == 0) {
        if (PlacedAwayFromOrigin(control)) dialog->SetBlockBG(1);
    } else if (position == 0 && std::strcmp(id, "GStaticLabel") == 0 && PlacedAwayFromOrigin(control)) {
        dialog->SetBlockBG(1);
    }
}
}  // namespace

int GDialogBuilderNewDataset::BuildDialog(const char* folder) {
    GDialog* dialog = m_context.dialog;
    // A null folder, no dialog or an empty file name are all reported as code 0.
    if (!folder || !dialog || dialog->GetConfigFileName().IsEmpty()) {
        m_context.ReportError(0);
        return 0;
    }
    // The folder and file name are joined with no separator added, so the folder has to end with
    // one.
    const std::string path = std::string(folder) + dialog->GetConfigFileName().CStr();
    GXmlDocument* document = dialog->GetXmlDocument();
    if (!document->Load(path.c_str(), ScramblerKeys::kDialogXml)) {
        m_context.ReportError(2);
        return 0;
    }
    GXmlNode* root = document->GetFirstChild("Dialog");
    if (!root) {
        // A missing Dialog node raises an alert and is not logged.
        ShowAlert("GDialogBuilderNewDataset::BuildDialog\nDialog Node not found!");
        return 0;
    }

    GControlCollection* controls = dialog->GetControlCollection();
    dialog->SetDialogName(root->GetAttrString("Name", ""));
    controls->SetBlockBG(root->GetAttrInt("BlockBG", 0));
    const GString defaultName = root->GetAttrString("DefaultControlName", "");
    // The default control is cleared now and set only once the controls exist, because FindControl
    // needs them.
    if (defaultName.IsEmpty()) controls->SetDefaultControl(nullptr);
    controls->SetEscCommand(root->GetAttrString("EscCommand", ""));
    controls->SetOkCommand(root->GetAttrString("OkCommand", ""));

    // A state failure aborts the build; the listener result is ignored.
    if (!CreateStates(root)) return 0;
    CreateListeners(root);

    if (GXmlNode* userData = root->GetFirstChild("UserData"))
        if (GUserDataStorage* storage = GClassRegistry::Instance().CreateUserDataStorage(userData))
            controls->SetUserData(storage);

    // Reset here so that only AddBuiltControl decides the dialog's flag.
    dialog->SetBlockBG(0);
    // Every "Control" child is read, in document order, whatever stands
    // between them; the position counts elements, made or not.
    int position = 0;
    for (GXmlNode* element = root->GetFirstChild(); element; element = root->GetNextChild(element)) {
        if (element->GetName() != "Control") continue;
        const int counted = position++;
        AddBuiltControl(dialog, GClassRegistry::Instance().CreateControl(element, dialog), counted);
    }

    // Attached after the last control is added, so every animator reaches the screen.
    dialog->AttachControls();
    if (!defaultName.IsEmpty()) controls->SetDefaultControl(controls->FindControl(defaultName.CStr()));
    return 1;
}

int GDialogBuilderNewDataset::BuildDialogFromCfg(const char* folder) {
    GDialog* dialog = m_context.dialog;
    if (!folder || !dialog) {
        m_context.ReportError(0);
        return 0;
    }
    if (dialog->GetConfigFileName().IsEmpty()) {
        m_context.ReportError(3);
        return 0;
    }
    const std::string path = std::string(folder) + dialog->GetConfigFileName().CStr();
    size_t size = 0;
    // The buffer is freed with delete[] on every return path.
    std::unique_ptr<char[]> text(ReadWholeFile(path.c_str(), &size));
    if (!text) {
        m_context.ReportError(1);
        return 0;
    }
    // The buffer is descrambled in place over its full size before parsing.
    DescrambleData(text.get(), nullptr, uint32_t(size), ScramblerKeys::kCfgDialog);
    GCfgNode cfg;
    if (!cfg.ParseBuffer(text.get(), uint32_t(size))) {
        m_context.ReportError(2);
        return 0;
    }

    GControlCollection* controls = dialog->GetControlCollection();
    // Unlike the XML path, the name, Esc and OK commands are set only when present and non-empty;
    // otherwise earlier values stay.
    if (cfg.HasParam("Dialog.Name")) dialog->SetDialogName(GString(cfg.Get("Dialog.Name", "").CStr()));
    controls->SetBlockBG(cfg.GetI("Dialog.BlockBG", 0));
    const GCString defaultName = cfg.Get("Dialog.DefaultControlName", "");
    if (defaultName.IsEmpty()) controls->SetDefaultControl(nullptr);
    const GCString esc = cfg.Get("Dialog.EscCommand", "");
    if (!esc.IsEmpty()) controls->SetEscCommand(GString(esc.CStr()));
    const GCString ok = cfg.Get("Dialog.OkCommand", "");
    if (!ok.IsEmpty()) controls->SetOkCommand(GString(ok.CStr()));

    if (!CreateStatesFromCfg(cfg)) return 0;
    CreateListenersFromCfg(cfg);
    const GCfgObjectList userData = cfg.FindObject("Dialog.UserData");
    if (userData != cfg.ObjectsEnd())
        if (GUserDataStorage* storage = GClassRegistry::Instance().CreateUserDataStorageFromCfg(userData))
            controls->SetUserData(storage);

    dialog->SetBlockBG(0);
    // "Dialog.control0", "Dialog.control1", ... up to the first missing number.
    for (int i = 0;; ++i) {
        const GCfgObjectList object = cfg.FindObject(("Dialog.control" + std::to_string(i)).c_str());
        // With control0, control1 and control3, only the first two are read.
        if (object == cfg.ObjectsEnd() || object.Count() == 0) break;
        AddBuiltControl(dialog, GClassRegistry::Instance().CreateControlFromCfg(&object.Node(0), dialog), i);
    }
    dialog->AttachControls();
    if (!defaultName.IsEmpty())
        if (GBaseControl* control = controls->FindControl(defaultName.CStr())) controls->SetDefaultControl(control);
    return 1;
}

int GDialogBuilderNewDataset::CreateStatesFromCfg(const GCfgNode& cfg) {
    GStateRegistry* registry = m_context.states;
    GDialog* dialog = m_context.dialog;
    if (!registry) {
        m_context.ReportError(10);
        return 0;
    }
    GControlCollection* controls = dialog->GetControlCollection();
    for (const StateSlot& slot : kStateSlots) {
        const std::string key = std::string("Dialog.") + slot.attribute;
        GDialogState* state = nullptr;
        // A named class that fails aborts the build with its error; the XML path logs the error
        // and falls back to the standard class instead.
        if (cfg.HasParam(key.c_str())) {
            state = registry->Create(cfg.Get(key.c_str(), "").CStr(), dialog, controls);
            if (!state) {
                m_context.ReportError(slot.error);
                return 0;
            }
        } else {
            // This result is not checked, so the slot can hold null.
            state = registry->Create(slot.standard, dialog, controls);
        }
        dialog->SetStateObject(slot.id, state);
    }
    return 1;
}

int GDialogBuilderNewDataset::CreateListenersFromCfg(const GCfgNode& cfg) {
    // Returns 0 when there is no Listeners object, before the factory is checked.
    if (!cfg.HasObject("Dialog.Listeners")) return 0;
    if (!m_context.listeners) {
        m_context.ReportError(0);
        return 0;
    }
    for (int n = 0;; ++n) {
        const std::string key = "Dialog.Listeners.listener" + std::to_string(n);
        // Numbering stops at the first missing key; a listener that cannot be created is logged
        // and skipped.
        if (!cfg.HasParam(key.c_str())) break;
        const GCString classId = cfg.Get(key.c_str(), "");
        GListener* listener = m_context.listeners->CreateListener(classId.CStr());
        if (!listener) {
            if (m_context.log) m_context.log->Error("Error creating listener: %s", classId.CStr());
            continue;
        }
        m_context.dialog->AddListener(listener);
    }
    return 1;
}

int GDialogBuilderNewDataset::CreateStates(GXmlNode* root) {
    GStateRegistry* registry = m_context.states;
    GDialog* dialog = m_context.dialog;
    if (!registry) {
        m_context.ReportError(10);
        return 0;
    }
    GControlCollection* controls = dialog->GetControlCollection();
    for (const StateSlot& slot : kStateSlots) {
        const GString classId = root->GetAttrString(slot.attribute, "");
        GDialogState* state = nullptr;
        if (!classId.IsEmpty()) {
            state = registry->Create(classId.CStr(), dialog, controls);
            if (!state) m_context.ReportError(slot.error);
        }
        if (!state) state = registry->Create(slot.standard, dialog, controls);
        dialog->SetStateObject(slot.id, state);
    }
    return 1;
}

int GDialogBuilderNewDataset::CreateListeners(GXmlNode* root) {
    // The factory is checked first, so a missing factory reports code 0 even when the file has no
    // Listeners node.
    if (!m_context.listeners) {
        m_context.ReportError(0);
        return 0;
    }
    GXmlNode* listeners = root->GetFirstChild("Listeners");
    if (!listeners) return 0;
    for (GXmlNode* element = listeners->GetFirstChild(); element; element = listeners->GetNextChild(element)) {
        if (element->GetName() != "Listener") continue;
        const GString classId = element->GetAttrString("Class", "");
        // Listener elements without a Class attribute are skipped without a log entry.
        if (classId.IsEmpty()) continue;
        GListener* listener = m_context.listeners->CreateListener(classId.CStr());
        if (!listener) {
            if (m_context.log) m_context.log->Error("Error creating listener: %s", classId.CStr());
            continue;
        }
        m_context.dialog->AddListener(listener);
    }
    return 1;
}
