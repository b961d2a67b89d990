#pragma once
// A sprite that spins its bitmap by whole degrees and scales it by 8.8
// factors (256 = 1.0), in integer arithmetic throughout. Like the
// rotate-and-scale sprite it paints itself (draw mode 15), cached or
// directly; its bounds are always centred on its position.
#include <cstdint>

#include "core/GRect.h"
#include "graphics/GSprite.h"

class GSpinSprite : public GSprite {
public:
    GSpinSprite();
    ~GSpinSprite() override;

    void Tick() override;
    void Draw(GImage* target, const GRect* clip) override;

    int32_t additive = 0;
    int32_t useCache = 0;
    int32_t smooth = 0;  // render the cache with the cubic filter
    int32_t angle = 0;   // degrees, brought into 0..359
    int32_t scale = 256, scaleX = 256, scaleY = 256;
    int32_t centreX = 0, centreY = 0;  // half the bitmap's size
    int32_t cachedAngle = -1;
    int32_t cachedScale = 256, cachedScaleX = 0, cachedScaleY = 0;
    int32_t prevCentreX = 0, prevCentreY = 0;
    int32_t prevSmooth = 0;
    GRect box;  // the turned bitmap, relative to the bitmap's origin
    int32_t cacheCapacity = 256;
    int32_t inverseScale = 1;
    // 16.16: cos c / (kx), cos c / (ky), sin c / (kx), sin c / (ky) and
    // cos c kx, cos c ky, sin c kx, sin c ky, with c = 360 - angle and
    // k the axis factor times the scale.
    int32_t inverse[4] = {1, 1, 1, 1};
    int32_t forward[4] = {256, 256, 256, 256};
    GRect clipCopy;
    GImage* cache = nullptr;                // owned, format 2
    const GSpriteBitmaps* store = nullptr;  // not owned

private:
    const GImage* Bitmap() const;
    // False (and nothing changed) for a factor of 0 or less.
    bool ComputeSteps();
    void PlaceBounds(const GImage& bitmap);
    void DeleteCache();
    void RenderCache(const GImage& bitmap);
    void DrawDirect(GImage& target, const GImage& bitmap, const GRect& clip);
};
