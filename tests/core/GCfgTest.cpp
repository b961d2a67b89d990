/*
 * Exercises GCfgNode, a tree of named value lists and named object lists. ParseBuffer reads text
 * in place, writing terminators into the caller's buffer; on failure it returns 0 and leaves a
 * code in the static LastError. Every node shares that code, so tests reset it with SetLastError
 * before checks that rely on it. Get, GetI, GetF and the array readers follow dotted paths through
 * objects. Load, SaveText and SaveToBuffer handle text, while SaveBinary and LoadBinary handle a
 * magic-prefixed binary form, scrambled by a nonzero key, or only its body when given a stream.
 */
#include "core/GCfg.h"
#include "core/GFiles.h"
#include "support/ScopedDataFolder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

// Parses a private copy of the text (the parser writes into it); answers
// the parse result, the tree in node.
int Parse(GCfgNode& node, const std::string& text) {
    std::string copy = text;
    return node.ParseBuffer(&copy[0], static_cast<uint32_t>(copy.size()));
}

// A GCString with no buffer reads as "", so a missing value and an empty one compare alike.
std::string Str(const GCString& s) { return s.CStr() ? s.CStr() : ""; }

}  // namespace

TEST(CfgText, ExampleFontDescription) {
    GCfgNode node;
    // Names and values may be separated by '=', by ':' or just by whitespace, as the Sizes list
    // and the first Font show, and '#' starts a comment.
    ASSERT_EQ(1, Parse(node,
                       "FontDir = DATA/FONTS # where the fonts live\n"
                       "Sizes [10, 12, 14]\n"
                       "Font { FontName: Arial FontIndex = 0 }\n"
                       "Font { FontName = 'Times New Roman' FontIndex = 1 }\n"));
    EXPECT_EQ(0, GCfgNode::LastError());
    EXPECT_EQ("DATA/FONTS", Str(node.Get("FontDir", "")));
    GArray<GCString> sizes;
    node.GetArray("Sizes", sizes);
    ASSERT_EQ(3u, sizes.Count());
    EXPECT_EQ("14", Str(sizes[2]));
    const GCfgObjectList fonts = node.FindObject("Font");
    ASSERT_NE(node.ObjectsEnd(), fonts);
    // The two Font blocks make one object list of two nodes.
    ASSERT_EQ(2u, fonts.Count());
    EXPECT_EQ("Times New Roman", Str(fonts.Node(1).Get("FontName", "")));
    EXPECT_EQ("Arial", Str(node.Get("Font.FontName", "")));  // the first node
    EXPECT_EQ(0, node.GetI("Font.FontIndex", -1));
}

TEST(CfgText, NothingButBlanksAndComments) {
    // Every one of these texts parses as success and stores nothing. The cases include empty
    // objects and lists, empty quoted values, a name with no value at the end, and an unclosed
    // block comment.
    for (const char* text : {" \t\r\n;,", "# only a comment", "// line\n/* block */", "/* a /* b */ c */",
                             "/* unclosed", "obj { }", "obj { # nothing\n }", "x = [ ]", "x \"\"", "x = ''",
                             "x = '\"\"abc'", "trailing", "obj = {\n}"}) {
        GCfgNode node;
        EXPECT_EQ(1, Parse(node, text)) << text;
        EXPECT_EQ(0, GCfgNode::LastError()) << text;
        EXPECT_TRUE(node.Params().empty()) << text;
        EXPECT_TRUE(node.Objects().empty()) << text;
    }
}

TEST(CfgText, SyntaxErrorTable) {
    struct Case {
        const char* text;
        int error;
    } cases[] = {
        {"a=1=2", kCfgNoName},          // the value's terminator replaces the second '='
        {"a = 1 = 2", kCfgWrongFormat},
        {"a = 1 {", kCfgWrongFormat},
        {"a = 1 [", kCfgWrongFormat},
        {"a = 'open", kCfgStringNotClosedSingle},
        {"a = \"open", kCfgStringNotClosedDouble},
        {"a = }", kCfgNoName},
        {"= 1", kCfgNoName},
        {"obj { a = 1", kCfgObjectNotClosed},
        {"obj { a = \"}\" }", kCfgStringNotClosedDouble},  // the quoted '}' ends the body
        {"obj { list [ 1 2 }", kCfgArrayNotClosed},
        {"list [ 1 2 'x }", kCfgArrayNotClosed},
        {"obj { inner { a = 'b } }", kCfgStringNotClosedSingle},
    };
    for (const Case& c : cases) {
        GCfgNode node;
        // Each failure returns 0 and leaves its code in LastError.
        EXPECT_EQ(0, Parse(node, c.text)) << c.text;
        EXPECT_EQ(c.error, GCfgNode::LastError()) << c.text;
    }
}

