/*
 * Keeps the font settings of the markup text and resolves them to a font object through one of two
 * managers. TrueType faces are looked up by name and a style mask, with the size given at each
 * measurement. Strip fonts are looked up by a name built from the base name, size and styles.
 * Measuring and character metrics branch on the kind. Wide converts words to UTF-16 in two scratch
 * members that each call reuses. GetState and SetState save and restore the whole set of settings,
 * resolved font included.
 */
#include "gui/markup/GHtmlFont.h"

#include <cstdio>
#include <cstring>

#include "gui/fonts/GFontFamily.h"
#include "gui/fonts/GOldFont.h"
#include "gui/fonts/GTtfFont.h"

// A family the manager lacks is added once and looked up again. The resolved TrueType font
// receives the bitmap store.
GHtmlFont::GHtmlFont(GBitmapStore* store, GTtfFontManager* manager) : m_store(store), m_ttfManager(manager) {
    if (manager) m_name = manager->GetCurrentName();
    if (m_name.IsEmpty()) m_name = "arial.ttf";
    if (manager) {
        GTtfFont* font = manager->GetFont(m_name.CStr(), 0);
        if (!font) {
            manager->AddFont(m_name.CStr(), 0);
            font = manager->GetFont(m_name.CStr(), 0);
        }
        m_font = font;
    }
    m_size = 12;
    UpdateLineHeight();
    if (GTtfFont* font = GetTtfFont()) font->SetBitmapStore(store);
}

// Clearing m_font first means a strip font that cannot be found leaves the descriptor without a
// font, not with the old TrueType object.
void GHtmlFont::UseBitmapFonts(GOldFontManager* manager) {
    m_kind = kBitmap;
    m_oldManager = manager;
    m_font = nullptr;
    SelectFont();
}

void GHtmlFont::SetName(const char* name) {
    // Nothing is re-resolved only when the name matches and a font is already resolved. A null
    // name is stored as empty.
    if (name && m_name.CStr() && std::strcmp(name, m_name.CStr()) == 0 && m_font) return;
    m_name = name ? name : "";
    SelectFont();
}

void GHtmlFont::SetSize(int16_t size) {
    if (size == m_size) return;
    m_size = size;
    // TrueType sizes are passed at measuring time, so only the line height changes. Strip fonts
    // carry the size in their name and must be looked up again.
    if (m_kind == kTrueType) {
        UpdateLineHeight();
    } else {
        SelectFont();
    }
}

void GHtmlFont::SetBold(int flag) {
    if (flag == m_bold) return;
    m_bold = flag;
    SelectFont();
}

void GHtmlFont::SetItalic(int flag) {
    if (flag == m_italic) return;
    m_italic = flag;
    SelectFont();
}

void GHtmlFont::SelectFont() {
    if (m_kind == kTrueType) {
        // The style mask is 1 for bold, 2 for italic and 4 for underline. SetUnderline does not
        // call this, so an underline change takes effect at the next lookup.
        m_font = m_ttfManager ? m_ttfManager->GetFont(m_name.CStr() ? m_name.CStr() : "", StyleMask()) : nullptr;
        return;
    }
    // Strip fonts are named <base>[_<size>][_B][_I][_U]; without such a
    // font the previous one stays.
    if (!m_oldManager) return;
    // Example: base "sans", size 10 and bold give "sans_10_B".
    char name[160];
    int n = std::snprintf(name, sizeof name, "%s", m_name.CStr() ? m_name.CStr() : "");
    if (m_size > 0) n += std::snprintf(name + n, sizeof name - size_t(n), "_%ld", long(m_size));
    if (m_bold) n += std::snprintf(name + n, sizeof name - size_t(n), "_B");
    if (m_italic) n += std::snprintf(name + n, sizeof name - size_t(n), "_I");
    if (m_underline) std::snprintf(name + n, sizeof name - size_t(n), "_U");
    if (GOldFont* font = m_oldManager->FindFont(name)) m_font = font;
}

