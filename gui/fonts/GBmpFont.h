#pragma once
// Bitmap fonts. A font image (a strip of glyphs, see GBmpFontCut.h) is cut
// once into one store image per glyph; a code page says which character
// each glyph shows. The manager reads "fonts.xml", cuts every configured
// font and keeps the fonts by name.
//
// fonts.xml (scrambled with the font key):
//   <FontManager CurrentDir="..." CurrentFontName="...">
//     <Font FontName="..." FontIndex="n">        n: data file of the image
//       <CodePage Symbols="..." Indexes="0,1,..." BaseSymbol="?"/>
//     </Font> ...
//   </FontManager>
// A font without FontIndex (or whose file does not load) is cut from the
// store bitmap of its name; one without a CodePage uses the default page.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/GArray.h"
#include "core/GString.h"
#include "gui/fonts/GNamedList.h"

class GBitmapStore;
class GCfgNode;
class GCodePage;
class GHtmlLog;
class GImage;
class GXmlNode;
struct GGlyphRun;

class GBmpFont {
public:
    ~GBmpFont();
    GBmpFont(const GBmpFont&) = delete;
    GBmpFont& operator=(const GBmpFont&) = delete;

    // Cuts the image into glyphs in free dynamic slots of the store. Null
    // for a null image or store, and for the palettised formats 16 and up.
    // A store that fills up ends the cutting (logged, into the default log
    // when no log is given); the glyphs cut so far stay.
    static GBmpFont* CreateFromImage(GImage* image, GBitmapStore* store, GCodePage* codePage, int firstRowFlag,
                                     GHtmlLog* log = nullptr);
    // The same straight from the bytes of a TGA file (as the image loader
    // would read them, marker row 1), in one pass: no image of the whole
    // strip is made. Null when the bytes are no TGA the loader takes.
    static GBmpFont* CreateFromTga(const uint8_t* data, size_t size, GBitmapStore* store, GCodePage* codePage,
                                   const char* name, GHtmlLog* log = nullptr);

    // The absolute bitmap index of the character's glyph: its code-page
    // glyph, else the fallback glyph when the image yielded no such glyph,
    // else -1.
    int GetGlyphBitmap(char16_t character) const;
    // The size of a store image; 0 x 0 for an empty slot or -1.
    void GetBitmapSize(int index, int* width, int* height) const;
    void GetGlyphSize(char16_t character, int* width, int* height) const {
        GetBitmapSize(GetGlyphBitmap(character), width, height);
    }

    GString GetName() const { return m_name; }
    const GString& Name() const { return m_name; }
    void SetName(const GString& name) { m_name = name; }
    int GetFormat() const { return m_format; }
    int GetGlyphCount() const { return int(m_glyphs.Count()); }
    GBitmapStore* GetBitmapStore() const { return m_store; }

private:
    GBmpFont() = default;
    // A font of a glyph image per run, height rows each, filled by fill.
    static GBmpFont* Cut(GBitmapStore* store, GCodePage* codePage, uint8_t format, int height, uint32_t colorKey,
                         const std::vector<GGlyphRun>& runs, const char* imageName, GHtmlLog* log,
                         const std::function<void(GImage&, const GGlyphRun&)>& fill);

    GString m_name;
    GBitmapStore* m_store = nullptr;
    GArray<int16_t> m_glyphs;  // dynamic slots, by glyph number
    GCodePage* m_codePage = nullptr;
    int16_t m_format = 0;
};

class GBmpFontManager {
public:
    ~GBmpFontManager() { Clear(); }
    GBmpFontManager(const GBmpFontManager&) = delete;
    GBmpFontManager& operator=(const GBmpFontManager&) = delete;

    // Null when the store is null. Error lines go to the log given, else to
    // the default log.
    static GBmpFontManager* Create(GBitmapStore* store, GHtmlLog* log = nullptr);

    // Loads folder + fileName (scrambled with the font key) and its
    // FontManager element; alerts and answers 0 on failure.
    int LoadConfig(const char* fileName, const char* folder);
    // Reads the configuration, cuts the fonts and selects the current one:
    // 1 when a current font is valid (an empty CurrentFontName takes the
    // first font, even when there is none), else 0. Starts from empty lists.
    int LoadFromXml(GXmlNode* element, const char* folder);
    // The same configuration in the cfg text format (scrambled with the
    // data key, like the XML form): the first object with FontDir, CurrentFontName and
    // Font objects of FontName, FontIndex and an optional CodePage.
    int LoadCfgConfig(const char* fileName, const char* folder);
    int LoadFromCfg(const GCfgNode& node, const char* folder);
    void BuildFonts();
    // The absolute bitmap index of the font image in data file number of the
    // image folder (TGA, JPM or JPEG), or -1.
    int LoadFontImage(int number);

    // The first font of that name (exact case), else the current font.
    GBmpFont* FindFont(const GString& name) const;
    GBmpFont* GetCurrentFont() const;
    GBmpFont* GetFont(int index) const;
    int SelectFont(const GString& name);
    int SetCurrentIndex(int index);
    int GetCurrentIndex() const { return m_fonts.CurrentIndex(); }
    int GetFontCount() const { return m_fonts.Count(); }
    int IndexOfFont(const GString& name) const;
    int RemoveFont(const GString& name) { return RemoveFontAt(IndexOfFont(name)); }
    int RemoveFontAt(int index);
    void ClearFonts();
    void Clear();
    int GetConfiguredCount() const { return int(m_configNames.Count()); }

    // base + size + "_i", "_b" or "_bi" for styles 1, 2, 3.
    static GString MakeFontName(const GString& base, int size, int style);

private:
    GBmpFontManager(GBitmapStore* store, GHtmlLog* log) : m_store(store), m_log(log) {}
    // The steps both configuration forms share: empty lists, one entry per
    // configured font, then cutting and choosing the current font.
    void BeginLoad(const char* folder, const GString& currentDir);
    void AddConfigured(const GString& name, int32_t index, GCodePage* codePage);
    int FinishLoad(const GString& currentName);

    GBitmapStore* m_store;
    GHtmlLog* m_log;  // none: the default log
    GArray<GCodePage*> m_codePages;
    GString m_imageFolder;
    GArray<GString> m_configNames;
    GArray<int32_t> m_configIndexes;
    GNamedList<GBmpFont> m_fonts{-1};
};
