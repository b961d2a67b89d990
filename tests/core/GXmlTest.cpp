#include "core/GXml.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <tinyxml.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/GFiles.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "support/FileText.h"
#include "support/ScopedDataFolder.h"

namespace {
std::string FileBytes(const char* name) { return FileText(name); }

std::string Printed(const GXmlDocument& doc) {
    GArray<uint8_t> bytes;
    EXPECT_TRUE(doc.SaveToMemory(bytes, 0));
    return bytes.Count() ? std::string(reinterpret_cast<const char*>(bytes.At(0)), bytes.Count()) : std::string();
}

GString Utf16(const char16_t* text) { return GString(text); }

// A document parsed from text, with its root element taken.
struct Parsed {
    explicit Parsed(const char* text) {
        EXPECT_TRUE(doc.LoadFromText(GString(text)));
        root = doc.GetFirstChild();
    }
    GXmlDocument doc;
    GXmlNode* root = nullptr;
};

TEST(Xml, KeyedSaveWritesThePrintedTextScrambledAndLoadsBack) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    GXmlDocument doc;
    ASSERT_TRUE(doc.LoadFromText("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Dictionary />"));
    GXmlNode* root = doc.GetFirstChild("Dictionary");
    ASSERT_NE(root, nullptr);
    GXmlNode* row = doc.AddChild("Row");  // the document wrapper answers for its root
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->SetAttrString("Key", "Caf\xC3\xA9"));
    EXPECT_TRUE(row->SetAttrString("Value", Utf16(u"\u65E5\u672C <&>")));

    const std::string printed =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
        "<Dictionary>\n"
        "    <Row Key=\"Caf\xC3\xA9\" Value=\"\xE6\x97\xA5\xE6\x9C\xAC &lt;&amp;&gt;\" />\n"
        "</Dictionary>\n";
    EXPECT_EQ(Printed(doc), printed);

    const int key = ScramblerKeys::kDictionary;
    ASSERT_TRUE(doc.Save("dict.xml", key));
    std::string bytes = FileBytes("dict.xml");
    ASSERT_EQ(bytes.size(), printed.size());
    EXPECT_NE(bytes, printed);
    DescrambleData(&bytes[0], nullptr, uint32_t(bytes.size()), key);
    EXPECT_EQ(bytes, printed);

    GXmlDocument again;
    ASSERT_TRUE(again.Load("dict.xml", key + 256));  // only the low 8 bits count
    GXmlNode* loaded = again.GetFirstChild("Dictionary")->GetFirstChild("Row");
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->GetAttrString("Key", "") == Utf16(u"Caf\u00E9"));
    EXPECT_TRUE(loaded->GetAttrString("Value", "") == Utf16(u"\u65E5\u672C <&>"));

    // The scrambled file read as plain text is no XML at all.
    EXPECT_FALSE(again.Load("dict.xml", 0));
    EXPECT_FALSE(again.HasDocument());

    // Keys with low bits 0 save plain; the file is replaced whole.
    ASSERT_TRUE(doc.Save("dict.xml", 256));
    EXPECT_EQ(FileBytes("dict.xml"), printed);
}

TEST(Xml, LoadFailsWithoutAFileAndANameAndKeepsNoDocument) {
    ScopedDataFolder folder;
    GXmlDocument doc;
    ASSERT_TRUE(doc.LoadFromText("<a x='1'/>"));
    EXPECT_FALSE(doc.Load("missing.xml", 0));
    EXPECT_FALSE(doc.HasDocument());
    EXPECT_EQ(doc.GetFirstChild(), nullptr);
    EXPECT_FALSE(doc.Save("out.xml", 0));
    EXPECT_FALSE(doc.Load(nullptr, 0));

    // A document that holds a parse error is kept but does not save as good.
    EXPECT_FALSE(doc.LoadFromText("<a><b></a>"));
    EXPECT_TRUE(doc.HasDocument());
    EXPECT_FALSE(doc.Save("out.xml", 0));
}

