// The game's own animators: their look-code tables drawn through the
// renderer and checked pixel by pixel, the bounds rules of their factories,
// the masked slider's clamp, fade and box run, the box label open and
// closed, the jewelry button's highlight, and writers read back by the
// factories.
#include "game/screens/GGameAnimators.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "core/GXml.h"
#include "graphics/GSprite.h"
#include "gui/GClassRegistry.h"
#include "tests/gui/controls/ControlsFixture.h"

namespace {

using namespace ctltest;

// Builds one Control element holding a single Animator element. The keys text is pasted in raw
// after the Class attribute. For example, Element("BUTTON", "btn", "GBoxButtonAnimator",
// "BackID=\"back\"") gives <Control Type="BUTTON" Name="btn"><Animator Class="GBoxButtonAnimator"
// BackID="back"/></Control>.
std::string Element(const char* type, const char* name, const char* animatorClass, const std::string& keys) {
    return std::string("<Control Type=\"") + type + "\" Name=\"" + name + "\"><Animator Class=\"" + animatorClass +
           "\" " + keys + "/></Control>";
}

// Turns a point into "x,y" so positions compare as strings and a failure prints both readably;
// (130, 70) becomes "130,70".
std::string At(GPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// The renderer's MaskedBlend rule for one channel: plane value m, sprite alpha a.
int MaskedBlend(int d, int s, int m, int a) { return d + (((s - d) * (255 - m) * a) >> 16); }

constexpr int kBack = 40;  // the grey under every picture

// Fixture on the controls fixture that adds the game's animator classes, single-grey pictures and
// a full-frame render probe.
class GameAnimators : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        // Runs after the base setup and before any Open, so the Class names in the dialogs below
        // are registered animators when the dialog XML is read.
        RegisterGameAnimators();
    }
    // An opaque picture of one grey level.
    int Solid(const char* name, int width, int height, int grey) {
        // The pictures are added in call order, and several tests count on that order by
        // offsetting from a returned index.
        const int index = AddPicture(name, width, height);
        GImage* image = Store()->GetBitmap(index);
        // Rows lie Stride bytes apart, so only the first width * 3 bytes of each row are filled,
        // one byte value for all three channels.
        for (int y = 0; y < height; ++y) std::memset(image->Pixels() + y * image->Stride(), grey, size_t(width) * 3);
        // The alpha plane is zeroed. That is the plane value m = 0 in MaskedBlend, and it makes
        // every expected value below depend only on the sprite alpha.
        std::memset(image->Alpha(), 0, size_t(width) * height);
        return index;
    }
    GDialog* Open(const std::string& controls) {
        // Every call rewrites the same g.xml, so each Open replaces the previous dialog file
        // before it is pushed.
        WriteDialog("g.xml", "<Dialog>" + controls + "</Dialog>");
        return Push("g.xml");
    }
    template <class Animator>
    Animator* Of(GDialog* dialog, const char* name) {
        // Returns null, with a non-fatal failure, when the control is missing or its animator is
        // of another class. Callers ASSERT on the result before using it.
        GBaseControl* control = Control(dialog, name);
        auto* animator = control ? dynamic_cast<Animator*>(control->GetAnimator()) : nullptr;
        EXPECT_NE(animator, nullptr) << name;
        return animator;
    }
    // The blue channel at (x, y) after the dialog's sprites are drawn over grey.
    int Drawn(GDialog* dialog, int x, int y) {
        // The 800×600 frame is made on first use and kept for the fixture's lifetime.
        if (!frame) frame.reset(GImage::Create(800, 600, 0, 0));
        // The grey is repainted on every call, so a sprite hidden since the last probe reads kBack
        // rather than its old pixels.
        for (int row = 0; row < 600; ++row) std::memset(frame->Pixels() + row * frame->Stride(), kBack, 800 * 3);
        dialog->RenderInto(frame.get(), 0, nullptr, 0, 0);
        // Byte offset y * Stride + 3 * x is the first of the three channel bytes of pixel (x, y).
        return frame->Pixels()[y * frame->Stride() + 3 * x];
    }
    std::unique_ptr<GImage> frame;
};

// One step of a look table: a look code to set, and the grey expected at the test's probe pixel
// afterwards.
struct Look {
    int16_t code;
    int shade;  // the expected grey: kBack when nothing is drawn
};

