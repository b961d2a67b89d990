#include "gui/controls/GTextColumn.h"

#include <memory>
#include <string>

#include "core/GXml.h"
#include "gui/controls/GListBox.h"
#include "gui/controls/GSliderBar.h"
#include "tests/gui/controls/BmpFontFixture.h"

namespace {

using namespace ctltest;

constexpr int kVkUp = 0x26, kVkDown = 0x28, kVkTab = 0x09, kVkSpace = 0x20;

// "prefix0\nprefix1\n..." with count items.
std::string Items(const char* prefix, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "\\n" : "") + std::string(prefix) + std::to_string(i);
    return text;
}

// A bitmap column of four rows, 12 pixels each (the glyphs are 9 high).
std::string BmpColumn(const char* name, int x, const std::string& items) {
    return "<Control Type=\"BMP TEXT COLUMN\" Name=\"" + std::string(name) + "\" Text=\"" + items +
           "\"><Animator Class=\"GStBmpTextColumnAnimator\" Pos_x=\"" + std::to_string(x) +
           "\" Pos_y=\"20\" Width=\"80\" Height=\"48\" ItemWidth=\"80\" ItemHeight=\"12\" UnderlineDistance=\"3\" "
           "Fontname=\"TESTFONT\" Color0=\"0x3366CC\"/></Control>";
}

class TextColumnTest : public BmpFontFixture {
protected:
    GDialog* dialog = nullptr;
    GListBox* box = nullptr;

    // Two columns of ten items (names at x 20, scores at x 110), up and down
    // buttons and a slider of 0 .. 9 in a list box.
    void OpenListBox(const std::string& keys = "", int items = 10) {
        AddButtonPictures("arr", 16, 16);
        WriteDialog("l.xml", "<Dialog><Control Type=\"LIST BOX\" Name=\"lstScores\" " + keys + ">" +
                                 BmpColumn("colName", 20, Items("n", items)) +
                                 BmpColumn("colScore", 110, Items("s", items)) + StdButton("btnUp", "arr", 200, 20) +
                                 StdButton("btnDown", "arr", 200, 60) +
                                 "<Control Type=\"SLIDER\" Name=\"sldRows\" Min=\"0\" Max=\"9\"/></Control></Dialog>");
        dialog = Push("l.xml");
        box = dynamic_cast<GListBox*>(Control(dialog, "lstScores"));
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->GetColumnCount(), 2);
        ASSERT_NE(box->GetSlider(), nullptr);
    }
    void Click(int x, int y) {
        dialog->OnMouseMove(x, y);
        dialog->OnLButtonDown(x, y);
        dialog->OnLButtonUp(x, y);
    }
    // Both columns at that current item and top row, the slider at the item.
    void ExpectInStep(int item, int top) {
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(box->GetColumn(c)->GetItemIndex(), item) << "column " << c;
            EXPECT_EQ(box->GetColumn(c)->GetTopIndex(), top) << "column " << c;
        }
        EXPECT_EQ(box->GetSlider()->GetPosition(), item);
    }
    static GStBmpTextColumnAnimator* Anim(GBaseTextColumn* column) {
        return dynamic_cast<GStBmpTextColumnAnimator*>(column->GetAnimator());
    }
};

