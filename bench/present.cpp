// The game's own scaling of the back buffer for a full screen without a
// GPU: the whole 800 x 600 picture into the box of a 1024 x 768 and a
// 1920 x 1080 screen, bilinear, beside SDL's own linear stretch of the same
// picture held in 32-bit pixels (what SDL's software renderer scales with).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/GPictureScaler.h"

namespace {

constexpr int kW = 800, kH = 600, kStride = kW * 3;

std::vector<uint8_t> Picture() {
    std::vector<uint8_t> back(size_t(kStride) * (kH + 1));
    std::mt19937 rng(3);
    for (uint8_t& b : back) b = uint8_t(rng());
    return back;
}

void Scaler(benchmark::State& state) {
    const GLetterbox box = GLetterbox::Fit(kW, kH, int(state.range(0)), int(state.range(1)));
    GPictureScaler scaler;
    scaler.Setup(box);
    const std::vector<uint8_t> back = Picture();
    std::vector<uint32_t> out(size_t(box.width) * box.height);
    for (auto _ : state) {
        for (int y = 0; y < box.height; ++y)
            scaler.DrawRow(back.data(), kStride, y, 0, box.width, out.data() + size_t(y) * box.width);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(box.width) * box.height);
}

void SdlLinearStretch(benchmark::State& state) {
    const GLetterbox box = GLetterbox::Fit(kW, kH, int(state.range(0)), int(state.range(1)));
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, box.width, box.height, 32, SDL_PIXELFORMAT_ARGB8888);
    const std::vector<uint8_t> back = Picture();
    SDL_ConvertPixels(kW, kH, SDL_PIXELFORMAT_BGR24, back.data(), kStride, SDL_PIXELFORMAT_ARGB8888, from->pixels,
                      from->pitch);
    for (auto _ : state) {
        SDL_SoftStretchLinear(from, nullptr, to, nullptr);
        benchmark::DoNotOptimize(to->pixels);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(box.width) * box.height);
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
}

}  // namespace

BENCHMARK(Scaler)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(SdlLinearStretch)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
