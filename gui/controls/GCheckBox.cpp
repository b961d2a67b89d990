/*
 * Implements the check box, the radio button built on it, the radio group that keeps one radio
 * button selected, and the check box's picture animator. A box has four states, unchecked and
 * checked, each with a pressed variant. A press moves to the pressed variant, and Release turns
 * that into the final state and clicks, which tells the owner and then the handlers. Every state,
 * hover, enable and visibility change goes to the animator as a numeric look code, which
 * GStCheckBoxAnimator maps onto its four pictures, visibility and alpha. A radio button's release
 * never unchecks, and a group clears the other selected radio buttons when one reports a command.
 */
#include "gui/controls/GCheckBox.h"

#include <new>

#include "core/GImage.h"
#include "core/GKeyCodes.h"
#include "core/GXml.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GScreen.h"
#include "gui/GClassRegistry.h"
#include "gui/GInterface.h"
#include "gui/GListener.h"
#include "gui/controls/GStandardControls.h"

namespace {
// The virtual key is mapped first; centre and enter both toggle.
bool IsCheckKey(int key) {
    const int code = VirtualKeyToKeyCode(key);
    return code == kKeyCentre || code == kKeyEnter;
}

// Calls the given handler member with the control for each non-null entry, in list order.
template <class Event>
void Notify(const GArray<GInterfaceEventHandler*>& handlers, GBaseControl* control, Event event) {
    for (GInterfaceEventHandler* handler : handlers)
        if (handler) (handler->*event)(control);
}
}  // namespace

// --- GCheckBox ---

GCheckBox::GCheckBox() {
    // SetState returns on an equal state, so a first SetState(0) sends no look.
    m_focusable = 1;
    m_state = 0;
}

void GCheckBox::Update() {
    if (m_animator) m_animator->Update();
}

// Look codes: unchecked 14, or 15 when hovered; unchecked pressed 13; checked 4, or 5 when
// hovered; checked pressed 3. An equal state or a locked animator changes nothing, and unknown
// values are stored without a look.
void GCheckBox::SetState(int16_t state) {
    if (state == m_state || (m_animator && m_animator->IsLocked())) return;
    m_state = state;
    switch (state) {
        case kUnchecked: SetAnimatorState(m_hover ? 15 : 14); break;
        case kUncheckedPressed: SetAnimatorState(13); break;
        case kChecked: SetAnimatorState(m_hover ? 5 : 4); break;
        case kCheckedPressed: SetAnimatorState(3); break;
        default: break;
    }
}

// Sends code 1 or 2 even when the value is unchanged.
void GCheckBox::SetVisible(int visible) {
    m_visible = visible;
    SendLook(visible ? 1 : 2);
}

void GCheckBox::SetEnabled(int enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    SendLook(enabled ? 10 : 9);
}

void GCheckBox::SetHover(int hover) {
    if (hover == m_hover) return;
    m_hover = hover;
    if (hover) {
        SendLook(6);
        Notify(m_handlers, this, &GInterfaceEventHandler::OnPointerEnter);
    } else {
        SendLook(7);
        Notify(m_handlers, this, &GInterfaceEventHandler::OnPointerLeave);
    }
}

// Returns a pressed box to its resting value without a click; IsChecked chooses checked or
// unchecked.
void GCheckBox::Unfocus() {
    SetState(IsChecked() ? kChecked : kUnchecked);
    if (!m_enabled) SetEnabled(1);
    if (!m_visible) SetVisible(1);
    if (m_hover) SetHover(0);
}

// Either look pair counts: 1 or 11 for appearing, 2 or 12 for disappearing.
int GCheckBox::IsAppearing() const {
    return IsAnimatorPlaying(m_animator, 1) || IsAnimatorPlaying(m_animator, 11);
}

int GCheckBox::IsDisappearing() const {
    return IsAnimatorPlaying(m_animator, 2) || IsAnimatorPlaying(m_animator, 12);
}

void GCheckBox::Click() {
    if (m_owner) m_owner->OnControlCommand(this);
    Notify(m_handlers, this, &GInterfaceEventHandler::OnClick);
}

// Only pressed states change; otherwise nothing is set and nobody is told. The state is set before
// Click, so the owner and handlers see the new value.
void GCheckBox::Release() {
    if (m_state == kUncheckedPressed) {
        SetState(kChecked);
        Click();
    } else if (m_state == kCheckedPressed) {
        SetState(kUnchecked);
        Click();
    }
}

// Only a resting state moves to its pressed variant; a box already pressed keeps its state.
int GCheckBox::OnLButtonDown(int x, int y) {
    if (!Usable() || !Inside(x, y)) return 0;
    m_pressedInside = 1;
    if (m_state == kUnchecked) SetState(kUncheckedPressed);
    else if (m_state == kChecked) SetState(kCheckedPressed);
    return 1;
}

