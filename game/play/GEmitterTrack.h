#pragma once
// GEmitterTrack: the curve an effect's emitter runs along once. Built from
// the track points of an effect description: one cubic Hermite segment
// between each two consecutive points, sampled into points spaced at equal
// arc length so that the emitter moves at a steady speed whatever the
// spacing of the track points. During play only the sample list is read.
#include <cstdint>

#include "core/GArray.h"
#include "core/GVector.h"

class GEmitterTrack {
public:
    // Resampling counts above this are taken as this (a track of over half an
    // hour at the game's frame rate); it bounds the sample list and keeps
    // the segment parameter's step well above float precision.
    static constexpr int32_t kMaxPointQuantity = 65535;

    // Clears the track and builds it through the points, scaled about the
    // first point by (sx, sy), resampled into about n points.
    void Build(const GArray<GVector>& points, int32_t n, float sx, float sy);

    // The sample at t in [0, 1] (the sign of t is dropped); (0, 0) above 1 or
    // without samples.
    GVector PointAt(float t) const;

    // Adds the track offset at t to an emitter position. With exactly four
    // keys the offset is the Catmull-Rom cubic through them, running from the
    // second key to the third; otherwise it is the sample at t, and nothing
    // is added for t outside [0, 1] or a track without keys.
    void AddOffset(float t, int16_t& x, int16_t& y) const;

    // The cubic Hermite segment from key a to key a + 1 at parameter u
    // (both wrap round the key count); (0, 0) without keys.
    GVector EvaluateSegment(int32_t a, float u) const;
    // Sets the end tangents to the end chords and every other tangent to 0.
    void ComputeTangents();
    void AddKey(const GVector& point, int32_t frames);
    void Clear();

    int32_t KeyCount() const { return m_keyCount; }
    const GVector& Key(int32_t i) const { return m_keys[uint32_t(i)]; }
    int32_t KeyFrames(int32_t i) const { return m_frames[uint32_t(i)]; }
    const GVector& InTangent(int32_t i) const { return m_in[uint32_t(i)]; }
    const GVector& OutTangent(int32_t i) const { return m_out[uint32_t(i)]; }
    const GArray<GVector>& Points() const { return m_points; }

private:
    GArray<GVector> m_keys;
    GArray<GVector> m_in;
    GArray<GVector> m_out;
    GArray<int32_t> m_frames;  // 0 for key 0, else the frames from the key before
    GArray<GVector> m_points;  // the equal-arc samples
    int32_t m_keyCount = 0;
};
