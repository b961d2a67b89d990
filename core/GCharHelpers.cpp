/*
 * Helpers for NUL-terminated byte strings: copying and appending (the bounded forms never stop
 * inside a UTF-8 sequence), in-place insert and erase, searches, byte comparisons, 32-bit decimal
 * and hex parsing, and decimal writing. No function knows a buffer's size, so each caller must
 * supply room for the result and its NUL. In the bounded copies, n is the largest number of bytes
 * before the NUL.
 */
#include "core/GCharHelpers.h"

void StrCopy(char* dst, const char* src) {
    while ((*dst++ = *src++) != 0) {
    }
}

// For example, with "é" stored as C3 A9 and n 1, text[1] is a continuation byte, so the cut backs
// up to 0. text[n] must be readable.
uint32_t Utf8CutLength(const char* text, uint32_t n) {
    // A cut before a continuation byte splits a sequence; sequences are at
    // most 4 bytes, so stray continuation bytes beyond that are cut anyway.
    uint32_t cut = n;
    while (cut > 0 && n - cut < 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80 ? n : cut;
}

// Reads text[max] when the text is at least that long, so the buffer needs max + 1 readable bytes.
uint32_t Utf8BoundedLength(const char* text, uint32_t max) {
    uint32_t n = 0;
    while (n < max && text[n]) ++n;
    return n == max ? Utf8CutLength(text, max) : n;
}

namespace {

// Copies up to n bytes of src to dst and a NUL, without splitting a sequence.
void CopyBounded(char* dst, const char* src, uint32_t n) {
    const uint32_t i = Utf8BoundedLength(src, n);
    for (uint32_t k = 0; k < i; ++k) dst[k] = src[k];
    dst[i] = 0;
}

}  // namespace

char* StrCopyN(char* dst, const char* src, uint32_t n) {
    CopyBounded(dst, src, n);
    return dst;
}

char* StrAppend(char* dst, const char* src) {
    StrCopy(dst + StrLength(dst), src);
    return dst;
}

// n bounds the whole result, not the appended part. With dst "abc" and n 5, at most two bytes are
// added; a dst already n bytes long is left unchanged.
char* StrAppendN(char* dst, const char* src, uint32_t n) {
    const uint32_t length = StrLength(dst);
    if (length < n) CopyBounded(dst + length, src, n - length);
    return dst;
}

// Moves every byte from the NUL down to pos one place right, so the buffer needs a spare byte and
// pos must not exceed the length.
void StrInsertChar(char* buf, char ch, uint32_t pos) {
    for (uint32_t i = StrLength(buf) + 1; i > pos; --i) buf[i] = buf[i - 1];
    buf[pos] = ch;
}

// Reads from pos + n onward, so that position must not pass the NUL.
void StrEraseChars(char* buf, uint32_t pos, uint32_t n) {
    char* to = buf + pos;
    const char* from = to + n;
    while ((*to++ = *from++) != 0) {
    }
}

uint32_t StrCountChar(const char* text, char ch) {
    uint32_t count = 0;
    for (; *text; ++text) count += *text == ch;
    return count;
}

const char* StrFindChar(const char* text, char ch) {
    for (; *text; ++text)
        if (*text == ch) return text;
    return nullptr;
}

// Returns the length of text when ch is absent.
uint32_t StrFindCharIndex(const char* text, char ch) {
    uint32_t i = 0;
    while (text[i] && text[i] != ch) ++i;
    return i;
}

const char* StrFind(const char* text, const char* pattern) {
    if (!*pattern) return text;
    for (; *text; ++text) {
        uint32_t i = 0;
        while (pattern[i] && text[i] == pattern[i]) ++i;
        if (!pattern[i]) return text;
    }
    return nullptr;
}

int StrCompare(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const unsigned char ca = static_cast<unsigned char>(*a);
        const unsigned char cb = static_cast<unsigned char>(*b);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (!cb) return 0;
    }
}

int MemDiffers(const void* a, const void* b, uint32_t n) {
    const unsigned char* pa = static_cast<const unsigned char*>(a);
    const unsigned char* pb = static_cast<const unsigned char*>(b);
    for (uint32_t i = 0; i < n; ++i)
        if (pa[i] != pb[i]) return 1;
    return 0;
}

// Stops at a's NUL, so "ab" and "abc" with n 3 give 0.
int StrNDiffers(const char* a, const char* b, uint32_t n) {
    for (uint32_t i = 0; i < n && a[i]; ++i)
        if (a[i] != b[i]) return 1;
    return 0;
}

namespace {

// Reads an optional sign and then digits while digit() accepts them; the
// arithmetic is unsigned, so an overflow wraps as in 32-bit two's complement.
template <uint32_t Radix, class Digit>
int32_t ParseSigned(const char* text, Digit digit) {
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    uint32_t value = 0;
    for (int d; (d = digit(*text)) >= 0; ++text) value = value * Radix + uint32_t(d);
    // 0u - value negates without signed overflow; for example, hex FFFFFFFF gives -1.
    return int32_t(negative ? 0u - value : value);
}

// The same in decimal, held at the nearest end of the 32-bit range once the
// digits leave it (the digits after are still read).
template <class Digit>
int32_t ParseSaturated(const char* text, Digit digit) {
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    // A minus sign allows one more: "-2147483648" gives INT32_MIN and "99999999999" gives
    // INT32_MAX.
    const uint64_t limit = negative ? uint64_t(INT32_MAX) + 1 : uint64_t(INT32_MAX);
    uint64_t value = 0;
    for (int d; (d = digit(*text)) >= 0; ++text) {
        value = value * 10 + uint64_t(d);
        if (value > limit) value = limit;
    }
    return negative ? int32_t(-int64_t(value)) : int32_t(value);
}

template <class Char>
Char* WriteDecimal(Char* buffer, int32_t n) {
    Char* p = buffer;
    uint32_t magnitude = uint32_t(n);
    if (n < 0) {
        *p++ = Char('-');
        // Unsigned negation gives INT32_MIN the magnitude 2147483648 without overflow. Digits come
        // out lowest first and the final loop reverses them, so "-2147483648" needs 12 elements
        // including the NUL.
        magnitude = 0u - magnitude;
    }
    Char* digits = p;
    do {
        *p++ = Char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    *p = 0;
    for (--p; digits < p; ++digits, --p) {
        const Char c = *digits;
        *digits = *p;
        *p = c;
    }
    return buffer;
}

}  // namespace

int32_t StrToIntDec(const char* text) {
    return ParseSaturated(text, [](char c) { return (c >= '0' && c <= '9') ? c - '0' : -1; });
}

int32_t StrToIntHex(const char* text) {
    return ParseSigned<16>(text, [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    });
}

void IntToStr(char* buffer, int32_t n) { WriteDecimal(buffer, n); }

char16_t* IntToWStr(char16_t* buffer, int32_t n) { return WriteDecimal(buffer, n); }
