/*
 * Tests the bitmap-font button and label animators. Animators are built either directly from an
 * XML element through the button's CreateFromXml factory, or through a dialog the fixture writes
 * and pushes. The fixture supplies the test font and a picture store. AddColouredButton fills the
 * three button pictures with colours of their own so the pixel hashes depend on which one is
 * drawn. The tests cover how per-look settings pass from one look to the next, where bounds come
 * from, the disabled alpha ceiling, back-buffer hashes for each look, behaviour with no bitmap
 * font, and dictionary lookup for labels.
 */
#include "gui/controls/GBmpTextAnimators.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "core/GDibImage.h"
#include "core/GDictionary.h"
#include "core/GXml.h"
#include "graphics/GFill.h"
#include "gui/controls/GButton.h"
#include "tests/gui/controls/BmpFontFixture.h"
#include "support/PictureHash.h"

namespace {

using namespace ctltest;

// Turns a point into a pair so that EXPECT_EQ can compare and print both coordinates in one check.
std::pair<int, int> Pair(GPoint p) { return {p.x, p.y}; }

class BmpTextAnimatorsTest : public BmpFontFixture {
protected:
    // Parses the text and hands its Animator element to the button factory, with the fixture's
    // root and no owning control. A parse failure is only reported, and the factory still runs.
    // The unique_ptr is released and rewrapped so ownership moves from the base-class pointer to
    // the derived type.
    std::unique_ptr<GStBmpFontButtonAnimator> Button(const std::string& xml) {
        GXmlDocument document;
        EXPECT_TRUE(document.LoadFromText(GString(xml.c_str()))) << xml;
        std::unique_ptr<GCAnimator> made(
            GStBmpFontButtonAnimator::CreateFromXml(document.GetFirstChild("Animator"), Root(), nullptr));
        return std::unique_ptr<GStBmpFontButtonAnimator>(static_cast<GStBmpFontButtonAnimator*>(made.release()));
    }
    // Three button pictures of 40 x 16 in colours of their own.
    void AddColouredButton() {
        // AddButtonPictures returns the store index of the first of three consecutive pictures,
        // which the loop reaches as first + i.
        const int first = AddButtonPictures("btn", 40, 16);
        const uint32_t colours[3] = {0x3050A0, 0x40A060, 0xA04030};
        for (int i = 0; i < 3; ++i) {
            GImage* picture = Store()->GetBitmap(first + i);
            FillImage(picture, colours[i]);
            std::fill_n(picture->Alpha(), 40 * 16, uint8_t(0));
        }
    }
};

// Built with a NormalState child that has no Color. The ActiveState child sets only Color and
// Text_x, and there is no PressState.
TEST_F(BmpTextAnimatorsTest, EachLookCarriesItsSettingsFromTheOneBefore) {
    auto button = Button(
        "<Animator Fontname=\"TESTFONT\" Color=\"0x111111\" Text_x=\"4\" Text_y=\"3\" SpaceSize=\"7\" Caption=\"Go\" "
        "Translate=\"0\"><NormalState Distance=\"1\"/><ActiveState Color=\"0x00FF00\" Text_x=\"6\"/></Animator>");
    using B = GStBmpFontButtonAnimator;
    // The normal look's own child has no colour: 0, not the element's.
    EXPECT_EQ(button->GetLookColor(B::kLookNormalText), 0u);
    // The offset (4, 3), SpaceSize and the NormalState's Distance 1 end up in the normal look,
    // even though the colour stays 0.
    EXPECT_EQ(Pair(button->GetLookOffset(B::kLookNormalText)), std::make_pair(4, 3));
    EXPECT_EQ(button->GetLookFormat(B::kLookNormalText).SpaceSize, 7);
    EXPECT_EQ(button->GetLookFormat(B::kLookNormalText).Distance, 1);
    EXPECT_EQ(button->GetLookFormat(B::kLookNormalText).HChar, 20);
    EXPECT_EQ(button->GetLookColor(B::kLookActiveText), 0x00FF00u);
    // The active look overrides x with 6 but keeps y 3 and Distance 1 from the normal look.
    EXPECT_EQ(Pair(button->GetLookOffset(B::kLookActiveText)), std::make_pair(6, 3));
    EXPECT_EQ(button->GetLookFormat(B::kLookActiveText).Distance, 1);
    EXPECT_NE(button->GetLookFont(B::kLookActiveText), nullptr);
    // No PressState: pressing keeps the caption in the look it had.
    EXPECT_EQ(button->GetLookFont(B::kLookPressedText), nullptr);
    // Pressing after hovering: the pressed look has no font, so the caption keeps the active
    // look's x of 100 + 6 = 106 and its colour 0x00FF00.
    button->SetPos(100, 50);
    button->SetAnimState(kLookHover);
    button->SetAnimState(kLookPressed);
    EXPECT_EQ(button->GetCaption()->GetPosition().x, GFixed(106));
    EXPECT_EQ(button->GetCaption()->GetColor(), 0x00FF00u);

    // Looks without a colour of their own take the one before.
    button = Button("<Animator Fontname=\"TESTFONT\" Color=\"0x123456\"><ActiveState/><PressState/></Animator>");
    // Without a NormalState child the normal look takes the element's colour. The empty Active and
    // Press children then inherit it in turn, unlike the first case where an explicit child gave
    // 0.
    EXPECT_EQ(button->GetLookColor(B::kLookNormalText), 0x123456u);
    EXPECT_EQ(button->GetLookColor(B::kLookActiveText), 0x123456u);
    EXPECT_EQ(button->GetLookColor(B::kLookPressedText), 0x123456u);
}

TEST_F(BmpTextAnimatorsTest, BoundsComeFromThePictureOrTheCaption) {
    AddColouredButton();
    auto button = Button("<Animator ID=\"btn\" Fontname=\"TESTFONT\" Caption=\"Go\" Pos_x=\"30\" Pos_y=\"40\"/>");
    // With the "btn" pictures of 40 x 16 placed at (30, 40), the box runs to 30 + 40 = 70 and 40 +
    // 16 = 56.
    EXPECT_EQ(button->GetBounds(), GRect(30, 40, 70, 56));
    // Without a picture the caption's box: "!!" is two glyphs 4 wide plus 2
    // after each, 9 rows high.
    button = Button("<Animator Fontname=\"TESTFONT\" Caption=\"!!\" Translate=\"0\" Pos_x=\"30\" Pos_y=\"40\"/>");
    EXPECT_EQ(button->GetBounds().Width(), 12);
    // The caption box's height is the font's glyph height.
    EXPECT_EQ(button->GetBounds().Height(), kGlyphHeight);
    // Captions: "~" shows the rest with Translate on; two characters are never looked up.
    button = Button("<Animator Fontname=\"TESTFONT\" Caption=\"~Play\"/>");
    EXPECT_EQ(button->GetCaption()->GetText(), GString("Play"));
    button = Button("<Animator Fontname=\"TESTFONT\" Caption=\"~P\"/>");
    EXPECT_EQ(button->GetCaption()->GetText(), GString("~P"));
}

// The disabled look caps alpha at 128 for both the sprite and the caption. Values below the cap
// pass through unchanged.
TEST_F(BmpTextAnimatorsTest, AlphaNeverRisesAboveTheDisabledCeiling) {
    AddColouredButton();
    auto button = Button("<Animator ID=\"btn\" Fontname=\"TESTFONT\" Caption=\"Go\"/>");
    button->SetAnimState(kLookDisabled);
    button->SetAlpha(200);
    EXPECT_EQ(button->GetSprite()->alpha, 128);
    EXPECT_EQ(button->GetCaption()->GetAlpha(), 128);
    button->SetAlpha(100);
    EXPECT_EQ(button->GetSprite()->alpha, 100);
    EXPECT_EQ(button->GetCaption()->GetAlpha(), 100);
}

// The button and the label as they reach the back buffer, one hash per look.
TEST_F(BmpTextAnimatorsTest, LayoutGoldensPerLook) {
    // The same fixture pictures as the bounds test, used here inside a full dialog so the drawing
    // path is exercised.
    AddColouredButton();
    // A backdrop, so that what a look hides is painted over.
    const int backdrop = AddPicture("bg", 120, 100);
    FillImage(Store()->GetBitmap(backdrop), 0x204020);
    std::fill_n(Store()->GetBitmap(backdrop)->Alpha(), 120 * 100, uint8_t(0));
    // The label lblBack puts the backdrop at (0, 0) under both controls. The button's Active and
    // Press children change offset, colour and Distance, and the label has a two-line caption.
    WriteDialog("g.xml",
                "<Dialog>" + StdLabel("lblBack", "bg", 0, 0) + "<Control Type=\"BUTTON\" Name=\"btnGo\"><Animator Class=\"GStBmpFontButtonAnimator\" "
                "ID=\"btn\" Fontname=\"TESTFONT\" Caption=\"Go!\" Translate=\"0\" Text_x=\"6\" Text_y=\"3\" "
                "Distance=\"1\" Color=\"0xFFFFFF\" Pos_x=\"20\" Pos_y=\"20\"><ActiveState Text_x=\"8\" "
                "Color=\"0xFFFF00\"/><PressState Text_x=\"9\" Text_y=\"5\" Distance=\"3\"/></Animator></Control>"
                "<Control Type=\"TEXT LABEL\" Name=\"lblScore\"><Animator Class=\"GStBmpTextLabelAnimator\" "
                "Fontname=\"TESTFONT\" Caption=\"Score 42\\nLevel 7\" Translate=\"0\" Pos_x=\"20\" Pos_y=\"60\" "
                "Distance=\"1\" UnderLineDistance=\"2\" SpaceSize=\"5\"/></Control></Dialog>");
    GDialog* dialog = Push("g.xml");
    GBaseControl* button = Control(dialog, "btnGo");
    GBaseControl* label = Control(dialog, "lblScore");
    ASSERT_NE(button->GetAnimator(), nullptr);
    ASSERT_NE(label->GetAnimator(), nullptr);
    // One row per look: the control, the state code to set, the back-buffer rectangle to hash and
    // the expected hash.
    const struct {
        const char* look;
        GBaseControl* control;
        int16_t code;
        GRect area;
        uint64_t hash;
    } rows[] = {
        {"button normal", button, kLookNormal, GRect(20, 20, 59, 35), 0x7bee1f6fbc28ac9ull},
        {"button hover", button, kLookHover, GRect(20, 20, 59, 35), 0x717c9ea805c95f7full},
        {"button pressed", button, kLookPressed, GRect(20, 20, 59, 35), 0x290ce1ee81a9856dull},
        {"button disabled", button, kLookDisabled, GRect(20, 20, 59, 35), 0x5bc2f2f4e8e274f1ull},
        {"label shown", label, kLabelShown, GRect(20, 60, 79, 89), 0xd73150ca02858a2full},
        {"label hidden", label, kLabelHidden, GRect(20, 60, 79, 89), 0xcbad01fbf014ac0bull},
    };
    // Rows run in order on one dialog, so each hash covers whatever the previous rows left in the
    // area and this row's repaint drew over it.
    for (const auto& row : rows) {
        row.control->SetAnimatorState(row.code);
        // Repaints what the state change marked dirty before the back buffer is read.
        dialog->RepaintDirty(1);
        GDibImage* back = app->GetBackBuffer();
        // The back buffer is locked only while its pixels are hashed.
        back->Lock();
        const uint64_t hash = AreaHash(*back, row.area);
        back->Unlock();
        // On a mismatch the actual hash is printed in hex next to the look's name, so it can be
        // compared with the row.
        EXPECT_EQ(hash, row.hash) << row.look << std::hex << " 0x" << hash;
    }
}

// With every bitmap font cleared, the button is still created, without a caption, and still
// clicks. The label cannot be created at all.
TEST_F(BmpTextAnimatorsTest, WithoutAnyBitmapFontTheButtonWorksWithoutCaption) {
    Root()->GetBmpFontManager()->ClearFonts();
    AddColouredButton();
    WriteDialog("n.xml",
                "<Dialog><Control Type=\"BUTTON\" Name=\"btnGo\" OnClick=\"cmCancelWait\"><Animator "
                "Class=\"GStBmpFontButtonAnimator\" ID=\"btn\" Caption=\"Go\" Pos_x=\"20\" Pos_y=\"20\"/></Control>"
                "<Control Type=\"TEXT LABEL\" Name=\"lblNone\"><Animator Class=\"GStBmpTextLabelAnimator\" "
                "Caption=\"x\"/></Control></Dialog>");
    GDialog* dialog = Push("n.xml");
    auto* animator = dynamic_cast<GStBmpFontButtonAnimator*>(Control(dialog, "btnGo")->GetAnimator());
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetCaption(), nullptr);
    // Every state code from 0 to 9 is sent while there is no caption; the test only requires that
    // none of them fails.
    for (int16_t code = 0; code <= 9; ++code) animator->SetAnimState(code);
    animator->SetAnimState(kLookEnabled);
    animator->SetAnimState(kLookNormal);
    // (30, 25) lies inside the 40 x 16 picture at (20, 20). Move, press and release there queue
    // the OnClick command once.
    dialog->OnMouseMove(30, 25);
    dialog->OnLButtonDown(30, 25);
    dialog->OnLButtonUp(30, 25);
    EXPECT_EQ(Invoker()->QueueCount(), 1);
    // The label cannot be made without a font: its control has no animator.
    EXPECT_EQ(Control(dialog, "lblNone")->GetAnimator(), nullptr);
}

