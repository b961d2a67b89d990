#pragma once
// Markup text: a small HTML-like language laid out into lines of words for a
// drawing area of fixed width, then drawn at a vertical scroll offset, with
// links hit-tested by point.
//
// The text is cut into words and tags. Words run up to white space, '<' or
// '^'; a '^' and the three bytes after it ("^123") belong to the word. Each
// white-space byte after the first between two words makes an empty word.
// Tags (names and attributes in any case; values quoted or bare):
//   BODY           words are laid out only inside it
//   A H=target     a link; its target is lower-cased in the text buffer
//   BR             ends the line
//   P A=C|R|L|A C=colour S=size   paragraph: centre, right, left, justify
//   HR C=colour S=strength        horizontal rule
//   F C=colour S=size B=0|1 I=0|1 N=font   font (the closing F resets)
//   B, I           bold, italic
//   UL             indents a list; LI M=0|1 N=n A=...: an item, its marker
//                  the bitmap HTML_MARKER_<n>
//   IMG N=bitmap F=0|1 B=border   an inline picture, or a floating one at
//                  the left margin with the text flowing round it
// Colours are hexadecimal RRGGBB (an optional '#'); sizes are points, 0..255.
//
// Layout happens once per text (Format); drawing and hit tests only read the
// records it leaves: lines of words, links, and markers, pictures and rules.
// A text that changes only at its end (a conversation that grows line by
// line) is laid out again from the last resume point before the change
// (Relayout), with the same records as a whole Format.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/GArray.h"
#include "core/GCString.h"
#include "core/GRect.h"

#include "gui/markup/GHtmlFont.h"

class GHtmlArea;

// A value that goes into a page (a name the player typed, a price) shown as
// the text it is: every '<' becomes U+2039, which looks alike and opens no
// tag, so a value can neither add links nor end the page's body.
std::string EscapeMarkupText(const std::string& value);

struct GHtmlWord {
    const char* text = nullptr;  // into the layout's text buffer
    uint32_t length = 0;
    uint16_t font = 0;  // index of the font name (GHtmlLayout::FontName); 0 is ""
    uint8_t style = 0;  // bold 1, italic 2, underline 4
    int16_t size = 0;
    uint32_t colour = 0;  // 0xRRGGBB
    int32_t x = 0;        // pen position when placed, before alignment
    int32_t width = 0;
};

struct GHtmlLine {
    enum Alignment : uint8_t { kLeft = 0, kCentre = 1, kRight = 2, kJustify = 3 };

    const char* textStart = nullptr;
    int32_t top = 0;  // the heights of the lines before it
    int32_t height = 0;
    uint8_t style = 0;
    int16_t size = 0;
    uint32_t colour = 0;
    int32_t x = 0;     // where the line's first word starts once aligned
    int32_t left = 0;  // the left edge the words were placed from
    uint8_t alignment = kLeft;
    uint32_t wordCount = 0;
    int32_t justifySpace = 0;  // free width spread over a justified line
    GArray<GHtmlWord> words;
};

struct GHtmlLink {
    int32_t firstLine = 0;
    int32_t lastLine = 0;
    int32_t xStart = 0;  // on the first line, area x
    int32_t xEnd = 0;    // on the last line, area x (excluded)
    char* targetStart = nullptr;
    char* targetEnd = nullptr;
};

// A list marker, a picture or a horizontal rule.
struct GHtmlImage {
    enum Kind : uint8_t { kMarker, kFloating, kInline, kRule };

    Kind kind = kInline;
    GCString name;  // store bitmap; empty for a rule
    int32_t x = 0;
    int32_t y = 0;       // from the top of the laid-out text
    int32_t width = 0;   // bitmap plus borders; a rule's right end x
    int32_t height = 0;  // bitmap plus borders
    uint32_t colour = 0;   // rules
    uint8_t strength = 1;  // rules: kept, not drawn
};

