// Loads outside bytes as an XML document, plain or scrambled, and walks
// whatever parsed through every getter. The first byte picks the key (0 for
// a plain file); the rest is the file, as long as the game reads one (the
// run's longest input is raised to that unless one is given). The heap a
// load holds at its peak must stay within what the limits allow:
// kBytesPerByte for each byte and the cost of the most nodes besides.
//
// The XML library is not instrumented, so the text it parses is placed with
// its zero padding right before a page that cannot be touched: a read past
// the padding faults at once instead of going unseen.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzHeapWatch.h"
#include "core/GFiles.h"
#include "core/GScrambler.h"
#include "core/GXml.h"

namespace {
constexpr size_t kLongestInput = kMaxWholeFileSize + 1;
constexpr size_t kBytesPerByte = 8;
constexpr size_t kFixedBytes = size_t(GXmlDocument::kMaxNodes) * 256;

void Walk(GXmlNode* node, int depth) {
    if (depth > 64) return;
    node->GetName();
    node->GetInt(1);
    node->GetFloat(1.0f);
    node->GetString("default");
    GArray<int32_t> ints;
    GArray<float> floats;
    node->GetIntList(ints, " ,\t\n");
    node->GetFloatList(floats, " ,\t\n");
    for (GXmlNode* a = node->GetFirstAttribute(); a; a = node->GetNextAttribute(a)) {
        const GString name = a->GetName();
        a->GetInt(0);
        a->GetFloat(0.0f);
        a->GetString("");
        a->GetIntList(ints, " ,");
        node->GetAttrInt(name.CStr(), 0);
        node->GetAttrFloat(name.CStr(), 0.0f);
        node->GetAttrString(name.CStr(), "");
        node->GetAttrFloatList(name.CStr(), floats, " ,");
    }
    for (GXmlNode* child = node->GetFirstChild(); child; child = node->GetNextChild(child)) Walk(child, depth + 1);
}

// Text of length bytes plus its padding, ending where an inaccessible page
// begins.
class GuardedText {
public:
    explicit GuardedText(size_t length) {
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        const size_t used = length + GXmlDocument::kTextPadding;
        m_size = (used + page - 1) / page * page + page;
        void* block = mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) std::abort();
        m_block = static_cast<char*>(block);
        if (mprotect(m_block + m_size - page, page, PROT_NONE) != 0) std::abort();
        m_text = m_block + m_size - page - used;
    }
    ~GuardedText() { munmap(m_block, m_size); }
    char* Text() { return m_text; }

private:
    char* m_block = nullptr;
    char* m_text = nullptr;
    size_t m_size = 0;
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzheap::Initialize(argc, argv, kLongestInput);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > kLongestInput) return 0;
    const size_t length = size - 1;
    GuardedText guarded(length);
    char* text = guarded.Text();
    if (data[0] != 0)
        DescrambleData(data + 1, text, uint32_t(length), data[0]);
    else if (length > 0)
        std::memcpy(text, data + 1, length);
    std::memset(text + length, 0, GXmlDocument::kTextPadding);
    GXmlDocument doc;
    bool loaded = false;
    const size_t peak = fuzzheap::PeakOf([&] { loaded = doc.LoadFromPaddedText(text, length); });
    if (peak > kBytesPerByte * size + kFixedBytes) {
        std::fprintf(stderr, "a text of %zu bytes held %zu bytes of heap while it was read\n", length, peak);
        std::abort();
    }
    if (!loaded) return 0;
    if (GXmlNode* root = doc.GetFirstChild()) Walk(root, 0);
    GArray<uint8_t> saved;
    doc.SaveToMemory(saved, data[0]);
    GXmlDocument again;
    // The saved bytes load back through the file path, descrambling included.
    again.LoadFromMemory(saved.Count() ? saved.At(0) : nullptr, saved.Count(), data[0]);
    return 0;
}
