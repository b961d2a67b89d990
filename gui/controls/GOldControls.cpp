/*
 * Legacy controls drawn from a bitmap store's pictures and strip fonts: buttons, static and text
 * labels, an edit, a scroll bar, a list box and a progress bar, each a GOldControl holding a state
 * code, a position and a region. A configuration node is read into a GOldControlDesc (kind from
 * its OldType text, positions, colours, data values, picture names). BuildOldControl turns the
 * picture names into store numbers and initialises the control of that kind, and
 * CreateOldControlFromCfg wraps the control in a GOldControlContainer. The container maps the
 * framework's state calls and input onto the control and reports changed edit text and list
 * selections to its owner. GOldControlContainerAnimator adds the control to the screen as a sprite
 * and hit-tests against its region, and RegisterOldControls makes all of this available to
 * configuration files.
 */
#include "gui/controls/GOldControls.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "core/GCfg.h"
#include "core/GCharHelpers.h"
#include "core/GImage.h"
#include "core/GKeyCodes.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GBlit.h"
#include "graphics/GFill.h"
#include "graphics/GScreen.h"
#include "gui/GClassRegistry.h"
#include "gui/GInterface.h"
#include "gui/GListener.h"
#include "gui/controls/GStandardControls.h"
#include "gui/fonts/GOldFont.h"

namespace {

// The part of an inclusive rectangle inside another; false when they miss.
bool Intersect(const GRect& a, const GRect& b, GRect& out) {
    // Rectangles are inclusive, so edges that only touch (l == r) still overlap by one column of
    // pixels.
    const int l = std::max(a.left, b.left), t = std::max(a.top, b.top);
    const int r = std::min(a.right, b.right), bt = std::min(a.bottom, b.bottom);
    if (l > r || t > bt) return false;
    out.Set(l, t, r, bt);
    return true;
}

// Strip fonts clip with the right and bottom edges outside.
GRect FontClip(const GRect& r) { return GRect(r.left, r.top, int16_t(r.right + 1), int16_t(r.bottom + 1)); }

// Expects lo <= hi; a value below lo is returned as lo before hi is checked.
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

int KeyCode(int key) { return VirtualKeyToKeyCode(key); }

}  // namespace

// --- GOldControl ---

GOldControl::GOldControl() {
    visible = 1;
    alpha = 255;
}

// Any state but kHidden makes the control visible, so enabling or highlighting also shows it;
// ShowState then updates the look for the new state.
void GOldControl::SetStateCode(int state) {
    m_state = state;
    visible = state != kHidden;
    MarkChanged();
    ShowState();
}

void GOldControl::SetPosition(int px, int py) {
    // The region is moved by the change in position, so it keeps its offset from the position:
    // moving from (10, 20) to (15, 20) shifts the region 5 pixels right.
    m_region.Offset(px - PosX(), py - PosY());
    x = GFixed(px);
    y = GFixed(py);
    MarkChanged();
}

// --- Pictures ---

void DrawOldPicture(GImage* target, const GRect* clip, GBitmapStore* store, int index, int px, int py, int alpha) {
    // A missing store, a negative index or a missing picture draws nothing.
    const GImage* picture = store && index >= 0 ? store->GetBitmap(index) : nullptr;
    if (!target || !picture) return;
    // Pictures with an alpha plane are blended at the given alpha; format 0 is copied opaque; any
    // other format without alpha is not drawn.
    if (picture->Alpha())
        BlitMaskedTranslucent(0, *target, *picture, px, py, alpha, clip);
    else if (picture->Format() == 0)
        BlitOpaque(0, *target, *picture, px, py, clip);
}

// On failure out is left as it was, so callers set their own fallback.
bool OldPictureRect(GBitmapStore* store, int index, int px, int py, GRect& out) {
    const GImage* picture = store && index >= 0 ? store->GetBitmap(index) : nullptr;
    if (!picture) return false;
    out.SetPosSize(px, py, picture->Width(), picture->Height());
    return true;
}

// --- GOldButton ---

int GOldButton::Init(GBitmapStore* store, int px, int py, int normal, int hover, int pressed) {
    m_store = store;
    x = GFixed(px);
    y = GFixed(py);
    // The region starts as the normal picture's rectangle at the position, or as an empty one
    // there when that picture is missing.
    hotSpot = kHotTopLeft;
    SetBitmaps(normal, hover, pressed);
    if (!OldPictureRect(store, normal, px, py, m_region)) m_region.SetPosSize(px, py, 0, 0);
    SetStateCode(kNormal);
    return 1;
}

void GOldButton::SetBitmaps(int normal, int hover, int pressed) {
    GRect unused;
    m_bitmaps[0] = normal;
    // A hover or pressed picture that does not exist falls back to the normal one: normal 4 with
    // no picture 5 gives m_bitmaps[1] = 4.
    m_bitmaps[1] = OldPictureRect(m_store, hover, 0, 0, unused) ? hover : normal;
    m_bitmaps[2] = OldPictureRect(m_store, pressed, 0, 0, unused) ? pressed : normal;
    ShowState();
}

void GOldButton::ShowState() {
    // Hover shows the second picture, pressed the third; disabled shows the
    // normal one at alpha 150 through its alpha plane.
    const int look = m_state == kHighlighted ? 1 : (m_state == kPressed ? 2 : 0);
    frame = GFixed(m_bitmaps[look]);
    drawMode = m_state == kDisabled ? 3 : 2;
    alpha = m_state == kDisabled ? 150 : 255;
}

int GOldButton::OnLButtonUp(int px, int py) {
    (void)px, (void)py;
    // A release only counts as a click while the button is pressed; the state itself is not
    // changed here.
    if (m_state != kPressed) return 0;
    m_clicked = 1;
    return 1;
}

int GOldButton::FireByKey(int key) {
    const int code = KeyCode(key);
    // Only Centre or Enter fires, and only while the button is in its pressed state.
    if (m_state != kPressed || (code != kKeyCentre && code != kKeyEnter)) return 0;
    m_clicked = 1;
    return 1;
}

// --- GOldStaticLabel ---

int GOldStaticLabel::Init(GBitmapStore* store, int px, int py, int bitmap) {
    x = GFixed(px);
    y = GFixed(py);
    frame = GFixed(bitmap);
    if (!OldPictureRect(store, bitmap, px, py, m_region)) m_region.SetPosSize(px, py, 0, 0);
    // A static label is set disabled from the start, so the button-like states do not apply to it.
    SetStateCode(kDisabled);
    return 1;
}

// --- GOldTextLabel ---

int GOldTextLabel::Init(int px, int py, GOldFont* font, const char* caption, uint32_t colour, int align) {
    drawMode = kDrawSelf;
    m_font = font;
    m_colour = colour;
    m_align = align;
    // The hot spot takes the align code, and the anchor keeps the given point for Layout to place
    // the text block against.
    hotSpot = uint8_t(align);
    m_anchorX = px;
    m_anchorY = py;
    x = GFixed(px);
    y = GFixed(py);
    SetText(caption);
    SetStateCode(kNormal);
    alpha = 255;
    return 1;
}

