#pragma once
// A text shown in a bitmap font as a row of glyph sprites, one sprite per
// character slot. Lines are separated by the two characters backslash and
// 'n' (a line feed is a character like any other). The layout record says
// how lines are measured and placed; the text shows, hides, fades and
// moves all its sprites together.
#include <cstdint>

#include "core/GArray.h"
#include "core/GFixed.h"
#include "core/GGeometry.h"
#include "core/GRect.h"
#include "core/GString.h"

class GBmpFont;
class GScreen;
class GSprite;

struct GBmpTextFormat {
    int8_t UnderLineDistance = 0;  // gap between lines (columns when vertical)
    int16_t WChar = 0;             // cell size of a fixed-width font
    int16_t HChar = 0;
    int8_t SpaceSize = 5;  // advance of a space before Distance
    int8_t Distance = 0;   // extra advance after every character
    uint8_t Align = 0;     // 0..5, see GBmpText::PlaceLine
    int32_t Vertical = 0;  // lines run top to bottom, side by side
    int32_t FixedFont = 0; // every glyph advances by the cell size
};

class GSpriteVisitor {
public:
    virtual ~GSpriteVisitor() = default;
    virtual void Visit(GSprite* sprite) = 0;
};

class GBmpText {
public:
    // A hidden text with that many slots; null when the font is null.
    static GBmpText* Create(GBmpFont* font, int maxCharacters);
    // A text borrowing the caller's sprites (neither deleted nor added to
    // or removed from screens by the text).
    static GBmpText* CreateWithSprites(GBmpFont* font, const GArray<GSprite*>& sprites);

    virtual ~GBmpText();
    GBmpText(const GBmpText&) = delete;
    GBmpText& operator=(const GBmpText&) = delete;

    virtual void Reserved() {}
    // Moves the text so that its pen starts at (x, y): an absolute move,
    // whatever the name says. Every sprite and the box move by the difference.
    virtual void MoveBy(GFixed x, GFixed y);
    virtual GFixedPoint GetPosition() const { return GFixedPoint{m_x, m_y}; }
    virtual void SetNumber(int number);
    virtual void SetText(const GString& text);
    virtual void SetAlpha(uint8_t alpha);
    // Shows the lines as they stand, one line each, whatever characters
    // they hold (a backslash and 'n' inside one does not break it); an
    // empty line still takes its place. GetText then gives the lines joined
    // by the two characters backslash and 'n'.
    void SetLines(const GArray<GString>& lines);
    virtual uint8_t GetAlpha() const { return m_alpha; }

    // The same absolute move under the name the controls use.
    void MoveTo(GFixed x, GFixed y) { MoveBy(x, y); }

    GString GetText() const { return m_text; }
    void SetFormat(const GBmpTextFormat& format);
    const GBmpTextFormat& GetFormat() const { return m_format; }
    void SetFont(GBmpFont* font);
    GBmpFont* GetFont() const { return m_font; }
    // Rebuilds the palette: entries 0..254 run from the colour to white.
    void SetColor(uint32_t colour);
    uint32_t GetColor() const { return m_colour; }
    int GetTextWidth() const { return m_textWidth; }
    int GetTextHeight() const { return m_textHeight; }
    // The size the text would take; the shown text stays as it is.
    void MeasureText(const GString& text, int* width, int* height);
    void SetVisible(int show);
    bool IsHidden() const { return m_hidden != 0; }

    void AttachToScreen(GScreen* screen);
    void DetachFromScreen(GScreen* screen);
    void UseSprites(const GArray<GSprite*>& sprites);
    GSprite* GetGlyphSprite(int index) const;
    void ForEachSprite(GSpriteVisitor& visitor) const;
    int GetSlotsUsed() const { return m_slotsUsed; }
    int GetMaxSlots() const { return m_maxSlots; }
    const GRect& GetBox() const { return m_box; }
    const uint32_t* GetPalette() const { return m_palette; }
    void SetKeepDrawModes(int keep) { m_keepDrawModes = keep; }

private:
    struct LineSize {
        int width;
        int height;
        int spaces;  // empty slots: spaces and characters without a glyph
    };
    struct Pen {
        GFixed x;
        GFixed y;
        int used;  // slots taken so far
    };

    explicit GBmpText(GBmpFont* font);
    void SelectDrawModes();
    void AdoptSprites(const GArray<GSprite*>& sprites, bool borrowed);
    void FreeOwnSprites();
    // One line of the layout: a range of a text.
    struct LineRef {
        const GString* text;
        uint32_t start;
        uint32_t end;
    };
    // Lays the text out from the pen; with place false it only measures.
    void Layout(const GString& text, bool place, int* width, int* height);
    void LayoutLines(const GArray<LineRef>& lines, bool place, int* width, int* height);
    void ShowLayout(const GArray<LineRef>& lines);
    static void SplitLines(const GString& text, GArray<LineRef>* lines);
    // The shown text laid out again after a change of format or font.
    void Relayout();
    LineSize LayoutLine(const GString& text, uint32_t start, uint32_t end, bool place, Pen& pen);
    // Sets the box of a line by Align from the pen; places the slots from
    // firstSlot on along the box; grows the box by 3 on every side.
    void PlaceLine(const LineSize& line, int firstSlot, const Pen& pen);
    void PlaceColumn(const LineSize& column, int firstSlot, const Pen& pen);
    void SetBox(const Pen& pen, int width, int height);
    void GrowBox();
    void GlyphSize(int bitmap, int* width, int* height) const;

    int32_t m_alphaMode = 0;
    int32_t m_keepDrawModes = 0;
    GFixed m_x;
    GFixed m_y;
    GRect m_box{0, 0, 0, 0};
    GBmpFont* m_font = nullptr;
    int16_t m_hidden = 1;
    GArray<GSprite*> m_sprites;
    GBmpTextFormat m_format;
    uint32_t m_palette[256] = {};
    uint8_t m_alpha = 0;
    uint32_t m_colour = 0;
    int16_t m_textHeight = 0;
    int16_t m_textWidth = 0;
    int16_t m_slotsUsed = 0;
    int16_t m_maxSlots = 0;
    GString m_text;
    GArray<GString> m_lines;  // set by SetLines, empty after SetText
    int32_t m_borrowed = 0;
};
