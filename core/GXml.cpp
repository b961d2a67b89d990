/*
 * Puts a TinyXML tree behind GXmlDocument objects, each of which stands either for the document,
 * for one element or for one attribute. Loading goes Load, then LoadFromMemory, which descrambles
 * into a zero-padded copy, then LoadFromPaddedText, which checks the size limits, parses and
 * records a readable error. Saving goes the other way: SaveToMemory prints through the library,
 * refuses what the reader would refuse and scrambles, and Save writes the file. Every navigation
 * call returns wrappers that the wrapper it was called on owns in m_children and caches by library
 * node, with a map once there are many. Numbers are read with local parsers and written with "%d"
 * and "%f".
 */
#include "core/GXml.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "core/GCharHelpers.h"
#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "core/GScrambler.h"

namespace {
// Space and the control characters 9 to 13: tab, line feed, vertical tab, form feed and carriage
// return.
bool IsBlank(char c) { return c == ' ' || (c >= 9 && c <= 13); }

// Needs terminated text; the terminator stops the loop, since 0 is not blank.
const char* SkipBlanks(const char* p) {
    while (IsBlank(*p)) ++p;
    return p;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Leading blanks, optional sign, optional "0x", hexadecimal digits; the
// value wraps in 32 bits as "%x" does.
int32_t ReadHex(const char* p) {
    p = SkipBlanks(p);
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    // The prefix is skipped only when a hex digit follows: "0x1F" reads 31, while "0xg" reads the
    // leading 0, stops at 'x' and gives 0.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && HexDigit(p[2]) >= 0) p += 2;
    uint32_t value = 0;
    for (int d; (d = HexDigit(*p)) >= 0; ++p) value = value * 16 + uint32_t(d);
    // Negation is done in unsigned arithmetic: "-10" gives 0 - 16 = -16, and "100000000" wraps to
    // 0.
    return int32_t(negative ? 0u - value : value);
}

// Leading blanks, optional sign, digits with an optional decimal point and
// exponent; only that much of the text is read, so "inf", "nan" and hex
// floats give 0 as they should.
double ReadReal(const char* text) {
    const char* p = SkipBlanks(text);
    const char* start = p;
    if (*p == '-' || *p == '+') ++p;
    const char* digits = p;
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '.') ++p;
    while (*p >= '0' && *p <= '9') ++p;
    // Without a digit on either side of the point there is no number, so "", "-", "." and "-.e5"
    // give 0, while "-.5" and "5." are numbers.
    if (p == digits || (p == digits + 1 && *digits == '.')) return 0.0;
    // An exponent is taken only when at least one digit follows, so "1e" and "1e+" read as 1 and
    // "1.5e3x" reads as 1500.
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '-' || *e == '+') ++e;
        if (*e >= '0' && *e <= '9') {
            while (*e >= '0' && *e <= '9') ++e;
            p = e;
        }
    }
    // strtod sees only the checked prefix, copied out, so it cannot read past what the checks
    // above allowed.
    return std::strtod(std::string(start, p).c_str(), nullptr);
}

// Calls piece(begin, end) for each run of characters between separators.
template <class Piece>
void SplitText(const char* text, const char* separators, Piece piece) {
    const char* p = text;
    while (*p) {
        while (*p && std::strchr(separators, *p)) ++p;
        const char* begin = p;
        while (*p && !std::strchr(separators, *p)) ++p;
        // Runs of separators give no empty pieces: "1, 2,,3" with ", " gives 1, 2 and 3. With an
        // empty separator set the whole text is one piece.
        if (p > begin) piece(std::string(begin, p));
    }
}

bool SplitInts(const char* text, GArray<int32_t>& out, const char* separators) {
    // Null or empty text gives false and leaves out unchanged. Otherwise pieces are appended to
    // out, which is never cleared, and the result is true even when ",,," yields no piece at all.
    if (!text || !*text) return false;
    SplitText(text, separators ? separators : "", [&](const std::string& s) { out.Add(StrToIntDec(s.c_str())); });
    return true;
}

