/*
 * Checks GHtmlLayout's tokenizer and its reading of tag attributes, with no area attached. Tokens
 * runs a text through SetText, then NextToken and TokenEnd, and turns each token into a short
 * string to compare. The attribute test parses one tag at a time and reads back the state that tag
 * set, including the defaults a bare F restores and the limits on sizes and names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/markup/GHtmlLayout.h"

namespace {

// The tokens of a text: words as "w:<text>", tags as "t:<kind>" with a
// leading '/' for closing tags.
std::vector<std::string> Tokens(GHtmlLayout& layout, const std::string& text) {
    EXPECT_TRUE(layout.SetText(text.data(), uint32_t(text.size())));
    std::vector<std::string> out;
    const char* p = layout.GetText();
    // The guard stops after 1000 tokens, so a tokenizer that never advances still ends the loop.
    for (int guard = 0; layout.NextToken(p) && guard < 1000; ++guard) {
        EXPECT_GT(layout.TokenEnd(), p) << "the tokenizer must advance";
        p = layout.TokenEnd();
        if (layout.TokenKind() == GHtmlLayout::kWord) {
            out.push_back("w:" + std::string(layout.TokenStart(), layout.TokenEnd()));
        } else {
            out.push_back(std::string("t:") + (layout.IsClosingTag() ? "/" : "") + std::to_string(layout.TokenKind()));
        }
    }
    return out;
}

// E.g. Tag(kind, true) yields "t:/" followed by the kind's number.
std::string Tag(int kind, bool closing = false) { return std::string("t:") + (closing ? "/" : "") + std::to_string(kind); }

TEST(HtmlTokenizer, CutsTextIntoWordsAndTags) {
    using L = GHtmlLayout;
    GHtmlLayout layout(nullptr);
    // As abc^123def shows, a caret and the three characters after it end a word. An unclosed tag,
    // as in x<y z, gives kEndOfText.
    const struct {
        const char* text;
        std::vector<std::string> tokens;
    } cases[] = {
        {"a b", {"w:a", "w:b"}},
        {"a  b", {"w:a", "w:", "w:b"}},  // a second space makes an empty word
        {"a\r\nb", {"w:a", "w:", "w:b"}},
        {"abc^123def", {"w:abc^123", "w:def"}},
        {"^FF0 x", {"w:^FF0", "w:x"}},
        {"ab^1", {"w:ab^1"}},  // a '^' near the end stops at the end
        {"ab^", {"w:ab^"}},
        {"<<P>x", {Tag(L::kP), "w:x"}},  // a run of '<' opens one tag
        {"a < b", {"w:a", "w:<", "w:b"}},
        {"1<2", {"w:1", "w:<2"}},              // '<' before a digit is part of a word
        {"x<y z", {"w:x", Tag(L::kEndOfText)}},  // before a letter it opens a tag
        {"<<= x", {"w:<<=", "w:x"}},
        {"<b>x</B>", {Tag(L::kB), "w:x", Tag(L::kB, true)}},
        {"<BR/>", {Tag(L::kUnknownTag)}},  // the slash makes another name
        {"<br >", {Tag(L::kBr)}},
        {"<BODY><A H=x><BR><P><HR><F><I><UL><LI><IMG>",
         {Tag(L::kBody), Tag(L::kA), Tag(L::kBr), Tag(L::kP), Tag(L::kHr), Tag(L::kF), Tag(L::kI), Tag(L::kUl),
          Tag(L::kLi), Tag(L::kImg)}},
        {"<BOLD><Font></>", {Tag(L::kUnknownTag), Tag(L::kUnknownTag), Tag(L::kUnknownTag, true)}},
        {"x <P never closed", {"w:x", Tag(L::kEndOfText)}},
        {"", {}},
        {" ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Tokens(layout, c.text), c.tokens) << c.text;
}

TEST(HtmlTokenizer, ReadsTheAttributesOfEachTag) {
    GHtmlLayout layout(nullptr);
    // A bare F falls back to these default colour and size values.
    layout.SetDefaultColour(0x123456);
    layout.SetDefaultSize(14);
    auto parse = [&](const std::string& text) {
        ASSERT_TRUE(layout.SetText(text.data(), uint32_t(text.size())));
        // NextToken returns 1 when it reads a token.
        ASSERT_EQ(layout.NextToken(layout.GetText()), 1);
    };
    // Each spelling gives FF0000: either case, a leading #, single or double quotes, spaces around
    // '=', and trailing non-hex letters.
    for (const char* colour : {"<F C=FF0000>", "<F c=ff0000>", "<F C=#FF0000>", "<F C='FF0000'>", "<F C=\"ff0000\">",
                               "<F C = FF0000 >", "<F C=FF0000zz>"}) {
        parse(colour);
        EXPECT_EQ(layout.CurrentColour(), 0xFF0000u) << colour;
    }
    parse("<F S=18 B=1 I=1 N=TIMES.TTF>");
    EXPECT_EQ(layout.CurrentSize(), 18);
    EXPECT_EQ(layout.BoldFlag(), 1);
    EXPECT_EQ(layout.ItalicFlag(), 1);
    EXPECT_STREQ(layout.GetFontName().CStr(), "TIMES.TTF");
    parse("<F>");  // an F starts from the defaults; B and I stay
    EXPECT_EQ(layout.CurrentColour(), 0x123456u);
    EXPECT_EQ(layout.CurrentSize(), 14);
    EXPECT_EQ(layout.BoldFlag(), 1);
    // Sizes are clamped: 999 becomes kMaxSize and -4 becomes 0.
    parse("<F S=999>");
    EXPECT_EQ(layout.CurrentSize(), GHtmlLayout::kMaxSize);
    parse("<F S=-4>");
    EXPECT_EQ(layout.CurrentSize(), 0);

    const struct {
        const char* tag;
        int alignment;
    } alignments[] = {{"<P A=C>", 1}, {"<P A=right>", 2}, {"<P a=a>", 3}, {"<P A=L>", 0}, {"<P A=R><P A=X>", 2}};
    for (const auto& a : alignments) {
        const std::string text = a.tag;
        ASSERT_TRUE(layout.SetText(text.data(), uint32_t(text.size())));
        // Every token is read so that the second P in the last case also takes effect.
        for (const char* p = layout.GetText(); layout.NextToken(p);) p = layout.TokenEnd();
        EXPECT_EQ(layout.Alignment(), a.alignment) << a.tag;
    }

    parse("<HR C=00ff00 S=3>");
    EXPECT_EQ(layout.RuleColour(), 0x00FF00u);
    EXPECT_EQ(layout.RuleStrength(), 3);

    // N=3 builds the marker name HTML_MARKER_3 and turns the marker flag on.
    parse("<LI N=3>");
    EXPECT_STREQ(layout.ImageName().CStr(), "HTML_MARKER_3");
    EXPECT_EQ(layout.MarkerFlag(), 1);
    parse("<LI M=0>");
    EXPECT_EQ(layout.MarkerFlag(), 0);

    // A quoted name keeps its space.
    parse("<IMG N=\"gem one\" F=1 B=4>");
    EXPECT_STREQ(layout.ImageName().CStr(), "gem one");
    EXPECT_EQ(layout.FloatFlag(), 1);
    EXPECT_EQ(layout.Border(), 4);
    parse("<IMG>");  // every IMG starts afresh
    EXPECT_TRUE(layout.ImageName().IsEmpty());
    EXPECT_EQ(layout.FloatFlag(), 0);
    EXPECT_EQ(layout.Border(), 0);

    parse("<A H='Page2.htm'>");
    // The target in progress keeps the case it was written in.
    EXPECT_EQ(std::string(layout.LinkInProgress().targetStart, layout.LinkInProgress().targetEnd), "Page2.htm");
    // An unclosed quote ends the attribute list; what came before stands.
    parse("<F C=00FF00 N=\"broken S=30>");
    EXPECT_EQ(layout.CurrentColour(), 0x00FF00u);
    EXPECT_EQ(layout.CurrentSize(), 14);
    // A name longer than the name buffer is cut.
    parse("<IMG N=" + std::string(300, 'x') + ">");
    // The 300-character name is cut to one character less than kNameBufferSize.
    EXPECT_EQ(layout.ImageName().Length(), uint32_t(GHtmlLayout::kNameBufferSize - 1));
}

}  // namespace
