/*
 * Implements a control that holds other controls: it owns its children, keeps one index as the
 * focus, and routes pointer, wheel, key and clipboard input to the child under the pointer or to
 * the focused child. The input handlers search from the last child to the first, so a later child
 * wins where children overlap. Events that children report go first to the group's listeners, then
 * to its owner. Children and listeners are made from XML or config through the class registry and
 * the listener factory, and the matching animator passes moves, fades, screens and queries on to
 * the children's animators.
 */
#include "gui/controls/GBaseGroupControl.h"

#include <new>
#include <string>

#include "core/GCfg.h"
#include "core/GKeyCodes.h"
#include "core/GXml.h"
#include "gui/GClassRegistry.h"
#include "gui/GInterface.h"
#include "gui/controls/GStandardControls.h"

// --- GFocusList ---

int GFocusList::IndexOfChild(const GBaseControl* control) const {
    // Linear search; the first matching index, or -1 for a control that is not a child.
    for (uint32_t i = 0; i < m_children.Count(); ++i)
        if (m_children[i] == control) return int(i);
    return -1;
}

GBaseControl* GFocusList::GetFocused() const {
    // A focus of -1 or past the end reads as no focused child.
    if (m_focus < 0 || m_focus >= int(m_children.Count())) return nullptr;
    return m_children[uint32_t(m_focus)];
}

void GFocusList::SetFocus(GBaseControl* control) {
    const int index = IndexOfChild(control);
    // A control that is not a child is ignored.
    if (index >= 0) SetFocusIndex(index);
}

void GFocusList::SetFocusIndex(int index) {
    if (index < 0 || index >= int(m_children.Count())) return;
    GBaseControl* child = m_children[uint32_t(index)];
    // A child that is unusable or cannot take the focus is refused, and the focus stays where it
    // was.
    if (!child->IsUsable() || !child->CanFocus()) return;
    if (index != m_focus) {
        GBaseControl* old = GetFocused();
        // The old child is unfocused only when the index changes and it is still usable; choosing
        // the same index again just calls Focus once more.
        if (old && old->IsUsable()) old->Unfocus();
    }
    m_focus = index;
    child->Focus();
}

// --- GBaseGroupControl: children and lookups ---

GBaseGroupControl::~GBaseGroupControl() {
    // Listeners are deleted before the children they may refer to.
    m_listeners.DeleteAll();
    for (GBaseControl* child : m_children) delete child;
    m_children.Clear();
}

int GBaseGroupControl::AddChild(GBaseControl* control) {
    if (!control) return 0;
    const uint32_t before = m_children.Count();
    m_children.Add(control);
    if (m_children.Count() != before) return 1;
    // The group owns whatever it is handed, so a child that cannot be stored is deleted.
    delete control;  // the list could not grow
    return 0;
}

GBaseControl* GBaseGroupControl::GetChild(int index) const {
    if (index < 0 || index >= GetChildCount()) return nullptr;
    return m_children[uint32_t(index)];
}

bool GBaseGroupControl::Usable(const GBaseControl* child) {
    return child->IsUsable() && child->CanFocus();
}

GBaseControl* GBaseGroupControl::ActiveFocused() const {
    GBaseControl* focused = GetFocused();
    return focused && focused->IsUsable() ? focused : nullptr;
}

GBaseControl* GBaseGroupControl::FindChild(const char* name) {
    if (!name) return nullptr;
    const GString wanted(name);
    for (GBaseControl* child : m_children) {
        if (child->GetName() == wanted) return child;
        // Depth-first: a container's descendants are searched before its later siblings, so with
        // duplicate names the first in that order wins.
        if (child->IsContainer())
            if (GBaseControl* found = child->FindChild(name)) return found;
    }
    return nullptr;
}

