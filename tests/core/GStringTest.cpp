/*
 * Tests GString, which keeps its text as 16-bit code units and hands out a narrow UTF-8 copy
 * through CStr. It checks construction from text, characters and numbers, comparison that orders
 * by length first, editing, trimming, search, splitting, replacing, UTF-8 in both directions,
 * reading numbers, and concatenation. Many cases pass a string its own text or buffer as an
 * argument, and one test checks that an already made narrow copy follows every kind of change.
 */
#include "core/GString.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Lets gtest print GString values in failure messages as quoted narrow text.
void PrintTo(const GString& s, std::ostream* os) { *os << '"' << s.CStr() << '"'; }

namespace {

// Collects the pieces as narrow text so a whole split result compares as one vector.
std::vector<std::string> Pieces(const GArray<GString>& pieces) {
    std::vector<std::string> out;
    for (const GString& p : pieces) out.push_back(p.CStr());
    return out;
}

// Takes exactly Length() code units, so an embedded NUL counts as a unit.
std::u16string Units(const GString& s) { return std::u16string(s.CStrWide(), s.Length()); }

}  // namespace

TEST(GString, ConstructionForms) {
    EXPECT_EQ(0u, GString().Length());
    // A null narrow pointer gives an empty string.
    EXPECT_EQ(u"", Units(GString(static_cast<const char*>(nullptr))));
    EXPECT_EQ(u"abc", Units(GString("abc")));
    EXPECT_EQ(u"\u00E9t\u00E9", Units(GString("\xC3\xA9t\xC3\xA9")));
    EXPECT_EQ(u"wide", Units(GString(u"wide")));
    EXPECT_EQ(u"x", Units(GString('x')));
    EXPECT_TRUE(GString('\0').IsEmpty());
    EXPECT_EQ(u"\uFFFD", Units(GString('\xE9')));  // half a UTF-8 character
    // A narrow '\0' gives an empty string, but a wide u'\0' is kept as one code unit.
    EXPECT_EQ(1u, GString(u'\0').Length());
    EXPECT_EQ(u'q', GString("xqz").At(1));

    // Radixes outside 2..36 give an empty string. Base 10 prints negatives with a minus sign,
    // while base 16 prints the 32-bit two's complement, so -1 becomes ffffffff.
    struct Case {
        int32_t value;
        int radix;
        const char* text;
    } numbers[] = {
        {0, 10, "0"},          {-305, 10, "-305"},  {INT_MIN, 10, "-2147483648"}, {255, 16, "ff"},
        {-1, 16, "ffffffff"},  {5, 2, "101"},       {35, 36, "z"},                {7, 1, ""},
        {7, 37, ""},
    };
    for (const Case& c : numbers) EXPECT_EQ(c.text, GString(c.value, c.radix)) << c.value << " radix " << c.radix;
    // Doubles print with seven digits after the point. The largest double has 309 integer digits,
    // so 309 + 1 + 7 = 317 units.
    EXPECT_EQ("1.5000000", GString(1.5));
    EXPECT_EQ("-0.1250000", GString(-0.125));
    EXPECT_EQ(317u, GString(1.7976931348623157e308).Length());
}

// Compare returns -1, 0 or 1. It compares lengths first and code units only when the lengths are
// equal, so "b" sorts before "aa" and "Zed" before "Anna".
TEST(GString, CompareOrdersByLengthFirst) {
    struct Case {
        const char* a;
        const char* b;
        int result;
    } cases[] = {
        {"b", "aa", -1}, {"ab", "aa", 1}, {"", "", 0}, {"Zed", "Anna", -1}, {"abc", "abc", 0},
        {"\xEF\xBF\xBD", "a", 1},  // code units compare unsigned
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, GString::Compare(GString(c.a), GString(c.b))) << c.a << " / " << c.b;
        // <, ==, != and the mixed narrow and wide forms must all agree with Compare.
        EXPECT_EQ(c.result < 0, GString(c.a) < GString(c.b));
        EXPECT_EQ(c.result == 0, GString(c.a) == GString(c.b));
        EXPECT_EQ(c.result == 0, GString(c.a) == c.b);
        EXPECT_EQ(c.result == 0, c.a == GString(c.b));
        EXPECT_EQ(c.result != 0, GString(c.a) != c.b);
    }
    // A single wide or narrow character compares like a one-unit string.
    EXPECT_TRUE(GString("x") == u'x');
    EXPECT_TRUE(GString("x") == 'x');
    EXPECT_TRUE(GString("xy") != u"x");
}

