/*
 * Implements a slider control and its standard animator. The control keeps a 16-bit value held to
 * [min, max] and turns key presses and pointer points into values. It reports each change of value
 * to its owner and sends numeric state codes to whatever animator it has. For every conversion
 * between a value and a point, it reads the animator's GetMinX and GetMaxX as the two ends of the
 * track. The animator owns background, thumb and side sprites, works out the track from the
 * background and thumb pictures, and clamps the thumb to that track. It can also show a second
 * background whose alpha is filled up to the thumb.
 */
#include "gui/controls/GSliderBar.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/GImage.h"
#include "core/GKeyCodes.h"
#include "core/GXml.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GScreen.h"
#include "gui/GClassRegistry.h"
#include "gui/GCommandList.h"
#include "gui/GInterface.h"
#include "gui/GListener.h"
#include "gui/controls/GStandardControls.h"

namespace {
// Codes sent by the control through SetAnimatorState and switched on by the animator's
// SetAnimState. Codes 9 and 10 come from the byUser flag of SetThumbPosition, not from the
// control's state.
enum : int16_t {
    kSliderShown = 1,
    kSliderHidden = 2,
    kSliderDragStarted = 3,
    kSliderNormal = 4,
    kSliderOver = 5,
    kSliderGone = 6,
    kSliderDisabled = 7,
    kSliderEnabled = 8,
    kSliderMovedByUser = 9,
    kSliderPlacedByCode = 10,
};

// Example: 32767 + 10 becomes 32767 rather than wrapping to a negative number.
int16_t ClampToInt16(int value) { return int16_t(std::clamp(value, -32768, 32767)); }
}  // namespace

// --- GSliderBar ---

GSliderBar::GSliderBar() {
    m_focusable = 1;
    m_extraFlag = 1;
    m_state = 0;
}

// Null when there is no animator or it is not a slider animator; every method that needs track
// geometry checks for this.
GBaseSliderBarAnimator* GSliderBar::Slider() const { return dynamic_cast<GBaseSliderBarAnimator*>(m_animator); }

void GSliderBar::Update() {
    if (m_animator) m_animator->Update();
}

int GSliderBar::IsAppearing() const { return IsAnimatorPlaying(m_animator, kSliderShown); }

int GSliderBar::IsDisappearing() const { return IsAnimatorPlaying(m_animator, kSliderHidden); }

// The value is narrowed to 16 bits and then held to [m_min, m_max]; with 0..100, 150 is stored as
// 100. The owner is told only when the stored value really changes, so repeats or moves already at
// an end send no event.
void GSliderBar::SetValue(int value) {
    const int16_t v = int16_t(value);
    const int16_t old = m_value;
    m_value = v <= m_min ? m_min : v >= m_max ? m_max : v;
    if (m_value != old && m_owner) m_owner->OnControlEvent(this);
}

// The thumb goes to the point of the clamped value with byUser 0, so the animator receives
// kSliderPlacedByCode.
void GSliderBar::SetPosition(int value) {
    SetValue(value);
    if (GBaseSliderBarAnimator* slider = Slider()) slider->SetThumbPoint(PointFromValue(m_value), 0);
}

// The current value is applied again, so it is clamped to the new range and the thumb is placed
// again.
void GSliderBar::SetRange(int16_t min, int16_t max) {
    m_min = min;
    m_max = max;
    SetPosition(m_value);
}

// Vertical sliders read y and horizontal ones read x. Without an animator, with a zero-length
// track or with an empty range, the value is returned unchanged. Points at or past either track
// end give min or max exactly.
int16_t GSliderBar::SetValueFromPoint(int x, int y) {
    const GBaseSliderBarAnimator* slider = Slider();
    if (!slider || slider->GetMinX() == slider->GetMaxX() || m_min == m_max) return m_value;
    const int c = slider->GetOrientation() ? y : x;
    const int start = slider->GetMinX(), end = slider->GetMaxX();
    if (c >= end) {
        SetValue(m_max);
    } else if (c <= start) {
        SetValue(m_min);
    } else {
        // g is the track length per value step in hundredths of a pixel. For a track from 10 to
        // 210 with range 0..50, g = 20000 / 50 = 400; c = 115 gives r = 10500, 10500 / 400 = 26
        // with remainder 100, which is not above 200, so the value is 26.
        const int range = int(m_max) - int(m_min);
        const int g = (end - start) * 100 / range;
        if (g != 0) {
            // The value to the nearest hundredth of a step, rounded half down.
            const int r = (c - start) * 100;
            const int v = r / g + (r % g > g / 2 ? 1 : 0);
            SetValue(m_min + v);
        } else {
            // A range more than 100 times the track: the point's share of
            // the range, to the nearest value.
            const int64_t num = int64_t(c - start) * range, den = end - start;
            const int64_t v = num / den + (2 * (num % den) > den ? 1 : 0);
            SetValue(int(m_min + v));
        }
    }
    return m_value;
}

