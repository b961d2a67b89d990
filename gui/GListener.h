#pragma once
// The interfaces through which controls report: GControlEventSink (to the
// dialog or group control that holds them), GInterfaceEventHandler (the GUI
// root's observer of clicks, presses and hovering, given to every control)
// and GListener (a dialog's or group control's reaction to its controls,
// made by class id through the GUI root's listener factory).
#include <cstdint>

#include "core/GArray.h"

class GBaseControl;
class GBaseGroupControl;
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

// A non-zero result stops the dialog or group control from asking the later
// listeners. A dialog's listeners get the dialog and its controls and no
// group; a group control's listeners get no dialog and no collection but
// the group the control belongs to.
class GListener {
public:
    virtual ~GListener() = default;
    virtual void SetOwner(void* owner) { (void)owner; }
    virtual int OnControlCommand(GDialog* dialog, GControlCollection* controls, GBaseControl* control,
                                 GBaseGroupControl* group) {
        (void)dialog, (void)controls, (void)control, (void)group;
        return 0;
    }
    virtual int OnControlEvent(GDialog* dialog, GControlCollection* controls, GBaseControl* control,
                               GBaseGroupControl* group) {
        (void)dialog, (void)controls, (void)control, (void)group;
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

// The listeners of a dialog or group control, in the order they were added.
// The list owns them.
class GListenerList {
public:
    GListenerList() = default;
    ~GListenerList() { DeleteAll(); }
    GListenerList(const GListenerList&) = delete;
    GListenerList& operator=(const GListenerList&) = delete;

    // A null listener is ignored; one that cannot be stored is deleted.
    void Add(GListener* listener);
    int Count() const { return int(m_listeners.Count()); }
    // Null for an index out of range.
    GListener* At(int index) const;
    // 0 when either index is out of range.
    int Swap(int i, int j);
    void DeleteAt(int index);
    // Last to first, then the list is empty.
    void DeleteAll();

    // Ask each listener in turn until one answers non-zero; that answer, or 0.
    int OnControlCommand(GDialog* dialog, GControlCollection* controls, GBaseControl* control,
                         GBaseGroupControl* group) const;
    int OnControlEvent(GDialog* dialog, GControlCollection* controls, GBaseControl* control,
                       GBaseGroupControl* group) const;

private:
    GArray<GListener*> m_listeners;
};