bool SplitFloats(const char* text, GArray<float>& out, const char* separators) {
    if (!text || !*text) return false;
    // Each piece goes through ReadReal, so a piece such as "abc" adds 0 rather than being skipped.
    SplitText(text, separators ? separators : "", [&](const std::string& s) { out.Add(float(ReadReal(s.c_str()))); });
    return true;
}

std::string FormatInt(int32_t value) {
    char text[16];
    // 16 bytes hold the longest int32, "-2147483648", with its terminator.
    std::snprintf(text, sizeof(text), "%d", value);
    return text;
}

std::string FormatFloat(float value) {
    char text[64];
    // "%f" writes six decimals, so 1.5 becomes "1.500000". The largest finite float takes 47
    // characters, within the 64 bytes.
    std::snprintf(text, sizeof(text), "%f", double(value));
    return text;
}

template <class T, class Format>
std::string Join(const GArray<T>& values, const char* separator, Format format) {
    std::string text;
    for (uint32_t i = 0; i < values.Count(); ++i) {
        // A null separator joins the values with nothing between them, and no separator follows
        // the last value.
        if (i > 0 && separator) text += separator;
        text += format(values[i]);
    }
    return text;
}

// UTF-8 text of a GString; an empty string gives "".
std::string Utf8(const GString& value) { return value.IsEmpty() ? std::string() : std::string(value.CStr()); }

// The parsed document of the text, which ends with kTextPadding zero
// bytes; none when it lies beyond the limits. The document keeps a
// parse error for the caller to see.
TiXmlDocument* ParseText(const char* text) {
    // The limits check finds the end of the text at the zero padding, and a refused text never
    // reaches the parser.
    if (!GXmlDocument::WithinLimits(text)) return nullptr;
    TiXmlDocument* document = new TiXmlDocument();
    // A parse error does not make this fail: the document is returned holding it.
    document->Parse(text, nullptr, TIXML_DEFAULT_ENCODING);
    return document;
}
}  // namespace

GXmlDocument::~GXmlDocument() {
    // Child wrappers point into the library tree, so they go before the document that owns it.
    DeleteChildren();
    delete m_document;
}

void GXmlDocument::DeleteChildren() {
    // Each child wrapper deletes its own children in turn, through this same destructor.
    for (uint32_t i = 0; i < m_children.Count(); ++i) delete m_children[i];
    m_children.Clear();
    // The index holds only pointers to those wrappers, so it is emptied with them.
    m_index.clear();
}

void GXmlDocument::DropDocument() {
    DeleteChildren();
    delete m_document;
    m_document = nullptr;
    // The element pointed into the deleted tree, and the document also remembers its root here, so
    // it must not survive the drop.
    m_element = nullptr;
}

// dynamic_cast turns null, or any other kind of GXmlNode, into null, which every caller treats as
// no node.
GXmlDocument* GXmlDocument::Wrapper(GXmlNode* node) { return dynamic_cast<GXmlDocument*>(node); }

// The wrapper this one handed out for a library element or attribute. A
// wrapper whose element was removed stands for nothing, so it never matches
// a node made later at the same address.
GXmlDocument* GXmlDocument::Cached(const void* node) const {
    // Below kIndexFrom wrappers a linear scan serves; from then on the map answers, and a hit is
    // checked again against the wrapper's current node.
    if (!m_index.empty()) {
        const auto found = m_index.find(node);
        if (found == m_index.end()) return nullptr;
        GXmlDocument* wrapper = found->second;
        return wrapper->m_element == node || wrapper->m_attribute == node ? wrapper : nullptr;
    }
    for (uint32_t i = 0; i < m_children.Count(); ++i) {
        GXmlDocument* wrapper = static_cast<GXmlDocument*>(m_children[i]);
        if (wrapper->m_element == node || wrapper->m_attribute == node) return wrapper;
    }
    return nullptr;
}

