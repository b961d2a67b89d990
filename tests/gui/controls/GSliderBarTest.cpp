/*
 * Checks GSliderBar's value arithmetic, events, keys and mouse handling, and
 * GStSliderBarAnimator's layout and second background. For the arithmetic tests the slider gets a
 * Track animator whose track ends are set directly, so point-to-value mapping runs without
 * pictures. An Events sink counts reported changes, and Slider zeroes that count after setup. The
 * XML tests build dialogs from fixture pictures, drive them with mouse and key calls, and read the
 * animator's thumb point and images. Each dialog is removed before the next case, so slot counts
 * return.
 */
#include "gui/controls/GSliderBar.h"

#include <cstring>
#include <memory>

#include "gui/GListener.h"
#include "tests/gui/controls/ControlsFixture.h"

namespace {

using namespace ctltest;

// These are the values of the Windows virtual-key codes for Left, Up, Right, Page Up and Page
// Down.
constexpr int kLeft = 0x25, kUp = 0x26, kRight = 0x27, kPageUp = 0x21, kPageDown = 0x22;

// A track of its own extent, for the control's arithmetic alone.
class Track : public GBaseSliderBarAnimator {
public:
    // Sets the track ends and orientation directly, with bounds running from start to end along x
    // and 5 pixels either side of 0 across.
    Track(int start, int end, int16_t orientation = 0) {
        m_trackStart = int16_t(start);
        m_trackEnd = int16_t(end);
        m_orientation = orientation;
        m_bounds.Set(start, -5, end, 5);
    }
    // Records where the slider placed the thumb, so tests can check the control's value-to-point
    // mapping, e.g. x 100 after a range change clamps the value to its maximum.
    void SetThumbPosition(int x, int y, int byUser) override {
        thumb = GPoint(int16_t(x), int16_t(y));
        SetAnimState(byUser ? 9 : 10);
    }
    GPoint thumb;
};

class Events : public GControlEventSink {
public:
    int OnControlCommand(GBaseControl*) override { return 0; }
    // Returns the running count, which tests read to see how many changes the slider reported.
    int OnControlEvent(GBaseControl*) override { return ++count; }
    int count = 0;
};

class SliderTest : public ControlsFixture {
protected:
    Events owner;

