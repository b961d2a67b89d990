#pragma once
// Plane geometry beside the core numeric types: a GFixed sine table and point,
// GFixed square roots, and float tests on segments, rectangles and polygons.
// The game's hot paths use GTrig.h and GVector.h; these serve tools and
// occasional callers.
#include <cstdint>
#include <memory>

#include "core/GFixed.h"
#include "core/GVector.h"

// 360 GFixed sines, entry d = 256 * sin(d degrees) truncated toward zero, the
// sine computed in float (30 gives 128, 150 gives 127, 210 gives -128,
// 330 gives -127).
class GSinTable {
public:
    GSinTable();

    // The angle is taken as a signed 16-bit number; a negative remainder by
    // 360 is used by its magnitude.
    GFixed Sin(int16_t a) const { return m_entry[Index(a)]; }
    GFixed Cos(int16_t a) const { return m_entry[Index(a + 90)]; }

private:
    static int Index(int a) {
        const int r = a % 360;
        return r < 0 ? -r : r;
    }

    GFixed m_entry[360];
};

// Built once at start-up.
extern const GSinTable g_sinTable;

// A point of two GFixed coordinates.
struct GFixedPoint {
    GFixed x;
    GFixed y;

    void Scale(const GFixed& factor) {
        x *= factor;
        y *= factor;
    }
};

// Turns the point by a whole number of degrees with the GFixed sine table,
// by the formula of GVector::Rotate.
void RotateFixedPoint(GFixedPoint& p, int16_t a);

// Square root in GFixed arithmetic: three Newton steps from a first guess;
// zero or less gives 0.
GFixed FixedSqrt(const GFixed& value);
// Square root of the rounded value in integer arithmetic, as a GFixed.
GFixed FixedSqrtRounded(const GFixed& value);

// Where the segments a0-a1 and b0-b1 meet. Parallel segments give 0 and leave
// at alone; otherwise at is the crossing of the two lines, and the answer is
// 1 when it lies on both segments.
int IntersectSegments(const GVector& a0, const GVector& a1, const GVector& b0, const GVector& b1, GVector& at);

// Length of v's projection on onto (dot product over onto's length); 0 for a
// zero-length onto.
float ProjectVector(const GVector& v, const GVector& onto);

// Whether p lies in the rectangle of the given size centred on centre and
// turned by angle degrees (edges included).
bool PointInRotatedRect(const GVector& p, const GVector& centre, float width, float height, int angle);

// Whether p lies strictly inside the convex polygon whose points run
// clockwise on the screen, rows running down (e.y * d.x - e.x * d.y < 0 for
// every edge e from point i to the next and d = p - point i).
bool PointInConvexPolygon(const GVector* points, int count, const GVector& p);

// A list of points of fixed capacity, allocated once.
class GPointList {
public:
    explicit GPointList(int capacity);

    // 0 when the list is full.
    int Add(const GVector& p);
    int Count() const { return m_count; }
    int Capacity() const { return m_capacity; }
    const GVector& operator[](int i) const { return m_points[i]; }

    // The smallest and largest x and y of the points; 0 for an empty list.
    int BoundingBox(float& minX, float& minY, float& maxX, float& maxY) const;

private:
    std::unique_ptr<GVector[]> m_points;
    int m_capacity;
    int m_count = 0;
};