GXmlDocument* GXmlDocument::Adopt(GXmlDocument* wrapper) {
    m_children.Add(wrapper);
    auto index = [this](GXmlDocument* w) {
        const void* node = w->m_element ? static_cast<const void*>(w->m_element) : w->m_attribute;
        // A wrapper whose element was removed has no node and is never entered; a later wrapper
        // for the same node replaces the map entry.
        if (node) m_index[node] = w;
    };
    // Once the index exists, each new wrapper is entered. The first time the count reaches
    // kIndexFrom, all wrappers so far are entered at once.
    if (!m_index.empty()) {
        index(wrapper);
    } else if (m_children.Count() >= kIndexFrom) {
        for (uint32_t i = 0; i < m_children.Count(); ++i) index(static_cast<GXmlDocument*>(m_children[i]));
    }
    return wrapper;
}

GXmlNode* GXmlDocument::ElementWrapper(TiXmlElement* element) {
    if (!element) return nullptr;
    GXmlDocument* cached = Cached(element);
    // Asking the same owner twice for the same library element yields the same wrapper, so handles
    // compare equal and wrappers do not pile up.
    return cached ? cached : Adopt(new GXmlDocument(element));
}

GXmlNode* GXmlDocument::AttributeWrapper(TiXmlAttribute* attribute) {
    if (!attribute) return nullptr;
    GXmlDocument* cached = Cached(attribute);
    return cached ? cached : Adopt(new GXmlDocument(attribute));
}

// A new wrapper for an element just linked into the tree (null when the
// library refused it).
GXmlNode* GXmlDocument::AddedWrapper(TiXmlNode* linked) {
    TiXmlElement* element = linked ? linked->ToElement() : nullptr;
    // No cache lookup is needed: the element has just been made, so no live wrapper can stand for
    // it yet.
    return element ? Adopt(new GXmlDocument(element)) : nullptr;
}

// --- Loading and saving ---

bool GXmlDocument::Load(const char* fileName, int key) {
    if (!fileName) return false;
    // The old document and its wrappers go before the file is read, so a failed load leaves this
    // object empty.
    DropDocument();
    size_t size = 0;
    char* bytes = ReadWholeFile(fileName, &size);
    if (!bytes) {
        // The reasons are tried in order, so a file that is missing is reported as missing
        // whatever else might also be true.
        m_loadError = !FileExists(fileName)         ? "missing"
                      : size > kMaxWholeFileSize     ? "too large"
                      : FileSize(fileName) == 0      ? "empty"
                                                     : "cannot be read";
        return false;
    }
    // The bytes are handed on as read; the key decides there whether they are descrambled.
    const bool ok = LoadFromMemory(bytes, size, key);
    delete[] bytes;
    return ok;
}

bool GXmlDocument::LoadFromMemory(const void* bytes, size_t size, int key) {
    DropDocument();
    // Set first so that every early return below carries a reason; LoadFromPaddedText replaces it.
    m_loadError = "cannot be read";
    // The scrambler counts bytes in 32 bits; no data file comes near that.
    if (!bytes || size >= UINT32_MAX) return false;
    char* text = new (std::nothrow) char[size + kTextPadding];
    if (!text) return false;
    // Only the key's low byte decides: a key of 0x100 loads the bytes as they are.
    if (key & 0xFF)
        DescrambleData(bytes, text, uint32_t(size), key);
    else
        std::memcpy(text, bytes, size);
    // The zero bytes after the text mark its end for the limits check and the parser.
    std::memset(text + size, 0, kTextPadding);
    const bool ok = LoadFromPaddedText(text, size);
    delete[] text;
    return ok;
}

bool GXmlDocument::LoadFromPaddedText(const char* text, size_t length) {
    // Parser and guard both read up to the zero bytes; the length only says
    // where the padding lies.
    static_cast<void>(length);
    DropDocument();
    m_loadError.clear();
    if (!text) return false;
    // Null here means the limits check refused the text.
    m_document = ParseText(text);
    if (m_document && !m_document->Error()) return true;
    char error[160];
    // The limits message names every limit, because ParseText does not say which one was passed.
    if (!m_document)
        std::snprintf(error, sizeof error,
                      "more than %d elements deep, %d attributes on one element, %d nodes in all or %d levels of "
                      "depth in all",
                      kMaxDepth, kMaxAttributes, kMaxNodes, kMaxDepthSum);
    else
        std::snprintf(error, sizeof error, "%s at line %d, column %d", m_document->ErrorDesc(),
                      m_document->ErrorRow(), m_document->ErrorCol());
    m_loadError = error;
    // On failure no document is kept, so later navigation finds nothing.
    delete m_document;
    m_document = nullptr;
    return false;
}

