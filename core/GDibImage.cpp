/*
 * Builds the back buffer's pixel memory and saves it as a BMP file. Create checks the size,
 * allocates the object and lets CreateSection work out the stride and allocate one zeroed block
 * that has a spare row. SaveBmp locks the buffer while it copies the image rows behind a 54-byte
 * header, then writes the file whole.
 */
#include "core/GDibImage.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "core/GFiles.h"

GDibImage::~GDibImage() {
    delete[] m_bits;
    m_bits = nullptr;
    m_current = nullptr;
}

GDibImage* GDibImage::Create(int width, int height, int bitsPerPixel) {
    // The width may be at most INT16_MAX and the height must stay below it, so both fit the 16-bit
    // fields they are stored in.
    if (width < 0 || height < 0 || width > INT16_MAX || height >= INT16_MAX) return nullptr;
    GDibImage* image = new (std::nothrow) GDibImage();
    if (!image) return nullptr;
    AssertAllocated(image);
    image->m_width = static_cast<int16_t>(width);
    image->m_height = static_cast<int16_t>(height);
    if (!image->CreateSection(bitsPerPixel)) {
        delete image;
        return nullptr;
    }
    return image;
}

bool GDibImage::CreateSection(int bitsPerPixel) {
    if (bitsPerPixel <= 0 || bitsPerPixel > 32) return false;
    m_bitsPerPixel = bitsPerPixel;
    // Each row is rounded up to whole 32-bit words; for example, width 10 at 24 bits gives (240 +
    // 31) / 32 = 8 words, so the stride is 32 bytes.
    m_stride = ((m_width * bitsPerPixel + 31) / 32) * 4;
    // Holds m_height + 1 rows, the last one being the spare row; the trailing () zero-fills the
    // block, so a new buffer starts cleared.
    m_bits = new (std::nothrow) uint8_t[size_t(m_stride) * size_t(m_height + 1)]();
    return m_bits != nullptr;
}

namespace {
void Put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    Put16(p, v);
    Put16(p + 2, v >> 16);
}
}  // namespace

int GDibImage::SaveBmp(const char* name) {
    // Counts only m_height rows, so the spare row is never copied into the file.
    const uint32_t imageSize = uint32_t(m_height) * uint32_t(m_stride);
    std::vector<uint8_t> file(kBmpHeaderSize + size_t(imageSize));
    uint8_t* h = file.data();
    h[0] = 'B';
    h[1] = 'M';
    Put32(h + 2, kBmpHeaderSize + imageSize);
    Put32(h + 10, kBmpHeaderSize);
    Put32(h + 14, 40);
    Put32(h + 18, uint32_t(m_width));
    Put32(h + 22, uint32_t(-int32_t(m_height)));  // negative: rows top-down
    Put16(h + 26, 1);
    Put16(h + 28, 24);
    Put32(h + 34, imageSize);
    Put32(h + 38, 2816);  // 72 dots per inch
    Put32(h + 42, 2816);
    // Lock makes m_current the pixel memory; under a lock that is already held it adds one level
    // of nesting, and Unlock takes that level away again.
    Lock();
    if (m_current && imageSize) std::copy(m_current, m_current + imageSize, h + kBmpHeaderSize);
    Unlock();
    return WriteWholeFile(name, file.data(), file.size());
}
