// The legacy controls: their cfg descriptions, the creator, each kind's
// drawing as it reaches the back buffer, input, the container's forwarding
// and change reports, and the divisions that must not meet a zero.
#include <cstring>
#include <memory>
#include <string>

#include "core/GKeyCodes.h"
#include "tests/gui/controls/OldControlsFixture.h"

namespace {

using namespace ctltest;

using OldControlsTest = OldControlsFixture;

// Key numbers handed straight to OnKeyDown and OnKeyUp; only their values matter to the controls
// under test.
constexpr int kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28, kVkBack = 0x08, kVkHome = 0x24,
              kVkEnd = 0x23, kVkDelete = 0x2E, kVkReturn = 0x0D, kVkShift = 0x10;

// Every kind in one dataset, one control object each.
std::string LegacyLayout() {
    // One entry per kind, each the body of a single OLD CONTROL. The ID strings name pictures that
    // AddPictures registers, space-separated, in the order the kind takes them. Region corners are
    // inclusive, so the edit's 10..89 is 80 pixels wide.
    const char* const controls[] = {
        "OldType = button Name = btnOk ID = BTN pos_x = 10 pos_y = 10",
        "OldType = Edit Name = edtName ID = EDITBG pos_x = 10 pos_y = 40 region_x1 = 10 region_y1 = 40"
        " region_x2 = 89 region_y2 = 55 Color0 = 0xFFFF00 FontName = Small",
        "OldType = \"STATIC LABEL\" Name = lblIcon ID = ICON pos_x = 100 pos_y = 10",
        "OldType = \"text label\" Name = lblText Caption = \"Hello\nWorld!\" pos_x = 100 pos_y = 40"
        " Color0 = 0x00FFFF FontName = Small data0 = 0",
        "OldType = \"SCROLL BAR\" Name = sbVolume ID = \"TRACK THUMB UP DOWN\" pos_x = 200 pos_y = 10",
        "OldType = \"LIST BOX\" Name = lstNames ID = \"LISTBG SEL TRACK THUMB UP DOWN\" pos_x = 10 pos_y = 70"
        " region_x1 = 10 region_y1 = 70 region_x2 = 109 region_y2 = 119 pos0_x = 112 pos0_y = 70 data0 = 2"
        " Color0 = 0xC0C0C0 Color1 = 0xFFFF00 FontName = Small",
        "OldType = \"PROGRESS BAR\" Name = pbLoad ID = \"FRAME SEG NONE CAP\" pos_x = 130 pos_y = 100"
        " region_x1 = 132 region_y1 = 102 region_x2 = 211 region_y2 = 109 data0 = 0 data1 = 100",
    };
    // Builds one Dialog named Legacy whose children each wrap a legacy description in an OLD
    // CONTROL with the container animator, so the dialog's collection holds exactly seven
    // controls.
    std::string text = "Dialog {\n Name = Legacy\n";
    int i = 0;
    // i only makes the child node names control0..control6 distinct; the tests look controls up by
    // their Name keys instead.
    for (const char* control : controls)
        text += " control" + std::to_string(i++) + " { Type = \"OLD CONTROL\" " + control +
                " animator { class = GOldControlContainerAnimator } }\n";
    return text + "}\n";
}

TEST_F(OldControlsTest, DescriptionReadsEveryKeyWithItsDefault) {
    // Indices 0 and 9 on Color, pos and data show that each array takes both ends of 0..9; pos_y =
    // -6 and data0 = -2 check that negative numbers parse.
    const GCfgNode full = ParseCfg(
        "OldType = \"list box\" pos_x = 5 pos_y = -6 region_x1 = 1 region_y1 = 2 region_x2 = 3 region_y2 = 4"
        " Color0 = 0x102030 Color9 = 7 ID = \"A B\" Name = lst Caption = \"Hi\" Group = 3 pos0_x = 11 pos9_y = 12"
        " data0 = -2 data9 = 9 FontName = Small");
    std::unique_ptr<GOldControlDesc> d(GOldControlDesc::ReadFromCfg(&full));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, kOldListBox);
    EXPECT_EQ(d->position.x, 5);
    EXPECT_EQ(d->position.y, -6);
    EXPECT_EQ(d->region, GRect(1, 2, 3, 4));
    EXPECT_EQ(d->colours[0], 0x102030u);
    EXPECT_EQ(d->colours[9], 7u);
    EXPECT_STREQ(d->bitmapNames, "A B");
    EXPECT_STREQ(d->name, "lst");
    EXPECT_STREQ(d->caption, "Hi");
    EXPECT_EQ(d->group, 3);
    EXPECT_EQ(d->positions[0].x, 11);
    EXPECT_EQ(d->positions[9].y, 12);
    EXPECT_EQ(d->data[0], -2);
    EXPECT_EQ(d->data[9], 9);
    EXPECT_STREQ(d->fontName, "Small");

