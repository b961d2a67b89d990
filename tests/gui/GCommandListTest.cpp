/*
 * Tests the command list parser and the comma splitter. After Parse, GetName(i, list) selects
 * command i, and GetParams or GetParam then read the fields of that selected command, so a name
 * must always be read before its parameters. Out-of-range indexes give null, and Reset or a null
 * split leaves a count of 0.
 */
#include "gui/GCommandList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ListCase {
    const char* list;
    std::vector<std::pair<std::string, std::string>> commands;  // name, params ("<none>" = null)
};

// Since GetName selects command i, GetParams called right after it returns that command's
// parameter text; a null name or parameter text is recorded as a marker.
std::vector<std::pair<std::string, std::string>> ParseAll(const std::string& list) {
    GCommandListParser parser;
    parser.Parse(list.c_str());
    std::vector<std::pair<std::string, std::string>> out;
    for (int i = 0; i < parser.GetCommandCount(); ++i) {
        const char* name = parser.GetName(i, list.c_str());
        const char* params = parser.GetParams();
        out.emplace_back(name ? name : "<null>", params ? params : "<none>");
    }
    return out;
}

TEST(GCommandListParser, SplitsNamesAndParameters) {
    // Semicolons separate commands and empty names are kept, while spaces are not trimmed.
    // Parentheses nest and text after the matching close is dropped. Empty parentheses give no
    // parameters, a lone open parenthesis stays in the name, and an unclosed one with text after
    // it takes the rest.
    const ListCase cases[] = {
        {"cmA;cmB(x,y)", {{"cmA", "<none>"}, {"cmB", "x,y"}}},
        {"cmA;", {{"cmA", "<none>"}, {"", "<none>"}}},
        {"a;;b", {{"a", "<none>"}, {"", "<none>"}, {"b", "<none>"}}},
        {"cmShowDialog(a(b))", {{"cmShowDialog", "a(b)"}}},
        {"cmA(f(x),y)tail", {{"cmA", "f(x),y"}}},
        {"cmA()", {{"cmA", "<none>"}}},
        {"cmA(", {{"cmA(", "<none>"}}},
        {"cmA(x", {{"cmA", "x"}}},
        {"cmA; cmB", {{"cmA", "<none>"}, {" cmB", "<none>"}}},
        {"", {}},
    };
    for (const ListCase& c : cases) EXPECT_EQ(ParseAll(c.list), c.commands) << c.list;
}

TEST(GCommandListParser, HasNoLimitOnCommandsOrFieldLength) {
    std::string list;
    // Builds cm0;cm1;...;cm29.
    for (int i = 0; i < 30; ++i) list += (i ? ";cm" : "cm") + std::to_string(i);
    const auto commands = ParseAll(list);
    ASSERT_EQ(commands.size(), 30u);
    EXPECT_EQ(commands[29].first, "cm29");

    const std::string field(300, 'p');
    const auto longOne = ParseAll("cmShowDialog(" + field + ")");
    ASSERT_EQ(longOne.size(), 1u);
    EXPECT_EQ(longOne[0].second, field);
}

TEST(GCommandListParser, ParametersAreSplitAtCommasAndBadIndexesGiveNull) {
    const char* list = "cmLoadLevel(1,,3);cmX";
    GCommandListParser parser;
    parser.Parse(list);
    EXPECT_EQ(parser.GetName(-1, list), nullptr);
    EXPECT_EQ(parser.GetName(2, list), nullptr);
    // Parse alone selects no command, so no parameter can be read yet.
    EXPECT_EQ(parser.GetParam(0), nullptr);  // nothing selected
    ASSERT_EQ(parser.SelectCommand(0, list), 1);
    EXPECT_STREQ(parser.GetParam(0), "1");
    // The empty field between the two commas is kept as an empty string.
    EXPECT_STREQ(parser.GetParam(1), "");
    EXPECT_STREQ(parser.GetParam(2), "3");
    EXPECT_EQ(parser.GetParam(3), nullptr);
    // Reading this name selects cmX, which has no parameters.
    EXPECT_STREQ(parser.GetName(1, list), "cmX");
    EXPECT_EQ(parser.GetParam(0), nullptr);
    parser.Reset();
    EXPECT_EQ(parser.GetCommandCount(), 0);
}

TEST(GStringSplitter, CountsEmptyFieldsAndReturnsNullOutOfRange) {
    GStringSplitter splitter;
    // A leading and a trailing comma each mark an empty field, so this text has three fields.
    const char* text = ",a,";
    splitter.Split(text);
    ASSERT_EQ(splitter.GetCount(), 3);
    EXPECT_STREQ(splitter.GetField(0, text), "");
    EXPECT_STREQ(splitter.GetField(1, text), "a");
    EXPECT_STREQ(splitter.GetField(2, text), "");
    EXPECT_EQ(splitter.GetField(3, text), nullptr);
    // Splitting null leaves no fields.
    splitter.Split(nullptr);
    EXPECT_EQ(splitter.GetCount(), 0);
}

}  // namespace