// Without an animator this returns the default point. Otherwise the across coordinate is the
// animator's position on the other axis.
GPoint GSliderBar::PointFromValue(int value) const {
    const GBaseSliderBarAnimator* slider = Slider();
    if (!slider) return GPoint();
    const GPoint pos = slider->GetPos();
    const bool vertical = slider->GetOrientation() != 0;
    const int16_t across = vertical ? pos.x : pos.y;
    const int start = slider->GetMinX(), end = slider->GetMaxX();
    int p = start;
    // The exact ends map straight to the track ends, so min and max never suffer from rounding.
    if (value == m_min) {
        p = start;
    } else if (value == m_max) {
        p = end;
    } else if (start != end && m_min != m_max) {
        // k is pixels per value in 1/4096 fixed point. For a track from 10 to 210 with range
        // 0..50, k = 16384, so value 26 gives (26 * 16384) >> 12 = 104 and p = 114. The clamp
        // keeps p on the track for values outside the range.
        const int k = ((end - start) * 4096) / (int(m_max) - int(m_min));
        p = start + (((value - m_min) * k) >> 12);
        p = std::clamp(p, std::min(start, end), std::max(start, end));
    }
    return vertical ? GPoint(across, int16_t(p)) : GPoint(int16_t(p), across);
}

void GSliderBar::SetState(int16_t state) {
    // Repeated states, and every change while the animator is locked, are ignored.
    if (state == m_state || (m_animator && m_animator->IsLocked())) return;
    GBaseSliderBarAnimator* slider = Slider();
    // The point is taken while m_state is still dragging. Recomputing the value from its own point
    // keeps value and thumb in step before the thumb is moved there.
    if (m_fixedPosition && state == kStateNormal && m_state == kDragging && slider) {
        // The drag ends: the thumb snaps to the point of the value.
        const GPoint p = PointFromValue(m_value);
        SetValueFromPoint(p.x, p.y);
        slider->SetThumbPosition(p.x, p.y, 1);
    }
    m_state = state;
    // Only normal and dragging are passed on to the animator; any other state is just stored.
    if (state == kStateNormal) SetAnimatorState(kSliderNormal);
    else if (state == kDragging) SetAnimatorState(kSliderDragStarted);
}

// Unlike SetEnabled, this sends its code even when visibility has not changed.
void GSliderBar::SetVisible(int visible) {
    m_visible = visible;
    SetAnimatorState(visible ? kSliderShown : kSliderHidden);
}

void GSliderBar::SetEnabled(int enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    SetAnimatorState(enabled ? kSliderEnabled : kSliderDisabled);
}

// Losing hover ends any drag, which may snap the thumb, before kSliderGone is sent.
void GSliderBar::SetHover(int hover) {
    if (hover == m_hover) return;
    m_hover = hover;
    if (hover) {
        SetAnimatorState(kSliderOver);
        return;
    }
    if (m_state == kDragging) SetState(kStateNormal);
    SetAnimatorState(kSliderGone);
}

// Returns the control to a normal, visible, unhovered state, enabled exactly when m_min < m_max.
// For example, a range of 5..5 is disabled.
void GSliderBar::Unfocus() {
    SetState(kStateNormal);
    if (!m_visible) SetVisible(1);
    // An empty range leaves nothing to choose.
    if (!m_enabled && m_min < m_max) SetEnabled(1);
    else if (m_enabled && m_min >= m_max) SetEnabled(0);
    if (m_hover) SetHover(0);
}