TEST(Xml, NamedWalkStopsAtAnotherNameAndPassesOverOtherNodes) {
    Parsed p("<Root><Row n='1'/><Col n='2'/><Row n='3'/></Root>");
    GXmlNode* first = p.root->GetFirstChild("Row");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetAttrInt("n", 0), 1);
    EXPECT_EQ(p.root->GetNextChild(first, "Row"), nullptr);

    std::string walk;
    for (GXmlNode* n = p.root->GetFirstChild(); n; n = p.root->GetNextChild(n)) walk += n->GetName().CStr();
    EXPECT_EQ(walk, "RowColRow");
    EXPECT_EQ(p.root->GetFirstChild("Col")->GetAttrInt("n", 0), 2);  // the first child by name looks further

    Parsed q("<Root><Row n='1'/><!-- note -->text<Row n='2'/></Root>");
    GXmlNode* second = q.root->GetNextChild(q.root->GetFirstChild("Row"), "Row");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetAttrInt("n", 0), 2);
    EXPECT_EQ(q.root->GetNextChild(second, "Row"), nullptr);  // the last child
    EXPECT_EQ(q.root->GetNextChild(q.root), nullptr);
}

TEST(Xml, WrappersAreCachedPerNode) {
    Parsed p("<Root a='1' b='2'><Item/><Item/></Root>");
    GXmlNode* item = p.root->GetFirstChild("Item");
    EXPECT_EQ(p.root->GetFirstChild("Item"), item);
    EXPECT_EQ(p.root->GetNextChild(item), p.root->GetNextChild(item));
    EXPECT_EQ(p.doc.GetFirstChild("Root"), p.root);

    GXmlNode* a = p.root->GetFirstAttribute();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(p.root->GetFirstAttribute(), a);
    GXmlNode* b = p.root->GetNextAttribute(a);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->GetName() == "b");
    EXPECT_EQ(b->GetInt(0), 2);
    EXPECT_EQ(p.root->GetNextAttribute(b), nullptr);
    EXPECT_EQ(p.root->GetNextAttribute(item), nullptr);  // an element is no attribute
}

TEST(Xml, LongSiblingListsKeepOneWrapperPerElement) {
    std::string text = "<Root>";
    for (int i = 0; i < 100; ++i) text += "<Row n='" + std::to_string(i) + "'/>";
    Parsed p((text + "</Root>").c_str());
    std::vector<GXmlNode*> rows;
    for (GXmlNode* r = p.root->GetFirstChild("Row"); r; r = p.root->GetNextChild(r, "Row")) rows.push_back(r);
    ASSERT_EQ(rows.size(), 100u);
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        EXPECT_EQ(p.root->GetNextChild(rows[i], "Row"), rows[i + 1]);
        EXPECT_EQ(rows[i]->GetAttrInt("n", -1), int(i));
    }

    // Removed elements leave wrappers that stand for nothing; elements made
    // afterwards, wherever they lie in memory, get wrappers of their own.
    for (int i = 10; i < 20; ++i) EXPECT_TRUE(static_cast<GXmlDocument*>(rows[size_t(i)])->RemoveFromParent());
    for (int i = 0; i < 10; ++i) static_cast<GXmlDocument*>(p.root)->AddChild("Row")->SetAttrInt("n", 100 + i);
    int count = 0, last = -1;
    for (GXmlNode* r = p.root->GetFirstChild("Row"); r; r = p.root->GetNextChild(r, "Row"), ++count) {
        EXPECT_TRUE(r->GetName() == "Row");
        last = r->GetAttrInt("n", -1);
    }
    EXPECT_EQ(count, 100);
    EXPECT_EQ(last, 109);
}

TEST(Xml, AnUnknownRootClearsTheDocumentWrappersElement) {
    Parsed p("<Root size='7'><Child/></Root>");
    EXPECT_EQ(p.doc.GetAttrInt("size", 0), 7);  // the document answers for its root
    EXPECT_EQ(p.doc.GetFirstChild("Other"), nullptr);
    EXPECT_EQ(p.doc.GetAttrInt("size", -1), -1);
    EXPECT_TRUE(p.doc.GetName() == "");
    EXPECT_EQ(p.doc.AddChild("Late")->GetName(), GString("Late"));  // now a second top-level element
}

