/*
 * Lays a markup text out into records (lines of words, links, and markers, pictures and rules) by
 * walking its tokens one at a time, and lays out again only the tail when the text grows at its
 * end. Format runs BeginPass, RunPass and EndPass over the whole text. Relayout grows the buffer,
 * restores a saved resume point's pass state and font, trims the records to the counts saved with
 * it, and runs the same RunPass and EndPass from there. The records hold raw pointers into the
 * text buffer, so a buffer move must rebase them all, and freeing the text clears them.
 */
#include "gui/markup/GHtmlLayout.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "gui/markup/GHtmlArea.h"
#include "gui/markup/GHtmlFont.h"

GHtmlLayout::GHtmlLayout(GHtmlArea* area) : m_area(area) { m_fontName = ""; }

GHtmlLayout::~GHtmlLayout() { FreeText(); }

char* GHtmlLayout::AllocText(uint32_t size) {
    // FreeText runs before the new allocation, so records pointing into the old buffer are gone
    // first; if the allocation fails, no text is left at all.
    FreeText();
    // A size of 0 still allocates one byte so the terminator below can be written; m_textSize then
    // stays 0 while the capacity is 1.
    m_text = new (std::nothrow) char[size ? size : 1];
    if (m_text) {
        m_textSize = size;
        m_textCapacity = size ? size : 1;
        m_text[0] = 0;
    }
    m_fontName = "";
    return m_text;
}

void GHtmlLayout::FreeText() {
    delete[] m_text;
    m_text = nullptr;
    m_textSize = m_textCapacity = 0;
    // UINT32_MAX marks the length as unknown, so TextLength scans for it on the next call.
    m_textLength = UINT32_MAX;
    // The records point into the text.
    m_lines.Clear();
    m_links.Clear();
    m_images.Clear();
    m_line.words.Clear();
    m_totalHeight = 0;
    // Resume points are dropped as well, since their offsets and pointers refer to the freed
    // buffer.
    m_resumePoints.clear();
}

bool GHtmlLayout::SetText(const char* text, uint32_t length) {
    // UINT32_MAX is refused because length + 1 would wrap to 0; a failed AllocText has already
    // freed the old text.
    if (length == UINT32_MAX || !AllocText(length + 1)) return false;
    if (length) std::memcpy(m_text, text, length);
    m_text[length] = 0;
    m_textLength = length;
    return true;
}

uint32_t GHtmlLayout::TextLength() {
    if (!m_text) return 0;
    // The length is found lazily and cached; strnlen is bounded by m_textSize, so a buffer the
    // caller left unterminated yields m_textSize.
    if (m_textLength == UINT32_MAX) m_textLength = uint32_t(strnlen(m_text, m_textSize));
    return m_textLength;
}

void GHtmlLayout::SetMargins(int left, int top, int right, int bottom) {
    m_marginLeft = int16_t(left);
    m_marginTop = int16_t(top);
    m_marginRight = int16_t(right);
    m_marginBottom = int16_t(bottom);
}

const char* GHtmlLayout::FontName(uint16_t index) const {
    // An index past the table or a null string gives "", the same name that index 0 holds.
    return index < m_fontNames.Count() && m_fontNames[index].CStr() ? m_fontNames[index].CStr() : "";
}

uint16_t GHtmlLayout::FontIndex() {
    const char* name = m_fontName.CStr() ? m_fontName.CStr() : "";
    // The table is never empty during a pass, because BeginPass puts "" at index 0.
    const uint32_t last = m_fontNames.Count() - 1;
    // The last entry is tried first, so a run of words in the same font costs one comparison.
    if (std::strcmp(FontName(uint16_t(last)), name) == 0) return uint16_t(last);
    for (uint32_t i = 0; i < m_fontNames.Count(); ++i)
        if (std::strcmp(FontName(uint16_t(i)), name) == 0) return uint16_t(i);
    // Once the table holds UINT16_MAX names, a new name falls back to index 0 ("").
    if (m_fontNames.Count() >= UINT16_MAX) return 0;
    m_fontNames.PushBack(GCString(name));
    return uint16_t(m_fontNames.Count() - 1);
}

