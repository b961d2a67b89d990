/*
 * Registers four animator classes with the class registry and implements how each one reacts to
 * look codes, advances its frames and is written to and read from the dialog XML. The two
 * over-button classes share one factory that loads a single picture and sets the hit area either
 * before or after placement. The animated over-button keeps a direction (idle, forwards or
 * backwards): SetAnimState sets it and Update carries it out one frame at a time, and a forward
 * run can first wait for another animator to go idle. The static label counts update calls against
 * its delay and returns to its first frame at the end of each run, stopping after the set number
 * of runs.
 */
#include "game/app/GOverButtonAnimators.h"

#include <new>

#include "core/GXml.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GSprite.h"
#include "gui/GClassRegistry.h"
#include "gui/GInterface.h"
#include "gui/controls/GStandardControls.h"

void RegisterOverButtonAnimators() {
    GClassRegistry& registry = GClassRegistry::Instance();
    registry.RegisterAnimator(GOverButtonAnimator::kClassId, GOverButtonAnimator::CreateFromXml);
    registry.RegisterAnimator(GOverButtonAnimatorEx::kClassId, GOverButtonAnimatorEx::CreateFromXml);
    registry.RegisterAnimator(GAnimatedOverButtonAnimator::kClassId, GAnimatedOverButtonAnimator::CreateFromXml);
    registry.RegisterAnimator(GAnimatedStaticLabel::kClassId, GAnimatedStaticLabel::CreateFromXml);
}

namespace {

GBitmapStore* StoreOf(GInterface* root) { return root ? root->GetBitmapStore() : nullptr; }

int16_t FindFrame(GBitmapStore* store, const GString& id) {
    // Without a store, the index is -1.
    return int16_t(store ? store->FindBitmap(id.CStr(), 0, -1) : -1);
}

int IntOf(GXmlNode* element, const char* key, int fallback) {
    return element ? element->GetAttrInt(key, fallback) : fallback;
}

// A run of frames as a factory reads it: the names of its first and last
// frames ("LastID") and their store indices.
struct FrameRun {
    GString firstId, lastId;
    int16_t first = -1, last = -1;
};

FrameRun ReadFrameRun(GXmlNode* element, const char* firstKey, GBitmapStore* store) {
    FrameRun run;
    if (element) {
        run.firstId = element->GetAttrString(firstKey, "");
        run.lastId = element->GetAttrString("LastID", "");
    }
    run.first = FindFrame(store, run.firstId);
    run.last = FindFrame(store, run.lastId);
    return run;
}

// The over-buttons' common factory: the picture of "ID"; the "Reg"
// rectangle becomes the hit area, in screen coordinates (sizeOnly 0) or
// with only its size placed at the animator's position (sizeOnly 1).
GCAnimator* MakeOverButton(GOverButtonAnimator* animator, GXmlNode* element, GInterface* root, int sizeOnly) {
    if (!animator) return nullptr;
    animator->SetXmlNode(element);
    GBitmapStore* store = StoreOf(root);
    animator->SetBitmap(store, int16_t(FindPictureXml(animator, element, store)));
    const GRect region = ReadRegionXml(element);
    // Order matters. With sizeOnly, the size rectangle is set first so that PlaceAnimatorXml moves
    // it to the position; otherwise it is set after placement and stays in screen coordinates.
    if (sizeOnly) animator->SetBounds(region);
    PlaceAnimatorXml(animator, element);
    if (!sizeOnly) animator->SetBounds(region);
    return animator;
}

}  // namespace

// --- GOverButtonAnimator ---

void GOverButtonAnimator::SetAnimState(int16_t code) {
    // While locked, not even the stored state changes.
    if (m_lock) return;
    m_animState = code;
    // Codes outside the look range are stored but change neither the look nor the sprite.
    if (code < kLookHidden || code > kLookEnabled) return;
    ApplyLook(code);
    // The picture shows from the hover until the pointer leaves, and stays
    // while the button is pressed.
    GSprite* sprite = m_sprite.Get();
    // Pressed leaves visibility as it was: a press after a hover keeps the picture, and a press
    // without one keeps it hidden.
    if (sprite && code != kLookPressed) sprite->visible = code == kLookHover;
}

int GOverButtonAnimator::SaveToXml(GXmlNode* node) {
    if (!WritePictureAnimatorXml(this, kClassId, node)) return 0;
    WriteRegionXml(node, m_bounds);
    return 1;
}

