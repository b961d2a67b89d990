/*
 * Runs a chest lid as a four-state machine, driven by Open and a once-per-frame Step. Init copies
 * the chest description, takes one pool sprite for the lid and shows frame 0. Open starts the
 * opening and counts it in the statistics. Step advances a frame every change_frame_time steps up
 * to the last frame, holds it open for open_time steps while particles play, then steps back down
 * to frame 0. ShowFrame places the lid with a per-frame offset, and the destructor hands the
 * sprite back to the pool it came from.
 */
#include "game/play/GChest.h"

#include "game/play/GColorGenerator.h"
#include "game/play/GGameSpritePool.h"
#include "game/play/GLevelData.h"
#include "game/play/GParticleEffect.h"
#include "game/play/GParticleSystem.h"
#include "graphics/GBitmapStore.h"

GChest::~GChest() {
    if (m_pool) m_pool->ReleaseSprite(m_lid);
}

bool GChest::Init(GBitmapStore* store, GGameSpritePool* pool, GParticleSystem* particles, const GChestInfo& info,
                  int spriteLayer, int particleLayer, GColorGenerator* statistics, GFieldEvents* events) {
    m_statistics = statistics;
    m_events = events;
    m_particles = particles;
    // A sprite from a different earlier pool goes back to that pool first; a re-Init on the same
    // pool keeps its sprite.
    if (m_pool && m_pool != pool) {
        m_pool->ReleaseSprite(m_lid);
        m_lid = nullptr;
    }
    m_pool = pool;
    m_particleLayer = particleLayer;
    // Without a store the first frame is -1.
    m_firstFrame = store ? store->FindBitmap(info.firstFrame.CStr()) : -1;
    m_barrier = info.barrierId;
    m_changeFrameTime = info.changeFrameTime;
    m_openTime = info.openTime;
    m_frameCount = info.frameCount;
    m_lidX = info.lidX;
    m_lidY = info.lidY;
    m_particlesId = info.particlesId;
    m_particlesDelay = info.particlesDelay;
    m_particlesTime = info.particlesTime;
    m_particlesOffsX = info.particlesOffsX;
    m_particlesOffsY = info.particlesOffsY;
    m_lidOffsX = info.lidOffsX;
    m_lidOffsY = info.lidOffsY;
    m_state = kClosed;
    m_frame = 0;
    m_counter = 0;
    // A sprite is taken only when none is held, so repeated Init calls do not take more sprites.
    if (!m_lid && m_pool) m_lid = m_pool->GetSprite(spriteLayer);
    if (!m_lid) return false;
    m_lid->hotSpot = GSprite::kHotTopLeft;
    m_lid->alpha = 255;
    m_lid->subPixel = 0;
    m_lid->mirror = 0;
    m_lid->drawMode = 0;
    ShowFrame();
    m_lid->prevFrame = GFixed(-1);
    m_lid->visible = 1;
    return true;
}

void GChest::ShowFrame() {
    if (!m_lid) return;
    m_lid->frame = GFixed(m_firstFrame + m_frame);
    // A frame beyond either offset list gets no offset on that axis.
    const uint32_t f = uint32_t(m_frame);
    m_lid->x = GFixed(m_lidX + (f < m_lidOffsX.Count() ? m_lidOffsX[f] : 0));
    m_lid->y = GFixed(m_lidY + (f < m_lidOffsY.Count() ? m_lidOffsY[f] : 0));
}

void GChest::StartParticles() {
    // Without a particle system, or when it gives no effect, nothing plays.
    GParticleEffect* effect = m_particles ? m_particles->CreateEffect(m_particlesId, m_particleLayer, nullptr, -1) : nullptr;
    if (!effect) return;
    effect->SetPosition(m_lidX + m_particlesOffsX, m_lidY + m_particlesOffsY);
    effect->Start(m_particlesDelay, m_particlesTime);
}

void GChest::Open() {
    switch (m_state) {
        // Reopening while open replays the particles and restarts the open countdown.
        case kOpen:
            StartParticles();
            m_counter = m_openTime;
            break;
        // Already opening: ignored, so the statistics count each opening once.
        case kOpening:
            break;
        default:
            if (m_statistics) {
                m_statistics->AddChest();
                m_statistics->AddHit();
            }
            // Zero, so the first frame change comes after change_frame_time steps.
            m_counter = 0;
            m_state = kOpening;
            break;
    }
}

bool GChest::Step() {
    switch (m_state) {
        case kOpening:
            // With frameCount 4 and changeFrameTime 3, frames 1 and 2 show at steps 3 and 6, and
            // at step 9 frame 3 is the last one, so the chest opens. With a frameCount of 0 or 1
            // it opens at frame 0.
            if (++m_counter >= m_changeFrameTime) {
                ++m_frame;
                if (m_frame < m_frameCount - 1) {
                    m_counter = 0;
                } else {
                    m_state = kOpen;
                    m_frame = m_frameCount > 0 ? m_frameCount - 1 : 0;
                    m_counter = m_openTime;
                    StartParticles();
                }
            }
            ShowFrame();
            break;
        case kOpen:
            // An open_time of 0 or less closes on the first step.
            if (--m_counter <= 0) {
                m_state = kClosing;
                m_counter = 0;
            }
            break;
        case kClosing:
            if (++m_counter >= m_changeFrameTime) {
                // Frames go down one per change_frame_time steps; reaching 0 closes the chest, so
                // Step returns false from then on.
                if (--m_frame <= 0) {
                    m_frame = 0;
                    m_state = kClosed;
                }
                ShowFrame();
                m_counter = 0;
            }
            break;
        default:
            break;
    }
    return m_state != kClosed;
}