void GHtmlLayout::SetFontStyle(GHtmlFont& font) {
    // The font measures in the style the words are drawn in.
    font.SetBold(m_style & 1 ? 1 : 0);
    font.SetItalic(m_style & 2 ? 1 : 0);
}

void GHtmlLayout::Format() {
    // Resume points are cleared before the early return, so none outlive a Format even when
    // nothing is laid out.
    m_resumePoints.clear();
    if (!m_text || !m_area || !m_area->GetFont()) return;
    GHtmlFont& font = *m_area->GetFont();
    BeginPass(font);
    // An empty list of marks means the pass keeps no resume points.
    RunPass(font, {});
    EndPass(0);
}

void GHtmlLayout::BeginPass(GHtmlFont& font) {
    m_formatting = 1;
    m_lines.Clear();
    m_links.Clear();
    m_images.Clear();
    m_line.words.Clear();
    m_fontNames.Clear();
    // Index 0 is "", the name a GHtmlWord's font 0 stands for.
    m_fontNames.PushBack(GCString(""));

    m_colour = m_defaultColour;
    // A size of 0 leaves the font's size as it is (see below).
    m_size = std::clamp(m_defaultSize, 0, int(kMaxSize));
    m_boldFlag = m_italicFlag = 0;
    m_style = 0;
    m_alignment = GHtmlLine::kLeft;
    m_floatFlag = m_floatIndent = m_floatRemaining = 0;
    m_floatIndex = -1;
    m_ruleColour = 0;
    m_ruleStrength = 1;
    m_imageName = "";
    m_border = 0;
    m_markerFlag = 1;
    m_closing = 0;
    m_link = GHtmlLink();  // an A without H before any H has an empty target
    m_linkStarted = false;

    m_left = m_marginLeft;
    m_top = m_marginTop;
    // Right and bottom are inclusive edges: with width 200 and right margin 10, m_right is 200 -
    // 10 - 1 = 189.
    m_right = m_area->GetWidth() - m_marginRight - 1;
    m_bottom = m_area->GetHeight() - m_marginBottom - 1;
    m_x = m_left;
    m_y = m_top;
    m_textRect.Set(m_left, m_top, m_right, m_bottom);

    font.SetColor(m_colour);
    font.SetName(m_fontName.CStr() ? m_fontName.CStr() : "");
    if (m_size) font.SetSize(int16_t(m_size));
    SetFontStyle(font);
    int jWidth = 0, jHeight = 0;
    font.MeasureText("j", &jWidth, &jHeight);
    // The word gap and the line height come from measuring "j" in the starting font; list items
    // get twice that height.
    m_wordGap = jWidth;
    m_lineHeight = m_jHeight = jHeight;
    m_listLineHeight = int16_t(2 * jHeight);
    m_savedWordGap = m_wordGap;
    m_savedLineHeight = m_lineHeight;

    m_inBody = m_inLink = 0;
    m_selection.firstLine = m_selection.lastLine = -1;
    m_totalHeight = 0;
    m_wordCount = 0;
    m_parse = m_text;
}

void GHtmlLayout::RunPass(GHtmlFont& font, const std::vector<uint32_t>& marks) {
    size_t next = 0;
    // Marks at or before where the pass starts are skipped, since a resumed pass already has a
    // point there; marks are expected in ascending order.
    const uint32_t start = uint32_t(m_parse - m_text);
    while (next < marks.size() && marks[next] <= start) ++next;
    while (NextToken(m_parse)) {
        m_parse = m_tokenEnd;
        if (m_tokenKind == kWord) {
            if (m_inBody) PlaceWord(font);
        } else {
            ApplyTag(m_tokenKind);
        }
        if (next == marks.size()) continue;
        // A point is kept only when a mark equals exactly the offset just after a token. For
        // example, with marks {40, 55}, a token ending at 40 gives a point at 40 (if
        // CanResumeHere), while marks that fall inside a token are passed over.
        const uint32_t at = uint32_t(m_parse - m_text);
        while (next < marks.size() && marks[next] < at) ++next;
        if (next < marks.size() && marks[next] == at && CanResumeHere()) {
            // Past kMaxResumePoints, the oldest point is dropped to make room for the newest.
            if (m_resumePoints.size() >= kMaxResumePoints) m_resumePoints.erase(m_resumePoints.begin());
            ResumePoint point;
            point.offset = at;
            point.lines = m_lines.Count();
            point.links = m_links.Count();
            point.images = m_images.Count();
            point.fontNames = m_fontNames.Count();
            // This copies only the GHtmlPassState base; m_parse is already past the token, so
            // restoring it resumes at offset at.
            point.pass = static_cast<const GHtmlPassState&>(*this);
            point.font = font.GetState();
            m_resumePoints.push_back(std::move(point));
        }
    }
}

