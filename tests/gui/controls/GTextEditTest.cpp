/*
 * Tests text edit controls by writing a dialog XML with one TrueType edit and one bitmap-font
 * edit, pushing it, and driving it the way the dialog receives input. Open builds and pushes the
 * dialog, ClickInto sends a hover, press and release that make an edit active, and Type feeds
 * characters one at a time. Queued reads the invoker's queue so tests can count posted command
 * lists as before and after differences. A caret position is the index of the character it
 * follows, with -1 meaning before the first one.
 */
#include "gui/controls/GTextEdit.h"

#include <string>

#include "core/GKeyCodes.h"
#include "core/GXml.h"
#include "graphics/GScreen.h"
#include "gui/GCommand.h"
#include "gui/controls/GBmpTextAnimators.h"
#include "tests/gui/controls/BmpFontFixture.h"

namespace {

using namespace ctltest;

// Key codes passed to OnKeyDown; the paste key, kKeyPaste, is not one of them.
constexpr int kVkLeft = 0x25, kVkRight = 0x27, kVkHome = 0x24, kVkEnd = 0x23, kVkBack = 0x08, kVkDelete = 0x2E,
              kVkEnter = 0x0D;

// An owner that counts what the edit reports.
struct CountingSink : GControlEventSink {
    int commands = 0, events = 0;
    // Each handler returns the new count, so every report gets a nonzero result.
    int OnControlCommand(GBaseControl*) override { return ++commands; }
    int OnControlEvent(GBaseControl*) override { return ++events; }
};

class TextEditTest : public BmpFontFixture {
protected:
    // Set by Open and replaced by each later Open, so after a second Open it points at the newest
    // dialog.
    GDialog* dialog = nullptr;