TEST(GString, EditingTable) {
    GString s("abcdef");
    // Erase clamps a count running past the end, ignores a start past the end, and accepts
    // UINT32_MAX as the count.
    s.Erase(2, 100);
    EXPECT_EQ("ab", s);
    s.Erase(5, 1);
    EXPECT_EQ("ab", s);
    s = "abcdef";
    s.Erase(1, 2);
    EXPECT_EQ("adef", s);
    s.Erase(0, UINT32_MAX);
    EXPECT_EQ("", s);

    s = "abc";
    // Inserting at a position past the end appends.
    s.Insert(GString("xy"), 10);
    EXPECT_EQ("abcxy", s);
    s.Insert(GString("12"), 0);
    EXPECT_EQ("12abcxy", s);
    // The source is the target: the old text "12abcxy" is spliced in whole after the first unit,
    // so it must be read before the buffer changes.
    s.Insert(s, 1);
    EXPECT_EQ("1" "12abcxy" "2abcxy", s);

    s = "abc";
    s.Append(s);
    EXPECT_EQ("abcabc", s);
    // After the first append s is "abcabc", and CStrWide() + 3 points at its second "abc" inside
    // the buffer that the append may replace.
    s.AppendWide(s.CStrWide() + 3);
    EXPECT_EQ("abcabcabc", s);
    s.AppendChar(u'!');
    s += u'?';
    s += "\xE2\x82\xAC";
    s += 'z';
    // A narrow '\0' appends nothing, as the final units show.
    s += '\0';
    s += u"w";
    EXPECT_EQ(u"abcabcabc!?\u20ACzw", Units(s));

    s = "Hello World 9\xC3\xA9";
    // MakeUpper and MakeLower leave é as it is in both directions.
    s.MakeUpper();
    EXPECT_EQ("HELLO WORLD 9\xC3\xA9", s);
    s.MakeLower();
    EXPECT_EQ("hello world 9\xC3\xA9", s);
    s = "abc";
    s.Reverse();
    EXPECT_EQ("cba", s);
}

// Adds one unit at a time and checks the terminating zero after each growth, up to 1000 units.
TEST(GString, GrowsPastTheInlineBuffer) {
    GString s;
    std::u16string expected;
    for (int i = 0; i < 1000; ++i) {
        const char16_t c = char16_t(u'a' + i % 26);
        s += c;
        expected += c;
        ASSERT_EQ(expected, Units(s));
        ASSERT_EQ(0, s.CStrWide()[s.Length()]);
    }
    GString copy(s);
    // A moved-from string is left empty whether its text was long or short, and move-assigning
    // back keeps the text.
    GString moved(std::move(s));
    EXPECT_EQ(expected, Units(moved));
    EXPECT_EQ(copy, moved);
    EXPECT_TRUE(s.IsEmpty());  // NOLINT: moved-from strings are empty
    s = std::move(moved);
    EXPECT_EQ(expected, Units(s));
    s.Clear();
    EXPECT_EQ(u"", Units(s));
    GString shortOne("short");
    GString shortMoved(std::move(shortOne));
    EXPECT_EQ("short", shortMoved);
    EXPECT_EQ("", shortOne);  // NOLINT
}

// Besides space and tab, U+00A0, U+3000, CR and LF count as white space for all three trims.
TEST(GString, TrimTable) {
    struct Case {
        const char16_t* text;
        const char16_t* both;
        const char16_t* left;
        const char16_t* right;
    } cases[] = {
        {u"  a b \t", u"a b", u"a b \t", u"  a b"},
        {u"   ", u"", u"", u""},
        {u"", u"", u"", u""},
        {u"\u00A0x\u3000\r\n", u"x", u"x\u3000\r\n", u"\u00A0x"},
        {u"\u200Bx", u"\u200Bx", u"\u200Bx", u"\u200Bx"},  // zero width space is not white space
    };
    for (const Case& c : cases) {
        GString both(c.text), left(c.text), right(c.text);
        both.Trim();
        left.TrimLeft();
        right.TrimRight();
        EXPECT_EQ(c.both, both);
        EXPECT_EQ(c.left, left);
        EXPECT_EQ(c.right, right);
    }
}

