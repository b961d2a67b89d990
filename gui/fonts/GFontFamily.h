#pragma once
// TrueType font families: up to seven faces of one font file name, one per
// style (bold 1, italic 2, underline 4), opened from files named after the
// family with a style suffix before the extension ("TIMES.TTF" gives
// "TIMESbd.TTF", "TIMESi.TTF", ...). The manager keeps the families by name
// and a current one.
#include <cstdint>

#include "core/GArray.h"
#include "core/GCString.h"
#include "gui/fonts/GNamedList.h"

class GBitmapStore;
class GTtfFont;

class GTtfFontFamily {
public:
    static constexpr int kStyleCount = 7;

    GTtfFontFamily() = default;
    ~GTtfFontFamily() { Clear(); }
    GTtfFontFamily(const GTtfFontFamily&) = delete;
    GTtfFontFamily& operator=(const GTtfFontFamily&) = delete;

    // Opens the variants of the family; a style whose file does not open
    // keeps a null entry. Returns the last style index that opened, 0 when
    // none did. With the single-face flag, variant 0 is the face with the
    // highest index from 7 down that the name itself opens.
    int Load(const char* name, GBitmapStore* store, const char* const* suffixes, int singleFace);

    // The variant for a style mask: the highest style not above the mask
    // that opened and shares a bit with it, else the regular face (null
    // when that did not open).
    GTtfFont* GetFont(int styleMask) const;
    void Clear();

    const GCString& GetName() const { return m_name; }
    int VariantCount() const { return int(m_variants.Count()); }

    // The file name of a style: the suffix inserted before the first '.'
    // (appended when there is none; nothing for a name starting with '.').
    static GCString StyleFileName(const char* name, const char* suffix);

private:
    GCString m_name;
    int m_singleFace = 0;
    GArray<GTtfFont*> m_variants;
};

class GTtfFontManager {
public:
    GTtfFontManager() = default;
    GTtfFontManager(const GTtfFontManager&) = delete;
    GTtfFontManager& operator=(const GTtfFontManager&) = delete;

    void Init(GBitmapStore* store);

    // 1 when a new family was made (even when none of its files opened); 0
    // for an empty name or one that a family already has.
    int AddFont(const char* fileName, int singleFace);
    int HasFont(const char* name) const { return IndexOf(name) >= 0; }
    int IndexOf(const char* name) const;
    int GetCount() const { return m_families.Count(); }
    int SelectFont(const char* name);
    // The font of the named family for the style, else the current family's.
    GTtfFont* GetFont(const char* name, int styleMask) const;
    GTtfFont* GetCurrentFont(int styleMask) const;
    GCString GetCurrentName() const;
    // Deletes the family; the current one stays current (none when removed).
    int RemoveFont(const char* name);
    void Clear();

    static const char* const kStyleSuffixes[GTtfFontFamily::kStyleCount];

private:
    GTtfFontFamily* Current() const;

    const char* const* m_suffixes = nullptr;
    GNamedList<GTtfFontFamily> m_families{-1};
    GBitmapStore* m_store = nullptr;
};