bool GXmlDocument::SaveToMemory(GArray<uint8_t>& out, int key, std::string* why, bool* pastLimits) const {
    // out is cleared at once, so a failure never leaves bytes from an earlier call.
    out.Clear();
    if (pastLimits) *pastLimits = false;
    const auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (!m_document) return fail("no document");
    // The library's own file printer, into memory: the bytes are those it
    // would write to a file, the byte-order mark included when the loaded
    // document had one. The zero bytes after them end the text for the
    // limits check, as they end every text the reader parses.
    char* printed = nullptr;
    size_t size = 0;
    // open_memstream grows a heap buffer and updates printed and size at every flush and at close.
    FILE* stream = open_memstream(&printed, &size);
    if (!stream) return fail("cannot be printed");
    bool ok = m_document->SaveFile(stream) && std::fflush(stream) == 0;
    // The length is taken after the flush and before the padding, so it counts only the printed
    // document.
    const size_t length = size;
    static const char kZeros[kTextPadding] = {};
    ok = std::fwrite(kZeros, 1, kTextPadding, stream) == kTextPadding && ok;
    // After closing, the buffer must hold exactly the document plus the padding; anything else
    // counts as a printing failure.
    ok = std::fclose(stream) == 0 && ok && printed && size == length + kTextPadding;
    std::string reason = ok ? std::string() : std::string("cannot be printed");
    // What the reader would refuse is never written: a player's next start
    // would find it unreadable.
    if (ok && length > kMaxWholeFileSize)
        reason = std::to_string(length) + " bytes, more than the " + std::to_string(kMaxWholeFileSize) +
                 " its reader takes";
    else if (ok && !WithinLimits(printed))
        reason = "more nodes, attributes or depth than its reader takes (" + std::to_string(kMaxNodes) + " nodes)";
    // pastLimits is set only when printing worked and a limit refused the result, so a caller can
    // tell a refusal from a printing failure.
    if (pastLimits) *pastLimits = ok && !reason.empty();
    if (reason.empty()) {
        // out receives only the document's bytes, without the padding, and they are scrambled on
        // the way when the key's low byte is non-zero.
        out.SetSize(uint32_t(length));
        if (out.Count() == length && length > 0) {
            if (key & 0xFF)
                ScrambleData(printed, out.At(0), uint32_t(length), key);
            else
                std::memcpy(out.At(0), printed, length);
        }
        // A SetSize that could not reach the length counts as a printing failure.
        if (out.Count() != length) reason = "cannot be printed";
    }
    // The memory stream's buffer comes from malloc, so it is released with free.
    std::free(printed);
    if (!reason.empty()) {
        out.Clear();
        return fail(std::move(reason));
    }
    return true;
}

bool GXmlDocument::Save(const char* fileName, int key) {
    // Both save results are reset, so they describe only this call.
    m_saveError.clear();
    m_saveRefused = false;
    if (!m_document || !fileName) {
        m_saveError = "no document";
        return false;
    }
    GArray<uint8_t> bytes;
    if (!SaveToMemory(bytes, key, &m_saveError, &m_saveRefused)) return false;
    // With no bytes, a null pointer is passed with a count of 0.
    if (!WriteWholeFile(fileName, bytes.Count() ? bytes.At(0) : nullptr, bytes.Count())) {
        m_saveError = "cannot be written";
        return false;
    }
    // A document that holds a parse error is still written, but the call reports false with that
    // reason.
    if (m_document->Error()) m_saveError = "holds a parse error";
    return !m_document->Error();
}

