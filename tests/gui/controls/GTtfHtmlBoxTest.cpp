#include "gui/controls/GTtfHtmlBox.h"

#include <string>
#include <string_view>
#include <utility>

#include "gui/controls/GSliderBar.h"
#include "gui/fonts/GFontFamily.h"
#include "gui/controls/GTtfHtmlView.h"
#include "gui/markup/GHtmlFont.h"
#include "gui/markup/GHtmlLayout.h"
#include "tests/gui/controls/ControlsFixture.h"
#include "tests/gui/controls/HtmlPages.h"

namespace {

using namespace ctltest;
using htmltest::WritePage;

std::string Lines(int count, const char* link = "") {
    std::string page = "<BODY>";
    for (int i = 0; i < count; ++i) page += "Line " + std::to_string(i) + (i == 1 ? std::string(" ") + link : "") + "<BR>";
    return page + "</BODY>";
}

void Centre(GBaseControl* control, int* x, int* y) {
    GPoint a, b;
    control->GetAnimator()->GetBoundsCorners(a, b);
    *x = (a.x + b.x) / 2;
    *y = (a.y + b.y) / 2;
}

class HtmlBoxTest : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        AddPicture("track", 10, 100);
        AddPicture("thumb", 10, 10);
        AddButtonPictures("arrow", 10, 10);
        WritePage("ui/long.htm", Lines(40, "<A H=short.htm>short</A>"));
        WritePage("ui/short.htm", Lines(12, "<A H=goback>back</A>"));
    }

    // viewKeys: more keys of the view's animator.
    GTtfHtmlBox* Open(const char* page, int viewHeight = 99, const char* barName = "HtmlScrollBar",
                      bool withView = true, const std::string& viewKeys = "") {
        const std::string view =
            "<Control Type=\"TTFHTML VIEW\" Name=\"view\" RuleName=\"" + std::string(page) +
            "\"><Animator Class=\"GStTtfHtmlViewAnimator\" Pos_X=\"10\" Pos_Y=\"10\" Width=\"199\" Height=\"" +
            std::to_string(viewHeight) + "\"" + viewKeys + "/></Control>";
        WriteDialog("box.xml", "<Dialog><Control Type=\"TTFHTML BOX\" Name=\"hbHTML\" TypeScroll=\"2\">" +
                                   (withView ? view : std::string()) + "<Control Type=\"SLIDER\" Name=\"" + barName +
                                   "\"><Animator Class=\"GStSliderBarAnimator\" ID=\"track,thumb\" Orientation=\"1\" "
                                   "Pos_x=\"215\" Pos_y=\"60\"/></Control>" +
                                   StdButton("btnUp", "arrow", 230, 10) + StdButton("btnPageUp", "arrow", 230, 30) +
                                   StdButton("btnDown", "arrow", 230, 100) + "</Control></Dialog>");
        GDialog* dialog = Push("box.xml");
        auto* box = dynamic_cast<GTtfHtmlBox*>(Control(dialog, "hbHTML"));
        EXPECT_NE(box, nullptr);
        return box;
    }
    static GStTtfHtmlViewAnimator* Animator(GTtfHtmlBox* box) { return box->GetMainView()->GetHtmlAnimator(); }
    static void Hold(GTtfHtmlBox* box, const char* name, bool held) {
        box->FindChild(name)->SetState(held ? GBaseControl::kStatePressed : GBaseControl::kStateNormal);
    }
};

