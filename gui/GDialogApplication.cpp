/*
 * Keeps the stack of open dialogs and routes the shell's frame updates and input to them. Each
 * frame, OnUpdate removes dialogs that reached CanDelete and picks a new top. It then runs the GUI
 * root's command queue, closes the application when the stack stays empty, performs queued
 * repaints and ticks the top dialog. Input goes first to the interface editor overlay when one is
 * set, then to the top dialog. RemoveDialogAt deletes a dialog in a fixed order: it hands the top
 * to the dialog below, wakes a waiting one, asks it to repaint what was uncovered and drops the
 * deleted dialog's repaint entries.
 */
#include "gui/GDialogApplication.h"

#include "core/GFiles.h"
#include "core/GMappedFileGuard.h"
#include "gui/GCommand.h"
#include "gui/GDialog.h"
#include "gui/GInterface.h"
#include "platform/GExitCodes.h"

GDialogApplication::GDialogApplication() = default;

// The editor goes first, since it may be attached to one of the dialogs deleted below. The repaint
// list only borrows dialogs and is emptied before they are deleted; the root is owned and deleted
// last.
GDialogApplication::~GDialogApplication() {
    m_editor.reset();
    m_repaints.Clear();
    for (GDialog* dialog : m_stack) delete dialog;
    m_stack.Clear();
    m_top = nullptr;
    delete m_root;
    m_root = nullptr;
}

void GDialogApplication::SetInterfaceEditor(GDialogOverlay* editor) { m_editor.reset(editor); }

// Calls the editor's handler through the member pointer only while the editor exists and is
// active; otherwise the caller passes the event to the top dialog.
bool GDialogApplication::ToEditor(int (GDialogOverlay::*handler)(int, int), int x, int y) {
    return m_editor && m_editor->Active() && (m_editor.get()->*handler)(x, y);
}

int GDialogApplication::SetInterface(GInterface* root) {
    // The shell's initialisation runs before the root is stored; from here on the root is owned
    // and deleted with the application.
    GWinApplication::OnInit();
    m_root = root;
    return 1;
}

// Walking down keeps the indices still to visit valid, as a removal only shifts the dialogs above
// it. kept is the index the highest survivor had when seen, and removals below can push it past
// the end: with [A(CanDelete), B, C], kept is 2 but the stack ends as [B, C], so callers clamp it.
bool GDialogApplication::SweepCanDelete(int& kept) {
    bool removed = false;
    kept = -1;
    for (int i = GetDialogCount() - 1; i >= 0; --i) {
        if (m_stack[uint32_t(i)]->IsCanDelete()) {
            RemoveDialogAt(int16_t(i));
            removed = true;
        } else if (kept < 0) {
            kept = i;
        }
    }
    return removed;
}

void GDialogApplication::OnUpdate(int elapsed) {
    (void)elapsed;
    // A file cut short under one of its mappings since the last frame: the
    // log and (the first time) an alert say so; its lost bytes show blank.
    GMappedFileGuard::Report();
    bool removed = false;
    if (m_top) {
        int kept = -1;
        removed = SweepCanDelete(kept);
        // The highest survivor always ends at the stack's end, which the clamp yields. A top that
        // was waiting enters Appear again.
        if (removed && GetDialogCount() > 0) {
            if (kept < 0 || kept >= GetDialogCount()) kept = GetDialogCount() - 1;
            m_top = m_stack[uint32_t(kept)];
            if (m_top->IsWait()) m_top->SetAppear();
        }
        if (removed && GetDialogCount() == 0) m_emptied = 1;
    }
    // The queue runs with an empty stack as well: the command that shows
    // the first dialog, or the next one, may be waiting in it.
    GCommandInvoker* invoker = m_root ? m_root->GetCommandInvoker() : nullptr;
    if (invoker) invoker->ExecuteQueued(-1);
    // However the last dialog left (closed, or disappeared and swept), an
    // empty stack ends the application once no queued command is left that
    // could show another dialog.
    if (m_emptied && GetDialogCount() > 0) m_emptied = 0;
    // A failed dialog takes precedence over a plain close: m_emptied is cleared so the block below
    // does not close a second time, and the name is cleared so the alert shows once.
    if (!m_failedDialog.IsEmpty() && GetDialogCount() == 0 && (!invoker || invoker->QueueCount() == 0)) {
        GString text("Cannot show the dialog ");
        text += m_failedDialog;
        text += "! Please reinstall.";
        m_failedDialog = GString();
        m_emptied = 0;
        ShowAlert(text.CStr());
        SetExitCode(exitcode::kCannotStart);
        Close();
    }
    if (m_emptied && (!invoker || invoker->QueueCount() == 0)) {
        m_emptied = 0;
        CloseWhenEmpty();
    }
    // Repaints run after the sweep, so RemoveDialogAt has already cancelled the entries of any
    // dialog deleted this frame. The top is ticked only in a frame with no removal, so a newly
    // chosen top first ticks in the next frame.
    ProcessRepaints();
    // The interface editor's windows hold the dialogs as a modal window would.
    if (!removed && m_top && !(m_editor && m_editor->Modal())) m_top->Tick();
    // OnTopDialogChanged fires only when the top's name differs from the last one seen, so a new
    // top named like the old one is not reported.
    if (m_top) {
        const GString name = m_top->GetDialogName();
        if (name != m_lastTopName) {
            OnTopDialogChanged(m_top);
            m_lastTopName = name;
        }
    }
    // Cleared once per frame, so the handlers below drop any further left presses and releases in
    // the same frame.
    m_pressed = 0;
    m_released = 0;
    if (m_editor) m_editor->Tick();
}

