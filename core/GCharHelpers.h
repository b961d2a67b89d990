#pragma once
// Character and text helpers on NUL-terminated narrow (8-bit) and wide
// (16-bit) text, written without the C library's locale. Characters are
// signed 8-bit values in the tests, so bytes 0x80 and above are never
// letters, digits or spaces and case conversion leaves them alone. No
// function checks buffer sizes: the caller provides room.
#include <cstdint>

// --- Single characters ---

inline int CharIsSpace(char c) { return (c == ' ' || (c >= 9 && c <= 13)) ? 1 : 0; }
inline int CharIsAlpha(char c) { return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) ? 1 : 0; }
inline int CharIsAlnum(char c) { return (CharIsAlpha(c) || (c >= '0' && c <= '9')) ? 1 : 0; }
inline char CharToUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
inline char CharToLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// White space of the UTF-16 string: U+0009 to U+000D, U+0020, U+00A0 and,
// above U+00FF, the Unicode white-space characters.
inline int WCharIsSpace(char16_t c) {
    if (c <= 0xFF) return (c == 0x20 || (c >= 9 && c <= 13) || c == 0xA0) ? 1 : 0;
    return (c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
            c == 0x205F || c == 0x3000)
               ? 1
               : 0;
}
inline char16_t WCharToUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - u'a' + u'A') : c; }
inline char16_t WCharToLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c; }

// --- Texts ---

inline uint32_t StrLength(const char* s) {
    const char* p = s;
    while (*p) ++p;
    return uint32_t(p - s);
}
inline uint32_t WStrLength(const char16_t* s) {
    const char16_t* p = s;
    while (*p) ++p;
    return uint32_t(p - s);
}

// The longest cut of text to at most n bytes that ends between UTF-8
// sequences: a sequence that would be split is left out whole. text holds
// at least n bytes before its NUL.
uint32_t Utf8CutLength(const char* text, uint32_t n);
// The length of text when it is at most max bytes, else its cut to max
// bytes by Utf8CutLength.
uint32_t Utf8BoundedLength(const char* text, uint32_t max);

// Copies src and its NUL into dst.
void StrCopy(char* dst, const char* src);
// Copies at most n bytes of src, never part of a UTF-8 sequence, and always
// a NUL (dst holds n + 1).
char* StrCopyN(char* dst, const char* src, uint32_t n);
// Appends src and its NUL to dst.
char* StrAppend(char* dst, const char* src);
// Appends characters of src until dst holds n bytes in all or src ends,
// never part of a UTF-8 sequence, then a NUL.
char* StrAppendN(char* dst, const char* src, uint32_t n);
// Moves the text from pos on (NUL included) one place right and stores ch
// at pos; pos is at most the length.
void StrInsertChar(char* buf, char ch, uint32_t pos);
// Removes n characters at pos; the text holds at least pos + n characters.
void StrEraseChars(char* buf, uint32_t pos, uint32_t n);
// Occurrences of ch in text.
uint32_t StrCountChar(const char* text, char ch);
// The first ch in text, or null; the NUL is never found.
const char* StrFindChar(const char* text, char ch);
inline char* StrFindChar(char* text, char ch) {
    return const_cast<char*>(StrFindChar(static_cast<const char*>(text), ch));
}
// Index of the first ch in text, or the length when absent.
uint32_t StrFindCharIndex(const char* text, char ch);
// The first occurrence of pattern in text (text itself for an empty
// pattern), or null.
const char* StrFind(const char* text, const char* pattern);

// -1, 0 or 1: the characters compared as unsigned bytes.
int StrCompare(const char* a, const char* b);
// 1 when any of the first n bytes differ.
int MemDiffers(const void* a, const void* b, uint32_t n);
// 1 when a and b differ at one of the first n positions; the scan stops at
// a's NUL, so a text that begins with all of a gives 0.
int StrNDiffers(const char* a, const char* b, uint32_t n);

// Optional sign, then decimal digits up to the first other character. A
// value beyond 32 bits gives INT32_MAX or INT32_MIN: a number in a file never
// wraps into another of the other sign.
int32_t StrToIntDec(const char* text);
// Optional sign, then hexadecimal digits (no "0x" prefix: "0x1F" gives 0).
// Hexadecimal is a bit pattern (a colour, a mask): it wraps in 32 bits, so
// "FFFFFFFF" gives -1.
int32_t StrToIntHex(const char* text);
inline int32_t StrToInt(const char* text) { return StrToIntDec(text); }
// Base 10 reads decimal, any other base hexadecimal; end is not used.
inline int32_t StrToIntBase(const char* text, char** /*end*/, int base) {
    return base == 10 ? StrToIntDec(text) : StrToIntHex(text);
}

// Writes n in decimal, with a leading '-' when negative, and a NUL; the
// buffer holds 12 characters.
void IntToStr(char* buffer, int32_t n);
// The same in wide text; returns the buffer.
char16_t* IntToWStr(char16_t* buffer, int32_t n);