TEST_F(HtmlBoxTest, HeldButtonsScrollFivePixelsAFrameWithinTheText) {
    GTtfHtmlBox* box = Open("long.htm", 109);  // scrolls to a line top not a multiple of 5
    ASSERT_NE(box->GetMainView(), nullptr);
    EXPECT_EQ(box->GetTypeScroll(), 2);
    GStTtfHtmlViewAnimator* animator = Animator(box);
    box->Update();
    const int max = animator->GetMaxScroll();
    ASSERT_GT(max, 20);
    ASSERT_NE(max % 5, 0);

    Hold(box, "btnDown", true);
    box->Update();
    EXPECT_EQ(animator->GetScroll(), 5);
    EXPECT_EQ(box->GetScrollBar()->GetPosition(), 5);
    for (int i = 0; i < max; ++i) box->Update();
    EXPECT_EQ(animator->GetScroll(), max);  // the last step was shorter

    // "btnUp" at the top is not handled, so the held "btnDown" after it acts;
    // a held page button before "btnDown" stops the search.
    Hold(box, "btnDown", false);
    animator->SetScroll(0);
    box->Update();
    Hold(box, "btnUp", true);
    Hold(box, "btnDown", true);
    box->Update();
    EXPECT_EQ(animator->GetScroll(), 5);
    Hold(box, "btnPageUp", true);
    box->Update();
    EXPECT_EQ(animator->GetScroll(), 0);  // btnUp acts again now that the text is not at its top
    box->Update();
    EXPECT_EQ(animator->GetScroll(), 0);  // at the top btnUp passes, the page button stops the search
}

TEST_F(HtmlBoxTest, TextScrolledToItsEndAndTheScrollBarFollowingTheText) {
    GTtfHtmlBox* box = Open("");
    GSliderBar* bar = box->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(box->SetTextScrollToEnd(GString(Lines(30).c_str())), 1);
    const int total = box->GetMainView()->GetLayout()->GetTotalHeight();
    EXPECT_FALSE(bar->IsHidden());
    // The end shows from the top of the first line that starts 100 px (the
    // view's height) above it: the last line shows and the top one whole.
    const GHtmlLayout* layout = box->GetMainView()->GetLayout();
    const int end = layout->LineTopFrom(total - 100);
    ASSERT_GT(end, total - 100) << "the end of this text falls inside a line";
    ASSERT_LT(end, total - 100 + layout->Lines()[0].height);
    EXPECT_EQ(bar->GetMax(), end);
    EXPECT_EQ(bar->GetPosition(), end);
    EXPECT_EQ(Animator(box)->GetScroll(), end);
    EXPECT_EQ(Animator(box)->GetMaxScroll(), end);
    EXPECT_EQ(box->IsTextTallerThanView(), 1);
    EXPECT_EQ(layout->LineTopFrom(end), end);
    EXPECT_EQ(layout->LineTopFrom(total + 1), total + 1);  // below the last line

    // A text exactly as tall as the view: no scroll bar, no scroll.
    GTtfHtmlBox* exact = Open("", total - 1);
    exact->SetTextScrollToEnd(GString(Lines(30).c_str()));
    EXPECT_TRUE(exact->GetScrollBar()->IsHidden());
    EXPECT_EQ(Animator(exact)->GetScroll(), 0);
}

