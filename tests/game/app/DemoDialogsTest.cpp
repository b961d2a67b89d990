// Every dialog file of the demo data against the game that reads it: each
// command its command lists name is one the game's command factory makes,
// with the parameters it reads; each control stands inside the panel or
// picture under it, clear of a panel's frame, each text fits where it
// stands at the game's fonts, no picture hides a text, captions of a row
// share their baseline, a dialog opened over another hides the texts
// beneath its panels, and the editor's state picker and its context menu's
// list of classes show every name whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "DemoDialogSupport.h"
#include "DemoGameSupport.h"
#include "support/FileText.h"
#include "core/GCfg.h"
#include "core/GFiles.h"
#include "core/GImage.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "game/app/GGameListeners.h"
#include "game/screens/GGameAnimators.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GClipArray.h"
#include "graphics/GScreen.h"
#include "gui/GBaseControl.h"
#include "gui/GCommandFactory.h"
#include "gui/GClassRegistry.h"
#include "gui/GCommandList.h"
#include "gui/GInterfaceEditor.h"
#include "gui/controls/GBaseGroupControl.h"
#include "gui/controls/GBmpTextAnimators.h"
#include "gui/controls/GProgressBar.h"
#include "gui/fonts/GBmpText.h"
#include "gui/controls/GButton.h"
#include "gui/controls/GCheckBox.h"
#include "gui/controls/GInterfaceEditorView.h"
#include "gui/controls/GStaticLabel.h"
#include "gui/controls/GTextColumn.h"
#include "gui/controls/GTextEdit.h"
#include "gui/controls/GTextLabel.h"
#include "gui/controls/GTtfButton.h"
#include "gui/controls/GTtfHtmlView.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kInterfaceFolder = "800x600/INTERFACE/";

// The attributes and cfg parameters that hold command lists.
const char* const kCommandLists[] = {"OkCommand", "EscCommand", "OnClick", "OnChange"};

// One command list and where it stands.
struct CommandList {
    std::string where;
    std::string text;
};

void CollectFromXml(GXmlNode* node, const std::string& where, std::vector<CommandList>* out) {
    for (const char* attribute : kCommandLists) {
        const std::string text = node->GetAttrString(attribute, "").CStr();
        // A click text that is an id is a value the screen reads, which the
        // dialog does not post.
        const bool value = ClickTextId(GString(text.c_str())) >= 0;
        if (!text.empty() && !(value && std::string(attribute) == "OnClick"))
            out->push_back({where + " " + attribute, text});
    }
    for (GXmlNode* child = node->GetFirstChild(); child; child = node->GetNextChild(child)) {
        const std::string name = child->GetAttrString("Name", "").CStr();
        CollectFromXml(child, where + "/" + std::string(child->GetName().CStr()) + (name.empty() ? "" : ":" + name),
                       out);
    }
}

void CollectFromCfg(const GCfgNode& node, const std::string& where, std::vector<CommandList>* out) {
    for (const char* parameter : kCommandLists)
        if (const GCfgNode::ValueList* values = node.FindParamList(parameter))
            for (const std::string& text : *values) out->push_back({where + " " + parameter, text});
    for (const auto& object : node.Objects())
        for (const GCfgNode& child : object.second) CollectFromCfg(child, where + "/" + object.first, out);
}

// Every command list of every dialog file of the interface folder, XML and cfg.
void CollectDemoCommandLists(std::vector<CommandList>* lists, int* dialogs) {
    *dialogs = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(kInterfaceFolder)) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() == ".xml") {
            GXmlDocument document;
            EXPECT_TRUE(document.Load(entry.path().c_str(), ScramblerKeys::kDialogXml)) << file;
            GXmlNode* dialog = document.GetFirstChild("Dialog");
            if (!dialog) continue;  // the bitmap fonts' list
            ++*dialogs;
            CollectFromXml(dialog, file, lists);
        } else if (entry.path().extension() == ".cfg") {
            size_t size = 0;
            std::unique_ptr<char[]> text(ReadWholeFile(entry.path().c_str(), &size));
            ASSERT_TRUE(text) << file;
            DescrambleData(text.get(), nullptr, uint32_t(size), ScramblerKeys::kCfgDialog);
            GCfgNode cfg;
            ASSERT_TRUE(cfg.ParseBuffer(text.get(), uint32_t(size))) << file;
            ++*dialogs;
            CollectFromCfg(cfg, file, lists);
        }
    }
}

// The number of parameters a command reads, fewest and most; a command not
// listed reads none.
struct Arity {
    const char* name;
    int fewest, most;
};
const Arity kArities[] = {
    {"cmCloseDialog", 0, 1}, {"cmShowDialog", 1, 1},    {"cmDisappearDialog", 0, 1}, {"cmWaitEndState", 0, 1},
    {"cmTrophy", 1, 1},      {"cmLoadLevel", 3, 3},     {"cmLoadResources", 1, 1},   {"cmFullscreen", 1, 1},
    {"cmShowRoom", 1, 1},    {"cmWorkshopBoxes", 1, 1}, {"cmZoomTo", 2, 2},
};

class DemoDialogs : public DemoGame {
protected:
    DemoDialogs() { boot = true; }
};