void GOldTextLabel::SetText(const char* text) {
    m_text = text ? text : "";
    // The added newline makes the loop also cut off the last line: "ab\ncd" becomes "ab\ncd\n" and
    // gives the lines "ab" and "cd"; an empty caption gives one empty line.
    m_text += '\n';
    m_lines.clear();
    size_t start = 0;
    for (size_t end; (end = m_text.find('\n', start)) != std::string::npos; start = end + 1)
        m_lines.push_back(m_text.substr(start, end - start));
    // The count covers newlines too, so the initial value shows every line in full.
    m_visibleCount = int(m_text.size());
    Layout();
}

void GOldTextLabel::Layout() {
    int width = 0;
    for (const std::string& line : m_lines) width = std::max(width, m_font ? int(m_font->GetTextWidth(line.c_str())) : 0);
    const int lineHeight = m_font ? m_font->GetLineHeight() : 0;
    const int height = int(m_lines.size()) * lineHeight;
    int left = m_anchorX, top = m_anchorY;
    // Align 1 centres the block on the anchor, 2 ends it at the anchor (anchor x 100, width 40:
    // left 60), 6 centres it in the region's width from the anchor (anchor 50, region 100, text
    // 40: left 80); any other value puts its top-left at the anchor.
    switch (m_align) {
        case 1: left = m_anchorX - width / 2, top = m_anchorY - height / 2; break;
        case 2: left = m_anchorX - width; break;
        case 6: left = m_anchorX + (m_region.Width() - width) / 2; break;
        default: break;
    }
    m_block.SetPosSize(left, top, width, height);
    // The region serves as bounds when RegionBounds says so; otherwise the text block does.
    bounds = RegionBounds() ? m_region : m_block;
    MarkChanged();
}

void GOldTextLabel::SetPosition(int px, int py) {
    GOldControl::SetPosition(px, py);
    m_anchorX = px;
    m_anchorY = py;
    Layout();
}

void GOldTextLabel::SetRegion(const GRect& region) {
    // Layout is redone because align 6 and the bounds both depend on the region.
    m_region = region;
    Layout();
}

void GOldTextLabel::Tick() {
    if (RegionBounds()) bounds = m_region;
}

void GOldTextLabel::SetColor(uint32_t colour) {
    m_colour = colour;
    MarkChanged();
}

void GOldTextLabel::SetVisibleCount(int n) {
    // The count is in characters of the stored text, newlines included.
    m_visibleCount = Clamp(n, 0, int(m_text.size()));
    MarkChanged();
}

void GOldTextLabel::Draw(GImage* target, const GRect* clip) {
    if (IsHidden() || !m_font || !target) return;
    GRect area = RegionBounds() ? m_region : m_block;
    if (clip && !Intersect(area, *clip, area)) return;
    const GRect fontClip = FontClip(area);
    const int lineHeight = m_font->GetLineHeight();
    int shown = m_visibleCount;
    for (size_t i = 0; i < m_lines.size() && shown > 0; ++i) {
        // Each line's text is its own string: no line is ever cut short.
        const std::string part = m_lines[i].substr(0, size_t(shown));
        // The budget drops by the line's length plus its newline: lines "abc" and "de" with a
        // count of 5 show "abc", leave 1, then show "d".
        shown -= int(m_lines[i].size()) + 1;
        // Alignment uses the full line's width, not the shown part's, so a partly revealed line
        // already sits where the whole line will end up.
        const int width = m_font->GetTextWidth(m_lines[i].c_str());
        int lx = m_block.left;
        switch (m_align) {
            case 1: lx = m_block.left + (m_block.Width() - width) / 2; break;
            case 2: lx = m_block.left + m_block.Width() - width; break;
            case 6: lx = m_region.left + (m_region.Width() - width) / 2; break;
            default: break;
        }
        m_font->DrawTextAlpha(target, lx, m_block.top + int(i) * lineHeight, part.c_str(), m_colour, alpha,
                              &fontClip);
    }
}

// --- GOldEdit ---

GOldEdit::GOldEdit() {
    drawMode = kDrawSelf;
    // Characters 0 to 31 are never allowed; every other byte is allowed by default.
    for (int c = 32; c < 256; ++c) m_allowed[c] = true;
}

int GOldEdit::Init(GBitmapStore* store, int px, int py, const GRect& region, int background, uint32_t colour,
                   const char* text, GOldFont* font, int maxLength, const char* allowed) {
    m_store = store;
    x = GFixed(px);
    y = GFixed(py);
    m_region = region;
    m_background = background;
    m_colour = colour;
    m_font = font;
    // The maximum length and the allowed set come before SetText, so the initial text is cut and
    // filtered by them.
    SetMaxLength(maxLength);
    if (allowed) SetAllowedChars(allowed);
    SetText(text);
    SetStateCode(kNormal);
    // Tick sets the region to the background picture's rectangle at the position; the region
    // passed in only supplies a size when there is no such picture.
    Tick();
    return 1;
}

void GOldEdit::SetColor(uint32_t colour) {
    m_colour = colour;
    MarkChanged();
}

void GOldEdit::SetAllowedChars(const char* text) {
    // Every character is forbidden first, then each listed one at 32 or above is allowed; a null
    // text leaves none allowed.
    std::fill(std::begin(m_allowed), std::end(m_allowed), false);
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); c && *c; ++c)
        if (*c >= 32) m_allowed[*c] = true;
}

void GOldEdit::Clear() {
    m_text.clear();
    // The replace-on-type flag is left as it was.
    m_caret = m_first = m_visibleCount = 0;
    MarkChanged();
}

void GOldEdit::SetText(const char* text) {
    // Setting the text is not typing: the replace-on-type flag stays.
    const int replace = m_replaceOnType;
    Clear();
    m_replaceOnType = 0;
    // Each character goes through OnChar, so filtering and the maximum length apply to set text as
    // to typed text.
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); c && *c; ++c) OnChar(*c);
    m_replaceOnType = replace;
    // The caret goes to the end and Fit scrolls so that the end is in view.
    m_caret = int(m_text.size());
    Fit();
}

int GOldEdit::TextWidth(int from, int count) const {
    return m_font ? m_font->GetTextWidthN(m_text.c_str() + from, count) : 0;
}

int GOldEdit::TextX(int width) const {
    // Hot spot 1 centres the text in the region; any other value puts it 5 pixels in from the left
    // edge.
    return hotSpot == 1 ? m_region.left + (m_region.Width() - width) / 2 : m_region.left + 5;
}

void GOldEdit::Fit() {
    const int length = int(m_text.size());
    m_caret = Clamp(m_caret, 0, length);
    m_first = Clamp(m_first, 0, m_caret);
    // Counts how many characters from m_first fit strictly under WindowLimit, and shifts m_first
    // on by one until the caret lies within them. With 10-pixel characters, a limit of 35 and the
    // caret at 5, first 0 gives 3 characters, first 1 gives 4, and first 2 stops with the caret at
    // 5. The loop always ends, since at first == caret any count holds the caret.
    for (;;) {
        int n = 0;
        while (m_first + n < length && TextWidth(m_first, n + 1) < WindowLimit()) ++n;
        m_visibleCount = n;
        if (m_caret <= m_first + n) break;
        ++m_first;
    }
    MarkChanged();
}

