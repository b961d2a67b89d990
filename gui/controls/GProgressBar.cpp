/*
 * A progress bar control and the animators that draw it. GProgressBar holds no value of its own:
 * range, progress, visibility and enabling go to its animator, and the value calls work only when
 * that animator is a GBaseProgressBarAnimator. GStProgressBarAnimator shows up to five store
 * pictures as sprites. It keeps a private copy of the bar picture and rewrites that copy's alpha
 * plane on each change, setting the part past the progress to the passed alpha and moving the two
 * caps to the edge. GFlashProgressBarAnimator adds a glow sprite whose alpha pulses between two
 * limits, one step per Update. Both animators are read from and written to XML attributes, and
 * Init must run after the range and flags are set, because its last step is a Redraw.
 */
#include "gui/controls/GProgressBar.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/GFiles.h"
#include "core/GImage.h"
#include "core/GXml.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GScreen.h"
#include "graphics/GSprite.h"
#include "gui/GClassRegistry.h"
#include "gui/GCommandList.h"
#include "gui/GInterface.h"
#include "gui/controls/GStandardControls.h"

// --- GProgressBar ---

GBaseProgressBarAnimator* GProgressBar::Bar() const { return dynamic_cast<GBaseProgressBarAnimator*>(m_animator); }

void GProgressBar::Update() {
    if (m_animator) m_animator->Update();
}

// Animator state codes used here: 1 appearing, 2 disappearing, 5 normal. SetEnabled sends 4 for
// enabled and 3 for disabled, and GStProgressBarAnimator::SetAnimState gives each code its look.
int GProgressBar::IsStateNormal() const { return m_animator && m_animator->GetAnimState() == 5; }

int GProgressBar::IsAppearing() const { return m_animator && m_animator->GetAnimState() == 1; }

int GProgressBar::IsDisappearing() const { return m_animator && m_animator->GetAnimState() == 2; }

// The flag is stored even without an animator; the animator gets code 1 to appear or 2 to
// disappear.
void GProgressBar::SetVisible(int visible) {
    m_visible = visible;
    SetAnimatorState(visible ? 1 : 2);
}

void GProgressBar::SetEnabled(int enabled) {
    m_enabled = enabled;
    SetAnimatorState(enabled ? 4 : 3);
}

// Without a bar animator the range and progress calls do nothing.
void GProgressBar::SetRange(int32_t min, int32_t max) {
    if (GBaseProgressBarAnimator* bar = Bar()) bar->SetRange(min, max);
}

void GProgressBar::SetProgress(int32_t value) {
    if (GBaseProgressBarAnimator* bar = Bar()) bar->SetProgress(value);
}

// Without a bar animator each getter answers -1.
int32_t GProgressBar::GetProgress() const { return Bar() ? Bar()->GetProgress() : -1; }
int32_t GProgressBar::GetMin() const { return Bar() ? Bar()->GetMin() : -1; }
int32_t GProgressBar::GetMax() const { return Bar() ? Bar()->GetMax() : -1; }

int GProgressBar::SaveToXml(GXmlNode* node) { return WriteControlXml(this, node); }

GBaseControl* GProgressBar::CreateFromXml(GXmlNode* element, GInterface* root) {
    (void)root;
    // With nothrow a failed allocation returns null; root is not used.
    auto* bar = new (std::nothrow) GProgressBar;
    if (bar) ReadControlXml(bar, element);
    return bar;
}

// --- GBaseProgressBarAnimator ---

int GBaseProgressBarAnimator::Update() {
    // Redraws only when the progress or the range changed since the last call, so an unchanged bar
    // rewrites no pixels per frame.
    if (m_progress != m_lastProgress || m_min != m_lastMin || m_max != m_lastMax) {
        Redraw();
        m_lastProgress = m_progress;
        m_lastMin = m_min;
        m_lastMax = m_max;
    }
    // The code last given to SetAnimState.
    return m_animState;
}

// --- GStProgressBarAnimator ---