    std::unique_ptr<GSliderBar> Slider(int start, int end, int16_t min, int16_t max, int16_t orientation = 0) {
        std::unique_ptr<GSliderBar> slider(new GSliderBar);
        slider->SetAnimator(new Track(start, end, orientation));
        slider->SetRange(min, max);
        slider->SetOwner(&owner);
        // Unfocus comes after the range is set, because it re-evaluates the disabled state from
        // the range. The event count is zeroed afterwards, so only a test's own changes count.
        slider->Unfocus();
        owner.count = 0;
        return slider;
    }
    // A picture of that size, opaque (alpha 0).
    int Opaque(const char* name, int w, int h) {
        const int index = AddPicture(name, w, h);
        GImage* image = Store()->GetBitmap(index);
        std::memset(image->Alpha(), 0, size_t(w) * h);
        std::memset(image->Pixels(), 60, size_t(w) * h * 3);
        return index;
    }
};

TEST_F(SliderTest, PointToValueAndBack) {
    // A point maps to the nearest value. On 150 pixels for 0..100, pixel 1 is 0.67 and becomes 1,
    // pixel 2 is 1.33 and becomes 1, and points beyond either end clamp to min or max. In the long
    // ranges each pixel is worth 1000, so pixel 105 on the track 100..120 gives -20000 + 5 × 1000
    // = -15000.
    const struct {
        const char* name;
        int start, end, min, max;
        int point, value;
    } toValue[] = {
        {"remainder 100 of 150 rounds up", 0, 150, 0, 100, 1, 1},
        {"two pixels", 0, 150, 0, 100, 2, 1},
        {"three pixels", 0, 150, 0, 100, 3, 2},
        {"at the end", 0, 150, 0, 100, 150, 100},
        {"beyond the end", 0, 150, 0, 100, 400, 100},
        {"at the start", 0, 150, 0, 100, 0, 0},
        {"before the start", 0, 150, 0, 100, -30, 0},
        {"offset range", 50, 250, -10, 10, 150, 0},
        // The range is 1,000 times the track: g would be 0.
        {"long range, middle", 0, 20, 0, 20000, 10, 10000},
        {"long range, near start", 0, 20, 0, 20000, 1, 1000},
        {"long range, near end", 0, 20, 0, 20000, 19, 19000},
        {"long range, offset", 100, 120, -20000, 0, 105, -15000},
    };
    for (const auto& c : toValue) {
        SCOPED_TRACE(c.name);
        auto slider = Slider(c.start, c.end, int16_t(c.min), int16_t(c.max));
        // SetValueFromPoint both returns the value and stores it as the position.
        EXPECT_EQ(slider->SetValueFromPoint(c.point, 0), c.value);
        EXPECT_EQ(slider->GetPosition(), c.value);
    }
    // Value to point truncates: value 1 on 10..160 is 11.5 and gives 11. Value 10000 on a 20-pixel
    // track for 0..20000 gives 9 rather than 10, still inside the track.
    const struct {
        int start, end, min, max, value, point;
    } toPoint[] = {
        {0, 150, 0, 100, 50, 75},  // k = 6144
        {0, 150, 0, 100, 0, 0},     {0, 150, 0, 100, 100, 150}, {10, 160, 0, 100, 1, 11},
        {0, 20, 0, 20000, 10000, 9},  // k = 4: coarse, but inside the track
        {0, 20, 0, 20000, 20000, 20},
    };
    for (const auto& c : toPoint) {
        auto slider = Slider(c.start, c.end, int16_t(c.min), int16_t(c.max));
        const GPoint p = slider->PointFromValue(c.value);
        EXPECT_EQ(p.x, c.point) << c.value;
    }
    // A vertical slider measures along y, with x across.
    auto vertical = Slider(0, 150, 0, 100, 1);
    EXPECT_EQ(vertical->SetValueFromPoint(999, 3), 2);
    EXPECT_EQ(vertical->PointFromValue(50).y, 75);
    // An empty track or range leaves the value.
    auto empty = Slider(40, 40, 0, 100);
    empty->SetPosition(30);
    EXPECT_EQ(empty->SetValueFromPoint(90, 0), 30);
}

TEST_F(SliderTest, ValueRangeAndEvents) {
    auto slider = Slider(0, 100, 0, 100);
    slider->SetPosition(40);
    EXPECT_EQ(owner.count, 1);
    slider->SetPosition(40);
    EXPECT_EQ(owner.count, 1);  // the same value reports nothing
    slider->SetRange(0, 50);
    EXPECT_EQ(owner.count, 1);  // still inside
    // Narrowing the range clamps the value: 40 becomes 5 with one event, and the thumb goes to the
    // track's end at x 100.
    slider->SetRange(0, 5);
    EXPECT_EQ(slider->GetPosition(), 5);
    EXPECT_EQ(owner.count, 2);
    EXPECT_EQ(static_cast<Track*>(slider->GetAnimator())->thumb.x, 100);

    // An empty range disables the slider at Unfocus; a real one enables it again.
    slider->SetRange(5, 5);
    slider->Unfocus();
    EXPECT_TRUE(slider->IsDisabled());
    slider->SetRange(0, 10);
    slider->Unfocus();
    EXPECT_FALSE(slider->IsDisabled());
}

TEST_F(SliderTest, KeysStepWithinTheRange) {
    auto slider = Slider(0, 100, 0, 100);
    // Arrows step by 3 and page keys by 25. Page Up and Right raise the value; Up, Left and Page
    // Down lower it. Each step stops at 0 or 100, and a handled key returns 1 even when it is
    // already at an end.
    slider->SetSteps(3, 25);
    slider->SetPosition(50);
    const struct {
        int key;
        int value;
    } steps[] = {{kPageUp, 75}, {kPageUp, 100}, {kPageUp, 100}, {kUp, 97}, {kLeft, 94},
                 {kRight, 97}, {kPageDown, 72}, {kPageDown, 47}, {kPageDown, 22}, {kPageDown, 0}};
    for (const auto& s : steps) {
        EXPECT_EQ(slider->OnKeyDown(s.key), 1);
        EXPECT_EQ(slider->GetPosition(), s.value) << s.key;
    }
    // Keys the slider does not handle return 0. A hidden slider still answers keys, while a
    // disabled one answers neither keys nor mouse.
    EXPECT_EQ(slider->OnKeyDown('Q'), 0);
    slider->Hide();
    EXPECT_EQ(slider->OnKeyDown(kPageUp), 1);  // hidden but enabled still takes keys
    slider->Disable();
    EXPECT_EQ(slider->OnKeyDown(kPageUp), 0);
    EXPECT_EQ(slider->OnLButtonDown(10, 0), 0);
    EXPECT_EQ(slider->OnMouseMove(10, 0), 0);

    // The 16-bit ends stop a step instead of wrapping round.
    auto wide = Slider(0, 100, -32768, 32767);
    // 32767 + 30000 exceeds int16_t, so the step stops at 32767.
    wide->SetSteps(1, 30000);
    wide->SetPosition(32767);
    wide->OnKeyDown(kPageUp);
    EXPECT_EQ(wide->GetPosition(), 32767);
}

TEST_F(SliderTest, DragsClicksAndSnaps) {
    Opaque("track", 200, 10);
    Opaque("thumb", 20, 20);
    const struct {
        const char* name;
        const char* extra;
    } cases[] = {{"free", ""}, {"fixed", "FixedPosition=\"1\""}, {"track bar", "TrackBarStyle=\"1\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteDialog("s.xml", std::string("<Dialog><Control Type=\"SLIDER\" Name=\"sld\" Min=\"0\" Max=\"9\" ") +
                                 c.extra + "><Animator Class=\"GStSliderBarAnimator\" ID=\"track,thumb\" Pos_x=\"0\" "
                                           "Pos_y=\"50\"/></Control></Dialog>");
        GDialog* dialog = Push("s.xml");
        auto* slider = static_cast<GSliderBar*>(Control(dialog, "sld"));
        auto* animator = static_cast<GStSliderBarAnimator*>(slider->GetAnimator());
        // A 20-pixel thumb on a 200-pixel track: thumb centres from 10 to 190.
        EXPECT_EQ(animator->GetMinX(), 10);
        EXPECT_EQ(animator->GetMaxX(), 190);
        EXPECT_EQ(animator->GetBounds().top, 50 - 10);
        // Value 0 puts the thumb at x 10, so the press at 30 lands on the track beside it. The
        // thumb then sits under the pointer in every style.
        dialog->OnMouseMove(30, 55);
        dialog->OnLButtonDown(30, 55);
        EXPECT_TRUE(slider->IsStatePressed());
        EXPECT_EQ(animator->GetThumbPoint().x, 30);  // under the pointer, also with the track-bar style
        dialog->OnMouseMove(57, 55);
        EXPECT_EQ(slider->GetPosition(), 2);  // 47 of 180 pixels: 2.35
        // Free and fixed styles follow the pointer during the drag. The track-bar style puts the
        // thumb at value 2's point, 10 + 2 × 180 / 9 = 50. On release only the free style keeps
        // 57; fixed snaps to 50 too.
        EXPECT_EQ(animator->GetThumbPoint().x, std::string(c.name) == "track bar" ? 50 : 57);
        dialog->OnLButtonUp(57, 55);
        EXPECT_TRUE(slider->IsStateNormal());
        EXPECT_EQ(animator->GetThumbPoint().x, std::string(c.name) == "free" ? 57 : 50);
        EXPECT_EQ(animator->GetThumbSprite().y, GFixed(55));
        // Removing the dialog lets the next case write and push s.xml afresh.
        app->RemoveDialogAt(int16_t(app->GetDialogCount() - 1));
    }
}

