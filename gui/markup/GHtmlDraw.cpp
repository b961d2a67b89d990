// The drawing pass of the markup text, its link decorations and hit tests.
#include <algorithm>
#include <climits>
#include <cstring>

#include "gui/markup/GHtmlArea.h"
#include "gui/markup/GHtmlFont.h"
#include "gui/markup/GHtmlLayout.h"

namespace {
constexpr uint32_t kLinkBlue = 0x0000FF;
constexpr uint32_t kLinkOutline = 0xAAAAFF;

// Floor division by 2, for offsets that may be negative.
int HalfDown(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }
}  // namespace

// An override of 1 or more replaces every line's own height, as set by the latest DrawLines. Zero
// or less uses the stored height. The index must be a valid line.
int GHtmlLayout::LineHeightAt(int line) const {
    return m_lineHeightOverride >= 1 ? m_lineHeightOverride : m_lines[uint32_t(line)].height;
}

// The word's offset from the line's left edge is moved to where the line is drawn. On a justified
// line the extra justifySpace is spread out: each word moves by its index times the even share,
// and the last word of a line with two or more words moves by the whole justifySpace so it ends
// flush. Example: justifySpace 10 and 3 words give a share of 3, so the words move by 0, 3 and 10.
int32_t GHtmlLayout::WordX(const GHtmlLine& line, uint32_t index) {
    int32_t x = line.x + (line.words[index].x - line.left);
    if (line.alignment != GHtmlLine::kJustify || line.wordCount == 0) return x;
    const int32_t share = line.justifySpace / int32_t(line.wordCount);
    if (index + 1 >= line.wordCount && line.wordCount >= 2) return x + line.justifySpace;
    return x + int32_t(index) * share;
}

// Gives the first line reaching scrollY and how far scrollY lies inside it. Returns 0 without an
// area, or when scrollY is below every line. Centring takes the first line's height for all lines.
// Example: area height 100, h0 10 and 4 lines give (100 - 40) / 2 - 10 = 20, so offset shrinks by
// 20 and drawing starts 20 pixels lower.
int GHtmlLayout::FirstDrawnLine(int scrollY, int centre, int* first, int* offset) const {
    if (!m_area) return 0;
    const int count = int(m_lines.Count());
    // The first line whose bottom is at or below scrollY; the bottoms grow
    // with the lines.
    const GHtmlLine* line = std::partition_point(m_lines.begin(), m_lines.end(), [scrollY](const GHtmlLine& l) {
        // The sum is taken in 64 bits so a large top plus a height cannot overflow int.
        return int64_t(l.top) + l.height < scrollY;
    });
    if (line == m_lines.end()) return 0;
    int shift = 0;
    if (centre) {
        const int h0 = m_lines[0].height;
        shift = HalfDown(m_area->GetHeight() - h0 * count) - h0;
    }
    *first = int(line - m_lines.begin());
    *offset = int(scrollY - int64_t(line->top) - shift);
    return 1;
}

// Draws the text lines first, then every layout image shifted up by scrollY, so images cover the
// text. Returns 0 only when FirstDrawnLine finds nothing to draw.
int GHtmlLayout::Draw(int scrollY, int /*shadowShift*/, int lineHeightOverride, int white, int centre) {
    int first = 0, offset = 0;
    if (!FirstDrawnLine(scrollY, centre, &first, &offset)) return 0;
    DrawLines(first, offset, lineHeightOverride, white);

    const int height = m_area->GetHeight();
    for (const GHtmlImage& image : m_images) {
        const int y = image.y - scrollY;
        if (image.kind == GHtmlImage::kRule) {
            // A rule is one horizontal row, drawn only when that row lies inside the area. Its
            // width field is passed as the line's right end coordinate.
            if (y >= 0 && y <= height - 1) m_area->DrawAxisLine(image.x, y, image.width, y, m_textRect, image.colour);
        } else if (y <= height - 1 && int64_t(image.y) + image.height + 2 > scrollY) {
            m_area->DrawImage(image.name.CStr(), image.x, y, &m_textRect);
        }
    }
    return 1;
}

