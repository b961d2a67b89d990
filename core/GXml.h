#pragma once
// The program's XML interface. GXmlNode is the abstract node every reader
// and writer of XML files talks to; GXmlDocument is its one implementation,
// over TinyXML, which nothing outside core/GXml.cpp sees.
//
// A wrapper stands for a loaded document, an element or an attribute.
// Navigation hands out further wrappers, which the wrapper that handed them
// out owns, caches (asking twice for the same node gives the same wrapper)
// and destroys with itself; callers never free a node they were given.
// Loading again destroys every wrapper handed out before.
//
// Text crosses the interface as GString and is UTF-8 inside the files and in
// every narrow text (names, defaults, separators). Loading and saving can
// pass the file's bytes through the byte scrambler with an 8-bit key (the
// low 8 bits of the key argument; 0 means a plain file). TinyXML's white
// space condensing stays on, as the data expects.
//
// Number rules of the getters:
//  - decimal integer: optional sign, decimal digits up to the first other
//    character; no digits give 0;
//  - attribute integer (GetInt of an attribute wrapper): the same after
//    leading blanks;
//  - hexadecimal integer: leading blanks, optional sign, optional "0x",
//    hexadecimal digits; nothing readable gives 0;
//  - decimal real: leading blanks, optional sign, digits with an optional
//    decimal point and exponent; nothing readable gives 0.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/GArray.h"
#include "core/GString.h"

class GHtmlLog;
class TiXmlAttribute;
class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;

class GXmlNode {
public:
    virtual ~GXmlNode() = default;

    // True when the file was read (and descrambled with the key) and parsed
    // without error; otherwise the wrapper is left without a document.
    virtual bool Load(const char* fileName, int key) = 0;
    // Prints the document, scrambles the bytes with the key, and writes
    // them whole. False, and nothing written, when there is no document or
    // name or when the printed text is one its reader would refuse (see
    // GXmlDocument::SaveToMemory); false too when the write fails, or when
    // the document holds a parse error.
    virtual bool Save(const char* fileName, int key) = 0;

    // The first child element with that name (any name for null). On a
    // document wrapper this also makes the found root (or none) the
    // wrapper's own element, so that it answers the element operations.
    virtual GXmlNode* GetFirstChild(const char* name = nullptr) = 0;
    // The next element sibling of child; with a name, none when that
    // sibling has another name (the walk does not look further).
    virtual GXmlNode* GetNextChild(GXmlNode* child, const char* name = nullptr) = 0;

    // Element: its text; attribute wrapper: its value; else the default.
    virtual int32_t GetInt(int32_t defaultValue) = 0;
    virtual float GetFloat(float defaultValue) = 0;
    // The default also when an element's text is empty.
    virtual GString GetString(const char* defaultValue) = 0;
    // The text split on any of the separator characters and appended to
    // out; false (out untouched) when the text is missing or empty.
    virtual bool GetIntList(GArray<int32_t>& out, const char* separators) = 0;
    virtual bool GetFloatList(GArray<float>& out, const char* separators) = 0;

    // Set the element's text; false without an element.
    virtual bool SetInt(int32_t value) = 0;
    virtual bool SetFloat(float value) = 0;  // "%f"
    virtual bool SetString(const GString& value) = 0;
    // The values joined with the separator text between them.
    virtual bool SetIntList(const GArray<int32_t>& values, const char* separator) = 0;
    virtual bool SetFloatList(const GArray<float>& values, const char* separator) = 0;

    virtual GXmlNode* GetFirstAttribute() = 0;
    virtual GXmlNode* GetNextAttribute(GXmlNode* attribute) = 0;
    // The element's or the attribute's name; empty for neither.
    virtual GString GetName() = 0;

    // The default when there is no element, no name or no such attribute.
    // GetAttrInt also gives it for an empty value, and reads a value that
    // begins with '0' or 'x' as hexadecimal ("010" is 16, "x1F" is 0).
    virtual int32_t GetAttrInt(const char* name, int32_t defaultValue) = 0;
    // An empty value gives 0.
    virtual float GetAttrFloat(const char* name, float defaultValue) = 0;
    // An empty value gives the default.
    virtual GString GetAttrString(const char* name, const char* defaultValue) = 0;
    virtual bool GetAttrIntList(const char* name, GArray<int32_t>& out, const char* separators) = 0;
    virtual bool GetAttrFloatList(const char* name, GArray<float>& out, const char* separators) = 0;

