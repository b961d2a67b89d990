#pragma once
// Helpers of the sprite and renderer tests: a bitmap source over a vector of
// images, images filled from a seeded generator, a byte hash, and a scene
// that compares a renderer's frames with full redraws.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "BlitTestSupport.h"
#include "core/GImage.h"
#include "graphics/GClipArray.h"
#include "graphics/GScreen.h"
#include "graphics/GSprite.h"

namespace spritetest {

using blittest::Rng;
using blittest::Uniform;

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

// A 160 x 120 renderer over the bitmaps with a visible background sprite of
// frame 0, and a second renderer over the same sprite list that redraws its
// own target whole.
struct RedrawScene {
    explicit RedrawScene(GSpriteBitmaps& bitmaps) : sprites(16), dirty(64) {
        screen.Attach(nullptr, &bitmaps, &sprites, &dirty);
        full.Attach(nullptr, &bitmaps, &sprites, &dirty);
        screen.SetTarget(target.get());
        full.SetTarget(ref.get());
        background.visible = 1;
        screen.AddSprite(&background);
    }

    // Sixty frames: each sprite takes one random change and ticks (change(s,
    // 0) and change(s, 1) are the changes of its own kind; then a move, a
    // show or hide, a new frame, or nothing), then a frame is rendered and
    // must equal the full redraw.
    template <class Sprite, class Change>
    void ExpectFramesEqualRedraws(Rng& rng, const std::vector<Sprite*>& list, Change change) {
        for (int frame = 0; frame < 60; ++frame) {
            for (Sprite* s : list) {
                switch (const int what = Uniform(rng, 0, 5)) {
                    case 0:
                    case 1: change(*s, what); break;
                    case 2: s->x = GFixed::FromRaw(s->x.Raw() + Uniform(rng, -900, 900)); break;
                    case 3: s->visible ^= 1; break;
                    case 4: s->frame = GFixed(1 + Uniform(rng, 0, 1)); break;
                    default: break;
                }
                s->Tick();
            }
            GRect rect;
            screen.RenderFrame(rect, 0, 0);
            full.RedrawAll(0);
            ASSERT_EQ(Bytes(*ref), Bytes(*target)) << "frame " << frame;
        }
    }

    GClipArray sprites;
    GRectArray dirty;
    GScreen screen, full;
    std::unique_ptr<GImage> target{GImage::Create(160, 120, 0, 0)}, ref{GImage::Create(160, 120, 0, 0)};
    GSprite background;
};

}  // namespace spritetest
