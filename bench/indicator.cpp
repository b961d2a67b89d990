// One target indicator's flight from launch to the end of its curve, 10
// pixels a frame: the whole flight per iteration, with the slowest frame of
// all flights as a counter. Fast walk and plain walk side by side, over the
// same seeded curves across the field.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "core/GRandom.h"
#include "game/play/GIndicatorCurve.h"

namespace {

template <bool kFast>
void Flight(benchmark::State& state) {
    GRandom random(4242);
    double worstMicroseconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GIndicatorCurve curve;
        curve.MakeRandom(random, float(random.Next() % 800), float(random.Next() % 600), float(random.Next() % 800),
                         float(random.Next() % 600));
        state.ResumeTiming();
        for (float t = 0; t < 1; ++frames) {
            const auto start = std::chrono::steady_clock::now();
            t = kFast ? curve.Advance(t, 10) : curve.AdvancePlain(t, 10);
            const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
            worstMicroseconds = std::max(worstMicroseconds, took.count());
            benchmark::DoNotOptimize(t);
        }
    }
    state.counters["worst_frame_us"] = worstMicroseconds;
    state.counters["frames_per_flight"] = double(frames) / double(state.iterations());
}

BENCHMARK_TEMPLATE(Flight, true)->Name("IndicatorFlight/fast")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Flight, false)->Name("IndicatorFlight/plain")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
