// Every dialog file of the demo data against the tables of its states: each
// control a state looks for is there, where the table says and of its kind,
// and each dialog a state opens is a dialog of the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "../app/DemoGameSupport.h"
#include "game/screens/GScreenStates.h"
#include "gui/GClassRegistry.h"
#include "gui/GDialog.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kInterfaceFolder = "800x600/INTERFACE/";

class DemoScreenTables : public DemoGame {
protected:
    DemoScreenTables() { boot = true; }
};

// The control a table entry names, found where the table says.
GBaseControl* Needed(GControlCollection* controls, const GScreenControl& need) {
    if (!need.within) return controls->FindControl(need.name.c_str());
    GBaseControl* container = controls->FindControl(need.within);
    return container ? container->FindChild(need.name.c_str()) : nullptr;
}

}  // namespace

TEST_F(DemoScreenTables, EveryDemoDialogHasTheControlsItsStatesLookForAndOpensDialogsThatStand) {
    std::set<std::string> checked;
    int dialogs = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(kInterfaceFolder)) {
        if (entry.path().extension() != ".xml") continue;
        const std::string file = entry.path().filename().string();
        GDialog dialog;
        if (!dialog.Create(root, file.c_str())) continue;  // the bitmap fonts' list, the game data
        ++dialogs;
        GControlCollection* controls = dialog.GetControlCollection();
        for (int id = GDialog::kAppear; id <= GDialog::kInvisible; ++id) {
            GDialogState* state = dialog.GetStateObject(GDialog::StateId(id));
            auto* view = dynamic_cast<GScreenView*>(state);
            if (!view) continue;
            const std::string classId = state->GetClassId().CStr();
            checked.insert(classId);
            const GScreenTable& table = view->Table();
            for (const GScreenControl& need : table.controls) {
                SCOPED_TRACE(file + ": " + classId + " looks for " + need.name +
                             (need.within ? std::string(" in ") + need.within : std::string()));
                GBaseControl* control = Needed(controls, need);
                if (!control) {
                    EXPECT_TRUE(need.optional) << "missing";
                    continue;
                }
                EXPECT_TRUE(need.kind.matches(control)) << "not a " << need.kind.name;
            }
            for (const char* opened : table.dialogs) {
                SCOPED_TRACE(file + ": " + classId + " opens " + opened);
                GDialog other;
                EXPECT_TRUE(other.Create(root, opened));
                other.Detach();
            }
        }
        dialog.Detach();
    }
    EXPECT_GT(dialogs, 20);

    // A table no demo dialog uses is checked by nothing.
    GStateRegistry& registry = GStateRegistry::Instance();
    GArray<GString> ids;
    registry.GetClassIds(ids);
    for (const GString& id : ids) {
        std::unique_ptr<GDialogState> state(registry.Create(id.CStr(), nullptr, nullptr));
        const auto* view = dynamic_cast<const GScreenView*>(state.get());
        if (!view || (view->Table().controls.empty() && view->Table().dialogs.empty())) continue;
        EXPECT_EQ(checked.count(id.CStr()), 1u) << id.CStr() << " has a table that no demo dialog uses";
    }
}
