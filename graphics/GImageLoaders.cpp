#include "graphics/GImageLoaders.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "core/GDataFileCache.h"
#include "core/GBytes.h"
#include "core/GFiles.h"
#include "core/GImage.h"
#include "core/GScrambler.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GJpegDecoder.h"
#include "graphics/GMemoryStream.h"
#include "graphics/GPackStream.h"

namespace {


constexpr uint8_t kTgaHeaderTrueColor[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr uint8_t kTgaHeaderGrey[12] = {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// A data file mapped privately (or, where it cannot be, read whole),
// released when it goes.
class DataFile {
public:
    DataFile(int number, const char* folder)
        : m_mapped(MapFilePrivately(GDataFileCache::FileName(number, folder).c_str(), GImage::kSpareReach)),
          m_number(number),
          m_folder(folder) {
        m_data = m_mapped.bytes;
        m_size = m_mapped.size;
        if (m_data) return;
        m_cache.reset(GDataFileCache::Create(1));
        AssertAllocated(m_cache.get());
        if (m_cache) m_data = m_cache->Load(number, &m_size, folder);
    }
    ~DataFile() {
        if (m_data && m_cache) m_cache->Release(m_number, m_folder);
    }
    const uint8_t* Data() const { return m_data; }
    size_t Size() const { return m_data ? m_size : 0; }

    // A plane of size bytes over the file's own bytes from at, kept alive by
    // the mapping; none when the file was read rather than mapped or the
    // plane would reach past the zero bytes after it.
    GImagePlane* Borrow(const uint8_t* at, size_t size) const {
        if (!m_mapped.bytes || at < m_mapped.bytes || size_t(at - m_mapped.bytes) > m_mapped.size ||
            size > m_mapped.size - size_t(at - m_mapped.bytes) + GImage::kSpareReach)
            return nullptr;
        GImagePlane* plane = GImagePlane::Create(size, m_mapped.bytes + (at - m_mapped.bytes), m_mapped.keeper);
        AssertAllocated(plane);
        return plane;
    }

private:
    GMappedFile m_mapped;
    std::unique_ptr<GDataFileCache> m_cache;
    int m_number;
    const char* m_folder;
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
};

// Makes the image in the caller's slot with the new planes given (the rest
// allocated as the format asks); the image, or none with *slot = -1. Planes
// given that no image holds then are deleted.
GImage* NewImage(GBitmapStore* store, int* slot, int width, int height, uint8_t format,
                 GImagePlane* pixels = nullptr, GImagePlane* alpha = nullptr) {
    for (GImagePlane* plane : {pixels, alpha})
        if (plane) plane->AddRef();  // ours for the call
    GBitmapSlotTable* table = store ? store->GetSlotTable() : nullptr;
    *slot = table ? table->CreateImage(width, height, 0, format, pixels, alpha, *slot) : -1;
    for (GImagePlane* plane : {pixels, alpha})
        if (plane && plane->Release()) delete plane;
    return *slot >= 0 ? table->GetImage(*slot) : nullptr;
}

// Decodes the stream into a new format-0 image of the decoder's size, with
// one decoder kept per thread for every load.
int LoadJpegStream(GInputStream* stream, int* slot, GBitmapStore* store) {
    thread_local GJpegDecoder decoder;
    if (decoder.Begin(stream) != 0) return 0;
    // The image takes colour pixels: greyscale is refused.
    if (decoder.Components() != 3) return decoder.End(), 0;
    GImage* image = NewImage(store, slot, decoder.Width(), decoder.Height(), 0);
    if (!image) return decoder.End(), 0;
    const size_t rowBytes = size_t(decoder.Width()) * 3;
    const int rows = decoder.RowsToBgr(image->Pixels(), rowBytes);
    decoder.End();
    // Rows that a damaged stream does not deliver are black.
    std::memset(image->Pixels() + size_t(rows) * rowBytes, 0, size_t(decoder.Height() - rows) * rowBytes);
    return 1;
}

}  // namespace

bool ParseTga(const uint8_t* data, size_t size, GTgaInfo* info) {
    if (!data || size < size_t(kTgaHeaderSize)) return false;
    const bool trueColor = std::memcmp(data, kTgaHeaderTrueColor, 12) == 0;
    const bool grey = std::memcmp(data, kTgaHeaderGrey, 12) == 0;
    const int bits = data[16];
    if (!((trueColor && (bits == 24 || bits == 32)) || (grey && bits == 8))) return false;
    const int width = ReadU16Le(data + 12), height = ReadU16Le(data + 14);
    if (width > BitmapPack::kMaxDimension || height > BitmapPack::kMaxDimension) return false;
    if (size - size_t(kTgaHeaderSize) < size_t(width) * size_t(height) * size_t(bits / 8)) return false;
    info->width = width;
    info->height = height;
    info->bitsPerPixel = bits;
    info->pixels = data + kTgaHeaderSize;
    return true;
}

bool ParseJpm(const uint8_t* data, size_t size, GJpmInfo* info) {
    if (!data || size < size_t(kJpmHeaderSize) || std::memcmp(data, "JPM", 3) != 0) return false;
    const uint32_t width = ReadU32Le(data + 4), height = ReadU32Le(data + 8);
    const uint32_t jpegOffset = ReadU32Le(data + 12), maskOffset = ReadU32Le(data + 16);
    if (width > uint32_t(BitmapPack::kMaxDimension) || height > uint32_t(BitmapPack::kMaxDimension)) return false;
    if (jpegOffset < uint32_t(kJpmHeaderSize) || jpegOffset > maskOffset || maskOffset > size) return false;
    if (size - maskOffset < size_t(width) * size_t(height)) return false;
    info->width = int(width);
    info->height = int(height);
    info->jpeg = data + jpegOffset;
    info->jpegSize = maskOffset - jpegOffset;
    info->mask = data + maskOffset;
    return true;
}

int LoadTgaImage(int fileNumber, int* slot, GBitmapStore* store, const char* folder) {
    DataFile file(fileNumber, folder);
    GTgaInfo tga;
    if (!ParseTga(file.Data(), file.Size(), &tga)) return 0;
    const uint8_t format = tga.bitsPerPixel == 32 ? 2 : tga.bitsPerPixel == 24 ? 0 : 14;
    // A 24-bit or grey picture is its plane as the file holds it.
    if (format != 2) {
        const size_t planeSize = format == 0 ? GImage::PixelPlaneSize24(tga.width, tga.height)
                                             : GImage::AlphaPlaneSize(tga.width, tga.height);
        if (GImagePlane* plane = file.Borrow(tga.pixels, planeSize))
            return NewImage(store, slot, tga.width, tga.height, format, format == 0 ? plane : nullptr,
                            format == 14 ? plane : nullptr) != nullptr;
    }
    GImage* image = NewImage(store, slot, tga.width, tga.height, format);
    if (!image) return 0;
    const size_t w = size_t(tga.width), h = size_t(tga.height);
    const uint8_t* in = tga.pixels;
    if (format == 0) {
        std::memcpy(image->Pixels(), in, w * h * 3);
    } else if (format == 14) {
        std::memcpy(image->Alpha(), in, w * h);
    } else {
        // Stored bottom row first; TGA alpha 255 (opaque) is transparency 0.
        for (size_t y = 0; y < h; ++y) {
            uint8_t* pixels = image->Pixels() + (h - 1 - y) * w * 3;
            uint8_t* alpha = image->Alpha() + (h - 1 - y) * w;
            for (size_t x = 0; x < w; ++x, in += 4) {
                pixels[3 * x] = in[0];
                pixels[3 * x + 1] = in[1];
                pixels[3 * x + 2] = in[2];
                alpha[x] = uint8_t(255 - in[3]);
            }
        }
    }
    return 1;
}

int LoadJpmImage(int fileNumber, int* slot, GBitmapStore* store, const char* folder, uint8_t key) {
    DataFile file(fileNumber, folder);
    GJpmInfo jpm;
    if (!ParseJpm(file.Data(), file.Size(), &jpm)) return 0;
    std::unique_ptr<uint8_t[]> jpeg(new (std::nothrow) uint8_t[jpm.jpegSize + 1]);
    const size_t planeSize = size_t(jpm.width) * size_t(jpm.height) * 3;
    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[planeSize + 1]);
    std::unique_ptr<GJpegReader> reader(GJpegReader::Create());
    if (!jpeg || !pixels || !reader) return 0;
    DescrambleData(jpm.jpeg, jpeg.get(), uint32_t(jpm.jpegSize), key);
    GMemoryStream stream(uint32_t(jpm.jpegSize), jpeg.get());
    // A JPEG part that is not a colour picture of the header's size is refused.
    if (!DecodeJpegToBgr(reader->Decoder(), &stream, jpm.width, jpm.height, pixels.get(), size_t(jpm.width) * 3))
        return 0;
    GImage* image = NewImage(store, slot, jpm.width, jpm.height, 2);
    if (!image) return 0;
    std::memcpy(image->Pixels(), pixels.get(), planeSize);
    std::memcpy(image->Alpha(), jpm.mask, size_t(jpm.width) * size_t(jpm.height));
    return 1;
}

int LoadJpegImage(int fileNumber, int* slot, GBitmapStore* store, const char* folder) {
    std::unique_ptr<GPackStream> stream(GPackStream::Create(1));
    AssertAllocated(stream.get());
    if (!stream || !stream->Open(fileNumber, folder)) return 0;
    const int result = LoadJpegStream(stream.get(), slot, store);
    stream->Close();
    return result;
}

int LoadJpegFromMemory(const uint8_t* data, uint32_t size, int* slot, GBitmapStore* store) {
    GMemoryStream stream(size, data);
    return LoadJpegStream(&stream, slot, store);
}

// ---------------------------------------------------------------------------
// Writing the data files.

void BuildTgaFile(const uint8_t* pixels, const uint8_t* mask, int width, int height, int bitsPerPixel,
                  std::vector<uint8_t>* out) {
    out->assign(kTgaHeaderSize, 0);
    std::memcpy(out->data(), bitsPerPixel == 8 ? kTgaHeaderGrey : kTgaHeaderTrueColor, 12);
    (*out)[12] = uint8_t(width);
    (*out)[13] = uint8_t(width >> 8);
    (*out)[14] = uint8_t(height);
    (*out)[15] = uint8_t(height >> 8);
    (*out)[16] = uint8_t(bitsPerPixel);
    const size_t w = size_t(width), h = size_t(height);
    if (bitsPerPixel == 8) {
        out->insert(out->end(), mask, mask + w * h);
    } else if (bitsPerPixel == 24) {
        out->insert(out->end(), pixels, pixels + w * h * 3);
    } else {
        // Bottom row first, TGA alpha = 255 - transparency.
        for (size_t y = h; y-- > 0;)
            for (size_t x = 0; x < w; ++x) {
                const uint8_t* p = pixels + (y * w + x) * 3;
                out->insert(out->end(), p, p + 3);
                out->push_back(uint8_t(255 - mask[y * w + x]));
            }
    }
}
