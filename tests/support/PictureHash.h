#pragma once
// FNV-1a, the digest tests pin pictures and played frames with.
#include <cstddef>
#include <cstdint>

#include "core/GImage.h"
#include "core/GRect.h"

constexpr uint64_t kFnvStart = 1469598103934665603ull;

// Adds n bytes to a digest begun at kFnvStart.
inline uint64_t Fnv1a(const uint8_t* p, size_t n, uint64_t h = kFnvStart) {
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// An image's pixel rows (without the padding at their ends), then its alpha
// plane when it has one.
inline uint64_t PictureHash(const GImage& image) {
    uint64_t h = kFnvStart;
    for (int y = 0; y < image.Height(); ++y)
        h = Fnv1a(image.Pixels() + size_t(y) * size_t(image.Stride()), size_t(image.Width()) * 3, h);
    if (image.Alpha()) h = Fnv1a(image.Alpha(), size_t(image.Width()) * size_t(image.Height()), h);
    return h;
}

// The pixels of an image inside the rectangle, its last row and column
// included, row by row.
inline uint64_t AreaHash(const GImage& image, const GRect& r) {
    uint64_t h = kFnvStart;
    for (int y = r.top; y <= r.bottom; ++y)
        h = Fnv1a(image.Pixels() + size_t(y) * size_t(image.Stride()) + size_t(r.left) * 3,
                  size_t(r.right - r.left + 1) * 3, h);
    return h;
}
