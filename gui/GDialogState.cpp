/*
 * Implements the dialog states. Each state object works on one dialog and its control collection,
 * and the dialog hands it input and ticks. The standard Appear and Disappear states start the
 * controls' animations and then finish at once through Finished, so the dialog moves straight on
 * to its next state; CanDelete and Invisible only hide the controls. The Normal state holds the
 * interactive rules: focus follows the pointer, a left press picks the focused and keyboard
 * controls, a left release settles radio groups, and keys go to the keyboard control. In Normal,
 * copy, cut and paste go through the root's clipboard buffer, and Enter or Escape post the
 * collection's command lists.
 */
#include "gui/GDialogState.h"

#include <new>

#include "core/GKeyCodes.h"
#include "core/GWinApplication.h"
#include "gui/GBaseControl.h"
#include "gui/GClassRegistry.h"
#include "gui/GCommand.h"
#include "gui/GDialog.h"
#include "gui/GDialogApplication.h"
#include "gui/GInterface.h"

// A null collection does nothing, and null entries are skipped.
template <class F>
void GDialogState::ForEachControl(F&& f) {
    if (!m_controls) return;
    for (int i = 0; i < m_controls->Count(); ++i)
        if (GBaseControl* control = m_controls->At(i)) f(control);
}

// Without a dialog it returns 1 and nothing advances. The command invoker's priority filter is
// turned off before the dialog moves on.
int GDialogState::Finished() {
    if (!m_dialog) return 1;
    GInterface* root = m_dialog->GetInterface();
    if (root && root->GetCommandInvoker()) root->GetCommandInvoker()->DisablePriorityFilter();
    m_dialog->AdvanceState();
    return 1;
}

// Starts each control's appear and then leaves at once for the dialog's fixed successor state,
// within this same call.
int GDialogStandardAppear::Enter() {
    ForEachControl([](GBaseControl* c) { c->StartAppear(); });
    Finished();
    return 0;
}

int GDialogStandardDisappear::Enter() {
    ForEachControl([](GBaseControl* c) { c->StartDisappear(); });
    Finished();
    return 0;
}

// Hides the controls and stays in this state; nothing advances from here.
int GDialogStandardCanDelete::Enter() {
    ForEachControl([](GBaseControl* c) { c->Hide(); });
    return 0;
}

int GDialogStandardInvisible::Enter() {
    ForEachControl([](GBaseControl* c) { c->Hide(); });
    return 0;
}

// --- GDialogNormalState ---

namespace {
bool TakesPointer(const GBaseControl* c, int x, int y) {
    return c->HitTest(x, y) && c->IsUsable() && c->CanFocus();
}
}  // namespace

// Every control loses the focus first; only a default control found in this collection gets it
// back.
int GDialogNormalState::Enter() {
    ForEachControl([](GBaseControl* c) { c->Unfocus(); });
    if (!m_controls) return 1;
    GBaseControl* def = m_controls->GetDefaultControl();
    const int index = m_controls->IndexOf(def);
    if (def && index >= 0) {
        // Every control was just unfocused: the index is taken as it stands
        // and the default control gets the focus once.
        m_controls->SetFocusIndex(index);
        def->Focus();
        // A container never becomes the keyboard control here; only a plain control that wants
        // keys does.
        if (!def->IsContainer() && def->WantsKeyboard()) m_controls->SetKeyboardControl(def);
    }
    return 1;
}

int GDialogNormalState::Update() {
    ForEachControl([](GBaseControl* c) { c->Update(); });
    // The changed parts of the frame, once the dialog is on the screen.
    if (m_dialog && m_dialog->GetClipArray()) m_dialog->RepaintDirty(0);
    return 1;
}

int GDialogNormalState::OnLButtonDown(int x, int y) {
    if (!m_controls || !m_dialog) return 0;
    const int i = m_controls->IndexToFocusAt(x, y);
    // A press on no focusable control clears the keyboard control and reports 0; the focus stays
    // as it was.
    if (i < 0) {
        m_controls->SetKeyboardControl(nullptr);
        return 0;
    }
    GBaseControl* control = m_controls->At(i);
    // The control gets the press first, then the focus, then its pressed state.
    control->OnLButtonDown(x, y);
    m_controls->SetFocus(i);
    control->Press();
    if (control->WantsKeyboard()) {
        GBaseControl* keyboard = control;
        // For a container, the keyboard goes to its child at the point. A container that is not a
        // GControlContainer, or one with no child there, leaves no keyboard control.
        if (control->IsContainer()) {
            auto* container = dynamic_cast<GControlContainer*>(control);
            keyboard = container ? container->FindControlAt(x, y) : nullptr;
        }
        m_controls->SetKeyboardControl(keyboard);
    } else {
        m_controls->SetKeyboardControl(nullptr);
    }
    return 1;
}

