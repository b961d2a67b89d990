#pragma once
// GVector: a 2D vector of two 32-bit floats for movement, rotation and
// particle geometry. All arithmetic stays in float.
#include <cmath>

#include "core/GTrig.h"

struct GVector {
    float x = 0.0f;
    float y = 0.0f;

    constexpr GVector() = default;
    constexpr GVector(float px, float py) : x(px), y(py) {}

    constexpr void Set(float px, float py) {
        x = px;
        y = py;
    }

    constexpr GVector& operator+=(const GVector& v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    constexpr GVector& operator-=(const GVector& v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }

    // The sum of squares is rounded to float, the root taken in double.
    float Length() const {
        const float squares = x * x + y * y;
        return static_cast<float>(std::sqrt(static_cast<double>(squares)));
    }

    // Turns by a whole number of degrees; 0 leaves the vector as it is.
    void Rotate(int a) {
        if (a == 0) return;
        const float s = SinDegrees(a);
        const float c = CosDegrees(a);
        const float nx = x * c + y * s;
        const float ny = -x * s + y * c;
        x = nx;
        y = ny;
    }
};

constexpr GVector operator+(const GVector& a, const GVector& b) { return GVector(a.x + b.x, a.y + b.y); }
constexpr GVector operator-(const GVector& a, const GVector& b) { return GVector(a.x - b.x, a.y - b.y); }
constexpr GVector operator/(const GVector& v, float f) { return GVector(v.x / f, v.y / f); }
