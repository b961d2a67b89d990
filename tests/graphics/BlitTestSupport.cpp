/*
 * Implements the blitter test helpers. Seeded fills write colour and alpha bytes, `FramesEqual`
 * compares only a Target's guard and pad bytes, and `Families` binds each family's name and draw
 * mode to one common call signature. `MakeSource` builds a source image whose format follows the
 * family's draw mode. Every fill draws from the `Rng` it is handed, so the same seed and the same
 * order of calls give the same images.
 */
#include "BlitTestSupport.h"

#include "support/PictureHash.h"

#include <cmath>

namespace blittest {

// Compares only the bytes outside the pixels: the leading guard, each row's pad after its `3 *
// Width()` pixel bytes, and the trailing guard. With width 10 and pad 5, the stride is 35, and
// each row's pad is bytes 30 to 34 from the row start.
bool Target::FramesEqual(const Target& other) const {
    if (m_bytes.size() != other.m_bytes.size()) return false;
    const size_t row = size_t(3) * Width();
    if (std::memcmp(m_bytes.data(), other.m_bytes.data(), kGuard) != 0) return false;
    for (int y = 0; y < Height(); ++y) {
        const size_t pad = size_t(kGuard) + size_t(y) * m_stride + row;
        if (std::memcmp(&m_bytes[pad], &other.m_bytes[pad], m_stride - row) != 0) return false;
    }
    // `Size` reserves `kGuard` bytes at each end, so the trailing guard starts `kGuard` bytes
    // before the end.
    const size_t tail = m_bytes.size() - kGuard;
    return std::memcmp(&m_bytes[tail], &other.m_bytes[tail], kGuard) == 0;
}

void FillRandom(Rng& rng, uint8_t* p, size_t n) {
    // Each byte is the top 8 bits of one 32-bit draw.
    for (size_t i = 0; i < n; ++i) p[i] = uint8_t(rng() >> 24);
}

void FillAlphaMix(Rng& rng, uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const uint32_t v = rng();
        // `v % 3` picks the kind, and the in-between value comes from the top byte of the same
        // draw.
        const uint32_t third = v % 3;
        p[i] = third == 0 ? 0 : third == 1 ? 255 : uint8_t(v >> 24);
    }
}

void FillAlphaRuns(Rng& rng, uint8_t* p, size_t n) {
    for (size_t i = 0; i < n;) {
        // Each run takes two draws, its length (1 to 24) and its kind (0 to 2), plus one more draw
        // per byte when the kind is in-between. The inner loop also stops at n, so the last run
        // may be cut short.
        const size_t len = 1 + rng() % 24;
        const uint32_t kind = rng() % 3;
        for (size_t j = 0; j < len && i < n; ++j, ++i) p[i] = kind == 0 ? 0 : kind == 1 ? 255 : uint8_t(rng() >> 24);
    }
}

void FillAlphaDisc(uint8_t* p, int w, int h) {
    const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
    for (int y = 0; y < h; ++y) {
        // The first row gives t = -(h-1)/h and the last gives (h-1)/h, so `1 - t*t` stays positive
        // and the square root stays real.
        const double t = (y - cy) / (h / 2.0);
        const double half = w / 2.0 * std::sqrt(1 - t * t);  // the ellipse's half width on this row
        for (int x = 0; x < w; ++x) {
            const double inside = half - std::fabs(x - cx);  // distance in from the edge
            // Pixels 2 or more inside the edge get 0, and those on or outside it get 255. The rim
            // falls linearly: inside 1 gives (2-1)/2*255 = 127.5, stored as 127.
            p[size_t(y) * w + x] = inside >= 2 ? 0 : inside <= 0 ? 255 : uint8_t((2 - inside) / 2 * 255);
        }
    }
}

namespace {

template <class Fn>
Family Plain(const char* name, int mode, Fn fn) {
    // Adapts a blitter taking (mirror, dst, src, x, y, clip) to Family's draw signature, ignoring
    // Extra, with subpixel false.
    return {name, mode, false, [fn](int m, GImage& d, const GImage& s, int x, int y, const Extra&, const GRect* c) {
                fn(m, d, s, x, y, c);
            }};
}
template <class Fn>
Family WithAlpha(const char* name, int mode, Fn fn) {
    // Like Plain, but passes `e.alpha` between y and clip.
    return {name, mode, false, [fn](int m, GImage& d, const GImage& s, int x, int y, const Extra& e, const GRect* c) {
                fn(m, d, s, x, y, e.alpha, c);
            }};
}

}  // namespace

