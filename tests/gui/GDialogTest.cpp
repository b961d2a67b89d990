/*
 * Tests how a built dialog and its control collection behave. The tests cover how a control's
 * report reaches the normal state and the listeners, focus set by index, by pointer and by default
 * control, overlapping controls, state changes, keys, clipboard keys, keyboard ownership and radio
 * groups. The recording listener and the recording normal state write into the same journal as the
 * fixture's test controls, so one vector shows the order in which every part was reached.
 * TestContainer lets the collection's name search be checked against a container that holds one
 * child.
 */
#include "gui/GDialog.h"

#include <algorithm>

#include "gui/GDialogState.h"
#include "tests/gui/GuiFixture.h"

namespace {

using namespace guitest;

// Records what reaches it and answers with its verdict.
class RecordingListener : public GListener {
public:
    // Keeps a name for the journal and a fixed verdict, which it returns from every command
    // report.
    RecordingListener(std::string name, int verdict) : m_name(std::move(name)), m_verdict(verdict) {}
    int OnControlCommand(GDialog*, GControlCollection*, GBaseControl*, GBaseGroupControl*) override {
        TestControl::Journal().push_back(m_name + " command");
        return m_verdict;
    }

private:
    std::string m_name;
    int m_verdict;
};

class RecordingNormalState : public GDialogNormalState {
public:
    // Returns 0, and the journal then shows the listeners reached after it, so the report is not
    // consumed here.
    int OnControlCommand(GBaseControl*) override {
        TestControl::Journal().push_back("state command");
        return 0;
    }
};

// A container whose one child is found by name.
class TestContainer : public TestControl, public GControlContainer {
public:
    explicit TestContainer(const char* childName) : child(childName) {}
    int IsContainer() const override { return 1; }
    // Every lookup lands on the single child: FindControlAt returns it for any point, and it is
    // always the focused leaf. HasPressedChild mirrors the child's pressed state.
    GBaseControl* FindChild(const char* name) override { return child.GetName() == name ? &child : nullptr; }
    GBaseControl* FindControlAt(int, int) override { return &child; }
    GBaseControl* GetFocusedLeaf() override { return &child; }
    int HasPressedChild() override { return child.IsStatePressed(); }
    TestControl child;
};

class GDialogTest : public GuiFixture {
protected:
    GListenerFactory* MakeListenerFactory() override { return new VerdictListeners<RecordingListener>; }
    // RecordingNormalState is registered before each test, so a dialog file can name it as
    // StateNormal.
    void SetUp() override {
        GuiFixture::SetUp();
        GStateRegistry::Instance().Register("RecordingNormalState", [] {
            return static_cast<GDialogState*>(new RecordingNormalState);
        });
    }
};

TEST_F(GDialogTest, AReportPostsTheListThenTellsTheStateThenListenersUntilOneAnswers) {
    WriteDialog("r.xml",
                "<Dialog Name=\"R\" StateNormal=\"RecordingNormalState\">"
                "<Listeners><Listener Class=\"Pass\"/><Listener Class=\"Stop\"/><Listener Class=\"Pass\"/></Listeners>" +
                    Button("btnGo", 0, 0, "OnClick=\"cmCancelWait;cmNope\"") + "</Dialog>");
    GDialog* dialog = Push("r.xml");
    Journal().clear();
    // Only the state and the first two listeners are reached. The Pass after Stop is never called,
    // and the dialog returns 1.
    EXPECT_EQ(dialog->OnControlCommand(Control(dialog, "btnGo")), 1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"state command", "Pass command", "Stop command"}));
    EXPECT_EQ(Invoker()->QueueCount(), 1);  // posted first; cmNope failed
}

TEST_F(GDialogTest, NegativeFocusIndexesClearTheFocusAndIndexesPastTheEndDoNothing) {
    WriteDialog("f.xml", "<Dialog>" + Button("btn0", 0, 0) + Button("btn1", 20, 0) + "</Dialog>");
    GDialog* dialog = Push("f.xml");
    GControlCollection* controls = dialog->GetControlCollection();
    // With two controls, SetFocus(1) hovers btn1. An index of 2 is past the end and leaves index 1
    // in place. An index of -5 clears the focus and removes the hover. After Release no control is
    // focused, even though index 0 was set just before.
    controls->SetFocus(1);
    EXPECT_TRUE(Control(dialog, "btn1")->IsHover());
    controls->SetFocus(2);
    EXPECT_EQ(controls->GetFocusIndex(), 1);
    controls->SetFocus(-5);
    EXPECT_EQ(controls->GetFocusIndex(), -1);
    EXPECT_EQ(controls->GetFocusedControl(), nullptr);
    EXPECT_FALSE(Control(dialog, "btn1")->IsHover());
    controls->SetFocus(0);
    dialog->Release();
    EXPECT_EQ(controls->GetFocusedControl(), nullptr);
}

