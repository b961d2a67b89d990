#pragma once
// The blitters: put a source image, its top-left pixel at (x, y), into a
// 24-bit destination image (B, G, R, rows top-down, GImage::Stride apart).
//
// One family per draw mode that draws from a bitmap, one member per mirror
// mode. Every family has an entry point that takes the mirror mode first,
// which is what the renderer calls:
//
//     BlitMasked(sprite.mirror, target, image, x, y, clip);
//
// and the four named members, which callers that know their mirror mode use:
// BlitMasked, BlitMaskedMirrorH (left-right), BlitMaskedMirrorV (top-bottom),
// BlitMaskedMirrorHV (both). A mirror mode other than 0 to 3 draws nothing.
//
// Shared contract of every member:
// - x and y count by their low 16 bits, read as signed; the sprite alpha by
//   its low 8 bits (0 leaves the destination alone).
// - clip: destination rectangle with inclusive edges, or null for none. It is
//   intersected with the image's placement and with the destination, so any
//   rectangle is safe; the part outside draws nothing.
// - A source without the planes its family reads, a null sprite palette, or
//   a plane too small for the image's size draws nothing. Palettised images
//   take their palette and data offset from the start of their plane;
//   palette entries past the palette's end are black.
// - A mirrored member draws exactly what the plain member draws of the
//   mirrored image, over the same destination rectangle.
// - Source and destination are different images.
//
// Pixel rules, per channel B, G, R, with D the destination, S the source
// colour, m the plane value (0 opaque .. 255 skipped), a the sprite alpha;
// >> rounds towards minus infinity:
//   Copy        D := S
//   Keyed       skip when B + 256 G + 65536 R of S equals the colour key
//   Blend       D := D + ((S - D) * a >> 8)
//   Masked      m = 255 skip; m = 0 D := S; else D := S + ((D - S) * m >> 8)
//   MaskedBlend m = 255 skip; else D := D + ((S - D) * (255 - m) * a >> 16)
//   Shadow      m = 255 skip; else D := D * m >> 8
//   Glow        m = 0 skip;   else D := D + ((255 - D) * m >> 8)
//
// Draw modes and their families (4, 5, 6, 9, 11 and 15 have none):
//    0 BlitOpaque             Copy          7 BlitTranslucent          Blend
//    1 BlitKeyed              Keyed         8 BlitKeyedTranslucent     Keyed + Blend
//    2 BlitMasked             Masked        3 BlitMaskedTranslucent    MaskedBlend
//   12 BlitIndexedMasked      Masked       10 BlitIndexedMaskedTranslucent MaskedBlend
//   14 BlitShadow             Shadow       13 BlitGlow                 Glow
//   16 BlitPalettized         Copy         17 BlitPalettizedTranslucent Blend
//   18 BlitPalettizedKeyed    Keyed        19 BlitPalettizedKeyedTranslucent Keyed + Blend
//   20 BlitPalettizedMasked   Masked       21 BlitPalettizedMaskedTranslucent MaskedBlend
// Sub-pixel families, for draw modes 2, 3, 14 and 13, are declared at the end.
//
// Every blitter has a plain per-pixel reference form and a fast form that
// works on rows as byte streams; both give identical bytes. The form is
// chosen at run time (see GBlitLevel below).
#include <cstdint>

#include "core/GImage.h"
#include "core/GRect.h"

// ---------------------------------------------------------------------------
// Implementation level. The best level the processor supports is used unless
// the environment variable ORBANTA_BLIT names another one: "reference",
// "sse2" or "avx2" (a level the processor lacks falls back to the best one).
enum class GBlitLevel { Reference, Sse2, Avx2 };

GBlitLevel BlitLevel();
// Forces a level; false (and no change) when the processor lacks it.
bool SetBlitLevel(GBlitLevel level);
bool BlitLevelSupported(GBlitLevel level);
const char* BlitLevelName(GBlitLevel level);

// ---------------------------------------------------------------------------
// Family entry points: mirror mode first, then destination, source, x, y, the
// family's extra arguments (palette before alpha) and the clip rectangle.

// Draw mode 0: Copy from the pixel plane.
void BlitOpaque(int mirror, GImage& dst, const GImage& src, int x, int y, const GRect* clip);
// Draw mode 7: Blend of the pixel plane with the sprite alpha.
void BlitTranslucent(int mirror, GImage& dst, const GImage& src, int x, int y, int alpha, const GRect* clip);
// Draw mode 1: Keyed copy from the pixel plane.
void BlitKeyed(int mirror, GImage& dst, const GImage& src, int x, int y, const GRect* clip);
// Draw mode 8: Keyed Blend with the sprite alpha.
void BlitKeyedTranslucent(int mirror, GImage& dst, const GImage& src, int x, int y, int alpha, const GRect* clip);
// Draw mode 2: Masked, pixel plane through the alpha plane.
void BlitMasked(int mirror, GImage& dst, const GImage& src, int x, int y, const GRect* clip);
// Draw mode 3: MaskedBlend, alpha plane times the sprite alpha.
void BlitMaskedTranslucent(int mirror, GImage& dst, const GImage& src, int x, int y, int alpha,
                           const GRect* clip);
