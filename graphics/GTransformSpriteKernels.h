#pragma once
// Pieces shared by the rotate-and-scale sprite and the spinning sprite:
// bilinear sampling of a source image at 16.16 positions and the pixel
// rules of their direct drawing.
#include <cstdint>

#include "core/GBytes.h"
#include "core/GImage.h"
#include "core/GRect.h"

namespace transformkernels {

// Whether an image of this format holds 24-bit colour in its pixel plane:
// the indexed formats 10 and 12 and the palettised 16 and up hold indices.
inline bool HoldsColour(uint8_t format) { return format < 16 && format != 10 && format != 12; }

// v truncated toward zero, saturated to the int range; NaN gives 0.
inline int Trunc(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

// Bilinear interpolation of one byte channel from four taps and 8-bit
// fractions.
inline int Lerp2(int p00, int p01, int p10, int p11, int fx, int fy) {
    const int top = p00 + ((p01 - p00) * fx >> 8);
    const int bottom = p10 + ((p11 - p10) * fx >> 8);
    return top + ((bottom - top) * fy >> 8);
}

// A source image's planes and sizes, read once per call.
struct Source {
    explicit Source(const GImage& image)
        : colour(image.Pixels()), alpha(image.Alpha()), stride(image.Stride()), w(image.Width()), h(image.Height()) {}
    const uint8_t* colour;
    const uint8_t* alpha;
    int stride, w, h;
};

// Colour taps lie 3 bytes apart, the next row's 3 * width bytes further.
inline void SampleColour(const Source& src, int sx, int sy, int fx, int fy, uint8_t* c) {
    const uint8_t* p = src.colour + sy * src.stride + sx * 3;
    const uint8_t* q = p + 3 * src.w;
    for (int k = 0; k < 3; ++k) c[k] = uint8_t(Lerp2(p[k], p[3 + k], q[k], q[3 + k], fx, fy));
}

inline int SampleAlpha(const Source& src, int sx, int sy, int fx, int fy) {
    const uint8_t* p = src.alpha + sy * src.w + sx;
    return Lerp2(p[0], p[1], p[src.w], p[src.w + 1], fx, fy);
}

// The image rotation's cubic through four samples at -1, 0, 1, 2, its
// coefficients with truncating integer quotients; evaluated at an 8-bit
// fraction (f2 = f f >> 8, f3 = f2 f >> 8) or at a float one, the result then
// taken as a 16-bit integer.
struct RotationCubic {
    RotationCubic(int p0, int p1, int p2, int p3) : p1(p1) {
        const int d0 = p0 - p1, d2 = p2 - p1, d3 = p3 - p1;
        c1 = (-d0) / 3 + d2 - d3 / 6;
        c2 = d0 / 2 + d2 / 2;
        c3 = (-d0) / 6 - d2 / 2 + d3 / 6;
    }
    int Fixed(int f, int f2, int f3) const { return (256 * p1 + c1 * f + c2 * f2 + c3 * f3) >> 8; }
    int Float(float f, float f2, float f3) const {
        return int16_t(Trunc(p1 + double(c1) * f + double(c2) * f2 + double(c3) * f3));
    }
    int p1, c1, c2, c3;
};

// The spinning sprite's cubic through p0..p3 at -1, 0, 1, 2, evaluated at
// the 8-bit fraction f (f2 = f f / 256, f3 = f2 f >> 8).
inline int SpinCubic(int p0, int p1, int p2, int p3, int f, int f2, int f3) {
    const int d0 = p0 - p1, d2 = p2 - p1, d3 = p3 - p1;
    const int l = -3 * d0 + 6 * d2 - d3, q = 3 * (d0 + d2), c = d3 - d0 - 3 * d2;
    return p1 + ((l * f + q * f2 + c * f3) >> 8) / 6;
}

// The cubic over the 4 x 4 block from (sx, sy) on: each row along x, then
// the four rows along y, limited to 0..255. 'at' gives the value at a
// column and row of the block.
template <class At>
uint8_t SpinBicubic(At&& at, int fx, int fy) {
    const int fx2 = fx * fx / 256, fx3 = fx2 * fx >> 8, fy2 = fy * fy / 256, fy3 = fy2 * fy >> 8;
    int r[4];
    for (int n = 0; n < 4; ++n) r[n] = SpinCubic(at(0, n), at(1, n), at(2, n), at(3, n), fx, fx2, fx3);
    const int v = SpinCubic(r[0], r[1], r[2], r[3], fy, fy2, fy3);
    return uint8_t(Clamp255(v));
}

// 16.16 steps of a source position: per destination column, and per row
// for the row's first pixel.
struct Steps {
    int32_t columnX, columnY, rowX, rowY;
};

// Hands each of cols x rows destination pixels its column, row and 16.16
// source position, starting from (X, Y).
template <class Pixel>
void Walk(int32_t X, int32_t Y, const Steps& steps, int cols, int rows, Pixel&& pixel) {
    for (int i = 0; i < rows; ++i, X += steps.rowX, Y += steps.rowY) {
        int32_t x = X, y = Y;
        for (int j = 0; j < cols; ++j, x += steps.columnX, y += steps.columnY) pixel(j, i, x, y);
    }
}

// t + ((c - t) m >> 16), m = opacity times sprite alpha.
inline void BlendPixel(uint8_t* d, const uint8_t* c, int m) {
    for (int k = 0; k < 3; ++k) d[k] = uint8_t(d[k] + ((c[k] - d[k]) * m >> 16));
}

// t + (c m >> 16), at most 255.
inline void AddPixel(uint8_t* d, const uint8_t* c, int m) {
    for (int k = 0; k < 3; ++k) {
        const int sum = d[k] + (c[k] * m >> 16);
        d[k] = uint8_t(sum > 255 ? 255 : sum);
    }
}

// Direct drawing of one pixel: the bilinear sample at (sx, sy) with its
// fractions, blended or added with opacity (255 - alpha) times the sprite
// alpha. Positions without their four taps leave the target pixel alone.
inline void DrawSample(const Source& src, int sx, int sy, int fx, int fy, int spriteAlpha, bool add, uint8_t* d) {
    if (sx < 0 || sy < 0 || sx >= src.w - 1 || sy >= src.h - 1) return;
    const int o = 255 - SampleAlpha(src, sx, sy, fx, fy);
    if (o <= 0) return;
    uint8_t c[3];
    SampleColour(src, sx, sy, fx, fy, c);
    if (add) {
        AddPixel(d, c, o * spriteAlpha);
    } else {
        BlendPixel(d, c, o * spriteAlpha);
    }
}

// A box of cols x rows pixels whose first pixel, the box point (bx, by),
// lands on the target at (dx, dy).
struct DirectArea {
    int dx, dy, bx, by, cols, rows;
    // Keeps the part inside the clip (inclusive edges); false when nothing
    // is left.
    bool Clip(const GRect& c) {
        if (dx < c.left) {
            bx += c.left - dx;
            cols -= c.left - dx;
            dx = c.left;
        }
        if (dy < c.top) {
            by += c.top - dy;
            rows -= c.top - dy;
            dy = c.top;
        }
        if (dx + cols > c.right + 1) cols = c.right - dx + 1;
        if (dy + rows > c.bottom + 1) rows = c.bottom - dy + 1;
        return cols > 0 && rows > 0;
    }
};

}  // namespace transformkernels