const std::vector<Family>& Families() {
    // The table is built on the first call and the same vector is returned after that. The
    // subpixel families reuse draw modes 2, 3, 13 and 14 with subpixel true, so `MakeSource` gives
    // them the same source formats as their whole-pixel families.
    static const std::vector<Family> families = {
        Plain("Opaque", 0, [](auto&&... a) { BlitOpaque(a...); }),
        Plain("Keyed", 1, [](auto&&... a) { BlitKeyed(a...); }),
        Plain("Masked", 2, [](auto&&... a) { BlitMasked(a...); }),
        WithAlpha("MaskedTranslucent", 3, [](auto&&... a) { BlitMaskedTranslucent(a...); }),
        WithAlpha("Translucent", 7, [](auto&&... a) { BlitTranslucent(a...); }),
        WithAlpha("KeyedTranslucent", 8, [](auto&&... a) { BlitKeyedTranslucent(a...); }),
        {"IndexedMaskedTranslucent", 10, false,
         [](int m, GImage& d, const GImage& s, int x, int y, const Extra& e, const GRect* c) {
             BlitIndexedMaskedTranslucent(m, d, s, x, y, e.palette, e.alpha, c);
         }},
        {"IndexedMasked", 12, false,
         [](int m, GImage& d, const GImage& s, int x, int y, const Extra& e, const GRect* c) {
             BlitIndexedMasked(m, d, s, x, y, e.palette, c);
         }},
        Plain("Glow", 13, [](auto&&... a) { BlitGlow(a...); }),
        Plain("Shadow", 14, [](auto&&... a) { BlitShadow(a...); }),
        Plain("Palettized", 16, [](auto&&... a) { BlitPalettized(a...); }),
        WithAlpha("PalettizedTranslucent", 17, [](auto&&... a) { BlitPalettizedTranslucent(a...); }),
        Plain("PalettizedKeyed", 18, [](auto&&... a) { BlitPalettizedKeyed(a...); }),
        WithAlpha("PalettizedKeyedTranslucent", 19, [](auto&&... a) { BlitPalettizedKeyedTranslucent(a...); }),
        Plain("PalettizedMasked", 20, [](auto&&... a) { BlitPalettizedMasked(a...); }),
        WithAlpha("PalettizedMaskedTranslucent", 21, [](auto&&... a) { BlitPalettizedMaskedTranslucent(a...); }),
        {"MaskedSubpixel", 2, true,
         [](int m, GImage& d, const GImage& s, int x, int y, const Extra& e, const GRect* c) {
             BlitMaskedSubpixel(m, d, s, x, y, e.fx, e.fy, c);
         }},
        {"MaskedTranslucentSubpixel", 3, true,
         [](int m, GImage& d, const GImage& s, int x, int y, const Extra& e, const GRect* c) {
             BlitMaskedTranslucentSubpixel(m, d, s, x, y, e.fx, e.fy, e.alpha, c);
         }},
        {"GlowSubpixel", 13, true,
         [](int m, GImage& d, const GImage& s, int x, int y, const Extra& e, const GRect* c) {
             BlitGlowSubpixel(m, d, s, x, y, e.fx, e.fy, e.alpha, c);
         }},
        {"ShadowSubpixel", 14, true,
         [](int m, GImage& d, const GImage& s, int x, int y, const Extra& e, const GRect* c) {
             BlitShadowSubpixel(m, d, s, x, y, e.fx, e.fy, c);
         }},
    };
    return families;
}

std::unique_ptr<GImage> MakeSource(const Family& f, int w, int h, Rng& rng) {
    const int mode = f.drawMode;
    std::unique_ptr<GImage> img;
    // Modes 16 and up are palettised. Bytes 2 to 769 are filled as 256 three-byte palette entries,
    // and from byte 770 on there is one index byte per pixel.
    if (mode >= 16) {
        img.reset(GImage::Create(w, h, 0, uint8_t(mode)));
        uint8_t* p = img->Pixels();
        FillRandom(rng, p + 2, 768);
        FillRandom(rng, p + 770, size_t(w) * h);
        // Entry 200 (bytes 602 to 604) is copied over entry 7, and those three bytes become the
        // key's low, middle and high bytes.
        std::memcpy(p + 2 + 3 * 7, p + 2 + 3 * 200, 3);  // two entries of the key colour
        img->SetColorKey(uint32_t(p[602]) | uint32_t(p[603]) << 8 | uint32_t(p[604]) << 16);
    } else if (mode == 10 || mode == 12) {
        // Modes 10 and 12 use format 12 with an alpha plane sized by `AlphaPlaneSize`, plus one
        // random index byte per pixel.
        GImagePlane* alpha = GImagePlane::Create(GImage::AlphaPlaneSize(w, h));
        img.reset(GImage::Create(w, h, 0, 12, nullptr, alpha));
        FillRandom(rng, img->Pixels(), size_t(w) * h);
    } else {
        // Modes 13 and 14 draw from format 14, modes 2 and 3 from format 2, and every other mode
        // from its own number.
        const uint8_t format = mode == 13 || mode == 14 ? 14 : mode == 2 || mode == 3 ? 2 : uint8_t(mode);
        img.reset(GImage::Create(w, h, 0, format));
        // The colour fill is skipped when the image has no pixel bytes.
        if (uint8_t* p = img->Pixels()) {
            FillRandom(rng, p, size_t(3) * w * h);
            // The first pixel's colour becomes the key. Each pixel then has a 1 in 5 chance of
            // being overwritten with it, so about a fifth of the pixels match.
            img->SetColorKey(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16);
            for (int i = 0; i < w * h; ++i)
                if (rng() % 5 == 0) std::memcpy(p + 3 * i, p, 3);
        }
    }
    // Every image that has an alpha plane gets the 0/255/in-between mix.
    if (uint8_t* a = img->Alpha()) FillAlphaMix(rng, a, size_t(w) * h);
    return img;
}

std::vector<uint32_t> MakePalette(Rng& rng) {
    std::vector<uint32_t> palette(256);
    for (uint32_t& e : palette) e = rng();
    return palette;
}

uint64_t Hash(const uint8_t* p, size_t n) { return Fnv1a(p, n); }

std::vector<GBlitLevel> Levels() {
    std::vector<GBlitLevel> levels;
    // Keeps this order, Reference first, and drops any level that `BlitLevelSupported` rejects.
    for (GBlitLevel l : {GBlitLevel::Reference, GBlitLevel::Sse2, GBlitLevel::Avx2})
        if (BlitLevelSupported(l)) levels.push_back(l);
    return levels;
}

}  // namespace blittest