struct GHtmlSelection {
    int32_t firstLine = -1;
    int32_t lastLine = -1;
    int32_t xStart = 0;
    int32_t xEnd = 0;
    int32_t pointX = 0;
    const char* textStart = nullptr;
    const char* textEnd = nullptr;
    int found = 0;
};

// What a layout pass carries from token to token. The layout keeps it in
// a base of its own so that a resume point is a plain copy of it.
struct GHtmlPassState {
    GCString m_fontName;
    int32_t m_totalHeight = 0;
    int16_t m_listLineHeight = 20;
    GRect m_textRect;
    GHtmlLine m_line;
    GHtmlLink m_link;
    bool m_linkStarted = false;
    const char* m_tokenStart = nullptr;
    const char* m_tokenEnd = nullptr;
    int m_tokenKind = 0;
    const char* m_attrNameStart = nullptr;
    const char* m_attrNameEnd = nullptr;
    const char* m_attrValueStart = nullptr;
    const char* m_attrValueEnd = nullptr;
    const char* m_attrNext = nullptr;
    int m_formatting = 0;
    int m_closing = 0;
    uint32_t m_colour = 0;
    int m_size = 0;
    uint8_t m_style = 0;
    int m_boldFlag = 0, m_italicFlag = 0;
    int m_alignment = 0;
    uint32_t m_ruleColour = 0;
    int m_ruleStrength = 1;
    GCString m_imageName;
    int16_t m_border = 0;
    int m_floatFlag = 0;
    int m_floatIndent = 0, m_floatRemaining = 0, m_floatIndex = -1;
    int m_markerFlag = 1;
    uint32_t m_wordCount = 0;
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    int m_x = 0, m_y = 0;
    int m_wordGap = 0, m_lineHeight = 0;
    int m_savedWordGap = 0, m_savedLineHeight = 0;
    int m_jHeight = 0;
    int m_inBody = 0, m_inLink = 0;
    const char* m_parse = nullptr;
};

class GHtmlLayout : private GHtmlPassState {
public:
    enum Token {
        kEndOfText, kUnknownTag, kWord,
        kBody, kA, kBr, kP, kHr, kF, kB, kI, kUl, kLi, kImg
    };
    static constexpr int kMaxSize = 255;
    static constexpr int kNameBufferSize = 100;
    static constexpr size_t kMaxResumePoints = 16;

    explicit GHtmlLayout(GHtmlArea* area);
    ~GHtmlLayout();
    GHtmlLayout(const GHtmlLayout&) = delete;
    GHtmlLayout& operator=(const GHtmlLayout&) = delete;

    // A new buffer of size bytes for the caller to fill and terminate; the
    // current font name becomes "". Null when it cannot be allocated.
    char* AllocText(uint32_t size);
    void FreeText();
    // AllocText, copy and terminate in one.
    bool SetText(const char* text, uint32_t length);
    char* GetText() const { return m_text; }
    uint32_t GetTextSize() const { return m_textSize; }

    // Lays the whole text out; resume points are dropped.
    void Format();
    // Keeps the first keep bytes of the text (all of it when keep is
    // larger), puts the pieces after them and lays the text out as Format
    // would, taking the pass up again at the last resume point at or before
    // keep, or from the start when there is none. The start of each piece
    // becomes a resume point where the text allows one there: the token
    // before it a tag, nothing waiting on the line and every link's lines
    // complete. Returns the top of the line above the first line laid out
    // again (a glyph may rise above its own line), 0 when the pass began at
    // the start, and -1, with the text as it was, when it could not grow.
    int32_t Relayout(uint32_t keep, const std::string_view* pieces, size_t count);
    size_t ResumePointCount() const { return m_resumePoints.size(); }

    // Tokenizer. NextToken reads the token at p (1) or finds the end (0);
    // the token's bounds and kind are then in TokenStart, TokenEnd, TokenKind.
    int NextToken(const char* p);
    int ParseTag(const char* p);
    int NextAttribute(const char* from, const char* end);
    static int NameMatches(const char* from, const char* to, const char* keyword);

