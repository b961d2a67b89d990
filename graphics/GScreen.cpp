/*
 * Composites a list of sprites onto a target image and tracks what each frame update must redraw.
 * Update compares every sprite from index first on with the prev* state it had when last drawn. It
 * feeds the old and new bounds of changed sprites, the bounds of removed sprites and an optional
 * seed rectangle into the dirty list with AddMerged. It then fills the dirty area with the
 * background colour when backgroundMode is 1 and draws the sprites in list order, so later ones
 * land on top. The target is the application's back buffer unless SetTarget names another image;
 * RedrawAll and RenderInto redraw without touching the tracked state.
 */
#include "graphics/GScreen.h"

#include <new>

#include "core/GDibImage.h"
#include "core/GImage.h"
#include "core/GWinApplication.h"
#include "graphics/GBlit.h"
#include "graphics/GFill.h"
#include "graphics/GSprite.h"

// m_removed collects the last drawn bounds of sprites removed between updates; Update moves them
// into the dirty list.
GScreen::GScreen() : m_removed(kRemovedCapacity) {}

GScreen* GScreen::Create(GWinApplication* application, GSpriteBitmaps* bitmaps, GClipArray* sprites,
                        GRectArray* dirty) {
    GScreen* screen = new (std::nothrow) GScreen();
    if (screen) screen->Attach(application, bitmaps, sprites, dirty);
    return screen;
}

int GScreen::Attach(GWinApplication* application, GSpriteBitmaps* bitmaps, GClipArray* sprites, GRectArray* dirty) {
    m_application = application;
    m_bitmaps = bitmaps;
    m_sprites = sprites;
    m_dirty = dirty;
    SetTarget(nullptr);
    // The target falls back to the back buffer; the result is whatever Init returns.
    return Init();
}

int GScreen::Tick() {
    for (int i = 0; i < m_sprites->Count(); ++i) (*m_sprites->At(i))->Tick();
    return 1;
}

// True when the sprite list accepted the sprite.
bool GScreen::AddSprite(GSprite* sprite) { return m_sprites->Add(sprite) >= 0; }

void GScreen::RemoveSprite(GSprite* sprite) {
    const int index = m_sprites->IndexOf(sprite);
    if (index < 0) return;
    // Its pixels stay on the target until something draws over them.
    if (sprite->prevVisible && m_removed.AddMerged(sprite->prevBounds) < 0) {
        GRect::Union(*m_removed.At(0), *m_removed.At(0), sprite->prevBounds);
    }
    m_sprites->RemoveRange(index, 1);
}

GImage* GScreen::Bitmap(const GSprite& s) const {
    return m_bitmaps ? m_bitmaps->GetBitmap(s.BitmapIndex()) : nullptr;
}

void GScreen::PlaceSprite(const GSprite& s, const GImage& image, GRect& out) {
    // Example, kHotCentre, a 10 x 10 image at x 50: left is 45 and right 54, bounds being
    // inclusive. As a sub-pixel sprite, left is 46 and right 53, or 54 when x has a fraction.
    const int x = ToInt(s.x), y = ToInt(s.y);
    const int w = image.Width(), h = image.Height();
    // A sub-pixel image keeps its outermost ring transparent: its bounds
    // leave the ring out.
    const int in = s.subPixel ? 1 : 0;
    int left = out.left, top = out.top;
    switch (s.hotSpot) {
        case GSprite::kHotTopLeft: left = x + in; top = y + in; break;
        case GSprite::kHotCentre: left = x - w / 2 + in; top = y - h / 2 + in; break;
        case GSprite::kHotTopRight: left = x - w + 1 + in; top = y + in; break;
        case GSprite::kHotBottomLeft: left = x + 2 * in; top = y - h + 1 + in; break;
        case GSprite::kHotBottomRight: left = x - w + 1 + in; top = y - h + 1 + in; break;
        case GSprite::kHotBottomCentre: left = x - w / 2 + in; top = y - h + 1 + in; break;
        // An unknown hot spot keeps the corner that out already had.
        default: break;
    }
    if (s.subPixel) {
        out.Set(left, top, left + w - 3 + (GFixed::Fraction(s.x) ? 1 : 0), top + h - 3 + (GFixed::Fraction(s.y) ? 1 : 0));
    } else {
        out.Set(left, top, left + w - 1, top + h - 1);
    }
}

void GScreen::AddDirty(const GRect& r) { m_dirty->AddMerged(r); }