TEST(Xml, AttributeIntegersReadLeadingZeroAndXAsHex) {
    Parsed p("<a v0='010' v1='0x1F' v2='0FF' v3='x1F' v4='-5' v5='12px' v6='' v7=' 7' v8='-0x10'/>");
    const struct {
        const char* name;
        int32_t expected;
    } cases[] = {{"v0", 16}, {"v1", 31}, {"v2", 255}, {"v3", 0},  {"v4", -5},
                 {"v5", 12}, {"v6", 99}, {"v7", 0},   {"nope", 99}, {"v8", 0}};  // "-0x10" reads as decimal
    for (const auto& c : cases) EXPECT_EQ(p.root->GetAttrInt(c.name, 99), c.expected) << c.name;
    EXPECT_EQ(p.root->GetAttrInt(nullptr, 99), 99);
}

TEST(Xml, FloatsStringsAndTheirDefaults) {
    Parsed p("<a f='2.5e1x' e='' s='' t='x'>  some   text  <b/></a>");
    EXPECT_FLOAT_EQ(p.root->GetAttrFloat("f", 9), 25.0f);
    EXPECT_FLOAT_EQ(p.root->GetAttrFloat("e", 9), 0.0f);
    EXPECT_FLOAT_EQ(p.root->GetAttrFloat("none", 9), 9.0f);
    EXPECT_TRUE(p.root->GetAttrString("s", "def") == "def");
    EXPECT_TRUE(p.root->GetAttrString("t", "def") == "x");
    EXPECT_TRUE(p.root->GetString("def") == "some text");  // white space condensed

    Parsed q("<a><b>inf</b><c>0x10</c><d> -3.5 </d></a>");
    EXPECT_FLOAT_EQ(q.root->GetFirstChild("b")->GetFloat(7), 0.0f);
    EXPECT_EQ(q.root->GetFirstChild("c")->GetInt(7), 0);
    EXPECT_FLOAT_EQ(q.root->GetFirstChild("d")->GetFloat(7), -3.5f);
    EXPECT_TRUE(q.root->GetString("def") == "def");  // the first child is an element
    EXPECT_EQ(q.root->GetInt(7), 7);
}

TEST(Xml, ListsSplitOnSeparatorRunsAndAppend) {
    Parsed p("<a ints=' 1, 2,,-3 ' floats='0.5 2' none=''>4\t5\n6</a>");
    GArray<int32_t> ints;
    ints.Add(100);
    EXPECT_TRUE(p.root->GetAttrIntList("ints", ints, " ,\t\n"));
    ASSERT_EQ(ints.Count(), 4u);
    EXPECT_EQ(ints[1], 1);
    EXPECT_EQ(ints[3], -3);
    EXPECT_FALSE(p.root->GetAttrIntList("none", ints, " "));
    EXPECT_FALSE(p.root->GetAttrIntList("missing", ints, " "));
    EXPECT_TRUE(p.root->GetIntList(ints, " ,\t\n"));
    EXPECT_EQ(ints.Count(), 7u);
    EXPECT_EQ(ints[6], 6);

    GArray<float> floats;
    EXPECT_TRUE(p.root->GetAttrFloatList("floats", floats, " "));
    ASSERT_EQ(floats.Count(), 2u);
    EXPECT_FLOAT_EQ(floats[0], 0.5f);

    GXmlNode* attribute = p.root->GetFirstAttribute();
    GArray<int32_t> fromAttribute;
    EXPECT_TRUE(attribute->GetIntList(fromAttribute, ", "));
    EXPECT_EQ(fromAttribute.Count(), 3u);
}

