// The game's start-up on a fixture folder, and what follows the top dialog:
// the music, the pointer, and the in-game menu when the window is left.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "game/app/GGameInterface.h"
#include "game/start/GGameApplication.h"
#include "gui/GCommandFactory.h"
#include "gui/GDialog.h"
#include "platform/GHeadlessPlatform.h"
#include "support/ScopedDataFolder.h"
#include "../app/GameTestSupport.h"

namespace {

void WriteDialog(const std::string& file, const char* name) {
    GXmlDocument document;
    ASSERT_TRUE(document.LoadFromText(GString(("<Dialog Name=\"" + std::string(name) + "\"/>").c_str())));
    ASSERT_TRUE(document.Save(("800x600/INTERFACE/" + file).c_str(), ScramblerKeys::kDialogXml));
}

class GameStart : public ::testing::Test {
protected:
    ScopedDataFolder folder;
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    std::unique_ptr<GGameApplication> app;

    void Start() {
        ASSERT_TRUE(folder.Ok());
        WriteTestPack();
        app.reset(new GGameApplication);
        ASSERT_EQ(app->Create("Orbanta", "Orbanta", 800, 600, 0), 1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->OnUpdate(GGameApplication::kFrameInterval);
    }
    GDialog* Show(const char* file) {
        GShowDialogCommand show;
        EXPECT_EQ(show.SetParams(app->GetInterface(), file), 1);
        EXPECT_EQ(show.Execute(), 1) << file;
        Frames(2);
        return app->GetTopDialog();
    }
    std::string TopName() const {
        return app->GetTopDialog() ? app->GetTopDialog()->GetDialogName().CStr() : "(none)";
    }
};

TEST_F(GameStart, AnEmptyFolderStartsWithTheTitleAndPeriodAndNamesWhatIsMissing) {
    Start();
    EXPECT_EQ(platform.title, "Orbanta");
    EXPECT_EQ(app->FrameInterval(), 30);
    EXPECT_EQ(app->GetDialogCount(), 0);  // no intro to show
    EXPECT_EQ(platform.alerts, (std::vector<std::string>{"Failed to load music scheme!", "Failed to load sound scheme!",
                                                         "Failed to load fonts config"}));
    EXPECT_NE(platform.cursor, 0);  // the game's own pointer
}

TEST_F(GameStart, TheIntroIsOnTheStackWhenStartUpEnds) {
    ASSERT_TRUE(folder.Ok());
    WriteDialog("intro.xml", "Intro");
    Start();
    EXPECT_EQ(app->GetDialogCount(), 1);
    EXPECT_EQ(TopName(), "Intro");
}

TEST_F(GameStart, LeavingTheWindowInALevelOpensTheInGameMenu) {
    ASSERT_TRUE(folder.Ok());
    WriteDialog("main_form.xml", "MainForm");
    WriteDialog("local_menu.xml", "LocalMenu");
    WriteDialog("menu.xml", "Menu");
    Start();
    Show("menu.xml");
    app->OnDeactivate();
    EXPECT_TRUE(app->Inactive());
    EXPECT_EQ(app->GetDialogCount(), 1);
    app->OnActivate();
    Show("main_form.xml");
    app->OnDeactivate();
    EXPECT_FALSE(app->Inactive());
    Frames(1);
    EXPECT_EQ(TopName(), "LocalMenu");
}

// A display that goes away takes nothing with it: the player as the game
// holds it is in the file, and the log says why the game ended.
TEST_F(GameStart, ALostDisplaySavesThePlayerWithALogLine) {
    Start();
    GProfile* profile = app->GetGameInterface()->GetProfile();
    profile->SelectProfile(GString("Robin"));
    profile->money = 4321;  // not saved yet
    platform.LoseDisplay();
    GProfile reread;
    reread.OpenProfiles();
    EXPECT_EQ(reread.name, "Robin");
    EXPECT_EQ(reread.money, 4321);
    size_t size = 0;
    std::unique_ptr<char[]> log(ReadWholeFile(app->GetInterface()->GetLog()->FileName(), &size));
    ASSERT_TRUE(log);
    EXPECT_NE(std::string(log.get(), size).find("The display was lost"), std::string::npos);

    // An application that has gone takes its handler with it (a sanitizer
    // build sees a use after free otherwise).
    GHeadlessPlatform later;
    GHeadlessPlatform::Scope laterScope(later);
    std::unique_ptr<GGameApplication> gone(new GGameApplication);
    ASSERT_EQ(gone->Create("Orbanta", "Orbanta", 800, 600, 0), 1);
    gone.reset();
    later.LoseDisplay();
}

// A first dialog that is there but cannot be read ends the start with the
// alert and exit code 1, rather than a black window.
TEST_F(GameStart, AFirstDialogThatCannotBeReadAlertsAndEndsWithExitCode1) {
    ASSERT_TRUE(folder.Ok());
    WriteTestPack();
    WriteDialog(GGameApplication::kFirstDialog, "Intro");
    const std::string path = std::string("800x600/INTERFACE/") + GGameApplication::kFirstDialog;
    size_t size = 0;
    std::unique_ptr<char[]> sound(ReadWholeFile(path.c_str(), &size));
    ASSERT_TRUE(sound);
    const struct {
        const char* what;
        size_t keep;  // bytes of the sound file written back
        bool folder;
    } cases[] = {{"empty", 0, false}, {"cut", size / 2, false}, {"a folder", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(0, std::remove(path.c_str()));
        if (c.folder)
            ASSERT_EQ(0, mkdir(path.c_str(), 0755));
        else
            ASSERT_EQ(1, WriteWholeFile(path.c_str(), sound.get(), c.keep));
        platform.alerts.clear();
        EXPECT_EQ(RunApplication([]() -> GWinApplication* { return new GGameApplication(); }), 1);
        ASSERT_FALSE(platform.alerts.empty());
        EXPECT_EQ(platform.alerts.back(), "Cannot initialize the application! Please reinstall.");
    }
}
// A dialog or a zoom that cannot be built once the intro has gone, or a first dialog
// that is missing, leaves the stack empty: that alerts and ends the game with
// exit code 1, not with 0 as if the player had quit, nor in a black window.
TEST_F(GameStart, AStackEmptiedByADialogThatCannotBeBuiltAlertsAndEndsWithExitCode1) {
    ASSERT_TRUE(folder.Ok());
    WriteDialog("intro.xml", "Intro");
    WriteDialog("preloader.xml", "Preloader");
    const char* path = "800x600/INTERFACE/preloader.xml";
    size_t size = 0;
    std::unique_ptr<char[]> whole(ReadWholeFile(path, &size));
    ASSERT_TRUE(whole);
    ASSERT_EQ(1, WriteWholeFile(path, whole.get(), size / 2));
    Start();
    app->GetInterface()->PostCommandList("cmShowDialog(preloader.xml);cmDisappearDialog(Intro)");
    platform.alerts.clear();
    app->Run();
    EXPECT_EQ(app->ExitCode(), 1);
    EXPECT_EQ(platform.alerts, std::vector<std::string>{"Cannot show the dialog preloader.xml! Please reinstall."});

    // A zoom that cannot be built, as when the main menu leaves for it.
    app.reset();
    Start();
    app->GetInterface()->PostCommandList("cmZoomTo(intro.xml,preloader.xml);cmDisappearDialog(Intro)");
    platform.alerts.clear();
    app->Run();
    EXPECT_EQ(app->ExitCode(), 1);
    EXPECT_EQ(platform.alerts, std::vector<std::string>{"Cannot show the dialog zoom.xml! Please reinstall."});

    ASSERT_EQ(0, std::remove("800x600/INTERFACE/intro.xml"));
    platform.alerts.clear();
    EXPECT_EQ(RunApplication([]() -> GWinApplication* { return new GGameApplication(); }), 1);
    ASSERT_FALSE(platform.alerts.empty());
    EXPECT_EQ(platform.alerts.back(), "Cannot show the dialog intro.xml! Please reinstall.");
}
}  // namespace