// Ink: the pixels of a text that are mostly covered.
constexpr int kInk = 127;
// A panel's body: the pixels that hide at least three quarters of what is
// behind them; its frame, this wide, is no place for text or controls, and
// what lies on the panel keeps this gap clear of the frame.
constexpr int kBody = 63;
constexpr int kFrame = 5;
constexpr int kGap = 2;

// Where a sprite's picture stands on the screen and the part of it that
// shows: the pixels at least as opaque as the limit (the alpha plane counts
// 0 as opaque); empty when nothing shows.
struct Shown {
    GRect whole, opaque;
    bool any = false;
};

Shown PlaceShown(GBitmapStore* store, const GSprite* sprite, int limit) {
    Shown shown;
    const GImage* image = sprite ? store->GetBitmap(sprite->BitmapIndex()) : nullptr;
    if (!image || image->Width() < 1 || image->Height() < 1) return shown;
    GScreen::PlaceSprite(*sprite, *image, shown.whole);
    const uint8_t* alpha = image->Alpha();
    int left = image->Width(), top = image->Height(), right = -1, bottom = -1;
    for (int y = 0; y < image->Height(); ++y)
        for (int x = 0; x < image->Width(); ++x)
            if (!alpha || alpha[size_t(y) * size_t(image->Width()) + size_t(x)] <= limit) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) return shown;
    shown.any = true;
    shown.opaque.Set(int16_t(shown.whole.left + left), int16_t(shown.whole.top + top),
                     int16_t(shown.whole.left + right), int16_t(shown.whole.top + bottom));
    return shown;
}

GRect Shrunk(const GRect& r, int by) { return GRect(int16_t(r.left + by), int16_t(r.top + by), int16_t(r.right - by), int16_t(r.bottom - by)); }