GStProgressBarAnimator::GStProgressBarAnimator() { m_caps.Set(0, 0, 0, 0); }

// The copy's store slot is freed before the sprites are deleted; sprites from UseExternalSprites
// are left to their owner.
GStProgressBarAnimator::~GStProgressBarAnimator() {
    FreeCopy();
    DeleteOwnSprites();
}

void GStProgressBarAnimator::FreeCopy() {
    if (m_copySlot >= 0 && m_store) m_store->FreeBitmap(m_copySlot);
    // With m_bar cleared, Redraw does nothing until MakeProgressCopy succeeds again.
    m_copySlot = -1;
    m_bar = nullptr;
}

void GStProgressBarAnimator::DeleteOwnSprites() {
    if (m_external) return;
    for (GSprite*& sprite : m_sprites) {
        delete sprite;
        sprite = nullptr;
    }
}

// Fails without a bar index, when the store lacks that picture, or when a sprite or the copy can't
// be made. Range, progress, passed alpha, vertical and flip must be set before this call, since it
// ends with Redraw.
bool GStProgressBarAnimator::Init(GBitmapStore* store, const Offsets& offsets, const GRect& region,
                                  const int16_t (&indices)[kPartCount]) {
    std::copy(std::begin(indices), std::end(indices), m_indices);
    if (m_indices[kBar] == -1) return false;
    m_store = store;
    m_regionRect = region;
    m_offsets = offsets;
    m_source = m_indices[kBar];
    if (!store || !store->GetBitmap(m_source)) {
        ShowAlert("Failed to initialize Progress Bar control!\nReason: Couldn't find bitmap of base clip.");
        return false;
    }
    // The cap pictures are kept only for their sizes, which DrawProgress uses to place the caps.
    m_leftCap = m_indices[kLeftCap] >= 0 ? store->GetBitmap(m_indices[kLeftCap]) : nullptr;
    m_rightCap = m_indices[kRightCap] >= 0 ? store->GetBitmap(m_indices[kRightCap]) : nullptr;
    for (GSprite*& sprite : m_sprites) {
        // Sprites already present, such as external ones, are kept; only empty slots get new
        // sprites.
        if (!sprite) sprite = NewAnimatorSprite();
        if (!sprite) return false;
        sprite->drawMode = 3;
    }
    if (!MakeProgressCopy(m_source)) {
        ShowAlert("Failed to allocate bitmap for progress bar!");
        return false;
    }
    // Starting places: background and bar at their offsets, the caps at the region's top corners
    // and the fifth part at its top-left. Redraw then moves the caps to the bar's edge.
    const GPoint places[kPartCount] = {offsets.back, offsets.bar, GPoint(region.left, region.top),
                                       GPoint(region.right, region.top), GPoint(region.left, region.top)};
    for (int i = 0; i < kPartCount; ++i) {
        GSprite* sprite = m_sprites[i];
        MoveSprite(sprite, places[i].x, places[i].y, GSprite::kHotTopLeft);
        // For the bar this is already the copy's frame, because MakeProgressCopy rewrote
        // m_indices[kBar].
        SetSpriteFrame(sprite, m_indices[i]);
        sprite->visible = m_indices[i] != -1;
        sprite->alpha = 255;
    }
    Redraw();
    return true;
}

