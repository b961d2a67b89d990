// The workshop's metal box over a room's button and the workshop boxes'
// prices, on the demo game's levels and jewelry.
#include <gtest/gtest.h>

#include <string>

#include "core/GHtmlLog.h"
#include "game/app/GGameInterface.h"
#include "game/play/GLevelList.h"
#include "game/screens/GGameAnimators.h"
#include "game/screens/GWorkshopScreens.h"
#include "graphics/GBitmapStore.h"
#include "gui/GDialog.h"
#include "gui/controls/GButton.h"
#include "gui/controls/GStaticLabel.h"
#include "gui/controls/GTextLabel.h"
#include "support/FileText.h"
#include "ScreenGameSupport.h"
#include "ScreenTestSupport.h"

namespace {

class Workshop : public ScreenGame {
protected:
    // A control at (x, y), 20 pixels square.
    template <class Control>
    Control* Put(GDialog& on, const char* name, int x, int y, GCAnimator* animator = new BoxAnimator(20, 20)) {
        animator->SetPos(int16_t(x), int16_t(y));
        auto* control = Make<Control>(name, animator);
        on.GetControlCollection()->AddControl(control);
        return control;
    }
    template <class State>
    State* Use(GDialog& on) {
        on.GetControlCollection()->SetInterface(root);
        auto* state = new State;
        state->Attach(&on, on.GetControlCollection());
        on.SetStateObject(GDialog::kNormal, state);
        return state;
    }
    // Room 0's progress with only the first level of the stage done.
    void DoneIn(int stage) {
        profile->progress.Clear();
        GArray<GArray<GLevelProgress>> room;
        for (int k = 0; k < Levels()->GetStageCount(0); ++k) {
            GArray<GLevelProgress> levels;
            for (int level = 0; level < 3; ++level) {
                GLevelProgress progress;
                progress.done = k == stage && level == 0;
                levels.PushBack(progress);
            }
            room.PushBack(levels);
        }
        profile->progress.PushBack(room);
    }
    std::string Log() const {
        return FileText(GHtmlLog::kDefaultName);
    }
};

TEST_F(Workshop, ARoomsButtonOpensTheBoxOfEachStageWithALevelDone) {
    ASSERT_GE(Levels()->GetStageCount(0), 2);
    GDialog workshop;
    Put<GButton>(workshop, "btnStage", 100, 100)->SetOnClickCommand("0");
    Put<GButton>(workshop, "btnBack", 300, 100);
    Put<GStaticLabel>(workshop, "lblMetalBox", 500, 500);
    GBoxLabelAnimator* boxes[3];
    for (int i = 0; i < 3; ++i) {
        boxes[i] = new GBoxLabelAnimator;
        Put<GStaticLabel>(workshop, ("lblBox" + std::to_string(i)).c_str(), 500, 400, boxes[i]);
    }
    DoneIn(1);
    auto* state = Use<GWorkshopNormalState>(workshop);
    state->Enter();
    GControlCollection* controls = workshop.GetControlCollection();
    EXPECT_TRUE(controls->FindControl("lblMetalBox")->IsHidden());

    state->OnPointerMove(105, 105);
    EXPECT_FALSE(controls->FindControl("lblMetalBox")->IsHidden());
    EXPECT_FALSE(boxes[1]->IsClosed());
    EXPECT_EQ(boxes[1]->GetInboxBitmap(),
              root->GetBitmapStore()->FindBitmap(Levels()->GetStage(0, 1)->smallBox.CStr()));
    EXPECT_TRUE(boxes[0]->IsClosed());
    if (Levels()->GetStageCount(0) > 2) EXPECT_TRUE(boxes[2]->IsClosed());

    // Another control, then nothing: the boxes go.
    state->OnPointerMove(305, 105);
    EXPECT_TRUE(controls->FindControl("lblMetalBox")->IsHidden());
    EXPECT_TRUE(controls->FindControl("lblBox1")->IsHidden());
    state->OnPointerMove(105, 105);
    state->OnPointerMove(5, 5);
    EXPECT_TRUE(controls->FindControl("lblMetalBox")->IsHidden());
}

TEST_F(Workshop, AMissingBoxLabelIsLoggedOnceAndTheOtherStagesStillShow) {
    GDialog workshop;
    Put<GButton>(workshop, "btnStage", 100, 100)->SetOnClickCommand("0");
    auto* first = new GBoxLabelAnimator;
    Put<GStaticLabel>(workshop, "lblBox0", 500, 400, first);
    DoneIn(0);
    auto* state = Use<GWorkshopNormalState>(workshop);
    state->Enter();
    for (int i = 0; i < 3; ++i) {
        state->OnPointerMove(105, 105);
        state->OnPointerMove(5, 5);
    }
    EXPECT_FALSE(first->IsClosed());
    const std::string log = Log();
    const std::string said = "Failed to find control lblBox1 in GWorkshopNormalState";
    ASSERT_NE(log.find(said), std::string::npos) << log;
    EXPECT_EQ(log.find(said, log.find(said) + 1), std::string::npos) << log;
    EXPECT_TRUE(platform.alerts.empty());
}

TEST_F(Workshop, TheBoxesShowAJewelsPriceInItsColumnAndNothingForOtherControls) {
    ASSERT_GT(profile->jewelry.Count(), 0u);
    const GJewelryInfo& jewel = profile->jewelry[0];
    GDialog boxes;
    Put<GButton>(boxes, jewel.id.CStr(), 270, 100, new BoxAnimator(40, 20));
    Put<GButton>(boxes, "btnBack", 100, 300);
    GTextLabel* prices[3];
    for (int i = 0; i < 3; ++i)
        prices[i] = Put<GTextLabel>(boxes, ("txtPrice" + std::to_string(i)).c_str(), 100 + 200 * i, 500, new KeptText);
    auto* state = Use<GWorkshopBoxesNormalState>(boxes);
    state->Enter();

    state->OnPointerMove(300, 105);
    EXPECT_FALSE(prices[1]->IsHidden());
    EXPECT_EQ(Text(prices[1]->GetText()), "$" + std::to_string(jewel.price));
    EXPECT_TRUE(prices[0]->IsHidden());
    EXPECT_TRUE(prices[2]->IsHidden());

    state->OnPointerMove(105, 305);
    for (GTextLabel* price : prices) EXPECT_TRUE(price->IsHidden());
    state->OnPointerMove(275, 105);  // the jewel again, left of the middle column
    EXPECT_FALSE(prices[0]->IsHidden());
    state->OnPointerMove(5, 5);
    for (GTextLabel* price : prices) EXPECT_TRUE(price->IsHidden());
}

}  // namespace
