// The hover animators and the self-playing label: their hit areas and
// bounds, the looks of the plain over-button, the runs of the animated one
// forwards, backwards, looped and waiting for another, the label's runs,
// and the writers' keys read back by the factories.
#include "game/app/GOverButtonAnimators.h"

#include <memory>
#include <string>

#include "core/GXml.h"
#include "graphics/GSprite.h"
#include "gui/GClassRegistry.h"
#include "tests/gui/controls/ControlsFixture.h"

namespace {

using namespace ctltest;

// Builds one Control element with an Animator child of the given class; keys are pasted in as raw
// attribute text, so each caller must pass well-formed attributes.
std::string Element(const char* type, const char* name, const char* animatorClass, const std::string& keys) {
    return std::string("<Control Type=\"") + type + "\" Name=\"" + name + "\"><Animator Class=\"" + animatorClass +
           "\" " + keys + "/></Control>";
}

// Registers the over-button animators and adds five 40 by 20 pictures; the tests assume f1 to f4
// get the indices right after f0's, since Shown and the frame checks count from first.
class OverButtonAnimators : public ControlsFixture {
protected:
    int first = 0;  // the first of five frames "f0" .. "f4"

    void SetUp() override {
        ControlsFixture::SetUp();
        RegisterOverButtonAnimators();
        first = AddPicture("f0", 40, 20);
        for (const char* name : {"f1", "f2", "f3", "f4"}) AddPicture(name, 40, 20);
    }
    GDialog* Open(const std::string& controls) {
        // Every dialog is written to the same "o.xml", so a test that opens one dialog per case
        // pops the previous dialog first.
        WriteDialog("o.xml", "<Dialog>" + controls + "</Dialog>");
        return Push("o.xml");
    }
    template <class Animator>
    Animator* Of(GDialog* dialog, const char* name) {
        // A failed cast records a failure naming the control and returns null.
        auto* animator = dynamic_cast<Animator*>(Control(dialog, name)->GetAnimator());
        EXPECT_NE(animator, nullptr) << name;
        return animator;
    }
    // What the sprite shows after each of count updates: '-' hidden, else
    // the frame's offset from "f0".
    template <class Animator>
    std::string Trace(Animator* animator, int count) {
        // Each character is sampled after its update, so the trace never shows the state before
        // the first Update.
        std::string trace;
        for (int i = 0; i < count; ++i) {
            animator->Update();
            trace += Shown(animator->GetSprite());
        }
        return trace;
    }
    char Shown(const GSprite* sprite) const {
        // Gives '0' to '4' for f0 to f4, and '-' for a hidden sprite.
        return sprite->visible ? char('0' + sprite->BitmapIndex() - first) : '-';
    }
};

TEST_F(OverButtonAnimators, TheHitAreaIsTheRegRectangleOnScreenOrItsSizeAtThePositionForEx) {
    struct Case {
        const char* animatorClass;
        const char* keys;
        GRect bounds;
    } cases[] = {
        // Without "Reg" keys one pixel: at (0, 0), or at the position.
        {"GOverButtonAnimator", "", {0, 0, 0, 0}},
        {"GOverButtonAnimatorEx", "", {100, 50, 100, 50}},
        {"GOverButtonAnimator", "Reg_x1=\"10\" Reg_y1=\"20\" Reg_x2=\"49\" Reg_y2=\"39\"", {10, 20, 49, 39}},
        {"GOverButtonAnimatorEx", "Reg_x1=\"10\" Reg_y1=\"20\" Reg_x2=\"49\" Reg_y2=\"39\"", {100, 50, 139, 69}},
        {"GOverButtonAnimatorEx", "Reg_x2=\"39\" Reg_y2=\"19\" Align=\"1\"", {80, 40, 119, 59}},
    };
    // The plain class uses the Reg rectangle as it stands on screen; the Ex class moves its
    // top-left to the position: right 100 + (49 - 10) = 139, bottom 50 + (39 - 20) = 69. With
    // Align 1 the 40 by 20 area is centred on (100, 50): left 100 - 20 = 80, top 50 - 10 = 40,
    // right 119, bottom 59.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.animatorClass) + " " + c.keys);
        GDialog* dialog =
            Open(Element("BUTTON", "btn", c.animatorClass, std::string("ID=\"f0\" Pos_x=\"100\" Pos_y=\"50\" ") + c.keys));
        // The cast is to the base class for both kinds, which the Ex class passes as well.
        const GRect bounds = Of<GOverButtonAnimator>(dialog, "btn")->GetBounds();
        EXPECT_EQ(bounds.left, c.bounds.left);
        EXPECT_EQ(bounds.top, c.bounds.top);
        EXPECT_EQ(bounds.right, c.bounds.right);
        EXPECT_EQ(bounds.bottom, c.bounds.bottom);
        // Popped so the next case's dialog is not stacked on this one.
        app->PopDialog();
    }
}