bool GHtmlLayout::CanResumeHere() const {
    // A word might run on into what follows; a tag ends where it ends.
    if (m_tokenKind == kWord) return false;
    // The links made so far are placed by lines that are complete.
    return m_links.IsEmpty() || uint32_t(m_links[m_links.Count() - 1].lastLine) < m_lines.Count();
}

void GHtmlLayout::EndPass(uint32_t firstLink) {
    // A line holding words, or a pen moved past the left edge (by an item or a picture), is closed
    // before the links are finished.
    if (m_x > m_left || !m_line.words.IsEmpty()) EndLine();
    for (uint32_t k = firstLink; k < m_links.Count(); ++k) {
        GHtmlLink& link = m_links[k];
        for (char* c = link.targetStart; c && c < link.targetEnd; ++c)
            if (*c >= 'A' && *c <= 'Z') *c = char(*c + 32);
        // xStart and xEnd were stored relative to the edge the words were placed from; adding the
        // line's aligned x makes them area x. Links before firstLink were already converted by an
        // earlier EndPass.
        link.xStart += LineX(link.firstLine);
        link.xEnd += LineX(link.lastLine);
    }
}

bool GHtmlLayout::PassSettings::operator==(const PassSettings& o) const {
    return width == o.width && height == o.height && std::equal(margins, margins + 4, o.margins) &&
           listIndent == o.listIndent && colour == o.colour && size == o.size &&
           std::strcmp(fontName.CStr() ? fontName.CStr() : "", o.fontName.CStr() ? o.fontName.CStr() : "") == 0;
}

GHtmlLayout::PassSettings GHtmlLayout::CurrentSettings() const {
    PassSettings settings;
    // These are the values BeginPass and ApplyTag read from the layout settings; Relayout drops
    // every resume point when any of them differs from the last full pass.
    settings.width = m_area ? m_area->GetWidth() : 0;
    settings.height = m_area ? m_area->GetHeight() : 0;
    settings.margins[0] = m_marginLeft;
    settings.margins[1] = m_marginTop;
    settings.margins[2] = m_marginRight;
    settings.margins[3] = m_marginBottom;
    settings.listIndent = m_listIndent;
    settings.colour = m_defaultColour;
    settings.size = m_defaultSize;
    settings.fontName = m_fontName;
    return settings;
}

void GHtmlLayout::RebaseText(const char* from, uint32_t size, char* to) {
    const uintptr_t begin = uintptr_t(from), end = begin + size;
    auto move = [&](auto& p) {
        const uintptr_t at = uintptr_t(p);
        // The end is included so that end pointers one past the last byte move too. For example,
        // with from = 0x1000 and size 10, a pointer at 0x1004 becomes to + 4; null pointers stay
        // null.
        if (p && at >= begin && at <= end) p = to + (at - begin);
    };
    auto movePass = [&](GHtmlPassState& pass) {
        move(pass.m_line.textStart);
        for (GHtmlWord& word : pass.m_line.words) move(word.text);
        move(pass.m_link.targetStart);
        move(pass.m_link.targetEnd);
        for (const char** p : {&pass.m_tokenStart, &pass.m_tokenEnd, &pass.m_attrNameStart, &pass.m_attrNameEnd,
                               &pass.m_attrValueStart, &pass.m_attrValueEnd, &pass.m_attrNext, &pass.m_parse})
            move(*p);
    };
    for (GHtmlLine& line : m_lines) {
        move(line.textStart);
        for (GHtmlWord& word : line.words) move(word.text);
    }
    for (GHtmlLink& link : m_links) {
        move(link.targetStart);
        move(link.targetEnd);
    }
    move(m_selection.textStart);
    move(m_selection.textEnd);
    movePass(*this);
    // Each resume point's saved pass is moved too; otherwise restoring it would bring back
    // pointers into the freed buffer.
    for (ResumePoint& point : m_resumePoints) movePass(point.pass);
}