// The default control is focused once on entering the normal state; after a
// release and a new load no control counts as focused before one takes it.
TEST_F(GDialogTest, DefaultControlIsFocusedOnceAndReleaseForgetsTheFocus) {
    WriteDialog("d.xml", "<Dialog DefaultControlName=\"btn1\">" + Button("btn0", 0, 0) +
                             Button("btn1", 20, 0, "Keyboard=\"1\"") + "</Dialog>");
    GDialog* dialog = Push("d.xml");
    GControlCollection* controls = dialog->GetControlCollection();
    // btn1 is named as the default, so entering Normal during Push focuses it exactly once.
    // Because btn1 has Keyboard set, it also becomes the keyboard control.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "btn1 Focus"), 1);
    EXPECT_EQ(controls->GetFocusIndex(), 1);
    EXPECT_EQ(controls->GetKeyboardControl(), Control(dialog, "btn1"));

    dialog->Release();
    EXPECT_EQ(controls->GetFocusIndex(), -1);
    WriteDialog("d.xml", "<Dialog>" + Button("btn0", 0, 0) + Button("btn1", 20, 0) + "</Dialog>");
    // Load runs again on the same dialog object, now from a file without DefaultControlName.
    // Entering Normal then focuses nothing, so the earlier focus did not survive Release.
    ASSERT_EQ(dialog->Load(Root()), 1);
    dialog->SetNormal();
    EXPECT_EQ(controls->GetFocusedControl(), nullptr);
    EXPECT_FALSE(Control(dialog, "btn1")->IsHover());
}

TEST_F(GDialogTest, MovingTheFocusOnLeavesAControlDisabledSinceAsItIs) {
    WriteDialog("m.xml", "<Dialog>" + Button("btn0", 0, 0) + Button("btn1", 20, 0) + Button("btn2", 40, 0) + "</Dialog>");
    GDialog* dialog = Push("m.xml");
    GControlCollection* controls = dialog->GetControlCollection();
    controls->SetFocus(0);
    Control(dialog, "btn0")->Disable();
    // Each MoveFocus(1, 0) here moves the index up by one. The move goes from 0 to 1 although btn0
    // was disabled in between, and btn0 stays disabled. The next move carries the hover from btn1
    // to btn2.
    controls->MoveFocus(1, 0);
    EXPECT_EQ(controls->GetFocusIndex(), 1);
    EXPECT_TRUE(Control(dialog, "btn0")->IsDisabled());
    controls->MoveFocus(1, 0);
    EXPECT_EQ(controls->GetFocusIndex(), 2);
    EXPECT_FALSE(Control(dialog, "btn1")->IsHover());
    EXPECT_TRUE(Control(dialog, "btn2")->IsHover());
}

TEST_F(GDialogTest, FindControlSearchesAContainerBeforeALaterControlOfTheSameName) {
    // The collection is built by hand, without a dialog file.
    GControlCollection controls;
    auto* container = new TestContainer("btnX");
    auto* plain = new TestControl("btnX");
    controls.AddControl(new TestControl("btnA"));
    controls.AddControl(container);
    controls.AddControl(plain);
    // FindControl looks inside the container at index 1 and returns its child before reaching the
    // plain btnX at index 2. FindTopLevelControl returns the plain control instead.
    EXPECT_EQ(controls.FindControl("btnX"), &container->child);
    EXPECT_EQ(controls.FindTopLevelControl("btnX"), plain);
    EXPECT_EQ(controls.FindControl("none"), nullptr);
}

TEST_F(GDialogTest, OverlappingControlsPressTheUpperReleaseBothAndFocusTheLower) {
    // btnLow is 20 by 20 at the origin and btnHigh is at (5,5), later in the file. A press at
    // (7,7) reaches only btnHigh. The release goes to btnHigh and then to btnLow, and the focus
    // ends on btnLow.
    WriteDialog("o.xml", "<Dialog>" + Button("btnLow", 0, 0, "", 20, 20) + Button("btnHigh", 5, 5) + "</Dialog>");
    GDialog* dialog = Push("o.xml");
    Journal().clear();
    dialog->OnLButtonDown(7, 7);
    EXPECT_TRUE(Control(dialog, "btnHigh")->IsStatePressed());
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "btnLow Down"), 0);
    Journal().clear();
    dialog->OnLButtonUp(7, 7);
    const auto& j = Journal();
    const auto highUp = std::find(j.begin(), j.end(), "btnHigh Up");
    const auto lowUp = std::find(j.begin(), j.end(), "btnLow Up");
    ASSERT_NE(highUp, j.end());
    ASSERT_NE(lowUp, j.end());
    EXPECT_LT(highUp, lowUp);
    EXPECT_EQ(dialog->GetControlCollection()->GetFocusedControl(), Control(dialog, "btnLow"));
}