TEST(CfgText, EntriesBeforeAnErrorStay) {
    GCfgNode node;
    // The error comes at c = ], after a and obj.b are stored. d, after the error, is never read.
    EXPECT_EQ(0, Parse(node, "a = 1 obj { b = 2 c = ] } d = 4"));
    EXPECT_EQ(kCfgNoName, GCfgNode::LastError());
    EXPECT_EQ(1, node.HasParam("a"));
    EXPECT_EQ("2", Str(node.Get("obj.b", "")));  // the node stays with what it received
    EXPECT_EQ(0, node.HasParam("d"));
}

TEST(CfgText, ListEndsAtTheEndOfTheText) {
    GCfgNode node;
    // A list cut off by the end of the text is accepted with what it holds. This differs from an
    // unclosed list inside an object, or one with an open quote, which both fail.
    EXPECT_EQ(1, Parse(node, "list [ 1 2"));
    GArray<int32_t> values;
    // GetIArray returns an error code, 0 on success, rather than the 1 that ParseBuffer uses.
    EXPECT_EQ(0, node.GetIArray("list", values));
    ASSERT_EQ(2u, values.Count());
    EXPECT_EQ(2, values[1]);
}

TEST(CfgText, RepeatedNamesAccumulate) {
    GCfgNode node;
    // Get returns the first value of a repeated name and GetArray returns all of them. "obj { }"
    // and "obj = { }" both add to the same object list.
    ASSERT_EQ(1, Parse(node, "a = 1\nobj { v = 1 }\n a : 2 obj = { v = 2 }"));
    EXPECT_EQ("1", Str(node.Get("a", "")));
    GArray<GCString> a;
    node.GetArray("a", a);
    ASSERT_EQ(2u, a.Count());
    EXPECT_EQ("2", Str(a[1]));
    EXPECT_EQ(2u, node.FindObject("obj").Count());
    EXPECT_EQ(1, node.GetI("obj.v", 0));
}

TEST(CfgText, TokensAndQuotes) {
    GCfgNode node;
    // Unquoted tokens run to the next blank, so slashes, dots, a minus sign and an apostrophe all
    // stay part of a name or value. A double-quoted value may span lines.
    ASSERT_EQ(1, Parse(node,
                       "path = ../DATA/a.bmp size=800x600 neg=-1.5 it's=fine\n"
                       "a = b// c = d\n"
                       "\"quoted name\" = 'holds \"both\" ; # and // markers'\n"
                       "national = \xC0\xE1\xE2\n"
                       "multi = \"line one\nline two\""));
    EXPECT_EQ("../DATA/a.bmp", Str(node.Get("path", "")));
    EXPECT_EQ("800x600", Str(node.Get("size", "")));
    EXPECT_EQ("-1.5", Str(node.Get("neg", "")));
    EXPECT_EQ("fine", Str(node.Get("it's", "")));
    EXPECT_EQ("b//", Str(node.Get("a", "")));  // the comment marker belongs to the token
    EXPECT_EQ("d", Str(node.Get("c", "")));    // and c begins the next entry
    EXPECT_EQ("holds \"both\" ; # and // markers", Str(node.Get("quoted name", "")));
    EXPECT_EQ("\xC0\xE1\xE2", Str(node.Get("national", "")));
    EXPECT_EQ("line one\nline two", Str(node.Get("multi", "")));
}

TEST(CfgText, ParserTerminatesInPlaceAndRefusesNoText) {
    std::string text = "name = value rest";
    GCfgNode node;
    GCfgNode::SetLastError(kCfgWrongFormat);
    EXPECT_EQ(0, node.ParseBuffer(nullptr, 4));
    EXPECT_EQ(0, node.ParseBuffer(&text[0], 0));
    EXPECT_EQ(kCfgWrongFormat, GCfgNode::LastError());  // left as it was
    // With a real buffer, the parser writes a NUL after "name" at index 4 and after "value", which
    // starts at index 7, so both read as separate C strings.
    EXPECT_EQ(1, node.ParseBuffer(&text[0], static_cast<uint32_t>(text.size())));
    EXPECT_STREQ("name", text.c_str());
    EXPECT_STREQ("value", text.c_str() + 7);
}

