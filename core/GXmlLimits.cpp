// The limits check that runs before the XML library parses a text.
//
// The library recurses once for each open element and checks each attribute
// against every earlier one of its element, so a hostile file can overflow
// the stack or keep the parser busy for minutes. A plain scan for '<', '>'
// and quotes is not enough: the library's reading of a text depends on its
// encoding (in UTF-8 a lead byte takes the bytes after it, a quote or a '<'
// among them, into one character), and a numeric character reference runs to
// the next ';' wherever that is. So the check is a dry run of the library's
// own parser: it steps over white space, names, attribute values,
// references, text, comments, CDATA, declarations and unknown tags the way
// the parser does, in both of its encodings, switching to UTF-8 where the
// parser does (a byte-order mark, or a declaration naming UTF-8 or no
// encoding), builds nothing, and counts open elements, the attributes of
// each element and the nodes of the whole text (the parser builds one for
// each element, attribute, text, comment, CDATA section, declaration and
// unknown tag) with the sum of their depths (the printer indents them so).
// Where the parser would stop with an error the run stops too: the parse
// fails there and nothing after it is read.
#include <tinyxml.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "core/GXml.h"

namespace {
class XmlDryRun {
public:
    // False when the text (ending with zero bytes) opens elements deeper than
    // the limit, gives one element more attributes than the limit, holds
    // more nodes than the limit or whose nodes' depths add up past the
    // limit.
    bool WithinLimits(const char* p);

private:
    enum class Encoding { Unknown, Utf8, Legacy };
    enum class Kind { None, Declaration, Comment, Cdata, Unknown, Element };

    bool Utf8() const { return m_encoding == Encoding::Utf8; }
    static bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) || c == '\n' || c == '\r'; }
    static bool IsAlpha(unsigned char c) { return c < 127 ? std::isalpha(c) != 0 : true; }
    static bool IsAlphaNum(unsigned char c) { return c < 127 ? std::isalnum(c) != 0 : true; }
    int Lower(int c) const { return Utf8() && c >= 128 ? c : std::tolower(c); }

    const char* SkipWhiteSpace(const char* p) const;
    bool StartsWith(const char* p, const char* tag, bool ignoreCase) const;
    static const char* ReadName(const char* p);
    const char* NextChar(const char* p, std::string* value) const;
    static const char* Reference(const char* p, std::string* value);
    const char* ReadText(const char* p, const char* endTag, std::string* value) const;
    const char* Attribute(const char* p, std::string* value) const;
    Kind Identify(const char* p) const;
    const char* Declaration(const char* p, std::string* encoding) const;
    const char* Leaf(Kind kind, const char* p) const;
    const char* Element(const char* p);
    // Counts one more node inside depth elements; false (and too large)
    // past the limits.
    bool Node(size_t depth);

    Encoding m_encoding = Encoding::Unknown;
    bool m_tooLarge = false;
    int m_nodes = 0;
    size_t m_depthSum = 0;
};

bool XmlDryRun::Node(size_t depth) {
    m_depthSum += depth;
    if (++m_nodes <= GXmlDocument::kMaxNodes && m_depthSum <= size_t(GXmlDocument::kMaxDepthSum)) return true;
    m_tooLarge = true;
    return false;
}

const char* XmlDryRun::SkipWhiteSpace(const char* p) const {
    if (!p || !*p) return p;
    while (*p) {
        const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
        // In UTF-8 the byte-order mark and the two non-characters U+FFFE
        // and U+FFFF count as white space.
        if (Utf8() && u[0] == 0xEF && ((u[1] == 0xBB && u[2] == 0xBF) || (u[1] == 0xBF && (u[2] == 0xBE || u[2] == 0xBF)))) {
            p += 3;
        } else if (IsSpace(*p)) {
            ++p;
        } else {
            break;
        }
    }
    return p;
}

bool XmlDryRun::StartsWith(const char* p, const char* tag, bool ignoreCase) const {
    if (!p || !*p) return false;
    if (ignoreCase) {
        while (*p && *tag && Lower(*p) == Lower(*tag)) ++p, ++tag;
    } else {
        while (*p && *tag && *p == *tag) ++p, ++tag;
    }
    return *tag == 0;
}

const char* XmlDryRun::ReadName(const char* p) {
    if (!p || !*p || !(IsAlpha(static_cast<unsigned char>(*p)) || *p == '_')) return nullptr;
    while (*p && (IsAlphaNum(static_cast<unsigned char>(*p)) || *p == '_' || *p == '-' || *p == '.' || *p == ':')) ++p;
    return p;
}