TEST(GString, FindAndSubstring) {
    // An empty pattern gives -1. The start index is where the search begins, so "cd" is found from
    // 2 but not from 3, "bc" in "abcbc" from 2 is found at 3, and a start past the end gives -1.
    EXPECT_EQ(-1, GString("abcd").Find(GString()));
    EXPECT_EQ(-1, GString("abcd").Find(GString("cd"), 3));
    EXPECT_EQ(2, GString("abcd").Find(GString("cd"), 2));
    EXPECT_EQ(3, GString("abcbc").Find(GString("bc"), 2));
    EXPECT_EQ(-1, GString("abc").Find(GString("abcd")));
    EXPECT_EQ(-1, GString("abc").Find(GString("a"), 100));
    // FindLast gives the start of the last match, or -1 when there is none.
    EXPECT_EQ(3, GString("abcbc").FindLast(GString("bc")));
    EXPECT_EQ(0, GString("abc").FindLast(GString("abc")));
    EXPECT_EQ(-1, GString("abc").FindLast(GString("x")));

    // Substring(start, count) gives "" whenever start + count runs past the end: (2, 3) on four
    // units would need units 2 to 4.
    EXPECT_EQ("", GString("abcd").Substring(2, 3));
    EXPECT_EQ("bcd", GString("abcd").Substring(1, 3));
    EXPECT_EQ("", GString("abcd").Substring(4, 0));
    EXPECT_EQ("", GString("abcd").Substring(1, UINT32_MAX));
}