bool Inside(const GRect& inner, const GRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string Text(const GRect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// A picture drawn so far, where it stands and the part that hides what is
// behind it.
struct Panel {
    const GImage* image = nullptr;
    Shown shown;
    // The panel's outline: the first and last pixel of each row and of each
    // column of the picture that hides what is behind it (-1, -2 where none
    // does), so that a lighter line inside the frame still counts as the
    // panel's.
    std::vector<int> rowFirst, rowLast, columnFirst, columnLast;
};

Panel Outlined(const GImage* image, const Shown& shown) {
    Panel panel{image, shown, {}, {}, {}, {}};
    const int width = image->Width(), height = image->Height();
    panel.rowFirst.assign(size_t(height), -1), panel.rowLast.assign(size_t(height), -2);
    panel.columnFirst.assign(size_t(width), -1), panel.columnLast.assign(size_t(width), -2);
    const uint8_t* alpha = image->Alpha();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (alpha && alpha[size_t(y) * size_t(width) + size_t(x)] > kBody) continue;
            if (panel.rowFirst[size_t(y)] < 0) panel.rowFirst[size_t(y)] = x;
            panel.rowLast[size_t(y)] = x;
            if (panel.columnFirst[size_t(x)] < 0) panel.columnFirst[size_t(x)] = y;
            panel.columnLast[size_t(x)] = y;
        }
    return panel;
}

// Whether the screen's pixel lies within the panel's outline.
bool WithinOutline(const Panel& panel, int x, int y) {
    x -= panel.shown.whole.left, y -= panel.shown.whole.top;
    if (x < 0 || y < 0 || x >= panel.image->Width() || y >= panel.image->Height()) return false;
    return panel.rowFirst[size_t(y)] <= x && x <= panel.rowLast[size_t(y)] && panel.columnFirst[size_t(x)] <= y &&
           y <= panel.columnLast[size_t(x)];
}

// The pixels of the picture inside r that hide what is behind them.
int OpaqueWithin(const Panel& panel, const GRect& r) {
    const GRect& at = panel.shown.whole;
    const uint8_t* alpha = panel.image->Alpha();
    int count = 0;
    for (int y = std::max(r.top, at.top); y <= std::min(r.bottom, at.bottom); ++y)
        for (int x = std::max(r.left, at.left); x <= std::min(r.right, at.right); ++x)
            if (!alpha || alpha[size_t(y - at.top) * size_t(panel.image->Width()) + size_t(x - at.left)] <= kBody)
                ++count;
    return count;
}

// The framed panels of the demo data: the pictures its manifests draw as
// the content tool's "panel" kind, by name.
const std::set<std::string>& FramedPanels() {
    static const std::set<std::string> names = [] {
        std::set<std::string> found;
        const char* data = std::getenv("ORBANTA_TEST_DATA");
        const std::string folder = std::string(data ? data : ".") + "/../../data/src/800x600/";
        for (const std::string& manifest : {folder + "pictures.txt", folder + "INTERFACE/pictures.txt"}) {
            std::istringstream lines(FileText(manifest));
            std::string kind, name, rest;
            while (lines >> kind) {
                if (kind == "panel" && lines >> name) found.insert(name);
                std::getline(lines, rest);
            }
        }
        return found;
    }();
    return names;
}

// Whether the panel holds r inside its frame. On a framed panel r keeps
// off the curve of a rounded corner (every pixel within kFrame of r lies
// within the panel's outline), and r, or the box of the text r is the ink
// of, keeps a clear gap from the frame's straight edges. On any other
// picture r stays inside the picture's opaque part less its edge.
bool Framed(const Panel& panel) {
    const char* name = panel.image->Name();
    return name && FramedPanels().count(name);
}

bool Holds(const Panel& panel, const GRect& r, const GRect* box) {
    if (!Framed(panel)) return Inside(r, Shrunk(panel.shown.opaque, kFrame));
    if (!Inside(box ? *box : r, Shrunk(panel.shown.opaque, kFrame + kGap))) return false;
    const GRect around = Shrunk(r, -kFrame);
    for (int y = around.top; y <= around.bottom; ++y)
        for (int x = around.left; x <= around.right; ++x)
            if (!WithinOutline(panel, x, y)) return false;
    return true;
}

// A text, a button or a box sits on the last panel or picture drawn under
// it that holds it; it hangs over the edge of no picture drawn after that
// one. Where it meets no picture it is free. A text's box, where given,
// keeps its gap from a frame as its ink does.
void ExpectOnItsPanels(const std::vector<Panel>& panels, const GRect& r, const std::string& what,
                       const GRect* box = nullptr) {
    for (auto panel = panels.rbegin(); panel != panels.rend(); ++panel) {
        if (Holds(*panel, r, box)) return;
        if (OpaqueWithin(*panel, r) > 0)
            ADD_FAILURE() << what << " " << Text(r) << (box ? " in its box " + Text(*box) : std::string())
                          << " passes the panel " << panel->image->Name() << " "
                          << Text(Shrunk(panel->shown.opaque, kFrame))
                          << (Framed(*panel) ? " or comes within " + std::to_string(kGap) + " pixels of its frame"
                                             : std::string());
    }
}

// The ink of a bitmap font's glyphs, all together.
struct GlyphInk : GSpriteVisitor {
    explicit GlyphInk(GBitmapStore* store) : store(store) {}
    void Visit(GSprite* sprite) override {
        const Shown glyph = PlaceShown(store, sprite, kInk);
        if (!glyph.any) return;
        if (!shown.any) {
            shown = glyph;
            return;
        }
        const GRect& r = glyph.opaque;
        GRect& all = shown.opaque;
        all.Set(std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
                std::max(all.bottom, r.bottom));
    }
    GBitmapStore* store;
    Shown shown;
};

int Area(const GRect& r) { return r.Width() * r.Height(); }

// Pictures made to hang over the edge of the picture under them.
struct Overhang {
    const char* file;
    const char* control;
};
const Overhang kOverhangs[] = {
    {"intro.xml", "lblUpgrade"},  // the store's sign, over the top of its front
    {"room.xml", "lblStage0"},    // the stages' name plates, across the bottom of their cases
    {"room.xml", "lblStage1"},
    {"room.xml", "lblStage2"},
};

bool Overhangs(const std::string& file, const GBaseControl* control) {
    for (const Overhang& overhang : kOverhangs)
        if (file == overhang.file && control->GetName() == GString(overhang.control)) return true;
    return false;
}

// The text sprite a control shows on top of its own pictures (a label's
// text, a button's or a box's caption); none for other controls.
const GSprite* TextSprite(GBaseControl* control) {
    GCAnimator* animator = control->GetAnimator();
    if (auto* button = dynamic_cast<GStTtfButtonAnimator*>(animator)) return button->Caption().GetSprite();
    if (auto* box = dynamic_cast<GTTFTextCheckBoxAnimator*>(animator)) return box->Caption().GetSprite();
    if (auto* label = dynamic_cast<GBaseTextLabelAnimator*>(animator)) return label->GetSprite();
    return nullptr;
}

// The picture a control shows (a button's face, a box's picture); none for
// texts, panels and the rest.
const GSprite* FaceSprite(GBaseControl* control) {
    GCAnimator* animator = control->GetAnimator();
    if (auto* button = dynamic_cast<GStButtonAnimator*>(animator)) return button->GetSprite();
    if (auto* box = dynamic_cast<GStCheckBoxAnimator*>(animator)) return &box->GetSprite();
    return nullptr;
}

// Controls that a screen shows one at a time: its pages, or a row's price
// and the sign that replaces it. Each member names controls (a container
// stands for all it holds) shown together; a text is never covered by a
// control of another member. A member of its own stands apart from every
// control: the screen places it over the others for moments of its own.
struct OneAtATime {
    const char* file;
    std::vector<std::vector<const char*>> members;
};
const OneAtATime kOneAtATime[] = {
    {"demo_controls.xml", {{"pageValues"}, {"pageChoices"}}},
    {"help.xml",
     {{"ctMainGameRulesPage1"}, {"ctMainGameRulesPage2"}, {"ctMainGameRulesPage3"}, {"ctMainGameRulesPage4"},
      {"ctHowToCreateJewelsPage1"}, {"ctHowToCreateJewelsPage2"}, {"ctHowToCreateJewelsPage3"},
      {"ctHowToCreateJewelsPage4"}, {"ctHowToSellJewels"}, {"ctUpgradingShop"}}},
    {"new_customer.xml", {{"btnContinue"}, {"btnClose"}}},
    {"room.xml", {{"ctTimeInfo"}}},  // the tooltip follows the pointer over a piece
    {"story.xml",
     {{"txtGreeting", "btnSkip"},
      {"txtInfo1", "txtWillHead", "txtWillText", "txtWillSign"},
      {"txtInfo2", "lblInterScreen"},
      {"txtInfo3", "lblFinalScreen", "lblChest", "btnStart"}}},
    {"upgrade.xml", {{"txtPrice0"}, {"lblChecked0"}}},
    {"upgrade.xml", {{"txtPrice1"}, {"lblChecked1"}}},
    {"upgrade.xml", {{"txtPrice2"}, {"lblChecked2"}}},
};

// The member of a table entry of the file that holds the control, by its
// name or a container's; -1 when none does. table is the entry's index.
int MemberOf(const std::string& file, const GBaseControl* control, int* table) {
    int index = 0;
    for (const OneAtATime& entry : kOneAtATime) {
        if (file == entry.file)
            for (size_t m = 0; m < entry.members.size(); ++m)
                for (const char* name : entry.members[m])
                    for (const GBaseControl* c = control; c; c = dynamic_cast<const GBaseControl*>(c->GetOwner()))
                        if (c->GetName() == GString(name)) {
                            *table = index;
                            return int(m);
                        }
        ++index;
    }
    return -1;
}

// Whether the screen shows the control over the others at moments of its
// own.
bool ShownApart(const std::string& file, const GBaseControl* control) {
    int table = -1;
    return MemberOf(file, control, &table) >= 0 && kOneAtATime[table].members.size() == 1;
}

// Whether the screen may show the two controls at once.
bool ShownTogether(const std::string& file, const GBaseControl* a, const GBaseControl* b) {
    int tableA = -1, tableB = -1;
    const int memberA = MemberOf(file, a, &tableA), memberB = MemberOf(file, b, &tableB);
    const auto alone = [](int table) { return table >= 0 && kOneAtATime[table].members.size() == 1; };
    if (alone(tableA) || alone(tableB)) return memberA == memberB && tableA == tableB;
    return memberA < 0 || memberB < 0 || tableA != tableB || memberA == memberB;
}

}  // namespace