    // Set (or add at the end) the attribute; false without element or name.
    virtual bool SetAttrInt(const char* name, int32_t value) = 0;
    virtual bool SetAttrFloat(const char* name, float value) = 0;
    virtual bool SetAttrString(const char* name, const GString& value) = 0;
    virtual bool SetAttrIntList(const char* name, const GArray<int32_t>& values, const char* separator) = 0;
    virtual bool SetAttrFloatList(const char* name, const GArray<float>& values, const char* separator) = 0;

    // True when this wrapper owns a parsed document.
    virtual bool HasDocument() { return false; }
};

class GXmlDocument : public GXmlNode {
public:
    GXmlDocument() = default;
    ~GXmlDocument() override;
    GXmlDocument(const GXmlDocument&) = delete;
    GXmlDocument& operator=(const GXmlDocument&) = delete;

    bool Load(const char* fileName, int key) override;
    bool Save(const char* fileName, int key) override;
    // Parses the bytes of a whole file as Load does after reading it: the
    // bytes are descrambled with the key first (into a copy).
    bool LoadFromMemory(const void* bytes, size_t size, int key);
    // The parser may step past the terminating zero after a UTF-8 lead byte
    // (it takes a sequence's length from the lead byte alone): every text it
    // is given ends with this many zero bytes.
    static constexpr size_t kTextPadding = 4;
    // The parser recurses once for each open element and checks each
    // attribute against every earlier one of its element; every node it
    // builds (element, attribute, text, comment...) costs some hundred bytes
    // whatever its few bytes of text; and the printer indents each node
    // other than an attribute by four spaces for each element around it.
    // These limits lie far above any file of the game (the largest holds
    // some thousand nodes), and keep what any accepted text costs to read to
    // some sixty megabytes besides its own size and a few seconds, and its
    // printed form to some sixteen megabytes of indentation.
    static constexpr int kMaxDepth = 256;
    static constexpr int kMaxAttributes = 1024;
    static constexpr int kMaxNodes = 1 << 18;
    static constexpr int kMaxDepthSum = 1 << 22;
    // False when the parser, reading the text (which ends with zero bytes)
    // as it would, opens more than kMaxDepth elements at once, reads more
    // than kMaxAttributes attributes on one element, or more than kMaxNodes
    // nodes (attributes counted) in the whole text, or when the depths of
    // its nodes other than attributes add up to more than kMaxDepthSum.
    static bool WithinLimits(const char* text);
    // Parses length bytes of plain text followed by kTextPadding zero bytes,
    // where they lie. A text beyond the limits above is refused as a parse
    // error is.
    bool LoadFromPaddedText(const char* text, size_t length);
    // The bytes Save writes: the printed document, scrambled with the key.
    // False, with out empty, when the printed text is larger than
    // kMaxWholeFileSize or beyond the limits above, so that nothing is ever
    // written that Load would refuse; why goes to *why when given.
    // *pastLimits, when given, tells whether that was the reason.
    bool SaveToMemory(GArray<uint8_t>& out, int key, std::string* why = nullptr, bool* pastLimits = nullptr) const;
    // Why the last load failed, for a log line ("missing", "cannot be
    // read", the parser's complaint with its line and column, ...); empty
    // after a load that succeeded.
    const std::string& LoadError() const { return m_loadError; }
    // Why the last Save failed, in the same manner ("cannot be written", the
    // limit the printed text passes, ...); empty after a save that succeeded.
    const std::string& SaveError() const { return m_saveError; }
    // Whether the last Save wrote nothing because the printed text passes
    // what its reader takes (in bytes or in the limits above), rather than
    // for a write that failed.
    bool SaveRefusedAsUnreadable() const { return m_saveRefused; }

    GXmlNode* GetFirstChild(const char* name = nullptr) override;
    GXmlNode* GetNextChild(GXmlNode* child, const char* name = nullptr) override;

    int32_t GetInt(int32_t defaultValue) override;
    float GetFloat(float defaultValue) override;
    GString GetString(const char* defaultValue) override;
    bool GetIntList(GArray<int32_t>& out, const char* separators) override;
    bool GetFloatList(GArray<float>& out, const char* separators) override;

