/*
 * Tests the TrueType markup view as the dialog system builds it. Each test writes scrambled pages
 * into the ui folder, pushes a one-control dialog and drives the view through link clicks, page
 * loads and its animator's scroll. Open builds the dialog XML with the rule name as the page to
 * read, Text reads back the laid-out text, and Follow finds a link by its target text and clicks
 * it by index. The cases cover case-blind page lookup, the back history, which targets reach the
 * platform browser or are refused, argument filling, given text, and band redraws after scrolling.
 */
#include "gui/controls/GTtfHtmlView.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/GFiles.h"
#include "core/GImage.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "gui/markup/GHtmlLayout.h"
#include "tests/gui/controls/ControlsFixture.h"
#include "tests/gui/controls/HtmlPages.h"

namespace {

using namespace ctltest;
using htmltest::WritePage;

class HtmlViewTest : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        // File names in other letter cases than the links that name them.
        WritePage("ui/Index.HTM",
                  "<BODY>Start <A H=Second.htm>second</A> <A H=goback>back</A> <A H=http://example.org/a>web</A>"
                  "</BODY>");
        WritePage("ui/SECOND.htm", "<BODY>Second <A H=index.htm>home</A> <A H=goback>back</A></BODY>");
    }

    // The rule name becomes the view's page name, and the animator places the view at (10, 20),
    // which the band test adds to its click point. EXPECT_NE is used here because gtest's fatal
    // assertions need a void function.
    GTtfHtmlView* Open(const char* ruleName, int width = 199, int height = 99) {
        WriteDialog("view.xml", "<Dialog><Control Type=\"TTFHTML VIEW\" Name=\"view\" RuleName=\"" +
                                    std::string(ruleName) +
                                    "\"><Animator Class=\"GStTtfHtmlViewAnimator\" Pos_X=\"10\" Pos_Y=\"20\" Width=\"" +
                                    std::to_string(width) + "\" Height=\"" + std::to_string(height) +
                                    "\" TextColor=\"0x102030\"/></Control></Dialog>");
        GDialog* dialog = Push("view.xml");
        auto* view = dynamic_cast<GTtfHtmlView*>(Control(dialog, "view"));
        EXPECT_NE(view, nullptr);
        return view;
    }

    // Gives an empty string when there is no layout or no text, so callers' find() simply misses
    // instead of dereferencing null.
    static std::string Text(GTtfHtmlView* view) {
        const GHtmlLayout* layout = view->GetLayout();
        return layout && layout->GetText() ? layout->GetText() : "";
    }
    // Follows the link whose target is that text.
    static void Follow(GTtfHtmlView* view, const std::string& target) {
        // Each link's target is the half-open range [targetStart, targetEnd); the index handed to
        // OnLinkClicked is the link's position in Links(), narrowed to int16_t.
        const auto& links = view->GetLayout()->Links();
        for (uint32_t k = 0; k < links.Count(); ++k)
            if (std::string(links[k].targetStart, links[k].targetEnd) == target) {
                view->OnLinkClicked(int16_t(k));
                return;
            }
        ADD_FAILURE() << "no link " << target;
    }
    // A view whose page holds a link with each target.
    GTtfHtmlView* LinkPage(const std::vector<std::string>& targets) {
        // Every call overwrites ui/links.htm and pushes a new dialog, so each call gives a fresh
        // view over the last page written.
        std::string page = "<BODY>";
        for (const std::string& t : targets) page += "<A H=\"" + t + "\">x</A> ";
        WritePage("ui/links.htm", page + "</BODY>");
        return Open("links.htm");
    }
};

TEST_F(HtmlViewTest, PagesLoadWithoutRegardToCaseAndLinksKeepAHistory) {
    GTtfHtmlView* view = Open("index.htm");
    ASSERT_EQ(view->GetStatus(), GTtfHtmlView::kStatusLaidOut);
    EXPECT_NE(Text(view).find("Start"), std::string::npos);

    // The markup writes Second.htm, but the layout lower-cases targets, and the file stored as
    // SECOND.htm is still found.
    Follow(view, "second.htm");
    EXPECT_NE(Text(view).find("Second"), std::string::npos);
    EXPECT_EQ(view->GetStatus(), GTtfHtmlView::kStatusLinkFollowed);
    EXPECT_EQ(std::string(view->GetLastLink().CStr()), "second.htm");
    EXPECT_EQ(std::string(view->GetPageName().CStr()), "second.htm");

    Follow(view, "goback");
    EXPECT_NE(Text(view).find("Start"), std::string::npos);
    EXPECT_TRUE(view->History().IsEmpty());
    // The same way again: the page table keeps one entry for the first page.
    Follow(view, "second.htm");
    // After two trips out of index.htm and one goback, the table names index.htm once and the
    // history holds one step.
    ASSERT_EQ(view->PageTable().Count(), 1u);
    EXPECT_EQ(std::string(view->PageTable()[0].CStr()), "index.htm");
    EXPECT_EQ(view->History().Count(), 1u);

    // A reappearing dialog reads the page the last link named.
    view->StartAppear();
    EXPECT_NE(Text(view).find("Second"), std::string::npos);
}

