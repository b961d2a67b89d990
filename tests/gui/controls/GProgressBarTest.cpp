/*
 * Exercises the progress bar animators and the progress bar control against the fixture's picture
 * store. The fixture makes single-grey pictures whose alpha plane is all 0. It builds a
 * GStProgressBarAnimator from a five-entry index array, with the bar at entry 1 and the caps at
 * entries 2 and 3. It reads the bar image's alpha along its length as a string of '.', '+' and
 * '#'. The tests check which part of the alpha plane Update rewrites, where the caps land, when
 * the bar sprite is marked for redraw, how the copy slot is taken and returned, the XML route
 * through GProgressBar, and the flash pulse's frame counts.
 */
#include "gui/controls/GProgressBar.h"

#include <cstring>
#include <memory>
#include <string>

#include "graphics/GSprite.h"
#include "tests/gui/controls/ControlsFixture.h"

namespace {

using namespace ctltest;

class ProgressBarTest : public ControlsFixture {
protected:
    // An opaque picture (alpha 0) of one grey.
    int Opaque(const char* name, int w, int h, uint8_t grey = 90) {
        // Both planes are filled, so every pixel starts at alpha 0 (printed as '.' by Along) and
        // carries the given grey in all three colour bytes; a later check on Pixels()[0] can then
        // tell one picture from another.
        const int index = AddPicture(name, w, h);
        GImage* image = Store()->GetBitmap(index);
        std::memset(image->Alpha(), 0, size_t(w) * h);
        std::memset(image->Pixels(), grey, size_t(w) * h * 3);
        return index;
    }
    std::unique_ptr<GStProgressBarAnimator> Bar(int bar, GStProgressBarAnimator::Offsets offsets = {},
                                                int leftCap = -1, int rightCap = -1) {
        std::unique_ptr<GStProgressBarAnimator> animator(new GStProgressBarAnimator);
        // Entries 0 and 4 are always -1 here, and each cap is -1 unless given. A failed Init is
        // reported through EXPECT_TRUE, but the animator is still returned.
        const int16_t indices[5] = {-1, int16_t(bar), int16_t(leftCap), int16_t(rightCap), -1};
        EXPECT_TRUE(animator->Init(Store(), offsets, GRect(0, 0, 0, 0), indices));
        return animator;
    }
    // One character a pixel along the bar: '.' opaque, '#' at 255, '+' other.
    static std::string Along(const GImage* image, bool vertical) {
        std::string s;
        const int n = vertical ? image->Height() : image->Width();
        for (int i = 0; i < n; ++i) {
            const uint8_t a = image->Alpha()[vertical ? size_t(i) * image->Width() : size_t(i)];
            s += a == 0 ? '.' : a == 255 ? '#' : '+';
        }
        return s;
    }
};

TEST_F(ProgressBarTest, ThePassedPartOfTheAlphaPlane) {
    const int wide = Opaque("wide", 10, 2), tall = Opaque("tall", 2, 10);
    // Each case gives the range, progress, flip, orientation and the alpha written to the part
    // past the progress. With 0..50 on 10 pixels, progress 20 keeps 20 × 10 / 50 = 4 columns at
    // alpha 0 and gives the other 6 the passed alpha; flip moves the kept columns to the far end.
    // In the huge case, 1999999999 × 10 exceeds a 32-bit int, and the expected 9 kept columns show
    // 9.999999995 truncated.
    const struct {
        const char* name;
        int min, max, progress, flip, vertical, passed;
        const char* along;
    } cases[] = {
        {"part", 0, 50, 20, 0, 0, 255, "....######"},
        {"full", 0, 50, 50, 0, 0, 255, ".........."},
        {"empty", 0, 50, 0, 0, 0, 255, "##########"},
        {"above max", 0, 50, 60, 0, 0, 255, "##########"},
        {"above max flipped", 0, 50, 60, 1, 0, 255, "##########"},
        {"flipped", 0, 50, 20, 1, 0, 255, "####......"},
        {"half transparent", 0, 50, 20, 0, 0, 128, "....++++++"},
        {"vertical", 0, 50, 20, 0, 1, 255, "....######"},
        {"vertical flipped", 0, 50, 20, 1, 1, 255, "####......"},
        {"empty range", 7, 7, 3, 0, 0, 255, "##########"},
        // Outside the picture before the extent was clamped:
        {"below zero", 0, 50, -20, 0, 0, 255, "##########"},
        {"below zero flipped", 0, 50, -20, 1, 0, 255, ".........."},
        {"flipped, min not 0", 40, 50, 45, 1, 0, 255, "##########"},
        {"min not 0", 40, 50, 45, 0, 0, 255, ".........."},
        {"huge", 0, 2000000000, 1999999999, 0, 0, 255, ".........#"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The wide picture is 10×2 and the tall one 2×10, so the bar is 10 pixels long either way.
        auto bar = Bar(c.vertical ? tall : wide);
        bar->SetVertical(c.vertical);
        bar->SetFlip(c.flip);
        bar->SetPassedAlpha(uint8_t(c.passed));
        bar->SetRange(c.min, c.max);
        bar->SetProgress(c.progress);
        bar->Update();
        EXPECT_EQ(Along(bar->GetBarImage(), c.vertical), c.along);
        // Every row (column) alike.
        const GImage* image = bar->GetBarImage();
        // Compares row 0 with row 1. For the 10×2 picture these are its two rows, so the boundary
        // must be the same across the bar's width.
        EXPECT_EQ(0, std::memcmp(image->Alpha(), image->Alpha() + image->Width(), size_t(image->Width())))
            << "rows differ";
    }
}

TEST_F(ProgressBarTest, CapsFollowTheBoundaryAndUpdateRedrawsOncePerChange) {
    const int bar = Opaque("bar", 200, 8), left = Opaque("lcap", 6, 8), right = Opaque("rcap", 6, 12);
    GStProgressBarAnimator::Offsets offsets;
    offsets.bar = GPoint(3, 4);
    offsets.right = GPoint(1, -2);
    offsets.left = GPoint(-1, 0);
    auto animator = Bar(bar, offsets, left, right);
    animator->SetPos(100, 200);
    animator->SetRange(0, 50);
    animator->SetProgress(20);
    // Progress 20 of 0..50 on the 200-pixel bar reaches 80 columns. The right cap therefore sits
    // at 100 + 3 + 1 + 80 = 184, y 200 + 4 − 2 = 202. The left cap stays at the bar's start, 100 +
    // 3 − 1 − 5 = 97, with 5 taken off for the 6-pixel cap.
    animator->Update();
    // 80 of 200 columns; the right cap 80 pixels right of the bar offset plus its own.
    EXPECT_EQ(ToInt(animator->GetSprite(GStProgressBarAnimator::kRightCap)->x), 100 + 3 + 1 + 80);
    EXPECT_EQ(ToInt(animator->GetSprite(GStProgressBarAnimator::kRightCap)->y), 200 + 4 - 2);
    EXPECT_EQ(ToInt(animator->GetSprite(GStProgressBarAnimator::kLeftCap)->x), 100 + 3 - 1 - 5);
    // A changed value makes Update set the bar sprite's prevFrame to -1, the mark the later checks
    // read as a pending redraw.
    EXPECT_EQ(animator->GetSprite(GStProgressBarAnimator::kBar)->prevFrame, GFixed(-1));

    GSprite* sprite = animator->GetSprite(GStProgressBarAnimator::kBar);
    // 0 is a marker: if Update leaves it, no redraw was asked for. Update compares against the
    // value last drawn, not each SetProgress call, so 30 then 20 asks for nothing while 25 does.
    sprite->prevFrame = GFixed(0);
    animator->SetProgress(30);
    animator->SetProgress(20);
    animator->Update();  // back to the drawn value: nothing to redraw
    EXPECT_EQ(sprite->prevFrame, GFixed(0));
    animator->SetProgress(25);
    animator->Update();
    EXPECT_EQ(sprite->prevFrame, GFixed(-1));

    // A picture of the same size recolours the bar in the same copy.
    const int slot = animator->GetCopySlot();
    const int green = Opaque("green", 200, 8, 200);
    animator->SetBitmap(GStProgressBarAnimator::kBar, green);
    EXPECT_EQ(animator->GetCopySlot(), slot);
    EXPECT_EQ(animator->GetBarImage()->Pixels()[0], 200);
    const int other = Opaque("other", 100, 8);
    animator->SetBitmap(GStProgressBarAnimator::kBar, other);
    EXPECT_EQ(animator->GetBarImage()->Width(), 100);
}

// The animator holds one copy slot from a successful Init until it is destroyed; the failing Init
// calls below take none.
TEST_F(ProgressBarTest, TheCopySlotIsFreedAndFailuresDrawNothing) {
    const int bar = Opaque("bar", 20, 4);
    const int free = FreeSlots();
    {
        auto animator = Bar(bar);
        EXPECT_EQ(FreeSlots(), free - 1);
        GSprite own[5];
        GSprite* const external[5] = {&own[0], &own[1], &own[2], &own[3], &own[4]};
        // With external sprites, GetSprite returns the caller's array entries, and the bar's
        // bitmap index is carried over to own[1].
        animator->UseExternalSprites(external);
        EXPECT_EQ(animator->GetSprite(1), &own[1]);
        EXPECT_EQ(own[1].BitmapIndex(), animator->GetBitmapIndex(GStProgressBarAnimator::kBar));
    }
    EXPECT_EQ(FreeSlots(), free);

    GStProgressBarAnimator none;
    const int16_t noBar[5] = {-1, -1, -1, -1, -1};
    // With no bar index, Init fails without an alert. An index the store has no bitmap for also
    // fails, and raises the one alert asserted below.
    EXPECT_FALSE(none.Init(Store(), {}, GRect(), noBar));
    const int16_t emptySlot[5] = {-1, 30000, -1, -1, -1};
    EXPECT_FALSE(none.Init(Store(), {}, GRect(), emptySlot));
    ASSERT_EQ(platform.alerts.size(), 1u);
    EXPECT_NE(platform.alerts[0].find("Couldn't find bitmap of base clip"), std::string::npos);
    EXPECT_EQ(FreeSlots(), free);
}

TEST_F(ProgressBarTest, TheControlForwardsToItsAnimatorFromXml) {
    Opaque("pbar", 40, 6);
    Opaque("glow", 44, 10);
    // 'NONE' leaves the background index at -1 and gives the bar the 40-pixel picture 'pbar';
    // 'glow' is the flash picture.
    WriteDialog("p.xml", "<Dialog><Control Type=\"PROGRESS BAR\" Name=\"pbLoad\"><Animator "
                         "Class=\"GFlashProgressBarAnimator\" ID=\"NONE,pbar\" FlashID=\"glow\" Pos_x=\"10\" "
                         "Pos_y=\"20\" min=\"0\" max=\"100\" progress=\"25\"/></Control>"
                         "<Control Type=\"PROGRESS BAR\" Name=\"pbBare\"/></Dialog>");
    GDialog* dialog = Push("p.xml");
    auto* bar = static_cast<GProgressBar*>(Control(dialog, "pbLoad"));
    EXPECT_EQ(bar->GetProgress(), 25);
    EXPECT_EQ(bar->GetMax(), 100);
    auto* animator = dynamic_cast<GFlashProgressBarAnimator*>(bar->GetAnimator());
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetBitmapIndex(GStProgressBarAnimator::kBackground), -1);
    // Progress 25 of 0..100 keeps 25 × 40 / 100 = 10 columns at alpha 0; progress 40 then keeps
    // 16.
    bar->Update();
    EXPECT_EQ(Along(animator->GetBarImage(), false), std::string(10, '.') + std::string(30, '#'));
    bar->SetProgress(40);
    bar->Update();
    EXPECT_EQ(Along(animator->GetBarImage(), false), std::string(16, '.') + std::string(24, '#'));
    // The flash sprite is on the dialog's screen and comes before the bar sprite in the clip
    // array.
    EXPECT_TRUE(OnScreen(dialog, animator->GetFlashSprite()));
    EXPECT_LT(dialog->GetClipArray()->IndexOf(animator->GetFlashSprite()),
              dialog->GetClipArray()->IndexOf(animator->GetSprite(GStProgressBarAnimator::kBar)));

    // With no Animator element the control has nothing to forward to, and GetProgress answers -1
    // even after SetProgress(5).
    auto* bare = static_cast<GProgressBar*>(Control(dialog, "pbBare"));
    bare->SetProgress(5);
    EXPECT_EQ(bare->GetProgress(), -1);
}

TEST_F(ProgressBarTest, FlashPulses) {
    GFlashProgressBarAnimator flash;
    flash.InitFlash(Store(), "", 0, 0, 10, 0, 255);
    const GSprite* sprite = flash.GetFlashSprite();
    EXPECT_EQ(sprite->alpha, 0);
    EXPECT_TRUE(sprite->visible);

    // Rising 26 frames, falling 26 frames a pulse.
    flash.StartFlash(3);
    std::string states;
    int frames = 0;
    // frames counts updates, so the checks at 25 and 51 see the state after the 26th and 52nd
    // update. The cap of 1000 stops a flash that never reaches kDone.
    for (; flash.GetFlashState() != GFlashProgressBarAnimator::kDone && frames < 1000; ++frames) {
        flash.Update();
        if (frames == 25 || frames == 51) states += char('0' + flash.GetFlashState());
    }
    EXPECT_EQ(states, "21");  // falling after 26 frames, rising again after 52
    EXPECT_EQ(frames, 3 * 52);
    EXPECT_FALSE(sprite->visible);
    EXPECT_EQ(sprite->alpha, 0);

    // The held flash runs two full pulses, then stops at the top of the third rise: 2 × 52 + 26 =
    // 130 frames, leaving the sprite visible at alpha 255.
    flash.StartFlashAndHold(3);
    for (frames = 0; flash.GetFlashState() != GFlashProgressBarAnimator::kDone && frames < 1000; ++frames)
        flash.Update();
    EXPECT_EQ(frames, 2 * 52 + 26);
    EXPECT_TRUE(sprite->visible);
    EXPECT_EQ(sprite->alpha, 255);

    // A start while a pulse runs keeps alpha and state and resets the count.
    flash.StopFlash();
    flash.StartFlash(1);
    for (int i = 0; i < 5; ++i) flash.Update();
    // Five updates have raised alpha by 10 a frame to 50; 26 such frames reach 255 from 0, since
    // 25 give only 250. Restarting keeps that alpha and the rising state.
    flash.StartFlash(2);
    EXPECT_EQ(flash.GetFlashState(), GFlashProgressBarAnimator::kRising);
    EXPECT_EQ(flash.GetFlashAlpha(), 50);
    flash.StopFlash();
    EXPECT_EQ(flash.GetFlashState(), GFlashProgressBarAnimator::kIdle);
    EXPECT_FALSE(sprite->visible);
}

}  // namespace