TEST(CfgText, DeepNestingIsRefused) {
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "a{";
    deep += "x=1";
    for (int i = 0; i < 5000; ++i) deep += "}";
    GCfgNode node;
    // 5000 nested objects are refused with kCfgWrongFormat, and the parse reports failure.
    EXPECT_EQ(0, Parse(node, deep));
    EXPECT_EQ(kCfgWrongFormat, GCfgNode::LastError());
}

TEST(CfgReaders, IntegersAndReals) {
    GCfgNode node;
    ASSERT_EQ(1, Parse(node,
                       "hex = 0x1F HEX = 0X1F neg = -12 o = oops word = x half = .5 big = 1e3\n"
                       "list = [0x10 0x20] mixed = [1 x 3] reals = [.5, -2, abc]"));
    struct IntCase {
        const char* path;
        int32_t value;
        int error;
    } ints[] = {
        {"hex", 31, 0}, {"HEX", 0, 0}, {"neg", -12, 0}, {"o", 0, 0},
        {"word", 77, kCfgConversion}, {"missing", 77, kCfgConversion}, {"obj.missing", 77, kCfgConversion},
    };
    // Only a lowercase 0x prefix reads as hex: HEX gives 0, as does "oops", both without an error.
    // "x" and missing names return the default 77 and set kCfgConversion.
    for (const IntCase& c : ints) {
        EXPECT_EQ(c.value, node.GetI(c.path, 77)) << c.path;
        EXPECT_EQ(c.error, GCfgNode::LastError()) << c.path;
    }
    // GetF takes a leading point and an exponent: .5 and 1e3 read as 0.5 and 1000.
    EXPECT_EQ(0.5f, node.GetF("half", 9.0f));
    EXPECT_EQ(0, GCfgNode::LastError());
    EXPECT_EQ(1000.0f, node.GetF("big", 9.0f));
    EXPECT_EQ(9.0f, node.GetF("word", 9.0f));
    EXPECT_EQ(kCfgConversion, GCfgNode::LastError());

    GArray<int32_t> ints2;
    GCfgNode::SetLastError(0);
    EXPECT_EQ(0, node.GetIArray("list", ints2));
    ASSERT_EQ(2u, ints2.Count());
    EXPECT_EQ(16, ints2[0]);
    EXPECT_EQ(32, ints2[1]);
    EXPECT_EQ(kCfgConversion, node.GetIArray("mixed", ints2));
    EXPECT_EQ(3u, ints2.Count());  // the bad value is still converted and added
    GArray<float> reals;
    GCfgNode::SetLastError(0);
    EXPECT_EQ(kCfgConversion, node.GetFArray("reals", reals));
    ASSERT_EQ(3u, reals.Count());
    EXPECT_EQ(-2.0f, reals[1]);
    // A name that does not exist gives kCfgWrongNameInGet rather than the conversion code.
    EXPECT_EQ(kCfgWrongNameInGet, node.GetIArray("nothing", ints2));
}

TEST(CfgReaders, PathsAndLookups) {
    GCfgNode node;
    ASSERT_EQ(1, Parse(node, "top = 1 obj { inner { deep = yes } name.with.dots = 2 }"));
    // Each dot steps into an object, so obj.inner.deep finds the parameter deep two levels down.
    EXPECT_EQ("yes", Str(node.Get("obj.inner.deep", "no")));
    GCfgNode::SetLastError(0);
    EXPECT_EQ("no", Str(node.Get("obj.inner.none", "no")));
    EXPECT_EQ(kCfgWrongNameInGet, GCfgNode::LastError());
    EXPECT_EQ(0, node.HasParam("obj.name.with.dots"));  // a dotted name cannot be reached
    EXPECT_EQ(1, node.HasObject("obj.inner"));
    EXPECT_EQ(0, node.HasObject("obj.deep"));
    // HasObject answers 0 for top because top names a parameter, not an object.
    EXPECT_EQ(0, node.HasObject("top"));
    EXPECT_EQ(node.ObjectsEnd(), node.FindObject("missing.inner"));
    EXPECT_NE(node.ParamsEnd(), node.FindParam("obj.inner.deep"));
    EXPECT_EQ("deep", node.FindParam("obj.inner.deep").Name());

    GArray<GCString> out;
    out.PushBack(GCString("kept"));
    node.GetArray("missing.x", out);  // the walk stops early: output untouched
    EXPECT_EQ(1u, out.Count());
    node.GetArray("obj.x", out);  // the walk reaches the last component: cleared
    EXPECT_EQ(0u, out.Count());
}