TEST_F(GameAnimators, TheBoxButtonShowsItsBackPictureWhileHoveredAndAtTheAlphaLooks) {
    Solid("back", 30, 20, 200);
    GDialog* dialog =
        Open(Element("BUTTON", "btn", "GBoxButtonAnimator", "BackID=\"back\" Back_X=\"100\" Back_Y=\"50\""));
    // Of only expects, so the ASSERT below stops the test before a null animator is used.
    auto* box = Of<GBoxButtonAnimator>(dialog, "btn");
    ASSERT_NE(box, nullptr);
    // Without "Reg" keys the hit area lies under the picture.
    EXPECT_EQ(box->GetBounds(), GRect(100, 50, 129, 69));
    // With the 30×20 back picture at (100, 50), the inclusive bounds above are 100 + 30 - 1 = 129
    // and 50 + 20 - 1 = 69. No FrontID key was given, so there is no front picture: its y is -1
    // and its sprite is invisible.
    EXPECT_EQ(box->GetFrontY(), -1);
    EXPECT_EQ(box->GetFrontSprite().visible, 0);

    // The worked values are as follows. opaque is the picture's 200 copied unblended. half = 40 +
    // ((160 * 255 * 128) >> 16) = 40 + 79 = 119. full = 40 + ((160 * 255 * 255) >> 16) = 40 + 158
    // = 198.
    const int opaque = 200, half = MaskedBlend(kBack, 200, 0, 128), full = MaskedBlend(kBack, 200, 0, 255);
    // The steps run in order on one animator, so each starts from the look the previous one left.
    // The probe (115, 60) lies inside the back picture.
    const Look looks[] = {{kLookAppear, kBack},  {kLookHover, opaque},        {kLookPressed, opaque},
                          {kLookLeave, kBack},   {kLookHover, opaque},        {kLookPressCancelled, kBack},
                          {kLookDisabled, half}, {kLookNormal, kBack},        {kLookEnabled, full},
                          {kLookDisappear, kBack}, {kLookEnabled, full},      {kLookHidden, kBack}};
    for (const Look& look : looks) {
        box->SetAnimState(look.code);
        EXPECT_EQ(Drawn(dialog, 115, 60), look.shade) << look.code;
        // The state read back is the code just set, for every entry of the table.
        EXPECT_EQ(box->GetAnimState(), look.code);
    }
    // The on flag shows it at the plain looks too; a lock keeps the look.
    box->SetOn(1);
    // With the on flag set, the plain normal look draws the picture at full alpha (198).
    box->SetAnimState(kLookNormal);
    EXPECT_EQ(Drawn(dialog, 115, 60), full);
    // While locked, the hidden request is ignored. The picture still reads 198 and the state stays
    // kLookNormal.
    box->SetLock(1);
    box->SetAnimState(kLookHidden);
    EXPECT_EQ(Drawn(dialog, 115, 60), full);
    EXPECT_EQ(box->GetAnimState(), kLookNormal);
    // Unlocking here lets the pointer steps below change the look again.
    box->SetLock(0);

    // The pointer over the hit area is the hover look.
    box->SetOn(0);
    box->SetAnimState(kLookNormal);
    // (101, 51) lies inside the hit area (100, 50)–(129, 69). Hovering this way draws 198, the
    // blended value, not the 200 that SetAnimState(kLookHover) gave above.
    dialog->OnMouseMove(101, 51);
    EXPECT_EQ(Drawn(dialog, 115, 60), full);
    // (300, 300) is outside the hit area, so the picture is gone again.
    dialog->OnMouseMove(300, 300);
    EXPECT_EQ(Drawn(dialog, 115, 60), kBack);
}

TEST_F(GameAnimators, BoundsFollowTheRegRectangleOrThePicture) {
    Solid("back", 30, 20, 200);
    Solid("icon", 24, 16, 90);
    // Each case is an animator class, its attribute text, and the bounds its factory should
    // compute.
    struct Case {
        const char* animatorClass;
        std::string keys;
        GRect bounds;
    } cases[] = {
        {"GBoxButtonAnimator", "BackID=\"back\" Back_X=\"10\" Back_Y=\"5\"", {10, 5, 39, 24}},
        {"GBoxButtonAnimator", "BackID=\"back\" Back_X=\"10\" Reg_x1=\"1\" Reg_y1=\"2\" Reg_x2=\"3\" Reg_y2=\"4\"",
         {1, 2, 3, 4}},
        // No picture: the one-pixel rectangle stays.
        {"GBoxButtonAnimator", "Back_X=\"10\" Back_Y=\"5\"", {0, 0, 0, 0}},
        {"GIconButtonAnimator", "ID=\"icon\" Pos_X=\"60\" Pos_Y=\"70\"", {60, 70, 83, 85}},
        // A "Reg" rectangle of the icon gives only the size at the position.
        {"GIconButtonAnimator", "ID=\"icon\" Pos_X=\"60\" Pos_Y=\"70\" Reg_x2=\"9\" Reg_y2=\"4\"", {60, 70, 69, 74}},
    };
    // Worked bounds for the cases. The back picture at (10, 5) gives 10 + 30 - 1 = 39 and 5 + 20 -
    // 1 = 24. The Reg keys win over the picture. The icon at (60, 70) gives 83 and 85. With Reg_x2
    // 9 and Reg_y2 4, the rectangle becomes 60 + 9 = 69 and 70 + 4 = 74.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.animatorClass) + " " + c.keys);
        GDialog* dialog = Open(Element("BUTTON", "btn", c.animatorClass, c.keys));
        EXPECT_EQ(Control(dialog, "btn")->GetAnimator()->GetBounds(), c.bounds);
        // Pops the case's dialog so every case starts from the same stack; the next Open rewrites
        // g.xml anyway.
        app->PopDialog();
    }
}

