// libFuzzer target: the JPM loader on an arbitrary data file. The input's
// JPEG part is taken as already descrambled (key 0).
#include "FuzzDataFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzDataFile& f = FuzzDataFile::Instance();
    if (!f.Write(data, size)) return 0;
    int slot = -1;
    LoadJpmImage(0, &slot, f.Store(), nullptr, 0);
    f.Touch(slot);
    return 0;
}