// Draw mode 14: Shadow, reads the alpha plane only.
void BlitShadow(int mirror, GImage& dst, const GImage& src, int x, int y, const GRect* clip);
// Draw mode 13: Glow, reads the alpha plane only.
void BlitGlow(int mirror, GImage& dst, const GImage& src, int x, int y, const GRect* clip);
// Draw mode 12: Masked, colour from the sprite palette: 256 entries, entry k
// the bytes B, G, R, unused (0x00RRGGBB read little-endian), indexed by the
// index plane (one byte per pixel, rows W bytes apart).
void BlitIndexedMasked(int mirror, GImage& dst, const GImage& src, int x, int y, const uint32_t* palette,
                       const GRect* clip);
// Draw mode 10: MaskedBlend, colour from the sprite palette.
void BlitIndexedMaskedTranslucent(int mirror, GImage& dst, const GImage& src, int x, int y,
                                  const uint32_t* palette, int alpha, const GRect* clip);
// Draw modes 16 to 21: the image's own palette. The pixel plane holds a u16
// data offset O, the palette (B, G, R triples from byte 2 up to O) and one
// index per pixel from byte O, rows W bytes apart.
void BlitPalettized(int mirror, GImage& dst, const GImage& src, int x, int y, const GRect* clip);
void BlitPalettizedTranslucent(int mirror, GImage& dst, const GImage& src, int x, int y, int alpha,
                               const GRect* clip);
// The colour key is compared with the palette colour, not the index.
void BlitPalettizedKeyed(int mirror, GImage& dst, const GImage& src, int x, int y, const GRect* clip);
void BlitPalettizedKeyedTranslucent(int mirror, GImage& dst, const GImage& src, int x, int y, int alpha,
                                    const GRect* clip);
void BlitPalettizedMasked(int mirror, GImage& dst, const GImage& src, int x, int y, const GRect* clip);
void BlitPalettizedMaskedTranslucent(int mirror, GImage& dst, const GImage& src, int x, int y, int alpha,
                                     const GRect* clip);

// The four named members of each family.
#define ORB_BLIT_MEMBERS(Name, PARAMS, ARGS)                                                                 \
    inline void Name(GImage& dst, const GImage& src, int x, int y PARAMS) { Name(0, dst, src, x, y ARGS); } \
    inline void Name##MirrorH(GImage& dst, const GImage& src, int x, int y PARAMS) {                        \
        Name(1, dst, src, x, y ARGS);                                                                        \
    }                                                                                                        \
    inline void Name##MirrorV(GImage& dst, const GImage& src, int x, int y PARAMS) {                        \
        Name(2, dst, src, x, y ARGS);                                                                        \
    }                                                                                                        \
    inline void Name##MirrorHV(GImage& dst, const GImage& src, int x, int y PARAMS) {                       \
        Name(3, dst, src, x, y ARGS);                                                                        \
    }
#define ORB_COMMA ,

ORB_BLIT_MEMBERS(BlitOpaque, ORB_COMMA const GRect* clip = nullptr, ORB_COMMA clip)
ORB_BLIT_MEMBERS(BlitTranslucent, ORB_COMMA int alpha ORB_COMMA const GRect* clip = nullptr,
                 ORB_COMMA alpha ORB_COMMA clip)
ORB_BLIT_MEMBERS(BlitKeyed, ORB_COMMA const GRect* clip = nullptr, ORB_COMMA clip)
ORB_BLIT_MEMBERS(BlitKeyedTranslucent, ORB_COMMA int alpha ORB_COMMA const GRect* clip = nullptr,
                 ORB_COMMA alpha ORB_COMMA clip)
ORB_BLIT_MEMBERS(BlitMasked, ORB_COMMA const GRect* clip = nullptr, ORB_COMMA clip)
ORB_BLIT_MEMBERS(BlitMaskedTranslucent, ORB_COMMA int alpha ORB_COMMA const GRect* clip = nullptr,
                 ORB_COMMA alpha ORB_COMMA clip)
