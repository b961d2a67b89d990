// The script verb: checking a script against the blocks the store speaks
// from, its jumps and dict2.xml; dumping it; writing it scrambled.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "game/trade/GScriptParser.h"
#include "support/ScopedDataFolder.h"
#include "tests/tools/ToolTestSupport.h"

namespace {
using tooltest::FileBytes;
using tooltest::RunTool;
using tooltest::WriteText;

const char* const kSpoken[] = {"HAVE_PURPOSE",       "NO_RESPECT",    "ALREADY_BOUGHT", "NO_MATCH_ANYTHING",
                               "NO_MATCH_TYPE",      "NO_MATCH_GEM",  "NO_MATCH_GEM_SMALL", "NO_MATCH_PRICE",
                               "NO_MATCH_PRICE_LOW", "MATCH_ALL",     "GREEDY",         "MATCH_FAVORITE",
                               "NO_PATIENCE"};

// A script with every block the store speaks from, one entry each.
std::string Script(const std::string& common) {
    std::string text = "@COMMON\n" + common;
    for (const char* block : kSpoken) text += std::string("@") + block + "\n#e\nline => exit\n";
    return text;
}

void WriteDictionary(const std::string& extra = "") {
    WriteText("dict2.xml", "<Dictionary><Row Key=\"line\" Value=\"Good (day|evening), &amp;client\"/>"
                           "<Row Key=\"yes\" Value=\"Yes.\"/>" + extra + "</Dictionary>");
}

int Check(const std::string& script) {
    WriteText("s.txt", script);
    return RunTool({"script", "check", "s.txt", "dict2.xml"});
}

}  // namespace

TEST(ToolScript, CheckPassesAWholeScriptAndNamesWhatIsWrong) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    WriteDictionary();
    WriteText("other.txt", "@X\n#there\nline\n");
    WriteText("clients.xml", "<Clients><Client ID=\"wife\" Script=\"other.txt\"/></Clients>");
    EXPECT_EQ(Check(Script("#a\nline => say(pause,yes); COMMON.b\n*yes => (b|NO_RESPECT.e)\n#b\nline => "
                           "next_point(COMMON.a); file(other.txt); X.there\n*yes => set_client(pause,wife); X.there\n")),
              0);
    const char* const wrong[] = {
        "#a\nline => COMMON.nowhere\n",             // a jump to no entry
        "#a\nline\n*yes => nowhere\n",              // the same from an answer, in its block
        "#a\nline => next_point(COMMON.gone)\n",    // a next point to no entry
        "#a\nline => file(other.txt); COMMON.a\n",  // after "file" the other script is meant
        "#a\nline => file(missing.txt)\n",
        "#a\nline => set_client(pause,wife); COMMON.a\n",  // the customer's own script is meant
        "#a\nline => set_client(pause,nobody); X.there\n",
        "#a\nunknown_key\n",                        // a key dict2.xml lacks
        "#a\nline\n*unknown_key\n",
        "#a\nline => message(5,unknown_key)\n",
        "",                                         // COMMON empty
        "#a\nline => COMMON.b\n#b\nline => say(5,yes); a\n",  // a circle that never waits
        "#a\nline => (a|exit)\n",
    };
    for (const char* common : wrong) EXPECT_EQ(Check(Script(common)), 1) << common;
    // A script that a customer only turns to with "file": her next visit
    // starts in her own script, which must have the entry.
    WriteText("other.txt", "@X\n#there\nline => file(s.txt)\n");
    EXPECT_EQ(Check(Script("#a\nline => next_point(X.there)\n")), 0);
    EXPECT_EQ(Check(Script("#a\nline => next_point(COMMON.a)\n")), 1);
    WriteText("other.txt", "@X\n#there\nline\n");
    // A circle with a pause in it waits for the player each time round.
    EXPECT_EQ(Check(Script("#a\nline => COMMON.b\n#b\nline => say(pause,yes); a\n")), 0);
    EXPECT_EQ(Check(Script("#a\nline => COMMON.b; exit(pause)\n#b\nline => a\n*yes\n")), 0);
    // A verdict asked for again with no pause goes round the verdicts.
    std::string greedy = Script("#a\nline\n");
    greedy.replace(greedy.find("@GREEDY\n#e\nline => exit"), 26, "@GREEDY\n#e\nline => answer");
    EXPECT_EQ(Check(greedy), 1);
    // A verdict's jump without a block goes on in the block the offer was
    // made from: every block that asks for a verdict needs that entry.
    WriteDictionary("<Row Key=\"%PURPOSE%\" Value=\"%PURPOSE%\"/>");
    std::string back = Script("#a\nline => B.x\n@B\n#x\nline\n*%PURPOSE%\n#again\nline\n");
    back.replace(back.find("@NO_MATCH_TYPE\n#e\nline => exit"), 30, "@NO_MATCH_TYPE\n#e\nline => again");
    EXPECT_EQ(Check(back), 0);
    EXPECT_EQ(Check(back + "@C\n#y\nline\n*yes => answer\n"), 1);  // C asks too and has no "again"
    EXPECT_EQ(Check(back + "@C\n#y\nline\n*yes => answer\n#again\nline\n"), 0);
    WriteDictionary();
    // The game's own rules for what it reads: plain names of the script's
    // folder only (a script that is there, one folder up, is not followed),
    // no larger than a script may be, within its bounds.
    std::filesystem::create_directories("sub");
    WriteText("sub/other.txt", "@X\n#there\nline\n");
    WriteText("up.xml", "<Clients><Client ID=\"wife\" Script=\"../other.txt\"/></Clients>");
    for (const char* common : {"#a\nline => file(../other.txt); X.there\n", "#a\nline => file(sub/other.txt)\n",
                               "#a\nline => file(..)\n"})
        EXPECT_EQ(Check(Script(common)), 1) << common;
    std::filesystem::copy_file("s.txt", "sub/s.txt");
    std::filesystem::copy_file("dict2.xml", "sub/dict2.xml");
    std::filesystem::copy_file("up.xml", "sub/clients.xml");
    WriteText("sub/s.txt", Script("#a\nline => set_client(pause,wife); X.there\n"));
    EXPECT_EQ(RunTool({"script", "check", "sub/s.txt", "dict2.xml"}), 1);
    std::string huge = Script("#a\nline\n");
    huge += "// " + std::string(GScriptLimits::kMostBytes, 'x') + "\n";
    EXPECT_EQ(Check(huge), 1);
    EXPECT_EQ(Check(Script("#a\nline => (exit" + std::string(64, '|') + ")\n")), 1);
    // Only a full match may praise the piece.
    WriteDictionary("<Row Key=\"wow\" Value=\"Oh, it is PERFECT!\"/>");
    for (const auto& [verdict, result] : std::vector<std::pair<std::string, int>>{
             {"MATCH_ALL", 0}, {"MATCH_FAVORITE", 1}, {"GREEDY", 1}, {"NO_MATCH_TYPE", 1}}) {
        std::string praising = Script("#a\nline\n");
        const std::string plain = "@" + verdict + "\n#e\nline => exit";
        praising.replace(praising.find(plain), plain.size(), "@" + verdict + "\n#e\nwow => exit");
        EXPECT_EQ(Check(praising), result) << verdict;
        praising = Script("#a\nline\n");
        praising.replace(praising.find(plain), plain.size(), "@" + verdict + "\n#e\nline => message(5,wow); exit");
        EXPECT_EQ(Check(praising), result) << verdict << " (message)";
    }
    WriteDictionary();
    // A spoken block missing.
    std::string partial = Script("#a\nline\n");
    partial.erase(partial.find("@GREEDY"), std::string("@GREEDY\n#e\nline => exit\n").size());
    EXPECT_EQ(Check(partial), 1);
    // A dictionary text with a marker.
    WriteDictionary("<Row Key=\"bad\" Value=\"a * b\"/>");
    EXPECT_EQ(Check(Script("#a\nline\n")), 1);
    EXPECT_EQ(RunTool({"script", "check", "s.txt"}), 2);
    EXPECT_EQ(RunTool({"script", "check", "missing.txt", "dict2.xml"}), 1);
}

