// The game's memory over a long run: a level started again and again, and
// dialogs that come and go over it (its tutorials, "Try again"), leave the
// process holding what it held.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "DemoGameSupport.h"
#include "core/GImage.h"
#include "game/app/GFieldEventHandler.h"
#include "game/play/GLevelList.h"
#include "support/HeldMemory.h"

using GameMemory = DemoGame;

TEST_F(GameMemory, DialogsComingAndGoingOverLevelsLeaveTheMemoryFlat) {
    GFieldEventHandler* events = screen->GetEventHandler();
    int round = 0;
    const auto cycle = [&] {
        // The first room's levels in turn, each making its pictures anew.
        const int stages = Levels()->GetStageCount(0);
        const int stage = round % stages, level = (round / stages) % Levels()->GetLevelCount(0, stage);
        ++round;
        Play(0, stage, level);
        ASSERT_TRUE(FramesUntilTop(GGameApplication::kGameScreenName, 60));
        Frames(30);
        // The first level's tutorial, the help page and the level's goal,
        // each closed by Escape (which the help page takes only once its
        // movie has loaded).
        profile->tutorialFlags[GProfile::kFlagTutorialsOn] = 1;
        profile->tutorialFlags[GProfile::kFlagShowGoal] = 1;
        for (const auto& [event, dialog] : {std::pair{1, "TFirstLevelAlert"}, {0, "Help"}, {7, "Tutorial_goal"}}) {
            profile->tutorialFlags[event] = 0;
            ASSERT_EQ(root->ShowTutorial(event), 1) << dialog;
            ASSERT_TRUE(FramesUntilTop(dialog, 60)) << dialog;
            for (int i = 0; i < 10 && TopName() == dialog; ++i) {
                PressEscape();
                FramesUntilTop(GGameApplication::kGameScreenName, 10);
            }
            ASSERT_TRUE(FramesUntilTop(GGameApplication::kGameScreenName, 60)) << dialog;
        }
        // The level lost with lives to spare, and played again.
        profile->lives = 3;
        events->OnLevelLost();
        ASSERT_TRUE(FramesUntilTop("TryAgain", 60));
        PressEnter();
        ASSERT_TRUE(FramesUntilTop(GGameApplication::kGameScreenName, 120));
    };
    // The first rounds fill what the game keeps for good (glyphs, caches)
    // and the heap's own tables.
    for (int i = 0; i < 4; ++i) ASSERT_NO_FATAL_FAILURE(cycle());
    const size_t start = HeldMemory();
    ASSERT_GT(start, 0u);
    size_t most = start;
    for (int i = 0; i < 20; ++i) {
        ASSERT_NO_FATAL_FAILURE(cycle());
        most = std::max(most, HeldMemory());
    }
    // A full-screen picture kept a round would add 1,408 kB a round; all
    // the rounds together stay under two of them.
    const size_t picture = GImage::PixelPlaneSize24(800, 600);
    EXPECT_LT(most - start, 2 * picture) << "from " << start / 1024 << " kB to " << most / 1024 << " kB";
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
}
