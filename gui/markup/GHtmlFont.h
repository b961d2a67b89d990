#pragma once
// The font descriptor of the markup text: which font measures and draws the
// words (a TrueType family or a strip font), at what size, in which style and
// colour. Setting the name, size, bold or italic re-resolves the font object
// through the descriptor's font manager; underline and colour are only stored.
//
// TrueType words are UTF-8; strip-font words are drawn byte for byte.
#include <cstdint>

#include "core/GCString.h"
#include "core/GString.h"

#include <string>

class GBitmapStore;
class GOldFont;
class GOldFontManager;
class GTtfFont;
class GTtfFontManager;

// What a descriptor is set to, resolved font included; a layout keeps it to
// take a pass up again where it left off.
struct GHtmlFontState {
    GCString name;
    void* font = nullptr;
    int16_t size = 0;
    int bold = 0, italic = 0, underline = 0;
    uint32_t colour = 0;
};

class GHtmlFont {
public:
    enum Kind : uint8_t { kBitmap = 0, kTrueType = 1 };

    // A TrueType descriptor naming the manager's current family ("arial.ttf"
    // when there is none), size 12; a family the manager lacks is added.
    GHtmlFont(GBitmapStore* store, GTtfFontManager* manager);

    // Turns the descriptor into a strip-font one resolved through the
    // manager; the name is the base name of the strip fonts.
    void UseBitmapFonts(GOldFontManager* manager);

    void SetName(const char* name);
    void SetSize(int16_t size);
    void SetBold(int flag);
    void SetItalic(int flag);
    void SetUnderline(int flag) { m_underline = flag; }
    void SetColor(uint32_t colour) { m_colour = colour; }

    const GCString& GetName() const { return m_name; }
    int16_t GetSize() const { return m_size; }
    int8_t GetSpaceWidth() const { return m_spaceWidth; }
    Kind GetKind() const { return m_kind; }
    uint32_t GetColor() const { return m_colour; }
    // The resolved GOldFont (bitmap kind) or GTtfFont (TrueType); null when
    // none could be resolved.
    void* GetFontObject() const { return m_font; }
    GTtfFont* GetTtfFont() const { return m_kind == kTrueType ? static_cast<GTtfFont*>(m_font) : nullptr; }
    GOldFont* GetOldFont() const { return m_kind == kBitmap ? static_cast<GOldFont*>(m_font) : nullptr; }
    GBitmapStore* GetBitmapStore() const { return m_store; }

    GHtmlFontState GetState() const;
    // Back to a state this descriptor had, without resolving the font again.
    void SetState(const GHtmlFontState& state);

    // Width and height of a NUL-terminated text, or of its first length
    // bytes; both 0 for an empty text.
    void MeasureText(const char* text, int* width, int* height);
    void MeasureText(const char* text, uint32_t length, int* width, int* height);
    int GetCharWidth(char character);
    int GetCharHeight(char character);
    // TrueType: the larger height of "W" and "y", kept when it grows (the
    // stored value never shrinks). Strip fonts: the glyph height.
    int16_t UpdateLineHeight();

    // The text's bytes (at most length) decoded from UTF-8, for drawing and
    // measuring with a TrueType face; valid until the next call.
    const char16_t* Wide(const char* text, uint32_t length);

private:
    void SelectFont();
    int StyleMask() const { return (m_bold ? 1 : 0) + (m_italic ? 2 : 0) + (m_underline ? 4 : 0); }

    GCString m_name;
    Kind m_kind = kTrueType;
    void* m_font = nullptr;
    int16_t m_size = 12;
    int16_t m_lineHeight = 0;
    int8_t m_spaceWidth = 5;
    int8_t m_letterSpacing = 0;
    uint32_t m_colour = 0;
    int m_bold = 0;
    int m_italic = 0;
    int m_underline = 0;
    int m_fixedWidth = 0;
    GBitmapStore* m_store = nullptr;
    GTtfFontManager* m_ttfManager = nullptr;
    GOldFontManager* m_oldManager = nullptr;
    std::string m_narrow;  // scratch: a word's bytes, terminated
    GString m_wide;     // scratch: the same decoded
};
