#pragma once
// The character map of a bitmap font: entry g of the table is the character
// that glyph g shows. Characters the table lacks show the fallback glyph.
#include <cstdint>
#include <memory>

class GCfgNode;
class GHtmlLog;
class GString;
class GXmlNode;

// A parameter of a cfg object as text (UTF-8 decoded); "" when absent.
GString CfgText(const GCfgNode& node, const char* name);

class GCodePage {
public:
    // The default map: glyphs 0..94 show the codes 33..127 (the space has
    // no glyph); fallback glyph 0.
    static constexpr int kDefaultFirst = 33;
    static constexpr int kDefaultCount = 95;

    GCodePage() = default;
    virtual ~GCodePage() = default;
    GCodePage(const GCodePage&) = delete;
    GCodePage& operator=(const GCodePage&) = delete;

    virtual void SetDefault();

    // The lowest glyph number showing the character, or the fallback. A map
    // not built yet becomes the default one first.
    int Find(char16_t character);
    void SetFallback(char16_t character) { m_fallback = uint16_t(Find(character)); }

    // Glyph indexes[j] shows symbols[j]; a later entry for the same glyph
    // overwrites an earlier one. Entries with a negative glyph number, with
    // no symbol, or past the largest table a 16-bit count can hold are left
    // out with a line in the log (none: the default log). A base symbol (0
    // for none) found in the map becomes the fallback. Never null unless
    // memory runs out.
    static GCodePage* Build(const int* indexes, int indexCount, const char16_t* symbols, int symbolCount,
                            char16_t baseSymbol, GHtmlLog* log = nullptr);

    // The code page of a CodePage element: Symbols, Indexes (0, 1, ...
    // when empty) and BaseSymbol.
    static GCodePage* ReadXml(GXmlNode* element, GHtmlLog* log = nullptr);
    // The same from a cfg CodePage object.
    static GCodePage* ReadCfg(const GCfgNode& node, GHtmlLog* log = nullptr);

    int Count() const { return m_count; }
    int Fallback() const { return m_fallback; }
    const uint16_t* Table() const { return m_table.get(); }

private:
    static constexpr int kMaxCount = 32767;

    uint16_t m_fallback = 0;
    std::unique_ptr<uint16_t[]> m_table;
    int16_t m_count = 0;  // 0: not built yet
};