// A disabled control or an unknown key returns 0, so the key is not consumed. A handled key
// returns 1 even when the value was already at an end. The sum is worked out in int, so the step
// itself cannot overflow 16 bits.
int GSliderBar::OnKeyDown(int key) {
    if (!m_enabled) return 0;
    int position;
    switch (VirtualKeyToKeyCode(key)) {
        case kKeyLeft:
        case kKeyUp: position = m_value - m_step; break;
        case kKeyRight:
        case kKeyDown: position = m_value + m_step; break;
        case kKeyUpRight: position = m_value + m_bigStep; break;    // Page Up
        case kKeyDownRight: position = m_value - m_bigStep; break;  // Page Down
        default: return 0;
    }
    // A step past the 16-bit ends stops there rather than wrapping around.
    SetPosition(ClampToInt16(position));
    return 1;
}

// Only a press on the animator's hit area is taken. From the normal state it starts a drag. The
// value is taken from the press point first, and the animator then clamps the thumb to the track.
int GSliderBar::OnLButtonDown(int x, int y) {
    GBaseSliderBarAnimator* slider = Slider();
    if (!slider || !m_enabled || !m_visible || !slider->HitTest(x, y)) return 0;
    if (m_state == kStateNormal) SetState(kDragging);
    SetValueFromPoint(x, y);
    slider->SetThumbPosition(x, y, 1);
    return 1;
}

int GSliderBar::OnMouseMove(int x, int y) {
    GBaseSliderBarAnimator* slider = Slider();
    if (!slider || !m_enabled || !m_visible) return 0;
    // While dragging, track-bar style snaps the thumb to the point of the rounded value. Otherwise
    // the thumb follows the pointer freely along the track.
    if (m_state == kDragging) {
        SetValueFromPoint(x, y);
        if (m_trackBarStyle) {
            const GPoint p = PointFromValue(m_value);
            slider->SetThumbPosition(p.x, p.y, 1);
        } else {
            slider->SetThumbPosition(x, y, 1);
        }
    } else if (slider->HitTest(x, y)) {
        // m_pointerOver makes kSliderOver and kSliderGone go out once per entry and exit. Leaving
        // sends nothing while m_hover still holds the highlight.
        if (!m_pointerOver) {
            SetAnimatorState(kSliderOver);
            m_pointerOver = 1;
        }
    } else if (m_pointerOver) {
        m_pointerOver = 0;
        if (!m_hover) SetAnimatorState(kSliderGone);
    }
    // Every move while enabled and visible counts as handled.
    return 1;
}

int GSliderBar::OnLButtonUp(int x, int y) {
    GBaseSliderBarAnimator* slider = Slider();
    if (!slider || !m_enabled || !m_visible) return 0;
    // Handlers hear every release while the control is enabled and visible, even one off the
    // slider, and before the drag ends; null entries are skipped.
    for (GInterfaceEventHandler* handler : m_handlers)
        if (handler) handler->OnRelease(this);
    if (m_state == kDragging) {
        SetState(kStateNormal);
        return 1;
    }
    // Without a drag, the release counts only when it lands on the hit area.
    return slider->HitTest(x, y);
}

// Writes the keys CreateFromXml reads. Returns 0 when the common control part cannot be written.
int GSliderBar::SaveToXml(GXmlNode* node) {
    if (!WriteControlXml(this, node)) return 0;
    node->SetAttrInt("Group", m_group);
    node->SetAttrInt("Min", m_min);
    node->SetAttrInt("Max", m_max);
    node->SetAttrInt("Step", m_step);
    node->SetAttrInt("BigStep", m_bigStep);
    node->SetAttrInt("TrackBarStyle", m_trackBarStyle);
    node->SetAttrInt("FixedPosition", m_fixedPosition);
    return 1;
}

// Defaults are Min 0, Max 100, Step 1 and BigStep 10. A null element gives a slider with only the
// common settings read. The range is set before the steps, and setting it clamps the current
// value.
GBaseControl* GSliderBar::CreateFromXml(GXmlNode* element, GInterface* root) {
    (void)root;
    auto* slider = new (std::nothrow) GSliderBar;
    if (!slider) return nullptr;
    ReadControlXml(slider, element);
    if (!element) return slider;
    slider->SetGroup(int16_t(element->GetAttrInt("Group", 0)));
    slider->SetRange(int16_t(element->GetAttrInt("Min", 0)), int16_t(element->GetAttrInt("Max", 100)));
    slider->SetSteps(int16_t(element->GetAttrInt("Step", 1)), int16_t(element->GetAttrInt("BigStep", 10)));
    slider->SetTrackBarStyle(element->GetAttrInt("TrackBarStyle", 0));
    slider->SetFixedPosition(element->GetAttrInt("FixedPosition", 0));
    return slider;
}