TEST_F(OverButtonAnimators, TheOverButtonShowsItsPictureFromTheHoverUntilThePointerLeaves) {
    // The picture at (10, 20) covers up to (49, 39), while the hit area only reaches (29, 29).
    GDialog* dialog = Open(Element("BUTTON", "btn", "GOverButtonAnimator",
                                   "ID=\"f2\" Pos_x=\"10\" Pos_y=\"20\" Reg_x1=\"10\" Reg_y1=\"20\" Reg_x2=\"29\" "
                                   "Reg_y2=\"29\""));
    GOverButtonAnimator* animator = Of<GOverButtonAnimator>(dialog, "btn");
    const GSprite* sprite = animator->GetSprite();
    // Hidden until the pointer first enters the hit area.
    EXPECT_FALSE(sprite->visible);
    // The pointer over the picture but outside the hit area shows nothing.
    dialog->OnMouseMove(45, 35);
    EXPECT_FALSE(sprite->visible);
    dialog->OnMouseMove(15, 25);
    EXPECT_TRUE(sprite->visible);
    EXPECT_EQ(sprite->BitmapIndex(), first + 2);
    dialog->OnLButtonDown(15, 25);
    EXPECT_TRUE(sprite->visible);
    // Leaving the area after a press hides the picture, just as a plain leave does.
    dialog->OnMouseMove(100, 100);  // the press cancelled
    EXPECT_FALSE(sprite->visible);

    // Look codes: the pressed look keeps the visibility it finds.
    struct Step {
        int16_t code;
        bool visible;
        uint8_t alpha;
    } steps[] = {{kLookHover, true, 255},   {kLookPressed, true, 255}, {kLookNormal, false, 255},
                 {kLookPressed, false, 255}, {kLookHover, true, 255},  {kLookDisabled, false, 128},
                 {kLookHover, true, 128},    {kLookEnabled, false, 255}, {kLookHover, true, 255},
                 {kLookAppear, false, 255},  {kLookHover, true, 255},   {kLookUnchecked, true, 255}};
    // Disabled hides the picture and halves its alpha to 128, a hover shown while disabled keeps
    // 128, and enabled restores 255 and hides again; appear hides too, and unchecked leaves a
    // shown picture shown. GetAnimState reports the last code given, in every step.
    for (const Step& step : steps) {
        animator->SetAnimState(step.code);
        EXPECT_EQ(bool(sprite->visible), step.visible) << step.code;
        EXPECT_EQ(sprite->alpha, step.alpha) << step.code;
        EXPECT_EQ(animator->GetAnimState(), step.code);
    }
    // With the lock set, a leave changes neither the visibility nor the stored look code.
    animator->SetLock(1);
    animator->SetAnimState(kLookLeave);
    EXPECT_TRUE(sprite->visible);
    EXPECT_EQ(animator->GetAnimState(), kLookUnchecked);
}

TEST_F(OverButtonAnimators, TheAnimatedOverButtonPlaysForwardsAndBackFromTheFrameReached) {
    GDialog* dialog =
        Open(Element("BUTTON", "btn", "GAnimatedOverButtonAnimator", "FirstID=\"f0\" LastID=\"f4\" Pos_x=\"5\""));
    auto* animator = Of<GAnimatedOverButtonAnimator>(dialog, "btn");
    EXPECT_EQ(animator->GetFirstFrame(), first);
    EXPECT_EQ(animator->GetLastFrame(), first + 4);
    EXPECT_EQ(animator->GetName(), "f0");
    EXPECT_FALSE(animator->GetSprite()->visible);

    // A step every third frame; away before the last frame, back from there.
    animator->SetAnimState(kLookHover);
    // Two hidden updates come first, then the run starts at f1, not f0, and shows each frame for
    // three updates.
    EXPECT_EQ(Trace(animator, 9), "--1112223");
    animator->SetAnimState(kLookLeave);
    // The leave turns the run round at f3 without restarting its count: f3 shows twice more, then
    // f2, f1 and f0 three updates each, then the sprite hides and the animator is idle at f0.
    EXPECT_EQ(Trace(animator, 15), "33222111000----");
    EXPECT_EQ(animator->GetDirection(), GAnimatedOverButtonAnimator::kIdle);
    EXPECT_EQ(animator->GetCurrentFrame(), first);

    // Held on the last frame; normal from the first frame changes nothing.
    animator->SetAnimState(kLookNormal);
    EXPECT_EQ(animator->GetDirection(), GAnimatedOverButtonAnimator::kIdle);
    animator->SetAnimState(kLookHover);
    // Having reached f4, the run holds it instead of hiding.
    EXPECT_EQ(Trace(animator, 18), "--1112223334444444");
    animator->SetAnimState(kLookNormal);
    // Normal from f4 starts the backward run, as a leave does.
    EXPECT_EQ(animator->GetDirection(), GAnimatedOverButtonAnimator::kBackwards);
}

