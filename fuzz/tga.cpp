// libFuzzer target: the TGA loader, and the JPM and JPEG loaders it falls
// through to, on an arbitrary data file.
#include "FuzzDataFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzDataFile& f = FuzzDataFile::Instance();
    if (!f.Write(data, size)) return 0;
    int slot = -1;
    if (!LoadTgaImage(0, &slot, f.Store(), nullptr) && !LoadJpmImage(0, &slot, f.Store(), nullptr, 0x4B))
        LoadJpegImage(0, &slot, f.Store(), nullptr);
    f.Touch(slot);
    return 0;
}