TEST_F(GameAnimators, TheIconButtonIsLighterWhileHoveredAndHalfDisabled) {
    const int red = Solid("icon", 24, 16, 220);
    const int blue = Solid("other", 24, 16, 120);
    GDialog* dialog = Open(Element("BUTTON", "btn", "GIconButtonAnimator", "ID=\"icon\" Pos_X=\"60\" Pos_Y=\"70\""));
    auto* icon = Of<GIconButtonAnimator>(dialog, "btn");
    ASSERT_NE(icon, nullptr);
    // The sprite starts on the picture named by ID.
    EXPECT_EQ(icon->GetSprite()->BitmapIndex(), red);
    // at(a) blends the 220 grey over kBack. at(255) = 40 + ((180 * 255 * 255) >> 16) = 218.
    // at(200) = 40 + 140 = 180. at(128) = 40 + 89 = 129.
    auto at = [](int a) { return MaskedBlend(kBack, 220, 0, a); };
    // Hover and pressed draw at alpha 200 and disabled at 128. Hidden and disappear leave the
    // grey, and the other looks draw at 255. The probe (70, 75) lies in the 24×16 icon at (60,
    // 70).
    const Look looks[] = {{kLookHidden, kBack},  {kLookAppear, at(255)},   {kLookHover, at(200)},
                          {kLookPressed, at(200)}, {kLookLeave, at(255)},  {kLookHover, at(200)},
                          {kLookPressCancelled, at(255)}, {kLookDisappear, kBack}, {kLookDisabled, at(128)},
                          {kLookNormal, at(255)}, {kLookHover, at(200)},  {kLookEnabled, at(255)},
                          {kLookUnchecked, at(255)}};
    for (const Look& look : looks) {
        icon->SetAnimState(look.code);
        EXPECT_EQ(Drawn(dialog, 70, 75), look.shade) << look.code;
    }
    // Swapping the icon keeps the current full-alpha look: 40 + ((80 * 255 * 255) >> 16) = 119.
    icon->SetIcon(int16_t(blue));
    EXPECT_EQ(Drawn(dialog, 70, 75), MaskedBlend(kBack, 120, 0, 255));
}

