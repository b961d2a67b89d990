/*
 * Implements the tunable particle strategies: integer piecewise-linear curves, movements that
 * rewrite a particle's 16-bit position from its path record and life fraction, a bag that hands
 * out shape points without repetition, circle jet points with disc jitter, the eight colour ramps
 * and the animation frame choice. Each object that draws random numbers owns its own GRandom, so
 * reseeding one leaves the sequences of the others unchanged.
 */
#include "game/play/GParticleStrategies.h"

#include <cmath>

#include "core/GColorRamp.h"
#include "game/play/GParticleEmitter.h"
#include "graphics/GTransformSpriteKernels.h"

namespace {

using transformkernels::Trunc;

// The turn angle in radians at life fraction t.
double TurnAngle(const GParticlePath& path, float t) { return double(path.turns) * 360.0 * kParticleDegToRad * t; }

}  // namespace

// ---- curves ----

void GLinealCurve::SetTune(const GStrategyTune& t) {
    // The end knots are fixed at positions 0 and 255. The default tune {64, 192, 0, 255, 255, 0}
    // gives the knots (0,0), (64,255), (192,255) and (255,0): a rise, a hold, then a fall.
    m_x[0] = 0;
    m_x[1] = t[0];
    m_x[2] = t[1];
    m_x[3] = 255;
    m_y[0] = t[2];
    m_y[1] = t[3];
    m_y[2] = t[4];
    m_y[3] = t[5];
}

int32_t GLinealCurve::Evaluate(int32_t a, int32_t b) const {
    if (a > b) return 0;
    // Example with the default tune: a = 32 and b = 128 give x = 63, which falls in segment 0 (63
    // <= 64), so the result is 0 + 255 * 63 / 64 = 251.
    const int64_t x = b == 0 ? 255 : int64_t(a) * 255 / b;
    // A position exactly on an inner knot is placed in the lower segment, where it evaluates to
    // that knot's value.
    const int lo = x <= m_x[1] ? 0 : x <= m_x[2] ? 1 : 2;
    const int64_t width = int64_t(m_x[lo + 1]) - m_x[lo];
    // A zero width happens when t0 is 0 or t0 equals t1. Returning here avoids a division by zero.
    if (width == 0) return m_y[lo];
    // y_lo + (y_hi - y_lo) * (x - x_lo) / (x_hi - x_lo), truncating
    return int32_t(m_y[lo] + (int64_t(m_y[lo + 1]) - m_y[lo]) * (x - m_x[lo]) / width);
}

// ---- movements ----

void GLineMovement::Move(const GParticlePath& p, int16_t& x, int16_t& y, float t) const {
    // The differences are taken in 64 bits, so endX - beginX cannot overflow int32 before it is
    // scaled by t.
    x = int16_t(Trunc(p.beginX + double(int64_t(p.endX) - p.beginX) * t));
    y = int16_t(Trunc(p.beginY + double(int64_t(p.endY) - p.beginY) * t));
}

void GReverseMovement::Move(const GParticlePath& p, int16_t& x, int16_t& y, float t) const {
    // At t = 0 the point is at the end point, and at t = 1 it is at the begin point.
    x = int16_t(Trunc(p.endX - double(int64_t(p.endX) - p.beginX) * t));
    y = int16_t(Trunc(p.endY - double(int64_t(p.endY) - p.beginY) * t));
}

void GGravityMovement::Move(const GParticlePath& p, int16_t& x, int16_t& y, float t) const {
    // Adds an offset to whatever x and y already hold. With direction 270 and distance 200, at t =
    // 0.5 x stays put and y moves by about -100.
    const float d = t * p.gravityDistance;
    const double a = double(p.gravityDirection) * kParticleDegToRad;
    x = int16_t(x + int64_t(Trunc(std::cos(a) * d)));
    y = int16_t(y + int64_t(Trunc(std::sin(a) * d)));
}

