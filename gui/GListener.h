#pragma once
// The interfaces through which controls report: GControlEventSink (to the
// dialog or group control that holds them), GInterfaceEventHandler (the GUI
// root's observer of clicks, presses and hovering, given to every control)
// and GListener (a dialog's or group control's reaction to its controls,
// made by class id through the GUI root's listener factory).
#include <cstdint>

class GBaseControl;
class GControlCollection;
class GDialog;

class GControlEventSink {
public:
    virtual ~GControlEventSink() = default;
    // A control was activated.
    virtual int OnControlCommand(GBaseControl* control) = 0;
    // Any other event of the control's kind (a value changed, an item picked).
    virtual int OnControlEvent(GBaseControl* control) = 0;
};

class GInterfaceEventHandler {
public:
    virtual ~GInterfaceEventHandler() = default;
    virtual void SetOwner(void* owner) { (void)owner; }
    virtual void OnClick(GBaseControl* control) { (void)control; }
    virtual void SpareHook(GBaseControl* control) { (void)control; }
    virtual void OnPointerEnter(GBaseControl* control) { (void)control; }
    virtual void OnPointerLeave(GBaseControl* control) { (void)control; }
    virtual void OnPress(GBaseControl* control) { (void)control; }
    virtual void OnRelease(GBaseControl* control) { (void)control; }
};

// A non-zero result stops the dialog from asking the later listeners.
class GListener {
public:
    virtual ~GListener() = default;
    virtual void SetOwner(void* owner) { (void)owner; }
    virtual int OnControlCommand(GDialog* dialog, GControlCollection* controls, GBaseControl* control, int value) {
        (void)dialog, (void)controls, (void)control, (void)value;
        return 0;
    }
    virtual int OnControlEvent(GDialog* dialog, GControlCollection* controls, GBaseControl* control, int value) {
        (void)dialog, (void)controls, (void)control, (void)value;
        return 0;
    }
    virtual int OnDialogEvent(GDialog* dialog, GControlCollection* controls, int a, int b) {
        (void)dialog, (void)controls, (void)a, (void)b;
        return 0;
    }
};

class GListenerFactory {
public:
    virtual ~GListenerFactory() = default;
    // A new listener, or null for an unknown class id.
    virtual GListener* CreateListener(const char* classId) = 0;
};
