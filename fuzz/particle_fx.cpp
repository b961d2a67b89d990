// Reads outside bytes as a particle effect file (plain, the scrambling
// being a fixed byte mapping) against a store holding the pictures a file
// may name, then runs the effect: jets, particle updates, moves with its
// particles following, stop and kill, on slots without sprites.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/GImage.h"
#include "core/GXml.h"
#include "game/play/GParticleEffect.h"
#include "game/play/GParticleSystem.h"
#include "graphics/GBitmapPackWriter.h"
#include "graphics/GBitmapStore.h"
#include "platform/GHeadlessPlatform.h"

#include "FuzzScratch.h"

namespace {
GBitmapStore* Store() {
    static GBitmapStore* store = [] {
        if (!EnterFuzzScratchFolder()) std::abort();
        GBitmapPackWriter writer;
        std::string error;
        writer.Write("fx", &error);
        GBitmapStore* s = GBitmapStore::Create("fx", 8, 0);
        // Pictures with an alpha plane, so that a shape bitmap gives points.
        for (const char* name : {"Spark", "PTCL_STAR", "PTCL_GLOW", "PTCL_SPARK"}) {
            const int slot = s->CreateImage(5, 4, 0, 2, nullptr, nullptr, -1);
            GImage* image = slot >= 0 ? s->GetBitmap(slot + s->GetBitmapCount()) : nullptr;
            if (!image) continue;
            image->SetName(name);
            for (int i = 0; i < 5 * 4; ++i) image->Alpha()[i] = uint8_t(i * 13);
        }
        return s;
    }();
    return store;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GHeadlessPlatform platform;  // alerts are recorded, not shown
    SetPlatform(&platform);
    platform.alerts.clear();
    GXmlDocument doc;
    if (!doc.LoadFromMemory(data, size, 0)) return 0;
    GParticleSystem system;
    system.SetMasterSeed(1);
    system.Init(Store(), nullptr, "fx");
    if (!system.Library().ReadDesc(7, doc, "fuzz")) return 0;
    GParticleEffect* e = system.CreateEffect(7, 45, nullptr, -1);
    if (!e) return 0;
    e->SetFollow(1);
    e->SetPosition(400, 300);
    e->Start(1, 24);
    for (int f = 0; f < 48; ++f) {
        system.Update();
        e->SetPosition(400 + f * 3, 300 - f);
    }
    e->Stop();
    system.Update();
    e->Kill();
    return 0;
}