// The bar's alpha plane is rewritten on every redraw, so a new store image of the same size,
// colour key and format is used instead of the shared picture. Pixels are copied only when both
// images use 3 bytes per pixel.
bool GStProgressBarAnimator::MakeProgressCopy(int index) {
    GImage* source = m_store ? m_store->GetBitmap(index) : nullptr;
    if (!source) return false;
    FreeCopy();
    const int slot = m_store->CreateImage(source->Width(), source->Height(), source->ColorKey(), source->Format(),
                                          nullptr, nullptr, -1);
    // On failure the old copy is already freed and m_bar is null.
    if (slot < 0) return false;
    m_copySlot = int16_t(slot);
    m_bar = m_store->GetSlotTable()->GetImage(slot);
    const size_t pixels = size_t(source->Width()) * size_t(source->Height());
    if (source->Pixels() && m_bar->Pixels() && source->BytesPerPixel() == 3 && m_bar->BytesPerPixel() == 3)
        std::memcpy(m_bar->Pixels(), source->Pixels(), pixels * 3);
    if (source->Alpha() && m_bar->Alpha()) std::memcpy(m_bar->Alpha(), source->Alpha(), pixels);
    // A slot's frame number is the store's bitmap count plus the slot; for example, 40 bitmaps and
    // slot 2 give frame 42.
    m_indices[kBar] = int16_t(m_store->GetBitmapCount() + slot);
    SetSpriteFrame(m_sprites[kBar], m_indices[kBar]);
    return true;
}

void GStProgressBarAnimator::DrawProgress(GImage* image) {
    if (!image) return;
    const int w = image->Width(), h = image->Height();
    const int size = m_vertical ? h : w;
    // The progress counts from 0, not from min. The extent is kept inside
    // the picture whatever the values: a progress below 0, or a range that
    // starts elsewhere, must not reach outside the alpha plane.
    int64_t extent;
    // Worked numbers: width 200, range 0..100 and progress 25 give 200*25/100 = 50. Range 50..150
    // with progress 100 gives 200, the full bar. The 64-bit product cannot overflow. An empty
    // range or a progress above max gives 0, or the full size when flipped.
    if (m_max != m_min && m_progress <= m_max)
        extent = int64_t(size) * m_progress / (int64_t(m_max) - m_min);
    else
        extent = m_flip ? size : 0;
    // For example, progress -10 on range 0..100 gives -20, which is clamped to 0.
    const int e = int(std::clamp<int64_t>(extent, 0, size));
    uint8_t* alpha = image->Alpha();
    if (!alpha) return;
    // The copy is refilled from the source first, so the passed part of the previous redraw does
    // not linger. This is skipped when the sizes differ or the source is the image itself.
    if (const GImage* source = m_store ? m_store->GetBitmap(m_source) : nullptr) {
        if (source != image && source->Width() == w && source->Height() == h) {
            if (source->Alpha()) std::memcpy(alpha, source->Alpha(), size_t(w) * size_t(h));
            if (source->Pixels() && image->Pixels() && source->BytesPerPixel() == 3 && image->BytesPerPixel() == 3)
                std::memcpy(image->Pixels(), source->Pixels(), size_t(w) * size_t(h) * 3);
        }
    }
    // The passed part: past the extent, or before it when flipped.
    const int from = m_flip ? 0 : e, to = m_flip ? e : size;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = alpha + size_t(y) * size_t(w);
        // Upright bars set whole rows in the span; level bars set the span's columns in every row.
        if (m_vertical) {
            if (y >= from && y < to) std::memset(row, m_passedAlpha, size_t(w));
        } else if (to > from) {
            std::memset(row + from, m_passedAlpha, size_t(to - from));
        }
    }
    // The cap's width minus one lets its last column land on the bar's first column: an 8-wide cap
    // at bar x 10 starts at 3 and covers 3..10.
    const int lw = m_leftCap ? m_leftCap->Width() - 1 : 0;
    const int rh = m_rightCap ? m_rightCap->Height() - 1 : 0;
    const GPoint p = m_offsets.bar, l = m_offsets.left, r = m_offsets.right;
    // m_caps holds two points, not a rectangle: left/top place the left cap and right/bottom the
    // right cap, both relative to the animator's position. One cap follows the extent edge e; the
    // other stays at the bar's fixed end.
    if (!m_vertical && !m_flip)
        m_caps.Set(p.x + l.x - lw, p.y + l.y, p.x + r.x + e, p.y + r.y);
    else if (!m_vertical)
        m_caps.Set(p.x + l.x + e - lw, p.y + l.y, p.x + r.x + w, p.y + r.y);
    else if (!m_flip)
        m_caps.Set(p.x + l.x, p.y + l.y - rh, p.x + r.x, p.y + r.y + e);
    else
        m_caps.Set(p.x + l.x, p.y + l.y + e - rh, p.x + r.x, p.y + r.y + rh);
}

