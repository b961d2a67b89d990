// The sale summary: the sold jewels laid out by the panel's attributes and
// browsed with the arrows, the takings and the money counted up frame by
// frame, the trophies of its entry and end, and the way to the final
// screen once the game is complete.
#include "game/screens/GSoldScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/GGameAnimators.h"
#include "graphics/GBitmapStore.h"
#include "gui/GDialog.h"
#include "gui/controls/GBaseGroupControl.h"
#include "gui/controls/GButton.h"
#include "gui/controls/GTextLabel.h"
#include "../app/GameTestSupport.h"
#include "ScreenGameSupport.h"
#include "ScreenTestSupport.h"

namespace {

// A price label that is moved about.
class PlacedText : public KeptText {
public:
    // Routes SetPos to GCAnimator's own, so the x the screen gives a price label is the x that X
    // reads back.
    void SetPos(int16_t x, int16_t y) override { GCAnimator::SetPos(x, y); }
};

// The fixture lays out the sale screen's controls as children of ctCenter and fills the profile
// before each test. It leaves entering Normal, which starts the screen, to the test.
class SoldScreen : public GameAppTest {
protected:
    GDialog dialog;
    GBaseGroupControl* center = nullptr;
    GSoldNormalState* state = nullptr;
    GProfile* profile = nullptr;

