// The cfg text parser and the path readers of GCfgNode.
#include "core/GCfg.h"

#include <charconv>
#include <cstdlib>

#include "core/GCharHelpers.h"

namespace {

int g_lastError = kCfgNoError;

const char* const kErrorTexts[] = {
    "No errors",
    "Can't open cfg file",
    "Empty cfg file",
    "Not enough memory for reading cfg file",
    "Can't read file",
    "No name of parameter or object",
    "Not close bracket } for object",
    "Not close bracket ] for array",
    "No value after name",
    "Wrong name of parameter or object in Get",
    "Conversion error in GetI or GetF",
    "Wrong format of the cfg file",
    "Not close \" for string \"..\"",
    "Not close ' for string '..'",
};

// Objects nest at most this deep; deeper text is refused as badly formed
// rather than exhausting the stack.
constexpr int kMaxDepth = 256;

bool IsBlank(char c) { return c == ' ' || (c >= 9 && c <= 13) || c == ';' || c == ','; }

bool IsNameStart(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0x81) return true;
    switch (c) {
        case '.': case '_': case '-': case '+': case '*': case '/': case '!': case '?': case '^':
            return true;
        default:
            return false;
    }
}

bool IsNameChar(char c) { return IsNameStart(c) || c == '\''; }

}  // namespace

int GCfgNode::LastError() { return g_lastError; }
void GCfgNode::SetLastError(int error) { g_lastError = error; }

const char* GCfgNode::ErrorText(int error) {
    if (error < 0 || error >= static_cast<int>(sizeof(kErrorTexts) / sizeof(kErrorTexts[0]))) return "";
    return kErrorTexts[error];
}

bool GCfgNode::IsPlainName(const std::string& text) {
    if (text.empty() || !IsNameStart(text[0])) return false;
    // A leading "//" or "/*" would read back as a comment.
    if (text.size() > 1 && text[0] == '/' && (text[1] == '/' || text[1] == '*')) return false;
    for (char c : text)
        if (!IsNameChar(c)) return false;
    return true;
}

// Works on the caller's writable text; positions are indexes into it, and
// text[end] is always readable (the NUL after the text, or the '}' that
// closes an object's body).
class GCfgNode::Parser {
public:
    explicit Parser(char* text) : m_text(text) {}

    int ParseRange(GCfgNode& node, uint32_t pos, uint32_t end, int depth) {
        while (pos < end) {
            Token name;
            int error = ReadToken(pos, end, name);
            if (error != kCfgNoError) return pos >= end ? kCfgNoError : error;
            const std::string nameText(m_text + name.start, name.length);
            if (pos < end && (m_text[pos] == '=' || m_text[pos] == ':')) {
                ++pos;
                SkipBlanks(pos, end);
            }
            const char c = pos < end ? m_text[pos] : '\0';
            if (c == '{') {
                error = ParseObject(node, nameText, pos, end, depth);
                if (error != kCfgNoError) return error;
                continue;
            }
            if (c == '[') {
                ++pos;
                Token value;
                while (ReadToken(pos, end, value) == kCfgNoError)
                    node.m_params[nameText].emplace_back(m_text + value.start, value.length);
                // The end of the whole text closes a list as well as ']' does.
                if (m_text[pos] != ']' && m_text[pos] != '\0') return kCfgArrayNotClosed;
                ++pos;
                continue;
            }
            Token value;
            error = ReadToken(pos, end, value);
            if (error != kCfgNoError) return pos >= end ? kCfgNoError : error;
            // Names and values end in place: the character after each becomes
            // a NUL. A '=' right after a value is thus gone before the check
            // below, and the next entry fails to begin instead (a=1=2 gives 5,
            // a = 1 = 2 gives 11).
            std::string valueCopy(m_text + value.start, value.length);
            m_text[value.start + value.length] = '\0';
            m_text[name.start + name.length] = '\0';
            if (!valueCopy.empty() && valueCopy.compare(0, 2, "\"\"") != 0)
                node.m_params[nameText].push_back(std::move(valueCopy));
            const char next = m_text[pos];
            if (next == '=' || next == ':' || next == '{' || next == '[') return kCfgWrongFormat;
        }
        return kCfgNoError;
    }

private:
    struct Token {
        uint32_t start = 0;
        uint32_t length = 0;
    };