void GStProgressBarAnimator::Redraw() {
    if (!m_bar) return;
    DrawProgress(m_bar);
    // The frame number has not changed, so prevFrame is set to -1 to make the renderer redraw the
    // rewritten bar.
    if (GSprite* bar = m_sprites[kBar]) bar->prevFrame = GFixed(-1);
    MoveSprite(m_sprites[kLeftCap], m_x + m_caps.left, m_y + m_caps.top, GSprite::kHotTopLeft);
    MoveSprite(m_sprites[kRightCap], m_x + m_caps.right, m_y + m_caps.bottom, GSprite::kHotTopLeft);
}

// A new bar source of the same size reuses the copy, since DrawProgress refills it from m_source;
// a different size needs a new copy. An index the store lacks, or no copy yet, changes nothing.
// Other parts just take the new frame, and a which outside the parts is ignored.
void GStProgressBarAnimator::SetBitmap(int which, int index) {
    if (which == kBar) {
        const GImage* picture = m_store ? m_store->GetBitmap(index) : nullptr;
        if (!picture || !m_bar) return;
        m_source = index;
        if (picture->Width() != m_bar->Width() || picture->Height() != m_bar->Height()) MakeProgressCopy(index);
        Redraw();
    } else if (which >= 0 && which < kPartCount) {
        SetSpriteFrame(m_sprites[which], index);
    }
}

// Codes 0 and 2 hide every part, 1 and 5 show the parts that have a picture, 3 sets half alpha and
// 4 full alpha, and other codes only store the code. Visibility and alpha are set apart, so a
// disabled bar stays half-transparent when shown again.
void GStProgressBarAnimator::SetAnimState(int16_t code) {
    m_animState = code;
    for (int i = 0; i < kPartCount; ++i) {
        GSprite* sprite = m_sprites[i];
        if (!sprite) continue;
        switch (code) {
            case 0:
            case 2: sprite->visible = 0; break;
            case 1:
            case 5: sprite->visible = m_indices[i] != -1; break;
            case 3: sprite->alpha = 128; break;
            case 4: sprite->alpha = 255; break;
            default: break;
        }
    }
}

void GStProgressBarAnimator::SetAlpha(uint8_t alpha) {
    for (GSprite* sprite : m_sprites)
        if (sprite) sprite->alpha = alpha;
}

// Moves the background, bar and caps by their offsets; the fifth part is not moved here. The caps
// sit at their plain offsets until Redraw places them at the edge again.
void GStProgressBarAnimator::SetPos(int16_t x, int16_t y) {
    GCAnimator::SetPos(x, y);
    const GPoint offsets[] = {m_offsets.back, m_offsets.bar, m_offsets.left, m_offsets.right};
    for (int i = kBackground; i <= kRightCap; ++i)
        MoveSprite(m_sprites[i], x + offsets[i].x, y + offsets[i].y, GSprite::kHotTopLeft);
}

void GStProgressBarAnimator::AddToScreen(GScreen* screen) {
    // External sprites are put on and taken off the screen by their owner.
    if (m_external || !screen) return;
    for (GSprite* sprite : m_sprites)
        if (sprite) screen->AddSprite(sprite);
}

void GStProgressBarAnimator::RemoveFromScreen(GScreen* screen) {
    if (m_external || !screen) return;
    // Removal runs in reverse of the adding order.
    for (int i = kPartCount - 1; i >= 0; --i)
        if (m_sprites[i]) screen->RemoveSprite(m_sprites[i]);
}

namespace {
// The caller's sprite takes over the settings of the one it replaces.
void CopySpriteSettings(const GSprite* from, GSprite* to) {
    // Nothing is copied when either sprite is null.
    if (!from || !to) return;
    to->hotSpot = from->hotSpot;
    to->visible = from->visible;
    to->drawMode = from->drawMode;
    to->alpha = from->alpha;
    to->frame = from->frame;
    to->x = from->x;
    to->y = from->y;
}
}  // namespace

