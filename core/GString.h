#pragma once
// GString: the program's text type, UTF-16 code units in char16_t.
//
// Narrow text is UTF-8: file names, format strings, the XML files. CStr
// hands out a NUL-terminated UTF-8 copy kept in a buffer the string owns;
// every change frees it, so a pointer from CStr stays valid until the string
// changes or dies. The characters themselves are always stored with a
// terminator, which CStrWide hands out directly.
//
// Short texts (up to kInlineLength code units) live inside the object. A
// text that grows beyond that moves to the heap with room for 256 code
// units, doubling from there; a copy takes exactly its length. A failed
// allocation leaves the string as it was.
#include <cstdint>

#include "core/GArray.h"

class GString {
public:
    GString() noexcept { m_inline[0] = 0; }
    GString(const GString& other);
    GString(GString&& other) noexcept;
    // From UTF-8; null gives the empty string.
    GString(const char* narrow);
    // From NUL-terminated UTF-16; null gives the empty string.
    GString(const char16_t* wide);
    // One byte of UTF-8: NUL gives the empty string, a byte of 0x80 and above
    // (never a whole character on its own) gives U+FFFD.
    explicit GString(char c);
    // One code unit.
    explicit GString(char16_t c);
    // The value printed in radix 2 to 36 (lowercase digits); radix 10 is
    // signed, the others read the bits as unsigned. Another radix gives the
    // empty string.
    GString(int32_t value, int radix);
    // The value printed with "%.7f".
    explicit GString(double value);
    virtual ~GString();

    GString& operator=(const GString& other) {
        Assign(other);
        return *this;
    }
    GString& operator=(GString&& other) noexcept;

    uint32_t Length() const { return m_length; }
    bool IsEmpty() const { return m_length == 0; }
    // Length 0; the storage is kept.
    void Clear();
    // The code unit at index; no bounds check.
    char16_t At(uint32_t index) const { return m_chars[index]; }

    // --- Changing the text (each frees the narrow copy) ---

    void Append(const GString& other) { AppendUnits(other.m_chars, other.m_length); }
    void AppendChar(char16_t c) {
        if (m_length < m_capacity && !m_narrow) {  // room and nothing to free
            m_chars[m_length] = c;
            SetLength(m_length + 1);
            return;
        }
        AppendUnits(&c, 1);
    }
    void AppendWide(const char16_t* wide);
    void AppendNarrow(const char* narrow);
    // A NUL byte appends nothing.
    void AppendNarrowChar(char c);
    GString& operator+=(const GString& other) {
        Append(other);
        return *this;
    }
    GString& operator+=(char16_t c) {
        AppendChar(c);
        return *this;
    }
    GString& operator+=(const char16_t* wide) {
        AppendWide(wide);
        return *this;
    }
    GString& operator+=(const char* narrow) {
        AppendNarrow(narrow);
        return *this;
    }
    GString& operator+=(char c) {
        AppendNarrowChar(c);
        return *this;
    }

    // A copy of the other's characters; assigning a string to itself does
    // nothing.
    void Assign(const GString& other);
    void AssignWide(const char16_t* wide);
    void AssignNarrow(const char* narrow);
    void AssignChar(char16_t c);
    void AssignNarrowChar(char c);

    // Inserts the other's characters so that the first lands at position; at
    // or past the end it appends.
    void Insert(const GString& other, uint32_t position);
    // Removes n code units from position; the string is cut at position when
    // position + n passes the end; nothing when position is at or past the end.
    void Erase(uint32_t position, uint32_t n);
    // Keeps at most the first most code units, never the first half of a
    // surrogate pair alone, in storage of the size kept; true when it cut.
    bool CutTo(uint32_t most);
    // Replaces every occurrence of pattern, searching on after each inserted
    // replacement (so a replacement that holds the pattern cannot loop).
    // Returns -1.
    int ReplaceAll(const GString& pattern, const GString& replacement);
    void Trim();
    void TrimLeft();
    void TrimRight();
    // ASCII letters only.
    void MakeLower();
    void MakeUpper();
    void Reverse();

    // --- Searching and pieces ---

