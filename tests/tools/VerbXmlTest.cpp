// The scramble, unscramble and xml verbs, run as the build runs them.
#include <gtest/gtest.h>

#include <string>

#include "core/GDictionary.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "support/ScopedDataFolder.h"
#include "tests/tools/ToolTestSupport.h"

namespace {
using tooltest::FileBytes;
using tooltest::RunTool;
using tooltest::WriteText;

TEST(ToolScramble, ScramblesWithNamedAndNumberedKeysBothWays) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    // More than a line of text, so the scramble runs over a long stretch of bytes.
    const std::string plain = "Some page text\n" + std::string(300, 'x');
    WriteText("page.txt", plain);
    ASSERT_EQ(RunTool({"scramble", "htmlpage", "page.txt", "out/page.bin"}), 0);
    std::string expected = plain;
    // The verb's output must equal the library's own scramble with the same named key.
    ScrambleData(&expected[0], nullptr, uint32_t(expected.size()), ScramblerKeys::kHtmlPage);
    EXPECT_EQ(FileBytes("out/page.bin"), expected);

    // A key given as a hex number must undo the named htmlpage scramble, byte for byte.
    ASSERT_EQ(RunTool({"unscramble", "0x3C", "out/page.bin", "back.txt"}), 0);
    EXPECT_EQ(FileBytes("back.txt"), plain);

    WriteText("empty.txt", "");
    // An empty input is not an error and gives an empty output.
    EXPECT_EQ(RunTool({"scramble", "7", "empty.txt", "empty.bin"}), 0);
    EXPECT_EQ(FileBytes("empty.bin"), "");

    // Bad usage returns 2: an unknown key name, the number 256 (while 7 is taken) and a missing
    // output path; a missing input file returns 1.
    EXPECT_EQ(RunTool({"scramble", "nokey", "page.txt", "x"}), 2);
    EXPECT_EQ(RunTool({"scramble", "256", "page.txt", "x"}), 2);
    EXPECT_EQ(RunTool({"scramble", "1", "page.txt"}), 2);
    EXPECT_EQ(RunTool({"scramble", "1", "missing.txt", "x"}), 1);
}

TEST(ToolXml, WritesKeyedXmlThatTheGameReadsBack) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    // CRLF line endings, an XML declaration and a UTF-8 key with an accented letter, so the writer
    // must keep all of them intact.
    WriteText("dict.src.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Dictionary>\r\n"
              "  <Row Key=\"Play\" Value=\"Spielen\"/>\r\n  <Row Key=\"Caf\xC3\xA9\" Value=\"Kaffee\"/>\r\n"
              "</Dictionary>\r\n");
    ASSERT_EQ(RunTool({"xml", "dictionary", "dict.src.xml", "data/dict.xml"}), 0);

    // The bytes are those of the game's own Save.
    GXmlDocument source;
    // Key 0 reads the source as plain text.
    ASSERT_TRUE(source.Load("dict.src.xml", 0));
    GArray<uint8_t> saved;
    // The game's own Save into memory with the dictionary key gives the bytes the verb must have
    // written.
    ASSERT_TRUE(source.SaveToMemory(saved, ScramblerKeys::kDictionary));
    EXPECT_EQ(FileBytes("data/dict.xml"), std::string(reinterpret_cast<const char*>(saved.At(0)), saved.Count()));

    GXmlDocument doc;
    ASSERT_TRUE(doc.Load("data/dict.xml", ScramblerKeys::kDictionary));
    GDictionary dictionary;
    // Reading the written file back through the game's dictionary must find both keys, the
    // accented one included.
    dictionary.Load(doc.GetFirstChild("Dictionary"));
    EXPECT_TRUE(dictionary.Lookup("Play") == "Spielen");
    EXPECT_TRUE(dictionary.Lookup("Caf\xC3\xA9") == "Kaffee");

    // An unclosed Row makes the document unreadable, so the verb must fail with 1.
    WriteText("broken.xml", "<Dictionary><Row></Dictionary>");
    EXPECT_EQ(RunTool({"xml", "dictionary", "broken.xml", "data/broken.xml"}), 1);
    // Nothing readable may be left at the output path after a failed run.
    EXPECT_EQ(FileBytes("data/broken.xml"), "");
}
}  // namespace