TEST_F(GameAnimators, TheJewelryButtonShowsItsHighlightEvenWithoutAJewel) {
    const int jewel = Solid("jewel", 20, 20, 180);
    const int shine = Solid("shine", 20, 20, 250);
    // drawn(180, 255) = 178, drawn(250, 255) = 248, drawn(180, 128) = 109, drawn(250, 128) = 144.
    auto drawn = [](int grey, int a) { return MaskedBlend(kBack, grey, 0, a); };
    WriteDialog("e.xml", "<Dialog/>");
    // An empty dialog, because the jewelry buttons here are built by code and added directly.
    GDialog* dialog = Push("e.xml");
    struct Case {
        int normal;
        std::vector<Look> looks;
    } cases[] = {
        {jewel,
         {{kLookAppear, drawn(180, 255)},
          {kLookHover, drawn(250, 255)},
          {kLookLeave, drawn(180, 255)},
          {kLookDisabled, drawn(180, 128)},
          {kLookEnabled, drawn(180, 255)},
          {kLookHidden, kBack}}},
        // No jewel: nothing but the highlight while hovered.
        {-1,
         {{kLookAppear, kBack},
          {kLookHover, drawn(250, 255)},
          {kLookPressCancelled, kBack},
          {kLookDisabled, kBack},
          {kLookHover, drawn(250, 128)},
          {kLookEnabled, drawn(250, 255)},
          {kLookLeave, kBack}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.normal);
        // A fresh button per case, so no look or highlight carries over between cases.
        GJewelryButtonAnimator button;
        button.SetBitmaps(Store(), int16_t(c.normal), int16_t(shine));
        // At (200, 100), the 20×20 pictures cover the probe (210, 110).
        button.SetPos(200, 100);
        button.AddToScreen(dialog);
        for (const Look& look : c.looks) {
            button.SetAnimState(look.code);
            EXPECT_EQ(Drawn(dialog, 210, 110), look.shade) << look.code;
        }
        // Highlighted it shows the highlight, hidden or not; off again a
        // hidden button stays hidden.
        button.SetAnimState(kLookHidden);
        button.SetHighlight(1);
        EXPECT_EQ(Drawn(dialog, 210, 110), drawn(250, 255));
        button.SetHighlight(0);
        EXPECT_EQ(Drawn(dialog, 210, 110), kBack);
        // The pointer leaving keeps the highlight.
        button.SetAnimState(kLookAppear);
        button.SetHighlight(1);
        button.SetAnimState(kLookLeave);
        EXPECT_EQ(Drawn(dialog, 210, 110), drawn(250, 255));
        button.SetHighlight(0);
        // With the highlight off, the leave look shows the jewel at full alpha when there is one,
        // and nothing when there is not.
        EXPECT_EQ(Drawn(dialog, 210, 110), c.normal < 0 ? kBack : drawn(180, 255));
        // Removed so the next case's button is the only one drawn into the dialog.
        button.RemoveFromScreen(dialog);
    }

    // The factory's highlight is the picture after the jewel's; an unknown
    // jewel has neither. Its bounds are the icon button's.
    auto made = [this](const char* keys) {
        GXmlDocument document;
        EXPECT_TRUE(document.LoadFromText(GString((std::string("<Animator ") + keys + "/>").c_str())));
        return std::unique_ptr<GJewelryButtonAnimator>(static_cast<GJewelryButtonAnimator*>(
            GJewelryButtonAnimator::CreateFromXml(document.GetFirstChild("Animator"), Root(), nullptr)));
    };
    auto known = made("ID=\"jewel\" Pos_X=\"60\" Pos_Y=\"70\"");
    // Expected to be the picture index right after the jewel's.
    EXPECT_EQ(known->GetHighlightBitmap(), jewel + 1);
    // The 20×20 jewel at (60, 70) gives inclusive bounds 60 + 20 - 1 = 79 and 70 + 20 - 1 = 89,
    // the same rule as the icon button.
    EXPECT_EQ(known->GetBounds(), GRect(60, 70, 79, 89));
    auto unknown = made("ID=\"nosuch\"");
    // An ID that names no picture leaves both indices at -1.
    EXPECT_EQ(unknown->GetHighlightBitmap(), -1);
    EXPECT_EQ(unknown->GetNormalBitmap(), -1);
}

// Fixture with one masked slider over values 0 to 100, its thumb kept on x 110 to 290, and a box
// run of three frames after lid0.
class MaskedSlider : public GameAnimators {
protected:
    int box = 0;
    GDialog* dialog = nullptr;
    GSliderBar* slider = nullptr;
    GMaskedSliderBarAnimator* animator = nullptr;

    void SetUp() override {
        GameAnimators::SetUp();
        Solid("thumb", 26, 12, 230);
        // box keeps lid0's index; the frames lid1 to lid3 are added right after it, and Run
        // reports frames as offsets from it.
        box = Solid("lid0", 200, 20, 60);
        for (const char* name : {"lid1", "lid2", "lid3"}) Solid(name, 200, 20, 60);
        Solid("glass", 180, 8, 250);
        dialog = Open(
            "<Control Type=\"SLIDER\" Name=\"sld\" Min=\"0\" Max=\"100\"><Animator Class=\"GMaskedSliderBarAnimator\" "
            "SliderID=\"thumb\" BoxID=\"lid0\" MaskID=\"glass\" SliderPos_X=\"110\" SliderPos_Y=\"204\" "
            "BoxPos_X=\"100\" BoxPos_Y=\"200\" MaskPos_X=\"110\" MaskPos_Y=\"200\" BoxFramesCount=\"3\" "
            "Min_X=\"110\" Max_X=\"290\"/></Control>");
        slider = static_cast<GSliderBar*>(Control(dialog, "sld"));
        animator = Of<GMaskedSliderBarAnimator>(dialog, "sld");
        ASSERT_NE(animator, nullptr);
    }
    // The thumb's alpha and the box's frame after each of count updates.
    std::string Run(int count) {
        std::string trace;
        for (int i = 0; i < count; ++i) {
            animator->Update();
            // Each entry reads "alpha/frame", with "m" added while the mask sprite is visible.
            trace += std::to_string(animator->GetThumbSprite().alpha) + "/" +
                     std::to_string(animator->GetBoxFrame() - box) + (animator->GetMaskSprite().visible ? "m " : " ");
        }
        return trace;
    }
};

TEST_F(MaskedSlider, TheThumbStaysOnTheTrackAndCanBeCaughtAlongIt) {
    // Min_X and Max_X from the XML come back unchanged.
    EXPECT_EQ(animator->GetMinX(), 110);
    EXPECT_EQ(animator->GetMaxX(), 290);
    EXPECT_EQ(animator->GetBounds(), GRect(110, 204, 316, 216));
    struct Case {
        int x, thumbX;
    } cases[] = {{150, 150}, {400, 290}, {-5, 110}, {290, 290}};
    for (const Case& c : cases) {
        // The 999 for y has no effect: the thumb's y stays at 204. x is clamped to the track, so
        // 400 gives 290 and -5 gives 110.
        animator->SetThumbPosition(c.x, 999, 1);
        EXPECT_EQ(animator->GetThumbX(), c.thumbX) << c.x;
        // The picture stands 20 - its width left of the thumb's x.
        EXPECT_EQ(ToInt(animator->GetThumbSprite().x), c.thumbX + 20 - 26) << c.x;
        EXPECT_EQ(ToInt(animator->GetThumbSprite().y), 204);
        // After each of these direct moves the state reads 9; after the move through the slider's
        // position below it reads 10.
        EXPECT_EQ(animator->GetAnimState(), 9);
    }
    // Position 50 of 0 to 100 puts the thumb at x 199 on the 110 to 290 track.
    slider->SetPosition(50);
    EXPECT_EQ(animator->GetThumbX(), 199);
    EXPECT_EQ(animator->GetAnimState(), 10);

    // Moving the slider twice to one place leaves the thumb where it was.
    animator->SetPos(int16_t(animator->GetPos().x + 10), animator->GetPos().y);
    // A second SetPos to the same place must not shift the thumb a second time.
    animator->SetPos(animator->GetPos().x, animator->GetPos().y);
    EXPECT_EQ(animator->GetThumbX(), 209);
    EXPECT_EQ(ToInt(animator->GetThumbSprite().x), 203);
    EXPECT_EQ(ToInt(animator->GetBoxSprite().x), 110);
    EXPECT_EQ(animator->GetBounds().left, 120);
    // Moves back, so the press below uses the original track from x 110.
    animator->SetPos(int16_t(animator->GetPos().x - 10), animator->GetPos().y);

    // A press far along the track catches the thumb there.
    slider->Unfocus();
    // 1 means the dialog handled the press. The press at x 270 both sets the thumb there and sets
    // the slider's position, which reads back as 89.
    EXPECT_EQ(dialog->OnLButtonDown(270, 210), 1);
    dialog->OnLButtonUp(270, 210);
    EXPECT_EQ(slider->GetPosition(), 89);
    EXPECT_EQ(animator->GetThumbX(), 270);
}

TEST_F(MaskedSlider, ClosingFadesTheThumbThenRunsTheBoxAndOpeningGoesBack) {
    slider->SetPosition(50);  // the thumb's picture from x 193 to 218
    // Look 1 shows the box and the thumb, but not the mask until the first update.
    animator->SetAnimState(1);
    EXPECT_TRUE(animator->GetBoxSprite().visible);
    EXPECT_TRUE(animator->GetThumbSprite().visible);
    EXPECT_FALSE(animator->GetMaskSprite().visible);
    // The thumb's alpha rises by 50 per update and stops at 255, while the box stays on frame 0
    // and the mask shows.
    EXPECT_EQ(Run(7), "50/0m 100/0m 150/0m 200/0m 250/0m 255/0m 255/0m ");
    // The thumb over the track is drawn at its alpha, the mask over it.
    EXPECT_EQ(Drawn(dialog, 105, 210), 60);
    // (200, 213) is on the thumb, below the mask's 8 rows: 60 + ((170 * 255 * 255) >> 16) = 228.
    EXPECT_EQ(Drawn(dialog, 200, 213), MaskedBlend(60, 230, 0, 255));
    // (200, 205) is inside the mask's rows 200 to 207, so the mask's 250 covers the thumb.
    EXPECT_EQ(Drawn(dialog, 200, 205), 250);

    animator->SetAnimState(7);
    // The thumb fades out by 50 per update from 255 down to 5. Then, with alpha 0 and the mask
    // gone, the box steps through frames 1 to 3 and stays on 3.
    EXPECT_EQ(Run(10), "205/0m 155/0m 105/0m 55/0m 5/0m 0/1 0/2 0/3 0/3 0/3 ");
    EXPECT_EQ(Drawn(dialog, 200, 213), 60);
    animator->SetAnimState(8);
    // Look 8 runs the box back through frames 2, 1, 0, then fades the thumb in again with the
    // mask.
    EXPECT_EQ(Run(5), "0/2 0/1 0/0 50/0m 100/0m ");
    animator->SetAnimState(0);
    EXPECT_EQ(Drawn(dialog, 105, 210), kBack);
    // A hidden slider keeps its look while locked.
    animator->SetLock(1);
    animator->SetAnimState(1);
    // While locked, the box stays hidden and the state stays 0.
    EXPECT_FALSE(animator->GetBoxSprite().visible);
    EXPECT_EQ(animator->GetAnimState(), 0);
}

TEST_F(GameAnimators, TheTextCheckBoxSendsItsCaptionsTheLabelLooks) {
    const int first = Solid("chk", 20, 20, 100);
    // The six pictures are consecutive, so a step's picture value is an offset from first.
    for (const char* name : {"chk_h", "chk_p", "chk_c", "chk_ch", "chk_cp"}) Solid(name, 20, 20, 100);
    GDialog* dialog = Open(Element("CHECKBOX", "chk", "GTTFTextCheckBoxAnimator",
                                   "ID=\"chk\" Pos_x=\"50\" Pos_y=\"60\" DeltaTextX=\"80\" DeltaTextY=\"10\" "
                                   "Caption=\"~Music\" Fontname=\"ARIAL.TTF\" Fontsize=\"14\" TextColor=\"0x102030\"") +
                           Element("CHECKBOX", "bare", "GTTFTextCheckBoxAnimator",
                                   "Pos_x=\"300\" Pos_y=\"300\" Caption=\"~Alone\" Fontname=\"ARIAL.TTF\""));
    auto* check = Of<GTTFTextCheckBoxAnimator>(dialog, "chk");
    ASSERT_NE(check, nullptr);
    // The leading '~' of the caption is dropped from both labels.
    EXPECT_EQ(check->GetText(), "Music");
    EXPECT_EQ(check->Edge().GetText(), "Music");
    // The edge copy is white whatever TextColor says; only the caption takes 0x102030.
    EXPECT_EQ(check->Edge().GetColor(), 0xFFFFFFu);
    EXPECT_EQ(check->Caption().GetColor(), 0x102030u);
    EXPECT_EQ(check->GetBounds(), GRect(50, 60, 69, 79));
    // The caption stands at the position plus the deltas, (50 + 80, 60 + 10); the edge copy stands
    // 2 pixels lower.
    EXPECT_EQ(At(check->Caption().GetPos()), "130,70");
    EXPECT_EQ(At(check->Edge().GetPos()), "130,72");
    EXPECT_EQ(check->GetSprite().BitmapIndex(), first);

    struct Step {
        int16_t code;
        int picture;     // -1 hidden
        bool captions;   // shown
        uint8_t alpha;   // of the captions
    } steps[] = {{1, 3, true, 255},   {5, 4, true, 255},    {9, 4, true, 128},    {10, 4, true, 255},
                 {13, 2, true, 255},  {11, 0, true, 255},   {19, 0, true, 128},   {20, 0, true, 255},
                 {12, -1, false, 255}, {1, 3, true, 255},   {2, -1, false, 255}};
    for (const Step& step : steps) {
        check->SetAnimState(step.code);
        const GSprite& box = check->GetSprite();
        EXPECT_EQ(box.visible ? box.BitmapIndex() - first : -1, step.picture) << step.code;
        for (GStTtfTextLabelAnimator* label : {&check->Caption(), &check->Edge()}) {
            EXPECT_EQ(bool(label->GetSprite()->visible), step.captions) << step.code;
            EXPECT_EQ(label->GetSprite()->alpha, step.alpha) << step.code;
        }
    }
    // The caption sits above its white copy, which sits above the box.
    GClipArray* list = dialog->GetClipArray();
    EXPECT_LT(list->IndexOf(&check->GetSprite()), list->IndexOf(check->Edge().GetSprite()));
    EXPECT_LT(list->IndexOf(check->Edge().GetSprite()), list->IndexOf(check->Caption().GetSprite()));

    // Centring the 20×20 box on (100, 100) gives 90 to 109. The captions keep their offsets: 90 +
    // 80 = 170, and 90 + 10 = 100 and 102.
    check->SetCenter(100, 100);
    EXPECT_EQ(check->GetBounds(), GRect(90, 90, 109, 109));
    EXPECT_EQ(At(check->Caption().GetPos()), "170,100");
    EXPECT_EQ(At(check->Edge().GetPos()), "170,102");

    // Without pictures the hit area is the caption's text.
    auto* bare = Of<GTTFTextCheckBoxAnimator>(dialog, "bare");
    EXPECT_EQ(bare->GetBounds().Width(), bare->Caption().GetTextBox().Width());
    // The bare checkbox names no picture, so its width comes from its caption.
    EXPECT_GT(bare->GetBounds().Width(), 10);
}

TEST_F(GameAnimators, TheBoxLabelOpensWithItsPictureAndClosesWithout) {
    const int open = Solid("box", 40, 30, 100);
    const int shut = Solid("lid", 40, 30, 160);
    const int gem = Solid("gem", 10, 10, 240);
    Solid("ruby", 10, 10, 20);
    GDialog* dialog = Open(Element("STATIC LABEL", "lbl", "GBoxLabelAnimator",
                                   "ID=\"box\" ClosedID=\"lid\" InboxID=\"gem\" Pos_x=\"100\" Pos_y=\"100\" "
                                   "Closed_x=\"100\" Closed_y=\"96\" Inbox_x=\"115\" Inbox_y=\"110\""));
    auto* label = Of<GBoxLabelAnimator>(dialog, "lbl");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetBitmapIndex(), open);
    EXPECT_EQ(label->GetClosedBitmap(), shut);
    // The 40×30 picture at (100, 100) gives inclusive bounds 139 and 129.
    EXPECT_EQ(label->GetBounds(), GRect(100, 100, 139, 129));
    // The box draws through its plane at its alpha, the picture inside as it is.
    auto box = [](int grey, int a) { return MaskedBlend(kBack, grey, 0, a); };
    label->SetAnimState(kLabelShown);
    EXPECT_EQ(Drawn(dialog, 105, 105), box(100, 255));
    // (120, 115) is inside the 10×10 gem at (115, 110), which draws its 240 as is.
    EXPECT_EQ(Drawn(dialog, 120, 115), 240);

    label->SetClosed(1);
    // Closed, the lid covers the inner picture, and nothing else is drawn there.
    EXPECT_EQ(Drawn(dialog, 120, 115), box(160, 255));
    EXPECT_EQ(Drawn(dialog, 105, 97), box(160, 255));  // at the closed position
    // The lid starts at y 96, so its 30 rows end at 125; y 128, which was inside the open box, is
    // now background.
    EXPECT_EQ(Drawn(dialog, 105, 128), kBack);
    // Shown again while closed: nothing inside.
    label->SetAnimState(kLabelHidden);
    label->SetAnimState(kLabelHover);
    EXPECT_EQ(Drawn(dialog, 120, 115), box(160, 255));
    label->SetAnimState(kLabelDisabled);
    // box(160, 128) = 40 + ((120 * 255 * 128) >> 16) = 99.
    EXPECT_EQ(Drawn(dialog, 120, 115), box(160, 128));

    // The inner picture becomes the one after the gem, which the test expects to be named "ruby".
    label->SetInboxBitmap(int16_t(gem + 1));
    label->SetClosed(0);
    // Opened again while disabled: the box draws at alpha 128, and the inner picture draws over it
    // at 128 too.
    EXPECT_EQ(Drawn(dialog, 120, 115), MaskedBlend(box(100, 128), 20, 0, 128));
    label->SetAnimState(kLabelEnabled);
    EXPECT_EQ(Drawn(dialog, 105, 128), box(100, 255));
    EXPECT_EQ(Drawn(dialog, 120, 115), MaskedBlend(box(100, 255), 20, 0, 255));
    EXPECT_EQ(label->GetInboxId(), "ruby");
    label->SetAnimState(kLabelDisappear);
    // Disappearing clears both the box and its inner picture.
    EXPECT_EQ(Drawn(dialog, 120, 115), kBack);
    EXPECT_EQ(Drawn(dialog, 105, 105), kBack);

    // With the caller's sprite there is no inner picture, and nothing
    // touches one.
    GSprite outside;
    GBoxLabelAnimator external;
    // Passing the caller's sprite makes the label drive that sprite; the label then owns no
    // inner-picture sprite.
    external.SetBitmaps(Store(), int16_t(open), int16_t(shut), int16_t(gem), &outside);
    EXPECT_EQ(external.GetInboxSprite(), nullptr);
    for (int16_t code : {kLabelShown, kLabelHover, kLabelDisabled}) external.SetAnimState(code);
    external.SetClosed(1);
    EXPECT_EQ(outside.BitmapIndex(), shut);
    external.SetClosed(0);
    external.SetInboxBitmap(int16_t(gem));
    EXPECT_EQ(outside.BitmapIndex(), open);
    // Reopened, the outside sprite shows the open picture at alpha 128, left over from
    // kLabelDisabled, the last look set.
    EXPECT_EQ(outside.alpha, 128);
    external.AddToScreen(dialog);
    // AddToScreen does not put the caller's sprite into the dialog's clip list.
    EXPECT_LT(dialog->GetClipArray()->IndexOf(&outside), 0);
}

