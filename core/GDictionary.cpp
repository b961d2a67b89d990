#include "core/GDictionary.h"

#include "core/GXml.h"

bool GDictionary::Load(GXmlNode* node) {
    if (!node) return true;
    for (GXmlNode* row = node->GetFirstChild("Row"); row; row = node->GetNextChild(row, "Row"))
        m_entries[row->GetAttrString("Key", "")] = row->GetAttrString("Value", "");
    return true;
}

GString GDictionary::Lookup(GString key) const {
    const auto found = m_entries.find(key);
    return found == m_entries.end() ? key : found->second;
}
