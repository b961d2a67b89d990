#pragma once
// GParticleEffect: one running particle effect. An emitter at a place on the
// screen that, while it emits, sends out a jet of particles every few frames
// as its description says, and the list of its live particles (slots of the
// system's pool). Instances come from GParticleSystem::CreateEffect; the
// caller places and starts them, moves them with what they are attached to,
// and stops or kills them. A finished instance is not deleted: the system
// hands it out again for the same effect.
#include <cstdint>

#include "game/play/GParticleEmitter.h"

class GParticleEffect;
class GPathCover;
class GSpark;
class GSparkSource;
struct GParticleFxDesc;

// Told when an effect it listens to has ended: emission over and the last
// particle gone. Once for each start of the effect.
class GEffectFinishListener {
public:
    virtual void OnEffectFinished(GParticleEffect* effect) = 0;

protected:
    ~GEffectFinishListener() = default;
};

class GParticleEffect {
public:
    // Live particles an instance can hold: the whole pool.
    static constexpr int kMaxLive = 400;

    explicit GParticleEffect(GSparkSource* system) : m_system(system) {}
    virtual ~GParticleEffect() = default;
    GParticleEffect(const GParticleEffect&) = delete;
    GParticleEffect& operator=(const GParticleEffect&) = delete;

    // Binds the description once (later calls do nothing) and builds the
    // emitter track from its track points.
    void SetDesc(GParticleFxDesc* desc);
    // Moves the effect; with follow on its live particles move along.
    void SetPosition(int32_t x, int32_t y);
    // Starts emitting: the first jet leaves in the next frame step; the
    // particles' updates wait delay frames while there are none. Emission
    // runs for the given frames (at least 1), or until the emitter track's
    // end when the effect has one.
    void Start(int32_t delay, int32_t frames);
    // Ends emission; the live particles finish their lives.
    void Stop();
    // Ends the effect at once: no emission, every particle gone. The finish
    // listener is not told.
    void Kill();
    void SetFollow(int follow) { m_follow = follow; }
    void SetFinishListener(GEffectFinishListener* listener) { m_listener = listener; }
    // Held while a ball carries the instance: the system does not hand it
    // out again, even when it rests stopped with no particles (a bonus ball
    // under cover).
    void SetHeld(bool held) { m_held = held; }
    bool IsHeld() const { return m_held; }

    // No live particles, unless hidden under a cover.
    bool IsFinished() const;
    bool IsEmitting() const { return m_emitting != 0; }
    bool IsHidden() const { return m_hidden != 0; }
    // The system runs the instance while this holds: it emits, has
    // particles, or owes its listener the end of the last start.
    bool NeedsUpdate() const;

    // The frame steps, called by the system in this order.
    void Update();
    void EmitTick();

    // The colour ramp of the description for age a of lifetime b; none
    // without ramps.
    const uint32_t* GetRamp(uint32_t a, uint32_t b) const;
    // Remaining emission over duration, or what is left of the track.
    float Progress() const;

    // Set by the system when it hands the instance out.
    void Reuse(int layer, GPathCover* cover);

    GParticleFxDesc* Desc() const { return m_desc; }
    int Layer() const { return m_layer; }
    int Follow() const { return m_follow; }
    int32_t X() const { return m_x; }
    int32_t Y() const { return m_y; }
    int32_t StartDelay() const { return m_startDelay; }
    int32_t Remaining() const { return m_remaining; }
    int LiveCount() const { return m_liveCount; }
    GSpark* Live(int i) const { return i >= 0 && i < m_liveCount ? m_live[i] : nullptr; }
    const GParticleEmitter& Emitter() const { return m_emitter; }
    GEffectFinishListener* Listener() const { return m_listener; }

private:
    void EmitJet(int32_t n);
    void NotifyIfFinished();

    int32_t m_hidden = 0;
    int32_t m_follow = 0;
    int32_t m_layer = 45;
    int16_t m_x = 0, m_y = 0;
    int16_t m_emitterX = 0, m_emitterY = 0;
    GParticleFxDesc* m_desc = nullptr;
    int32_t m_startDelay = 1;
    int32_t m_jetCountdown = 0;
    int32_t m_emitting = 0;
    int32_t m_duration = 0;
    int32_t m_remaining = 0;
    GSparkSource* m_system;
    GSpark* m_live[kMaxLive] = {};  // slots stay the system's
    int m_liveCount = 0;
    GParticleEmitter m_emitter;
    GEffectFinishListener* m_listener = nullptr;
    GPathCover* m_cover = nullptr;
    bool m_notifyPending = false;  // started, and the listener not yet told
    bool m_held = false;
};
