#pragma once
// The cfg format: the older text format for configuration, and its tree.
//
// A cfg text holds named parameters, each with one or more text values, and
// named objects, each a nested block of the same kind:
//
//     FontDir = DATA/FONTS          # a comment
//     Sizes [10, 12, 14]
//     Font { FontName: Arial FontIndex = 0 }
//     Font { FontName = 'Times New Roman' FontIndex = 1 }
//
// A text parses into a tree of GCfgNode; readers take dotted paths such as
// "Font.FontName" (the parameter FontName of the first object Font). The
// tree also has a binary form (magic "CFG", strings optionally scrambled)
// and two text writers.
//
// Every operation leaves its outcome in one last-error value shared by all
// nodes (GCfgNode::LastError); its texts come from GCfgNode::ErrorText.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/GArray.h"
#include "core/GCString.h"
#include "core/GRandom.h"

class GCfgNode;

// Last-error values of the cfg reader.
enum GCfgError {
    kCfgNoError = 0,
    kCfgCannotOpen = 1,
    kCfgEmptyFile = 2,
    kCfgNoMemory = 3,
    kCfgCannotRead = 4,
    kCfgNoName = 5,
    kCfgObjectNotClosed = 6,
    kCfgArrayNotClosed = 7,
    kCfgNoValue = 8,
    kCfgWrongNameInGet = 9,
    kCfgConversion = 10,
    kCfgWrongFormat = 11,
    kCfgStringNotClosedDouble = 12,
    kCfgStringNotClosedSingle = 13,
};

class GCfgNode {
public:
    // Values keep the order they were added in; tables are ordered by name,
    // bytes compared as unsigned values.
    using ValueList = std::vector<std::string>;
    using NodeList = std::vector<GCfgNode>;
    using ParamTable = std::map<std::string, ValueList>;
    using ObjectTable = std::map<std::string, NodeList>;

    // A position in an object table: one entry (a name with its nodes) or
    // the end position (ObjectsEnd).
    class ObjectList {
    public:
        ObjectList() = default;
        explicit ObjectList(const ObjectTable::value_type* entry) : m_entry(entry) {}
        bool operator==(const ObjectList& o) const { return m_entry == o.m_entry; }
        bool operator!=(const ObjectList& o) const { return m_entry != o.m_entry; }
        const std::string& Name() const { return m_entry->first; }
        uint32_t Count() const { return static_cast<uint32_t>(m_entry->second.size()); }
        const GCfgNode& Node(uint32_t i) const { return m_entry->second[i]; }

    private:
        const ObjectTable::value_type* m_entry = nullptr;
    };

    // A position in a parameter table, or the end position (ParamsEnd).
    class ParamList {
    public:
        ParamList() = default;
        explicit ParamList(const ParamTable::value_type* entry) : m_entry(entry) {}
        bool operator==(const ParamList& o) const { return m_entry == o.m_entry; }
        bool operator!=(const ParamList& o) const { return m_entry != o.m_entry; }
        const std::string& Name() const { return m_entry->first; }
        const ValueList& Values() const { return m_entry->second; }

    private:
        const ParamTable::value_type* m_entry = nullptr;
    };

    GCfgNode() = default;

    // The shared last-error value and the texts of its values.
    static int LastError();
    static void SetLastError(int error);
    static const char* ErrorText(int error);

    // Parsing. text[length] must be a NUL and the text writable: the parser
    // puts NUL terminators after names and values, so pass a private copy.
    // Adds to what the node holds. 1 on success, 0 on a syntax error (the
    // last-error value tells which); a missing text or length 0 answers 0
    // and leaves the last-error value alone.
    int ParseBuffer(char* text, uint32_t length);

    // Readers by dotted path. Every component but the last names an object
    // list; the walk goes on in its first node.
    GCString Get(const char* path, const char* defaultValue) const;
    void GetArray(const char* path, GArray<GCString>& out) const;
    int32_t GetI(const char* path, int32_t defaultValue) const;
    int GetIArray(const char* path, GArray<int32_t>& out) const;
    float GetF(const char* path, float defaultValue) const;
    int GetFArray(const char* path, GArray<float>& out) const;
    int HasParam(const char* path) const;
    int HasObject(const char* path) const;
    ObjectList FindObject(const char* path) const;
    ObjectList ObjectsEnd() const { return ObjectList(); }
    ParamList FindParam(const char* path) const;
    ParamList ParamsEnd() const { return ParamList(); }

    // Files. Load reads cfg text. The binary form goes through the open
    // stream when one is given, else the named file; a file name marks the
    // top level, which carries the magic "CFG". With a non-zero key the
    // strings are scrambled by one generator seeded with the key, in file
    // order through the whole tree. LoadBinary answers 0 on a bad magic or a
    // short read (what was read stays); lengths are never trusted beyond the
    // bytes that are there.
    int Load(const char* fileName);
    int LoadBinary(const char* fileName, int key, FILE* stream = nullptr);
    int SaveBinary(const char* fileName, int key, FILE* stream = nullptr) const;
    // Writes the tree as cfg text to the stream, else to the named file,
    // else to standard output; 0 on success.
    int SaveText(const char* fileName, int indentWidth, int depth, FILE* stream = nullptr) const;
    // The text with "name=value" and no indentation in a new buffer of
    // exactly its length (delete[] by the caller); 0 and no buffer for an
    // empty tree.
    int SaveToBuffer(char*& buffer, uint32_t& length) const;
    // Whether a text is written bare (it reads back as one name token).
    static bool IsPlainName(const std::string& text);

    // XOR in place with this node's generator; ScrambleText stops at the NUL.
    void ScrambleBytes(uint8_t* bytes, uint32_t count);
    void ScrambleText(char* text);

    // Tree utilities; names are direct names of this node, not paths.
    void Clear();
    void AddObject(const std::string& name, const GCfgNode& node);
    GCfgNode& GetOrCreateObject(const std::string& name);
    std::string& GetOrCreateParam(const std::string& name);
    const NodeList* FindObjectList(const std::string& name) const;
    const ValueList* FindParamList(const std::string& name) const;
    void AddValue(const std::string& name, const std::string& value) { m_params[name].push_back(value); }
    void RemoveParam(const std::string& name) { m_params.erase(name); }
    void RemoveObject(const std::string& name) { m_objects.erase(name); }
    void SortValues();
    uint32_t TextSize() const;
    uint32_t MemorySize() const;
    uint32_t CountParams() const;
    uint32_t CountObjectLists() const;
    void ShrinkLists();

    const ParamTable& Params() const { return m_params; }
    const ObjectTable& Objects() const { return m_objects; }
    GRandom& Random() { return m_random; }

    bool operator==(const GCfgNode& o) const { return m_params == o.m_params && m_objects == o.m_objects; }
    bool operator!=(const GCfgNode& o) const { return !(*this == o); }

private:
    class Parser;
    friend struct GCfgBinary;

    // The node reached by walking every component of the path but the last;
    // last receives that component. Null when a component is missing.
    const GCfgNode* Walk(const char* path, std::string& last) const;
    const ValueList* FindValues(const char* path) const;

    ParamTable m_params;
    ObjectTable m_objects;
    GRandom m_random;
};

using GCfgObjectList = GCfgNode::ObjectList;
