// The text and array types on their hot paths, each beside the standard
// library doing the same work on the same data in the same run:
// - a HUD line built and formatted once per frame, with the heap
//   allocations of each frame counted;
// - 10,000 integers pushed into an array, and the same 10,000 sorted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "core/GArray.h"
#include "core/GCharHelpers.h"
#include "core/GString.h"

// Every heap allocation of the program passes through here and is counted.
namespace {
uint64_t g_allocations = 0;

void* CountedAlloc(size_t size) {
    ++g_allocations;
    return std::malloc(size ? size : 1);
}
// Out of line, so the compiler does not pair a visible new with free.
[[gnu::noinline]] void CountedFree(void* p) { std::free(p); }
}  // namespace

void* operator new(size_t size) {
    if (void* p = CountedAlloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    if (void* p = CountedAlloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t size, const std::nothrow_t&) noexcept { return CountedAlloc(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return CountedAlloc(size); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, size_t) noexcept { CountedFree(p); }

namespace {

// The figures of one frame's HUD.
struct Hud {
    int32_t score, lives, stage, level, coins;
};

Hud FrameHud(int64_t frame) {
    return {int32_t(123456 + frame * 10 % 100000), int32_t(3 + frame % 2), 2, int32_t(1 + frame % 9),
            int32_t(47 + frame % 50)};
}

// Allocations per frame as a benchmark counter.
void CountAllocations(benchmark::State& state, uint64_t before) {
    state.counters["allocs/frame"] =
        benchmark::Counter(double(g_allocations - before), benchmark::Counter::kAvgIterations);
}

// "Score: 123456   Lives: 3   Level 2-5   Coins: 47" into a string that lives
// across frames, as a HUD label keeps its text.
void BM_HudText_GString(benchmark::State& state) {
    GString text;
    int64_t frame = 0;
    const uint64_t before = g_allocations;
    for (auto _ : state) {
        const Hud hud = FrameHud(frame++);
        char16_t number[12];
        text.AssignNarrow("Score: ");
        text.AppendWide(IntToWStr(number, hud.score));
        text.AppendNarrow("   Lives: ");
        text.AppendWide(IntToWStr(number, hud.lives));
        text.AppendNarrow("   Level ");
        text.AppendWide(IntToWStr(number, hud.stage));
        text.AppendChar(u'-');
        text.AppendWide(IntToWStr(number, hud.level));
        text.AppendNarrow("   Coins: ");
        text.AppendWide(IntToWStr(number, hud.coins));
        benchmark::DoNotOptimize(text.CStrWide());
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_HudText_GString);

void BM_HudText_U16String(benchmark::State& state) {
    std::u16string text;
    int64_t frame = 0;
    const uint64_t before = g_allocations;
    for (auto _ : state) {
        const Hud hud = FrameHud(frame++);
        char16_t number[12];
        text.assign(u"Score: ");
        text.append(IntToWStr(number, hud.score));
        text.append(u"   Lives: ");
        text.append(IntToWStr(number, hud.lives));
        text.append(u"   Level ");
        text.append(IntToWStr(number, hud.stage));
        text.push_back(u'-');
        text.append(IntToWStr(number, hud.level));
        text.append(u"   Coins: ");
        text.append(IntToWStr(number, hud.coins));
        benchmark::DoNotOptimize(text.c_str());
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_HudText_U16String);

// The same line made afresh each frame from temporaries and operator+, and
// handed out as UTF-8 as the log and the window title take it.
void BM_HudTextFresh_GString(benchmark::State& state) {
    int64_t frame = 0;
    const uint64_t before = g_allocations;
    for (auto _ : state) {
        const Hud hud = FrameHud(frame++);
        const GString text = GString("Score: ") + GString(hud.score, 10) + "   Lives: " + GString(hud.lives, 10) +
                             "   Level " + GString(hud.stage, 10) + "-" + GString(hud.level, 10) + "   Coins: " +
                             GString(hud.coins, 10);
        benchmark::DoNotOptimize(text.CStr());
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_HudTextFresh_GString);

void BM_HudTextFresh_U16String(benchmark::State& state) {
    int64_t frame = 0;
    const uint64_t before = g_allocations;
    auto number = [](int32_t n) {
        char16_t digits[12];
        return std::u16string(IntToWStr(digits, n));
    };
    for (auto _ : state) {
        const Hud hud = FrameHud(frame++);
        const std::u16string text = u"Score: " + number(hud.score) + u"   Lives: " + number(hud.lives) + u"   Level " +
                                    number(hud.stage) + u"-" + number(hud.level) + u"   Coins: " +
                                    number(hud.coins);
        std::string utf8(text.begin(), text.end());  // the line is ASCII: a byte per unit
        benchmark::DoNotOptimize(utf8.c_str());
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_HudTextFresh_U16String);

constexpr int kItems = 10000;

// The same pseudo-random values in every run and for both containers.
const std::vector<int32_t>& Values() {
    static const std::vector<int32_t> values = [] {
        std::vector<int32_t> v(kItems);
        uint32_t seed = 12345;
        for (int32_t& x : v) {
            seed = seed * 1664525u + 1013904223u;
            x = int32_t(seed >> 1);
        }
        return v;
    }();
    return values;
}

void BM_Push10k_GArray(benchmark::State& state) {
    const std::vector<int32_t>& values = Values();
    for (auto _ : state) {
        GArray<int32_t> a;
        for (int32_t v : values) a.PushBack(v);
        benchmark::DoNotOptimize(a.At(0));
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_Push10k_GArray);

void BM_Push10k_StdVector(benchmark::State& state) {
    const std::vector<int32_t>& values = Values();
    for (auto _ : state) {
        std::vector<int32_t> a;
        for (int32_t v : values) a.push_back(v);
        benchmark::DoNotOptimize(a.data());
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_Push10k_StdVector);

void BM_Sort10k_GArray(benchmark::State& state) {
    GArray<int32_t> source;
    for (int32_t v : Values()) source.PushBack(v);
    GArray<int32_t> a;
    for (auto _ : state) {
        state.PauseTiming();
        a.Assign(source);
        state.ResumeTiming();
        a.Sort([](const int32_t* x, const int32_t* y) { return *x < *y; });
        benchmark::DoNotOptimize(a.At(0));
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_Sort10k_GArray);

void BM_Sort10k_StdSort(benchmark::State& state) {
    std::vector<int32_t> a;
    for (auto _ : state) {
        state.PauseTiming();
        a = Values();
        state.ResumeTiming();
        std::sort(a.begin(), a.end());
        benchmark::DoNotOptimize(a.data());
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_Sort10k_StdSort);

}  // namespace

BENCHMARK_MAIN();
