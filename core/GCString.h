#pragma once
// GCString: the simple narrow string of the GUI framework (class ids,
// control, animator, command and font names).
//
// The bytes live in a GArray<char> whose count is the stored length: the
// characters plus one for the NUL, 0 when there is no buffer. A new string
// has no buffer (CStr gives null, Count 0); a string made from the empty text
// holds a one-byte buffer with the NUL. Callers test whether a name was set
// with Count.
#include <cstdint>

#include "core/GArray.h"
#include "core/GCharHelpers.h"

class GCString {
public:
    GCString() = default;
    GCString(const char* text) { SetText(text, text ? StrLength(text) : 0); }
    explicit GCString(char c) {
        const char text[2] = {c, 0};
        m_bytes.AssignRange(text, 2);
    }
    GCString(const GCString& other) : m_bytes(other.m_bytes) {}
    GCString(GCString&& other) noexcept = default;

    // Assigning the empty text leaves no buffer; otherwise the text is copied
    // into the present buffer when it is large enough, else into a new one of
    // exactly length + 1 bytes. Assigning the string's own text does nothing.
    GCString& operator=(const char* text);
    // A string without a buffer frees this one's buffer.
    GCString& operator=(const GCString& other) {
        m_bytes.Assign(other.m_bytes);
        return *this;
    }
    GCString& operator=(GCString&& other) noexcept = default;

    uint32_t Count() const { return m_bytes.Count(); }
    uint32_t Capacity() const { return m_bytes.Capacity(); }
    uint32_t Length() const { return Count() ? Count() - 1 : 0; }
    bool IsEmpty() const { return Count() <= 1; }
    // The NUL-terminated text, or null without a buffer.
    const char* CStr() const { return m_bytes.begin(); }
    char* CStr() { return m_bytes.begin(); }

    // With a buffer: the empty text, the buffer kept.
    void Clear() {
        if (!CStr()) return;
        m_bytes.Clear();
        m_bytes.PushBack(0);
    }

    // Reallocates the buffer to exactly n bytes (256 for 0), keeping what fits.
    // A text that no longer fits is cut, between UTF-8 sequences, and
    // terminated; a buffer without text starts with a NUL.
    void Reserve(uint32_t n);

    // Appends text, reallocating the buffer to exactly the new size.
    void Append(const char* text);
    // A string without a buffer appends nothing.
    void Append(const GCString& other) {
        if (other.CStr()) Append(other.CStr());
    }
    GCString operator+(const char* text) const {
        GCString sum(*this);
        sum.Append(text);
        return sum;
    }
    GCString operator+(const GCString& other) const {
        GCString sum(*this);
        sum.Append(other);
        return sum;
    }

    // -1, 0 or 1: the texts as StrCompare orders them when both have buffers,
    // else by count, so a string without a buffer sorts first.
    int Compare(const GCString& other) const;
    bool operator==(const GCString& other) const { return Compare(other) == 0; }
    bool operator!=(const GCString& other) const { return Compare(other) != 0; }

    // ASCII case conversion in place.
    void MakeLower();
    void MakeUpper();

private:
    void SetText(const char* text, uint32_t length);

    GArray<char> m_bytes;
};