// Rotates the offset from the emission origin by the turn angle. With turns = 0.3, t = 1 gives 108
// degrees.
void GVortexMovement::Move(const GParticlePath& p, int16_t& x, int16_t& y, float t) const {
    const float dx = float(x - p.originX);
    const float dy = float(y - p.originY);
    const double m = TurnAngle(p, t);
    const double c = std::cos(m);
    const double s = std::sin(m);
    x = int16_t(int64_t(Trunc(dx * c + dy * s)) + p.originX);
    y = int16_t(int64_t(Trunc(-dx * s + dy * c)) + p.originY);
}

void GTurbulentMovement::Move(const GParticlePath& p, int16_t& x, int16_t& y, float t) const {
    // Only the distance from the begin point survives. The direction is replaced by the turn angle
    // measured from +x, so at t = 0 every point lands on the +x side of its begin point.
    const float dx = float(x - p.beginX);
    const float dy = float(y - p.beginY);
    const double r = std::sqrt(double(dx) * dx + double(dy) * dy);
    const double m = TurnAngle(p, t);
    x = int16_t(int64_t(Trunc(std::cos(m) * r)) + p.beginX);
    y = int16_t(int64_t(Trunc(std::sin(m) * r)) + p.beginY);
}

// ---- point bag ----

void GPointBag::Add(int32_t x, int32_t y) {
    // The new point's index equals m_points.Count() before the push, so it refers to the point
    // appended next.
    m_available.PushBack(m_points.Count());
    m_points.PushBack(Point{x, y});
}

void GPointBag::Draw(int32_t& x, int32_t& y) {
    // Once every point has been drawn, all indices are put back and a new round starts.
    if (m_available.IsEmpty()) {
        for (uint32_t i = 0; i < m_points.Count(); ++i) m_available.PushBack(i);
    }
    // Checked after the refill, because an empty bag refills to nothing.
    if (m_points.IsEmpty()) {
        x = y = -1;
        return;
    }
    const uint32_t n = m_available.Count();
    uint32_t k;
    if (n <= 32767) {
        // The 16-bit draw gives 1..n, and the -1 turns it into a zero-based slot of m_available.
        k = uint32_t(m_random.NextInRange(1, int16_t(n)) - 1);
    } else {
        // Bags beyond the 16-bit draw (large shape bitmaps) take two draws.
        const uint32_t wide = (uint32_t(m_random.Next()) << 15) | uint32_t(m_random.Next());
        k = wide % n;
    }
    const Point& p = m_points[m_available[k]];
    x = p.x;
    y = p.y;
    // Removing the drawn index keeps it from being drawn again before the next refill.
    m_available.RemoveRange(k, 1);
}

// ---- jet shapes ----

void GCircleJetShape::SetTune(const GStrategyTune& t) {
    m_radius = t[0];
    m_spread = t[1];
    m_count = t[2] < 1 ? 1 : t[2];
    // Example: t3 = 90 gives a start angle of about pi/2.
    m_startAngle = float((t[3] < 0 ? 0 : t[3]) * kParticleDegToRad);
}

void GCircleJetShape::Jitter(int32_t& x, int32_t& y, int32_t r) {
    x = y = 0;
    // The generator's 16-bit range spans [-r, r] only up to this radius;
    // beyond it the draws would miss the disc forever. A negative radius is
    // no jitter.
    if (r <= 0) return;
    if (r > kMaxJitter) r = kMaxJitter;
    // Squared in 64 bits. With r at most 16383 this value stays well inside range.
    const int64_t limit = int64_t(r) * r;
    const int16_t lo = int16_t(-r), hi = int16_t(r);
    // Rejection sampling: a pair drawn from the square is kept only if it lies inside the disc,
    // which happens for about pi/4 of the draws.
    do {
        x = m_jitter.NextInRange(lo, hi);
        y = m_jitter.NextInRange(lo, hi);
    } while (int64_t(x) * x + int64_t(y) * y > limit);
}

