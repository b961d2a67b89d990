/*
 * Implements the push button's pointer, key and repeat handling, and its three-picture animator.
 * Input moves the button between the normal and pressed states, mostly through SetState and the
 * other setters, which pass a look code to the animator through SetAnimatorState, while pointer,
 * press and click events reach the interface handlers through Notify. A click tells the owner
 * first, then the handlers. With click-when-down on, Update repeats the click while the button is
 * held, counting frames, and release sends no click. The animator turns look codes into the
 * sprite's visibility, frame and alpha, and the factories build both from XML or config nodes.
 */
#include "gui/controls/GButton.h"

#include <new>

#include "core/GCfg.h"
#include "core/GImage.h"
#include "core/GKeyCodes.h"
#include "core/GXml.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GScreen.h"
#include "graphics/GSprite.h"
#include "gui/GInterface.h"
#include "gui/GListener.h"
#include "gui/controls/GStandardControls.h"

// --- GButton ---

GButton::GButton() {
    // Starts in the inactive state; Unfocus is what moves it to normal.
    m_focusable = 1;
    m_state = kStateInactive;
}

// Calls the given handler member with this button for each non-null entry, in list order.
template <class Event>
void GButton::Notify(Event event) {
    for (GInterfaceEventHandler* handler : m_handlers)
        if (handler) (handler->*event)(this);
}

// The hit test uses the animator's bounds, so a button without an animator is never hit.
int GButton::Inside(int x, int y) const { return m_animator && m_animator->GetBounds().Contains(x, y); }

void GButton::SetState(int16_t state) {
    // A locked animator freezes the control too: neither m_state nor the repeat counters change.
    if (m_animator && m_animator->IsLocked()) return;
    m_state = state;
    // Only normal and pressed send a look; any other value is stored silently. Both zero the
    // countdown and the repeating flag, so the next Update while pressed clicks at once.
    if (state == kStateNormal) {
        m_countdown = m_repeating = 0;
        m_skip = 0;
        SetAnimatorState(kLookNormal);
    } else if (state == kStatePressed) {
        m_countdown = m_repeating = 0;
        SetAnimatorState(kLookPressed);
    }
}

void GButton::SetVisible(int visible) {
    // Sends its look even when the value is unchanged, unlike SetEnabled and SetHover, which
    // return on a repeat.
    m_visible = visible;
    SetAnimatorState(visible ? kLookAppear : kLookDisappear);
}

void GButton::SetEnabled(int enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    SetAnimatorState(enabled ? kLookEnabled : kLookDisabled);
}

void GButton::SetHover(int hover) {
    if (hover == m_hover) return;
    m_hover = hover;
    if (hover) {
        SetAnimatorState(kLookHover);
        Notify(&GInterfaceEventHandler::OnPointerEnter);
    } else {
        SetAnimatorState(kLookLeave);
        Notify(&GInterfaceEventHandler::OnPointerLeave);
    }
}

// Drops the hover as well, so a disabled button loses its hover look and the leave handlers are
// told.
void GButton::Disable() {
    SetEnabled(0);
    SetHover(0);
}

// SetState always sends the normal look; the other three steps run only when their flag is off its
// resting value.
void GButton::Unfocus() {
    SetState(kStateNormal);
    if (!m_enabled) SetEnabled(1);
    if (!m_visible) SetVisible(1);
    if (m_hover) SetHover(0);
}

// A hidden button becomes visible, which sends the appear look; a visible one just replays it.
void GButton::StartAppear() {
    if (!m_visible)
        SetVisible(1);
    else
        SetAnimatorState(kLookAppear);
}

void GButton::StartDisappear() { SetAnimatorState(kLookDisappear); }

int GButton::IsAppearing() const { return IsAnimatorPlaying(m_animator, kLookAppear); }

int GButton::IsDisappearing() const { return IsAnimatorPlaying(m_animator, kLookDisappear); }

// Returns the size of the handler list, null entries included.
int GButton::Click() {
    if (m_owner) m_owner->OnControlCommand(this);
    Notify(&GInterfaceEventHandler::OnClick);
    return GetEventHandlerCount();
}

// Example: (5, 20) turns repeat on with a 5-frame repeat delay; (-3, 20) also turns it on, since
// -3 is not 0, but with repeat delay 0, so every later tick comes on the next frame.
void GButton::SetClickWhenDown(int value, int16_t firstDelay) {
    m_clickWhenDown = value != 0;
    m_repeatDelay = int16_t(value >= 0 ? value : 0);
    m_firstDelay = firstDelay;
}

// Trace with first delay 20, repeat delay 5, skip reload 0: the first pressed frame clicks and
// sets the countdown to 20, frames 2 to 21 count down, frame 22 clicks and sets 5, then a click
// every 6 frames. A skip reload of 2 lets only every third tick click.
void GButton::Update() {
    if (m_animator) m_animator->Update();
    // Without click-when-down the click comes from OnLButtonUp or OnKeyUp, so Update only drives
    // the animator.
    if (!m_clickWhenDown || m_state != kStatePressed) return;
    if (m_countdown > 0) {
        --m_countdown;
        return;
    }
    // A repeat tick: the first after a press comes at once, the second after
    // the first delay, the later ones after the repeat delay.
    m_countdown = m_repeating ? m_repeatDelay : m_firstDelay;
    m_repeating = 1;
    if (m_skip > 0) {
        --m_skip;
    } else {
        Click();
        m_skip = m_skipReload;
    }
}

