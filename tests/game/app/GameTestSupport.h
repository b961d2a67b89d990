#pragma once
// Fixture files of the game's data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GDictionary.h"
#include "core/GHtmlLog.h"
#include "core/GXml.h"
#include "game/app/GGameInterface.h"
#include "game/app/GProfile.h"
#include "game/start/GGameApplication.h"
#include "graphics/GBitmapPackWriter.h"
#include "gui/GInterface.h"
#include "gui/controls/GTextLabel.h"
#include "platform/GHeadlessPlatform.h"
#include "support/ScopedDataFolder.h"

// What the game writes into its data folder (the log, the players'
// profiles): a test's copy of the demo data starts without what a run of
// the game in the build's folder left there.
inline bool WrittenByTheGame(const std::filesystem::path& relative) {
    const std::filesystem::path profiles = std::filesystem::path(GProfile::kFileName).parent_path();
    return relative == GHtmlLog::kDefaultName || *relative.begin() == profiles;
}

// A bitmap pack of 1 x 1 pictures with the names in the folder.
inline void WriteTestPack(const std::string& folder, const std::vector<std::string>& names) {
    GBitmapPackWriter writer;
    std::string error;
    for (const std::string& name : names) {
        GPackImage dot;
        dot.name = name;
        dot.width = dot.height = 1;
        dot.pixels = {0, 0, 0};
        ASSERT_TRUE(writer.Add(dot, &error)) << error;
    }
    ASSERT_TRUE(writer.Write(folder, &error)) << error;
}

// A bitmap pack of count 1 x 1 pictures named prefix0, prefix1, ... in the
// folder (the GUI root needs one in "800x600").
inline void WriteTestPack(const std::string& folder = GInterface::kDefaultFolder, int count = 1,
                          const std::string& prefix = "DOT") {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(prefix + std::to_string(i));
    WriteTestPack(folder, names);
}

// The game started headless in a fresh data folder that the test fills
// first.
class GameAppTest : public ::testing::Test {
protected:
    ScopedDataFolder folder;
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    std::unique_ptr<GGameApplication> app;

    // Creates the game (its OnInit runs); the alerts of the start-up are
    // dropped.
    void StartGame() {
        app.reset(new GGameApplication);
        ASSERT_EQ(app->Create("Orbanta", "Orbanta", 800, 600, 0), 1);
        platform.alerts.clear();
    }
    GGameInterface* Root() const { return app->GetGameInterface(); }
    // Gives the game's dictionary these rows (<Row Key=... Value=.../>).
    void Words(const std::string& rows) {
        GXmlDocument words;
        ASSERT_TRUE(words.LoadFromText(GString(("<Dict>" + rows + "</Dict>").c_str())));
        ASSERT_TRUE(Root()->GetDictionary()->Load(words.GetFirstChild("Dict")));
    }
};

// A text label's animator that only keeps its text, for screens that fill
// labels.
class KeptText : public GBaseTextLabelAnimator {
public:
    void AddToScreen(GScreen*) override {}
    void RemoveFromScreen(GScreen*) override {}
    void SetAnimState(int16_t) override {}
    int Update() override { return 0; }
    int IsAnimFinished() const override { return 1; }
    void SetText(const GString& text) override { m_caption = text; }
    GString GetText() const override { return m_caption; }
};