void GScreen::TrackSprite(GSprite& s, bool older) {
    // In the older update, line sprites use their own test, which compares bounds instead of
    // positions.
    if (older && s.drawMode == GSprite::kDrawLine) {
        TrackLineSprite(s);
        return;
    }
    const bool self = s.drawMode == GSprite::kDrawSelf && !older;
    // Whole-pixel sprites compare only integer positions, so a move within a pixel counts as no
    // change. Mirror and palette count only for whole-pixel sprites outside the older update, and
    // the palette only in modes 10 and 12, which draw through it.
    const bool same =
        s.visible == s.prevVisible && ToInt(s.frame) == ToInt(s.prevFrame) && s.alpha == s.prevAlpha &&
        (s.subPixel ? !GFixed::NotEqual(s.x, s.prevX) && !GFixed::NotEqual(s.y, s.prevY)
                    : ToInt(s.x) == ToInt(s.prevX) && ToInt(s.y) == ToInt(s.prevY) &&
                          (older || (s.mirror == s.prevMirror &&
                                     ((s.drawMode != 10 && s.drawMode != 12) || s.palette == s.prevPalette))));
    if (same) {
        s.changed = GSprite::kUnchanged;
        return;
    }
    // A vanished sprite dirties only where it was.
    if (!s.visible) {
        AddDirty(s.prevBounds);
        s.changed = GSprite::kVanished;
        return;
    }
    // A sprite that paints itself keeps its own bounds; a frame naming no
    // image keeps the bounds it had.
    if (!self) {
        if (const GImage* image = Bitmap(s)) PlaceSprite(s, *image, s.bounds);
    }
    AddDirty(s.bounds);
    if (s.prevVisible) {
        AddDirty(s.prevBounds);
        s.changed = GSprite::kMoved;
    } else {
        if (self && !s.subPixel) AddDirty(s.prevBounds);
        s.changed = GSprite::kAppeared;
    }
}

void GScreen::TrackLineSprite(GSprite& s) {
    // Unchanged also needs equal bounds, so any change of bounds counts as a move.
    if (s.visible == s.prevVisible && ToInt(s.frame) == ToInt(s.prevFrame) && !s.bounds.NotEqual(s.prevBounds) &&
        s.alpha == s.prevAlpha) {
        s.changed = GSprite::kUnchanged;
    } else if (s.visible && !s.prevVisible) {
        AddDirty(s.bounds);
        s.changed = GSprite::kAppeared;
    } else if (!s.visible) {
        AddDirty(s.prevBounds);
        s.changed = GSprite::kVanished;
    } else {
        AddDirty(s.bounds);
        AddDirty(s.prevBounds);
        s.changed = GSprite::kMoved;
    }
}

int GScreen::RenderFrame(GRect& rect, int seed, int16_t first) { return Update(rect, seed, first, false); }

int GScreen::RenderFrameLines(GRect& rect, int seed, int16_t first) { return Update(rect, seed, first, true); }

// rect is the seed when seed is nonzero. On a return of 1 it receives the redrawn area clipped to
// the target; 0 means nothing needs presenting.
int GScreen::Update(GRect& rect, int seed, int first, bool older) {
    m_dirty->Clear();
    // Added first with a plain Add; later AddMerged calls still absorb it wherever they overlap
    // it.
    if (seed) m_dirty->Add(rect);
    for (int i = 0; i < m_removed.Count(); ++i) AddDirty(*m_removed.At(i));
    m_removed.Clear();

    const int count = m_sprites->Count();
    for (int i = first; i < count; ++i) {
        GSprite& s = **m_sprites->At(i);
        if (!s.visible && !s.prevVisible) {
            s.changed = GSprite::kUnchanged;
        } else {
            TrackSprite(s, older);
        }
    }
    // Nothing changed, so the target is neither locked nor drawn.
    if (m_dirty->Count() == 0) return 0;

    LockTarget();
    if (backgroundMode == 1) {
        // Only with backgroundMode 1 is the dirty area cleared before sprites draw over it.
        for (int i = 0; i < m_dirty->Count(); ++i) FillRect(*m_target, backgroundColour, *m_dirty->At(i));
    }
    for (int i = first; i < count; ++i) {
        GSprite& s = **m_sprites->At(i);
        if (!s.visible && !s.prevVisible) continue;
        if (older && s.drawMode == GSprite::kDrawLine) {
            DrawLineSprite(s);
        } else {
            DrawSprite(s, older);
        }
        // prev* is copied only for changed sprites, so a whole-pixel sprite's sub-pixel drift is
        // measured from where it was last drawn, until it crosses a pixel.
        if (s.changed != GSprite::kUnchanged) {
            s.prevAlpha = s.alpha;
            s.prevFrame = s.frame;
            s.prevVisible = s.visible;
            s.prevX = s.x;
            s.prevY = s.y;
            s.prevBounds = s.bounds;
            // The older update leaves palette and mirror as they were.
            if (!older) {
                s.prevPalette = s.palette;
                s.prevMirror = s.mirror;
            }
        }
    }
    UnlockTarget();

    // The dirty rectangles may reach past the target; what is presented
    // may not.
    GRect all = *m_dirty->At(0);
    // Count is above 0 here, so At(0) exists.
    for (int i = 1; i < m_dirty->Count(); ++i) GRect::Union(all, all, *m_dirty->At(i));
    GRect whole;
    if (!IntersectRects(all, all, m_target->GetRect(whole))) return 0;
    rect = all;
    return 1;
}