int GOverButtonAnimatorEx::SaveToXml(GXmlNode* node) {
    if (!WritePictureAnimatorXml(this, kClassId, node)) return 0;
    // Read back as a size placed at the position.
    const GPoint pos = GetPos();
    // With position 100,200, bounds 110,220,150,260 are written as 10,20,50,60. The Ex factory
    // reads this back as a size and places it at the position again.
    WriteRegionXml(node, GRect(int16_t(m_bounds.left - pos.x), int16_t(m_bounds.top - pos.y),
                               int16_t(m_bounds.right - pos.x), int16_t(m_bounds.bottom - pos.y)));
    return 1;
}

GCAnimator* GOverButtonAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    return MakeOverButton(new (std::nothrow) GOverButtonAnimator, element, root, 0);
}

GCAnimator* GOverButtonAnimatorEx::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    return MakeOverButton(new (std::nothrow) GOverButtonAnimatorEx, element, root, 1);
}

// --- GAnimatedOverButtonAnimator ---

int GAnimatedOverButtonAnimator::Init(GBitmapStore* store, int16_t first, int16_t last, int loop) {
    m_store = store;
    m_first = m_current = first;
    m_last = last;
    m_loop = loop;
    // Full alpha is the ceiling; the disabled look lowers it to 128.
    m_ceiling = 255;
    // An existing sprite is reused; otherwise the animator makes one it owns.
    if (GSprite* sprite = m_sprite.Get() ? m_sprite.Get() : m_sprite.MakeOwn()) {
        SetSpriteFrame(sprite, first);
        sprite->alpha = 255;
    }
    return 1;
}

void GAnimatedOverButtonAnimator::ShowCurrent() { SetSpriteFrame(m_sprite.Get(), m_current); }

void GAnimatedOverButtonAnimator::Hide() {
    if (GSprite* sprite = m_sprite.Get()) sprite->visible = 0;
}

void GAnimatedOverButtonAnimator::SetAnimState(int16_t code) {
    if (m_lock) return;
    m_animState = code;
    GSprite* sprite = m_sprite.Get();
    switch (code) {
        // Hover runs forwards from the frame shown, so a hover during a backward run turns it
        // round.
        case kLookHover:
            ShowCurrent();
            m_direction = kForwards;
            break;
        case kLookNormal:
        case kLookLeave:
        case kLookPressCancelled:
            // Back to normal from the first frame is no leave at all.
            if (code == kLookNormal && m_current == m_first) break;
            ShowCurrent();
            // A looping animator that is idle restarts from the first frame and plays forwards
            // once more, while one still moving carries on. A non-looping animator plays back to
            // its first frame.
            if (m_loop) {
                if (m_direction == kIdle) m_current = m_first;
                m_direction = kForwards;
            } else {
                m_direction = kBackwards;
            }
            break;
        case kLookDisabled:
        case kLookEnabled:
            // Both looks hide the sprite until the next hover; only the alpha differs, 128 or 255.
            m_ceiling = code == kLookDisabled ? 128 : 255;
            if (sprite) sprite->alpha = uint8_t(m_ceiling);
            Hide();
            break;
        case kLookHidden:
        case kLookAppear:
        case kLookDisappear: Hide(); break;
        default: break;
    }
}

int GAnimatedOverButtonAnimator::Update() {
    const int result = GStButtonAnimator::Update();
    // While it waits for another animator a step is tried every frame.
    if (!m_waitFor) {
        if (m_step < kPause) {
            ++m_step;
            return result;
        }
        m_step = 0;
    }
    Step();
    return result;
}

void GAnimatedOverButtonAnimator::Step() {
    int16_t step = 0;
    if (m_direction == kForwards) {
        if (m_waitFor) {
            // The wait holds only forward runs; a backward run never checks m_waitFor.
            if (m_waitFor->m_direction != kIdle) return;
            m_waitFor = nullptr;
        }
        // At the last frame, a looping run hides and rewinds so the next hover starts fresh. A
        // non-looping run stays on its last frame until a leave sends it back.
        if (m_current >= m_last) {
            if (m_loop) {
                Hide();
                m_current = m_first;
            }
            m_direction = kIdle;
            return;
        }
        step = 1;
    } else if (m_direction == kBackwards) {
        if (m_current <= m_first) {
            Hide();
            m_direction = kIdle;
            m_current = m_first;
            return;
        }
        step = -1;
    } else {
        return;
    }
    // The sprite is made visible on each move, as Hide may have hidden it earlier. From first 10
    // to last 13, three steps show 11, 12 and 13, and the next one turns the run idle.
    if (GSprite* sprite = m_sprite.Get()) sprite->visible = 1;
    m_current = int16_t(m_current + step);
    ShowCurrent();
}

