/*
 * Lays out text in a bitmap font onto a pool of sprites, one sprite per character slot. SetText
 * splits the text at the two-character backslash-n sequence, while SetLines takes the lines and
 * rebuilds the joined text. Each layout hides every sprite, then LayoutLines walks the lines with
 * a Pen that moves between lines and counts the slots used; LayoutLine sets glyph frames and
 * measures, and PlaceLine or PlaceColumn positions the sprites inside a box chosen by the
 * alignment. The pool is either owned, created by Create and deleted here, or borrowed from the
 * caller; borrowed sprites are neither attached to screens nor visited. Changing the format or
 * font lays out again from the stored text or lines.
 */
#include "gui/fonts/GBmpText.h"

#include <algorithm>
#include <new>

#include "core/GColorRamp.h"
#include "graphics/GScreen.h"
#include "graphics/GSprite.h"
#include "gui/fonts/GBmpFont.h"

namespace {

constexpr char16_t kSpace = u' ';

// Where the next "\n" (backslash, 'n') starts at or after start, or the
// length.
uint32_t FindLineBreak(const GString& text, uint32_t start) {
    // Stopping at i + 1 keeps a trailing lone backslash from counting as a break.
    for (uint32_t i = start; i + 1 < text.Length(); ++i)
        if (text.At(i) == u'\\' && text.At(i + 1) == u'n') return i;
    return text.Length();
}
}  // namespace

// The palette starts as a ramp from colour 0 to white.
GBmpText::GBmpText(GBmpFont* font) : m_font(font) { BuildColorRampToWhite(0, m_palette); }

GBmpText* GBmpText::Create(GBmpFont* font, int maxCharacters) {
    if (!font) return nullptr;
    GBmpText* text = new (std::nothrow) GBmpText(font);
    if (!text) return nullptr;
    GArray<GSprite*> sprites;
    // Sprites that fail to allocate are left out, so the pool can be shorter than maxCharacters.
    for (int i = 0; i < maxCharacters; ++i) {
        GSprite* sprite = new (std::nothrow) GSprite();
        if (!sprite) break;
        sprites.PushBack(sprite);
    }
    text->AdoptSprites(sprites, false);
    return text;
}

GBmpText* GBmpText::CreateWithSprites(GBmpFont* font, const GArray<GSprite*>& sprites) {
    if (!font) return nullptr;
    GBmpText* text = new (std::nothrow) GBmpText(font);
    if (text) text->AdoptSprites(sprites, true);
    return text;
}

GBmpText::~GBmpText() { FreeOwnSprites(); }

void GBmpText::FreeOwnSprites() {
    // Borrowed sprites are only forgotten; owned ones are deleted.
    if (!m_borrowed)
        for (GSprite* sprite : m_sprites) delete sprite;
    m_sprites.Free();
    m_maxSlots = 0;
}

void GBmpText::AdoptSprites(const GArray<GSprite*>& sprites, bool borrowed) {
    m_sprites = sprites;
    m_borrowed = borrowed ? 1 : 0;
    // The pool size caps how many characters a layout shows.
    m_maxSlots = int16_t(m_sprites.Count());
    for (GSprite* sprite : m_sprites) {
        sprite->visible = 0;
        // Every sprite shares this object's palette, so SetColor recolours them all at once.
        sprite->palette = m_palette;
    }
    SelectDrawModes();
}

void GBmpText::UseSprites(const GArray<GSprite*>& sprites) {
    FreeOwnSprites();
    AdoptSprites(sprites, true);
}

void GBmpText::SelectDrawModes() {
    // With m_keepDrawModes set, the sprites' draw modes are not changed here.
    if (m_keepDrawModes || !m_font) return;
    const int format = m_font->GetFormat();
    // Alpha mode uses the alpha draw mode for the font's format; otherwise the format itself is
    // the draw mode.
    const uint8_t mode = m_alphaMode ? uint8_t(SpriteAlphaDrawMode(format)) : uint8_t(format);
    for (GSprite* sprite : m_sprites) sprite->drawMode = mode;
}

void GBmpText::SetFormat(const GBmpTextFormat& format) {
    m_format = format;
    Relayout();
}

void GBmpText::SetFont(GBmpFont* font) {
    m_font = font;
    SelectDrawModes();
    Relayout();
}