TEST(CfgReaders, ErrorTexts) {
    // Codes map to fixed messages, and code 14 gets an empty text.
    EXPECT_STREQ("No errors", GCfgNode::ErrorText(0));
    EXPECT_STREQ("Conversion error in GetI or GetF", GCfgNode::ErrorText(10));
    EXPECT_STREQ("Not close \" for string \"..\"", GCfgNode::ErrorText(12));
    EXPECT_STREQ("Not close ' for string '..'", GCfgNode::ErrorText(13));
    EXPECT_STREQ("", GCfgNode::ErrorText(14));
}

namespace {

// A tree with parameters, nested objects and values that need quoting.
GCfgNode SampleTree() {
    GCfgNode node;
    // The sample mixes a two-value list, a quoted value with blanks, a dotted name, two obj blocks
    // with one nested object, a value holding //, and a quoted name with high bytes. Every writer
    // therefore has quoting to do.
    Parse(node,
          "a = [1, 2] name = 'Times New Roman' empty.not = x\n"
          "obj { v = 1 deep { w = \"//not a comment\" } } obj { v = 2 }\n"
          "'key with blank' = \xE9t\xE9");
    return node;
}

// An open_memstream buffer is complete only after fclose and must be released with free. Callers
// close the stream first, and this copies the text out before freeing it.
std::string MemoryStreamText(char* buffer, size_t size) {
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

}  // namespace

TEST(CfgFile, LoadTextFile) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    const std::string text = "Font { FontName = Arial }\n";
    ASSERT_EQ(1, WriteWholeFile("fonts.cfg", text.data(), text.size()));
    ASSERT_EQ(1, WriteWholeFile("bad.cfg", "a = 1 = 2", 9));
    ASSERT_EQ(1, WriteWholeFile("empty.cfg", "", 0));
    struct Case {
        const char* name;
        int result, error;
    } cases[] = {
        {"fonts.cfg", 1, 0}, {"FONTS.CFG", 1, 0}, {"bad.cfg", 0, kCfgWrongFormat},
        {"empty.cfg", 0, kCfgEmptyFile}, {"missing.cfg", 0, kCfgCannotOpen},
    };
    // Loading FONTS.CFG must find fonts.cfg. An empty file and a missing one get different codes.
    for (const Case& c : cases) {
        GCfgNode node;
        EXPECT_EQ(c.result, node.Load(c.name)) << c.name;
        EXPECT_EQ(c.error, GCfgNode::LastError()) << c.name;
    }
    GCfgNode node;
    node.Load("fonts.cfg");
    EXPECT_EQ("Arial", Str(node.Get("Font.FontName", "")));
}

TEST(CfgFile, BinaryRoundTrip) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    const GCfgNode tree = SampleTree();
    ASSERT_EQ(2u, tree.CountObjectLists());
    // Key 0 leaves the text readable in the file and every other key hides it. A different key
    // reads back a different tree, and the CFG magic is written for every key.
    for (int key : {0, 1, 0xC9, 0x12345}) {
        ASSERT_EQ(1, tree.SaveBinary("tree.bin", key)) << key;
        GCfgNode back;
        ASSERT_EQ(1, back.LoadBinary("tree.bin", key)) << key;
        EXPECT_EQ(tree, back) << key;  // nested strings included
        size_t size = 0;
        std::unique_ptr<char[]> bytes(ReadWholeFile("tree.bin", &size));
        ASSERT_NE(nullptr, bytes);
        EXPECT_EQ(0, std::memcmp(bytes.get(), "CFG", 3));
        const bool plain = std::string(bytes.get(), size).find("//not a comment") != std::string::npos;
        EXPECT_EQ(key == 0, plain) << key;
        if (key != 0) {
            GCfgNode wrongKey;
            wrongKey.LoadBinary("tree.bin", key + 1);
            EXPECT_NE(tree, wrongKey);
        }
    }
}

