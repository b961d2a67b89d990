#include "gui/controls/GTextLabel.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/GDictionary.h"
#include "core/GXml.h"
#include "graphics/GSprite.h"
#include "gui/controls/GTtfButton.h"
#include "gui/fonts/GOldFont.h"
#include "tests/gui/controls/ControlsFixture.h"
#include "support/PictureHash.h"

namespace {

using namespace ctltest;

// FNV-1a over the size and the alpha plane: where the glyphs fell and how
// much each pixel covers (the pixels all hold the text's colour).
uint64_t Hash(const GImage* image) {
    const uint8_t size[] = {uint8_t(image->Width()), uint8_t(image->Width() >> 8), uint8_t(image->Height()),
                            uint8_t(image->Height() >> 8)};
    return Fnv1a(image->Alpha(), size_t(image->Width()) * size_t(image->Height()), Fnv1a(size, sizeof(size)));
}

// The first column holding a glyph pixel in the row band [top, bottom).
int FirstInkColumn(const GImage* image, int top, int bottom) {
    for (int x = 0; x < image->Width(); ++x)
        for (int y = top; y < bottom && y < image->Height(); ++y)
            if (image->Alpha()[size_t(y) * image->Width() + x] != 255) return x;
    return -1;
}

class TextLabelTest : public ControlsFixture {
protected:
    GDictionary dictionary;

    void SetUp() override {
        ControlsFixture::SetUp();
        GXmlDocument document;
        ASSERT_TRUE(document.LoadFromText(
            GString("<D><Row Key=\"GREETING\" Value=\"Welcome\"/><Row Key=\"ab\" Value=\"never\"/></D>")));
        dictionary.Load(document.GetFirstChild("D"));
    }
    // An empty dialog: a screen with a sprite list.
    GScreen* Screen() {
        WriteDialog("empty.xml", "<Dialog/>");
        return Push("empty.xml");
    }

