/*
 * Tests the container control GBaseGroupControl. Standalone rows of test buttons check how Tab and
 * the arrows move the focus, how keys and pointer presses reach children, which children may take
 * the focus, and how hover, enable and visibility pass down. They also check editor picking and
 * the 25-level limit on nested lookups. Fixture-based tests then load containers from dialog XML
 * and from cfg text, and check the listener chain from container to dialog, ownership, saving and
 * the group animator. The last tests use the standard buttons and labels. Row's containers own
 * their children, and the unique_ptr deletes the whole tree.
 */
#include "gui/controls/GBaseGroupControl.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/GCfg.h"
#include "core/GKeyCodes.h"
#include "gui/GDialogState.h"
#include "gui/controls/GButton.h"
#include "gui/controls/GStandardControls.h"
#include "platform/GPlatform.h"
#include "tests/gui/GuiFixture.h"
#include "tests/gui/controls/ControlsFixture.h"

namespace {

using namespace guitest;

// A test button that leaves every key to its container, as a push button
// does with the arrows and Tab.
class KeyButton : public TestControl {
public:
    using TestControl::TestControl;
    // Answering 0 hands every key back to the container, so its own Tab, arrow and Space handling
    // runs; a plain TestControl answers 1 and keeps them.
    int OnKeyDown(int) override { return 0; }
};

// Records every report that reaches it, as "<name> command|event <source>".
class RecordingSink : public GControlEventSink {
public:
    int OnControlCommand(GBaseControl* control) override {
        TestControl::Journal().push_back("owner command " + std::string(control->GetName().CStr()));
        // Answers 1 so the report is treated as handled.
        return 1;
    }
    int OnControlEvent(GBaseControl* control) override {
        TestControl::Journal().push_back("owner event " + std::string(control->GetName().CStr()));
        return 1;
    }
};

// Writes "<name> command|event <control> in <group>|dialog" and answers with
// its verdict.
class RecordingListener : public GListener {
public:
    RecordingListener(std::string name, int verdict) : m_name(std::move(name)), m_verdict(verdict) {}
    int OnControlCommand(GDialog* dialog, GControlCollection* controls, GBaseControl* control,
                         GBaseGroupControl* group) override {
        return Note("command", dialog, controls, control, group);
    }
    int OnControlEvent(GDialog* dialog, GControlCollection* controls, GBaseControl* control,
                       GBaseGroupControl* group) override {
        return Note("event", dialog, controls, control, group);
    }

private:
    int Note(const char* what, GDialog* dialog, GControlCollection* controls, GBaseControl* control,
             GBaseGroupControl* group) {
        // Identifies the level from the arguments: a container passes only the group, the dialog
        // passes dialog and controls without a group, and any other mix is written as "nowhere".
        std::string where = "nowhere";
        if (group && !dialog && !controls) where = std::string(group->GetName().CStr());
        if (dialog && controls && !group) where = "dialog";
        TestControl::Journal().push_back(m_name + " " + what + " " + control->GetName().CStr() + " in " + where);
        return m_verdict;
    }
    std::string m_name;
    int m_verdict;
};

// A container of buttons 10 x 10 in a row, 20 apart, named b0, b1, ...; the
// looks give each child's state: n normal, d disabled, h hidden, s static
// (cannot take the focus).
template <class Child = KeyButton>
std::unique_ptr<GBaseGroupControl> Row(const std::string& looks, int cycled = 0) {
    auto container = std::make_unique<GBaseGroupControl>();
    container->SetName("ctRow");
    container->SetCycled(cycled);
    for (size_t i = 0; i < looks.size(); ++i) {
        // Child i sits at x = 20 * i, so b2 spans 40..49 and the gaps are 10 wide.
        auto* child = new Child(("b" + std::to_string(i)).c_str());
        child->MakeUsable(int(20 * i), 0, 10, 10);
        // The look changes come after MakeUsable, which would otherwise reset them.
        if (looks[i] == 'd') child->Disable();
        if (looks[i] == 'h') child->Hide();
        if (looks[i] == 's') child->SetFocusable(0);
        // The owner link lets a child's release report to the container.
        child->SetOwner(container.get());
        container->AddChild(child);
    }
    return container;
}

std::string Pos(const GCAnimator* animator) {
    const GPoint p = animator->GetPos();
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

// One character a child: x hovered, _ not.
std::string Hovered(const GBaseGroupControl& container) {
    std::string looks;
    for (int i = 0; i < container.GetChildCount(); ++i) looks += container.GetChild(i)->IsHover() ? 'x' : '_';
    return looks;
}

struct FocusMove {
    const char* name;
    const char* looks;
    int cycled;
    int start;  // focused index before the keys, -1 none
    std::vector<int> keys;
    std::vector<int> results;  // OnKeyDown's answer to each key
    std::vector<int> focus;    // focused index after each key
    const char* hovered;       // after the last key
};

TEST(GBaseGroupControlTest, TabAndArrowsMoveTheFocusByTheTable) {
    // Traced example, first row: "ndn" with the focus on 0. Tab skips disabled b1 to b2 and
    // answers 1. A second Tab at the end of a container that does not wrap answers 0 and leaves
    // the focus on 2.
    const FocusMove cases[] = {
        {"tab skips a disabled middle child, then stops at the end", "ndn", 0, 0,
         {vk::kTab, vk::kTab}, {1, 0}, {2, 2}, "__x"},
        {"cycled, tab wraps to the first", "ndn", 1, 0, {vk::kTab, vk::kTab}, {1, 1}, {2, 0}, "x__"},
        {"arrows: left and up go back, right and down forward", "nnn", 0, 1,
         {vk::kLeft, vk::kUp, vk::kRight, vk::kDown, vk::kDown}, {1, 0, 1, 1, 0}, {0, 0, 1, 2, 2}, "__x"},
        {"cycled, up from the first wraps to the last", "nnn", 1, 0, {vk::kUp}, {1}, {2}, "__x"},
        {"hidden and static children are skipped", "nhsn", 0, 0, {vk::kTab, vk::kLeft}, {1, 1}, {3, 0}, "x___"},
        {"shift is just a key; tab after it still moves forward", "nnn", 0, 0,
         {vk::kShift, vk::kTab}, {1, 1}, {0, 1}, "_x_"},
        {"without a focus the walk starts at the first child", "nnn", 0, -1, {vk::kTab}, {1}, {1}, "_x_"},
        {"cycled with no other candidate: handled, nothing changes", "ndh", 1, 0,
         {vk::kTab, vk::kLeft}, {1, 1}, {0, 0}, "x__"},
        {"not cycled with no candidate before the end: not handled", "nds", 0, 0, {vk::kTab}, {0}, {0}, "x__"},
        {"an only child that is hidden still takes the focus", "h", 0, -1, {vk::kTab}, {1}, {-1}, "x"},
        {"an empty container leaves the key to the dialog", "", 0, -1, {vk::kTab}, {0}, {-1}, ""},
        {"escape is left to the dialog, other keys are swallowed", "nn", 0, 0, {vk::kEscape, 'Q'}, {0, 1}, {0, 0},
         "x_"},
    };
    for (const FocusMove& c : cases) {
        SCOPED_TRACE(c.name);
        auto container = Row(c.looks, c.cycled);
        // A start of -1 means SetFocusIndex is not called at all.
        if (c.start >= 0) container->SetFocusIndex(c.start);
        ASSERT_EQ(container->GetFocusIndex(), c.start);
        for (size_t k = 0; k < c.keys.size(); ++k) {
            EXPECT_EQ(container->OnKeyDown(c.keys[k]), c.results[k]) << "key " << k;
            EXPECT_EQ(container->GetFocusIndex(), c.focus[k]) << "key " << k;
        }
        EXPECT_EQ(Hovered(*container), c.hovered);
    }
}

TEST(GBaseGroupControlTest, TheFocusedChildGetsKeysFirstAndSpacePressesIt) {
    // These children answer 1 to every key, so Tab stays with b0 (the journal shows it as key 9)
    // and the focus does not move.
    auto keen = Row<TestControl>("nn");  // these children use every key
    keen->SetFocusIndex(0);
    TestControl::Journal().clear();
    EXPECT_EQ(keen->OnKeyDown(vk::kTab), 1);
    EXPECT_EQ(keen->GetFocusIndex(), 0);
    EXPECT_EQ(TestControl::Journal(), std::vector<std::string>{"b0 KeyDown 9"});

    auto row = Row("nn");
    row->SetFocusIndex(1);
    TestControl::Journal().clear();
    // KeyButton gives Space back, so the container presses the focused child. On the key up, b1
    // receives KeyUp (32) and is focused again.
    EXPECT_EQ(row->OnKeyDown(vk::kSpace), 1);
    EXPECT_TRUE(row->GetChild(1)->IsStatePressed());
    EXPECT_EQ(row->OnKeyUp(vk::kSpace), 1);
    EXPECT_EQ(TestControl::Journal(), (std::vector<std::string>{"b1 Press", "b1 KeyUp 32", "b1 Focus"}));
}

TEST(GBaseGroupControlTest, AFocusedChildDisabledOrHiddenSinceStaysSoThroughKeys) {
    const struct {
        const char* name;
        // The change and its check are pointers to members, so the same steps run for the disabled
        // case and the hidden case.
        void (GBaseControl::*change)();
        int (GBaseControl::*still)() const;
    } changes[] = {{"disabled", &GBaseControl::Disable, &GBaseControl::IsDisabled},
                   {"hidden", &GBaseControl::Hide, &GBaseControl::IsHidden}};
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        auto row = Row("nn");
        row->SetFocusIndex(0);
        GBaseControl* first = row->GetChild(0);
        (first->*c.change)();
        TestControl::Journal().clear();
        EXPECT_EQ(row->OnKeyDown(vk::kSpace), 1);
        EXPECT_EQ(row->OnKeyUp(vk::kSpace), 1);
        // Tab moves past b0 to b1, and b0 receives neither Press nor KeyUp, as the journal shows.
        EXPECT_EQ(row->OnKeyDown(vk::kTab), 1);
        EXPECT_EQ(row->GetFocusIndex(), 1);
        EXPECT_TRUE((first->*c.still)());
        EXPECT_FALSE(first->IsStatePressed());
        EXPECT_EQ(TestControl::Journal(), std::vector<std::string>{"b1 Focus"});  // nothing reached b0
    }
}

TEST(GBaseGroupControlTest, AReleaseOverTheFocusedChildReachesItTwiceAndClicksOnce) {
    RecordingSink owner;
    auto row = Row("nn");
    row->SetOwner(&owner);
    // x 25 falls inside b1 (20..29), so the press focuses index 1.
    EXPECT_EQ(row->OnLButtonDown(25, 5), 1);
    EXPECT_EQ(row->GetFocusIndex(), 1);
    TestControl::Journal().clear();
    // The container answers 0, yet b1 gets Up twice. Only the first release clicks, because
    // TestControl returns to normal before reporting.
    EXPECT_EQ(row->OnLButtonUp(25, 5), 0);
    const auto& journal = TestControl::Journal();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b1 Up"), 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "owner command b1"), 1);
    EXPECT_EQ(Hovered(*row), "_x");
    EXPECT_FALSE(row->IsStatePressed());
}

TEST(GBaseGroupControlTest, ThePointerGoesToTheTopmostUsableChildAndTheRightButtonToTheFirst) {
    auto container = std::make_unique<GBaseGroupControl>();
    auto* low = new KeyButton("low");
    auto* high = new KeyButton("high");
    // high is added last and covers low at 7,7, so it is the topmost child there.
    low->MakeUsable(0, 0, 20, 20);
    high->MakeUsable(5, 5, 10, 10);
    container->AddChild(low);
    container->AddChild(high);

    TestControl::Journal().clear();
    // The right button is answered but leaves no journal line on either child.
    EXPECT_EQ(container->OnRButtonDown(7, 7), 1);
    EXPECT_EQ(container->OnLButtonDown(7, 7), 1);
    EXPECT_EQ(TestControl::Journal(), (std::vector<std::string>{"high Down", "high Focus", "high Press"}));
    EXPECT_EQ(container->GetFocusIndex(), 1);
    container->OnLButtonUp(7, 7);

    high->Disable();
    // With high disabled, low is the only usable child under the point.
    EXPECT_EQ(container->OnLButtonDown(7, 7), 1);
    EXPECT_EQ(container->GetFocusIndex(), 0);
    EXPECT_TRUE(low->IsStatePressed());
    // 50,50 lies outside both children, so the press is not handled.
    EXPECT_EQ(container->OnLButtonDown(50, 50), 0);

    // The mouse moves the focus to the child under it; off every child the
    // focus stays.
    high->Unfocus();
    container->OnMouseMove(12, 12);
    EXPECT_EQ(container->GetFocusIndex(), 1);
    container->OnMouseMove(100, 100);
    EXPECT_EQ(container->GetFocusIndex(), 1);

    // A hit test takes the first child under the point, without Focus.
    TestControl::Journal().clear();
    // The hit test takes low, the first child in the list under 12,12, and calls no Focus on it.
    EXPECT_EQ(container->HitTest(12, 12), 1);
    EXPECT_EQ(container->GetFocusIndex(), 0);
    EXPECT_TRUE(TestControl::Journal().empty());
    EXPECT_EQ(container->HitTest(100, 100), 0);
}

TEST(GBaseGroupControlTest, SetFocusIndexRefusesChildrenThatCannotTakeTheFocus) {
    // In "nhds" only index 0 may take the focus; -1 and 4 are outside the four children.
    auto row = Row("nhds");
    for (int index : {-1, 1, 2, 3, 4}) {
        row->SetFocusIndex(index);
        EXPECT_EQ(row->GetFocusIndex(), -1) << index;
    }
    row->SetFocusIndex(0);
    EXPECT_EQ(row->GetFocused(), row->GetChild(0));
    // A static child and a control outside the container are both refused, and the focus stays on
    // 0.
    row->SetFocus(row->GetChild(3));  // static
    EXPECT_EQ(row->GetFocusIndex(), 0);
    TestControl stranger("stranger");
    row->SetFocus(&stranger);
    EXPECT_EQ(row->GetFocusIndex(), 0);
}

TEST(GBaseGroupControlTest, HoverEnableAndVisibilityPassToTheChildren) {
    auto row = Row("nn");
    row->SetHover(1);  // no focused child: the hover is dropped
    EXPECT_EQ(row->IsHover(), 0);
    row->SetFocusIndex(1);
    row->SetHover(0);
    EXPECT_EQ(Hovered(*row), "__");
    // Focus gives the hover to the focused child, b1.
    row->Focus();
    EXPECT_EQ(Hovered(*row), "_x");

    // Unfocus of a hovered container only drops the hover; the next one
    // re-enables a disabled container.
    row->Disable();
    EXPECT_EQ(row->IsDisabled(), 1);
    row->Unfocus();
    EXPECT_EQ(row->IsDisabled(), 1);
    row->Unfocus();
    EXPECT_EQ(row->IsDisabled(), 0);
    EXPECT_EQ(row->IsHover(), 0);

    row->SetVisible(0);
    EXPECT_EQ(row->IsHidden(), 1);
    row->SetVisible(1);
    EXPECT_EQ(row->IsHidden(), 0);
    EXPECT_EQ(row->IsStateNormal(), 1);
}

TEST(GBaseGroupControlTest, TheEditorPicksTheLastVisibleControlLookingIntoContainersFirst) {
    auto outer = Row("nn");  // b0 at x 0, b1 at x 20
    auto inner = Row("nn");  // over the outer ones
    auto* innerFirst = static_cast<TestControl*>(inner->GetChild(0));
    // The inner row is added last, and its b0 lies at the same place as the outer b0.
    outer->AddChild(inner.release());
    EXPECT_EQ(outer->PickControlAt(5, 5), innerFirst);
    innerFirst->Hide();
    // With the inner child hidden, the pick falls back to the outer b0 below it.
    EXPECT_EQ(outer->PickControlAt(5, 5), outer->GetChild(0));
    innerFirst->Ready();
    innerFirst->SetFocusable(0);  // shown again as a static control: it is picked too
    EXPECT_EQ(outer->PickControlAt(5, 5), innerFirst);
    EXPECT_EQ(outer->PickControlAt(100, 5), nullptr);
}

TEST(GBaseGroupControlTest, AContainerOfStaticChildrenNeverTakesTheFocus) {
    auto row = Row("ss");
    EXPECT_EQ(row->CanFocus(), 0);
    EXPECT_EQ(row->HitTest(5, 5), 0);
    EXPECT_EQ(row->OnLButtonDown(5, 5), 0);
    EXPECT_EQ(row->GetFocusIndex(), -1);
    EXPECT_EQ(Row("sn")->CanFocus(), 1);
}

// Containers nested depth levels deep; the innermost holds one button at
// (0, 0), 10 x 10, which has the focus at every level.
std::unique_ptr<GBaseGroupControl> Nest(int depth, GBaseControl** leaf) {
    // The innermost row counts as level 1, and each further level wraps the previous one and
    // focuses its only child.
    std::unique_ptr<GBaseGroupControl> inner = Row("n");
    *leaf = inner->GetChild(0);
    inner->SetFocusIndex(0);
    for (int level = 1; level < depth; ++level) {
        auto outer = std::make_unique<GBaseGroupControl>();
        outer->AddChild(inner.release());
        outer->SetFocusIndex(0);
        inner = std::move(outer);
    }
    return inner;
}

TEST(GBaseGroupControlTest, LookupsFollowNestedContainersUpToTwentyFiveLevels) {
    const struct {
        int depth;
        bool found;
    } cases[] = {{1, true}, {25, true}, {26, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        GBaseControl* leaf = nullptr;
        auto outer = Nest(c.depth, &leaf);
        EXPECT_EQ(outer->GetFocusIndex(), 0);
        EXPECT_EQ(outer->FindControlAt(5, 5), c.found ? leaf : nullptr);
        EXPECT_EQ(outer->GetFocusedLeaf(), c.found ? leaf : nullptr);
        EXPECT_EQ(outer->FindControlAt(50, 5), nullptr);
    }
}

class GroupControlDialogTest : public GuiFixture {
protected:
    // Pass listeners answer 0 and Stop answers 1, so a chain stops at the first Stop.
    GListenerFactory* MakeListenerFactory() override { return new VerdictListeners<RecordingListener>; }
    void SetUp() override {
        GuiFixture::SetUp();
        // Registers the CONTAINER type that the dialog files below use.
        RegisterGroupControl();
    }
    static GBaseGroupControl* Group(GDialog* dialog, const char* name) {
        // Answers null for a control that is not a container.
        return dynamic_cast<GBaseGroupControl*>(dialog->GetControlCollection()->FindControl(name));
    }
    static std::vector<std::string> Reports() {
        std::vector<std::string> reports;
        // Keeps only listener and owner reports and drops control calls such as "btnGo Down".
        for (const std::string& line : Journal())
            if (line.find(" command ") != std::string::npos || line.find(" event ") != std::string::npos)
                reports.push_back(line);
        return reports;
    }
};

TEST_F(GroupControlDialogTest, AClickOnAChildReachesTheContainerListenersThenTheDialog) {
    // The second Pass is never asked because Stop answers 1 first. The dialog's own listener still
    // hears the click.
    WriteDialog("panel.xml",
                "<Dialog Name=\"P\"><Listeners><Listener Class=\"Dialog\"/></Listeners>"
                "<Control Type=\"CONTAINER\" Name=\"ctPanel\"><Animator/>"
                "<Listeners><Listener Class=\"Pass\"/><Listener Class=\"Stop\"/><Listener Class=\"Pass\"/></Listeners>" +
                    Button("btnGo", 100, 100, "OnClick=\"cmCancelWait\"") + "</Control></Dialog>");
    GDialog* dialog = Push("panel.xml");
    GBaseGroupControl* panel = Group(dialog, "ctPanel");
    ASSERT_NE(panel, nullptr);
    // The queue count is taken before the click so that exactly one posted list can be checked.
    const int queued = Invoker()->QueueCount();
    Journal().clear();

    EXPECT_EQ(dialog->OnLButtonDown(105, 105), 1);
    dialog->OnLButtonUp(105, 105);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Pass command btnGo in ctPanel", "Stop command btnGo in ctPanel",
                                                   "Dialog command btnGo in dialog"}));
    EXPECT_EQ(Invoker()->QueueCount(), queued + 1);  // the button's OnClick list, once

    // A value change inside the container reaches the dialog as a change of
    // the container.
    Journal().clear();
    // Inside the container the report names btnGo; the dialog hears it as an event of ctPanel.
    EXPECT_EQ(panel->OnControlEvent(Control(dialog, "btnGo")), 1);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Pass event btnGo in ctPanel", "Stop event btnGo in ctPanel",
                                                   "Dialog event ctPanel in dialog"}));
}

