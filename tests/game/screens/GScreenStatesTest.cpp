// The shared screen states: the moving-down appear and disappear, the
// in-game menu's music, the sliding panels with the priority filter, and the
// registrations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/GScreenRegistrations.h"
#include "game/screens/GScreenStates.h"
#include "gui/GCAnimator.h"
#include "gui/GClassRegistry.h"
#include "gui/GCommand.h"
#include "gui/GDialog.h"
#include "gui/GInterface.h"
#include "gui/controls/GBaseGroupControl.h"
#include "gui/controls/GButton.h"
#include "gui/controls/GTextLabel.h"
#include "core/GHtmlLog.h"
#include "platform/GHeadlessPlatform.h"
#include "support/ScopedDataFolder.h"
#include "../app/GameTestSupport.h"
#include "ScreenGameSupport.h"
#include "ScreenTestSupport.h"

namespace {

// Builds a heap-allocated button with a BoxAnimator of the given size at (x, y). The position is
// narrowed to int16_t, so rows outside that range wrap. Every test hands the result to a
// collection or a group.
GBaseControl* Box(const char* name, int x, int y, int width, int height) {
    auto* control = new GButton;
    control->SetName(name);
    control->SetAnimator(new BoxAnimator(width, height));
    control->GetAnimator()->SetPos(int16_t(x), int16_t(y));
    return control;
}

// Reads the animator's y. This relies on the control having an animator, which every Box does.
int Row(GBaseControl* control) { return control->GetAnimator()->GetPos().y; }

// A screen state with a table of its own.
class TableState : public GDialogNormalStateEx {
public:
    // The table is a function-local static, built on the first call and shared by every
    // TableState. Each entry gives a name, a kind, an optional parent panel and an optional flag.
    // The second part lists the dialogs the state declares.
    const GScreenTable& Table() const override {
        using namespace ControlKinds;
        // lblText must be a text label inside ctPanel. btnGone is absent from the test dialog.
        // btnMaybe is marked optional. lblWrong must be text, but the test makes it a button.
        static const GScreenTable table{{{"lblText", kText, "ctPanel"},
                                         {"btnGone", kAny},
                                         {"btnMaybe", kAny, nullptr, true},
                                         {"lblWrong", kText}},
                                        {"next.xml"}};
        return table;
    }
};

// Members are constructed in declaration order and destroyed in reverse. The folder and platform
// exist before root, and the scope is installed before root. The dialog is destroyed before root
// and the platform scope.
class ScreenStates : public ::testing::Test {
protected:
    ScopedDataFolder folder;
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    GInterface root;
    GDialog dialog;