// One character of text or of an attribute value: a UTF-8 sequence (its
// length taken from the lead byte alone), a reference, or a byte. The
// value, where asked for, is read as the parser reads it before it knows
// the encoding (one byte per character).
const char* XmlDryRun::NextChar(const char* p, std::string* value) const {
    const int length = Utf8() ? TiXmlBase::utf8ByteTable[static_cast<unsigned char>(*p)] : 1;
    if (length == 1) {
        if (*p == '&') return Reference(p, value);
        if (value) *value += *p;
        return p + 1;
    }
    return length ? p + length : nullptr;
}

const char* XmlDryRun::Reference(const char* p, std::string* value) {
    if (p[1] == '#' && p[2]) {
        // "&#x" or "&#" runs to the next ';' in the text, and must hold
        // only digits back from there to the 'x' or '#'.
        const bool hex = p[2] == 'x';
        if (hex && !p[3]) return nullptr;
        const char* q = std::strchr(p + (hex ? 3 : 2), ';');
        if (!q) return nullptr;
        const char* end = q + 1;
        unsigned long code = 0;
        unsigned scale = 1;
        for (--q; *q != (hex ? 'x' : '#'); --q) {
            int digit;
            if (*q >= '0' && *q <= '9')
                digit = *q - '0';
            else if (hex && *q >= 'a' && *q <= 'f')
                digit = *q - 'a' + 10;
            else if (hex && *q >= 'A' && *q <= 'F')
                digit = *q - 'A' + 10;
            else
                return nullptr;
            code += scale * unsigned(digit);
            scale *= hex ? 16 : 10;
        }
        if (value) *value += char(code);
        return end;
    }
    static const struct {
        const char* text;
        char character;
    } kNamed[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (const auto& named : kNamed) {
        const size_t length = std::strlen(named.text);
        if (std::strncmp(named.text, p, length) == 0) {
            if (value) *value += named.character;
            return p + length;
        }
    }
    // An unknown reference: the '&' is dropped.
    return p + 1;
}

// Text up to and past the end tag; where the text ends first, at its end.
// White space condensing moves over the text the same way.
const char* XmlDryRun::ReadText(const char* p, const char* endTag, std::string* value) const {
    while (p && *p && !StartsWith(p, endTag, false)) p = NextChar(p, value);
    if (p && *p) p += std::strlen(endTag);
    return p;
}

const char* XmlDryRun::Attribute(const char* p, std::string* value) const {
    p = SkipWhiteSpace(p);
    if (!p || !*p) return nullptr;
    p = ReadName(p);
    if (!p || !*p) return nullptr;
    p = SkipWhiteSpace(p);
    if (!p || !*p || *p != '=') return nullptr;
    p = SkipWhiteSpace(p + 1);
    if (!p || !*p) return nullptr;
    if (*p == '\'' || *p == '"') {
        const char endTag[2] = {*p, 0};
        return ReadText(p + 1, endTag, value);
    }
    // An unquoted value runs to white space or the tag's end; a quote in it
    // is an error.
    for (; *p && !IsSpace(*p) && *p != '/' && *p != '>'; ++p) {
        if (*p == '\'' || *p == '"') return nullptr;
        if (value) *value += *p;
    }
    return p;
}

XmlDryRun::Kind XmlDryRun::Identify(const char* p) const {
    p = SkipWhiteSpace(p);
    if (!p || !*p || *p != '<') return Kind::None;
    if (StartsWith(p, "<?xml", true)) return Kind::Declaration;
    if (StartsWith(p, "<!--", false)) return Kind::Comment;
    if (StartsWith(p, "<![CDATA[", false)) return Kind::Cdata;
    if (StartsWith(p, "<!", false)) return Kind::Unknown;
    if (IsAlpha(static_cast<unsigned char>(p[1])) || p[1] == '_') return Kind::Element;
    return Kind::Unknown;
}

const char* XmlDryRun::Declaration(const char* p, std::string* encoding) const {
    p = SkipWhiteSpace(p);
    if (!p || !*p || !StartsWith(p, "<?xml", true)) return nullptr;
    p += 5;
    while (p && *p) {
        if (*p == '>') return p + 1;
        p = SkipWhiteSpace(p);
        if (StartsWith(p, "version", true) || StartsWith(p, "standalone", true)) {
            p = Attribute(p, nullptr);
        } else if (StartsWith(p, "encoding", true)) {
            encoding->clear();
            p = Attribute(p, Utf8() ? nullptr : encoding);
        } else {
            while (p && *p && *p != '>' && !IsSpace(*p)) ++p;
        }
    }
    return nullptr;
}

// A node that holds no elements; none where the parser stops.
const char* XmlDryRun::Leaf(Kind kind, const char* p) const {
    switch (kind) {
        case Kind::Declaration: {
            std::string unused;
            return Declaration(p, &unused);
        }
        case Kind::Comment:
            p = SkipWhiteSpace(p);
            if (!StartsWith(p, "<!--", false)) return nullptr;
            for (p += 4; *p && !StartsWith(p, "-->", false);) ++p;
            return *p ? p + 3 : p;
        case Kind::Cdata:
            if (!StartsWith(p, "<![CDATA[", false)) return nullptr;
            for (p += 9; *p && !StartsWith(p, "]]>", false);) ++p;
            return ReadText(p, "]]>", nullptr);
        case Kind::Unknown:
            p = SkipWhiteSpace(p);
            if (!p || *p != '<') return nullptr;
            for (++p; *p && *p != '>';) ++p;
            return *p ? p + 1 : p;
        default:
            return nullptr;
    }
}

// An element with everything inside it, the nesting kept on a list of open
// elements rather than in recursion.
const char* XmlDryRun::Element(const char* p) {
    struct Open {
        const char* name;
        size_t length;
    };
    std::vector<Open> open;
    for (;;) {
        // A start tag.
        p = SkipWhiteSpace(p);
        if (!p || *p != '<') return nullptr;
        p = SkipWhiteSpace(p + 1);
        const char* name = p;
        p = ReadName(p);
        if (!p || !*p || !Node(open.size())) return nullptr;
        const Open element = {name, size_t(p - name)};
        bool empty = false;
        for (int attributes = 0;;) {
            p = SkipWhiteSpace(p);
            if (!p || !*p) return nullptr;
            if (*p == '/') {
                if (p[1] != '>') return nullptr;
                p += 2;
                empty = true;
                break;
            }
            if (*p == '>') {
                ++p;
                break;
            }
            p = Attribute(p, nullptr);
            if (!p || !*p || !Node(0)) return nullptr;
            if (++attributes > GXmlDocument::kMaxAttributes) {
                m_tooLarge = true;
                return nullptr;
            }
        }
        if (!empty) {
            if (open.size() >= size_t(GXmlDocument::kMaxDepth)) {
                m_tooLarge = true;
                return nullptr;
            }
            open.push_back(element);
        }
        // The content of the innermost open element, up to its end tag or
        // to the next element that opens inside it.
        for (;;) {
            if (open.empty()) return p;
            bool child = false;
            for (p = SkipWhiteSpace(p); p && *p; p = SkipWhiteSpace(p)) {
                if (*p != '<') {
                    // Text: it ends before the next '<', which must not be last.
                    if (!Node(open.size())) return nullptr;
                    p = ReadText(p, "<", nullptr);
                    p = p && *p ? p - 1 : nullptr;
                } else if (StartsWith(p, "</", false)) {
                    break;
                } else {
                    const Kind kind = Identify(p);
                    if (kind == Kind::Element) {
                        child = true;
                        break;
                    }
                    if (!Node(open.size())) return nullptr;
                    p = Leaf(kind, p);
                }
            }
            if (child) break;
            if (!p || !*p) return nullptr;
            // The end tag: "</", a text that begins with the name, white
            // space, '>'.
            const Open& innermost = open.back();
            if (std::strncmp(p + 2, innermost.name, innermost.length) != 0) return nullptr;
            p = SkipWhiteSpace(p + 2 + innermost.length);
            if (!p || *p != '>') return nullptr;
            ++p;
            open.pop_back();
        }
    }
}

bool XmlDryRun::WithinLimits(const char* p) {
    if (!p || !*p) return true;
    const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
    if (u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) m_encoding = Encoding::Utf8;
    for (p = SkipWhiteSpace(p); p && *p; p = SkipWhiteSpace(p)) {
        const Kind kind = Identify(p);
        if (kind == Kind::None) break;
        if (kind == Kind::Element) {
            p = Element(p);
            if (m_tooLarge) return false;
        } else if (!Node(0)) {
            return false;
        } else if (kind == Kind::Declaration) {
            // The first declaration at the top settles the encoding.
            std::string encoding;
            p = Declaration(p, &encoding);
            if (m_encoding == Encoding::Unknown) {
                const bool utf8 = encoding.c_str()[0] == 0 || StartsWith(encoding.c_str(), "UTF-8", true) ||
                                  StartsWith(encoding.c_str(), "UTF8", true);
                m_encoding = utf8 ? Encoding::Utf8 : Encoding::Legacy;
            }
        } else {
            p = Leaf(kind, p);
        }
    }
    return true;
}
}  // namespace

bool GXmlDocument::WithinLimits(const char* text) { return XmlDryRun().WithinLimits(text); }
