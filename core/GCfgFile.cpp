// Cfg files: loading cfg text, the binary form, the text writers and the
// tree utilities of GCfgNode.
//
// Binary form (integers unsigned 32-bit little-endian, strings raw bytes):
//   "CFG" (top level only), parameter count, per parameter in name order:
//   name length, name, value count, per value: length, bytes; object-list
//   count, per list in name order: name length, name, node count, nodes
//   (each the same layout without the magic).
// With a non-zero key every name and value byte is XORed with the low byte
// of the next output of one GRandom seeded with the key, in file order across
// the whole tree; counts and lengths stay plain.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "core/GBytes.h"
#include "core/GCfg.h"
#include "core/GFiles.h"

namespace {

constexpr char kMagic[3] = {'C', 'F', 'G'};
// Nested nodes of the binary form go at most this deep.
constexpr int kMaxBinaryDepth = 256;

// Key 0 arrives here as a null generator and leaves the bytes unchanged. Each byte takes one
// Next(), and XOR undoes itself. So the same routine scrambles on save and restores on load,
// provided both sides pass the bytes through one generator in the same order.
void Scramble(GRandom* random, char* bytes, size_t count) {
    if (random == nullptr) return;
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(bytes[i] ^ (random->Next() & 0xFF));
}

// Reads the binary form from memory or from a stream; no length is trusted
// beyond the bytes that are really there.
class BinaryReader {
public:
    BinaryReader(const char* data, size_t size) : m_data(data), m_size(size) {}
    explicit BinaryReader(FILE* stream) : m_stream(stream) {}

    // Memory mode compares n with the bytes left rather than adding n to m_pos, so a huge n cannot
    // wrap the sum, and a refused read leaves the position unchanged. Stream mode fails on any
    // short read.
    bool Bytes(char* out, size_t n) {
        if (m_stream != nullptr) return std::fread(out, 1, n, m_stream) == n;
        if (n > m_size - m_pos) return false;
        std::memcpy(out, m_data + m_pos, n);
        m_pos += n;
        return true;
    }

    bool U32(uint32_t& value) {
        unsigned char b[4];
        if (!Bytes(reinterpret_cast<char*>(b), 4)) return false;
        value = ReadU32Le(b);
        return true;
    }

    // A string of the given length; memory grows only as bytes arrive.
    bool String(std::string& out, GRandom* random) {
        uint32_t length = 0;
        if (!U32(length)) return false;
        out.clear();
        // From memory, a length past the bytes left fails before any allocation. A stream cannot
        // tell, so the loop grows the string 64 KiB at a time: a claimed length of 4 GiB on a
        // short stream costs one chunk before the read fails.
        if (m_stream == nullptr && length > m_size - m_pos) return false;
        constexpr size_t kChunk = 1 << 16;
        for (size_t done = 0; done < length;) {
            const size_t n = std::min<size_t>(kChunk, length - done);
            out.resize(done + n);
            if (!Bytes(&out[done], n)) return false;
            done += n;
        }
        // Restored only after every byte has arrived; an empty string takes no generator output.
        Scramble(random, &out[0], out.size());
        return true;
    }

private:
    const char* m_data = nullptr;
    size_t m_size = 0;
    size_t m_pos = 0;
    FILE* m_stream = nullptr;
};

void PutU32(std::string& out, uint32_t v) {
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
    out.append(b, 4);
}

// The length goes out plain; at marks where the bytes start, so only those bytes are scrambled in
// place.
void PutString(std::string& out, const std::string& s, GRandom* random) {
    PutU32(out, static_cast<uint32_t>(s.size()));
    const size_t at = out.size();
    out += s;
    Scramble(random, &out[at], s.size());
}

int WriteBytes(const char* fileName, FILE* stream, const std::string& bytes) {
    // When a stream is given it takes precedence, and the answer is 1 only when fwrite took every
    // byte.
    if (stream != nullptr) return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() ? 1 : 0;
    return WriteWholeFile(fileName, bytes.data(), bytes.size());
}

}  // namespace

