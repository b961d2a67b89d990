/*
 * Builds bitmap fonts by cutting a strip of glyphs into one store image per glyph, and manages a
 * named list of such fonts read from XML or cfg configuration. Both font factories find the glyph
 * runs in a marker row and hand them to Cut, which takes a store slot per run and calls a fill
 * callback to copy that glyph's rows. The font keeps the slot numbers and frees them when
 * destroyed. A character is looked up through the code page to a glyph number, then turned into an
 * absolute bitmap index by adding the store's bitmap count. Both manager loaders run BeginLoad,
 * AddConfigured per font and FinishLoad in that order.
 */
#include "gui/fonts/GBmpFont.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <new>
#include <vector>

#include "core/GCfg.h"
#include "core/GDataFileCache.h"
#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "core/GImage.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GImageLoaders.h"
#include "gui/fonts/GBmpFontCut.h"
#include "gui/fonts/GCodePage.h"

// Each slot recorded by Cut goes back to the store's slot table; with no store or no slot table
// nothing is freed.
GBmpFont::~GBmpFont() {
    GBitmapSlotTable* slots = m_store ? m_store->GetSlotTable() : nullptr;
    if (slots)
        for (int16_t slot : m_glyphs) slots->FreeSlot(slot);
}

GBmpFont* GBmpFont::Cut(GBitmapStore* store, GCodePage* codePage, uint8_t format, int height, uint32_t colorKey,
                        const std::vector<GGlyphRun>& runs, const char* imageName, GHtmlLog* log,
                        const std::function<void(GImage&, const GGlyphRun&)>& fill) {
    // On allocation failure null is returned before any slot is taken.
    GBmpFont* font = new (std::nothrow) GBmpFont();
    if (!font) return nullptr;
    font->m_store = store;
    font->m_codePage = codePage;
    font->m_format = format;
    GBitmapSlotTable* slots = store->GetSlotTable();
    for (const GGlyphRun& run : runs) {
        GImagePlane* alpha = nullptr;
        // Format 12 gets an alpha plane made here, sized width × (height + 1) + 1 bytes; a 7-wide
        // run of height 15 gets 7 × 16 + 1 = 113 bytes. Other formats pass no plane.
        if (format == 12) alpha = GImagePlane::Create(size_t(run.width) * (height + 1) + 1);
        // Negative when there is no slot table or CreateImage gives no slot; either case ends the
        // cutting below.
        const int slot = slots ? slots->CreateImage(run.width, height, colorKey, format, nullptr, alpha, -1) : -1;
        GImage* glyph = slot >= 0 ? slots->GetImage(slot) : nullptr;
        if (!glyph) {
            // The plane is deleted only while its reference count is 0, that is while no image
            // holds it.
            if (alpha && alpha->RefCount() == 0) delete alpha;
            // The count logged is the number of glyphs cut so far, which is also the number of the
            // glyph that failed.
            LogOrDefault(log).Error("No free bitmap slot for glyph %u of font image %s; cutting stopped",
                                    font->m_glyphs.Count(), imageName);
            // Cutting stops at the first failure and the font keeps the glyphs already cut;
            // characters mapped to later glyphs then go to the fallback in GetGlyphBitmap.
            break;
        }
        fill(*glyph, run);
        // Glyph n is the n-th run from the left, because runs are pushed in order and a failure
        // ends the loop.
        font->m_glyphs.PushBack(int16_t(slot));
    }
    return font;
}

GBmpFont* GBmpFont::CreateFromImage(GImage* image, GBitmapStore* store, GCodePage* codePage, int firstRowFlag,
                                     GHtmlLog* log) {
    if (!image || !store) return nullptr;
    std::vector<GGlyphRun> runs;
    // A firstRowFlag of 0 reads the marker row 1, any other value row 0; false means the image has
    // no marker plane or no such row.
    if (!FindGlyphRuns(*image, firstRowFlag, runs)) {
        LogOrDefault(log).Error("Font image %s (format %d, %dx%d) has no marker row to cut", image->Name(),
                                image->Format(), image->Width(), image->Height());
        return nullptr;
    }
    // Glyph height is the image height less the marker row, so a 17-row strip gives 16-row glyphs.
    // The lambda captures the image pointer so each run copies from the same strip.
    return Cut(store, codePage, image->Format(), image->Height() - 1, image->ColorKey(), runs, image->Name(), log,
               [image](GImage& glyph, const GGlyphRun& run) { CopyGlyph(glyph, *image, run); });
}