TEST_F(TextColumnTest, ColumnsStayInStepUnderKeysButtonsSliderAndClicks) {
    OpenListBox();
    EXPECT_EQ(box->GetColumn(0)->GetVisibleRows(), 4);
    // A click on the current row makes the column the keyboard control.
    Click(25, 25);
    ExpectInStep(0, 0);
    for (int i = 0; i < 5; ++i) dialog->OnKeyDown(kVkDown);
    ExpectInStep(5, 2);
    EXPECT_EQ(Anim(box->GetColumn(1))->GetBmpText()->GetText(), GString("s2\\ns3\\ns4\\ns5"));
    Click(205, 65);  // btnDown
    ExpectInStep(6, 3);
    box->GetSlider()->SetValue(9);
    ExpectInStep(9, 6);
    box->GetSlider()->SetValue(1);
    ExpectInStep(1, 1);
    // Row 2 of the second column.
    Click(115, 20 + 2 * 12 + 5);
    ExpectInStep(3, 1);
    Click(205, 25);  // btnUp
    ExpectInStep(2, 1);
    Click(25, 20 + 12 + 5);  // the current row: keys go to the column again
    dialog->OnKeyDown(kVkUp);
    ExpectInStep(1, 1);
    // The highlight stands on the current row of each column.
    for (int c = 0; c < 2; ++c) {
        const GSprite& highlight = Anim(box->GetColumn(c))->GetHighlight();
        EXPECT_TRUE(highlight.visible);
        EXPECT_EQ(ToInt(highlight.y), 20);
    }
}

TEST_F(TextColumnTest, TypeScrollMovesTheRowsAndKeepsTheItem) {
    OpenListBox("TypeScroll=\"1\"");
    Click(205, 65);
    Click(205, 65);
    ExpectInStep(0, 2);
    Click(205, 25);
    ExpectInStep(0, 1);
}

TEST_F(TextColumnTest, AListShorterThanTheBox) {
    OpenListBox("", 3);
    GBaseTextColumn* names = box->GetColumn(0);
    EXPECT_EQ(names->Scroll(1), 0);
    EXPECT_EQ(names->Scroll(-1), 0);
    EXPECT_EQ(Anim(names)->GetBmpText()->GetText(), GString("n0\\nn1\\nn2"));
    Click(25, 25);
    for (int i = 0; i < 5; ++i) dialog->OnKeyDown(kVkDown);
    ExpectInStep(2, 0);
    // Below the last item a click picks nothing.
    Click(25, 20 + 3 * 12 + 5);
    ExpectInStep(2, 0);
    // Items that fill the rows exactly: Scroll answers 1 and stays at the top.
    names->ClearItems();
    for (int i = 0; i < 4; ++i) names->AddItem(GString("x"));
    names->Refresh();
    EXPECT_EQ(names->Scroll(1), 1);
    EXPECT_EQ(names->GetTopIndex(), 0);
    // An empty column shows three spaces and no highlight.
    names->ClearItems();
    names->Refresh();
    EXPECT_EQ(names->GetItemIndex(), -1);
    EXPECT_EQ(Anim(names)->GetBmpText()->GetText(), GString("   "));
    EXPECT_FALSE(Anim(names)->GetHighlight().visible);
}

TEST_F(TextColumnTest, AnItemHoldingBackslashAndNStaysOneRow) {
    OpenListBox("", 2);
    GBaseTextColumn* names = box->GetColumn(0);
    names->ClearItems();
    for (const char* item : {"Ann\\nLee", "Bob", "Cy"}) names->AddItem(GString(item));
    names->Refresh();
    EXPECT_EQ(names->GetItemCount(), 3);
    // Row 0 holds all eight characters; row 1 starts 12 pixels lower.
    const GBmpText* text = Anim(names)->GetBmpText();
    ASSERT_GE(text->GetSlotsUsed(), 9);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ToInt(text->GetGlyphSprite(i)->y), 20) << i;
    EXPECT_EQ(ToInt(text->GetGlyphSprite(8)->y), 32);
    // The second row is picked by a click on it.
    Click(25, 20 + 12 + 5);
    EXPECT_EQ(names->GetItem(names->GetItemIndex()), GString("Bob"));
    // Pieces of "Text" are items; empty pieces are dropped.
    GXmlDocument document;
    ASSERT_TRUE(document.LoadFromText(GString("<Control Text=\"one\\n\\ntwo\"/>")));
    std::unique_ptr<GBaseControl> column(GStBmpTextColumn::CreateFromXml(document.GetFirstChild("Control"), Root()));
    EXPECT_EQ(static_cast<GBaseTextColumn*>(column.get())->GetItemCount(), 2);
}

