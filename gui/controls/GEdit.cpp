/*
 * Provides GEdit's behaviour and the cfg factories of GEdit and its two animators. GEdit only
 * passes visibility, enabled state and colour on to its animator as looks. GEditTextAnimator draws
 * its caption once in Init into a new image in the bitmap store and shows that image as a sprite
 * whose looks come from ShowLabelLook. It frees the image when removed from the screen, when
 * destroyed or when Init runs again. RegisterEdits adds the three factories to the class registry.
 */
#include "gui/controls/GEdit.h"

#include <cstring>
#include <new>

#include "core/GCfg.h"
#include "core/GImage.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GScreen.h"
#include "gui/GClassRegistry.h"
#include "gui/GInterface.h"
#include "gui/controls/GOldControls.h"
#include "gui/controls/GStandardControls.h"
#include "gui/fonts/GOldFont.h"

// --- GEdit ---

GEdit::GEdit() {
    // The control can take the focus, and its state starts at 0.
    m_focusable = 1;
    m_state = 0;
}

void GEdit::Update() {
    if (m_animator) m_animator->Update();
}

void GEdit::SetVisible(int visible) {
    // Every call sends the appear or disappear look, even when visibility is unchanged.
    m_visible = visible;
    SetAnimatorState(visible ? GCAnimator::kAnimAppear : GCAnimator::kAnimDisappear);
}

void GEdit::SetEnabled(int enabled) {
    // An unchanged enabled state sends no look.
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    SetAnimatorState(enabled ? kLabelEnabled : kLabelDisabled);
}

int GEdit::IsAppearing() const { return IsAnimatorPlaying(m_animator, GCAnimator::kAnimAppear); }

int GEdit::IsDisappearing() const { return IsAnimatorPlaying(m_animator, GCAnimator::kAnimDisappear); }

void GEdit::SetColor(uint32_t colour) {
    // Only animators derived from GEditAnimator take the colour; with any other animator it is
    // dropped.
    if (auto* animator = dynamic_cast<GEditAnimator*>(m_animator)) animator->SetColor(colour);
}

GBaseControl* GEdit::CreateFromCfg(const GCfgNode* node, GInterface* root) {
    (void)root;
    auto* edit = new (std::nothrow) GEdit;
    if (!edit) return nullptr;
    ReadControlCfg(edit, node);
    // The group is read only when a node exists, and defaults to 0.
    if (node) edit->SetGroup(int16_t(node->GetI("Group", 0)));
    return edit;
}

// --- GEditAnimator ---

GCAnimator* GEditAnimator::CreateFromCfg(const GCfgNode* node, GInterface* root, GBaseControl* control) {
    (void)node, (void)root, (void)control;
    // The cfg node is not read: this animator has no settings.
    return new (std::nothrow) GEditAnimator;
}

// --- GEditTextAnimator ---

GEditTextAnimator::GEditTextAnimator() {
    m_sprite.alpha = 255;
}

GEditTextAnimator::~GEditTextAnimator() { FreeImage(); }

void GEditTextAnimator::FreeImage() {
    // m_imageIndex holds the store slot plus the store's bitmap count (see Init), so subtracting
    // the count gives the slot back. Because the index is then set to -1, a second call frees
    // nothing.
    if (m_store && m_imageIndex >= 0) m_store->FreeBitmap(m_imageIndex - m_store->GetBitmapCount());
    m_imageIndex = -1;
    m_image = nullptr;
}