bool GXmlDocument::LoadFromText(const GString& text) {
    DropDocument();
    std::string bytes = Utf8(text);
    // The same padding LoadFromMemory adds, so ParseText can find the end of the text.
    bytes.append(kTextPadding, '\0');
    m_document = ParseText(bytes.data());
    // Beyond the limits: an empty document that holds nothing.
    if (!m_document) {
        m_document = new TiXmlDocument();
        return false;
    }
    // Unlike LoadFromPaddedText, this keeps a document that holds a parse error.
    return !m_document->Error();
}

// --- Navigation ---

GXmlNode* GXmlDocument::GetFirstChild(const char* name) {
    // On the document, the root element found is remembered in m_element, so later calls on the
    // document act on it: the value methods read it, and GetNextChild from it returns null. A name
    // with no match leaves m_element null.
    if (m_document) {
        if (m_document->NoChildren()) return nullptr;
        m_element = name ? m_document->FirstChildElement(name) : m_document->FirstChildElement();
        return ElementWrapper(m_element);
    }
    if (!m_element || m_element->NoChildren()) return nullptr;
    return ElementWrapper(name ? m_element->FirstChildElement(name) : m_element->FirstChildElement());
}

GXmlNode* GXmlDocument::GetNextChild(GXmlNode* child, const char* name) {
    GXmlDocument* from = Wrapper(child);
    // Null when child is this element itself or is this element's last child node. The next
    // sibling must carry name when one is given, so a sibling with another name ends the walk
    // rather than being skipped.
    if (!from || !from->m_element || !m_element || from->m_element == m_element ||
        from->m_element == m_element->LastChild())
        return nullptr;
    TiXmlElement* next = from->m_element->NextSiblingElement();
    if (!next || (name && std::strcmp(next->Value(), name) != 0)) return nullptr;
    return ElementWrapper(next);
}

GXmlNode* GXmlDocument::GetNextChildAlt(GXmlNode* child, const char* name, int flag) {
    GXmlDocument* from = Wrapper(child);
    if (!from || !from->m_element) return nullptr;
    // From this wrapper's own element the walk goes on only when flag is set and that element is
    // not its parent's last child. From any other element it always goes on, even when this
    // wrapper has no element.
    const bool walk = (m_element && from->m_element != m_element->LastChild() && flag) ||
                      from->m_element != m_element;
    if (!walk) return nullptr;
    TiXmlElement* next = from->m_element->NextSiblingElement();
    if (!next || (name && std::strcmp(next->Value(), name) != 0)) return nullptr;
    return ElementWrapper(next);
}

GXmlNode* GXmlDocument::GetParent() {
    TiXmlNode* parent = m_element ? m_element->Parent() : nullptr;
    // A root element's parent is the library document, not an element, so it gives null.
    return ElementWrapper(parent ? parent->ToElement() : nullptr);
}

GXmlNode* GXmlDocument::GetFirstAttribute() {
    return m_element ? AttributeWrapper(m_element->FirstAttribute()) : nullptr;
}

GXmlNode* GXmlDocument::GetNextAttribute(GXmlNode* attribute) {
    GXmlDocument* from = Wrapper(attribute);
    if (!m_element || !from || !from->m_attribute) return nullptr;
    // The next attribute's wrapper is owned by this element wrapper, not by the attribute passed
    // in.
    return AttributeWrapper(from->m_attribute->Next());
}

GString GXmlDocument::GetName() {
    if (m_element) return GString(m_element->Value());
    if (m_attribute) return GString(m_attribute->Name());
    return GString();
}

bool GXmlDocument::IsSame(GXmlNode* other) const {
    const GXmlDocument* that = Wrapper(other);
    if (!that) return false;
    // Wrappers are the same when they share an element, a document or an attribute; two empty
    // wrappers never are.
    return (m_element && m_element == that->m_element) || (m_document && m_document == that->m_document) ||
           (m_attribute && m_attribute == that->m_attribute);
}

// --- Changing the tree ---

GXmlNode* GXmlDocument::AddChild(const GString& name) {
    // The parent is this wrapper's element when it has one, which on the document is the root
    // remembered by GetFirstChild; otherwise it is the document itself.
    TiXmlNode* parent = m_element ? static_cast<TiXmlNode*>(m_element) : m_document;
    if (!parent) return nullptr;
    // LinkEndChild takes ownership of the new element.
    return AddedWrapper(parent->LinkEndChild(new TiXmlElement(name.CStr())));
}

