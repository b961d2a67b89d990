/*
 * Tests GCString's buffer rules and the free text helpers beside it. A GCString either has no
 * buffer (Count 0, CStr null) or a terminated one, and Count includes the terminator. Assignment
 * reuses a buffer that is large enough, Append reallocates to the exact size, and Reserve
 * truncates without splitting a multibyte character. The helper tests pin ASCII-only
 * classification and case change, decimal parsing that saturates beside hex parsing that wraps,
 * number formatting, search and compare results, and length-limited copy and append that keep
 * multibyte characters whole.
 */
#include "core/GCString.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

TEST(GCString, EmptyFormsAndBuffers) {
    GCString none;
    EXPECT_EQ(0u, none.Count());
    EXPECT_EQ(nullptr, none.CStr());
    EXPECT_EQ(0u, none.Length());
    EXPECT_TRUE(none.IsEmpty());
    none.Clear();
    EXPECT_EQ(nullptr, none.CStr());

    // Built from "", the string keeps a one-byte buffer holding only the terminator. It is empty,
    // yet it differs from the bufferless string.
    GCString empty("");
    EXPECT_EQ(1u, empty.Count());
    EXPECT_EQ(0u, empty.Length());
    ASSERT_NE(nullptr, empty.CStr());
    EXPECT_EQ('\0', empty.CStr()[0]);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_LT(none.Compare(empty), 0);  // no buffer sorts first
    EXPECT_NE(none, empty);

    GCString c('x');
    EXPECT_EQ(2u, c.Count());
    EXPECT_STREQ("x", c.CStr());
}

TEST(GCString, AssignmentReusesOrFreesTheBuffer) {
    GCString s("abc");
    // Assigning "", by contrast, frees the buffer and returns to the bufferless form.
    s = "";
    EXPECT_EQ(0u, s.Count());
    EXPECT_EQ(nullptr, s.CStr());

    s = "xyz123";
    const char* buffer = s.CStr();
    // "abc" needs 4 bytes and fits in the 7 left by "xyz123". The buffer and its capacity stay,
    // and only Count drops to 4.
    s = "abc";
    EXPECT_EQ(buffer, s.CStr());
    EXPECT_EQ(7u, s.Capacity());
    EXPECT_EQ(4u, s.Count());

    // Assigning its own text, or a tail of it, copies from the very buffer being overwritten, and
    // the result must still be right.
    s = s.CStr();
    EXPECT_STREQ("abc", s.CStr());
    s = s.CStr() + 1;  // a tail of its own text
    EXPECT_STREQ("bc", s.CStr());

    GCString t;
    t = s;
    EXPECT_STREQ("bc", t.CStr());
    EXPECT_NE(s.CStr(), t.CStr());
    t = GCString();
    EXPECT_EQ(nullptr, t.CStr());
    t = t;
    EXPECT_EQ(nullptr, t.CStr());
}

TEST(GCString, AppendReallocatesToExactSize) {
    GCString s("abc");
    // Append grows to exactly the new count: 3 letters, 2 more and the terminator make 6.
    s.Append("de");
    EXPECT_STREQ("abcde", s.CStr());
    EXPECT_EQ(6u, s.Count());
    EXPECT_EQ(6u, s.Capacity());
    s.Append(s.CStr() + 3);  // its own text, which the reallocation moves
    EXPECT_STREQ("abcdede", s.CStr());
    s.Append(GCString());
    EXPECT_STREQ("abcdede", s.CStr());
    GCString none;
    none.Append("q");
    EXPECT_STREQ("q", none.CStr());
    EXPECT_STREQ("qrs", (none + "rs").CStr());
    EXPECT_STREQ("qq", (none + none).CStr());
}

TEST(GCString, ReserveKeepsATerminatedText) {
    GCString s("abcdef");
    // Reserve(4) leaves room for 3 bytes of text plus the terminator, cutting "abcdef" to "abc".
    s.Reserve(4);
    EXPECT_EQ(4u, s.Count());
    EXPECT_STREQ("abc", s.CStr());
    GCString accent("a\xC3\xA9");
    accent.Reserve(3);  // room for 2 bytes of text: the 2-byte character goes whole
    EXPECT_EQ(2u, accent.Count());
    EXPECT_STREQ("a", accent.CStr());
    GCString none;
    // Reserve on a bufferless string gives 256 bytes of capacity and an empty text while Count
    // stays 0. Clear then sets Count to 1, the terminator alone.
    none.Reserve(0);
    EXPECT_EQ(256u, none.Capacity());
    EXPECT_EQ(0u, none.Count());
    EXPECT_STREQ("", none.CStr());
    none.Clear();
    EXPECT_EQ(1u, none.Count());
}