TEST(Xml, SettersJoinListsAndWriteText) {
    Parsed p("<a><b/></a>");
    GArray<int32_t> ints;
    EXPECT_TRUE(p.root->SetAttrIntList("empty", ints, ","));
    for (int v : {3, 7, 12}) ints.Add(v);
    EXPECT_TRUE(p.root->SetAttrIntList("ints", ints, ","));
    GArray<float> floats;
    floats.Add(0.5f);
    floats.Add(2.0f);
    EXPECT_TRUE(p.root->SetAttrFloatList("floats", floats, " "));
    EXPECT_TRUE(p.root->SetAttrInt("n", -4));
    EXPECT_TRUE(p.root->SetAttrFloat("f", 1.25f));
    EXPECT_TRUE(p.root->SetAttrInt("n", 5));  // replaced in place
    EXPECT_FALSE(p.root->SetAttrInt(nullptr, 5));

    GXmlNode* b = p.root->GetFirstChild("b");
    EXPECT_TRUE(b->SetInt(42));
    EXPECT_EQ(b->GetInt(0), 42);
    EXPECT_TRUE(b->SetString(Utf16(u"\u00E9t\u00E9")));
    EXPECT_TRUE(b->GetString("") == Utf16(u"\u00E9t\u00E9"));
    GXmlNode* c = static_cast<GXmlDocument*>(p.root)->AddChild("c");
    EXPECT_TRUE(c->SetFloatList(floats, ";"));

    EXPECT_EQ(Printed(p.doc),
              "<a empty=\"\" ints=\"3,7,12\" floats=\"0.500000 2.000000\" n=\"5\" f=\"1.250000\">\n"
              "    <b>\xC3\xA9t\xC3\xA9</b>\n"
              "    <c>0.500000;2.000000</c>\n"
              "</a>\n");

    // Joined lists have no length limit.
    GArray<int32_t> many;
    for (int i = 0; i < 500; ++i) many.Add(1000000 + i);
    EXPECT_TRUE(p.root->SetAttrIntList("many", many, ","));
    GArray<int32_t> back;
    EXPECT_TRUE(p.root->GetAttrIntList("many", back, ","));
    ASSERT_EQ(back.Count(), 500u);
    EXPECT_EQ(back[499], 1000499);

    GXmlDocument empty;
    EXPECT_FALSE(empty.SetInt(1));
    EXPECT_FALSE(empty.SetAttrString("a", "b"));
    EXPECT_EQ(empty.GetAttrInt("a", 3), 3);
    EXPECT_EQ(empty.AddChild("x"), nullptr);
}

TEST(Xml, TreeChangesAndParents) {
    Parsed p("<a><b/><d/></a>");
    GXmlDocument* root = static_cast<GXmlDocument*>(p.root);
    EXPECT_FALSE(root->RemoveFromParent());  // a document's root stays

    GXmlNode* b = p.root->GetFirstChild("b");
    GXmlNode* d = p.root->GetNextChild(b);
    EXPECT_NE(root->InsertChildAfter(b, "c"), nullptr);
    EXPECT_NE(root->InsertChildBefore(b, "first"), nullptr);
    EXPECT_EQ(root->InsertChildBefore(p.root, "x"), nullptr);  // not a child of its own
    EXPECT_TRUE(static_cast<GXmlDocument*>(d)->IsSame(p.root->GetNextChild(p.root->GetNextChild(b))));
    EXPECT_TRUE(static_cast<GXmlDocument*>(static_cast<GXmlDocument*>(b)->GetParent())->IsSame(p.root));
    EXPECT_EQ(static_cast<GXmlDocument*>(p.root)->GetParent(), nullptr);

    EXPECT_TRUE(static_cast<GXmlDocument*>(b)->RemoveFromParent());
    EXPECT_EQ(Printed(p.doc), "<a>\n    <first />\n    <c />\n    <d />\n</a>\n");
    EXPECT_TRUE(b->GetName() == "");
    EXPECT_EQ(p.root->GetFirstChild("b"), nullptr);
}

TEST(Xml, LoadingFromMemoryDescramblesACopy) {
    const std::string text = "<r v='1'/>";
    std::string scrambled = text;
    ScrambleData(&scrambled[0], nullptr, uint32_t(scrambled.size()), 0x42);
    const std::string kept = scrambled;
    GXmlDocument doc;
    ASSERT_TRUE(doc.LoadFromMemory(scrambled.data(), scrambled.size(), 0x42));
    EXPECT_EQ(scrambled, kept);
    EXPECT_EQ(doc.GetFirstChild("r")->GetAttrInt("v", 0), 1);
    EXPECT_FALSE(doc.LoadFromMemory("", 0, 0));
    EXPECT_FALSE(doc.LoadFromMemory(nullptr, 5, 0));
}

