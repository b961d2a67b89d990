#pragma once
// The game started headless over the demo data folder with the game screen
// on top, for the tests of play: the folder's files are linked into a fresh
// folder, so that the profiles and the log the game writes stay out of the
// build. The clock moves on by one frame period a frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "GameTestSupport.h"
#include "game/app/GGameScreen.h"
#include "game/play/GGameField.h"
#include "gui/GBaseControl.h"
#include "gui/GCAnimator.h"
#include "gui/GDialog.h"
#include "support/DemoDataFolder.h"

class DemoGame : public GameAppTest {
protected:
    GGameInterface* root = nullptr;
    GGameScreen* screen = nullptr;
    GProfile* profile = nullptr;
    // Set by a test's fixture that starts at the intro.
    bool boot = false;

    void SetUp() override {
        namespace fs = std::filesystem;
        const std::string source = DemoDataFolder();
        if (source.empty()) GTEST_SKIP() << "no demo data folder";
        ASSERT_TRUE(folder.Ok());
        const fs::path from = fs::absolute(source);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
            const fs::path to = fs::relative(entry.path(), from);
            if (WrittenByTheGame(to)) continue;
            std::error_code ec;
            if (entry.is_directory())
                fs::create_directories(to, ec);
            else
                fs::create_symlink(entry.path(), to, ec);
            ASSERT_FALSE(ec) << to << ": " << ec.message();
        }
        ASSERT_NO_FATAL_FAILURE(PrepareFolder());
        StartGame();
        root = Root();
        profile = root->GetProfile();
        if (boot) return;  // the test walks the way in itself
        // What the preloader loads before the game screen is made.
        ASSERT_EQ(root->LoadGameResources(), 1);
        profile->SelectProfile(GString("Tester"));
        SkipTutorials();
        Play(0, 0, 0);
        screen = root->GetGameScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(TopName(), GGameApplication::kGameScreenName);
        platform.alerts.clear();
    }
    // Every tutorial seen: no page comes up over the level.
    void SkipTutorials() {
        for (int i = 0; i < GProfile::kTutorialEvents; ++i) profile->tutorialFlags[i] = 1;
        profile->tutorialFlags[GProfile::kFlagShowGoal] = 0;
    }
    void TearDown() override { app.reset(); }
    // Changes the linked folder before the game starts in it.
    virtual void PrepareFolder() {}

    // The game screen on top with the level loaded.
    void Play(int room, int stage, int level) {
        const std::string load = "cmGame;cmLoadLevel(" + std::to_string(room) + "," + std::to_string(stage) + "," +
                                 std::to_string(level) + ")";
        root->PostCommandList(load.c_str());
        Frames(2);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            platform.now += GGameApplication::kFrameInterval;
            app->OnUpdate(GGameApplication::kFrameInterval);
        }
    }
    // Frames until the top dialog has the name, at most limit; false when
    // it never came.
    bool FramesUntilTop(const std::string& name, int limit = 600) {
        for (int i = 0; i < limit && TopName() != name; ++i) Frames(1);
        return TopName() == name;
    }
    void Press(int virtualKey) {
        app->OnKeyDown(virtualKey);
        Frames(1);
        app->OnKeyUp(virtualKey);
        Frames(1);
    }
    void PressEnter() { Press(0x0D); }
    // A click as the player makes it, at the centre of the named control of
    // the top dialog: the pointer arrives, the button goes down and comes
    // up in later frames.
    void Click(const char* name) {
        GBaseControl* control = app->GetTopDialog()->GetControlCollection()->FindControl(name);
        ASSERT_NE(control, nullptr) << name;
        ASSERT_NE(control->GetAnimator(), nullptr) << name;
        GPoint topLeft, bottomRight;
        control->GetAnimator()->GetBoundsCorners(topLeft, bottomRight);
        const int16_t x = int16_t((topLeft.x + bottomRight.x) / 2), y = int16_t((topLeft.y + bottomRight.y) / 2);
        platform.mouseX = x;
        platform.mouseY = y;
        app->OnMouseMove(x, y);
        Frames(1);
        app->OnLButtonDown(x, y);
        Frames(1);
        app->OnLButtonUp(x, y);
        Frames(2);
    }
    // Characters typed one a frame.
    void Type(const std::string& text) {
        for (char c : text) {
            app->OnChar(static_cast<unsigned char>(c));
            Frames(1);
        }
    }
    // The Normal state of the top dialog, of the class; null when it is not.
    template <class State>
    State* TopState() const {
        GDialog* top = app->GetTopDialog();
        return top ? dynamic_cast<State*>(top->GetStateObject(GDialog::kNormal)) : nullptr;
    }
    void PressEscape() { Press(0x1B); }
    std::string TopName() const {
        GDialog* top = app->GetTopDialog();
        return top ? std::string(top->GetDialogName().CStr()) : std::string("(none)");
    }
    GGameField* Field() const { return screen->GetGameField(); }
    GLevelList* Levels() const { return screen->GetLevelList(); }
    // The current player as the profiles file on disk holds it.
    static std::unique_ptr<GProfile> OnDisk() {
        auto disk = std::make_unique<GProfile>();
        disk->OpenProfiles();
        return disk;
    }
};
