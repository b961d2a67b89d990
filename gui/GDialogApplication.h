#pragma once
// The layer between the application shell and the dialogs: the stack of open
// dialogs (bottom first, owned), the current top dialog that gets input and
// the per-frame tick, the removal of dialogs that reached CanDelete, the
// command queue run once per frame, and full repaints of uncovered dialogs.
// At most one left press and one left release reach the dialogs per frame.
#include <cstdint>
#include <memory>

#include "core/GArray.h"
#include "core/GString.h"
#include "core/GWinApplication.h"

class GDialog;
class GInterface;

// What lies above the dialogs and, while active, takes their pointer and
// keys first (the interface editor's windows). Each handler answers 1 when
// it took the event.
class GDialogOverlay {
public:
    static constexpr int kToggleKey = 0x7B;  // F12 switches it on and off
    virtual ~GDialogOverlay() = default;
    virtual bool Active() = 0;
    // A window of its own is open: the dialogs below wait and do not tick.
    virtual bool Modal() const = 0;
    virtual void Toggle(GDialog* top) = 0;
    virtual int OnLButtonDown(int x, int y) = 0;
    virtual int OnLButtonUp(int x, int y) = 0;
    virtual int OnLButtonDblClk(int x, int y) = 0;
    virtual int OnRButtonDown(int x, int y) = 0;
    virtual int OnMouseMove(int x, int y) = 0;
    virtual int OnMouseWheel(int x, int y, int delta) = 0;
    virtual int OnKeyDown(int key) = 0;
    virtual int OnKeyUp(int key) = 0;
    virtual int OnChar(int ch) = 0;
    // Once a frame, after the dialogs.
    virtual void Tick() = 0;
};

class GDialogApplication : public GWinApplication {
public:
    GDialogApplication();
    ~GDialogApplication() override;

    void OnUpdate(int elapsed) override;
    void OnLButtonDown(int16_t x, int16_t y) override;
    void OnLButtonUp(int16_t x, int16_t y) override;
    void OnLButtonDblClk(int16_t x, int16_t y) override;
    void OnRButtonDblClk(int16_t x, int16_t y) override;
    void OnRButtonDown(int16_t x, int16_t y) override;
    void OnRButtonUp(int16_t x, int16_t y) override;
    void OnMouseMove(int16_t x, int16_t y) override;
    void OnMouseWheel(int16_t x, int16_t y, int16_t delta) override;
    void OnKeyDown(int key) override;
    void OnKeyUp(int key) override;
    void OnChar(int ch) override;

    // Takes the GUI root; 1.
    virtual int SetInterface(GInterface* root);
    // Puts a created dialog on top and switches it to Appear; the one below
    // waits.
    virtual void PushDialog(GDialog* dialog);
    // Removes and deletes the dialog; returns the new count.
    virtual int RemoveDialogAt(int16_t index);
    // Removes and deletes the top dialog, never the last one left.
    virtual int PopDialog();
    virtual GDialog* GetTopDialog() const { return m_top; }
    virtual GDialog* GetDialogAt(int16_t index) const;
    // The lowest dialog of that name, or null.
    virtual GDialog* FindDialogByName(const char* name) const;
    virtual int GetDialogCount() const { return int(m_stack.Count()); }
    // Queues a non-null dialog for a full repaint in the next frame.
    virtual void QueueRepaint(GDialog* dialog);
    // Releases and loads every dialog again (a skin change).
    virtual int ReinitDialogs();
    virtual void ExtraHook(GDialog* previous, GDialog* top) { (void)previous, (void)top; }
    virtual void OnTopDialogChanged(GDialog* top) { (void)top; }
    virtual void ProcessRepaints();
    // Removes every repaint entry of the dialog.
    virtual void CancelRepaint(GDialog* dialog);

    // Copies the system clipboard's text into the root's buffer (at most its
    // size - 1 bytes); returns the count.
    int16_t ReadClipboard();
    // Puts the root's buffer on the system clipboard.
    void WriteClipboard();

    GInterface* GetInterface() const { return m_root; }
    // The name of the top dialog as last seen; OnTopDialogChanged still
    // sees the previous one.
    const GString& LastTopName() const { return m_lastTopName; }
    // The stack with no dialog left: the application ends as closing the
    // window would. The frame update calls it when its sweep removed the
    // last dialog and the command queue has nothing left to run.
    void CloseWhenEmpty();
    // A dialog file that could not be built into a dialog. Should the stack
    // then run empty with nothing left in the queue (before another dialog
    // was pushed), the frame update alerts and the application ends with
    // exit code 1, rather than closing as if all went well or staying a
    // black window.
    void DialogFailed(const char* file);
    // That file, and no longer kept: the one who takes it tells the player.
    // Empty when no dialog failed since the last push.
    GString TakeFailedDialog();

    // The interface editor (owned): once set, F12 attaches it to the top
    // dialog and detaches it again; while it is attached the pointer and the
    // keys go to it, and its windows tick after the dialogs each frame.
    void SetInterfaceEditor(GDialogOverlay* editor);
    GDialogOverlay* GetInterfaceEditor() const { return m_editor.get(); }

private:
    // The editor takes the event while attached; true when it did.
    bool ToEditor(int (GDialogOverlay::*handler)(int, int), int x, int y);

    // Removes every dialog in CanDelete, from the top down; true when one
    // was removed. The highest index of a dialog that stayed is stored.
    bool SweepCanDelete(int& kept);

    GInterface* m_root = nullptr;
    GDialog* m_top = nullptr;
    GArray<GDialog*> m_stack;
    GArray<GDialog*> m_repaints;
    GString m_lastTopName;
    int m_pressed = 0;
    int m_released = 0;
    int m_emptied = 0;  // a sweep removed the last dialog; closing waits for the queue
    std::unique_ptr<GDialogOverlay> m_editor;
    GString m_failedDialog;  // the last dialog that could not be built, since the last push
};