    // A node with none of the keys still yields a description: kind kOldNone, a zero region, zero
    // colours and data, and empty strings.
    const GCfgNode empty = ParseCfg("Other = 1");
    d.reset(GOldControlDesc::ReadFromCfg(&empty));
    EXPECT_EQ(d->kind, kOldNone);
    EXPECT_EQ(d->region, GRect(0, 0, 0, 0));
    EXPECT_EQ(d->colours[3], 0u);
    EXPECT_EQ(d->data[5], 0);
    EXPECT_STREQ(d->bitmapNames, "");
    EXPECT_STREQ(d->fontName, "");

    // Type texts in any case; unknown ones are kind 0.
    const struct {
        const char* text;
        int kind;
    } kinds[] = {{"label", 1}, {"Button", 2}, {"EDIT", 3}, {"static label", 4}, {"Text Label", 5},
                 {"scroll bar", 6}, {"LIST BOX", 7}, {"progress bar", 8}, {"SCROLLBAR", 0}, {"CHECK BOX", 0}};
    for (const auto& k : kinds) {
        const GCfgNode node = ParseCfg(std::string("OldType = \"") + k.text + "\"");
        d.reset(GOldControlDesc::ReadFromCfg(&node));
        EXPECT_EQ(d->kind, k.kind) << k.text;
    }
}

TEST_F(OldControlsTest, OverlongTextValuesAreCutToTheirFieldsBetweenCharacters) {
    // "é" is two bytes: a cut never leaves half of one.
    const std::string font = "a" + std::string(60, 'x'), caption = "b" + [] {
        std::string s;
        for (int i = 0; i < 1100; ++i) s += "\xC3\xA9";
        return s;
    }();
    const GCfgNode node = ParseCfg("FontName = \"" + font + "\" Caption = \"" + caption + "\" Name = \"" +
                                   std::string(3000, 'n') + "\"");
    std::unique_ptr<GOldControlDesc> d(GOldControlDesc::ReadFromCfg(&node));
    // The fields keep 49, 1023 and 2047 bytes before their terminating NUL.
    EXPECT_EQ(std::strlen(d->fontName), 49u);
    EXPECT_EQ(std::strlen(d->name), 1023u);
    EXPECT_EQ(std::strlen(d->caption), 2047u);  // "b" and 1023 whole characters
    // 1 + 2 × 1023 = 2047, so index 2046 is the second byte of the last whole pair.
    EXPECT_EQ(d->caption[2046], '\xA9');
}

