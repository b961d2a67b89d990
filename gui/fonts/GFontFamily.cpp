/*
 * Loads TrueType font families and picks a face for each style. Each family owns up to seven
 * GTtfFont faces indexed by style mask, which Load opens from file names built by StyleFileName.
 * The manager owns its families in a named list and finds them by exact name. It answers lookups
 * from the named family or, failing that, from the current one. AddFont passes the bitmap store
 * and suffixes set by Init to every face it loads.
 */
#include "gui/fonts/GFontFamily.h"

#include <cstring>
#include <new>
#include <string>

#include "gui/fonts/GTtfFont.h"

// The entries are indexed by style mask 0 to 6; entry 0 leaves the regular file name unchanged.
const char* const GTtfFontManager::kStyleSuffixes[GTtfFontFamily::kStyleCount] = {"",  "bd", "i",  "bi",
                                                                                 "u", "ui", "ubi"};

GCString GTtfFontFamily::StyleFileName(const char* name, const char* suffix) {
    const char* dot = std::strchr(name, '.');
    if (dot == name) return GCString(name);
    if (!dot) return GCString(name) + suffix;
    // For example, "TIMES.TTF" with "bd" gives "TIMESbd.TTF", and "a.b.c" with "i" gives "ai.b.c".
    return GCString(std::string(name, dot).c_str()) + suffix + dot;
}

int GTtfFontFamily::Load(const char* name, GBitmapStore* store, const char* const* suffixes, int singleFace) {
    Clear();
    m_name = name;
    m_singleFace = singleFace;
    if (!name) return 0;
    if (singleFace) {
        GTtfFont* font = new (std::nothrow) GTtfFont();
        int opened = -1;
        // Tries face indexes 7 down to 0 and keeps the first that opens; the third argument is
        // true only for index 0.
        for (int index = 7; font && index >= 0 && opened < 0; --index)
            if (font->OpenFace(name, index, index == 0)) opened = index;
        if (font && opened < 0) {
            delete font;
            font = nullptr;
        }
        if (font) font->SetBitmapStore(store);
        // The entry is pushed even when it is null, so after Load a single-face family has exactly
        // one variant.
        m_variants.PushBack(font);
        return 0;
    }
    int last = 0;
    for (int s = 0; s < kStyleCount; ++s) {
        const GCString file = StyleFileName(name, suffixes ? suffixes[s] : "");
        GTtfFont* font = new (std::nothrow) GTtfFont();
        // A family has few of its styles: only its regular face is missed.
        if (font && font->OpenFace(file.CStr(), 0, s == 0)) {
            font->SetBitmapStore(store);
            last = s;
        } else {
            delete font;
            font = nullptr;
        }
        // Every style keeps its slot, holding null when it failed, so slot s stays the face for
        // mask s.
        m_variants.PushBack(font);
    }
    return last;
}

GTtfFont* GTtfFontFamily::GetFont(int styleMask) const {
    const int count = int(m_variants.Count());
    if (count == 0) return nullptr;
    if (m_singleFace) return m_variants[0];
    int n = styleMask & 0xFF;
    if (n > count - 1) n = count - 1;
    while (n > 0 && (!m_variants[uint32_t(n)] || (n & styleMask) == 0)) --n;
    return m_variants[uint32_t(n)];
}

void GTtfFontFamily::Clear() {
    for (GTtfFont* font : m_variants) delete font;
    m_variants.Free();
    m_name = GCString();
}

void GTtfFontManager::Init(GBitmapStore* store) {
    m_store = store;
    m_suffixes = kStyleSuffixes;
}

int GTtfFontManager::IndexOf(const char* name) const {
    if (!name) return -1;
    return m_families.Find([name](const GTtfFontFamily& family) {
        const char* own = family.GetName().CStr();
        return own && std::strcmp(own, name) == 0;
    });
}

int GTtfFontManager::AddFont(const char* fileName, int singleFace) {
    if (!fileName || !*fileName || HasFont(fileName)) return 0;
    GTtfFontFamily* family = new (std::nothrow) GTtfFontFamily();
    if (!family) return 0;
    // The result of Load is ignored, so the family is kept even when none of its files opened.
    family->Load(fileName, m_store, m_suffixes ? m_suffixes : kStyleSuffixes, singleFace);
    m_families.Add(family);
    return 1;
}

// An unknown name gives index -1, which leaves the current family unchanged and returns 0.
int GTtfFontManager::SelectFont(const char* name) { return m_families.SetCurrentIndex(IndexOf(name)); }

GTtfFontFamily* GTtfFontManager::Current() const { return m_families.Current(); }

GTtfFont* GTtfFontManager::GetFont(const char* name, int styleMask) const {
    const GTtfFontFamily* family = m_families.At(IndexOf(name));
    return family ? family->GetFont(styleMask) : GetCurrentFont(styleMask);
}

GTtfFont* GTtfFontManager::GetCurrentFont(int styleMask) const {
    GTtfFontFamily* family = Current();
    return family ? family->GetFont(styleMask) : nullptr;
}

GCString GTtfFontManager::GetCurrentName() const {
    GTtfFontFamily* family = Current();
    return family ? family->GetName() : GCString("");
}

// The current family stays current; when it is the one removed there is none.
int GTtfFontManager::RemoveFont(const char* name) { return m_families.RemoveAt(IndexOf(name), true); }

void GTtfFontManager::Clear() {
    m_families.Clear();
    // The list's Clear keeps the old index; resetting it stops a family added later at that index
    // from becoming current.
    m_families.SetCurrentRaw(-1);
}
