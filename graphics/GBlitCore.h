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
// AddMasked, b = (255 - m) * a: D := min(255, D + (S * b >> 16))
inline uint8_t AddMasked(int d, int s, int b) {
    const int sum = d + (s * b >> 16);
    return uint8_t(sum > 255 ? 255 : sum);
}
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
// They work on n pixels of three bytes, the channels alike; the weight of a
// pixel comes from its plane value m (or sample h) by a WeightRule. Every
// rule is written in non-negative integers.

// w = bias + (m ^ flip) * scale + (m = 255 ? at255 : 0); always below 65536.
struct WeightRule {
    uint16_t bias, flip, scale, at255;
};
// Masked, Shadow: w = m, but 256 (which keeps D) for m = 255.
constexpr WeightRule kOpacity = {0, 0, 1, 1};
// MaskedBlend: b = (255 - m) * a.
constexpr WeightRule Transparency(int a) { return {0, 255, uint16_t(a), 0}; }
// Glow: k = m * scale (256 for the whole-pixel glow, a for the sub-pixel one).
constexpr WeightRule Strength(int scale) { return {0, 0, uint16_t(scale), 0}; }
// KeyedBlend on a row of key matches (1) and misses (0): 256 - a, or 256
// (Keyed is KeyedBlend with a = 256: 0 copies S).
constexpr WeightRule KeyedBlendWeight(int a) { return {uint16_t(256 - a), 0, uint16_t(a), 0}; }

// The sub-pixel rules, per destination pixel with h the interpolated plane
// value, C the interpolated colour, S(s, t) the sample's first source pixel:
enum class SubRule {
    Masked,       // h = 255 skip; h = 0 D := S(s, t); else D := C + ((D - C) * h >> 8)
    MaskedBlend,  // h = 255 skip; else D := D + ((C - D) * (255 - h) * a >> 16)
    Shadow,       // h = 255 skip; else D := D * h >> 8
    Glow,         // h = 0 skip;   else D := D + ((255 - D) * h * a >> 16)
};
struct SubpixelArgs {
    SubRule rule;
    int fx, fy;  // 0 to 256
    int a;       // sprite alpha, 1 to 255 where the rule reads it
};
// The two source rows of one destination row of samples, in destination
// order and one pixel longer than the row: colour bytes B, G, R (null for
// the rules that read no colour) and plane values.
struct SubpixelRow {
    const uint8_t* colour0;
    const uint8_t* colour1;
    const uint8_t* alpha0;
    const uint8_t* alpha1;
};

// A run of destination pixels of a turned copy (the rotate-and-scale
// kernels) whose source positions all have their four taps inside the
// source: 16.16 position of the first, steps per pixel. Each channel is
// interpolated as top = p00 + ((p01 - p00) * fx >> 8), bottom likewise from
// p10 and p11, value = top + ((bottom - top) * fy >> 8), with fx, fy the
// bits 8 to 15 of the positions; colour taps 3 bytes apart, the next row's
// 3 * w bytes further, plane values w bytes further.
enum class TurnPlanes {
    ColourAlpha,  // 24-bit colour and plane values
    Colour,       // 24-bit colour
    Alpha,        // plane values
    Indexed,      // indices through a palette of 0x00RRGGBB (looked up first), and plane values
};
struct TurnSpan {
    TurnPlanes planes;
    const uint8_t* colour;  // the source's pixel plane: colour or indices
    const uint8_t* alpha;
    const uint32_t* palette;
    int stride, w;          // colour rows start stride bytes apart; indices and plane values w
    int32_t x, y, dx, dy;
};

// The whole-pixel rules (see Draw below).
enum class Rule { Copy, Keyed, Blend, KeyedBlend, Masked, MaskedBlend, Shadow, Glow, AddMasked };