GBaseControl* GBaseGroupControl::FindControlAt(int x, int y) {
    GBaseGroupControl* current = this;
    // Unlike the input handlers, the first hit child in adding order is taken at each level,
    // usable or not. It is null when a container has no hit child, is not a GBaseGroupControl, or
    // kMaxDepth levels are passed.
    for (int level = 0; level < kMaxDepth && current; ++level) {
        GBaseControl* hit = nullptr;
        for (GBaseControl* child : current->m_children) {
            if (child->HitTest(x, y)) {
                hit = child;
                break;
            }
        }
        if (!hit) return nullptr;
        if (!hit->IsContainer()) return hit;
        current = dynamic_cast<GBaseGroupControl*>(hit);
    }
    return nullptr;
}

GBaseControl* GBaseGroupControl::GetFocusedLeaf() {
    GBaseGroupControl* current = this;
    // Follows the focused child down through nested groups, bounded by kMaxDepth like
    // FindControlAt.
    for (int level = 0; level < kMaxDepth && current; ++level) {
        GBaseControl* focused = current->GetFocused();
        if (!focused) return nullptr;
        if (!focused->IsContainer()) return focused;
        current = dynamic_cast<GBaseGroupControl*>(focused);
    }
    return nullptr;
}

GBaseControl* GBaseGroupControl::PickControlAt(int x, int y) {
    // Last to first, descending into every container whatever its own state; a leaf counts when it
    // is not hidden and its region or rectangle contains the point. Disabled leaves are not
    // skipped, so a background can be picked.
    for (int i = GetChildCount() - 1; i >= 0; --i) {
        GBaseControl* child = m_children[uint32_t(i)];
        if (child->IsContainer()) {
            auto* group = dynamic_cast<GBaseGroupControl*>(child);
            if (GBaseControl* found = group ? group->PickControlAt(x, y) : nullptr) return found;
        } else if (!child->IsHidden() && (child->HitTestRegion(x, y) || child->HitTest(x, y))) {
            return child;
        }
    }
    return nullptr;
}

int GBaseGroupControl::HasPressedChild() {
    for (GBaseControl* child : m_children)
        if (child->GetExtraFlag() && child->IsHover()) return 1;
    return 0;
}

// --- Input ---

int GBaseGroupControl::HitTest(int x, int y) const {
    for (int i = 0; i < GetChildCount(); ++i) {
        const GBaseControl* child = m_children[uint32_t(i)];
        if (Usable(child) && child->HitTest(x, y)) {
            // Besides answering, records the first usable hit child as the focus index without
            // calling Focus or Unfocus on anyone.
            m_focus = i;
            return 1;
        }
    }
    return 0;
}

int GBaseGroupControl::ChildUnder(int x, int y, int below) const {
    // Searches the indices below the given one, downward. Feeding back the last result walks every
    // usable hit child: with children 3 and 1 under the point, 4 gives 3, 3 gives 1, 1 gives -1.
    for (int i = below - 1; i >= 0; --i) {
        const GBaseControl* child = m_children[uint32_t(i)];
        if (Usable(child) && child->HitTest(x, y)) return i;
    }
    return -1;
}

int GBaseGroupControl::OnLButtonDown(int x, int y) {
    const int i = ChildUnder(x, y, GetChildCount());
    if (i < 0) return 0;
    GBaseControl* child = m_children[uint32_t(i)];
    // The child hears the press before it takes the focus, and Press comes last; 1 means a child
    // took the click.
    child->OnLButtonDown(x, y);
    SetFocusIndex(i);
    child->Press();
    return 1;
}

int GBaseGroupControl::OnLButtonUp(int x, int y) {
    // The focused child hears the release first, and again below when the
    // point is over it; a pressed button has let go by then and clicks once.
    if (GBaseControl* focused = GetFocused()) focused->OnLButtonUp(x, y);
    // Every usable child under the point hears the release, top to bottom; each passes through
    // SetFocusIndex, so the lowest of them ends up focused.
    for (int i = ChildUnder(x, y, GetChildCount()); i >= 0; i = ChildUnder(x, y, i)) {
        GBaseControl* child = m_children[uint32_t(i)];
        child->OnLButtonUp(x, y);
        if (i == m_focus)
            child->Focus();
        else
            SetFocusIndex(i);
    }
    // No child other than the focused one is left in the pressed state; the focused one gets Focus
    // again.
    for (int i = 0; i < GetChildCount(); ++i) {
        GBaseControl* child = m_children[uint32_t(i)];
        if (!child->IsStatePressed()) continue;
        if (i == m_focus)
            child->Focus();
        else
            child->Unfocus();
    }
    // 0 in every case, so the caller goes on handling the release.
    return 0;
}