TEST_F(OldControlsTest, CreatorBuildsEachKindOrNothing) {
    AddPictures();
    // Each case gives a cfg text, the kind expected (0 when the creator must return null) and the
    // CanFocus result. Only buttons, edits, scroll bars and list boxes take focus.
    const struct {
        const char* cfg;
        int kind;  // 0: nothing is made
        int focusable;
    } cases[] = {
        {"OldType = BUTTON ID = BTN", kOldButton, 1},
        {"OldType = EDIT ID = NONE", kOldEdit, 1},
        {"OldType = \"STATIC LABEL\" ID = ICON", kOldStaticLabel, 0},
        {"OldType = \"TEXT LABEL\" Caption = Hi", kOldTextLabel, 0},
        {"OldType = \"SCROLL BAR\" ID = \"TRACK THUMB\"", kOldScrollBar, 1},
        {"OldType = \"LIST BOX\"", kOldListBox, 1},
        {"OldType = \"PROGRESS BAR\" ID = \"FRAME SEG\"", kOldProgressBar, 0},
        {"OldType = LABEL ID = ICON", 0, 0},
        {"OldType = Label", 0, 0},
        {"OldType = WHATEVER", 0, 0},
        {"OldType = BUTTON", 0, 0},
        {"OldType = BUTTON ID = NONE", 0, 0},
        {"OldType = BUTTON ID = NOSUCH", 0, 0},
        {"OldType = \"STATIC LABEL\"", 0, 0},
        {"OldType = \"SCROLL BAR\" ID = TRACK", 0, 0},
        {"OldType = \"SCROLL BAR\" ID = \"NONE THUMB\"", 0, 0},
        {"OldType = \"PROGRESS BAR\" ID = FRAME", 0, 0},
    };
    // Null comes back for plain labels, unknown types, and picture-using kinds whose ID is
    // missing, NONE, unknown or one picture short ("TRACK" alone, "FRAME" alone, NONE in place of
    // THUMB). An edit is still built with ID = NONE.
    for (const auto& c : cases) {
        const GCfgNode node = ParseCfg(std::string(c.cfg) + " Name = ctl");
        std::unique_ptr<GOldControlContainer> container(
            CreateOldControlFromCfg(&node, Store(), Root()->GetOldFontManager()));
        if (!c.kind) {
            EXPECT_EQ(container, nullptr) << c.cfg;
            continue;
        }
        ASSERT_NE(container, nullptr) << c.cfg;
        EXPECT_EQ(container->GetKind(), c.kind) << c.cfg;
        EXPECT_EQ(container->CanFocus(), c.focusable) << c.cfg;
        // The Name key reaches both the container and the control it wraps.
        EXPECT_EQ(container->GetName(), GString("ctl"));
        EXPECT_EQ(container->GetControl()->GetName(), "ctl");
    }
}

TEST_F(OldControlsTest, EveryKindDrawsIntoTheBackBuffer) {
    AddPictures();
    WriteCfg("legacy.cfg", LegacyLayout());
    GDialog* dialog = PushCfg("legacy.cfg");
    ASSERT_EQ(dialog->GetControlCollection()->Count(), 7);
    auto* list = static_cast<GOldListBox*>(Old(dialog, "lstNames"));
    // Seven names are more than the 50-pixel-high list shows, so what is drawn depends on the
    // selection at index 5 and the scroll state.
    for (const char* name : {"Ann", "Bob", "Cy", "Dee", "Eve", "Fay", "Gus"}) list->AddItem(name);
    list->Select(5);
    static_cast<GOldProgressBar*>(Old(dialog, "pbLoad"))->SetValue(40);
    for (int ch : {'J', 'a', 'd', 'e'}) Control(dialog, "edtName")->OnChar(ch);
    static_cast<GOldScrollBar*>(Old(dialog, "sbVolume"))->SetScrollPos(8);
    Control(dialog, "btnOk")->SetHover(1);
    // Drawing must reach the back buffer before the areas are hashed.
    dialog->RepaintDirty(1);
    // Each area is inclusive and covers everything the control draws. The list's right edge of 122
    // takes in its scroll bar at pos0_x 112, and the progress area 130..213 surrounds the region
    // 132..211. On a mismatch the message prints the new hash in hex.
    const struct {
        const char* name;
        GRect area;
        uint64_t hash;
    } rows[] = {
        {"button", GRect(10, 10, 49, 25), 0xdd415a5937a16443ull},
        {"edit", GRect(10, 40, 89, 55), 0x59c9cd6d1c6c18cfull},
        {"static label", GRect(100, 10, 119, 29), 0x49be0461c68fe103ull},
        {"text label", GRect(100, 40, 130, 53), 0xb3cdd2512f69bb3full},
        {"scroll bar", GRect(200, 10, 210, 89), 0xf8659df92b4b246bull},
        {"list box", GRect(10, 70, 122, 119), 0x6eaefedc1964cb05ull},
        {"progress bar", GRect(130, 100, 213, 111), 0x5b3163de472f4d8bull},
    };
    for (const auto& row : rows) {
        const uint64_t hash = HashArea(row.area);
        EXPECT_EQ(hash, row.hash) << row.name << std::hex << " 0x" << hash;
    }
}


