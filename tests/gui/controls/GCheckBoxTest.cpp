/*
 * Tests check boxes, radio groups and tab controls that are built from dialog XML and driven
 * through the dialog or directly. A click on a box toggles it and queues its OnClick. State
 * changes send look codes to the animator. A radio group keeps one button checked and tracks its
 * index. A tab control shows the child that its selector or TabIndex names. The fixture adds a run
 * of six pictures starting with "chk", so a sprite's bitmap index minus first gives the look
 * index.
 */
#include "gui/controls/GCheckBox.h"

#include "core/GKeyCodes.h"
#include "graphics/GSprite.h"
#include "gui/controls/GTabControl.h"
#include "tests/gui/controls/ControlsFixture.h"

namespace {

using namespace ctltest;

// Key code sent to OnKeyDown and OnKeyUp for the space bar: the ASCII value of a space.
constexpr int kSpace = 0x20;

class CheckBoxTest : public ControlsFixture {
protected:
    // Bitmap index of the "chk" picture, or -1 until SetUp runs.
    int first = -1;

    void SetUp() override {
        ControlsFixture::SetUp();
        first = AddPicture("chk", 20, 20);
        // Five more pictures follow "chk", and StateCodesAndKeys takes them as first to first + 5,
        // one per look index.
        for (int i = 1; i < 6; ++i) AddPicture("more", 20, 20);
    }
    // Control XML with the check box animator and the "chk" picture at x, y; extra attributes such
    // as OnClick are inserted as given.
    static std::string Box(const char* type, const char* name, int x, int y, const std::string& extra = "") {
        return Picture(type, name, "GStCheckBoxAnimator", "chk", x, y, extra);
    }
    // The move comes before the press so the control under the point is hovered; after a click the
    // box therefore shows a hover look.
    static void ClickAt(GDialog* dialog, int x, int y) {
        dialog->OnMouseMove(x, y);
        dialog->OnLButtonDown(x, y);
        dialog->OnLButtonUp(x, y);
    }
    static GStCheckBoxAnimator* Look(GBaseControl* box) { return static_cast<GStCheckBoxAnimator*>(box->GetAnimator()); }
    // Offset of the shown picture from first, comparable with the animator's look constants such
    // as kCheckedHover.
    int Shown(GBaseControl* box) const { return Look(box)->GetSprite().BitmapIndex() - first; }
};

TEST_F(CheckBoxTest, ACheckBoxTogglesAndReportsEveryClick) {
    WriteDialog("c.xml", "<Dialog>" + Box("CHECKBOX", "chkSound", 10, 10, "OnClick=\"cmCancelWait\"") + "</Dialog>");
    GDialog* dialog = Push("c.xml");
    auto* box = static_cast<GCheckBox*>(Control(dialog, "chkSound"));
    EXPECT_EQ(box->GetState(), GCheckBox::kUnchecked);
    EXPECT_TRUE(Look(box)->GetSprite().visible);
    // Counted before the clicks so that only the box's OnClick entries are measured: each click
    // adds one, giving queued + 2 after two.
    const int queued = Invoker()->QueueCount();

    ClickAt(dialog, 15, 15);
    EXPECT_TRUE(box->IsSelected());
    EXPECT_EQ(Shown(box), GStCheckBoxAnimator::kCheckedHover);
    ClickAt(dialog, 15, 15);
    EXPECT_FALSE(box->IsSelected());
    EXPECT_EQ(Shown(box), GStCheckBoxAnimator::kUncheckedHover);
    EXPECT_EQ(Count("click chkSound"), 2);
    EXPECT_EQ(Invoker()->QueueCount(), queued + 2);

    // A release outside is no click: the box stays pressed until a release
    // inside (or until it loses the focus).
    EXPECT_EQ(box->OnLButtonDown(15, 15), 1);
    // While pressed the box still takes the move (returns 1), even though the pointer is outside.
    EXPECT_EQ(box->OnMouseMove(100, 100), 1);
    // The release outside returns 0 and neither toggles nor reports.
    EXPECT_EQ(box->OnLButtonUp(100, 100), 0);
    EXPECT_EQ(box->GetState(), GCheckBox::kUncheckedPressed);
    EXPECT_EQ(Shown(box), GStCheckBoxAnimator::kUncheckedPressed);
    EXPECT_EQ(Count("click chkSound"), 2);
    // The release back inside completes the pending click: checked, and the third report.
    EXPECT_EQ(box->OnLButtonUp(15, 15), 1);
    EXPECT_TRUE(box->IsSelected());
    EXPECT_EQ(Count("click chkSound"), 3);
}

TEST_F(CheckBoxTest, StateCodesAndKeys) {
    GCheckBox box;
    auto* animator = new GStCheckBoxAnimator;
    int16_t pictures[6];
    // Six consecutive pictures from first, matching the run that SetUp added.
    for (int i = 0; i < 6; ++i) pictures[i] = int16_t(first + i);
    animator->SetBitmaps(Store(), pictures);
    box.SetAnimator(animator);
    // State changes and the look codes they send (unchecked = checked + 10).
    const struct {
        const char* name;
        void (*step)(GCheckBox&);
        int16_t state;
        int16_t code;
    } steps[] = {
        {"unfocus", [](GCheckBox& b) { b.Unfocus(); }, 1, 11},
        {"select", [](GCheckBox& b) { b.SetSelected(1); }, 3, 4},
        {"hover", [](GCheckBox& b) { b.SetHover(1); }, 3, 6},
        {"press", [](GCheckBox& b) { b.Press(); }, 4, 3},
        {"disable", [](GCheckBox& b) { b.SetEnabled(0); }, 4, 9},
        {"enable", [](GCheckBox& b) { b.SetEnabled(1); }, 4, 10},
        {"unselect", [](GCheckBox& b) { b.SetSelected(0); }, 1, 15},
        {"leave", [](GCheckBox& b) { b.SetHover(0); }, 1, 17},
        {"hide", [](GCheckBox& b) { b.Hide(); }, 1, 12},
        {"appear", [](GCheckBox& b) { b.StartAppear(); }, 1, 11},
    };
    // Rows run in order on one box, so each expected state and code depends on the rows before;
    // reordering them changes the values.
    for (const auto& s : steps) {
        s.step(box);
        EXPECT_EQ(box.GetState(), s.state) << s.name;
        EXPECT_EQ(animator->GetAnimState(), s.code) << s.name;
    }
    // A disabled checked box shows its checked picture at half alpha.
    box.SetSelected(1);
    box.SetEnabled(0);
    // The same code 9 that "disable" gives in the table, now with the box checked.
    EXPECT_EQ(animator->GetAnimState(), 9);
    // 128 is half of the full alpha 255 that the enabled box uses.
    EXPECT_EQ(animator->GetSprite().alpha, 128);
    EXPECT_EQ(animator->GetSprite().BitmapIndex(), first + GStCheckBoxAnimator::kCheckedNormal);

    // Space counts only while hovered.
    box.SetEnabled(1);
    box.SetSelected(0);
    // Not hovered, so the key is not taken and the state stays unchecked.
    EXPECT_EQ(box.OnKeyDown(kSpace), 0);
    box.SetHover(1);
    EXPECT_EQ(box.OnKeyDown(kSpace), 1);
    EXPECT_EQ(box.GetState(), GCheckBox::kUncheckedPressed);
    // The release toggles the box, as a mouse release inside does.
    EXPECT_EQ(box.OnKeyUp(kSpace), 1);
    EXPECT_TRUE(box.IsSelected());
    // Other keys are not taken, even while hovered.
    EXPECT_EQ(box.OnKeyDown('Q'), 0);

    // A locked animator keeps its look and the state stays.
    animator->SetLock(1);
    // With the lock on, unselecting leaves the box selected.
    box.SetSelected(0);
    EXPECT_TRUE(box.IsSelected());
}

TEST_F(CheckBoxTest, RadioGroupKeepsOneCheckedAndTracksItsIndex) {
    WriteDialog("r.xml", "<Dialog><Control Type=\"RADIO GROUP\" Name=\"rgLevel\" ItemIndex=\"0\">"
                         "<Animator/>" +
                             Box("RADIO BUTTON", "rbEasy", 0, 0) + Box("RADIO BUTTON", "rbMedium", 30, 0) +
                             Box("RADIO BUTTON", "rbHard", 60, 0, "OnClick=\"cmCancelWait\"") +
                             "</Control></Dialog>");
    GDialog* dialog = Push("r.xml");
    auto* group = static_cast<GRadioGroup*>(Control(dialog, "rgLevel"));
    // One '1' or '0' per button, in the order Easy, Medium, Hard.
    auto checked = [&] {
        std::string s;
        for (const char* name : {"rbEasy", "rbMedium", "rbHard"}) s += Control(dialog, name)->IsSelected() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(group->GetItemIndex(), 0);
    EXPECT_EQ(checked(), "100");

    const int queued = Invoker()->QueueCount();
    // x 35 lies in rbMedium's box, which starts at x 30 and is 20 wide.
    ClickAt(dialog, 35, 5);
    EXPECT_EQ(checked(), "010");
    EXPECT_EQ(group->GetItemIndex(), 1);
    EXPECT_EQ(Count("click rbMedium"), 1);
    // The checked one again: nothing changes, nothing is reported.
    ClickAt(dialog, 35, 5);
    EXPECT_EQ(checked(), "010");
    EXPECT_EQ(Count("click rbMedium"), 1);
    ClickAt(dialog, 65, 5);
    EXPECT_EQ(checked(), "001");
    EXPECT_EQ(group->GetItemIndex(), 2);
    // Only rbHard has an OnClick, so rbMedium's reported click queued nothing.
    EXPECT_EQ(Invoker()->QueueCount(), queued + 1);  // the third button's OnClick list

    const struct {
        int index;
        int16_t itemIndex;
        const char* checked;
    } table[] = {{3, 2, "001"}, {-1, 2, "001"}, {0, 0, "100"}, {1, 1, "010"}};
    for (const auto& row : table) {
        group->SetItemIndex(row.index);
        EXPECT_EQ(group->GetItemIndex(), row.itemIndex) << row.index;
        EXPECT_EQ(checked(), row.checked) << row.index;
    }
}

TEST_F(CheckBoxTest, TabPagesFollowTheSelector) {
    AddButtonPictures("btn", 20, 10);
    // A container page holding one button at y 50, so page buttons lie below the selector row.
    auto page = [](const char* name, const char* button, int x) {
        return "<Control Type=\"CONTAINER\" Name=\"" + std::string(name) + "\"><Animator/>" +
               StdButton(button, "btn", x, 50) + "</Control>";
    };
    // The same selector XML goes into both tab controls.
    const std::string selector = "<Control Type=\"RADIO GROUP\" Name=\"rgTabs\"><Animator/>" +
                                 Box("RADIO BUTTON", "rbA", 0, 0) + Box("RADIO BUTTON", "rbB", 30, 0) + "</Control>";
    // The children of "tabs" are the selector, pageA and pageB; TabIndex 0 shows pageA.
    WriteDialog("t.xml", "<Dialog><Control Type=\"TAB CONTROL\" Name=\"tabs\" TabIndex=\"0\"><Animator/>" + selector +
                             page("pageA", "btnA", 0) + page("pageB", "btnB", 40) + "</Control>"
                             "<Control Type=\"TAB CONTROL\" Name=\"far\" TabIndex=\"2\"><Animator/>" + selector +
                             page("pageC", "btnC", 100) + page("pageD", "btnD", 140) + "</Control></Dialog>");
    GDialog* dialog = Push("t.xml");
    auto* tabs = static_cast<GTabControl*>(Control(dialog, "tabs"));
    ASSERT_NE(tabs->GetSelector(), nullptr);
    auto hidden = [&](const char* a, const char* b) {
        return std::string(Control(dialog, a)->IsHidden() ? "h" : "s") + (Control(dialog, b)->IsHidden() ? "h" : "s");
    };
    EXPECT_EQ(hidden("pageA", "pageB"), "sh");
    // x 35 falls on rbB, the second selector button, which switches to tab 1.
    ClickAt(dialog, 35, 5);
    EXPECT_EQ(tabs->GetTabIndex(), 1);
    EXPECT_EQ(hidden("pageA", "pageB"), "hs");
    EXPECT_FALSE(tabs->GetSelector()->IsHidden());
    // A button on the page passes through without changing the page.
    ClickAt(dialog, 45, 55);
    EXPECT_EQ(Count("click btnB"), 1);
    EXPECT_EQ(tabs->GetTabIndex(), 1);
    EXPECT_EQ(hidden("pageA", "pageB"), "hs");
    // TabIndex 2 of three children is taken, but names no page: nothing is hidden.
    EXPECT_EQ(static_cast<GTabControl*>(Control(dialog, "far"))->GetTabIndex(), 2);
    EXPECT_EQ(hidden("pageC", "pageD"), "ss");
}

TEST_F(CheckBoxTest, ATabControlWithoutSelectorSwitchesNoPage) {
    AddButtonPictures("btn", 20, 10);
    WriteDialog("n.xml", "<Dialog><Control Type=\"TAB CONTROL\" Name=\"tabs\" TabIndex=\"1\"><Animator/>" +
                             StdButton("btnFirst", "btn", 0, 0) + StdButton("btnPage", "btn", 40, 0) +
                             StdButton("btnOther", "btn", 80, 0) + "</Control></Dialog>");
    GDialog* dialog = Push("n.xml");
    auto* tabs = static_cast<GTabControl*>(Control(dialog, "tabs"));
    // No radio group among the children, so there is no selector.
    EXPECT_EQ(tabs->GetSelector(), nullptr);
    // Child 2 is the page of tab index 1; the others are hidden.
    auto shown = [&] {
        std::string s;
        for (const char* name : {"btnFirst", "btnPage", "btnOther"}) s += Control(dialog, name)->IsHidden() ? 'h' : 's';
        return s;
    };
    EXPECT_EQ(shown(), "hhs");
    // The click reaches btnOther but does not change the tab index.
    ClickAt(dialog, 85, 5);
    EXPECT_EQ(Count("click btnOther"), 1);
    EXPECT_EQ(tabs->GetTabIndex(), 1);
    EXPECT_EQ(shown(), "hhs");
    tabs->SetTabIndex(0);
    tabs->Unfocus();
    // After index 0 the second child is shown: the page is the child one past the index, as index
    // 1 showed the third.
    EXPECT_EQ(shown(), "hsh");
}

}  // namespace