TEST_F(DemoDialogs, EveryCommandADialogNamesIsMadeByTheGamesFactory) {
    int dialogs = 0;
    std::vector<CommandList> lists;
    CollectDemoCommandLists(&lists, &dialogs);
    EXPECT_GT(dialogs, 20);
    ASSERT_GT(lists.size(), 40u);
    GCommandFactory* factory = root->GetCommandFactory();
    GCommandListParser parser;
    GStringSplitter fields;
    for (const CommandList& list : lists) {
        SCOPED_TRACE(list.where + ": " + list.text);
        parser.Parse(list.text.c_str());
        ASSERT_GT(parser.GetCommandCount(), 0);
        for (int i = 0; i < parser.GetCommandCount(); ++i) {
            const std::string name = parser.GetName(i, list.text.c_str());
            const char* params = parser.GetParams();
            std::unique_ptr<GCommand> command(factory->Create(name.c_str(), params));
            EXPECT_NE(command, nullptr) << name << ": " << factory->GetError();
            fields.Split(params);
            int fewest = 0, most = 0;
            for (const Arity& arity : kArities)
                if (name == arity.name) fewest = arity.fewest, most = arity.most;
            EXPECT_GE(fields.GetCount(), fewest) << name;
            EXPECT_LE(fields.GetCount(), most) << name;
        }
    }
}