TEST_F(OverButtonAnimators, ALoopedRunPlaysOnceForTheHoverAndOnceForTheLeave) {
    GDialog* dialog = Open(Element("BUTTON", "btn", "GAnimatedOverButtonAnimator",
                                   "FirstID=\"f0\" LastID=\"f4\" Loop=\"1\""));
    auto* animator = Of<GAnimatedOverButtonAnimator>(dialog, "btn");
    animator->SetAnimState(kLookHover);
    // With Loop set, hover and leave play the same forward run from f1 to f4 and then hide, 18
    // updates each.
    EXPECT_EQ(Trace(animator, 18), "--111222333444----");
    animator->SetAnimState(kLookLeave);
    EXPECT_EQ(Trace(animator, 18), "--111222333444----");
    // Left halfway: the run goes on to its end.
    animator->SetAnimState(kLookHover);
    EXPECT_EQ(Trace(animator, 6), "--1112");
    animator->SetAnimState(kLookLeave);
    // The leave does not turn the run round: it finishes f2, plays f3 and f4, and hides.
    EXPECT_EQ(Trace(animator, 9), "22333444-");
}

TEST_F(OverButtonAnimators, ARunForwardsWaitsUntilTheAwaitedAnimatorIsIdle) {
    GDialog* dialog = Open(Element("BUTTON", "a", "GAnimatedOverButtonAnimator", "FirstID=\"f0\" LastID=\"f4\"") +
                           Element("BUTTON", "b", "GAnimatedOverButtonAnimator", "FirstID=\"f0\" LastID=\"f4\""));
    auto* a = Of<GAnimatedOverButtonAnimator>(dialog, "a");
    auto* b = Of<GAnimatedOverButtonAnimator>(dialog, "b");
    // Fifteen updates take a to f4 and hold it there.
    a->SetAnimState(kLookHover);
    Trace(a, 15);
    ASSERT_EQ(a->GetCurrentFrame(), first + 4);
    a->SetAnimState(kLookLeave);
    // SetWaitFor returns the waiting animator itself.
    EXPECT_EQ(b->SetWaitFor(a), b);
    b->SetAnimState(kLookHover);
    std::string traceA, traceB;
    // a is updated before b in each pass, so b can see a go idle within the same pass.
    for (int i = 0; i < 18; ++i) {
        traceA += Trace(a, 1);
        traceB += Trace(b, 1);
    }
    // b starts in the frame a goes idle, then keeps the usual pace.
    EXPECT_EQ(traceA, "44333222111000----");
    // b stays hidden while a runs back and shows f1 in the very pass where a first shows hidden,
    // then keeps three updates per frame.
    EXPECT_EQ(traceB, "--------------1112");
    // The wait is dropped once it has been met.
    EXPECT_EQ(b->GetWaitFor(), nullptr);

    // Backwards ignores the wait, stepping every frame while it is set.
    b->SetWaitFor(a);
    a->SetAnimState(kLookHover);
    b->SetAnimState(kLookLeave);
    // b was at f2; running back it steps every update, to f1, then f0, then hidden, while its wait
    // on the now busy a stays set.
    EXPECT_EQ(Trace(b, 3), "10-");
    EXPECT_EQ(b->GetWaitFor(), a);
}

