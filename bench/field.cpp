// The game field's level set-up over the demo data folder that the build
// makes (the folder "data" beside the benchmark's own): the largest demo
// level, by the size of its field file, set up again and again on one
// field, as a restart does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "game/play/GBallFactory.h"
#include "game/play/GGameField.h"
#include "game/play/GGameSpritePool.h"
#include "game/play/GLevelData.h"
#include "game/play/GLevelList.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GClipArray.h"
#include "graphics/GScreen.h"

namespace {

// The demo data folder made current; false when the build made none.
bool EnterDemoData() {
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return false;
    exe[n] = 0;
    const std::filesystem::path data = std::filesystem::path(exe).parent_path().parent_path() / "data";
    return std::filesystem::exists(data / "800x600/GAME/bmst.bin") && chdir(data.c_str()) == 0;
}

void BM_SetupLargestLevel(benchmark::State& state) {
    if (!EnterDemoData()) {
        state.SkipWithError("no demo data folder");
        return;
    }
    std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("800x600/GAME", 64, 0));
    GClipArray list(GGameSpritePool::BusyFieldSprites() + 1000);
    GRectArray dirty(16);
    GScreen screen;
    screen.Attach(nullptr, nullptr, &list, &dirty);
    std::unique_ptr<GGameSpritePool> pool(GGameSpritePool::Create(GGameSpritePool::kLayerCount, nullptr));
    pool->Attach(&screen);
    GBallFactory factory;
    GLevelList levels;
    if (!store || !factory.Load(store.get(), pool.get()) || !levels.Load()) {
        state.SkipWithError("the demo data does not load");
        return;
    }
    levels.SetBallKindCount(factory.Types().TypeCount());

    int room = 0, stage = 0, level = 0;
    uint32_t largest = 0;
    for (int r = 0; r < levels.GetRoomCount(); ++r)
        for (int s = 0; s < levels.GetStageCount(r); ++s)
            for (int l = 0; l < levels.GetLevelCount(r, s); ++l)
                if (levels.LoadLevel(r, s, l, 2) && levels.GetLevelData()->GetFieldDataSize() > largest) {
                    largest = levels.GetLevelData()->GetFieldDataSize();
                    room = r, stage = s, level = l;
                }
    levels.LoadLevel(room, stage, level, 2);
    GGameField field;
    field.SetBitmapStore(store.get());
    if (!field.Init(nullptr, levels.GetLevelData(), nullptr, pool.get(), &factory, nullptr)) {
        state.SkipWithError("the field does not initialise");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(field.SetupLevel(levels.GetCurrentLevelEntry()));
    state.SetLabel("room " + std::to_string(room) + " stage " + std::to_string(stage) + " level " +
                   std::to_string(level) + ", " + std::to_string(largest) + " bytes, " +
                   std::to_string(field.PathCount()) + " paths");
}
BENCHMARK(BM_SetupLargestLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