TEST_F(DemoDialogs, EveryControlADialogShowsStandsInsideThePanelOrPictureUnderIt) {
    GBitmapStore* store = root->GetBitmapStore();
    const GRect screenRect(0, 0, 799, 599);
    int texts = 0;
    const int dialogs = ForEachDemoDialog(root, [&](BuiltDialog& built) {
        std::vector<Panel> panels;  // drawn so far
        for (GBaseControl* control : built.controls) {
            const std::string where = built.file + " " + control->GetName().CStr();
            GCAnimator* animator = control->GetAnimator();
            if (auto* panel = dynamic_cast<GStStaticLabelAnimator*>(animator)) {
                const Shown shown = PlaceShown(store, panel->GetSprite(), kBody);
                if (!shown.any) continue;
                // A picture lies on the larger pictures under it, unless
                // the screen shows it over the others apart.
                std::vector<Panel> larger;
                for (const Panel& under : panels)
                    if (Area(under.shown.opaque) > Area(shown.opaque)) larger.push_back(under);
                if (!Overhangs(built.file, control) && !ShownApart(built.file, control))
                    ExpectOnItsPanels(larger, shown.opaque, where);
                panels.push_back(Outlined(store->GetBitmap(panel->GetSprite()->BitmapIndex()), shown));
                continue;
            }
            if (auto* bar = dynamic_cast<GStProgressBarAnimator*>(animator)) {
                const Shown back = PlaceShown(store, bar->GetSprite(GStProgressBarAnimator::kBackground), kBody);
                if (back.any) ExpectOnItsPanels(panels, back.opaque, where);
                continue;
            }
            if (auto* bitmapText = dynamic_cast<GStBmpTextLabelAnimator*>(animator)) {
                // A bitmap font's text: a sprite a glyph.
                GlyphInk ink(store);
                if (bitmapText->GetBmpText()) bitmapText->GetBmpText()->ForEachSprite(ink);
                if (ink.shown.any) ExpectOnItsPanels(panels, ink.shown.opaque, where);
                continue;
            }
            if (const Shown face = PlaceShown(store, FaceSprite(control), kBody); face.any)
                ExpectOnItsPanels(panels, face.opaque, where);
            if (auto* button = dynamic_cast<GStTtfButtonAnimator*>(animator)) {
                const Shown ink = PlaceShown(store, button->Caption().GetSprite(), kInk);
                const Shown face = PlaceShown(store, button->GetSprite(), kBody);
                if (!ink.any || !face.any) continue;
                ++texts;
                const GRect inner = Shrunk(face.opaque, 3);
                EXPECT_TRUE(Inside(ink.opaque, inner)) << where << ": the caption " << Text(ink.opaque)
                                                        << " passes the button " << Text(inner);
                continue;
            }
            if (auto* box = dynamic_cast<GTTFTextCheckBoxAnimator*>(animator)) {
                const Shown ink = PlaceShown(store, box->Caption().GetSprite(), kInk);
                if (!ink.any) continue;
                ++texts;
                ExpectOnItsPanels(panels, ink.opaque, where + " \"" + box->GetText().CStr() + "\"", &ink.whole);
                continue;
            }
            if (auto* edit = dynamic_cast<GTextEditBaseAnimator*>(animator)) {
                // Typed text stays on the edit's own picture.
                const Shown face = PlaceShown(store, edit->GetBackground(), kBody);
                if (!face.any) continue;
                ExpectOnItsPanels(panels, face.opaque, where);
                const GPoint at = edit->GetPos();
                const int8_t* tabs = edit->GetTabs();
                const GRect area(int16_t(at.x + tabs[GTextEditBaseAnimator::kTabLeft]),
                                 int16_t(at.y + tabs[GTextEditBaseAnimator::kTabTop]),
                                 int16_t(at.x + edit->GetWidth() - 1 - tabs[GTextEditBaseAnimator::kTabRight]),
                                 int16_t(at.y + edit->GetHeight() - 1 - tabs[GTextEditBaseAnimator::kTabBottom]));
                EXPECT_TRUE(Inside(area, face.opaque))
                    << where << ": the text " << Text(area) << " passes the edit's picture " << Text(face.opaque);
                continue;
            }
            if (auto* view = dynamic_cast<GStTtfHtmlViewAnimator*>(animator)) {
                const GPoint at = view->GetPos(), size = view->GetSize();
                ExpectOnItsPanels(panels, GRect(at.x, at.y, int16_t(at.x + size.x - 1), int16_t(at.y + size.y - 1)),
                                 where + " (a page)");
                continue;
            }
            auto* label = dynamic_cast<GBaseTextLabelAnimator*>(animator);
            // A box of several lines steps them evenly, whatever letters
            // they hold, and whatever the screen writes into it.
            if (auto* box = dynamic_cast<GStTtfTextLabelAnimator*>(label); box && box->HasTextBox() &&
                !dynamic_cast<GStTtfTextColumnAnimator*>(label) &&
                box->GetTextBox().Height() >= 2 * (box->GetFontSize() * 4 / 3)) {
                EXPECT_GT(box->GetFixedHeight(), 1) << where << ": a box of several lines without a line step";
            }
            const Shown ink = PlaceShown(store, label ? label->GetSprite() : nullptr, kInk);
            if (!ink.any) continue;
            ++texts;
            const std::string text = std::string(label->GetText().CStr());
            EXPECT_TRUE(Inside(ink.opaque, screenRect)) << where << " \"" << text << "\" leaves the screen";
            if (auto* ttf = dynamic_cast<GStTtfTextLabelAnimator*>(label)) {
                if (ttf->GetWordWrap() && ttf->GetMaxWidth() > 0) {
                    EXPECT_LE(ink.opaque.Width(), ttf->GetMaxWidth()) << where << " \"" << text << "\"";
                }
                // A text given a box of its own fits that box, whatever
                // the screen's state shows behind it.
                if (ttf->HasTextBox()) {
                    EXPECT_TRUE(Inside(ink.opaque, ttf->GetTextBox()))
                        << where << " \"" << text << "\" " << Text(ink.opaque) << " passes its box "
                        << Text(ttf->GetTextBox());
                    continue;
                }
            }
            ExpectOnItsPanels(panels, ink.opaque, where + " \"" + text + "\"", &ink.whole);
        }
    });
    EXPECT_GT(dialogs, 20);
    EXPECT_GT(texts, 50);
}

