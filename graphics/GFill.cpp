/*
 * Clips fills and lines and writes each pixel as blue, green, red bytes. FillRect, FillImage,
 * DrawLine and DrawLineClipped clip first and then call FillSpan, which needs its span already
 * inside the image. DrawLine24 plots every pixel itself and checks each one against both the image
 * and the end points' box.
 */
#include "graphics/GFill.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Fills columns left..right of rows top..bottom, all inside the image.
void FillSpan(GImage& image, uint32_t colour, int left, int top, int right, int bottom) {
    uint8_t* pixels = image.Pixels();
    // A span clipped to nothing ends here; for example, a rect with right -5 gives right -5 < left
    // 0.
    if (!pixels || left > right || top > bottom) return;
    // Byte 0 is blue, taken from the low byte of 0xRRGGBB.
    const uint8_t bgr[3] = {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16)};
    const int stride = image.Stride();
    const size_t bytes = size_t(right - left + 1) * 3;
    uint8_t* first = pixels + int64_t(top) * stride + 3 * left;
    // The first row pixel by pixel, the others copied from it.
    for (size_t i = 0; i < bytes; i += 3) std::memcpy(first + i, bgr, 3);
    for (int y = top + 1; y <= bottom; ++y) std::memcpy(first + int64_t(y - top) * stride, first, bytes);
}

// The line's pixels within the rectangle (left, top, right, bottom).
void LineWithin(GImage& image, int x1, int y1, int x2, int y2, uint32_t colour, int left, int top, int right,
                int bottom) {
    // Coordinates are cut to 16 bits before the swap and the clipping compare them.
    x1 = int16_t(x1), y1 = int16_t(y1), x2 = int16_t(x2), y2 = int16_t(y2);
    // Ordering so that y1 <= y2 lets the vertical span run from y1 down to y2.
    if (y2 < y1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // Intersecting the limits with the image keeps FillSpan's precondition.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image.Width() - 1);
    bottom = std::min(bottom, image.Height() - 1);
    if (y1 == y2) {
        if (y1 < top || y1 > bottom) return;
        // For x1 10, x2 -3, left 0, right 7, this fills columns 0..7.
        FillSpan(image, colour, std::max(std::min(x1, x2), left), y1, std::min(std::max(x1, x2), right), y1);
    } else if (x1 == x2) {
        if (x1 < left || x1 > right) return;
        // If y1..y2 misses top..bottom, the span has top > bottom and FillSpan draws nothing.
        FillSpan(image, colour, x1, std::max(y1, top), x1, std::min(y2, bottom));
    }
}

}  // namespace

void FillRect(GImage& image, uint32_t colour, const GRect& rect) {
    FillSpan(image, colour, std::max<int>(rect.left, 0), std::max<int>(rect.top, 0),
             std::min<int>(rect.right, image.Width() - 1), std::min<int>(rect.bottom, image.Height() - 1));
}

void FillImage(GImage* image, uint32_t colour) {
    FillSpan(*image, colour, 0, 0, image->Width() - 1, image->Height() - 1);
}

void DrawLine(GImage& image, int x1, int y1, int x2, int y2, uint32_t colour) {
    LineWithin(image, x1, y1, x2, y2, colour, 0, 0, image.Width() - 1, image.Height() - 1);
}

void DrawLineClipped(GImage& image, int x1, int y1, int x2, int y2, uint32_t colour, const GRect& clip) {
    LineWithin(image, x1, y1, x2, y2, colour, clip.left, clip.top, clip.right, clip.bottom);
}

void DrawLine24(GImage* image, int x0, int y0, int x1, int y1, uint32_t colour) {
    if (!image || !image->Pixels()) return;
    // The box test y < y0 || y > y1 and both walks rely on y0 <= y1.
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const int left = std::min(x0, x1), right = std::max(x0, x1);
    uint8_t* pixels = image->Pixels();
    const int stride = image->Stride(), width = image->Width(), height = image->Height();
    // Within the image and the end points' box; blue, green, red.
    auto plot = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height || x < left || x > right || y < y0 || y > y1) return;
        uint8_t* p = pixels + size_t(y) * stride + size_t(x) * 3;
        p[0] = uint8_t(colour);
        p[1] = uint8_t(colour >> 8);
        p[2] = uint8_t(colour >> 16);
    };
    if (y0 == y1) {
        for (int x = left; x <= right; ++x) plot(x, y0);
        return;
    }
    if (x0 == x1) {
        for (int y = y0; y <= y1; ++y) plot(x0, y);
        return;
    }
    const int sx = x1 > x0 ? 1 : -1;
    const int64_t dx = right - left, dy = y1 - y0;
    uint32_t acc = 0;
    if (dx >= dy) {
        // For dx 4 and dy 2, step is 32768, so y runs y0, y0, y0+1, y0+1, y0+2 as x advances.
        const uint32_t step = uint32_t(dy * 65536 / dx);
        for (int64_t i = 0, y = y0; i <= dx; ++i) {
            const int x = int(x0 + i * sx);
            plot(x, int(y));
            // The pixel below thickens the line; at the last x of that example it is y0+3, outside
            // the box, and is dropped.
            plot(x, int(y) + 1);
            acc += step;
            if (acc >= 65536) {
                acc -= 65536;
                ++y;
            }
        }
    } else {
        const uint32_t step = uint32_t(dx * 65536 / dy);
        for (int64_t y = y0, x = x0; y <= y1; ++y) {
            plot(int(x), int(y));
            // The neighbour lies one step further along x in the direction sx.
            plot(int(x + sx), int(y));
            acc += step;
            if (acc >= 65536) {
                acc -= 65536;
                x += sx;
            }
        }
    }
    // Because step is rounded down, the walk can finish short of the far end on the shorter axis.
    // Plotting both ends directly makes sure they are drawn.
    plot(x0, y0);
    plot(x1, y1);
}
