/*
 * Builds the emitter's path. Build drops repeated points and scales the rest about the first. Each
 * consecutive pair becomes a key whose frame count is its share of n by chord length.
 * ComputeTangents then sets the Hermite tangents, and the segments are walked with
 * EvaluateSegment, keeping a sample each time the curve has moved more than total / n from the
 * last kept one. AddKey grows the four key arrays together and Clear empties them together.
 * PointAt and AddOffset only read the result: the sample list, or the keys themselves when there
 * are exactly four.
 */
#include "game/play/GEmitterTrack.h"

#include <cmath>

#include "graphics/GTransformSpriteKernels.h"

namespace {

using transformkernels::Trunc;

// A sample that never gets far enough from the last kept one (a track at
// the edge of the float range) ends its segment once the parameter has run
// this far past the segment's end; sane tracks leave long before.
constexpr float kParameterLimit = 16.0f;

float Distance(const GVector& a, const GVector& b) { return (a - b).Length(); }

}  // namespace

void GEmitterTrack::Clear() {
    m_keys.Clear();
    m_in.Clear();
    m_out.Clear();
    m_frames.Clear();
    m_points.Clear();
    m_keyCount = 0;
}

void GEmitterTrack::AddKey(const GVector& point, int32_t frames) {
    m_keys.PushBack(point);
    m_in.PushBack(GVector());
    m_out.PushBack(GVector());
    m_frames.PushBack(frames);
    // Keeps m_keyCount equal to the length of every key array, since EvaluateSegment and
    // ComputeTangents index all of them by it.
    m_keyCount = int32_t(m_keys.Count());
}

void GEmitterTrack::ComputeTangents() {
    const uint32_t n = uint32_t(m_keyCount);
    // Every tangent is reset first, so inner keys end with zero tangents and nothing of an earlier
    // build remains.
    for (uint32_t i = 0; i < n; ++i) m_in[i] = m_out[i] = GVector();
    if (n < 3) return;  // two keys ease in and out along their line
    const GVector first = m_keys[1] - m_keys[0];
    const GVector last = m_keys[n - 1] - m_keys[n - 2];
    // The end tangents are the end chords: keys (0,0), (10,0), (10,10) give key 0 the tangent
    // (10,0) and key 2 the tangent (0,10), while key 1 keeps (0,0).
    m_in[0] = m_out[0] = first;
    m_in[n - 1] = m_out[n - 1] = last;
}

GVector GEmitterTrack::EvaluateSegment(int32_t a, float u) const {
    if (m_keyCount <= 0) return GVector();
    const uint32_t n = uint32_t(m_keyCount);
    // Key indices wrap, so with 4 keys a = 3 evaluates from key 3 back to key 0.
    const uint32_t i = uint32_t(a) % n;
    const uint32_t j = (i + 1) % n;
    const float u2 = u * u;
    const float u3 = u2 * u;
    // Hermite basis: at u = 0 only h00 is 1, giving p0; at u = 1 only h01 is 1, giving p1; at u =
    // 0.5 h00 = h01 = 0.5, h10 = 0.125 and h11 = -0.125.
    const float h00 = 2 * u3 - 3 * u2 + 1;
    const float h01 = -2 * u3 + 3 * u2;
    const float h10 = u3 - 2 * u2 + u;
    const float h11 = u3 - u2;
    const GVector& p0 = m_keys[i];
    const GVector& p1 = m_keys[j];
    const GVector& t0 = m_out[i];
    const GVector& t1 = m_in[j];
    return GVector(h00 * p0.x + h01 * p1.x + h10 * t0.x + h11 * t1.x,
                   h00 * p0.y + h01 * p1.y + h10 * t0.y + h11 * t1.y);
}