TEST_F(GDialogTest, ThePointerFindsTheTopmostUsableControlThatTakesTheFocus) {
    WriteDialog("t.xml", "<Dialog>" + Button("btnLow", 0, 0, "", 20, 20) + Button("btnHigh", 5, 5) + "</Dialog>");
    GDialog* dialog = Push("t.xml");
    GControlCollection* collection = dialog->GetControlCollection();
    // At (7,7) both controls cover the point, and index 1, the later one, is chosen. At (2,2) only
    // btnLow covers it, and a point far outside gives -1. Once btnHigh is disabled, btnLow takes
    // (7,7); once btnLow is also hidden, nothing is left.
    EXPECT_EQ(collection->IndexToFocusAt(7, 7), 1);
    EXPECT_EQ(collection->IndexToFocusAt(2, 2), 0);
    EXPECT_EQ(collection->IndexToFocusAt(300, 300), -1);
    Control(dialog, "btnHigh")->Disable();
    EXPECT_EQ(collection->IndexToFocusAt(7, 7), 0);
    Control(dialog, "btnLow")->Hide();
    EXPECT_EQ(collection->IndexToFocusAt(7, 7), -1);
}

TEST_F(GDialogTest, TheFocusFollowsThePointerAndLeavesWithIt) {
    WriteDialog("m.xml", "<Dialog>" + Button("btnA", 0, 0) + "</Dialog>");
    GDialog* dialog = Push("m.xml");
    // Moving onto btnA focuses index 0, and moving off clears the focus to -1. The double click
    // then finds no focused control and returns 0.
    dialog->OnMouseMove(3, 3);
    EXPECT_EQ(dialog->GetControlCollection()->GetFocusIndex(), 0);
    dialog->OnMouseMove(300, 300);
    EXPECT_EQ(dialog->GetControlCollection()->GetFocusIndex(), -1);
    EXPECT_EQ(dialog->OnLButtonDblClk(3, 3), 0);  // no focused control with DblClick
}

TEST_F(GDialogTest, StandardAppearReachesNormalInsideSetAppearAndDisappearReachesCanDelete) {
    WriteDialog("s.xml", "<Dialog>" + Button("btnA", 0, 0) + "</Dialog>");
    // Built but never pushed, the dialog has no state yet. The standard Appear completes inside
    // SetAppear, and SetDisappear reaches CanDelete at once and hides btnA. Advancing from
    // CanDelete logs the uninitialized-state message and keeps the state.
    GDialog* dialog = Build("s.xml");
    EXPECT_EQ(dialog->Tick(), 0);  // no state yet: everything is ignored
    EXPECT_EQ(dialog->OnKeyDown(13), 0);
    dialog->SetAppear();
    EXPECT_TRUE(dialog->IsNormal());
    EXPECT_EQ(Journal().front(), "btnA StartAppear");
    dialog->SetDisappear();
    EXPECT_TRUE(dialog->IsCanDelete());
    EXPECT_TRUE(Control(dialog, "btnA")->IsHidden());
    dialog->AdvanceState();  // CanDelete has no successor
    EXPECT_TRUE(dialog->IsCanDelete());
    EXPECT_TRUE(LogHas("Setting uninitialized dialog state! (dialog s.xml)"));
    dialog->Detach();
    delete dialog;
}

TEST_F(GDialogTest, EnterAndEscapeListsRunOnKeyRelease) {
    // OkCommand belongs to Enter (0x0D), whose release queues cmCancelWait and returns 1. Escape
    // (0x1B) has no list and returns 0, but it is still passed to btnA, which took the keyboard on
    // the press.
    WriteDialog("k.xml", "<Dialog OkCommand=\"cmCancelWait\">" + Button("btnA", 0, 0, "Keyboard=\"1\"") + "</Dialog>");
    GDialog* dialog = Push("k.xml");
    dialog->OnLButtonDown(1, 1);  // takes the keyboard
    Journal().clear();
    EXPECT_EQ(dialog->OnKeyUp(0x1B), 0);  // no EscCommand
    EXPECT_EQ(dialog->OnKeyUp(0x0D), 1);
    EXPECT_EQ(Journal().front(), "btnA KeyUp 27");
    EXPECT_EQ(Invoker()->QueueCount(), 1);
}