// Binary nodes are read and written by these two friends of the tree.
struct GCfgBinary {
    // Parameters come before object lists and children are read depth-first, the order Write
    // produces, so one generator stays in step across the tree. Depth starts at 0, so a node more
    // than 256 levels down fails the read. Whatever was read before a failure stays in the node,
    // including partial value lists and partly filled children. A name with zero values or nodes
    // is not stored.
    static bool Read(GCfgNode& node, BinaryReader& in, GRandom* random, int depth) {
        if (depth > kMaxBinaryDepth) return false;
        uint32_t count = 0;
        if (!in.U32(count)) return false;
        for (uint32_t i = 0; i < count; ++i) {
            std::string name;
            uint32_t values = 0;
            if (!in.String(name, random) || !in.U32(values)) return false;
            GCfgNode::ValueList list;
            bool complete = true;
            for (uint32_t v = 0; v < values && complete; ++v) {
                std::string value;
                complete = in.String(value, random);
                if (complete) list.push_back(std::move(value));
            }
            // A name already present keeps its values.
            if (!list.empty()) node.m_params.emplace(std::move(name), std::move(list));
            if (!complete) return false;
        }
        if (!in.U32(count)) return false;
        for (uint32_t i = 0; i < count; ++i) {
            std::string name;
            uint32_t nodes = 0;
            if (!in.String(name, random) || !in.U32(nodes)) return false;
            GCfgNode::NodeList list;
            bool complete = true;
            for (uint32_t n = 0; n < nodes && complete; ++n) {
                list.emplace_back();
                complete = Read(list.back(), in, random, depth + 1);
            }
            if (!list.empty()) node.m_objects.emplace(std::move(name), std::move(list));
            if (!complete) return false;
        }
        return true;
    }

    // Map iteration gives name order, and names, values and children go out in exactly the order
    // Read takes them back.
    static void Write(const GCfgNode& node, std::string& out, GRandom* random) {
        PutU32(out, static_cast<uint32_t>(node.m_params.size()));
        for (const auto& param : node.m_params) {
            PutString(out, param.first, random);
            PutU32(out, static_cast<uint32_t>(param.second.size()));
            for (const std::string& value : param.second) PutString(out, value, random);
        }
        PutU32(out, static_cast<uint32_t>(node.m_objects.size()));
        for (const auto& list : node.m_objects) {
            PutString(out, list.first, random);
            PutU32(out, static_cast<uint32_t>(list.second.size()));
            for (const GCfgNode& child : list.second) Write(child, out, random);
        }
    }
};

// The size comes from seeking to the end. The buffer gets one extra byte for the NUL that
// ParseBuffer needs. A size of UINT32_MAX or more is refused as kCfgNoMemory, because the length
// is passed on as uint32_t. The file is closed before parsing on every path.
int GCfgNode::Load(const char* fileName) {
    FILE* file = OpenFile(fileName, "rb");
    if (file == nullptr) {
        SetLastError(kCfgCannotOpen);
        return 0;
    }
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    std::rewind(file);
    int error = kCfgNoError;
    std::unique_ptr<char[]> text;
    if (size < 0) {
        error = kCfgCannotRead;
    } else if (size == 0) {
        error = kCfgEmptyFile;
    } else {
        if (static_cast<unsigned long>(size) < UINT32_MAX) text.reset(new (std::nothrow) char[static_cast<size_t>(size) + 1]);
        if (text == nullptr) {
            error = kCfgNoMemory;
        } else if (std::fread(text.get(), 1, static_cast<size_t>(size), file) != static_cast<size_t>(size)) {
            error = kCfgCannotRead;
        }
    }
    std::fclose(file);
    if (error != kCfgNoError) {
        SetLastError(error);
        return 0;
    }
    text[size] = '\0';
    return ParseBuffer(text.get(), static_cast<uint32_t>(size));
}

// Reads into this node without clearing it, so a name it already holds keeps its old entry. From a
// stream, the magic is checked only when a file name is also given. From a file, the first three
// bytes must be the magic and the reader is bounded to the rest. Nothing here sets the last-error
// value.
int GCfgNode::LoadBinary(const char* fileName, int key, FILE* stream) {
    GRandom generator(static_cast<uint32_t>(key));
    GRandom* random = key != 0 ? &generator : nullptr;
    if (stream != nullptr) {
        BinaryReader in(stream);
        if (fileName != nullptr) {
            char magic[3];
            if (!in.Bytes(magic, 3) || std::memcmp(magic, kMagic, 3) != 0) return 0;
        }
        return GCfgBinary::Read(*this, in, random, 0) ? 1 : 0;
    }
    size_t size = 0;
    std::unique_ptr<char[]> data(ReadWholeFile(fileName, &size));
    if (data == nullptr || size < 3 || std::memcmp(data.get(), kMagic, 3) != 0) return 0;
    BinaryReader in(data.get() + 3, size - 3);
    return GCfgBinary::Read(*this, in, random, 0) ? 1 : 0;
}