TEST_F(GroupControlDialogTest, AContainerElementBuildsItsChildrenListenersAndAnimator) {
    // Only the Pass listener is built here. The Unknown class, the Other element and a Listener
    // without Class are all skipped, as is the NOSUCH control, which leaves two children.
    WriteDialog("tree.xml",
                "<Dialog Name=\"T\">"
                "<Control Type=\"CONTAINER\" Name=\"ctTop\" Cycled=\"1\">"
                "<Animator Class=\"GBaseGroupControlAnimator\"/>"
                "<Listeners><Listener Class=\"Unknown\"/><Other/><Listener/><Listener Class=\"Pass\"/></Listeners>" +
                    Button("btnA", 10, 20) +
                    "<Other/><Control Type=\"NOSUCH\" Name=\"bad\"/>"
                    "<Control Type=\"CONTAINER\" Name=\"ctInner\"><Animator/>" +
                    Button("btnB", -5, 40) + "</Control></Control></Dialog>");
    GDialog* dialog = Push("tree.xml");
    GBaseGroupControl* top = Group(dialog, "ctTop");
    GBaseGroupControl* inner = Group(dialog, "ctInner");
    ASSERT_NE(top, nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(top->IsCycled(), 1);
    EXPECT_EQ(top->GetTypeName(), "CONTAINER");
    EXPECT_EQ(top->GetOwner(), static_cast<GControlEventSink*>(dialog));
    ASSERT_EQ(top->GetChildCount(), 2);
    EXPECT_EQ(top->GetChild(0), Control(dialog, "btnA"));
    EXPECT_EQ(top->GetChild(1), inner);
    EXPECT_EQ(inner->GetOwner(), static_cast<GControlEventSink*>(top));
    EXPECT_EQ(Control(dialog, "btnB")->GetOwner(), static_cast<GControlEventSink*>(inner));
    EXPECT_EQ(top->Listeners().Count(), 1);
    EXPECT_EQ(inner->Listeners().Count(), 0);

    // The animators: the default class for an empty Animator element, the
    // children's sprites on the dialog's screen, the position at the
    // smallest child position counted from 0.
    auto* animator = dynamic_cast<GBaseGroupControlAnimator*>(top->GetAnimator());
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetControl(), top);
    EXPECT_STREQ(inner->GetAnimator()->GetClassId().CStr(), "GBaseGroupControlAnimator");
    auto* a = static_cast<TestAnimator*>(Control(dialog, "btnA")->GetAnimator());
    auto* b = static_cast<TestAnimator*>(Control(dialog, "btnB")->GetAnimator());
    EXPECT_EQ(a->onScreen, 1);
    EXPECT_EQ(b->onScreen, 1);
    // btnB sits at -5,40 in ctInner. The smallest positions, taken together with 0, give -5 and 0,
    // and the top container inherits the same -5 through ctInner.
    EXPECT_EQ(Pos(inner->GetAnimator()), "-5,0");
    EXPECT_EQ(Pos(animator), "-5,0");

    // The dialog reaches the children through the container.
    dialog->OnMouseMove(0, 45);
    EXPECT_EQ(top->GetFocusedLeaf(), Control(dialog, "btnB"));

    GXmlDocument out;
    ASSERT_TRUE(out.LoadFromText(GString("<Control/>")));
    GXmlNode* element = out.GetFirstChild("Control");
    EXPECT_EQ(top->SaveToXml(element), 1);
    EXPECT_EQ(element->GetAttrString("Type", ""), "CONTAINER");
    EXPECT_EQ(element->GetAttrInt("IsContainer", 0), 1);
    EXPECT_EQ(element->GetAttrString("Name", ""), "ctTop");
    EXPECT_EQ(element->GetAttrInt("Cycled", 0), 1);
}