int GAnimatedOverButtonAnimator::SaveToXml(GXmlNode* node) {
    if (!node) return 0;
    // The name is the first frame's ID.
    const GPoint pos = GetPos();
    // The name saved here is the first frame's ID, matching the factory, which takes the name from
    // FirstID.
    node->SetAttrString("FirstID", GetName());
    node->SetAttrString("LastID", m_lastId);
    node->SetAttrString("Class", GString(kClassId));
    node->SetAttrInt("Pos_x", pos.x);
    node->SetAttrInt("Pos_y", pos.y);
    node->SetAttrInt("Align", 0);
    WriteRegionXml(node, m_bounds);
    node->SetAttrInt("Loop", m_loop);
    return 1;
}

GCAnimator* GAnimatedOverButtonAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    auto* animator = new (std::nothrow) GAnimatedOverButtonAnimator;
    if (!animator) return nullptr;
    animator->SetXmlNode(element);
    const FrameRun run = ReadFrameRun(element, "FirstID", StoreOf(root));
    // Init runs before placement, and the bounds are set after it, so the Reg rectangle stays in
    // screen coordinates.
    animator->Init(StoreOf(root), run.first, run.last, IntOf(element, "Loop", 0));
    animator->SetNameString(run.firstId);
    animator->SetLastId(run.lastId);
    PlaceAnimatorXml(animator, element);
    animator->SetBounds(ReadRegionXml(element));
    return animator;
}

// --- GAnimatedStaticLabel ---

int GAnimatedStaticLabel::Init(GBitmapStore* store, int16_t first, int16_t last, GSprite* sprite) {
    m_first = m_current = first;
    m_last = last;
    m_step = 0;
    // Returns whatever SetBitmap returns, unlike the over-button's Init, which returns 1.
    return SetBitmap(store, first, sprite);
}

void GAnimatedStaticLabel::Play(int runs) {
    m_playing = 1;
    m_step = 0;
    m_played = 0;
    // A run count of zero or less keeps the count set before.
    if (runs > 0) m_count = runs;
}

void GAnimatedStaticLabel::Stop() {
    m_playing = 0;
    m_step = 0;
    m_played = 0;
}

int GAnimatedStaticLabel::Update() {
    const int result = GStStaticLabelAnimator::Update();
    if (!m_playing) return result;
    // With Delay d, a frame advances on every (d + 2)th call. With the default of 2, calls one to
    // three raise m_step to 3 and the fourth call advances.
    if (m_step <= m_delay) {
        ++m_step;
        return result;
    }
    m_step = 0;
    // From first 5 to last 7, the label shows 6, then 7, then 5, and that completes one run.
    if (m_current + 1 <= m_last) {
        ++m_current;
    } else {
        // A run ends on the first frame.
        m_current = m_first;
        ++m_played;
        // A count of kEndless never stops. A count of 0 stops after the first run, as m_played is
        // then 1.
        if (m_count != kEndless && m_played >= m_count) Stop();
    }
    SetFrame(m_current);
    return result;
}

int GAnimatedStaticLabel::SaveToXml(GXmlNode* node) {
    if (!WritePictureAnimatorXml(this, kClassId, node)) return 0;
    node->SetAttrString("LastID", m_lastId);
    // How it plays, so that the label reads back as it was made.
    node->SetAttrInt("AutoPlay", m_autoPlay);
    node->SetAttrInt("Delay", m_delay);
    node->SetAttrInt("Count", m_count);
    return 1;
}

GCAnimator* GAnimatedStaticLabel::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)control;
    auto* animator = new (std::nothrow) GAnimatedStaticLabel;
    if (!animator) return nullptr;
    animator->SetXmlNode(element);
    const FrameRun run = ReadFrameRun(element, "ID", StoreOf(root));
    animator->SetNameString(run.firstId);
    animator->SetLastId(run.lastId);
    animator->Init(StoreOf(root), run.first, run.last, nullptr);
    // AutoPlay sets both the value kept for the writer and whether the label plays now; without
    // the attribute it plays.
    animator->m_autoPlay = animator->m_playing = IntOf(element, "AutoPlay", 1);
    animator->m_delay = IntOf(element, "Delay", 2);
    animator->m_count = IntOf(element, "Count", 1);
    // Only the rectangle's size counts: the positioning moves it.
    animator->SetBounds(ReadRegionXml(element));
    PlaceAnimatorXml(animator, element);
    return animator;
}