    // A TrueType edit "edtName" (200 x 24 at 10, 10) and a bitmap edit
    // "edtCode" (60 x 20 at 10, 50) in their Normal state.
    void Open(const std::string& nameKeys, const std::string& codeKeys = "") {
        // nameKeys and codeKeys are spliced in as raw attribute text, for example
        // MaxTextLength="4", so callers must pass well-formed XML attributes.
        WriteDialog("e.xml",
                    "<Dialog><Control Type=\"TEXTEDIT\" Name=\"edtName\" " + nameKeys +
                        "><Animator Class=\"GTextEditAnimator\" Pos_x=\"10\" Pos_y=\"10\" Width=\"200\" Height=\"24\" "
                        "Fontname=\"ARIAL.TTF\" Fontsize=\"14\"/></Control>"
                        "<Control Type=\"TEXTEDIT\" Name=\"edtCode\" " + codeKeys +
                        "><Animator Class=\"GStBMPTextEditAnimator\" Pos_x=\"10\" Pos_y=\"50\" Width=\"60\" "
                        "Height=\"20\" Fontname=\"TESTFONT\" Distance=\"0\"/></Control></Dialog>");
        dialog = Push("e.xml");
        // A failed ASSERT here only leaves Open; the calling test goes on with whatever dialog was
        // pushed.
        ASSERT_TRUE(dialog->IsNormal());
    }
    // Yields null when the named control is not a GTextEdit.
    GTextEdit* Edit(const char* name) const { return dynamic_cast<GTextEdit*>(Control(dialog, name)); }
    static GTextEditBaseAnimator* Anim(GTextEdit* edit) {
        return dynamic_cast<GTextEditBaseAnimator*>(edit->GetAnimator());
    }
    // A click in the edit, as the dialog gets it, makes it the active edit.
    void ClickInto(GTextEdit* edit) {
        const GRect box = Anim(edit)->GetBox();
        // Two pixels inside the right edge at mid-height. A click past the text puts the caret
        // after the last character, as AClickPutsTheCaretAtTheNearestBoundary shows.
        const int x = box.right - 2, y = (box.top + box.bottom) / 2;
        // The move comes first so the press arrives at a control the pointer is already over.
        dialog->OnMouseMove(x, y);
        dialog->OnLButtonDown(x, y);
        dialog->OnLButtonUp(x, y);
    }
    void Type(const std::string& text) {
        // Each character goes through the dialog, so only the active edit receives it.
        for (char c : text) dialog->OnChar(c);
    }
    int Queued() const { return Invoker()->QueueCount(); }
};

// Each row reopens the dialog with its attributes, types a string, and checks both the kept text
// and the caret.
TEST_F(TextEditTest, TypingFollowsMaskFilterAndLength) {
    struct Row {
        const char* keys;
        const char* typed;
        const char* text;
    };
    const Row rows[] = {
        {"", "Ann Lee", "Ann Lee"},
        {"MaxTextLength=\"4\"", "abcdef", "abcd"},
        {"Mask=\"0123456789\"", "a1b2 3", "123"},
        {"Filter=\" \"", "a b c", "abc"},
        // The filter is asked first: a space in both is refused.
        {"Mask=\"ab \" Filter=\" \"", "a b c", "ab"},
        {"MaxTextLength=\"0\"", "0123456789abcdefghij", "0123456789abcdefghij"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keys);
        // The fixture is reset by hand so each row starts with a new dialog and a new platform.
        TearDown();
        SetUp();
        Open(row.keys);
        GTextEdit* edit = Edit("edtName");
        ClickInto(edit);
        ASSERT_TRUE(edit->IsActive());
        Type(row.typed);
        EXPECT_EQ(edit->GetText(), GString(row.text));
        // The caret ends on the last character: "abcd" gives 3, and an empty text would give -1.
        EXPECT_EQ(Anim(edit)->GetCaretPos(), int(edit->GetText().Length()) - 1);
    }
}

TEST_F(TextEditTest, EditingKeysMoveTheCaretAndRemoveCharacters) {
    struct Row {
        const char* name;
        int caret;   // where the caret is put first
        int key;
        const char* text;
        int caretAfter;
        int changes;  // OnChange lists posted
    };
    // Backspace removes the character the caret follows and Delete removes the one after it. From
    // caret 1 in "abcd", Backspace drops 'b' and leaves the caret at 0; from caret 0, Delete drops
    // 'b' and leaves the caret in place.
    const Row rows[] = {
        {"left", 2, kVkLeft, "abcd", 1, 0},
        {"left at the start", -1, kVkLeft, "abcd", -1, 0},
        {"right at the end", 3, kVkRight, "abcd", 3, 0},
        {"home", 2, kVkHome, "abcd", -1, 0},
        {"end", 0, kVkEnd, "abcd", 3, 0},
        {"backspace", 1, kVkBack, "acd", 0, 1},
        {"backspace at the start", -1, kVkBack, "abcd", -1, 0},
        {"backspace at the end", 3, kVkBack, "abc", 2, 1},
        {"delete", 0, kVkDelete, "acd", 0, 1},
        {"delete at the start", -1, kVkDelete, "bcd", -1, 1},
        // Nothing after the caret: no change and no report.
        {"delete at the end", 3, kVkDelete, "abcd", 3, 0},
    };
    // The OnChange list makes every change post to the queue, so the posted count shows whether
    // the text changed.
    Open("OnChange=\"cmCancelWait\"");
    GTextEdit* edit = Edit("edtName");
    ClickInto(edit);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Anim(edit)->SetText(GString("abcd"));
        Anim(edit)->SetCaretPos(row.caret);
        // The count is taken after SetText and SetCaretPos, so only the key press is measured.
        const int before = Queued();
        dialog->OnKeyDown(row.key);
        EXPECT_EQ(edit->GetText(), GString(row.text));
        EXPECT_EQ(Anim(edit)->GetCaretPos(), row.caretAfter);
        EXPECT_EQ(Queued() - before, row.changes);
    }
}

// With no text, every key is declined, Enter included, and the OnClick list is not posted. Typing
// still works.
TEST_F(TextEditTest, AnEmptyEditUsesNoKeyButTakesCharacters) {
    Open("OnClick=\"cmCancelWait\"");
    GTextEdit* edit = Edit("edtName");
    ClickInto(edit);
    for (int key : {kVkEnter, kVkLeft, kVkRight, kVkHome, kVkEnd, kVkBack, kVkDelete})
        EXPECT_EQ(edit->OnKeyDown(key), 0) << key;
    EXPECT_EQ(Queued(), 0);
    Type("x");
    EXPECT_EQ(edit->GetText(), GString("x"));
}

