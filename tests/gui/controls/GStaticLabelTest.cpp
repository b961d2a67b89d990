/*
 * Tests GStStaticLabelAnimator through labels loaded from dialogs: the picture it shows, its look
 * when disabled or hidden, centring, external sprites, swapping pictures and locking. The Animator
 * helper casts a named control's animator, so each test can reach the sprite and bounds the
 * animator keeps.
 */
#include "gui/controls/GStaticLabel.h"

#include "graphics/GSprite.h"
#include "tests/gui/controls/ControlsFixture.h"

namespace {

using namespace ctltest;

class GStaticLabelTest : public ControlsFixture {
protected:
    GStStaticLabelAnimator* Animator(GDialog* dialog, const char* name) {
        return static_cast<GStStaticLabelAnimator*>(Control(dialog, name)->GetAnimator());
    }
};

TEST_F(GStaticLabelTest, ShowsItsPictureAndFadesWhenDisabled) {
    const int icon = AddPicture("icon", 16, 16);
    WriteDialog("l.xml", "<Dialog>" + StdLabel("lblIcon", "icon", 5, 6) + "</Dialog>");
    GDialog* dialog = Push("l.xml");
    GBaseControl* label = Control(dialog, "lblIcon");
    GStStaticLabelAnimator* animator = Animator(dialog, "lblIcon");
    const GSprite* sprite = animator->GetSprite();
    // A static label cannot take the focus.
    EXPECT_EQ(label->CanFocus(), 0);
    EXPECT_EQ(animator->GetBitmapIndex(), icon);
    EXPECT_EQ(animator->GetName(), "icon");
    EXPECT_TRUE(sprite->visible);
    EXPECT_TRUE(OnScreen(dialog, sprite));
    EXPECT_EQ(sprite->drawMode, 3);  // the picture has an alpha plane

    // Disabling halves alpha to 128. Unfocus returns the sprite to alpha 255 and visible, also
    // after Hide.
    label->Disable();
    EXPECT_TRUE(label->IsDisabled());
    EXPECT_EQ(sprite->alpha, 128);
    label->Unfocus();
    EXPECT_EQ(sprite->alpha, 255);
    label->Hide();
    EXPECT_FALSE(sprite->visible);
    label->Unfocus();
    EXPECT_TRUE(sprite->visible);
}

TEST_F(GStaticLabelTest, AlignCentresTheBoundsAndTheSprite) {
    // The last argument gives the picture no alpha plane. Align=1 centres it on 100,50: left 100 −
    // 41 / 2 = 80 and top 50 − 21 / 2 = 40, with integer halves.
    AddPicture("panel", 41, 21, false);
    WriteDialog("c.xml", "<Dialog>" + StdLabel("lblPanel", "panel", 100, 50, "Align=\"1\"") + "</Dialog>");
    GDialog* dialog = Push("c.xml");
    GStStaticLabelAnimator* animator = Animator(dialog, "lblPanel");
    const GRect bounds = animator->GetBounds();
    EXPECT_EQ(bounds.left, 80);
    EXPECT_EQ(bounds.top, 40);
    EXPECT_EQ(bounds.Width(), 41);
    EXPECT_EQ(bounds.Height(), 21);
    EXPECT_EQ(animator->GetSprite()->hotSpot, GSprite::kHotCentre);
    EXPECT_EQ(ToInt(animator->GetSprite()->x), 100);
    EXPECT_EQ(animator->GetSprite()->drawMode, GSprite::kDrawImageFormat);  // no alpha plane
}

TEST_F(GStaticLabelTest, AnExternalSpriteStaysOffTheScreenAndOutlivesTheLabel) {
    const int icon = AddPicture("icon", 16, 16);
    WriteDialog("e.xml", "<Dialog>" + StdLabel("lblHud", "icon", 0, 0) + "</Dialog>");
    GDialog* dialog = Push("e.xml");
    GStStaticLabelAnimator* animator = Animator(dialog, "lblHud");
    GSprite* own = animator->GetSprite();
    ASSERT_TRUE(OnScreen(dialog, own));

    GSprite* pooled = new GSprite;
    // Passing a sprite makes it external. The own sprite leaves the screen, and neither
    // AddToScreen nor the label's deletion touches the external one, so its owner must delete it.
    animator->SetBitmap(Store(), int16_t(icon), pooled);
    EXPECT_TRUE(animator->IsExternalSprite());
    EXPECT_FALSE(OnScreen(dialog, own));  // the own sprite left the screen before it was deleted
    EXPECT_FALSE(OnScreen(dialog, pooled));
    animator->AddToScreen(dialog);
    EXPECT_FALSE(OnScreen(dialog, pooled));
    // The external sprite still follows the animator's state: visible, with the label's picture.
    animator->SetAnimState(kLabelShown);
    EXPECT_TRUE(pooled->visible);
    EXPECT_EQ(pooled->BitmapIndex(), icon);

    dialog->Release();  // deletes the label and its animator
    EXPECT_EQ(pooled->BitmapIndex(), icon);
    delete pooled;
}

TEST_F(GStaticLabelTest, SwappingThePictureKeepsTheSpriteOnTheScreen) {
    AddPicture("small", 10, 10);
    const int big = AddPicture("big", 30, 20);
    WriteDialog("s.xml", "<Dialog>" + StdLabel("lblSwap", "small", 4, 4) + "</Dialog>");
    GDialog* dialog = Push("s.xml");
    GStStaticLabelAnimator* animator = Animator(dialog, "lblSwap");
    const GSprite* before = animator->GetSprite();

    animator->SetFrame(int16_t(big));
    EXPECT_EQ(before->BitmapIndex(), big);
    EXPECT_EQ(animator->GetBounds().Width(), 10);  // SetFrame leaves index and bounds

    // SetBitmap with no sprite reuses the current sprite and keeps it on the screen. It updates
    // the index and bounds: width 30 from the new picture, left still 4.
    animator->SetBitmap(Store(), int16_t(big), nullptr);
    EXPECT_EQ(animator->GetSprite(), before);
    EXPECT_TRUE(OnScreen(dialog, before));
    EXPECT_EQ(animator->GetBitmapIndex(), big);
    EXPECT_EQ(animator->GetBounds().Width(), 30);
    EXPECT_EQ(animator->GetBounds().left, 4);
}

TEST_F(GStaticLabelTest, ALockedAnimatorKeepsItsCode) {
    AddPicture("icon", 16, 16);
    WriteDialog("k.xml", "<Dialog>" + StdLabel("lblLock", "icon", 0, 0) + "</Dialog>");
    GDialog* dialog = Push("k.xml");
    GStStaticLabelAnimator* animator = Animator(dialog, "lblLock");
    // Locked, the animator keeps kLabelShown and a visible sprite when the control is hidden.
    animator->SetLock(1);
    Control(dialog, "lblLock")->Hide();
    EXPECT_EQ(animator->GetAnimState(), kLabelShown);
    EXPECT_TRUE(animator->GetSprite()->visible);
}

}  // namespace
