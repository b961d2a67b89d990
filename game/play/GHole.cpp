/*
 * Sets up one hole and runs its lid animation. Init takes the hole's placement record from the
 * level's field data, its type's look from the holes XML and its fill rules from the level
 * configuration, then takes a body sprite and a lid sprite from the sprite pool. Open and Close
 * only pick a direction. Each Tick then moves the body frame one way or the other, ends in the
 * open or closed state, and shows the lid only while the hole is fully open. The destructor hands
 * both sprites back to the pool that gave them.
 */
#include "game/play/GHole.h"

#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "game/play/GGameSpritePool.h"
#include "game/play/GLevelData.h"
#include "graphics/GBitmapStore.h"

namespace {

constexpr const char* kOffsetSeparators = " ,\t\n";

}  // namespace

GHole::~GHole() {
    // The sprites came from m_pool, so without a pool there is nothing to release.
    if (m_pool) {
        m_pool->ReleaseSprite(m_lid);
        m_pool->ReleaseSprite(m_body);
    }
}

bool GHole::TakeSprite(GPoolSprite*& sprite, int layer) {
    // An existing sprite is kept, so calling Init again on the same pool reuses the sprites
    // instead of taking new ones.
    if (!sprite) sprite = m_pool->GetSprite(layer);
    return sprite != nullptr;
}

bool GHole::Init(GBitmapStore* store, GGameSpritePool* pool, GGameField* field, GLevelData* level, int index) {
    if (!store || !pool || !level) return false;
    // A hole's sprites belong to the pool that made them.
    if (m_pool && m_pool != pool) {
        m_pool->ReleaseSprite(m_lid);
        m_pool->ReleaseSprite(m_body);
        m_lid = m_body = nullptr;
    }
    m_pool = pool;
    m_field = field;
    m_level = level;
    const GArray<GHoleConfig>& configs = level->GetHoleConfigs();
    // The index is checked before any field bytes are read, so a bad index leaves the level's read
    // position where it was.
    if (index < 0 || uint32_t(index) >= configs.Count()) return false;

    int32_t record[4] = {};
    // Each call takes the next 16 bytes at the level's read position, so holes must be set up in
    // the order their records appear in the field data; bytes past the end read as zero.
    level->ReadBytes(record, sizeof record);
    m_x = record[0];
    m_y = record[1];
    m_group = record[2];
    m_type = record[3];

    GXmlDocument doc;
    if (!doc.Load(kHolesFile, ScramblerKeys::kHolesXml)) return false;
    GXmlNode* holes = doc.GetFirstChild("holes");
    if (!holes) return false;
    GXmlNode* look = holes->GetFirstChild("hole");
    while (look && look->GetAttrInt("type", -1) != m_type) look = holes->GetNextChild(look, "hole");
    if (!look) return false;

    const GString body = look->GetAttrString("body_first_frame", "");
    if (body.IsEmpty() || (m_bodyFirst = store->FindBitmap(body.CStr())) < 0) return false;
    const GString lid = look->GetAttrString("lid_first_frame", "");
    if (lid.IsEmpty() || (m_lidFirst = store->FindBitmap(lid.CStr())) < 0) return false;

    m_changeFrameTime = look->GetAttrInt("change_frame_time", -1);
    m_frameCount = look->GetAttrInt("frame_count", -1);
    m_lidOffsX.Clear();
    m_lidOffsY.Clear();
    if (!look->GetAttrIntList("lid_offs_x", m_lidOffsX, kOffsetSeparators) ||
        !look->GetAttrIntList("lid_offs_y", m_lidOffsY, kOffsetSeparators) ||
        int64_t(m_lidOffsX.Count()) != m_frameCount || int64_t(m_lidOffsY.Count()) != m_frameCount)
        return false;

    const GHoleConfig& config = configs[uint32_t(index)];
    m_perBallTime = config.deleteBallTime;
    // The tolerance is a whole number of per-ball times, so IsOverflowing turns true only once the
    // fill exceeds that many fallen balls' worth.
    m_tolerance = int(int64_t(m_perBallTime) * config.value);
    m_fill = 0;
    m_state = kClosed;
    m_frame = 0;
    m_counter = 0;

    // A layer group outside the pool gives no sprites.
    const int64_t base = int64_t(m_group) * kLayersPerGroup;
    // The lid layer is the highest of the two, so checking it covers both. For group 2, base is
    // 28, the body goes on layer 31 and the lid on 37, so the pool needs at least 38 layers.
    if (base < 0 || base + kLidLayer >= pool->LayerCount()) return false;
    if (!TakeSprite(m_lid, int(base) + kLidLayer) || !TakeSprite(m_body, int(base) + kBodyLayer)) return false;
    struct {
        GPoolSprite* sprite;
        int bitmap;
        uint8_t visible;
    } const sprites[] = {{m_lid, m_lidFirst, 0}, {m_body, m_bodyFirst, 1}};
    for (const auto& s : sprites) {
        s.sprite->hotSpot = GSprite::kHotTopLeft;
        s.sprite->frame = GFixed(s.bitmap);
        s.sprite->alpha = 255;
        s.sprite->drawMode = 2;
        s.sprite->subPixel = 0;
        s.sprite->mirror = 0;
        s.sprite->x = GFixed(m_x);
        s.sprite->y = GFixed(m_y);
        s.sprite->visible = s.visible;
    }
    return true;
}

void GHole::Open() {
    // Calling this while already opening or open changes nothing, so the animation never restarts.
    if (m_state != kOpening && m_state != kOpen) m_state = kOpening;
}

void GHole::Close() {
    if (m_state != kClosing && m_state != kClosed) m_state = kClosing;
}

void GHole::ShowFrame() {
    if (m_body) m_body->frame = GFixed(m_bodyFirst + m_frame);
}

void GHole::Tick() {
    const int before = m_frame;
    if (m_state == kOpening) {
        // The counter is not reset: after the first step the frame moves on
        // every tick.
        if (++m_counter >= m_changeFrameTime) ++m_frame;
        if (m_frame >= m_frameCount - 1) {
            m_frame = m_frameCount - 1;
            m_state = kOpen;
        }
    } else if (m_state == kClosing) {
        // The counter carries over from the opening, so the first closing tick already steps back.
        // After that the counter is reset, and for change_frame_time 3 the frame drops once every
        // three ticks.
        if (++m_counter >= m_changeFrameTime) {
            --m_frame;
            m_counter = 0;
        }
        if (m_frame <= 0) {
            m_frame = 0;
            m_state = kClosed;
        }
    }
    if (m_frame != before) ShowFrame();
    // This runs on every tick, so the lid disappears on the first tick after Close.
    if (m_lid) m_lid->visible = m_state == kOpen;
}
