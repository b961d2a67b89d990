/*
 * Runs each coin as a cycle of four phases (appearing, shown, disappearing, absent), each lasting
 * a frame count taken from its coin place. GCoinManager makes one GCoin per place of the level,
 * owns them and ticks them all once a frame. A coin asks the manager for the sprite pool, the
 * first "COINS" bitmap and random draws. SetPhase does each phase's entry work: appearing takes a
 * sprite and draws a type, absent hands the sprite back. Tick turns the coin, fades its alpha and
 * moves on to the next phase when its count runs out.
 */
#include "game/play/GCoins.h"

#include <algorithm>

#include "game/play/GGameSpritePool.h"
#include "game/play/GLevelData.h"
#include "graphics/GBitmapStore.h"

namespace {

// Frame offsets within a type: turning one way and back.
constexpr int kTurn[20] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};

}  // namespace

// ---- a coin ----------------------------------------------------------------------

GCoin::GCoin(const GCoinPlace* place, GCoinManager* manager)
    : m_place(place), m_manager(manager), m_framesLeft(place->begNonexistTime) {}

GCoin::~GCoin() {
    // A coin destroyed while visible returns its sprite to the pool.
    if (m_sprite) m_manager->GetSpritePool()->ReleaseSprite(m_sprite);
}

int GCoin::GetX() const { return m_place->x; }
int GCoin::GetY() const { return m_place->y; }

void GCoin::SetPhase(int phase) {
    // Setting the current phase again does nothing, so Kill on an absent coin keeps its countdown.
    if (phase == m_phase) return;
    m_phase = phase;
    switch (phase) {
        case kAppearing: {
            if (!m_sprite) m_sprite = m_manager->GetSpritePool()->GetSprite(kLayer);
            // The first cumulative probability that reaches the draw; a
            // place whose list falls short gives its last type.
            const GArray<int32_t>& cumulative = m_place->probabilities;
            const GArray<int32_t>& types = m_place->types;
            // For cumulative values {30, 70, 100} with a total of 100, a draw of 50 passes 30,
            // stops at 70 and gives types[1].
            const int32_t a = m_manager->RandomIndex(m_place->totalProbability);
            uint32_t i = 0;
            while (i < cumulative.Count() && cumulative[i] < a) ++i;
            i = std::min(i, types.Count() - 1);
            // A place without types gives type 0.
            m_type = types.IsEmpty() ? 0 : types[i];
            // Type 2 starts 22 bitmaps after "COINS".
            m_firstFrame = m_manager->GetCoinsBitmap() + GCoin::kFramesPerType * m_type;
            m_animation = 0;
            m_alive = true;
            if (m_sprite) {
                m_sprite->hotSpot = GSprite::kHotCentre;
                m_sprite->drawMode = 3;
                m_sprite->subPixel = 0;
                m_sprite->mirror = 0;
                m_sprite->visible = 1;
                m_sprite->x = GFixed(m_place->x);
                m_sprite->y = GFixed(m_place->y);
                m_sprite->frame = GFixed(m_firstFrame + kTurn[0]);
            }
            // An appear time of 1 or less skips the fade and shows the coin at once.
            if (m_place->appearTime <= 1) {
                SetPhase(kShown);
                return;
            }
            m_alpha = 0;
            m_framesLeft = m_place->appearTime;
            // An appear time of 10 raises alpha by 25.5 per tick up to 255.
            m_alphaStep = 255.0f / float(m_place->appearTime);
            break;
        }
        case kShown:
            m_alpha = 255;
            m_framesLeft = m_place->existTime;
            break;
        case kDisappearing:
            // A disappear time of 1 or less goes straight to absent.
            if (m_place->disappearTime <= 1) {
                SetPhase(kAbsent);
                return;
            }
            m_framesLeft = m_place->disappearTime;
            m_alphaStep = -255.0f / float(m_place->disappearTime);
            break;
        case kAbsent:
            m_framesLeft = m_place->nonexistTime;
            // Released here, so a coin holds a sprite only from appearing until it goes absent.
            if (m_sprite) m_manager->GetSpritePool()->ReleaseSprite(m_sprite);
            m_sprite = nullptr;
            m_alive = false;
            return;
    }
    // Applies the new phase's starting alpha; absent returns before this point.
    if (m_sprite) m_sprite->alpha = uint8_t(int(m_alpha));
}

bool GCoin::Tick() {
    if (m_phase != kAbsent) {
        // Half a step per tick, so each entry of kTurn shows for two ticks and a full turn takes
        // 40 ticks.
        m_animation += 0.5f;
        if (int(m_animation) > 19) m_animation = 0;
        if (m_sprite) m_sprite->frame = GFixed(m_firstFrame + kTurn[int(m_animation)]);
    }
    // The countdown also runs while absent, which is how an absent coin comes back: phase 3 wraps
    // to 0.
    --m_framesLeft;
    if (m_phase == kAppearing) m_alpha = std::min(m_alpha + m_alphaStep, 255.0f);
    if (m_phase == kDisappearing) m_alpha = std::max(m_alpha + m_alphaStep, 0.0f);
    if (m_sprite) m_sprite->alpha = uint8_t(int(m_alpha));
    // A phase of no length (or less) ends at its first tick.
    if (m_framesLeft <= 0) SetPhase((m_phase + 1) % 4);
    // Read after any phase change, so a coin that has just gone absent reports false.
    return m_alive;
}

// ---- the manager -------------------------------------------------------------------

bool GCoinManager::Init(GBitmapStore* store, GGameSpritePool* pool, GLevelData* level) {
    // All three are required; nothing is stored on failure.
    if (!store || !pool || !level) return false;
    m_store = store;
    m_pool = pool;
    m_level = level;
    m_coinsBitmap = store->FindBitmap("COINS");
    return true;
}

bool GCoinManager::CreateCoins() {
    Clear();
    // Without a level or the coin pictures there are no coins, but this is not a failure.
    if (!m_level || m_coinsBitmap < 0) return true;
    for (int i = 0; i < m_level->GetCoinPlaceCount(); ++i)
        m_coins.Append(new GCoin(m_level->GetCoinPlace(i), this));
    return true;
}

bool GCoinManager::Tick() {
    bool alive = false;
    // The non-short-circuit or makes every coin tick even after one has reported alive.
    for (int i = 0; i < m_coins.Count(); ++i) alive |= m_coins.At(i)->Tick();
    return alive;
}

void GCoinManager::Clear() {
    // The manager owns its coins and deletes them.
    for (int i = 0; i < m_coins.Count(); ++i) delete m_coins.At(i);
    m_coins.Clear();
}

int GCoinManager::RandomIndex(int n) { return m_random.NextIndex(n); }
