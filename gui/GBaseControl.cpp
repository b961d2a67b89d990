/*
 * Implements the base control's out-of-line parts: reading a click text as a numeric id, writing
 * the type to XML, owning and replacing the animator, and the focus walk over a row of controls.
 * Hit tests and animation-state changes are forwarded to the animator, giving 0 or doing nothing
 * when none is set.
 */
#include "gui/GBaseControl.h"

#include <cstdint>

#include "core/GXml.h"
#include "gui/GCAnimator.h"

int ClickTextId(const GString& text) {
    const uint32_t length = text.Length();
    if (length == 0) return -1;
    int64_t id = 0;
    for (uint32_t i = 0; i < length; ++i) {
        const char16_t c = text.At(i);
        if (c < u'0' || c > u'9') return -1;
        id = id * 10 + (c - u'0');
        // Capping at INT32_MAX each step keeps the int64 from overflowing on long digit runs, e.g.
        // "99999999999" stays at INT32_MAX.
        if (id > INT32_MAX) id = INT32_MAX;
    }
    return int(id);
}

GBaseControl::~GBaseControl() { delete m_animator; }

int GBaseControl::SaveToXml(GXmlNode* node) {
    if (!node) return 0;
    node->SetAttrString("Type", m_typeName);
    node->SetAttrInt("IsContainer", IsContainer() ? 1 : 0);
    return 1;
}

void GBaseControl::SetAnimator(GCAnimator* animator) {
    // Deleting only a different object keeps a repeated SetAnimator(same) from freeing the
    // animator it then stores.
    if (m_animator != animator) delete m_animator;
    m_animator = animator;
}

int GBaseControl::HitTest(int x, int y) const { return m_animator ? m_animator->HitTest(x, y) : 0; }

int GBaseControl::HitTestRegion(int x, int y) const { return m_animator ? m_animator->HitTestRegion(x, y) : 0; }

void GBaseControl::SetAnimatorState(int16_t state) {
    if (m_animator) m_animator->SetAnimState(state);
}

void GBaseControl::AddEventHandler(GInterfaceEventHandler* handler) {
    if (handler) m_handlers.Add(handler);
}

GInterfaceEventHandler* GBaseControl::GetEventHandler(int index) const {
    if (index < 0 || index >= GetEventHandlerCount()) return nullptr;
    return m_handlers[uint32_t(index)];
}

int NextFocusIndex(GBaseControl* const* controls, int count, int start, int forward, int wrap) {
    const int step = forward ? 1 : -1;
    for (int i = start + step;; i += step) {
        if (i < 0 || i >= count) {
            if (!wrap) return kFocusPastEnd;
            // Wrapping jumps to the other end: count 3, start 2, forward gives 3, then 0, 1, then
            // 2 equals start, so kNoFocusCandidate.
            i = i < 0 ? count - 1 : 0;
        }
        if (i == start) return kNoFocusCandidate;
        const GBaseControl* control = controls[i];
        if (control && control->CanFocus() && control->IsUsable()) return i;
    }
}
