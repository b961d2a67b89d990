// The renderer's frame update over a full-screen background with moving
// 48x48 alpha sprites (sub-pixel, as the game's balls), dirty-rectangle
// merging, rotate-and-scale re-renders and direct drawing. The game's frame
// period is 30 ms.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "bench/BenchSupport.h"
#include "core/GImage.h"
#include "graphics/GClipArray.h"
#include "graphics/GScreen.h"
#include "graphics/GSprite.h"
#include "graphics/GTransformSprite.h"

namespace {

// Sprite positions are fixed point with 256 raw units to a pixel, so the screen spans 0 to 800 *
// 256 - 1 raw units across.
constexpr int kScreenW = 800, kScreenH = 600, kBall = 48;

// Hands the screen its images by index with no range check; in a Scene, index 0 is the background
// and 1 to 8 are balls.
class Store : public GSpriteBitmaps {
public:
    GImage* GetBitmap(int index) const override { return images[index].get(); }
    std::vector<std::unique_ptr<GImage>> images;
};

// A round ball: shaded colour, opaque inside, soft edge, transparent ring.
GImage* MakeBall(uint32_t seed) {
    GImage* ball = GImage::Create(kBall, kBall, 0, 2);
    std::mt19937 rng(seed);
    for (int y = 0; y < kBall; ++y) {
        for (int x = 0; x < kBall; ++x) {
            // The offsets from the centre are doubled so they stay whole: x = 0 gives dx = -47 and
            // x = 47 gives 47, so the centre falls between pixels 23 and 24.
            const int dx = 2 * x - kBall + 1, dy = 2 * y - kBall + 1;
            // r2 is 44 squared, 1936, in the doubled units, which is a radius of 22 pixels.
            const int d2 = dx * dx + dy * dy, r2 = (kBall - 4) * (kBall - 4);
            uint8_t* p = ball->Pixels() + y * ball->Stride() + 3 * x;
            p[0] = uint8_t(rng());
            p[1] = uint8_t(120 + x);
            p[2] = uint8_t(200 - y);
            const int edge = r2 - d2;
            // Alpha is 255 where d2 reaches r2, 0 where r2 - d2 exceeds 255, and 255 - edge over
            // the band between: pixel (0, 0) has d2 = 4418 and gets 255, and pixel (23, 23) has d2
            // = 2 and gets 0.
            ball->Alpha()[y * kBall + x] = edge <= 0 ? 255 : edge > 255 ? 0 : uint8_t(255 - edge);
        }
    }
    return ball;
}

struct Scene {
    explicit Scene(int count) : sprites(count + 8), dirty(15000) {
        std::mt19937 rng(1);
        store.images.emplace_back(GImage::Create(kScreenW, kScreenH, 0, 0));
        for (size_t i = 0; i < store.images[0]->GetPixelPlane()->Size(); ++i) {
            store.images[0]->GetPixelPlane()->Data()[i] = uint8_t(rng());
        }
        // Images 1 to 8 are balls seeded 0 to 7; each ball sprite picks one of them with its frame
        // 1 + i % 8.
        for (int i = 0; i < 8; ++i) store.images.emplace_back(MakeBall(i));
        target.reset(GImage::Create(kScreenW, kScreenH, 0, 0));
        screen.Attach(nullptr, &store, &sprites, &dirty);
        screen.SetTarget(target.get());
        background.visible = 1;
        screen.AddSprite(&background);
        balls.reset(new GSprite[count]);
        ballCount = count;
        for (int i = 0; i < count; ++i) {
            GSprite& s = balls[i];
            s.frame = GFixed(1 + i % 8);
            // rng() % (800 * 256) gives raw values 0 to 204799, anywhere from 0 to just under 800
            // pixels.
            s.x = GFixed::FromRaw(int(rng() % (kScreenW * 256)));
            s.y = GFixed::FromRaw(int(rng() % (kScreenH * 256)));
            s.hotSpot = GSprite::kHotCentre;
            s.subPixel = 1;
            s.visible = 1;
            screen.AddSprite(&s);
            // A step of -300 to 300 raw units per axis, at most about 1.17 pixels a frame;
            // steps[i] belongs to balls[i].
            steps.push_back({int(rng() % 601) - 300, int(rng() % 601) - 300});
        }
        // A full redraw and one rendered frame here, so the timed loop measures only the
        // frame-to-frame updates.
        screen.RedrawAll(0);
        GRect r;
        screen.RenderFrame(r, 0, 0);
    }

