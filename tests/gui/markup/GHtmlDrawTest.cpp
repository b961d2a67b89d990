#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gui/markup/MarkupTestSupport.h"

namespace {

using markuptest::Page;

// Every layout rule on one page: wrapping, justification, a floating picture
// with text around it, a list with markers, a rule, an inline picture and a
// link over two lines.
const char kPage[] =
    "<BODY><F S=16 B=1>A page of markup</F><BR>"
    "<IMG N=pic40x60 F=1 B=3>Text flows to the right of a floating picture until the picture ends, "
    "then it returns to the left margin of the page as every line should.<BR>"
    "<P A=A>A justified paragraph spreads the free width of each line over its gaps, so that both edges "
    "stand straight; only its last line stays ragged.</P>"
    "<P A=C><I>centred</I> and <F C=C02020>coloured</F> text</P>"
    "<UL><LI N=1>first item</LI><LI N=1>second item with <B>bold</B> words</LI></UL>"
    "<HR C=808080>Before the link <A H=Next>this link runs over the end of the line</A> and after it "
    "an inline picture <IMG N=HTML_MARKER_1> sits on the line.</BODY>";

TEST(HtmlDraw, PageGoldensAtTwoWidths) {
    // Pixel hashes of the page drawn with the demo fonts; a change means the
    // layout or the drawing moved something.
    const struct {
        int width;
        uint64_t hash;
    } goldens[] = {{420, 0x6ce5b40b1bb6b442ull}, {260, 0x1c2c73cd384ba0c3ull}};
    for (const auto& g : goldens) {
        Page page(g.width, 520);
        page.layout->SetMargins(6, 4, 6, 4);
        page.Format(kPage);
        ASSERT_EQ(page.layout->Draw(0, 0, 0, 0, 0), 1);
        ASSERT_GE(page.layout->Links().Count(), 1u);
        const GHtmlLink& link = page.layout->Links()[0];
        EXPECT_LT(link.firstLine, link.lastLine) << g.width;
        EXPECT_EQ(page.Hash(), g.hash) << g.width;
    }
}

TEST(HtmlDraw, BelowTheTextDrawsNothing) {
    Page page(300, 200);
    page.Format(kPage);
    const uint64_t before = page.Hash();
    EXPECT_EQ(page.layout->Draw(page.layout->GetTotalHeight() + 1, 0, 0, 0, 0), 0);
    EXPECT_EQ(page.Hash(), before);
    EXPECT_EQ(page.layout->Draw(page.layout->GetTotalHeight(), 0, 0, 0, 0), 1);
}

// The view scrolls the image rows it has and draws only the band that
// comes into view; that must give the page as drawn from scratch.
TEST(HtmlDraw, ScrollingThenDrawingTheBandEqualsDrawingAfresh) {
    const int w = 300, h = 200;
    for (int dy : {7, 23, 64, 199}) {
        for (int start : {0, 31}) {
            Page scrolled(w, h), fresh(w, h);
            scrolled.Format(kPage);
            fresh.Format(kPage);
            scrolled.layout->Draw(start, 0, 0, 0, 0);
            scrolled.area->ScrollImage(-dy);
            const GRect band(0, int16_t(h - dy), int16_t(w - 1), int16_t(h - 1));
            scrolled.area->ClearRows(band);
            scrolled.area->SetPosition(0, h - dy);
            scrolled.area->SetSize(w, dy);
            scrolled.area->SetClipRect(&band);
            scrolled.layout->Draw(start + dy + (h - dy), 0, 0, 0, 0);

            fresh.layout->Draw(start + dy, 0, 0, 0, 0);
            EXPECT_EQ(scrolled.Hash(), fresh.Hash()) << "step " << dy << " from " << start;
        }
    }
}

TEST(HtmlDraw, LinksAreUnderlinedOrOutlined) {
    Page page(300, 200);
    GHtmlLayout& layout = page.Format("<BODY>go <A H=x>here</A> or <A H=y>" + std::string(60, 'w') + " there</A>");
    layout.SetBackground(1);
    ASSERT_EQ(layout.Links().Count(), 2u);
    layout.Draw(0, 0, 0, 0, 0);
    const GHtmlLink& one = layout.Links()[0];
    const int yb = layout.Lines()[0].height - 1;
    for (int x = one.xStart; x < one.xEnd; ++x) EXPECT_EQ(page.Pixel(x, yb), 0x0000FFu) << x;
    EXPECT_EQ(page.Pixel(one.xEnd, yb), 0xFFFFFFu);
    const GHtmlLink& two = layout.Links()[1];
    ASSERT_EQ(two.lastLine, two.firstLine + 1);
    const int y2 = layout.Lines()[0].height + layout.Lines()[1].height;  // top of the line after its first
    const int y4 = y2 + layout.Lines()[2].height - 1;
    EXPECT_EQ(page.Pixel(two.xStart, y2), 0xAAAAFFu);
    EXPECT_EQ(page.Pixel(299, y2), 0xAAAAFFu);
    EXPECT_EQ(page.Pixel(0, y4), 0xAAAAFFu);
    EXPECT_EQ(page.Pixel(two.xEnd, y4), 0xAAAAFFu);
    EXPECT_EQ(layout.GetFirstVisibleLink(), 0);
    EXPECT_EQ(layout.GetLastVisibleLink(), 1);

    // Highlighted, the one-line link gets a light outline instead.
    layout.SetHighlightedLink(0);
    layout.Draw(0, 0, 0, 0, 0);
    EXPECT_EQ(page.Pixel(one.xEnd, yb), 0xAAAAFFu);
    EXPECT_EQ(page.Pixel(one.xStart - 1, yb), 0xAAAAFFu);
}

TEST(HtmlDraw, TheWhitePassLeavesRulesAndPicturesAlone) {
    Page page(300, 120);
    GHtmlLayout& layout = page.Format("<BODY>some words<HR C=123456>more <IMG N=pic40x60>");
    layout.Draw(0, 0, 0, 1, 0);
    const GHtmlImage& rule = layout.Images()[0];
    const GHtmlImage& picture = layout.Images()[1];
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 300; ++x) {
            const uint32_t p = page.Pixel(x, y);
            if (y == rule.y) {
                EXPECT_EQ(p, 0x123456u) << x;
            } else if (x >= picture.x && x < picture.x + 40 && y >= picture.y && y < picture.y + 60) {
                EXPECT_EQ(p, 0xC08020u);
            } else {
                ASSERT_EQ(p, 0xFFFFFFu) << x << "," << y;
            }
        }
}

