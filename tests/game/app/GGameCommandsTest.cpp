// The game's command factory and commands: every name with good and bad
// parameters, the room shown after a level, the level to continue with,
// the store's way into the game, and the commands that need a game screen
// before one exists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "game/app/GGameCommands.h"
#include "game/app/GGameInterface.h"
#include "game/play/GLevelList.h"
#include "game/start/GGameApplication.h"
#include "game/start/GScreenCommands.h"
#include "gui/GCommand.h"
#include "gui/GDialog.h"
#include "platform/GExitCodes.h"
#include "platform/GHeadlessPlatform.h"
#include "support/ScopedDataFolder.h"
#include "GameTestSupport.h"

namespace {

// Each test writes a fresh test pack and starts the game, so the root's command factory exists.
class GameCommands : public GameAppTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.Ok());
        WriteTestPack();
        StartGame();
    }
    GCommandFactory* Factory() const { return Root()->GetCommandFactory(); }
    // The caller owns what the factory returns; a refused name or parameter comes back as null.
    std::unique_ptr<GCommand> Make(const char* name, const char* params) {
        return std::unique_ptr<GCommand>(Factory()->Create(name, params));
    }
};

TEST_F(GameCommands, TheFactoryMakesEachNameWithItsParametersAndRefusesWhatIsMissing) {
    struct Case {
        const char* name;
        const char* params;
        const std::type_info* type;  // null: refused
        const char* error;
    };
    const char* const invalid = "Invalid parameter";
    const Case cases[] = {
        {"cmTrophy", "3", &typeid(GTrophyCommand), ""},
        {"cmTrophy", nullptr, nullptr, invalid},
        {"cmLoadLevel", "1,2,3", &typeid(GLoadLevelCommand), ""},
        {"cmLoadLevel", "1,2", nullptr, invalid},
        {"cmLoadLevel", "", nullptr, invalid},
        {"cmLoadResources", "GAME", &typeid(GLoadResourcesCommand), ""},
        {"cmGame", nullptr, &typeid(GGameScreenCommand), ""},
        {"cmDeleteProfile", nullptr, &typeid(GDeleteProfileCommand), ""},
        {"cmFullscreen", "1", &typeid(GFullscreenCommand), ""},
        {"cmRestoreOptions", nullptr, &typeid(GRestoreOptionsCommand), ""},
        {"cmRestartLevel", nullptr, &typeid(GRestartLevelCommand), ""},
        {"cmRelaxMode", nullptr, &typeid(GRelaxModeCommand), ""},
        {"cmNextLevel", nullptr, &typeid(GNextLevelCommand), ""},
        {"cmShowRoom", "2", &typeid(GShowRoomCommand), ""},
        {"cmShowRoom", nullptr, nullptr, invalid},
        {"cmWorkshopBoxes", "-4", &typeid(GWorkshopBoxesCommand), ""},
        {"cmWorkshopBoxes", "", nullptr, invalid},
        {"GResetOptionsAfterGameOver", nullptr, &typeid(GResetOptionsAfterGameOverCommand), ""},
        {"cmZoomTo", "store,map", &typeid(GZoomToCommand), ""},
        {"cmZoomTo", "store,", nullptr, invalid},
        {"cmZoomTo", "store", nullptr, invalid},
        {"cmContinueGame", nullptr, &typeid(GContinueGameCommand), ""},
        {"cmSelectGame", nullptr, &typeid(GSelectGameCommand), ""},
        {"cmNewGame", nullptr, &typeid(GNewGameCommand), ""},
        {"cmShowStore", nullptr, &typeid(GShowStoreCommand), ""},
        {"cmSetGame", nullptr, &typeid(GSetGameCommand), ""},
        {"cmSubmitScores", nullptr, &typeid(GSubmitScoresCommand), ""},
        {"cmClearResultsFame", nullptr, &typeid(GClearResultsFameCommand), ""},
        // Names compare exactly; the framework's commands come first.
        {"cmgame", nullptr, nullptr, "Class not declared"},
        {"cmTrophies", "1", nullptr, "Class not declared"},
        {"cmShowDialog", "store.xml", &typeid(GShowDialogCommand), ""},
        {"cmShowDialog", nullptr, nullptr, invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "(" + (c.params ? c.params : "") + ")");
        std::unique_ptr<GCommand> command = Make(c.name, c.params);
        // The factory's error is empty after each success and names the reason after each refusal,
        // so it is checked for every row.
        EXPECT_STREQ(Factory()->GetError(), c.error);
        if (!c.type) {
            EXPECT_EQ(command, nullptr);
            continue;
        }
        ASSERT_NE(command, nullptr);
        // A made command has the expected type, keeps the exact name asked for and has priority 0.
        EXPECT_EQ(typeid(*command), *c.type);
        EXPECT_STREQ(command->GetName().CStr(), c.name);
        EXPECT_EQ(command->GetPriority(), 0);
    }
    // The integers as they are read: optional sign, digits up to the first
    // other character.
    auto level = Make("cmLoadLevel", "-1,2x,+3");
    auto* load = dynamic_cast<GLoadLevelCommand*>(level.get());
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->Value(0), -1);
    EXPECT_EQ(load->Value(1), 2);
    EXPECT_EQ(load->Value(2), 3);
    // An empty source before the comma is accepted while an empty target ("store,") is refused.
    auto zoom = Make("cmZoomTo", ",map");
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(dynamic_cast<GZoomToCommand&>(*zoom).From(), "");
    EXPECT_EQ(dynamic_cast<GZoomToCommand&>(*zoom).To(), "map");
}

