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

using blit::SubRule;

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

// Fast form: per destination row the two source rows of its samples in
// destination order, one pixel longer than the row, and the row kernel over
// them. Rows that run forwards are read in place; a mirrored row is turned
// round into scratch a chunk at a time.
void DrawFast(const Kernels& k, const Region& r, const blit::SubpixelArgs& args) {
    uint8_t plane0[kChunk + 1], plane1[kChunk + 1];
    uint8_t colours0[3 * (kChunk + 1)], colours1[3 * (kChunk + 1)];
    const bool forwards = r.alphaStep > 0;
    for (int i = 0; i < r.rows; ++i) {
        uint8_t* d = r.dst + int64_t(i) * r.dstStride;
        const uint8_t* p = r.pix ? r.pix + int64_t(i) * r.pixRowStep : nullptr;
        const uint8_t* m = r.alpha + int64_t(i) * r.alphaRowStep;
        if (forwards) {
            const blit::SubpixelRow row = {p, p ? p + r.pixRowStep : nullptr, m, m + r.alphaRowStep};
            k.subpixel(d, row, args, r.cols);
            continue;
        }
        for (int c0 = 0; c0 < r.cols; c0 += kChunk) {
            const int n = std::min(r.cols - c0, kChunk);
            blit::SubpixelRow row = {nullptr, nullptr, nullptr, nullptr};
            const uint8_t* m0 = m + c0 * r.alphaStep;
            row.alpha0 = blit::AlphaRow(m0, r.alphaStep, n + 1, plane0);
            row.alpha1 = blit::AlphaRow(m0 + r.alphaRowStep, r.alphaStep, n + 1, plane1);
            if (p) {
                const uint8_t* p0 = p + c0 * r.pixStep;
                row.colour0 = blit::ColourRow(p0, r.pixStep, n + 1, nullptr, colours0);
                row.colour1 = blit::ColourRow(p0 + r.pixRowStep, r.pixStep, n + 1, nullptr, colours1);
            }
            k.subpixel(d + 3 * c0, row, args, n);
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
    const Kernels* k = blit::FastKernels();
    if (k && k->subpixel)
        DrawFast(*k, r, {rule, wt.fx, wt.fy, a});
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
