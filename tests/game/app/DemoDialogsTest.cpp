// Every dialog file of the demo data against the game that reads it: each
// command its command lists name is one the game's command factory makes,
// with the parameters it reads.
#include <gtest/gtest.h>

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
#include "gui/GCommandFactory.h"
#include "gui/GCommandList.h"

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
        if (!text.empty()) out->push_back({where + " " + attribute, text});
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
