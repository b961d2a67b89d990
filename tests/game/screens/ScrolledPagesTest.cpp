// Every scrolled page of the demo data (the credits, the help pages, a
// customer's information page and the conversation) reaches its last line
// by each of its ways, the arrows, the wheel and the scroll bar's thumb,
// and comes back to its first.
#include <gtest/gtest.h>

#include <string>

#include "ScreenGameSupport.h"
#include "gui/GDialogState.h"
#include "gui/controls/GSliderBar.h"
#include "gui/controls/GTtfHtmlBox.h"
#include "gui/controls/GTtfHtmlView.h"
#include "gui/markup/GHtmlLayout.h"

namespace {

// A conversation long enough to scroll, as the customer screen shows it.
std::string LongTalk() {
    std::string talk = "<BODY> ";
    for (int i = 0; i < 30; ++i)
        talk += "<F c=1c2e2e s=14 n=TIMES.TTF> Hazel Brook: Line " + std::to_string(i) +
                " of a long conversation about rings and necklaces.</F><BR>";
    return talk + "<F c=1c2e2e s=14 n=TIMES.TTF> Hazel Brook: The last line.</F><BR> </BODY>";
}

// What the box shows: its own page, a customer's history (the information
// page) or the conversation the customer screen writes.
enum class Text { kPage, kHistory, kTalk };

struct Page {
    const char* file;
    const char* dialog;
    Text text;
};

class ScrolledPages : public ScreenGame, public ::testing::WithParamInterface<Page> {
protected:
    GTtfHtmlBox* box = nullptr;

    void SetUp() override {
        ScreenGame::SetUp();
        if (IsSkipped()) return;
        const Page& page = GetParam();
        if (page.text == Text::kHistory) {
            // The only page: a customer with a long history.
            GClientInfo client;
            client.id = GString("reader");
            client.name = GString("Ada Lark");
            client.avatar = GString("ico_red");
            const std::string talk = LongTalk();
            client.history = GString(talk.substr(7, talk.size() - 7 - 8).c_str());
            profile->clients.PushBack(client);
            GInfoEntry info;
            info.name = client.name;
            info.text = GString("Her daughter is getting married in the spring.");
            profile->infos.Clear();
            profile->infos.PushBack(info);
        }
        ASSERT_NE(Open<GDialogState>(page.file, page.dialog), nullptr) << page.file;
        box = dynamic_cast<GTtfHtmlBox*>(Control("hbHTML"));
        ASSERT_NE(box, nullptr);
        // The panels come to rest.
        for (int last = -1; last != View()->GetPos().y;) {
            last = View()->GetPos().y;
            Frames(3);
        }
        if (page.text == Text::kTalk) {
            box->SetTextScrollToEnd(GString(LongTalk().c_str()));
            Frames(1);
        }
    }

    GStTtfHtmlViewAnimator* View() const { return box->GetMainView()->GetHtmlAnimator(); }
    int Scroll() const { return View()->GetScroll(); }
    // The last line stands whole in the view.
    bool AtTheEnd() const { return Scroll() + View()->GetSize().y >= View()->GetLayout()->GetTotalHeight(); }
    void Point(int x, int y) {
        platform.mouseX = int16_t(x);
        platform.mouseY = int16_t(y);
        app->OnMouseMove(int16_t(x), int16_t(y));
    }
    // Holds the button down until the text stops moving.
    void Hold(const char* name) {
        int x = 0, y = 0;
        Centre(box->FindChild(name), &x, &y);
        Point(x, y);
        Frames(1);
        app->OnLButtonDown(int16_t(x), int16_t(y));
        for (int last = -1; last != Scroll();) {
            last = Scroll();
            Frames(4);
        }
        app->OnLButtonUp(int16_t(x), int16_t(y));
        Frames(2);
    }
    // Turns the wheel over the text until it stops moving.
    void Wheel(int notches) {
        int x = 0, y = 0;
        Centre(box->GetMainView(), &x, &y);
        Point(x, y);
        for (int last = -1; last != Scroll();) {
            last = Scroll();
            app->OnMouseWheel(0, 0, int16_t(notches * 120));
            Frames(1);
        }
    }
    // Drags the thumb past the end of its track.
    void Drag(int value, int beyond) {
        GSliderBar* bar = box->GetScrollBar();
        const GPoint from = bar->PointFromValue(bar->GetPosition());
        const GPoint to = bar->PointFromValue(value);
        Point(from.x, from.y);
        Frames(1);
        app->OnLButtonDown(from.x, from.y);
        Frames(1);
        for (int step = 1; step <= 8; ++step) {
            Point(from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y + beyond) * step / 8);
            Frames(1);
        }
        app->OnLButtonUp(int16_t(to.x), int16_t(to.y + beyond));
        Frames(2);
    }
};

TEST_P(ScrolledPages, ReachTheirLastLineAndComeBackByArrowsWheelAndThumb) {
    ASSERT_GT(View()->GetMaxScroll(), 0) << "the page is taller than its view";
    GSliderBar* bar = box->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->IsHidden());

    // The conversation has no arrows.
    if (box->FindChild("btnDown")) {
        Hold("btnUp");
        ASSERT_EQ(Scroll(), 0);
        Hold("btnDown");
        EXPECT_TRUE(AtTheEnd()) << "arrows: " << Scroll();
        EXPECT_EQ(bar->GetPosition(), bar->GetMax());
        Hold("btnUp");
        EXPECT_EQ(Scroll(), 0);
    }

    Wheel(-1);
    EXPECT_TRUE(AtTheEnd()) << "wheel: " << Scroll();
    Wheel(1);
    EXPECT_EQ(Scroll(), 0);

    Drag(bar->GetMax(), 40);
    EXPECT_TRUE(AtTheEnd()) << "thumb: " << Scroll();
    Drag(bar->GetMin(), -40);
    EXPECT_EQ(Scroll(), 0);
}

INSTANTIATE_TEST_SUITE_P(DemoPages, ScrolledPages,
                         ::testing::Values(Page{"credits.xml", "Credits", Text::kPage},
                                           Page{"demo_help.xml", "DemoHelp", Text::kPage},
                                           Page{"info.xml", "Info", Text::kHistory},
                                           Page{"new_customer.xml", "NewCustomer", Text::kTalk}),
                         [](const ::testing::TestParamInfo<Page>& info) { return std::string(info.param.dialog); });

}  // namespace