TEST(HtmlDraw, RulesAndOpaquePicturesMakeTheirPixelsOpaque) {
    Page page(300, 120);
    GHtmlLayout& layout = page.Format("<BODY>x<HR C=FF0000><IMG N=pic40x60>");
    layout.SetBackground(0);
    layout.Draw(0, 0, 0, 0, 0);
    const GHtmlImage& rule = layout.Images()[0];
    for (int x = 0; x < 300; ++x) {
        EXPECT_EQ(page.Alpha(x, rule.y), 0) << x;  // the whole line, both ends
        EXPECT_EQ(page.Pixel(x, rule.y), 0xFF0000u);
    }
    const GHtmlImage& picture = layout.Images()[1];
    for (int y = picture.y; y < picture.y + 60 && y < 120; ++y)
        for (int x = picture.x; x < picture.x + 40; ++x) ASSERT_EQ(page.Alpha(x, y), 0);
    EXPECT_EQ(page.Alpha(picture.x + 40, picture.y), 255);
}

TEST(HtmlDraw, AreaPrimitivesStayInsideTheImage) {
    Page page(100, 50);
    // An area larger than its image, and far-off coordinates.
    GHtmlArea& area = *page.area;
    area.SetSize(400, 400);
    const GRect all(-1000, -1000, 1000, 1000);
    area.DrawAxisLine(-50, 20, 900, 20, all, 0x00FF00);
    area.DrawAxisLine(30, -500, 30, 500, all, 0x00FF00);
    area.DrawRect(-5, -5, 500, 500, 0x0000FF);
    area.DrawImage("pic40x60", 80, 30, nullptr);
    area.DrawImage("pic40x60", -30000, 30, nullptr);
    area.DrawText("clipped text", 90, 45, &all);
    for (int x = 0; x < 100; ++x) EXPECT_EQ(page.Alpha(x, 20), 0) << x;
    EXPECT_EQ(page.Pixel(30, 0), 0x00FF00u);
    EXPECT_EQ(page.Pixel(30, 49), 0x00FF00u);

    // A line wholly outside the clip draws nothing, not a dot at its edge.
    const uint64_t before = page.Hash();
    const GRect clip(10, 10, 20, 20);
    area.DrawAxisLine(15, 30, 15, 40, clip, 0xFFFFFF);
    area.DrawAxisLine(30, 15, 40, 15, clip, 0xFFFFFF);
    EXPECT_EQ(page.Hash(), before);

    // Scrolling by the whole height or more moves nothing.
    area.ScrollImage(50);
    area.ScrollImage(-80);
    EXPECT_EQ(page.Hash(), before);
    const uint32_t row20 = page.Pixel(30, 20);
    area.ScrollImage(5);
    EXPECT_EQ(page.Pixel(30, 25), row20);
}

}  // namespace
