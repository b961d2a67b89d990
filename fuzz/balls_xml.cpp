// Reads outside bytes as balls.xml against a store that holds a few of the
// names a file may ask for, then walks every type and still frame.
#include <cstddef>
#include <cstdint>

#include "game/play/GBallType.h"
#include "platform/GHeadlessPlatform.h"

#include "FuzzPictureStore.h"

namespace {
GBitmapStore* Store() {
    static GBitmapStore* store = MakeFuzzPictureStore("balls", {"A", "B", "C", "STILL"}, 1, 1, 0);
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