bool GHtmlLayout::ReserveText(uint32_t size) {
    if (m_text && size <= m_textCapacity) return true;
    // The capacity doubles, or grows to size when that is larger (capacity 100, size 150 gives
    // 200), and saturates at UINT32_MAX.
    const uint32_t capacity = std::max(size, m_textCapacity > UINT32_MAX / 2 ? UINT32_MAX : m_textCapacity * 2);
    char* text = new (std::nothrow) char[capacity];
    // On failure, the old buffer and every record are left untouched.
    if (!text) return false;
    if (m_text) {
        std::memcpy(text, m_text, m_textSize);
        RebaseText(m_text, m_textSize, text);
        delete[] m_text;
    } else {
        // With no buffer yet, the text starts out empty and terminated, with a size of 1.
        text[0] = 0;
        m_textSize = 1;
        m_textLength = 0;
    }
    m_text = text;
    m_textCapacity = capacity;
    return true;
}

int32_t GHtmlLayout::Relayout(uint32_t keep, const std::string_view* pieces, size_t count) {
    GHtmlFont* font = m_area ? m_area->GetFont() : nullptr;
    if (!font) return -1;
    const PassSettings settings = CurrentSettings();
    // Changed settings make every saved point invalid, so the pass below starts from the
    // beginning.
    if (!(settings == m_passSettings)) m_resumePoints.clear();
    keep = std::min(keep, TextLength());
    // The total is summed in 64 bits so large pieces cannot wrap; total + 1 bytes are needed for
    // the terminator.
    uint64_t total = keep;
    for (size_t i = 0; i < count; ++i) total += pieces[i].size();
    if (total >= UINT32_MAX - 1 || !ReserveText(uint32_t(total + 1))) return -1;

    // The text: what is kept, then the pieces, each start a place to
    // resume from next time.
    std::vector<uint32_t> marks;
    marks.reserve(count);
    char* p = m_text + keep;
    for (size_t i = 0; i < count; ++i) {
        // For example, with keep 100 and pieces of 20 and 30 bytes, the marks are {100, 120}, the
        // total is 150, the terminator sits at 150 and m_textSize becomes 151.
        marks.push_back(uint32_t(p - m_text));
        if (!pieces[i].empty()) std::memcpy(p, pieces[i].data(), pieces[i].size());
        p += pieces[i].size();
    }
    *p = 0;
    m_textLength = uint32_t(total);
    m_textSize = m_textLength + 1;

    size_t found = m_resumePoints.size();
    while (found > 0 && m_resumePoints[found - 1].offset > keep) --found;
    m_resumePoints.resize(found);
    uint32_t firstLink = 0;
    int32_t changed = 0;
    if (found == 0) {
        // The settings are recorded only when the pass starts from the beginning; a resumed pass
        // has equal settings by the check above.
        m_passSettings = settings;
        BeginPass(*font);
    } else {
        const ResumePoint& point = m_resumePoints[found - 1];
        // The records made after the point are trimmed back to the counts it saved, and then the
        // pass state and the font are restored as they stood there.
        m_lines.RemoveRange(point.lines, UINT32_MAX);
        m_links.RemoveRange(point.links, UINT32_MAX);
        m_images.RemoveRange(point.images, UINT32_MAX);
        m_fontNames.RemoveRange(point.fontNames, UINT32_MAX);
        static_cast<GHtmlPassState&>(*this) = point.pass;
        font->SetState(point.font);
        m_selection.firstLine = m_selection.lastLine = -1;
        firstLink = point.links;
        // This is the top of the last kept line. For example, kept lines with tops 0, 20 and 40
        // give 40; the result is 0 when no line was kept.
        if (point.lines > 0) changed = m_lines[point.lines - 1].top;
    }
    RunPass(*font, marks);
    EndPass(firstLink);
    return changed;
}

int32_t GHtmlLayout::LineTopFrom(int32_t y) const {
    // Each line's top is the running total of the heights before it, so the tops ascend and a
    // binary search applies. With tops 0, 20 and 40, y = 25 gives 40 and y = 50 gives 50.
    const GHtmlLine* line =
        std::partition_point(m_lines.begin(), m_lines.end(), [y](const GHtmlLine& l) { return l.top < y; });
    return line == m_lines.end() ? y : line->top;
}

