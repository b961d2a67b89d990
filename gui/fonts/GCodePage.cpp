/*
 * Builds and queries the table that maps glyphs to characters for a bitmap font. A page starts
 * empty, and Find fills it with the default map on its first use. Build fills it from index and
 * symbol lists instead, and ReadXml and ReadCfg first turn element attributes or cfg parameters
 * into those lists.
 */
#include "gui/fonts/GCodePage.h"

#include <new>

#include "core/GArray.h"
#include "core/GCString.h"
#include "core/GCfg.h"
#include "core/GHtmlLog.h"
#include "core/GString.h"
#include "core/GXml.h"

void GCodePage::SetDefault() {
    m_table.reset(new (std::nothrow) uint16_t[kDefaultCount]);
    // When the allocation fails the count stays 0, so the next Find tries the default again and,
    // having no table, answers the fallback.
    m_count = m_table ? kDefaultCount : 0;
    for (int g = 0; g < m_count; ++g) m_table[g] = uint16_t(kDefaultFirst + g);
    m_fallback = 0;
}

int GCodePage::Find(char16_t character) {
    if (m_count <= 0) SetDefault();
    // The scan is linear, so when a character appears more than once the lowest glyph number wins.
    const uint16_t* table = m_table.get();
    for (int g = 0; g < m_count; ++g)
        if (table[g] == character) return g;
    return m_fallback;
}

GCodePage* GCodePage::Build(const int* indexes, int indexCount, const char16_t* symbols, int symbolCount,
                            char16_t baseSymbol, GHtmlLog* log) {
    GCodePage* page = new (std::nothrow) GCodePage();
    if (!page) return nullptr;
    // The first pass only sizes the table, taking the largest glyph number that has a place. For
    // example, indexes {2, 0} with symbols "ab" give a table of 3 entries.
    int largest = -1;
    for (int j = 0; j < indexCount; ++j) {
        const int g = indexes[j];
        if (g < 0 || g >= kMaxCount || j >= symbolCount) {
            LogOrDefault(log).Error("Code page entry %d (glyph %d) has no place in the table; skipped", j, g);
            continue;
        }
        if (g > largest) largest = g;
    }
    if (largest >= 0) {
        // The table is zero-filled, so glyph numbers the lists skip show character 0. The example
        // above gives {'b', 0, 'a'}.
        page->m_table.reset(new (std::nothrow) uint16_t[largest + 1]());
        // If this allocation fails the count stays 0 and the page falls back to the default map on
        // its first lookup.
        if (page->m_table) {
            page->m_count = int16_t(largest + 1);
            for (int j = 0; j < indexCount && j < symbolCount; ++j)
                if (indexes[j] >= 0 && indexes[j] < kMaxCount) page->m_table[indexes[j]] = symbols[j];
        }
    }
    // An empty table answers from the default map, as its first lookup
    // builds that; the fallback then comes from it too.
    if (baseSymbol) page->SetFallback(baseSymbol);
    return page;
}

namespace {
// Building from read values: an empty index list gives the symbols glyphs
// in order; the base symbol's first character names the fallback.
GCodePage* BuildRead(const GString& symbols, GArray<int32_t>& indexes, const GString& base, GHtmlLog* log) {
    // Fills the caller's array in place: symbols "abc" get indexes 0, 1, 2.
    if (indexes.IsEmpty())
        for (uint32_t j = 0; j < symbols.Length(); ++j) indexes.PushBack(int32_t(j));
    return GCodePage::Build(indexes.begin(), int(indexes.Count()), symbols.CStrWide(), int(symbols.Length()),
                            base.IsEmpty() ? char16_t(0) : base.At(0), log);
}
}  // namespace

GString CfgText(const GCfgNode& node, const char* name) {
    const GCString text = node.Get(name, "");
    return GString(text.CStr());
}

GCodePage* GCodePage::ReadXml(GXmlNode* element, GHtmlLog* log) {
    // A null element gives an empty page, which takes the default map on its first lookup.
    if (!element) return new (std::nothrow) GCodePage();
    GArray<int32_t> indexes;
    // Glyph numbers may be separated by spaces, commas, tabs or line feeds.
    element->GetAttrIntList("Indexes", indexes, " ,\t\n");
    return BuildRead(element->GetAttrString("Symbols", ""), indexes, element->GetAttrString("BaseSymbol", ""), log);
}

GCodePage* GCodePage::ReadCfg(const GCfgNode& node, GHtmlLog* log) {
    GArray<int32_t> indexes;
    node.GetIArray("Indexes", indexes);
    return BuildRead(CfgText(node, "Symbols"), indexes, CfgText(node, "BaseSymbol"), log);
}