TEST_F(OldControlsTest, EditTypesWithinItsWindowLimitAndFilter) {
    AddPictures();
    const int background = Store()->LookupBitmap("EDITBG");
    // Arguments: store, position, region, background picture, colour, initial text, font, a
    // maximum length of 24 and a null last argument.
    GOldEdit edit;
    // 80 wide: the window holds text narrower than 75 pixels, 18 glyphs of 4.
    edit.Init(Store(), 10, 40, GRect(10, 40, 89, 55), background, 0xFFFF00, "", font, 24, nullptr);
    // 26 letters against a limit of 24: y and z are dropped.
    for (char c : std::string("abcdefghijklmnopqrstuvwxyz")) edit.OnChar(c);
    EXPECT_EQ(edit.GetText(), "abcdefghijklmnopqrstuvwx");  // the maximum length swallows the rest
    // A character refused only because the text is full still reports 1.
    EXPECT_EQ(edit.OnChar('z'), 1);
    EXPECT_EQ(edit.GetCaret(), 24);
    // With 24 characters and 18 visible, the first visible index is 6.
    EXPECT_EQ(edit.GetFirstVisible() + edit.GetVisibleCount(), 24);  // the window follows the caret
    EXPECT_EQ(edit.GetVisibleCount(), 18);
    EXPECT_EQ(edit.OnKeyDown(kVkHome), 1);
    EXPECT_EQ(edit.GetCaret(), 0);
    EXPECT_EQ(edit.GetFirstVisible(), 0);
    // Delete at caret 0 removes "a", Right steps past "b", and Backspace removes "b", leaving 22
    // characters.
    edit.OnKeyDown(kVkDelete);
    edit.OnKeyDown(kVkRight);
    edit.OnKeyDown(kVkBack);
    EXPECT_EQ(edit.GetText(), "cdefghijklmnopqrstuvwx");
    edit.OnKeyDown(kVkEnd);
    EXPECT_EQ(edit.GetCaret(), 22);
    // Shift alone changes nothing and is not taken.
    EXPECT_EQ(edit.OnKeyDown(kVkShift), 0);
    // Control codes and characters outside the filter are refused.
    EXPECT_EQ(edit.OnChar(8), 0);
    edit.SetAllowedChars("0123456789");
    // Clear empties the text so the filter is tested on fresh input.
    edit.Clear();
    EXPECT_EQ(edit.OnChar('a'), 0);
    EXPECT_EQ(edit.OnChar('7'), 1);
    EXPECT_EQ(edit.GetText(), "7");
    // Copy leaves room for its NUL.
    char buffer[4];
    // A buffer of 4 holds at most 3 characters plus the NUL, so both calls report 3.
    edit.SetAllowedChars("0123456789");
    edit.SetText("12345");
    EXPECT_EQ(edit.Copy(buffer, 4), 3);
    EXPECT_STREQ(buffer, "123");
    EXPECT_EQ(edit.Cut(buffer, 4), 3);
    EXPECT_EQ(edit.GetText(), "");
    // Left on an empty text has nowhere to move and returns 0.
    EXPECT_EQ(edit.OnKeyDown(kVkLeft), 0);  // no text: no key is taken
}