// What a player reads stays in sight: no picture drawn after a text hides
// any of its ink, whichever control draws it.
TEST_F(DemoDialogs, NoTextADialogShowsLiesUnderAPictureDrawnAfterIt) {
    GBitmapStore* store = root->GetBitmapStore();
    GClipArray* sprites = root->GetClipArray();
    ForEachDemoDialog(root, [&](BuiltDialog& built) {
        // Which control put each sprite of the dialog on the screen: the
        // sprites a control adds lie between those of the controls before
        // and after it, and the text of a control is its topmost sprite.
        std::vector<GBaseControl*> owner(size_t(built.end - built.first), nullptr);
        GBaseControl* last = nullptr;
        for (int i = built.first; i < built.end; ++i) {
            for (GBaseControl* control : built.controls) {
                const GSprite* sprite = *sprites->At(i);
                auto* panel = dynamic_cast<GStStaticLabelAnimator*>(control->GetAnimator());
                if (TextSprite(control) == sprite || FaceSprite(control) == sprite ||
                    (panel && panel->GetSprite() == sprite))
                    last = control;
            }
            owner[size_t(i - built.first)] = last;
        }
        for (GBaseControl* control : built.controls) {
            const GSprite* text = TextSprite(control);
            const GImage* ink = text ? store->GetBitmap(text->BitmapIndex()) : nullptr;
            if (!ink || !ink->Alpha()) continue;
            GRect at;
            GScreen::PlaceSprite(*text, *ink, at);
            int index = built.first;
            while (index < built.end && *sprites->At(index) != text) ++index;
            for (++index; index < built.end; ++index) {
                const GSprite* over = *sprites->At(index);
                const GImage* picture = store->GetBitmap(over->BitmapIndex());
                const GBaseControl* by = owner[size_t(index - built.first)];
                if (!picture || over->alpha == 0 || (by && !ShownTogether(built.file, control, by))) continue;
                GRect place;
                GScreen::PlaceSprite(*over, *picture, place);
                int hidden = 0;
                for (int y = std::max(at.top, place.top); y <= std::min(at.bottom, place.bottom); ++y)
                    for (int x = std::max(at.left, place.left); x <= std::min(at.right, place.right); ++x) {
                        const uint8_t mine = ink->Alpha()[size_t(y - at.top) * ink->Width() + size_t(x - at.left)];
                        const uint8_t* cover = picture->Alpha();
                        const bool opaque =
                            !cover || cover[size_t(y - place.top) * picture->Width() + size_t(x - place.left)] <= kBody;
                        if (mine <= kInk && opaque) ++hidden;
                    }
                if (hidden > 0)
                    ADD_FAILURE() << built.file << " " << control->GetName().CStr() << " " << Text(at) << ": " << hidden
                                  << " pixels of ink under the picture " << picture->Name() << " " << Text(place)
                                  << (by ? " of " + std::string(by->GetName().CStr()) : std::string());
            }
        }
    });
}

// Captions of a row of like buttons, or of like boxes, share one baseline
// (a caption's picture starts the font's ascent above it), a column of
// like buttons stacks at one step, and a box's caption keeps clear of its
// box.
TEST_F(DemoDialogs, CaptionsOfARowShareABaselineColumnsStackEvenlyAndCaptionsKeepClearOfTheirBoxes) {
    GBitmapStore* store = root->GetBitmapStore();
    constexpr int kGap = 5;
    ForEachDemoDialog(root, [&](BuiltDialog& built) {
        struct Caption {
            const GBaseControl* control;
            std::string name;
            int width, height, top, size;  // the row: picture size, top, font size
            int left;
            bool button;
            GRect text;
        };
        std::vector<Caption> captions;
        for (GBaseControl* control : built.controls) {
            GCAnimator* animator = control->GetAnimator();
            GStTtfTextLabelAnimator* caption = nullptr;
            if (auto* button = dynamic_cast<GStTtfButtonAnimator*>(animator)) caption = &button->Caption();
            auto* box = dynamic_cast<GTTFTextCheckBoxAnimator*>(animator);
            if (box) caption = &box->Caption();
            const Shown face = PlaceShown(store, FaceSprite(control), kBody);
            const Shown ink = PlaceShown(store, caption ? caption->GetSprite() : nullptr, kInk);
            if (!face.any || !ink.any) continue;
            captions.push_back({control, control->GetName().CStr(), face.whole.Width(), face.whole.Height(), face.whole.top,
                                caption->GetFontSize(), face.whole.left, box == nullptr, ink.whole});
            if (box && ink.opaque.top <= face.opaque.bottom && ink.opaque.bottom >= face.opaque.top) {
                if (face.opaque.Width() > 2 * face.opaque.Height()) {
                    // A box with a plate for its caption: the caption lies on
                    // the plate, right of the square box and inside the end.
                    const int boxRight = face.opaque.left + face.opaque.Height();
                    EXPECT_TRUE(ink.opaque.left - boxRight >= kGap && face.opaque.right - ink.opaque.right >= kGap)
                        << built.file << " " << control->GetName().CStr() << ": the caption " << Text(ink.opaque)
                        << " runs off its plate " << Text(face.opaque);
                } else {
                    const int gap = ink.opaque.left > face.opaque.right ? ink.opaque.left - face.opaque.right - 1
                                                                        : face.opaque.left - ink.opaque.right - 1;
                    EXPECT_GE(gap, kGap) << built.file << " " << control->GetName().CStr() << ": the caption "
                                         << Text(ink.opaque) << " touches its box " << Text(face.opaque);
                }
            }
        }
        // A column of like buttons in one panel stacks at one step.
        std::map<std::tuple<const void*, int, int, int>, std::set<int>> columns;
        for (const Caption& c : captions)
            if (c.button) columns[{c.control->GetOwner(), c.left, c.width, c.height}].insert(c.top);
        for (const auto& [column, tops] : columns) {
            if (tops.size() < 3) continue;
            std::vector<int> at(tops.begin(), tops.end());
            for (size_t k = 2; k < at.size(); ++k)
                EXPECT_EQ(at[k] - at[k - 1], at[1] - at[0])
                    << built.file << ": the column of buttons at x " << std::get<1>(column)
                    << " stacks at uneven steps, from row " << at[0];
        }
        for (size_t i = 0; i < captions.size(); ++i)
            for (size_t j = i + 1; j < captions.size(); ++j) {
                const Caption &a = captions[i], &b = captions[j];
                if (a.width != b.width || a.height != b.height || a.top != b.top || a.size != b.size ||
                    !ShownTogether(built.file, a.control, b.control))
                    continue;
                if (a.text.top != b.text.top)
                    ADD_FAILURE() << built.file << ": the captions of " << a.name << " and " << b.name
                                  << " stand on two baselines (their pictures start at rows " << a.text.top << " and "
                                  << b.text.top << ")";
            }
    });
}

