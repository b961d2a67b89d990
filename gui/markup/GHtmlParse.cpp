// The markup tokenizer: words, tags and their attributes.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "gui/markup/GHtmlLayout.h"

namespace {

// Whitespace here is the space byte and the control bytes 9 through 13.
bool IsSpace(char c) { return c == ' ' || (c >= 9 && c <= 13); }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Only ASCII a to z are raised, so every keyword compared against this must be stored in upper
// case.
char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

// An optional sign and decimal digits; anything else ends the number. Far
// too many digits stay at the 32-bit limit.
int32_t ReadDecimal(const char* p, const char* end) {
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    int64_t value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Clamping inside the loop keeps the 64-bit value from overflowing however many digits
        // follow, so a negative result bottoms out at -INT32_MAX: "-99999999999" gives
        // -2147483647.
        if (value > INT32_MAX) value = INT32_MAX;
    }
    return int32_t(negative ? -value : value);
}

// An optional '#', an optional sign and hexadecimal digits: 0xRRGGBB.
uint32_t ReadColour(const char* p, const char* end) {
    if (p < end && *p == '#') ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    uint32_t value = 0;
    for (; p < end; ++p) {
        const char c = *p;
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else break;
        // Older digits shift out of the 32-bit value and the final mask keeps the last six hex
        // digits, so "#1FF8000" gives 0xFF8000.
        value = value << 4 | uint32_t(digit);
    }
    // A minus sign negates modulo 2^32 before masking, so "-1" gives 0xFFFFFF.
    return (negative ? 0u - value : value) & 0xFFFFFFu;
}

int ReadSize(const char* p, const char* end) {
    const int32_t size = ReadDecimal(p, end);
    // Clamped to 0..kMaxSize, so a negative size becomes 0 and an oversized one kMaxSize.
    return size < 0 ? 0 : size > GHtmlLayout::kMaxSize ? GHtmlLayout::kMaxSize : size;
}

// A name value, cut to what the name buffer holds.
void ReadName(GCString& out, const char* p, const char* end) {
    char name[GHtmlLayout::kNameBufferSize];
    size_t n = size_t(end - p);
    // One byte is kept for the terminator, so longer values are cut to kNameBufferSize - 1 bytes.
    if (n > sizeof name - 1) n = sizeof name - 1;
    std::memcpy(name, p, n);
    name[n] = 0;
    out = name;
}

// The alignment a P or LI names by its first letter; -1 for none.
int ReadAlignment(const char* p, const char* end) {
    if (p >= end) return -1;
    // Only the first byte counts, in any case: "center" and "c" both give kCentre, and any value
    // starting with A or a gives kJustify.
    switch (Upper(*p)) {
    case 'L': return GHtmlLine::kLeft;
    case 'C': return GHtmlLine::kCentre;
    case 'R': return GHtmlLine::kRight;
    case 'A': return GHtmlLine::kJustify;
    default: return -1;
    }
}

}  // namespace

// Replaces each '<' with a fixed three-byte sequence, so the text can never open a tag in
// NextToken. Every other byte, '>' included, passes through unchanged.
std::string EscapeMarkupText(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        if (c == '<')
            out += "\xE2\x80\xB9";
        else
            out += c;
    }
    return out;
}

int GHtmlLayout::NextToken(const char* p) {
    // Returns 0 at the end of the text (null, empty, or one trailing whitespace byte) and 1 for a
    // token, with m_tokenStart, m_tokenEnd and m_tokenKind set for it.
    if (!p || !*p) return 0;
    if (IsSpace(*p)) {
        ++p;
        if (!*p) return 0;
    }
    m_tokenStart = p;
    const char* q = p;
    if (*q == '<') {
        while (q[1] == '<') ++q;  // a run of '<' opens one tag
        // The tag starts at the last '<' of the run, since ParseTag resets m_tokenStart there:
        // "<<B>" parses as the tag B.
        if (IsLetter(q[1]) || q[1] == '/') {
            m_tokenKind = ParseTag(q);
            return 1;
        }
        ++q;  // any other '<' run is part of a word
    }
    while (*q && !IsSpace(*q) && *q != '<' && *q != '^') ++q;
    if (*q == '^') {
        // A '^' takes the three bytes after it, as far as the text goes.
        for (int n = 0; n < 4 && *q; ++n) ++q;
    }
    m_tokenEnd = q;
    m_tokenKind = kWord;
    return 1;
}

// Case-insensitive on the text side only. The name must use up the whole keyword and end right
// there, at to or at whitespace: in "HR C=1" the keyword "H" fails on the 'R', while "HR" matches.
int GHtmlLayout::NameMatches(const char* from, const char* to, const char* keyword) {
    while (*keyword && from < to && Upper(*from) == *keyword) {
        ++from;
        ++keyword;
    }
    return !*keyword && (from == to || IsSpace(*from)) ? 1 : 0;
}

