// Reads outside bytes as balls.xml against a store that holds a few of the
// names a file may ask for, then walks every type and still frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/GImage.h"
#include "game/play/GBallType.h"
#include "graphics/GBitmapPackWriter.h"
#include "graphics/GBitmapStore.h"
#include "platform/GHeadlessPlatform.h"

#include "FuzzScratch.h"

namespace {
GBitmapStore* Store() {
    static GBitmapStore* store = [] {
        // Data paths stay inside the data folder: the pack goes into the
        // scratch folder, named relative to it.
        if (!EnterFuzzScratchFolder()) std::abort();
        const std::string folder = "balls";
        GBitmapPackWriter writer;
        std::string error;
        writer.Write(folder, &error);
        GBitmapStore* s = GBitmapStore::Create(folder.c_str(), 8, 0);
        for (const char* name : {"A", "B", "C", "STILL"}) {
            const int slot = s->CreateImage(1, 1, 0, 0, nullptr, nullptr, -1);
            if (slot >= 0) s->GetBitmap(slot + s->GetBitmapCount())->SetName(name);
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
    GBallTypeList types;
    if (!types.LoadFromMemory(data, size, Store(), nullptr)) return 0;
    int64_t sum = 0;
    for (int c = -1; c <= types.TypeCount(); ++c) {
        const GBallType* type = types.Type(c);
        if (!type) continue;
        for (const GArray<int32_t>& frames : type->frames)
            for (int32_t f : frames) sum += f;
        sum += int64_t(type->rate > 1.0f) + type->blick;
    }
    for (int i = -1; i <= types.StillFrameCount(); ++i) sum += types.StillFrame(i);
    return sum == 1 ? 0 : 0;
}
