#pragma once
// A sprite: one drawable item of a screen's sprite list. It names an image of
// the bitmap store by its frame and places it on the target with a 24.8
// position and a hot spot; draw mode, mirror mode, sprite alpha and palette
// say how it is drawn. Next to what its owner sets it carries the copy of
// its state at the last frame update and its bounds on the target, which
// the renderer (GScreen) compares to find what changed.
//
// Owners write the fields directly between frame updates. The changed code,
// the previous-state fields and (outside draw modes 11 and 15) the bounds
// belong to the renderer.
#include <cstdint>

#include "core/GFixed.h"
#include "core/GRect.h"

class GImage;

// Where sprites and the renderer find their images: the bitmap store's image
// at an absolute bitmap index, or none for an empty slot.
class GSpriteBitmaps {
public:
    virtual GImage* GetBitmap(int index) const = 0;

protected:
    ~GSpriteBitmaps() = default;
};

// The draw mode that also applies a sprite's own alpha to a bitmap of the
// given format or draw mode; modes without such a form stay as they are.
constexpr int SpriteAlphaDrawMode(int mode) {
    switch (mode) {
        case 0: return 7;
        case 1: return 8;
        case 2: return 3;
        case 12: return 10;
        case 16: return 17;
        case 18: return 19;
        case 20: return 21;
        default: return mode;
    }
}

class GSprite {
public:
    // Where the position lies on the image.
    enum HotSpot : uint8_t {
        kHotTopLeft = 0,
        kHotCentre = 1,
        kHotTopRight = 2,
        kHotBottomLeft = 3,
        kHotBottomRight = 4,
        kHotBottomCentre = 7,
    };
    // Draw modes that are not simply a blitter family's number.
    enum : uint8_t {
        kDrawImageFormat = 6,  // use the image's own format code
        kDrawLine = 11,        // line between two corners of the bounds
        kDrawSelf = 15,        // the sprite's own Draw paints it
    };
    enum ChangedCode : uint8_t { kUnchanged = 0, kVanished = 1, kAppeared = 2, kMoved = 3 };

    GSprite() = default;
    virtual ~GSprite() = default;
    GSprite(const GSprite&) = delete;
    GSprite& operator=(const GSprite&) = delete;

    virtual void SetFlag(uint8_t value) { flag = value; }
    // Per-frame hook, called by GScreen::Tick.
    virtual void Tick() {}
    // Paints the sprite into the target, limited to the clip; called by the
    // renderer for draw mode 15 only.
    virtual void Draw(GImage* target, const GRect* clip) {
        (void)target;
        (void)clip;
    }

    // For a line sprite (draw mode 11) whose bounds hold its first end in
    // (left, top) and its second in (right, bottom): orders the edges and
    // records in the hot spot which corner each end took, 0 when none moved,
    // 2 when left and right were exchanged, 3 when top and bottom were, 4
    // when both were.
    void NormalizeLine() {
        const bool h = bounds.left > bounds.right, v = bounds.top > bounds.bottom;
        if (h) bounds.Set(bounds.right, bounds.top, bounds.left, bounds.bottom);
        if (v) bounds.Set(bounds.left, bounds.bottom, bounds.right, bounds.top);
        hotSpot = h ? (v ? 4 : 2) : (v ? 3 : 0);
    }

    // The absolute bitmap index that the frame names: its integer part.
    int BitmapIndex() const { return ToInt(frame); }

    uint8_t hotSpot = kHotTopLeft;
    uint8_t flag = 0;  // no renderer operation reads it
    uint8_t visible = 0;
    uint8_t drawMode = kDrawImageFormat;
    uint8_t subPixel = 0;  // 1: the fractions of x and y are honoured
    uint8_t alpha = 0;
    GFixed frame;  // the fraction lets animations advance by parts of a frame
    GFixed x;
    GFixed y;
    uint32_t lineColour = 0;           // 0x00RRGGBB, draw mode 11 only
    const uint32_t* palette = nullptr;  // 256 entries 0x00RRGGBB; modes 10 and 12; not owned
    uint8_t mirror = 0;                // 0 as stored, 1 left-right, 2 top-bottom, 3 both

    // Written by the frame update.
    uint8_t changed = kUnchanged;
    uint8_t prevVisible = 0;
    GFixed prevX;
    GFixed prevY;
    GFixed prevFrame;
    uint8_t prevAlpha = 0;
    GRect bounds;  // target pixels covered, edges inclusive
    GRect prevBounds;
    const uint32_t* prevPalette = nullptr;
    uint8_t prevMirror = 0;
};