void GDialogApplication::OnLButtonDown(int16_t x, int16_t y) {
    if (ToEditor(&GDialogOverlay::OnLButtonDown, x, y)) return;
    // m_pressed is set even with no top dialog, so a press on an empty stack still uses up the
    // frame's one press.
    if (m_pressed) return;
    if (m_top) m_top->OnLButtonDown(x, y);
    m_pressed = 1;
}

void GDialogApplication::OnLButtonUp(int16_t x, int16_t y) {
    if (ToEditor(&GDialogOverlay::OnLButtonUp, x, y)) return;
    if (m_released) return;
    if (m_top) m_top->OnLButtonUp(x, y);
    m_released = 1;
}

void GDialogApplication::OnLButtonDblClk(int16_t x, int16_t y) {
    if (ToEditor(&GDialogOverlay::OnLButtonDblClk, x, y)) return;
    if (m_top) m_top->OnLButtonDblClk(x, y);
}
void GDialogApplication::OnRButtonDblClk(int16_t x, int16_t y) {
    // The overlay has no handler for this event: while it is active the event is dropped and does
    // not reach the dialog.
    if (m_editor && m_editor->Active()) return;
    if (m_top) m_top->OnRButtonDblClk(x, y);
}
void GDialogApplication::OnRButtonDown(int16_t x, int16_t y) {
    if (ToEditor(&GDialogOverlay::OnRButtonDown, x, y)) return;
    if (m_top) m_top->OnRButtonDown(x, y);
}
void GDialogApplication::OnRButtonUp(int16_t x, int16_t y) {
    if (m_editor && m_editor->Active()) return;
    if (m_top) m_top->OnRButtonUp(x, y);
}
void GDialogApplication::OnMouseMove(int16_t x, int16_t y) {
    if (ToEditor(&GDialogOverlay::OnMouseMove, x, y)) return;
    if (m_top) m_top->OnMouseMove(x, y);
}
void GDialogApplication::OnMouseWheel(int16_t x, int16_t y, int16_t delta) {
    if (m_editor && m_editor->Active() && m_editor->OnMouseWheel(x, y, delta)) return;
    if (m_top) m_top->OnMouseWheel(x, y, delta);
}
void GDialogApplication::OnKeyDown(int key) {
    // The toggle key reaches the editor even when it is inactive, and with an empty stack the top
    // passed is null; the key never reaches the dialog.
    if (m_editor && key == GDialogOverlay::kToggleKey) {
        m_editor->Toggle(m_top);
        return;
    }
    // Key events are offered to the editor whether or not it is active; its answer decides whether
    // the dialog sees them.
    if (m_editor && m_editor->OnKeyDown(key)) return;
    if (m_top) m_top->OnKeyDown(key);
}
void GDialogApplication::OnKeyUp(int key) {
    if (m_editor && m_editor->OnKeyUp(key)) return;
    if (m_top) m_top->OnKeyUp(key);
}
void GDialogApplication::OnChar(int ch) {
    if (m_editor && m_editor->OnChar(ch)) return;
    if (m_top) m_top->OnChar(ch);
}

void GDialogApplication::PushDialog(GDialog* dialog) {
    if (!dialog) return;
    // The previous top is taken from the stack's end, not from m_top.
    GDialog* previous = GetDialogCount() > 0 ? m_stack[m_stack.Count() - 1] : nullptr;
    m_stack.Add(dialog);
    // Pushing clears any recorded failure, so the alert in OnUpdate fires only when no dialog was
    // pushed after the failure.
    m_failedDialog = GString();
    // Only a Normal dialog below goes to Wait; one still appearing or disappearing keeps its
    // state.
    if (previous && previous->IsNormal()) previous->SetWait();
    m_top = dialog;
    dialog->Exit();
    // ExtraHook sees both the previous and the new top before the new one enters Appear, which is
    // the last step.
    ExtraHook(previous, dialog);
    dialog->SetAppear();
}

