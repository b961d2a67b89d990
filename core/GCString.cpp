/*
 * Holds the out-of-line members of GCString, which keeps its text in a GArray<char> whose count
 * includes the trailing NUL, so every edit must leave that NUL as the last counted byte.
 */
#include "core/GCString.h"

void GCString::SetText(const char* text, uint32_t length) {
    if (!text) {
        m_bytes.Free();
        return;
    }
    m_bytes.AssignRange(text, length + 1);
}

GCString& GCString::operator=(const char* text) {
    if (text == CStr()) return *this;
    if (!text || !*text) {
        m_bytes.Free();
        return *this;
    }
    SetText(text, StrLength(text));
    return *this;
}

void GCString::Reserve(uint32_t n) {
    if (n == 0) n = 256;
    const uint32_t kept = Count() > n ? Utf8CutLength(CStr(), n - 1) : Length();
    if (!m_bytes.Reserve(n)) return;
    *m_bytes.At(kept) = 0;
    // Cuts the count back to the kept text and its NUL; a string without a buffer keeps count 0.
    if (Count()) m_bytes.RemoveRange(kept + 1, n);
}

void GCString::Append(const char* text) {
    // The text may lie in this string's own buffer, which Reserve replaces.
    const char* own = CStr();
    const bool inside = own && text >= own && text < own + Count();
    const uint32_t offset = inside ? uint32_t(text - own) : 0;
    const uint32_t length = Length();
    const uint32_t added = StrLength(text);
    if (!m_bytes.Reserve(length + added + 1)) return;
    if (inside) text = CStr() + offset;
    m_bytes.RemoveRange(length, 1);  // the old NUL
    // Appending "cd" to "ab" reserves 5 bytes and drops the NUL to count 2, then pushes c, d and a
    // new NUL to fill all five.
    for (uint32_t i = 0; i < added; ++i) m_bytes.PushBack(text[i]);
    m_bytes.PushBack(0);
}

int GCString::Compare(const GCString& other) const {
    if (CStr() && other.CStr()) return StrCompare(CStr(), other.CStr());
    if (Count() == other.Count()) return 0;
    return Count() < other.Count() ? -1 : 1;
}

void GCString::MakeLower() {
    for (char& c : m_bytes) c = CharToLower(c);
}

void GCString::MakeUpper() {
    for (char& c : m_bytes) c = CharToUpper(c);
}