void GOldEdit::Tick() {
    if (m_state == kHighlighted) {
        const bool shown = CaretShown();
        // The counter falls each tick and is negated once below -10 (-11 becomes 11), so it
        // cycles; a redraw is asked for only when the caret's visibility changes.
        if (--m_blink < -10) m_blink = -m_blink;
        if (shown != CaretShown()) MarkChanged();
    }
    GRect box;
    // Bounds and region follow the background picture at the current position on every tick.
    if (!OldPictureRect(m_store, m_background, PosX(), PosY(), box)) box.SetPosSize(PosX(), PosY(), m_region.Width(), m_region.Height());
    bounds = box;
    m_region = box;
}

void GOldEdit::Draw(GImage* target, const GRect* clip) {
    if (IsHidden() || !m_font || !target) return;
    // A disabled edit draws its picture and text at alpha 150.
    const int a = m_state == kDisabled ? 150 : 255;
    DrawOldPicture(target, clip, m_store, m_background, PosX(), PosY(), a);
    GRect area = m_region;
    if (clip && !Intersect(area, *clip, area)) return;
    const std::string shown = m_text.substr(size_t(m_first), size_t(m_visibleCount));
    const int tx = TextX(m_font->GetTextWidth(shown.c_str()));
    // The text is centred vertically in the region on the font's line height plus 2.
    const int ty = (m_region.top + m_region.bottom - (m_font->GetLineHeight() + 2)) / 2;
    const GRect fontClip = FontClip(area);
    m_font->DrawTextAlpha(target, tx, ty, shown.c_str(), m_colour, a, &fontClip);
    if (m_state != kHighlighted || !CaretShown()) return;
    // The caret: two upright lines one pixel apart, kept inside the area.
    const int cx = tx + TextWidth(m_first, m_caret - m_first);
    const int top = std::max(m_region.top + 4, int(area.top)), bottom = std::min(m_region.bottom - 4, int(area.bottom));
    for (int lx = cx; lx <= cx + 1; ++lx)
        if (lx >= area.left && lx <= area.right && top <= bottom) DrawLine24(target, lx, top, lx, bottom, m_colour);
}

int GOldEdit::OnChar(int ch) {
    // Control characters and forbidden ones are refused (0) before the replace flag is looked at,
    // so they never clear the text.
    if (ch < 32 || ch > 255 || !m_allowed[ch]) return 0;
    if (m_replaceOnType) {
        Clear();
        m_replaceOnType = 0;
    }
    // A full edit takes the character (1) but does not insert it.
    if (int(m_text.size()) >= m_maxLength) return 1;
    const bool atEnd = m_caret == int(m_text.size());
    const bool atRightEdge = m_caret == m_first + m_visibleCount;
    m_text.insert(size_t(m_caret), 1, char(ch));
    ++m_caret;
    // At the end the window follows one character at a time; at its right
    // edge inside the text it jumps 5 on.
    if (!atEnd && atRightEdge && TextWidth(m_first, m_caret - m_first) >= WindowLimit())
        m_first = std::min(m_first + 5, m_caret);
    Fit();
    return 1;
}

int GOldEdit::OnKeyDown(int key) {
    // An empty edit takes no key at all, not even Home or End.
    if (m_text.empty()) return 0;
    const int code = KeyCode(key);
    const bool moves = code == kKeyLeft || code == kKeyRight || code == kKeyBackspace;
    // With the replace flag set, any key but Left, Right and Backspace clears the text first; the
    // flag is dropped on every key.
    if (m_replaceOnType && !moves) Clear();
    m_replaceOnType = 0;
    const int length = int(m_text.size());
    switch (code) {
        case kKeyLeft:
            if (m_caret > 0) --m_caret;
            // Reaching the first shown character jumps the window 5 back: first 12, caret 12 to
            // 11, first becomes 7.
            if (m_caret <= m_first) m_first = std::max(0, m_first - 5);
            break;
        case kKeyRight:
            if (m_caret < length) ++m_caret;
            // Passing the last shown character, short of the text's end, jumps the window 5 on,
            // but never past the caret.
            if (m_caret >= m_first + m_visibleCount && m_caret < length) m_first = std::min(m_first + 5, m_caret);
            break;
        case kKeyBackspace:
            if (m_caret > 0) m_text.erase(size_t(--m_caret), 1);
            break;
        case kKeyDelete:
            if (m_caret < int(m_text.size())) m_text.erase(size_t(m_caret), 1);
            break;
        case kKeyHome: m_caret = m_first = 0; break;
        case kKeyEnd: m_caret = int(m_text.size()); break;
        // Centre is taken without any change.
        case kKeyCentre: break;
        default: return 0;
    }
    Fit();
    return 1;
}

int GOldEdit::OnLButtonDown(int px, int py) {
    (void)py;
    m_replaceOnType = 0;
    // The caret goes after the last character whose right edge lies left of the pointer; y is not
    // used.
    const int tx = TextX(TextWidth(m_first, m_visibleCount));
    m_caret = m_first;
    for (int n = 1; n <= m_visibleCount; ++n)
        if (tx + TextWidth(m_first, n) < px) m_caret = m_first + n;
    // A click that lands at either edge of the window scrolls it 5 characters that way.
    if (m_caret == m_first && m_first > 0)
        m_first = std::max(0, m_first - 5);
    else if (m_caret == m_first + m_visibleCount && m_caret < int(m_text.size()))
        m_first = std::min(m_first + 5, m_caret);
    Fit();
    return 1;
}

int GOldEdit::Paste(const char* data, int count) {
    // Each character goes through OnChar, so filtering, the maximum length and the replace flag
    // apply; pasting stops at a NUL or after count characters, and always returns 1.
    for (int i = 0; data && i < count && data[i]; ++i) OnChar(static_cast<unsigned char>(data[i]));
    return 1;
}

int GOldEdit::Copy(char* destination, int count) {
    // Room is left for the NUL: at most count - 1 characters.
    if (!destination || count <= 0) return 0;
    // Example: count 4 and the text "hello" copy "hel" plus a NUL and return 3.
    const int n = std::min(int(m_text.size()), count - 1);
    std::memcpy(destination, m_text.data(), size_t(n));
    destination[n] = 0;
    return n;
}

int GOldEdit::Cut(char* destination, int count) {
    const int n = Copy(destination, count);
    // The whole text is cleared, even when only part of it fitted in the buffer.
    Clear();
    return n;
}

// --- GOldScrollBar ---

int GOldScrollBar::PictureLength(int index) const {
    GRect r;
    return OldPictureRect(m_store, index, 0, 0, r) ? Length(r) : 0;
}

int GOldScrollBar::ArrowLength(int which) const {
    // Without both arrows, each arrow's length counts as 0 in every layout sum.
    return (m_flags & kHasArrows) ? PictureLength(which == 1 ? m_arrow1 : m_arrow2) : 0;
}