int GBaseGroupControl::OnMouseMove(int x, int y) {
    // The focused child hears every move, and a second time when it is also under the pointer; the
    // focus then follows the pointer to the topmost usable child.
    if (GBaseControl* focused = GetFocused()) focused->OnMouseMove(x, y);
    const int i = ChildUnder(x, y, GetChildCount());
    if (i >= 0) {
        m_children[uint32_t(i)]->OnMouseMove(x, y);
        if (i != m_focus) SetFocusIndex(i);
    }
    return 1;
}

int GBaseGroupControl::OnRButtonDown(int x, int y) {
    // Searched first to last, unlike the left button, and only the first usable hit child hears
    // it.
    for (GBaseControl* child : m_children) {
        if (!Usable(child) || !child->HitTest(x, y)) continue;
        child->OnRButtonDown(x, y);
        return 1;
    }
    return 0;
}

int GBaseGroupControl::OnMouseWheel(int x, int y, int delta) {
    // Offered to each usable child under the point, top to bottom, until one takes it.
    for (int i = ChildUnder(x, y, GetChildCount()); i >= 0; i = ChildUnder(x, y, i))
        if (m_children[uint32_t(i)]->OnMouseWheel(x, y, delta)) return 1;
    return 0;
}

int GBaseGroupControl::OnChar(int ch) {
    // Goes to the focused child whether or not it is still usable; the character is always
    // reported as taken.
    if (GBaseControl* focused = GetFocused()) focused->OnChar(ch);
    return 1;
}

int GBaseGroupControl::PasteFromClipboard(const char* text, int length) {
    // Only a usable focused child takes part; otherwise 0.
    GBaseControl* focused = ActiveFocused();
    return focused ? focused->PasteFromClipboard(text, length) : 0;
}

int GBaseGroupControl::CopyToClipboard(char* buffer, int capacity) {
    GBaseControl* focused = ActiveFocused();
    return focused ? focused->CopyToClipboard(buffer, capacity) : 0;
}

int GBaseGroupControl::CutToClipboard(char* buffer, int capacity) {
    GBaseControl* focused = ActiveFocused();
    return focused ? focused->CutToClipboard(buffer, capacity) : 0;
}

int GBaseGroupControl::OnKeyDown(int key) {
    GBaseControl* focused = ActiveFocused();
    if (focused && focused->OnKeyDown(key)) return 1;
    // Keys the focused child leaves: arrows and Tab move the focus, Centre presses the focused
    // child, Escape returns 0 so the caller can handle it, and any other key is swallowed.
    switch (VirtualKeyToKeyCode(key)) {
        case kKeyUp:
        case kKeyLeft:
            return MoveFocus(0);
        case kKeyRight:
        case kKeyDown:
        case kKeyTab:
            return MoveFocus(1);
        case kKeyCentre:
            // A focused child that was disabled or hidden since stays as it is.
            if (focused) focused->Press();
            return 1;
        case kKeyEscape:
            return 0;
        default:
            return 1;
    }
}

int GBaseGroupControl::OnKeyUp(int key) {
    GBaseControl* focused = ActiveFocused();
    if (!focused) return 1;
    focused->OnKeyUp(key);
    // Focus after the Centre key brings the child back from the look Press gave it.
    if (VirtualKeyToKeyCode(key) == kKeyCentre) focused->Focus();
    return 1;
}