TEST_F(GameCommands, FullScreenIsOnForTheTextOneAlone) {
    // The window follows the command here, whatever the test run asks.
    const char* windowed = std::getenv("ORBANTA_WINDOWED");
    // The variable is saved and removed so the window follows each command; it is restored
    // afterwards only if it was set before.
    const std::string saved = windowed ? windowed : "";
    unsetenv("ORBANTA_WINDOWED");
    const struct {
        const char* text;
        int on;
    } cases[] = {{"1", 1}, {"0", 0}, {"yes", 0}, {"01", 0}, {"1,1", 0}, {nullptr, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(none)");
        auto command = Make("cmFullscreen", c.text);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(dynamic_cast<GFullscreenCommand&>(*command).IsOn(), c.on);
        // Each command executes with 1 and the application's full-screen state matches IsOn.
        EXPECT_EQ(command->Execute(), 1);
        EXPECT_EQ(app->FullScreen(), c.on != 0);
    }
    if (windowed) setenv("ORBANTA_WINDOWED", saved.c_str(), 1);
}

TEST_F(GameCommands, WithoutAGameScreenTheLevelCommandsDoNothing) {
    // Every command gets "0,0,0"; without a game screen each Execute returns 0 and nothing is
    // queued.
    for (const char* name : {"cmLoadLevel", "cmRestartLevel", "cmRelaxMode", "cmSetGame", "cmNextLevel"}) {
        SCOPED_TRACE(name);
        auto command = Make(name, "0,0,0");
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->Execute(), 0);
    }
    EXPECT_EQ(Root()->GetCommandInvoker()->QueueCount(), 0);
    EXPECT_EQ(Root()->GetGameScreen(), nullptr);
}

TEST_F(GameCommands, AGameThatCannotBeBuiltIsAlertedAndNothingIsPushed) {
    // The test pack cannot build a game, so cmGame returns 0, its alert comes last and no dialog
    // is pushed.
    auto command = Make("cmGame", nullptr);
    EXPECT_EQ(command->Execute(), 0);
    // What could not be read alerts first, by itself.
    ASSERT_FALSE(platform.alerts.empty());
    EXPECT_EQ(platform.alerts.back(), "Failed to create game!");
    EXPECT_EQ(app->GetDialogCount(), 0);
    EXPECT_EQ(Root()->GetGameScreen(), nullptr);
    // No level can be played: the game ends with the code that says why.
    EXPECT_EQ(app->ExitCode(), exitcode::kNoGameScreen);
    EXPECT_TRUE(platform.QuitPending());
}

TEST_F(GameCommands, TheStoreLeadsANewPlayerToTheStoryAndOthersToTheNextRoom) {
    GProfile* profile = Root()->GetProfile();
    // With firstUse set, selecting the game clears it and queues closing the dialog followed by
    // showing story.xml.
    profile->firstUse = 1;
    auto first = Make("cmSelectGame", nullptr);
    EXPECT_EQ(first->Execute(), 1);
    EXPECT_EQ(profile->firstUse, 0);
    GCommandInvoker* invoker = Root()->GetCommandInvoker();
    ASSERT_EQ(invoker->QueueCount(), 2);
    EXPECT_STREQ(invoker->Queued(0)->GetName().CStr(), "cmCloseDialog");
    EXPECT_STREQ(invoker->Queued(1)->GetName().CStr(), "cmShowDialog");
    EXPECT_EQ(dynamic_cast<const GShowDialogCommand&>(*invoker->Queued(1)).FileName(), "story.xml");
    // Running the queue empties it, so the second selection below starts counting from zero.
    invoker->ExecuteQueued(-1);

    // With firstUse already cleared, the dialog is closed and followed by cmNextLevel instead of
    // the story.
    auto again = Make("cmSelectGame", nullptr);
    EXPECT_EQ(again->Execute(), 1);
    ASSERT_EQ(invoker->QueueCount(), 2);
    EXPECT_STREQ(invoker->Queued(0)->GetName().CStr(), "cmCloseDialog");
    EXPECT_STREQ(invoker->Queued(1)->GetName().CStr(), "cmNextLevel");
}