TEST_F(OldControlsTest, FirstTypedCharacterReplacesTheTextUntilAClickOrKey) {
    GOldEdit edit;
    // A background of -1 gives the edit no picture; 500 leaves the length limit out of the way.
    edit.Init(Store(), 0, 0, GRect(0, 0, 99, 15), -1, 0xFFFFFF, "", font, 500, nullptr);
    edit.SetText("Player");
    // The first character after SetText replaces the whole of "Player"; later characters append.
    edit.OnChar('J');
    EXPECT_EQ(edit.GetText(), "J");
    edit.OnChar('o');
    EXPECT_EQ(edit.GetText(), "Jo");

    GOldEdit clicked;
    clicked.Init(Store(), 0, 0, GRect(0, 0, 99, 15), -1, 0xFFFFFF, "", font, 500, nullptr);
    clicked.SetText("Player");
    clicked.OnLButtonDown(12, 5);  // after "P" and "l": right edges at 8 and 12
    EXPECT_EQ(clicked.GetCaret(), 1);
    clicked.OnChar('!');
    EXPECT_EQ(clicked.GetText(), "P!layer");

    // A key other than Left, Right and Backspace empties the text first.
    GOldEdit keyed;
    keyed.Init(Store(), 0, 0, GRect(0, 0, 99, 15), -1, 0xFFFFFF, "", font, 500, nullptr);
    keyed.SetText("Player");
    // End is not one of the exempt keys, so the text is emptied before the key acts.
    keyed.OnKeyDown(kVkEnd);
    EXPECT_EQ(keyed.GetText(), "");
}

TEST_F(OldControlsTest, ScrollBarDivisionsNeverMeetZero) {
    AddPictures();
    const int track = Store()->LookupBitmap("TRACK"), thumb = Store()->LookupBitmap("THUMB");
    const int up = Store()->LookupBitmap("UP"), down = Store()->LookupBitmap("DOWN");
    GOldScrollBar bar;
    // Arguments: store, position, the four pictures, a range of 0..10, position 5 and step 1. The
    // region is 80 pixels high, from 10 to 89. The thumb top is 10 + 10 + 5 × 48 / 10 = 44: the
    // bar top, the first arrow's 10 pixels, then half the travel.
    ASSERT_EQ(bar.Init(Store(), 200, 10, track, thumb, up, down, 0, 10, 5, 1), 1);
    EXPECT_EQ(bar.GetRegion(), GRect(200, 10, 209, 89));
    EXPECT_EQ(bar.ThumbRect().top, 10 + 10 + 5 * 48 / 10);
    // Arrows: a press ticks at once and every frame while held.
    EXPECT_EQ(bar.OnLButtonDown(205, 12), 1);
    EXPECT_EQ(bar.GetScrollPos(), 4);
    bar.Tick();
    EXPECT_EQ(bar.GetScrollPos(), 3);
    bar.OnLButtonUp(205, 12);
    bar.Tick();
    EXPECT_EQ(bar.GetScrollPos(), 3);
    // The thumb drags across the travel of 48 pixels below the first arrow.
    EXPECT_EQ(bar.OnLButtonDown(205, bar.ThumbRect().top + 1), 1);
    // y = 44 is 24 pixels into the travel that starts at 20, half of 48, so the position is 5 of
    // 10. y = 300 is past the end and clamps to 10.
    bar.OnMouseMove(205, 20 + 24);
    EXPECT_EQ(bar.GetScrollPos(), 5);
    bar.OnMouseMove(205, 300);
    EXPECT_EQ(bar.GetScrollPos(), 10);
    bar.OnLButtonUp(205, 300);
    // Up and Down held move it by the step.
    bar.SetStep(2);
    // From 10, exactly one step of 2 happens between the key press and its release, giving 8. The
    // Tick after OnKeyUp adds none.
    EXPECT_EQ(bar.OnKeyDown(kVkUp), 1);
    bar.Tick();
    bar.OnKeyUp(kVkUp);
    bar.Tick();
    EXPECT_EQ(bar.GetScrollPos(), 8);

    // An empty range keeps the thumb at the track start.
    bar.SetRange(3, 3);
    EXPECT_EQ(bar.GetScrollPos(), 3);
    EXPECT_EQ(bar.ThumbRect().top, 20);
    bar.OnLButtonDown(205, 60);
    EXPECT_EQ(bar.GetScrollPos(), 3);

    // A thumb as long as the bar leaves it no travel: the track jumps to the minimum.
    GOldScrollBar full;
    // The thumb uses the track picture and there are no arrows (-1), so the thumb fills the bar. A
    // drag then yields the minimum 0 rather than a division by a zero travel.
    ASSERT_EQ(full.Init(Store(), 0, 0, track, track, -1, -1, 0, 10, 5, 1), 1);
    EXPECT_EQ(full.OnLButtonDown(5, 40), 1);
    full.OnMouseMove(5, 70);
    EXPECT_EQ(full.GetScrollPos(), 0);
}

