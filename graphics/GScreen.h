#pragma once
// The renderer: draws the sprites of a sprite list into a target image (the
// application's back buffer) and keeps it current by dirty rectangles.
// Each frame, RenderFrame compares every sprite of its run with the copy of
// its state from the last frame update, merges the old and new bounds of the
// changed ones into the dirty list, redraws in list order everything that
// meets those rectangles and returns their union for presentation.
//
// All screens share one sprite list and one dirty list, owned by the GUI
// root; each screen works on the run of the list from its first index up.
// GScreen is the base of the GUI's dialog: its virtual operations are the
// dialog's lifecycle and input hooks.
#include <cstdint>

#include "core/GRect.h"
#include "graphics/GClipArray.h"

class GDibImage;
class GImage;
class GSprite;
class GSpriteBitmaps;
class GWinApplication;

class GScreen {
public:
    // Rectangles removed sprites leave behind, kept for the next frame.
    static constexpr int kRemovedCapacity = 256;

    GScreen();
    virtual ~GScreen() = default;
    GScreen(const GScreen&) = delete;
    GScreen& operator=(const GScreen&) = delete;

    // A new screen, attached; null when it cannot be made.
    static GScreen* Create(GWinApplication* application, GSpriteBitmaps* bitmaps, GClipArray* sprites,
                           GRectArray* dirty);
    // Stores the four, makes the target the application's back buffer and
    // returns Init().
    int Attach(GWinApplication* application, GSpriteBitmaps* bitmaps, GClipArray* sprites, GRectArray* dirty);

    virtual int Init() { return 1; }
    virtual int Exit() { return 1; }
    // Ticks every sprite of the list, index 0 to the end.
    virtual int Tick();
    virtual int OnKeyDown(int key) { return (void)key, 1; }
    virtual int OnKeyUp(int key) { return (void)key, 1; }
    virtual int OnChar(int ch) { return (void)ch, 1; }
    virtual int OnLButtonDown(int x, int y) { return (void)x, (void)y, 1; }
    virtual int OnLButtonDblClk(int x, int y) { return (void)x, (void)y, 1; }
    virtual int OnRButtonDblClk(int x, int y) { return (void)x, (void)y, 1; }
    virtual int OnLButtonUp(int x, int y) { return (void)x, (void)y, 1; }
    virtual int OnMouseMove(int x, int y) { return (void)x, (void)y, 1; }
    virtual int ReservedA() { return 1; }
    virtual int ReservedB(int x, int y) { return (void)x, (void)y, 1; }
    virtual int OnRButtonDown(int x, int y) { return (void)x, (void)y, 1; }
    virtual int OnRButtonUp(int x, int y) { return (void)x, (void)y, 1; }
    virtual void SetFlag(uint8_t value) { m_flag = value; }
    // A sprite layer calls it after it edited the list.
    virtual void OnSpriteListChanged(int a, int b, int c) { (void)a, (void)b, (void)c; }

    // Appends the sprite on top of everything; false when the list is full.
    bool AddSprite(GSprite* sprite);
    // Removes the first entry equal to the sprite. When the sprite was shown
    // at the last frame update, its old bounds are redrawn by the next one.
    void RemoveSprite(GSprite* sprite);
    GClipArray* GetClipArray() const { return m_sprites; }

    // The frame update. Returns 1 and writes the union of the dirty
    // rectangles, limited to the target, into rect when it drew; 0, with
    // rect unchanged, when nothing changed (nothing is drawn then) or only
    // outside the target. With seed set, rect itself is a dirty rectangle
    // of this frame.
    int RenderFrame(GRect& rect, int seed, int16_t first);
    // The older frame update: draws line sprites (draw mode 11), ignores
    // mirror mode and palette, and has no self-drawing sprites.
    int RenderFrameLines(GRect& rect, int seed, int16_t first);
    // Redraws every visible sprite from first on. Without a clip: whole, over
    // the background fill of background mode 1. With one: only inside the
    // clip, over the background colour; nothing when first is past the end
    // or the clip misses the target. Neither the dirty list nor any sprite's
    // bounds or previous state is touched.
    void RedrawAll(int first, const GRect* clip = nullptr);
    // Draws the sprites from first on into another image, moved by (dx, dy)
    // and limited to the clip (none: the whole image); no lock.
    void RenderInto(GImage* image, int first, const GRect* clip, int dx, int dy);
    // In background mode 1, fills the whole target with the background colour.
    void Clear(int lock);

    // None restores the application's back buffer.
    void SetTarget(GImage* image);
    GImage* Target() const { return m_target; }

    // Places the sprite's image by its hot spot (whole-pixel or sub-pixel
    // bounds) into out: the pixels a frame update gives it. Unknown hot
    // spots keep the left and top of out.
    static void PlaceSprite(const GSprite& s, const GImage& image, GRect& out);

    uint32_t backgroundColour = 0;  // 0x00RRGGBB
    uint8_t backgroundMode = 0;     // 1: fill dirty areas before drawing

private:
    int Update(GRect& rect, int seed, int first, bool older);
    // The change test: sets the changed code and adds the rectangles of a
    // changed sprite. Sub-pixel sprites compare x and y in full precision
    // and ignore mirror and palette; the older rules ignore them always.
    void TrackSprite(GSprite& s, bool older);
    // Line sprites change with their bounds.
    void TrackLineSprite(GSprite& s);
    void AddDirty(const GRect& r);

    // Draws the sprite for its changed code: whole, or clipped to each dirty
    // rectangle it meets.
    void DrawSprite(GSprite& s, bool older);
    void DrawLineSprite(GSprite& s);
    // The line's start and end by the hot spot; false for no line.
    static bool GetLineEnds(const GSprite& s, int& x1, int& y1, int& x2, int& y2);
    // Draws the sprite placed at bounds into target through the blitter of
    // its draw mode and mirror mode, clipped to clip (none: whole).
    void DrawPlaced(GSprite& s, GImage& target, const GRect& bounds, const GRect* clip, bool older);
    // Draws every visible sprite from first on into image, placed afresh and
    // moved by (dx, dy), clipped to area.
    void RedrawInto(GImage& image, int first, const GRect& area, int dx, int dy);

    GImage* Bitmap(const GSprite& s) const;
    void LockTarget();
    void UnlockTarget();

    uint8_t m_flag = 0;
    GImage* m_target = nullptr;
    GDibImage* m_lockable = nullptr;  // the target when it is the back buffer
    GWinApplication* m_application = nullptr;
    GSpriteBitmaps* m_bitmaps = nullptr;
    GClipArray* m_sprites = nullptr;
    GRectArray* m_dirty = nullptr;
    GRectArray m_removed;
};
