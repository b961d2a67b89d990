/*
 * Tests GButton and its GStButtonAnimator through ControlsFixture. Open writes and pushes a dialog
 * with one 20 x 10 button at (10, 10), then clears the event log so that each test counts only its
 * own events. Pointer input mostly goes through the dialog's handlers, and results are read back
 * as click counts, the button's state and the animator's look, frame and alpha. Other tests cover
 * auto-repeat counted per Update, keys, locking, alignment, an external sprite, and writing to XML
 * and reading from cfg.
 */
#include "gui/controls/GButton.h"

#include "core/GCfg.h"
#include "core/GKeyCodes.h"
#include "graphics/GSprite.h"
#include "gui/GCommand.h"
#include "tests/gui/controls/ControlsFixture.h"

namespace {

using namespace ctltest;

class GButtonTest : public ControlsFixture {
protected:
    // Set by Open; null until it runs.
    GDialog* dialog = nullptr;
    GButton* button = nullptr;

    // A dialog with one button of 20 x 10 at (10, 10), in its Normal state.
    void Open(const std::string& extra = "") {
        AddButtonPictures("btn", 20, 10);
        WriteDialog("b.xml", "<Dialog>" + StdButton("btnGo", "btn", 10, 10, extra) + "</Dialog>");
        dialog = Push("b.xml");
        button = dynamic_cast<GButton*>(dialog->GetControlCollection()->FindControl("btnGo"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(dialog->IsNormal());
        events.clear();
    }
    // The tests assume the button's animator is a GStButtonAnimator.
    GStButtonAnimator* Animator() const { return static_cast<GStButtonAnimator*>(button->GetAnimator()); }
    // Counts the "click btnGo" entries the fixture has logged since Open cleared the log.
    int Clicks() const { return Count("click btnGo"); }
};

// Pointer input as the dialog gets it: m move, d press, u release, c double
// click; i inside the button, o outside.
struct Sequence {
    const char* name;
    const char* steps;
    // Clicks expected after all steps, followed by the button state and the animator look
    // expected.
    int clicks;
    int16_t state;
    int16_t look;
};

// Each row starts from a fresh fixture through TearDown and SetUp, so no clicks or state carry
// over between rows. DblClick is on, so a double click counts as a click.
TEST_F(GButtonTest, PointerSequencesThroughTheDialog) {
    const Sequence table[] = {
        {"hover", "mi", 0, GButton::kStateNormal, kLookHover},
        {"press", "mi di", 0, GButton::kStatePressed, kLookPressed},
        {"release inside", "mi di ui", 1, GButton::kStateNormal, kLookNormal},
        {"leave while pressed", "mi di mo", 0, GButton::kStateNormal, kLookLeave},
        {"leave, come back, release", "mi di mo mi ui", 0, GButton::kStateNormal, kLookHover},
        {"release outside", "mi di mo uo", 0, GButton::kStateNormal, kLookLeave},
        {"double click", "mi di ui ci ui", 2, GButton::kStateNormal, kLookNormal},
        {"two clicks", "mi di ui di ui", 2, GButton::kStateNormal, kLookNormal},
    };
    for (const Sequence& row : table) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        Open("DblClick=\"1\"");
        const std::string steps = row.steps;
        // Steps are two-letter tokens separated by one space, so each token starts 3 characters
        // after the previous one: "mi di" is read at i = 0 and i = 3.
        for (size_t i = 0; i + 1 < steps.size(); i += 3) {
            // 15 lies inside the button, which spans 10 to 30 and 10 to 20; 100 is outside it.
            const int at = steps[i + 1] == 'i' ? 15 : 100;
            switch (steps[i]) {
                case 'm': dialog->OnMouseMove(at, at); break;
                case 'd': dialog->OnLButtonDown(at, at); break;
                case 'u': dialog->OnLButtonUp(at, at); break;
                case 'c': dialog->OnLButtonDblClk(at, at); break;
            }
        }
        EXPECT_EQ(Clicks(), row.clicks);
        EXPECT_EQ(button->GetState(), row.state);
        EXPECT_EQ(Animator()->GetAnimState(), row.look);
    }
}

// The normal, hover and pressed looks use consecutive pictures starting at the normal bitmap's
// index.
TEST_F(GButtonTest, LooksShowTheirPicturesAndHandlersHearPressAndHover) {
    Open();
    const GSprite* sprite = Animator()->GetSprite();
    const int first = Animator()->GetNormalBitmap();
    EXPECT_TRUE(sprite->visible);
    EXPECT_TRUE(OnScreen(dialog, sprite));
    dialog->OnMouseMove(15, 15);
    EXPECT_EQ(sprite->BitmapIndex(), first + 1);
    dialog->OnLButtonDown(15, 15);
    EXPECT_EQ(sprite->BitmapIndex(), first + 2);
    dialog->OnLButtonUp(15, 15);
    // Releasing inside clicks, and moving far away then takes the look back to the normal picture
    // and logs a leave.
    dialog->OnMouseMove(300, 300);
    EXPECT_EQ(sprite->BitmapIndex(), first);
    EXPECT_EQ(events, (std::vector<std::string>{"enter btnGo", "press btnGo", "click btnGo", "leave btnGo"}));
}

TEST_F(GButtonTest, AClickPostsTheCommandListOnce) {
    Open("OnClick=\"cmCancelWait\"");
    dialog->OnMouseMove(15, 15);
    dialog->OnLButtonDown(15, 15);
    dialog->OnLButtonUp(15, 15);  // the dialog hands the focused button the release twice
    // One command is queued even though the button receives the release twice.
    EXPECT_EQ(Invoker()->QueueCount(), 1);
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(GButtonTest, AutoRepeatCountsFrames) {
    // Each row gives ClickWhenDown (and optionally AutoRepeatDelay) and the frames in which a
    // click is expected. With 5, clicks come in frames 1 and 2 and then every 6 frames; a negative
    // value clicks in every frame, and 0 never repeats.
    struct Row {
        const char* attributes;
        std::vector<int> frames;  // frames after the press that click, up to 20
    };
    const Row table[] = {
        {"ClickWhenDown=\"5\"", {1, 2, 8, 14, 20}},
        {"ClickWhenDown=\"-3\"", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"ClickWhenDown=\"2\" AutoRepeatDelay=\"1\"", {1, 5, 11, 17}},
        {"ClickWhenDown=\"0\"", {}},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.attributes);
        TearDown();
        SetUp();
        Open(row.attributes);
        dialog->OnMouseMove(15, 15);
        dialog->OnLButtonDown(15, 15);
        std::vector<int> clicked;
        for (int frame = 1; frame <= 20; ++frame) {
            const int before = Clicks();
            // Each Update is one frame. A frame is recorded when the click count rose during it.
            button->Update();
            if (Clicks() > before) clicked.push_back(frame);
        }
        EXPECT_EQ(clicked, row.frames);
        const int held = Clicks();
        dialog->OnLButtonUp(15, 15);
        // One more Update after the release, so that a plain button's click on release gets
        // counted.
        button->Update();
        // A repeating button does not click again on release; a plain one does.
        EXPECT_EQ(Clicks(), held + (row.frames.empty() ? 1 : 0));
    }
}

TEST_F(GButtonTest, KeysPressAndClickOnlyWhenEnabled) {
    Open();
    // The space key is the virtual key for kKeyCentre.
    const int space = KeyCodeToVirtualKey(kKeyCentre), enter = KeyCodeToVirtualKey(kKeyEnter);
    EXPECT_EQ(button->OnKeyDown(space), 1);
    EXPECT_TRUE(button->IsStatePressed());
    EXPECT_EQ(button->OnKeyUp(space), 1);
    EXPECT_EQ(Clicks(), 1);
    // Arrow keys are not handled, so the call returns 0.
    EXPECT_EQ(button->OnKeyDown(KeyCodeToVirtualKey(kKeyLeft)), 0);

    // Once disabled, the sprite is drawn at alpha 128 and key and pointer input return 0, whether
    // it is sent directly or through the dialog.
    button->Disable();
    EXPECT_EQ(Animator()->GetSprite()->alpha, 128);
    EXPECT_EQ(button->OnKeyDown(enter), 0);
    EXPECT_EQ(button->OnLButtonDown(15, 15), 0);
    EXPECT_EQ(button->OnMouseMove(15, 15), 0);
    dialog->OnLButtonDown(15, 15);
    EXPECT_FALSE(button->IsStatePressed());
    // Unfocus is expected to leave the button enabled again at full alpha, with no extra click.
    button->Unfocus();
    EXPECT_FALSE(button->IsDisabled());
    EXPECT_EQ(Animator()->GetSprite()->alpha, 255);
    EXPECT_EQ(Clicks(), 1);
}

// While the animator is locked, neither a new look nor Press changes anything. After unlocking,
// Press works.
TEST_F(GButtonTest, ALockedAnimatorKeepsItsLookAndTheButtonItsState) {
    Open();
    GStButtonAnimator* animator = Animator();
    const int frame = animator->GetSprite()->BitmapIndex();
    animator->SetLock(1);
    animator->SetAnimState(kLookHover);
    EXPECT_EQ(animator->GetAnimState(), kLookNormal);
    EXPECT_EQ(animator->GetSprite()->BitmapIndex(), frame);
    button->Press();
    EXPECT_TRUE(button->IsStateNormal());
    animator->SetLock(0);
    button->Press();
    EXPECT_TRUE(button->IsStatePressed());
}

TEST_F(GButtonTest, TheDisabledLookCapsLaterAlpha) {
    Open();
    GSprite* sprite = Animator()->GetSprite();
    Animator()->SetAnimState(kLookDisabled);
    Animator()->SetAlpha(200);
    EXPECT_EQ(sprite->alpha, 128);
    Animator()->SetAlpha(60);
    EXPECT_EQ(sprite->alpha, 60);
    Animator()->SetAnimState(kLookEnabled);
    Animator()->SetAlpha(200);
    EXPECT_EQ(sprite->alpha, 200);
    EXPECT_EQ(sprite->drawMode, 3);
}

// The bounds follow the 41 x 21 hover picture. With Align="1" the box lands at (80, 40) to (120,
// 60) around the place (100, 50); without it the left edge stays at 100 and the width is 41.
TEST_F(GButtonTest, BoundsAreTheHoverPictureAtThePlace) {
    AddPicture("wide", 30, 30);
    AddPicture("wide_h", 41, 21);
    AddPicture("wide_p", 30, 30);
    WriteDialog("a.xml", "<Dialog>" +
                             Picture("BUTTON", "btnA", "GStButtonAnimator", "wide", 100, 50, "", "Align=\"1\"") +
                             StdButton("btnB", "wide", 100, 50) + "</Dialog>");
    GDialog* d = Push("a.xml");
    const GRect centred = Control(d, "btnA")->GetAnimator()->GetBounds();
    EXPECT_EQ(centred.left, 80);
    EXPECT_EQ(centred.top, 40);
    EXPECT_EQ(centred.right, 120);
    EXPECT_EQ(centred.bottom, 60);
    const auto* animator = static_cast<GStButtonAnimator*>(Control(d, "btnA")->GetAnimator());
    // The sprite sits at the same corner as the aligned bounds.
    EXPECT_EQ(ToInt(animator->GetSprite()->x), 80);
    EXPECT_EQ(ToInt(animator->GetSprite()->y), 40);
    const GRect placed = Control(d, "btnB")->GetAnimator()->GetBounds();
    EXPECT_EQ(placed.left, 100);
    EXPECT_EQ(placed.Width(), 41);
}

// The test owns the sprite. The animator drives it while attached and leaves it readable after the
// animator is destroyed.
TEST_F(GButtonTest, AnExternalSpriteIsDrivenPutOnScreensAndOutlivesTheAnimator) {
    AddButtonPictures("btn", 20, 10);
    GSprite outside;
    {
        GStButtonAnimator animator;
        animator.SetBitmaps(Store(), 0, 1, 2);
        animator.SetPos(7, 8);
        animator.SetAnimState(kLookAppear);
        // Position and look set before the hand-over are applied to the external sprite: x becomes
        // 7 and it is visible.
        animator.UseExternalSprite(&outside);
        EXPECT_TRUE(animator.IsExternalSprite());
        EXPECT_EQ(ToInt(outside.x), 7);
        EXPECT_TRUE(outside.visible);
        animator.SetAnimState(kLookHover);
        EXPECT_EQ(outside.BitmapIndex(), 1);
        GScreen screen;
        screen.Attach(app.get(), Root()->GetSpriteBitmaps(), Root()->GetClipArray(), Root()->GetRectArray());
        // AddToScreen places the external sprite in the root's clip array.
        animator.AddToScreen(&screen);
        EXPECT_GE(Root()->GetClipArray()->IndexOf(&outside), 0);
        animator.RemoveFromScreen(&screen);
    }
    EXPECT_EQ(outside.BitmapIndex(), 1);  // still there to read
}

// Saves the button and its animator, then rebuilds a control from the saved element through the
// class registry.
TEST_F(GButtonTest, WritersKeepTheKeysTheFactoriesRead) {
    Open("Group=\"3\" ClickWhenDown=\"4\" OnClick=\"cmClose\"");
    GXmlDocument document;
    ASSERT_TRUE(document.LoadFromText("<Control><Animator/></Control>"));
    GXmlNode* element = document.GetFirstChild("Control");
    ASSERT_EQ(button->SaveToXml(element), 1);
    ASSERT_EQ(Animator()->SaveToXml(element->GetFirstChild("Animator")), 1);
    EXPECT_EQ(element->GetAttrString("Type", ""), "BUTTON");
    EXPECT_EQ(element->GetAttrInt("IsContainer", -1), 0);
    EXPECT_EQ(element->GetAttrInt("ClickWhenDown", -1), 1);
    // 29 equals 10 + 20 - 1 for the 20-wide button at x 10.
    EXPECT_EQ(element->GetFirstChild("Animator")->GetAttrInt("Reg_x2", 0), 29);

    std::unique_ptr<GBaseControl> copy(GClassRegistry::Instance().CreateControl(element, nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "btnGo");
    EXPECT_EQ(copy->GetGroup(), 3);
    EXPECT_EQ(copy->GetOnClickCommand(), "cmClose");
    EXPECT_EQ(copy->GetAnimator()->GetBounds().left, 10);
    EXPECT_EQ(copy->GetAnimator()->GetName(), "btn");
}

TEST_F(GButtonTest, CfgFactoriesReadTheFlatKeys) {
    const int first = AddButtonPictures("cfgbtn", 10, 10);
    std::string text =
        "Name=btnCfg\nGroup=2\nOnClick=cmClose\nClickWhenDown=3\nanimator { class = GStButtonAnimator }\n"
        "ID=cfgbtn\ncpos_x=50\ncpos_y=50\n";
    GCfgNode node;
    // ParseBuffer takes a mutable buffer, hence &text[0]; it returns 1 on success.
    ASSERT_EQ(node.ParseBuffer(&text[0], uint32_t(text.size())), 1);
    std::unique_ptr<GBaseControl> control(GButton::CreateFromCfg(&node, Root()));
    auto* cfgButton = static_cast<GButton*>(control.get());
    EXPECT_EQ(control->GetName(), "btnCfg");
    EXPECT_EQ(control->GetAnimatorClassName(), "GStButtonAnimator");
    EXPECT_EQ(cfgButton->GetRepeatDelay(), 3);
    // The animator is read from the same flat node, with the new control passed as its owner.
    std::unique_ptr<GCAnimator> animator(GStButtonAnimator::CreateFromCfg(&node, Root(), control.get()));
    EXPECT_EQ(static_cast<GStButtonAnimator*>(animator.get())->GetNormalBitmap(), first);
    // cpos_x 50 with a 10-wide picture gives a left edge of 45, half the width before the given x.
    EXPECT_EQ(animator->GetBounds().left, 45);
}

}  // namespace
