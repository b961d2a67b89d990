/*
 * Formats markup on a markuptest::Page and checks the lines, words, images and links the layout
 * records. Widths are measured in the page's 14-point default font. The page's right edge is x 299
 * for a width of 300. Tests cover text kept outside BODY, word gaps, empty lines, alignment and
 * justification, over-wide words, lists, floating pictures, links and missing pictures.
 */
#include <gtest/gtest.h>

#include <string>

#include "gui/markup/MarkupTestSupport.h"

namespace {

using markuptest::Page;

// Joins n copies of word with single spaces, e.g. Words(3) gives "word word word" and Words(0) an
// empty string.
std::string Words(int n, const char* word = "word") {
    std::string text;
    for (int i = 0; i < n; ++i) text += std::string(i ? " " : "") + word;
    return text;
}

// Also leaves the page font at size 14, the size later widths are measured in.
int JHeight(Page& page) {
    int w = 0, h = 0;
    page.font->SetSize(14);
    page.font->MeasureText("j", &w, &h);
    return h;
}

TEST(HtmlLayout, LaysOutOnlyTheBodyButLetsEveryTagAct) {
    Page page(300, 200);
    // Nothing before a BODY tag is laid out, so no lines and zero height.
    GHtmlLayout& layout = page.Format("hello <F C=FF0000> world");
    EXPECT_EQ(layout.Lines().Count(), 0u);
    EXPECT_EQ(layout.GetTotalHeight(), 0);

    // The F before BODY still sets the colour of the body words, and the text after the closing
    // BODY is not laid out.
    page.Format("<F C=FF0000>before<BODY>red words</BODY> after");
    ASSERT_EQ(layout.Lines().Count(), 1u);
    const GHtmlLine& line = layout.Lines()[0];
    ASSERT_EQ(line.words.Count(), 2u);
    EXPECT_EQ(line.words[0].colour, 0xFF0000u);
    EXPECT_EQ(std::string(line.words[1].text, line.words[1].length), "words");
    EXPECT_EQ(layout.GetTotalHeight(), line.height);
}

TEST(HtmlLayout, ExtraWhiteSpaceAddsAWordGap) {
    Page page(300, 200);
    // The gap between words measures as wide as a "j".
    const int gap = page.Width("j");
    GHtmlLayout& layout = page.Format("<BODY>a  b");
    const GHtmlLine& line = layout.Lines()[0];
    ASSERT_EQ(line.words.Count(), 3u);
    EXPECT_EQ(line.words[1].length, 0u);
    // One gap follows "a" and another follows the empty word from the second space, so "b" starts
    // two gaps past the end of "a".
    EXPECT_EQ(line.words[2].x - line.words[0].x, page.Width("a") + 2 * gap);
}

TEST(HtmlLayout, EmptyLinesTakeTheHeightOfTheLineBefore) {
    Page page(300, 200);
    // Six lines: the empty one the first BR ends, "Big", the empty one from the second BR, "Huge"
    // ended by HR, the rule's own line, and "x".
    GHtmlLayout& layout = page.Format("<BODY><BR>Big<BR><BR><F S=30>Huge</F><HR>x");
    ASSERT_EQ(layout.Lines().Count(), 6u);
    EXPECT_EQ(layout.Lines()[0].height, JHeight(page));  // the first reference is j
    // The empty line after "Big" copies the height of "Big".
    EXPECT_EQ(layout.Lines()[2].height, layout.Lines()[1].height);
    // The rule lies in the middle of an empty line as tall as the one above.
    const GHtmlLine& huge = layout.Lines()[3];
    EXPECT_GT(huge.height, layout.Lines()[1].height);
    EXPECT_EQ(layout.Lines()[4].height, huge.height);
    ASSERT_EQ(layout.Images().Count(), 1u);
    const GHtmlImage& rule = layout.Images()[0];
    EXPECT_EQ(rule.kind, GHtmlImage::kRule);
    int top = 0;
    for (int i = 0; i < 4; ++i) top += layout.Lines()[uint32_t(i)].height;
    EXPECT_EQ(rule.y, top + huge.height / 2);
    EXPECT_EQ(rule.x, 0);
    // The rule runs from the left margin to the right edge at 299.
    EXPECT_EQ(rule.width, 299);
}

TEST(HtmlLayout, AlignsAndJustifiesLines) {
    Page page(300, 300);
    GHtmlLayout& layout = page.Format("<BODY><P A=C>abc</P><P A=R>abc</P>");
    const int w = page.Width("abc");
    ASSERT_EQ(layout.Lines().Count(), 2u);
    // Centred: the free space is halved, e.g. a 21-pixel word gives (299 - 21) / 2 = 139.
    EXPECT_EQ(layout.Lines()[0].x, (299 - w) / 2);
    // Right: e.g. a 21-pixel word starts at 299 - 21 + 1 = 279.
    EXPECT_EQ(layout.Lines()[1].x, 299 - w + 1);

    page.Format("<BODY><P A=A>" + Words(40, "justified") + "</P>after");
    ASSERT_GE(layout.Lines().Count(), 3u);
    // The last line holds "after", so the one before it is the last line of the paragraph.
    const uint32_t paragraphEnd = layout.Lines().Count() - 2;
    for (uint32_t i = 0; i <= paragraphEnd; ++i) {
        const GHtmlLine& line = layout.Lines()[i];
        const GHtmlWord& last = line.words[line.words.Count() - 1];
        EXPECT_EQ(line.alignment, GHtmlLine::kJustify);
        if (i < paragraphEnd) {
            // justifySpace is the slack between the end of the last word and the edge at 299.
            EXPECT_EQ(line.justifySpace, 299 - (last.x + last.width)) << i;
            // The first word stays, the next move by a share, the last ends at the edge.
            EXPECT_EQ(GHtmlLayout::WordX(line, 0), line.words[0].x);
            // The second word moves right by justifySpace divided by wordCount.
            EXPECT_EQ(GHtmlLayout::WordX(line, 1), line.words[1].x + line.justifySpace / int(line.wordCount));
            EXPECT_EQ(GHtmlLayout::WordX(line, line.words.Count() - 1) + last.width, 299);
        } else {
            EXPECT_EQ(line.justifySpace, 0);  // the line the closing P ends stays ragged
        }
    }
    EXPECT_EQ(layout.Lines()[paragraphEnd + 1].alignment, GHtmlLine::kLeft);

    // A centred paragraph opening with a line pending ends that line on the left.
    page.Format("<BODY>first <P A=C>second</P>");
    ASSERT_EQ(layout.Lines().Count(), 2u);
    EXPECT_EQ(layout.Lines()[0].alignment, GHtmlLine::kLeft);
    EXPECT_EQ(layout.Lines()[1].alignment, GHtmlLine::kCentre);
}

TEST(HtmlLayout, AWordWiderThanTheLineStandsAloneAndTheNextWraps) {
    Page page(100, 200);
    // At width 100 the forty x's cannot fit, so "ab", the long word and "cd" take three lines.
    GHtmlLayout& layout = page.Format("<BODY>ab " + std::string(40, 'x') + " cd");
    ASSERT_EQ(layout.Lines().Count(), 3u);
    EXPECT_EQ(layout.Lines()[0].words.Count(), 1u);
    EXPECT_EQ(layout.Lines()[1].words[0].length, 40u);
    EXPECT_EQ(layout.Lines()[1].words[0].x, 0);
    EXPECT_EQ(std::string(layout.Lines()[2].words[0].text, 2), "cd");

    // Nothing about a word, a line or a size wraps at 8 bits.
    page.Format("<BODY>" + std::string(300, 'y') + "<BR><IMG N=tall><BR><F S=300>z");
    ASSERT_EQ(layout.Lines().Count(), 3u);
    EXPECT_EQ(layout.Lines()[0].words[0].length, 300u);
    EXPECT_EQ(layout.Lines()[1].height, 300);
    // Size 300 is stored clamped to kMaxSize.
    EXPECT_EQ(layout.Lines()[2].words[0].size, GHtmlLayout::kMaxSize);
}

TEST(HtmlLayout, ListsIndentAndRecordTheirMarkers) {
    Page page(300, 300);
    // Two open lists indent the word by 50 each, to 100; the third closing UL has no list left to
    // close.
    GHtmlLayout& layout = page.Format("<BODY><UL><UL>in</UL></UL></UL>out");
    ASSERT_EQ(layout.Lines().Count(), 2u);
    EXPECT_EQ(layout.Lines()[0].words[0].x, 100);
    EXPECT_EQ(layout.Lines()[1].words[0].x, 0);  // never left of the margin

    // The first item asks for no marker; the third and fourth have no N and reuse HTML_MARKER_1.
    page.Format("<BODY><UL><LI M=0>plain</LI><LI N=1>marked</LI><LI>again<LI>open</UL>");
    ASSERT_EQ(layout.Lines().Count(), 4u);
    for (const GHtmlLine& line : layout.Lines()) {
        EXPECT_GE(line.height, 2 * JHeight(page));
        EXPECT_EQ(line.words.Count(), 1u);  // an item left open ends at the next
        // One list level puts each item's word at 51.
        EXPECT_EQ(line.words[0].x, 51);
    }
    ASSERT_EQ(layout.Images().Count(), 3u);  // LI without N keeps the marker name
    EXPECT_EQ(layout.Images()[0].kind, GHtmlImage::kMarker);
    EXPECT_STREQ(layout.Images()[0].name.CStr(), "HTML_MARKER_1");
    // The marker sits left of the 50-pixel indent: 50 minus its width of 8 minus 2 gives 40.
    EXPECT_EQ(layout.Images()[0].x, 50 - 8 - 2);
    EXPECT_EQ(layout.Images()[0].width, 8);
}

TEST(HtmlLayout, TextFlowsAroundAFloatingPictureUntilItEnds) {
    Page page(300, 400);
    // A floating 40 by 60 picture before forty words.
    GHtmlLayout& layout = page.Format("<BODY><IMG N=pic40x60 F=1>" + Words(40));
    ASSERT_EQ(layout.Images().Count(), 1u);
    EXPECT_EQ(layout.Images()[0].y, layout.Lines()[0].height);  // below the line the picture ended
    int covered = 0;
    uint32_t narrowed = 0;
    for (uint32_t i = 1; i < layout.Lines().Count(); ++i) {
        const GHtmlLine& line = layout.Lines()[i];
        // covered is the height of the lines above this one, counted from the picture's top. While
        // it is under 60, text starts at the picture's width of 40.
        EXPECT_EQ(line.words[0].x, covered < 60 ? 40 : 0) << i;
        narrowed += covered < 60;
        covered += line.height;
    }
    EXPECT_GE(narrowed, 3u);

    // Only floating pictures take over when a float ends: list markers and
    // rules recorded beside it do not squeeze the text after it.
    page.Format("<BODY><IMG N=pic40x60 F=1 B=2>few words<UL><LI N=1>item</LI></UL><HR>" + Words(60));
    ASSERT_EQ(layout.Images().Count(), 3u);
    EXPECT_EQ(layout.Images()[0].x, 2);
    EXPECT_EQ(layout.Images()[0].height, 64);
    EXPECT_EQ(layout.Lines()[1].words[0].x, 44);
    const int ruleY = layout.Images()[2].y;
    int top = 0;
    uint32_t after = 0;
    for (const GHtmlLine& line : layout.Lines()) {
        // Lines that start below the rule keep no float margin.
        if (top > ruleY) {
            EXPECT_EQ(line.left, 0);
            ++after;
        }
        top += line.height;
    }
    EXPECT_GE(after, 5u);
}

TEST(HtmlLayout, LinksRecordWhereTheyStartAndEndAndLowerCaseTheirTargets) {
    Page page(300, 400);
    // The link target is written Page2.HTM but is read back in lower case, and so is the layout's
    // text.
    GHtmlLayout& layout = page.Format("<BODY>lead <A H=Page2.HTM>" + Words(20, "link") + "</A> tail</BODY>");
    ASSERT_EQ(layout.Links().Count(), 1u);
    const GHtmlLink& link = layout.Links()[0];
    EXPECT_EQ(std::string(link.targetStart, link.targetEnd), "page2.htm");
    EXPECT_NE(std::string(layout.GetText()).find("H=page2.htm"), std::string::npos);
    EXPECT_EQ(link.firstLine, 0);
    // The link starts after "lead" and one word gap.
    EXPECT_EQ(link.xStart, page.Width("lead") + page.Width("j"));
    ASSERT_GE(link.lastLine, 2);
    const GHtmlLine& last = layout.Lines()[uint32_t(link.lastLine)];
    // The link ends at the last link word, the one before "tail".
    EXPECT_EQ(link.xEnd, last.words[last.words.Count() - 2].x + last.words[last.words.Count() - 2].width);
    // Link words take the colour 0x0000FF.
    EXPECT_EQ(last.words[0].colour, 0x0000FFu);

    ASSERT_EQ(layout.Draw(0, 0, 0, 0, 0), 1);
    auto lineTop = [&](int n) {
        int y = 0;
        for (int i = 0; i < n; ++i) y += layout.Lines()[uint32_t(i)].height;
        return y;
    };
    // Each probe sits one pixel below a line's top.
    const int y0 = lineTop(0) + 1, yMid = lineTop(1) + 1, yLast = lineTop(link.lastLine) + 1;
    const struct {
        int x, y, link;
    } hits[] = {
        {link.xStart, y0, 0}, {link.xStart - 1, y0, -1}, {299, y0, 0},     // first line: from its start on
        {0, yMid, 0},         {299, yMid, 0},                              // lines between: anywhere
        {0, yLast, 0},        {link.xEnd - 1, yLast, 0}, {link.xEnd, yLast, -1},  // last line: up to its end
        {5, lineTop(int(layout.Lines().Count())) + 5, -1},                 // below the text
    };
    // HitTestLink gives the link's index, 0, or -1 where no link lies.
    for (const auto& h : hits) EXPECT_EQ(layout.HitTestLink(h.x, h.y), h.link) << h.x << "," << h.y;

    // A closing A without an opening one is ignored; an A without H before
    // any H has an empty target.
    page.Format("<BODY></A>plain <A>bare</A>");
    ASSERT_EQ(layout.Links().Count(), 1u);
    // A start equal to its end is the empty target.
    EXPECT_EQ(layout.Links()[0].targetStart, layout.Links()[0].targetEnd);
    // "plain" lies outside any link and keeps colour 0.
    EXPECT_EQ(layout.Lines()[0].words[0].colour, 0u);
    // An A without H after one with H reuses its target.
    page.Format("<BODY><A H=one>a</A> <A>b</A>");
    ASSERT_EQ(layout.Links().Count(), 2u);
    EXPECT_EQ(std::string(layout.Links()[1].targetStart, layout.Links()[1].targetEnd), "one");
}

TEST(HtmlLayout, MissingPicturesMeasureNothingAndRaiseNoAlert) {
    Page page(300, 200);
    // The marker HTML_MARKER_9 and the picture nope do not exist in the store.
    GHtmlLayout& layout = page.Format("<BODY><UL><LI N=9>x</LI></UL><IMG N=nope>y<IMG N=nope F=1>z");
    layout.Draw(0, 0, 0, 0, 0);
    layout.Draw(0, 0, 0, 0, 0);
    // Drawing missing pictures twice raises no platform alert.
    EXPECT_TRUE(page.platform.alerts.empty());
    ASSERT_GE(layout.Images().Count(), 2u);
    // The missing marker measures 0 wide, so it sits at 50 minus 2 only.
    EXPECT_EQ(layout.Images()[0].x, 50 - 2);
    // The missing floating picture is 0 wide.
    EXPECT_EQ(layout.Images()[1].width, 0);
}

}  // namespace