int32_t GHtmlLayout::LineX(int line) const {
    // An index outside the lines falls back to the current left edge.
    return line >= 0 && uint32_t(line) < m_lines.Count() ? m_lines[uint32_t(line)].x : m_left;
}

void GHtmlLayout::PlaceWord(GHtmlFont& font) {
    // With the pen at the left edge, a new line starts, taking this word's position as its
    // textStart.
    if (m_x == m_left) BeginLine();
    const uint32_t length = uint32_t(m_tokenEnd - m_tokenStart);
    int w = 0, h = 0;
    font.MeasureText(m_tokenStart, length, &w, &h);
    // A word that does not fit goes to a fresh line; one wider than the
    // whole line stands alone there, and the pen moves past it.
    if (m_x + w > m_right && m_x != m_left) {
        EndLine();
        BeginLine();
    }
    if (m_inLink && !m_linkStarted) {
        m_link.firstLine = int32_t(m_lines.Count());
        // The link's start is taken at its first word, relative to the left edge; EndPass turns it
        // into area x.
        m_link.xStart = m_x - m_left;
        m_linkStarted = true;
    }
    m_lineHeight = std::max(m_lineHeight, h);
    // FontIndex may append the current font name to the table.
    AddWord(m_tokenStart, length, FontIndex(), m_style, int16_t(m_size), m_colour, m_x, w);
    m_x += w + m_wordGap;
    ++m_wordCount;
}

void GHtmlLayout::AddWord(const char* text, uint32_t length, uint16_t font, uint8_t style, int16_t size,
                          uint32_t colour, int32_t x, int32_t width) {
    GHtmlWord word;
    word.text = text;
    word.length = length;
    word.font = font;
    word.style = style;
    word.size = size;
    word.colour = colour;
    word.x = x;
    word.width = width;
    m_line.words.PushBack(word);
}

void GHtmlLayout::BeginLine() {
    // Outside a pass, m_formatting is 0 and lines are neither begun nor ended.
    if (!m_formatting) return;
    // A line still holding words (an item left open, a list closed in mid
    // line) is finished first, so that nothing of it is lost.
    if (!m_line.words.IsEmpty()) EndLine();
    // The gap and the height in force are saved so that BreakLine can give an empty line the
    // previous line's height.
    m_savedWordGap = m_wordGap;
    m_savedLineHeight = m_lineHeight;
    // The height starts at 0 and grows to the tallest word or picture placed on the line.
    m_lineHeight = 0;
    m_wordCount = 0;
    m_line.textStart = m_tokenStart;
    m_line.height = 0;
    m_line.style = m_style;
    m_line.size = int16_t(m_size);
    m_line.colour = m_colour;
    m_line.x = m_left;
    m_line.left = m_left;
}

int GHtmlLayout::NextFloatAfter(int index) const {
    // An index of -1 starts the search at the first image; -1 is returned when no floating picture
    // follows.
    for (uint32_t i = uint32_t(index + 1); i < m_images.Count(); ++i)
        if (m_images[i].kind == GHtmlImage::kFloating) return int(i);
    return -1;
}

