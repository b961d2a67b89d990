#pragma once
// The drawing surface of the markup text: a rectangle of a 24-bit target
// image (with or without an alpha plane, 0 opaque .. 255 transparent) with
// its own origin, the font descriptor that draws the words, the bitmap store
// that holds markers and pictures, and an optional clip in image coordinates.
//
// Every operation takes area coordinates (0, 0 at the area's origin) and adds
// the position before it touches the image. Clip rectangles handed in are in
// area coordinates; all rectangles have inclusive edges. Nothing is drawn
// outside the target image.
#include <cstdint>
#include <set>
#include <string>

#include "core/GRect.h"

class GBitmapStore;
class GHtmlFont;
class GImage;

class GHtmlArea {
public:
    GHtmlArea(int width, int height, GBitmapStore* store, GHtmlFont* font);
    virtual ~GHtmlArea() = default;
    GHtmlArea(const GHtmlArea&) = delete;
    GHtmlArea& operator=(const GHtmlArea&) = delete;

    // A new area at (0, 0) without target image or clip.
    static GHtmlArea* Create(int width, int height, GBitmapStore* store, GHtmlFont* font) {
        return new GHtmlArea(width, height, store, font);
    }

    void SetTargetImage(GImage* image) { m_image = image; }
    GImage* GetTargetImage() const { return m_image; }
    // The clip is kept by address (image coordinates); null for none.
    void SetClipRect(const GRect* clip) { m_clip = clip; }
    void SetPosition(int x, int y) { m_position = GPoint(int16_t(x), int16_t(y)); }
    void SetSize(int width, int height) { m_size = GPoint(int16_t(width), int16_t(height)); }
    int GetWidth() const { return m_size.x; }
    int GetHeight() const { return m_size.y; }
    int GetX() const { return m_position.x; }
    int GetY() const { return m_position.y; }
    GHtmlFont* GetFont() const { return m_font; }
    GBitmapStore* GetBitmapStore() const { return m_store; }

    void MeasureText(const char* text, int* width, int* height);
    int GetCharWidth(char character);

    // The text (its first length bytes) in the font's colour with its top
    // left at (x, y), limited to the clip (none: the image).
    void DrawText(const char* text, int x, int y, const GRect* clip);
    void DrawText(const char* text, uint32_t length, int x, int y, const GRect* clip);

    // A horizontal or vertical line, both ends included, limited to the
    // clip, the area and its clip; its pixels become opaque. Diagonal lines
    // draw nothing.
    void DrawAxisLine(int x1, int y1, int x2, int y2, const GRect& clip, uint32_t colour);
    // The outline of (x1, y1)-(x2, y2) through DrawAxisLine, the clip met
    // with the area's clip.
    void DrawFrame(int x1, int y1, int x2, int y2, const GRect& clip, uint32_t colour);
    // The outline, and one axis line, limited to the area and its clip only,
    // leaving the alpha plane alone.
    void DrawRect(int x1, int y1, int x2, int y2, uint32_t colour);
    void DrawLine(int x1, int y1, int x2, int y2, uint32_t colour);

    // The named store bitmap with its top left at (x, y), drawn by its draw
    // mode (0 opaque, 1 keyed, 2 masked, 14 shadow; others draw nothing),
    // limited to the clip (none: the area). Where the target has an alpha
    // plane it takes the bitmap's (opaque for a bitmap without one).
    void DrawImage(const char* name, int x, int y, const GRect* clip);
    // 0 when the store has no bitmap of that name.
    int GetImageWidth(const char* name);
    int GetImageHeight(const char* name);
    // The store bitmap of that name, or null. A name that is missing is
    // reported to the log once per area, without an alert.
    GImage* FindImage(const char* name);

    // The whole area (no clip), and a rectangle of it (met with the clip).
    void FillArea(uint32_t colour);
    void FillRect(const GRect& rect, uint32_t colour);

    // Moves every row of the target image by dy (down when positive); rows
    // moved out are lost, rows moved from nowhere keep what they held. A
    // step of the image's height or more moves nothing.
    void ScrollImage(int dy);
    // Rows top..bottom of the rectangle over the image's whole width: pixels
    // black, alpha transparent.
    void ClearRows(const GRect& rect);

private:
    // The area in image coordinates, met with the area clip and the image;
    // false when nothing of it is left.
    bool Limit(GRect* out) const;
    // Writes the axis line (image coordinates) within the limit; with
    // opaque, its alpha bytes become 0.
    void PlotAxisLine(int x1, int y1, int x2, int y2, const GRect& limit, uint32_t colour, bool opaque);
    void DrawTtfText(const char* text, uint32_t length, int x, int y, const GRect* clip);

    GPoint m_position;
    GPoint m_size;
    GHtmlFont* m_font = nullptr;
    GImage* m_image = nullptr;
    GBitmapStore* m_store = nullptr;
    const GRect* m_clip = nullptr;
    std::set<std::string> m_reported;  // missing bitmap names already logged
};