// Unlike the button's caption, the label looks up its whole text, tilde included, and the lookup
// is turned off by SetTranslate(0).
TEST_F(BmpTextAnimatorsTest, TheLabelLooksItsCaptionUpWithoutTheTildeRule) {
    GDictionary dictionary;
    GXmlDocument words;
    ASSERT_TRUE(words.LoadFromText(GString("<D><Row Key=\"~HI\" Value=\"Hello\"/><Row Key=\"GO\" Value=\"Go!\"/></D>")));
    dictionary.Load(words.GetFirstChild("D"));
    GXmlDocument document;
    ASSERT_TRUE(document.LoadFromText(GString("<Animator Fontname=\"TESTFONT\" MaxTextLength=\"4\"/>")));
    GStBmpTextLabelAnimator label;
    // LoadXml returns 1 on success. It is given the root's font manager explicitly, because the
    // label is built outside any dialog.
    ASSERT_EQ(label.LoadXml(document.GetFirstChild("Animator"), Root(), Root()->GetBmpFontManager(), nullptr), 1);
    label.SetDictionary(&dictionary);
    // The dictionary key is "~HI" with its tilde, so "Hello" is found only because the tilde is
    // kept in the lookup.
    label.SetText(GString("~HI"));
    EXPECT_EQ(label.GetText(), GString("Hello"));
    label.SetTranslate(0);
    // "GO" has the entry "Go!", but with Translate off the text is shown as given.
    label.SetText(GString("GO"));
    EXPECT_EQ(label.GetText(), GString("GO"));
    // MaxTextLength from the XML sets the bitmap text's slot count.
    EXPECT_EQ(label.GetBmpText()->GetMaxSlots(), 4);
}

}  // namespace