GBmpFont* GBmpFont::CreateFromTga(const uint8_t* data, size_t size, GBitmapStore* store, GCodePage* codePage,
                                   const char* name, GHtmlLog* log) {
    GTgaInfo tga;
    if (!store || !ParseTga(data, size, &tga)) return nullptr;
    const int w = tga.width, h = tga.height;
    // Fewer than two rows leave nothing to cut beside the marker row.
    if (h < 2) {
        LogOrDefault(log).Error("Font image %s (%dx%d) has no marker row to cut", name, w, h);
        return nullptr;
    }
    // As the image loader makes them: 32 bits give B, G, R and an alpha
    // plane from rows stored bottom first; 24 and 8 bits are their planes
    // as stored. The marker row is the picture's row 1.
    const int bytes = tga.bitsPerPixel / 8;
    // 4 bytes per pixel give format 2, pixels plus alpha; 3 give format 0; any other depth gives
    // format 14, whose single byte per pixel is copied into the alpha plane.
    const uint8_t format = bytes == 4 ? 2 : bytes == 3 ? 0 : 14;
    // Start of picture row y. 32-bit rows are stored bottom first, so with h = 17 picture row 1 is
    // stored row 15; other depths use stored row y as it is.
    const auto row = [&](int y) { return tga.pixels + size_t(bytes == 4 ? h - 1 - y : y) * size_t(w) * bytes; };
    std::vector<GGlyphRun> runs;
    // For 32-bit pixels only the three colour bytes are tested for a separator, so a pixel's alpha
    // does not stop it being a separator.
    FindGlyphRunsInRow(row(1), w, bytes, bytes == 4 ? 3 : bytes, runs);
    // Colour key 0 is used, and glyphs are h - 1 rows as in CreateFromImage.
    return Cut(store, codePage, format, h - 1, 0, runs, name, log, [&](GImage& glyph, const GGlyphRun& run) {
        for (int y = 0; y < h - 1; ++y) {
            // Glyph row y comes from picture row y + 1, which skips the marker row; the pointer
            // starts at the run's first column.
            const uint8_t* in = row(y + 1) + size_t(run.first) * bytes;
            if (format == 14) {
                std::memcpy(glyph.Alpha() + size_t(y) * run.width, in, size_t(run.width));
            } else if (format == 0) {
                std::memcpy(glyph.Pixels() + size_t(y) * run.width * 3, in, size_t(run.width) * 3);
            } else {
                // Format 2 takes the first three bytes of each 4-byte pixel in their stored order
                // and puts the inverted fourth byte into the alpha plane.
                uint8_t* pixels = glyph.Pixels() + size_t(y) * run.width * 3;
                uint8_t* alpha = glyph.Alpha() + size_t(y) * run.width;
                // TGA alpha 255 (opaque) is transparency 0.
                for (int x = 0; x < run.width; ++x, in += 4) {
                    pixels[3 * x] = in[0];
                    pixels[3 * x + 1] = in[1];
                    pixels[3 * x + 2] = in[2];
                    // An alpha of 200 becomes 55, and 0 becomes 255.
                    alpha[x] = uint8_t(255 - in[3]);
                }
            }
        }
    });
}

int GBmpFont::GetGlyphBitmap(char16_t character) const {
    if (!m_codePage) return -1;
    const int count = int(m_glyphs.Count());
    // An out-of-range glyph number, such as 40 when only 30 runs were cut, is replaced by the code
    // page's fallback; if that is out of range too the result is -1.
    int glyph = m_codePage->Find(character);
    if (glyph >= count) glyph = m_codePage->Fallback();
    if (glyph >= count) return -1;
    // Slots are relative numbers; adding the store's bitmap count makes the absolute index that
    // GetBitmapSize and sprite frames use.
    return m_glyphs[uint32_t(glyph)] + m_store->GetBitmapCount();
}

void GBmpFont::GetBitmapSize(int index, int* width, int* height) const {
    // A negative index, a missing store or an empty slot all give 0 x 0.
    const GImage* image = index >= 0 && m_store ? m_store->GetBitmap(index) : nullptr;
    *width = image ? image->Width() : 0;
    *height = image ? image->Height() : 0;
}

GBmpFontManager* GBmpFontManager::Create(GBitmapStore* store, GHtmlLog* log) {
    if (!store) return nullptr;
    return new (std::nothrow) GBmpFontManager(store, log);
}

