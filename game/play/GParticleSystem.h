#pragma once
// The particle engine of the game screen: the library of effect
// descriptions, a fixed pool of 400 particle slots (sparks), each with one
// rotate-and-scale sprite of the game sprite pool on layer 45, and every
// effect instance the game has created. The game field advances it once a
// frame; game objects create effects by id, place and start them.
//
// Nothing here allocates per particle: the slots and their sprites are
// made once at Init, and an instance that has finished is handed out again
// for the next effect of the same description.
#include <cstdint>

#include "core/GRandom.h"
#include "game/play/GParticleFxLibrary.h"
#include "game/play/GParticleStrategies.h"
#include "game/play/GPtrArray.h"

class GBitmapStore;
class GGameSpritePool;
class GHtmlLog;
class GParticleEffect;
class GPathCover;
class GPoolTransformSprite;
class GSpark;

// What effect instances reach their system through.
class GSparkSource {
public:
    virtual int IsEnabled() const = 0;
    // A free slot, alive and reset for the description; none when the pool
    // is exhausted or there is no description.
    virtual GSpark* AllocSpark(int layer, GParticleFxDesc* desc) = 0;
    // Back to the free slots; nothing for a slot that is not alive.
    virtual void ReleaseSpark(GSpark* spark) = 0;

protected:
    ~GSparkSource() = default;
};

// One particle slot.
class GSpark {
public:
    // Ends the particle (0: alpha 0, hidden, age = lifetime) or makes it
    // alive (1: age 0, shown; a shift left from an earlier life is dropped
    // when the sprite was hidden).
    void SetState(int32_t state);
    // A particle just emitted by an instance of the description.
    void Begin(GParticleFxDesc* desc);
    // The frame step; false once the particle has ended.
    bool Update();
    // Puts the particle where its movements say for its age.
    void Place();
    // Moves the particle with its effect.
    void Shift(int32_t dx, int32_t dy);
    // Ended, or faded out to nothing.
    bool IsDead() const { return state == 0 || alpha == 0; }

    int16_t x = 0, y = 0;  // last position the movements gave, without the shift
    GParticlePath path;
    int32_t shiftX = 0, shiftY = 0;
    GParticleFxDesc* desc = nullptr;  // not owned; none while free
    GPoolTransformSprite* sprite = nullptr;  // owned by the sprite pool; may be none
    int32_t state = 0;                       // 0 ended or free, 1 alive
    int32_t lifetime = 0;
    int32_t age = 0;
    int32_t spin = 0;  // degrees a frame
    uint8_t alpha = 0;  // the sprite's alpha, kept here too for a slot without sprite

private:
    void SetAlpha(uint8_t a);
    void TickSprite();
};

class GParticleSystem : public GSparkSource {
public:
    static constexpr int kSparkCount = 400;
    static constexpr int kSparkLayer = 45;
    // Frames that the game passes to Start for an effect that runs until it
    // is stopped.
    static constexpr int32_t kEndless = 2000000000;

    GParticleSystem();
    virtual ~GParticleSystem();
    GParticleSystem(const GParticleSystem&) = delete;
    GParticleSystem& operator=(const GParticleSystem&) = delete;

    // Binds the library to the store and the effect folder, frees every
    // slot and gives it its sprite on layer 45 from the pool. The "Spark"
    // picture that every slot shows first is looked up once. False without
    // store or pool (the slots then work without sprites).
    bool Init(GBitmapStore* store, GGameSpritePool* pool, const char* folder);
    // An instance of the effect on the sprite layer, ready to be placed and
    // started; none while disabled or when the effect's file cannot be used.
    // A finished instance of the same effect that no ball holds is handed
    // out again, its listener cleared. A bitmap above 0 replaces the first picture of the
    // effect's animation from now on (the game passes -1). The cover hides
    // the effect while it lies across one of the cover's lines.
    GParticleEffect* CreateEffect(int32_t id, int layer, GPathCover* cover, int bitmap);
    // The frame step of every instance that emits or has particles.
    void Update();
    // 0 kills every instance; while disabled nothing is created or emitted.
    void SetEnabled(int enabled);
    // Stops the emission of every instance.
    void StopAll();

    int IsEnabled() const override { return m_enabled; }
    GSpark* AllocSpark(int layer, GParticleFxDesc* desc) override;
    void ReleaseSpark(GSpark* spark) override;

    // Seeds the system's generator and every description's from one master
    // seed, so that a run repeats (tests, the effect viewer). Without it the
    // generators take DefaultSeed().
    void SetMasterSeed(uint32_t master);
    void SetLog(GHtmlLog* log) { m_library.SetLog(log); }

    GParticleFxLibrary& Library() { return m_library; }
    int ActiveCount() const { return m_activeCount; }
    int FreeCount() const { return m_freeCount; }
    int EffectCount() const { return m_effects.Count(); }
    GParticleEffect* Effect(int i) const { return m_effects.At(i); }
    GSpark* Slot(int i) { return &m_sparks[i]; }

private:
    GRandom m_random;
    int m_enabled = 1;
    GBitmapStore* m_store = nullptr;
    GGameSpritePool* m_pool = nullptr;
    GParticleFxLibrary m_library;
    GPtrArray<GParticleEffect> m_effects;
    GSpark m_sparks[kSparkCount];
    GSpark* m_active[kSparkCount] = {};
    GSpark* m_free[kSparkCount] = {};
    int m_activeCount = 0;
    int m_freeCount = 0;
};