GXmlNode* GXmlDocument::InsertChildBefore(GXmlNode* child, const GString& name) {
    TiXmlNode* parent = m_element ? static_cast<TiXmlNode*>(m_element) : m_document;
    GXmlDocument* at = Wrapper(child);
    // child must be a direct child of the same parent.
    if (!parent || !at || !at->m_element || at->m_element->Parent() != parent) return nullptr;
    // The library inserts a copy of the temporary element, and the wrapper is made for that copy.
    return AddedWrapper(parent->InsertBeforeChild(at->m_element, TiXmlElement(name.CStr())));
}

GXmlNode* GXmlDocument::InsertChildAfter(GXmlNode* child, const GString& name) {
    TiXmlNode* parent = m_element ? static_cast<TiXmlNode*>(m_element) : m_document;
    GXmlDocument* at = Wrapper(child);
    if (!parent || !at || !at->m_element || at->m_element->Parent() != parent) return nullptr;
    return AddedWrapper(parent->InsertAfterChild(at->m_element, TiXmlElement(name.CStr())));
}

bool GXmlDocument::RemoveFromParent() {
    if (!m_element) return false;
    TiXmlNode* parent = m_element->Parent();
    // A root element, whose parent is the library document, is never removed.
    if (!parent || !parent->ToElement()) return false;
    // Wrappers below this one point into the subtree about to be freed, so they go first.
    DeleteChildren();
    if (!parent->RemoveChild(m_element)) return false;
    // The wrapper stays in its owner's cache; standing for nothing, it can
    // never be mistaken for an element made later at the same address.
    m_element = nullptr;
    return true;
}

// --- Values ---

// The element's text (its first child when that is a text node), or null.
const char* GXmlDocument::Text() const { return m_element ? m_element->GetText() : nullptr; }

const char* GXmlDocument::AttrValue(const char* name) const {
    return m_element && name ? m_element->Attribute(name) : nullptr;
}

int32_t GXmlDocument::GetInt(int32_t defaultValue) {
    if (m_element) {
        const char* text = Text();
        // An element without text gives the default, while an attribute always parses its value,
        // even an empty one.
        return text ? StrToIntDec(text) : defaultValue;
    }
    // Blanks are skipped before an attribute value reaches StrToIntDec; element text is passed as
    // it is.
    if (m_attribute) return StrToIntDec(SkipBlanks(m_attribute->Value()));
    return defaultValue;
}

float GXmlDocument::GetFloat(float defaultValue) {
    if (m_element) {
        const char* text = Text();
        return text ? float(ReadReal(text)) : defaultValue;
    }
    if (m_attribute) return float(ReadReal(m_attribute->Value()));
    return defaultValue;
}

GString GXmlDocument::GetString(const char* defaultValue) {
    if (m_element) {
        GString value(Text());
        // Empty text counts as missing and gives the default; an attribute's value is returned
        // even when it is empty.
        return value.IsEmpty() ? GString(defaultValue) : value;
    }
    if (m_attribute) return GString(m_attribute->Value());
    return GString(defaultValue);
}

bool GXmlDocument::GetIntList(GArray<int32_t>& out, const char* separators) {
    // The element's text if this is an element, otherwise the attribute's value; a wrapper that is
    // neither gives false.
    return SplitInts(m_element ? Text() : m_attribute ? m_attribute->Value() : nullptr, out, separators);
}

bool GXmlDocument::GetFloatList(GArray<float>& out, const char* separators) {
    return SplitFloats(m_element ? Text() : m_attribute ? m_attribute->Value() : nullptr, out, separators);
}

// Replaces the element's first text child, or puts a new one first.
bool GXmlDocument::SetText(const char* text) {
    if (!m_element) return false;
    TiXmlNode* first = m_element->FirstChild();
    // Only a text node in first place is replaced. Text further down stays as it was, and then a
    // new text node is put in front of everything.
    if (first && first->ToText()) {
        first->SetValue(text);
    } else {
        // The library inserts a copy of this local node.
        TiXmlText node(text);
        if (first)
            m_element->InsertBeforeChild(first, node);
        else
            m_element->InsertEndChild(node);
    }
    return true;
}

