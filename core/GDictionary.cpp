/*
 * Fills the dictionary's ordered map from the "Row" children of an XML node and answers lookups
 * from it. The one-argument Load passes no length limit and discards the count of cut values.
 */
#include "core/GDictionary.h"

#include <utility>

#include "core/GXml.h"

bool GDictionary::Load(GXmlNode* node) {
    Load(node, UINT32_MAX, nullptr);
    return true;
}

uint32_t GDictionary::Load(GXmlNode* node, uint32_t longestValue, GString* firstCut) {
    uint32_t cut = 0;
    if (!node) return cut;
    for (GXmlNode* row = node->GetFirstChild("Row"); row; row = node->GetNextChild(row, "Row")) {
        const GString key = row->GetAttrString("Key", "");
        GString value = row->GetAttrString("Value", "");
        // cut++ == 0 holds only for the first value that is cut, so *firstCut receives the key of
        // that row; later cuts are only counted.
        if (value.CutTo(longestValue) && cut++ == 0 && firstCut) *firstCut = key;
        m_entries[key] = std::move(value);
    }
    return cut;
}

GString GDictionary::Lookup(GString key) const {
    const auto found = m_entries.find(key);
    return found == m_entries.end() ? key : found->second;
}
