#pragma once
// The strategy objects an effect description is assembled from: curves that
// map a particle's age to alpha, scale or lifetime, movements that place a
// particle along its life, jet shapes that choose where the particles of a
// jet start and end, colour ramps and the animation record. Each is named in
// an effect file by its class name and tuned by six integers; one set is
// shared by every instance of that effect.
#include <array>
#include <cstdint>

#include "core/GArray.h"
#include "core/GRandom.h"

struct GParticleEmitter;

// The six tune integers of a strategy, in file order.
using GStrategyTune = std::array<int32_t, 6>;

// Degrees to radians, as the effect files' angles are converted.
constexpr double kParticleDegToRad = 3.1415926535 / 180.0;

// LINEALALPHA, LINEALSCALE, LINEALAGE: four knots (position, value) with the
// end positions fixed at 0 and 255, interpolated linearly in integers.
class GLinealCurve {
public:
    GLinealCurve() { SetTune(kDefaultTune); }
    // t0, t1: inner knot positions; t2 .. t5: the four knot values.
    void SetTune(const GStrategyTune& t);
    // The curve at position a of b (a * 255 / b). Positions past b give 0;
    // b = 0 counts as the end of the curve, and a segment of zero width gives
    // its lower knot's value.
    int32_t Evaluate(int32_t a, int32_t b) const;

    static constexpr GStrategyTune kDefaultTune = {64, 192, 0, 255, 255, 0};

private:
    int32_t m_x[4] = {};
    int32_t m_y[4] = {};
};

// The path record of one particle, read by the movements.
struct GParticlePath {
    const GParticleEmitter* emitter = nullptr;
    int32_t endX = 0, beginX = 0, endY = 0, beginY = 0;
    int32_t originX = 0, originY = 0;  // the emitter position at emission
    float gravityDirection = 270.0f;   // degrees
    float gravityDistance = 200.0f;    // pixels over the whole life
    float turns = 0.3f;                // turns over the whole life
};

// A movement step at life fraction t (age / lifetime).
class GMovementStrategy {
public:
    virtual ~GMovementStrategy() = default;
    virtual void Move(const GParticlePath& path, int16_t& x, int16_t& y, float t) const = 0;
};

// LINEMVMNT: from the begin point to the end point.
class GLineMovement : public GMovementStrategy {
public:
    void Move(const GParticlePath& path, int16_t& x, int16_t& y, float t) const override;
};
// REVERSEMVMNT: from the end point to the begin point.
class GReverseMovement : public GMovementStrategy {
public:
    void Move(const GParticlePath& path, int16_t& x, int16_t& y, float t) const override;
};
// GRAVITY: drifts the point in the gravity direction, linearly in t.
class GGravityMovement : public GMovementStrategy {
public:
    void Move(const GParticlePath& path, int16_t& x, int16_t& y, float t) const override;
};
// VORTEX: turns the point about the emitter origin, counter-clockwise on
// the screen.
class GVortexMovement : public GMovementStrategy {
public:
    void Move(const GParticlePath& path, int16_t& x, int16_t& y, float t) const override;
};
// TURBULENT: puts the point on the circle about its begin point at its
// current distance, at the turn angle for t.
class GTurbulentMovement : public GMovementStrategy {
public:
    void Move(const GParticlePath& path, int16_t& x, int16_t& y, float t) const override;
};

// A bag of points drawn without repetition: each point is drawn once before
// any point is drawn again.
class GPointBag {
public:
    GPointBag() : m_random(DefaultSeed()) {}
    void Add(int32_t x, int32_t y);
    // Draws a point; (-1, -1) from an empty bag.
    void Draw(int32_t& x, int32_t& y);
    uint32_t Count() const { return m_points.Count(); }
    void Seed(uint32_t seed) { m_random.SetSeed(seed); }

private:
    struct Point {
        int32_t x, y;
    };
    GRandom m_random;
    GArray<uint32_t> m_available;
    GArray<Point> m_points;
};

// Where each particle of a jet starts or ends.
class GJetShape {
public:
    virtual ~GJetShape() = default;
    virtual void SetTune(const GStrategyTune&) {}
    // Writes the point for the record's current particle; nothing when the
    // record's jet is empty.
    virtual void GetPoint(int32_t& x, int32_t& y, const GParticleEmitter& emitter) = 0;

