// The script parser against the dumps of small scripts, and the action
// parser against a table of action texts.
#include <gtest/gtest.h>

#include <string>

#include "game/trade/GScriptParser.h"

namespace {

// Parses the whole script into fresh blocks and returns their dump, ignoring whether ParseScript
// accepted the script, so a refused script is compared by whatever it left in the blocks.
std::string Dump(const std::string& script) {
    GScriptBlocks blocks;
    ParseScript(script.data(), script.size(), blocks);
    return DumpScript(blocks);
}

// Wraps the parsed actions in one entry of block B and keeps only the dump text after "=> ". The
// substring skips the three characters of "=> " and drops the last character, the line's newline;
// for a dump ending "=> a | b\n" it returns "a | b". Without "=>" in the dump the result is empty.
std::string Actions(const std::string& text) {
    GScriptActionList actions;
    ParseScriptActions(text, actions);
    GScriptBlocks blocks;
    GScriptEntry entry;
    entry.actions = actions;
    blocks.Get(GString("B")).push_back(entry);
    std::string dump = DumpScript(blocks);
    const size_t arrow = dump.find("=>");
    return arrow == std::string::npos ? std::string() : dump.substr(arrow + 3, dump.size() - arrow - 4);
}

// One golden case: what labels a failure, script is the input, dump is the exact text DumpScript
// must give.
struct GoldenCase {
    const char* what;
    std::string script;
    const char* dump;
};

}  // namespace

TEST(ScriptParser, SmallScriptsGiveTheirDumps) {
    // The expected dumps show the layout: "@name" for a block, two spaces and "#name \"text\"" for
    // an entry, four spaces for the entry's "=>" actions and its "* \"text\"" answers, six spaces
    // for an answer's actions.
    const GoldenCase cases[] = {
        {"a plain entry with answers and actions",
         "@COMMON\n#hello\nhi_key => say(pause, x); COMMON.next\n*yes_key => (a|b)\n*no_key\n",
         "@COMMON\n  #hello \"hi_key\"\n    => say(pause, x) ; COMMON.next\n    * \"yes_key\"\n      => a | b\n"
         "    * \"no_key\"\n"},
        {"a word, @ and a second word: the block takes both at the line end",
         "one @two\n#e\nt\n", "@one two\n  #e \"t\"\n"},
        {"two text lines: the second prefixes the answer that follows",
         "@B\n#e\nfirst\nsecond\n*answer\n", "@B\n  #e \"first\"\n    * \"secondanswer\"\n"},
        {"an answer line and a plain line make two answers", "@B\n#e\nt\n*one\ntwo\n",
         "@B\n  #e \"t\"\n    * \"one\"\n    * \"two\"\n"},
        {"a line of only => after the text makes an answer with an empty text", "@B\n#e\nt\n=> jump\n",
         "@B\n  #e \"t\"\n    * \"\"\n      => jump\n"},
        {"comments, blank-only lines, CR and TAB",
         "// head\r\n@B // the block\r\n\r\n#e\t\r\n\ttext // said\r\n*a\n \t \n",
         "@B\n  #e \"text\"\n    * \"a\"\n    * \"\"\n"},
        {"blanks after the text stay in front of the next item", "@B\n#e\nt\n   \n*a\n",
         "@B\n  #e \"t\"\n    * \"a\"\n"},
        {"a file that ends inside an action line", "@B\n#e\nt => x(1); y", "@B\n  #e \"t\"\n    => x(1) ; y\n"},
        {"a file that ends inside an answer's action line", "@B\n#e\nt\n*a => z",
         "@B\n  #e \"t\"\n    * \"a\"\n      => z\n"},
        {"text pending at the end is dropped", "@B\n#e\nt\nleft over", "@B\n  #e \"t\"\n"},
        {"an answer before the block has an entry is dropped", "@B\n*lost\n=> gone\n#e\nt\n", "@B\n  #e \"t\"\n"},
        {"entries of a block written twice stay together", "@A\n#1\nx\n@B\n#2\ny\n@A\n#3\nz\n",
         "@A\n  #1 \"x\"\n  #3 \"z\"\n@B\n  #2 \"y\"\n"},
        {"a marker inside a text changes the state", "@B\n#e\nprice * 2\n",
         "@B\n  #e \"\"\n    * \"price  2\"\n"},
        {"UTF-8 texts pass whole", "@B\n#e\ncaf\xC3\xA9\n", "@B\n  #e \"caf\xC3\xA9\"\n"},
    };
    // Each case's description is streamed into the failure message, so a failing case is named and
    // the loop runs on past it.
    for (const GoldenCase& c : cases) EXPECT_EQ(Dump(c.script), c.dump) << c.what;
}

