// A whole frame of the game while a demo level is played: the application's
// update with the game screen on top (the field's update, the HUD, the
// particles), the frame's rendering and the copy of the dirty rectangles to
// the window, here the headless backend's picture. The game runs in a copy
// of the demo data folder that the build makes; a shot is fired into the
// chains every few frames so that explosions, score pop-ups and sparks keep
// the frame busy. Each frame is timed apart: the counters give the median
// and the worst frame as a share (percent) of the 30 ms frame period, over
// the frames from the moment the chains are in.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "bench/BenchSupport.h"
#include "core/GRandom.h"
#include "game/app/GGameInterface.h"
#include "game/app/GGameScreen.h"
#include "game/play/GGameField.h"
#include "game/play/GParticleSystem.h"
#include "game/start/GGameApplication.h"
#include "platform/GHeadlessPlatform.h"

namespace {

void BM_GameFrame(benchmark::State& state) {
    BenchGame game("7");
    if (!game.Ready(state)) return;
    GHeadlessPlatform& platform = game.platform;
    GGameApplication* app = game.app.get();
    GGameScreen* screen = game.StartGameScreen(state);
    if (!screen) return;
    const GProfile* profile = game.root->GetProfile();
    const int room = int(state.range(0)), stage = int(state.range(1)), level = int(state.range(2));

    constexpr int kWarmUp = 250, kFrames = 1500, kShotEvery = 6;
    constexpr double kPeriodNs = GGameApplication::kFrameInterval * 1e6;
    GRandom random;
    random.SetSeed(11);
    int best = 0, busiest = 0;
    std::vector<double> times;
    times.reserve(kFrames);
    for (auto _ : state) {
        times.clear();
        if (!screen->LoadLevel(room, stage, level, 0)) {
            state.SkipWithError("the level does not load");
            return;
        }
        for (int frame = 0; frame < kWarmUp + kFrames; ++frame) {
            GGameField* field = screen->GetGameField();
            if (field->GetState() >= GGameField::kStateLost) screen->LoadLevel(room, stage, level, 1);
            if (frame % kShotEvery == 0) {
                // Somewhere over the upper field, where the chains run.
                const int x = 40 + random.Next() % 720, y = 60 + random.Next() % 380;
                platform.mouseX = x, platform.mouseY = y;
                app->OnMouseMove(int16_t(x), int16_t(y));
                app->OnLButtonDown(int16_t(x), int16_t(y));
                app->OnLButtonUp(int16_t(x), int16_t(y));
            }
            platform.presented.clear();
            const auto begin = std::chrono::steady_clock::now();
            app->OnUpdate(GGameApplication::kFrameInterval);
            const auto end = std::chrono::steady_clock::now();
            platform.now += GGameApplication::kFrameInterval;
            if (frame >= kWarmUp) times.push_back(std::chrono::duration<double, std::nano>(end - begin).count());
            best = std::max(best, int(profile->levelScore));
            busiest = std::max(busiest, screen->GetParticles()->ActiveCount());
        }
    }
    const BenchSupport::FrameTimes t = BenchSupport::Summarise(times);
    state.counters["median_pct"] = 100.0 * t.median / kPeriodNs;
    state.counters["p99_pct"] = 100.0 * t.p99 / kPeriodNs;
    state.counters["worst_pct"] = 100.0 * t.worst / kPeriodNs;
    state.counters["score"] = best;
    state.counters["most_sparks"] = busiest;
    state.SetLabel("level " + std::to_string(room) + "-" + std::to_string(stage) + "-" + std::to_string(level) +
                   ", " + std::to_string(kFrames) + " frames timed");
}
BENCHMARK(BM_GameFrame)->Args({0, 0, 0})->Args({0, 1, 2})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
