// A frame of the zoom between screens over the demo data: the application's
// update with the zoom from the store to the map on top while its target
// picture fades in over the store's (both full-screen pictures drawn with
// their alpha), the frame's rendering and the copy to the window, here the
// headless backend's picture. Each fading frame is timed apart; the counters give
// the median and the worst frame as a share (percent) of the 30 ms period.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "bench/BenchSupport.h"
#include "game/app/GGameInterface.h"
#include "game/screens/GZoom.h"
#include "game/start/GGameApplication.h"
#include "platform/GHeadlessPlatform.h"

namespace {

void BM_ZoomFrame(benchmark::State& state) {
    BenchGame game;
    if (!game.Ready(state)) return;
    GHeadlessPlatform& platform = game.platform;
    GGameApplication* app = game.app.get();
    GGameInterface* root = game.root;
    root->LoadInterfaceResources();
    constexpr double kPeriodNs = GGameApplication::kFrameInterval * 1e6;
    std::vector<double> times;
    int zooms = 0;
    for (auto _ : state) {
        times.clear();
        for (int round = 0; round < 10; ++round) {
            while (app->GetDialogCount() > 0) app->RemoveDialogAt(0);
            auto* zoom = new GZoomDialog;
            if (!zoom->Create(root, GZoomDialog::kFileName, "map.xml", "3")) {
                zoom->Detach();
                delete zoom;
                state.SkipWithError("zoom.xml cannot be made");
                return;
            }
            app->PushDialog(zoom);
            ++zooms;
            // The fade of the target picture: phase 2 from the start.
            while (app->GetTopDialog() == zoom && zoom->GetPhase() == GZoomDialog::kTarget) {
                platform.presented.clear();
                const int alpha = zoom->GetAlpha();
                const auto begin = std::chrono::steady_clock::now();
                app->OnUpdate(GGameApplication::kFrameInterval);
                const auto end = std::chrono::steady_clock::now();
                platform.now += GGameApplication::kFrameInterval;
                // Only the frames that fade (one in two): the others draw nothing.
                if (zoom->GetAlpha() != alpha)
                    times.push_back(std::chrono::duration<double, std::nano>(end - begin).count());
            }
        }
    }
    const BenchSupport::FrameTimes t = BenchSupport::Summarise(times);
    state.counters["median_ms"] = t.median / 1e6;
    state.counters["worst_ms"] = t.worst / 1e6;
    state.counters["median_pct"] = 100.0 * t.median / kPeriodNs;
    state.counters["worst_pct"] = 100.0 * t.worst / kPeriodNs;
    state.SetLabel(std::to_string(times.size()) + " frames of " + std::to_string(zooms) + " zooms");
}
BENCHMARK(BM_ZoomFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