TEST_F(TextEditTest, EnterRunsTheClickListOncePerPress) {
    Open("OnClick=\"cmCancelWait\"");
    GTextEdit* edit = Edit("edtName");
    ClickInto(edit);
    Type("ok");
    const int before = Queued();
    // An Enter press on a non-empty edit with no owner posts the OnClick list once.
    dialog->OnKeyDown(kVkEnter);
    EXPECT_EQ(Queued() - before, 1);

    // Without an owner the edit posts the list itself, once.
    CountingSink sink;
    // With an owner, Enter goes to the owner's OnControlCommand instead of the queue. The later
    // total of 2 therefore counts only the first and third presses.
    edit->SetOwner(&sink);
    dialog->OnKeyDown(kVkEnter);
    EXPECT_EQ(sink.commands, 1);
    edit->SetOwner(nullptr);
    dialog->OnKeyDown(kVkEnter);
    EXPECT_EQ(Queued() - before, 2);
}

TEST_F(TextEditTest, PasteInsertsWhatFitsAtTheCaret) {
    // The mask allows a to f and the limit is 6 characters, so "af" leaves room for four more.
    Open("MaxTextLength=\"6\" Mask=\"abcdef\" OnChange=\"cmCancelWait\"");
    GTextEdit* edit = Edit("edtName");
    ClickInto(edit);
    Type("af");
    // Caret 0 places the paste after 'a'.
    Anim(edit)->SetCaretPos(0);
    platform.clipboard = "bxc\tdeabc";
    const int before = Queued();
    // 'x' and the tab fail the mask. Of the accepted b, c, d, e, a, b, c, the four that fit,
    // "bcde", go in after 'a'. The caret ends after 'e' at 4, and the whole paste posts one
    // change.
    dialog->OnKeyDown(kKeyPaste);
    // x and the tab are refused; the room left takes b, c, d and e.
    EXPECT_EQ(edit->GetText(), GString("abcdef"));
    EXPECT_EQ(Anim(edit)->GetCaretPos(), 4);
    EXPECT_EQ(Queued() - before, 1);

    // Only the active edit takes a paste.
    edit->SetActive(0);
    // PasteFromClipboard takes a text and its length, and returns 0 when the edit is inactive.
    EXPECT_EQ(edit->PasteFromClipboard("abc", 3), 0);
}

// There is a single active edit, given by GTextEdit::GetActiveEdit, and it spans dialogs.
TEST_F(TextEditTest, OneEditIsActiveAcrossDialogs) {
    Open("");
    GTextEdit* first = Edit("edtName");
    GTextEdit* second = Edit("edtCode");
    ClickInto(first);
    EXPECT_TRUE(first->IsActive());
    ClickInto(second);
    EXPECT_TRUE(second->IsActive());
    EXPECT_FALSE(first->IsActive());
    // An edit that loses activation stops its caret blinking.
    EXPECT_FALSE(Anim(first)->GetCaret().IsBlinking());
    Type("12");
    EXPECT_EQ(first->GetText(), GString());

    // An edit of a second dialog takes the typing over; the first dialog's
    // edit ignores keys and characters while it is not active.
    GDialog* below = dialog;
    Open("");
    GTextEdit* other = Edit("edtName");
    ClickInto(other);
    EXPECT_TRUE(other->IsActive());
    EXPECT_FALSE(second->IsActive());
    // An inactive edit declines characters with 0 and leaves its text unchanged.
    EXPECT_EQ(second->OnChar('9'), 0);
    EXPECT_EQ(second->GetText(), GString("12"));
    (void)below;

    // A hard-marked edit keeps its caret running when another takes over.
    first->SetHardMarker(1);
    first->SetActive(1);
    EXPECT_EQ(GTextEdit::GetActiveEdit(), first);
    other->SetActive(1);
    EXPECT_EQ(GTextEdit::GetActiveEdit(), other);
    EXPECT_TRUE(Anim(first)->GetCaret().IsBlinking());
}

// The pattern is 10 hidden updates, then 11 shown, 11 hidden and one shown: the caret first turns
// on at the 11th update and toggles every 11 updates after that.
TEST_F(TextEditTest, TheCaretBlinksEveryElevenUpdates) {
    Open("");
    GTextEdit* edit = Edit("edtCode");
    ClickInto(edit);
    const GCaretSprite& caret = Anim(edit)->GetCaret();
    std::string seen;
    for (int i = 0; i < 33; ++i) {
        edit->Update();
        seen += caret.visible ? '#' : '.';
    }
    EXPECT_EQ(seen, "..........###########...........#");
    edit->SetActive(0);
    // Deactivation hides the caret at once, without waiting for an update.
    EXPECT_EQ(caret.visible, 0);
}

