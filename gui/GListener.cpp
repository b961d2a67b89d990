/*
 * Keeps the listeners of a dialog or group control as owned pointers and asks them in adding
 * order. Dispatch stops at the first non-zero answer, so a listener added earlier can keep later
 * ones from hearing a command or event.
 */
#include "gui/GListener.h"

#include <utility>

void GListenerList::Add(GListener* listener) {
    if (!listener) return;
    const uint32_t before = m_listeners.Count();
    m_listeners.Add(listener);
    // Add returns nothing, so the count is compared: an unchanged count means the pointer was not
    // stored, and deleting it here keeps the rule that the list owns every listener it is handed.
    if (m_listeners.Count() == before) delete listener;  // the list could not grow
}

GListener* GListenerList::At(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return m_listeners[uint32_t(index)];
}

int GListenerList::Swap(int i, int j) {
    if (!At(i) || !At(j)) return 0;
    std::swap(m_listeners[uint32_t(i)], m_listeners[uint32_t(j)]);
    return 1;
}

void GListenerList::DeleteAt(int index) {
    if (index < 0 || index >= Count()) return;
    delete m_listeners[uint32_t(index)];
    m_listeners.RemoveRange(uint32_t(index), 1);
}

void GListenerList::DeleteAll() {
    // Counts down from the last index, so listeners are deleted in the reverse of the order they
    // were added.
    for (uint32_t i = m_listeners.Count(); i-- > 0;) delete m_listeners[i];
    m_listeners.Clear();
}

int GListenerList::OnControlCommand(GDialog* dialog, GControlCollection* controls, GBaseControl* control,
                                    GBaseGroupControl* group) const {
    for (int i = 0; i < Count(); ++i)
        if (int answer = At(i)->OnControlCommand(dialog, controls, control, group)) return answer;
    return 0;
}

int GListenerList::OnControlEvent(GDialog* dialog, GControlCollection* controls, GBaseControl* control,
                                  GBaseGroupControl* group) const {
    for (int i = 0; i < Count(); ++i)
        if (int answer = At(i)->OnControlEvent(dialog, controls, control, group)) return answer;
    return 0;
}
