#pragma once
// What the blitter families share: the drawing region with the start address
// and steps of every source plane, the per-pixel rules of the reference
// forms, the row kernels of the fast forms and the choice between them.
#include <cstdint>

#include "core/GImage.h"
#include "core/GRect.h"
#include "graphics/GBlit.h"

namespace blit {

// ---------------------------------------------------------------------------
// Per-channel pixel rules, exactly as the reference forms compute them.
// Arithmetic is signed; >> rounds towards minus infinity.

// Blend: D := D + ((S - D) * a >> 8)
inline uint8_t Blend(int d, int s, int a) { return uint8_t(d + ((s - d) * a >> 8)); }
// Masked, 0 < m < 255: D := S + ((D - S) * m >> 8)
inline uint8_t Masked(int d, int s, int m) { return uint8_t(s + ((d - s) * m >> 8)); }
// MaskedBlend, b = (255 - m) * a: D := D + ((S - D) * b >> 16)
inline uint8_t MaskedBlend(int d, int s, int b) { return uint8_t(d + ((s - d) * b >> 16)); }
// Shadow, m < 255: D := D * m >> 8
inline uint8_t Shadow(int d, int m) { return uint8_t(d * m >> 8); }
// Glow, m > 0: D := D + ((255 - D) * m >> 8)
inline uint8_t Glow(int d, int m) { return uint8_t(d + ((255 - d) * m >> 8)); }

// Sub-pixel glow, k = h * a: D := D + ((255 - D) * k >> 16)
inline uint8_t GlowScaled(int d, int k) { return uint8_t(d + ((255 - d) * k >> 16)); }

// The key of a stored pixel: B + 256 G + 65536 R.
inline uint32_t KeyOf(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16; }

// ---------------------------------------------------------------------------
// Drawing region. dst points at the region's top-left destination pixel;
// pix and alpha at the source pixel that lands there, after mirroring. Steps
// are in bytes and negative along a mirrored direction; row steps of the
// alpha plane (and of index planes) are the image width.
struct Region {
    uint8_t* dst = nullptr;
    int dstStride = 0;
    int cols = 0;
    int rows = 0;
    const uint8_t* pix = nullptr;  // colour or index bytes; null when not read
    int pixStep = 0;
    int pixRowStep = 0;
    const uint8_t* alpha = nullptr;  // null when not read
    int alphaStep = 0;
    int alphaRowStep = 0;
};

// What a family reads of the source's pixel plane.
enum class PixelPlane { None, Colour24, Index, Palettised };

// Works out the region of a blit: the placement (W by H at (x, y), one
// column and row less for the sub-pixel families) intersected with the clip
// and the destination, then the mirrored start and steps of each plane the
// family reads. False when nothing is to be drawn: an empty region, a
// mirror mode outside 0 to 3, a missing plane, or a plane too small for the
// image. For palettised images pix points at the first index.
bool SetupRegion(Region& r, GImage& dst, const GImage& src, int x, int y, int mirror, const GRect* clip,
                 PixelPlane pixels, bool alpha, bool subpixel = false);

// Colour lookup of an index image: 256 pointers to B, G, R triples. Entries
// past the end of a palettised image's palette point at black.
struct Palette {
    const uint8_t* entry[256];
};
// The image's own palette (its pixel plane must have passed SetupRegion).
void OwnPalette(Palette& p, const GImage& src);
// A sprite palette of 256 entries of four bytes B, G, R, unused.
void SpritePalette(Palette& p, const uint32_t* palette);

// ---------------------------------------------------------------------------
// Row kernels of the fast forms, compiled once per instruction-set level.
// n counts bytes of 24-bit pixels (three per pixel, channels alike) unless
// said otherwise; every rule is written in non-negative integers.
struct Kernels {
    // D := (D * (256 - a) + S * a) >> 8  (Blend)
    void (*blend)(uint8_t* d, const uint8_t* s, int n, int a);
    // D := (S * (256 - w) + D * w) >> 8, w from 0 (S) to 256 (D)  (Masked, KeyedBlend)
    void (*mix)(uint8_t* d, const uint8_t* s, const uint16_t* w, int n);
    // D := (D * (65536 - b) + S * b) >> 16, b up to 65535  (MaskedBlend)
    void (*mixWide)(uint8_t* d, const uint8_t* s, const uint16_t* b, int n);
    // D := D * w >> 8, w up to 256  (Shadow)
    void (*scale)(uint8_t* d, const uint16_t* w, int n);
    // D := D + ((255 - D) * w >> 8), w up to 255  (Glow)
    void (*glow)(uint8_t* d, const uint16_t* w, int n);
    // D := D + ((255 - D) * k >> 16), k up to 65535  (sub-pixel glow)
    void (*glowWide)(uint8_t* d, const uint16_t* k, int n);
    // w[3i], w[3i + 1], w[3i + 2] := lut[m[i]] for n pixels
    void (*expand)(uint16_t* w, const uint8_t* m, const uint16_t* lut, int n);
    // Bilinear row: out[i] := (fy * H(r0, i) + (256 - fy) * H(r1, i)) >> 16 with
    // H(r, i) = fx * r[i] + (256 - fx) * r[i + step]; n outputs.
    void (*interpolate)(uint8_t* out, const uint8_t* r0, const uint8_t* r1, int step, int n, int fx, int fy);
};

extern const Kernels kKernelsSse2;
extern const Kernels kKernelsAvx2;

// The kernels of the active level, or null when the reference form is to run.
const Kernels* FastKernels();

// ---------------------------------------------------------------------------
// Row helpers of the fast forms. Rows are handled in chunks of at most
// kChunk pixels so that scratch space lives on the stack.
constexpr int kChunk = 256;

// Tables that turn a plane value v into the weight of a kernel.
enum class Weighting {
    Opacity,       // v, and 256 for v = 255, which keeps D (Masked, Shadow)
    Transparency,  // (255 - v) * a (MaskedBlend)
    Strength,      // v * a (Glow)
};
void WeightTable(uint16_t* lut, Weighting weighting, int a);

// The n source colours of one chunk as B, G, R bytes, in destination order:
// the source row itself when it runs forwards, else reversed into scratch,
// or looked up through a palette.
const uint8_t* ColourRow(const uint8_t* src, int step, int n, const Palette* palette, uint8_t* scratch);
// The n plane values of one chunk in destination order.
const uint8_t* AlphaRow(const uint8_t* src, int step, int n, uint8_t* scratch);

// ---------------------------------------------------------------------------
// The whole-pixel rules over a region, in the reference or the fast form as
// the active level says. The colour S comes from r.pix: B, G, R bytes, or an
// index looked up through palette when one is given.
enum class Rule { Copy, Keyed, Blend, KeyedBlend, Masked, MaskedBlend, Shadow, Glow };

void Draw(const Region& r, Rule rule, const Palette* palette, uint32_t key, int alpha);
void DrawReference(const Region& r, Rule rule, const Palette* palette, uint32_t key, int alpha);
void DrawFast(const Kernels& k, const Region& r, Rule rule, const Palette* palette, uint32_t key, int alpha);

}  // namespace blit