// FormatInt writes "%d" and FormatFloat writes "%f" with six decimals, so 0.25 is stored as
// "0.250000".
bool GXmlDocument::SetInt(int32_t value) { return SetText(FormatInt(value).c_str()); }
bool GXmlDocument::SetFloat(float value) { return SetText(FormatFloat(value).c_str()); }
bool GXmlDocument::SetString(const GString& value) { return SetText(Utf8(value).c_str()); }

bool GXmlDocument::SetIntList(const GArray<int32_t>& values, const char* separator) {
    return SetText(Join(values, separator, FormatInt).c_str());
}

bool GXmlDocument::SetFloatList(const GArray<float>& values, const char* separator) {
    return SetText(Join(values, separator, FormatFloat).c_str());
}

int32_t GXmlDocument::GetAttrInt(const char* name, int32_t defaultValue) {
    const char* value = AttrValue(name);
    // An empty value counts as missing.
    if (!value || !*value) return defaultValue;
    // Every value that begins with '0' or 'x' is read as hexadecimal, as the
    // data has always been read: "010" is 16, and "x1F" is 0.
    if (value[0] == '0' || value[0] == 'x') return ReadHex(value);
    return StrToIntDec(value);
}

float GXmlDocument::GetAttrFloat(const char* name, float defaultValue) {
    const char* value = AttrValue(name);
    // An empty value gives 0, not the default, because ReadReal finds no digits.
    return value ? float(ReadReal(value)) : defaultValue;
}

GString GXmlDocument::GetAttrString(const char* name, const char* defaultValue) {
    GString value(AttrValue(name));
    // As with element text, an empty value counts as missing.
    return value.IsEmpty() ? GString(defaultValue) : value;
}

bool GXmlDocument::GetAttrIntList(const char* name, GArray<int32_t>& out, const char* separators) {
    return SplitInts(AttrValue(name), out, separators);
}

bool GXmlDocument::GetAttrFloatList(const char* name, GArray<float>& out, const char* separators) {
    return SplitFloats(AttrValue(name), out, separators);
}

bool GXmlDocument::SetAttr(const char* name, const char* value) {
    if (!m_element || !name) return false;
    // Adds the attribute or replaces its value when it already exists.
    m_element->SetAttribute(name, value);
    return true;
}

bool GXmlDocument::SetAttrInt(const char* name, int32_t value) { return SetAttr(name, FormatInt(value).c_str()); }

bool GXmlDocument::SetAttrFloat(const char* name, float value) {
    return SetAttr(name, FormatFloat(value).c_str());
}

bool GXmlDocument::SetAttrString(const char* name, const GString& value) {
    return SetAttr(name, Utf8(value).c_str());
}

bool GXmlDocument::SetAttrIntList(const char* name, const GArray<int32_t>& values, const char* separator) {
    return SetAttr(name, Join(values, separator, FormatInt).c_str());
}

bool GXmlDocument::SetAttrFloatList(const char* name, const GArray<float>& values, const char* separator) {
    return SetAttr(name, Join(values, separator, FormatFloat).c_str());
}

bool LoadXmlLogged(GXmlDocument& document, const char* fileName, int key, GHtmlLog* log) {
    if (document.Load(fileName, key)) return true;
    // The message names the file through ShownPath and adds the reason Load recorded.
    LogOrDefault(log).Error("Cannot read %s: %s", ShownPath(fileName ? fileName : "").c_str(),
                            document.LoadError().c_str());
    return false;
}

GXmlNode* RootElementLogged(GXmlDocument& document, const char* name, const char* fileName, GHtmlLog* log) {
    // This goes through GetFirstChild on the document, so it also remembers the root for later
    // calls on the document.
    if (GXmlNode* root = document.GetFirstChild(name)) return root;
    LogOrDefault(log).Error("%s holds no %s element: nothing of it is read", ShownPath(fileName ? fileName : "").c_str(),
                            name);
    return nullptr;
}