TEST(GCString, CompareAndCase) {
    // Compare answers exactly -1, 0 or 1.
    EXPECT_EQ(-1, GCString("abc").Compare(GCString("abd")));
    EXPECT_EQ(1, GCString("b").Compare(GCString("abc")));  // text order, not length
    EXPECT_EQ(0, GCString("abc").Compare(GCString("abc")));
    GCString s("Mixed Case 9\xC9");
    s.MakeLower();
    // Case changes touch only ASCII letters; the digit, the blanks and the high byte come through
    // unchanged.
    EXPECT_STREQ("mixed case 9\xC9", s.CStr());
    s.MakeUpper();
    EXPECT_STREQ("MIXED CASE 9\xC9", s.CStr());
}

TEST(CharHelpers, Classification) {
    // Every value from -128 to 127 is tried, high bytes included. Only ASCII letters, digits, ' '
    // and 9 to 13 are classed, and any other byte comes back unchanged from the case helpers.
    for (int c = -128; c < 128; ++c) {
        const char ch = char(c);
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        EXPECT_EQ(letter, CharIsAlpha(ch) == 1) << c;
        EXPECT_EQ(letter || digit, CharIsAlnum(ch) == 1) << c;
        EXPECT_EQ(c == ' ' || (c >= 9 && c <= 13), CharIsSpace(ch) == 1) << c;
        EXPECT_EQ(c >= 'a' && c <= 'z' ? c - 32 : c, CharToUpper(ch)) << c;
        EXPECT_EQ(c >= 'A' && c <= 'Z' ? c + 32 : c, CharToLower(ch)) << c;
    }
    for (char16_t c : {u'\t', u'\r', u' ', u'\u00A0', u'\u2003', u'\u3000'}) EXPECT_EQ(1, WCharIsSpace(c)) << int(c);
    for (char16_t c : {u'a', u'\u0085', u'\u00FF', u'\u200B', u'\uFEFF'}) EXPECT_EQ(0, WCharIsSpace(c)) << int(c);
    EXPECT_EQ(u'\u00E9', WCharToUpper(u'\u00E9'));
    EXPECT_EQ(u'Z', WCharToUpper(u'z'));
}

TEST(CharHelpers, NumberParsing) {
    struct Case {
        const char* text;
        int32_t dec, hex;
    } cases[] = {
        {"-12x", -12, -0x12}, {"+7", 7, 7},    {"x12", 0, 0},      {"1fZ", 1, 31},
        {"0x1F", 0, 0},       {"", 0, 0},      {"-", 0, 0},        {"2147483647", INT_MAX, 0x47483647},
        // Decimal holds at the ends of the range; hexadecimal, a bit
        // pattern, wraps.
        {"2147483648", INT_MAX, 0x47483648},   {"-2147483648", INT_MIN, -0x47483648},
        {"-2147483649", INT_MIN, -0x47483649}, {"4294967297", INT_MAX, int32_t(0x94967297u)},
        {"9223372036854775807", INT_MAX, 0x54775807},
        {"-9223372036854775808", INT_MIN, -0x54775808},
        {"000000000000000000042", 42, 0x42},    {"99999999999999999999x", INT_MAX, int32_t(0x99999999u)},
        {"FFFFFFFF", 0, -1},
    };
    // StrToInt must agree with StrToIntDec on every row. Decimal parsing stops at the first
    // non-digit and clamps to INT_MIN or INT_MAX. Hex parsing keeps only the low 32 bits, so
    // "4294967297" read as hex gives 0x94967297. A 0x prefix stops both parsers after the 0, and
    // "1fZ" gives 1 in decimal but 31 in hex.
    for (const Case& c : cases) {
        EXPECT_EQ(c.dec, StrToIntDec(c.text)) << c.text;
        EXPECT_EQ(c.dec, StrToInt(c.text)) << c.text;
        EXPECT_EQ(c.hex, StrToIntHex(c.text)) << c.text;
    }
    EXPECT_EQ(255, StrToIntBase("FF", nullptr, 16));
    // The base decides which digits count: FF is 255 in base 16 and nothing in base 10.
    EXPECT_EQ(0, StrToIntBase("FF", nullptr, 10));
}