void GCircleJetShape::GetPoint(int32_t& x, int32_t& y, const GParticleEmitter& e) {
    // An empty jet leaves x and y exactly as the caller passed them.
    if (e.jetSize == 0) return;
    int32_t jx = 0, jy = 0;
    // Shape-bitmap points take precedence over the circle. Here the jitter of half the spread
    // applies whatever the spread is.
    if (m_bag.Count() != 0) {
        Jitter(jx, jy, m_spread / 2);
        int32_t px, py;
        m_bag.Draw(px, py);
        x = int32_t(int64_t(px) + e.x + jx);
        y = int32_t(int64_t(py) + e.y + jy);
        return;
    }
    // With no radius and no spread, every particle starts exactly at the emitter.
    if (m_radius == 0 && m_spread == 0) {
        x = e.x;
        y = e.y;
        return;
    }
    // Example: jetSize 4 and index 1 give a quarter turn past the start angle.
    const float angle = float(e.index) * (6.283185307f / float(e.jetSize)) + m_startAngle;
    // cos and sin are rounded to float before the radius scales them, so the
    // quarter turns land on whole pixels: sin(3/2 pi) of the float angle is
    // -1 + 1e-15, which would truncate to one pixel short of the radius.
    const float c = float(std::cos(double(angle)));
    const float s = float(std::sin(double(angle)));
    const int32_t cx = Trunc(double(c) * m_radius);
    const int32_t cy = Trunc(double(s) * m_radius);
    // A spread of 3 or less gives no jitter on the circle.
    if (m_spread > 3) Jitter(jx, jy, m_spread / 2);
    x = int32_t(int64_t(e.x) + cx + jx);
    y = int32_t(int64_t(e.y) + cy + jy);
}

// ---- colour ramps ----

void GMonochromeRamps::SetTune(int32_t r, int32_t g, int32_t b, int32_t flag) {
    m_singleColour = uint8_t(flag & 0xFF);
    // Packs the colour as 0x00RRGGBB.
    const uint32_t colour = uint32_t(r & 0xFF) << 16 | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF);
    for (int i = 0; i < kRampCount; ++i) {
        uint32_t* ramp = m_ramps[i];
        for (int k = 0; k < kRampSize; ++k) ramp[k] = 0;
        if (m_singleColour) {
            BuildColorRampThroughColor(colour, ramp);
        } else {
            // For i = 0..6, bits runs 1..7 and selects blue, green and red halves. For i = 7, bits
            // is 8, whose low three bits are clear, so c = 0 and ramp 7 runs from black to white.
            const int bits = i + 1;
            const uint32_t c = (bits & 1 ? 0xFEu : 0u) | (bits & 2 ? 0xFE00u : 0u) | (bits & 4 ? 0xFE0000u : 0u);
            BuildColorRampToWhite(c, ramp);
        }
    }
}

const uint32_t* GMonochromeRamps::GetRamp(uint32_t a, uint32_t b) const {
    if (m_rampCount == 0 || b == 0) return nullptr;
    // Example: a = 3 and b = 5 give 21 / 5 = ramp 4. An age at or past the lifetime, or a lifetime
    // of 8 or more, gives ramp 7.
    const uint32_t i = a < b && b < 8 ? a * 7 / b : 7;
    return m_ramps[i];
}

// ---- animation ----

void GParticleAnimation::Set(int32_t first, int32_t frameCount, int32_t randomRange, int32_t offset,
                             int32_t drawMode) {
    m_first = first;
    m_frameCount = frameCount;
    m_offset = offset;
    m_drawMode = drawMode;
    // Computed in 64 bits so that INT32_MIN cannot wrap. A randomRange of 0 or 1 gives a top of 0.
    const int64_t top = int64_t(randomRange) - 1;
    m_randomTop = int32_t(top < 0 ? 0 : top > kMaxRandomTop ? kMaxRandomTop : top);
}

int32_t GParticleAnimation::FrameFor(int32_t a, int32_t b) const {
    // Sequential frames are used only without a random range. Example: first 10, 8 frames, a = 3
    // and b = 6 give 10 + 4 + offset.
    if (m_randomTop == 0 && b != 0 && a < b)
        return int32_t(m_first + int64_t(a) * m_frameCount / b + m_offset);
    // Otherwise the most recent pick is used. It stays fixed until PickRandom is called again.
    return int32_t(int64_t(m_first) + m_pick + m_offset);
}

void GParticleAnimation::PickRandom() { m_pick = m_random.NextInRange(0, int16_t(m_randomTop)); }