// --- GStSliderBarAnimator ---

GStSliderBarAnimator::GStSliderBarAnimator() {
    // All three own sprites start fully opaque with the same draw mode.
    for (GSprite* sprite : {&m_background, &m_thumbSprite, &m_side}) {
        sprite->drawMode = 3;
        sprite->alpha = 255;
    }
}

GStSliderBarAnimator::~GStSliderBarAnimator() {
    // The two dynamic slots are freed only when a store was recorded. The sprites are members and
    // go with the object.
    if (m_store) {
        if (m_copySlot >= 0) m_store->FreeBitmap(m_copySlot);
        if (m_secondSlot >= 0) m_store->FreeBitmap(m_secondSlot);
    }
}

GImage* GStSliderBarAnimator::GetSecondImage() const {
    // Null without a store, a second slot or a slot table.
    return m_store && m_secondSlot >= 0 && m_store->GetSlotTable() ? m_store->GetSlotTable()->GetImage(m_secondSlot)
                                                                   : nullptr;
}

namespace {
// A copy of the picture (pixels and alpha) in a free dynamic slot; -1 when
// there is none or no free slot.
int CopyToSlot(GBitmapStore* store, const GImage* picture, uint32_t colorKey) {
    // The copy takes the picture's size and format. Only up to three bytes of colour per pixel are
    // copied, then one byte of alpha per pixel; either plane is skipped when source or copy lacks
    // it.
    const int slot = store->CreateImage(picture->Width(), picture->Height(), colorKey, picture->Format(), nullptr,
                                        nullptr, -1);
    if (slot < 0) return -1;
    GImage* copy = store->GetSlotTable()->GetImage(slot);
    const size_t pixels = size_t(picture->Width()) * size_t(picture->Height());
    if (picture->Pixels() && copy->Pixels())
        std::memcpy(copy->Pixels(), picture->Pixels(), pixels * size_t(std::min(picture->BytesPerPixel(), 3)));
    if (picture->Alpha() && copy->Alpha()) std::memcpy(copy->Alpha(), picture->Alpha(), pixels);
    return slot;
}
}  // namespace