TEST(CfgFile, BinaryLayout) {
    GCfgNode node;
    node.AddValue("k", "vw");
    node.GetOrCreateObject("o");
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    // Given a stream and no name, SaveBinary writes only the body, so the expected bytes start
    // without the magic.
    ASSERT_EQ(1, node.SaveBinary(nullptr, 0, stream));
    std::fclose(stream);
    const std::string bytes = MemoryStreamText(buffer, size);
    const char layout[] = "\1\0\0\0\1\0\0\0k\1\0\0\0\2\0\0\0vw"  // one parameter k = vw
                          "\1\0\0\0\1\0\0\0o\1\0\0\0\0\0\0\0\0\0\0\0";  // one object o, empty
    // sizeof layout - 1 drops only the literal's closing NUL. The (pointer, length) constructor
    // keeps the embedded zero bytes.
    const std::string expected(layout, sizeof layout - 1);
    EXPECT_EQ(expected, bytes);
    // The same bytes read back from a stream, without the magic.
    FILE* in = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    GCfgNode back;
    EXPECT_EQ(1, back.LoadBinary(nullptr, 0, in));
    std::fclose(in);
    EXPECT_EQ(node, back);
}

TEST(CfgFile, BinaryRefusals) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    const GCfgNode tree = SampleTree();
    ASSERT_EQ(1, tree.SaveBinary("tree.bin", 0));
    size_t size = 0;
    std::unique_ptr<char[]> bytes(ReadWholeFile("tree.bin", &size));
    const std::string good(bytes.get(), size);

    std::string badMagic = good;
    // Changing the third byte breaks the magic, so the load fails.
    badMagic[2] = 'X';
    ASSERT_EQ(1, WriteWholeFile("magic.bin", badMagic.data(), badMagic.size()));
    GCfgNode node;
    EXPECT_EQ(0, node.LoadBinary("magic.bin", 0));
    EXPECT_EQ(0, node.LoadBinary("missing.bin", 0));

    // Every truncation fails, from a file or from a stream.
    for (size_t cut : {size_t(0), size_t(2), size_t(3), size_t(10), good.size() - 1}) {
        ASSERT_EQ(1, WriteWholeFile("cut.bin", good.data(), cut));
        GCfgNode partial;
        EXPECT_EQ(0, partial.LoadBinary("cut.bin", 0)) << cut;
    }
    for (size_t cut = 4; cut < good.size(); ++cut) {
        // Stream input starts after the 3 magic bytes, so byte 3 of the file is byte 0 here.
        std::string part = good.substr(3, cut - 3);
        FILE* in = fmemopen(&part[0], part.size(), "rb");
        GCfgNode partial;
        EXPECT_EQ(0, partial.LoadBinary(nullptr, 0, in)) << cut;
        std::fclose(in);
    }
    // A length far beyond the file is refused before anything is allocated.
    const std::string huge = std::string("CFG\1\0\0\0", 7) + std::string("\xFF\xFF\xFF\x7F", 4) + "abc";
    ASSERT_EQ(1, WriteWholeFile("huge.bin", huge.data(), huge.size()));
    EXPECT_EQ(0, node.LoadBinary("huge.bin", 0));
}

TEST(CfgFile, LoadBinaryKeepsPresentNames) {
    GCfgNode file;
    file.AddValue("a", "from file");
    file.AddValue("b", "new");
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    file.SaveBinary(nullptr, 7, out);
    std::fclose(out);
    const std::string bytes = MemoryStreamText(buffer, size);
    GCfgNode node;
    node.AddValue("a", "mine");
    FILE* in = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    // Loading into a node that already has a keeps that value; from the stream, only the new name
    // b is added.
    EXPECT_EQ(1, node.LoadBinary(nullptr, 7, in));
    std::fclose(in);
    EXPECT_EQ("mine", Str(node.Get("a", "")));
    EXPECT_EQ("new", Str(node.Get("b", "")));
}

