/*
 * Turns and scales the sprite's bitmap in 16.16 fixed point, either into an owned cache or
 * straight onto the target. Tick brings the angle into 0..359, notices changes of frame, filter,
 * factors and position, and only then recomputes the steps, the box and the centred bounds, and
 * rebuilds the cache when asked. The order matters: ComputeSteps fills the forward steps that
 * PlaceBounds reads, and PlaceBounds sets the box and centre that RenderCache and DrawDirect read.
 * Draw uses the cache when there is one, samples directly when turned or scaled, and otherwise
 * draws the bitmap unturned.
 */
#include "graphics/GSpinSprite.h"

#include "core/GImage.h"
#include "core/GTrig.h"
#include "graphics/GBlit.h"
#include "graphics/GTransformSprite.h"
#include "graphics/GTransformSpriteKernels.h"

using namespace transformkernels;

GSpinSprite::GSpinSprite() { InitSelfDrawnSprite(*this); }

GSpinSprite::~GSpinSprite() { DeleteCache(); }

const GImage* GSpinSprite::Bitmap() const {
    const GImage* bitmap = FrameBitmap(*this, store);
    // Null unless the frame's image has colour pixels, an alpha plane and a colour-holding format;
    // every caller treats null as nothing to do.
    return bitmap && bitmap->Pixels() && bitmap->Alpha() && HoldsColour(bitmap->Format()) ? bitmap : nullptr;
}

void GSpinSprite::DeleteCache() {
    delete cache;
    cache = nullptr;
}

bool GSpinSprite::ComputeSteps() {
    // The check comes before any write, so a zero factor leaves the old steps in place.
    if (scale <= 0 || scaleX <= 0 || scaleY <= 0) return false;
    // Tick keeps the angle in 0..359, so c lies in 1..360.
    const int c = 360 - angle;
    const int64_t cosine = CosDegreesFixed(c), sine = SinDegreesFixed(c);
    // For example, scale 256 gives 256 and scale 512 gives 128.
    inverseScale = 65536 / scale;
    const auto inv = [&](int64_t table, int axis) { return int32_t((table * 256 / axis) * inverseScale >> 8); };
    const auto fwd = [&](int64_t table, int axis) { return int32_t((table * axis >> 8) * scale >> 8); };
    // At unit factors (scale, scaleX and scaleY all 256) each inverse and forward step equals the
    // table value, since the divisions by 256 and the shifts by 8 cancel.
    inverse[0] = inv(cosine, scaleX);
    inverse[1] = inv(cosine, scaleY);
    inverse[2] = inv(sine, scaleX);
    inverse[3] = inv(sine, scaleY);
    forward[0] = fwd(cosine, scaleX);
    forward[1] = fwd(cosine, scaleY);
    forward[2] = fwd(sine, scaleX);
    forward[3] = fwd(sine, scaleY);
    return true;
}

void GSpinSprite::PlaceBounds(const GImage& bitmap) {
    const int w = bitmap.Width(), h = bitmap.Height();
    centreX = w / 2;
    centreY = h / 2;
    if (angle != 0) {
        // Corner offsets from the centre; turning them with the forward steps and adding the
        // centre back in 16.16 gives the turned corners.
        const int corners[4][2] = {{-centreX, -centreY}, {w - centreX, -centreY}, {-centreX, h - centreY},
                                   {w - centreX, h - centreY}};
        int64_t minX = 0, minY = 0, maxX = 0, maxY = 0;
        for (int n = 0; n < 4; ++n) {
            const int64_t px = int64_t(corners[n][0]) * forward[0] + int64_t(corners[n][1]) * forward[3] +
                               (int64_t(centreX) << 16);
            const int64_t py = -int64_t(corners[n][0]) * forward[2] + int64_t(corners[n][1]) * forward[1] +
                               (int64_t(centreY) << 16);
            if (n == 0 || px < minX) minX = px;
            if (n == 0 || py < minY) minY = py;
            if (n == 0 || px > maxX) maxX = px;
            if (n == 0 || py > maxY) maxY = py;
        }
        // Right and bottom are one past the largest corner, so partly covered pixels stay inside.
        box.Set(int(minX >> 16), int(minY >> 16), int(maxX >> 16) + 1, int(maxY >> 16) + 1);
    } else {
        // Half extents of the scaled bitmap: for w = 100 and unit factors, (100 * 256 >> 8) * 256
        // >> 9 = 50, so the box is 0..100.
        const int hx = (w * scaleX >> 8) * scale >> 9, hy = (h * scaleY >> 8) * scale >> 9;
        box.Set(centreX - hx, centreY - hy, centreX + hx, centreY + hy);
    }
    const int bw = box.right - box.left, bh = box.bottom - box.top;
    // Bounds are centred on the integer position, whatever the hot spot.
    PlaceSelfDrawnBounds(*this, ToInt(x) - bw / 2, ToInt(y) - bh / 2, bw, bh);
}