int GBaseGroupControl::MoveFocus(int forward) {
    const int count = GetChildCount();
    // With no children the focus cannot move, and 0 lets the caller move on.
    if (count == 0) return 0;
    if (count == 1) {
        GBaseControl* only = m_children[0];
        // A single child is focused only if it does not already show the hover.
        if (!only->IsHover()) only->Focus();
        return 1;
    }
    // With nothing focused the search starts at index 0.
    const int start = GetFocused() ? m_focus : 0;
    const int target = NextFocusIndex(m_children.begin(), count, start, forward, m_cycled);
    // Past the end answers 0 so that the caller can move its own focus on; no candidate keeps the
    // focus and answers 1.
    if (target == kFocusPastEnd) return 0;
    // The child left behind loses the focus only when it is still usable:
    // Unfocus would show a hidden child again and enable a disabled one.
    if (target != kNoFocusCandidate && target != m_focus) SetFocusIndex(target);
    return 1;
}

// --- Events from the children ---

int GBaseGroupControl::OnControlCommand(GBaseControl* control) {
    // The listeners' answers are ignored, and the owner is told in every case; the command always
    // counts as handled.
    m_listeners.OnControlCommand(nullptr, nullptr, control, this);
    if (m_owner) m_owner->OnControlCommand(control);
    return 1;
}

int GBaseGroupControl::OnControlEvent(GBaseControl* control) {
    m_listeners.OnControlEvent(nullptr, nullptr, control, this);
    // The owner hears this group as the source, not the child that reported.
    if (m_owner) m_owner->OnControlEvent(this);
    return 1;
}

// --- Look and state on behalf of the children ---

int GBaseGroupControl::EveryChild(Query query) const {
    for (const GBaseControl* child : m_children)
        if (!(child->*query)()) return 0;
    return 1;
}

int GBaseGroupControl::SomeChild(Query query) const {
    for (const GBaseControl* child : m_children)
        if ((child->*query)()) return 1;
    return 0;
}

void GBaseGroupControl::ForEachChild(void (GBaseControl::*operation)()) {
    for (GBaseControl* child : m_children) (child->*operation)();
}

void GBaseGroupControl::Unfocus() {
    // While the group shows the hover, Unfocus only clears it and leaves the children alone.
    if (m_hover) {
        SetHover(0);
        return;
    }
    if (!m_enabled) SetEnabled(1);
    for (GBaseControl* child : m_children)
        if (!child->IsDisabled()) child->Unfocus();
}

void GBaseGroupControl::SetHover(int hover) {
    // With no children the hover flag is not changed.
    if (m_children.IsEmpty()) return;
    hover = hover ? 1 : 0;
    if (GBaseControl* focused = GetFocused()) {
        if (hover)
            SetFocusIndex(m_focus);
        else if (focused->IsUsable())
            focused->Unfocus();
    } else if (hover) {
        // Without a focused child there is nowhere to show the hover, so it is stored as 0.
        hover = 0;  // nothing to show the hover on
    } else {
        for (GBaseControl* child : m_children)
            if (child->IsHover()) child->Unfocus();
    }
    m_hover = hover;
}

void GBaseGroupControl::SetVisible(int visible) {
    // Showing passes Unfocus to each child, hiding passes Hide; the group's own flag is set
    // afterwards.
    ForEachChild(visible ? &GBaseControl::Unfocus : &GBaseControl::Hide);
    m_visible = visible;
}

void GBaseGroupControl::SetEnabled(int enabled) {
    // Enabling passes Unfocus to each child, disabling passes Disable.
    ForEachChild(enabled ? &GBaseControl::Unfocus : &GBaseControl::Disable);
    m_enabled = enabled;
}

// Any hovered child makes the group hovered, whatever its own flag says.
int GBaseGroupControl::IsHover() const { return SomeChild(&GBaseControl::IsHover) ? 1 : m_hover; }

int GBaseGroupControl::GetDblClick() const {
    const GBaseControl* focused = GetFocused();
    return focused ? focused->GetDblClick() : 0;
}

// --- XML ---

int GBaseGroupControl::LoadFromXml(GXmlNode* element, GInterface* root) {
    // The root is stored first; a null element still reads the shared properties and counts as
    // success.
    m_root = root;
    ReadControlXml(this, element);
    if (!element) return 1;
    SetCycled(element->GetAttrInt("Cycled", 0));
    LoadChildrenFromXml(element);
    if (GXmlNode* listeners = element->GetFirstChild("Listeners"))
        LoadListenersFromXml(listeners, root ? root->GetListenerFactory() : nullptr);
    return 1;
}