TEST_F(OldControlsTest, ProgressBarCountsSegmentsFromItsMinimum) {
    AddPictures();
    const int frame = Store()->LookupBitmap("FRAME"), segment = Store()->LookupBitmap("SEG");
    GOldProgressBar bar;
    // Arguments: store, position, the 80-pixel-wide inner region, frame and segment pictures, two
    // unused pictures (-1), and the range 0..100.
    bar.Init(Store(), 130, 100, GRect(132, 102, 211, 109), frame, segment, -1, -1, 0, 100);
    EXPECT_EQ(bar.GetValue(), 0);
    const struct {
        int minimum, maximum, value, segments;
    } cases[] = {
        {0, 100, 40, 8}, {0, 100, 100, 20}, {0, 100, 250, 20}, {50, 150, 150, 20},
        {50, 150, 100, 10}, {7, 7, 7, 0}, {10, 0, 10, 0},
    };
    for (const auto& c : cases) {
        bar.SetRange(c.minimum, c.maximum);
        bar.SetValue(c.value);
        EXPECT_EQ(bar.SegmentCount(), c.segments) << c.minimum << ".." << c.maximum << " " << c.value;
    }
    // Drawn with an empty range: the frame and nothing else.
    std::unique_ptr<GImage> target(GImage::Create(240, 130, 0, 0));
    FillImage(target.get(), 0);
    GRect whole;
    bar.Draw(target.get(), &target->GetRect(whole));
    // Index (y × 240 + x) × 3 + 1 is the second byte of the three-byte pixel at x 140, y 103,
    // inside the region. The bar still holds the last case's range of 10..0.
    EXPECT_EQ(target->Pixels()[(103 * 240 + 140) * 3 + 1], 0);  // no segment inside the frame
}

TEST_F(OldControlsTest, TextLabelStaysInsideItsRegion) {
    GOldTextLabel label;
    // The region is 20 × 8 pixels; both lines of text are longer than it allows.
    label.SetRegion(GRect(20, 10, 39, 17));
    label.Init(20, 10, font, "A long line of text\nand a second one", 0xFFFFFF, 0);
    std::unique_ptr<GImage> target(GImage::Create(80, 40, 0, 0));
    FillImage(target.get(), 0);
    GRect whole;
    label.Draw(target.get(), &target->GetRect(whole));
    int inside = 0, outside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) {
            // A pixel counts as lit when its first byte is nonzero; the image was filled with 0
            // first.
            const bool lit = target->Pixels()[(y * 80 + x) * 3] != 0;
            (GRect(20, 10, 39, 17).Contains(x, y) ? inside : outside) += lit;
        }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
    // Alignments place the block: right edge at x, centred on the point.
    GOldTextLabel placed;
    // Alignment 2 puts the right edge at x: "abc" is 12 wide, so the block spans 88..99 and rows
    // 50..56.
    placed.Init(100, 50, font, "abc", 0xFFFFFF, 2);
    EXPECT_EQ(placed.GetBlock(), GRect(88, 50, 99, 56));
    // Alignment 1 centres the 12 × 7 block on (100, 50), giving 94..105 and 47..53.
    placed.Init(100, 50, font, "abc", 0xFFFFFF, 1);
    EXPECT_EQ(placed.GetBlock(), GRect(94, 47, 105, 53));
    // A visible count beyond the text's length leaves the block unchanged. SetPosition keeps the
    // centring, so (10, 10) gives 4..15 and 7..13.
    placed.SetVisibleCount(1000);
    placed.SetPosition(10, 10);
    EXPECT_EQ(placed.GetBlock(), GRect(4, 7, 15, 13));
}

