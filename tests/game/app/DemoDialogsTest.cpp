// Every dialog file of the demo data against the game that reads it: each
// command its command lists name is one the game's command factory makes,
// with the parameters it reads; each text it shows fits where it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DemoGameSupport.h"
#include "core/GCfg.h"
#include "core/GFiles.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "core/GImage.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GScreen.h"
#include "gui/GBaseControl.h"
#include "gui/GCommandFactory.h"
#include "gui/GCommandList.h"
#include "gui/controls/GBaseGroupControl.h"
#include "gui/controls/GStaticLabel.h"
#include "gui/controls/GTextEdit.h"
#include "gui/controls/GTextLabel.h"
#include "gui/controls/GTtfHtmlView.h"
#include "gui/controls/GTtfButton.h"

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
// behind them; its frame, this wide, is no place for text.
constexpr int kBody = 63;
constexpr int kFrame = 5;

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

// A text or a view stands inside the frame of the last panel drawn under
// its middle; on no panel it is free.
void ExpectOnItsPanel(const std::vector<Shown>& panels, const GRect& r, const std::string& what) {
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    for (auto panel = panels.rbegin(); panel != panels.rend(); ++panel) {
        const GRect& seen = panel->opaque;
        if (cx < seen.left || cx > seen.right || cy < seen.top || cy > seen.bottom) continue;
        const GRect body = Shrunk(seen, kFrame);
        EXPECT_TRUE(Inside(r, body)) << what << " " << Text(r) << " passes its panel " << Text(body);
        return;
    }
}

// Every control of a collection, the children of groups after their group,
// in the order they are drawn.
void Flatten(GBaseControl* control, std::vector<GBaseControl*>* out) {
    out->push_back(control);
    if (auto* group = dynamic_cast<GBaseGroupControl*>(control))
        for (int i = 0; i < group->GetChildCount(); ++i) Flatten(group->GetChild(i), out);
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

TEST_F(DemoDialogs, EveryTextADialogShowsFitsItsPanelButtonOrBox) {
    GBitmapStore* store = root->GetBitmapStore();
    const GRect screenRect(0, 0, 799, 599);
    int dialogs = 0, texts = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(kInterfaceFolder)) {
        if (entry.path().extension() != ".xml") continue;
        const std::string file = entry.path().filename().string();
        GDialog dialog;
        if (!dialog.Create(root, file.c_str())) continue;  // the bitmap fonts' list
        ++dialogs;
        std::vector<GBaseControl*> controls;
        GControlCollection* collection = dialog.GetControlCollection();
        for (int i = 0; i < collection->Count(); ++i) Flatten(collection->At(i), &controls);
        std::vector<Shown> panels;  // drawn so far
        for (GBaseControl* control : controls) {
            const std::string where = file + " " + control->GetName().CStr();
            GCAnimator* animator = control->GetAnimator();
            if (auto* panel = dynamic_cast<GStStaticLabelAnimator*>(animator)) {
                const Shown shown = PlaceShown(store, panel->GetSprite(), kBody);
                if (shown.any) panels.push_back(shown);
                continue;
            }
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
            if (auto* edit = dynamic_cast<GTextEditBaseAnimator*>(animator)) {
                // Typed text stays on the edit's own picture.
                const Shown face = PlaceShown(store, edit->GetBackground(), kBody);
                if (!face.any) continue;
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
                ExpectOnItsPanel(panels, GRect(at.x, at.y, int16_t(at.x + size.x - 1), int16_t(at.y + size.y - 1)),
                                 where + " (a page)");
                continue;
            }
            auto* label = dynamic_cast<GBaseTextLabelAnimator*>(animator);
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
            ExpectOnItsPanel(panels, ink.opaque, where + " \"" + text + "\"");
        }
        dialog.Detach();
    }
    EXPECT_GT(dialogs, 20);
    EXPECT_GT(texts, 50);
}