TEST_F(TextColumnTest, TheGeneratedHighlightIsMadeOnAttachAndFreedWithTheColumn) {
    OpenListBox();
    GStBmpTextColumnAnimator* anim = Anim(box->GetColumn(0));
    const int slot = anim->GetHighlightSlot();
    ASSERT_GE(slot, 0);
    const GImage* image = Store()->GetSlotTable()->GetImage(slot);
    EXPECT_EQ(image->Width(), 80);
    EXPECT_EQ(image->Height(), 12);
    anim->RemoveFromScreen(dialog);
    EXPECT_EQ(anim->GetHighlightSlot(), -1);
    EXPECT_EQ(anim->GetHighlight().BitmapIndex(), -1);
    // Another owner takes the freed slot; the column's next attach makes its own.
    const int taken = Store()->CreateImage(5, 5, 0, 2, nullptr, nullptr, -1);
    anim->AddToScreen(dialog);
    ASSERT_GE(anim->GetHighlightSlot(), 0);
    EXPECT_NE(anim->GetHighlightSlot(), taken);
    EXPECT_EQ(Store()->GetSlotTable()->GetImage(anim->GetHighlightSlot())->Width(), 80);
    Store()->FreeBitmap(taken);

    // The destructor frees it.
    int own = -1;
    {
        GXmlDocument document;
        ASSERT_TRUE(document.LoadFromText(GString("<Animator Fontname=\"TESTFONT\" ItemWidth=\"30\" ItemHeight=\"7\"/>")));
        std::unique_ptr<GCAnimator> column(
            GStBmpTextColumnAnimator::CreateFromXml(document.GetFirstChild("Animator"), Root(), nullptr));
        own = static_cast<GStBmpTextColumnAnimator*>(column.get())->GetHighlightSlot();
        ASSERT_GE(own, 0);
    }
    EXPECT_EQ(Store()->GetSlotTable()->GetImage(own), nullptr);
}

TEST_F(TextColumnTest, TabLeavesTheListBoxAndSpacePressesTheFocusedChild) {
    OpenListBox();
    box->SetFocusIndex(3);  // btnDown
    EXPECT_EQ(box->OnKeyDown(kVkTab), 0);
    EXPECT_EQ(box->OnKeyDown(kVkSpace), 1);
    EXPECT_TRUE(Control(dialog, "btnDown")->IsStatePressed());
}

