#pragma once
// GTargetIndicator: one visual target of the level, a part of the jewelry
// being made that lights up once enough balls of its colour have exploded.
// Then a sparkle flies from the exploding group to that part along a random
// curve, leaving a particle trail, and the part lights up with a burst when
// it arrives. At the start of a level every indicator of a real colour
// pulses once.
//
// An indicator keeps the index of its own visual target in the level data,
// so the field marks the right target however many were skipped before it.
#include <cstdint>

#include "core/GString.h"
#include "game/play/GIndicatorCurve.h"

class GBitmapStore;
class GParticleEffect;
class GParticleSystem;
class GPoolSprite;
class GRandom;

// What the field hands an indicator from its visual target.
struct GTargetIndicatorSettings {
    GBitmapStore* store = nullptr;
    GParticleSystem* particles = nullptr;
    int style = 0;  // non-zero: the trail and burst of the coloured stages
    GPoolSprite* sprite = nullptr;  // from the sprite pool, the field's
    GString clip;                   // the lit picture, or "NONE"
    int colour = -1;                // -1: none
    int16_t x = 0, y = 0;           // the picture's place
    int16_t endX = 0, endY = 0;     // where the flight ends
    int shown = 1;                  // 0: the picture stays hidden
    int targetIndex = -1;           // the visual target's index in the level data
};

class GTargetIndicator {
public:
    enum State : int { kIdle = 0, kLit = 2, kPulsing = 3 };

    // Particle effects by the stage's style: trail and arrival.
    static constexpr int kTrailStyled = 5, kArrivalStyled = 6, kTrailPlain = 9, kArrivalPlain = 10;
    static constexpr int kArrivalBurst = 14;
    static constexpr int kEffectLayer = 45;
    static constexpr float kFlightStep = 10;
    static constexpr int kPulseStep = 10;

    GTargetIndicator() = default;
    ~GTargetIndicator();
    GTargetIndicator(const GTargetIndicator&) = delete;
    GTargetIndicator& operator=(const GTargetIndicator&) = delete;

    // Takes the settings. Unless the clip is "NONE" the sprite shows the
    // idle picture at the picture's place, visible unless shown is 0. A
    // picture the store lacks stays -1, and what would show it does
    // nothing. Always 1.
    int Init(const GTargetIndicatorSettings& settings);

    // Hidden, on the idle picture.
    void ShowIdle();
    // Visible, on the lit picture.
    void ShowLit();
    // Starts the flight from (x, y) to the flight end; nothing without a
    // lit picture.
    void Launch(int x, int y);
    // Lit, then fading in from alpha 1 and out again to idle.
    void StartPulse();
    // One frame of the flight and of the pulse. Returns 1.
    int Tick();

    int GetColor() const { return m_colour; }
    int GetTargetIndex() const { return m_targetIndex; }
    int IsLaunched() const { return m_launched; }
    void SetLaunched(int launched) { m_launched = launched; }
    bool IsPulsing() const { return m_state == kPulsing; }
    bool IsFlying() const { return m_flying != 0; }
    int GetState() const { return m_state; }
    float GetT() const { return m_t; }
    const GIndicatorCurve& Curve() const { return m_curve; }
    GPoolSprite* Sprite() const { return m_sprite; }
    const GParticleEffect* Trail() const { return m_trail; }
    int GetIdleBitmap() const { return m_idleBitmap; }
    int GetLitBitmap() const { return m_litBitmap; }

    // The one generator of every indicator's curves, seeded on first use.
    static GRandom& CurveRandom();

private:
    // Starts an effect at once at (x, y) for the frames; none when the
    // system has none to give.
    GParticleEffect* StartEffect(int id, int x, int y, int frames);
    void Arrive();

    int m_style = 0;
    GIndicatorCurve m_curve;
    float m_t = 0;
    int m_state = kIdle;
    GParticleSystem* m_particles = nullptr;
    GParticleEffect* m_trail = nullptr;
    GPoolSprite* m_sprite = nullptr;
    int m_colour = -1;
    int16_t m_x = 0, m_y = 0;
    int16_t m_endX = 0, m_endY = 0;
    int m_idleBitmap = -1;
    int m_litBitmap = -1;
    int m_flying = 0;
    int m_launched = 0;
    int16_t m_pulseStep = kPulseStep;
    int m_targetIndex = -1;
};