    struct Options {
        int wrap = 0;
        int maxWidth = -1;
        int alignText = 0;
        int alignPos = 0;
        int fixedHeight = 0;
        int translate = 0;
        const GRect* box = nullptr;
        int frameWidth = 0, frameHeight = 0;
        int fontSize = 14;
        int smallest = 0;
    };
    std::unique_ptr<GStTtfTextLabelAnimator> Label(const char* caption, const Options& o) {
        std::unique_ptr<GStTtfTextLabelAnimator> label(new GStTtfTextLabelAnimator);
        label->SetWordWrap(o.wrap);
        label->SetMaxWidth(int16_t(o.maxWidth));
        label->SetAlign(o.alignText, o.alignPos);
        label->SetFixedHeight(int16_t(o.fixedHeight));
        label->SetTranslate(o.translate);
        label->SetFrame(o.frameWidth, o.frameHeight);
        label->SetSmallestFontSize(int16_t(o.smallest));
        GTtfLabelSettings settings;
        settings.store = Store();
        settings.dictionary = &dictionary;
        settings.position = GPoint(100, 50);
        settings.caption = caption;
        settings.colour = 0x203040;
        settings.fontName = "ARIAL.TTF";
        settings.fontSize = int16_t(o.fontSize);
        settings.textBox = o.box;
        EXPECT_EQ(label->Init(settings), 1);
        return label;
    }
};

// Layouts rendered with the demo data's Arial, against hashes of our own build.
TEST_F(TextLabelTest, LayoutGoldens) {
    const GRect box(10, 10, 110, 40);  // 101 x 31
    struct Case {
        const char* name;
        const char* caption;
        Options options;
        int width, height;
        uint64_t hash;
    };
    auto opts = [](int wrap, int maxWidth, int alignText, int fixedHeight, const GRect* box) {
        Options o;
        o.wrap = wrap, o.maxWidth = maxWidth, o.alignText = alignText, o.fixedHeight = fixedHeight, o.box = box;
        return o;
    };
    const Case cases[] = {
        {"one line", "Orbanta chains", opts(0, -1, 0, 0, nullptr), 132, 17, 0x9bdbd72f99f79205ull},
        {"two lines", "Left\\nA much longer line", opts(0, -1, 0, 0, nullptr), 160, 38, 0xf26b908dc4625485ull},
        {"centred", "Left\\nA much longer line", opts(0, -1, 1, 0, nullptr), 160, 38, 0xef33e47b27b53d85ull},
        {"right", "Left\\nA much longer line", opts(0, -1, 2, 0, nullptr), 160, 38, 0xd4b591e89506821bull},
        {"wrapped", "Aim the shooter and fire balls into the chains", opts(1, 120, 0, 0, nullptr), 112, 68, 0x4b6beb88a83f8d44ull},
        {"every word alone", "Aim the shooter", opts(1, 0, 0, 0, nullptr), 65, 51, 0xb5554b176777e173ull},
        {"fixed height", "One\\nTwo\\nThree", opts(0, -1, 0, 24, nullptr), 51, 88, 0x5c514809825c279eull},
        {"box", "In a box\\nof its own", opts(0, -1, 1, 0, &box), 101, 31, 0x6063ee877f957b8eull},
        {"box too short", "One\\nTwo\\nThree\\nFour\\nFive", opts(0, -1, 0, 0, &box), 101, 31, 0xb5a271f4dd7b44b2ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = Label(c.caption, c.options);
        const GImage* image = label->GetImage();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Width(), c.width);
        EXPECT_EQ(image->Height(), c.height);
        EXPECT_EQ(Hash(image), c.hash) << std::hex << Hash(image);
    }
}

TEST_F(TextLabelTest, LineBreaksAndAlignmentsPlaceTheLines) {
    // A doubled break gives no blank line; breaks alone give no text.
    auto single = Label("Top\\nBottom", {});
    auto doubled = Label("Top\\n\\nBottom", {});
    EXPECT_EQ(Hash(single->GetImage()), Hash(doubled->GetImage()));
    auto nothing = Label("\\n\\n", {});
    const GImage* empty = nothing->GetImage();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(FirstInkColumn(empty, 0, empty->Height()), -1);

    // The narrow first line moves right with the alignment; the widest
    // line starts at 0 whatever the alignment.
    Options centred, right;
    centred.alignText = 1;
    right.alignText = 2;
    auto left = Label("ab\\nA much longer line", {});
    auto mid = Label("ab\\nA much longer line", centred);
    auto end = Label("ab\\nA much longer line", right);
    const int half = left->GetImage()->Height() / 2;
    const int l = FirstInkColumn(left->GetImage(), 0, half), m = FirstInkColumn(mid->GetImage(), 0, half),
              r = FirstInkColumn(end->GetImage(), 0, half);
    EXPECT_LT(l, m);
    EXPECT_LT(m, r);
    const int h = left->GetImage()->Height();
    EXPECT_EQ(FirstInkColumn(left->GetImage(), half, h), FirstInkColumn(end->GetImage(), half, h));

    // A wrapped text breaks where the text does and measures each of its
    // lines from the start: lines that fit stay whole.
    auto plain = Label("Top line\\nAim the shooter", {});
    Options wrapped;
    wrapped.wrap = 1;
    wrapped.maxWidth = plain->GetImage()->Width() + 1;  // the longer line just fits
    auto broken = Label("Top line\\nAim the shooter", wrapped);
    EXPECT_EQ(broken->GetImage()->Height(), plain->GetImage()->Height());
    EXPECT_EQ(Hash(broken->GetImage()), Hash(plain->GetImage()));

    // Without a box the text box tells where the rendered text lies.
    const GRect where = left->GetTextBox();
    EXPECT_EQ(where.left, 100);
    EXPECT_EQ(where.top, 50);
    EXPECT_EQ(where.Width(), left->GetImage()->Width());
    EXPECT_FALSE(left->HasTextBox());
}

// A label kept in a frame shows a text that fits as it is, and a line too
// wide as its longest beginning that fits with an ellipsis, drawn exactly as
// that shorter text alone; a space before the ellipsis goes.
TEST_F(TextLabelTest, ALineWiderThanTheFrameEndsInAnEllipsis) {
    const std::u16string ellipsis = u"\u2026";
    auto width = [&](const std::u16string& text) {
        int w = 0, h = 0;
        Label("", {})->MeasureString(GString(text.c_str()), &w, &h);
        return w;
    };
    const std::u16string name(40, u'H'), words = u"Ann Lee Longname";
    // The longest run of H that fits 80 pixels with the ellipsis.
    size_t fits = 0;
    while (width(name.substr(0, fits + 1) + ellipsis) <= 80) ++fits;
    const struct {
        const char* name;
        std::u16string text;
        int frame;
        std::u16string shown;
    } cases[] = {
        {"fits", u"Professor Quill", width(u"Professor Quill"), u"Professor Quill"},
        {"one word", name, 80, name.substr(0, fits) + ellipsis},
        {"cut after a space", words, width(u"Ann Lee" + ellipsis), u"Ann Lee" + ellipsis},
        {"not even the ellipsis", words, 1, ellipsis},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Options framed;
        framed.frameWidth = c.frame;
        auto label = Label(GString(c.text.c_str()).CStr(), framed);
        auto expected = Label(GString(c.shown.c_str()).CStr(), {});
        EXPECT_EQ(label->GetText(), GString(c.text.c_str()));
        ASSERT_NE(label->GetImage(), nullptr);
        if (c.frame > 1) {
            EXPECT_LE(label->GetImage()->Width(), c.frame);
        }
        EXPECT_EQ(label->GetImage()->Width(), expected->GetImage()->Width());
        EXPECT_EQ(Hash(label->GetImage()), Hash(expected->GetImage()));
    }

    // Wrapped into a frame with room for two lines: the lines past it are
    // left out, the last one shown ending in an ellipsis; a word wider than
    // the wrap width is cut too.
    Options wrapped;
    wrapped.wrap = 1;
    wrapped.maxWidth = 120;
    wrapped.fixedHeight = 20;
    auto full = Label("Aim the shooter and fire balls into the chains", wrapped);
    ASSERT_GT(full->GetImage()->Height(), 60);
    wrapped.frameWidth = 120;
    wrapped.frameHeight = 60;
    auto two = Label("Aim the shooter and fire balls into the chains", wrapped);
    EXPECT_LE(two->GetImage()->Height(), 60);
    EXPECT_GT(two->GetImage()->Height(), 40);
    EXPECT_LE(two->GetImage()->Width(), 120);
    auto lone = Label(GString((u"Dear " + name + u",").c_str()).CStr(), wrapped);
    EXPECT_LE(lone->GetImage()->Width(), 120);
    EXPECT_GT(lone->GetImage()->Height(), 20);
}

// A wrapped text keeps every word in a frame as wide as its wrap: each line
// the wrap closed fits, though it keeps the space after its last word, and
// the picture is the one drawn without the frame. The will as the story
// shows it, with the demo's names, and a caption wrapped at many widths.
TEST_F(TextLabelTest, AWrappedTextThatFitsItsFrameDrawsAsWithoutIt) {
    const GRect box(200, 160, 599, 379);
    struct Case {
        std::string text;
        int fontSize, maxWidth, alignText, fixedHeight;
        const GRect* box;
    };
    std::vector<Case> cases;
    for (const char* name : {"Alice", "Margaux", "Robin"})
        cases.push_back({std::string("I, Margot, leave my store, its counter, its cabinets and every gem in them to ") +
                             name + ", who will make it the finest jewelry store of the land.",
                         18, 400, 1, 27, &box});
    for (int width = 120; width <= 400; width += 7)
        cases.push_back({"What are you looking for, Hazel Brook? Something for the wedding, perhaps.", 14, width, 0,
                         0, nullptr});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " at " + std::to_string(c.maxWidth));
        Options plain;
        plain.wrap = 1, plain.maxWidth = c.maxWidth, plain.alignText = c.alignText;
        plain.fixedHeight = c.fixedHeight, plain.box = c.box, plain.fontSize = c.fontSize;
        Options framed = plain;
        framed.frameWidth = c.maxWidth;
        framed.frameHeight = c.box ? c.box->Height() : 400;
        auto expected = Label(c.text.c_str(), plain), label = Label(c.text.c_str(), framed);
        ASSERT_NE(label->GetImage(), nullptr);
        EXPECT_EQ(label->GetImage()->Width(), expected->GetImage()->Width());
        EXPECT_EQ(label->GetImage()->Height(), expected->GetImage()->Height());
        EXPECT_EQ(Hash(label->GetImage()), Hash(expected->GetImage()));
    }
}

