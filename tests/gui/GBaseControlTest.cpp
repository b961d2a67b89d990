/*
 * Checks a base control's defaults, how its setters treat null and bad indexes, its XML save, the
 * animator's centring, positioning and inclusive hit testing, the sprite alpha draw-mode mapping
 * and the parsing of numeric click texts. Each test builds its own objects from the GUI test
 * support, so no state passes between tests.
 */
#include "gui/GBaseControl.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "core/GImage.h"
#include "graphics/GSprite.h"
#include "gui/GCAnimator.h"
#include "gui/GListener.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using guitest::TestAnimator;
using guitest::TestControl;

// A new control is hidden rather than visible, has state -1 and group 0, and cannot take focus.
TEST(GBaseControl, FreshControlIsEnabledInvisibleAndIdle) {
    TestControl control;
    EXPECT_FALSE(control.IsDisabled());
    EXPECT_TRUE(control.IsHidden());
    EXPECT_EQ(control.CanFocus(), 0);
    EXPECT_FALSE(control.IsHover());
    EXPECT_EQ(control.GetState(), -1);
    EXPECT_EQ(control.GetGroup(), 0);
    // Without an animator nothing is hit and animator states go nowhere.
    EXPECT_EQ(control.HitTest(0, 0), 0);
    EXPECT_EQ(control.HitTestRegion(0, 0), 0);
    // With no animator attached this call must simply return; the test passes as long as it does
    // not crash.
    control.SetAnimatorState(1);
}

TEST(GBaseControl, NullTextsAndHandlersAreIgnoredAndHandlerIndexesChecked) {
    TestControl control;
    control.SetOnClickCommand("cmClose");
    // Each null set is ignored, so the values from the calls before it remain, as the checks below
    // show.
    control.SetOnClickCommand(nullptr);
    control.SetAnimatorClassName("GStButtonAnimator");
    control.SetAnimatorClassName(nullptr);
    EXPECT_TRUE(control.GetOnClickCommand() == "cmClose");
    EXPECT_TRUE(control.GetAnimatorClassName() == "GStButtonAnimator");

    GInterfaceEventHandler handler;
    // A null handler is not stored, so the count is 1 and index 0 is the real handler.
    control.AddEventHandler(nullptr);
    control.AddEventHandler(&handler);
    EXPECT_EQ(control.GetEventHandlerCount(), 1);
    EXPECT_EQ(control.GetEventHandler(0), &handler);
    // Any index outside 0 up to count minus 1 gives null.
    EXPECT_EQ(control.GetEventHandler(-1), nullptr);
    EXPECT_EQ(control.GetEventHandler(1), nullptr);
}

TEST(GBaseControl, SaveToXmlWritesTypeAndContainerFlag) {
    GXmlDocument document;
    ASSERT_TRUE(document.LoadFromText(GString("<Control/>")));
    GXmlNode* element = document.GetFirstChild("Control");
    ASSERT_NE(element, nullptr);
    TestControl control;
    control.SetTypeName(GString("BUTTON"));
    // The -1 default on the IsContainer read below tells a missing attribute apart from the 0 a
    // plain control writes.
    EXPECT_EQ(control.SaveToXml(element), 1);
    EXPECT_TRUE(element->GetAttrString("Type", "") == "BUTTON");
    EXPECT_EQ(element->GetAttrInt("IsContainer", -1), 0);
}