void GHtmlLayout::EndLine() {
    if (!m_formatting) return;
    // This removes the gap after the last word, so m_x is where the last word ends.
    m_x -= m_wordGap;
    m_line.justifySpace = 0;
    if (m_floatIndent != 0) {
        // A floating picture's remaining height shrinks by each line beside it; when it runs out,
        // its indent is taken off the left edge.
        m_floatRemaining -= m_lineHeight;
        if (m_floatRemaining <= 0) {
            m_left -= m_floatIndent;
            // A floating picture stacked below the one that ends takes over.
            const int next = NextFloatAfter(m_floatIndex);
            if (next >= 0) {
                m_floatIndex = next;
                m_floatRemaining = m_images[uint32_t(next)].height;
                m_floatIndent = m_images[uint32_t(next)].width;
                m_left += m_floatIndent;
            } else {
                m_floatFlag = m_floatRemaining = m_floatIndent = 0;
            }
        }
    }
    switch (m_alignment) {
    // For example, with left 10, right 189 and words ending at 110, the free width is 79, so a
    // centred line starts at 10 + 39 = 49 and a right-aligned one at 189 - 100 + 1 = 90.
    case GHtmlLine::kCentre: m_line.x = m_left + (m_right - m_x) / 2; break;
    case GHtmlLine::kRight: m_line.x = m_right - (m_x - m_left) + 1; break;
    // A line ended by a break (m_closing set) is not stretched.
    case GHtmlLine::kJustify: m_line.justifySpace = m_closing ? 0 : m_right - m_x; break;
    default: break;
    }
    m_y += m_lineHeight;
    m_x = m_left;
    m_line.top = m_totalHeight;
    m_line.height = m_lineHeight;
    m_line.alignment = uint8_t(m_alignment);
    m_line.wordCount = m_wordCount;
    m_totalHeight += m_lineHeight;
    // The line is pushed by copy, and its words are then cleared for the next line.
    m_lines.PushBack(m_line);
    m_line.words.Clear();
}

void GHtmlLayout::BreakLine() {
    if (m_x == m_left) {
        // Nothing on the line: an empty one, as tall as the line before.
        BeginLine();
        // BeginLine has just saved the values in force and zeroed the height; restoring them gives
        // the empty line the height of the line before.
        m_wordGap = m_savedWordGap;
        m_lineHeight = m_savedLineHeight;
    }
    EndLine();
}