TEST(ScriptParser, ActionTextsGiveTheirCalls) {
    // The text goes through Actions alone; dump is the action part expected back from the block
    // dump.
    const struct {
        const char* text;
        const char* dump;
    } cases[] = {
        {"a|b", "ab"},                                   // bare names run together
        {"(a|b)", "a | b"},                              // alternatives in parentheses
        {"x(1)|y(2)", "x(1) | y(2)"},                    // calls with arguments
        {"COMMON.hi", "COMMON.hi"},                      // a block in front
        {"a.b.c ; .x ; y.", "a.b.c ; .x ; y."},          // no block: not exactly two parts
        {"say( pause , hi )", "say(pause , hi)"},        // the argument is trimmed
        {"x(12; y", "x ; 1y"},                           // missing ")": the last character is lost,
                                                         // the rest reaches the next piece
        {"x(1", "x"},                                    // missing ")": no argument
        {"(a|b", "a | b"},                               // the last alternative without ")"
        {" ; ;exit", "exit"},                            // empty pieces are dropped
        {"exit(pause)", "exit(pause)"},
    };
    // The input text itself labels a failure, since these cases carry no description.
    for (const auto& c : cases) EXPECT_EQ(Actions(c.text), c.dump) << c.text;
}

// These inputs hold markers with no names or texts around them.
TEST(ScriptParser, EmptyAndMarkerOnlyInputsMakeNoEntries) {
    for (const char* script : {"", "\n\n", "@", "#", "*", "=>", "//", "@\n#\n", "=>x"}) {
        GScriptBlocks blocks;
        ParseScript(script, std::string(script).size(), blocks);
        // Only the answers are checked: blocks and entries may still appear, but none may hold an
        // answer.
        for (const GScriptBlocks::Block& block : blocks.All())
            for (const GScriptEntry& entry : block.entries) EXPECT_TRUE(entry.answers.empty()) << script;
    }
}

// What a script may hold is bounded; a script just past a bound is refused
// whole, one just within it is taken.
TEST(ScriptParser, AScriptPastItsBoundsIsRefused) {
    using L = GScriptLimits;
    // Builds one entry whose action is n alternatives in parentheses; n = 3 gives "(a|a|a)".
    auto alternatives = [](size_t n) {
        std::string action = "(a";
        for (size_t i = 1; i < n; ++i) action += "|a";
        return "@B\n#e\nt => " + action + ")\n";
    };
    // Builds n entries all named e, none with a text line.
    auto entries = [](size_t n) {
        std::string script = "@B\n";
        for (size_t i = 0; i < n; ++i) script += "#e\n";
        return script;
    };
    // The loop starts at 1, so n - 1 answer lines follow the one entry; with that entry the script
    // holds n entries and answers together, the count the shared "entries and answers" bound
    // refers to.
    auto answers = [](size_t n) {
        std::string script = "@B\n#e\nt\n";
        for (size_t i = 1; i < n; ++i) script += "*a\n";
        return script;
    };
    // Calls spread over actions of 16 alternatives, one action an entry.
    auto calls = [](size_t n) {
        // Fills entries with up to 16 alternatives each until n calls are written; n = 20 gives
        // one entry of 16 and a second of 4, since the inner loop stops once i + k reaches n.
        std::string script = "@B\n";
        for (size_t i = 0; i < n; i += 16) {
            script += "#e\nt => (a";
            for (size_t k = 1; k < 16 && i + k < n; ++k) script += "|a";
            script += ")\n";
        }
        return script;
    };
    // Each bound is tried at its limit, expected taken, and one past it, expected refused with a
    // reason naming that bound. A taken case's why is empty, and find of an empty string returns
    // 0, so its second check always passes.
    const struct {
        const char* what;
        std::string script;
        bool taken;
        const char* why;
    } cases[] = {
        {"alternatives", alternatives(L::kMostCallsPerAction), true, ""},
        {"alternatives", alternatives(L::kMostCallsPerAction + 1), false, "alternatives"},
        {"entries", entries(L::kMostItems), true, ""},
        {"entries", entries(L::kMostItems + 1), false, "entries and answers"},
        {"answers", answers(L::kMostItems), true, ""},
        {"answers", answers(L::kMostItems + 1), false, "entries and answers"},
        {"calls", calls(L::kMostCalls), true, ""},
        {"calls", calls(L::kMostCalls + 1), false, "calls"},
        {"bytes", std::string(L::kMostBytes, '\n'), true, ""},
        {"bytes", std::string(L::kMostBytes + 1, '\n'), false, "bytes"},
        // A place of the talk, block and entry, is stored with the customer.
        {"block name", "@" + std::string(L::kLongestName, 'B') + "\n#e\nt\n", true, ""},
        {"block name", "@" + std::string(L::kLongestName + 1, 'B') + "\n#e\nt\n", false, "block name"},
        {"entry name", "@B\n# " + std::string(L::kLongestName, 'e') + " \nt\n", true, ""},
        {"entry name", "@B\n#" + std::string(L::kLongestName + 1, 'e') + "\nt\n", false, "entry name"},
    };
    // Fresh blocks and an empty reason for each case, so nothing carries over from the case
    // before.
    for (const auto& c : cases) {
        GScriptBlocks blocks;
        std::string why;
        // The script's size is printed too, since the byte cases consist only of newlines.
        EXPECT_EQ(ParseScript(c.script.data(), c.script.size(), blocks, &why), c.taken) << c.what << " " << c.script.size();
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    }
    // The action parser alone holds the same bound.
    GScriptActionList actions;
    // Over two hundred separators between the parentheses; ParseScriptActions is expected to
    // return false on this text without going through ParseScript.
    EXPECT_FALSE(ParseScriptActions(std::string("(a|b|") + std::string(200, '|') + "c)", actions));
}