    // Index of the first occurrence at or after start, or -1; -1 for an
    // empty pattern.
    int Find(const GString& pattern, uint32_t start = 0) const;
    // Index of the last occurrence, or -1; -1 for an empty pattern.
    int FindLast(const GString& pattern) const;
    // The n code units from start; empty when they do not all exist.
    GString Substring(uint32_t start, uint32_t n) const;
    // The non-empty pieces between separators. A separator cut short by the
    // end of the text still counts as one; an empty separator gives the
    // whole text as one piece.
    GArray<GString> Split(const GString& separator) const;

    // --- Conversions ---

    // NUL-terminated UTF-8, kept until the next change.
    const char* CStr() const;
    operator const char*() const { return CStr(); }
    // NUL-terminated UTF-16 (length + 1 code units), valid until the next change.
    const char16_t* CStrWide() const { return m_chars; }
    operator const char16_t*() const { return m_chars; }
    // A new NUL-terminated UTF-8 copy that the caller frees with delete[];
    // null for the empty string and when the allocation fails. Surrogate
    // pairs become 4-byte sequences; an unpaired surrogate is written on its
    // own as 3 bytes.
    char* ToUtf8() const;
    // Replaces the content by the decoded UTF-8 text and returns the number
    // of bytes read. Surrogates written as 3-byte sequences (CESU-8) are
    // accepted; a sequence cut short by the terminator gives U+FFFD and ends
    // the text.
    int FromUtf8(const char* utf8);
    // The text read as an integer in the radix (0: by prefix) after optional
    // white space and sign; clamped to the 32-bit range.
    int32_t ToInt(int radix) const;
    double ToDouble() const;

    // --- Comparison ---

    // Length first (the shorter string comes first), then code units as
    // unsigned numbers: "b" before "aa". Returns -1, 0 or 1.
    static int Compare(const GString& a, const GString& b);

    bool operator==(const GString& other) const {
        return m_length == other.m_length && Compare(*this, other) == 0;
    }
    bool operator!=(const GString& other) const { return !(*this == other); }
    bool operator==(const char* narrow) const { return *this == GString(narrow); }
    bool operator!=(const char* narrow) const { return !(*this == narrow); }
    bool operator==(const char16_t* wide) const { return *this == GString(wide); }
    bool operator!=(const char16_t* wide) const { return !(*this == wide); }
    bool operator==(char16_t c) const { return *this == GString(c); }
    bool operator!=(char16_t c) const { return !(*this == c); }
    bool operator==(char c) const { return *this == GString(c); }
    bool operator!=(char c) const { return !(*this == c); }

    // Code units stored inside the object, terminator not counted.
    static constexpr uint32_t kInlineLength = 15;

private:
    friend GString operator+(const GString& a, const GString& b);

    bool HasInlineStorage() const { return m_chars == m_inline; }
    // Makes room for `units` code units plus the terminator.
    bool ReserveUnits(uint32_t units);
    bool ReserveExact(uint32_t units);
    // Appends n code units, which may lie in this string's own storage.
    void AppendUnits(const char16_t* units, uint32_t n);
    void SetLength(uint32_t length) {
        m_length = length;
        m_chars[length] = 0;
    }
    void FreeCache() const {
        if (m_narrow) FreeNarrowCopy();
    }
    void FreeNarrowCopy() const;
    void FreeStorage();
    void TakeStorage(GString& other);

    char16_t* m_chars = m_inline;
    uint32_t m_length = 0;
    uint32_t m_capacity = kInlineLength;  // code units, terminator not counted
    mutable char* m_narrow = nullptr;
    char16_t m_inline[kInlineLength + 1];
};

inline bool operator<(const GString& a, const GString& b) { return GString::Compare(a, b) < 0; }
// Text on the left compares as text, never as a pointer.
inline bool operator==(const char* a, const GString& b) { return b == a; }
inline bool operator!=(const char* a, const GString& b) { return b != a; }
inline bool operator==(const char16_t* a, const GString& b) { return b == a; }
inline bool operator!=(const char16_t* a, const GString& b) { return b != a; }

GString operator+(const GString& a, const GString& b);
// A temporary on the left grows in place, so a chain of + reuses one buffer.
GString operator+(GString&& a, const GString& b);
GString operator+(GString&& a, const char* b);
GString operator+(GString&& a, const char16_t* b);
GString operator+(const GString& a, const char* b);
GString operator+(const char* a, const GString& b);
GString operator+(const GString& a, const char16_t* b);
GString operator+(const char16_t* a, const GString& b);