TEST_F(OverButtonAnimators, TheAnimatedLabelPlaysItsRunsAndRestsOnItsFirstFrame) {
    struct Case {
        const char* keys;
        int framesPerStep, runs;
    } cases[] = {
        {"Count=\"2\" Delay=\"0\"", 2, 2},
        {"", 4, 1},  // a delay of 2 and one run
        {"Count=\"3\" Delay=\"1\"", 3, 3},
    };
    // The pace is Delay + 2 updates per frame, here 2, 4 and 3, and Count gives the runs played,
    // one when the key is left out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        GDialog* dialog = Open(Element("STATIC LABEL", "lbl", "GAnimatedStaticLabel",
                                       std::string("ID=\"f0\" LastID=\"f3\" Pos_x=\"30\" Pos_y=\"40\" ") + c.keys));
        auto* label = Of<GAnimatedStaticLabel>(dialog, "lbl");
        std::string run;
        // Builds one run: frames 0 to 3, each framesPerStep times; the first character is dropped
        // because the first update already moves on, and a trailing '0' is the return to f0. For
        // Count 2 and Delay 0 one run reads "01122330", and two of them take 16 updates.
        for (int frame = 0; frame < 4; ++frame) run += std::string(size_t(c.framesPerStep), char('0' + frame));
        run = run.substr(1) + "0";
        std::string all;
        for (int i = 0; i < c.runs; ++i) all += run;
        EXPECT_EQ(Trace(label, int(all.size())), all);
        EXPECT_FALSE(label->IsPlaying());
        // Once finished, the label rests visibly on f0.
        EXPECT_EQ(Trace(label, 8), "00000000");
        app->PopDialog();
    }
}

TEST_F(OverButtonAnimators, PlayRestartsTheLabelForItsOwnCountOrTheOneGiven) {
    GDialog* dialog = Open(Element("STATIC LABEL", "lbl", "GAnimatedStaticLabel",
                                   "ID=\"f0\" LastID=\"f3\" AutoPlay=\"0\" Count=\"2\" Delay=\"0\"") +
                           Element("STATIC LABEL", "endless", "GAnimatedStaticLabel",
                                   "ID=\"f0\" LastID=\"f3\" Count=\"-1\" Delay=\"0\""));
    auto* label = Of<GAnimatedStaticLabel>(dialog, "lbl");
    // Returns the number of the update after which the label has stopped, or -1 if it still plays
    // after limit updates.
    auto updatesToStop = [&](int limit) {
        for (int i = 1; i <= limit; ++i) {
            label->Update();
            if (!label->IsPlaying()) return i;
        }
        return -1;
    };
    EXPECT_EQ(Trace(label, 8), "00000000");  // no autoplay
    label->Play(0);
    // Play with 0 or -1 uses the label's own Count of 2: two runs of 8 updates each.
    EXPECT_EQ(updatesToStop(100), 16);
    label->Play(-1);
    EXPECT_EQ(updatesToStop(100), 16);
    // A positive count replaces the stored one: 5 runs of 8 updates, 40 in all.
    label->Play(5);
    EXPECT_EQ(label->GetCount(), 5);
    EXPECT_EQ(updatesToStop(100), 40);
    EXPECT_EQ(label->GetSprite()->BitmapIndex(), first);

    // Stopped halfway it stays where it was.
    label->Play(0);
    // Three updates into a run reach f1, and Stop keeps it there.
    Trace(label, 3);
    label->Stop();
    EXPECT_EQ(Trace(label, 4), "1111");

    auto* endless = Of<GAnimatedStaticLabel>(dialog, "endless");
    // Count -1 plays without end: 8000 updates at 8 per run make 1000 runs, and it is still
    // playing.
    Trace(endless, 8000);
    EXPECT_TRUE(endless->IsPlaying());
    EXPECT_EQ(endless->GetRunsPlayed(), 1000);
}

TEST_F(OverButtonAnimators, TheAnimatedLabelsBoundsAreTheRegSizeAtItsPosition) {
    struct Case {
        const char* keys;
        GRect bounds;
    } cases[] = {
        {"", {30, 40, 30, 40}},  // one pixel: the picture's size is replaced
        {"Reg_x1=\"5\" Reg_y1=\"5\" Reg_x2=\"14\" Reg_y2=\"24\"", {30, 40, 39, 59}},
    };
    // Without Reg keys the bounds are one pixel at the position, not the 40 by 20 picture; with
    // them only the Reg size counts: 10 by 20 placed at (30, 40) gives right 39 and bottom 59,
    // whatever Reg_x1 and Reg_y1 were.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        GDialog* dialog = Open(Element("STATIC LABEL", "lbl", "GAnimatedStaticLabel",
                                       std::string("ID=\"f0\" LastID=\"f3\" Pos_x=\"30\" Pos_y=\"40\" ") + c.keys));
        auto* label = Of<GAnimatedStaticLabel>(dialog, "lbl");
        const GRect bounds = label->GetBounds();
        EXPECT_EQ(bounds.left, c.bounds.left);
        EXPECT_EQ(bounds.top, c.bounds.top);
        EXPECT_EQ(bounds.right, c.bounds.right);
        EXPECT_EQ(bounds.bottom, c.bounds.bottom);
        // The sprite itself stays at the position in both cases.
        EXPECT_EQ(ToInt(label->GetSprite()->x), 30);
        EXPECT_EQ(ToInt(label->GetSprite()->y), 40);
        app->PopDialog();
    }
}