GHtmlFontState GHtmlFont::GetState() const {
    GHtmlFontState state;
    state.name = m_name;
    state.font = m_font;
    state.size = m_size;
    state.bold = m_bold;
    state.italic = m_italic;
    state.underline = m_underline;
    state.colour = m_colour;
    return state;
}

void GHtmlFont::SetState(const GHtmlFontState& state) {
    m_name = state.name;
    m_font = state.font;
    m_size = state.size;
    m_bold = state.bold;
    m_italic = state.italic;
    m_underline = state.underline;
    m_colour = state.colour;
}

// Stops at the first NUL within length. The bytes are copied into m_narrow so FromUtf8 receives a
// terminated string.
const char16_t* GHtmlFont::Wide(const char* text, uint32_t length) {
    const void* end = std::memchr(text, 0, length);
    m_narrow.assign(text, end ? size_t(static_cast<const char*>(end) - text) : size_t(length));
    m_wide.FromUtf8(m_narrow.c_str());
    return m_wide.CStrWide();
}

void GHtmlFont::MeasureText(const char* text, int* width, int* height) {
    MeasureText(text, text ? uint32_t(std::strlen(text)) : 0, width, height);
}

void GHtmlFont::MeasureText(const char* text, uint32_t length, int* width, int* height) {
    *width = 0;
    *height = 0;
    if (!text || length == 0 || !*text) return;
    if (m_kind == kTrueType) {
        const char16_t* wide = Wide(text, length);
        if (GTtfFont* font = GetTtfFont()) {
            font->MeasureString(wide, m_size, width, height);
        } else {
            // Without a font every character is as wide as a space.
            *width = int(m_wide.Length()) * m_spaceWidth;
        }
        return;
    }
    // Each character adds its width, and letter spacing goes between characters (n - 1 times).
    // Example: widths 5, 6 and 5 with spacing 1 give 18. Fixed-width fonts use the width of 'W'
    // for every character and leave the height 0.
    int sum = 0;
    uint32_t n = 0;
    if (m_fixedWidth) {
        for (; n < length && text[n]; ++n) {}
        sum = int(n) * GetCharWidth('W');
    } else {
        for (; n < length && text[n]; ++n) sum += GetCharWidth(text[n]);
    }
    *width = sum + (int(n) - 1) * m_letterSpacing;
    if (!m_fixedWidth) *height = UpdateLineHeight();
}

// A space always measures m_spaceWidth, and so does every character when no font is resolved.
// Bytes are widened one by one, so bytes 0x80 and above become U+0080 to U+00FF.
int GHtmlFont::GetCharWidth(char character) {
    if (character == ' ' || !m_font) return m_spaceWidth;
    const char text[2] = {character, 0};
    if (m_kind == kBitmap) return GetOldFont()->GetTextWidth(text);
    int width = 0, height = 0;
    const char16_t wide[2] = {char16_t(uint8_t(character)), 0};
    GetTtfFont()->MeasureString(wide, m_size, &width, &height);
    return width;
}

int GHtmlFont::GetCharHeight(char character) {
    if (!m_font) return 0;
    // A strip font gives its line height for any character.
    if (m_kind == kBitmap) return GetOldFont()->GetLineHeight();
    int width = 0, height = 0;
    const char16_t wide[2] = {char16_t(uint8_t(character)), 0};
    GetTtfFont()->MeasureString(wide, m_size, &width, &height);
    return height;
}

int16_t GHtmlFont::UpdateLineHeight() {
    if (m_kind == kBitmap) return GetOldFont() ? GetOldFont()->GetLineHeight() : 0;
    // 'W' and 'y' together cover the tall and the descending glyph shapes. The stored height only
    // ever grows, so a smaller size keeps the taller value.
    const int tall = GetCharHeight('W');
    const int low = GetCharHeight('y');
    const int height = tall > low ? tall : low;
    if (height > m_lineHeight) m_lineHeight = int16_t(height);
    return m_lineHeight;
}
