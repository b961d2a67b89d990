/*
 * Reads strip fonts out of a store bitmap's alpha plane, then measures and draws 8-bit text with
 * them. BuildFromImage copies the plane's metric table into fixed records. GetTextWidthN and the
 * shared Draw template both walk the text with a pen. The three DrawText forms differ only in the
 * per-pixel operation they pass to Draw. The manager builds fonts from named store bitmaps and
 * owns them through its entries.
 */
#include "gui/fonts/GOldFont.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/GBytes.h"
#include "core/GImage.h"
#include "graphics/GBitmapStore.h"

int GOldFont::BuildFromImage(GImage* bitmap, int spaceWidth, int lastCode, int firstCode) {
    m_image = bitmap;
    m_first = uint8_t(firstCode);
    m_last = uint8_t(lastCode);
    m_spaceWidth = int16_t(spaceWidth);
    m_name = GCString();
    m_a = m_b = m_height = 0;
    m_count = 0;
    const uint8_t* plane = bitmap ? bitmap->Alpha() : nullptr;
    if (!plane) return 0;
    // The plane holds width * height bytes that the table may use.
    const size_t bytes = size_t(std::max(0, bitmap->Width())) * size_t(std::max(0, bitmap->Height()));
    // A plane too small for the two-word header leaves the font with no records.
    if (bytes < 4) return 0;
    m_a = ReadU16Le(plane);
    m_b = ReadU16Le(plane + 2);
    m_height = uint16_t(m_a + m_b);
    // A range whose last code is below its first gives a negative count, which the next line
    // clamps to 0. The plane size also limits the count: a 10 x 10 plane holds (100 - 4) / 8 = 12
    // records.
    int count = std::min(int(m_last) - int(m_first) + 1, kMaxRecords);
    count = std::max(0, std::min(count, int((bytes - 4) / 8)));
    for (int i = 0; i < count; ++i) {
        const size_t at = 4 + size_t(i) * 8;
        m_metrics[i] = {ReadU16Le(plane + at), int16_t(ReadU16Le(plane + at + 2)), int16_t(ReadU16Le(plane + at + 4)),
                        int16_t(ReadU16Le(plane + at + 6))};
    }
    m_count = uint8_t(count);
    // Returns 1 even when no record fitted.
    return 1;
}

int16_t GOldFont::GetTextWidthN(const char* text, int n) const {
    if (!text) return 0;
    int width = 0;
    for (const uint8_t* c = reinterpret_cast<const uint8_t*>(text); *c && n != 0; ++c, --n) {
        // Spaces use the space width, and codes outside the range add nothing. A negative n never
        // reaches 0, so only the NUL ends the loop.
        if (*c == 32) {
            width += m_spaceWidth;
        } else if (*c >= m_first && *c - m_first < m_count) {
            const Metrics& m = m_metrics[*c - m_first];
            // For example, x offset 1, width 6 and spacing 1 advance the pen by 8.
            width += m.xOffset + m.width + m.spacing;
        }
    }
    return int16_t(width);
}

void GOldFont::SetAllSpacing(int xOffset, int spacing) {
    // Covers all 255 records, including those past the count read from the plane.
    for (Metrics& m : m_metrics) {
        m.xOffset = int16_t(xOffset);
        m.spacing = int16_t(spacing);
    }
}

template <class PixelOp>
void GOldFont::Draw(GImage* target, int x, int y, const char* text, const GRect* clip, bool firstCodeIsSpace,
                    bool stopAtRightEdge, PixelOp op) const {
    if (!target || !text || !target->Pixels() || target->BytesPerPixel() != 3 || !m_image || !m_image->Alpha())
        return;
    const int tw = target->Width(), th = target->Height();
    const int sw = m_image->Width();
    // Everything is clipped to the target; a clip narrows that further.
    int left = 0, top = 0, right = tw, bottom = th;
    if (clip) {
        left = std::max(left, int(clip->left));
        top = std::max(top, int(clip->top));
        right = std::min(right, int(clip->right));
        bottom = std::min(bottom, int(clip->bottom));
    }
    const int startRow = std::max(y, top);
    const int skipRows = startRow - y;
    // Glyph row r is plane row r + 1, because row 0 carries the table, so the plane holds at most
    // its height minus 1 glyph rows.
    const int glyphRows = std::min(int(m_height), m_image->Height() - 1);
    // For example, y = -3, top 0, font height 12, bottom 100 and a plane at least 13 rows high
    // give startRow 0, skipRows 3 and rows 9.
    const int rows = std::min(glyphRows - skipRows, bottom - startRow);
    if (rows <= 0) return;

    uint8_t* pixels = target->Pixels();
    uint8_t* alpha = target->Alpha();
    const uint8_t* plane = m_image->Alpha();
    int pen = x;
    for (const uint8_t* c = reinterpret_cast<const uint8_t*>(text); *c; ++c) {
        if (*c == 32 || (firstCodeIsSpace && *c == m_first)) {
            pen += m_spaceWidth;
            continue;
        }
        // Codes outside the range neither draw nor move the pen.
        if (*c < m_first || *c - m_first >= m_count) continue;
        const Metrics& m = m_metrics[*c - m_first];
        pen += m.xOffset;
        // With stopAtRightEdge, a glyph starting exactly at the right edge also ends the text.
        // Without it, that glyph draws no columns and the loop goes on.
        if (stopAtRightEdge ? pen >= right : pen > right) break;
        // Columns left of the clip are skipped in the source as well, so the visible part of the
        // glyph stays in place.
        const int skipCols = std::max(0, left - pen);
        const int start = pen + skipCols;
        const int cols = std::min(m.width - skipCols, right - start);
        const int sourceColumn = m.column - 1 + skipCols;
        // A record pointing outside the plane draws nothing.
        if (cols > 0 && m.column >= 1 && m.column - 1 + m.width <= sw) {
            for (int r = 0; r < rows; ++r) {
                const uint8_t* src = plane + size_t(skipRows + r + 1) * size_t(sw) + size_t(sourceColumn);
                const size_t to = size_t(startRow + r) * size_t(tw) + size_t(start);
                uint8_t* p = pixels + to * 3;
                uint8_t* a = alpha ? alpha + to : nullptr;
                // Byte 255 means transparent, and the target pixel is left alone.
                for (int i = 0; i < cols; ++i, p += 3)
                    if (src[i] != 255) op(p, a ? a + i : nullptr, src[i]);
            }
        }
        // The pen advances even when nothing was drawn.
        pen += m.width + m.spacing;
    }
}