// A screen slides its top panel out by the panel's height: whatever the
// panel holds lies within those rows, so that nothing of it stays at the
// screen's top edge behind the dialogs that come next.
TEST_F(DemoDialogs, ATopPanelHoldsItsControlsWithinTheRowsItSlidesBy) {
    GBitmapStore* store = root->GetBitmapStore();
    int panels = 0;
    ForEachDemoDialog(root, [&](BuiltDialog& built) {
        GBaseControl* top = built.dialog.GetControlCollection()->FindControl("ctTop");
        GBaseControl* panel = top ? top->FindChild("lblPanel") : nullptr;
        if (!panel || !panel->GetAnimator()) return;
        ++panels;
        const GRect bounds = panel->GetAnimator()->GetBounds();
        const int hidden = top->GetAnimator()->GetPos().y + bounds.Height();  // the rows the slide takes away
        std::vector<GBaseControl*> inside;
        Flatten(top, &inside);
        for (GBaseControl* control : inside) {
            auto* picture = dynamic_cast<GStStaticLabelAnimator*>(control->GetAnimator());
            const GSprite* sprites[] = {TextSprite(control), FaceSprite(control), picture ? picture->GetSprite() : nullptr};
            for (const GSprite* sprite : sprites) {
                const Shown shown = PlaceShown(store, sprite, 254);
                EXPECT_TRUE(!shown.any || shown.opaque.bottom < hidden)
                    << built.file << " " << control->GetName().CStr() << " " << Text(shown.opaque)
                    << " stays in sight when the top panel has slid up by " << bounds.Height();
            }
        }
    });
    EXPECT_GE(panels, 4);
}

// The news of a trophy (cmTrophy) opens its dialog of the demo data over
// the level, and its Close leads back.
class DemoTrophyNews : public DemoGame {};

TEST_F(DemoTrophyNews, OpensOverTheLevelAndCloseLeadsBack) {
    root->PostCommandList("cmTrophy(3)");
    ASSERT_TRUE(FramesUntilTop("TrophyReceived", 60));
    Frames(40);  // its panel has come in
    Click("btnOk");
    EXPECT_TRUE(FramesUntilTop(GGameApplication::kGameScreenName, 120)) << TopName();
    EXPECT_TRUE(platform.alerts.empty());
}

// The interface editor's state picker shows every registered dialog state's
// name whole on its row.
TEST_F(DemoDialogs, TheStatePickerShowsEveryStateNameWhole) {
    GDialog picker;
    ASSERT_TRUE(picker.Create(root, "ied_states.xml"));
    std::vector<GBaseControl*> controls;
    GControlCollection* collection = picker.GetControlCollection();
    for (int i = 0; i < collection->Count(); ++i) Flatten(collection->At(i), &controls);
    GStTtfTextColumnAnimator* column = nullptr;
    for (GBaseControl* control : controls)
        if (control->GetName() == GString("colNames"))
            column = dynamic_cast<GStTtfTextColumnAnimator*>(control->GetAnimator());
    ASSERT_NE(column, nullptr);
    GArray<GString> ids;
    GStateRegistry::Instance().GetClassIds(ids);
    ASSERT_GT(ids.Count(), 20u);
    for (const GString& id : ids) {
        int width = 0, height = 0;
        column->MeasureString(id, &width, &height);
        EXPECT_LE(width, column->GetTextArea().Width()) << id.CStr();
    }
    picker.Detach();
}

// The interface editor's context menu shows every class name of its lists
// whole, after the space each row starts with, and the editor places the
// pop-up's columns as wide as the file makes them.
TEST_F(DemoDialogs, TheEditorsMenuShowsEveryClassNameWhole) {
    GDialog menu;
    ASSERT_TRUE(menu.Create(root, GInterfaceEditorView::kFiles[GInterfaceEditorView::kMenuPart]));
    std::vector<GBaseControl*> controls;
    GControlCollection* collection = menu.GetControlCollection();
    for (int i = 0; i < collection->Count(); ++i) Flatten(collection->At(i), &controls);
    GInterfaceEditor editor;
    GArray<GString> names;
    editor.GetControlTypes(names);
    editor.GetAnimatorClasses(names);
    editor.GetUserDataClasses(names);
    ASSERT_GT(names.Count(), 40u);
    GStTtfTextColumnAnimator* columns[3] = {};
    for (GBaseControl* control : controls)
        for (int level = 0; level < 3; ++level)
            if (control->GetName() == GString(("colMenu" + std::to_string(level)).c_str()))
                columns[level] = dynamic_cast<GStTtfTextColumnAnimator*>(control->GetAnimator());
    for (int level = 0; level < 3; ++level) {
        ASSERT_NE(columns[level], nullptr) << level;
        EXPECT_EQ(columns[level]->GetTextArea().Width(), GInterfaceEditorView::PopupWidth(level)) << level;
    }
    // The classes are the third column's.
    for (const GString& name : names) {
        int width = 0, height = 0;
        columns[2]->MeasureString(GString((" " + std::string(name.CStr())).c_str()), &width, &height);
        EXPECT_LE(width, columns[2]->GetTextArea().Width()) << name.CStr();
    }
    menu.Detach();
}