// Lines below the frame are left out, and the last line shown ends in the
// ellipsis; the lines above it stay whole.
TEST_F(TextLabelTest, TheLastLineShownEndsInTheEllipsis) {
    auto line = Label("One", {});
    Options framed;
    framed.frameWidth = 300;
    framed.frameHeight = 2 * line->GetImage()->Height();
    auto cut = Label("One\\nTwo\\nThree\\nFour", framed);
    auto expected = Label(GString(u"One\\nTwo\u2026").CStr(), {});
    ASSERT_NE(cut->GetImage(), nullptr);
    EXPECT_EQ(cut->GetImage()->Height(), expected->GetImage()->Height());
    EXPECT_EQ(Hash(cut->GetImage()), Hash(expected->GetImage()));
}

// With a smallest size a text too wide for its frame is drawn at the
// largest size down to it at which it fits, whole, as a plain label of that
// size draws it; only at the smallest size does the ellipsis come. A name
// in its sentence gives way only where the sentence does not fit at the
// smallest size. A double label's shadow gives up as many points, and
// "MinFontsize" in a dialog file sets the smallest size.
TEST_F(TextLabelTest, ATextTooWideForItsFrameShrinksToTheSmallestSizeBeforeItsEllipsis) {
    const char* text = "Welcome to your store, Maximilian Rosenberg!";
    auto width = [&](int size) {
        Options o;
        o.fontSize = size;
        int w = 0, h = 0;
        Label("", o)->MeasureString(GString(text), &w, &h);
        return w;
    };
    ASSERT_LT(width(15), width(16));
    const struct {
        const char* name;
        int frame, smallest, shownSize;
        bool shortened;
    } cases[] = {
        {"fits at its size", width(20), 14, 20, false},
        {"fits a few points smaller", width(16), 14, 16, false},
        {"too wide at the smallest size", width(14) - 1, 14, 14, true},
        {"no smallest size", width(16), 0, 20, true},
        {"a smallest size above the size", width(16), 24, 20, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Options framed;
        framed.fontSize = 20, framed.frameWidth = c.frame, framed.smallest = c.smallest;
        auto label = Label(text, framed);
        EXPECT_EQ(label->GetShownFontSize(), c.shownSize);
        EXPECT_EQ(label->IsShortened() != 0, c.shortened);
        // Drawn as the framed label of the size it was drawn at.
        Options expected = framed;
        expected.fontSize = c.shownSize, expected.smallest = 0;
        ASSERT_NE(label->GetImage(), nullptr);
        EXPECT_LE(label->GetImage()->Width(), c.frame);
        EXPECT_EQ(Hash(label->GetImage()), Hash(Label(text, expected)->GetImage()));
    }

    auto sentence = [](const GString& name) {
        GString shown("Welcome to your store, ");
        shown.Append(name);
        shown.Append(GString("!"));
        return shown;
    };
    const GString name("Maximilian Rosenberg");
    Options framed;
    framed.fontSize = 20, framed.frameWidth = width(16), framed.smallest = 16;
    EXPECT_EQ(Label("", framed)->FitPart(name, sentence), name);
    framed.smallest = 17;
    const GString cut = Label("", framed)->FitPart(name, sentence);
    EXPECT_LT(cut.Length(), name.Length());
    EXPECT_EQ(cut.At(cut.Length() - 1), u'\u2026');

    WriteDialog("s.xml",
                "<Dialog><Control Type=\"TEXT LABEL\" Name=\"lblSmall\"><Animator "
                "Class=\"GTTFDoubleTextLabelAnimator\" Caption=\"~x\" Fontname=\"ARIAL.TTF\" Fontsize=\"20\" "
                "ShadowFontSize=\"20\" ShadowDirX=\"2\" ShadowDirY=\"2\" Width=\"0\" MaxWidth=\"" +
                    std::to_string(width(16)) + "\" MinFontsize=\"14\" Ellipsis=\"1\"/></Control></Dialog>");
    auto* shadowed = dynamic_cast<GTTFDoubleTextLabelAnimator*>(Control(Push("s.xml"), "lblSmall")->GetAnimator());
    ASSERT_NE(shadowed, nullptr);
    EXPECT_EQ(shadowed->GetSmallestFontSize(), 14);
    shadowed->SetText(GString(text));
    EXPECT_EQ(shadowed->GetShownFontSize(), 16);
    EXPECT_FALSE(shadowed->IsShortened());
    ASSERT_NE(shadowed->GetShadowImage(), nullptr);
    EXPECT_EQ(Hash(shadowed->GetShadowImage()), Hash(shadowed->GetImage()));
}

// "Ellipsis" in a dialog file gives the caption its frame: a label's is
// MaxWidth wide where it is given, else its text box; a button's lies on the
// face of its picture, less the rim and the caption's white edge beneath,
// around the caption's middle, and within MaxWidth. Without the key there
// is none.
TEST_F(TextLabelTest, TheEllipsisKeyFramesLabelsAndButtonCaptions) {
    // A face of columns 4 to 55 and rows 2 to 25, a shadow beneath it: the
    // caption at (30, 15) has columns 7 to 52 and rows 5 to 20.
    GImage* picture = Store()->GetBitmap(AddButtonPictures("btn_name", 60, 30));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            picture->Alpha()[y * 60 + x] = x < 4 || x > 55 || y < 2 ? 255 : y > 25 ? 150 : 0;
    auto label = [](const char* name, const char* keys) {
        return std::string("<Control Type=\"TEXT LABEL\" Name=\"") + name +
               "\"><Animator Class=\"GTTFDoubleTextLabelAnimator\" Caption=\"~x\" Fontname=\"ARIAL.TTF\" " + keys +
               "/></Control>";
    };
    auto button = [](const char* name, const char* keys) {
        return std::string("<Control Type=\"BUTTON\" Name=\"") + name +
               "\"><Animator Class=\"GStTtfButtonAnimator\" ID=\"btn_name\" Caption=\"~x\" Fontname=\"ARIAL.TTF\" " +
               keys + "/></Control>";
    };
    WriteDialog("t.xml", "<Dialog>" + label("lblWidth", "Width=\"0\" MaxWidth=\"116\" Ellipsis=\"1\"") +
                             label("lblBox", "Width=\"200\" Height=\"40\" Ellipsis=\"1\"") +
                             label("lblPlain", "Width=\"0\" MaxWidth=\"116\"") +
                             button("btnWrap", "WordWrap=\"1\" MaxWidth=\"40\" Ellipsis=\"1\"") +
                             button("btnWide", "WordWrap=\"1\" MaxWidth=\"50\" Ellipsis=\"1\"") +
                             button("btnWhole", "Ellipsis=\"1\"") + button("btnPlain", "") + "</Dialog>");
    GDialog* dialog = Push("t.xml");
    const struct {
        const char* name;
        int width, height;
    } cases[] = {{"lblWidth", 116, 0}, {"lblBox", 201, 41}, {"lblPlain", 0, 0}, {"btnWrap", 40, 12},
                 {"btnWide", 46, 12},  {"btnWhole", 46, 12}, {"btnPlain", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GCAnimator* animator = Control(dialog, c.name)->GetAnimator();
        GStTtfTextLabelAnimator* caption = dynamic_cast<GStTtfTextLabelAnimator*>(animator);
        if (auto* ttf = dynamic_cast<GStTtfButtonAnimator*>(animator)) {
            caption = &ttf->Caption();
            EXPECT_EQ(ttf->Edge().GetFrameWidth(), c.width);
        }
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->GetFrameWidth(), c.width);
        EXPECT_EQ(caption->GetFrameHeight(), c.height);
    }
}

TEST_F(TextLabelTest, TranslationAndTheTildeRule) {
    Options translated;
    translated.translate = 1;
    const struct {
        const char* caption;
        const char* shown;
    } cases[] = {{"GREETING", "Welcome"}, {"MISSING_KEY", "MISSING_KEY"}, {"~GREETING", "GREETING"}};
    for (const auto& c : cases) {
        auto label = Label(c.caption, translated);
        EXPECT_EQ(label->GetText(), GString(c.shown)) << c.caption;
        EXPECT_EQ(label->GetCaption(), GString(c.caption));
    }
    // Later texts of one or two characters are neither looked up nor stripped.
    auto label = Label("GREETING", translated);
    label->SetText(GString("ab"));
    EXPECT_EQ(label->GetText(), GString("ab"));
    label->SetText(GString("~a"));
    EXPECT_EQ(label->GetText(), GString("~a"));
    // Without Translate the caption stands as given.
    auto plain = Label("GREETING", {});
    EXPECT_EQ(plain->GetText(), GString("GREETING"));
}

TEST_F(TextLabelTest, AlignAcceptsOnlyValuesInRangeAndColourWaitsForARendering) {
    GStTtfTextLabelAnimator label;
    label.SetAlign(1, 7);
    EXPECT_EQ(label.GetAlignText(), 1);
    EXPECT_EQ(label.GetAlignPos(), 0);
    label.SetAlign(5, 2);
    EXPECT_EQ(label.GetAlignText(), 1);
    EXPECT_EQ(label.GetAlignPos(), 2);
    label.SetColor(0x123456);
    EXPECT_EQ(label.GetColor(), 0u);

    auto shown = Label("Colour", {});
    shown->SetColor(0x0000FF);
    const GImage* image = shown->GetImage();
    EXPECT_EQ(image->Pixels()[0], 0xFF);  // B, G, R
    EXPECT_EQ(image->Pixels()[2], 0x00);
    EXPECT_EQ(shown->GetSprite()->prevFrame, GFixed(-1));
}

TEST_F(TextLabelTest, LookCodesAndTheDisabledLabel) {
    auto label = Label("Look", {});
    GSprite* sprite = label->GetSprite();
    const struct {
        int16_t code;
        int visible;
        int alpha;
    } steps[] = {{0, 0, 255}, {1, 1, 255}, {3, 1, 128}, {4, 1, 255}, {2, 0, 255}, {5, 1, 255}, {77, 1, 255}};
    for (const auto& s : steps) {
        label->SetAnimState(s.code);
        EXPECT_EQ(sprite->visible, s.visible) << s.code;
        EXPECT_EQ(sprite->alpha, s.alpha) << s.code;
        EXPECT_EQ(label->GetAnimState(), s.code);
    }
    label->SetLock(1);
    label->SetAnimState(0);
    EXPECT_EQ(sprite->visible, 1);
}

TEST_F(TextLabelTest, SlotsAreFreedAndNeverDrawnIntoOnceGiven) {
    const int before = FreeSlots();
    {
        auto label = Label("Short", {});
        label->SetText(GString("A longer text than before"));
        label->SetText(GString("x"));
        EXPECT_EQ(FreeSlots(), before - 1);  // the same slot, made again
    }
    EXPECT_EQ(FreeSlots(), before);

    // A label taken off its screen forgets its slot: the next owner of that
    // slot keeps its image when the first label renders again.
    GScreen& screen = *Screen();
    auto first = Label("First", {});
    first->AddToScreen(&screen);
    const int slot = first->GetSlot();
    first->RemoveFromScreen(&screen);
    EXPECT_EQ(first->GetSlot(), -1);
    EXPECT_EQ(first->GetImage(), nullptr);
    auto second = Label("Second", {});
    EXPECT_EQ(second->GetSlot(), slot);
    const uint64_t secondHash = Hash(second->GetImage());
    first->SetText(GString("Drawn again"));
    EXPECT_NE(first->GetSlot(), slot);
    EXPECT_EQ(Hash(second->GetImage()), secondHash);
    // Back on a screen after removal, a label shows its text again.
    auto third = Label("Third", {});
    third->AddToScreen(&screen);
    third->RemoveFromScreen(&screen);
    third->AddToScreen(&screen);
    EXPECT_GE(third->GetSlot(), 0);
    EXPECT_EQ(third->GetSprite()->BitmapIndex(), Store()->GetBitmapCount() + third->GetSlot());
    third->RemoveFromScreen(&screen);

    // An external sprite takes the text into a new rendering; the old slot goes.
    const int free = FreeSlots();
    GSprite mine;
    auto external = Label("External", {});
    external->UseExternalSprite(&mine);
    EXPECT_EQ(FreeSlots(), free - 1);
    EXPECT_EQ(mine.BitmapIndex(), Store()->GetBitmapCount() + external->GetSlot());
    external.reset();  // never deletes the caller's sprite
    EXPECT_EQ(FreeSlots(), free);
}

TEST_F(TextLabelTest, DoubleLabelShadowLiesBelowAndFadingLabelFades) {
    GTTFDoubleTextLabelAnimator shadowed;
    shadowed.SetShadowDir(2, 2);
    GTtfDoubleLabelSettings settings;
    settings.store = Store();
    settings.position = GPoint(40, 60);
    settings.caption = "Shadow";
    settings.colour = 0xFFFFFF;
    settings.shadowColour = 0x000000;
    settings.fontName = "ARIAL.TTF";
    settings.fontSize = 16;
    settings.shadowFontSize = 16;
    ASSERT_EQ(shadowed.Init(settings), 1);
    EXPECT_EQ(ToInt(shadowed.GetShadowSprite()->x), 42);
    EXPECT_EQ(ToInt(shadowed.GetShadowSprite()->y), 62);
    ASSERT_NE(shadowed.GetShadowImage(), nullptr);
    EXPECT_EQ(Hash(shadowed.GetShadowImage()), Hash(shadowed.GetImage()));
    GScreen& screen = *Screen();
    shadowed.AddToScreen(&screen);
    EXPECT_LT(screen.GetClipArray()->IndexOf(shadowed.GetShadowSprite()),
              screen.GetClipArray()->IndexOf(shadowed.GetSprite()));
    const int free = FreeSlots();
    shadowed.RemoveFromScreen(&screen);
    EXPECT_EQ(FreeSlots(), free + 2);

    GTTFDoubleTextLabelAnimatorAppearAlpha fading;
    ASSERT_EQ(fading.Init(settings), 1);
    fading.SetAnimState(1);
    int updates = 0;
    while (fading.GetFadeDirection() != 0 && updates < 100) fading.Update(), ++updates;
    EXPECT_EQ(updates, 43);
    EXPECT_EQ(fading.GetSprite()->alpha, 255);
    fading.SetAnimState(2);
    for (updates = 0; fading.GetFadeDirection() != 0 && updates < 100; ++updates) fading.Update();
    EXPECT_EQ(updates, 13);
    EXPECT_EQ(fading.GetSprite()->visible, 0);
    EXPECT_EQ(fading.GetShadowSprite()->visible, 0);
    EXPECT_EQ(fading.IsAnimFinished(), 1);
}

TEST_F(TextLabelTest, DialogLabelsFromXmlAndTheLegacyLabelRefusal) {
    WriteDialog("t.xml",
                "<Dialog><Control Type=\"TEXT LABEL\" Name=\"lblBox\"><Animator Class=\"GStTtfTextLabelAnimator\" "
                "Caption=\"~Boxed\" Fontname=\"ARIAL.TTF\" Fontsize=\"12\" Pos_x=\"5\" Pos_y=\"6\"/></Control>"
                "<Control Type=\"TEXT LABEL\" Name=\"lblFree\"><Animator Class=\"GStTtfTextLabelAnimator\" "
                "Caption=\"Free\" Width=\"0\" Fontname=\"ARIAL.TTF\" Translate=\"0\"/></Control>"
                "<Control Type=\"TEXT LABEL\" Name=\"lblOld\"><Animator/></Control>"
                "<Control Type=\"TEXT LABEL\" Name=\"lblNoFont\"><Animator Class=\"GStTtfTextLabelAnimator\" "
                "Fontname=\"NOSUCHFONT.TTF\"/></Control></Dialog>");
    GDialog* dialog = Push("t.xml");
    auto* boxed = static_cast<GTextLabel*>(Control(dialog, "lblBox"));
    auto* animator = dynamic_cast<GStTtfTextLabelAnimator*>(boxed->GetAnimator());
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetImage()->Width(), 101);
    EXPECT_EQ(animator->GetImage()->Height(), 31);
    EXPECT_EQ(boxed->GetText(), GString("Boxed"));
    EXPECT_TRUE(animator->GetSprite()->visible);  // the Normal state shows labels
    boxed->SetEnabled(0);
    EXPECT_EQ(animator->GetSprite()->alpha, 128);

    auto* free = dynamic_cast<GStTtfTextLabelAnimator*>(Control(dialog, "lblFree")->GetAnimator());
    ASSERT_NE(free, nullptr);
    EXPECT_FALSE(free->HasTextBox());
    EXPECT_EQ(free->GetText(), GString("Free"));

    // No alert in another language: a log line, and a label without an
    // animator. The one alert is the missing font's.
    ASSERT_EQ(platform.alerts.size(), 1u);
    EXPECT_NE(platform.alerts[0].find("NOSUCHFONT.TTF is missing"), std::string::npos) << platform.alerts[0];
    EXPECT_TRUE(LogHas("GStTextLabelAnimator cannot be loaded from XML"));
    auto* old = static_cast<GTextLabel*>(Control(dialog, "lblOld"));
    EXPECT_EQ(old->GetAnimator(), nullptr);
    old->SetText(GString("ignored"));
    EXPECT_EQ(old->GetText(), GString());
    EXPECT_EQ(Control(dialog, "lblNoFont")->GetAnimator(), nullptr);
}

