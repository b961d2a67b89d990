#pragma once
// The game started headless for the benchmarks of whole frames: a private
// copy of the demo data folder, current while the game runs and removed
// after on every way out, the headless backend, and the application made
// and shown. When any of it fails, error says what.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "game/app/GGameInterface.h"
#include "game/app/GGameScreen.h"
#include "game/start/GGameApplication.h"
#include "platform/GHeadlessPlatform.h"
#include "tests/support/ScopedDataFolder.h"

class BenchGame {
public:
    // seed: the master seed of the run, when given.
    explicit BenchGame(const char* seed = nullptr) {
        namespace fs = std::filesystem;
        const fs::path data = BenchSupport::DemoDataFolder();
        std::error_code ec;
        if (!data.empty() && folder.Ok()) fs::copy(data, folder.Path(), fs::copy_options::recursive, ec);
        if (data.empty() || !folder.Ok() || ec) {
            error = "no demo data folder";
            return;
        }
        if (seed) setenv("ORBANTA_SEED", seed, 1);
        app = std::make_unique<GGameApplication>();
        if (app->Create("Orbanta", "Orbanta", 800, 600, 0) != 1) {
            error = "the game does not start";
            return;
        }
        app->Show();
        root = app->GetGameInterface();
    }
    ~BenchGame() { app.reset(); }
    // False, with the benchmark skipped and the reason given, when the game
    // did not start.
    bool Ready(benchmark::State& state) const {
        if (!error.empty()) state.SkipWithError(error.c_str());
        return error.empty();
    }
    // The game screen alone on the stack, over the game's resources, with
    // the tutorials and the level goal off; null, with the benchmark
    // skipped, when it cannot be made.
    GGameScreen* StartGameScreen(benchmark::State& state) {
        GProfile* profile = root->GetProfile();
        profile->tutorialFlags[GProfile::kFlagTutorialsOn] = 0;
        profile->tutorialFlags[GProfile::kFlagShowGoal] = 0;
        root->LoadGameResources();
        // The intro and whatever start-up stacked go.
        while (app->GetDialogCount() > 0) app->RemoveDialogAt(0);
        auto* screen = new GGameScreen;
        if (!screen->Create(root, GGameScreen::kFileName)) {
            delete screen;
            state.SkipWithError("the game screen cannot be made");
            return nullptr;
        }
        app->PushDialog(screen);
        return screen;
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    ScopedDataFolder folder;
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    std::unique_ptr<GGameApplication> app;
    GGameInterface* root = nullptr;
    std::string error;
};
