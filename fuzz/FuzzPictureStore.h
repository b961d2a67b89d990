#pragma once
// A bitmap store over an empty pack in the scratch folder, holding small
// made pictures under the names a fuzzed file may ask for.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "core/GImage.h"
#include "graphics/GBitmapPackWriter.h"
#include "graphics/GBitmapStore.h"

#include "FuzzScratch.h"

// Data paths stay inside the data folder: the pack goes into the scratch
// folder, named relative to it. Each picture is width x height in the given
// format; one with an alpha plane gets a ramp in it, so that it has shape.
inline GBitmapStore* MakeFuzzPictureStore(const char* pack, std::initializer_list<const char*> names, int width,
                                          int height, uint8_t format) {
    if (!EnterFuzzScratchFolder()) std::abort();
    GBitmapPackWriter writer;
    std::string error;
    writer.Write(pack, &error);
    GBitmapStore* store = GBitmapStore::Create(pack, 8, 0);
    for (const char* name : names) {
        const int slot = store->CreateImage(width, height, 0, format, nullptr, nullptr, -1);
        GImage* image = slot >= 0 ? store->GetBitmap(slot + store->GetBitmapCount()) : nullptr;
        if (!image) continue;
        image->SetName(name);
        if (image->Alpha())
            for (int i = 0; i < width * height; ++i) image->Alpha()[i] = uint8_t(i * 13);
    }
    return store;
}
