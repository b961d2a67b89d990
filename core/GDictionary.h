#pragma once
// Maps texts to texts: captions and phrases pass through Lookup, which gives
// the dictionary's text for a key and the key itself when there is none, so
// untranslated texts show as they are.
#include <cstdint>
#include <map>

#include "core/GString.h"

class GXmlNode;

class GDictionary {
public:
    GDictionary() = default;
    virtual ~GDictionary() = default;

    // Adds an entry per child element "Row" of node, from its attributes
    // "Key" and "Value" (each the empty text when missing); a later row
    // replaces an earlier one with the same key. The walk ends at the first
    // sibling of another name. Does not empty the dictionary first.
    bool Load(GXmlNode* node);
    // The same with every value longer than longestValue code units cut to
    // that length: the count of values cut, and the key of the first in
    // *firstCut when asked.
    uint32_t Load(GXmlNode* node, uint32_t longestValue, GString* firstCut);
    // The value stored for the key (compared exactly, case included), or
    // the key itself.
    GString Lookup(GString key) const;
    uint32_t Count() const { return uint32_t(m_entries.size()); }

private:
    std::map<GString, GString> m_entries;  // GString order: shorter keys first
};