int GOldScrollBar::Init(GBitmapStore* store, int px, int py, int track, int thumb, int arrow1, int arrow2,
                        int minimum, int maximum, int position, int step) {
    m_store = store;
    drawMode = kDrawSelf;
    m_track = track, m_thumb = thumb, m_arrow1 = arrow1, m_arrow2 = arrow2;
    GRect trackRect, thumbRect, a1, a2;
    // Fails (0) when the track or thumb picture is missing; a track taller than wide makes the bar
    // vertical.
    if (!OldPictureRect(store, track, 0, 0, trackRect) || !OldPictureRect(store, thumb, 0, 0, thumbRect)) return 0;
    m_flags = trackRect.Height() > trackRect.Width() ? kVertical : 0;
    // Arrows are used only when both pictures exist.
    if (OldPictureRect(store, arrow1, 0, 0, a1) && OldPictureRect(store, arrow2, 0, 0, a2)) m_flags |= kHasArrows;
    // Along the bar: the track, or the arrows and the thumb when longer;
    // across it: the widest part.
    const int along = std::max(Length(trackRect), ArrowLength(1) + ArrowLength(2) + Length(thumbRect));
    int across = 0;
    for (const GRect* r : {&trackRect, &thumbRect, &a1, &a2}) {
        if ((r == &a1 || r == &a2) && !(m_flags & kHasArrows)) continue;
        across = std::max(across, (m_flags & kVertical) ? r->Width() : r->Height());
    }
    // The thumb sits one pixel in from the edge.
    across = std::max(across, ((m_flags & kVertical) ? thumbRect.Width() : thumbRect.Height()) + 1);
    if (m_flags & kVertical)
        m_region.SetPosSize(px, py, across, along);
    else
        m_region.SetPosSize(px, py, along, across);
    x = GFixed(px);
    y = GFixed(py);
    bounds = m_region;
    // A negative step becomes 0; the position is clamped into the range whichever of minimum and
    // maximum is larger.
    m_minimum = minimum, m_maximum = maximum, m_step = std::max(step, 0);
    m_position = Clamp(position, std::min(minimum, maximum), std::max(minimum, maximum));
    SetStateCode(kNormal);
    return 1;
}

void GOldScrollBar::SetPosition(int px, int py) {
    GOldControl::SetPosition(px, py);
    bounds = m_region;
}

void GOldScrollBar::SetScrollPos(int position) {
    // When the maximum is below the minimum the range collapses to the minimum: minimum 0 and
    // maximum -5 always give 0.
    m_position = Clamp(position, m_minimum, std::max(m_minimum, m_maximum));
    MarkChanged();
}

void GOldScrollBar::SetRange(int minimum, int maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
    // The current position is clamped again into the new range.
    SetScrollPos(m_position);
}

void GOldScrollBar::SetStep(int step) {
    // A negative step is ignored.
    if (step >= 0) m_step = step;
    MarkChanged();
}

GRect GOldScrollBar::ArrowRect(int which) const {
    GRect r;
    // With no arrows, or no arrow picture, the result has its right and bottom below its left and
    // top, so it covers no pixel.
    if (!(m_flags & kHasArrows) || !OldPictureRect(m_store, which == 1 ? m_arrow1 : m_arrow2, 0, 0, r))
        return GRect(0, 0, -1, -1);
    r.AlignTo(m_region, (m_flags & kVertical) ? (which == 1 ? 6 : 7) : (which == 1 ? 8 : 9), 0);
    return r;
}

GRect GOldScrollBar::TrackRect() const {
    GRect r;
    if (!OldPictureRect(m_store, m_track, 0, 0, r)) return GRect(0, 0, -1, -1);
    r.AlignTo(m_region, 1, 0);
    return r;
}

GRect GOldScrollBar::ThumbRect() const {
    GRect r;
    if (!OldPictureRect(m_store, m_thumb, 0, 0, r)) return GRect(0, 0, -1, -1);
    // Ranges of 0 or 1 divide by 1, so the divisor is never 0.
    const int d = m_maximum - m_minimum < 2 ? 1 : m_maximum - m_minimum;
    const int travel = Length(m_region) - ArrowLength(1) - ArrowLength(2) - Length(r);
    // Example: region 200 long, arrows of 16, thumb of 20 give travel 148; position 5 in 0 to 10
    // gives 5 * 148 / 10 + 16 = 90 pixels from the start, computed in 64 bits.
    const int offset = int(int64_t(m_position - m_minimum) * travel / d) + ArrowLength(1);
    if (m_flags & kVertical)
        r.Offset(m_region.left + 1, m_region.top + offset);
    else
        r.Offset(m_region.left + offset, m_region.top + 1);
    return r;
}

void GOldScrollBar::JumpTo(int px, int py) {
    GRect thumb;
    OldPictureRect(m_store, m_thumb, 0, 0, thumb);
    const int start = Along(m_region.left, m_region.top) + ArrowLength(1);
    const int travel = Length(m_region) - Length(thumb) - ArrowLength(1) - ArrowLength(2);
    // A bar with no room to travel keeps the thumb at the start.
    const int position = travel > 0 ? int(int64_t(m_maximum - m_minimum) * (Along(px, py) - start) / travel) + m_minimum
                                    : m_minimum;
    SetScrollPos(position);
}

void GOldScrollBar::Tick() {
    int direction = 0;
    // The bar steps by m_step on each tick while an arrow or an Up or Down key is held; the second
    // arrow or Down wins when both are held.
    if ((m_flags & kArrow1Held) || m_heldKey == kKeyUp) direction = -1;
    if ((m_flags & kArrow2Held) || m_heldKey == kKeyDown) direction = 1;
    if (direction) SetScrollPos(m_position + direction * m_step);
}

int GOldScrollBar::OnLButtonDown(int px, int py) {
    if (IsHidden() || IsDisabled()) return 0;
    // Arrows are tested first, then the thumb, then the rest of the region, which counts as the
    // track; a hidden or disabled bar takes no press.
    for (int which = 1; which <= 2; ++which) {
        if (!ArrowRect(which).Contains(px, py)) continue;
        m_flags |= which == 1 ? kArrow1Held : kArrow2Held;
        // An arrow press steps once at once rather than waiting for the next tick.
        Tick();
        return 1;
    }
    if (ThumbRect().Contains(px, py)) {
        m_flags |= kThumbDragged;
        m_dragging = 1;
        return 1;
    }
    if (m_region.Contains(px, py)) {
        m_flags |= kTrackPressed;
        m_dragging = 1;
        // A track press moves the thumb to the point and starts a drag, as a thumb press does.
        JumpTo(px, py);
        return 1;
    }
    return 0;
}

int GOldScrollBar::OnLButtonUp(int px, int py) {
    (void)px, (void)py;
    // Every held flag is cleared on any release, and 0 is returned, so the release is not taken.
    m_flags &= ~(kTrackPressed | kThumbDragged | kArrow1Held | kArrow2Held);
    m_dragging = 0;
    MarkChanged();
    return 0;
}

int GOldScrollBar::OnMouseMove(int px, int py) {
    // Moves only act after a thumb or track press.
    if (!m_dragging) return 0;
    JumpTo(px, py);
    return 1;
}

int GOldScrollBar::OnKeyDown(int key) {
    const int code = KeyCode(key);
    // Only Up and Down are held; any key's release clears the held key.
    if (code != kKeyUp && code != kKeyDown) return 0;
    m_heldKey = code;
    return 1;
}

int GOldScrollBar::OnKeyUp(int key) {
    (void)key;
    m_heldKey = 0;
    return 0;
}

