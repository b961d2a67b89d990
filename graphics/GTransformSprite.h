#pragma once
// A sprite that draws its bitmap turned, scaled and faded. It paints itself
// (draw mode 15): Tick computes the transform and the bounds, Draw blits.
//
// The transform is a scale per axis followed by a turn about the bitmap's
// centre; a positive angle turns counter-clockwise on the screen. Only the
// whole-degree part of the angle takes effect.
//
// Cached (the default): whenever the bitmap, the palette, the angle or a
// factor changes, Tick renders the transformed bitmap once, bilinearly, into
// a private square image; Draw blits that cache. Direct: with useCache off,
// Draw samples the bitmap through the inverse transform pixel by pixel and
// blends or adds the result into the target.
#include <cstdint>

#include "core/GRect.h"
#include "core/GVector.h"
#include "graphics/GSprite.h"

namespace blit {
struct Kernels;
}
namespace transformkernels {
struct Source;
}

// The transform last computed.
struct GTransformParams {
    // Smallest integer rectangle holding the transformed bitmap, in the
    // bitmap's own coordinates; right and bottom lie one past the last
    // covered coordinate.
    GRect box;
    GVector centre;  // turning centre
    float angle = 0.0f;
    float scale = 1.0f, scaleX = 1.0f, scaleY = 1.0f;
    float invScaleX = 1.0f, invScaleY = 1.0f;  // 1 / (scale * scaleX), 1 / (scale * scaleY)
    int32_t inverseAngle = 360;                // 360 minus the whole-degree angle
    // 16.16 source steps: per destination column x += cosInvX, y += sinInvY;
    // per destination row x -= sinInvX, y += cosInvY.
    int32_t cosInvX = 65536, cosInvY = 65536, sinInvX = 0, sinInvY = 0;

    int BoxWidth() const { return box.right - box.left; }
    int BoxHeight() const { return box.bottom - box.top; }
};

// Turns v by a whole-degree angle a after scaling its axes by kx and ky:
// x' = kx x cos a + ky y sin a, y' = -kx x sin a + ky y cos a; a = 0 leaves v.
void RotateScale(GVector& v, int a, float kx, float ky);

// Fills the record; 0 when a factor is at most 0.01 (the record then keeps
// its box and steps). centre none: the bitmap's centre.
int ComputeTransform(GTransformParams& t, int width, int height, float angle, float scale, float scaleX,
                     float scaleY, const GVector* centre);

// Shortcuts: all factors 1; angle 0; angle 0 with the factors that take the
// size to newWidth x newHeight.
int ComputeRotation(GTransformParams& t, int width, int height, float angle, const GVector* centre);
int ComputeScaling(GTransformParams& t, int width, int height, float scale, float scaleX, float scaleY,
                   const GVector* centre);
int ComputeScalingToSize(GTransformParams& t, int width, int height, int newWidth, int newHeight);

// Render the transformed source into the destination's top-left box-sized
// area, bilinearly; false, writing nothing, when a plane they need is
// missing on either image. The bilinear kernels, like the direct drawing,
// have a plain per-pixel reference form and a fast form that samples whole
// runs of a row; the blitters' level (GBlitLevel) chooses between them and
// both give the same bytes.
bool RotateToImage(GImage& dst, const GImage& src, const GTransformParams& t);
bool RotateColourAlphaToImage(GImage& dst, const GImage& src, const GTransformParams& t);
bool RotateColourToImage(GImage& dst, const GImage& src, const GTransformParams& t);
bool RotateAlphaToImage(GImage& dst, const GImage& src, const GTransformParams& t);
// The same three with the centre added in 16.16; the colour-and-alpha one
// samples with the spinning sprite's cubic over the 4 x 4 block from the
// integer position on.
bool RotateColourAlphaToImageCentred(GImage& dst, const GImage& src, const GTransformParams& t);
bool RotateColourToImageCentred(GImage& dst, const GImage& src, const GTransformParams& t);
bool RotateAlphaToImageCentred(GImage& dst, const GImage& src, const GTransformParams& t);
// 8-bit indices through a palette of 256 entries 0x00RRGGBB, with the alpha
// plane; writes colour and alpha.
bool RotateIndexedToImage(GImage& dst, const GImage& src, const uint32_t* palette, const GTransformParams& t);

