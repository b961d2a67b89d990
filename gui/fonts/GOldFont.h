#pragma once
// Strip fonts: one store bitmap whose alpha plane holds a table of glyph
// metrics and the glyphs' coverage for a contiguous range of 8-bit codes.
// They measure narrow text and draw it straight into an image in one colour.
//
// Alpha plane layout (one byte per pixel, stride = image width):
//   bytes 0-1: u16 A, bytes 2-3: u16 B (little-endian); glyph height A + B
//   from byte 4: per code of the range, 4 x 16-bit: column + 1, x offset,
//   width, spacing
//   glyph row r (0 <= r < height) is plane row r + 1, columns column - 1 ..
//   column - 2 + width; each byte a transparency, 255 not drawn, 0 full colour
#include <cstdint>

#include "core/GArray.h"
#include "core/GCString.h"
#include "core/GRect.h"
#include "gui/fonts/GNamedList.h"

class GBitmapStore;
class GImage;

class GOldFont {
public:
    struct Metrics {
        uint16_t column = 0;  // first column of the glyph in the plane, plus 1
        int16_t xOffset = 0;  // added to the pen before the glyph
        int16_t width = 0;
        int16_t spacing = 0;  // added to the pen after the glyph
    };
    static constexpr int kMaxRecords = 255;

    // Reads the range's metrics from the bitmap's alpha plane. 0 (and an
    // empty range) when the bitmap has no alpha plane; a table cut short
    // by the plane's end keeps the records it holds.
    int BuildFromImage(GImage* bitmap, int spaceWidth, int lastCode, int firstCode);

    int16_t GetTextWidth(const char* text) const { return GetTextWidthN(text, -1); }
    // Over at most n bytes; a negative n measures the whole text.
    int16_t GetTextWidthN(const char* text, int n) const;
    int GetHeight() const { return m_height; }
    // The glyph height as the screens ask for it: the height of one line.
    uint16_t GetLineHeight() const { return m_height; }
    int CenterHeight(int top, int bottom) const { return top + (bottom - top - m_height) / 2; }
    int CenterText(const char* text, int left, int right) const {
        return left + (right - left - GetTextWidth(text)) / 2;
    }

    void SetSpaceWidth(int width) { m_spaceWidth = int16_t(width); }
    void SetAllSpacing(int xOffset, int spacing);
    void SetName(const char* name) { m_name = name; }
    const GCString& GetName() const { return m_name; }
    const Metrics& GetMetrics(int index) const { return m_metrics[index]; }
    int GetFirstCode() const { return m_first; }
    int GetCount() const { return m_count; }

    // Each draws the text with the pen's top-left at (x, y), clipped to the
    // clip (right and bottom exclusive) within the target, or to the target.
    // Colour 0x00RRGGBB, blue first. Per coverage byte t < 255:
    //   DrawText:       pixel = colour; target alpha = t (when it has one)
    //   DrawTextBlend:  t = 0: colour, else c = colour + ((c - colour) * t >> 8)
    //   DrawTextAlpha:  c += ((colour - c) * ((255 - t) * alpha)) >> 16
    // The blend and alpha forms advance over the range's first code by the
    // space width without drawing it.
    void DrawText(GImage* target, int x, int y, const char* text, uint32_t colour, const GRect* clip) const;
    void DrawTextBlend(GImage* target, int x, int y, const char* text, uint32_t colour, const GRect* clip) const;
    void DrawTextAlpha(GImage* target, int x, int y, const char* text, uint32_t colour, int alpha,
                       const GRect* clip) const;
    void DrawTextAlphaTwin(GImage* target, int x, int y, const char* text, uint32_t colour, int alpha,
                           const GRect* clip) const {
        DrawTextAlpha(target, x, y, text, colour, alpha, clip);
    }

private:
    template <class PixelOp>
    void Draw(GImage* target, int x, int y, const char* text, const GRect* clip, bool firstCodeIsSpace,
              bool stopAtRightEdge, PixelOp op) const;

    int16_t m_spaceWidth = 0;
    uint16_t m_height = 0;
    uint16_t m_a = 0;
    uint16_t m_b = 0;
    uint8_t m_last = 0;
    uint8_t m_count = 0;
    uint8_t m_first = 0;
    Metrics m_metrics[kMaxRecords];
    GImage* m_image = nullptr;
    GCString m_name;
};

// Strip fonts kept under entry names. Nothing in the game adds one, so its
// lookups answer null and callers go on without.
class GOldFontManager {
public:
    GOldFontManager() = default;
    GOldFontManager(const GOldFontManager&) = delete;
    GOldFontManager& operator=(const GOldFontManager&) = delete;

    void SetBitmapStore(GBitmapStore* store) { m_store = store; }
    // 1 when a font built from the named store bitmap was added.
    int AddFont(const char* entryName, const char* bitmapName, int spaceWidth, int lastCode, int firstCode);
    GOldFont* FindFont(const char* name) const;
    GOldFont* GetCurrentFont() const { return GetFont(m_entries.CurrentIndex()); }
    GOldFont* GetFont(int index) const;
    int SetCurrentIndex(int index) { return m_entries.SetCurrentIndex(index); }
    int SelectFont(const char* name) { return SetCurrentIndex(IndexOf(name)); }
    int GetCount() const { return m_entries.Count(); }
    int RemoveFont(const char* name) { return RemoveAt(IndexOf(name)); }
    int RemoveAt(int index) { return m_entries.RemoveAt(index, false); }
    void Clear() { m_entries.Clear(); }

private:
    struct Entry {
        Entry(GOldFont* f, const char* n) : font(f), name(n) {}
        ~Entry() { delete font; }
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        GOldFont* font;
        GCString name;
    };
    int IndexOf(const char* name) const;

    GNamedList<Entry> m_entries{0};
    GBitmapStore* m_store = nullptr;
};