TEST_F(GameCommands, ContinueGoesToTheFirstLevelNotDone) {
    using Progress = GArray<GArray<GArray<GLevelProgress>>>;
    // rooms of stages of levels: 1 done, 0 not done
    auto make = [](std::vector<std::vector<std::vector<int>>> tree) {
        Progress progress;
        for (auto& room : tree) {
            GArray<GArray<GLevelProgress>> stages;
            for (auto& stage : room) {
                GArray<GLevelProgress> levels;
                for (int done : stage) {
                    GLevelProgress p;
                    p.done = uint8_t(done);
                    levels.Add(p);
                }
                stages.Add(levels);
            }
            progress.Add(stages);
        }
        return progress;
    };
    // No progress gives level 0,0,0; in room 0, stage 0 [1,1,0], the first level not done is index
    // 2.
    EXPECT_EQ(ContinueGameCommand(make({})), "cmLoadLevel(0,0,0)");
    EXPECT_EQ(ContinueGameCommand(make({{{1, 1, 0}, {0}}})), "cmLoadLevel(0,0,2)");
    // Room 0 is all done and room 1 stage 0 is done, so the first level not done is room 1, stage
    // 1, level 1; with everything done, the last level 1,1,2 is chosen.
    EXPECT_EQ(ContinueGameCommand(make({{{1, 1}, {1}}, {{1}, {1, 0, 0}}})), "cmLoadLevel(1,1,1)");
    EXPECT_EQ(ContinueGameCommand(make({{{1, 1}, {1}}, {{1}, {1, 1, 1}}})), "cmLoadLevel(1,1,2)");
}

TEST_F(GameCommands, TheRoomAfterALevelIsTheSameUntilItsLastLevelAndTheLastRoomRepeats) {
    // Two rooms: 2 stages of 3 and 1 levels, then 1 stage of 2 levels.
    GXmlDocument document;
    const char* level = "<level Config='c' Background='1' FieldData='f' Com='m'/>";
    std::string xml = "<levels><room><stage>";
    xml += std::string(level) + level + level + "</stage><stage>" + level + "</stage></room><room><stage>" + level +
           level + "</stage></room></levels>";
    ASSERT_TRUE(document.LoadFromText(GString(xml.c_str())));
    GLevelList levels;
    ASSERT_TRUE(levels.ReadLevels(&document));
    const struct {
        int room, stage, level, next;
    } cases[] = {{0, 0, 0, 0}, {0, 0, 2, 0}, {0, 1, 0, 1}, {1, 0, 0, 1}, {1, 0, 1, 1}, {5, 0, 0, 5}};
    // Level 2 of stage 0 is not room 0's last, so the room stays 0; stage 1 level 0 ends room 0,
    // giving 1; room 1 is the last room and repeats, and room 5, past the list, comes back as 5.
    for (const auto& c : cases)
        EXPECT_EQ(NextRoomToShow(levels, c.room, c.stage, c.level), c.next) << c.room << c.stage << c.level;
}

TEST_F(GameCommands, OptionsAndTheProfileCommandsChangeTheProfile) {
    GProfile* profile = Root()->GetProfile();
    // After a game over the reset gives 3 lives, a beginning score of 0 and 500 money, whatever
    // the profile held.
    profile->lives = 1;
    profile->beginScore = 900;
    profile->money = 20;
    EXPECT_EQ(Make("GResetOptionsAfterGameOver", nullptr)->Execute(), 1);
    EXPECT_EQ(profile->lives, 3);
    EXPECT_EQ(profile->beginScore, 0);
    EXPECT_EQ(profile->money, 500);

    // Restoring applies the profile: windowed mode, music disabled at volume 0, and sound enabled
    // at volume 1200.
    profile->fullScreen = 0;
    profile->musicVolume = 0;
    profile->soundVolume = 1200;
    EXPECT_EQ(Make("cmRestoreOptions", nullptr)->Execute(), 1);
    EXPECT_FALSE(app->FullScreen());
    EXPECT_FALSE(Root()->IsMusicEnabled());
    EXPECT_TRUE(Root()->IsSoundEnabled());
    EXPECT_EQ(Root()->GetSoundVolume(), 1200);
}

}  // namespace