void GOldFont::DrawText(GImage* target, int x, int y, const char* text, uint32_t colour, const GRect* clip) const {
    // Pixels are stored blue, green, red, matching the byte order of the colour value.
    const uint8_t b = uint8_t(colour), g = uint8_t(colour >> 8), r = uint8_t(colour >> 16);
    // pixel = colour; alpha = t
    Draw(target, x, y, text, clip, false, false, [=](uint8_t* p, uint8_t* a, uint8_t t) {
        p[0] = b;
        p[1] = g;
        p[2] = r;
        if (a) *a = t;
    });
}

void GOldFont::DrawTextBlend(GImage* target, int x, int y, const char* text, uint32_t colour,
                             const GRect* clip) const {
    const int channel[3] = {int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)};
    // t = 0: c = colour; else c = colour + ((c - colour) * t >> 8)
    Draw(target, x, y, text, clip, true, true, [&](uint8_t* p, uint8_t*, uint8_t t) {
        // For example, channel 200, pixel 100 and t = 128 give 200 + ((-100 * 128) >> 8) = 150; t
        // = 0 writes the colour itself.
        for (int k = 0; k < 3; ++k) p[k] = uint8_t(t ? channel[k] + (((p[k] - channel[k]) * t) >> 8) : channel[k]);
    });
}

void GOldFont::DrawTextAlpha(GImage* target, int x, int y, const char* text, uint32_t colour, int alpha,
                             const GRect* clip) const {
    const int channel[3] = {int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)};
    // c += ((colour - c) * ((255 - t) * alpha)) >> 16
    Draw(target, x, y, text, clip, true, true, [&](uint8_t* p, uint8_t*, uint8_t t) {
        // For example, t = 0 and alpha 255 give weight 65025, and a pixel of 100 moving toward
        // channel 200 becomes 100 + (100 * 65025 >> 16) = 199.
        const int weight = (255 - t) * alpha;
        for (int k = 0; k < 3; ++k) p[k] = uint8_t(p[k] + (((channel[k] - p[k]) * weight) >> 16));
    });
}

int GOldFontManager::AddFont(const char* entryName, const char* bitmapName, int spaceWidth, int lastCode,
                             int firstCode) {
    if (!entryName || !bitmapName || !m_store) return 0;
    const int index = m_store->FindBitmap(bitmapName, 0, -1);
    // An unknown bitmap name adds nothing.
    GImage* bitmap = index >= 0 ? m_store->GetBitmap(index) : nullptr;
    if (!bitmap) return 0;
    GOldFont* font = new (std::nothrow) GOldFont();
    // The entry owns the font and deletes it; if the entry cannot be made, the font is deleted
    // directly.
    Entry* entry = font ? new (std::nothrow) Entry(font, entryName) : nullptr;
    if (!entry) {
        delete font;
        return 0;
    }
    // The build result is ignored, so a bitmap without a usable table still adds a font with no
    // records.
    font->BuildFromImage(bitmap, spaceWidth, lastCode, firstCode);
    m_entries.Add(entry);
    return 1;
}

int GOldFontManager::IndexOf(const char* name) const {
    if (!name) return -1;
    // Names must match exactly, including case.
    return m_entries.Find([name](const Entry& e) { return e.name.CStr() && std::strcmp(e.name.CStr(), name) == 0; });
}

GOldFont* GOldFontManager::FindFont(const char* name) const { return GetFont(IndexOf(name)); }

GOldFont* GOldFontManager::GetFont(int index) const {
    const Entry* entry = m_entries.At(index);
    return entry ? entry->font : nullptr;
}