void GHtmlLayout::ApplyTag(int kind) {
    GHtmlFont* font = m_area ? m_area->GetFont() : nullptr;
    if (!font) return;
    // m_closing is read once, because BR and IMG set it themselves; it is reset at the end so the
    // next tag starts as an opening one.
    const int closing = m_closing;
    switch (kind) {
    case kBody: m_inBody = !closing; break;
    case kA:
        if (!closing) {
            m_link.firstLine = int32_t(m_lines.Count());
            m_linkStarted = false;
            // The link colour replaces only the default colour, and a closing A sets the default
            // back.
            if (m_colour == m_defaultColour) m_colour = 0x0000FF;
        } else if (m_inLink) {
            // The end excludes the trailing word gap; lastLine is the index of the line still
            // being built.
            m_link.xEnd = m_x - m_wordGap - m_left;
            m_link.lastLine = int32_t(m_lines.Count());
            if (!m_linkStarted) {
                // No word inside: an empty range where it closed.
                m_link.firstLine = m_link.lastLine;
                m_link.xStart = m_link.xEnd;
            }
            m_links.PushBack(m_link);
            m_colour = m_defaultColour;
        }
        m_inLink = !closing;
        break;
    case kBr:
        m_closing = 1;
        BreakLine();
        break;
    case kP:
        if (!closing) {
            if (m_x != m_left) {
                const int alignment = m_alignment;
                m_alignment = GHtmlLine::kLeft;
                // The line left open is ended flush left, while the alignment in force is kept for
                // the new paragraph.
                EndLine();
                m_alignment = alignment;
            }
            BeginLine();
        } else {
            if (m_x != m_left) EndLine();
            m_alignment = GHtmlLine::kLeft;
            m_colour = m_defaultColour;
            m_size = m_defaultSize;
        }
        if (m_size) font->SetSize(int16_t(m_size));
        break;
    case kHr: {
        if (m_x != m_left) EndLine();
        GHtmlImage rule;
        rule.kind = GHtmlImage::kRule;
        rule.name = "";
        rule.x = m_left;
        rule.y = m_y + m_lineHeight / 2;
        // For a rule, width holds its right end x rather than a width.
        rule.width = m_right;
        rule.colour = m_ruleColour;
        rule.strength = uint8_t(m_ruleStrength);
        m_images.PushBack(rule);
        // The line is already ended here, so BreakLine adds an empty line as tall as the previous
        // one for the rule to sit in.
        BreakLine();  // the rule takes an empty line
        break;
    }
    case kF:
        if (closing) {
            m_colour = m_defaultColour;
            m_size = m_defaultSize;
        }
        if (!m_fontName.IsEmpty()) font->SetName(m_fontName.CStr());
        if (m_size) font->SetSize(int16_t(m_size));
        if (closing) {
            // A closing F clears both the bold and the italic bits.
            m_style &= uint8_t(~3u);
        } else {
            if (m_boldFlag) m_style |= 1;
            if (m_italicFlag) m_style |= 2;
        }
        SetFontStyle(*font);
        m_wordGap = font->GetSpaceWidth();
        break;
    case kB:
    case kI: {
        const uint8_t bit = kind == kB ? 1 : 2;
        m_style = closing ? uint8_t(m_style & ~bit) : uint8_t(m_style | bit);
        SetFontStyle(*font);
        break;
    }
    case kUl:
        if (!closing) {
            if (m_x != m_left) EndLine();
            // The indent stops at m_right on opening and never goes below the left margin on
            // closing: with an indent of 50 and left 10, opening gives 60, nesting gives 110, and
            // closing goes back.
            m_left = std::min(m_left + m_listIndent, m_right);
        } else {
            m_left = std::max(m_left - m_listIndent, int(m_marginLeft));
        }
        m_x = m_left;
        break;
    case kLi:
        if (!closing) {
            if (m_x != m_left) EndLine();  // the item before was left open
            BeginLine();
            m_lineHeight = m_listLineHeight;
            if (m_markerFlag) {
                int wWidth = 0, wHeight = 0;
                font->MeasureText("W", &wWidth, &wHeight);
                GHtmlImage marker;
                marker.kind = GHtmlImage::kMarker;
                marker.name = m_imageName;
                marker.width = m_area->GetImageWidth(m_imageName.CStr());
                marker.height = m_area->GetImageHeight(m_imageName.CStr());
                marker.x = m_left - marker.width - 2;
                // The marker sits 2 pixels left of the text and is centred on the middle of a "W"
                // at the foot of the line. For example, with m_y 100, line height 40, "W" 20 tall
                // and a marker 10 tall, y = 100 + 40 - 10 - 5 = 125.
                marker.y = m_y + m_lineHeight - wHeight / 2 - marker.height / 2;
                m_images.PushBack(marker);
            }
            // With m_x off the left edge, the next PlaceWord does not call BeginLine, which would
            // reset the list line height.
            m_x += 1;  // the item's first word continues this line
        } else {
            m_alignment = GHtmlLine::kLeft;
            EndLine();
        }
        break;
    case kImg: {
        if (m_imageName.IsEmpty()) break;
        GHtmlImage image;
        image.name = m_imageName;
        // A border adds twice its width to each dimension.
        image.width = m_area->GetImageWidth(m_imageName.CStr()) + 2 * m_border;
        image.height = m_area->GetImageHeight(m_imageName.CStr()) + 2 * m_border;
        if (m_floatFlag) {
            // m_closing keeps the line ended before the picture from being justified.
            m_closing = 1;
            BreakLine();
            image.kind = GHtmlImage::kFloating;
            image.x = m_marginLeft + m_border;
            // A picture that arrives while another is still floating is stacked below it; EndLine
            // hands over to it through NextFloatAfter once the first runs out.
            image.y = m_y + m_floatRemaining + m_border;
            m_images.PushBack(image);
            // Only when no picture is floating does this one indent the text at once.
            if (m_floatRemaining == 0) {
                m_left += image.width;
                m_x = m_left;
                m_floatRemaining = image.height;
                m_floatIndent = image.width;
                m_floatIndex = int(m_images.Count()) - 1;
            }
        } else {
            // An inline picture leaves a floating one beside the text alone.
            if (m_x == m_left) BeginLine();
            if (m_x + image.width > m_right && m_x != m_left) {
                EndLine();
                BeginLine();
                // After a wrap, the new line is exactly as tall as the picture; otherwise the line
                // grows to fit it.
                m_lineHeight = image.height;
                m_x = m_left;
            } else {
                m_lineHeight = std::max(m_lineHeight, image.height);
            }
            image.kind = GHtmlImage::kInline;
            image.x = m_x + m_border;
            // The picture's bottom sits on the bottom of the line, and the pen moves on with no
            // word gap after it.
            image.y = m_y + m_lineHeight - image.height + m_border;
            m_images.PushBack(image);
            m_x += image.width;
        }
        break;
    }
    default: break;
    }
    m_closing = 0;
}