struct Kernels {
    // D := (D * (256 - a) + S * a) >> 8 over n bytes  (Blend)
    void (*blend)(uint8_t* d, const uint8_t* s, int n, int a);
    // D := (S * (256 - w) + D * w) >> 8, w up to 256  (Masked, KeyedBlend)
    void (*mix)(uint8_t* d, const uint8_t* s, const uint8_t* m, WeightRule r, int n);
    // D := min(255, D + (S * b >> 16))  (AddMasked)
    void (*addWide)(uint8_t* d, const uint8_t* s, const uint8_t* m, WeightRule r, int n);
    // D := D * w >> 8, w up to 256  (Shadow)
    void (*scale)(uint8_t* d, const uint8_t* m, WeightRule r, int n);
    // D := D + ((255 - D) * k >> 16)  (Glow, with k = 256 m)
    void (*glow)(uint8_t* d, const uint8_t* m, WeightRule r, int n);
    // addWide, scale and glow skip the groups of pixels whose weights all
    // keep D and take rows of any length.
    // out[i] := 1 where the key of pixel i is the colour key, else 0
    void (*matchKey)(uint8_t* out, const uint8_t* s, uint32_t key, int n);
    // D := S for the pixels whose key is not the colour key  (Keyed); skips
    // groups of key pixels, takes rows of any length.
    void (*copyUnkeyed)(uint8_t* d, const uint8_t* s, uint32_t key, int n);
    // Masked: m = 255 keeps D; m = 0 D := S; else D := (S * (256 - m) + D * m) >> 8.
    // Groups of pixels all 255 are skipped and groups all 0 copied whole.
    void (*masked)(uint8_t* d, const uint8_t* s, const uint8_t* m, int n);
    // MaskedBlend: m = 255 keeps D; else D := (D * (65536 - b) + S * b) >> 16
    // with b = (255 - m) * a. Groups of pixels all 255 are skipped.
    void (*maskedBlend)(uint8_t* d, const uint8_t* s, const uint8_t* m, int a, int n);
    // Copy over a whole region whose colour rows run forwards: one copy per row.
    void (*copyRegion)(const Region& r);
    // Masked or MaskedBlend (rule) over a whole region whose colour and
    // plane rows run forwards (pixStep 3, alphaStep 1), as masked and
    // maskedBlend do row by row.
    void (*maskedRegion)(const Region& r, SubRule rule, int a);
    // Shadow, Glow or AddMasked (rule, with the weight rule w) over a whole
    // region whose plane rows (and, for AddMasked, colour rows) run
    // forwards, as scale, glow and addWide do row by row.
    void (*planeRegion)(const Region& r, Rule rule, WeightRule w);
    // Keyed over a whole region whose colour rows run forwards, as
    // copyUnkeyed does row by row.
    void (*keyedRegion)(const Region& r, uint32_t key);
    // One row of a sub-pixel family (may be null: the reference form runs).
    void (*subpixel)(uint8_t* d, const SubpixelRow& row, const SubpixelArgs& args, int n);
    // n pixels of a turned copy: colour bytes B, G, R and plane values (either
    // may be null when the planes do not give it).
    void (*turn)(const TurnSpan& s, int n, uint8_t* colour, uint8_t* alpha);
};

extern const Kernels kKernelsSse2;
extern const Kernels kKernelsAvx2;

// The kernels of the active level, or null when the reference form is to run.
// Looked up at the first blit and again after a change of level, so that a
// blit pays one test for it.
struct ActiveKernels {
    bool known = false;
    const Kernels* kernels = nullptr;
};
extern ActiveKernels g_activeKernels;
const Kernels* LookUpFastKernels();
inline const Kernels* FastKernels() {
    return g_activeKernels.known ? g_activeKernels.kernels : LookUpFastKernels();
}

// D := S over n bytes, one block. A block of a megabyte or more (a full
// screen) goes by the processor's string copy where that moves it faster
// than the vector loop the C library's memcpy takes at such sizes: on
// processors with fast short string moves, other than AMD's family 19h,
// whose string copies of that size are the slower. Same bytes either way.
void CopyBlock(uint8_t* d, const uint8_t* s, size_t n);

// ---------------------------------------------------------------------------
// Row helpers of the fast forms. Rows are handled in chunks of at most
// kChunk pixels so that scratch space lives on the stack.
constexpr int kChunk = 256;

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
// AddMasked: m = 255 skip; else D := min(255, D + (S * (255 - m) * a >> 16)).
void Draw(const Region& r, Rule rule, const Palette* palette, uint32_t key, int alpha);
void DrawReference(const Region& r, Rule rule, const Palette* palette, uint32_t key, int alpha);
void DrawFast(const Kernels& k, const Region& r, Rule rule, const Palette* palette, uint32_t key, int alpha);

}  // namespace blit