TEST_F(HtmlViewTest, OnlyGobackAndAnEmptyTargetGoBack) {
    WritePage("ui/g.htm", "<BODY>g</BODY>");
    struct Case {
        const char* target;
        bool goesBack;
    } cases[] = {{"g", false}, {"go", false}, {"gobacks", false}, {"goback", true}, {"", true}};
    for (const Case& c : cases) {
        WritePage("ui/next.htm", "<BODY>Next <A H=\"" + std::string(c.target) + "\">x</A></BODY>");
        GTtfHtmlView* view = LinkPage({"next.htm"});
        Follow(view, "next.htm");
        Follow(view, c.target);
        // A target that goes back leaves next.htm, so "Next" is gone and the single history step
        // is used up; any other target leaves "Next" shown. Status and last link record the click
        // either way.
        EXPECT_EQ(Text(view).find("Next") == std::string::npos, c.goesBack) << c.target;
        EXPECT_EQ(view->History().IsEmpty(), c.goesBack) << c.target;
        EXPECT_EQ(std::string(view->GetLastLink().CStr()), c.target);
        EXPECT_EQ(view->GetStatus(), GTtfHtmlView::kStatusLinkFollowed);
    }
    // With an empty history "goback" reloads nothing but still counts as followed.
    GTtfHtmlView* view = LinkPage({"goback"});
    Follow(view, "goback");
    // The view stays on links.htm, the page it showed before the click.
    EXPECT_EQ(std::string(view->GetPageName().CStr()), "links.htm");
}

TEST_F(HtmlViewTest, APageNamedGobackLoadsLikeAnyOther) {
    GTtfHtmlView* view = LinkPage({"goback"});
    WritePage("ui/goback", "<BODY>a page named goback</BODY>");
    // A program call to LoadPage treats "GOBACK" as a page name, found case-blind as ui/goback,
    // and returns 1.
    EXPECT_EQ(view->LoadPage("GOBACK"), 1);
    EXPECT_NE(Text(view).find("named goback"), std::string::npos);
}

TEST_F(HtmlViewTest, OnlyWebAddressesGoToTheBrowserAndHostileTargetsAreRefused) {
    const std::string longName(2000, 'a');
    GTtfHtmlView* view = LinkPage({"http://example.org/a", "HTTPS://example.org/b", "file:///etc/passwd",
                                   "mailto:someone@example.org", "calc.exe", "../secret.htm", "/etc/passwd",
                                   "sub\\index.htm", longName});
    // secret.htm lies one folder above ui, so the view stays on links.htm because the name is
    // refused, not because the file is missing.
    WritePage("secret.htm", "<BODY>outside</BODY>");
    const auto& links = view->GetLayout()->Links();
    const uint32_t count = links.Count();
    // Nine links, so each target, the 2000-letter one included, became a link.
    ASSERT_EQ(count, 9u);
    for (uint32_t k = 0; k < count; ++k) view->OnLinkClicked(int16_t(k));
    // Targets are lower-cased by the layout.
    EXPECT_EQ(platform.urls, (std::vector<std::string>{"http://example.org/a", "https://example.org/b"}));
    EXPECT_EQ(std::string(view->GetPageName().CStr()), "links.htm");
    EXPECT_TRUE(view->History().IsEmpty());
    EXPECT_TRUE(LogHas("link target refused: file:///etc/passwd"));
    EXPECT_TRUE(LogHas("link target refused: mailto:someone@example.org"));
    EXPECT_TRUE(LogHas("link target refused: ../secret.htm"));
    EXPECT_TRUE(LogHas("link target refused: /etc/passwd"));
    EXPECT_TRUE(LogHas("link target refused: sub\\index.htm"));
    // calc.exe passes the name check and fails only because no such page exists.
    EXPECT_TRUE(LogHas("no page calc.exe"));
    EXPECT_TRUE(LogHas("link target too long, refused: aaaa"));

    // The program's own calls refuse the same names.
    EXPECT_EQ(view->LoadPage("../secret.htm"), 0);
    // Both return 0 and leave the current page in place.
    EXPECT_EQ(view->LoadPage(longName.c_str()), 0);
    EXPECT_TRUE(LogHas("page name refused: ../secret.htm"));
    EXPECT_EQ(std::string(view->GetPageName().CStr()), "links.htm");
}

