// The busiest frame of play for the particles: 400 live sparks, turning and
// scaling, each frame updated by the particle system and drawn by the
// renderer into the 800x600 back buffer. The frame period is 30 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/SparkSupport.h"
#include "core/GImage.h"
#include "game/play/GGameSpritePool.h"
#include "game/play/GParticleEffect.h"
#include "game/play/GParticleSystem.h"
#include "graphics/GBitmapPackWriter.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GClipArray.h"
#include "graphics/GScreen.h"
#include "graphics/GSpriteBitmaps.h"
#include "platform/GHeadlessPlatform.h"

namespace {

// The pack and effect files are written into a fresh temporary folder that becomes the working
// folder, so nothing lands in the folder the program was started from.
void BM_Sparks400Frame(benchmark::State& state) {
    char pattern[] = "/tmp/orbbenchsparksXXXXXX";
    char old[PATH_MAX];
    // mkdtemp fills in the XXXXXX in place, so `pattern` names the made folder for the remove_all
    // at the end.
    if (!mkdtemp(pattern) || !getcwd(old, sizeof old) || chdir(pattern) != 0) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        GHeadlessPlatform platform;
        GHeadlessPlatform::Scope scope{platform};
        GBitmapPackWriter writer;
        std::string error;
        writer.Write("pack", &error);
        std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("pack", 16, 0));
        BenchSparks::AddSparkPicture(store.get());
        BenchSparks::WriteEffect("PARTICLES", 1, int(state.range(0)));

        GStoreBitmaps bitmaps(store.get());
        GClipArray list(4000);
        GRectArray dirty(256);
        GScreen screen;
        screen.Attach(nullptr, &bitmaps, &list, &dirty);
        std::unique_ptr<GImage> target(GImage::Create(800, 600, 0, 0));
        screen.SetTarget(target.get());
        screen.backgroundMode = 1;
        screen.Clear(0);
        std::unique_ptr<GGameSpritePool> pool(GGameSpritePool::Create(GGameSpritePool::kLayerCount, &bitmaps));
        pool->Attach(&screen);
        GParticleSystem system;
        system.SetMasterSeed(5);
        system.Init(store.get(), pool.get(), "PARTICLES");
        GParticleEffect* effect = system.CreateEffect(1, 45, nullptr, -1);
        if (!effect) {
            state.SkipWithError("no effect");
        } else {
            effect->SetPosition(400, 300);
            // Endless, so the effect keeps emitting through every timed frame.
            effect->Start(0, GParticleSystem::kEndless);
            // One frame: the particles updated, the screen ticked, then the frame rendered, in
            // that order every time.
            auto frame = [&] {
                system.Update();
                screen.Tick();
                GRect r;
                screen.RenderFrame(r, 0, 0);
            };
            // Kept out of the timing, so the first measured frame already has the sparks built up
            // over kFillFrames frames.
            for (int f = 0; f < BenchSparks::kFillFrames; ++f) frame();  // fill the field
            for (auto _ : state) {
                frame();
                benchmark::DoNotOptimize(target->Pixels());
            }
            // Read after the loop, so it gives the live sparks at the last frame, the figure the
            // timing belongs with.
            state.counters["sparks"] = double(system.ActiveCount());
        }
    }
    // The folder is left before it is removed; a failure here still lets the removal run.
    if (chdir(old) != 0) state.SkipWithError("cannot return to the folder");
    std::filesystem::remove_all(pattern);
}
// Additive sparks (the effects' usual blend) and blended ones.
BENCHMARK(BM_Sparks400Frame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
