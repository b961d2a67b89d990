// The workshop's metal box over a room's button and the workshop boxes'
// prices, on the demo game's levels and jewelry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Fixture over the demo game: each test builds a bare dialog by hand, places controls with Put and
// installs a workshop state with Use, so the states run without their screen files.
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
        // The collection gets the root interface before the state is attached and installed as the
        // dialog's Normal state; Enter is left for the caller.
        on.GetControlCollection()->SetInterface(root);
        auto* state = new State;
        state->Attach(&on, on.GetControlCollection());
        on.SetStateObject(GDialog::kNormal, state);
        return state;
    }
    // Room 0's progress with only the first level of the stage done.
    void DoneIn(int stage) {
        // Progress is cleared first so room 0 is the only room. Each stage gets exactly three
        // levels, whatever the level list holds.
        profile->progress.Clear();
        GArray<GArray<GLevelProgress>> room;
        for (int k = 0; k < Levels()->GetStageCount(0); ++k) {
            GArray<GLevelProgress> levels;
            for (int level = 0; level < 3; ++level) {
                GLevelProgress progress;
                // Only level 0 of the chosen stage counts as done; DoneIn(1) leaves stages 0 and 2
                // with nothing done.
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
    // Stage 1 is the one marked done below, so room 0 needs at least two stages.
    ASSERT_GE(Levels()->GetStageCount(0), 2);
    GDialog workshop;
    // The click command is the room number, as the demo's shop buttons carry theirs.
    Put<GButton>(workshop, "btnStage", 100, 100)->SetOnClickCommand("0");
    Put<GButton>(workshop, "btnBack", 300, 100);
    // The labels sit away from both buttons, so pointing at them never hovers a button.
    Put<GStaticLabel>(workshop, "lblMetalBox", 500, 500);
    // The box animators are kept so their closed state and inner picture can be checked after the
    // state has shown them.
    GBoxLabelAnimator* boxes[3];
    for (int i = 0; i < 3; ++i) {
        boxes[i] = new GBoxLabelAnimator;
        Put<GStaticLabel>(workshop, ("lblBox" + std::to_string(i)).c_str(), 500, 400, boxes[i]);
    }
    DoneIn(1);
    auto* state = Use<GWorkshopNormalState>(workshop);
    state->Enter();
    GControlCollection* controls = workshop.GetControlCollection();
    // The metal box stays hidden until a room's button is hovered.
    EXPECT_TRUE(controls->FindControl("lblMetalBox")->IsHidden());

    // (105, 105) is inside btnStage, which spans 100 to 120.
    state->OnPointerMove(105, 105);
    EXPECT_FALSE(controls->FindControl("lblMetalBox")->IsHidden());
    EXPECT_FALSE(boxes[1]->IsClosed());
    // The open box shows the done stage's small box picture as found in the root's bitmap store.
    EXPECT_EQ(boxes[1]->GetInboxBitmap(),
              root->GetBitmapStore()->FindBitmap(Levels()->GetStage(0, 1)->smallBox.CStr()));
    EXPECT_TRUE(boxes[0]->IsClosed());
    // The third box exists only when room 0 has a third stage.
    if (Levels()->GetStageCount(0) > 2) { EXPECT_TRUE(boxes[2]->IsClosed()); }

    // Another control, then nothing: the boxes go.
    state->OnPointerMove(305, 105);
    // btnBack spans 300 to 320, so the pointer has left the room's button.
    EXPECT_TRUE(controls->FindControl("lblMetalBox")->IsHidden());
    EXPECT_TRUE(controls->FindControl("lblBox1")->IsHidden());
    state->OnPointerMove(105, 105);
    // (5, 5) hits no control; coming straight from the room's button must also hide the metal box.
    state->OnPointerMove(5, 5);
    EXPECT_TRUE(controls->FindControl("lblMetalBox")->IsHidden());
}

// Only lblBox0 exists, so the state meets a missing lblBox1 on every hover.
TEST_F(Workshop, AMissingBoxLabelIsLoggedOnceAndTheOtherStagesStillShow) {
    GDialog workshop;
    Put<GButton>(workshop, "btnStage", 100, 100)->SetOnClickCommand("0");
    auto* first = new GBoxLabelAnimator;
    Put<GStaticLabel>(workshop, "lblBox0", 500, 400, first);
    DoneIn(0);
    auto* state = Use<GWorkshopNormalState>(workshop);
    state->Enter();
    // Three hover and leave rounds: the missing label must still be logged a single time.
    for (int i = 0; i < 3; ++i) {
        state->OnPointerMove(105, 105);
        state->OnPointerMove(5, 5);
    }
    EXPECT_FALSE(first->IsClosed());
    const std::string log = Log();
    const std::string said = "Failed to find control lblBox1 in GWorkshopNormalState";
    ASSERT_NE(log.find(said), std::string::npos) << log;
    // A second search that starts just past the first match must find nothing.
    EXPECT_EQ(log.find(said, log.find(said) + 1), std::string::npos) << log;
    // The missing label is only logged and raises no alert.
    EXPECT_TRUE(platform.alerts.empty());
}

TEST_F(Workshop, TheBoxesShowAJewelsPriceInItsColumnAndNothingForOtherControls) {
    ASSERT_GT(profile->jewelry.Count(), 0u);
    const GJewelryInfo& jewel = profile->jewelry[0];
    GDialog boxes;
    // The jewel's button is named by its id and is 40 wide, spanning 270 to 310, so it reaches
    // across the first column edge.
    Put<GButton>(boxes, jewel.id.CStr(), 270, 100, new BoxAnimator(40, 20));
    Put<GButton>(boxes, "btnBack", 100, 300);
    GTextLabel* prices[3];
    for (int i = 0; i < 3; ++i)
        prices[i] = Put<GTextLabel>(boxes, ("txtPrice" + std::to_string(i)).c_str(), 100 + 200 * i, 500, new KeptText);
    auto* state = Use<GWorkshopBoxesNormalState>(boxes);
    state->Enter();

    // The column follows the pointer, not the button: 300 picks column 1 here, while 275 on the
    // same button picks column 0 below.
    state->OnPointerMove(300, 105);
    EXPECT_FALSE(prices[1]->IsHidden());
    // The price reads as a dollar sign followed by the jewel's price from the profile.
    EXPECT_EQ(Text(prices[1]->GetText()), "$" + std::to_string(jewel.price));
    EXPECT_TRUE(prices[0]->IsHidden());
    EXPECT_TRUE(prices[2]->IsHidden());

    // (105, 305) is over btnBack, which is no jewel, so every price hides.
    state->OnPointerMove(105, 305);
    for (GTextLabel* price : prices) EXPECT_TRUE(price->IsHidden());
    state->OnPointerMove(275, 105);  // the jewel again, left of the middle column
    EXPECT_FALSE(prices[0]->IsHidden());
    state->OnPointerMove(5, 5);
    for (GTextLabel* price : prices) EXPECT_TRUE(price->IsHidden());
}

// The demo data's workshop, reached from the store as a player reaches it:
// a button for each shop with its number, the metal box over the first
// shop with its first stage's box open on the stage's gem, then the
// workshop boxes with a button for every jewel in the column of its stage
// and its price under that column, and Back to the workshop and the store.
TEST_F(Workshop, TheStoresWorkshopOpensTheShopsBoxesAndShowsThePricesOfItsJewels) {
    // Only the first stage of room 0 is done, so only box 0 should open.
    DoneIn(0);
    root->PostCommandList("cmShowStore");
    ASSERT_TRUE(FramesUntilTop("Store", 60));
    // The extra frames let the store come to rest before the click.
    Frames(30);
    Click("btnWorkshop");
    ASSERT_NE(Opened<GWorkshopNormalState>("Workshop"), nullptr);
    std::vector<GBaseControl*> shops;
    GControlCollection* controls = dialog->GetControlCollection();
    // Every shop button is named btnStage, so they are collected by walking the collection rather
    // than by FindControl.
    for (int i = 0; i < controls->Count(); ++i)
        if (controls->At(i)->GetName() == "btnStage") shops.push_back(controls->At(i));
    ASSERT_EQ(int(shops.size()), Levels()->GetRoomCount());
    // Each button's command is its position among the shop buttons: "0", "1" and so on.
    for (size_t i = 0; i < shops.size(); ++i) EXPECT_EQ(Text(shops[i]->GetOnClickCommand()), std::to_string(i));

    int x = 0, y = 0;
    Centre(shops[0], &x, &y);
    app->OnMouseMove(int16_t(x), int16_t(y));
    Frames(1);
    EXPECT_FALSE(Control("lblMetalBox")->IsHidden());
    // All three box labels show with both pictures loaded; only box 0 is open, because DoneIn(0)
    // marked stage 0 alone.
    for (int k = 0; k < 3; ++k) {
        const std::string name = "lblBox" + std::to_string(k);
        auto* box = dynamic_cast<GBoxLabelAnimator*>(Control(name.c_str())->GetAnimator());
        ASSERT_NE(box, nullptr) << name;
        EXPECT_FALSE(Control(name.c_str())->IsHidden()) << name;
        EXPECT_GE(box->GetBitmapIndex(), 0) << name;
        EXPECT_GE(box->GetClosedBitmap(), 0) << name;
        EXPECT_EQ(bool(box->IsClosed()), k != 0) << name;
    }
    auto* first = dynamic_cast<GBoxLabelAnimator*>(Control("lblBox0")->GetAnimator());
    // The open box's gem is the picture named by stage 0's smallBox.
    const int gem = root->GetBitmapStore()->FindBitmap(Levels()->GetStage(0, 0)->smallBox.CStr());
    EXPECT_GE(gem, 0);
    EXPECT_EQ(first->GetInboxBitmap(), gem);

    Click("btnStage");  // the first shop's
    ASSERT_NE(Opened<GWorkshopBoxesNormalState>("WorkshopBoxes"), nullptr);
    // Every jewel the first two shops make stands in the column of its
    // stage; the other shops make pieces of these.
    for (int room = 0; room < 2; ++room)
        for (int stage = 0; stage < Levels()->GetStageCount(room); ++stage)
            for (const auto& level : Levels()->GetStage(room, stage)->levels)
                for (const GString& id : level->jewelry) {
                    GBaseControl* button = Control(id.CStr());
                    ASSERT_NE(button, nullptr) << id.CStr();
                    EXPECT_NE(dynamic_cast<GBoxButtonAnimator*>(button->GetAnimator()), nullptr) << id.CStr();
                    Centre(button, &x, &y);
                    // The centre's x picks the column: below kFirstEdge is 0, below kSecondEdge is
                    // 1, anything else is 2.
                    const int column = x < GWorkshopBoxesNormalState::kFirstEdge    ? 0
                                       : x < GWorkshopBoxesNormalState::kSecondEdge ? 1
                                                                                    : 2;
                    EXPECT_EQ(column, stage) << id.CStr();
                }
    // Room 0, stage 1, first level's first jewel; its button stands in column 1, so txtPrice1 must
    // carry its price.
    const GString& pearls = Levels()->GetStage(0, 1)->levels[0]->jewelry[0];
    Centre(Control(pearls.CStr()), &x, &y);
    app->OnMouseMove(int16_t(x), int16_t(y));
    Frames(1);
    auto* price = dynamic_cast<GTextLabel*>(Control("txtPrice1"));
    ASSERT_NE(price, nullptr);
    EXPECT_FALSE(price->IsHidden());
    EXPECT_EQ(Text(price->GetText()), "$" + std::to_string(profile->FindJewelry(pearls)->price));
    EXPECT_TRUE(Control("txtPrice0")->IsHidden());
    EXPECT_TRUE(Control("txtPrice2")->IsHidden());

    // The first Back returns to the workshop, the second to the store.
    Click("btnBack");
    ASSERT_NE(Opened<GWorkshopNormalState>("Workshop"), nullptr);
    Click("btnBack");
    EXPECT_TRUE(FramesUntilTop("Store", 60));
    // The whole round trip must leave no error in the log.
    EXPECT_EQ(root->GetLog()->ErrorCount(), 0) << Log();
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
}

}  // namespace