    void ApplyTag(int kind);
    void BeginLine();
    void EndLine();
    void AddWord(const char* text, uint32_t length, uint16_t font, uint8_t style, int16_t size, uint32_t colour,
                 int32_t x, int32_t width);

    // Drawing. Draw returns 0 (drawing nothing) when the scroll offset lies
    // below the last line.
    int Draw(int scrollY, int shadowShift, int lineHeightOverride, int white, int centre);
    void DrawLines(int first, int offset, int lineHeightOverride, int white);
    void DrawLinkDecorations();
    void DrawWordFrame();
    // Where the drawing pass puts word index of the line: the place Format
    // gave it, moved with the line's alignment; a justified line spreads
    // its free width over the gaps, its last word ending at the right edge.
    static int32_t WordX(const GHtmlLine& line, uint32_t index);
    // The index of the link under (x, y) of the last drawing pass, or -1.
    int HitTestLink(int x, int y) const;
    // The same for the drawing Draw(scrollY, .., lineHeightOverride, ..,
    // centre) would make, whatever was drawn last (a view that redraws only
    // the band a scroll uncovered asks this way).
    int HitTestLinkAt(int scrollY, int x, int y, int lineHeightOverride, int centre) const;
    int SelectWordAt(int x, int y);

    // Records and results.
    const GArray<GHtmlLine>& Lines() const { return m_lines; }
    const GArray<GHtmlLink>& Links() const { return m_links; }
    const GArray<GHtmlImage>& Images() const { return m_images; }
    // The top of the first line that starts at or below y; y when none does.
    int32_t LineTopFrom(int32_t y) const;
    const char* FontName(uint16_t index) const;
    int32_t GetTotalHeight() const { return m_totalHeight; }
    const GRect& GetTextRect() const { return m_textRect; }
    int GetFirstVisibleLine() const { return m_firstVisibleLine; }
    int GetFirstVisibleLink() const { return m_firstVisibleLink; }
    int GetLastVisibleLink() const { return m_lastVisibleLink; }
    const GHtmlSelection& GetSelection() const { return m_selection; }
    GHtmlArea* GetArea() const { return m_area; }

    // Settings.
    void SetMargins(int left, int top, int right, int bottom);
    int MarginTop() const { return m_marginTop; }
    int MarginBottom() const { return m_marginBottom; }
    int MarginRight() const { return m_marginRight; }
    // Takes effect at the next Format.
    void SetMarginRight(int right) { m_marginRight = int16_t(right); }
    void SetListIndent(int indent) { m_listIndent = int16_t(indent); }
    void SetLinkDecoration(int mode) { m_linkDecoration = mode; }
    void SetFrame(int flag) { m_frame = flag; }
    void SetBackground(int flag) { m_background = flag; }
    void SetDefaultColour(uint32_t colour) { m_defaultColour = colour; }
    void SetDefaultSize(int size) { m_defaultSize = size; }
    void SetFontName(const char* name) { m_fontName = name ? name : ""; }
    const GCString& GetFontName() const { return m_fontName; }
    int GetDefaultSize() const { return m_defaultSize; }
    void SetHighlightedLink(int link) { m_highlightedLink = link; }
    int GetHighlightedLink() const { return m_highlightedLink; }

