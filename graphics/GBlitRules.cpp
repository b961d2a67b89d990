// The whole-pixel pixel rules over a drawing region: the plain per-pixel
// reference form of each rule, and the fast form that works on chunks of
// rows as byte streams through the row kernels. Both give the same bytes.
#include <cstring>

#include "graphics/GBlitCore.h"

namespace blit {

namespace {

// ---------------------------------------------------------------------------
// Reference form: every destination pixel of the region from the top row
// down, each row from the left, with its source colour S (null when the
// family reads no colour) and its plane value m (0 when it reads no plane).
template <class PixelRule>
void EachPixel(const Region& r, const Palette* palette, PixelRule rule) {
    for (int i = 0; i < r.rows; ++i) {
        uint8_t* d = r.dst + int64_t(i) * r.dstStride;
        const uint8_t* s = r.pix ? r.pix + int64_t(i) * r.pixRowStep : nullptr;
        const uint8_t* m = r.alpha ? r.alpha + int64_t(i) * r.alphaRowStep : nullptr;
        for (int j = 0; j < r.cols; ++j) {
            const uint8_t* S = nullptr;
            if (s) S = palette ? palette->entry[s[j * r.pixStep]] : s + j * r.pixStep;
            rule(d + 3 * j, S, m ? m[j * r.alphaStep] : 0);
        }
    }
}

// ---------------------------------------------------------------------------
// Fast form: per chunk of a row, the source colours and plane values in
// destination order, then one kernel over the chunk.
template <Rule R>
void FastRows(const Kernels& k, const Region& r, const Palette* palette, uint32_t key, int a) {
    uint8_t colours[3 * kChunk];
    uint8_t plane[kChunk];
    for (int i = 0; i < r.rows; ++i) {
        uint8_t* row = r.dst + int64_t(i) * r.dstStride;
        const uint8_t* s = r.pix ? r.pix + int64_t(i) * r.pixRowStep : nullptr;
        const uint8_t* m = r.alpha ? r.alpha + int64_t(i) * r.alphaRowStep : nullptr;
        for (int c0 = 0; c0 < r.cols; c0 += kChunk) {
            const int n = r.cols - c0 < kChunk ? r.cols - c0 : kChunk;
            uint8_t* d = row + 3 * c0;
            const uint8_t* S = s ? ColourRow(s + c0 * r.pixStep, r.pixStep, n, palette, colours) : nullptr;
            const uint8_t* M = m ? AlphaRow(m + c0 * r.alphaStep, r.alphaStep, n, plane) : nullptr;
            if constexpr (R == Rule::Copy) {
                std::memcpy(d, S, size_t(3) * n);
            } else if constexpr (R == Rule::Keyed) {
                k.copyUnkeyed(d, S, key, n);
            } else if constexpr (R == Rule::KeyedBlend) {
                k.matchKey(plane, S, key, n);
                k.mix(d, S, plane, KeyedBlendWeight(a), n);
            } else if constexpr (R == Rule::Blend) {
                k.blend(d, S, 3 * n, a);
            } else if constexpr (R == Rule::Masked) {
                k.masked(d, S, M, n);
            } else if constexpr (R == Rule::MaskedBlend) {
                k.maskedBlend(d, S, M, a, n);
            } else if constexpr (R == Rule::AddMasked) {
                k.addWide(d, S, M, Transparency(a), n);
            } else if constexpr (R == Rule::Shadow) {
                k.scale(d, M, kOpacity, n);
            } else if constexpr (R == Rule::Glow) {
                k.glow(d, M, Strength(256), n);
            }
        }
    }
}

}  // namespace

void DrawReference(const Region& r, Rule rule, const Palette* palette, uint32_t key, int a) {
    switch (rule) {
        case Rule::Copy:  // D := S
            EachPixel(r, palette, [](uint8_t* D, const uint8_t* S, int) { std::memcpy(D, S, 3); });
            break;
        case Rule::Keyed:  // skip when the key of S is the colour key; else D := S
            EachPixel(r, palette, [key](uint8_t* D, const uint8_t* S, int) {
                if (KeyOf(S) != key) std::memcpy(D, S, 3);
            });
            break;
        case Rule::Blend:  // D := D + ((S - D) * a >> 8)
            EachPixel(r, palette, [a](uint8_t* D, const uint8_t* S, int) {
                for (int c = 0; c < 3; ++c) D[c] = Blend(D[c], S[c], a);
            });
            break;
        case Rule::KeyedBlend:  // skip when the key of S is the colour key; else as Blend
            EachPixel(r, palette, [key, a](uint8_t* D, const uint8_t* S, int) {
                if (KeyOf(S) == key) return;
                for (int c = 0; c < 3; ++c) D[c] = Blend(D[c], S[c], a);
            });
            break;
        case Rule::Masked:  // m = 255 skip; m = 0 D := S; else D := S + ((D - S) * m >> 8)
            EachPixel(r, palette, [](uint8_t* D, const uint8_t* S, int m) {
                if (m == 255) return;
                if (m == 0) {
                    std::memcpy(D, S, 3);
                    return;
                }
                for (int c = 0; c < 3; ++c) D[c] = Masked(D[c], S[c], m);
            });
            break;
        case Rule::MaskedBlend:  // m = 255 skip; else D := D + ((S - D) * (255 - m) * a >> 16)
            EachPixel(r, palette, [a](uint8_t* D, const uint8_t* S, int m) {
                if (m == 255) return;
                const int b = (255 - m) * a;
                for (int c = 0; c < 3; ++c) D[c] = MaskedBlend(D[c], S[c], b);
            });
            break;
        case Rule::AddMasked:  // m = 255 skip; else D := min(255, D + (S * (255 - m) * a >> 16))
            EachPixel(r, palette, [a](uint8_t* D, const uint8_t* S, int m) {
                if (m == 255) return;
                const int b = (255 - m) * a;
                for (int c = 0; c < 3; ++c) D[c] = AddMasked(D[c], S[c], b);
            });
            break;
        case Rule::Shadow:  // m = 255 skip; else D := D * m >> 8
            EachPixel(r, palette, [](uint8_t* D, const uint8_t*, int m) {
                if (m == 255) return;
                for (int c = 0; c < 3; ++c) D[c] = Shadow(D[c], m);
            });
            break;
        case Rule::Glow:  // m = 0 skip; else D := D + ((255 - D) * m >> 8)
            EachPixel(r, palette, [](uint8_t* D, const uint8_t*, int m) {
                if (m == 0) return;
                for (int c = 0; c < 3; ++c) D[c] = Glow(D[c], m);
            });
            break;
    }
}

void DrawFast(const Kernels& k, const Region& r, Rule rule, const Palette* palette, uint32_t key, int a) {
    switch (rule) {
        case Rule::Copy:
            if (!palette && r.pixStep > 0)
                k.copyRegion(r);
            else
                FastRows<Rule::Copy>(k, r, palette, key, a);
            break;
        case Rule::Keyed:
            if (!palette && r.pixStep > 0)
                k.keyedRegion(r, key);
            else
                FastRows<Rule::Keyed>(k, r, palette, key, a);
            break;
        case Rule::Blend: FastRows<Rule::Blend>(k, r, palette, key, a); break;
        case Rule::KeyedBlend: FastRows<Rule::KeyedBlend>(k, r, palette, key, a); break;
        case Rule::Masked:
            if (!palette && r.pixStep > 0 && r.alphaStep > 0)
                k.maskedRegion(r, SubRule::Masked, 0);
            else
                FastRows<Rule::Masked>(k, r, palette, key, a);
            break;
        case Rule::MaskedBlend:
            if (!palette && r.pixStep > 0 && r.alphaStep > 0)
                k.maskedRegion(r, SubRule::MaskedBlend, a);
            else
                FastRows<Rule::MaskedBlend>(k, r, palette, key, a);
            break;
        case Rule::Shadow:
            if (r.alphaStep > 0)
                k.planeRegion(r, Rule::Shadow, kOpacity);
            else
                FastRows<Rule::Shadow>(k, r, palette, key, a);
            break;
        case Rule::Glow:
            if (r.alphaStep > 0)
                k.planeRegion(r, Rule::Glow, Strength(256));
            else
                FastRows<Rule::Glow>(k, r, palette, key, a);
            break;
        case Rule::AddMasked:
            if (!palette && r.pixStep > 0 && r.alphaStep > 0)
                k.planeRegion(r, Rule::AddMasked, Transparency(a));
            else
                FastRows<Rule::AddMasked>(k, r, palette, key, a);
            break;
    }
}

void Draw(const Region& r, Rule rule, const Palette* palette, uint32_t key, int a) {
    const bool usesAlpha =
        rule == Rule::Blend || rule == Rule::KeyedBlend || rule == Rule::MaskedBlend || rule == Rule::AddMasked;
    if (usesAlpha && a == 0) return;  // the sprite alpha 0 changes nothing
    if (const Kernels* k = FastKernels())
        DrawFast(*k, r, rule, palette, key, a);
    else
        DrawReference(r, rule, palette, key, a);
}

}  // namespace blit
