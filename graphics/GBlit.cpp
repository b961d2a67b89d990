// The whole-pixel blitter families: what each draw mode reads of its source
// and which pixel rule it applies (GBlitRules.cpp holds the rules).
#include "graphics/GBlit.h"

#include "graphics/GBlitCore.h"

using blit::PixelPlane;
using blit::Rule;

namespace {

// One blit from a 24-bit pixel plane and/or the alpha plane.
void Blit24(int mirror, GImage& dst, const GImage& src, int x, int y, const GRect* clip, PixelPlane pixels,
            bool alphaPlane, Rule rule, int alpha) {
    // SetupRegion fills the region from both images, the position, the mirror value and the clip;
    // when it returns false nothing is drawn and the call simply returns.
    blit::Region r;
    if (!blit::SetupRegion(r, dst, src, x, y, mirror, clip, pixels, alphaPlane)) return;
    // No palette is passed, so the rule reads 24-bit colours straight from the source. Only the
    // low byte of alpha goes on: 300 becomes 44 and 256 becomes 0.
    blit::Draw(r, rule, nullptr, src.ColorKey(), alpha & 0xFF);
}

// One blit from an index plane through the sprite palette.
void BlitIndexed(int mirror, GImage& dst, const GImage& src, int x, int y, const uint32_t* palette,
                 const GRect* clip, Rule rule, int alpha) {
    blit::Region r;
    // A null palette ends the blit before any setup. The alpha plane is always requested here;
    // both callers below use masked rules.
    if (!palette || !blit::SetupRegion(r, dst, src, x, y, mirror, clip, PixelPlane::Index, true)) return;
    blit::Palette colours;
    // Converts the caller's table of 32-bit colours into the form Draw reads for each index.
    blit::SpritePalette(colours, palette);
    blit::Draw(r, rule, &colours, src.ColorKey(), alpha & 0xFF);
}

// One blit from a palettised pixel plane through the image's own palette.
void BlitOwnPalette(int mirror, GImage& dst, const GImage& src, int x, int y, const GRect* clip, bool alphaPlane,
                    Rule rule, int alpha) {
    blit::Region r;
    if (!blit::SetupRegion(r, dst, src, x, y, mirror, clip, PixelPlane::Palettised, alphaPlane)) return;
    blit::Palette colours;
    // The colours come from the source image's own palette, not from the caller.
    blit::OwnPalette(colours, src);
    blit::Draw(r, rule, &colours, src.ColorKey(), alpha & 0xFF);
}

}  // namespace

// Draw modes 0 and 7.
void BlitOpaque(int mirror, GImage& dst, const GImage& src, int x, int y, const GRect* clip) {
    // The opaque mode passes 0 for alpha; its translucent twin passes the caller's value, of which
    // Draw sees only the low byte.
    Blit24(mirror, dst, src, x, y, clip, PixelPlane::Colour24, false, Rule::Copy, 0);
}
void BlitTranslucent(int mirror, GImage& dst, const GImage& src, int x, int y, int alpha, const GRect* clip) {
    Blit24(mirror, dst, src, x, y, clip, PixelPlane::Colour24, false, Rule::Blend, alpha);
}

// Draw modes 1 and 8.
void BlitKeyed(int mirror, GImage& dst, const GImage& src, int x, int y, const GRect* clip) {
    // The source's colour key goes to every rule through Blit24, so the keyed modes need nothing
    // extra here.
    Blit24(mirror, dst, src, x, y, clip, PixelPlane::Colour24, false, Rule::Keyed, 0);
}
void BlitKeyedTranslucent(int mirror, GImage& dst, const GImage& src, int x, int y, int alpha, const GRect* clip) {
    Blit24(mirror, dst, src, x, y, clip, PixelPlane::Colour24, false, Rule::KeyedBlend, alpha);
}

// Draw modes 2 and 3.
void BlitMasked(int mirror, GImage& dst, const GImage& src, int x, int y, const GRect* clip) {
    // The alpha plane is requested as well as the colour plane, so the masked rules get the mask
    // alongside the colours.
    Blit24(mirror, dst, src, x, y, clip, PixelPlane::Colour24, true, Rule::Masked, 0);
}
void BlitMaskedTranslucent(int mirror, GImage& dst, const GImage& src, int x, int y, int alpha,
                           const GRect* clip) {
    Blit24(mirror, dst, src, x, y, clip, PixelPlane::Colour24, true, Rule::MaskedBlend, alpha);
}

// Draw modes 14 and 13: the alpha plane only, on the destination's colours.
void BlitShadow(int mirror, GImage& dst, const GImage& src, int x, int y, const GRect* clip) {
    // PixelPlane::None reads no colour plane from the source, only its alpha plane.
    Blit24(mirror, dst, src, x, y, clip, PixelPlane::None, true, Rule::Shadow, 0);
}
void BlitGlow(int mirror, GImage& dst, const GImage& src, int x, int y, const GRect* clip) {
    Blit24(mirror, dst, src, x, y, clip, PixelPlane::None, true, Rule::Glow, 0);
}

// Draw modes 12 and 10.
void BlitIndexedMasked(int mirror, GImage& dst, const GImage& src, int x, int y, const uint32_t* palette,
                       const GRect* clip) {
    // This goes through BlitIndexed, so a null palette draws nothing at all.
    BlitIndexed(mirror, dst, src, x, y, palette, clip, Rule::Masked, 0);
}
void BlitIndexedMaskedTranslucent(int mirror, GImage& dst, const GImage& src, int x, int y,
                                  const uint32_t* palette, int alpha, const GRect* clip) {
    BlitIndexed(mirror, dst, src, x, y, palette, clip, Rule::MaskedBlend, alpha);
}

// Draw modes 16 to 21.
void BlitPalettized(int mirror, GImage& dst, const GImage& src, int x, int y, const GRect* clip) {
    // The own-palette modes without a mask pass false for the alpha plane; only the last two
    // request it.
    BlitOwnPalette(mirror, dst, src, x, y, clip, false, Rule::Copy, 0);
}
void BlitPalettizedTranslucent(int mirror, GImage& dst, const GImage& src, int x, int y, int alpha,
                               const GRect* clip) {
    BlitOwnPalette(mirror, dst, src, x, y, clip, false, Rule::Blend, alpha);
}
void BlitPalettizedKeyed(int mirror, GImage& dst, const GImage& src, int x, int y, const GRect* clip) {
    BlitOwnPalette(mirror, dst, src, x, y, clip, false, Rule::Keyed, 0);
}
void BlitPalettizedKeyedTranslucent(int mirror, GImage& dst, const GImage& src, int x, int y, int alpha,
                                    const GRect* clip) {
    BlitOwnPalette(mirror, dst, src, x, y, clip, false, Rule::KeyedBlend, alpha);
}
void BlitPalettizedMasked(int mirror, GImage& dst, const GImage& src, int x, int y, const GRect* clip) {
    // Here the alpha plane is read together with the palettised pixels, as in BlitMasked for
    // 24-bit sources.
    BlitOwnPalette(mirror, dst, src, x, y, clip, true, Rule::Masked, 0);
}
void BlitPalettizedMaskedTranslucent(int mirror, GImage& dst, const GImage& src, int x, int y, int alpha,
                                     const GRect* clip) {
    // As with every translucent mode, alpha is masked to its low byte before Draw.
    BlitOwnPalette(mirror, dst, src, x, y, clip, true, Rule::MaskedBlend, alpha);
}