    // Moves every ball by its step, bouncing at the edges.
    void Move() {
        for (int i = 0; i < ballCount; ++i) {
            GSprite& s = balls[i];
            int x = s.x.Raw() + steps[i].first, y = s.y.Raw() + steps[i].second;
            // A step that would leave the screen is reversed and the ball stays put for this
            // frame: raw x 204700 with a step of 200 gives 204900, past 204799, so the step
            // becomes -200 and x stays at 204700.
            if (x < 0 || x >= kScreenW * 256) steps[i].first = -steps[i].first, x = s.x.Raw();
            if (y < 0 || y >= kScreenH * 256) steps[i].second = -steps[i].second, y = s.y.Raw();
            s.x = GFixed::FromRaw(x);
            s.y = GFixed::FromRaw(y);
        }
    }

    Store store;
    GClipArray sprites;
    GRectArray dirty;
    GScreen screen;
    std::unique_ptr<GImage> target;
    GSprite background;
    // Held in one array that never grows, so the addresses given to the screen by AddSprite stay
    // valid.
    std::unique_ptr<GSprite[]> balls;
    int ballCount = 0;
    std::vector<std::pair<int, int>> steps;
};

void BM_RenderFrame(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    for (auto _ : state) {
        scene.Move();
        GRect r;
        benchmark::DoNotOptimize(scene.screen.RenderFrame(r, 0, 0));
    }
}
// The repetitions come from BenchSupport::Runs, and only their aggregates are reported.
BENCHMARK(BM_RenderFrame)->Arg(50)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->Repetitions(BenchSupport::Runs(5))
    ->ReportAggregatesOnly(true);

void BM_RedrawAll(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    for (auto _ : state) scene.screen.RedrawAll(0);
}
BENCHMARK(BM_RedrawAll)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_AddMerged500(benchmark::State& state) {
    std::mt19937 rng(3);
    std::vector<GRect> rects;
    for (int i = 0; i < 500; ++i) {
        const int x = int(rng() % kScreenW), y = int(rng() % kScreenH);
        const int w = 10 + int(rng() % 50), h = 10 + int(rng() % 50);
        // The corners are inclusive: x = 10 and w = 10 give the columns 10 to 19. Rectangles near
        // the right or bottom edge may reach past the screen.
        rects.emplace_back(int16_t(x), int16_t(y), int16_t(x + w - 1), int16_t(y + h - 1));
    }
    GRectArray dirty(15000);
    for (auto _ : state) {
        dirty.Clear();
        for (const GRect& r : rects) dirty.AddMerged(r);
        benchmark::DoNotOptimize(dirty.Count());
    }
}
BENCHMARK(BM_AddMerged500)->Unit(benchmark::kMicrosecond);

void BM_TransformRerender200(benchmark::State& state) {
    Store store;
    store.images.emplace_back(MakeBall(9));
    GTransformSprite sprite;
    sprite.store = &store;
    sprite.visible = 1;
    sprite.scale = 1.5f;
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            // Successive angles differ by 7 degrees modulo 360, so no tick sees the same angle as
            // the tick before it.
            sprite.angle = float(i * 7 % 360);
            sprite.Tick();
        }
        benchmark::DoNotOptimize(sprite.cache->Pixels());
    }
}
BENCHMARK(BM_TransformRerender200)->Unit(benchmark::kMillisecond);

// 200 uncached turned sprites drawn directly, as the particle sparks are:
// blended and additive by turns, each at its own angle and scale.
void BM_DirectDraw200(benchmark::State& state) {
    Store store;
    store.images.emplace_back(MakeBall(10));
    std::unique_ptr<GImage> target(GImage::Create(kScreenW, kScreenH, 0, 0));
    std::vector<std::unique_ptr<GTransformSprite>> sparks;
    std::mt19937 rng(4);
    for (int i = 0; i < 200; ++i) {
        sparks.emplace_back(new GTransformSprite);
        GTransformSprite& s = *sparks.back();
        s.store = &store;
        s.visible = 1;
        s.useCache = 0;
        s.additive = i % 2;
        s.alpha = uint8_t(64 + rng() % 192);
        s.angle = float(rng() % 360);
        s.scale = 0.5f + float(rng() % 100) / 100.0f;
        s.x = GFixed(int(rng() % kScreenW));
        s.y = GFixed(int(rng() % kScreenH));
        s.Tick();
    }
    for (auto _ : state) {
        // The target is never cleared between rounds, so blended and additive sparks pile onto the
        // pixels left by earlier rounds.
        for (auto& s : sparks) s->Draw(target.get(), nullptr);
        benchmark::DoNotOptimize(target->Pixels());
    }
}
BENCHMARK(BM_DirectDraw200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
