// Loads outside bytes as an XML document, plain or scrambled, and walks
// whatever parsed through every getter. The first byte picks the key (0 for
// a plain file); the rest is the file.
#include <cstddef>
#include <cstdint>

#include "core/GXml.h"

namespace {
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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    GXmlDocument doc;
    if (!doc.LoadFromMemory(data + 1, size - 1, data[0])) return 0;
    if (GXmlNode* root = doc.GetFirstChild()) Walk(root, 0);
    GArray<uint8_t> saved;
    doc.SaveToMemory(saved, data[0]);
    GXmlDocument again;
    again.LoadFromMemory(saved.Count() ? saved.At(0) : nullptr, saved.Count(), data[0]);
    return 0;
}