// MaskedBlend's argument order and clipping with an additive rule: m = 255
// skips; otherwise with b = (255 - m) * a, D := min(255, D + (S * b >> 16)).
void BlitAdditiveMasked(GImage& dst, const GImage& src, int x, int y, int alpha, const GRect* clip);

// The unturned drawing at unit scale: the sprite's bitmap at the top-left of
// its bounds through the masked translucent family of its mirror mode
// (sub-pixel when set), clipped to isect within the bitmap.
void DrawBitmapUnturned(const GSprite& sprite, GImage& target, const GImage& bitmap, GRect isect);

// What the self-drawing sprites (this one and the spinning sprite) share:
// - the constructor's defaults: draw mode 15, alpha 255 and the previous
//   frame -1, so that the first render draws the sprite;
void InitSelfDrawnSprite(GSprite& sprite);
// - the frame's bitmap, none when the store is unset or the slot empty;
const GImage* FrameBitmap(const GSprite& sprite, const GSpriteBitmaps* store);
// - a square cache image of the format, black and (where it has plane
//   values) clear, since the sub-pixel blit reads one column and row past
//   what is rendered; none when it cannot be made;
GImage* CreateClearCache(int side, uint8_t format);
// - what a Draw paints: the clip (none: the whole target) limited to the
//   target and intersected with the bounds; false when nothing is left.
bool SelfDrawnArea(const GSprite& sprite, const GImage& target, const GRect* clip, GRect& isect);
// - the bounds of a box w by h pixels with its top-left at (left, top): the
//   box less its last column and row, never less than one pixel.
void PlaceSelfDrawnBounds(GSprite& sprite, int left, int top, int w, int h);

class GTransformSprite : public GSprite {
public:
    GTransformSprite();
    ~GTransformSprite() override;

    void Tick() override;
    void Draw(GImage* target, const GRect* clip) override;

    // Places the bounds from the box size and the hot spot (0, 1 or 2).
    void UpdateBounds();
    // The direct drawing, clipped to clip (none: the whole target).
    void DrawRotatedBlended(GImage& target, const GImage& bitmap, const GRect* clip);
    void DrawRotatedAdditive(GImage& target, const GImage& bitmap, const GRect* clip);

    int32_t useCache = 1;
    int32_t additive = 0;
    float angle = 0.0f;  // degrees; Tick brings it into [0, 360)
    float scale = 1.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    int32_t pivotX = 0;  // turning centre's offset from the bitmap's centre; direct drawing only
    int32_t pivotY = 0;
    GTransformParams transform;
    float cachedAngle = -1.0f;
    float cachedScale = 1.0f;
    float cachedScaleX = 1.0f;
    float cachedScaleY = 1.0f;
    int32_t prevPivotX = 0;
    int32_t prevPivotY = 0;
    float cacheCapacity = 1.0f;  // the scale the cache's size allows
    int32_t cacheFormat = 6;
    GImage* cache = nullptr;               // owned
    const GSpriteBitmaps* store = nullptr;  // not owned; set before the first Tick

private:
    // The frame's bitmap, or none when the store is unset, the slot empty or
    // the format one this sprite cannot read (the palettised 16 to 21).
    const GImage* Bitmap() const;
    void DeleteCache();
    // Makes a cache big enough for the bitmap at the current factors; false
    // when none could be made.
    bool MakeCache(const GImage& bitmap);
    void DrawRotated(GImage& target, const GImage& bitmap, const GRect* clip, bool add);
    // The direct drawing's fast form: rows of cols pixels from origin, the
    // first standing for the point (px, py) less the pivot.
    void DrawRotatedFast(const blit::Kernels& k, uint8_t* origin, int stride, const transformkernels::Source& src,
                         int px, int py, int cols, int rows, bool add);
};