// Returns 0 when the thumb index is negative; by then the background and double background are
// already set up. Otherwise it returns 1 even when some pictures are missing, leaving the track
// geometry as it was.
int GStSliderBarAnimator::Init(GInterface* root, int16_t background, int16_t thumb, int16_t side, int16_t deltaMin,
                               int16_t deltaMax) {
    m_store = root ? root->GetBitmapStore() : nullptr;
    m_backgroundIndex = background;
    m_thumbIndex = thumb;
    m_sideIndex = side;
    m_deltaMin = deltaMin;
    m_deltaMax = deltaMax;
    SetSpriteFrame(&m_background, background);
    SetSpriteFrame(&m_thumbSprite, thumb);
    m_thumbSprite.hotSpot = GSprite::kHotCentre;
    SetSpriteFrame(&m_side, side);
    // A background the store lacks leaves nothing to draw and no track.
    m_backgroundImage = m_store && background >= 0 ? m_store->GetBitmap(background) : nullptr;
    if (!m_backgroundImage) SetSpriteFrame(&m_background, -1);
    // Built once only. The second sprite shows a copy of the background in its own slot, framed
    // after the store's bitmaps. The original alpha is saved so each fill can be undone. The
    // sprite stays hidden until kSliderOver. If there is no memory or slot, the mode runs without
    // it.
    if (m_doubleBackground && m_backgroundImage && !m_second) {
        m_second.reset(new (std::nothrow) GSprite);
        const int slot = m_second ? CopyToSlot(m_store, m_backgroundImage, m_backgroundImage->ColorKey()) : -1;
        if (slot >= 0) {
            m_secondSlot = int16_t(slot);
            SetSpriteFrame(m_second.get(), m_store->GetBitmapCount() + slot);
            if (m_backgroundImage->Alpha())
                m_savedAlpha.assign(m_backgroundImage->Alpha(),
                                    m_backgroundImage->Alpha() +
                                        size_t(m_backgroundImage->Width()) * size_t(m_backgroundImage->Height()));
            m_second->visible = 0;
        } else {
            m_second.reset();
        }
    }
    if (thumb < 0) return 0;
    const GImage* thumbImage = m_store ? m_store->GetBitmap(thumb) : nullptr;
    if (m_backgroundImage && thumbImage) {
        const int wb = m_backgroundImage->Width(), hb = m_backgroundImage->Height();
        const int wt = thumbImage->Width(), ht = thumbImage->Height();
        // Example: a horizontal 200x10 background, a 20x30 thumb and both deltas -1 give track
        // length 200, across offset 5, overhang 15 - 5 = 10, insets of 10 and bounds 0,0,200,30.
        // If only one delta is negative, both are still used as given.
        const bool both = deltaMin < 0 && deltaMax < 0;
        if (Horizontal()) {
            m_trackLength = int16_t(wb);
            m_acrossOffset = int16_t(hb / 2);
            m_overhang = int16_t(ht > hb ? ht / 2 - hb / 2 : 0);
            m_insetMin = int16_t(both ? wt / 2 : deltaMin);
            m_insetMax = int16_t(both ? wt / 2 : deltaMax);
            m_bounds.Set(0, 0, wb, std::max(hb, ht));
        } else {
            m_trackLength = int16_t(hb);
            m_acrossOffset = int16_t(wb / 2);
            m_overhang = int16_t(wt > wb ? wt / 2 - wb / 2 : 0);
            m_insetMin = int16_t(both ? ht / 2 : deltaMin);
            m_insetMax = int16_t(both ? ht / 2 : deltaMax);
            m_bounds.Set(0, 0, std::max(wb, wt), hb);
        }
        // A background with an alpha plane is shown from its own copy in a dynamic slot rather
        // than from the store's picture.
        if (m_backgroundImage->GetAlphaPlane()) {
            const int slot = CopyToSlot(m_store, m_backgroundImage, 0);
            if (slot >= 0) {
                m_copySlot = int16_t(slot);
                SetSpriteFrame(&m_background, m_store->GetBitmapCount() + slot);
            }
        }
    }
    if (const GImage* sidePicture = m_store && side >= 0 ? m_store->GetBitmap(side) : nullptr)
        m_sideWidth = int16_t(sidePicture->Width());
    // State 0 hides every sprite. Setting the current position again works out the track and
    // places all sprites from the new geometry.
    SetAnimState(0);
    SetPos(m_x, m_y);
    return 1;
}

void GStSliderBarAnimator::SetPos(int16_t x, int16_t y) {
    // The thumb is moved by the distance from the old bounds corner to the new position. This
    // reads the bounds before they are changed below.
    m_thumb.x = int16_t(m_thumb.x + x - m_bounds.left);
    m_thumb.y = int16_t(m_thumb.y + y - m_bounds.top);
    const int16_t along = Horizontal() ? x : y;
    // Continuing the Init example at x = 50, the track runs from 60 to 240.
    m_trackStart = int16_t(along + m_insetMin);
    m_trackEnd = int16_t(along + m_trackLength - m_insetMax);
    MoveSprite(&m_background, x, y, GSprite::kHotTopLeft);
    if (m_second) MoveSprite(m_second.get(), x, y, GSprite::kHotTopLeft);
    GCAnimator::SetPos(x, y);
    if (Horizontal()) {
        // After the base call, the bounds are moved back across the track by the overhang, the
        // part of a larger thumb that sticks out past the background.
        m_bounds.top = int16_t(m_bounds.top - m_overhang);
        m_bounds.bottom = int16_t(m_bounds.bottom - m_overhang);
    } else {
        m_bounds.left = int16_t(m_bounds.left - m_overhang);
        m_bounds.right = int16_t(m_bounds.right - m_overhang);
    }
    // The side sprite sits just before the position, one side-picture width away.
    MoveSprite(&m_side, x - m_sideWidth, y, GSprite::kHotTopLeft);
    SetThumbPosition(m_thumb.x, m_thumb.y, 0);
}

