// The game sprite pool's hot operations: handing out and taking back
// sprites once the pool has grown, and placing the sprites of a field full
// of balls for one frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/GImage.h"
#include "game/play/GBall.h"
#include "game/play/GBallFactory.h"
#include "game/play/GGameSpritePool.h"
#include "graphics/GBitmapPackWriter.h"
#include "graphics/GBitmapStore.h"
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

// One frame of a busy field: 300 rolling balls (three chains of 100) each
// moved a little along x and y and turned by the distance, placing their
// shadow, body and blick sprites (and the overlay of the bonus balls).
void BM_PlaceBalls300(benchmark::State& state) {
    char pattern[] = "/tmp/orbbenchballsXXXXXX";
    char old[PATH_MAX];
    if (!mkdtemp(pattern) || !getcwd(old, sizeof old) || chdir(pattern) != 0) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        GBitmapPackWriter writer;
        std::string error;
        writer.Write("pack", &error);
        std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("pack", 16, 0));
        for (const char* name : {"D0", "D1", "D2", "STILL", "BONUS_SLOW_0", "SHADOW_BLACK", "BLICK"}) {
            const int slot = store->CreateImage(1, 1, 0, 0, nullptr, nullptr, -1);
            store->GetBitmap(slot + store->GetBitmapCount())->SetName(name);
        }
        std::filesystem::create_directories("800x600/GAME/ADD");
        std::ofstream xml("800x600/GAME/ADD/balls.xml");
        xml << "<balls>";
        for (int c = 0; c < 6; ++c)
            xml << "<ball color=\"" << c << "\" frames=\"0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23\""
                << " dir0_label=\"D0\" dir1_label=\"D1\" dir2_label=\"D2\"/>";
        xml << "<nrot_balls><ball color=\"0\" label=\"STILL\"/></nrot_balls></balls>";
        xml.close();

        Field field;
        GBallFactory factory;
        if (!factory.Load(store.get(), field.pool.get())) {
            state.SkipWithError("cannot load the ball types");
        } else {
            std::vector<GBall*> balls;
            for (int i = 0; i < 300; ++i) balls.push_back(factory.CreateBall(i % 6, i % 25 == 0 ? 1 : 0, nullptr, i / 100, 1));
            float t = 0;
            for (auto _ : state) {
                t += 1.5f;
                for (size_t i = 0; i < balls.size(); ++i) {
                    GBall* b = balls[i];
                    b->SetCentreX(50.0f + float(i) * 2.3f + t * 0.01f);
                    b->SetCentreY(40.0f + float(i % 100) * 5.1f + t * 0.02f);
                    b->RollForward(1.5f * b->RotationRate());
                }
                benchmark::ClobberMemory();
            }
            state.SetItemsProcessed(state.iterations() * 300);
        }
    }
    if (chdir(old) != 0) state.SkipWithError("cannot return to the folder");
    std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_PlaceBalls300);

}  // namespace

BENCHMARK_MAIN();