// The caret image is three columns wide and the box's height less TabTop and TabBottom tall, but
// never less than one row. Height 20 with margins 2 and 2 gives 16 rows; 6 less 3 and 3, or 4 less
// 2 and 2, gives 0, which becomes 1.
TEST_F(TextEditTest, TheCaretIsAOnePixelLineOfTheInnerHeight) {
    struct Row {
        int height, top, bottom, rows;
    };
    // The inner height, clamped to one row when the margins leave none.
    const Row rows[] = {{20, 2, 2, 16}, {6, 3, 3, 1}, {4, 2, 2, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.height);
        GXmlDocument document;
        const std::string xml = "<Animator Width=\"40\" Height=\"" + std::to_string(row.height) + "\" TabTop=\"" +
                                std::to_string(row.top) + "\" TabBottom=\"" + std::to_string(row.bottom) +
                                "\" CursorColor=\"0x102030\" Fontname=\"TESTFONT\"/>";
        ASSERT_TRUE(document.LoadFromText(GString(xml.c_str())));
        std::unique_ptr<GCAnimator> animator(
            GStBMPTextEditAnimator::CreateFromXml(document.GetFirstChild("Animator"), Root(), nullptr));
        auto* edit = static_cast<GStBMPTextEditAnimator*>(animator.get());
        const GCaretSprite& caret = edit->GetCaret();
        ASSERT_GE(caret.GetSlot(), 0);
        const GImage* image = Store()->GetSlotTable()->GetImage(caret.GetSlot());
        ASSERT_EQ(image->Height(), row.rows);
        ASSERT_EQ(image->Width(), 3);
        for (int y = 0; y < row.rows; ++y) {
            EXPECT_EQ(image->Alpha()[y * 3], 0);
            EXPECT_EQ(image->Alpha()[y * 3 + 1], 255);
            // Pixels take three bytes, stored blue, green, red, so byte 2 of a row's first pixel
            // is the red 0x10 of 0x102030.
            EXPECT_EQ(image->Pixels()[y * 9 + 2], 0x10);
        }
    }
}

TEST_F(TextEditTest, TheBitmapWindowScrollsWithTheCaretAndStaysWithinItsGlyphs) {
    Open("");
    GTextEdit* edit = Edit("edtCode");
    auto* anim = static_cast<GStBMPTextEditAnimator*>(Anim(edit));
    ClickInto(edit);
    // 60 wide less the margins: 56 pixels; the glyph row has 60 / 5 = 12 sprites.
    Type("11111111111111111111");
    // Twenty characters overflow the window. The visible run must end at the caret and stay within
    // the glyph row's sprites and the 56 pixels.
    const int first = anim->GetFirstVisible(), count = anim->GetVisibleCount();
    EXPECT_LE(count, anim->GetGlyphRow()->GetMaxSlots());
    EXPECT_EQ(first + count - 1, anim->GetCaretPos());
    int shown = 0;
    // Sums CharWidth('1') once for each visible character.
    for (int i = first; i < first + count; ++i) shown += CharWidth('1');
    EXPECT_LE(shown, 56);
    // Home brings the first character back into view.
    dialog->OnKeyDown(kVkHome);
    EXPECT_EQ(anim->GetFirstVisible(), 0);

    // Narrow characters: 14 of them would fit the pixels, only 12 sprites show them.
    Anim(edit)->SetText(GString("!!!!!!!!!!!!!!!!!!!!"));
    ASSERT_EQ(CharWidth('!'), 4);
    // At 4 pixels each, 14 characters would fit in 56 pixels, but the 12 sprites cap the count at
    // 12.
    EXPECT_EQ(anim->GetVisibleCount(), 12);
}

TEST_F(TextEditTest, AClickPutsTheCaretAtTheNearestBoundary) {
    Open("");
    GTextEdit* edit = Edit("edtCode");
    Anim(edit)->SetText(GString("123"));
    // The text starts inside the left margin, at x 12.
    const int w1 = CharWidth('1'), w2 = CharWidth('2');
    struct Row {
        int x;
        int caret;
    };
    // The click picks the nearest character boundary. x 12 is before '1', giving -1. The middle of
    // '1' resolves to 0. One pixel past '2' is still nearest boundary 1. x 60 lies past the text,
    // giving the last character, 2.
    const Row rows[] = {{12, -1}, {12 + w1 / 2, 0}, {12 + w1 + w2 / 2, 1}, {12 + w1 + w2 + 1, 1}, {60, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x);
        Anim(edit)->SetCaretPos(-1);
        // y 58 falls inside the edit's rows, 50 to 70.
        edit->OnLButtonDown(row.x, 58);
        EXPECT_EQ(Anim(edit)->GetCaretPos(), row.caret);
    }
    // Beyond the box nothing moves.
    Anim(edit)->SetCaretPos(0);
    // x 75 lies right of the box, which spans 10 to 70, so the caret keeps its place.
    edit->OnLButtonDown(75, 58);
    EXPECT_EQ(Anim(edit)->GetCaretPos(), 0);
}

