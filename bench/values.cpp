// The core value helpers on their hot paths:
// - descrambling a 1 MiB file, beside the plain byte-at-a-time loop;
// - building the three colour ramps of a particle colour;
// - parsing a cfg text of a few hundred entries.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/GCfg.h"
#include "core/GColorRamp.h"
#include "core/GScrambler.h"

namespace {

std::vector<uint8_t> SampleBytes(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 131 + 7);
    return bytes;
}

void BM_Scramble(benchmark::State& state) {
    std::vector<uint8_t> bytes = SampleBytes(1 << 20);
    for (auto _ : state) {
        ScrambleData(bytes.data(), nullptr, static_cast<uint32_t>(bytes.size()), 0xA7);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_Scramble);

// The reference: one byte at a time with a rising key byte.
void BM_ScrambleByteLoop(benchmark::State& state) {
    std::vector<uint8_t> bytes = SampleBytes(1 << 20);
    for (auto _ : state) {
        uint8_t k = 0xA7;
        uint8_t* p = bytes.data();
        for (size_t i = 0; i < bytes.size(); ++i) {
            benchmark::DoNotOptimize(p[i] ^= k++);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ScrambleByteLoop);

void BM_ColorRamps(benchmark::State& state) {
    uint32_t table[256] = {};
    uint32_t colour = 0x204060;
    for (auto _ : state) {
        BuildColorRampThroughColor(colour, table);
        BuildColorRampToWhite(colour, table);
        BuildColorRampFromBlack(colour, table);
        benchmark::DoNotOptimize(table);
        colour = (colour + 0x030507) & 0xFFFFFF;
    }
}
BENCHMARK(BM_ColorRamps);

void BM_CfgParse(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 100; ++i) {
        const std::string n = std::to_string(i);
        text += "Font" + n + " { FontName = 'Face " + n + "' Sizes [10, 12, 14] /* sizes */ Index = 0x" + n + " }\n";
        text += "Param" + n + " = value" + n + " # comment\n";
    }
    for (auto _ : state) {
        std::string copy = text;
        GCfgNode node;
        benchmark::DoNotOptimize(node.ParseBuffer(&copy[0], static_cast<uint32_t>(copy.size())));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_CfgParse);

}  // namespace

BENCHMARK_MAIN();