int GHtmlLayout::ParseTag(const char* p) {
    m_tokenStart = p;
    // The tag runs to the first '>', even one inside a quoted attribute value.
    const char* end = p + 1;
    while (*end && *end != '>') ++end;
    if (!*end) {
        // An unterminated tag ends the text.
        m_tokenEnd = end;
        m_closing = 0;
        return kEndOfText;
    }
    m_tokenEnd = end + 1;
    const char* name = p + 1;
    m_closing = *name == '/' ? 1 : 0;
    if (m_closing) ++name;
    // "</>" has an empty name.
    if (name == end) return kUnknownTag;
    static const struct {
        const char* keyword;
        Token kind;
    } kTags[] = {{"F", kF}, {"A", kA}, {"HR", kHr}, {"LI", kLi}, {"UL", kUl}, {"IMG", kImg},
                 {"P", kP}, {"B", kB}, {"BR", kBr}, {"I", kI},   {"BODY", kBody}};
    // The first matching keyword wins. A match needs the name to end after the keyword, so "BR"
    // and "BODY" are never taken for "B".
    for (const auto& tag : kTags) {
        if (NameMatches(name, end, tag.keyword)) {
            // Closing tags read their attributes too, so "</F>" also puts colour and size back to
            // their defaults.
            ReadAttributes(tag.kind, name, end);
            return tag.kind;
        }
    }
    return kUnknownTag;
}

// Finds the next name=value pair in [from, end). The name is the last whitespace-free run before
// the first '=', which passes over the tag name in front of it. A quoted value runs to the
// matching quote; an unquoted one runs to whitespace. In "F C=#FF0000 S=12" the first call yields
// C and #FF0000, and the next, from m_attrNext, yields S and 12.
int GHtmlLayout::NextAttribute(const char* from, const char* end) {
    const char* eq = from;
    while (eq < end && *eq != '=') ++eq;
    if (eq >= end) {
        m_attrNameStart = m_attrNameEnd = m_attrValueStart = m_attrValueEnd = m_attrNext = end;
        return 0;
    }
    const char* nameEnd = eq;
    while (nameEnd > from && IsSpace(nameEnd[-1])) --nameEnd;
    const char* nameStart = nameEnd;
    while (nameStart > from && !IsSpace(nameStart[-1])) --nameStart;
    m_attrNameStart = nameStart;
    m_attrNameEnd = nameEnd;
    const char* v = eq + 1;
    while (v < end && IsSpace(*v)) ++v;
    if (v < end && (*v == '"' || *v == '\'')) {
        const char quote = *v++;
        const char* close = v;
        while (close < end && *close != quote) ++close;
        if (close >= end) return 0;  // unclosed: no further attributes
        m_attrValueStart = v;
        m_attrValueEnd = close;
        m_attrNext = close + 1;
        return 1;
    }
    m_attrValueStart = v;
    while (v < end && !IsSpace(*v)) ++v;
    m_attrValueEnd = v;
    m_attrNext = v;
    return 1;
}

// Sets the state a tag kind starts from, then applies each recognised attribute in order. Unknown
// names are ignored, and a repeated name overrides the earlier value.
void GHtmlLayout::ReadAttributes(int kind, const char* from, const char* end) {
    switch (kind) {
    case kF:
        m_colour = m_defaultColour;
        m_size = m_defaultSize;
        break;
    case kLi: m_markerFlag = 1; break;
    case kImg:
        m_imageName = "";
        m_floatFlag = 0;
        m_border = 0;
        break;
    case kA: case kP: case kHr: break;
    default: return;  // BODY, BR, B, I, UL take no attributes
    }
    const char* p = from;
    while (NextAttribute(p, end)) {
        p = m_attrNext;
        const char* ns = m_attrNameStart;
        const char* ne = m_attrNameEnd;
        const char* vs = m_attrValueStart;
        const char* ve = m_attrValueEnd;
        // Each attribute name is compared, in any case, as a single upper-case keyword.
        auto is = [&](const char* keyword) { return NameMatches(ns, ne, keyword) != 0; };
        switch (kind) {
        case kA:
            if (is("H")) {
                // Tokens point into the layout's own buffer, whose targets
                // Format lower-cases in place.
                m_link.targetStart = const_cast<char*>(vs);
                m_link.targetEnd = const_cast<char*>(ve);
            }
            break;
        case kP:
            if (is("A")) {
                const int alignment = ReadAlignment(vs, ve);
                if (alignment >= 0) m_alignment = alignment;
            } else if (is("C")) {
                m_colour = ReadColour(vs, ve);
            } else if (is("S")) {
                m_size = ReadSize(vs, ve);
            }
            break;
        case kHr:
            if (is("C")) m_ruleColour = ReadColour(vs, ve);
            else if (is("S")) m_ruleStrength = ReadDecimal(vs, ve);
            break;
        case kF:
            if (is("C")) m_colour = ReadColour(vs, ve);
            else if (is("S")) m_size = ReadSize(vs, ve);
            else if (is("B")) m_boldFlag = ReadDecimal(vs, ve);
            else if (is("I")) m_italicFlag = ReadDecimal(vs, ve);
            else if (is("N")) ReadName(m_fontName, vs, ve);
            break;
        case kLi:
            if (is("M")) {
                m_markerFlag = ReadDecimal(vs, ve);
            } else if (is("N")) {
                char name[40];
                // The longest possible result, 24 bytes with its terminator, fits the 40-byte
                // buffer.
                std::snprintf(name, sizeof name, "HTML_MARKER_%ld", long(ReadDecimal(vs, ve)));
                m_imageName = name;
            } else if (is("A")) {
                const int alignment = ReadAlignment(vs, ve);
                if (alignment >= 0) m_alignment = alignment;
            }
            break;
        case kImg:
            if (is("N")) ReadName(m_imageName, vs, ve);
            else if (is("F")) m_floatFlag = ReadDecimal(vs, ve);
            else if (is("B")) m_border = int16_t(ReadDecimal(vs, ve));
            break;
        default: break;
        }
    }
}