void GBmpText::SetColor(uint32_t colour) {
    m_colour = colour;
    // The palette is zeroed first so no entries of the previous colour remain.
    std::fill_n(m_palette, 256, 0u);
    BuildColorRampToWhite(colour, m_palette);
}

void GBmpText::SetAlpha(uint8_t alpha) {
    // The first SetAlpha switches to alpha mode and its draw modes; nothing here switches back.
    if (!m_alphaMode) {
        m_alphaMode = 1;
        SelectDrawModes();
    }
    for (GSprite* sprite : m_sprites) sprite->alpha = alpha;
    m_alpha = alpha;
}

void GBmpText::SetNumber(int number) { SetText(GString(number, 10)); }

void GBmpText::SetText(const GString& text) {
    m_text = text;
    // An empty line list marks plain-text mode for Relayout.
    m_lines.Free();
    GArray<LineRef> lines;
    SplitLines(m_text, &lines);
    ShowLayout(lines);
}

void GBmpText::Relayout() {
    // Copies are passed because SetText and SetLines assign to the very member they would
    // otherwise be reading.
    if (m_lines.IsEmpty())
        SetText(GString(m_text));
    else
        SetLines(GArray<GString>(m_lines));
}

void GBmpText::SetLines(const GArray<GString>& lines) {
    m_lines = lines;
    m_text.Clear();
    GArray<LineRef> refs;
    for (uint32_t i = 0; i < m_lines.Count(); ++i) {
        // Lines are joined with the backslash-n sequence so m_text matches them; refs point into
        // m_lines, which must stay unchanged while the layout runs.
        if (i) m_text.Append(GString("\\n"));
        m_text.Append(m_lines[i]);
        refs.PushBack(LineRef{&m_lines[i], 0, m_lines[i].Length()});
    }
    ShowLayout(refs);
}

void GBmpText::ShowLayout(const GArray<LineRef>& lines) {
    for (GSprite* sprite : m_sprites) {
        sprite->visible = 0;
        // Frame -1 marks an empty slot; slots past the text stay hidden.
        sprite->frame = GFixed(-1);
    }
    int width = 0, height = 0;
    LayoutLines(lines, true, &width, &height);
    m_textWidth = int16_t(width);
    m_textHeight = int16_t(height);
}

void GBmpText::MeasureText(const GString& text, int* width, int* height) {
    int w = 0, h = 0;
    // Measuring passes place false, so no sprite is changed.
    Layout(text, false, &w, &h);
    if (width) *width = w;
    if (height) *height = h;
}

void GBmpText::SplitLines(const GString& text, GArray<LineRef>* lines) {
    uint32_t start = 0;
    for (;;) {
        const uint32_t end = FindLineBreak(text, start);
        const bool last = end == text.Length();
        // The text after the last break forms a line only when it is not empty.
        if (last && start >= end) break;
        lines->PushBack(LineRef{&text, start, end});
        if (last) break;
        start = end + 2;
    }
}

void GBmpText::Layout(const GString& text, bool place, int* width, int* height) {
    GArray<LineRef> lines;
    SplitLines(text, &lines);
    LayoutLines(lines, place, width, height);
}

void GBmpText::LayoutLines(const GArray<LineRef>& lines, bool place, int* width, int* height) {
    // The pen starts at the text origin; its used count runs across all lines.
    Pen pen{m_x, m_y, 0};
    int w = 0, h = 0;
    const bool vertical = m_format.Vertical != 0;
    for (uint32_t i = 0; i < lines.Count(); ++i) {
        const LineSize line = LayoutLine(*lines[i].text, lines[i].start, lines[i].end, place, pen);
        if (vertical) {
            // Vertical lines are columns: their widths add up and the tallest sets the height.
            h = std::max(h, line.height);
            w += line.width;
        } else {
            w = std::max(w, line.width);
            h += line.height;
        }
        // No gap follows the last line.
        if (i + 1 == lines.Count()) break;
        if (vertical)
            pen.x += GFixed(line.width + m_format.UnderLineDistance);
        else
            pen.y += GFixed(line.height + m_format.UnderLineDistance);
    }
    // The used slot count is kept only when sprites were placed.
    if (place) m_slotsUsed = int16_t(pen.used);
    *width = w;
    *height = h;
}