// Paints the visible lines from first downward. It also records the pass geometry (first visible
// line, drawTop, drawBottom, drawRight) that the decorations, the word frame and the hit tests
// read afterwards. It also finds the selected word.
void GHtmlLayout::DrawLines(int first, int offset, int lineHeightOverride, int white) {
    if (!m_text || !m_area || !m_area->GetFont()) return;
    // Lays the text out on demand. A text that still yields no lines draws nothing.
    if (m_lines.IsEmpty()) Format();
    if (m_lines.IsEmpty()) return;
    GHtmlFont& font = *m_area->GetFont();
    // Restores the saved word gap and line height. It also stores the override so that
    // LineHeightAt gives the same heights in every later step of this pass.
    m_formatting = 0;
    m_wordGap = m_savedWordGap;
    m_lineHeight = m_savedLineHeight;
    m_lineHeightOverride = lineHeightOverride;

    if (m_background) m_area->FillArea(0xFFFFFF);
    // The frame lies one pixel outside the text rectangle and is clipped to itself, so m_textRect
    // cannot cut it away.
    if (m_frame) {
        GRect frame(int16_t(m_textRect.left - 1), int16_t(m_textRect.top - 1), int16_t(m_textRect.right + 1),
                    int16_t(m_textRect.bottom + 1));
        m_area->DrawFrame(frame.left, frame.top, frame.right, frame.bottom, frame, 0);
    }

    const int count = int(m_lines.Count());
    // Lines exist here, so count - 1 is at least 0.
    first = std::clamp(first, 0, count - 1);
    m_firstVisibleLine = first;
    // A partly scrolled first line starts above the top margin, by offset pixels.
    m_drawTop = m_marginTop - offset;
    m_drawBottom = m_area->GetHeight() - m_marginBottom - 1;
    m_drawRight = m_area->GetWidth() - m_marginRight - 1;
    // Cleared so the selected word is searched for again on this pass's layout.
    m_selection.found = 0;

    int y = m_drawTop;
    for (int n = first; n < count && y < m_drawBottom; ++n) {
        const GHtmlLine& line = m_lines[uint32_t(n)];
        // The line sets colour and underline. Each word then sets its own name, size, bold, italic
        // and colour. With white, every word stays white.
        font.SetColor(white ? 0xFFFFFF : line.colour);
        if (!m_fontName.IsEmpty()) font.SetName(m_fontName.CStr());
        if (line.size) font.SetSize(line.size);
        font.SetBold(line.style & 1 ? 1 : 0);
        font.SetItalic(line.style & 2 ? 1 : 0);
        font.SetUnderline(line.style & 4 ? 1 : 0);

        for (uint32_t k = 0; k < line.words.Count(); ++k) {
            const GHtmlWord& word = line.words[k];
            const int x = WordX(line, k);
            font.SetName(FontName(word.font));
            if (word.size) font.SetSize(word.size);
            font.SetBold(word.style & 1 ? 1 : 0);
            font.SetItalic(word.style & 2 ? 1 : 0);
            if (!white) font.SetColor(word.colour);
            m_area->DrawText(word.text, word.length, x, y, &m_textRect);
            // Only words on the selected line are tested, and the first word under pointX wins.
            if (n == m_selection.firstLine && !m_selection.found) {
                // The word under the selection point, without the
                // punctuation around it.
                if (m_selection.pointX >= x && m_selection.pointX <= x + word.width) {
                    static const char kPunctuation[] = ",.;?!:\"()-";
                    const char* s = word.text;
                    const char* e = word.text + word.length;
                    int front = 0, back = 0;
                    while (e - s > 1 && std::strchr(kPunctuation, *s) && *s) front += m_area->GetCharWidth(*s++);
                    while (e - s > 1 && std::strchr(kPunctuation, e[-1]) && e[-1]) back += m_area->GetCharWidth(*--e);
                    if (e > s) {
                        m_selection.xStart = x + front;
                        m_selection.xEnd = x + word.width - back;
                        m_selection.textStart = s;
                        m_selection.textEnd = e;
                        m_selection.found = 1;
                    }
                }
            }
        }
        y += LineHeightAt(n);
    }
    // Drawn after the text so the strokes lie over the words.
    DrawLinkDecorations();
    DrawWordFrame();
}