void GOldScrollBar::DrawWithAlpha(GImage* target, const GRect* clip, int a) {
    GRect track = TrackRect(), area;
    // With arrows the track is shortened at each end by the arrow's length - 3.
    GRect shortened = track;
    if (m_flags & kHasArrows) {
        // Example: a 16-pixel arrow shortens the track's drawn part by 13 at that end, though the
        // picture is still placed at the track's own corner.
        const int head = std::max(0, ArrowLength(1) - 3), tail = std::max(0, ArrowLength(2) - 3);
        if (m_flags & kVertical)
            shortened.Set(track.left, track.top + head, track.right, track.bottom - tail);
        else
            shortened.Set(track.left + head, track.top, track.right - tail, track.bottom);
    }
    if (Intersect(shortened, clip ? *clip : shortened, area))
        DrawOldPicture(target, &area, m_store, m_track, track.left, track.top, a);
    const GRect thumb = ThumbRect();
    DrawOldPicture(target, clip, m_store, m_thumb, thumb.left, thumb.top, a);
    if (!(m_flags & kHasArrows)) return;
    for (int which = 1; which <= 2; ++which) {
        const GRect r = ArrowRect(which);
        int index = which == 1 ? m_arrow1 : m_arrow2;
        GRect next;
        // A held arrow shows the picture after its own, when one exists.
        if ((m_flags & (which == 1 ? kArrow1Held : kArrow2Held)) && OldPictureRect(m_store, index + 1, 0, 0, next))
            ++index;
        DrawOldPicture(target, clip, m_store, index, r.left, r.top, a);
    }
}

void GOldScrollBar::Draw(GImage* target, const GRect* clip) {
    if (IsHidden()) return;
    // A disabled bar draws every part at alpha 150.
    DrawWithAlpha(target, clip, IsDisabled() ? 150 : 255);
}

// --- GOldListBox ---

int GOldListBox::Init(GBitmapStore* store, GOldFont* font, int px, int py, int barX, int barY, const GRect& textRect,
                      int spacing, uint32_t colour, uint32_t selectedColour, const Pictures& pictures) {
    m_store = store;
    m_font = font;
    drawMode = kDrawSelf;
    m_textRect = textRect;
    m_spacing = spacing;
    m_colour = colour;
    m_selectedColour = selectedColour;
    m_background = pictures.background;
    m_selectionBar = pictures.selection;
    x = GFixed(px);
    y = GFixed(py);
    GRect own;
    // The region joins the background picture's rectangle (or one the text rectangle's size at the
    // position) with the text rectangle, plus the bar's region when the bar could be built.
    if (!OldPictureRect(store, m_background, px, py, own)) own.SetPosSize(px, py, textRect.Width(), textRect.Height());
    GRect::Union(m_region, own, textRect);
    // The bar starts with the range 0 to 0, position 0 and step 1; UpdateRange widens the range as
    // items arrive.
    if (m_bar.Init(store, barX, barY, pictures.track, pictures.thumb, pictures.arrow1, pictures.arrow2, 0, 0, 0, 1))
        GRect::Union(m_region, m_region, m_bar.GetRegion());
    // The bar's offset from the region's top-left lets SetPosition carry the bar along when the
    // list moves.
    m_barOffset = GPoint(int16_t(barX - m_region.left), int16_t(barY - m_region.top));
    m_bar.SetPosition(barX, barY);
    bounds = m_region;
    SetStateCode(kNormal);
    return 1;
}

void GOldListBox::SetPosition(int px, int py) {
    const int dx = px - PosX(), dy = py - PosY();
    GOldControl::SetPosition(px, py);
    // The text rectangle moves by the same delta as the region.
    m_textRect.Offset(dx, dy);
    m_bar.SetPosition(m_region.left + m_barOffset.x, m_region.top + m_barOffset.y);
    bounds = m_region;
}

int GOldListBox::RowHeight() const { return (m_font ? m_font->GetLineHeight() : 0) + m_spacing; }

int GOldListBox::RowsVisible() const {
    // Rows of no height (no font, no spacing) hold nothing.
    return RowHeight() > 0 ? m_textRect.Height() / RowHeight() : 0;
}

void GOldListBox::UpdateRange() {
    const int rows = RowsVisible(), count = GetItemCount();
    // The bar's position stands for the first shown row: 12 items in 5 rows give the range 0 to 7.
    m_bar.SetRange(0, count > rows ? count - rows : 0);
    MarkChanged();
}

void GOldListBox::Clear() {
    m_items.clear();
    m_selection = -1;
    m_firstRow = 0;
    m_bar.SetRange(0, 0);
    MarkChanged();
}

void GOldListBox::AddItem(const char* text) {
    m_items.emplace_back(text ? text : "");
    // Every added item scrolls the list back to the top; the selection is left alone.
    m_firstRow = 0;
    UpdateRange();
}

void GOldListBox::RemoveItem(int index) {
    // An index out of range is ignored; removing leaves the selection's index as it was, pulling
    // it back to the last item when it lies past the end (to -1 when the list empties).
    if (index < 0 || index >= GetItemCount()) return;
    m_items.erase(m_items.begin() + index);
    if (m_selection >= GetItemCount()) m_selection = GetItemCount() - 1;
    m_firstRow = 0;
    UpdateRange();
}

const char* GOldListBox::GetItem(int index) const {
    return index >= 0 && index < GetItemCount() ? m_items[size_t(index)].c_str() : nullptr;
}

void GOldListBox::Select(int index) {
    const int count = GetItemCount(), rows = RowsVisible();
    // An empty list ignores the call.
    if (count == 0) return;
    // With no selection (-1), Up gives -2, which is clamped to 0, so both Up and Down then select
    // the first item.
    m_selection = Clamp(index, 0, count - 1);
    if (m_selection < m_firstRow) m_firstRow = m_selection;
    // The list scrolls only as far as needed: 12 items in 5 rows, first row 0, selecting 7 makes
    // row 3 the first.
    if (m_selection >= m_firstRow + rows) m_firstRow = m_selection - rows + 1;
    m_firstRow = Clamp(m_firstRow, 0, std::max(0, count - rows));
    m_bar.SetScrollPos(m_firstRow);
    MarkChanged();
}

void GOldListBox::Tick() {
    m_bar.Tick();
    // The scroll bar moved by its arrows or its thumb scrolls the rows.
    if (GetItemCount() > RowsVisible() && m_bar.GetScrollPos() != m_firstRow) {
        m_firstRow = m_bar.GetScrollPos();
        MarkChanged();
    }
}

int GOldListBox::OnKeyDown(int key) {
    const int code = KeyCode(key);
    // Only Up and Down are taken; each moves the selection by one.
    if (code == kKeyUp)
        Select(m_selection - 1);
    else if (code == kKeyDown)
        Select(m_selection + 1);
    else
        return 0;
    return 1;
}

int GOldListBox::OnLButtonDown(int px, int py) {
    if (IsHidden() || IsDisabled()) return 0;
    if (m_textRect.Contains(px, py) && RowHeight() > 0) {
        // A click below the last item is taken but changes nothing.
        const int index = m_firstRow + (py - m_textRect.top) / RowHeight();
        if (index < GetItemCount()) Select(index);
        return 1;
    }
    // A click outside the text rectangle goes to the bar; a held arrow also moves the selection by
    // one, on top of the bar's own step.
    const int answer = m_bar.OnLButtonDown(px, py);
    if (m_bar.GetFlags() & GOldScrollBar::kArrow1Held) Select(m_selection - 1);
    if (m_bar.GetFlags() & GOldScrollBar::kArrow2Held) Select(m_selection + 1);
    MarkChanged();
    return answer;
}