void GBmpText::GlyphSize(int bitmap, int* width, int* height) const {
    if (bitmap < 0) {
        *width = *height = 0;
        return;
    }
    m_font->GetBitmapSize(bitmap, width, height);
}

GBmpText::LineSize GBmpText::LayoutLine(const GString& text, uint32_t start, uint32_t end, bool place, Pen& pen) {
    const GBmpTextFormat& f = m_format;
    const bool vertical = f.Vertical != 0;
    const bool fixed = f.FixedFont != 0;
    // Along: advance in the line's direction; across: the line's thickness.
    int along = 0, across = 0;
    // The nominal character thickness, used for spaces and for fixed fonts.
    int cross = vertical ? f.WChar : f.HChar;
    int spaces = 0;
    const int firstSlot = pen.used;
    // Layout stops once the pool is used up, so later characters are neither shown nor measured.
    for (uint32_t i = start; i < end && pen.used < m_maxSlots; ++i) {
        const char16_t c = text.At(i);
        // Without a font every character is laid out as a space.
        const int bitmap = c == kSpace || !m_font ? -1 : m_font->GetGlyphBitmap(c);
        int advance;
        if (bitmap < 0) {
            // A space, or a character the font has no glyph for: an empty
            // slot advancing like a space.
            advance = f.SpaceSize + f.Distance;
            // Spaces are counted so Align 5 can widen them.
            ++spaces;
        } else {
            if (place) {
                GSprite* sprite = m_sprites[uint32_t(pen.used)];
                sprite->frame = GFixed(bitmap);
                sprite->prevFrame = GFixed(-1);
                sprite->visible = m_hidden ? 0 : 1;
            }
            if (fixed) {
                // A fixed font advances by the nominal size in the line's direction.
                advance = (vertical ? f.HChar : f.WChar) + f.Distance;
            } else {
                int w = 0, h = 0;
                GlyphSize(bitmap, &w, &h);
                advance = (vertical ? h : w) + f.Distance;
                // Only proportional glyphs update cross, so a space after a glyph counts with that
                // glyph's thickness.
                cross = vertical ? w : h;
            }
        }
        // Spaces use a slot too, so they count against the pool size.
        ++pen.used;
        along += advance;
        across = std::max(across, cross);
    }
    LineSize line = vertical ? LineSize{across, along, spaces} : LineSize{along, across, spaces};
    if (place) {
        if (vertical)
            PlaceColumn(line, firstSlot, pen);
        else
            PlaceLine(line, firstSlot, pen);
    }
    return line;
}

void GBmpText::SetBox(const Pen& pen, int width, int height) {
    const int x = ToInt(pen.x), y = ToInt(pen.y);
    // Align sets where the pen sits on the box: 0 top-left, 1 centre, 2 right edge, 3 bottom-left,
    // 4 bottom-right. With centring a width of 15 gives 7 on each side.
    switch (m_format.Align) {
        case 0: m_box.Set(x, y, x + width, y + height); break;
        case 1: m_box.Set(x - width / 2, y - height / 2, x + width / 2, y + height / 2); break;
        case 2: m_box.Set(x - width, y, x, ToInt(m_y) + height); break;
        case 3: m_box.Set(x, y - height, x + width, y); break;
        case 4: m_box.Set(x - width, y - height, x, y); break;
        default: break;  // Align 5 and above keep the box of the line before
    }
}

// The 3-pixel margin is added after the sprites are placed, so it does not move the glyphs.
void GBmpText::GrowBox() { m_box.Set(m_box.left - 3, m_box.top - 3, m_box.right + 3, m_box.bottom + 3); }