ORB_BLIT_MEMBERS(BlitShadow, ORB_COMMA const GRect* clip = nullptr, ORB_COMMA clip)
ORB_BLIT_MEMBERS(BlitGlow, ORB_COMMA const GRect* clip = nullptr, ORB_COMMA clip)
ORB_BLIT_MEMBERS(BlitIndexedMasked, ORB_COMMA const uint32_t* palette ORB_COMMA const GRect* clip = nullptr,
                 ORB_COMMA palette ORB_COMMA clip)
ORB_BLIT_MEMBERS(BlitIndexedMaskedTranslucent,
                 ORB_COMMA const uint32_t* palette ORB_COMMA int alpha ORB_COMMA const GRect* clip = nullptr,
                 ORB_COMMA palette ORB_COMMA alpha ORB_COMMA clip)
ORB_BLIT_MEMBERS(BlitPalettized, ORB_COMMA const GRect* clip = nullptr, ORB_COMMA clip)
ORB_BLIT_MEMBERS(BlitPalettizedTranslucent, ORB_COMMA int alpha ORB_COMMA const GRect* clip = nullptr,
                 ORB_COMMA alpha ORB_COMMA clip)
ORB_BLIT_MEMBERS(BlitPalettizedKeyed, ORB_COMMA const GRect* clip = nullptr, ORB_COMMA clip)
ORB_BLIT_MEMBERS(BlitPalettizedKeyedTranslucent, ORB_COMMA int alpha ORB_COMMA const GRect* clip = nullptr,
                 ORB_COMMA alpha ORB_COMMA clip)
ORB_BLIT_MEMBERS(BlitPalettizedMasked, ORB_COMMA const GRect* clip = nullptr, ORB_COMMA clip)
ORB_BLIT_MEMBERS(BlitPalettizedMaskedTranslucent, ORB_COMMA int alpha ORB_COMMA const GRect* clip = nullptr,
                 ORB_COMMA alpha ORB_COMMA clip)

// ---------------------------------------------------------------------------
// Sub-pixel families: the image is placed between whole pixels by the
// fractions fx, fy (1/256 pixel, 0 to 256; values outside are clamped). Each
// destination pixel mixes the source pixels (s, t), (s + 1, t), (s, t + 1),
// (s + 1, t + 1) of the image as mirrored with the weights fx * fy,
// (256 - fx) * fy, fx * (256 - fy), (256 - fx) * (256 - fy), summed >> 16:
// h is the interpolated plane value, C the interpolated colour. The region
// is W - 1 by H - 1 pixels starting at (x, y).
//   BlitMaskedSubpixel             h = 255 skip; h = 0 D := S(s, t); else D := C + ((D - C) * h >> 8)
//   BlitMaskedTranslucentSubpixel  h = 255 skip; else D := D + ((C - D) * (255 - h) * a >> 16)
//   BlitShadowSubpixel             h = 255 skip; else D := D * h >> 8
//   BlitGlowSubpixel               h = 0 skip;   else D := D + ((255 - D) * h * a >> 16)
void BlitMaskedSubpixel(int mirror, GImage& dst, const GImage& src, int x, int y, int fx, int fy,
                        const GRect* clip);
void BlitMaskedTranslucentSubpixel(int mirror, GImage& dst, const GImage& src, int x, int y, int fx, int fy,
                                   int alpha, const GRect* clip);
void BlitShadowSubpixel(int mirror, GImage& dst, const GImage& src, int x, int y, int fx, int fy,
                        const GRect* clip);
void BlitGlowSubpixel(int mirror, GImage& dst, const GImage& src, int x, int y, int fx, int fy, int alpha,
                      const GRect* clip);

ORB_BLIT_MEMBERS(BlitMaskedSubpixel, ORB_COMMA int fx ORB_COMMA int fy ORB_COMMA const GRect* clip = nullptr,
                 ORB_COMMA fx ORB_COMMA fy ORB_COMMA clip)
ORB_BLIT_MEMBERS(BlitMaskedTranslucentSubpixel,
                 ORB_COMMA int fx ORB_COMMA int fy ORB_COMMA int alpha ORB_COMMA const GRect* clip = nullptr,
                 ORB_COMMA fx ORB_COMMA fy ORB_COMMA alpha ORB_COMMA clip)
ORB_BLIT_MEMBERS(BlitShadowSubpixel, ORB_COMMA int fx ORB_COMMA int fy ORB_COMMA const GRect* clip = nullptr,
                 ORB_COMMA fx ORB_COMMA fy ORB_COMMA clip)
ORB_BLIT_MEMBERS(BlitGlowSubpixel,
                 ORB_COMMA int fx ORB_COMMA int fy ORB_COMMA int alpha ORB_COMMA const GRect* clip = nullptr,
                 ORB_COMMA fx ORB_COMMA fy ORB_COMMA alpha ORB_COMMA clip)

#undef ORB_BLIT_MEMBERS
#undef ORB_COMMA