TEST_F(GroupControlDialogTest, TheAnimatorMovesAndAsksItsChildrenAsOneBlock) {
    WriteDialog("block.xml", "<Dialog><Control Type=\"CONTAINER\" Name=\"ctBlock\"><Animator/>" +
                                 Button("btnA", 10, 20) + Button("btnB", 30, 20) + "</Control></Dialog>");
    GDialog* dialog = Push("block.xml");
    GBaseGroupControl* block = Group(dialog, "ctBlock");
    ASSERT_NE(block, nullptr);
    GCAnimator* animator = block->GetAnimator();
    ASSERT_NE(animator, nullptr);
    // The children sit at 10,20 and 30,20, but the minimum is taken together with 0, so the
    // position is 0,0.
    EXPECT_EQ(Pos(animator), "0,0");
    animator->SetPos(100, 50);
    auto* a = static_cast<TestAnimator*>(Control(dialog, "btnA")->GetAnimator());
    auto* b = static_cast<TestAnimator*>(Control(dialog, "btnB")->GetAnimator());
    // Moving the block to 100,50 shifts each child by the same offset: 10,20 becomes 110,70.
    EXPECT_EQ(Pos(a), "110,70");
    EXPECT_EQ(Pos(b), "130,70");
    EXPECT_EQ(animator->HitTest(135, 75), 1);
    // 125 falls in the gap between btnA (110..119) and btnB (130..139). The region test answers 0
    // even over a child.
    EXPECT_EQ(animator->HitTest(125, 75), 0);
    EXPECT_EQ(animator->HitTestRegion(135, 75), 0);

    EXPECT_EQ(animator->IsAnimFinished(), 1);
    b->finished = 0;
    // The block is finished only when every child is; one unfinished child is enough to make it
    // unfinished.
    EXPECT_EQ(animator->IsAnimFinished(), 0);
    EXPECT_EQ(animator->IsLocked(), 0);
    a->SetLock(1);
    // One locked child makes the whole block report as locked.
    EXPECT_EQ(animator->IsLocked(), 1);

    dialog->DetachControls(dialog);
    // Detaching takes both children's sprites off the screen.
    EXPECT_EQ(a->onScreen, 0);
    EXPECT_EQ(b->onScreen, 0);
}

