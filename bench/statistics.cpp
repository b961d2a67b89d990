// A frame of the level statistics while they count up over the game screen:
// the application's update with the statistics on top (the count's step,
// its label formatted and drawn anew, the trophy panel rising), the frame's
// rendering and the copy of the dirty rectangles to the headless backend's
// picture. The screen is opened again and again over a demo level; each
// frame of the counting is timed apart and the counters give the median,
// the 99th percentile and the worst frame as a share (percent) of the
// 30 ms frame period.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "bench/BenchSupport.h"
#include "game/app/GGameInterface.h"
#include "game/app/GGameScreen.h"
#include "game/play/GGameField.h"
#include "game/screens/GMapScreens.h"
#include "game/start/GGameApplication.h"
#include "gui/GDialog.h"
#include "platform/GHeadlessPlatform.h"

namespace {

void BM_StatisticsFrame(benchmark::State& state) {
    BenchGame game("7");
    if (!game.Ready(state)) return;
    GHeadlessPlatform& platform = game.platform;
    GGameApplication* app = game.app.get();
    GGameInterface* root = game.root;
    GProfile* profile = root->GetProfile();
    profile->name = GString("Bench");
    GGameScreen* screen = game.StartGameScreen(state);
    if (!screen) return;
    if (!screen->LoadLevel(0, 0, 0, 0)) {
        state.SkipWithError("the level does not load");
        return;
    }
    // A hard level won in 45 s with a large record: the count runs through
    // every step and two trophy messages rise.
    GGameField* field = screen->GetGameField();
    for (int i = 0; i < 80; ++i) field->Colours().AddShot();
    for (int i = 0; i < 61; ++i) field->Colours().AddHit();
    field->Colours().NoteExplosion(60);
    field->SetLevelTime(45000);
    profile->difficulty = 2;

    constexpr int kRounds = 20;
    constexpr double kPeriodNs = GGameApplication::kFrameInterval * 1e6;
    std::vector<double> times;
    auto frame = [&](bool timed) {
        platform.presented.clear();
        const auto begin = std::chrono::steady_clock::now();
        app->OnUpdate(GGameApplication::kFrameInterval);
        const auto end = std::chrono::steady_clock::now();
        platform.now += GGameApplication::kFrameInterval;
        if (timed) times.push_back(std::chrono::duration<double, std::nano>(end - begin).count());
    };
    for (auto _ : state) {
        times.clear();
        for (int round = 0; round < kRounds; ++round) {
            profile->score = 120000;
            profile->levelScore = 9500;
            profile->levelBonus = 1500;
            for (GTrophyInfo& trophy : profile->trophies) trophy.earned = trophy.shown = 0;
            root->PostCommand("cmShowDialog", "statistic.xml");
            GStatisticNormalState* statistics = nullptr;
            for (int i = 0; i < 100 && !statistics; ++i) {
                frame(false);
                GDialog* top = app->GetTopDialog();
                if (top && top != screen && top->IsNormal())
                    statistics = dynamic_cast<GStatisticNormalState*>(top->GetStateObject(GDialog::kNormal));
            }
            if (!statistics) {
                state.SkipWithError("the statistics do not open");
                return;
            }
            while (statistics->GetStep() < GStatisticNormalState::kStepDone) frame(true);
            app->PopDialog();
            frame(false);
        }
    }
    const BenchSupport::FrameTimes t = BenchSupport::Summarise(times);
    state.counters["median_pct"] = 100.0 * t.median / kPeriodNs;
    state.counters["p99_pct"] = 100.0 * t.p99 / kPeriodNs;
    state.counters["worst_pct"] = 100.0 * t.worst / kPeriodNs;
    state.counters["frames"] = double(times.size());
    state.SetLabel(std::to_string(kRounds) + " count-ups timed frame by frame");
}
BENCHMARK(BM_StatisticsFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