    bool At(uint32_t pos, uint32_t end, const char* two) const {
        return pos + 1 < end && m_text[pos] == two[0] && m_text[pos + 1] == two[1];
    }

    // Blanks, line comments ('#' or "//" to the line's end) and nesting block
    // comments; an unclosed block comment runs to the end.
    void SkipBlanks(uint32_t& pos, uint32_t end) const {
        while (pos < end) {
            const char c = m_text[pos];
            if (IsBlank(c)) {
                ++pos;
            } else if (c == '#' || At(pos, end, "//")) {
                while (pos < end && m_text[pos] != '\r' && m_text[pos] != '\n') ++pos;
            } else if (At(pos, end, "/*")) {
                pos += 2;
                int nesting = 1;
                while (pos < end && nesting > 0) {
                    if (At(pos, end, "/*")) {
                        ++nesting;
                        pos += 2;
                    } else if (At(pos, end, "*/")) {
                        --nesting;
                        pos += 2;
                    } else {
                        ++pos;
                    }
                }
            } else {
                return;
            }
        }
    }

    // A name token or a quoted string, with the blanks around it. On failure
    // the position stays where the token would have begun.
    int ReadToken(uint32_t& pos, uint32_t end, Token& token) {
        SkipBlanks(pos, end);
        if (pos >= end) return kCfgNoName;
        const char c = m_text[pos];
        if (c == '"' || c == '\'') {
            uint32_t close = pos + 1;
            while (close < end && m_text[close] != c) ++close;
            if (close >= end) return c == '"' ? kCfgStringNotClosedDouble : kCfgStringNotClosedSingle;
            token.start = pos + 1;
            token.length = close - pos - 1;
            pos = close + 1;
        } else if (IsNameStart(c)) {
            token.start = pos;
            while (pos < end && IsNameChar(m_text[pos])) ++pos;
            token.length = pos - token.start;
        } else {
            return kCfgNoName;
        }
        SkipBlanks(pos, end);
        return kCfgNoError;
    }

    // At '{': the body runs to the matching '}', braces counted without
    // regard to quotes or comments.
    int ParseObject(GCfgNode& node, const std::string& name, uint32_t& pos, uint32_t end, int depth) {
        ++pos;
        const uint32_t bodyStart = pos;
        SkipBlanks(pos, end);
        if (pos < end && m_text[pos] == '}') {
            ++pos;
            return kCfgNoError;
        }
        uint32_t close = bodyStart;
        for (int level = 1; close < end; ++close) {
            if (m_text[close] == '{') ++level;
            if (m_text[close] == '}' && --level == 0) break;
        }
        if (close >= end) return kCfgObjectNotClosed;
        if (depth >= kMaxDepth) return kCfgWrongFormat;
        NodeList& list = node.m_objects[name];
        list.emplace_back();
        const int error = ParseRange(list.back(), bodyStart, close, depth + 1);
        if (error != kCfgNoError) return error;
        pos = close + 1;
        return kCfgNoError;
    }

    char* m_text;
};

int GCfgNode::ParseBuffer(char* text, uint32_t length) {
    if (text == nullptr || length == 0) return 0;
    const int error = Parser(text).ParseRange(*this, 0, length, 0);
    SetLastError(error);
    return error == kCfgNoError ? 1 : 0;
}

const GCfgNode* GCfgNode::Walk(const char* path, std::string& last) const {
    if (path == nullptr) return nullptr;
    const GCfgNode* node = this;
    for (const char* dot; (dot = StrFindChar(path, '.')) != nullptr; path = dot + 1) {
        const auto it = node->m_objects.find(std::string(path, static_cast<size_t>(dot - path)));
        if (it == node->m_objects.end() || it->second.empty()) return nullptr;
        node = &it->second.front();
    }
    last = path;
    return node;
}

const GCfgNode::ValueList* GCfgNode::FindValues(const char* path) const {
    std::string last;
    const GCfgNode* node = Walk(path, last);
    if (node == nullptr) return nullptr;
    const auto it = node->m_params.find(last);
    return it == node->m_params.end() || it->second.empty() ? nullptr : &it->second;
}

GCString GCfgNode::Get(const char* path, const char* defaultValue) const {
    const ValueList* values = FindValues(path);
    if (values == nullptr) {
        SetLastError(kCfgWrongNameInGet);
        return GCString(defaultValue);
    }
    return GCString(values->front().c_str());
}

