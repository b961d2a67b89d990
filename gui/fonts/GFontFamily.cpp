#include "gui/fonts/GFontFamily.h"

#include <cstring>
#include <new>
#include <string>

#include "gui/fonts/GTtfFont.h"

const char* const GTtfFontManager::kStyleSuffixes[GTtfFontFamily::kStyleCount] = {"",  "bd", "i",  "bi",
                                                                                 "u", "ui", "ubi"};

GCString GTtfFontFamily::StyleFileName(const char* name, const char* suffix) {
    const char* dot = std::strchr(name, '.');
    if (dot == name) return GCString(name);
    if (!dot) return GCString(name) + suffix;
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
        for (int index = 7; font && index >= 0 && opened < 0; --index)
            if (font->OpenFace(name, index)) opened = index;
        if (font && opened < 0) {
            delete font;
            font = nullptr;
        }
        if (font) font->SetBitmapStore(store);
        m_variants.PushBack(font);
        return 0;
    }
    int last = 0;
    for (int s = 0; s < kStyleCount; ++s) {
        const GCString file = StyleFileName(name, suffixes ? suffixes[s] : "");
        GTtfFont* font = new (std::nothrow) GTtfFont();
        if (font && font->OpenFace(file.CStr(), 0)) {
            font->SetBitmapStore(store);
            last = s;
        } else {
            delete font;
            font = nullptr;
        }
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
    for (uint32_t i = 0; i < m_families.Count(); ++i) {
        const char* family = m_families[i]->GetName().CStr();
        if (family && std::strcmp(family, name) == 0) return int(i);
    }
    return -1;
}

int GTtfFontManager::AddFont(const char* fileName, int singleFace) {
    if (!fileName || !*fileName || HasFont(fileName)) return 0;
    GTtfFontFamily* family = new (std::nothrow) GTtfFontFamily();
    if (!family) return 0;
    family->Load(fileName, m_store, m_suffixes ? m_suffixes : kStyleSuffixes, singleFace);
    m_families.PushBack(family);
    return 1;
}

int GTtfFontManager::SelectFont(const char* name) {
    const int index = IndexOf(name);
    if (index < 0) return 0;
    m_current = int16_t(index);
    return 1;
}

GTtfFontFamily* GTtfFontManager::Current() const {
    if (m_current < 0 || m_current >= GetCount()) return nullptr;
    return m_families[uint32_t(m_current)];
}

GTtfFont* GTtfFontManager::GetFont(const char* name, int styleMask) const {
    const int index = IndexOf(name);
    if (index >= 0) return m_families[uint32_t(index)]->GetFont(styleMask);
    return GetCurrentFont(styleMask);
}

GTtfFont* GTtfFontManager::GetCurrentFont(int styleMask) const {
    GTtfFontFamily* family = Current();
    return family ? family->GetFont(styleMask) : nullptr;
}

GCString GTtfFontManager::GetCurrentName() const {
    GTtfFontFamily* family = Current();
    return family ? family->GetName() : GCString("");
}

int GTtfFontManager::RemoveFont(const char* name) {
    const int index = IndexOf(name);
    if (index < 0) return 0;
    delete m_families[uint32_t(index)];
    m_families.RemoveRange(uint32_t(index), 1);
    // The current family stays current; when it is the one removed there is none.
    if (m_current == index)
        m_current = -1;
    else if (m_current > index)
        --m_current;
    return 1;
}

void GTtfFontManager::Clear() {
    for (GTtfFontFamily* family : m_families) delete family;
    m_families.Free();
    m_current = -1;
}