    void SetUp() override {
        ASSERT_TRUE(folder.Ok());
        // The pack holds the bitmaps DOT0 to DOT5, the only names Icons matches sprites against.
        WriteTestPack(GInterface::kDefaultFolder, 6, "DOT");
        StartGame();
        GControlCollection* controls = dialog.GetControlCollection();
        controls->SetInterface(Root());
        center = new GBaseGroupControl;
        center->SetName("ctCenter");
        center->SetAnimator(new BoxAnimator(10, 10));
        controls->AddControl(center);
        // There is one icon and one price label per slot, all starting at the same spot, so any x
        // a test sees was set by the screen.
        for (int i = 0; i < GSoldNormalState::kIcons; ++i) {
            auto* icon = Add<GButton>(("btnIcon" + std::to_string(i)).c_str(), 100, 190);
            auto* animator = new GIconButtonAnimator;
            animator->SetBitmaps(Root()->GetBitmapStore(), -1);
            animator->SetPos(100, 190);
            icon->SetAnimator(animator);
            Add<GTextLabel>(("txtPrice" + std::to_string(i)).c_str(), 100, 250, new PlacedText);
        }
        for (const char* name : {"btnLeft", "btnRight", "btnUpgrade", "btnNewCustomer", "btnDone"})
            Add<GButton>(name, 0, 400);
        Add<GTextLabel>("txtTotalValue", 0, 300, new KeptText);
        Add<GTextLabel>("txtMoneyValue", 0, 330, new KeptText);

        // The profile knows six jewels, j0 to j5, each with the icon of the same number. Sold ids
        // outside these have no definition.
        profile = Root()->GetProfile();
        profile->jewelry.Clear();
        for (int i = 0; i < 6; ++i) {
            GJewelryInfo jewel;
            jewel.id = GString(("j" + std::to_string(i)).c_str());
            jewel.icon = GString(("DOT" + std::to_string(i)).c_str());
            profile->jewelry.PushBack(jewel);
        }
        profile->trophies.Clear();
        for (int id : {1, 4, 7}) {
            GTrophyInfo trophy;
            trophy.id = id;
            profile->trophies.PushBack(trophy);
        }
        profile->soldToday.Clear();
        // One visitor is left today, so the next-customer button starts usable unless a test
        // clears this.
        profile->todaysVisitors = SplitList(GString("c1"));
        // The flag for the sale tutorial is already set, so entering the screen shows no tutorial
        // page.
        profile->tutorialFlags[GSoldNormalState::kTutorialSale] = 1;  // no tutorial page in these cases
        profile->money = 1500;
        // The state goes into the kNormal slot but starts only when a test calls dialog.SetNormal.
        state = new GSoldNormalState;
        state->Attach(&dialog, controls);
        dialog.SetStateObject(GDialog::kNormal, state);
        // Alerts from StartGame are cleared so tests see only their own.
        platform.alerts.clear();
    }
    template <class Control>
    Control* Add(const char* name, int x, int y, GCAnimator* animator = nullptr) {
        auto* control = new Control;
        control->SetName(name);
        control->SetAnimator(animator ? animator : new BoxAnimator(20, 20));
        control->GetAnimator()->SetPos(int16_t(x), int16_t(y));
        center->AddChild(control);
        return control;
    }
    // Appends sales in order. The id need not name a known jewel.
    void Sell(std::initializer_list<std::pair<const char*, int>> items) {
        for (const auto& item : items) {
            GSoldItem sold;
            sold.jewelryId = GString(item.first);
            sold.price = item.second;
            profile->soldToday.PushBack(sold);
        }
    }
    GBaseControl* Child(const char* name) const { return center->FindChild(name); }
    std::string Label(const char* name) const {
        return static_cast<GTextLabel*>(Child(name))->GetText().CStr();
    }
    // Reads the x of a child of ctCenter by name.
    int X(const char* name) const { return Child(name)->GetAnimator()->GetPos().x; }
    // What the icons show, left to right: "x:icon price@x", "-" when hidden.
    std::vector<std::string> Icons() const {
        std::vector<std::string> out;
        for (int i = 0; i < GSoldNormalState::kIcons; ++i) {
            const std::string n = std::to_string(i);
            GBaseControl* icon = Child(("btnIcon" + n).c_str());
            if (icon->IsHidden()) {
                out.push_back("-");
                continue;
            }
            auto* animator = static_cast<GIconButtonAnimator*>(icon->GetAnimator());
            std::string picture = "?";
            for (int k = 0; k < 6; ++k)
                if (Root()->GetBitmapStore()->LookupBitmap(("DOT" + std::to_string(k)).c_str()) ==
                    animator->GetSprite()->BitmapIndex())
                    picture = "DOT" + std::to_string(k);
            out.push_back(std::to_string(X(("btnIcon" + n).c_str())) + ":" + picture + " " +
                          Label(("txtPrice" + n).c_str()) + "@" + std::to_string(X(("txtPrice" + n).c_str())));
        }
        return out;
    }
    // Updates until the count ends; the labels after each step that changed
    // one.
    std::vector<std::string> Count(const char* label, int frames = 2000) {
        // Records each new value of the label, updating until the phase reaches kDone or the frame
        // cap.
        std::vector<std::string> seen;
        std::string last = Label(label);
        for (int i = 0; i < frames && state->GetPhase() != GSoldNormalState::kDone; ++i) {
            state->Update();
            if (Label(label) != last) seen.push_back(last = Label(label));
            // When counting the takings, the loop stops as soon as the phase leaves kTakings. A
            // second call then counts the money separately.
            if (std::string(label) == "txtTotalValue" && state->GetPhase() != GSoldNormalState::kTakings) break;
        }
        return seen;
    }
};

TEST_F(SoldScreen, ThreeItemsAreCentredWithTheirPricesAndTheArrowsHidden) {
    Sell({{"j0", 100}, {"j1", 200}, {"j2", 300}});
    dialog.SetNormal();
    // The icons are 100 apart, and each price sits 40 left of its icon. The fourth slot is hidden.
    EXPECT_EQ(Icons(), (std::vector<std::string>{"250:DOT0 $100@210", "350:DOT1 $200@310", "450:DOT2 $300@410", "-"}));
    EXPECT_TRUE(Child("btnLeft")->IsHidden());
    EXPECT_TRUE(Child("btnRight")->IsHidden());
    // The takings are the sum 100 + 200 + 300, known at entry although the label has not counted
    // yet.
    EXPECT_EQ(state->GetTakings(), 600);
    EXPECT_EQ(Label("txtTotalValue"), "$0");
    // The money label starts at the money less the takings: 1500 - 600 = 900.
    EXPECT_EQ(Label("txtMoneyValue"), "$900");
}

// With five items and four slots, one arrow step is all there is to browse.
TEST_F(SoldScreen, FiveItemsAreBrowsedWithTheArrowsFourAtATime) {
    Sell({{"j0", 1}, {"j1", 2}, {"j2", 3}, {"j3", 4}, {"j4", 5}});
    dialog.SetNormal();
    EXPECT_EQ(Icons()[0], "200:DOT0 $1@160");
    EXPECT_TRUE(Child("btnLeft")->IsDisabled());
    EXPECT_FALSE(Child("btnRight")->IsDisabled());
    // Right moves the first shown item from 0 to 1. It then disables Right, since item 4 is now in
    // the last slot.
    state->OnControlCommand(Child("btnRight"));
    EXPECT_EQ(state->GetFirstIndex(), 1);
    EXPECT_EQ(Icons(), (std::vector<std::string>{"200:DOT1 $2@160", "300:DOT2 $3@260", "400:DOT3 $4@360",
                                                 "500:DOT4 $5@460"}));
    EXPECT_FALSE(Child("btnLeft")->IsDisabled());
    EXPECT_TRUE(Child("btnRight")->IsDisabled());
    // Browsing only moves the window; the sold list itself is untouched.
    EXPECT_EQ(profile->soldToday.Count(), 5u);  // the arrows keep the list
}

TEST_F(SoldScreen, AnItemWithoutADefinitionLeavesItsSlotEmptyAndStaysOutOfTheTakings) {
    Sell({{"j0", 100}, {"gone", 5000}, {"j2", 300}});
    dialog.SetNormal();
    // The unknown id "gone" hides its own slot and does not shift j2 left.
    EXPECT_EQ(Icons(), (std::vector<std::string>{"250:DOT0 $100@210", "-", "450:DOT2 $300@410", "-"}));
    EXPECT_EQ(state->GetTakings(), 400);
}

// The layout comes from the XML node of ctCenter, read when the state is entered.
TEST_F(SoldScreen, TheLayoutFollowsThePanelsAttributes) {
    GXmlDocument document;
    ASSERT_TRUE(document.LoadFromText(GString("<Control IconWidth='30' IconsDistance='70' IconsCenter='300'/>")));
    center->SetXmlNode(document.GetFirstChild());
    Sell({{"j0", 100}, {"j1", 200}});
    dialog.SetNormal();
    // The icons are 100 apart, matching IconWidth 30 plus IconsDistance 70.
    EXPECT_EQ(Icons(), (std::vector<std::string>{"200:DOT0 $100@220", "300:DOT1 $200@320", "-", "-"}));
}

// Takings of 1000 leave the money label starting at 1500 - 1000 = 500.
TEST_F(SoldScreen, TheTakingsCountUpInTwentyStepsThenTheMoneyAfterAPause) {
    Sell({{"j0", 400}, {"j1", 600}});
    dialog.SetNormal();
    // Three frames bring the panels (the fixture has none) to rest; the
    // count's first step comes 32 frames later, then every second frame.
    for (int i = 0; i < 33; ++i) state->Update();
    // After 33 updates the first step of the count has not yet shown.
    EXPECT_EQ(Label("txtTotalValue"), "$0");
    // 1000 in twenty changes gives steps of 50.
    std::vector<std::string> takings = Count("txtTotalValue");
    std::vector<std::string> expected;
    for (int v = 50; v <= 1000; v += 50) expected.push_back("$" + std::to_string(v));
    EXPECT_EQ(takings, expected);
    // The money count starts only after the takings count ends, from 500.
    EXPECT_EQ(Label("txtMoneyValue"), "$500");
    std::vector<std::string> money = Count("txtMoneyValue");
    expected.clear();
    for (int v = 550; v <= 1500; v += 50) expected.push_back("$" + std::to_string(v));
    EXPECT_EQ(money, expected);
    EXPECT_EQ(state->GetPhase(), GSoldNormalState::kDone);
}

// Prices as large as a price can be: the takings are their whole sum, and
// the money counts up to what the sale left (held at the top of its range)
// from nothing, not from below it.
TEST_F(SoldScreen, TheTakingsOfTheLargestPricesAreTheirWholeSum) {
    // The sum of the two prices, 4294967294, does not fit in 32 bits, so GetTakings must return it
    // as a 64-bit value.
    Sell({{"j0", INT32_MAX}, {"j1", INT32_MAX}});
    profile->money = INT32_MAX;
    dialog.SetNormal();
    EXPECT_EQ(state->GetTakings(), 2 * int64_t(INT32_MAX));
    // Subtracting the takings from the money would go below zero, so the count starts from 0.
    EXPECT_EQ(Label("txtMoneyValue"), "$0");
    for (int i = 0; i < 33; ++i) state->Update();
    // back requires at least one change, so the takings count must move at least once.
    EXPECT_EQ(Count("txtTotalValue").back(), "$4294967294");
    EXPECT_EQ(Count("txtMoneyValue").back(), "$2147483647");
    EXPECT_EQ(state->GetPhase(), GSoldNormalState::kDone);
}

// A sold list saved with prices the money never held: the money's count
// starts from nothing and ends at the money.
TEST_F(SoldScreen, TakingsBeyondTheMoneyCountTheMoneyFromNothing) {
    // The takings of 4294967294 far exceed the money of 1000.
    Sell({{"j0", INT32_MAX}, {"j1", INT32_MAX}});
    profile->money = 1000;
    dialog.SetNormal();
    EXPECT_EQ(Label("txtMoneyValue"), "$0");
    for (int i = 0; i < 33; ++i) state->Update();
    EXPECT_EQ(Count("txtTotalValue").back(), "$4294967294");
    // The money changes once, straight from $0 to $1000, with no steps in between.
    EXPECT_EQ(Count("txtMoneyValue"), std::vector<std::string>{"$1000"});
}

// There are no sales, so the takings are 0 and the money label starts at the full 700.
TEST_F(SoldScreen, TakingsOfNothingMoveOnToTheMoneyAtOnce) {
    profile->money = 700;
    dialog.SetNormal();
    for (int i = 0; i < 35; ++i) state->Update();
    EXPECT_EQ(Label("txtTotalValue"), "$0");
    // Within 35 updates the empty takings count has already handed over to the money.
    EXPECT_EQ(state->GetPhase(), GSoldNormalState::kMoney);
    // The money count then ends without changing the label, since it already shows 700.
    for (int i = 0; i < 40; ++i) state->Update();
    EXPECT_EQ(state->GetPhase(), GSoldNormalState::kDone);
    EXPECT_EQ(Label("txtMoneyValue"), "$700");
}

TEST_F(SoldScreen, TrophiesOfTheSaleAreAnnouncedOnceAndNegativeMoneyEarnsNone) {
    Sell({{"j0", 100}});
    profile->money = 5000;
    dialog.SetNormal();
    // Entering the screen decides the sale's trophies: 1 and 4 are expected earned, 7 not.
    EXPECT_EQ(profile->FindTrophy(1)->earned, 1);
    EXPECT_EQ(profile->FindTrophy(4)->earned, 1);
    EXPECT_EQ(profile->FindTrophy(7)->earned, 0);
    // The panel has no control in this fixture: a real one is tested with
    // the demo data. The count's end awards trophy 4 again, which changes
    // nothing.
    Count("txtMoneyValue");
    // The award at the count's end leaves trophy 4 at 1 rather than adding to it.
    EXPECT_EQ(profile->FindTrophy(4)->earned, 1);

}

TEST_F(SoldScreen, NegativeMoneyEarnsNoMoneyTrophy) {
    // The money is below zero.
    profile->money = -2000000000;  // an edited profile
    dialog.SetNormal();
    Count("txtMoneyValue");
    // Even after the full count, neither trophy 4 nor trophy 7 is earned.
    EXPECT_EQ(profile->FindTrophy(4)->earned, 0);
    EXPECT_EQ(profile->FindTrophy(7)->earned, 0);
}

// The tutorial flag is cleared first, so that the click marking it can be seen.
TEST_F(SoldScreen, AClickEmptiesTheSoldListAndMarksTheTutorialButNotTheArrowsOrTheTrophyPanel) {
    profile->tutorialFlags[GSoldNormalState::kTutorialSale] = 0;
    Sell({{"j0", 1}, {"j1", 2}, {"j2", 3}, {"j3", 4}, {"j4", 5}});
    dialog.SetNormal();
    // This trophy panel button is not in the dialog; only its name is checked.
    GButton trophies;
    trophies.SetName("btnTrophyArch");
    for (GBaseControl* control : {Child("btnLeft"), Child("btnRight"), static_cast<GBaseControl*>(&trophies)})
        state->OnControlCommand(control);
    EXPECT_EQ(profile->soldToday.Count(), 5u);
    // btnDone empties today's sold list and marks the sale tutorial as seen.
    state->OnControlCommand(Child("btnDone"));
    EXPECT_EQ(profile->soldToday.Count(), 0u);
    EXPECT_EQ(profile->tutorialFlags[GSoldNormalState::kTutorialSale], 1);
}

TEST_F(SoldScreen, NoVisitorsNoNextCustomerAndAFinishedGameLeadsToTheFinalScreen) {
    Sell({{"j0", 1}});
    profile->todaysVisitors.Clear();
    dialog.SetNormal();
    // With no visitors left, the next-customer button is disabled.
    EXPECT_TRUE(Child("btnNewCustomer")->IsDisabled());
    // The game is not complete here, so btnDone gets no click command.
    EXPECT_TRUE(Child("btnDone")->GetOnClickCommand().IsEmpty());

}

TEST_F(SoldScreen, AFinishedGameTurnsDoneIntoTheWayToTheFinalScreen) {
    Sell({{"j0", 1}});
    // Game-complete state 2 disables the next customer even though visitor c1 remains.
    profile->gameCompleteState = 2;
    dialog.SetNormal();
    EXPECT_TRUE(Child("btnNewCustomer")->IsDisabled());
    // The commands close this dialog and then show the final screen.
    EXPECT_EQ(std::string(Child("btnDone")->GetOnClickCommand().CStr()),
              "cmDisappearDialog;cmShowDialog(game_complete_full.xml)");
}

TEST_F(SoldScreen, EnteredAgainItKeepsItsCount) {
    Sell({{"j0", 1000}});
    dialog.SetNormal();
    Count("txtMoneyValue");
    ASSERT_EQ(state->GetPhase(), GSoldNormalState::kDone);
    // A second SetNormal, as when a dialog above closes, must not restart the count.
    dialog.SetNormal();  // a dialog above it closed
    EXPECT_EQ(state->GetPhase(), GSoldNormalState::kDone);
    // The labels keep their final values: the money of 1500 and the takings of 1000.
    EXPECT_EQ(Label("txtMoneyValue"), "$1500");
    EXPECT_EQ(Label("txtTotalValue"), "$1000");
}

// The demo summary after a sale of two pieces at the largest price a file
// can hold: each price fits its column, and a gap stays between the two.
using SoldDemo = ScreenGame;

// Uses the ScreenGame fixture with the demo data, where the price labels have real TrueType text
// boxes.
TEST_F(SoldDemo, TheLargestPricesFitTheirColumnsSideBySide) {
    // The test needs two known jewels to sell.
    ASSERT_GE(profile->jewelry.Count(), 2u);
    profile->soldToday.Clear();
    for (uint32_t i = 0; i < 2; ++i) {
        GSoldItem sold;
        sold.jewelryId = profile->jewelry[i].id;
        sold.price = INT32_MAX;
        profile->soldToday.PushBack(sold);
    }
    // Open is expected to bring up sold.xml with the Sold screen and the GSoldNormalState; a null
    // result stops the test.
    ASSERT_NE(Open<GSoldNormalState>("sold.xml", "Sold"), nullptr);
    // Twenty frames let the screen lay out its prices before they are measured.
    Frames(20);
    int left[2] = {}, width[2] = {};
    for (int i = 0; i < 2; ++i) {
        // Price labels are looked up by the name GIconStrip gives slot i.
        auto* price = dynamic_cast<GTextLabel*>(Control(GIconStrip::PriceName(i).c_str()));
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(Text(price->GetText()), "$2147483647");
        auto* text = dynamic_cast<GStTtfTextLabelAnimator*>(price->GetAnimator());
        ASSERT_TRUE(text && text->HasTextBox());
        int height = 0;
        // The measured width is that of the widest price the test can produce.
        text->MeasureString(price->GetText(), &width[i], &height);
        EXPECT_LE(width[i], text->GetTextBox().Width());
        // Example: a box 100 wide holding text 80 wide puts the text's left edge 10 right of the
        // box's x.
        left[i] = text->GetPos().x + (text->GetTextBox().Width() - width[i]) / 2;  // centred in its box
    }
    // The first price must end at least 4 pixels before the second begins.
    EXPECT_LE(left[0] + width[0] + 4, left[1]);  // a gap between them
}

}  // namespace