// A talk that grows a line at a time, the line before it fading, is laid
// out and drawn only from that line on: it looks as the whole talk drawn
// afresh, whether the player had scrolled it back or not, and the scroll
// bar follows it the same way. A capital whose accents rise above its line
// (U+01FA) reaches into the line before.
TEST_F(HtmlBoxTest, ATalkGrowingLineByLineLooksAsTheWholeTalkDrawnAfresh) {
    for (const char* font : {"TIMES.TTF", "TIMESI.TTF"}) Root()->GetTtfFontManager()->AddFont(font, 0);
    auto fade = [](std::string line) {
        const std::pair<std::string, std::string> swaps[] = {{"s=14", "s=12"}, {"c=1c2e2e", "c=6b6b6b"}};
        for (const auto& swap : swaps)
            for (size_t at = line.find(swap.first); at != std::string::npos; at = line.find(swap.first, at))
                line.replace(at, swap.first.size(), swap.second);
        return line;
    };
    for (const char* keys : {"", " Shadow=\"2\" Fontsize=\"12\""}) {
        GTtfHtmlBox* grown = Open("", 99, "HtmlScrollBar", true, keys);
        GTtfHtmlBox* whole = Open("", 99, "HtmlScrollBar", true, keys);
        std::string earlier, newest;
        uint32_t kept = 0;
        for (int i = 0; i < 24; ++i) {
            const std::string said = i % 5 == 3 ? "<F c=666666 s=14 n=TIMESI.TTF>She turns the ring.</F><BR>"
                                                : "<F c=1c2e2e s=14 n=TIMES.TTF> \xC3\x89mile \xC7\xBA\xC3\x85: line " +
                                                      std::to_string(i) + (i % 3 ? "" : " with words enough to wrap") +
                                                      "</F><BR>";
            const std::string moved = i ? fade(newest) : "<BODY> ";
            const std::string_view pieces[] = {moved, said, " </BODY>"};
            EXPECT_EQ(grown->ReplaceEndScrollToEnd(kept, pieces, 3), 1);
            kept += uint32_t(moved.size());
            earlier += i ? moved : "";
            newest = said;
            whole->SetTextScrollToEnd(GString(("<BODY> " + earlier + newest + " </BODY>").c_str()));
            grown->Update();
            whole->Update();
            ASSERT_EQ(Animator(grown)->GetScroll(), Animator(whole)->GetScroll()) << i;
            ASSERT_EQ(htmltest::Hash(*Animator(grown)->GetImage()), htmltest::Hash(*Animator(whole)->GetImage()))
                << keys << " line " << i;
            GSliderBar* a = grown->GetScrollBar();
            GSliderBar* b = whole->GetScrollBar();
            ASSERT_EQ(a->IsHidden(), b->IsHidden()) << i;
            ASSERT_EQ(a->GetMax(), b->GetMax()) << i;
            ASSERT_EQ(a->GetPosition(), b->GetPosition()) << i;
            if (i == 15) {
                // The player reads back a little before the next line comes.
                for (GTtfHtmlBox* box : {grown, whole}) {
                    Animator(box)->SetScroll(Animator(box)->GetScroll() - 37);
                    box->Update();
                }
            }
        }
        EXPECT_FALSE(grown->GetScrollBar()->IsHidden());
    }
}

TEST_F(HtmlBoxTest, AFollowedLinkResetsTheScrollBarToTheNewPage) {
    GTtfHtmlBox* box = Open("long.htm");
    box->Update();
    GTtfHtmlView* view = box->GetMainView();
    const GHtmlLayout& layout = *view->GetLayout();
    ASSERT_EQ(layout.Links().Count(), 1u);
    const GHtmlLink& link = layout.Links()[0];
    const int lineTop = layout.Lines()[0].height;

    // A press beside the view, level with the link, follows nothing.
    box->OnLButtonDown(215 + 2, 10 + lineTop + 2);
    EXPECT_EQ(std::string(view->GetPageName().CStr()), "long.htm");

    box->GetScrollBar()->SetPosition(40);
    EXPECT_EQ(box->OnLButtonDown(10 + link.xStart + 2, 10 + lineTop + 2), 1);
    EXPECT_EQ(std::string(view->GetPageName().CStr()), "short.htm");
    EXPECT_EQ(view->GetStatus(), GTtfHtmlView::kStatusLaidOut);
    GSliderBar* bar = box->GetScrollBar();
    EXPECT_EQ(bar->GetPosition(), 0);
    EXPECT_EQ(bar->GetMax(), Animator(box)->GetMaxScroll());
    EXPECT_EQ(bar->GetStep(), Animator(box)->GetFont()->GetCharHeight('W'));
    EXPECT_FALSE(bar->IsHidden());
}