TEST_F(OldControlsTest, ContainerForwardsAndReportsChanges) {
    AddPictures();
    WriteCfg("legacy.cfg", LegacyLayout());
    GDialog* dialog = PushCfg("legacy.cfg");
    CountingSink sink;
    auto* edit = static_cast<GOldControlContainer*>(Control(dialog, "edtName"));
    auto* list = static_cast<GOldControlContainer*>(Control(dialog, "lstNames"));
    auto* button = static_cast<GOldControlContainer*>(Control(dialog, "btnOk"));
    // The sink counts each change the containers report.
    edit->SetOwner(&sink);
    list->SetOwner(&sink);
    // "Q" changes the text and is the first report; character 1 is refused and sends none.
    EXPECT_EQ(edit->OnChar('Q'), 1);
    EXPECT_EQ(sink.events, 1);
    EXPECT_EQ(edit->OnChar(1), 0);  // refused: no change, no report
    EXPECT_EQ(edit->OnKeyDown(kVkBack), 1);
    EXPECT_EQ(sink.events, 2);
    EXPECT_TRUE(edit->WantsKeyboard());

    auto* box = static_cast<GOldListBox*>(list->GetControl());
    for (const char* name : {"Ann", "Bob", "Cy"}) box->AddItem(name);
    // Down with no selection selects item 0, the third report.
    EXPECT_EQ(list->OnKeyDown(kVkDown), 1);
    EXPECT_EQ(box->GetSelection(), 0);
    // Rows are 9 pixels high from y 70, so y 89 falls in row 2 (88..96). That change is the fourth
    // report; clicking the same row again changes nothing and reports nothing.
    EXPECT_EQ(list->OnLButtonDown(20, 70 + 9 * 2 + 1), 1);  // the third row
    EXPECT_EQ(box->GetSelection(), 2);
    EXPECT_EQ(sink.events, 4);
    list->OnLButtonDown(20, 70 + 9 * 2 + 1);
    EXPECT_EQ(sink.events, 4);

    // States go through to the control; the container keeps none of its own.
    const struct {
        void (*op)(GOldControlContainer*);
        int state;
    } states[] = {
        {[](GOldControlContainer* c) { c->SetHover(1); }, GOldControl::kHighlighted},
        {[](GOldControlContainer* c) { c->SetHover(0); }, GOldControl::kNormal},
        {[](GOldControlContainer* c) { c->Press(); }, GOldControl::kPressed},
        {[](GOldControlContainer* c) { c->Focus(); }, GOldControl::kHighlighted},
        {[](GOldControlContainer* c) { c->Disable(); }, GOldControl::kDisabled},
        {[](GOldControlContainer* c) { c->SetEnabled(1); }, GOldControl::kNormal},
        {[](GOldControlContainer* c) { c->SetVisible(0); }, GOldControl::kHidden},
        {[](GOldControlContainer* c) { c->StartAppear(); }, GOldControl::kNormal},
        {[](GOldControlContainer* c) { c->StartDisappear(); }, GOldControl::kHidden},
        {[](GOldControlContainer* c) { c->Unfocus(); }, GOldControl::kNormal},
    };
    for (const auto& s : states) {
        s.op(button);
        EXPECT_EQ(button->GetControl()->GetStateCode(), s.state);
    }
    // The container's own state stays at -1 and still counts as normal.
    EXPECT_EQ(button->GetState(), -1);
    EXPECT_EQ(button->IsStateNormal(), 1);

    // The button fires on release or Enter while pressed, never otherwise.
    GOldControl* inner = button->GetControl();
    // A release without a preceding Press does not click.
    EXPECT_EQ(button->OnLButtonUp(20, 20), 0);
    button->Press();
    EXPECT_EQ(button->OnLButtonUp(20, 20), 1);
    EXPECT_EQ(inner->GetClicked(), 1);
    inner->SetClicked(0);
    EXPECT_EQ(button->OnKeyUp(kVkReturn), 1);
    EXPECT_EQ(inner->GetClicked(), 1);

    // The animator hit-tests and moves the wrapped control.
    GCAnimator* animator = button->GetAnimator();
    EXPECT_TRUE(animator->HitTest(10, 10));
    EXPECT_FALSE(animator->HitTest(50, 10));
    animator->SetPos(30, 5);
    EXPECT_EQ(animator->GetPos().x, 30);
    EXPECT_TRUE(animator->HitTest(69, 20));

    // A container that wraps no control answers 0 to every query and key.
    GOldControlContainer empty;
    EXPECT_EQ(empty.CanFocus(), 0);
    EXPECT_EQ(empty.OnKeyDown(kVkDown), 0);
    EXPECT_EQ(empty.IsHidden(), 0);
}

