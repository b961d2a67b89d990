#include "game/play/GIndicatorCurve.h"

#include <cmath>

#include "core/GRandom.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The stop test of the walk for a finite d, in the form that needs no
// rounding call: the whole part of z is at most limit in absolute value
// exactly when |z| is below floor(limit) + 1.
struct StopTest {
    float d, bound;
    explicit StopTest(float distance)
        : d(distance), bound(std::floor(distance / 100.0f) + 1.0f) {}
    bool Reached(float walked) const { return std::fabs(walked - d) < bound; }
};

// The walk one step at a time from t, whose point is (px, py), with the
// length walked so far; stops where stop(walked) first holds.
template <class Stop>
float WalkSteps(const GIndicatorCurve& curve, float t, float px, float py, float walked, const Stop& stop) {
    for (;;) {
        t += GIndicatorCurve::kStep;
        if (t > 1.0f) return 1.0f;
        float qx, qy;
        curve.Point(t, &qx, &qy);
        const float dx = qx - px, dy = qy - py;
        walked += std::sqrt(dx * dx + dy * dy);
        px = qx;
        py = qy;
        if (stop(walked)) return t;
    }
}

}  // namespace

void GIndicatorCurve::Point(float t, float* px, float* py) const {
    const float t2 = t * t, t3 = t2 * t;
    const float w0 = -t + 2.0f * t2 - t3;
    const float w1 = 2.0f - 5.0f * t2 + 3.0f * t3;
    const float w2 = t + 4.0f * t2 - 3.0f * t3;
    const float w3 = t3 - t2;
    *px = 0.5f * (w0 * x[0] + w1 * x[1] + w2 * x[2] + w3 * x[3]) + 0.5f;
    *py = 0.5f * (w0 * y[0] + w1 * y[1] + w2 * y[2] + w3 * y[3]) + 0.5f;
}

void GIndicatorCurve::MakeRandom(GRandom& random, float ax, float ay, float bx, float by) {
    x[1] = ax;
    y[1] = ay;
    x[2] = bx;
    y[2] = by;
    const float dx = bx - ax, dy = by - ay;
    // The direction from A to B turned by a random whole number of radians,
    // of unit length (none when A is B).
    auto turned = [&](float* ux, float* uy) {
        const float angle = float(random.NextInRange(-90, 90));
        const float c = std::cos(angle), s = std::sin(angle);
        float vx = dx * c - dy * s, vy = dx * s + dy * c;
        const float length = std::sqrt(vx * vx + vy * vy);
        if (length > 0) {
            vx /= length;
            vy /= length;
        } else {
            vx = vy = 0;
        }
        *ux = vx;
        *uy = vy;
    };
    float ux, uy;
    turned(&ux, &uy);
    x[0] = ax - kReach * ux;
    y[0] = ay - kReach * uy;
    turned(&ux, &uy);
    x[3] = bx + kReach * ux;
    y[3] = by + kReach * uy;
}

float GIndicatorCurve::AdvancePlain(float t, float d) const {
    const float limit = d / 100.0f;
    float px, py;
    Point(t, &px, &py);
    return WalkSteps(*this, t, px, py, 0, [&](float walked) { return std::fabs(std::trunc(walked - d)) <= limit; });
}

float GIndicatorCurve::Advance(float t, float d) const {
    const StopTest stop(d);
    float walked = 0;
    float px, py;
    Point(t, &px, &py);
#if defined(__SSE2__)
    // Four steps at a time: the points and the distances between them in
    // the lanes, each operation the one Point and the plain walk perform;
    // the sum and the stop test then go lane by lane, in order.
    const __m128 x0 = _mm_set1_ps(x[0]), x1 = _mm_set1_ps(x[1]), x2 = _mm_set1_ps(x[2]), x3 = _mm_set1_ps(x[3]);
    const __m128 y0 = _mm_set1_ps(y[0]), y1 = _mm_set1_ps(y[1]), y2 = _mm_set1_ps(y[2]), y3 = _mm_set1_ps(y[3]);
    const __m128 half = _mm_set1_ps(0.5f), two = _mm_set1_ps(2.0f), three = _mm_set1_ps(3.0f);
    const __m128 four = _mm_set1_ps(4.0f), five = _mm_set1_ps(5.0f), sign = _mm_set1_ps(-0.0f);
    for (;;) {
        float ts[4];
        ts[0] = t + kStep;
        ts[1] = ts[0] + kStep;
        ts[2] = ts[1] + kStep;
        ts[3] = ts[2] + kStep;
        if (ts[3] > 1.0f) break;
        // Built in registers: a load of the four stores just made would
        // wait for them.
        const __m128 tv = _mm_set_ps(ts[3], ts[2], ts[1], ts[0]);
        const __m128 t2 = _mm_mul_ps(tv, tv), t3 = _mm_mul_ps(t2, tv);
        const __m128 w0 = _mm_sub_ps(_mm_add_ps(_mm_xor_ps(tv, sign), _mm_mul_ps(two, t2)), t3);
        const __m128 w1 = _mm_add_ps(_mm_sub_ps(two, _mm_mul_ps(five, t2)), _mm_mul_ps(three, t3));
        const __m128 w2 = _mm_sub_ps(_mm_add_ps(tv, _mm_mul_ps(four, t2)), _mm_mul_ps(three, t3));
        const __m128 w3 = _mm_sub_ps(t3, t2);
        const __m128 qx = _mm_add_ps(
            _mm_mul_ps(half, _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(w0, x0), _mm_mul_ps(w1, x1)),
                                                   _mm_mul_ps(w2, x2)),
                                        _mm_mul_ps(w3, x3))),
            half);
        const __m128 qy = _mm_add_ps(
            _mm_mul_ps(half, _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(w0, y0), _mm_mul_ps(w1, y1)),
                                                   _mm_mul_ps(w2, y2)),
                                        _mm_mul_ps(w3, y3))),
            half);
        // The points one step back: the last point before, then lanes 0..2.
        const __m128 ox = _mm_move_ss(_mm_shuffle_ps(qx, qx, _MM_SHUFFLE(2, 1, 0, 0)), _mm_set_ss(px));
        const __m128 oy = _mm_move_ss(_mm_shuffle_ps(qy, qy, _MM_SHUFFLE(2, 1, 0, 0)), _mm_set_ss(py));
        const __m128 dx = _mm_sub_ps(qx, ox), dy = _mm_sub_ps(qy, oy);
        float chords[4];
        _mm_storeu_ps(chords, _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy))));
        for (int i = 0; i < 4; ++i) {
            walked += chords[i];
            if (stop.Reached(walked)) return ts[i];
        }
        float last[4];
        _mm_storeu_ps(last, qx);
        px = last[3];
        _mm_storeu_ps(last, qy);
        py = last[3];
        t = ts[3];
    }
#endif
    // The last few steps before 1 (or every step without SSE2).
    return WalkSteps(*this, t, px, py, walked, [&](float w) { return stop.Reached(w); });
}
