// The scramble, unscramble and xml verbs, run as the build runs them.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/GDictionary.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "support/ScopedDataFolder.h"

extern char** environ;

namespace {
// Runs orbanta-tool with the arguments; its exit code, or -1.
int RunTool(std::vector<std::string> args) {
    const char* buildDir = std::getenv("ORBANTA_BUILD_DIR");
    const std::string tool = std::string(buildDir ? buildDir : ".") + "/tools/orbanta-tool";
    args.insert(args.begin(), tool);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::string FileBytes(const char* name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteText(const char* name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

TEST(ToolScramble, ScramblesWithNamedAndNumberedKeysBothWays) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    const std::string plain = "Some page text\n" + std::string(300, 'x');
    WriteText("page.txt", plain);
    ASSERT_EQ(RunTool({"scramble", "htmlpage", "page.txt", "out/page.bin"}), 0);
    std::string expected = plain;
    ScrambleData(&expected[0], nullptr, uint32_t(expected.size()), ScramblerKeys::kHtmlPage);
    EXPECT_EQ(FileBytes("out/page.bin"), expected);

    ASSERT_EQ(RunTool({"unscramble", "0x3C", "out/page.bin", "back.txt"}), 0);
    EXPECT_EQ(FileBytes("back.txt"), plain);

    WriteText("empty.txt", "");
    EXPECT_EQ(RunTool({"scramble", "7", "empty.txt", "empty.bin"}), 0);
    EXPECT_EQ(FileBytes("empty.bin"), "");

    EXPECT_EQ(RunTool({"scramble", "nokey", "page.txt", "x"}), 2);
    EXPECT_EQ(RunTool({"scramble", "256", "page.txt", "x"}), 2);
    EXPECT_EQ(RunTool({"scramble", "1", "page.txt"}), 2);
    EXPECT_EQ(RunTool({"scramble", "1", "missing.txt", "x"}), 1);
}

TEST(ToolXml, WritesKeyedXmlThatTheGameReadsBack) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    WriteText("dict.src.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Dictionary>\r\n"
              "  <Row Key=\"Play\" Value=\"Spielen\"/>\r\n  <Row Key=\"Caf\xC3\xA9\" Value=\"Kaffee\"/>\r\n"
              "</Dictionary>\r\n");
    ASSERT_EQ(RunTool({"xml", "dictionary", "dict.src.xml", "data/dict.xml"}), 0);

    // The bytes are those of the game's own Save.
    GXmlDocument source;
    ASSERT_TRUE(source.Load("dict.src.xml", 0));
    GArray<uint8_t> saved;
    ASSERT_TRUE(source.SaveToMemory(saved, ScramblerKeys::kDictionary));
    EXPECT_EQ(FileBytes("data/dict.xml"), std::string(reinterpret_cast<const char*>(saved.At(0)), saved.Count()));

    GXmlDocument doc;
    ASSERT_TRUE(doc.Load("data/dict.xml", ScramblerKeys::kDictionary));
    GDictionary dictionary;
    dictionary.Load(doc.GetFirstChild("Dictionary"));
    EXPECT_TRUE(dictionary.Lookup("Play") == "Spielen");
    EXPECT_TRUE(dictionary.Lookup("Caf\xC3\xA9") == "Kaffee");

    WriteText("broken.xml", "<Dictionary><Row></Dictionary>");
    EXPECT_EQ(RunTool({"xml", "dictionary", "broken.xml", "data/broken.xml"}), 1);
    EXPECT_EQ(FileBytes("data/broken.xml"), "");
}
}  // namespace