void GStSliderBarAnimator::SetThumbPosition(int x, int y, int byUser) {
    // Only the coordinate along the track is used, clamped to its ends; with a track from 60 to
    // 240, x = 300 becomes 240. The across coordinate is always the track's middle line.
    int along = Horizontal() ? x : y;
    if (along >= m_trackEnd) along = m_trackEnd;
    else if (along <= m_trackStart) along = m_trackStart;
    if (Horizontal())
        m_thumb = GPoint(int16_t(along), int16_t(m_y + m_acrossOffset));
    else
        m_thumb = GPoint(int16_t(m_x + m_acrossOffset), int16_t(along));
    // m_thumb is stored even when the animator is locked; the sprite moves only when SetAnimState
    // runs.
    SetAnimState(byUser ? kSliderMovedByUser : kSliderPlacedByCode);
}

void GStSliderBarAnimator::SetThreeAlpha(uint8_t alpha) { m_background.alpha = m_thumbSprite.alpha = m_side.alpha = alpha; }

// A locked animator ignores every code. Codes with no case below, such as drag started and normal,
// are only stored.
void GStSliderBarAnimator::SetAnimState(int16_t code) {
    if (m_lock) return;
    m_animState = code;
    switch (code) {
        case 0:
        case kSliderHidden:
            m_background.visible = m_thumbSprite.visible = m_side.visible = 0;
            ClearDoubleBackground();
            break;
        case kSliderShown:
            m_background.visible = m_thumbSprite.visible = 1;
            // The side sprite is shown only when a side picture index was given.
            m_side.visible = m_sideIndex != -1;
            SetThreeAlpha(128);
            ClearDoubleBackground();
            break;
        case kSliderOver:
            SetThreeAlpha(255);
            if (m_doubleBackground) {
                FillDoubleBackground();
                if (m_second) {
                    m_second->visible = 1;
                    m_second->prevVisible = 0;  // painted as newly shown
                }
            }
            break;
        case kSliderGone:
        case kSliderDisabled:
            SetThreeAlpha(128);
            ClearDoubleBackground();
            break;
        case kSliderEnabled:
            SetThreeAlpha(255);
            ClearDoubleBackground();
            break;
        case kSliderMovedByUser:
        case kSliderPlacedByCode:
            if (m_doubleBackground) FillDoubleBackground();
            MoveSprite(&m_thumbSprite, m_thumb.x, m_thumb.y, GSprite::kHotCentre);
            break;
        default: break;
    }
}

// Copies at most the image's pixel count of saved alpha; does nothing when no alpha was saved.
void GStSliderBarAnimator::RestoreSecondAlpha() {
    GImage* image = GetSecondImage();
    if (!image || !image->Alpha() || m_savedAlpha.empty()) return;
    std::memcpy(image->Alpha(), m_savedAlpha.data(),
                std::min(m_savedAlpha.size(), size_t(image->Width()) * size_t(image->Height())));
}

// Negative thumb coordinates skip the fill. Each fill first restores the saved alpha, so only the
// current run is opaque. For example, m_x = 50 and thumb x = 114 make the first 64 columns of
// every row opaque; a vertical slider fills whole rows above the thumb.
void GStSliderBarAnimator::FillDoubleBackground() {
    if (m_thumb.x < 0 || m_thumb.y < 0) return;
    m_filled = 1;
    RestoreSecondAlpha();
    GImage* image = GetSecondImage();
    if (image && image->Alpha()) {
        // The run before the thumb, kept inside the picture however far the
        // track reaches past it.
        const int w = image->Width(), h = image->Height();
        uint8_t* alpha = image->Alpha();
        if (Horizontal()) {
            const int run = std::clamp(m_thumb.x - m_x, 0, w);
            for (int y = 0; y < h; ++y) std::memset(alpha + size_t(y) * size_t(w), 255, size_t(run));
        } else {
            const int rows = std::clamp(m_thumb.y - m_y, 0, h);
            std::memset(alpha, 255, size_t(rows) * size_t(w));
        }
    }
    m_background.prevFrame = GFixed(-1);
    if (m_second) m_second->prevFrame = GFixed(-1);
}

void GStSliderBarAnimator::ClearDoubleBackground() {
    // Acts only after a fill: it hides the second sprite and puts the saved alpha back.
    if (!m_filled) return;
    if (m_second) m_second->visible = 0;
    RestoreSecondAlpha();
}

// Unlike SetThreeAlpha, this leaves the side and second sprites as they are.
void GStSliderBarAnimator::SetAlpha(uint8_t alpha) {
    m_background.alpha = m_thumbSprite.alpha = alpha;
    GCAnimator::SetAlpha(alpha);
}