void GCfgNode::GetArray(const char* path, GArray<GCString>& out) const {
    std::string last;
    const GCfgNode* node = Walk(path, last);
    if (node == nullptr) {
        SetLastError(kCfgWrongNameInGet);
        return;
    }
    out.Clear();
    const auto it = node->m_params.find(last);
    if (it == node->m_params.end()) {
        SetLastError(kCfgWrongNameInGet);
        return;
    }
    for (const std::string& value : it->second) out.PushBack(GCString(value.c_str()));
}

namespace {

const char* TextOf(const GCString& s) { return s.CStr() != nullptr ? s.CStr() : ""; }

// GetI's values: decimal, or hexadecimal after a "0x" prefix ("0X" is no
// prefix); the first character must be a digit, a sign, 'o' or 'O'.
struct IntegerText {
    static bool Starts(const char* text) {
        const char c = text[0];
        return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'o' || c == 'O';
    }
    static int32_t Convert(const char* text) {
        if (text[0] == '0' && text[1] == 'x') return static_cast<int32_t>(std::strtoul(text, nullptr, 16));
        return StrToIntBase(text, nullptr, 10);
    }
};

// GetF's values: optional sign, digits, optional decimal point and exponent
// (no hexadecimal, infinities or locale); the first character must be a
// digit, a sign or '.'.
struct RealText {
    static bool Starts(const char* text) {
        const char c = text[0];
        return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    }
    static float Convert(const char* text) {
        const bool negative = text[0] == '-';
        if (text[0] == '+' || text[0] == '-') ++text;
        if (!((text[0] >= '0' && text[0] <= '9') || text[0] == '.')) return 0.0f;
        double value = 0.0;
        std::from_chars(text, text + StrLength(text), value, std::chars_format::general);
        return static_cast<float>(negative ? -value : value);
    }
};

template <class Kind, class T>
T GetNumber(const GCfgNode& node, const char* path, T defaultValue) {
    GCfgNode::SetLastError(kCfgNoError);
    const GCString text = node.Get(path, "");
    const char* t = TextOf(text);
    if (!Kind::Starts(t)) GCfgNode::SetLastError(kCfgConversion);
    return GCfgNode::LastError() != kCfgNoError ? defaultValue : Kind::Convert(t);
}

// A bad value sets the conversion error and is still converted and added.
template <class Kind, class T>
int GetNumbers(const GCfgNode& node, const char* path, GArray<T>& out) {
    GArray<GCString> texts;
    node.GetArray(path, texts);
    out.Clear();
    for (const GCString& s : texts) {
        const char* t = TextOf(s);
        if (!Kind::Starts(t)) GCfgNode::SetLastError(kCfgConversion);
        out.PushBack(Kind::Convert(t));
    }
    return GCfgNode::LastError();
}

}  // namespace

int32_t GCfgNode::GetI(const char* path, int32_t defaultValue) const {
    return GetNumber<IntegerText>(*this, path, defaultValue);
}

float GCfgNode::GetF(const char* path, float defaultValue) const { return GetNumber<RealText>(*this, path, defaultValue); }

int GCfgNode::GetIArray(const char* path, GArray<int32_t>& out) const { return GetNumbers<IntegerText>(*this, path, out); }

int GCfgNode::GetFArray(const char* path, GArray<float>& out) const { return GetNumbers<RealText>(*this, path, out); }

int GCfgNode::HasParam(const char* path) const { return FindValues(path) != nullptr ? 1 : 0; }

int GCfgNode::HasObject(const char* path) const { return FindObject(path) != ObjectsEnd() ? 1 : 0; }

GCfgNode::ObjectList GCfgNode::FindObject(const char* path) const {
    std::string last;
    const GCfgNode* node = Walk(path, last);
    if (node == nullptr) return ObjectsEnd();
    const auto it = node->m_objects.find(last);
    return it == node->m_objects.end() ? ObjectsEnd() : ObjectList(&*it);
}

GCfgNode::ParamList GCfgNode::FindParam(const char* path) const {
    std::string last;
    const GCfgNode* node = Walk(path, last);
    if (node == nullptr) return ParamsEnd();
    const auto it = node->m_params.find(last);
    return it == node->m_params.end() ? ParamsEnd() : ParamList(&*it);
}