// Each caller's sprite takes the old one's settings, so it shows the same frame at the same place.
// Owned sprites are deleted; earlier external ones are only dropped. After this the animator no
// longer deletes its sprites or adds them to a screen, and a null entry leaves that part without a
// sprite.
void GStProgressBarAnimator::UseExternalSprites(GSprite* const (&sprites)[kPartCount]) {
    for (int i = 0; i < kPartCount; ++i) {
        CopySpriteSettings(m_sprites[i], sprites[i]);
        if (!m_external) delete m_sprites[i];
        m_sprites[i] = sprites[i];
    }
    m_external = 1;
}

void GStProgressBarAnimator::WriteXml(GXmlNode* node, const char* classId) {
    node->SetAttrString("Class", GString(classId));
    // ID holds the picture names that LoadXml splits back into the part indices.
    node->SetAttrString("ID", m_id);
    node->SetAttrInt("Pos_x", m_x);
    node->SetAttrInt("Pos_y", m_y);
    const struct {
        const char* x;
        const char* y;
        GPoint value;
    } offsets[] = {{"ProgressDir_x", "ProgressDir_y", m_offsets.bar},
                   {"BackDir_x", "BackDir_y", m_offsets.back},
                   {"LeftDir_x", "LeftDir_y", m_offsets.left},
                   {"RightDir_x", "RightDir_y", m_offsets.right}};
    for (const auto& offset : offsets) {
        node->SetAttrInt(offset.x, offset.value.x);
        node->SetAttrInt(offset.y, offset.value.y);
    }
    WriteRegionXml(node, m_regionRect);
    node->SetAttrInt("min", m_min);
    node->SetAttrInt("max", m_max);
    node->SetAttrInt("progress", m_progress);
    node->SetAttrInt("passed_alpha", m_passedAlpha);
    node->SetAttrInt("vertical", m_vertical);
    node->SetAttrInt("flip", m_flip);
}

int GStProgressBarAnimator::SaveToXml(GXmlNode* node) {
    if (!node) return 0;
    WriteXml(node, "GStProgressBarAnimator");
    return 1;
}

// Order matters here: flash, range, progress, passed alpha and orientation are set before Init,
// whose closing Redraw draws with them. SetPos runs last, once the sprites exist.
void GStProgressBarAnimator::LoadXml(GStProgressBarAnimator* animator, GXmlNode* element, GInterface* root,
                                     bool flash) {
    animator->SetXmlNode(element);
    if (!element) return;
    GBitmapStore* store = root ? root->GetBitmapStore() : nullptr;
    animator->m_id = element->GetAttrString("ID", "");
    int16_t indices[kPartCount] = {-1, -1, -1, -1, -1};
    GStringSplitter splitter;
    splitter.Split(animator->m_id.CStr());
    // At most five names are read, in part order. A name "NONE", or any name when there is no
    // store, leaves -1, and a bar index of -1 makes Init fail.
    for (int i = 0; i < std::min(splitter.GetCount(), int(kPartCount)); ++i) {
        const GCString name(splitter.GetField(i, animator->m_id.CStr()));
        if (name != GCString("NONE") && store) indices[i] = int16_t(store->FindBitmap(name.CStr()));
    }
    const GRect region = ReadRegionXml(element);
    const int16_t x = int16_t(element->GetAttrInt("Pos_x", 0)), y = int16_t(element->GetAttrInt("Pos_y", 0));
    auto point = [&](const char* kx, const char* ky) {
        return GPoint(int16_t(element->GetAttrInt(kx, 0)), int16_t(element->GetAttrInt(ky, 0)));
    };
    Offsets offsets;
    offsets.bar = point("ProgressDir_x", "ProgressDir_y");
    offsets.back = point("BackDir_x", "BackDir_y");
    offsets.left = point("LeftDir_x", "LeftDir_y");
    offsets.right = point("RightDir_x", "RightDir_y");
    if (flash) animator->LoadFlashXml(element, store);
    animator->SetBounds(region);
    animator->SetRange(element->GetAttrInt("min", 0), element->GetAttrInt("max", 0));
    animator->SetProgress(element->GetAttrInt("progress", 0));
    // Defaults: passed alpha 255, and min and max both 0, which DrawProgress treats as an empty
    // range.
    animator->SetPassedAlpha(uint8_t(element->GetAttrInt("passed_alpha", 255)));
    animator->SetVertical(element->GetAttrInt("vertical", 0));
    animator->SetFlip(element->GetAttrInt("flip", 0));
    animator->Init(store, offsets, region, indices);
    animator->SetPos(x, y);
}