TEST_F(TextLabelTest, LegacyLabelKeepsItsTextInsideItsBox) {
    // A strip font whose glyph 'A' is 2 columns wide with 1 of spacing.
    std::unique_ptr<GImage> strip(GImage::Create(4 + 94 * 8, 4, 0, 14));
    std::memset(strip->Alpha(), 0, size_t(strip->Width()) * 4);
    strip->Alpha()[0] = 2;
    uint8_t* record = strip->Alpha() + 4 + ('A' - 33) * 8;
    const int values[4] = {1, 0, 2, 1};
    for (int i = 0; i < 4; ++i) record[2 * i] = uint8_t(values[i]);
    GOldFont font;
    ASSERT_EQ(font.BuildFromImage(strip.get(), 4, 126, 33), 1);

    const GRect box(0, 0, 4, 2);  // 5 x 3: room for less than two glyphs
    GStTextLabelAnimator label;
    GOldLabelSettings settings;
    settings.store = Store();
    settings.font = &font;
    settings.caption = "AAAAAAAAAA";
    settings.colour = 0xFFFFFF;
    settings.textBox = &box;
    ASSERT_EQ(label.Init(settings), 1);
    ASSERT_NE(label.GetImage(), nullptr);
    EXPECT_EQ(label.GetImage()->Width(), 5);
    const int free = FreeSlots();
    label.SetText(GString("AAAAAAAAAAAAAAAAAAAA"));
    EXPECT_EQ(FreeSlots(), free);  // the box keeps its one image
    EXPECT_EQ(label.SaveToXml(nullptr), 0);
    EXPECT_TRUE(LogHas("GStTextLabelAnimator cannot be saved to XML"));
}

}  // namespace