TEST_F(HtmlBoxTest, OnlyTheSliderNamedHtmlScrollBarScrollsTheText) {
    for (const char* name : {"HtmlScrollBar", "OtherBar"}) {
        GTtfHtmlBox* box = Open("long.htm", 99, name);
        box->Update();
        GSliderBar* bar = box->GetScrollBar();
        ASSERT_NE(bar, nullptr) << name;
        bar->SetRange(0, 200);
        bar->SetPosition(30);
        bar->Press();
        box->Update();
        EXPECT_EQ(Animator(box)->GetScroll(), std::string(name) == "HtmlScrollBar" ? 30 : 0) << name;
    }
}

TEST_F(HtmlBoxTest, AQuickClickMovesALineTheWheelThreeAndTheViewDrawsWhereItEnds) {
    GTtfHtmlBox* box = Open("long.htm");
    box->Update();
    GStTtfHtmlViewAnimator* animator = Animator(box);
    const int line = animator->GetFont()->GetCharHeight('W');
    ASSERT_GT(line, 0);
    int x = 0, y = 0;
    Centre(box->FindChild("btnDown"), &x, &y);
    // Pressed and released before the next frame.
    box->OnLButtonDown(x, y);
    box->OnLButtonUp(x, y);
    box->Update();
    EXPECT_EQ(animator->GetScroll(), line);
    Centre(box->GetMainView(), &x, &y);
    EXPECT_EQ(box->OnMouseWheel(x, y, -120), 1);
    EXPECT_EQ(box->OnMouseWheel(x, y, -240), 1);  // two notches in one frame
    box->Update();
    EXPECT_EQ(animator->GetScroll(), line + 9 * line);
    EXPECT_EQ(box->GetScrollBar()->GetPosition(), line + 9 * line);

    // However the text moved within a frame, the view shows what a view
    // scrolled straight there shows.
    GTtfHtmlBox* straight = Open("long.htm");
    straight->Update();
    Animator(straight)->SetScroll(animator->GetScroll());
    straight->Update();
    EXPECT_EQ(htmltest::Hash(*animator->GetImage()), htmltest::Hash(*Animator(straight)->GetImage()));

    // Up to the top and no further; a text that fits takes no wheel.
    box->OnMouseWheel(x, y, 120 * 20);
    box->Update();
    EXPECT_EQ(animator->GetScroll(), 0);
    EXPECT_EQ(Open("short.htm", 400)->OnMouseWheel(x, y, -120), 0);
}

TEST_F(HtmlBoxTest, ThePageReadWhenTheBoxAppearsRangesTheScrollBarFromTopToEnd) {
    GTtfHtmlBox* box = Open("long.htm");
    GSliderBar* bar = box->GetScrollBar();
    EXPECT_FALSE(bar->IsHidden());
    EXPECT_FALSE(bar->IsDisabled());
    EXPECT_EQ(bar->GetMax(), Animator(box)->GetMaxScroll());
    EXPECT_EQ(bar->GetPosition(), 0);
    // Read again after a scroll: from the top.
    box->ScrollTo(60);
    box->Update();
    EXPECT_EQ(box->ReloadPage(), 1);
    box->Update();
    EXPECT_EQ(Animator(box)->GetScroll(), 0);
    EXPECT_EQ(bar->GetPosition(), 0);
    EXPECT_TRUE(Open("short.htm", 400)->GetScrollBar()->IsHidden());
}

TEST_F(HtmlBoxTest, ABoxWithoutAViewSaysSoAndDoesNothing) {
    GTtfHtmlBox* box = Open("long.htm", 99, "HtmlScrollBar", false);
    EXPECT_EQ(box->GetMainView(), nullptr);
    EXPECT_TRUE(LogHas("Cannot find main subcontrol in Htmlbox!"));
    box->Update();
    EXPECT_EQ(box->SetTextScrollToEnd(GString("<BODY>x</BODY>")), 1);
    EXPECT_EQ(box->ReloadPage(), 0);
    box->RefreshAfterLink();
}

}  // namespace