TEST(ToolScript, DumpShowsTheBlocksAndWriteScramblesThemRoundTrip) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    const std::string script = "@COMMON // start\n#a\nline => (x|y); COMMON.b\n*yes\n#b\nline\n";
    WriteText("s.txt", script);
    ASSERT_EQ(tooltest::RunBuilt("tools/orbanta-tool", {"script", "dump", "s.txt"}, "plain.out"), 0);
    EXPECT_EQ(FileBytes("plain.out"),
              "@COMMON\n  #a \"line\"\n    => x | y ; COMMON.b\n    * \"yes\"\n  #b \"line\"\n");
    ASSERT_EQ(RunTool({"script", "write", "s.txt", "out/s.txt"}), 0);
    std::string scrambled = script;
    ScrambleData(&scrambled[0], nullptr, uint32_t(scrambled.size()), ScramblerKeys::kDialogueScript);
    EXPECT_EQ(FileBytes("out/s.txt"), scrambled);
    ASSERT_EQ(tooltest::RunBuilt("tools/orbanta-tool", {"script", "dump", "out/s.txt", "dialoguescript"}, "back.out"), 0);
    EXPECT_EQ(FileBytes("back.out"), FileBytes("plain.out"));
    EXPECT_EQ(RunTool({"script", "dump"}), 2);
    EXPECT_EQ(RunTool({"script", "dump", "s.txt", "nokey"}), 2);
    EXPECT_EQ(RunTool({"script", "frob"}), 2);
}

TEST(ToolScript, EveryDemoScriptPassesTheCheckAndReadsTheSameScrambled) {
    const char* data = std::getenv("ORBANTA_TEST_DATA");
    ASSERT_NE(data, nullptr);
    const std::string scripts = std::string(data) + "/../../data/src/800x600/INTERFACE/SCRIPTS/";
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scripts)) {
        if (entry.path().extension() != ".txt") continue;
        const std::string path = entry.path().string();
        SCOPED_TRACE(path);
        ++count;
        EXPECT_EQ(RunTool({"script", "check", path, scripts + "dict2.xml"}), 0);
        ASSERT_EQ(tooltest::RunBuilt("tools/orbanta-tool", {"script", "dump", path}, "plain.out"), 0);
        ASSERT_EQ(RunTool({"script", "write", path, "written.txt"}), 0);
        ASSERT_EQ(tooltest::RunBuilt("tools/orbanta-tool", {"script", "dump", "written.txt", "dialoguescript"}, "back.out"), 0);
        EXPECT_EQ(FileBytes("back.out"), FileBytes("plain.out"));
        EXPECT_GT(FileBytes("plain.out").size(), 500u);
    }
    EXPECT_GE(count, 5);
}