// A UTF-8 lead byte at the very end of the text once made the parser step
// over the terminating zero and read on. The text is placed with its padding
// right before a page that cannot be read, so such a read would fault.
TEST(Xml, ALeadByteAtTheEndStaysInsideThePadding) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    char* block = static_cast<char*>(mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(block, MAP_FAILED);
    ASSERT_EQ(mprotect(block + page, page, PROT_NONE), 0);
    for (const std::string text : {"<?xml version=\"1.0\"?><a>\xE0", "<?xml version=\"1.0\"?><a b=\"\xF0"}) {
        char* at = block + page - text.size() - GXmlDocument::kTextPadding;
        std::memcpy(at, text.data(), text.size());
        std::memset(at + text.size(), 0, GXmlDocument::kTextPadding);
        GXmlDocument doc;
        EXPECT_FALSE(doc.LoadFromPaddedText(at, text.size()));
    }
    munmap(block, 2 * page);
}

// Texts the parser reads differently from a plain scan for quotes and tags:
// each hides the markup after it from such a scan. The guard reads them as
// the parser does and refuses the deep nesting or the attribute storm that
// follows (a stack overflow or minutes of parsing otherwise).
TEST(Xml, TheLimitsHoldWhereverTheParserReadsMarkup) {
    const std::string decl = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
    const auto deep = [](const std::string& head, int depth) {
        std::string text = head;
        for (int i = 0; i < depth; ++i) text += "<a>";
        for (int i = 0; i < depth; ++i) text += "</a>";
        return text + "</r>";
    };
    const auto storm = [](const std::string& head, int count) {
        std::string text = head + "<s";
        for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=\"1\"";
        return text + "/></r>";
    };
    struct Case {
        const char* what;
        std::string head;
    };
    const Case cases[] = {
        // In UTF-8 a lead byte and the quote after it are one character: the
        // value ends at the third quote.
        {"lead byte in a value, declared UTF-8", decl + "<r b='\xC3''>"},
        {"lead byte in a value, no encoding named", "<?xml version='1.0'?><r b='\xC3''>"},
        {"lead byte in a value after a byte-order mark", "\xEF\xBB\xBF<r b='\xC3''>"},
        {"lead byte in a value, encoding given by a reference", "<?xml encoding='UTF&#45;8'?><r b='\xC3''>"},
        {"lead byte before a '<' in text", decl + "<r>\xC3<!--"},
        // A numeric reference runs to the next ';' whatever lies between.
        {"reference over a quote", "<r b='&#x'x1;'>"},
        {"reference over a comment's start", "<r>&#<!-- #1;"},
    };
    GXmlDocument doc;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& text : {deep(c.head, 100000), storm(c.head, 100000)}) {
            EXPECT_FALSE(GXmlDocument::WithinLimits(text.c_str()));
            EXPECT_FALSE(doc.LoadFromMemory(text.data(), text.size(), 0));
        }
        // Within the limits the same texts parse.
        const std::string within = deep(c.head, GXmlDocument::kMaxDepth - 1);
        EXPECT_TRUE(doc.LoadFromMemory(within.data(), within.size(), 0));
    }
    // Without UTF-8 the lead byte is a character of its own and the second
    // quote ends the value: the third opens an unclosed value, the parse
    // fails there and nothing after it is read.
    const std::string legacy = "<?xml encoding='latin-1'?><r b='\xC3''>";
    EXPECT_TRUE(GXmlDocument::WithinLimits(deep(legacy, 100000).c_str()));
    const std::string shallow = deep(legacy, 10);
    EXPECT_FALSE(doc.LoadFromMemory(shallow.data(), shallow.size(), 0));
}

// Texts of exactly n nodes as the parser builds them (root included), in
// four shapes.
std::string NodesText(int shape, int n) {
    std::string text;
    switch (shape) {
        case 0:  // empty elements
            text = "<r>";
            for (int i = 1; i < n; ++i) text += "<a/>";
            return text + "</r>";
        case 1:  // attributes, spread over elements within the limit for one
            text = "<r>";
            for (int left = n - 1; left > 0;) {
                const int element = std::min(left, GXmlDocument::kMaxAttributes + 1);
                text += "<e";
                for (int i = 1; i < element; ++i) text += " a" + std::to_string(i) + "=''";
                text += "/>";
                left -= element;
            }
            return text + "</r>";
        case 2:  // a declaration, comments and an unknown tag around the root
            text = "<?xml version='1.0'?>";
            for (int i = 3; i < n; ++i) text += "<!---->";
            return text + "<!x><r/>";
        default:  // texts and CDATA sections in turn
            text = "<r>";
            for (int i = 1; i < n; ++i) text += i % 2 ? "t" : "<![CDATA[c]]>";
            return text + "</r>";
    }
}

