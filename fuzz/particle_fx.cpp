// Reads outside bytes as a particle effect file (plain, the scrambling
// being a fixed byte mapping) against a store holding the pictures a file
// may name, then runs the effect: jets, particle updates, moves with its
// particles following, stop and kill, on slots without sprites.
#include <cstddef>
#include <cstdint>

#include "core/GXml.h"
#include "game/play/GParticleEffect.h"
#include "game/play/GParticleSystem.h"
#include "platform/GHeadlessPlatform.h"

#include "FuzzPictureStore.h"

namespace {
GBitmapStore* Store() {
    // Pictures with an alpha plane, so that a shape bitmap gives points.
    static GBitmapStore* store = MakeFuzzPictureStore("fx", {"Spark", "PTCL_STAR", "PTCL_GLOW", "PTCL_SPARK"}, 5, 4, 2);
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