// Mode 1 underlines each link except the highlighted one, which gets a box. Other non-zero modes
// box every link. y is carried forward from m_drawTop and never moves back, so the links must come
// in line order. The first and last links reached are recorded as the visible range.
void GHtmlLayout::DrawLinkDecorations() {
    if (!m_linkDecoration || !m_area) return;
    m_firstVisibleLink = m_lastVisibleLink = -1;
    const int linkCount = int(m_links.Count());
    const int lineCount = int(m_lines.Count());
    if (lineCount == 0) return;
    int k = 0;
    while (k < linkCount && m_links[uint32_t(k)].lastLine < m_firstVisibleLine) ++k;
    if (k >= linkCount) return;
    m_firstVisibleLink = k;
    GHtmlFont* font = m_area->GetFont();
    int line = m_firstVisibleLine;
    int y = m_drawTop;
    for (; k < linkCount; ++k) {
        const GHtmlLink& link = m_links[uint32_t(k)];
        // A link that begins above the view is drawn from the first visible line, and both ends
        // are kept within the lines.
        const int start = std::min(std::max(int(link.firstLine), m_firstVisibleLine), lineCount - 1);
        const int last = std::min(std::max(int(link.lastLine), start), lineCount - 1);
        while (line < start) y += LineHeightAt(line++);
        // The first link that starts below the drawing area ends the loop.
        if (y > m_drawBottom) break;
        const bool plain = m_linkDecoration == 1 && k != m_highlightedLink;
        // A one-line link is underlined on the line's bottom row, with xEnd exclusive. Otherwise
        // it is boxed from one pixel above a 'W'-high band down to that row.
        if (start == last) {
            const int yb = y + LineHeightAt(start) - 1;
            if (plain) {
                m_area->DrawAxisLine(link.xStart, yb, link.xEnd - 1, yb, m_textRect, kLinkBlue);
            } else {
                const int w = font ? font->GetCharHeight('W') : 0;
                m_area->DrawRect(link.xStart - 1, yb - w - 1, link.xEnd, yb, kLinkOutline);
            }
            continue;
        }
        // y1 is the top of the link's first line, y2 the top of the next line, y3 the top of its
        // last line and y4 the bottom row of the last line.
        const int y1 = y, y2 = y1 + LineHeightAt(start);
        int y3 = y;
        for (int n = start; n < last; ++n) y3 += LineHeightAt(n);
        const int y4 = y3 + LineHeightAt(last) - 1;
        const int left = m_lines[uint32_t(last)].x;  // where the link's last line starts
        const int right = m_drawRight;
        auto stroke = [&](int x1, int sy1, int x2, int sy2) {
            m_area->DrawAxisLine(x1, sy1, x2, sy2, m_textRect, kLinkOutline);
        };
        if (plain) {
            // Plain wrapped links get two underlines: the first line from xStart to the right
            // margin, and the last line from its start to xEnd.
            stroke(link.xStart, y2, right, y2);
            stroke(left, y4, link.xEnd, y4);
        } else {
            // The eight strokes trace the outline of the step shape a wrapped link covers.
            stroke(link.xStart, y1, right, y1);
            stroke(left, y2, link.xStart, y2);
            stroke(link.xEnd, y3, right, y3);
            stroke(left, y4, link.xEnd, y4);
            stroke(link.xStart, y1, link.xStart, y2);
            stroke(left, y2, left, y4);
            stroke(right, y1, right, y3);
            stroke(link.xEnd, y3, link.xEnd, y4);
        }
    }
    // k is the link where the loop stopped, or linkCount. The min keeps the result a valid index.
    m_lastVisibleLink = std::min(k, linkCount - 1);
}

// Frames the word DrawLines found, on the selected line. It walks the line heights down from
// drawTop and draws nothing when that line is above the view or at or below the bottom.
void GHtmlLayout::DrawWordFrame() {
    if (!m_selection.found || m_selection.firstLine < 0 || m_selection.lastLine < 0 ||
        m_selection.firstLine < m_firstVisibleLine || !m_area)
        return;
    int y = m_drawTop;
    int n = m_firstVisibleLine;
    for (; n < m_selection.firstLine && n < int(m_lines.Count()) && y < m_drawBottom; ++n) y += LineHeightAt(n);
    if (n != m_selection.firstLine || y >= m_drawBottom || n >= int(m_lines.Count())) return;
    m_area->DrawFrame(m_selection.xStart, y, m_selection.xEnd, y + LineHeightAt(n) - 1, m_textRect, 0);
}

// Records only the line under y and the x. The word itself is picked out by the next DrawLines.
// Returns -1 when y is below the last line.
int GHtmlLayout::SelectWordAt(int x, int y) {
    int bottom = m_drawTop;
    for (int n = m_firstVisibleLine; n < int(m_lines.Count()); ++n) {
        bottom += LineHeightAt(n);
        if (bottom > y) {
            m_selection.firstLine = m_selection.lastLine = n;
            m_selection.pointX = x;
            return 1;
        }
    }
    return -1;
}

// Uses the geometry of the latest drawing pass.
int GHtmlLayout::HitTestLink(int x, int y) const {
    return LinkOnLines(m_firstVisibleLine, m_drawTop, m_lineHeightOverride, x, y);
}

// Works out the geometry for a scroll position without drawing.
int GHtmlLayout::HitTestLinkAt(int scrollY, int x, int y, int lineHeightOverride, int centre) const {
    int first = 0, offset = 0;
    if (!FirstDrawnLine(scrollY, centre, &first, &offset)) return -1;
    return LinkOnLines(first, m_marginTop - offset, lineHeightOverride, x, y);
}

// Finds the line under y, then tests the links in order and returns the index of the one whose
// span on that line contains x.
int GHtmlLayout::LinkOnLines(int first, int top, int lineHeightOverride, int x, int y) const {
    const int lineCount = int(m_lines.Count());
    if (m_links.IsEmpty() || first < 0 || first >= lineCount) return -1;
    int i = first;
    int bottom = top;
    for (; i < lineCount; ++i) {
        bottom += lineHeightOverride >= 1 ? lineHeightOverride : m_lines[uint32_t(i)].height;
        if (bottom > y) break;
    }
    if (i >= lineCount) return -1;
    for (uint32_t k = 0; k < m_links.Count(); ++k) {
        const GHtmlLink& link = m_links[k];
        if (link.firstLine <= i && i <= link.lastLine) {
            // A wrapped link covers its first line from its start, its last
            // line up to its end and the whole of the lines between.
            const int from = i == link.firstLine ? link.xStart : INT_MIN;
            const int to = i == link.lastLine ? link.xEnd : INT_MAX;
            if (from <= x && x < to) return int(k);
        }
        // The scan stops at the first link that ends below line i, so the links after it are not
        // tested.
        if (i < link.lastLine) return -1;
    }
    return -1;
}
