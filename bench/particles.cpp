// The busiest frame of play for the particles: 400 live sparks, turning and
// scaling, each frame updated by the particle system and drawn by the
// renderer into the 800x600 back buffer. The frame period is 30 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/GImage.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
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

// Two sparks a frame living 200 frames: 400 alive once the field is full,
// spread over the screen, spinning, swelling and fading with age.
std::string Effect(int blend) {
    return R"(<ParticleFx><SyntaxUnits>
        <ipAlphaStrtg name="LINEALALPHA" tune="40 200 0 255 255 0"/>
        <ipScaleStrtg name="LINEALSCALE" tune="64 192 60 255 200 100"/>
        <ipAgeStrtg name="LINEALAGE" tune="1 254 200 200 200 200"/>
        <ipJtShStrtgBeg name="CIRCLE" tune="0 500 1 0 0 0"/>
        <ipJtShStrtgEnd name="CIRCLE" tune="120 200 1 0 0 0"/>
        <ipMainMvmntStrtg name="LINEMVMNT"/>
      </SyntaxUnits>
      <Total iOnesJetNum="2" iTicPass="0" iLetRndRotation="1" iBlendMode=")" +
           std::to_string(blend) + R"("/>
      <AnimationStrtg LabelRes="Spark" iClipType="15"/></ParticleFx>)";
}

void BM_Sparks400Frame(benchmark::State& state) {
    char pattern[] = "/tmp/orbbenchsparksXXXXXX";
    char old[PATH_MAX];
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
        // A soft 24 x 24 spark with colour and alpha.
        const int slot = store->CreateImage(24, 24, 0, 2, nullptr, nullptr, -1);
        GImage* spark = store->GetBitmap(slot + store->GetBitmapCount());
        spark->SetName("Spark");
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                uint8_t* p = spark->Pixels() + (y * 24 + x) * 3;
                p[0] = 80, p[1] = 200, p[2] = 255;
                const double d = std::hypot(x - 11.5, y - 11.5) / 12;
                spark->Alpha()[y * 24 + x] = uint8_t(d >= 1 ? 255 : 255 * d);
            }
        std::filesystem::create_directories("PARTICLES");
        std::string bytes = Effect(int(state.range(0)));
        ScrambleData(bytes.data(), nullptr, uint32_t(bytes.size()), ScramblerKeys::kParticleEffect);
        std::ofstream("PARTICLES/ptclfx_1.prt", std::ios::binary) << bytes;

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
            effect->Start(0, GParticleSystem::kEndless);
            auto frame = [&] {
                system.Update();
                screen.Tick();
                GRect r;
                screen.RenderFrame(r, 0, 0);
            };
            for (int f = 0; f < 220; ++f) frame();  // fill the field
            for (auto _ : state) {
                frame();
                benchmark::DoNotOptimize(target->Pixels());
            }
            state.counters["sparks"] = double(system.ActiveCount());
        }
    }
    if (chdir(old) != 0) state.SkipWithError("cannot return to the folder");
    std::filesystem::remove_all(pattern);
}
// Additive sparks (the effects' usual blend) and blended ones.
BENCHMARK(BM_Sparks400Frame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