int GOldListBox::OnLButtonUp(int px, int py) {
    // The release reaches the bar however many items there are: the press
    // did, and a held arrow would otherwise keep stepping once the list
    // grows past its rows.
    const int answer = m_bar.OnLButtonUp(px, py);
    MarkChanged();
    return answer;
}

int GOldListBox::OnMouseMove(int px, int py) {
    // Moves reach the bar only when there is something to scroll; a drag's new position is applied
    // to the rows at once through Tick.
    if (GetItemCount() <= RowsVisible()) return 0;
    const int answer = m_bar.OnMouseMove(px, py);
    if (answer) Tick();
    return answer;
}

void GOldListBox::Draw(GImage* target, const GRect* clip) {
    if (IsHidden() || !target) return;
    const int a = IsDisabled() ? 150 : 255;
    // Drawn back to front: background, bar, the selection picture behind the selected row when it
    // is in view, then each row's text 5 pixels in, the selected one in its own colour.
    DrawOldPicture(target, clip, m_store, m_background, PosX(), PosY(), a);
    m_bar.DrawWithAlpha(target, clip, a);
    GRect area = m_textRect;
    if (clip && !Intersect(area, *clip, area)) return;
    const int rows = RowsVisible(), step = RowHeight();
    if (m_selection >= m_firstRow && m_selection < m_firstRow + rows)
        DrawOldPicture(target, &area, m_store, m_selectionBar, m_textRect.left,
                       m_textRect.top + (m_selection - m_firstRow) * step, a);
    if (!m_font) return;
    const GRect fontClip = FontClip(area);
    for (int row = 0; row < rows && m_firstRow + row < GetItemCount(); ++row) {
        const int index = m_firstRow + row;
        m_font->DrawTextAlpha(target, m_textRect.left + 5, m_textRect.top + row * step, m_items[size_t(index)].c_str(),
                              index == m_selection ? m_selectedColour : m_colour, a, &fontClip);
    }
}

// --- GOldProgressBar ---

int GOldProgressBar::Init(GBitmapStore* store, int px, int py, const GRect& region, int frame, int segment,
                          int overlay, int cap, int minimum, int maximum) {
    m_store = store;
    drawMode = kDrawSelf;
    x = GFixed(px);
    y = GFixed(py);
    m_region = region;
    m_frame = frame, m_segment = segment, m_overlay = overlay, m_cap = cap;
    // The value starts at the minimum.
    m_minimum = minimum, m_maximum = maximum, m_value = minimum;
    GRect own;
    if (!OldPictureRect(store, frame, px, py, own)) own.SetPosSize(px, py, region.Width(), region.Height());
    // Bounds cover both the region and the frame picture, or the region's size at the position
    // when there is no frame.
    GRect::Union(bounds, region, own);
    SetStateCode(kDisabled);
    return 1;
}

void GOldProgressBar::SetRange(int minimum, int maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
    // The current value is clamped again into the new range.
    SetValue(m_value);
}

void GOldProgressBar::SetValue(int value) {
    // When the maximum is below the minimum the value is held at the minimum.
    m_value = Clamp(value, m_minimum, std::max(m_minimum, m_maximum));
    MarkChanged();
}

void GOldProgressBar::SetBitmaps(int frame, int segment, int overlay, int cap) {
    // A negative number leaves that picture as it was, so a picture can be replaced here but not
    // removed.
    if (frame >= 0) m_frame = frame;
    if (segment >= 0) m_segment = segment;
    if (overlay >= 0) m_overlay = overlay;
    if (cap >= 0) m_cap = cap;
    MarkChanged();
}

int GOldProgressBar::SegmentCount() const {
    GRect segment;
    const int64_t range = int64_t(m_maximum) - m_minimum;
    // No segment picture, an empty or inverted range, or a segment of no width gives 0 segments.
    if (!OldPictureRect(m_store, m_segment, 0, 0, segment) || range <= 0 || segment.Width() <= 0) return 0;
    // The share of the range filled, counted from the minimum.
    return int(int64_t(m_region.Width()) * (m_value - m_minimum) * 1000 / range / segment.Width() / 1000);
}

void GOldProgressBar::Draw(GImage* target, const GRect* clip) {
    GRect segment;
    if (IsHidden() || !target || !OldPictureRect(m_store, m_segment, 0, 0, segment)) return;
    // Segments are laid from the region's left edge, then the frame and the overlay go on top, and
    // the cap sits just after the last segment; every part is drawn at full alpha.
    const int n = SegmentCount();
    for (int i = 0; i < n; ++i)
        DrawOldPicture(target, clip, m_store, m_segment, m_region.left + i * segment.Width(), m_region.top, 255);
    DrawOldPicture(target, clip, m_store, m_frame, PosX(), PosY(), 255);
    DrawOldPicture(target, clip, m_store, m_overlay, PosX(), PosY(), 255);
    DrawOldPicture(target, clip, m_store, m_cap, m_region.left + n * segment.Width(), PosY(), 255);
}

// --- GOldControlDesc ---

namespace {

// Copies the value into the field, cut to the field between UTF-8 sequences.
template <size_t N>
void CopyField(char (&field)[N], const GCString& value) {
    const char* text = value.CStr() ? value.CStr() : "";
    // N - 1 bytes at most leaves room for the NUL; a null value copies as an empty text.
    const uint32_t n = Utf8BoundedLength(text, N - 1);
    std::memcpy(field, text, n);
    field[n] = 0;
}

// The "OldType" texts of the kinds 1 to 8, in order.
constexpr const char* kTypeTexts[] = {"LABEL", "BUTTON", "EDIT", "STATIC LABEL", "TEXT LABEL", "SCROLL BAR",
                                      "LIST BOX", "PROGRESS BAR"};

int16_t KindOf(const GCString& typeText) {
    // Matching ignores case, and the kind is the text's place in the table counting from 1:
    // "button" gives 2; an unknown text gives kOldNone.
    std::string upper = typeText.CStr() ? typeText.CStr() : "";
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    for (int kind = 1; kind <= 8; ++kind)
        if (upper == kTypeTexts[kind - 1]) return int16_t(kind);
    return kOldNone;
}

}  // namespace

GOldControlDesc* GOldControlDesc::ReadFromCfg(const GCfgNode* node) {
    auto* desc = new (std::nothrow) GOldControlDesc;
    // A null node still returns a new, unfilled descriptor; the caller checks the node itself.
    if (!desc || !node) return desc;
    char key[32];
    desc->kind = KindOf(node->Get("OldType", ""));
    desc->position = GPoint(int16_t(node->GetI("pos_x", 0)), int16_t(node->GetI("pos_y", 0)));
    desc->region.Set(node->GetI("region_x1", 0), node->GetI("region_y1", 0), node->GetI("region_x2", 0),
                     node->GetI("region_y2", 0));
    // Each of the ten indexed keys (Color0, pos0_x, pos0_y, data0 and so on) reads 0 when missing.
    for (int i = 0; i < 10; ++i) {
        std::snprintf(key, sizeof key, "Color%d", i);
        desc->colours[i] = uint32_t(node->GetI(key, 0));
        std::snprintf(key, sizeof key, "pos%d_x", i);
        desc->positions[i].x = int16_t(node->GetI(key, 0));
        std::snprintf(key, sizeof key, "pos%d_y", i);
        desc->positions[i].y = int16_t(node->GetI(key, 0));
        std::snprintf(key, sizeof key, "data%d", i);
        desc->data[i] = node->GetI(key, 0);
    }
    CopyField(desc->bitmapNames, node->Get("ID", ""));
    CopyField(desc->name, node->Get("Name", ""));
    CopyField(desc->caption, node->Get("Caption", ""));
    desc->group = int16_t(node->GetI("Group", 0));
    CopyField(desc->fontName, node->Get("FontName", ""));
    return desc;
}