int GEditTextAnimator::Init(GBitmapStore* store, const GRect& rect, GOldFont* font, const char* text,
                            uint32_t colour) {
    // A box of no pixels holds no image.
    if (!store || !font || !text || rect.Width() < 1 || rect.Height() < 1) return 0;
    // Any image from an earlier Init is freed first, so Init can be called again.
    FreeImage();
    m_store = store;
    m_font = font;
    m_colour = colour;
    m_rect = rect;
    m_bounds = rect;
    const int slot = store->CreateImage(rect.Width(), rect.Height(), 0, 2, nullptr, nullptr, -1);
    if (slot < 0) return 0;
    // With 40 bitmaps in the store and slot 2, the index is 42. That number serves both as the
    // GetBitmap index and as the sprite's frame.
    m_imageIndex = slot + store->GetBitmapCount();
    m_image = store->GetBitmap(m_imageIndex);
    // The caption is drawn through an alpha plane, so an image without one is given back and Init
    // fails.
    if (!m_image || !m_image->Alpha()) {
        FreeImage();
        return 0;
    }
    // Transparent, then the glyphs' colour and coverage, kept inside the image.
    std::memset(m_image->Alpha(), 255, size_t(m_image->Width()) * size_t(m_image->Height()));
    GRect inside;
    m_image->GetRect(inside);
    // The clip is the image's rect widened by one on the right and bottom: for a 100×20 image
    // whose rect is (0,0,99,19), the clip is (0,0,100,20).
    const GRect clip(inside.left, inside.top, int16_t(inside.right + 1), int16_t(inside.bottom + 1));
    font->DrawText(m_image, 0, 0, text, colour, &clip);
    m_sprite.hotSpot = GSprite::kHotTopLeft;
    m_sprite.alpha = 255;
    // The sprite stays hidden until a look shows it, and the state is reset to 0 below.
    m_sprite.visible = 0;
    m_sprite.drawMode = 3;  // through the alpha plane, times the sprite's alpha
    m_sprite.frame = GFixed(m_imageIndex);
    SetPos(rect.left, rect.top);
    m_animState = 0;
    return 1;
}

void GEditTextAnimator::AddToScreen(GScreen* screen) {
    if (screen) screen->AddSprite(&m_sprite);
}

void GEditTextAnimator::RemoveFromScreen(GScreen* screen) {
    if (screen) screen->RemoveSprite(&m_sprite);
    // Because the image is freed here, a removed animator shows nothing until Init runs again.
    FreeImage();
}

void GEditTextAnimator::SetAnimState(int16_t state) {
    // While locked, looks are ignored and the state is kept.
    if (m_lock) return;
    m_animState = state;
    ShowLabelLook(&m_sprite, state);
}

void GEditTextAnimator::SetPos(int16_t x, int16_t y) {
    MoveSprite(&m_sprite, x, y, GSprite::kHotTopLeft);
    // The bounds follow the position but keep the rectangle's size from Init.
    m_bounds.SetPosSize(x, y, m_rect.Width(), m_rect.Height());
    GCAnimator::SetPos(x, y);
}

void GEditTextAnimator::SetCenter(int16_t x, int16_t y) {
    // Centres on the current bounds: a 100×20 caption centred at (400,300) moves to (350,290).
    SetPos(int16_t(x - m_bounds.Width() / 2), int16_t(y - m_bounds.Height() / 2));
}

GCAnimator* GEditTextAnimator::CreateFromCfg(const GCfgNode* node, GInterface* root, GBaseControl* control) {
    (void)control;
    if (!node || !root) return nullptr;
    // The font is looked up by the "FontName" entry; when none is found, Init fails and no
    // animator is made.
    GOldFont* font = FindOldFont(root->GetOldFontManager(), node->Get("FontName", "").CStr());
    const GCString caption = node->Get("Caption", "");
    auto* animator = new (std::nothrow) GEditTextAnimator;
    // A caption with no text is passed as "".
    if (animator && animator->Init(root->GetBitmapStore(), ReadRegionCfg(node), font,
                                   caption.CStr() ? caption.CStr() : "", uint32_t(node->GetI("Color0", 0))))
        return animator;
    // Deleting a null pointer does nothing, so this covers both a failed allocation and a failed
    // Init.
    delete animator;
    return nullptr;
}

void RegisterEdits() {
    GClassRegistry& registry = GClassRegistry::Instance();
    registry.RegisterControlCfg(GEdit::kClassId, GEdit::CreateFromCfg);
    registry.RegisterAnimatorCfg(GEditAnimator::kClassId, GEditAnimator::CreateFromCfg);
    registry.RegisterAnimatorCfg(GEditTextAnimator::kClassId, GEditTextAnimator::CreateFromCfg);
}