TEST_F(GroupControlDialogTest, TheDialogPassesOverAContainerOfStaticChildren) {
    WriteDialog("empty.xml", "<Dialog Name=\"E\"/>");
    GDialog* dialog = Push("empty.xml");
    // The collection takes the container added directly, without a dialog file.
    dialog->GetControlCollection()->AddControl(Row("ss").release());
    Journal().clear();
    // Both children are static, so the press is passed over and no child is even asked.
    EXPECT_EQ(dialog->OnLButtonDown(5, 5), 0);
    EXPECT_EQ(dialog->GetControlCollection()->GetFocusIndex(), -1);
    EXPECT_TRUE(Journal().empty());
}

GBaseControl* MakeCfgButton(const GCfgNode* node, GInterface*) {
    auto* button = new TestControl;
    // ReadControlCfg fills the button from the node, the cfg counterpart of MakeTestButton.
    ReadControlCfg(button, node);
    button->Ready();
    return button;
}

TEST_F(GroupControlDialogTest, TheCfgFormReadsTheSameKeys) {
    GClassRegistry& registry = GClassRegistry::Instance();
    registry.RegisterControlCfg("TESTBUTTON", MakeCfgButton);
    registry.RegisterControlCfg("CONTAINER", CreateGroupControlFromCfg);
    registry.RegisterAnimatorCfg("GBaseGroupControlAnimator", CreateGroupControlAnimatorFromCfg);
    // control2 is missing, so the child list ends before control3. listener3 is missing, so
    // listener4 is never read, and Unknown makes no listener, which leaves Pass and Stop. btnB is
    // found through ctIn.
    std::string text =
        "Type = CONTAINER  Name = ctCfg  Cycled = 1\n"
        "animator { class = GBaseGroupControlAnimator }\n"
        "control0 { Type = TESTBUTTON  Name = btnA }\n"
        "control1 { Type = CONTAINER  Name = ctIn  control0 { Type = TESTBUTTON  Name = btnB } }\n"
        "control3 { Type = TESTBUTTON  Name = btnAfterAGap }\n"
        "Listeners { listener0 = Pass  listener1 = Unknown  listener2 = Stop  listener4 = Pass }\n";
    GCfgNode node;
    ASSERT_EQ(node.ParseBuffer(&text[0], uint32_t(text.size())), 1);
    RecordingSink owner;
    std::unique_ptr<GBaseControl> made(registry.CreateControlFromCfg(&node, &owner));
    auto* group = dynamic_cast<GBaseGroupControl*>(made.get());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetName(), "ctCfg");
    EXPECT_EQ(group->IsCycled(), 1);
    EXPECT_EQ(group->GetChildCount(), 2);
    EXPECT_NE(group->FindChild("btnB"), nullptr);
    EXPECT_EQ(group->FindChild("btnAfterAGap"), nullptr);
    EXPECT_EQ(group->Listeners().Count(), 2);  // Unknown is skipped, listener3 ends the list
    auto* animator = dynamic_cast<GBaseGroupControlAnimator*>(group->GetAnimator());
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetControl(), group);
}