int GCheckBox::OnLButtonUp(int x, int y) {
    // A release outside is no click: the box stays pressed.
    if (!Usable() || !Inside(x, y) || !m_pressedInside) return 0;
    // Release runs before the flag is cleared; the flag only gates the next release.
    Release();
    m_pressedInside = 0;
    return 1;
}

// Unlike the button, leaving never cancels a press: the flag stays set, and a later release inside
// still toggles.
int GCheckBox::OnMouseMove(int x, int y) {
    if (!Usable()) return 0;
    if (Inside(x, y)) {
        if (!m_pointerInside) {
            SendLook(6);
            m_pointerInside = 1;
        }
    } else if (m_pointerInside) {
        m_pointerInside = 0;
        if (!m_hover) SendLook(7);
    }
    return 1;
}

// Keys press only the hovered box, but OnKeyUp does not check hover and returns 1 for any check
// key, so a release after the hover moves away still toggles.
int GCheckBox::OnKeyDown(int key) {
    if (!m_hover || !IsCheckKey(key)) return 0;
    if (m_state == kChecked) SetState(kCheckedPressed);
    else if (m_state == kUnchecked) SetState(kUncheckedPressed);
    return 1;
}

int GCheckBox::OnKeyUp(int key) {
    if (!IsCheckKey(key)) return 0;
    Release();
    return 1;
}

int GCheckBox::SaveToXml(GXmlNode* node) {
    if (!WriteControlXml(this, node)) return 0;
    node->SetAttrString("OnClick", m_onClick);
    node->SetAttrInt("Group", m_group);
    return 1;
}

namespace {
// Shared by the check box and the radio button. With a null element only ReadControlXml runs, and
// an empty OnClick leaves the command unset.
template <class Box>
GBaseControl* MakeCheckBox(GXmlNode* element) {
    auto* box = new (std::nothrow) Box;
    if (!box) return nullptr;
    ReadControlXml(box, element);
    if (element) {
        box->SetGroup(int16_t(element->GetAttrInt("Group", 0)));
        const GString onClick = element->GetAttrString("OnClick", "");
        if (!onClick.IsEmpty()) box->SetOnClickCommand(onClick.CStr());
    }
    return box;
}
}  // namespace

GBaseControl* GCheckBox::CreateFromXml(GXmlNode* element, GInterface* root) {
    (void)root;
    return MakeCheckBox<GCheckBox>(element);
}

// --- GRadioButton ---

void GRadioButton::Release() {
    // A radio button can only become checked: a pressed checked one goes back to checked without a
    // click, so the owner hears only of newly checked buttons.
    if (m_state == kUncheckedPressed) {
        SetState(kChecked);
        Click();
    } else if (m_state == kCheckedPressed) {
        SetState(kChecked);
    }
}

GBaseControl* GRadioButton::CreateFromXml(GXmlNode* element, GInterface* root) {
    (void)root;
    return MakeCheckBox<GRadioButton>(element);
}

// --- GRadioGroup ---

void GRadioGroup::SetItemIndex(int index) {
    // An out-of-range index changes nothing. Every child, radio or not, is touched only when its
    // selection differs. Example: three children, index 1: child 1 is selected, 0 and 2 cleared;
    // index 3 is ignored.
    if (index < 0 || index >= GetChildCount()) return;
    for (int i = 0; i < GetChildCount(); ++i) {
        GBaseControl* child = GetChild(i);
        if (i == index) {
            if (!child->IsSelected()) child->SetSelected(1);
        } else if (child->IsSelected()) {
            child->SetSelected(0);
        }
    }
    m_itemIndex = int16_t(index);
}

// Only a GRadioButton, matched by class id, moves the index. The sender's selection is left as it
// is, other selected radio buttons are cleared and non-radio children are kept, then the base
// handles the command.
int GRadioGroup::OnControlCommand(GBaseControl* control) {
    if (control && control->GetClassId() == GCString("GRadioButton")) {
        for (int i = 0; i < GetChildCount(); ++i) {
            GBaseControl* child = GetChild(i);
            if (child == control)
                m_itemIndex = int16_t(i);
            else if (child->GetClassId() == GCString("GRadioButton") && child->IsSelected())
                child->SetSelected(0);
        }
    }
    return GBaseGroupControl::OnControlCommand(control);
}

// A null node or a base failure writes no group keys.
int GRadioGroup::SaveToXml(GXmlNode* node) {
    if (!node || !GBaseControl::SaveToXml(node)) return 0;
    node->SetAttrInt("ItemIndex", m_itemIndex);
    node->SetAttrString("Name", GetName());
    return 1;
}

// Children load first, so SetItemIndex can find them. A missing ItemIndex selects child 0; with no
// children the index stays unchanged.
GBaseControl* GRadioGroup::CreateFromXml(GXmlNode* element, GInterface* root) {
    auto* group = new (std::nothrow) GRadioGroup;
    if (!group) return nullptr;
    group->LoadFromXml(element, root);
    group->SetItemIndex(element ? element->GetAttrInt("ItemIndex", 0) : 0);
    return group;
}

