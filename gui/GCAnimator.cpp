/*
 * Implements the animator base's geometry (reading the corners of bounds and region, moving both
 * rectangles to a position or centring them) and picks a sprite's alpha draw mode, resolving mode
 * 6 through the image the sprite shows.
 */
#include "gui/GCAnimator.h"

#include "core/GImage.h"
#include "graphics/GSprite.h"

void GCAnimator::GetBoundsCorners(GPoint& topLeft, GPoint& bottomRight) const {
    topLeft = GPoint(m_bounds.left, m_bounds.top);
    bottomRight = GPoint(m_bounds.right, m_bounds.bottom);
}

void GCAnimator::GetRegionCorners(GPoint& topLeft, GPoint& bottomRight) const {
    topLeft = GPoint(m_region.left, m_region.top);
    bottomRight = GPoint(m_region.right, m_region.bottom);
}

namespace {
// Offsetting by the distance to (x, y) moves the rectangle and keeps its size.
void MoveTo(GRect& r, int16_t x, int16_t y) { r.Offset(int16_t(x - r.left), int16_t(y - r.top)); }
}  // namespace

void GCAnimator::SetPos(int16_t x, int16_t y) {
    m_x = x;
    m_y = y;
    MoveTo(m_bounds, x, y);
    MoveTo(m_region, x, y);
}

void GCAnimator::SetCenter(int16_t x, int16_t y) {
    // Edges are inclusive: bounds 10..29 by 0..10 give 20 by 11, so SetCenter(100, 50) places the
    // top-left at (90, 45).
    const int width = m_bounds.right - m_bounds.left + 1;
    const int height = m_bounds.bottom - m_bounds.top + 1;
    SetPos(int16_t(x - width / 2), int16_t(y - height / 2));
}

GPoint GCAnimator::GetPos() const { return GPoint(m_x, m_y); }

void SetSpriteAlphaDrawMode(GSprite* sprite, const GSpriteBitmaps* store) {
    if (!sprite) return;
    if (sprite->drawMode != GSprite::kDrawImageFormat) {
        sprite->drawMode = uint8_t(SpriteAlphaDrawMode(sprite->drawMode));
        return;
    }
    if (!store) return;
    // Only mode 6 looks up the bitmap; a missing store or image leaves the draw mode unchanged.
    const GImage* image = store->GetBitmap(sprite->BitmapIndex());
    if (!image) return;
    const int mode = SpriteAlphaDrawMode(image->Format());
    if (mode != image->Format()) sprite->drawMode = uint8_t(mode);  // formats outside the table keep 6
}
