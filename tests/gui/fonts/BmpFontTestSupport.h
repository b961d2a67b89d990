#pragma once
// Helpers of the bitmap-font tests: a temporary folder with an empty bitmap
// pack and a store over it, and font strips with glyphs of given widths.
//
// A strip of height h holds glyph i as a run of widths[i] columns closed by
// a separator column (black in the marker row, row 1). Marker pixels are
// (1, 1, 1); every other pixel of glyph i is (50 + i, 60 + i, kGlyphRed[i]),
// opaque.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GFiles.h"
#include "core/GImage.h"
#include "graphics/GBitmapPackWriter.h"
#include "graphics/GBitmapStore.h"
#include "gui/fonts/GCodePage.h"
#include "support/OutsidePaths.h"

namespace bmpfonttest {

constexpr uint8_t kGlyphRed[8] = {200, 201, 202, 203, 204, 205, 206, 207};

inline void FillStrip(uint8_t* pixels, uint8_t* alpha, const std::vector<int>& widths, int height) {
    int total = 0;
    for (int w : widths) total += w + 1;
    int x = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        for (int c = x; c <= x + widths[i]; ++c)
            for (int y = 0; y < height; ++y) {
                uint8_t* p = pixels + (size_t(y) * total + c) * 3;
                const bool separator = c == x + widths[i];
                if (y == 1) {
                    p[0] = p[1] = p[2] = separator ? 0 : 1;
                } else {
                    p[0] = uint8_t(50 + i);
                    p[1] = uint8_t(60 + i);
                    p[2] = kGlyphRed[i];
                }
                if (alpha) alpha[size_t(y) * total + c] = 0;
            }
        x += widths[i] + 1;
    }
}

inline int StripWidth(const std::vector<int>& widths) {
    int total = 0;
    for (int w : widths) total += w + 1;
    return total;
}

class FontFolder {
    OutsidePaths outside;  // the folder lies outside the current one

public:
    explicit FontFolder(int dynamicSlots) {
        char pattern[] = "/tmp/orbbmpfontXXXXXX";
        path = mkdtemp(pattern);
        GBitmapPackWriter writer;
        std::string error;
        EXPECT_TRUE(writer.Write(path, &error)) << error;
        store.reset(GBitmapStore::Create(path.c_str(), dynamicSlots, 0));
    }
    ~FontFolder() {
        store.reset();
        std::filesystem::remove_all(path);
    }

    // A format-2 strip in a dynamic slot of the store, under that name.
    GImage* AddStrip(const char* name, const std::vector<int>& widths, int height) {
        const int slot = store->CreateImage(StripWidth(widths), height, 0, 2, nullptr, nullptr, -1);
        GImage* image = store->GetBitmap(slot + store->GetBitmapCount());
        FillStrip(image->Pixels(), image->Alpha(), widths, height);
        image->SetName(name);
        return image;
    }

    // The same strip as a 32-bit TGA file (rows bottom-up, alpha opaque).
    void WriteTgaStrip(const std::string& relative, const std::vector<int>& widths, int height) {
        const int w = StripWidth(widths);
        std::vector<uint8_t> pixels(size_t(w) * height * 3);
        FillStrip(pixels.data(), nullptr, widths, height);
        std::vector<uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(w), uint8_t(w >> 8),
                                    uint8_t(height), uint8_t(height >> 8), 32, 8};
        for (int y = height - 1; y >= 0; --y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = &pixels[(size_t(y) * w + x) * 3];
                tga.insert(tga.end(), {p[0], p[1], p[2], 255});
            }
        const std::string file = path + "/" + relative;
        ASSERT_EQ(WriteWholeFile(file.c_str(), tga.data(), tga.size()), 1);
    }

    std::string path;
    std::unique_ptr<GBitmapStore> store;
};

// A, B and C show glyphs 0, 1 and 2.
inline GCodePage* AbcPage() {
    const int indexes[] = {0, 1, 2};
    return GCodePage::Build(indexes, 3, u"ABC", 3, 0);
}

}  // namespace bmpfonttest
