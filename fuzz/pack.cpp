// libFuzzer target: a bitmap pack whose one data file is the input, read by
// a base load and a range load. The first two bytes give the index's entry
// count. Inputs with a JPEG payload over the limit are left out: the store
// ends the program on them, as it must.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzDataFile.h"
#include "core/GImage.h"
#include "graphics/GBitmapStore.h"

namespace {

bool JpegWithinLimit(const uint8_t* data, size_t size) {
    size_t pos = 0;
    while (size - pos >= size_t(BitmapPack::kEntryHeaderSize) + 4) {
        const uint8_t* h = data + pos;
        const uint8_t type = h[0];
        const int w = h[2] | (h[3] << 8), height = h[4] | (h[5] << 8);
        const uint8_t* p = h + BitmapPack::kEntryHeaderSize;
        const uint32_t length = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
        if (BitmapPack::PayloadOf(type) == BitmapPack::Payload::Jpeg && length > BitmapPack::kMaxJpegSize) return false;
        pos += size_t(BitmapPack::kEntryHeaderSize) +
               BitmapPack::PayloadSize(type, w, height, length, p[0] | (p[1] << 8));
        if (pos > size) break;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!EnterFuzzScratchFolder() || size < 2 || !JpegWithinLimit(data + 2, size - 2)) return 0;
    const uint8_t index[4] = {1, 0, uint8_t(data[0] & 63), 0};
    if (!WriteFuzzFile("bmst.bin", index, 4) || !WriteFuzzFile("bmdt0.bin", data + 2, size - 2)) return 0;
    std::unique_ptr<GBitmapStore> store(GBitmapStore::Create(nullptr, 2, data[1] & 15));
    store->LoadRange(nullptr, 1, -1);
    store->FreeRange(0, store->GetBitmapCount());
    return 0;
}
