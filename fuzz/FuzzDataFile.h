#pragma once
// Shared by the image fuzz targets: a private current folder holding a small
// bitmap pack (for the store whose dynamic slots the loaders fill) and the
// data file "Data0.dat" that each input is written to.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "core/GImage.h"
#include "graphics/GBitmapPackWriter.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GImageLoaders.h"

class FuzzDataFile {
public:
    static FuzzDataFile& Instance() {
        static FuzzDataFile instance;
        return instance;
    }
    bool Write(const uint8_t* data, size_t size) { return WriteFuzzFile("Data0.dat", data, size); }
    GBitmapStore* Store() { return m_store; }
    // Reads every byte of the image in the slot, then frees it.
    void Touch(int slot) {
        const GImage* image = m_store->GetSlotTable()->GetImage(slot);
        if (image) {
            const size_t pixels = size_t(image->Width()) * size_t(image->Height());
            uint32_t sum = 0;
            if (image->Pixels())
                for (size_t i = 0; i < pixels * 3; ++i) sum += image->Pixels()[i];
            if (image->Alpha())
                for (size_t i = 0; i < pixels; ++i) sum += image->Alpha()[i];
            m_sink = sum;
        }
        m_store->FreeBitmap(slot);
    }

private:
    FuzzDataFile() {
        if (!EnterFuzzScratchFolder()) std::abort();
        GBitmapPackWriter writer;
        std::string error;
        GPackImage image;
        image.name = "base";
        image.width = image.height = 1;
        image.pixels = {0, 0, 0};
        if (!writer.Add(image, &error) || !writer.Write("", &error)) std::abort();
        m_store = GBitmapStore::Create(nullptr, 2, 0);
    }
    GBitmapStore* m_store = nullptr;
    volatile uint32_t m_sink = 0;
};