TEST(CharHelpers, IntToStrTable) {
    for (int32_t n : {0, 7, -305, 1000000, INT_MAX, INT_MIN}) {
        // Twelve chars hold the longest result, INT_MIN's eleven characters plus the terminator.
        char narrow[12];
        IntToStr(narrow, n);
        EXPECT_EQ(std::to_string(n), narrow);
        char16_t wide[12];
        EXPECT_EQ(wide, IntToWStr(wide, n));
        EXPECT_EQ(std::to_string(n).size(), WStrLength(wide));
        for (size_t i = 0; narrow[i]; ++i) EXPECT_EQ(char16_t(narrow[i]), wide[i]);
    }
}

TEST(CharHelpers, TextSearchAndCompare) {
    // A missing character gives the text's length as its index, 3 here. StrFindChar answers null
    // instead, even when asked for the terminator itself.
    EXPECT_EQ(3u, StrFindCharIndex("abc", 'z'));
    EXPECT_EQ(1u, StrFindCharIndex("abc", 'b'));
    EXPECT_EQ(nullptr, StrFindChar("abc", '\0'));
    const char* abc = "abc";
    EXPECT_EQ(abc + 2, StrFindChar(abc, 'c'));
    EXPECT_EQ(abc, StrFind(abc, ""));
    EXPECT_EQ(abc + 1, StrFind(abc, "bc"));
    EXPECT_EQ(nullptr, StrFind(abc, "bcd"));
    EXPECT_EQ(nullptr, StrFind("", "a"));
    EXPECT_EQ(2u, StrCountChar("a,b,c", ','));

    EXPECT_EQ(-1, StrCompare("abc", "abd"));
    EXPECT_EQ(-1, StrCompare("ab", "abc"));
    EXPECT_EQ(1, StrCompare("abc", "ab"));
    EXPECT_EQ(0, StrCompare("", ""));
    EXPECT_EQ(1, StrCompare("\xE9", "A"));  // bytes compare unsigned
    // StrNDiffers is not symmetric: a first text that ends early as a prefix of the second counts
    // as equal, while the longer first text differs.
    EXPECT_EQ(0, StrNDiffers("ab", "abcd", 4));
    EXPECT_EQ(1, StrNDiffers("abcd", "ab", 4));
    EXPECT_EQ(0, StrNDiffers("abcd", "abxx", 2));
    EXPECT_EQ(1, MemDiffers("ab\0c", "ab\0d", 4));
    EXPECT_EQ(0, MemDiffers("ab\0c", "ab\0d", 3));
}

TEST(CharHelpers, TextEditing) {
    char buf[16];
    EXPECT_EQ(buf, StrCopyN(buf, "abcdef", 3));
    EXPECT_STREQ("abc", buf);
    StrCopyN(buf, "ab", 5);
    EXPECT_STREQ("ab", buf);
    struct Cut {
        uint32_t n;
        const char* copied;
    } cuts[] = {{0, ""}, {1, "a"}, {2, "a"}, {3, "a"}, {4, "a\xE2\x82\xAC"}, {5, "a\xE2\x82\xAC"}};
    // StrCopyN's count bounds the bytes of text copied, so the 3-byte character after a is copied
    // only once the count reaches 4.
    for (const Cut& c : cuts) {
        EXPECT_STREQ(c.copied, StrCopyN(buf, "a\xE2\x82\xAC", c.n)) << c.n;  // a euro sign is never split
        StrCopy(buf, "x");
        // StrAppendN's count bounds the whole resulting text, so after "x" the limit has to be one
        // more than the copy's.
        EXPECT_STREQ((std::string("x") + c.copied).c_str(), StrAppendN(buf, "a\xE2\x82\xAC", c.n + 1)) << c.n;
    }
    EXPECT_EQ(2u, Utf8CutLength("\x80\x80\x80\x80\x80", 2));  // stray continuation bytes are plain bytes
    StrCopy(buf, "abc");
    EXPECT_STREQ("abcde", StrAppend(buf, "de"));
    EXPECT_STREQ("abcdefg", StrAppendN(buf, "fghij", 7));
    EXPECT_STREQ("abcdefg", StrAppendN(buf, "xyz", 5));  // already longer: nothing added
    StrInsertChar(buf, 'X', 0);
    // Index 8 is the length of "Xabcdefg", so the character is appended.
    StrInsertChar(buf, 'Y', 8);
    EXPECT_STREQ("XabcdefgY", buf);
    StrEraseChars(buf, 1, 3);
    EXPECT_STREQ("XdefgY", buf);
    StrEraseChars(buf, 4, 2);
    EXPECT_STREQ("Xdef", buf);
}
