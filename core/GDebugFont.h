#pragma once
// A built-in 7 x 10 pixel font for the printable ASCII characters, for debug
// text on a 24-bit image. It needs no font file.
#include <cstdint>

class GImage;

class GDebugFont {
public:
    static constexpr int kGlyphWidth = 7;
    static constexpr int kGlyphHeight = 10;
    static constexpr int kGlyphCount = 95;  // characters 32 to 126
    static constexpr int kFormatSize = 256;

    GDebugFont();

    // Draw the text with its top-left corner at (x, y) into a 24-bit image
    // (B, G, R, the image's stride); the back buffer is locked for the
    // drawing and unlocked after it (a lock the caller holds stays). Lines
    // are separated by '\n'; only character cells that lie wholly inside
    // the image are drawn. Transparent writes the text colour where glyph
    // bits are set and leaves every other pixel; opaque fills each cell,
    // the clear bits with the background colour. Characters outside 33..126
    // (32..126 when opaque) draw nothing but take their column. Images of
    // another depth are left alone.
    void DrawTransparent(GImage& image, int x, int y, const char* text) const;
    void DrawOpaque(GImage& image, int x, int y, const char* text) const;

    // printf-style; a text longer than 255 bytes is cut to fit.
    void Print(GImage& image, int x, int y, const char* format, ...) __attribute__((format(printf, 5, 6)));
    void PrintOpaque(GImage& image, int x, int y, const char* format, ...) __attribute__((format(printf, 5, 6)));

    // The columns and rows of the text's character cells that lie wholly
    // inside the image when the text starts at (x, y).
    void VisibleRange(const GImage& image, const char* text, int x, int y, int& firstColumn, int& firstRow,
                      int& lastColumn, int& lastRow) const;

    // Rows of glyph g (character 32 + g) from top to bottom; bit 0x40 is the
    // leftmost column.
    const uint8_t* Glyph(int g) const { return m_glyphs + g * kGlyphHeight; }
    uint32_t TextColor() const { return m_textColor; }
    uint32_t BackgroundColor() const { return m_backgroundColor; }

private:
    void Draw(GImage& image, int x, int y, const char* text, bool opaque) const;
    void DrawLocked(GImage& image, int x, int y, const char* text, bool opaque) const;

    uint32_t m_textColor = 0;                // 0xRRGGBB
    uint32_t m_backgroundColor = 0xFFFFFF;  // 0xRRGGBB
    char m_format[kFormatSize] = {};
    uint8_t m_glyphs[kGlyphCount * kGlyphHeight];
};