void GBmpText::PlaceLine(const LineSize& line, int firstSlot, const Pen& pen) {
    const GBmpTextFormat& f = m_format;
    const bool fixed = f.FixedFont != 0;
    const int width = line.width;
    // A fixed font's box is HChar high whatever the glyphs measure.
    SetBox(pen, width, fixed ? f.HChar : line.height);
    // Align 5 widens the spaces to fill the box.
    int space = f.SpaceSize + f.Distance;
    // With a 200-wide box, a 140-wide line, 3 spaces and Distance 2, each space becomes 60 / 3 + 2
    // = 22 when that beats the normal space.
    if (f.Align == 5) space = std::max(space, (m_box.right - m_box.left - width) / std::max(line.spaces, 1) + f.Distance);
    int x = m_box.left;
    for (int s = firstSlot; s < pen.used; ++s) {
        GSprite* sprite = m_sprites[uint32_t(s)];
        sprite->x = GFixed(x);
        sprite->y = GFixed(int(m_box.top));
        const int bitmap = sprite->BitmapIndex();
        // Slots with no glyph advance by the space width.
        if (bitmap < 0) {
            x += space;
            continue;
        }
        int w = f.WChar, h = 0;
        // A fixed font advances by WChar.
        if (!fixed) GlyphSize(bitmap, &w, &h);
        x += w + f.Distance;
    }
    GrowBox();
}

void GBmpText::PlaceColumn(const LineSize& column, int firstSlot, const Pen& pen) {
    const GBmpTextFormat& f = m_format;
    const bool fixed = f.FixedFont != 0;
    const int width = fixed ? f.WChar : column.width;
    const int height = column.height;
    SetBox(pen, width, height);
    int space = f.SpaceSize + f.Distance;
    // Align 5 stretches the spaces of a column over the box height in the same way.
    if (f.Align == 5) space = std::max(space, (m_box.bottom - m_box.top - height) / std::max(column.spaces, 1) + f.Distance);
    int y = m_box.top;
    for (int s = firstSlot; s < pen.used; ++s) {
        GSprite* sprite = m_sprites[uint32_t(s)];
        const int bitmap = sprite->BitmapIndex();
        int w = 0, h = 0;
        GlyphSize(bitmap, &w, &h);
        sprite->y = GFixed(y);
        switch (f.Align) {
            // Glyphs sit on the left, centre or right edge of the box; with width 20 a 10-wide
            // glyph is centred at left + 5.
            case 0: case 3: case 5: sprite->x = GFixed(int(m_box.left)); break;
            case 1: sprite->x = GFixed(m_box.left + (width - w) / 2); break;
            case 2: case 4: sprite->x = GFixed(m_box.right - w); break;
            default: break;
        }
        if (bitmap < 0)
            y += space;
        else
            y += (fixed ? f.HChar : h) + f.Distance;
    }
    GrowBox();
}

void GBmpText::SetVisible(int show) {
    const int16_t hidden = show ? 0 : 1;
    // Setting the same state again does nothing.
    if (hidden == m_hidden) return;
    m_hidden = hidden;
    // Showing keeps slots without a glyph hidden.
    for (GSprite* sprite : m_sprites) sprite->visible = show && sprite->BitmapIndex() >= 0 ? 1 : 0;
}

void GBmpText::MoveBy(GFixed x, GFixed y) {
    if (m_sprites.IsEmpty()) return;
    // The text moves to (x, y); sprites and box shift by the difference from the old origin.
    const GFixed dx = x - m_x, dy = y - m_y;
    m_x = x;
    m_y = y;
    for (GSprite* sprite : m_sprites) {
        sprite->x += dx;
        sprite->y += dy;
    }
    // The box moves by the integer part of the shift.
    m_box.Offset(ToInt(dx), ToInt(dy));
}

void GBmpText::AttachToScreen(GScreen* screen) {
    // Borrowed sprites are left to their owner.
    if (m_borrowed || !screen) return;
    for (GSprite* sprite : m_sprites) {
        sprite->changed = GSprite::kUnchanged;
        screen->AddSprite(sprite);
    }
}

void GBmpText::DetachFromScreen(GScreen* screen) {
    if (m_borrowed || !screen) return;
    for (GSprite* sprite : m_sprites) screen->RemoveSprite(sprite);
}

GSprite* GBmpText::GetGlyphSprite(int index) const {
    if (m_sprites.IsEmpty()) return nullptr;
    const uint32_t last = m_sprites.Count() - 1;
    // Negative indexes give the first sprite and indexes past the end give the last.
    return m_sprites[index < 0 ? 0u : std::min(uint32_t(index), last)];
}

void GBmpText::ForEachSprite(GSpriteVisitor& visitor) const {
    // Borrowed sprites are not visited.
    if (m_borrowed) return;
    for (GSprite* sprite : m_sprites) visitor.Visit(sprite);
}