TEST_F(TextColumnTest, AListBoxWithoutColumnsSaysSoOnce) {
    WriteDialog("e.xml", "<Dialog><Control Type=\"LIST BOX\" Name=\"lstEmpty\"/></Dialog>");
    GDialog* empty = Push("e.xml");
    auto* list = dynamic_cast<GListBox*>(Control(empty, "lstEmpty"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetColumn(0), nullptr);
    EXPECT_EQ(list->RefreshColumns(), 0);
    EXPECT_TRUE(LogHas("Cannot find main subcontrol in listbox!"));
    // An "OLD CONTROL" element makes no control.
    GXmlDocument document;
    ASSERT_TRUE(document.LoadFromText(GString("<Control Type=\"OLD CONTROL\"/>")));
    EXPECT_EQ(GClassRegistry::Instance().CreateControl(document.GetFirstChild("Control"), empty), nullptr);
}

class TtfColumnTest : public BmpFontFixture {
protected:
    GDialog* dialog = nullptr;
    GBaseTextColumn* column = nullptr;

    void Open(int height) {
        WriteDialog("t.xml", "<Dialog><Control Type=\"TEXT COLUMN\" Name=\"colT\" Text=\"" + Items("item", 6) +
                                 "\"><Animator Class=\"GStTtfTextColumnAnimator\" Pos_x=\"10\" Pos_y=\"10\" "
                                 "Width=\"120\" Height=\"" + std::to_string(height) +
                                 "\" ItemHeight=\"20\" Fontname=\"ARIAL.TTF\" Fontsize=\"14\" Color0=\"0xFFFFFF\" "
                                 "ColorFontSel=\"0xFF0000\" ColorBgSel=\"0x203040\"/></Control></Dialog>");
        dialog = Push("t.xml");
        column = dynamic_cast<GBaseTextColumn*>(Control(dialog, "colT"));
        ASSERT_NE(column, nullptr);
    }
    GStTtfTextColumnAnimator* Anim() const { return dynamic_cast<GStTtfTextColumnAnimator*>(column->GetAnimator()); }
};

TEST_F(TtfColumnTest, APartRowMoreThanTwoPixelsHighIsDrawnAndAClickOnItScrolls) {
    struct Row {
        int height;
        int lines;
    };
    for (const Row row : {Row{43, 3}, Row{42, 2}}) {
        SCOPED_TRACE(row.height);
        TearDown();
        SetUp();
        Open(row.height);
        EXPECT_EQ(column->GetVisibleRows(), 2);
        EXPECT_EQ(Anim()->GetText().Split(GString("\\n")).Count(), uint32_t(row.lines));
    }
    column->OnLButtonDown(20, 10 + 2 * 20 + 1);  // below the whole rows: the next item
    EXPECT_EQ(column->GetItemIndex(), 2);
    EXPECT_EQ(column->GetTopIndex(), 1);
}

// With "Ellipsis" a row wider than the column ends in an ellipsis inside
// it, and the item keeps its whole text; without it the column's edge cuts
// the row.
TEST_F(TtfColumnTest, WithTheEllipsisKeyARowWiderThanTheColumnEndsInAnEllipsis) {
    auto xml = [](const char* name, const char* keys) {
        return std::string("<Control Type=\"TEXT COLUMN\" Name=\"") + name +
               "\" Text=\"Ann\\nMaximilian Rosenberg\\nBo\"><Animator Class=\"GStTtfTextColumnAnimator\" "
               "Pos_x=\"10\" Pos_y=\"10\" Width=\"120\" Height=\"50\" ItemHeight=\"20\" Fontname=\"ARIAL.TTF\" "
               "Fontsize=\"14\" " + keys + "/></Control>";
    };
    WriteDialog("e.xml", "<Dialog>" + xml("colCut", "") + xml("colEllipsis", "Ellipsis=\"1\"") + "</Dialog>");
    dialog = Push("e.xml");
    for (const char* name : {"colCut", "colEllipsis"}) {
        SCOPED_TRACE(name);
        const bool ellipsis = name == std::string("colEllipsis");
        column = dynamic_cast<GBaseTextColumn*>(Control(dialog, name));
        ASSERT_NE(column, nullptr);
        column->Refresh();
        EXPECT_EQ(Anim()->GetFrameWidth(), ellipsis ? 120 : 0);
        EXPECT_EQ(Anim()->GetFrameHeight(), 0);
        EXPECT_EQ(Anim()->IsShortened() != 0, ellipsis);
        EXPECT_EQ(std::string(column->GetItem(1).CStr()), "Maximilian Rosenberg");
        ASSERT_NE(Anim()->GetImage(), nullptr);
        EXPECT_EQ(Anim()->GetImage()->Width(), 120);
    }
    // Rows that all fit are drawn as they are.
    column->ClearItems();
    column->AddItem(GString("Maximilian"));
    column->Refresh();
    EXPECT_FALSE(Anim()->IsShortened());
}

TEST_F(TtfColumnTest, OneMovePerPresentedFrame) {
    Open(60);
    dialog->RepaintDirty(1);
    EXPECT_EQ(column->MoveSelection(1), 1);
    EXPECT_EQ(column->MoveSelection(1), 0);
    dialog->RepaintDirty(1);
    EXPECT_EQ(column->MoveSelection(1), 1);
    EXPECT_EQ(column->GetItemIndex(), 2);
    // The generated highlight is one row high, the text image wide, under the current row.
    const GSprite& highlight = Anim()->GetHighlight();
    ASSERT_GE(Anim()->GetHighlightSlot(), 0);
    const GImage* image = Store()->GetSlotTable()->GetImage(Anim()->GetHighlightSlot());
    EXPECT_EQ(image->Height(), 20);
    EXPECT_EQ(image->Width(), 120);
    EXPECT_EQ(ToInt(highlight.y), 10 + 2 * 20);
    // Disabled, the highlight is half transparent; enabled, opaque.
    column->SetEnabled(0);
    EXPECT_EQ(highlight.alpha, 128);
    column->SetEnabled(1);
    EXPECT_EQ(highlight.alpha, 255);
}

// A column with "ColorBg" lays an opaque block of its colour beneath the
// rows it shows, as wide as its text area, below its highlight and its
// text; the block follows the count of rows and the column's place. Greyed
// rows take "ColorGrey".
TEST_F(TtfColumnTest, AColumnWithABackgroundColourMakesItsOwnPanelAndGreysRows) {
    WriteDialog("m.xml", "<Dialog><Control Type=\"TEXT COLUMN\" Name=\"colMenu\" Text=\"" + Items("item", 3) +
                             "\"><Animator Class=\"GStTtfTextColumnAnimator\" Pos_x=\"10\" Pos_y=\"10\" "
                             "Width=\"120\" Height=\"200\" ItemHeight=\"20\" Fontname=\"ARIAL.TTF\" Fontsize=\"14\" "
                             "Color0=\"0xFFFFFF\" ColorBg=\"0x2A3A6A\" ColorGrey=\"0x7A80A0\"/></Control></Dialog>");
    dialog = Push("m.xml");
    column = dynamic_cast<GBaseTextColumn*>(Control(dialog, "colMenu"));
    ASSERT_NE(column, nullptr);
    column->Refresh();
    const GSprite& back = Anim()->GetBackground();
    auto block = [&]() { return Store()->GetSlotTable()->GetImage(Anim()->GetBackgroundSlot()); };
    ASSERT_GE(Anim()->GetBackgroundSlot(), 0);
    EXPECT_EQ(block()->Width(), 120);
    EXPECT_EQ(block()->Height(), 3 * 20);
    EXPECT_EQ(back.visible, 1);
    EXPECT_EQ(back.alpha, 255);
    const uint8_t* pixel = block()->Pixels();
    EXPECT_EQ(uint32_t(pixel[0]) | uint32_t(pixel[1]) << 8 | uint32_t(pixel[2]) << 16, 0x2A3A6Au);
    EXPECT_EQ(block()->Alpha()[0], 0);  // opaque
    GClipArray* list = dialog->GetClipArray();
    EXPECT_LT(list->IndexOf(&back), list->IndexOf(&Anim()->GetHighlight()));
    EXPECT_LT(list->IndexOf(&back), list->IndexOf(Anim()->GetSprite()));

    column->AddItem(GString("item3"));
    column->AddItem(GString("item4"));
    Anim()->SetRowGreyed(1, true);
    column->Refresh();
    EXPECT_EQ(block()->Height(), 5 * 20);
    EXPECT_EQ(Anim()->GetLineColor(1), 0x7A80A0u);
    EXPECT_EQ(Anim()->GetLineColor(2), 0xFFFFFFu);
    Anim()->SetPos(200, 150);
    EXPECT_EQ(ToInt(back.x), 200);
    EXPECT_EQ(ToInt(back.y), 150);
    EXPECT_EQ(Anim()->GetTextArea().left, 200);  // the rows' area goes along
    EXPECT_EQ(Anim()->GetTextArea().top, 150);
    EXPECT_EQ(Anim()->GetTextArea().Height(), 200);
    EXPECT_EQ(column->GetItemAt(210, 150 + 2 * 20 + 5), 2);
    column->Hide();
    EXPECT_EQ(back.visible, 0);
    dialog->Detach();
    EXPECT_LT(Anim()->GetBackgroundSlot(), 0);  // its slot goes with the screen
}

}  // namespace