// The magic follows the file name, not the destination. Given both a name and a stream, the bytes
// go to the stream with the magic, which is what LoadBinary expects when called with both.
int GCfgNode::SaveBinary(const char* fileName, int key, FILE* stream) const {
    if (fileName == nullptr && stream == nullptr) return 0;
    GRandom generator(static_cast<uint32_t>(key));
    std::string bytes;
    if (fileName != nullptr) bytes.append(kMagic, 3);
    GCfgBinary::Write(*this, bytes, key != 0 ? &generator : nullptr);
    return WriteBytes(fileName, stream, bytes);
}

namespace {

// A name or value as it is written: bare when it reads back as one name
// token, else quoted (with apostrophes when it holds a double quote).
void PutText(std::string& out, const std::string& text) {
    if (GCfgNode::IsPlainName(text)) {
        out += text;
        return;
    }
    // Apostrophes are used only when the text holds a double quote and no apostrophe, e.g. say
    // "hi" becomes 'say "hi"'. Any other text that isn't plain gets double quotes.
    const char quote = (text.find('"') != std::string::npos && text.find('\'') == std::string::npos) ? '\'' : '"';
    out += quote;
    out += text;
    out += quote;
}

// Each level indents by indentWidth times depth spaces. Parameters come before objects, both in
// name order. Several values are bracketed, as in Sizes = [10, 12, 14]. Each node of an object
// list becomes its own name = { } block, with its body one level deeper and the closing brace at
// the parent's indent.
void PutTree(const GCfgNode& node, std::string& out, size_t indentWidth, size_t depth, const char* equals) {
    const std::string indent(indentWidth * depth, ' ');
    for (const auto& param : node.Params()) {
        out += indent;
        PutText(out, param.first);
        out += equals;
        const GCfgNode::ValueList& values = param.second;
        if (values.size() > 1) out += '[';
        for (size_t i = 0; i < values.size(); ++i) {
            if (i > 0) out += ", ";
            PutText(out, values[i]);
        }
        if (values.size() > 1) out += ']';
        out += '\n';
    }
    for (const auto& list : node.Objects()) {
        for (const GCfgNode& child : list.second) {
            out += indent;
            PutText(out, list.first);
            out += " = {\n";
            PutTree(child, out, indentWidth, depth + 1, equals);
            out += indent;
            out += "}\n";
        }
    }
}

}  // namespace

int GCfgNode::SaveText(const char* fileName, int indentWidth, int depth, FILE* stream) const {
    std::string text;
    // Negative widths and depths count by their magnitude. A stream goes before a file name, and
    // with neither the text goes to standard output.
    PutTree(*this, text, static_cast<size_t>(std::abs(indentWidth)), static_cast<size_t>(std::abs(depth)), " = ");
    if (stream == nullptr && fileName != nullptr) return WriteWholeFile(fileName, text.data(), text.size()) ? 0 : EOF;
    FILE* out = stream != nullptr ? stream : stdout;
    return std::fwrite(text.data(), 1, text.size(), out) == text.size() ? 0 : EOF;
}

int GCfgNode::SaveToBuffer(char*& buffer, uint32_t& length) const {
    std::string text;
    PutTree(*this, text, 0, 0, "=");
    // Cleared first, so an empty tree or a failed allocation leaves the caller with no buffer and
    // length 0. The buffer holds no NUL.
    buffer = nullptr;
    length = 0;
    if (text.empty()) return 0;
    buffer = new (std::nothrow) char[text.size()];
    if (buffer == nullptr) return 0;
    std::memcpy(buffer, text.data(), text.size());
    length = static_cast<uint32_t>(text.size());
    return 1;
}

// Uses the node's own generator, which continues from call to call. Running it over the same bytes
// again restores them only if the generator is back in its earlier state.
void GCfgNode::ScrambleBytes(uint8_t* bytes, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(bytes[i] ^ (m_random.Next() & 0xFF));
}

