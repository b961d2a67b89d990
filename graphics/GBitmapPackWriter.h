#pragma once
// Writes bitmap packs ("bmst.bin", "bmdt%d.bin", format in GBitmapStore.h)
// that the bitmap store reads back exactly. Used by the content tool and the
// tests.
//
// Only entry types that make images or masks are written: 0, 1 (24-bit with
// a colour key), 2 (24-bit with a mask), 12 (bare indices with a mask), 14
// (alpha only), 15 (mask only, no slot), 16, 18 (palettised with a colour
// key), 20 (palettised with a mask), 22 (JPEG) and 23 (JPEG with a mask).
// Slots follow the image-making entries in order, so a run of frames added
// one after the other takes consecutive slots.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct GPackImage {
    std::string name;              // ASCII, at most 19 characters
    uint8_t type = 0;
    int width = 0, height = 0;
    uint32_t colorKey = 0;         // types 0, 1, 16, 18, 22: 0xRRGGBB
    std::string mask;              // types 2, 12, 20, 23: the entry holding the alpha plane
    // Types 0, 1, 2, 22, 23: B, G, R pixels; 12, 14, 15: one byte a pixel;
    // 16, 18, 20: one palette index a pixel. Rows top-down, packed.
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> palette;  // 16, 18, 20: B, G, R triples, at most 256
    int quality = 90;              // 22, 23
    // Adds a fully transparent 1-pixel frame (pixels 0, masks 255) for
    // images drawn at sub-pixel positions; the size grows by 2 each way.
    bool border = false;
};

class GBitmapPackWriter {
public:
    explicit GBitmapPackWriter(size_t dataFileLimit = 8u << 20) : m_dataFileLimit(dataFileLimit) {}

    // Checks the image against the pack so far and keeps it; false with the
    // reason in error.
    bool Add(GPackImage image, std::string* error);
    // Checks that every mask names an entry of the pack of the image's size,
    // then writes the index and the data files into the folder (made when
    // missing); a data file is closed once it passes the size limit.
    bool Write(const std::string& folder, std::string* error) const;

    // The slot each image-making entry will take, by name; -1 for masks.
    int SlotOf(const std::string& name) const;
    // The slot the next image-making entry will take.
    int SlotCount() const;
    size_t Count() const { return m_images.size(); }

private:
    bool Encode(const GPackImage& image, std::vector<uint8_t>* out, std::string* error) const;

    std::vector<GPackImage> m_images;
    size_t m_dataFileLimit;
};
