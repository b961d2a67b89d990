/*
 * Switches which child page of a tab group is shown. CreateFromXml loads the children, takes the
 * saved tab index and binds the first radio group child as the selector. OnControlCommand copies
 * the selector's item into the tab index, and Unfocus then keeps only that page and the selector
 * shown and hides the rest. SetFocusIndex can leave the outgoing page shown when focus moves onto
 * the selector.
 */
#include "gui/controls/GTabControl.h"

#include <new>

#include "core/GXml.h"
#include "gui/GClassRegistry.h"
#include "gui/controls/GCheckBox.h"

void GTabControl::SetTabIndex(int index) {
    if (index < 0 || index >= GetChildCount()) return;
    m_tabIndex = int16_t(index);
}

void GTabControl::SetSelector(int position) {
    m_selectorPosition = int16_t(position);
    m_selector = dynamic_cast<GRadioGroup*>(GetChild(position));
}

void GTabControl::Unfocus() {
    if (m_hover) SetHover(0);
    if (!m_enabled) SetEnabled(1);
    // Tab index 2 shows child 3. A page index past the last child returns before the loop, so
    // every child keeps its state.
    const int page = m_tabIndex + 1;
    if (page < 0 || page >= GetChildCount()) return;
    for (int i = 0; i < GetChildCount(); ++i) {
        GBaseControl* child = GetChild(i);
        // The selector stays shown wherever it sits among the children.
        if (i == page || child == m_selector)
            child->Unfocus();
        else
            child->Hide();
    }
}

int GTabControl::OnControlCommand(GBaseControl* control) {
    // Without a selector no command switches the page.
    if (m_selector) {
        const int16_t item = m_selector->GetItemIndex();
        if (item != m_tabIndex) {
            m_tabIndex = item;
            Unfocus();
        }
    }
    return GBaseGroupControl::OnControlCommand(control);
}

void GTabControl::SetFocusIndex(int index) {
    if (index < 0 || index >= GetChildCount()) return;
    GBaseControl* child = GetChild(index);
    if (child->IsHidden() || child->IsDisabled() || !child->CanFocus()) return;
    // Refocusing the already focused index unfocuses nothing; the child just gets Focus again.
    GBaseControl* old = index != m_focus ? GetFocused() : nullptr;
    if (old && !old->IsHidden() && !old->IsDisabled()) {
        auto* page = dynamic_cast<GBaseGroupControl*>(old);
        // The class id must match exactly, so only a plain GBaseGroupControl page gets this
        // treatment, not a subclass with its own id.
        if (index == m_selectorPosition && page && old->GetClassId() == GCString("GBaseGroupControl")) {
            GBaseControl* inner = page->GetFocused();
            if (inner && inner->IsHover()) inner->Unfocus();
        } else {
            old->Unfocus();
        }
    }
    m_focus = index;
    child->Focus();
}

int GTabControl::SaveToXml(GXmlNode* node) {
    if (!node || !GBaseControl::SaveToXml(node)) return 0;
    node->SetAttrInt("TabIndex", m_tabIndex);
    return 1;
}

GBaseControl* GTabControl::CreateFromXml(GXmlNode* element, GInterface* root) {
    auto* tabs = new (std::nothrow) GTabControl;
    if (!tabs) return nullptr;
    tabs->LoadFromXml(element, root);
    // Read after LoadFromXml so the range check sees the loaded children; a missing element gives
    // tab 0.
    tabs->SetTabIndex(element ? element->GetAttrInt("TabIndex", 0) : 0);
    for (int i = 0; i < tabs->GetChildCount(); ++i)
        if (tabs->GetChild(i)->GetClassId() == GCString("GRadioGroup")) {
            tabs->SetSelector(i);
            break;
        }
    return tabs;
}