    bool SetInt(int32_t value) override;
    bool SetFloat(float value) override;
    bool SetString(const GString& value) override;
    bool SetIntList(const GArray<int32_t>& values, const char* separator) override;
    bool SetFloatList(const GArray<float>& values, const char* separator) override;

    GXmlNode* GetFirstAttribute() override;
    GXmlNode* GetNextAttribute(GXmlNode* attribute) override;
    GString GetName() override;

    int32_t GetAttrInt(const char* name, int32_t defaultValue) override;
    float GetAttrFloat(const char* name, float defaultValue) override;
    GString GetAttrString(const char* name, const char* defaultValue) override;
    bool GetAttrIntList(const char* name, GArray<int32_t>& out, const char* separators) override;
    bool GetAttrFloatList(const char* name, GArray<float>& out, const char* separators) override;

    bool SetAttrInt(const char* name, int32_t value) override;
    bool SetAttrFloat(const char* name, float value) override;
    bool SetAttrString(const char* name, const GString& value) override;
    bool SetAttrIntList(const char* name, const GArray<int32_t>& values, const char* separator) override;
    bool SetAttrFloatList(const char* name, const GArray<float>& values, const char* separator) override;

    bool HasDocument() override { return m_document != nullptr; }

    // Starts a new document from a text such as
    // "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Dialog />". The
    // document stays even when parsing failed (HasDocument is then true and
    // the result false).
    bool LoadFromText(const GString& text);
    // Appends a new empty element as the last child of the element (of the
    // document when the wrapper has no element); its wrapper, or none.
    GXmlNode* AddChild(const GString& name);
    // The same before or after a child of this node; none when child is not
    // one of its children.
    GXmlNode* InsertChildBefore(GXmlNode* child, const GString& name);
    GXmlNode* InsertChildAfter(GXmlNode* child, const GString& name);
    // Deletes the element with its subtree from its parent element; false
    // for a document's root. The wrapper then stands for nothing and every
    // wrapper obtained through it is gone.
    bool RemoveFromParent();
    // Destroys every wrapper handed out.
    void DeleteChildren();
    // The parent element's wrapper; none when the parent is no element.
    GXmlNode* GetParent();
    // Both stand for the same element, document or attribute.
    bool IsSame(GXmlNode* other) const;
    // GetNextChild that also walks from a wrapper without an element, and
    // from the element's last child only when flag is zero.
    GXmlNode* GetNextChildAlt(GXmlNode* child, const char* name, int flag);

private:
    explicit GXmlDocument(TiXmlElement* element) : m_element(element) {}
    explicit GXmlDocument(TiXmlAttribute* attribute) : m_attribute(attribute) {}

    // Wrappers handed out by one wrapper are indexed by their library node
    // once there are this many, so that walking long sibling lists stays
    // linear.
    static constexpr uint32_t kIndexFrom = 32;

    static GXmlDocument* Wrapper(GXmlNode* node);
    GXmlDocument* Cached(const void* node) const;
    GXmlDocument* Adopt(GXmlDocument* wrapper);
    GXmlNode* ElementWrapper(TiXmlElement* element);
    GXmlNode* AttributeWrapper(TiXmlAttribute* attribute);
    GXmlNode* AddedWrapper(TiXmlNode* linked);
    void DropDocument();
    const char* Text() const;
    const char* AttrValue(const char* name) const;
    bool SetText(const char* text);
    bool SetAttr(const char* name, const char* value);

    TiXmlAttribute* m_attribute = nullptr;
    TiXmlElement* m_element = nullptr;
    TiXmlDocument* m_document = nullptr;
    GArray<GXmlNode*> m_children;
    std::unordered_map<const void*, GXmlDocument*> m_index;  // empty below kIndexFrom
    std::string m_loadError;
    std::string m_saveError;
    bool m_saveRefused = false;
};

// Loads the file into the document; a failure is logged with the file's name
// and the reason, to the log given or else to the program's log.
bool LoadXmlLogged(GXmlDocument& document, const char* fileName, int key, GHtmlLog* log);
// The loaded document's first element of that name at the top, or null
// after a line naming the file and the element missing (logged as above): a
// file cut inside its opening comment is well-formed and holds nothing.
GXmlNode* RootElementLogged(GXmlDocument& document, const char* name, const char* fileName, GHtmlLog* log);
