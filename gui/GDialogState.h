#pragma once
// Dialog states: everything a dialog does with input and time is done by its
// current state. A dialog owns one state object for each of Appear, Normal,
// Disappear, Wait, CanDelete and Invisible, made by class id through the
// state registry. The standard Normal state does the work of an interactive
// dialog: hit testing, focus, keys, clipboard keys, the Ok and Esc command
// lists and the per-frame update and drawing.
#include "core/GCString.h"

class GBaseControl;
class GControlCollection;
class GDialog;

class GDialogState {
public:
    GDialogState() = default;
    virtual ~GDialogState() = default;
    GDialogState(const GDialogState&) = delete;
    GDialogState& operator=(const GDialogState&) = delete;

    virtual int Enter() { return 0; }
    // nextState: the number of the state that follows (GDialog::StateId).
    virtual int Exit(int nextState) { return (void)nextState, 0; }
    // The state is done: the input lock ends and the dialog moves on.
    virtual int Finished();
    virtual int OnLButtonDown(int x, int y) { return (void)x, (void)y, 0; }
    virtual int OnLButtonDblClk(int x, int y) { return (void)x, (void)y, 0; }
    virtual int OnPointerMove(int x, int y) { return (void)x, (void)y, 0; }
    virtual int OnMouseMove(int x, int y) { return (void)x, (void)y, 0; }
    virtual int OnLButtonUp(int x, int y) { return (void)x, (void)y, 0; }
    virtual int OnKeyDown(int key) { return (void)key, 0; }
    virtual int OnChar(int ch) { return (void)ch, 0; }
    virtual int OnKeyUp(int key) { return (void)key, 0; }
    virtual int OnRButtonDown(int x, int y) { return (void)x, (void)y, 0; }
    virtual int OnMouseWheel(int x, int y, int delta) { return (void)x, (void)y, (void)delta, 0; }
    // Once per frame while the dialog is on top.
    virtual int Update() { return 0; }
    virtual GCString GetClassId() const { return m_classId; }
    virtual void SetClassId(const char* classId) { m_classId = classId ? classId : ""; }
    // A control of the dialog was activated (after its command list was posted).
    virtual int OnControlCommand(GBaseControl* control) { return (void)control, 0; }

    int Attach(GDialog* dialog, GControlCollection* controls) {
        m_dialog = dialog;
        m_controls = controls;
        return 1;
    }
    GDialog* GetDialog() const { return m_dialog; }
    GControlCollection* GetControls() const { return m_controls; }

protected:
    // Calls the operation on every control of the collection, in list order.
    template <class F>
    void ForEachControl(F&& f);

    GDialog* m_dialog = nullptr;
    GControlCollection* m_controls = nullptr;
    GCString m_classId;
};

// Starts every control's appear animation and moves on to Normal at once.
class GDialogStandardAppear : public GDialogState {
public:
    static constexpr const char* kClassId = "GDialogStandardAppear";
    int Enter() override;
    GCString GetClassId() const override { return kClassId; }
};

// Starts every control's disappear animation and moves on to CanDelete at once.
class GDialogStandardDisappear : public GDialogState {
public:
    static constexpr const char* kClassId = "GDialogStandardDisappear";
    int Enter() override;
    GCString GetClassId() const override { return kClassId; }
};

class GDialogStandardWait : public GDialogState {
public:
    static constexpr const char* kClassId = "GDialogStandardWait";
    GCString GetClassId() const override { return kClassId; }
};

// Hides every control.
class GDialogStandardCanDelete : public GDialogState {
public:
    static constexpr const char* kClassId = "GDialogStandardCanDelete";
    int Enter() override;
    GCString GetClassId() const override { return kClassId; }
};

// Hides every control and stays until the dialog is switched.
class GDialogStandardInvisible : public GDialogState {
public:
    static constexpr const char* kClassId = "GDialogStandardInvisible";
    int Enter() override;
    GCString GetClassId() const override { return kClassId; }
};

// A control is usable when neither disabled nor hidden, and takes the pointer
// at a point when it is usable, focusable and its animator is hit there.
// "From the top" means from the last control of the list down.
class GDialogNormalState : public GDialogState {
public:
    static constexpr const char* kClassId = "GDialogNormalState";
    GCString GetClassId() const override { return kClassId; }

    int Enter() override;
    int Update() override;
    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    int OnLButtonDblClk(int x, int y) override;
    int OnRButtonDown(int x, int y) override;
    int OnPointerMove(int x, int y) override;
    int OnMouseMove(int x, int y) override { return OnPointerMove(x, y); }
    int OnKeyDown(int key) override;
    int OnChar(int ch) override;
    int OnKeyUp(int key) override;
};