int GBmpFontManager::LoadConfig(const char* fileName, const char* folder) {
    GXmlDocument* document = new (std::nothrow) GXmlDocument();
    if (!document) {
        ShowAlert("Failed to allocate memory for font dataset!");
        return 0;
    }
    // The path is plain concatenation, so the folder must end in its own separator; a null part
    // counts as empty.
    const GString path = GString(folder ? folder : "") + GString(fileName ? fileName : "");
    int result = 0;
    // The file is descrambled with the font-config key while it is loaded.
    if (!document->Load(path.CStr(), ScramblerKeys::kFontConfig)) {
        ShowAlert("Failed to load fonts config");
    } else if (GXmlNode* element = document->GetFirstChild("FontManager")) {
        result = LoadFromXml(element, folder);
    } else {
        ShowAlert("Failed to get \"FontManager\" Node in config");
    }
    // The document is deleted on every path; the result stays 0 unless LoadFromXml ran.
    delete document;
    return result;
}

void GBmpFontManager::BeginLoad(const char* folder, const GString& currentDir) {
    // Clear drops the fonts and deletes the old code pages, so a reload starts empty; the three
    // config arrays must stay the same length.
    Clear();
    m_configNames.Clear();
    m_configIndexes.Clear();
    // Image files are looked for in the config folder followed by the configured directory.
    m_imageFolder = GString(folder ? folder : "") + currentDir;
}

void GBmpFontManager::AddConfigured(const GString& name, int32_t index, GCodePage* codePage) {
    // One index in all three arrays describes one configured font.
    m_configNames.PushBack(name);
    m_configIndexes.PushBack(index);
    m_codePages.PushBack(codePage);
}

int GBmpFontManager::FinishLoad(const GString& currentName) {
    BuildFonts();
    // An empty name takes index 0 outright; otherwise a name not found leaves a negative index and
    // FinishLoad answers 0.
    m_fonts.SetCurrentRaw(currentName.IsEmpty() ? 0 : IndexOfFont(currentName));
    return m_fonts.CurrentIndex() < 0 ? 0 : 1;
}

int GBmpFontManager::LoadFromXml(GXmlNode* element, const char* folder) {
    // With a null element BeginLoad still clears the manager, so the earlier fonts are gone when 0
    // is returned.
    BeginLoad(folder, element ? element->GetAttrString("CurrentDir", "") : GString());
    if (!element) return 0;
    for (GXmlNode* font = element->GetFirstChild("Font"); font; font = element->GetNextChild(font, "Font")) {
        GXmlNode* page = font->GetFirstChild("CodePage");
        // A missing FontIndex is -1, which sends BuildFonts straight to the store bitmap of the
        // font's name. A null code page makes BuildFonts skip that font.
        AddConfigured(font->GetAttrString("FontName", ""), font->GetAttrInt("FontIndex", -1),
                      page ? GCodePage::ReadXml(page, m_log) : new (std::nothrow) GCodePage());
    }
    return FinishLoad(element->GetAttrString("CurrentFontName", ""));
}

int GBmpFontManager::LoadCfgConfig(const char* fileName, const char* folder) {
    const GString path = GString(folder ? folder : "") + GString(fileName ? fileName : "");
    size_t size = 0;
    std::unique_ptr<char[]> text(ReadWholeFile(path.CStr(), &size));
    // Sizes above 32 bits are refused because the descrambler and parser take a 32-bit length.
    if (!text || size > UINT32_MAX) return 0;
    // The text is descrambled in place before the terminator is written and parsed.
    DescrambleData(text.get(), nullptr, uint32_t(size), ScramblerKeys::kBitmapFontCfg);
    text[size] = 0;
    GCfgNode root;
    if (!root.ParseBuffer(text.get(), uint32_t(size)) || root.Objects().empty()) return 0;
    // Only the first object key is read, and of its list only the first node.
    const GCfgNode::NodeList& first = root.Objects().begin()->second;
    return first.empty() ? 0 : LoadFromCfg(first.front(), folder);
}

int GBmpFontManager::LoadFromCfg(const GCfgNode& node, const char* folder) {
    BeginLoad(folder, CfgText(node, "FontDir"));
    if (const GCfgNode::NodeList* fonts = node.FindObjectList("Font")) {
        for (const GCfgNode& font : *fonts) {
            const GCfgNode::NodeList* pages = font.FindObjectList("CodePage");
            AddConfigured(CfgText(font, "FontName"), font.GetI("FontIndex", -1),
                          pages && !pages->empty() ? GCodePage::ReadCfg(pages->front(), m_log)
                                                   : new (std::nothrow) GCodePage());
        }
    }
    return FinishLoad(CfgText(node, "CurrentFontName"));
}