int GBaseGroupControl::LoadChildrenFromXml(GXmlNode* element) {
    if (!element) return 1;
    // Every "Control" element counts, whatever stands between them.
    for (GXmlNode* child = element->GetFirstChild(); child; child = element->GetNextChild(child))
        if (child->GetName() == "Control") AddChild(GClassRegistry::Instance().CreateControl(child, this));
    return 1;
}

int GBaseGroupControl::LoadListenersFromXml(GXmlNode* element, GListenerFactory* factory) {
    // Without a factory no listener can be made, which is the only failure.
    if (!factory) return 0;
    if (!element) return 1;
    for (GXmlNode* child = element->GetFirstChild(); child; child = element->GetNextChild(child)) {
        if (child->GetName() != "Listener") continue;
        const GString classId = child->GetAttrString("Class", "");
        // Items without a "Class" are skipped; an unknown id makes a null, which Add ignores.
        if (!classId.IsEmpty()) m_listeners.Add(factory->CreateListener(classId.CStr()));
    }
    return 1;
}

int GBaseGroupControl::LoadFromCfg(const GCfgNode* node, GInterface* root) {
    m_root = root;
    ReadControlCfg(this, node);
    if (!node) return 1;
    SetCycled(node->GetI("Cycled", 0));
    LoadChildrenFromCfg(node);
    if (const GCfgNode::NodeList* listeners = node->FindObjectList("Listeners"))
        if (!listeners->empty())
            LoadListenersFromCfg(&listeners->front(), root ? root->GetListenerFactory() : nullptr);
    return 1;
}

int GBaseGroupControl::LoadChildrenFromCfg(const GCfgNode* node) {
    if (!node) return 1;
    // "control0" to "control99", up to the first that is missing.
    for (int i = 0; i < 100; ++i) {
        const GCfgNode::NodeList* children = node->FindObjectList("control" + std::to_string(i));
        if (!children || children->empty()) break;
        // Only the first node of each list makes a child.
        AddChild(GClassRegistry::Instance().CreateControlFromCfg(&children->front(), this));
    }
    return 1;
}

int GBaseGroupControl::LoadListenersFromCfg(const GCfgNode* node, GListenerFactory* factory) {
    if (!factory) return 0;
    if (!node) return 1;
    // "listener0" to "listener9", up to the first that is empty.
    for (int i = 0; i < 10; ++i) {
        const GCString classId = node->Get(("listener" + std::to_string(i)).c_str(), "");
        if (classId.IsEmpty()) break;
        m_listeners.Add(factory->CreateListener(classId.CStr()));
    }
    return 1;
}

int GBaseGroupControl::SaveToXml(GXmlNode* node) {
    if (!WriteControlXml(this, node)) return 0;
    // Only the group's own attributes are written here; children and listeners are not.
    node->SetAttrInt("Cycled", m_cycled);
    return 1;
}

// --- GBaseGroupControlAnimator ---

template <class F>
void GBaseGroupControlAnimator::ForEachChildAnimator(F&& f) const {
    if (!m_control) return;
    for (int i = 0; i < m_control->GetChildCount(); ++i)
        if (GCAnimator* animator = m_control->GetChild(i)->GetAnimator()) f(animator);
}

void GBaseGroupControlAnimator::SetControl(GBaseGroupControl* control) {
    m_control = control;
    int16_t x = 0, y = 0;
    ForEachChildAnimator([&](GCAnimator* animator) {
        const GPoint p = animator->GetPos();
        if (p.x < x) x = p.x;
        if (p.y < y) y = p.y;
    });
    // The position is the smallest child x and y, starting from 0, so it is never positive:
    // children at (10, 20) and (-5, 30) give (-5, 0). The base SetPos moves no child.
    GCAnimator::SetPos(x, y);
}

