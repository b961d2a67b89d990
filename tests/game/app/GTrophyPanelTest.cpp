// The trophy panel's motion, its queue and the click that sends it down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/GTrophyPanel.h"
#include "gui/GCAnimator.h"
#include "gui/controls/GButton.h"
#include "gui/controls/GTextLabel.h"
#include "../screens/ScreenTestSupport.h"

namespace {

// A label picture that keeps the captions it was given.
class CaptionAnimator : public GBaseTextLabelAnimator {
public:
    // Fixed 200 × 60 bounds and an animation that is always finished, so the panel's own motion
    // alone decides each frame. SetText keeps every caption it receives.
    CaptionAnimator() { m_bounds.SetPosSize(0, 0, 200, 60); }
    void AddToScreen(GScreen*) override {}
    void RemoveFromScreen(GScreen*) override {}
    void SetAnimState(int16_t state) override { m_animState = state; }
    int Update() override { return 0; }
    int IsAnimFinished() const override { return 1; }
    void SetText(const GString& text) override { shown.push_back(text.CStr()); }
    std::vector<std::string> shown;
};

// Attach returns 1 once the button is bound; the step and wait passed in are the panel's own
// defaults.
struct Panel {
    GButton button;
    GTrophyPanel panel;
    Panel() {
        button.SetAnimator(new BoxAnimator(200, 60));
        EXPECT_EQ(panel.Attach(&button, nullptr, GTrophyPanel::kStep, GTrophyPanel::kWait), 1);
    }
    int AnimatorY() const { return button.GetAnimator()->GetPos().y; }
    // Frames until the panel leaves the state; the y of each frame.
    std::vector<int> Run(GTrophyPanel::State state) {
        std::vector<int> ys;
        // The cap of 1000 frames ends the loop if the panel never leaves the state, so a failure
        // is reported instead of the test hanging.
        while (panel.GetState() == state && ys.size() < 1000) {
            panel.Update();
            ys.push_back(panel.GetY());
        }
        return ys;
    }
};

TEST(TrophyPanel, RisesWaitsAndSinks) {
    Panel p;
    EXPECT_EQ(p.AnimatorY(), 660);
    EXPECT_EQ(p.button.GetAnimator()->GetPos().x, 300);
    p.panel.ShowMessage(GString("Seller achieved!"), 1);
    // The panel rises 15 per frame: seven frames take it from 660 to 555. The eighth frame stays
    // at 555 and is the one that switches it to waiting.
    EXPECT_EQ(p.Run(GTrophyPanel::kRising), (std::vector<int>{645, 630, 615, 600, 585, 570, 555, 555}));
    EXPECT_EQ(p.AnimatorY(), 555);
    EXPECT_EQ(p.Run(GTrophyPanel::kWaiting).size(), 100u);
    // The panel sinks back at the same 15 per frame, 555 to 660 in seven frames. The last of them
    // ends the sinking.
    EXPECT_EQ(p.Run(GTrophyPanel::kSinking), (std::vector<int>{570, 585, 600, 615, 630, 645, 660}));
    // One more frame at the bottom returns the panel to idle.
    p.panel.Update();
    EXPECT_EQ(p.panel.GetState(), GTrophyPanel::kIdle);
}

TEST(TrophyPanel, MessagesWhileBusyWaitTheirTurn) {
    Panel p;
    p.panel.ShowMessage(GString("first"), 1);
    p.panel.ShowMessage(GString("second"), 2);  // the same frame
    // The first message goes straight onto the panel, so only the second is queued.
    EXPECT_EQ(p.panel.QueuedCount(), 1u);
    p.Run(GTrophyPanel::kRising);
    p.panel.ShowMessage(GString("third"), 3);  // while waiting
    EXPECT_EQ(p.panel.QueuedCount(), 2u);
    EXPECT_EQ(std::string(p.panel.GetText().CStr()), "first");
    p.Run(GTrophyPanel::kWaiting);
    p.Run(GTrophyPanel::kSinking);
    p.panel.Update();  // done: the next message rises
    EXPECT_EQ(p.panel.GetState(), GTrophyPanel::kRising);
    EXPECT_EQ(std::string(p.panel.GetText().CStr()), "second");
    // The head of the queue has risen, leaving "third" as the one still queued.
    EXPECT_EQ(p.panel.QueuedCount(), 1u);
}

TEST(TrophyPanel, ATrophyOnThePanelOrWaitingIsAnnouncedOnce) {
    Panel p;
    p.panel.ShowMessage(GString("rich"), 4);
    p.panel.ShowMessage(GString("rich"), 4);  // on the panel
    p.panel.ShowMessage(GString("seller"), 1);
    p.panel.ShowMessage(GString("seller"), 1);  // waiting
    // The second "rich" repeats the id on the panel and the second "seller" repeats a queued id;
    // both are dropped, so only one message is queued.
    EXPECT_EQ(p.panel.QueuedCount(), 1u);
    p.Run(GTrophyPanel::kRising);
    p.Run(GTrophyPanel::kWaiting);
    p.Run(GTrophyPanel::kSinking);
    p.panel.Update();
    EXPECT_EQ(std::string(p.panel.GetText().CStr()), "seller");
    EXPECT_EQ(p.panel.QueuedCount(), 0u);
    // Once it has gone, the same trophy may rise again.
    p.Run(GTrophyPanel::kRising);
    p.Run(GTrophyPanel::kWaiting);
    p.Run(GTrophyPanel::kSinking);
    p.panel.Update();
    // Id 4 is no longer on the panel or queued, so it is accepted again. Because nothing is
    // queued, it starts rising at once.
    p.panel.ShowMessage(GString("rich"), 4);
    EXPECT_EQ(p.panel.GetState(), GTrophyPanel::kRising);
}

TEST(TrophyPanel, AClickSendsItDownAtTripleStep) {
    Panel p;
    p.panel.ShowMessage(GString("first"), 1);
    p.panel.Update();
    p.panel.Update();  // at 630
    p.panel.OnClick(&p.button);
    // A click while rising turns the panel to sinking at three times its step. From 630, 630 + 45
    // = 675 passes 660, so a single frame ends at 660.
    EXPECT_EQ(p.Run(GTrophyPanel::kSinking), (std::vector<int>{660}));
    p.panel.Update();
    GButton other;
    p.panel.ShowMessage(GString("again"), 1);
    // A click from a control other than the attached button is ignored, and the panel keeps
    // rising.
    p.panel.OnClick(&other);  // not the panel
    EXPECT_EQ(p.panel.GetState(), GTrophyPanel::kRising);
}

TEST(TrophyPanel, WithoutAControlNothingShows) {
    GTrophyPanel panel;
    // Attach fails without a control, and messages are then dropped rather than queued.
    EXPECT_EQ(panel.Attach(nullptr, nullptr, 15, 100), 0);
    panel.ShowMessage(GString("lost"), 1);
    EXPECT_EQ(panel.GetState(), GTrophyPanel::kIdle);
    EXPECT_EQ(panel.QueuedCount(), 0u);
}

}  // namespace

TEST(TrophyPanel, TheCaptionShowsEachMessageWhenItRises) {
    GButton button;
    auto* caption = new CaptionAnimator;
    button.SetAnimator(caption);
    GTrophyPanel panel;
    // The caption animator is owned by the button after SetAnimator, so the test does not delete
    // it.
    ASSERT_EQ(panel.Attach(&button, nullptr, GTrophyPanel::kStep, GTrophyPanel::kWait), 1);
    panel.ShowMessage(GString("first"), 1);
    panel.ShowMessage(GString("second"), 2);
    // The caption is set when a message rises, not when it is queued, so "second" appears only
    // after "first" has gone down. The 200-frame cap stops the loop if it never does.
    EXPECT_EQ(caption->shown, (std::vector<std::string>{"first"}));  // the second waits
    for (int frame = 0; frame < 200 && caption->shown.size() < 2; ++frame) panel.Update();
    EXPECT_EQ(caption->shown, (std::vector<std::string>{"first", "second"}));
}
