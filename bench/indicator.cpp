// One target indicator's flight from launch to the end of its curve, 10
// pixels a frame: the whole flight per iteration, with the slowest frame of
// all flights (in the thread's processor time) as a counter. Fast walk and plain walk side by side, over the
// same seeded curves across the field.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>

#include "core/GRandom.h"
#include "game/play/GIndicatorCurve.h"

namespace {

// The thread's own processor time, so that a busy machine does not count.
double ThreadMicroseconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

template <bool kFast>
void Flight(benchmark::State& state) {
    GRandom random(4242);
    double worstMicroseconds = 0, worstSteps = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GIndicatorCurve curve;
        curve.MakeRandom(random, float(random.Next() % 800), float(random.Next() % 600), float(random.Next() % 800),
                         float(random.Next() % 600));
        state.ResumeTiming();
        for (float t = 0; t < 1; ++frames) {
            const double start = ThreadMicroseconds();
            const float next = kFast ? curve.Advance(t, 10) : curve.AdvancePlain(t, 10);
            worstMicroseconds = std::max(worstMicroseconds, ThreadMicroseconds() - start);
            worstSteps = std::max(worstSteps, double(next - t) / double(GIndicatorCurve::kStep));
            t = next;
            benchmark::DoNotOptimize(t);
        }
    }
    state.counters["worst_frame_us"] = worstMicroseconds;
    state.counters["worst_frame_steps"] = worstSteps;
    state.counters["frames_per_flight"] = double(frames) / double(state.iterations());
}

BENCHMARK_TEMPLATE(Flight, true)->Name("IndicatorFlight/fast")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_TEMPLATE(Flight, false)->Name("IndicatorFlight/plain")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