TEST_F(OverButtonAnimators, WritersKeepTheKeysTheFactoriesRead) {
    const char* reg = "Reg_x1=\"10\" Reg_y1=\"20\" Reg_x2=\"49\" Reg_y2=\"39\" ";
    GDialog* dialog =
        Open(Element("BUTTON", "over", "GOverButtonAnimator", std::string("ID=\"f1\" Pos_x=\"7\" Pos_y=\"8\" ") + reg) +
             Element("BUTTON", "ex", "GOverButtonAnimatorEx", std::string("ID=\"f1\" Pos_x=\"100\" Pos_y=\"50\" ") + reg) +
             Element("BUTTON", "anim", "GAnimatedOverButtonAnimator",
                     std::string("FirstID=\"f1\" LastID=\"f3\" Loop=\"1\" Pos_x=\"7\" Pos_y=\"8\" ") + reg) +
             Element("STATIC LABEL", "lbl", "GAnimatedStaticLabel",
                     "ID=\"f0\" LastID=\"f4\" AutoPlay=\"0\" Delay=\"3\" Count=\"-1\" Pos_x=\"30\" Pos_y=\"40\""));
    for (const char* name : {"over", "ex", "anim", "lbl"}) {
        SCOPED_TRACE(name);
        // Each animator writes itself into a blank element, and the registry builds a fresh one
        // from the class the writer put there.
        GCAnimator* animator = Control(dialog, name)->GetAnimator();
        GXmlDocument document;
        ASSERT_TRUE(document.LoadFromText("<Animator/>"));
        GXmlNode* element = document.GetFirstChild("Animator");
        // SaveToXml returns 1 on success.
        ASSERT_EQ(animator->SaveToXml(element), 1);
        std::unique_ptr<GCAnimator> copy(GClassRegistry::Instance().CreateAnimator(
            element->GetAttrString("Class", "").CStr(), element, nullptr));
        ASSERT_NE(copy, nullptr);
        // Each writes its own class, so a reload makes the same kind again.
        EXPECT_STREQ(copy->GetClassId().CStr(), animator->GetClassId().CStr());
        EXPECT_EQ(copy->GetName(), animator->GetName());
        EXPECT_EQ(copy->GetPos().x, animator->GetPos().x);
        EXPECT_EQ(copy->GetPos().y, animator->GetPos().y);
        EXPECT_EQ(copy->GetBounds().left, animator->GetBounds().left);
        EXPECT_EQ(copy->GetBounds().top, animator->GetBounds().top);
        EXPECT_EQ(copy->GetBounds().right, animator->GetBounds().right);
        EXPECT_EQ(copy->GetBounds().bottom, animator->GetBounds().bottom);
        if (auto* anim = dynamic_cast<GAnimatedOverButtonAnimator*>(animator)) {
            auto* read = dynamic_cast<GAnimatedOverButtonAnimator*>(copy.get());
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->GetLastFrame(), anim->GetLastFrame());
            // The loop flag written for "anim" reads back as 1.
            EXPECT_EQ(read->GetLoop(), 1);
        }
        if (auto* label = dynamic_cast<GAnimatedStaticLabel*>(animator)) {
            auto* read = dynamic_cast<GAnimatedStaticLabel*>(copy.get());
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->GetLastId(), "f4");
            EXPECT_EQ(read->GetLastFrame(), label->GetLastFrame());
            // AutoPlay 0 was kept, so the copy does not start playing.
            EXPECT_EQ(read->IsPlaying(), 0);
            EXPECT_EQ(read->GetDelay(), 3);
            // Count -1 is written and read back as kEndless.
            EXPECT_EQ(read->GetCount(), GAnimatedStaticLabel::kEndless);
        }
    }
}

}  // namespace