// Empty pieces are dropped, so only separators give no pieces at all. An empty separator leaves
// the text whole as one piece.
TEST(GString, SplitTable) {
    struct Case {
        const char* text;
        const char* separator;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a;;b;", ";", {"a", "b"}},
        {"", ";", {}},
        {";;;", ";", {}},
        {"abc\\", "\\n", {"abc"}},         // a separator cut short by the end counts
        {"x\\ny", "\\n", {"x", "y"}},
        {"a\\b\\nc", "\\n", {"a\\b", "c"}},  // a half separator inside the text is text
        {"cmA;cmB(1,2)", ";", {"cmA", "cmB(1,2)"}},
        {"1,2", "", {"1,2"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.pieces, Pieces(GString(c.text).Split(GString(c.separator)))) << c.text;
}

// ReplaceAll returns -1 here and resumes searching after each inserted replacement. So "a" to "aa"
// in "banana" ends, and "aabb" gives "aab", whose new "ab" is not searched again. An empty pattern
// changes nothing.
TEST(GString, ReplaceAllTerminatesAndResumesAfterTheReplacement) {
    struct Case {
        const char* text;
        const char* pattern;
        const char* replacement;
        const char* result;
    } cases[] = {
        {"<f s=12>a</f><f s=12>b", "s=12", "s=14", "<f s=14>a</f><f s=14>b"},
        {"banana", "a", "aa", "baanaanaa"},
        {"aaa", "a", "", ""},
        {"aabb", "ab", "a", "aab"},
        {"abc", "", "x", "abc"},
        {"abc", "abc", "abc", "abc"},
    };
    for (const Case& c : cases) {
        GString s(c.text);
        EXPECT_EQ(-1, s.ReplaceAll(GString(c.pattern), GString(c.replacement)));
        EXPECT_EQ(c.result, s) << c.text;
    }
    GString s("xx");
    // The pattern is the string itself, so it must be taken before the text changes: "xx" becomes
    // "y".
    s.ReplaceAll(s, GString("y"));
    EXPECT_EQ("y", s);
}

TEST(GString, Utf8BothWays) {
    struct Case {
        std::u16string units;
        std::string utf8;
    } cases[] = {
        {u"A", "A"},
        {u"\u00E9", "\xC3\xA9"},
        {u"\u20AC", "\xE2\x82\xAC"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        {u"a\u07FF\u0800\uFFFF", "a\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
    };
    for (const Case& c : cases) {
        // Each case goes from code units to ToUtf8 and CStr and back through FromUtf8, which
        // returns the number of bytes read. ToUtf8 returns a new[] array that the caller frees.
        GString s(c.units.c_str());
        char* utf8 = s.ToUtf8();
        ASSERT_NE(nullptr, utf8);
        EXPECT_EQ(c.utf8, utf8);
        delete[] utf8;
        EXPECT_EQ(c.utf8, s.CStr());
        GString back;
        EXPECT_EQ(int(c.utf8.size()), back.FromUtf8(c.utf8.c_str()));
        EXPECT_EQ(c.units, Units(back));
    }
    // An empty string gives a null ToUtf8 result but an empty CStr.
    EXPECT_EQ(nullptr, GString().ToUtf8());
    EXPECT_STREQ("", GString().CStr());
}

// FromUtf8 replaces the old text, and in every case here it returns the full byte length, whatever
// it could decode.
TEST(GString, Utf8DecodingOfUnusualInput) {
    struct Case {
        const char* utf8;
        std::u16string units;
    } cases[] = {
        {"\xED\xA0\xBD\xED\xB8\x80", u"\U0001F600"},  // CESU-8: each surrogate on its own
        {"A\xE2\x82", u"A\uFFFD"},                    // cut short by the terminator
        {"A\xF0\x9F\x98", u"A\uFFFD"},
        {"\xC3", u"\uFFFD"},
        {"\xF4\x90\x80\x80", u"\uFFFD"},            // beyond U+10FFFF
        {"\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD"},  // no 5-byte forms: the fifth byte is cut short
        {"\xF0\x80\x80\x80", u"\uFFFD"},            // an overlong 4-byte form
        {"\xC1\xBF", u"\u007F"},                    // overlong 2-byte forms are read as they stand
    };
    for (const Case& c : cases) {
        GString s("old text");
        EXPECT_EQ(int(std::string(c.utf8).size()), s.FromUtf8(c.utf8));
        EXPECT_EQ(c.units, Units(s)) << c.utf8;
    }
    GString lone(u"x\xD800y");
    // 0xD800 takes the same three-byte form as any unit below 0x10000: ED A0 80.
    EXPECT_STREQ("x\xED\xA0\x80y", lone.CStr());  // written on its own, read back as it was
    GString back;
    back.FromUtf8(lone.CStr());
    EXPECT_EQ(lone, back);
}

TEST(GString, Utf8RoundTripSweep) {
    // Any code units (but NUL) survive the way out and back, unpaired
    // surrogates included; any bytes decode without reading past their end.
    uint32_t seed = 20261214;
    // A fixed seed makes every run see the same 2000 rounds, using the top 24 bits of each step.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 2000; ++round) {
        std::u16string units;
        const uint32_t length = next() % 12;
        for (uint32_t i = 0; i < length; ++i) {
            const uint32_t kind = next() % 4;
            // Kind 0 gives ASCII, kind 1 any high or low surrogate from 0xD800 to 0xDFFF, and the
            // other kinds any nonzero unit.
            uint32_t u = kind == 0 ? 1 + next() % 0x7F : kind == 1 ? 0xD800 + next() % 0x800 : 1 + next() % 0xFFFF;
            units += char16_t(u);
        }
        const GString s(units.c_str());
        GString back;
        back.FromUtf8(s.CStr());
        ASSERT_EQ(units, Units(back)) << round;

        // Random nonzero bytes, at most 7 of them, are then decoded. Each bad or good sequence
        // yields at most one unit per byte read.
        const uint32_t size = next() % 8;
        std::unique_ptr<char[]> bytes(new char[size + 1]);
        for (uint32_t i = 0; i < size; ++i) bytes[i] = char(1 + next() % 255);
        bytes[size] = 0;
        GString decoded;
        ASSERT_EQ(int(size), decoded.FromUtf8(bytes.get()));
        ASSERT_LE(decoded.Length(), size);
    }
}

TEST(GString, NarrowCopyFollowsEveryChange) {
    using Change = void (*)(GString&);
    const Change changes[] = {
        [](GString& s) { s.Append(GString("+")); },
        [](GString& s) { s.AppendChar(u'+'); },
        [](GString& s) { s.AppendWide(u"+"); },
        [](GString& s) { s.AppendNarrow("+"); },
        [](GString& s) { s.AppendNarrowChar('+'); },
        [](GString& s) { s.Assign(GString("other")); },
        [](GString& s) { s.AssignWide(u"other"); },
        [](GString& s) { s.AssignNarrow("other"); },
        [](GString& s) { s.AssignChar(u'o'); },
        [](GString& s) { s.AssignNarrowChar('o'); },
        [](GString& s) { s.Insert(GString("+"), 1); },
        [](GString& s) { s.Erase(1, 1); },
        [](GString& s) { s.ReplaceAll(GString("b"), GString("B")); },
        [](GString& s) { s.Trim(); },
        [](GString& s) { s.TrimLeft(); },
        [](GString& s) { s.TrimRight(); },
        [](GString& s) { s.MakeLower(); },
        [](GString& s) { s.MakeUpper(); },
        [](GString& s) { s.Reverse(); },
        [](GString& s) { s.Clear(); },
        [](GString& s) { s.FromUtf8("other"); },
        [](GString& s) { s = GString("moved"); },
    };
    for (const Change& change : changes) {
        GString s(" abc ");
        GString expected(s);
        // CStr() is called first so the narrow copy already exists. After the change it must match
        // a fresh conversion of the expected units, so a copy left stale would show.
        s.CStr();
        change(s);
        change(expected);
        EXPECT_STREQ(GString(expected.CStrWide()).CStr(), s.CStr());
    }
    // The string's own texts as arguments.
    GString s("abc");
    // Each call gets a pointer into the string's own narrow or wide buffer, which the call may
    // replace. CStrWide() + 4 on "abcabc" is "bc".
    s.AppendNarrow(s.CStr());
    EXPECT_EQ("abcabc", s);
    s.AssignNarrow(s.CStr());
    EXPECT_EQ("abcabc", s);
    s.AssignWide(s.CStrWide() + 4);
    EXPECT_EQ("bc", s);
    s.FromUtf8(s.CStr());
    EXPECT_EQ("bc", s);
}

TEST(GString, NumbersFromText) {
    struct Case {
        const char* text;
        int radix;
        int32_t value;
    } cases[] = {
        {" 42", 10, 42},     {"-17x", 10, -17},           {"ff", 16, 255},       {"0x1F", 16, 31},
        {"0x1F", 0, 31},     {"010", 0, 8},               {"99999999999", 10, INT_MAX},
        {"-99999999999", 10, INT_MIN},                    {"12", 1, 0},          {"", 10, 0},
    };
    // ToInt skips leading spaces and stops at the first non-digit. It accepts 0x with radix 16 or
    // 0, reads a leading 0 as octal with radix 0, clamps to INT_MAX or INT_MIN, and gives 0 for
    // radix 1 or empty text.
    for (const Case& c : cases) EXPECT_EQ(c.value, GString(c.text).ToInt(c.radix)) << c.text;
    EXPECT_DOUBLE_EQ(2.5, GString(" 2.5e0").ToDouble());
    EXPECT_DOUBLE_EQ(0.0, GString("x").ToDouble());
}

TEST(GString, Concatenation) {
    const GString a("ab");
    // operator+ takes a GString, narrow text or wide text on either side, including a string added
    // to itself.
    EXPECT_EQ("abcd", a + GString("cd"));
    EXPECT_EQ("ab\xC3\xA9", a + "\xC3\xA9");
    EXPECT_EQ("xab", "x" + a);
    EXPECT_EQ("abw", a + u"w");
    EXPECT_EQ("wab", u"w" + a);
    EXPECT_EQ("abab", a + a);
    // Joining two ten-unit strings must keep all 20 units in order.
    GString longer = GString("0123456789") + GString("0123456789");
    EXPECT_EQ(20u, longer.Length());
    EXPECT_EQ("01234567890123456789", longer);
    // Temporaries on the left grow in place.
    EXPECT_EQ("xy\xC3\xA9zw0123456789", GString("x") + "y\xC3\xA9" + u"z" + GString("w") + GString("0123456789"));
}