TEST_F(HtmlViewTest, PageArgumentsFillOnlyPercentSAndShowTheirMarkupAsText) {
    WritePage("ui/args.htm", "<BODY>Dear %s, 100% sure %d %s %s %s %s</BODY>");
    GTtfHtmlView* view = Open("index.htm");
    ASSERT_EQ(view->LoadPageWithArgs("args.htm", GString("<A H=calc>Bob</A>"), GString("b"), GString("c"),
                                     GString("d")),
              1);
    // The first four %s take the four arguments in order; %d, the bare % and the fifth %s stay as
    // written. The argument's '<' becomes the three-byte sequence shown, so its markup shows as
    // text and makes no link.
    EXPECT_EQ(Text(view), "<BODY>Dear \xE2\x80\xB9" "A H=calc>Bob\xE2\x80\xB9/A>, 100% sure %d b c d %s</BODY>");
    EXPECT_TRUE(view->GetLayout()->Links().IsEmpty());
}

TEST_F(HtmlViewTest, GivenTextStaysUntilAPageIsRead) {
    GTtfHtmlView* view = Open("");
    view->SetHtmlText(GString("<BODY>given</BODY>"));
    // An empty string leaves the given text in place rather than clearing it.
    view->SetHtmlText(GString());
    EXPECT_EQ(Text(view), "<BODY>given</BODY>");
    // Without a page name the reappearing dialog keeps the text.
    view->StartAppear();
    EXPECT_EQ(Text(view), "<BODY>given</BODY>");
    view->Clear();
    // Only Clear empties the view.
    EXPECT_EQ(view->GetStatus(), GTtfHtmlView::kStatusEmpty);
}

// A long page with a link far down: scrolled step by step, the view draws
// only the bands a move uncovers; the image must equal one drawn whole.
TEST_F(HtmlViewTest, BandRedrawAfterAScrollEqualsAWholeDrawing) {
    std::string page = "<BODY>";
    for (int i = 0; i < 60; ++i)
        page += "Line " + std::to_string(i) + " <F C=FF0000 S=" + std::to_string(10 + i % 9) + ">of</F> text " +
                (i == 40 ? "<A H=second.htm>link</A>" : "") + "<BR>";
    WritePage("ui/long.htm", page + "</BODY>");
    GTtfHtmlView* stepped = Open("long.htm", 149, 79);
    GStTtfHtmlViewAnimator* a = stepped->GetHtmlAnimator();
    a->Update();
    // The largest step, 500, lies below the reported maximum.
    ASSERT_GT(a->GetMaxScroll(), 700);

    // From 0 the moves are 7, 18, -12, 77, 210, -3, -295, -2, 79, 81 and 340, so small band
    // redraws, exactly the height of 79, and larger jumps are all compared.
    const int steps[] = {7, 25, 13, 90, 300, 297, 2, 0, 79, 160, 500};
    for (const int target : steps) {
        a->SetScroll(target);
        a->Update();
        // A fresh view drawn whole at the same place.
        GTtfHtmlView* whole = Open("long.htm", 149, 79);
        GStTtfHtmlViewAnimator* b = whole->GetHtmlAnimator();
        // Coming from afar: a move of the view's height or more draws whole.
        b->SetScroll(target + 1000);
        b->SetScroll(target);
        b->Update();
        // The helper hashes both image planes; the message names the scroll position that first
        // differs.
        ASSERT_EQ(htmltest::Hash(*a->GetImage()), htmltest::Hash(*b->GetImage())) << "at " << target;
    }

    // Hit tests follow the scroll, not the band drawn last.
    const GHtmlLayout& layout = *stepped->GetLayout();
    const GHtmlLink& link = layout.Links()[0];
    int top = 0;
    // Summing the heights of the lines above the link's first line gives the link's top within the
    // whole page.
    for (int n = 0; n < link.firstLine; ++n) top += layout.Lines()[uint32_t(n)].height;
    a->SetScroll(top - 30);
    a->Update();
    // A 10-pixel move draws only a band and leaves the link 20 pixels below the view's top edge.
    a->SetScroll(top - 20);
    a->Update();
    // x is the view's left 10 plus the link's start plus 2; y is the view's top 20 plus the
    // 20-pixel offset plus 3, inside the link's line.
    stepped->ClickAt(10 + link.xStart + 2, 20 + 20 + 3);
    EXPECT_EQ(std::string(stepped->GetPageName().CStr()), "second.htm");
    // The followed link shows the new page from the top.
    EXPECT_EQ(a->GetScroll(), 0);
}

}  // namespace