int GBmpFontManager::LoadFontImage(int number) {
    // -1 stands for no data file.
    if (number == -1) return -1;
    const char* folder = m_imageFolder.CStr();
    int slot = -1;
    // TGA, JPM and JPEG loaders are tried in that order; the first that succeeds fills slot, which
    // is then made absolute by the store's bitmap count.
    if (LoadTgaImage(number, &slot, m_store, folder) ||
        LoadJpmImage(number, &slot, m_store, folder, ScramblerKeys::kFontImage) ||
        LoadJpegImage(number, &slot, m_store, folder))
        return slot + m_store->GetBitmapCount();
    return -1;
}

void GBmpFontManager::BuildFonts() {
    for (uint32_t i = 0; i < m_configNames.Count(); ++i) {
        GCodePage* page = i < m_codePages.Count() ? m_codePages[i] : nullptr;
        // An entry whose code page could not be made is skipped.
        if (!page) continue;
        GBmpFont* font = nullptr;
        // A TGA strip is cut straight from its file; other images are loaded
        // into the store first.
        if (m_configIndexes[i] != -1) {
            const std::string file = GDataFileCache::FileName(m_configIndexes[i], m_imageFolder.CStr());
            // When these bytes do not parse as a TGA, CreateFromTga gives null and the
            // image-loading path below is tried.
            const GMappedFile mapped = MapFilePrivately(file.c_str(), 0);
            font = GBmpFont::CreateFromTga(mapped.bytes, mapped.size, m_store, page, file.c_str(), m_log);
        }
        if (!font) {
            int index = LoadFontImage(m_configIndexes[i]);
            // When no image loads from the data file, a store bitmap carrying the font's name is
            // used instead.
            if (index < 0) index = m_store->FindBitmap(m_configNames[i].CStr(), 0, -1);
            GImage* image = index >= 0 ? m_store->GetBitmap(index) : nullptr;
            // firstRowFlag 0 reads the marker row from row 1.
            font = image ? GBmpFont::CreateFromImage(image, m_store, page, 0, m_log) : nullptr;
        }
        // Fonts that cannot be built are skipped, so font indexes need not match configuration
        // order.
        if (!font) continue;
        font->SetName(m_configNames[i]);
        m_fonts.Add(font);
    }
}

int GBmpFontManager::IndexOfFont(const GString& name) const {
    // The first font whose name matches exactly, with case, wins.
    return m_fonts.Find([&name](const GBmpFont& font) { return font.Name() == name; });
}

GBmpFont* GBmpFontManager::FindFont(const GString& name) const {
    // When no font has the name, the current font is returned.
    GBmpFont* font = m_fonts.At(IndexOfFont(name));
    return font ? font : GetCurrentFont();
}

GBmpFont* GBmpFontManager::GetCurrentFont() const { return m_fonts.Current(); }

GBmpFont* GBmpFontManager::GetFont(int index) const {
    // The index is narrowed to 16 bits before lookup; no font there gives the current font.
    GBmpFont* font = m_fonts.At(int16_t(index));
    return font ? font : GetCurrentFont();
}

int GBmpFontManager::SelectFont(const GString& name) { return SetCurrentIndex(IndexOfFont(name)); }

int GBmpFontManager::SetCurrentIndex(int index) { return m_fonts.SetCurrentIndex(index); }

int GBmpFontManager::RemoveFontAt(int index) { return m_fonts.RemoveAt(index, false); }

void GBmpFontManager::ClearFonts() { m_fonts.Clear(); }

void GBmpFontManager::Clear() {
    // Fonts are dropped before the code pages they point to are deleted.
    ClearFonts();
    for (GCodePage* page : m_codePages) delete page;
    m_codePages.Free();
}

GString GBmpFontManager::MakeFontName(const GString& base, int size, int style) {
    static const char* const kSuffixes[4] = {"", "_i", "_b", "_bi"};
    // Sizes pass through GString(size, 10), as in SetNumber; ("Sans", 12, 3) gives "Sans12_bi". A
    // style outside 1 to 3 adds no suffix.
    return base + GString(size, 10) + GString(style >= 1 && style <= 3 ? kSuffixes[style] : "");
}