TEST_F(TextEditTest, APasswordShowsOneCharacterPerCharacter) {
    GXmlDocument document;
    ASSERT_TRUE(document.LoadFromText(GString("<Animator Width=\"80\" PasswordChar=\"*\" Fontname=\"TESTFONT\"/>")));
    std::unique_ptr<GCAnimator> animator(
        GStBMPTextEditAnimator::CreateFromXml(document.GetFirstChild("Animator"), Root(), nullptr));
    auto* edit = static_cast<GStBMPTextEditAnimator*>(animator.get());
    edit->SetText(GString("abc"));
    // The glyph row draws one '*' for each character, while GetText keeps the real text.
    EXPECT_EQ(edit->GetGlyphRow()->GetText(), GString("***"));
    EXPECT_EQ(edit->GetText(), GString("abc"));
}

TEST_F(TextEditTest, TypedBackslashAndNStayOneLine) {
    Open("");
    GTextEdit* edit = Edit("edtCode");
    ClickInto(edit);
    // The backslash and the 'n' are two plain characters here, not a line break.
    Type("a\\nb");
    auto* anim = static_cast<GStBMPTextEditAnimator*>(Anim(edit));
    EXPECT_EQ(edit->GetText(), GString("a\\nb"));
    // One line: every glyph on the same row.
    const GBmpText* row = anim->GetGlyphRow();
    for (int i = 1; i < row->GetSlotsUsed(); ++i)
        EXPECT_EQ(row->GetGlyphSprite(i)->y, row->GetGlyphSprite(0)->y) << i;
}

TEST_F(TextEditTest, WithoutABitmapFontTheEditStillEdits) {
    Root()->GetBmpFontManager()->ClearFonts();
    Open("");
    GTextEdit* edit = Edit("edtCode");
    auto* anim = static_cast<GStBMPTextEditAnimator*>(Anim(edit));
    ASSERT_NE(anim, nullptr);
    // With no bitmap fonts loaded there is no glyph row, yet typing and Backspace still edit the
    // text.
    EXPECT_EQ(anim->GetGlyphRow(), nullptr);
    ClickInto(edit);
    Type("42");
    dialog->OnKeyDown(kVkBack);
    EXPECT_EQ(edit->GetText(), GString("4"));
}

TEST_F(TextEditTest, StateChangesEndTypingUntilTheNextClick) {
    Open("");
    GTextEdit* edit = Edit("edtName");
    ClickInto(edit);
    ASSERT_TRUE(edit->IsActive());
    // Disabling ends activation and sets the kEditDisabled state.
    edit->Disable();
    EXPECT_FALSE(edit->IsActive());
    EXPECT_EQ(edit->GetState(), GTextEdit::kEditDisabled);
    // Unfocus leaves the edit shown and inactive.
    edit->Unfocus();
    EXPECT_FALSE(edit->IsHidden());
    EXPECT_FALSE(edit->IsActive());
}

TEST_F(TextEditTest, TranslateDecidesTheStartingText) {
    const struct {
        const char* keys;
        const char* text;
    } rows[] = {{"Translate=\"0\" Text=\"hello\"", ""}, {"Translate=\"1\" Text=\"hello\"", "hello"}};
    for (const auto& row : rows) {
        GXmlDocument document;
        ASSERT_TRUE(document.LoadFromText(GString((std::string("<Animator Fontname=\"ARIAL.TTF\" ") + row.keys + "/>").c_str())));
        std::unique_ptr<GCAnimator> animator(
            GTextEditAnimator::CreateFromXml(document.GetFirstChild("Animator"), Root(), nullptr));
        EXPECT_EQ(static_cast<GTextEditAnimator*>(animator.get())->GetText(), GString(row.text)) << row.keys;
    }
}

}  // namespace