// --- CreateOldControlFromCfg ---

GOldFont* FindOldFont(GOldFontManager* fonts, const char* name) {
    if (!fonts) return nullptr;
    // A null or empty name, or one not found, falls back to the current font.
    GOldFont* font = name && *name ? fonts->FindFont(name) : nullptr;
    return font ? font : fonts->GetCurrentFont();
}

namespace {

// The picture numbers the "ID" text names, one per space-separated name:
// "NONE" is -1, other names are looked up in the store (-1 when missing).
std::vector<int> PicturesOf(const char* names, GBitmapStore* store) {
    std::vector<int> out;
    std::string text = names;
    size_t start = 0;
    // Runs of spaces give empty pieces, which are skipped: "A  NONE" gives two numbers, the second
    // -1; without a store every name gives -1.
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string name = text.substr(start, end - start);
        if (!name.empty()) out.push_back(name == "NONE" || !store ? -1 : store->FindBitmap(name.c_str()));
        start = end + 1;
    }
    return out;
}

// A picture past the end of the list reads as -1, as a missing one does.
int PictureAt(const std::vector<int>& pictures, size_t i) { return i < pictures.size() ? pictures[i] : -1; }

// The all-zero default region has an area of at most 1, so it is never applied as a region.
bool HasArea(const GRect& r) { return int64_t(r.Width()) * r.Height() > 1; }

GOldControl* BuildOldControl(const GOldControlDesc& d, GBitmapStore* store, GOldFontManager* fonts) {
    const std::vector<int> pictures = PicturesOf(d.bitmapNames, store);
    const int p0 = PictureAt(pictures, 0), p1 = PictureAt(pictures, 1);
    const int px = d.position.x, py = d.position.y;
    switch (d.kind) {
        case kOldButton: {
            if (p0 < 0) return nullptr;
            auto* button = new (std::nothrow) GOldButton;
            if (!button) return nullptr;
            // Hover and pressed are the two pictures after the first in the store; SetBitmaps
            // falls back to the first when they are missing.
            button->Init(store, px, py, p0, p0 + 1, p0 + 2);
            if (HasArea(d.region)) button->SetRegion(d.region);
            return button;
        }
        case kOldEdit: {
            auto* edit = new (std::nothrow) GOldEdit;
            if (!edit) return nullptr;
            // The edit starts empty, allows every character, holds up to 500, and takes its
            // alignment from data0.
            edit->Init(store, px, py, d.region, p0, d.colours[0], "", FindOldFont(fonts, d.fontName), 500, nullptr);
            edit->SetAlign(d.data[0]);
            return edit;
        }
        case kOldStaticLabel: {
            if (p0 < 0) return nullptr;
            auto* label = new (std::nothrow) GOldStaticLabel;
            if (!label) return nullptr;
            label->Init(store, px, py, p0);
            if (HasArea(d.region)) label->SetRegion(d.region);
            return label;
        }
        case kOldTextLabel: {
            auto* label = new (std::nothrow) GOldTextLabel;
            if (!label) return nullptr;
            // The region is set before Init, so the Layout that Init runs already sees it.
            if (HasArea(d.region)) label->SetRegion(d.region);
            label->Init(px, py, FindOldFont(fonts, d.fontName), d.caption, d.colours[0], d.data[0]);
            return label;
        }
        case kOldScrollBar: {
            if (p0 < 0 || p1 < 0) return nullptr;
            auto* bar = new (std::nothrow) GOldScrollBar;
            // The bar needs its track and thumb pictures and starts with the range 0 to 10,
            // position 5 and step 1; a failed Init deletes the bar.
            if (bar && bar->Init(store, px, py, p0, p1, PictureAt(pictures, 2), PictureAt(pictures, 3), 0, 10, 5, 1))
                return bar;
            delete bar;
            return nullptr;
        }
        case kOldListBox: {
            auto* list = new (std::nothrow) GOldListBox;
            if (!list) return nullptr;
            GOldListBox::Pictures p;
            p.background = p0, p.selection = p1, p.track = PictureAt(pictures, 2), p.thumb = PictureAt(pictures, 3);
            p.arrow1 = PictureAt(pictures, 4), p.arrow2 = PictureAt(pictures, 5);
            // The bar is placed at positions[0]; data0 is the row spacing, colours 0 and 1 the
            // normal and selected text.
            list->Init(store, FindOldFont(fonts, d.fontName), px, py, d.positions[0].x, d.positions[0].y, d.region,
                       d.data[0], d.colours[0], d.colours[1], p);
            return list;
        }
        case kOldProgressBar: {
            if (p0 < 0 || p1 < 0) return nullptr;
            auto* bar = new (std::nothrow) GOldProgressBar;
            if (!bar) return nullptr;
            // The range is data0 to data1, and the frame and segment pictures are required.
            bar->Init(store, px, py, d.region, p0, p1, PictureAt(pictures, 2), PictureAt(pictures, 3), d.data[0],
                      d.data[1]);
            return bar;
        }
        default: return nullptr;
    }
}

}  // namespace

GOldControlContainer* CreateOldControlFromCfg(const GCfgNode* node, GBitmapStore* store, GOldFontManager* fonts) {
    // The descriptor is freed on every path; the container takes ownership of the control, and the
    // control is deleted here when no container could be made.
    std::unique_ptr<GOldControlDesc> desc(GOldControlDesc::ReadFromCfg(node));
    if (!desc || !node) return nullptr;
    GOldControl* control = BuildOldControl(*desc, store, fonts);
    if (!control) return nullptr;
    control->SetName(desc->name);
    auto* container = new (std::nothrow) GOldControlContainer;
    if (!container) {
        delete control;
        return nullptr;
    }
    container->Attach(control, desc->kind);
    container->SetName(desc->name);
    const int kind = desc->kind;
    // Buttons, edits, scroll bars and list boxes take focus; labels and progress bars do not.
    container->SetFocusable(kind == kOldButton || kind == kOldEdit || kind == kOldScrollBar || kind == kOldListBox);
    return container;
}

// --- GOldControlContainer ---

GOldControlContainer::~GOldControlContainer() {
    // The animator forwards to the control: it goes first.
    SetAnimator(nullptr);
    delete m_control;
}

void GOldControlContainer::Attach(GOldControl* control, int16_t kind) {
    // The kind also decides what ChangeMark compares and which input gets reported.
    m_control = control;
    m_kind = kind;
    // The kinds that read keys take the keyboard when pressed.
    m_wantsKeyboard = kind == kOldEdit || kind == kOldListBox || kind == kOldScrollBar;
}