GCAnimator* GStProgressBarAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    // The animator is returned even when Init failed; only a failed allocation gives null.
    auto* animator = new (std::nothrow) GStProgressBarAnimator;
    if (animator) LoadXml(animator, element, root, false);
    return animator;
}

// --- GFlashProgressBarAnimator ---

GFlashProgressBarAnimator::~GFlashProgressBarAnimator() {
    // The glow sprite is deleted only when owned; the base destructor then frees the copy and the
    // part sprites.
    if (!m_externalFlash) delete m_flash;
}

// Resets the glow to idle with alpha 0, and reuses a glow sprite that already exists, external or
// not.
void GFlashProgressBarAnimator::InitFlash(GBitmapStore* store, const char* flashId, int16_t dirX, int16_t dirY,
                                          int32_t step, int32_t minAlpha, int32_t maxAlpha) {
    m_flashId = GString(flashId ? flashId : "");
    m_flashDirX = dirX;
    m_flashDirY = dirY;
    m_stepAlpha = step;
    m_minAlpha = minAlpha;
    m_maxAlpha = maxAlpha;
    m_alpha = 0;
    m_state = kIdle;
    if (!m_flash) {
        m_flash = NewAnimatorSprite();
        m_externalFlash = 0;
    }
    if (!m_flash) return;
    m_flash->drawMode = 3;
    m_flash->visible = 1;
    m_flash->alpha = 0;
    // An empty name asks for no glow, so it is not looked up.
    SetSpriteFrame(m_flash, store && !m_flashId.IsEmpty() ? store->FindBitmap(m_flashId.CStr()) : -1);
}

void GFlashProgressBarAnimator::LoadFlashXml(GXmlNode* element, GBitmapStore* store) {
    const int32_t maxAlpha = element->GetAttrInt("MaxAlpha", 255);
    const int32_t minAlpha = element->GetAttrInt("MinAlpha", 0);
    const int32_t step = element->GetAttrInt("StepAlpha", 10);
    const int16_t dirY = int16_t(element->GetAttrInt("FlashDirY", 0));
    const int16_t dirX = int16_t(element->GetAttrInt("FlashDirX", 0));
    const GString id = element->GetAttrString("FlashID", "");
    InitFlash(store, id.CStr(), dirX, dirY, step, minAlpha, maxAlpha);
}

// Only an idle or finished glow starts rising again, from its current alpha. A running glow keeps
// its phase, but its pulse count, hold flag and counter are reset, so counting starts over.
void GFlashProgressBarAnimator::Start(int pulses, bool hold) {
    if (m_state == kIdle || m_state == kDone) {
        m_state = kRising;
        if (m_flash) {
            m_flash->visible = 1;
            m_flash->alpha = uint8_t(m_alpha);
        }
    }
    m_hold = hold;
    m_pulses = pulses;
    m_counter = 0;
}

void GFlashProgressBarAnimator::StartFlash(int pulses) { Start(pulses, false); }

void GFlashProgressBarAnimator::StartFlashAndHold(int pulses) { Start(pulses, true); }