    // The last token and the values its tag read.
    const char* TokenStart() const { return m_tokenStart; }
    const char* TokenEnd() const { return m_tokenEnd; }
    int TokenKind() const { return m_tokenKind; }
    int IsClosingTag() const { return m_closing; }
    const char* AttributeNameStart() const { return m_attrNameStart; }
    const char* AttributeNameEnd() const { return m_attrNameEnd; }
    const char* AttributeValueStart() const { return m_attrValueStart; }
    const char* AttributeValueEnd() const { return m_attrValueEnd; }
    uint32_t CurrentColour() const { return m_colour; }
    int CurrentSize() const { return m_size; }
    int Alignment() const { return m_alignment; }
    int BoldFlag() const { return m_boldFlag; }
    int ItalicFlag() const { return m_italicFlag; }
    const GHtmlLink& LinkInProgress() const { return m_link; }
    uint32_t RuleColour() const { return m_ruleColour; }
    int RuleStrength() const { return m_ruleStrength; }
    const GCString& ImageName() const { return m_imageName; }
    int FloatFlag() const { return m_floatFlag; }
    int Border() const { return m_border; }
    int MarkerFlag() const { return m_markerFlag; }

private:
    void ReadAttributes(int kind, const char* from, const char* end);
    void PlaceWord(GHtmlFont& font);
    // Ends the line in progress; with nothing on it, an empty line as tall
    // as the one before.
    void BreakLine();
    uint16_t FontIndex();
    int NextFloatAfter(int index) const;
    void SetFontStyle(GHtmlFont& font);
    int LineHeightAt(int line) const;
    // The line Draw(scrollY, .., centre) starts from and how far its top
    // lies above the top margin; 0 when scrollY lies below the last line.
    int FirstDrawnLine(int scrollY, int centre, int* first, int* offset) const;
    int LinkOnLines(int first, int top, int lineHeightOverride, int x, int y) const;
    int32_t LineX(int line) const;

    GHtmlArea* m_area;
    char* m_text = nullptr;
    uint32_t m_textSize = 0;

    GArray<GHtmlLine> m_lines;
    GArray<GHtmlLink> m_links;
    GArray<GHtmlImage> m_images;
    GArray<GCString> m_fontNames;

    int16_t m_marginLeft = 0, m_marginTop = 0, m_marginRight = 0, m_marginBottom = 0;
    int16_t m_listIndent = 50;
    int m_linkDecoration = 1;
    int m_frame = 0;
    int m_background = 1;
    uint32_t m_defaultColour = 0;
    int m_defaultSize = 0;
    int m_firstVisibleLink = -1, m_lastVisibleLink = -1;
    int m_highlightedLink = -1;
    int m_firstVisibleLine = 0;
    GHtmlSelection m_selection;

    // Where Relayout may take a pass up again: the pass's state before the
    // byte at offset, how many records stood then, and the font as the
    // pass had set it. The settings a pass starts from are kept beside
    // them; a change of any drops them all.
    struct ResumePoint {
        uint32_t offset = 0;
        uint32_t lines = 0, links = 0, images = 0, fontNames = 0;
        GHtmlPassState pass;
        GHtmlFontState font;
    };
    struct PassSettings {
        int width = 0, height = 0;
        int16_t margins[4] = {0, 0, 0, 0};
        int16_t listIndent = 0;
        uint32_t colour = 0;
        int size = 0;
        GCString fontName;
        bool operator==(const PassSettings& o) const;
    };
    PassSettings CurrentSettings() const;
    // Resets the records and the pass state as a pass over the whole text
    // begins.
    void BeginPass(GHtmlFont& font);
    // Lays out the tokens from m_parse to the end of the text, keeping a
    // resume point at each of the offsets where the text allows one.
    void RunPass(GHtmlFont& font, const std::vector<uint32_t>& marks);
    // Ends the pass: the line still open, then the links made since
    // firstLink.
    void EndPass(uint32_t firstLink);
    bool CanResumeHere() const;
    // Makes room for size bytes, moving every record that points into the
    // text along when the buffer moves.
    bool ReserveText(uint32_t size);
    void RebaseText(const char* from, uint32_t size, char* to);
    std::vector<ResumePoint> m_resumePoints;
    PassSettings m_passSettings;
    uint32_t m_textCapacity = 0;
    // The text's length when known (UINT32_MAX after AllocText, whose
    // caller fills the buffer).
    uint32_t TextLength();
    uint32_t m_textLength = UINT32_MAX;

    // What the last drawing pass used, for decorations and hit tests.
    int m_drawTop = 0, m_drawBottom = 0, m_drawRight = 0;
    int m_lineHeightOverride = 0;
};
