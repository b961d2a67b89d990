/*
 * Implements what static labels and backgrounds share, the static label itself, and its picture
 * animator. A control turns changes in visibility and enabled state into label look codes and
 * sends them through SetAnimatorState. The animator turns those codes into sprite visibility and
 * alpha through ShowLabelLook. Its factories look up the picture by ID in the root's bitmap store,
 * call SetBitmap, and only then place the animator, so centring uses the size of the picture just
 * shown.
 */
#include "gui/controls/GStaticLabel.h"

#include <new>

#include "core/GCfg.h"
#include "core/GImage.h"
#include "core/GXml.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GSprite.h"
#include "gui/GInterface.h"
#include "gui/controls/GStandardControls.h"

// --- GStaticControl ---

void GStaticControl::Update() {
    // A control without an animator does nothing on update.
    if (m_animator) m_animator->Update();
}

void GStaticControl::SetVisible(int visible) {
    m_visible = visible;
    // A look code is sent on every call, even when the visibility is unchanged.
    SetAnimatorState(visible ? kLabelShown : kLabelDisappear);
}

void GStaticControl::StartAppear() { SetAnimatorState(kLabelShown); }

void GStaticControl::StartDisappear() { SetAnimatorState(kLabelDisappear); }

int GStaticControl::IsAppearing() const { return IsAnimatorPlaying(m_animator, kLabelShown); }

int GStaticControl::IsDisappearing() const { return IsAnimatorPlaying(m_animator, kLabelDisappear); }

int GStaticControl::SaveToXml(GXmlNode* node) { return WriteControlXml(this, node); }

// --- GStaticLabel ---

void GStaticLabel::SetEnabled(int enabled) {
    // Setting the same enabled state again sends no look code.
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    SetAnimatorState(enabled ? kLabelEnabled : kLabelDisabled);
}

void GStaticLabel::Unfocus() {
    // Losing the focus restores the label to enabled and then to visible, each only when it is not
    // so already.
    if (!m_enabled) SetEnabled(1);
    if (!m_visible) SetVisible(1);
}

GBaseControl* GStaticLabel::CreateFromXml(GXmlNode* element, GInterface* root) {
    (void)root;
    auto* label = new (std::nothrow) GStaticLabel;
    if (!label) return nullptr;
    ReadControlXml(label, element);
    // Of the click attributes, a static label reads only "Group"; "DblClick" and "OnClick" are not
    // read.
    label->SetGroup(int16_t(element->GetAttrInt("Group", 0)));
    return label;
}

GBaseControl* GStaticLabel::CreateFromCfg(GCfgNode* node, GInterface* root) {
    (void)root;
    auto* label = new (std::nothrow) GStaticLabel;
    if (!label) return nullptr;
    ReadControlCfg(label, node);
    label->SetGroup(int16_t(node->GetI("Group", 0)));
    return label;
}

// --- GStStaticLabelAnimator ---

int GStStaticLabelAnimator::SetBitmap(GBitmapStore* store, int16_t index, GSprite* sprite) {
    m_store = store;
    // Without a sprite given, an own sprite already made is kept, so that a
    // picture swapped at run time stays on the screen it was put on.
    if (sprite)
        m_sprite.UseExternal(sprite);
    else
        m_sprite.MakeOwn();
    m_bitmap = index;
    // Nothing below runs when there is no sprite to drive.
    if (GSprite* shown = m_sprite.Get()) {
        SetSpriteFrame(shown, index);
        shown->alpha = 255;
        // The bounds change only for a valid index with a store and a picture found; otherwise
        // they keep their earlier size. Only pictures with an alpha plane change the draw mode.
        if (const GImage* picture = index >= 0 && store ? store->GetBitmap(index) : nullptr) {
            if (picture->GetAlphaPlane()) shown->drawMode = 3;
            m_bounds.SetPosSize(m_x, m_y, picture->Width(), picture->Height());
        }
    }
    // The label always ends up hidden after this, and its sprite is moved back to the stored
    // position with the top-left hot spot, which replaces any earlier centring.
    SetAnimState(kLabelHidden);
    SetPos(m_x, m_y);
    return 1;
}

void GStStaticLabelAnimator::SetFrame(int16_t index) { SetSpriteFrame(m_sprite.Get(), index); }

void GStStaticLabelAnimator::SetAnimState(int16_t code) {
    // While locked, codes are dropped entirely and the state is not recorded.
    if (m_lock) return;
    m_animState = code;
    ShowLabelLook(m_sprite.Get(), code);
}

void GStStaticLabelAnimator::SetPos(int16_t x, int16_t y) {
    MoveSprite(m_sprite.Get(), x, y, GSprite::kHotTopLeft);
    GCAnimator::SetPos(x, y);
}

void GStStaticLabelAnimator::SetCenter(int16_t x, int16_t y) {
    // The sprite keeps its centre on the point even when another picture of
    // a different size is shown in it later.
    MoveSprite(m_sprite.Get(), x, y, GSprite::kHotCentre);
    // The stored position is the top-left corner worked out from the bounds. For example, a centre
    // of (100, 50) with 40x20 bounds gives (80, 40), and a width of 41 also gives 80 through
    // integer division.
    GCAnimator::SetPos(int16_t(x - m_bounds.Width() / 2), int16_t(y - m_bounds.Height() / 2));
}

void GStStaticLabelAnimator::SetAlpha(uint8_t alpha) { SetSpriteAlpha(m_sprite.Get(), m_store, alpha); }

void GStStaticLabelAnimator::AddToScreen(GScreen* screen) { m_sprite.AddTo(screen, false); }

void GStStaticLabelAnimator::RemoveFromScreen(GScreen* screen) { m_sprite.RemoveFrom(screen, false); }

int GStStaticLabelAnimator::SaveToXml(GXmlNode* node) { return WritePictureAnimatorXml(this, kClassId, node); }

GCAnimator* GStStaticLabelAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    auto* animator = new (std::nothrow) GStStaticLabelAnimator;
    if (!animator) return nullptr;
    animator->SetXmlNode(element);
    GBitmapStore* store = root ? root->GetBitmapStore() : nullptr;
    // A missing picture arrives as -1 and shows nothing. Placing after SetBitmap lets SetCenter
    // use the new bounds.
    animator->SetBitmap(store, int16_t(FindPictureXml(animator, element, store)), nullptr);
    PlaceAnimatorXml(animator, element);
    return animator;
}

GCAnimator* GStStaticLabelAnimator::CreateFromCfg(GCfgNode* node, GInterface* root, GBaseControl* control) {
    (void)control;
    auto* animator = new (std::nothrow) GStStaticLabelAnimator;
    if (!animator) return nullptr;
    GBitmapStore* store = root ? root->GetBitmapStore() : nullptr;
    // Unlike the XML factory, this records no node.
    animator->SetBitmap(store, int16_t(FindPictureCfg(animator, node, store)), nullptr);
    PlaceAnimatorCfg(animator, node);
    return animator;
}