int GDialogApplication::RemoveDialogAt(int16_t index) {
    if (index < 0 || index >= GetDialogCount()) return GetDialogCount();
    GDialog* removed = m_stack[uint32_t(index)];
    if (removed == m_top) {
        // The top passes to the dialog below. Removing index 0 wraps to the last index, which for
        // a single dialog is the removed one itself.
        const uint32_t below = index > 0 ? uint32_t(index - 1) : m_stack.Count() - 1;
        m_top = m_stack[below];
    }
    // A dialog that is being removed is never its own new top.
    if (m_top == removed) m_top = nullptr;
    // A new top that was waiting goes back to Normal directly, without passing through Appear.
    if (m_top && m_top->IsWait()) m_top->SetNormal();
    removed->Detach();
    // The new top repaints what the removed dialog covered. The removed dialog's own queued
    // repaints are cancelled before the delete, so ProcessRepaints never calls a deleted dialog.
    if (m_top) m_top->RequestRepaint(removed);
    CancelRepaint(removed);
    delete removed;
    m_stack.RemoveRange(uint32_t(index), 1);
    if (m_stack.Count() == 0) m_top = nullptr;
    return GetDialogCount();
}

int GDialogApplication::PopDialog() {
    // With one dialog or none, nothing is removed and the count is returned.
    if (GetDialogCount() <= 1) return GetDialogCount();
    // As the top, the last dialog hands that place to the one below it.
    const int16_t last = int16_t(GetDialogCount() - 1);
    m_top = m_stack[uint32_t(last)];
    return RemoveDialogAt(last);
}

GDialog* GDialogApplication::GetDialogAt(int16_t index) const {
    if (index < 0 || index >= GetDialogCount()) return nullptr;
    return m_stack[uint32_t(index)];
}

GDialog* GDialogApplication::FindDialogByName(const char* name) const {
    if (!name) return nullptr;
    const GString wanted(name);
    for (GDialog* dialog : m_stack)
        if (dialog->GetDialogName() == wanted) return dialog;
    return nullptr;
}

void GDialogApplication::QueueRepaint(GDialog* dialog) {
    if (dialog) m_repaints.Add(dialog);
}

void GDialogApplication::ProcessRepaints() {
    // Count is read on every pass, so a dialog queued by a Repaint call in this loop is painted in
    // the same pass. Null entries are skipped, and the list always ends empty.
    for (uint32_t i = 0; i < m_repaints.Count(); ++i)
        if (m_repaints[i]) m_repaints[i]->Repaint();
    m_repaints.Clear();
}

void GDialogApplication::CancelRepaint(GDialog* dialog) {
    if (!dialog) return;
    // Stable compaction in place: cancelling A in [A, B, A, C] leaves kept at 2, and the range
    // from 2 to the end is dropped, giving [B, C].
    uint32_t kept = 0;
    for (uint32_t i = 0; i < m_repaints.Count(); ++i)
        if (m_repaints[i] != dialog) m_repaints[kept++] = m_repaints[i];
    m_repaints.RemoveRange(kept, m_repaints.Count() - kept);
}

int GDialogApplication::ReinitDialogs() {
    if (GetDialogCount() == 0) return 0;
    int kept = -1;
    // CanDelete dialogs are dropped first so that none is reloaded; if that empties the stack, the
    // application closes.
    if (SweepCanDelete(kept) && GetDialogCount() > 0) m_top = m_stack[m_stack.Count() - 1];
    if (GetDialogCount() == 0) {
        Close();
        return 0;
    }
    // Every remaining dialog is repainted below, so earlier entries are dropped.
    m_repaints.Clear();
    // All dialogs are released, top first, before any is loaded, so the loads rebuild the shared
    // sprite and dirty lists from the bottom up and each dialog again lies above those below it.
    for (int i = GetDialogCount() - 1; i >= 0; --i) m_stack[uint32_t(i)]->Release();
    const int count = GetDialogCount();
    for (int i = 0; i < count; ++i) {
        GDialog* dialog = m_stack[uint32_t(i)];
        dialog->Load(m_root);
        dialog->SetNormal();
        // Each dialog enters Normal, and then all but the last go to Wait, so only the top is left
        // active.
        if (i != count - 1) dialog->SetWait();
        QueueRepaint(dialog);
    }
    m_top = m_stack[uint32_t(count - 1)];
    ProcessRepaints();
    return 1;
}

int16_t GDialogApplication::ReadClipboard() {
    if (!m_root || !m_root->GetClipboardBuffer()) return 0;
    return GetClipboardText(m_root->GetClipboardBuffer(), m_root->GetClipboardSize() - 1);
}

void GDialogApplication::WriteClipboard() {
    if (m_root && m_root->GetClipboardBuffer()) SetClipboardText(m_root->GetClipboardBuffer(), 0);
}

// A null file is stored as empty, which OnUpdate treats as no failure.
void GDialogApplication::DialogFailed(const char* file) { m_failedDialog = GString(file ? file : ""); }

GString GDialogApplication::TakeFailedDialog() {
    GString failed = m_failedDialog;
    m_failedDialog = GString();
    return failed;
}

void GDialogApplication::CloseWhenEmpty() {
    // Does nothing while any dialog remains.
    if (GetDialogCount() == 0) Close();
}
