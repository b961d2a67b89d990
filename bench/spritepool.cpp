// The game sprite pool's hot operations: handing out and taking back
// sprites once the pool has grown, and placing the sprites of a field full
// of balls for one frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/play/GGameSpritePool.h"
#include "graphics/GClipArray.h"
#include "graphics/GScreen.h"
#include "gui/GInterface.h"

namespace {

struct Field {
    Field() : list(CreateClipArray(GInterface::kClipCount)), dirty(16) {
        screen.Attach(nullptr, nullptr, list.get(), &dirty);
        pool.reset(GGameSpritePool::Create(GGameSpritePool::kLayerCount, nullptr));
        pool->Attach(&screen);
    }
    std::unique_ptr<GClipArray> list;
    GRectArray dirty;
    GScreen screen;
    std::unique_ptr<GGameSpritePool> pool;
};

// 1,000 sprites spread over the ball, effect and HUD layers, taken and
// given back; the first round grows the pool, the timed rounds reuse it.
void BM_PoolGetRelease1000(benchmark::State& state) {
    Field field;
    std::vector<GPoolSprite*> taken(1000);
    auto round = [&] {
        for (int i = 0; i < 1000; ++i) taken[size_t(i)] = field.pool->GetSprite(4 + (i * 7) % 44);
        for (int i = 999; i >= 0; --i) field.pool->ReleaseSprite(taken[size_t(i)]);
    };
    round();
    for (auto _ : state) {
        round();
        benchmark::DoNotOptimize(taken.data());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PoolGetRelease1000);

// The first 1,000 sprites of a fresh pool: each one an insertion into the
// draw list behind the dialogs' sprites.
void BM_PoolGrow1000(benchmark::State& state) {
    for (auto _ : state) {
        Field field;
        for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(field.pool->GetSprite(4 + (i * 7) % 44));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PoolGrow1000);

}  // namespace

BENCHMARK_MAIN();