void GSpinSprite::Tick() {
    // A sprite that was not shown and is not shown now has nothing to update.
    if (!visible && !prevVisible) return;
    angle %= 360;
    // The C++ remainder keeps the sign, so -90 becomes -90 and then 270.
    if (angle < 0) angle += 360;
    const bool newBitmap = GFixed::NotEqual(frame, prevFrame) || smooth != prevSmooth;
    const bool newSteps = angle != cachedAngle || scale != cachedScale || scaleX != cachedScaleX || scaleY != cachedScaleY;
    const bool moved = GFixed::NotEqual(x, prevX) || GFixed::NotEqual(y, prevY);
    // The bitmap is looked up only when something that affects drawing changed.
    const GImage* bitmap = newBitmap || newSteps || moved ? Bitmap() : nullptr;
    if (bitmap) {
        bool render = false;
        if (newBitmap) {
            DeleteCache();
            render = true;
        }
        if ((newSteps || render) && ComputeSteps()) {
            render = true;
            prevFrame = GFixed::FromRaw(-256);  // the renderer redraws old and new bounds
        }
        PlaceBounds(*bitmap);
        if (useCache) {
            const int bw = box.right - box.left, bh = box.bottom - box.top;
            // A larger scale or box than the cache was made for needs a new, bigger cache.
            if (cache && (scale > cacheCapacity || bw > cache->Width() || bh > cache->Height())) DeleteCache();
            if (!cache) {
                cacheCapacity = scale > 256 ? scale : 256;
                const int w = bitmap->Width(), h = bitmap->Height();
                // The bitmap's diagonal scaled by the capacity covers any turn: w = 30 and h = 40
                // give (50 + 1) * 256 >> 8, plus 1, = 52.
                int side = int((int64_t(IntSqrt(uint32_t(w * w + h * h))) + 1) * cacheCapacity >> 8) + 1;
                // The box must fit, whatever the axis factors.
                if (side < bw) side = bw;
                if (side < bh) side = bh;
                cache = CreateClearCache(side, 2);
                if (cache) render = true;
            }
            // A fresh cache is always rendered, even when nothing else changed, because it starts
            // clear.
            if (cache && render) RenderCache(*bitmap);
        }
    }
    // These are recorded even when no bitmap was found, so the next Tick compares against them.
    prevCentreX = centreX;
    prevCentreY = centreY;
    prevSmooth = smooth;
    cachedAngle = angle;
    cachedScale = scale;
    cachedScaleX = scaleX;
    cachedScaleY = scaleY;
}