// --- GStCheckBoxAnimator ---

GStCheckBoxAnimator::GStCheckBoxAnimator() { m_sprite.alpha = 255; }

// The bounds come from the checked-hover picture; a negative entry or no store keeps the old
// bounds. Code 0 then hides the sprite until code 1 or 11 shows it.
int GStCheckBoxAnimator::SetBitmaps(GBitmapStore* store, const int16_t (&pictures)[kPictureCount]) {
    m_store = store;
    for (int i = 0; i < kPictureCount; ++i) m_pictures[i] = pictures[i];
    m_sprite.drawMode = 3;
    m_sprite.alpha = 255;
    SetSpriteFrame(&m_sprite, m_pictures[kUncheckedNormal]);
    const int16_t hover = m_pictures[kCheckedHover];
    if (const GImage* picture = hover >= 0 && store ? store->GetBitmap(hover) : nullptr)
        m_bounds.SetPosSize(m_x, m_y, picture->Width(), picture->Height());
    SetAnimState(0);
    SetPos(m_x, m_y);
    return 1;
}

// Codes 0, 2 and 12 hide; 1 and 11 show with the checked or unchecked normal picture; 3 to 8 pick
// checked pictures and 13 to 18 unchecked ones; 9 and 19 dim to 128, 10 and 20 restore 255. There
// is no alpha ceiling, and picture codes on a hidden sprite change only its frame.
void GStCheckBoxAnimator::SetAnimState(int16_t code) {
    if (m_lock) return;
    m_animState = code;
    auto show = [&](Picture picture) { SetSpriteFrame(&m_sprite, m_pictures[picture]); };
    switch (code) {
        case 0:
        case 2:
        case 12: m_sprite.visible = 0; break;
        case 1:
            m_sprite.visible = 1;
            show(kCheckedNormal);
            break;
        case 3: show(kCheckedPressed); break;
        case 4:
        case 7:
        case 8: show(kCheckedNormal); break;
        case 5:
        case 6: show(kCheckedHover); break;
        case 9:
        case 19: m_sprite.alpha = 128; break;
        case 10:
        case 20: m_sprite.alpha = 255; break;
        case 11:
            m_sprite.visible = 1;
            show(kUncheckedNormal);
            break;
        case 13: show(kUncheckedPressed); break;
        case 14:
        case 17:
        case 18: show(kUncheckedNormal); break;
        case 15:
        case 16: show(kUncheckedHover); break;
        default: break;
    }
}

void GStCheckBoxAnimator::SetPos(int16_t x, int16_t y) {
    MoveSprite(&m_sprite, x, y, GSprite::kHotTopLeft);
    GCAnimator::SetPos(x, y);
}

void GStCheckBoxAnimator::SetCenter(int16_t x, int16_t y) {
    // Puts the sprite's top-left half the bounds away from the centre: bounds 40 x 20 centred at
    // (100, 50) put it at (80, 40). Odd sizes halve toward zero.
    MoveSprite(&m_sprite, x - m_bounds.Width() / 2, y - m_bounds.Height() / 2, GSprite::kHotTopLeft);
    GCAnimator::SetCenter(x, y);
}

// The sprite is a member, added and removed directly, and only for a non-null screen.
void GStCheckBoxAnimator::AddToScreen(GScreen* screen) {
    if (screen) screen->AddSprite(&m_sprite);
}

void GStCheckBoxAnimator::RemoveFromScreen(GScreen* screen) {
    if (screen) screen->RemoveSprite(&m_sprite);
}

int GStCheckBoxAnimator::SaveToXml(GXmlNode* node) {
    if (!node) return 0;
    node->SetAttrString("ID", GetName());
    node->SetAttrString("Class", GString(kClassId));
    node->SetAttrInt("Pos_x", m_x);
    node->SetAttrInt("Pos_y", m_y);
    WriteRegionXml(node, m_bounds);
    return 1;
}

// Entry i counted from the first picture found fills picture slot i.
GCAnimator* GStCheckBoxAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    auto* animator = new (std::nothrow) GStCheckBoxAnimator;
    if (!animator) return nullptr;
    animator->SetXmlNode(element);
    GBitmapStore* store = root ? root->GetBitmapStore() : nullptr;
    const int first = FindPictureXml(animator, element, store);
    int16_t pictures[kPictureCount];
    for (int i = 0; i < kPictureCount; ++i) pictures[i] = int16_t(PictureOf(first, i));
    animator->SetBitmaps(store, pictures);
    PlaceAnimatorXml(animator, element);
    // Read after placing: the region replaces the checked-hover picture's bounds only when both
    // right and bottom are nonzero.
    const GRect region = ReadRegionXml(element);
    if (region.right != 0 && region.bottom != 0) animator->SetBounds(region);
    return animator;
}