// A press while already pressed still notifies OnPress and returns 1, but changes no state.
int GButton::OnLButtonDown(int x, int y) {
    if (!Usable() || !Inside(x, y)) return 0;
    m_pressedInside = 1;
    if (m_state == kStateNormal) SetState(kStatePressed);
    Notify(&GInterfaceEventHandler::OnPress);
    return 1;
}

int GButton::OnLButtonUp(int x, int y) {
    // A release outside keeps the pressed-inside flag.
    if (!Usable() || !Inside(x, y) || !m_pressedInside) return 0;
    // In click-when-down mode Update already clicked, so the release only returns to normal, which
    // stops the repeat.
    if (m_state == kStatePressed) {
        SetState(kStateNormal);
        m_pressedInside = 0;
        if (!m_clickWhenDown) Click();
    } else {
        m_pressedInside = 0;
    }
    return 1;
}

// Usable checks the animator first, so the hook below is never called through null.
int GButton::OnMouseMove(int x, int y) {
    if (!Usable()) return 0;
    m_animator->SparePairHook(x, y);
    if (Inside(x, y)) {
        if (!m_pointerInside) {
            m_pointerInside = 1;
            SetAnimatorState(kLookHover);
        }
        return 1;
    }
    // Leaving cancels a press: the release then finds nothing to click.
    m_pressedInside = 0;
    // A hovered button dragged out while pressed cancels the press but keeps its hover look.
    // m_state is set directly, so the repeat counters keep their values.
    if (m_hover && m_state == kStatePressed) {
        m_state = kStateNormal;
        SetAnimatorState(kLookPressCancelled);
        m_pointerInside = 0;
    } else if (m_pointerInside) {
        m_pointerInside = 0;
        if (!m_hover) {
            const bool pressed = m_state == kStatePressed;
            m_state = kStateNormal;
            SetAnimatorState(pressed ? kLookPressCancelled : kLookLeave);
        }
    }
    return 1;
}

namespace {
// The virtual key is mapped first; the centre and enter codes both press.
bool IsPressKey(int key) {
    const int code = VirtualKeyToKeyCode(key);
    return code == kKeyCentre || code == kKeyEnter;
}
}  // namespace

// Keys need only enabled, not visible, hovered or an animator. OnKeyUp checks none of these, so a
// held key still releases and clicks after the button is disabled.
int GButton::OnKeyDown(int key) {
    if (!m_enabled || !IsPressKey(key)) return 0;
    if (m_state == kStateNormal) SetState(kStatePressed);
    return 1;
}

int GButton::OnKeyUp(int key) {
    if (!IsPressKey(key) || m_state != kStatePressed) return 0;
    SetState(kStateNormal);
    if (!m_clickWhenDown) Click();
    return 1;
}

// The shared control keys come first; if they fail, no button keys are written.
int GButton::SaveToXml(GXmlNode* node) {
    if (!WriteControlXml(this, node)) return 0;
    node->SetAttrInt("Group", m_group);
    node->SetAttrInt("DblClick", m_dblClick);
    node->SetAttrString("OnClick", m_onClick);
    node->SetAttrInt("ClickWhenDown", m_clickWhenDown ? 1 : 0);
    return 1;
}

GBaseControl* GButton::CreateFromXml(GXmlNode* element, GInterface* root) {
    (void)root;
    auto* button = new (std::nothrow) GButton;
    if (!button) return nullptr;
    ReadControlXml(button, element);
    ReadControlClickXml(button, element);
    // The XML path passes first delay 0, so the second repeat click follows the first on the next
    // frame.
    button->SetClickWhenDown(element->GetAttrInt("ClickWhenDown", 0), 0);
    button->SetAutoRepeatDelay(element->GetAttrInt("AutoRepeatDelay", 0));
    return button;
}

GBaseControl* GButton::CreateFromCfg(GCfgNode* node, GInterface* root) {
    (void)root;
    auto* button = new (std::nothrow) GButton;
    if (!button) return nullptr;
    ReadControlCfg(button, node);
    ReadControlClickCfg(button, node);
    // The config path takes the first delay from InitClickWhenDown, 20 when missing, and leaves
    // the skip reload at 0.
    button->SetClickWhenDown(node->GetI("ClickWhenDown", 0), int16_t(node->GetI("InitClickWhenDown", kDefaultFirstDelay)));
    return button;
}

// --- GStButtonAnimator ---

void GStButtonAnimator::AddToScreen(GScreen* screen) { m_sprite.AddTo(screen, true); }

void GStButtonAnimator::RemoveFromScreen(GScreen* screen) { m_sprite.RemoveFrom(screen, true); }

// A locked animator ignores codes and keeps its last stored code, which UseExternalSprite replays
// through ApplyLook.
void GStButtonAnimator::SetAnimState(int16_t code) {
    if (m_lock) return;
    m_animState = code;
    ApplyLook(code);
}

