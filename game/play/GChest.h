#pragma once
// GChest: an animated picture with a lid that stands on a barrier. Opened,
// its lid runs through its frames, a particle effect plays at the lid and
// two counters of the field's statistics go up; after a while the lid
// closes again frame by frame. Its description comes from the level
// configuration's chests element.
#include <cstdint>

#include "core/GArray.h"

class GBitmapStore;
class GColorGenerator;
class GFieldEvents;
class GGameSpritePool;
class GParticleSystem;
class GPoolSprite;
struct GChestInfo;

// What a chest does: open, and step its lid once a frame.
class GChestBase {
public:
    virtual void Open() = 0;
    virtual bool Step() = 0;

protected:
    ~GChestBase() = default;
};

class GChest final : public GChestBase {
public:
    enum State : int { kClosed = 0, kOpening = 1, kOpen = 2, kClosing = 3 };

    GChest() = default;
    ~GChest();
    GChest(const GChest&) = delete;
    GChest& operator=(const GChest&) = delete;

    // Takes the description and shows the lid's first frame on a sprite of
    // the layer. The field passes sprite layer 23 and particle layer 24.
    // False only when the pool has no sprite to give.
    bool Init(GBitmapStore* store, GGameSpritePool* pool, GParticleSystem* particles, const GChestInfo& info,
              int spriteLayer, int particleLayer, GColorGenerator* statistics, GFieldEvents* events);

    // Closed or closing: opens (counting a chest and a hit). Open: plays
    // the particles again and keeps the lid open for open_time again.
    void Open() override;
    // One frame of the lid; true while the chest is not closed.
    bool Step() override;

    int GetBarrierIndex() const { return m_barrier; }
    int GetState() const { return m_state; }
    int GetFrame() const { return m_frame; }
    int GetCounter() const { return m_counter; }
    const GPoolSprite* LidSprite() const { return m_lid; }

private:
    void ShowFrame();
    void StartParticles();

    int m_barrier = -1;
    int m_changeFrameTime = 0, m_openTime = 0;
    int m_firstFrame = -1, m_frameCount = 0;
    int m_lidX = 0, m_lidY = 0;
    GArray<int32_t> m_lidOffsX, m_lidOffsY;
    int m_particlesId = 0, m_particlesOffsX = 0, m_particlesOffsY = 0;
    int m_particlesDelay = 0, m_particlesTime = 0;
    int m_particleLayer = 0;
    GGameSpritePool* m_pool = nullptr;
    GParticleSystem* m_particles = nullptr;
    int m_counter = 0;
    int m_state = kClosed;
    int m_frame = 0;
    GPoolSprite* m_lid = nullptr;
    GColorGenerator* m_statistics = nullptr;
    GFieldEvents* m_events = nullptr;
};