TEST(GCAnimator, CentreAndPositionKeepTheSizesOfBothRectangles) {
    // The bounds measure 5 x 7 (see the width checks below); the region 0..2 is 3 wide because
    // edges are inclusive.
    TestAnimator animator(0, 0, 5, 7);
    animator.SetRegion(GRect(0, 0, 2, 2));
    animator.SetCenter(100, 50);
    EXPECT_EQ(animator.GetBounds().left, 98);  // 100 - 5/2
    EXPECT_EQ(animator.GetBounds().top, 47);   // 50 - 7/2
    // The region moves by the same offset as the bounds, so 0..2 becomes 98..100.
    EXPECT_EQ(animator.GetRegion().left, 98);
    EXPECT_EQ(animator.GetRegion().right, 100);
    animator.SetPos(10, 20);
    const GRect b = animator.GetBounds(), r = animator.GetRegion();
    EXPECT_EQ(b.right - b.left + 1, 5);
    EXPECT_EQ(b.bottom - b.top + 1, 7);
    EXPECT_EQ(r.right - r.left + 1, 3);
    EXPECT_EQ(animator.GetPos().x, 10);
    EXPECT_EQ(animator.GetPos().y, 20);
    // Edges are inclusive.
    EXPECT_EQ(animator.HitTest(14, 26), 1);
    // At position 10, 20 the bounds cover 10..14 by 20..26, so x 15 is one past the right edge.
    EXPECT_EQ(animator.HitTest(15, 26), 0);

    // A new rectangle replaces the old one and leaves the position.
    animator.SetBounds(GRect(0, 0, 3, 3));
    // The new bounds are used as given and are not moved to the kept position 10, 20.
    EXPECT_EQ(animator.HitTest(3, 3), 1);
    EXPECT_EQ(animator.HitTest(14, 26), 0);
    EXPECT_EQ(animator.GetPos().x, 10);
}

TEST(GCAnimator, ControlOwnsItsAnimatorAndKeepsTheSameOne) {
    TestControl control;
    auto* animator = new TestAnimator(0, 0, 4, 4);
    control.SetAnimator(animator);
    control.SetAnimator(animator);  // the same object is not deleted
    // The control answers the hit through its animator: 3, 3 lies inside the 4 x 4 bounds at 0, 0.
    EXPECT_EQ(control.HitTest(3, 3), 1);
    control.SetAnimatorState(GCAnimator::kAnimAppear);
    EXPECT_EQ(animator->GetAnimState(), GCAnimator::kAnimAppear);
}

// A bitmap source holding one 2 x 2 image of the given format at index 0 and nothing else; it
// deletes that image when it is destroyed.
class OneImage : public GSpriteBitmaps {
public:
    explicit OneImage(uint8_t format) : m_image(GImage::Create(2, 2, 0, format)) {}
    ~OneImage() { delete m_image; }
    GImage* GetBitmap(int index) const override { return index == 0 ? m_image : nullptr; }

private:
    GImage* m_image;
};

TEST(SetSpriteAlphaDrawMode, MapsModesAndResolvesTheImageFormat) {
    // Each row is a starting draw mode and the mode it must become when there is no bitmap source;
    // 14 and 3 stay as they are.
    const int table[][2] = {{0, 7}, {1, 8}, {2, 3}, {12, 10}, {16, 17}, {18, 19}, {20, 21}, {14, 14}, {3, 3}};
    for (const auto& row : table) {
        GSprite sprite;
        sprite.drawMode = uint8_t(row[0]);
        SetSpriteAlphaDrawMode(&sprite, nullptr);
        EXPECT_EQ(sprite.drawMode, row[1]) << row[0];
    }
    OneImage formatOne(1);
    GSprite sprite;  // mode 6, frame 0
    SetSpriteAlphaDrawMode(&sprite, nullptr);
    EXPECT_EQ(sprite.drawMode, 6);
    // Without a source mode 6 stayed 6; with one, the format 1 image of frame 0 turns it into 8.
    SetSpriteAlphaDrawMode(&sprite, &formatOne);
    EXPECT_EQ(sprite.drawMode, 8);

    GSprite missing;
    missing.frame = GFixed(5);
    // Frame 5 has no bitmap in the source, so no format is found and mode 6 stays.
    SetSpriteAlphaDrawMode(&missing, &formatOne);
    EXPECT_EQ(missing.drawMode, 6);
}

// Only text made wholly of digits is an id: empty text, a leading space, a sign or trailing
// letters give -1, and a value too large for int stops at INT32_MAX.
TEST(ClickText, OnlyDigitsAloneAreAnIdAndALargeOneStaysAtTheLimit) {
    const struct {
        const char* text;
        int id;
    } cases[] = {{"", -1},         {"0", 0},        {"12", 12},          {"12a", -1},
                 {" 7", -1},       {"-3", -1},      {"cmShowRoom(2)", -1}, {"99999999999", INT32_MAX}};
    for (const auto& c : cases) EXPECT_EQ(ClickTextId(GString(c.text)), c.id) << c.text;
}

}  // namespace
