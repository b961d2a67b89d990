// Feeds outside bytes to the dialogue script parser and to the expansion of
// texts: the first byte chooses whether the rest is a script (parsed, every
// entry and answer text expanded, every action list drawn) or one text of
// the script dictionary (expanded loudly and quietly). Set up once per
// process: a small catalogue and a customer who talks about it.
//
// Scripts up to the game's size cap and a little past it are taken (the
// run's longest input is raised to that unless one is given), and the
// memory a script's parse holds at its peak must stay in proportion to its
// size: kBytesPerByte for each byte and kFixedBytes besides, the most the
// bounded tables can hold. The heap is watched through the sanitizer
// allocator's hooks; without them the check is skipped.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzHeapWatch.h"
#include "game/app/GProfile.h"
#include "game/trade/GClientScript.h"

namespace {

constexpr size_t kLongestInput = GScriptLimits::kMostBytes + 2;
constexpr size_t kBytesPerByte = 32;
constexpr size_t kFixedBytes = size_t(24) << 20;

struct World {
    GProfile profile;
    GClientInfo client;
    World() {
        GNameTable gems, types, articles;
        gems.id = kTableGems, types.id = kTableTypes, articles.id = kTableArticlesIn;
        GNameTableEntry ruby, ring, a;
        ruby.key = GString("ruby"), ring.key = GString("ring"), a.key = GString("a");
        ruby.values.PushBack(GNameValue{GString("a"), GString("ruby")});
        ring.values.PushBack(GNameValue{GString("pl"), GString("rings")});
        a.values.PushBack(GNameValue{GString("a"), GString("a")});
        gems.entries.PushBack(ruby), types.entries.PushBack(ring), articles.entries.PushBack(a);
        profile.nameTables.PushBack(gems), profile.nameTables.PushBack(types), profile.nameTables.PushBack(articles);
        GJewelryInfo j;
        j.id = GString("r1"), j.type = GString("ring"), j.price = 250;
        j.gems.PushBack(GString("ruby"));
        j.articlesIn.PushBack(GString("a"));
        profile.jewelry.PushBack(j);
        j.id = GString("e"), j.gems.Clear(), j.articlesIn.Clear(), j.price = -1;
        profile.jewelry.PushBack(j);
        client.name = GString("Lady"), client.favorites.PushBack(GString("r1"));
    }
    void Reset() {
        client.offeredJewelry = GString("e"), client.wishedJewelry = GString("r1");
        client.minPrice = client.maxPrice = -1;
        client.checkGem = client.checkType = client.checkPrice = 0;
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The run's longest input: the size cap and a little more.
    fuzzheap::Initialize(argc, argv, kLongestInput);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    if (size == 0 || size > kLongestInput) return 0;
    world.Reset();
    GClientScript script;
    script.SetClient(&world.client);
    script.SetProfile(&world.profile);
    script.SeedRandom(data[0]);
    const char* text = reinterpret_cast<const char*>(data + 1);
    if (data[0] & 1) {
        GString value;
        value.FromUtf8(std::string(text, size - 1).c_str());
        script.Expand(value, false);
        script.Expand(value, true);
        return 0;
    }
    const size_t peak = fuzzheap::PeakOf([&] { script.LoadText(text, size - 1); });
    if (peak > kBytesPerByte * size + kFixedBytes) {
        std::fprintf(stderr, "a script of %zu bytes held %zu bytes of heap while it was read\n", size - 1, peak);
        std::abort();
    }
    std::vector<GScriptCall> calls;
    for (const GScriptBlocks::Block& block : script.GetBlocks().All()) {
        for (int e = 0; e < int(block.entries.size()); ++e) {
            script.GetEntryText(block.name, e, true);
            script.GetEntryActions(calls, block.name, e);
            for (int a = 0; a < script.GetAnswerCount(block.name, e); ++a) {
                script.GetAnswerText(block.name, e, a, true);
                script.GetAnswerActions(calls, block.name, e, a);
            }
        }
    }
    for (const GScriptCall& call : calls) script.FindEntry(call.prefix, call.name);
    return 0;
}
