// Feeds outside bytes to the dialogue script parser and to the expansion of
// texts: the first byte chooses whether the rest is a script (parsed, every
// entry and answer text expanded, every action list drawn) or one text of
// the script dictionary (expanded loudly and quietly). Set up once per
// process: a small catalogue and a customer who talks about it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/app/GProfile.h"
#include "game/trade/GClientScript.h"

namespace {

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    if (size == 0 || size > 65536) return 0;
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
    script.LoadText(text, size - 1);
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