void GCfgNode::ScrambleText(char* text) {
    for (; *text != '\0'; ++text) *text = static_cast<char>(*text ^ (m_random.Next() & 0xFF));
}

void GCfgNode::Clear() {
    m_params.clear();
    m_objects.clear();
}

// The copy is taken before m_objects[name] is touched, so adding a node to its own table copies a
// tree that is not yet changing.
void GCfgNode::AddObject(const std::string& name, const GCfgNode& node) {
    GCfgNode copy(node);  // node may be this very node
    m_objects[name].push_back(std::move(copy));
}

// Creates the name and one empty node if needed, and returns the first node. The reference is
// invalidated if the list's storage later reallocates.
GCfgNode& GCfgNode::GetOrCreateObject(const std::string& name) {
    NodeList& list = m_objects[name];
    if (list.empty()) list.emplace_back();
    return list.front();
}

std::string& GCfgNode::GetOrCreateParam(const std::string& name) {
    ValueList& values = m_params[name];
    if (values.empty()) values.emplace_back();
    return values.front();
}

// Null when the name is absent. Map entries don't move, so the pointer stays valid until that name
// is removed.
const GCfgNode::NodeList* GCfgNode::FindObjectList(const std::string& name) const {
    const auto it = m_objects.find(name);
    return it == m_objects.end() ? nullptr : &it->second;
}

const GCfgNode::ValueList* GCfgNode::FindParamList(const std::string& name) const {
    const auto it = m_params.find(name);
    return it == m_params.end() ? nullptr : &it->second;
}

// Sorts the values inside each parameter, here and in every nested node; the order of nodes within
// an object list stays as it is.
void GCfgNode::SortValues() {
    for (auto& param : m_params) std::sort(param.second.begin(), param.second.end());
    for (auto& list : m_objects)
        for (GCfgNode& child : list.second) child.SortValues();
}

// Counts only the bytes of names and values, with no separators, quotes or indentation, and counts
// an object list's name once. For example, Sizes [10, 12, 14] counts 5 + 6 = 11.
uint32_t GCfgNode::TextSize() const {
    size_t size = 0;
    for (const auto& param : m_params) {
        size += param.first.size();
        for (const std::string& value : param.second) size += value.size();
    }
    for (const auto& list : m_objects) {
        size += list.first.size();
        for (const GCfgNode& child : list.second) size += child.TextSize();
    }
    return static_cast<uint32_t>(size);
}

// An estimate in which kEntry stands in for each entry's bookkeeping. A child adds its own size
// plus its TextSize rather than its MemorySize, so tables below the first level count only their
// text.
uint32_t GCfgNode::MemorySize() const {
    constexpr size_t kEntry = 48;  // a table entry's own bookkeeping
    size_t size = sizeof(ParamTable) + sizeof(ObjectTable);
    for (const auto& param : m_params) {
        size += kEntry + sizeof(std::string) + param.first.size();
        size += param.second.capacity() * sizeof(std::string);
        for (const std::string& value : param.second) size += value.size();
    }
    for (const auto& list : m_objects) {
        size += kEntry + sizeof(std::string) + list.first.size();
        size += list.second.capacity() * sizeof(GCfgNode);
        for (const GCfgNode& child : list.second) size += sizeof(GCfgNode) + child.TextSize();
    }
    return static_cast<uint32_t>(size);
}

// Counts parameter names, not values, across the whole tree.
uint32_t GCfgNode::CountParams() const {
    uint32_t count = static_cast<uint32_t>(m_params.size());
    for (const auto& list : m_objects)
        for (const GCfgNode& child : list.second) count += child.CountParams();
    return count;
}

uint32_t GCfgNode::CountObjectLists() const {
    uint32_t count = static_cast<uint32_t>(m_objects.size());
    for (const auto& list : m_objects)
        for (const GCfgNode& child : list.second) count += child.CountObjectLists();
    return count;
}

void GCfgNode::ShrinkLists() {
    for (auto& param : m_params) param.second.shrink_to_fit();
    for (auto& list : m_objects) {
        list.second.shrink_to_fit();
        for (GCfgNode& child : list.second) child.ShrinkLists();
    }
}