// Does nothing without a sprite, and ignores codes not listed. Disable and enable set the alpha
// and the ceiling together.
void GStButtonAnimator::ApplyLook(int16_t code) {
    GSprite* sprite = m_sprite.Get();
    if (!sprite) return;
    switch (code) {
        case kLookHidden:
        case kLookDisappear: sprite->visible = 0; break;
        // A button whose pictures were not found shows nothing.
        case kLookAppear: sprite->visible = m_normal != -1; break;
        case kLookPressed: SetSpriteFrame(sprite, m_pressed); break;
        case kLookNormal:
        case kLookLeave:
        case kLookPressCancelled: SetSpriteFrame(sprite, m_normal); break;
        case kLookHover: SetSpriteFrame(sprite, m_hover); break;
        case kLookDisabled: m_ceiling = sprite->alpha = 128; break;
        case kLookEnabled: m_ceiling = sprite->alpha = 255; break;
        default: break;
    }
}

void GStButtonAnimator::SetPos(int16_t x, int16_t y) {
    MoveSprite(m_sprite.Get(), x, y, GSprite::kHotTopLeft);
    GCAnimator::SetPos(x, y);
}

// The base centres the bounds through SetPos, which moves the sprite along.
void GStButtonAnimator::SetCenter(int16_t x, int16_t y) { GCAnimator::SetCenter(x, y); }

// The ceiling caps fades. Example: disabled, ceiling 128: SetAlpha(200) keeps the sprite's present
// alpha, SetAlpha(100) fades it to 100.
void GStButtonAnimator::SetAlpha(uint8_t alpha) {
    GSprite* sprite = m_sprite.Get();
    if (sprite) SetSpriteAlpha(sprite, m_store, alpha > m_ceiling ? sprite->alpha : alpha);
}

// Reuses the present sprite or makes an own one; if neither exists, only the fields and bounds
// change. A hover picture of -1, or no store, leaves the old bounds.
int GStButtonAnimator::SetBitmaps(GBitmapStore* store, int16_t normal, int16_t hover, int16_t pressed) {
    m_store = store;
    m_normal = normal;
    m_hover = hover;
    m_pressed = pressed;
    GSprite* sprite = m_sprite.Get() ? m_sprite.Get() : m_sprite.MakeOwn();
    if (sprite) {
        sprite->alpha = 255;
        SetSpriteFrame(sprite, normal);
        sprite->drawMode = 3;
    }
    m_ceiling = 255;
    if (const GImage* picture = hover != -1 && store ? store->GetBitmap(hover) : nullptr)
        m_bounds.SetPosSize(m_x, m_y, picture->Width(), picture->Height());
    SetAnimState(kLookHidden);
    SetPos(m_x, m_y);
    return 1;
}

void GStButtonAnimator::UseExternalSprite(GSprite* sprite) {
    if (!sprite) return;
    // The caller's sprite takes over the look of the one it replaces.
    const GSprite* old = m_sprite.Get();
    const uint8_t shown = old ? old->visible : 0;
    m_sprite.UseExternal(sprite);
    sprite->visible = shown;
    sprite->alpha = uint8_t(m_ceiling);
    sprite->drawMode = 3;
    SetSpriteFrame(sprite, m_normal);
    // The position is set before the look is replayed, so a hidden, pressed or dimmed state
    // carries over to the new sprite.
    SetPos(m_x, m_y);
    ApplyLook(m_animState);
}

int GStButtonAnimator::SaveToXml(GXmlNode* node) {
    if (!WritePictureAnimatorXml(this, kClassId, node)) return 0;
    WriteRegionXml(node, m_bounds);
    return 1;
}

// PictureOf gives the normal, hover and pressed entries counted from the first picture found.
GCAnimator* GStButtonAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    auto* animator = new (std::nothrow) GStButtonAnimator;
    if (!animator) return nullptr;
    animator->SetXmlNode(element);
    GBitmapStore* store = root ? root->GetBitmapStore() : nullptr;
    const int first = FindPictureXml(animator, element, store);
    animator->SetBitmaps(store, int16_t(PictureOf(first, 0)), int16_t(PictureOf(first, 1)),
                         int16_t(PictureOf(first, 2)));
    // "Reg_x1" .. "Reg_y2" are not read: the bounds stay the hover picture's.
    PlaceAnimatorXml(animator, element);
    return animator;
}

// Same as the XML factory, except that no XML node is stored.
GCAnimator* GStButtonAnimator::CreateFromCfg(GCfgNode* node, GInterface* root, GBaseControl* control) {
    (void)control;
    auto* animator = new (std::nothrow) GStButtonAnimator;
    if (!animator) return nullptr;
    GBitmapStore* store = root ? root->GetBitmapStore() : nullptr;
    const int first = FindPictureCfg(animator, node, store);
    animator->SetBitmaps(store, int16_t(PictureOf(first, 0)), int16_t(PictureOf(first, 1)),
                         int16_t(PictureOf(first, 2)));
    PlaceAnimatorCfg(animator, node);
    return animator;
}