// Containers of the standard controls.
class GroupOfStandardControlsTest : public ctltest::ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        // Three consecutive pictures named "btn", "hover" and "pressed", plus "lbl", in dynamic
        // slots.
        AddButtonPictures("btn", 10, 10);
        AddPicture("lbl", 10, 10);
    }
};

TEST_F(GroupOfStandardControlsTest, KeysAndClicksDriveRealButtonsThroughTheContainer) {
    using ctltest::StdButton;
    WriteDialog("keys.xml", "<Dialog><Control Type=\"CONTAINER\" Name=\"ctRow\"><Animator/>" +
                                StdButton("b0", "btn", 0, 0, "OnClick=\"cmCancelWait\"") + StdButton("b1", "btn", 20, 0) +
                                StdButton("b2", "btn", 40, 0, "OnClick=\"cmCancelWait\"") + "</Control></Dialog>");
    GDialog* dialog = Push("keys.xml");
    auto* row = dynamic_cast<GBaseGroupControl*>(Control(dialog, "ctRow"));
    ASSERT_NE(row, nullptr);
    GBaseControl* b[] = {row->GetChild(0), row->GetChild(1), row->GetChild(2)};
    b[1]->Disable();
    row->SetFocusIndex(0);
    // Focusing a real button sets its animator to the hover look.
    EXPECT_EQ(b[0]->GetAnimator()->GetAnimState(), kLookHover);

    // Tab walks over the disabled button, the looks follow, and the end of
    // a container that does not wrap leaves the key unhandled.
    EXPECT_EQ(row->OnKeyDown(vk::kTab), 1);
    EXPECT_EQ(row->GetFocusIndex(), 2);
    EXPECT_EQ(b[0]->GetAnimator()->GetAnimState(), kLookLeave);
    EXPECT_EQ(b[2]->GetAnimator()->GetAnimState(), kLookHover);
    // The row does not wrap yet, so Tab at its end is left unhandled.
    EXPECT_EQ(row->OnKeyDown(vk::kTab), 0);
    row->SetCycled(1);
    EXPECT_EQ(row->OnKeyDown(vk::kTab), 1);
    EXPECT_EQ(row->GetFocusIndex(), 0);

    // Space presses the focused button, whose own key handling takes it;
    // the release clicks once and the dialog posts its list.
    const int queued = Invoker()->QueueCount();
    EXPECT_EQ(row->OnKeyDown(vk::kSpace), 1);
    EXPECT_TRUE(b[0]->IsStatePressed());
    // The release clicks b0 once, and its OnClick list is posted once.
    EXPECT_EQ(row->OnKeyUp(vk::kSpace), 1);
    EXPECT_EQ(Count("click b0"), 1);
    EXPECT_EQ(Invoker()->QueueCount(), queued + 1);
    EXPECT_TRUE(b[0]->IsHover());

    // A mouse click: the container and the dialog each hand the release on,
    // and the button clicks once.
    EXPECT_EQ(dialog->OnLButtonDown(45, 5), 1);
    dialog->OnLButtonUp(45, 5);
    EXPECT_EQ(Count("click b2"), 1);
    EXPECT_EQ(Invoker()->QueueCount(), queued + 2);
}

TEST_F(GroupOfStandardControlsTest, AContainerOfLabelsIsNeverHitOrFocused) {
    using ctltest::StdLabel;
    WriteDialog("labels.xml", "<Dialog><Control Type=\"CONTAINER\" Name=\"ctLabels\"><Animator/>" +
                                  StdLabel("l0", "lbl", 0, 0) + StdLabel("l1", "lbl", 20, 0) + "</Control></Dialog>");
    GDialog* dialog = Push("labels.xml");
    auto* labels = dynamic_cast<GBaseGroupControl*>(Control(dialog, "ctLabels"));
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(labels->CanFocus(), 0);
    // Labels cannot take the focus, so the press is not handled and the mouse move focuses
    // nothing.
    EXPECT_EQ(dialog->OnLButtonDown(5, 5), 0);
    dialog->OnMouseMove(25, 5);
    EXPECT_EQ(dialog->GetControlCollection()->GetFocusIndex(), -1);
    EXPECT_EQ(labels->GetFocusIndex(), -1);
}

}  // namespace
