#pragma once
// Screen geometry value types. Every rectangle is inclusive: it names its
// first and last column and row. Edges are signed 16-bit; operations taking
// wider integers keep the low 16 bits, and sums wrap in 16 bits.
#include <cstdint>

struct GPoint {
    int16_t x = 0;
    int16_t y = 0;

    constexpr GPoint() = default;
    constexpr GPoint(int16_t px, int16_t py) : x(px), y(py) {}
};

struct GRect {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;

    // The default rectangle covers exactly the pixel (0, 0).
    constexpr GRect() = default;
    constexpr GRect(int16_t l, int16_t t, int16_t r, int16_t b) : left(l), top(t), right(r), bottom(b) {}

    void Set(int l, int t, int r, int b) {
        left = static_cast<int16_t>(l);
        top = static_cast<int16_t>(t);
        right = static_cast<int16_t>(r);
        bottom = static_cast<int16_t>(b);
    }

    // A zero width gives right = left - 1: a rectangle that contains no point.
    void SetPosSize(int x, int y, int width, int height) {
        left = static_cast<int16_t>(x);
        top = static_cast<int16_t>(y);
        right = static_cast<int16_t>(static_cast<int16_t>(x) + width - 1);
        bottom = static_cast<int16_t>(static_cast<int16_t>(y) + height - 1);
    }

    constexpr int Width() const { return right - left + 1; }
    constexpr int Height() const { return bottom - top + 1; }

    int Contains(int x, int y) const {
        const int16_t sx = static_cast<int16_t>(x);
        const int16_t sy = static_cast<int16_t>(y);
        return (left <= sx && sx <= right && top <= sy && sy <= bottom) ? 1 : 0;
    }
    int ContainsPoint(const GPoint& p) const { return Contains(p.x, p.y); }

    // out receives the smallest rectangle holding both a and b; all four
    // edges are worked out before out is written, so out may be a or b.
    static int Union(GRect& out, const GRect& a, const GRect& b) {
        const int16_t l = a.left < b.left ? a.left : b.left;
        const int16_t t = a.top < b.top ? a.top : b.top;
        const int16_t r = a.right > b.right ? a.right : b.right;
        const int16_t bt = a.bottom > b.bottom ? a.bottom : b.bottom;
        out.left = l;
        out.top = t;
        out.right = r;
        out.bottom = bt;
        return 1;
    }

    // Keeps the top-left corner.
    void SetSize(int width, int height) {
        right = static_cast<int16_t>(left + width - 1);
        bottom = static_cast<int16_t>(top + height - 1);
    }

    void Offset(int dx, int dy) {
        left = static_cast<int16_t>(left + dx);
        right = static_cast<int16_t>(right + dx);
        top = static_cast<int16_t>(top + dy);
        bottom = static_cast<int16_t>(bottom + dy);
    }

    int NotEqual(const GRect& o) const { return *this != o ? 1 : 0; }

    // Moves the rectangle, keeping its size, to a place relative to other:
    // mode 1 centres it on both axes, 10 only vertically, 11 only
    // horizontally. The others place it at a corner or an edge, inside
    // other and inset by offset when offset >= 0, else outside at a
    // distance of -offset: 0 top-left, 2 top-right, 3 bottom-left, 4
    // bottom-right, 6 top edge and 7 bottom edge (centred across), 8 left
    // and 9 right edge (centred vertically), 12 left and 13 right (x only),
    // 14 top and 15 bottom (y only). Other modes leave it as it is.
    void AlignTo(const GRect& other, int mode, int offset);

    constexpr bool operator==(const GRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    constexpr bool operator!=(const GRect& o) const { return !(*this == o); }
};

// Only the four separations are tested; inverted rectangles may overlap.
inline int RectsOverlap(const GRect& a, const GRect& b) {
    if (a.top > b.bottom || a.right < b.left || b.top > a.bottom || b.right < a.left) return 0;
    return 1;
}

// out may alias a or b. Leaves out unchanged and returns 0 when a and b do
// not overlap.
inline int IntersectRects(GRect& out, const GRect& a, const GRect& b) {
    if (!RectsOverlap(a, b)) return 0;
    const int16_t l = a.left > b.left ? a.left : b.left;
    const int16_t t = a.top > b.top ? a.top : b.top;
    const int16_t r = a.right < b.right ? a.right : b.right;
    const int16_t bt = a.bottom < b.bottom ? a.bottom : b.bottom;
    out.left = l;
    out.top = t;
    out.right = r;
    out.bottom = bt;
    return 1;
}