TEST_F(OldControlsTest, ListBoxWithoutAFontHasNoRows) {
    GOldListBox list;
    // With a null font the list has no row height, so it shows no rows. Select(4) past the only
    // item leaves the selection at 0, and a click inside the region is not taken.
    list.Init(Store(), nullptr, 0, 0, 0, 0, GRect(0, 0, 99, 49), 0, 0, 0, GOldListBox::Pictures());
    EXPECT_EQ(list.RowsVisible(), 0);
    list.AddItem("x");
    list.Select(4);
    EXPECT_EQ(list.GetSelection(), 0);
    EXPECT_EQ(list.OnLButtonDown(5, 5), 0);
}

// A release always reaches the list's scroll bar: an arrow pressed while
// every item fits lets go, and does not scroll the list on its own once
// items are added past the rows.
TEST_F(OldControlsTest, ListBoxArrowLetsGoWhileEveryItemFits) {
    AddPictures();
    WriteCfg("legacy.cfg", LegacyLayout());
    GDialog* dialog = PushCfg("legacy.cfg");
    auto* list = static_cast<GOldListBox*>(Old(dialog, "lstNames"));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->RowsVisible(), 0);
    // ArrowRect(2) is the down arrow's rectangle; left <= right shows the arrow exists before it
    // is clicked.
    const GRect down = list->ScrollBar().ArrowRect(2);
    ASSERT_LE(down.left, down.right);
    list->OnLButtonDown((down.left + down.right) / 2, (down.top + down.bottom) / 2);
    EXPECT_TRUE(list->ScrollBar().GetFlags() & GOldScrollBar::kArrow2Held);
    list->OnLButtonUp((down.left + down.right) / 2, (down.top + down.bottom) / 2);
    EXPECT_FALSE(list->ScrollBar().GetFlags() & GOldScrollBar::kArrow2Held);

    // The items now overflow the rows, so a held arrow could scroll. Ten Ticks leave the position
    // at 0 only because the earlier release was seen.
    for (int i = 0; i < list->RowsVisible() + 5; ++i) list->AddItem("row");
    for (int i = 0; i < 10; ++i) list->Tick();
    EXPECT_EQ(list->ScrollBar().GetScrollPos(), 0);
}

}  // namespace