void GStSliderBarAnimator::SetCenter(int16_t x, int16_t y) {
    // The centre becomes a corner through the bounds size. With 200x30 bounds, centre (150, 100)
    // gives corner (50, 85).
    const int16_t left = int16_t(x - m_bounds.Width() / 2), top = int16_t(y - m_bounds.Height() / 2);
    MoveSprite(&m_background, left, top, GSprite::kHotTopLeft);
    SetPos(left, top);
    GCAnimator::SetCenter(x, y);
}

void GStSliderBarAnimator::AddToScreen(GScreen* screen) {
    if (!screen) return;
    screen->AddSprite(&m_background);
    if (m_second) screen->AddSprite(m_second.get());
    screen->AddSprite(&m_thumbSprite);
    screen->AddSprite(&m_side);
}

// Sprites are removed in the reverse order of AddToScreen.
void GStSliderBarAnimator::RemoveFromScreen(GScreen* screen) {
    if (!screen) return;
    screen->RemoveSprite(&m_side);
    screen->RemoveSprite(&m_thumbSprite);
    if (m_second) screen->RemoveSprite(m_second.get());
    screen->RemoveSprite(&m_background);
}

// Writes the keys CreateFromXml reads, with the bounds as the region.
int GStSliderBarAnimator::SaveToXml(GXmlNode* node) {
    if (!node) return 0;
    node->SetAttrString("Class", GString(kClassId));
    node->SetAttrString("ID", m_id);
    node->SetAttrInt("Orientation", m_orientation);
    node->SetAttrInt("delta_min", m_deltaMin);
    node->SetAttrInt("delta_max", m_deltaMax);
    node->SetAttrInt("DoubleBackground", m_doubleBackground);
    WriteRegionXml(node, m_bounds);
    node->SetAttrInt("Pos_x", m_x);
    node->SetAttrInt("Pos_y", m_y);
    return 1;
}

// ID holds up to three picture names: background, thumb and side. Fields that are not given keep
// 0, 0 and -1, and without a store every field that is given looks up as -1. Orientation and
// double background are set before Init, which reads them.
GCAnimator* GStSliderBarAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    auto* animator = new (std::nothrow) GStSliderBarAnimator;
    if (!animator) return nullptr;
    animator->SetXmlNode(element);
    if (!element) return animator;
    GBitmapStore* store = root ? root->GetBitmapStore() : nullptr;
    animator->m_id = element->GetAttrString("ID", "");
    int16_t pictures[3] = {0, 0, -1};
    GStringSplitter splitter;
    splitter.Split(animator->m_id.CStr());
    for (int i = 0; i < std::min(splitter.GetCount(), 3); ++i)
        pictures[i] = int16_t(store ? store->FindBitmap(splitter.GetField(i, animator->m_id.CStr())) : -1);
    animator->SetOrientation(int16_t(element->GetAttrInt("Orientation", 0)));
    const int16_t deltaMin = int16_t(element->GetAttrInt("delta_min", -1));
    const int16_t deltaMax = int16_t(element->GetAttrInt("delta_max", -1));
    animator->SetDoubleBackground(int16_t(element->GetAttrInt("DoubleBackground", 0)));
    animator->Init(root, pictures[0], pictures[1], pictures[2], deltaMin, deltaMax);
    const GRect region = ReadRegionXml(element);
    const int16_t x = int16_t(element->GetAttrInt("Pos_x", 0)), y = int16_t(element->GetAttrInt("Pos_y", 0));
    animator->SetPos(x, y);
    const GImage* background = store && pictures[0] >= 0 ? store->GetBitmap(pictures[0]) : nullptr;
    const GImage* thumb = store && pictures[1] >= 0 ? store->GetBitmap(pictures[1]) : nullptr;
    // An explicit region is used only when all four edges are nonzero. Otherwise the bounds come
    // from the pictures, raised by half the thumb height. For example, position (50, 100), a
    // 200x10 background and a 20x30 thumb give 50,85,250,110.
    if (region.left && region.top && region.right && region.bottom)
        animator->SetBounds(region);
    else if (background && thumb)
        animator->SetBounds(GRect(x, y - thumb->Height() / 2, x + background->Width(), y + background->Height()));
    return animator;
}
