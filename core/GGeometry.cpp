/*
 * Builds the GFixed sine table once at start-up and implements the geometry helpers declared
 * beside it. RotateFixedPoint reads the table, FixedSqrt runs Newton steps in GFixed arithmetic,
 * and FixedSqrtRounded runs them in plain integers. The float tests on segments, rectangles and
 * polygons build on GVector arithmetic, and IntersectSegments checks its answer through
 * ProjectVector. GPointList owns one array sized at construction that never grows.
 */
#include "core/GGeometry.h"

#include <cmath>

GSinTable::GSinTable() {
    const float pi = 3.14159265f;
    for (int d = 0; d < 360; ++d) {
        // The product is formed in double and narrowed to float before the division, so each entry
        // follows float rounding.
        const float s = std::sin(static_cast<float>(static_cast<double>(d) * pi) / 180.0f);
        m_entry[d] = GFixed::FromRaw(static_cast<int32_t>(256.0f * s));  // truncates toward zero
    }
}

const GSinTable g_sinTable;

void RotateFixedPoint(GFixedPoint& p, int16_t a) {
    const GFixed s = g_sinTable.Sin(a);
    const GFixed c = g_sinTable.Cos(a);
    // Both coordinates go into temporaries before either is stored, since y still needs the
    // original p.x.
    const GFixed x = p.x * c + p.y * s;
    const GFixed y = -p.x * s + p.y * c;
    p.x = x;
    p.y = y;
}

GFixed FixedSqrt(const GFixed& value) {
    // Zero and negative values both give 0.
    if (value.Raw() <= 0) return GFixed(0);
    const GFixed one(1);
    // Below 1/4 the steps lose the small value's bits: take the root of the
    // reciprocal instead.
    if (value.Raw() < 64) return one / FixedSqrt(one / value);
    // For raw values below 64, one / value is above 4, so the recursive call takes the Newton path
    // below and recurses no further.
    GFixed guess = value;
    if (!(value < GFixed(4))) {
        int bits = 0;
        // bits is the bit length of the integer part. For 100, bits is 7 and the guess is 1 << 3 =
        // 8; the steps then give 10.25, about 10.003 and about 10.
        for (int n = ToInt(value); n != 0; n >>= 1) ++bits;
        guess = GFixed(1 << (bits / 2));
    }
    const GFixed two(2);
    // A fixed three steps, with no convergence test.
    for (int step = 0; step < 3; ++step) guess = (guess + value / guess) / two;
    return guess;
}

GFixed FixedSqrtRounded(const GFixed& value) {
    const int n = Round(value);
    if (n <= 0) return GFixed(0);
    // Integer Newton steps from ceil(n / 2), stopping once a step no longer decreases. For n = 10:
    // 5, then 3, then 3 again, so the result is 3, the floor of the root.
    int x = n;
    int y = x / 2 + (x & 1);
    while (y < x) {
        x = y;
        y = (x + n / x) / 2;
    }
    return GFixed(x);
}

int IntersectSegments(const GVector& a0, const GVector& a1, const GVector& b0, const GVector& b1, GVector& at) {
    const GVector da = a1 - a0;
    const GVector db = b1 - b0;
    GVector p;
    if (da.x == 0.0f || db.x == 0.0f) {
        if (da.x == 0.0f && db.x == 0.0f) return 0;  // both vertical
        // One segment is vertical: its x is the crossing's x.
        const GVector& v0 = da.x == 0.0f ? a0 : b0;
        const GVector& o0 = da.x == 0.0f ? b0 : a0;
        const GVector& od = da.x == 0.0f ? db : da;
        p.x = v0.x;
        // A horizontal other segment keeps its own y; otherwise its slope carries o0 across to the
        // vertical x.
        p.y = od.y == 0.0f ? o0.y : o0.y + od.y / od.x * (p.x - o0.x);
    } else {
        const float ma = da.y / da.x;
        const float mb = db.y / db.x;
        // Equal slopes mean parallel or collinear lines; at is left unchanged.
        if (ma == mb) return 0;
        if (da.y == 0.0f || db.y == 0.0f) {
            // One segment is horizontal: its y is the crossing's y.
            const GVector& h0 = da.y == 0.0f ? a0 : b0;
            const GVector& o0 = da.y == 0.0f ? b0 : a0;
            const float m = da.y == 0.0f ? mb : ma;
            p.y = h0.y;
            // m cannot be 0 here, because two horizontal segments already returned through the
            // equal-slope test.
            p.x = o0.x + (p.y - o0.y) / m;
        } else {
            // Solves a0.y + ma * (x - a0.x) = b0.y + mb * (x - b0.x) for x.
            p.x = (b0.y - a0.y + ma * a0.x - mb * b0.x) / (ma - mb);
            p.y = a0.y + ma * (p.x - a0.x);
        }
    }
    at = p;
    // p lies on both lines, so each projection is its signed distance from that segment's start;
    // the crossing is on a segment when this falls within 0 to the segment's length.
    const float ta = ProjectVector(p - a0, da);
    const float tb = ProjectVector(p - b0, db);
    return (ta >= 0.0f && ta <= da.Length() && tb >= 0.0f && tb <= db.Length()) ? 1 : 0;
}

float ProjectVector(const GVector& v, const GVector& onto) {
    const float length = onto.Length();
    if (length == 0.0f) return 0.0f;
    return (v.x * onto.x + v.y * onto.y) / length;
}

bool PointInRotatedRect(const GVector& p, const GVector& centre, float width, float height, int angle) {
    GVector d = p - centre;
    // After the rotation, the shift by half the size puts the rectangle at 0..width by 0..height.
    d.Rotate(angle);
    d += GVector(width / 2.0f, height / 2.0f);
    return d.x >= 0.0f && d.x <= width && d.y >= 0.0f && d.y <= height;
}

bool PointInConvexPolygon(const GVector* points, int count, const GVector& p) {
    if (points == nullptr || count <= 0) return false;
    for (int i = 0; i < count; ++i) {
        // The modulo makes the last edge run from the final point back to the first.
        const GVector e = points[(i + 1) % count] - points[i];
        const GVector d = p - points[i];
        // The negated test also rejects zero, a point on an edge's line, and NaN.
        if (!(e.y * d.x - e.x * d.y < 0.0f)) return false;
    }
    return true;
}

GPointList::GPointList(int capacity)
    : m_points(new GVector[capacity > 0 ? capacity : 0]), m_capacity(capacity > 0 ? capacity : 0) {}

int GPointList::Add(const GVector& p) {
    if (m_count >= m_capacity) return 0;
    m_points[m_count++] = p;
    return 1;
}

int GPointList::BoundingBox(float& minX, float& minY, float& maxX, float& maxY) const {
    // An empty list leaves the four outputs untouched.
    if (m_count == 0) return 0;
    minX = maxX = m_points[0].x;
    minY = maxY = m_points[0].y;
    for (int i = 1; i < m_count; ++i) {
        const GVector& q = m_points[i];
        if (q.x < minX) minX = q.x;
        if (q.x > maxX) maxX = q.x;
        if (q.y < minY) minY = q.y;
        if (q.y > maxY) maxY = q.y;
    }
    return 1;
}