void GOldControlContainer::Update() {
    if (m_control) m_control->Tick();
}
void GOldControlContainer::Hide() {
    if (m_control) m_control->Hide();
}
// Disappearing hides the control at once, and appearing returns it to the normal state.
void GOldControlContainer::StartDisappear() { Hide(); }
void GOldControlContainer::Unfocus() {
    if (m_control) m_control->SetNormal();
}
void GOldControlContainer::StartAppear() { Unfocus(); }
void GOldControlContainer::SetHover(int hover) {
    if (!m_control) return;
    if (hover)
        m_control->SetHighlighted();
    else
        m_control->SetNormal();
}
void GOldControlContainer::Focus() {
    if (m_control) m_control->SetHighlighted();
}
void GOldControlContainer::Press() {
    if (m_control) m_control->SetPressed();
}
void GOldControlContainer::Disable() {
    if (m_control) m_control->SetDisabled();
}
// Showing also resets the state to normal, so a disabled control shown this way comes back
// enabled; the same holds for SetEnabled(1).
void GOldControlContainer::SetVisible(int visible) {
    if (!m_control) return;
    if (visible)
        m_control->SetNormal();
    else
        m_control->Hide();
}
void GOldControlContainer::SetEnabled(int enabled) {
    if (!m_control) return;
    if (enabled)
        m_control->SetNormal();
    else
        m_control->SetDisabled();
}
// Without a control, each state query reads 0.
int GOldControlContainer::IsHidden() const { return m_control ? m_control->IsHidden() : 0; }
int GOldControlContainer::IsStateNormal() const { return m_control ? m_control->IsNormal() : 0; }
int GOldControlContainer::IsHover() const { return m_control ? m_control->IsHighlighted() : 0; }
int GOldControlContainer::IsStatePressed() const { return m_control ? m_control->IsPressed() : 0; }
int GOldControlContainer::IsDisabled() const { return m_control ? m_control->IsDisabled() : 0; }

// An edit is compared by its text length, a list box by its selection; a change that keeps the
// length the same goes unreported.
int GOldControlContainer::ChangeMark() const {
    if (m_kind == kOldEdit) return int(m_control->GetText().size());
    if (m_kind == kOldListBox) return static_cast<GOldListBox*>(m_control)->GetSelection();
    return 0;
}

int GOldControlContainer::ReportChange(int before, int answer) {
    // The owner hears of a change only when the mark differs; the control's own answer is returned
    // unchanged.
    if (ChangeMark() != before && m_owner) m_owner->OnControlEvent(this);
    return answer;
}

int GOldControlContainer::OnKeyDown(int key) {
    if (!m_control) return 0;
    const int before = ChangeMark();
    return ReportChange(before, m_control->OnKeyDown(key));
}
int GOldControlContainer::OnChar(int ch) {
    if (!m_control) return 0;
    // Only the edit's text length tells a typed change.
    const int before = ChangeMark();
    const int answer = m_control->OnChar(ch);
    // Typed characters are reported only for an edit, and clicks only for a list box.
    return m_kind == kOldEdit ? ReportChange(before, answer) : answer;
}
int GOldControlContainer::OnLButtonDown(int px, int py) {
    if (!m_control) return 0;
    const int before = ChangeMark();
    const int answer = m_control->OnLButtonDown(px, py);
    return m_kind == kOldListBox ? ReportChange(before, answer) : answer;
}
int GOldControlContainer::OnKeyUp(int key) { return m_control ? m_control->OnKeyUp(key) : 0; }
int GOldControlContainer::OnLButtonUp(int px, int py) { return m_control ? m_control->OnLButtonUp(px, py) : 0; }
int GOldControlContainer::OnMouseMove(int px, int py) { return m_control ? m_control->OnMouseMove(px, py) : 0; }
int GOldControlContainer::OnRButtonDown(int px, int py) { return m_control ? m_control->OnRButtonDown(px, py) : 0; }
int GOldControlContainer::PasteFromClipboard(const char* text, int length) {
    return m_control ? m_control->Paste(text, length) : 0;
}
int GOldControlContainer::CopyToClipboard(char* buffer, int capacity) {
    return m_control ? m_control->Copy(buffer, capacity) : 0;
}
int GOldControlContainer::CutToClipboard(char* buffer, int capacity) {
    return m_control ? m_control->Cut(buffer, capacity) : 0;
}

// --- GOldControlContainerAnimator ---

void GOldControlContainerAnimator::AddToScreen(GScreen* screen) {
    // A null drawable or screen does nothing, here and in every other animator call.
    if (m_drawable && screen) screen->AddSprite(m_drawable);
}

void GOldControlContainerAnimator::RemoveFromScreen(GScreen* screen) {
    if (m_drawable && screen) screen->RemoveSprite(m_drawable);
}

void GOldControlContainerAnimator::SetPos(int16_t px, int16_t py) {
    if (m_drawable) m_drawable->SetPosition(px, py);
}

int GOldControlContainerAnimator::HitTest(int px, int py) const {
    return m_drawable ? m_drawable->RegionContains(px, py) : 0;
}

GPoint GOldControlContainerAnimator::GetPos() const {
    return m_drawable ? GPoint(int16_t(m_drawable->PosX()), int16_t(m_drawable->PosY())) : GPoint();
}

namespace {
GOldControl* DrawableOf(GBaseControl* control) {
    // Any control that is not a legacy container gives a null drawable, leaving its animator with
    // nothing to act on.
    auto* container = dynamic_cast<GOldControlContainer*>(control);
    return container ? container->GetControl() : nullptr;
}
}  // namespace

GCAnimator* GOldControlContainerAnimator::CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control) {
    (void)root;
    auto* animator = new (std::nothrow) GOldControlContainerAnimator(DrawableOf(control));
    if (animator) animator->SetXmlNode(element);
    return animator;
}

GCAnimator* GOldControlContainerAnimator::CreateFromCfg(const GCfgNode* node, GInterface* root,
                                                        GBaseControl* control) {
    (void)node, (void)root;
    return new (std::nothrow) GOldControlContainerAnimator(DrawableOf(control));
}

namespace {
GBaseControl* MakeOldControlFromCfg(const GCfgNode* node, GInterface* root) {
    if (!root) return nullptr;
    // A root is needed for its bitmap store and legacy fonts; the common control settings are read
    // from the node once the container exists.
    GOldControlContainer* container = CreateOldControlFromCfg(node, root->GetBitmapStore(), root->GetOldFontManager());
    if (container) ReadControlCfg(container, node);
    return container;
}
}  // namespace

void RegisterOldControls() {
    GClassRegistry& registry = GClassRegistry::Instance();
    // Dialog files cannot make a legacy control: the type has no factory for them.
    registry.RegisterControl("OLD CONTROL", GOldControlContainerAnimator::kClassId, nullptr);
    // Animator factories exist for both XML and configuration files, so a legacy container can get
    // an animator either way.
    registry.RegisterAnimator(GOldControlContainerAnimator::kClassId, GOldControlContainerAnimator::CreateFromXml);
    registry.RegisterControlCfg("OLD CONTROL", MakeOldControlFromCfg);
    registry.RegisterAnimatorCfg(GOldControlContainerAnimator::kClassId, GOldControlContainerAnimator::CreateFromCfg);
}
