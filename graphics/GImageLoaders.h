#pragma once
// Single pictures in numbered data files "Data%d.dat", each loaded into a new
// image in a dynamic slot of the bitmap store: TGA (LoadTgaImage), JPEG with
// an 8-bit mask (LoadJpmImage) and scrambled JPEG (LoadJpegImage); and the
// JPEG writer.
//
// The loaders take the caller's slot variable: -1 for a new slot, or the slot
// of the caller's previous image, which the new image replaces. On return it
// holds the new image's slot, or -1 when no slot could be had. They return 1
// on success and 0 when the file is missing, too short, of another kind or
// does not hold what its header promises; the caller then tries the next.
//
// TGA, as read (little-endian): 12 bytes 00 00 02|03 00 00 00 00 00 00 00 00
// 00, u16 width, u16 height, bits per pixel (24 or 32 with type 2, 8 with
// type 3), descriptor (not read), then the pixels.
// JPM: "JPM", a byte, u32 width, u32 height, u32 offset of the JPEG data, u32
// offset of the mask; the JPEG (scrambled with the byte scrambler under the
// caller's key) runs up to the mask; the mask holds w x h transparency bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

class GBitmapStore;
class GImage;

// A TGA file as the loader accepts it.
struct GTgaInfo {
    int width = 0, height = 0;
    int bitsPerPixel = 0;       // 8, 24 or 32
    const uint8_t* pixels = nullptr;  // width x height pixels, rows as stored
};
// True when the bytes are a TGA the loader accepts, with all its pixels.
bool ParseTga(const uint8_t* data, size_t size, GTgaInfo* info);
constexpr int kTgaHeaderSize = 18;

struct GJpmInfo {
    int width = 0, height = 0;
    const uint8_t* jpeg = nullptr;  // still scrambled
    size_t jpegSize = 0;
    const uint8_t* mask = nullptr;  // width x height bytes
};
// True when the bytes start with "JPM" and header, JPEG part and mask fit
// the file.
bool ParseJpm(const uint8_t* data, size_t size, GJpmInfo* info);
constexpr int kJpmHeaderSize = 20;

int LoadTgaImage(int fileNumber, int* slot, GBitmapStore* store, const char* folder);
int LoadJpmImage(int fileNumber, int* slot, GBitmapStore* store, const char* folder, uint8_t key);
int LoadJpegImage(int fileNumber, int* slot, GBitmapStore* store, const char* folder);
// As LoadJpegImage for a plain JPEG stream in memory.
int LoadJpegFromMemory(const uint8_t* data, uint32_t size, int* slot, GBitmapStore* store);

// Encodes size bytes of B,G,R rows (stride apart) as a baseline JPEG in
// memory with libjpeg: 3 components, 4:2:0, the given quality. False when
// libjpeg reports an error.
bool EncodeJpeg(const uint8_t* bgr, int width, int height, size_t stride, int quality, bool writeAllTables,
                std::vector<uint8_t>* out);
// The data files the loaders read, as the content tool writes them. pixels
// are B, G, R rows, packed; mask holds w x h transparency bytes.
void BuildTgaFile(const uint8_t* pixels, const uint8_t* mask, int width, int height, int bitsPerPixel,
                  std::vector<uint8_t>* out);
bool BuildJpmFile(const uint8_t* pixels, const uint8_t* mask, int width, int height, uint8_t key, int quality,
                  std::vector<uint8_t>* out);
bool BuildJpegDataFile(const uint8_t* pixels, int width, int height, int quality, std::vector<uint8_t>* out);

// Writes a 24-bit image as a JPEG file (whole, replacing the old one). A
// quality below 10 or above 100 becomes 100. 1 on success, 0 when the image
// has no 24-bit pixels or the file cannot be written.
int SaveJpeg(const char* fileName, const GImage* image, int quality, bool writeAllTables);