int GDialogNormalState::OnLButtonUp(int x, int y) {
    if (!m_controls) return 0;
    GBaseControl* focused = m_controls->GetFocusedControl();
    if (focused) focused->OnLButtonUp(x, y);
    // The focused control's radio group and its selected position are read before the group is
    // cleared, so the release can restore them; group 0 means no group.
    const int group = focused ? focused->GetGroup() : 0;
    const int selected = m_controls->GetSelectedInGroup(group);
    if (group > 0) m_controls->DeselectInGroup(group);

    // Every control at the point that takes the pointer gets the release, topmost first; the
    // focused control may get it a second time here.
    for (int i = m_controls->Count() - 1; i >= 0; --i) {
        GBaseControl* control = m_controls->At(i);
        if (!control || !TakesPointer(control, x, y)) continue;
        control->OnLButtonUp(x, y);
        if (i == m_controls->GetFocusIndex())
            control->Focus();
        else
            m_controls->SetFocus(i);
    }
    // For controls left pressed, the focused one keeps its focus. Any other non-container loses
    // the focus when a different control holds the keyboard.
    for (int i = 0; i < m_controls->Count(); ++i) {
        GBaseControl* control = m_controls->At(i);
        if (!control || !control->IsStatePressed()) continue;
        if (i == m_controls->GetFocusIndex()) {
            control->Focus();
        } else {
            GBaseControl* keyboard = m_controls->GetKeyboardControl();
            if (!control->IsContainer() && keyboard && keyboard != control) control->Unfocus();
        }
    }
    // If the release selected nothing in the group, the old position returns: with position 2
    // selected and the release outside the group, the group is cleared and position 2 is selected
    // again.
    if (group > 0 && m_controls->GetSelectedInGroup(group) < 0) m_controls->SelectInGroup(group, selected);
    return 0;
}

int GDialogNormalState::OnLButtonDblClk(int x, int y) {
    GBaseControl* focused = m_controls ? m_controls->GetFocusedControl() : nullptr;
    // Only a focused control that accepts double clicks takes them; it gets a release and then a
    // press.
    if (!focused || !focused->GetDblClick()) return 0;
    focused->OnLButtonUp(x, y);
    focused->OnLButtonDown(x, y);
    return 1;
}

int GDialogNormalState::OnRButtonDown(int x, int y) {
    if (!m_controls) return 0;
    // Searched in list order, so the control lowest in z-order at the point gets the right press,
    // unlike the left release, which goes topmost first.
    for (int i = 0; i < m_controls->Count(); ++i) {
        GBaseControl* control = m_controls->At(i);
        if (control && TakesPointer(control, x, y)) {
            control->OnRButtonDown(x, y);
            return 1;
        }
    }
    return 0;
}

int GDialogNormalState::OnPointerMove(int x, int y) {
    if (!m_controls) return 1;
    GBaseControl* focused = m_controls->GetFocusedControl();
    if (focused) {
        focused->OnMouseMove(x, y);
        // While a container has a pressed child, the focus stays with it.
        if (focused->IsContainer()) {
            auto* container = dynamic_cast<GControlContainer*>(focused);
            if (container && container->HasPressedChild()) return 1;
        }
    }
    const int i = m_controls->IndexToFocusAt(x, y);
    if (i < 0) {
        m_controls->SetFocus(-1);
        return 1;
    }
    GBaseControl* control = m_controls->At(i);
    control->OnMouseMove(x, y);
    // Focus moves only to a different control; the focused control can get the move twice.
    if (control != focused) m_controls->SetFocus(i);
    return 1;
}

int GDialogNormalState::OnKeyDown(int key) {
    if (!m_controls) return 1;
    const int code = VirtualKeyToKeyCode(key);
    GBaseControl* focused = m_controls->GetFocusedControl();
    GInterface* root = m_controls->GetInterface();
    GDialogApplication* application = root ? root->GetApplication() : nullptr;
    // Clipboard keys need a usable focused control, a root and an application.
    if (focused && focused->IsUsable() && root && application) {
        char* buffer = root->GetClipboardBuffer();
        const int capacity = root->GetClipboardSize();
        if (code == kKeyCodeCopy) {
            // A failed copy returns 0 and the key never reaches the keyboard control, whereas a
            // failed cut falls through to it.
            if (!focused->CopyToClipboard(buffer, capacity)) return 0;
            application->WriteClipboard();
            return 1;
        }
        if (code == kKeyCodePaste) {
            const int length = application->ReadClipboard();
            return focused->PasteFromClipboard(buffer, length) ? 1 : 0;
        }
        if (code == kKeyCodeCut && focused->CutToClipboard(buffer, capacity)) {
            application->WriteClipboard();
            return 1;
        }
    }
    // Any other key goes to the keyboard control when that control is usable, and the result is 1
    // either way.
    GBaseControl* keyboard = m_controls->GetKeyboardControl();
    if (keyboard && keyboard->IsUsable()) keyboard->OnKeyDown(key);
    return 1;
}

int GDialogNormalState::OnChar(int ch) {
    GBaseControl* keyboard = m_controls ? m_controls->GetKeyboardControl() : nullptr;
    if (keyboard && keyboard->IsUsable()) keyboard->OnChar(ch);
    return 1;
}

int GDialogNormalState::OnKeyUp(int key) {
    if (!m_controls) return 1;
    GBaseControl* keyboard = m_controls->GetKeyboardControl();
    if (keyboard && keyboard->IsUsable()) keyboard->OnKeyUp(key);
    const int code = VirtualKeyToKeyCode(key);
    // After the keyboard control has the release, Enter posts the OK list and Escape the Esc list;
    // an empty list or a missing root gives 0.
    if (code != kKeyEnter && code != kKeyEscape) return 1;
    const GString& list = code == kKeyEnter ? m_controls->GetOkCommand() : m_controls->GetEscCommand();
    GInterface* root = m_controls->GetInterface();
    if (list.IsEmpty() || !root) return 0;
    root->PostCommandList(list.CStr());
    return 1;
}

// --- Registrations ---

void RegisterFrameworkClasses() {
    // Registers the six standard state classes with the shared state registry, which the dialog
    // builder's context holds for making the states a dialog file names.
    GStateRegistry& states = GStateRegistry::Instance();
    states.Register<GDialogStandardAppear>();
    states.Register<GDialogNormalState>();
    states.Register<GDialogStandardDisappear>();
    states.Register<GDialogStandardWait>();
    states.Register<GDialogStandardCanDelete>();
    states.Register<GDialogStandardInvisible>();
}