void GEmitterTrack::Build(const GArray<GVector>& source, int32_t n, float sx, float sy) {
    Clear();
    if (n > kMaxPointQuantity) n = kMaxPointQuantity;

    GArray<GVector> p;
    // Only adjacent duplicates are dropped, so no segment has zero length; equal points that are
    // not neighbours stay.
    for (const GVector& v : source) {
        if (!p.IsEmpty()) {
            const GVector& back = p[p.Count() - 1];
            if (back.x == v.x && back.y == v.y) continue;
        }
        p.PushBack(v);
    }
    if (p.IsEmpty()) return;
    const GVector origin = p[0];
    // The first point stays where it is: with origin (10,10), the point (20,10) and sx = 2, the
    // result is (30,10).
    for (GVector& v : p) v = GVector(origin.x + (v.x - origin.x) * sx, origin.y + (v.y - origin.y) * sy);

    const uint32_t count = p.Count();
    float total = 0.0f;
    for (uint32_t k = 0; k + 1 < count; ++k) total += Distance(p[k + 1], p[k]);
    // The negated test also returns on a NaN total; a single point or all-equal points leave the
    // track without keys.
    if (!(total > 0.0f)) return;

    AddKey(p[0], 0);
    for (uint32_t k = 0; k + 1 < count; ++k) {
        // Frames are the segment's share of n by length, truncated and at least 1: n = 100, total
        // 50 and a segment of 12.3 give 24.
        int32_t m = Trunc(double(Distance(p[k + 1], p[k])) * n / double(total));
        if (m < 1) m = 1;
        AddKey(p[k + 1], m);
    }
    // With n = 0 the keys stay but no samples are made, so PointAt returns (0,0).
    if (n == 0) return;

    const float step = total / float(n);
    ComputeTangents();
    GVector cur = p[0];
    m_points.PushBack(cur);
    for (int32_t k = 0; k + 1 < m_keyCount; ++k) {
        float u = 0.0f;
        // Four parameter steps per frame of the segment: a segment of 24 frames steps u by 1/96.
        const float du = 1.0f / float(4 * int64_t(m_frames[uint32_t(k) + 1]));
        while (u <= 1.0f) {
            const GVector prev = cur;
            do {
                cur = EvaluateSegment(k, u);
                u += du;
            } while (!(Distance(cur, prev) > step) && u <= kParameterLimit);
            m_points.PushBack(cur);
        }
    }
}

GVector GEmitterTrack::PointAt(float t) const {
    t = std::fabs(t);
    if (t > 1.0f || m_points.IsEmpty()) return GVector();
    // The index is the truncated fraction of the last index: with 101 samples, t = 0.505 gives 50
    // and t = 1 gives 100.
    const uint32_t i = uint32_t(double(m_points.Count() - 1) * t);
    return m_points[i];
}

void GEmitterTrack::AddOffset(float t, int16_t& x, int16_t& y) const {
    // The weights sum to 2 before the halving at every t. At t = 0 they are (0,2,0,0), giving key
    // 1; at t = 1 they are (0,0,2,0), giving key 2. This branch does not check the range of t.
    if (m_keyCount == 4) {
        const float t2 = t * t;
        const float t3 = t2 * t;
        const float w0 = -t3 + 2 * t2 - t;
        const float w1 = 3 * t3 - 5 * t2 + 2;
        const float w2 = -3 * t3 + 4 * t2 + t;
        const float w3 = t3 - t2;
        const float cx = 0.5f * (w0 * m_keys[0].x + w1 * m_keys[1].x + w2 * m_keys[2].x + w3 * m_keys[3].x);
        const float cy = 0.5f * (w0 * m_keys[0].y + w1 * m_keys[1].y + w2 * m_keys[2].y + w3 * m_keys[3].y);
        x = int16_t(int64_t(x) + Trunc(double(cx + 0.5f)));
        y = int16_t(int64_t(y) + Trunc(double(cy + 0.5f)));
        return;
    }
    if (t < 0.0f || t > 1.0f || m_keyCount == 0) return;
    const GVector p = PointAt(t);
    // Here the sample is added to the position before Trunc, where the four-key branch passes only
    // the offset, plus 0.5, through Trunc.
    x = int16_t(Trunc(double(x + p.x)));
    y = int16_t(Trunc(double(y + p.y)));
}