void GSpinSprite::RenderCache(const GImage& bitmap) {
    const Source src(bitmap);
    const int cols = box.right - box.left, rows = box.bottom - box.top;
    // The box's top-left, relative to the centre, is mapped back through the inverse steps to its
    // source position.
    const int dx = box.left - centreX, dy = box.top - centreY;
    const int32_t X0 = int32_t(int64_t(dx) * inverse[0] - int64_t(dy) * inverse[2]);
    const int32_t Y0 = int32_t(int64_t(dx) * inverse[3] + int64_t(dy) * inverse[1]);
    uint8_t* colour = cache->Pixels();
    uint8_t* alphaOut = cache->Alpha();
    // Colour rows advance by the stride, alpha rows by the cache width.
    const int stride = cache->Stride(), cw = cache->Width();
    const bool cubic = smooth != 0;
    Walk(X0, Y0, Steps{inverse[0], inverse[3], -inverse[2], inverse[1]}, cols, rows,
         [&](int j, int i, int32_t X, int32_t Y) {
             uint8_t* c = colour + i * stride + 3 * j;
             uint8_t* a = alphaOut + i * cw + j;
             const int sx = (X >> 16) + centreX, sy = (Y >> 16) + centreY;
             const int fx = (X >> 8) & 255, fy = (Y >> 8) & 255;
             // The cubic reads the 4 x 4 block from the integer position on.
             const int margin = cubic ? 3 : 1;
             // Samples whose filter block would leave the source are written black with alpha 255.
             if (sx < 0 || sy < 0 || sx >= src.w - margin || sy >= src.h - margin) {
                 c[0] = c[1] = c[2] = 0;
                 *a = 255;
                 return;
             }
             if (!cubic) {
                 SampleColour(src, sx, sy, fx, fy, c);
                 *a = uint8_t(SampleAlpha(src, sx, sy, fx, fy));
                 return;
             }
             for (int k = 0; k < 3; ++k) {
                 c[k] = SpinBicubic([&](int u, int v) { return int(src.colour[(sy + v) * src.stride + 3 * (sx + u) + k]); },
                                    fx, fy);
             }
             *a = SpinBicubic([&](int u, int v) { return int(src.alpha[(sy + v) * src.w + sx + u]); }, fx, fy);
         });
}

void GSpinSprite::Draw(GImage* target, const GRect* clip) {
    const GImage* bitmap = Bitmap();
    GRect isect;
    if (!target || !bitmap || !SelfDrawnArea(*this, *target, clip, isect)) return;
    // The low 8 bits of the 24.8 position are the sub-pixel fractions.
    const int fx = x.Raw() & 255, fy = y.Raw() & 255;
    if (useCache && cache) {
        if (subPixel) {
            BlitMaskedTranslucentSubpixel(0, *target, *cache, bounds.left, bounds.top, fx, fy, alpha, &isect);
        } else if (additive) {
            BlitAdditiveMasked(*target, *cache, bounds.left, bounds.top, alpha, &isect);
        } else {
            BlitMaskedTranslucent(0, *target, *cache, bounds.left, bounds.top, alpha, &isect);
        }
        return;
    }
    // Unturned, unscaled sprites without a cache take the plain path.
    if (angle != 0 || scale != 256) {
        DrawDirect(*target, *bitmap, isect);
        return;
    }
    DrawBitmapUnturned(*this, *target, *bitmap, isect);
}

void GSpinSprite::DrawDirect(GImage& target, const GImage& bitmap, const GRect& clip) {
    clipCopy = clip;
    // The blended drawing covers the box less two columns and rows.
    const int less = additive ? 0 : 2;
    DirectArea area{bounds.left, bounds.top, box.left, box.top, box.right - box.left - less, box.bottom - box.top - less};
    if (!area.Clip(clip)) return;
    const Source src(bitmap);
    // Same inverse mapping as RenderCache, started from the clipped area's first box pixel.
    const int rx = area.bx - centreX, ry = area.by - centreY;
    const int32_t X0 = int32_t(int64_t(rx) * inverse[0] - int64_t(ry) * inverse[2]);
    const int32_t Y0 = int32_t(int64_t(rx) * inverse[3] + int64_t(ry) * inverse[1]);
    uint8_t* origin = target.Pixels() + area.dy * target.Stride() + 3 * area.dx;
    const int stride = target.Stride(), spriteAlpha = alpha;
    const bool add = additive != 0;
    Walk(X0, Y0, Steps{inverse[0], inverse[3], -inverse[2], inverse[1]}, area.cols, area.rows,
         [&](int j, int i, int32_t X, int32_t Y) {
             DrawSample(src, (X >> 16) + centreX, (Y >> 16) + centreY, (X >> 8) & 255, (Y >> 8) & 255, spriteAlpha,
                        add, origin + i * stride + 3 * j);
         });
}