// A dialog that opens over another hides the texts of the one beneath
// wherever its panels lie over them: a panel that lets a little of what is
// behind it through would show those texts through its own.
TEST_F(DemoDialogs, ADialogOpenedOverAnotherHidesTheTextsBeneathItsPanels) {
    // Which dialog opens over which: a command list that shows a dialog
    // without closing its own, and the screens that open one themselves.
    std::set<std::pair<std::string, std::string>> stacked = {
        {"bonuses.xml", GBonusesStoreListener::kFundsDialog}};
    int dialogs = 0;
    std::vector<CommandList> lists;
    CollectDemoCommandLists(&lists, &dialogs);
    GCommandListParser parser;
    for (const CommandList& list : lists) {
        const std::string file = list.where.substr(0, list.where.find_first_of(" /"));
        parser.Parse(list.text.c_str());
        bool closed = false;
        for (int i = 0; i < parser.GetCommandCount(); ++i) {
            const std::string name = parser.GetName(i, list.text.c_str());
            const char* given = parser.GetParams();
            const std::string params = given ? given : "";
            if (name == "cmDisappearDialog" || name == "cmCloseDialog" || name == "cmCloseTop") closed = true;
            if (name == "cmShowDialog" && !closed && params != file) stacked.insert({file, params});
        }
    }
    ASSERT_GT(stacked.size(), 5u);
    GBitmapStore* store = root->GetBitmapStore();
    GClipArray* sprites = root->GetClipArray();
    for (const auto& [beneath, over] : stacked) {
        SCOPED_TRACE(over + " over " + beneath);
        GDialog under, top;
        if (!under.Create(root, beneath.c_str())) continue;  // a cfg dialog
        std::vector<GBaseControl*> texts;
        GControlCollection* collection = under.GetControlCollection();
        for (int i = 0; i < collection->Count(); ++i) Flatten(collection->At(i), &texts);
        const int first = sprites->Count();
        ASSERT_TRUE(top.Create(root, over.c_str()));
        const int end = sprites->Count();
        std::vector<GBaseControl*> controls;
        for (int i = 0; i < top.GetControlCollection()->Count(); ++i) Flatten(top.GetControlCollection()->At(i), &controls);
        // The panels of the dialog on top, outlined.
        std::map<const GSprite*, Panel> panels;
        for (GBaseControl* control : controls)
            if (auto* panel = dynamic_cast<GStStaticLabelAnimator*>(control->GetAnimator()))
                if (const Shown shown = PlaceShown(store, panel->GetSprite(), kBody); shown.any)
                    panels[panel->GetSprite()] = Outlined(store->GetBitmap(panel->GetSprite()->BitmapIndex()), shown);
        // A pixel of a panel's body, within its frame.
        const auto body = [](const Panel& panel, int x, int y) {
            for (int dy = -kFrame; dy <= kFrame; dy += kFrame)
                for (int dx = -kFrame; dx <= kFrame; dx += kFrame)
                    if (!WithinOutline(panel, x + dx, y + dy)) return false;
            return true;
        };
        for (GBaseControl* control : texts) {
            const GSprite* text = TextSprite(control);
            const GImage* ink = text ? store->GetBitmap(text->BitmapIndex()) : nullptr;
            if (!ink || !ink->Alpha()) continue;
            GRect at;
            GScreen::PlaceSprite(*text, *ink, at);
            int through = 0;
            for (int y = std::max<int>(at.top, 0); y <= std::min<int>(at.bottom, 599); ++y)
                for (int x = std::max<int>(at.left, 0); x <= std::min<int>(at.right, 799); ++x) {
                    if (ink->Alpha()[size_t(y - at.top) * ink->Width() + size_t(x - at.left)] > kInk) continue;
                    bool hidden = false, veiled = false;
                    for (int index = first; index < end; ++index) {
                        const GSprite* sprite = *sprites->At(index);
                        const GImage* picture = store->GetBitmap(sprite->BitmapIndex());
                        if (!picture) continue;
                        GRect place;
                        GScreen::PlaceSprite(*sprite, *picture, place);
                        if (!place.Contains(x, y)) continue;
                        const uint8_t* alpha = picture->Alpha();
                        const uint8_t a =
                            alpha ? alpha[size_t(y - place.top) * picture->Width() + size_t(x - place.left)] : 0;
                        if (a == 0 && sprite->alpha == 255) hidden = true;
                        else if (a <= kBody && panels.count(sprite) && body(panels[sprite], x, y)) veiled = true;
                    }
                    if (veiled && !hidden) ++through;
                }
            if (through > 0)
                ADD_FAILURE() << beneath << " " << control->GetName().CStr() << " " << Text(at) << ": " << through
                              << " pixels of ink show through a panel of " << over;
        }
        top.Detach();
        under.Detach();
    }
}
