// Making and freeing one dynamic image in the bitmap store, as a label does
// each time its text changes, with few and with many slots and planes
// already taken. The store reads a pack of `pictures` one-pixel pictures
// (one plane each in the plane table's pack part) and holds `held` dynamic
// images of a colour and an alpha plane in the lowest slots, so that the
// empty slot and the empty plane entries the image takes are the last ones,
// past everything held. The time per make-and-free should not grow with
// either number.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/GImage.h"
#include "graphics/GBitmapPackWriter.h"
#include "graphics/GBitmapStore.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

void MakeAndFreeDynamicImage(benchmark::State& state) {
    const int pictures = int(state.range(0)), held = int(state.range(1));
    ScopedDataFolder folder;
    GBitmapPackWriter writer;
    std::string error;
    for (int i = 0; i < pictures; ++i) {
        GPackImage picture;
        picture.name = "p" + std::to_string(i);
        picture.width = picture.height = 1;
        picture.pixels = {uint8_t(i), uint8_t(i >> 8), 0};
        if (!writer.Add(std::move(picture), &error)) break;
    }
    if (!error.empty() || !writer.Write("pack", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("pack", held + 1, 0));
    for (int i = 0; i < held; ++i) store->CreateImage(2, 2, 0, 2, nullptr, nullptr, -1);
    if (store->GetBitmapCount() != pictures || store->CreateImage(1, 1, 0, 0, nullptr, nullptr, -1) != held) {
        state.SkipWithError("the store does not hold what was asked for");
        return;
    }
    store->FreeBitmap(held);
    for (auto _ : state) {
        const int slot = store->CreateImage(16, 16, 0, 2, nullptr, nullptr, -1);
        benchmark::DoNotOptimize(slot);
        store->FreeBitmap(slot);
    }
    state.counters["plane_entries"] = store->PlaneTableSize();
}
// (pictures in the pack, dynamic images held)
BENCHMARK(MakeAndFreeDynamicImage)
    ->ArgNames({"pictures", "held"})
    ->Args({1, 0})
    ->Args({1, 5000})
    ->Args({10000, 0})
    ->Args({10000, 5000});

}  // namespace

BENCHMARK_MAIN();