    // Points of a shape bitmap; a shape with points uses them in place of its
    // own geometry.
    GPointBag& Bag() { return m_bag; }

protected:
    GPointBag m_bag;
};

// CIRCLE: the particles of a jet spread evenly round a circle, with an
// optional random jitter.
class GCircleJetShape : public GJetShape {
public:
    GCircleJetShape() : m_jitter(DefaultSeed()) {}
    // t0 radius, t1 spread (both pixels), t2 count (at least 1), t3 start
    // angle in degrees (negative counts as 0).
    void SetTune(const GStrategyTune& t) override;
    void GetPoint(int32_t& x, int32_t& y, const GParticleEmitter& emitter) override;

    int32_t Radius() const { return m_radius; }
    int32_t Spread() const { return m_spread; }
    int32_t ShapeCount() const { return m_count; }
    float StartAngle() const { return m_startAngle; }
    void SeedJitter(uint32_t seed) { m_jitter.SetSeed(seed); }

    static constexpr int32_t kMaxJitter = 16383;
    // A uniform point in the disc of radius r (at most kMaxJitter), by
    // rejection; (0, 0) for r <= 0.
    void Jitter(int32_t& x, int32_t& y, int32_t r);

private:
    int32_t m_count = 1;
    int32_t m_radius = 0;
    int32_t m_spread = 0;
    float m_startAngle = 0.0f;  // radians
    GRandom m_jitter;
};

// MONOCHROME: eight colour ramps of 256 0x00RRGGBB entries, the palettes of
// the indexed draw modes.
class GMonochromeRamps {
public:
    static constexpr int kRampCount = 8;
    static constexpr int kRampSize = 256;

    GMonochromeRamps() { SetTune(10, 11, 12, 1); }
    // r, g, b and the flag are taken modulo 256. A set flag makes all eight
    // ramps run from black through the colour to white; a clear flag makes
    // ramp i run from the colour of bits 0 (blue), 1 (green) and 2 (red) of
    // i + 1 to white.
    void SetTune(int32_t r, int32_t g, int32_t b, int32_t flag);
    void SetTune(const GStrategyTune& t) { SetTune(t[0], t[1], t[2], t[3]); }
    // The ramp for age a of lifetime b: lives under 8 frames step through
    // the ramps, longer ones use ramp 7; null for b = 0.
    const uint32_t* GetRamp(uint32_t a, uint32_t b) const;
    bool SingleColour() const { return m_singleColour != 0; }

private:
    uint32_t m_ramps[kRampCount][kRampSize] = {};
    uint8_t m_singleColour = 0;
    int32_t m_rampCount = kRampCount;
};

// AnimationStrtg: which bitmap of the particle's series a particle shows.
class GParticleAnimation {
public:
    // Picks run in [0, random top]; the top is held to the generator's range.
    static constexpr int32_t kMaxRandomTop = 32767;

    GParticleAnimation() : m_random(DefaultSeed()) {}
    // first: bitmap index of frame 0; randomRange: picks run in
    // [0, randomRange - 1]; drawMode: the particle sprites' draw mode.
    void Set(int32_t first, int32_t frameCount, int32_t randomRange, int32_t offset, int32_t drawMode);

    // The bitmap index for position a of b.
    int32_t FrameFor(int32_t a, int32_t b) const;
    // Draws the next pick.
    void PickRandom();

    int32_t FrameCount() const { return m_frameCount; }
    int32_t First() const { return m_first; }
    int32_t Pick() const { return m_pick; }
    int32_t Offset() const { return m_offset; }
    int32_t DrawMode() const { return m_drawMode; }
    int32_t RandomTop() const { return m_randomTop; }
    void Seed(uint32_t seed) { m_random.SetSeed(seed); }

private:
    GRandom m_random;
    int32_t m_frameCount = 1;
    int32_t m_first = 0;
    int32_t m_pick = 0;
    int32_t m_offset = 0;
    int32_t m_drawMode = 3;
    int32_t m_randomTop = 0;
};
