#pragma once
// Helpers of the sprite and renderer tests: a bitmap source over a vector of
// images, images filled from a seeded generator, and a byte hash.
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "core/GImage.h"
#include "graphics/GSprite.h"

namespace spritetest {

using Rng = std::mt19937;

inline int Uniform(Rng& rng, int lo, int hi) { return lo + int(rng() % uint32_t(hi - lo + 1)); }

// Bitmap index i is images[i]; a null entry is an empty slot.
class Bitmaps : public GSpriteBitmaps {
public:
    GImage* GetBitmap(int index) const override {
        return index >= 0 && index < int(images.size()) ? images[index].get() : nullptr;
    }
    int Add(GImage* image) {
        images.emplace_back(image);
        return int(images.size()) - 1;
    }
    std::vector<std::unique_ptr<GImage>> images;
};

// Random colours; an alpha plane, when the format has one, random too
// (a third opaque, a third skipped), with its outermost ring 255 when
// 'ring' is set.
inline GImage* MakeImage(Rng& rng, int w, int h, uint8_t format, bool ring = false) {
    GImage* image = GImage::Create(w, h, 0, format);
    if (image->GetPixelPlane()) {
        GImagePlane* p = image->GetPixelPlane();
        for (size_t i = 0; i < p->Size(); ++i) p->Data()[i] = uint8_t(rng());
    }
    if (uint8_t* a = image->Alpha()) {
        std::memset(a, 255, image->GetAlphaPlane()->Size());
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int r = Uniform(rng, 0, 2);
                uint8_t v = r == 0 ? 0 : r == 1 ? 255 : uint8_t(rng());
                if (ring && (x == 0 || y == 0 || x == w - 1 || y == h - 1)) v = 255;
                a[y * w + x] = v;
            }
        }
    }
    return image;
}

inline GImage* MakeSolid(int w, int h, uint8_t format, uint8_t b, uint8_t g, uint8_t r, uint8_t alpha) {
    GImage* image = GImage::Create(w, h, 0, format);
    if (uint8_t* p = image->Pixels()) {
        for (int i = 0; i < w * h; ++i) {
            p[3 * i] = b;
            p[3 * i + 1] = g;
            p[3 * i + 2] = r;
        }
    }
    if (uint8_t* a = image->Alpha()) std::memset(a, alpha, size_t(w) * h);
    return image;
}

// FNV-1a over the w x h pixels of a 24-bit image (rows by its stride).
inline uint32_t HashPixels(const GImage& image, int w, int h) {
    uint32_t hash = 2166136261u;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = image.Pixels() + y * image.Stride();
        for (int i = 0; i < 3 * w; ++i) hash = (hash ^ row[i]) * 16777619u;
    }
    return hash;
}

inline std::vector<uint8_t> Bytes(const GImage& image) {
    return std::vector<uint8_t>(image.Pixels(), image.Pixels() + image.Stride() * image.Height());
}

}  // namespace spritetest