int ParsedNodes(const std::string& text) {
    TiXmlDocument document;
    document.Parse(text.c_str());
    EXPECT_FALSE(document.Error()) << document.ErrorDesc();
    int nodes = 0;
    std::vector<const TiXmlNode*> pending = {document.FirstChild()};
    while (!pending.empty()) {
        const TiXmlNode* node = pending.back();
        pending.pop_back();
        for (; node; node = node->NextSibling()) {
            ++nodes;
            if (const TiXmlElement* element = node->ToElement())
                for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) ++nodes;
            pending.push_back(node->FirstChild());
        }
    }
    return nodes;
}

// Every node the parser builds costs some hundred bytes whatever its text
// (7,000 elements of 1,024 attributes took a gigabyte): the whole text may
// hold the limit's number of nodes, however they are spread, and no more.
TEST(Xml, TheWholeTextKeepsWithinTheNodeAndDepthLimits) {
    constexpr int kLimit = GXmlDocument::kMaxNodes;
    for (int shape = 0; shape < 4; ++shape) {
        SCOPED_TRACE(shape);
        ASSERT_EQ(ParsedNodes(NodesText(shape, 2051)), 2051);
        EXPECT_TRUE(GXmlDocument::WithinLimits(NodesText(shape, kLimit).c_str()));
        const std::string over = NodesText(shape, kLimit + 1);
        EXPECT_FALSE(GXmlDocument::WithinLimits(over.c_str()));
        GXmlDocument doc;
        EXPECT_FALSE(doc.LoadFromMemory(over.data(), over.size(), 0));
        EXPECT_NE(doc.LoadError().find("nodes in all"), std::string::npos) << doc.LoadError();
    }
    // The printer indents every node by its depth: a short text of leaves
    // deep down would print hundreds of times its size.
    const auto leaves = [](int count) {
        std::string text;
        for (int i = 0; i < GXmlDocument::kMaxDepth; ++i) text += "<a>";
        for (int i = 0; i < count; ++i) text += "<b/>";
        for (int i = 0; i < GXmlDocument::kMaxDepth; ++i) text += "</a>";
        return text;
    };
    const int fit = (GXmlDocument::kMaxDepthSum - GXmlDocument::kMaxDepth * (GXmlDocument::kMaxDepth - 1) / 2) /
                    GXmlDocument::kMaxDepth;
    EXPECT_TRUE(GXmlDocument::WithinLimits(leaves(fit).c_str()));
    EXPECT_FALSE(GXmlDocument::WithinLimits(leaves(fit + 1).c_str()));
}

// The writer never makes what the reader refuses: a document that has grown
// past the limits is not written, the file on disk stays as it was, and the
// reason is kept for a log line.
TEST(Xml, ADocumentItsReaderWouldRefuseIsNotWritten) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    GXmlDocument doc;
    ASSERT_TRUE(doc.LoadFromText(GString("<r/>")));
    GXmlNode* root = doc.GetFirstChild();
    ASSERT_NE(root, nullptr);
    for (int i = 0; i < GXmlDocument::kMaxAttributes; ++i)
        ASSERT_TRUE(root->SetAttrInt(("a" + std::to_string(i)).c_str(), i));
    ASSERT_TRUE(doc.Save("kept.xml", ScramblerKeys::kProfiles));
    EXPECT_TRUE(doc.SaveError().empty());
    const std::string kept = FileBytes("kept.xml");
    GXmlDocument again;
    ASSERT_TRUE(again.Load("kept.xml", ScramblerKeys::kProfiles)) << again.LoadError();

    ASSERT_TRUE(root->SetAttrInt("over", 1));
    GArray<uint8_t> bytes;
    std::string why;
    EXPECT_FALSE(doc.SaveToMemory(bytes, 0, &why));
    EXPECT_EQ(bytes.Count(), 0u);
    EXPECT_NE(why.find("than its reader takes"), std::string::npos) << why;
    EXPECT_FALSE(doc.Save("kept.xml", ScramblerKeys::kProfiles));
    EXPECT_EQ(doc.SaveError(), why);
    EXPECT_EQ(FileBytes("kept.xml"), kept);
}

