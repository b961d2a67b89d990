// GEdit and its animators as a cfg dataset makes them: the caption drawn
// once into an image of its box and cut at the box's edges, the look codes,
// and what GEdit does with the base operations.
#include <string>

#include "gui/controls/GEdit.h"
#include "tests/gui/controls/OldControlsFixture.h"

namespace {

using namespace ctltest;

class EditTest : public OldControlsFixture {
protected:
    GDialog* PushEdit(const std::string& animator) {
        WriteCfg("edit.cfg", "Dialog {\n Name = Edits\n control0 { Type = GEdit Name = edtTitle Group = 2 animator {" +
                                 animator + " } }\n}\n");
        return PushCfg("edit.cfg");
    }
};

const char* const kCaption =
    " class = GEditTextAnimator FontName = Small region_x1 = 10 region_y1 = 20 region_x2 = 49 region_y2 = 27"
    " Color0 = 0x00FF80 Caption = \"Captions_far_too_long_for_the_box\"";

TEST_F(EditTest, CaptionIsDrawnOnceAndCutAtItsBox) {
    GDialog* dialog = PushEdit(kCaption);
    auto* edit = dynamic_cast<GEdit*>(Control(dialog, "edtTitle"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetGroup(), 2);
    EXPECT_EQ(edit->GetState(), 0);
    EXPECT_EQ(edit->CanFocus(), 1);
    auto* animator = dynamic_cast<GEditTextAnimator*>(edit->GetAnimator());
    ASSERT_NE(animator, nullptr);
    GImage* image = animator->GetImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 40);
    EXPECT_EQ(image->Height(), 8);
    // The glyphs reach the image's last columns; nothing is written past them.
    int lastColumns = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 36; x < 40; ++x) lastColumns += image->Alpha()[y * 40 + x] == 0;
    EXPECT_GT(lastColumns, 0);
    EXPECT_EQ(image->Alpha()[7 * 40], 255);  // the eighth row lies below the glyphs

    edit->StartAppear();
    EXPECT_TRUE(animator->GetSprite()->visible);
    dialog->RepaintDirty(1);
    EXPECT_EQ(HashArea(GRect(0, 10, 59, 37)), 0x4cf0903835b9c8bfull);

    // Taken off the screen, the image is given back.
    const int free = FreeSlots();
    animator->RemoveFromScreen(dialog);
    EXPECT_EQ(FreeSlots(), free + 1);
    EXPECT_EQ(animator->GetImage(), nullptr);
}

TEST_F(EditTest, BaseOperationsSendTheirLookCodes) {
    GDialog* dialog = PushEdit(kCaption);
    auto* edit = static_cast<GEdit*>(Control(dialog, "edtTitle"));
    GSprite* sprite = static_cast<GEditTextAnimator*>(edit->GetAnimator())->GetSprite();
    const struct {
        void (*op)(GEdit*);
        int16_t code;
        int visible, alpha, hidden, disabled;
    } steps[] = {
        {[](GEdit* e) { e->SetVisible(1); }, 1, 1, 255, 0, 0},
        {[](GEdit* e) { e->Disable(); }, 3, 1, 128, 0, 1},
        {[](GEdit* e) { e->SetEnabled(0); }, 3, 1, 128, 0, 1},  // no change: no code
        {[](GEdit* e) { e->SetEnabled(1); }, 4, 1, 255, 0, 0},
        {[](GEdit* e) { e->Hide(); }, 2, 0, 255, 1, 0},
        {[](GEdit* e) { e->Unfocus(); }, 1, 1, 255, 0, 0},
        {[](GEdit* e) { e->StartDisappear(); }, 2, 0, 255, 0, 0},
        {[](GEdit* e) { e->StartAppear(); }, 1, 1, 255, 0, 0},
    };
    for (const auto& s : steps) {
        s.op(edit);
        EXPECT_EQ(edit->GetAnimator()->GetAnimState(), s.code);
        EXPECT_EQ(sprite->visible, s.visible);
        EXPECT_EQ(sprite->alpha, s.alpha);
        EXPECT_EQ(edit->IsHidden(), s.hidden);
        EXPECT_EQ(edit->IsDisabled(), s.disabled);
    }
    EXPECT_EQ(edit->IsAppearing(), 0);  // the caption has no animation to play
    EXPECT_EQ(edit->IsHover() + edit->IsStatePressed() + edit->OnKeyDown(13) + edit->OnChar('a'), 0);
    edit->SetText(GCString("typed"));
    EXPECT_EQ(edit->GetText(), GCString("typed"));
    // A new colour is kept for later; the caption is not drawn again.
    dialog->RepaintDirty(1);
    const uint64_t before = HashArea(GRect(0, 10, 59, 37));
    edit->SetColor(0xFF0000);
    dialog->RepaintDirty(1);
    EXPECT_EQ(HashArea(GRect(0, 10, 59, 37)), before);
}

TEST_F(EditTest, AnimatorWithoutFontOrRoomIsNotMade) {
    const struct {
        const char* animator;
        bool made;
    } cases[] = {
        {" class = GEditTextAnimator FontName = Small region_x2 = 9 region_y2 = 9", true},
        {" class = GEditTextAnimator FontName = Small region_x1 = 5 region_x2 = 4 region_y2 = 9", false},
        {" class = GEditAnimator", true},
    };
    for (const auto& c : cases) {
        GDialog* dialog = PushEdit(c.animator);
        GCAnimator* animator = Control(dialog, "edtTitle")->GetAnimator();
        EXPECT_EQ(animator != nullptr, c.made) << c.animator;
        if (animator && animator->GetClassId() == GCString("GEditAnimator")) {
            EXPECT_EQ(static_cast<GEditAnimator*>(animator)->GetSprite(), nullptr);
        }
    }
    // Without any strip font the caption has nothing to draw with.
    Root()->GetOldFontManager()->Clear();
    GDialog* dialog = PushEdit(kCaption);
    EXPECT_EQ(Control(dialog, "edtTitle")->GetAnimator(), nullptr);
    EXPECT_TRUE(LogHas("Cannot create animator GEditTextAnimator"));
}

}  // namespace
