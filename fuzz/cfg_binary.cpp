// Reads arbitrary bytes as the binary cfg form (first byte: the key), and
// checks that whatever was read writes and reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/GCfg.h"

namespace {

std::string SaveToMemory(const GCfgNode& node, int key) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    if (out == nullptr) return std::string();
    node.SaveBinary(nullptr, key, out);
    std::fclose(out);
    std::string bytes(buffer, size);
    std::free(buffer);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int key = data[0];
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    FILE* in = fmemopen(&bytes[0], bytes.size(), "rb");
    if (in == nullptr) return 0;
    GCfgNode node;
    const int complete = node.LoadBinary(nullptr, key, in);
    std::fclose(in);
    if (!complete) return 0;

    std::string saved = SaveToMemory(node, key);
    in = fmemopen(&saved[0], saved.size(), "rb");
    if (in == nullptr) return 0;
    GCfgNode back;
    const int reread = back.LoadBinary(nullptr, key, in);
    std::fclose(in);
    if (!reread || back != node) std::abort();
    return 0;
}
