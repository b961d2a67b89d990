#pragma once
// The curve a target indicator's sparkle flies along: a Catmull-Rom segment
// from P1 (t = 0) to P2 (t = 1) with P0 and P3 as its outer control points,
// evaluated in single precision with half a pixel added, so that truncating
// a point rounds it to whole pixels.
//
// The flight moves along the curve by walking t in steps of 0.000001 and
// adding up the straight distances between successive points. Advance is
// that walk done four steps at a time with SSE2; AdvancePlain is the walk
// one step at a time. Both evaluate the same single-precision operations in
// the same order, so their results are identical bit for bit (the tests
// check it on seeded random curves); only the speed differs.
#include <cstdint>

class GRandom;

struct GIndicatorCurve {
    float x[4] = {}, y[4] = {};  // P0..P3

    // The step of t of the walk.
    static constexpr float kStep = 0.000001f;
    // How far the outer control points lie from the ends.
    static constexpr float kReach = 2000.0f;

    // Half a pixel past point(t) on each axis.
    void Point(float t, float* px, float* py) const;

    // A curve from A to B whose outer control points lie kReach behind A
    // and beyond B, each in the direction from A to B turned by a whole
    // number of radians in -90..90 drawn from the generator. With A equal
    // to B the direction is none and all four points are A.
    void MakeRandom(GRandom& random, float ax, float ay, float bx, float by);

    // Walks from t until the whole-number part (towards zero) of the
    // walked length minus d is at most d / 100 in absolute value; the t
    // reached, or 1 when t would pass 1 first. For d = 10 the walk stops as
    // soon as the walked length exceeds 9.
    float Advance(float t, float d) const;
    float AdvancePlain(float t, float d) const;
};