TEST_F(SliderTest, TheSecondBackgroundCoversTheTrackFromTheThumb) {
    Opaque("track", 100, 6);
    Opaque("thumb", 10, 10);
    const int free = FreeSlots();
    // The 100-pixel track starts at x 100 with a 10-pixel thumb. While hovered, the second
    // background's alpha is 255 from its left edge up to the thumb, so run counts columns from the
    // picture's left. Value 50 puts the thumb at 149, giving 49. With the track widened by
    // delta_min or delta_max, the thumb falls outside the picture and the run is clamped to 0 or
    // to all 100 columns.
    const struct {
        const char* name;
        const char* deltas;
        int thumbValue;
        int run;
    } cases[] = {
        {"inside", "", 50, 49},  // the thumb at 149: k = 3686
        // A track reaching past the picture: the run stays inside it.
        {"before the picture", "delta_min=\"-40\" delta_max=\"0\"", 0, 0},
        {"past the picture", "delta_min=\"0\" delta_max=\"-60\"", 100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteDialog("d.xml", std::string("<Dialog><Control Type=\"SLIDER\" Name=\"sld\"><Animator "
                                         "Class=\"GStSliderBarAnimator\" ID=\"track,thumb\" DoubleBackground=\"1\" "
                                         "Pos_x=\"100\" Pos_y=\"100\" ") +
                                 c.deltas + "/></Control></Dialog>");
        GDialog* dialog = Push("d.xml");
        auto* slider = static_cast<GSliderBar*>(Control(dialog, "sld"));
        auto* animator = static_cast<GStSliderBarAnimator*>(slider->GetAnimator());
        ASSERT_NE(animator->GetSecondSprite(), nullptr);
        EXPECT_EQ(FreeSlots(), free - 2);  // the background's copy and the second background
        slider->SetPosition(int16_t(c.thumbValue));
        slider->SetHover(1);
        EXPECT_TRUE(animator->GetSecondSprite()->visible);
        const GImage* second = animator->GetSecondImage();
        int run = 0;
        while (run < second->Width() && second->Alpha()[run] == 255) ++run;
        EXPECT_EQ(run, c.run);
        // The last row has the same run: its final covered column is 255, and with run 0, column 0
        // stays 0.
        EXPECT_EQ(second->Alpha()[size_t(second->Height() - 1) * second->Width() + size_t(std::max(0, run - 1))],
                  run ? 255 : 0);
        // Ending the hover hides the second sprite and puts its alpha plane back.
        slider->SetHover(0);
        EXPECT_FALSE(animator->GetSecondSprite()->visible);
        EXPECT_EQ(second->Alpha()[0], 0);  // restored
        app->RemoveDialogAt(int16_t(app->GetDialogCount() - 1));
        EXPECT_EQ(FreeSlots(), free);
    }
}

TEST_F(SliderTest, MissingPicturesDrawNothingAndKeysStillWork) {
    WriteDialog("m.xml", "<Dialog><Control Type=\"SLIDER\" Name=\"sld\"><Animator Class=\"GStSliderBarAnimator\" "
                         "ID=\"nothing,nowhere\" DoubleBackground=\"1\" Pos_x=\"10\" Pos_y=\"10\"/></Control></Dialog>");
    GDialog* dialog = Push("m.xml");
    auto* slider = static_cast<GSliderBar*>(Control(dialog, "sld"));
    auto* animator = static_cast<GStSliderBarAnimator*>(slider->GetAnimator());
    // Neither picture exists, so there is no second sprite, the background index is -1 and the
    // thumb range collapses to one point. Clicks then leave the value, while keys still change it:
    // one Page Up gives 10.
    EXPECT_EQ(animator->GetSecondSprite(), nullptr);
    EXPECT_EQ(animator->GetBackgroundSprite().BitmapIndex(), -1);
    EXPECT_EQ(animator->GetMinX(), animator->GetMaxX());
    EXPECT_EQ(slider->SetValueFromPoint(50, 10), slider->GetPosition());
    slider->SetHover(1);
    EXPECT_EQ(slider->OnKeyDown(kPageUp), 1);
    EXPECT_EQ(slider->GetPosition(), 10);
}

}  // namespace