void GBaseGroupControlAnimator::SetPos(int16_t x, int16_t y) {
    const int dx = x - m_x, dy = y - m_y;
    ForEachChildAnimator([&](GCAnimator* animator) {
        const GPoint p = animator->GetPos();
        // Every child animator is shifted by the same offset, truncated to 16 bits: going from x 0
        // to 15 moves a child at 10 to 25. The base is set last, so the offset uses the old
        // position.
        animator->SetPos(int16_t(p.x + dx), int16_t(p.y + dy));
    });
    GCAnimator::SetPos(x, y);
}

void GBaseGroupControlAnimator::AddToScreen(GScreen* screen) {
    ForEachChildAnimator([&](GCAnimator* animator) { animator->AddToScreen(screen); });
}

void GBaseGroupControlAnimator::RemoveFromScreen(GScreen* screen) {
    ForEachChildAnimator([&](GCAnimator* animator) { animator->RemoveFromScreen(screen); });
}

void GBaseGroupControlAnimator::SetAlpha(uint8_t alpha) {
    ForEachChildAnimator([&](GCAnimator* animator) { animator->SetAlpha(alpha); });
}

int GBaseGroupControlAnimator::Update() {
    if (m_control)
        for (int i = 0; i < m_control->GetChildCount(); ++i) m_control->GetChild(i)->Update();
    return 0;
}

int GBaseGroupControlAnimator::IsLocked() const {
    int locked = 0;
    // Locked when any child animator is; IsAnimFinished below needs all of them, and answers 1
    // when there are none.
    ForEachChildAnimator([&](GCAnimator* animator) { locked |= animator->IsLocked() ? 1 : 0; });
    return locked;
}

int GBaseGroupControlAnimator::IsAnimFinished() const {
    int finished = 1;
    ForEachChildAnimator([&](GCAnimator* animator) { finished &= animator->IsAnimFinished() ? 1 : 0; });
    return finished;
}

int GBaseGroupControlAnimator::HitTest(int x, int y) const {
    int hit = 0;
    ForEachChildAnimator([&](GCAnimator* animator) { hit |= animator->HitTest(x, y) ? 1 : 0; });
    return hit;
}

int GBaseGroupControlAnimator::SaveToXml(GXmlNode* node) {
    if (!node) return 0;
    // Only the class name is written.
    node->SetAttrString("Class", GString("GBaseGroupControlAnimator"));
    return 1;
}

// --- Registration ---

GBaseControl* CreateGroupControlFromXml(GXmlNode* element, GInterface* root) {
    auto* control = new (std::nothrow) GBaseGroupControl;
    if (control) control->LoadFromXml(element, root);
    return control;
}

GBaseControl* CreateGroupControlFromCfg(const GCfgNode* node, GInterface* root) {
    auto* control = new (std::nothrow) GBaseGroupControl;
    if (control) control->LoadFromCfg(node, root);
    return control;
}

GCAnimator* CreateGroupControlAnimatorFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)root;
    auto* animator = new (std::nothrow) GBaseGroupControlAnimator;
    if (!animator) return nullptr;
    animator->SetXmlNode(element);
    // A control that is not a group gives a null control: the position stays (0, 0) and every
    // fan-out does nothing.
    animator->SetControl(dynamic_cast<GBaseGroupControl*>(control));
    return animator;
}

GCAnimator* CreateGroupControlAnimatorFromCfg(const GCfgNode* node, GInterface* root, GBaseControl* control) {
    (void)node, (void)root;
    auto* animator = new (std::nothrow) GBaseGroupControlAnimator;
    // The config node is not read.
    if (animator) animator->SetControl(dynamic_cast<GBaseGroupControl*>(control));
    return animator;
}

void RegisterGroupControl() {
    GClassRegistry& registry = GClassRegistry::Instance();
    // Only the XML creators are registered here.
    registry.RegisterControl("CONTAINER", "GBaseGroupControlAnimator", CreateGroupControlFromXml);
    registry.RegisterAnimator("GBaseGroupControlAnimator", CreateGroupControlAnimatorFromXml);
}
