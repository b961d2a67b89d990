// Parses arbitrary bytes as cfg text, reads the tree through the path
// readers and writes it out again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/GCfg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    GCfgNode node;
    node.ParseBuffer(text.data(), static_cast<uint32_t>(size));

    // Walk every parameter and object by its path one level down.
    for (const auto& param : node.Params()) {
        node.Get(param.first.c_str(), "");
        node.GetI(param.first.c_str(), 0);
        node.GetF(param.first.c_str(), 0.0f);
        GArray<float> reals;
        node.GetFArray(param.first.c_str(), reals);
    }
    for (const auto& list : node.Objects()) {
        const std::string path = list.first + ".x";
        node.HasObject(list.first.c_str());
        node.GetI(path.c_str(), 0);
    }

    char* written = nullptr;
    uint32_t length = 0;
    if (node.SaveToBuffer(written, length)) {
        std::vector<char> again(written, written + length);
        again.push_back('\0');
        GCfgNode reread;
        reread.ParseBuffer(again.data(), length);
        delete[] written;
    }
    return 0;
}