    // The test pack is written before root.Init, which must return 1 with all five arguments null.
    // The dialog's collection is pointed at root, whose log and command invoker the tests below
    // inspect.
    void SetUp() override {
        ASSERT_TRUE(folder.Ok());
        WriteTestPack();
        ASSERT_EQ(root.Init(nullptr, nullptr, nullptr, nullptr, nullptr), 1);
        dialog.GetControlCollection()->SetInterface(&root);
    }
    GControlCollection* Controls() { return dialog.GetControlCollection(); }
    // Returns the same control so a test can add it and keep a pointer in one step.
    GBaseControl* Add(GBaseControl* control) {
        Controls()->AddControl(control);
        return control;
    }
    // A state of the class in the slot of the dialog (the fixture's by default).
    template <class State>
    State* Use(GDialog::StateId id, GDialog* of = nullptr) {
        // The state is attached to the dialog and its collection before it is placed in the slot,
        // and the dialog is handed the object. The raw pointer is returned only so the test can
        // inspect the state.
        GDialog* target = of ? of : &dialog;
        auto* state = new State;
        state->Attach(target, target->GetControlCollection());
        target->SetStateObject(id, state);
        return state;
    }
    // Frames until the dialog leaves the state it is in, at most 100.
    int FramesInState() {
        // Records the current state id, then ticks until it changes. The count includes the tick
        // on which the change happened. The cap of 100 keeps a state that never ends from hanging
        // the test.
        const int state = dialog.GetStateId();
        int frames = 0;
        while (dialog.GetStateId() == state && frames < 100) {
            dialog.Tick();
            ++frames;
        }
        return frames;
    }
};

// Each case sets the background's rest row and height, its expected row right after SetAppear, and
// the frames until Normal.
TEST_F(ScreenStates, AScreenComesDownInTenFramesOfEqualSteps) {
    const struct {
        int row, height;
        int start;  // where the background starts
        int frames;
    } cases[] = {
        {0, 600, -600, 10},    // 60 a frame
        {5, 600, -605, 10},    // 605 in steps of 61: starts 610 higher
        {-600, 600, -600, 1},  // ends at row 0: no step, done on the first frame
    };
    // Worked case: from row 5 the background starts at -605 and must travel 610 rows to 5, which
    // is 61 a frame over 10 frames. From -600 the start equals the rest row, so the first tick
    // finishes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Each case uses its own dialog, so controls and states from one case cannot carry into
        // the next.
        GDialog fresh;
        fresh.GetControlCollection()->SetInterface(&root);
        GBaseControl* background = Box("Background", 0, c.row, 800, c.height);
        GBaseControl* other = Box("btnOther", 50, 100, 10, 10);
        fresh.GetControlCollection()->AddControl(background);
        fresh.GetControlCollection()->AddControl(other);
        // The appear state needs a Normal state to hand over to; IsNormal is checked at the end.
        Use<GAppearStateMovingDown>(GDialog::kAppear, &fresh);
        Use<GDialogNormalState>(GDialog::kNormal, &fresh);
        fresh.SetAppear();
        // SetAppear moves the background at once, before any tick.
        EXPECT_EQ(Row(background), c.start);
        int frames = 0;
        while (fresh.IsAppear() && frames < 100) {
            fresh.Tick();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(Row(background), c.row);
        // btnOther rests at 100 and is expected there again at the end, so it was moved with the
        // background and returned with it.
        EXPECT_EQ(Row(other), 100);  // everything came back with it
        EXPECT_TRUE(fresh.IsNormal());
    }
}

// From row 0 the background travels 600 rows in ten steps of 60. From row 5 it travels 595 rows:
// nine steps of 60 reach 545, and a last step of 55 lands on 600.
TEST_F(ScreenStates, AScreenGoesDownOffTheBottomEdgeLandingExactlyOnIt) {
    const struct {
        int row, frames;
    } cases[] = {{0, 10}, {5, 10}};  // from 5: 60 a frame and a last step of 55
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        GDialog fresh;
        fresh.GetControlCollection()->SetInterface(&root);
        GBaseControl* background = Box("Background", 0, c.row, 800, 600);
        fresh.GetControlCollection()->AddControl(background);
        Use<GDisappearStateMovingDown>(GDialog::kDisappear, &fresh);
        Use<GDialogStandardCanDelete>(GDialog::kCanDelete, &fresh);
        fresh.SetDisappear();
        // SetDisappear itself must not move anything; motion starts with the first tick.
        EXPECT_EQ(Row(background), c.row);  // nothing jumps
        int frames = 0;
        while (fresh.IsDisappear() && frames < 100) {
            fresh.Tick();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        // The end row is the bottom edge exactly, with no overshoot from the shorter last step.
        EXPECT_EQ(Row(background), 600);
        EXPECT_TRUE(fresh.IsCanDelete());
    }
}

// No control is named Background here, so SetAppear is expected to reach Normal without a single
// tick.
TEST_F(ScreenStates, WithoutABackgroundTheMotionIsSkipped) {
    Add(Box("btnOnly", 0, 0, 10, 10));
    Use<GAppearStateMovingDown>(GDialog::kAppear);
    Use<GDialogNormalState>(GDialog::kNormal);
    dialog.SetAppear();
    EXPECT_TRUE(dialog.IsNormal());
}

// The in-game menu leaves with the intro music; the level's own music comes
// back once the level is on top again.
using InGameMenu = ScreenGame;

// Uses the ScreenGame fixture, where root is a pointer and app holds the dialog stack.
TEST_F(InGameMenu, LeavingItPlaysTheIntroMusicThenTheLevelsOwn) {
    ASSERT_TRUE(root->IsMusicEnabled());
    root->PostCommandList("cmShowDialog(local_menu.xml)");
    // The menu is shown through a command, so it takes frames to reach the top; 60 is an upper
    // bound.
    ASSERT_TRUE(FramesUntilTop("LocalMenu", 60));
    GDialog* menu = app->GetTopDialog();
    for (int i = 0; i < 60 && !menu->IsNormal(); ++i) Frames(1);
    ASSERT_TRUE(menu->IsNormal());
    // While the menu is up, the interface music is expected.
    EXPECT_EQ(root->GetMusicEvent(), GGameInterface::kMusicInterface);

    // cmDisappearDialog switches to the intro music as the menu starts to leave, not when it is
    // gone.
    root->PostCommandList("cmDisappearDialog");
    // The loop stops as soon as the menu leaves Normal, within at most ten frames.
    for (int i = 0; i < 10 && menu->IsNormal(); ++i) Frames(1);
    ASSERT_TRUE(menu->IsDisappear());
    EXPECT_EQ(root->GetMusicEvent(), GGameInterface::kMusicIntro);

    // The level's own music comes only after the game screen is on top again, and one more frame
    // is needed for it.
    ASSERT_TRUE(FramesUntilTop(GGameApplication::kGameScreenName, 60));
    Frames(1);
    EXPECT_EQ(root->GetMusicEvent(), GGameInterface::kMusicGame);
}

// ctTop is a group whose lblPanel child is 120 tall, so it slides in from -120. ctBottom has no
// lblPanel, so its own height of 100 is used, and it starts from 600.
TEST_F(ScreenStates, PanelsSlideInFromTheirHeightsAndOutWithCommandsHeldBack) {
    auto* top = new GBaseGroupControl;
    top->SetName("ctTop");
    top->SetAnimator(new BoxAnimator(800, 120));
    top->GetAnimator()->SetPos(0, 0);
    top->AddChild(Box("lblPanel", 0, 0, 800, 120));
    Add(top);
    GBaseControl* bottom = Add(Box("ctBottom", 0, 500, 800, 100));  // no lblPanel: 100
    auto* normal = Use<GMovedPanelsNormalState>(GDialog::kNormal);
    // SetNormal moves the panels off-screen at once and sets the motion to 1, meaning in.
    dialog.SetNormal();
    EXPECT_EQ(Row(top), -120);
    EXPECT_EQ(Row(bottom), 600);
    EXPECT_EQ(normal->GetPanelMotion(), 1);
    int frames = 0;
    while (normal->GetPanelMotion() == 1 && frames < 100) {
        dialog.Tick();
        ++frames;
    }
    // ctBottom covers 100 rows within the same frames, so the slower top panel decides the count.
    EXPECT_EQ(frames, 13);  // 12 steps of 10, rest on the next frame
    EXPECT_EQ(Row(top), 0);
    EXPECT_EQ(Row(bottom), 500);

    GCommandInvoker* invoker = root.GetCommandInvoker();
    // Setting the motion to -1 turns the command invoker's priority filter on immediately, holding
    // commands back while the panels leave.
    normal->SetPanelMotion(-1);
    EXPECT_TRUE(invoker->IsPriorityFilterOn());
    std::vector<int> tops;
    while (normal->GetPanelMotion() == -1 && tops.size() < 100) {
        dialog.Tick();
        tops.push_back(Row(top));
    }
    // The top panel leaves at 20 a frame: six steps reach -120, and a seventh frame ends the
    // motion. That frame turns the filter off again.
    EXPECT_EQ(tops, (std::vector<int>{-20, -40, -60, -80, -100, -120, -120}));
    EXPECT_EQ(Row(bottom), 600);
    EXPECT_FALSE(invoker->IsPriorityFilterOn());

    // Back from Wait: in again from the recorded rest rows, wherever they are.
    top->GetAnimator()->SetPos(0, 300);
    // The pass through Wait and back re-enters Normal, which slides the panels in again.
    dialog.SetWait();
    dialog.SetNormal();
    // The entry starts from -120 and ends at the recorded rest row 0, not at the row 300 the test
    // moved it to.
    EXPECT_EQ(Row(top), -120);
    // frames still holds 13 from the first slide, so 200 caps the total.
    while (normal->GetPanelMotion() == 1 && frames < 200) {
        dialog.Tick();
        ++frames;
    }
    EXPECT_EQ(Row(top), 0);
}

TEST_F(ScreenStates, TheDisappearOfPanelScreensSlidesThemOutThenEnds) {
    GBaseControl* top = Add(Box("ctTop", 0, 0, 800, 100));
    GBaseControl* center = Add(Box("ctCenter", 0, 200, 800, 100));
    Use<GMovedPanelsDisappearState>(GDialog::kDisappear);
    Use<GDialogStandardCanDelete>(GDialog::kCanDelete);
    dialog.SetDisappear();
    // ctTop, 100 tall, leaves upward to -100. ctCenter at 200 leaves downward to 600.
    const int frames = FramesInState();
    EXPECT_EQ(Row(top), -100);
    EXPECT_EQ(Row(center), 600);
    // The centre's 400 rows take 8 steps of 50, and the ninth frame hands over to CanDelete.
    EXPECT_EQ(frames, 9);  // the centre needs 8 steps of 50; the frame after ends it
    EXPECT_TRUE(dialog.IsCanDelete());
}

TEST_F(ScreenStates, ControlsAreFoundWhereTheTableSaysAndEachProblemIsLoggedOnce) {
    // This lblText sits directly in the dialog. Find must still return the one inside ctPanel, as
    // the table asks.
    Add(Make<GTextLabel>("lblText", new KeptText));  // not the one in the panel
    auto* panel = Make<GBaseGroupControl>("ctPanel");
    auto* text = Make<GTextLabel>("lblText", new KeptText);
    panel->AddChild(text);
    Add(panel);
    GBaseControl* wrong = Add(Make<GButton>("lblWrong"));
    GBaseControl* undeclared = Add(Make<GButton>("btnUndeclared"));
    // TableState is only attached to the kNormal slot and never entered; Find works without
    // SetNormal.
    auto* state = Use<TableState>(GDialog::kNormal);
    ASSERT_NE(root.GetLog(), nullptr);
    // The baseline count makes the later check independent of anything logged during setup.
    const int before = root.GetLog()->ErrorCount();
    // The second pass must add no log lines, so each problem is logged once however often it is
    // met.
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_EQ(state->Find<GTextLabel>("lblText"), text);
        EXPECT_EQ(state->Find<GBaseControl>("btnGone"), nullptr);    // missing
        EXPECT_EQ(state->Find<GBaseControl>("btnMaybe"), nullptr);   // optional: no line
        EXPECT_EQ(state->Find<GTextLabel>("lblWrong"), nullptr);     // of another kind
        EXPECT_EQ(state->Find<GBaseControl>("lblWrong"), wrong);     // serves where any control does
        EXPECT_EQ(state->Find<GBaseControl>("btnUndeclared"), undeclared);  // found, but said
    }
    // SetText finds the label through the same table lookup, so it writes to the label inside the
    // panel.
    state->SetText("lblText", GString("said"));
    EXPECT_EQ(text->GetText(), GString("said"));
    // next.xml is declared by the table. other.xml is not, and opening it twice logs it only once.
    state->OpenDialog("next.xml");
    state->OpenDialog("other.xml");
    state->OpenDialog("other.xml");
    // The four lines are btnGone missing, lblWrong of the wrong kind, btnUndeclared not in the
    // table, and other.xml not declared.
    EXPECT_EQ(root.GetLog()->ErrorCount(), before + 4);
    // All three calls queue their command, whether or not they logged a problem.
    EXPECT_EQ(root.GetCommandInvoker()->QueueCount(), 3);
}

