#pragma once
// The dialog files of the demo data's interface folder built as the game
// builds them, one after the other, for the tests that look at every dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "graphics/GClipArray.h"
#include "gui/GBaseControl.h"
#include "gui/GDialog.h"
#include "gui/GInterface.h"
#include "gui/controls/GBaseGroupControl.h"

// Every control of a collection, the children of groups after their group,
// in the order they are drawn.
inline void Flatten(GBaseControl* control, std::vector<GBaseControl*>* out) {
    out->push_back(control);
    if (auto* group = dynamic_cast<GBaseGroupControl*>(control))
        for (int i = 0; i < group->GetChildCount(); ++i) Flatten(group->GetChild(i), out);
}

// A dialog file of the interface folder as the game builds it: its controls
// in the order they are drawn and the run of the sprite list it put on the
// screen, in that order too.
struct BuiltDialog {
    std::string file;
    GDialog dialog;
    std::vector<GBaseControl*> controls;
    int first = 0, end = 0;
};

// Calls fn with every XML dialog of the interface folder, built; returns
// their number.
inline int ForEachDemoDialog(GInterface* root, const std::function<void(BuiltDialog&)>& fn) {
    int dialogs = 0;
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator("800x600/INTERFACE/"))
        if (entry.path().extension() == ".xml") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    GClipArray* sprites = root->GetClipArray();
    for (const fs::path& path : files) {
        BuiltDialog built;
        built.file = path.filename().string();
        built.first = sprites->Count();
        if (!built.dialog.Create(root, built.file.c_str())) continue;  // the bitmap fonts' list
        built.end = sprites->Count();
        ++dialogs;
        GControlCollection* collection = built.dialog.GetControlCollection();
        for (int i = 0; i < collection->Count(); ++i) Flatten(collection->At(i), &built.controls);
        SCOPED_TRACE(built.file);
        fn(built);
        built.dialog.Detach();
    }
    return dialogs;
}