// A document of a few nodes may still print past the bytes its reader
// takes, each apostrophe of a value printed as the six bytes of "&apos;":
// the writer writes one of exactly that size, which loads back, and refuses
// one a byte larger, keeping the file and saying that the reader would
// refuse it, which a write that fails does not say.
TEST(Xml, ADocumentLargeInBytesIsWrittenUpToWhatItsReaderTakes) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    GXmlDocument doc;
    ASSERT_TRUE(doc.LoadFromText(GString("<r a=\"\"/>")));
    GXmlNode* root = doc.GetFirstChild();
    ASSERT_NE(root, nullptr);
    GArray<uint8_t> bytes;
    ASSERT_TRUE(doc.SaveToMemory(bytes, 0));
    const size_t room = kMaxWholeFileSize - bytes.Count();
    const std::string value = std::string(room / 6, '\'') + std::string(room % 6, 'x');
    ASSERT_TRUE(root->SetAttrString("a", GString(value.c_str())));
    ASSERT_TRUE(doc.Save("big.xml", ScramblerKeys::kProfiles)) << doc.SaveError();
    EXPECT_FALSE(doc.SaveRefusedAsUnreadable());
    ASSERT_EQ(FileSize("big.xml"), long(kMaxWholeFileSize));
    {
        GXmlDocument again;
        ASSERT_TRUE(again.Load("big.xml", ScramblerKeys::kProfiles)) << again.LoadError();
        EXPECT_EQ(again.GetFirstChild()->GetAttrString("a", "").Length(), value.size());
    }
    const std::string kept = FileBytes("big.xml");

    ASSERT_TRUE(root->SetAttrString("a", GString((value + "x").c_str())));
    EXPECT_FALSE(doc.Save("big.xml", ScramblerKeys::kProfiles));
    EXPECT_TRUE(doc.SaveRefusedAsUnreadable());
    EXPECT_NE(doc.SaveError().find(std::to_string(kMaxWholeFileSize + 1) + " bytes, more than"), std::string::npos)
        << doc.SaveError();
    EXPECT_TRUE(FileBytes("big.xml") == kept);

    ASSERT_TRUE(root->SetAttrString("a", GString("small")));
    EXPECT_FALSE(doc.Save("big.xml/inside.xml", ScramblerKeys::kProfiles));
    EXPECT_EQ(doc.SaveError(), "cannot be written");
    EXPECT_FALSE(doc.SaveRefusedAsUnreadable());
}

TEST(Xml, DeepNestingAndManyAttributesAreRefusedBeforeParsing) {
    const auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "<e a='>'>";
        for (int i = 0; i < depth; ++i) text += "</e>";
        return text;
    };
    const auto attributes = [](int count) {
        std::string text = "<e";
        for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
        return text + "/>";
    };
    GXmlDocument doc;
    // Comments, declarations and empty elements do not count as depth.
    std::string flat = "<?xml version='1.0'?><!-- <a><a> --><r>";
    for (int i = 0; i < 1000; ++i) flat += "<e/><![CDATA[<x>]]>";
    EXPECT_TRUE(doc.LoadFromText(GString((flat + "</r>").c_str())));
    EXPECT_TRUE(doc.LoadFromText(GString(nested(256).c_str())));
    EXPECT_TRUE(doc.LoadFromText(GString(attributes(1024).c_str())));
    // Far beyond the limits: refused at once, no stack overflow, no minutes
    // of duplicate checks.
    for (const std::string& text : {nested(257), nested(100000), attributes(1025), attributes(200000)}) {
        EXPECT_FALSE(doc.LoadFromMemory(text.data(), text.size(), 0));
        EXPECT_FALSE(doc.HasDocument());
        EXPECT_FALSE(doc.LoadFromText(GString(text.c_str())));
    }
}
}  // namespace