// The registry is a process-wide singleton, so the test empties it first. This leaves only what
// RegisterScreenStates adds.
TEST_F(ScreenStates, RegisteringAnIdTwiceKeepsTheFirstCreator) {
    GStateRegistry& states = GStateRegistry::Instance();
    states.ClearAll();
    RegisterScreenStates();
    // A second Register under an existing id returns 0 and leaves the first creator in place.
    EXPECT_EQ(states.Register(GDialogNormalStateEx::kClassId, [] { return (GDialogState*)new GDialogNormalState; }), 0);
    // The created state must report GDialogNormalStateEx, proving the rejected GDialogNormalState
    // creator was not used.
    GDialogState* made = states.Create(GDialogNormalStateEx::kClassId, &dialog, Controls());
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetClassId().CStr(), GDialogNormalStateEx::kClassId);
    // Create hands ownership to the caller, so the test deletes the state.
    delete made;
    GArray<GString> ids;
    states.GetClassIds(ids);
    std::vector<std::string> names;
    for (const GString& id : ids) names.push_back(id.CStr());
    // The list pins both the set of ids RegisterScreenStates adds and the order in which
    // GetClassIds reports them.
    EXPECT_EQ(names, (std::vector<std::string>{"GAppearStateMovingDown", "GDisappearStateMovingDown",
                                               "GMainMenuNormalState", "GEnterNameNormalState",
                                               "GOptionsNormalState", "GOptionsAppearState", "GProfileNormalState",
                                               "GOutroNormalState", "GTrophyRoomNormalState", "GMapNormalState",
                                               "GHallOfFameNormalState", "GStatisticNormalState",
                                               "GDialogNormalStateEx", "GRoomNormalState",
                                               "GBonusesStoreNormalState",
                                               "GMovedPanelsNormalState", "GLocalMenuDisappearState",
                                               "GMovedPanelsDisappearState", "GStoryNormalState",
                                               "GWorkshopBoxesNormalState", "GPreviewNormalState",
                                               "GUpgradeNormalState", "GWorkshopNormalState", "GSoldNormalState",
                                               "GPreviewExteriorNormalState",
                                               "GClientsNormalState", "GHelpNormalState", "GUpgradeAlertNormalState",
                                               "GHidedMenuNormalState", "GCreditsNormalState", "GZoomNormalState",
                                               "GCreditsAppearState", "GInfoNormalState", "GGameCompleteNormalState",
                                               "GTutorialGoalNormalState", "GIntroWnd",
                                               "GPreloaderWnd", "GDeletePlayerNormalState",
                                               "GStoreNormalState"}));
    // The registry is emptied again so later tests do not see these creators.
    states.ClearAll();
}

}  // namespace