// Hides the glow at once and clears hold, so a later Start begins a fresh cycle.
void GFlashProgressBarAnimator::StopFlash() {
    if (m_flash) {
        m_flash->visible = 0;
        m_flash->alpha = 0;
    }
    m_alpha = 0;
    m_state = kIdle;
    m_hold = 0;
}

void GFlashProgressBarAnimator::Step() {
    if (m_state == kRising) {
        // For example, alpha 250 with step 10 and maximum 255: 260 is not below 255, so alpha
        // becomes 255 and a peak is counted.
        if (m_alpha + m_stepAlpha < m_maxAlpha) {
            m_alpha += m_stepAlpha;
        } else {
            m_alpha = m_maxAlpha;
            ++m_counter;
            // With hold, the glow stops at full strength after pulses peaks and stays visible.
            if (m_hold && m_counter >= m_pulses) {
                m_state = kDone;  // held at the top
                m_counter = 0;
            } else {
                m_state = kFalling;
            }
        }
    } else if (m_state == kFalling) {
        if (m_alpha - m_stepAlpha > m_minAlpha) {
            m_alpha -= m_stepAlpha;
        } else {
            m_alpha = m_minAlpha;
            // The counter counts peaks: with pulses 2, the fall after the second peak ends the
            // glow hidden, while pulses 0 or 1 give a single peak.
            if (m_counter < m_pulses || m_hold) {
                m_state = kRising;
            } else {
                if (m_flash) m_flash->visible = 0;
                m_state = kDone;
                m_counter = 0;
            }
        }
    } else {
        // Idle or finished: alpha is left as it is.
        return;
    }
    if (m_flash) m_flash->alpha = uint8_t(m_alpha);
}

// One glow step per Update, after the base class's redraw check; the base class's state code is
// returned.
int GFlashProgressBarAnimator::Update() {
    const int code = GStProgressBarAnimator::Update();
    Step();
    return code;
}

void GFlashProgressBarAnimator::SetPos(int16_t x, int16_t y) {
    GStProgressBarAnimator::SetPos(x, y);
    MoveSprite(m_flash, x + m_flashDirX, y + m_flashDirY, GSprite::kHotTopLeft);
}

// The glow is added before the part sprites and removed after them, in reverse order.
void GFlashProgressBarAnimator::AddToScreen(GScreen* screen) {
    if (screen && m_flash && !m_externalFlash) screen->AddSprite(m_flash);
    GStProgressBarAnimator::AddToScreen(screen);
}

void GFlashProgressBarAnimator::RemoveFromScreen(GScreen* screen) {
    GStProgressBarAnimator::RemoveFromScreen(screen);
    if (screen && m_flash && !m_externalFlash) screen->RemoveSprite(m_flash);
}

void GFlashProgressBarAnimator::UseExternalFlashSprite(GSprite* sprite) {
    // A null sprite, or the current glow sprite, changes nothing.
    if (!sprite || sprite == m_flash) return;
    CopySpriteSettings(m_flash, sprite);
    if (!m_externalFlash) delete m_flash;
    m_flash = sprite;
    m_externalFlash = 1;
}

// The shared attributes are written first, then Class is replaced so the saved node names the
// flash animator; the flash keys are the ones LoadFlashXml reads.
int GFlashProgressBarAnimator::SaveToXml(GXmlNode* node) {
    if (!node) return 0;
    WriteXml(node, "GStProgressBarAnimator");
    node->SetAttrString("Class", GString("GFlashProgressBarAnimator"));
    node->SetAttrString("FlashID", m_flashId);
    node->SetAttrInt("FlashDirX", m_flashDirX);
    node->SetAttrInt("FlashDirY", m_flashDirY);
    node->SetAttrInt("StepAlpha", m_stepAlpha);
    node->SetAttrInt("MinAlpha", m_minAlpha);
    node->SetAttrInt("MaxAlpha", m_maxAlpha);
    return 1;
}

GCAnimator* GFlashProgressBarAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    auto* animator = new (std::nothrow) GFlashProgressBarAnimator;
    if (animator) LoadXml(animator, element, root, true);
    return animator;
}