TEST(CfgFile, SaveTextGolden) {
    GCfgNode node;
    node.AddValue("a", "1");
    node.AddValue("a", "2");
    node.GetOrCreateObject("b").AddValue("c", "d");
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    // SaveText returns 0 on success, where the other writers return 1. The repeated name comes out
    // as one list, and the nested value is indented by the 4 passed.
    EXPECT_EQ(0, node.SaveText(nullptr, 4, 0, out));
    std::fclose(out);
    EXPECT_EQ("a = [1, 2]\nb = {\n    c = d\n}\n", MemoryStreamText(buffer, size));

    char* text = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(1, node.SaveToBuffer(text, length));
    // SaveToBuffer writes no indentation and no blanks around '=' for values, though the object
    // line keeps "b = {".
    EXPECT_EQ("a=[1, 2]\nb = {\nc=d\n}\n", std::string(text, length));
    delete[] text;
    // An empty node writes nothing: 0 is returned and text stays null.
    EXPECT_EQ(0, GCfgNode().SaveToBuffer(text, length));
    EXPECT_EQ(nullptr, text);
}

TEST(CfgFile, TextWrittenReadsBack) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    GCfgNode tree = SampleTree();
    tree.AddValue("quotes", "say \"hi\"");
    // The added value holds double quotes, and it must still be written in a form the parser reads
    // back as the same tree.
    ASSERT_EQ(0, tree.SaveText("tree.cfg", 2, 0));
    GCfgNode back;
    ASSERT_EQ(1, back.Load("tree.cfg"));
    EXPECT_EQ(tree, back);
    // An empty value is written as two double quotes and not read back.
    GCfgNode withEmpty;
    withEmpty.GetOrCreateParam("e");
    char* text = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(1, withEmpty.SaveToBuffer(text, length));
    EXPECT_EQ("e=\"\"\n", std::string(text, length));
    delete[] text;
    EXPECT_TRUE(GCfgNode::IsPlainName("800x600"));
    EXPECT_FALSE(GCfgNode::IsPlainName("a b"));
    EXPECT_FALSE(GCfgNode::IsPlainName("//x"));
    EXPECT_FALSE(GCfgNode::IsPlainName("'quoted"));
}

TEST(CfgTree, Utilities) {
    GCfgNode node = SampleTree();
    EXPECT_EQ(7u, node.CountParams());  // a, name, empty.not, 'key with blank', obj.v twice, deep.w
    // GetOrCreateObject finds the existing obj and deep nodes instead of making new ones, so w
    // ends with two values.
    node.GetOrCreateObject("obj").GetOrCreateObject("deep").AddValue("w", "abc");
    node.SortValues();
    const GCfgNode::ValueList* w =
        node.FindObjectList("obj")->front().FindObjectList("deep")->front().FindParamList("w");
    ASSERT_NE(nullptr, w);
    ASSERT_EQ(2u, w->size());
    EXPECT_EQ("//not a comment", (*w)[0]);
    EXPECT_EQ("abc", (*w)[1]);
    const uint32_t before = node.TextSize();
    node.AddObject("copy", node);
    // A full copy doubles TextSize, and its name "copy" adds 4 more.
    EXPECT_EQ(before * 2 + 4, node.TextSize());
    EXPECT_GT(node.MemorySize(), node.TextSize());
    node.ShrinkLists();
    node.RemoveObject("copy");
    node.RemoveParam("a");
    EXPECT_EQ(nullptr, node.FindParamList("a"));
    EXPECT_EQ(before - 3, node.TextSize());  // "a", "1", "2" gone
    // GetOrCreateParam returns a reference into the tree, so assigning through it changes what Get
    // reads.
    std::string& fresh = node.GetOrCreateParam("fresh");
    EXPECT_EQ("", fresh);
    fresh = "set";
    EXPECT_EQ("set", Str(node.Get("fresh", "")));
    node.Clear();
    EXPECT_EQ(0u, node.CountParams());
    EXPECT_EQ(0u, node.CountObjectLists());
}

TEST(CfgTree, ScrambleWithTheNodeGenerator) {
    GCfgNode a, b;
    a.Random().SetSeed(99);
    b.Random().SetSeed(99);
    char text[] = "hello";
    uint8_t bytes[5] = {'h', 'e', 'l', 'l', 'o'};
    a.ScrambleText(text);
    b.ScrambleBytes(bytes, 5);
    // Two nodes seeded alike produce the same scramble, whether it runs over a NUL-terminated text
    // or over a byte count.
    EXPECT_EQ(0, std::memcmp(text, bytes, 5));
    a.Random().SetSeed(99);
    a.ScrambleText(text);  // XOR again restores; stops at the NUL
    EXPECT_STREQ("hello", text);
}
