// The sub-pixel blitter families: each destination pixel mixes the four
// source pixels (s, t), (s + 1, t), (s, t + 1), (s + 1, t + 1) of the image
// as mirrored, with bilinear weights from the fractions fx and fy.
#include <algorithm>
#include <cstring>

#include "graphics/GBlit.h"
#include "graphics/GBlitCore.h"

namespace {

using blit::Kernels;
using blit::kChunk;
using blit::Region;

enum class SubRule { Masked, MaskedBlend, Shadow, Glow };

// The four weights of a sample, in the order (s, t), (s + 1, t), (s, t + 1),
// (s + 1, t + 1); they add up to 65536.
struct Weights {
    int fx, fy;
    int w[4];
    Weights(int x, int y) : fx(x), fy(y), w{x * y, (256 - x) * y, x * (256 - y), (256 - x) * (256 - y)} {}
    // (w00 * v00 + w10 * v10 + w01 * v01 + w11 * v11) >> 16
    int Of(const uint8_t* p, int step, int rowStep) const {
        return (w[0] * p[0] + w[1] * p[step] + w[2] * p[rowStep] + w[3] * p[rowStep + step]) >> 16;
    }
};

// Reference form: every destination pixel with the addresses of its sample
// (s, t) in the pixel plane (null when not read) and in the alpha plane.
template <class SampleRule>
void EachSample(const Region& r, SampleRule rule) {
    for (int i = 0; i < r.rows; ++i) {
        uint8_t* d = r.dst + int64_t(i) * r.dstStride;
        const uint8_t* p = r.pix ? r.pix + int64_t(i) * r.pixRowStep : nullptr;
        const uint8_t* m = r.alpha + int64_t(i) * r.alphaRowStep;
        for (int j = 0; j < r.cols; ++j) rule(d + 3 * j, p ? p + j * r.pixStep : nullptr, m + j * r.alphaStep);
    }
}

void DrawReference(const Region& r, SubRule rule, const Weights& wt, int a) {
    const int ps = r.pixStep, pr = r.pixRowStep, as = r.alphaStep, ar = r.alphaRowStep;
    switch (rule) {
        case SubRule::Masked:  // h = 255 skip; h = 0 D := S(s, t); else D := C + ((D - C) * h >> 8)
            EachSample(r, [&](uint8_t* D, const uint8_t* S, const uint8_t* M) {
                const int h = wt.Of(M, as, ar);
                if (h == 255) return;
                if (h == 0) {
                    std::memcpy(D, S, 3);
                    return;
                }
                for (int c = 0; c < 3; ++c) D[c] = blit::Masked(D[c], wt.Of(S + c, ps, pr), h);
            });
            break;
        case SubRule::MaskedBlend:  // h = 255 skip; else D := D + ((C - D) * (255 - h) * a >> 16)
            EachSample(r, [&](uint8_t* D, const uint8_t* S, const uint8_t* M) {
                const int h = wt.Of(M, as, ar);
                if (h == 255) return;
                const int n = (255 - h) * a;
                for (int c = 0; c < 3; ++c) D[c] = blit::MaskedBlend(D[c], wt.Of(S + c, ps, pr), n);
            });
            break;
        case SubRule::Shadow:  // h = 255 skip; else D := D * h >> 8
            EachSample(r, [&](uint8_t* D, const uint8_t*, const uint8_t* M) {
                const int h = wt.Of(M, as, ar);
                if (h == 255) return;
                for (int c = 0; c < 3; ++c) D[c] = blit::Shadow(D[c], h);
            });
            break;
        case SubRule::Glow:  // h = 0 skip; else D := D + ((255 - D) * h * a >> 16)
            EachSample(r, [&](uint8_t* D, const uint8_t*, const uint8_t* M) {
                const int h = wt.Of(M, as, ar);
                if (h == 0) return;
                for (int c = 0; c < 3; ++c) D[c] = blit::GlowScaled(D[c], h * a);
            });
            break;
    }
}

// Fast form: per chunk of a row, the two source rows of the samples in
// destination order (one pixel longer than the chunk), interpolated plane
// values h and colours C, then one kernel over the bytes.
void DrawFast(const Kernels& k, const Region& r, SubRule rule, const Weights& wt, int a) {
    uint8_t plane0[kChunk + 1], plane1[kChunk + 1], h[kChunk];
    uint8_t colours0[3 * (kChunk + 1)], colours1[3 * (kChunk + 1)], C[3 * kChunk];
    for (int i = 0; i < r.rows; ++i) {
        uint8_t* row = r.dst + int64_t(i) * r.dstStride;
        const uint8_t* p = r.pix ? r.pix + int64_t(i) * r.pixRowStep : nullptr;
        const uint8_t* m = r.alpha + int64_t(i) * r.alphaRowStep;
        for (int c0 = 0; c0 < r.cols; c0 += kChunk) {
            const int n = std::min(r.cols - c0, kChunk);
            uint8_t* d = row + 3 * c0;
            const uint8_t* m0 = m + c0 * r.alphaStep;
            const uint8_t* a0 = blit::AlphaRow(m0, r.alphaStep, n + 1, plane0);
            const uint8_t* a1 = blit::AlphaRow(m0 + r.alphaRowStep, r.alphaStep, n + 1, plane1);
            k.interpolate(h, a0, a1, 1, n, wt.fx, wt.fy);
            const uint8_t* top = nullptr;
            if (p) {
                const uint8_t* p0 = p + c0 * r.pixStep;
                top = blit::ColourRow(p0, r.pixStep, n + 1, nullptr, colours0);
                const uint8_t* bottom = blit::ColourRow(p0 + r.pixRowStep, r.pixStep, n + 1, nullptr, colours1);
                k.interpolate(C, top, bottom, 3, 3 * n, wt.fx, wt.fy);
            }
            switch (rule) {
                case SubRule::Masked:
                    k.pickWhereZero(C, top, h, n);  // h = 0 takes the pixel (s, t) as stored
                    k.mix(d, C, h, blit::kOpacity, n);
                    break;
                case SubRule::MaskedBlend: k.mixWide(d, C, h, blit::Transparency(a), n); break;
                case SubRule::Shadow: k.scale(d, h, blit::kOpacity, n); break;
                case SubRule::Glow: k.glow(d, h, blit::Strength(a), n); break;
            }
        }
    }
}

int Fraction(int f) { return std::clamp<int>(int16_t(f), 0, 256); }

void BlitSubpixel(int mirror, GImage& dst, const GImage& src, int x, int y, int fx, int fy, const GRect* clip,
                  SubRule rule, int alpha) {
    const bool colour = rule == SubRule::Masked || rule == SubRule::MaskedBlend;
    const bool usesAlpha = rule == SubRule::MaskedBlend || rule == SubRule::Glow;
    const int a = alpha & 0xFF;
    if (usesAlpha && a == 0) return;  // the sprite alpha 0 changes nothing
    Region r;
    if (!blit::SetupRegion(r, dst, src, x, y, mirror, clip,
                           colour ? blit::PixelPlane::Colour24 : blit::PixelPlane::None, true, true))
        return;
    const Weights wt(Fraction(fx), Fraction(fy));
    if (const Kernels* k = blit::FastKernels())
        DrawFast(*k, r, rule, wt, a);
    else
        DrawReference(r, rule, wt, a);
}

}  // namespace

void BlitMaskedSubpixel(int mirror, GImage& dst, const GImage& src, int x, int y, int fx, int fy,
                        const GRect* clip) {
    BlitSubpixel(mirror, dst, src, x, y, fx, fy, clip, SubRule::Masked, 0);
}

void BlitMaskedTranslucentSubpixel(int mirror, GImage& dst, const GImage& src, int x, int y, int fx, int fy,
                                   int alpha, const GRect* clip) {
    BlitSubpixel(mirror, dst, src, x, y, fx, fy, clip, SubRule::MaskedBlend, alpha);
}

void BlitShadowSubpixel(int mirror, GImage& dst, const GImage& src, int x, int y, int fx, int fy,
                        const GRect* clip) {
    BlitSubpixel(mirror, dst, src, x, y, fx, fy, clip, SubRule::Shadow, 0);
}

void BlitGlowSubpixel(int mirror, GImage& dst, const GImage& src, int x, int y, int fx, int fy, int alpha,
                      const GRect* clip) {
    BlitSubpixel(mirror, dst, src, x, y, fx, fy, clip, SubRule::Glow, alpha);
}