void GScreen::DrawSprite(GSprite& s, bool older) {
    // Vanished sprites draw nothing; their old area was only dirtied. Appeared and moved ones draw
    // whole, since their bounds are dirty anyway. Unchanged ones draw once per dirty rectangle
    // they meet, clipped to it, to restore what was painted over.
    switch (s.changed) {
        case GSprite::kVanished: return;
        case GSprite::kAppeared:
        case GSprite::kMoved: DrawPlaced(s, *m_target, s.bounds, nullptr, older); return;
        default:
            for (int i = 0; i < m_dirty->Count(); ++i) {
                GRect clip;
                if (IntersectRects(clip, *m_dirty->At(i), s.bounds)) DrawPlaced(s, *m_target, s.bounds, &clip, older);
            }
            return;
    }
}

void GScreen::DrawLineSprite(GSprite& s) {
    int x1, y1, x2, y2;
    // Hot spots other than 0, 2, 3 and 4 give no ends, so such a line never draws.
    if (!GetLineEnds(s, x1, y1, x2, y2) || s.changed == GSprite::kVanished) return;
    // The line may lie partly outside the target: it is always drawn
    // clipped, to the target at least.
    GRect whole;
    m_target->GetRect(whole);
    if (s.changed != GSprite::kUnchanged) {
        DrawLineClipped(*m_target, x1, y1, x2, y2, s.lineColour, whole);
        return;
    }
    for (int i = 0; i < m_dirty->Count(); ++i) {
        GRect clip;
        // An unchanged line is clipped to each dirty rectangle it meets, within its bounds and the
        // target.
        if (IntersectRects(clip, *m_dirty->At(i), s.bounds) && IntersectRects(clip, clip, whole)) {
            DrawLineClipped(*m_target, x1, y1, x2, y2, s.lineColour, clip);
        }
    }
}

bool GScreen::GetLineEnds(const GSprite& s, int& x1, int& y1, int& x2, int& y2) {
    const GRect& b = s.bounds;
    // The hot spot names the bounds corner where the line starts; the line runs to the opposite
    // corner.
    switch (s.hotSpot) {
        case 0: x1 = b.left, y1 = b.top, x2 = b.right, y2 = b.bottom; return true;
        case 2: x1 = b.right, y1 = b.top, x2 = b.left, y2 = b.bottom; return true;
        case 3: x1 = b.left, y1 = b.bottom, x2 = b.right, y2 = b.top; return true;
        case 4: x1 = b.right, y1 = b.bottom, x2 = b.left, y2 = b.top; return true;
        default: return false;
    }
}

void GScreen::DrawPlaced(GSprite& s, GImage& target, const GRect& bounds, const GRect* clip, bool older) {
    if (s.drawMode == GSprite::kDrawSelf && !older) {
        GRect whole;
        // Without a clip, a self-drawing sprite is clipped to the whole target.
        s.Draw(&target, clip ? clip : &target.GetRect(whole));
        return;
    }
    const GImage* image = Bitmap(s);
    // The older frame update draws every sprite as stored.
    const int m = older ? 0 : s.mirror;
    // Mirror values above 3 draw nothing.
    if (!image || m > 3) return;
    // kDrawImageFormat takes the blit mode from the image's own format.
    const int mode = s.drawMode == GSprite::kDrawImageFormat ? image->Format() : s.drawMode;
    int x = bounds.left, y = bounds.top;
    if (s.subPixel) {
        const int fx = GFixed::Fraction(s.x), fy = GFixed::Fraction(s.y);
        // A fractional position draws through the sub-pixel blitters, which take the fractions;
        // any other mode then draws nothing.
        if (fx || fy) {
            switch (mode) {
                case 2: BlitMaskedSubpixel(m, target, *image, x, y, fx, fy, clip); break;
                case 3: BlitMaskedTranslucentSubpixel(m, target, *image, x, y, fx, fy, s.alpha, clip); break;
                case 13: BlitGlowSubpixel(m, target, *image, x, y, fx, fy, s.alpha, clip); break;
                case 14: BlitShadowSubpixel(m, target, *image, x, y, fx, fy, clip); break;
                default: break;
            }
            return;
        }
        // At whole pixels the image, transparent ring included, goes one
        // pixel up and left of the bounds; only these modes draw.
        if (mode != 2 && mode != 3 && mode != 10 && mode != 12 && mode != 13 && mode != 14) return;
        --x;
        --y;
    }
    switch (mode) {
        case 0: BlitOpaque(m, target, *image, x, y, clip); break;
        case 1: BlitKeyed(m, target, *image, x, y, clip); break;
        case 2: BlitMasked(m, target, *image, x, y, clip); break;
        case 3: BlitMaskedTranslucent(m, target, *image, x, y, s.alpha, clip); break;
        case 7: BlitTranslucent(m, target, *image, x, y, s.alpha, clip); break;
        case 8: BlitKeyedTranslucent(m, target, *image, x, y, s.alpha, clip); break;
        case 10: BlitIndexedMaskedTranslucent(m, target, *image, x, y, s.palette, s.alpha, clip); break;
        case 12: BlitIndexedMasked(m, target, *image, x, y, s.palette, clip); break;
        case 13: BlitGlow(m, target, *image, x, y, clip); break;
        case 14: BlitShadow(m, target, *image, x, y, clip); break;
        case 16: BlitPalettized(m, target, *image, x, y, clip); break;
        case 17: BlitPalettizedTranslucent(m, target, *image, x, y, s.alpha, clip); break;
        case 18: BlitPalettizedKeyed(m, target, *image, x, y, clip); break;
        case 19: BlitPalettizedKeyedTranslucent(m, target, *image, x, y, s.alpha, clip); break;
        case 20: BlitPalettizedMasked(m, target, *image, x, y, clip); break;
        case 21: BlitPalettizedMaskedTranslucent(m, target, *image, x, y, s.alpha, clip); break;
        default: break;  // 4, 5, 6, 9, 11, 15 and above 21 draw nothing
    }
}