TEST_F(GDialogTest, CopyAndPasteGoThroughTheSystemClipboard) {
    WriteDialog("c.xml", "<Dialog>" + Button("btnA", 0, 0) + "</Dialog>");
    GDialog* dialog = Push("c.xml");
    dialog->GetControlCollection()->SetFocus(0);
    TestControl* control = Control(dialog, "btnA");
    control->clip = "copied";
    // 0x8000 copies the focused control's text to the platform clipboard, and 0x8001 pastes the
    // clipboard text into that control. Both return 1.
    EXPECT_EQ(dialog->OnKeyDown(0x8000), 1);
    EXPECT_EQ(platform.clipboard, "copied");
    platform.clipboard = "pasted";
    EXPECT_EQ(dialog->OnKeyDown(0x8001), 1);
    EXPECT_EQ(control->pasted, "pasted");
}

TEST_F(GDialogTest, AClickOnAPlainControlTakesTheKeyboardFromATextControl) {
    WriteDialog("t.xml", "<Dialog>" + Button("btnText", 0, 0, "Keyboard=\"1\"") + Button("btnPlain", 20, 0) + "</Dialog>");
    GDialog* dialog = Push("t.xml");
    GControlCollection* controls = dialog->GetControlCollection();
    dialog->OnLButtonDown(2, 2);
    dialog->OnLButtonUp(2, 2);
    ASSERT_EQ(controls->GetKeyboardControl(), Control(dialog, "btnText"));
    Journal().clear();
    // A press on btnPlain, which has no Keyboard attribute, clears the keyboard control and sends
    // btnText exactly one Unfocus.
    dialog->OnLButtonDown(22, 2);
    EXPECT_EQ(controls->GetKeyboardControl(), nullptr);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "btnText Unfocus"), 1);
    Journal().clear();
    dialog->OnKeyDown('A');
    EXPECT_TRUE(Journal().empty());  // no keyboard control any more
}

// The focused control refuses the cut: the key goes on to the keyboard
// control as an ordinary key; a refused copy stops where it is.
TEST_F(GDialogTest, ARefusedCutReachesTheKeyboardControlAndARefusedCopyDoesNot) {
    WriteDialog("k.xml", "<Dialog>" + Button("btnA", 0, 0, "Keyboard=\"1\"") + "</Dialog>");
    GDialog* dialog = Push("k.xml");
    dialog->OnLButtonDown(1, 1);
    dialog->OnLButtonUp(1, 1);
    Journal().clear();
    // btnA refuses the cut (0x8002), so the key arrives as an ordinary KeyDown carrying the same
    // value, 32770 in decimal.
    EXPECT_EQ(dialog->OnKeyDown(0x8002), 1);
    EXPECT_EQ(Journal(), std::vector<std::string>{"btnA KeyDown 32770"});
    Journal().clear();
    EXPECT_EQ(dialog->OnKeyDown(0x8000), 0);  // nothing to copy
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(platform.clipboard.empty());
}

// A release on a radio button that does not select itself gives the group
// its old selection back.
TEST_F(GDialogTest, ARadioGroupLeftWithoutASelectionGetsItsOldOneBack) {
    WriteDialog("r.xml", "<Dialog>" + Button("rb0", 0, 0, "Group=\"1\"") + Button("rb1", 20, 0, "Group=\"1\"") +
                             Button("other", 40, 0, "Group=\"2\"") + "</Dialog>");
    GDialog* dialog = Push("r.xml");
    Control(dialog, "rb0")->SetSelected(1);
    Control(dialog, "other")->SetSelected(1);
    // The point (22,2) lies on rb1. After the release rb1 is not selected and rb0, the group's
    // earlier choice, is selected again.
    dialog->OnLButtonDown(22, 2);
    dialog->OnLButtonUp(22, 2);
    EXPECT_EQ(Control(dialog, "rb0")->IsSelected(), 1);
    EXPECT_EQ(Control(dialog, "rb1")->IsSelected(), 0);
    EXPECT_EQ(Control(dialog, "other")->IsSelected(), 1);  // another group is left alone
}

TEST_F(GDialogTest, RadioGroupSelectionIsCountedFromTheFirstMember) {
    GControlCollection controls;
    auto* first = new TestControl("rb0");
    auto* second = new TestControl("rb1");
    first->SetGroup(3);
    second->SetGroup(3);
    controls.AddControl(first);
    controls.AddControl(second);
    // Indexes given to and returned by the group calls count members of the group from 0.
    // DeselectInGroup returns the index it cleared, or -1 for group 0, which has no members.
    // GetSelectedInGroup gives -1 once nothing is selected.
    controls.SelectInGroup(3, 0);
    EXPECT_EQ(controls.GetSelectedInGroup(3), 0);
    EXPECT_EQ(controls.DeselectInGroup(3), 0);
    EXPECT_EQ(controls.GetSelectedInGroup(3), -1);
    EXPECT_EQ(controls.DeselectInGroup(0), -1);
    controls.SelectInGroup(3, 1);
    EXPECT_EQ(second->IsSelected(), 1);
}

}  // namespace