TEST_F(GameAnimators, WritersKeepWhatTheFactoriesRead) {
    Solid("back", 30, 20, 200);
    Solid("front", 30, 20, 200);
    Solid("icon", 24, 16, 90);
    Solid("icon_h", 24, 16, 90);
    Solid("thumb", 26, 12, 230);
    Solid("lid0", 200, 20, 60);
    Solid("glass", 180, 8, 250);
    Solid("box", 40, 30, 100);
    Solid("lid", 40, 30, 160);
    Solid("gem", 10, 10, 240);
    // Every picture the writers name must exist, or the factories could not read them back.
    for (const char* name : {"chk", "chk_h", "chk_p", "chk_c", "chk_ch", "chk_cp"}) Solid(name, 20, 20, 100);
    GDialog* dialog = Open(
        Element("BUTTON", "box", "GBoxButtonAnimator",
                "BackID=\"back\" FrontID=\"front\" Back_X=\"10\" Back_Y=\"20\" Front_X=\"15\" Front_Y=\"25\"") +
        Element("BUTTON", "reg", "GBoxButtonAnimator",
                "BackID=\"back\" Reg_x1=\"1\" Reg_y1=\"2\" Reg_x2=\"50\" Reg_y2=\"60\" Back_X=\"3\"") +
        Element("BUTTON", "icon", "GIconButtonAnimator", "ID=\"icon\" HilightID=\"icon_h\" Pos_X=\"5\" Pos_Y=\"6\"") +
        Element("SLIDER", "sld", "GMaskedSliderBarAnimator",
                "SliderID=\"thumb\" BoxID=\"lid0\" MaskID=\"glass\" SliderPos_X=\"110\" SliderPos_Y=\"204\" "
                "BoxPos_X=\"100\" BoxPos_Y=\"200\" MaskPos_X=\"110\" MaskPos_Y=\"200\" BoxFramesCount=\"0\" "
                "Min_X=\"110\" Max_X=\"290\"") +
        Element("CHECKBOX", "chk", "GTTFTextCheckBoxAnimator",
                "ID=\"chk\" Pos_x=\"50\" Pos_y=\"60\" DeltaTextX=\"80\" DeltaTextY=\"10\" Caption=\"~Music\" "
                "Fontname=\"ARIAL.TTF\" Fontsize=\"14\" TextColor=\"0x102030\"") +
        Element("STATIC LABEL", "lbl", "GBoxLabelAnimator",
                "ID=\"box\" ClosedID=\"lid\" InboxID=\"gem\" Pos_x=\"100\" Pos_y=\"100\" Align=\"1\" "
                "Closed_x=\"100\" Closed_y=\"96\" Inbox_x=\"115\" Inbox_y=\"110\""));
    // Gathers the attributes into a map, so the two writes compare regardless of attribute order.
    auto attributes = [](GXmlNode* node) {
        std::map<std::string, std::string> all;
        for (GXmlNode* a = node->GetFirstAttribute(); a; a = node->GetNextAttribute(a))
            all[a->GetName().CStr()] = a->GetString("").CStr();
        return all;
    };
    GXmlDocument jewelXml;
    ASSERT_TRUE(jewelXml.LoadFromText("<Animator ID=\"icon\" Pos_X=\"7\" Pos_Y=\"8\"/>"));
    // The jewelry button is made straight from its factory, because no control here carries one.
    std::unique_ptr<GCAnimator> jewel(
        GJewelryButtonAnimator::CreateFromXml(jewelXml.GetFirstChild("Animator"), Root(), nullptr));
    for (const char* name : {"box", "reg", "icon", "jewel", "sld", "chk", "lbl"}) {
        SCOPED_TRACE(name);
        GCAnimator* animator = std::string(name) == "jewel" ? jewel.get() : Control(dialog, name)->GetAnimator();
        // Two fresh documents: one for the original's write, one for the copy's write.
        GXmlDocument first, second;
        ASSERT_TRUE(first.LoadFromText("<Animator/>"));
        ASSERT_TRUE(second.LoadFromText("<Animator/>"));
        GXmlNode* written = first.GetFirstChild("Animator");
        ASSERT_EQ(animator->SaveToXml(written), 1);
        // The written Class must be the animator's class id, because the registry below creates
        // the copy by that name.
        EXPECT_EQ(written->GetAttrString("Class", "").CStr(), std::string(animator->GetClassId().CStr()));
        // The jewelry button is made by code: its factory is not registered.
        std::unique_ptr<GCAnimator> copy(
            std::string(name) == "jewel"
                ? GJewelryButtonAnimator::CreateFromXml(written, Root(), nullptr)
                : GClassRegistry::Instance().CreateAnimator(written->GetAttrString("Class", "").CStr(), written,
                                                            nullptr));
        ASSERT_NE(copy, nullptr);
        GXmlNode* again = second.GetFirstChild("Animator");
        ASSERT_EQ(copy->SaveToXml(again), 1);
        // Each attribute written by the copy must be one written by the original, with the same
        // value; write, read, write is stable.
        EXPECT_EQ(attributes(written), attributes(again));
        // The copy also lands on the same bounds and position as the original.
        EXPECT_EQ(copy->GetBounds(), animator->GetBounds());
        EXPECT_EQ(At(copy->GetPos()), At(animator->GetPos()));
    }
}

}  // namespace