void GScreen::RedrawInto(GImage& image, int first, const GRect& area, int dx, int dy) {
    for (int i = first; i < m_sprites->Count(); ++i) {
        GSprite& s = **m_sprites->At(i);
        if (!s.visible) continue;
        // Placed afresh, into a local rectangle: the next frame update must
        // still see every change since the last one.
        GRect placed = s.bounds;
        // A self-drawing sprite draws with area as its clip and is not shifted by dx, dy.
        if (s.drawMode == GSprite::kDrawSelf) {
            s.Draw(&image, &area);
            continue;
        }
        const GImage* bitmap = Bitmap(s);
        if (!bitmap) continue;
        PlaceSprite(s, *bitmap, placed);
        // dx, dy move the placement before it is clipped to area.
        placed.Offset(dx, dy);
        GRect clip;
        if (IntersectRects(clip, placed, area)) DrawPlaced(s, image, placed, &clip, false);
    }
}

void GScreen::RedrawAll(int first, const GRect* clip) {
    GRect area;
    m_target->GetRect(area);
    // Without a clip, the whole target is cleared (when backgroundMode is 1) and redrawn; Clear is
    // passed 0 because the lock is already held.
    if (!clip) {
        LockTarget();
        Clear(0);
        RedrawInto(*m_target, first, area, 0, 0);
        UnlockTarget();
        return;
    }
    // With a clip, nothing at all happens when no sprite sits at or past first.
    if (first >= m_sprites->Count()) return;
    // A clip that misses the target leaves the whole target to redraw.
    IntersectRects(area, area, *clip);
    LockTarget();
    // This fill does not depend on backgroundMode.
    FillRect(*m_target, backgroundColour, area);
    RedrawInto(*m_target, first, area, 0, 0);
    UnlockTarget();
}

// Takes no lock, whatever image is.
void GScreen::RenderInto(GImage* image, int first, const GRect* clip, int dx, int dy) {
    if (!image || first >= m_sprites->Count()) return;
    GRect area;
    image->GetRect(area);
    if (clip) IntersectRects(area, area, *clip);  // missing the image: the whole image
    if (backgroundMode == 1) FillRect(*image, backgroundColour, area);
    RedrawInto(*image, first, area, dx, dy);
}

void GScreen::Clear(int lock) {
    if (backgroundMode != 1) return;
    // lock 0 lets a caller that already holds the lock clear inside it.
    if (lock) LockTarget();
    FillImage(m_target, backgroundColour);
    if (lock) UnlockTarget();
}

void GScreen::SetTarget(GImage* image) {
    GDibImage* backBuffer = m_application ? m_application->GetBackBuffer() : nullptr;
    m_target = image ? image : backBuffer;
    // Only the back buffer is locked; any other target is drawn into directly.
    m_lockable = m_target == backBuffer ? backBuffer : nullptr;
}

void GScreen::LockTarget() {
    if (m_lockable) m_lockable->Lock();
}

void GScreen::UnlockTarget() {
    if (m_lockable) m_lockable->Unlock();
}
