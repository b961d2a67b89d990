#include "core/GImage.h"

#include <sys/mman.h>

#include <cstring>
#include <new>
#include <utility>

#include "core/GAddressSanitizer.h"
#include "core/GFiles.h"

namespace {

constexpr std::align_val_t kOwnedBlockAlignment{64};

// A block this large (a picture of about 200 x 200 and up) is mapped on its
// own and unmapped when freed, so that its pages go back to the system at
// once. From the heap, a freed block of a full-screen picture would stay in
// the process: the allocator raises its own mapping threshold past the size
// of a mapped block freed, serves later pictures from the heap, and keeps
// what they leave between its live blocks. Under AddressSanitizer every
// block comes from the heap, whose allocator checks each access to it.
#if ORBANTA_ADDRESS_SANITIZER
constexpr size_t kMappedBlockSize = SIZE_MAX;
#else
constexpr size_t kMappedBlockSize = 128 * 1024;
#endif

// A mapped block starts on a page, and so on a cache line.
uint8_t* AllocateBlock(size_t size) {
    if (size < kMappedBlockSize) return new (kOwnedBlockAlignment, std::nothrow) uint8_t[size ? size : 1];
    void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : static_cast<uint8_t*>(block);
}

void FreeBlock(uint8_t* block, size_t size) {
    if (size < kMappedBlockSize)
        ::operator delete[](block, kOwnedBlockAlignment);
    else
        munmap(block, size);
}

}  // namespace

GImagePlane* GImagePlane::Create(size_t size, uint8_t* block, std::shared_ptr<const void> keeper) {
    GImagePlane* plane = new (std::nothrow) GImagePlane();
    if (!plane) return nullptr;
    AssertAllocated(plane);
    if (!plane->Init(size, block, std::move(keeper))) {
        delete plane;
        return nullptr;
    }
    return plane;
}

bool GImagePlane::Init(size_t size, uint8_t* block, std::shared_ptr<const void> keeper) {
    Free();
    m_refCount = 0;
    m_size = size;
    if (block) {
        m_data = block;
        m_owns = false;
        m_keeper = std::move(keeper);
        return true;
    }
    m_data = AllocateBlock(size);
    m_owns = m_data != nullptr;
    return m_data != nullptr;
}

void GImagePlane::Free() {
    if (m_owns) FreeBlock(m_data, m_size);
    m_data = nullptr;
    m_owns = false;
    m_keeper.reset();
}

GImage::GImage(int width, int height, uint32_t colorKey, uint8_t format)
    : m_width(static_cast<int16_t>(width)),
      m_height(static_cast<int16_t>(height)),
      m_colorKey(colorKey),
      m_format(format) {}

GImage::~GImage() {
    if (m_pixelPlane && m_pixelPlane->Release()) delete m_pixelPlane;
    if (m_alphaPlane && m_alphaPlane->Release()) delete m_alphaPlane;
}

GImage* GImage::Create(int width, int height, uint32_t colorKey, uint8_t format, GImagePlane* pixels,
                       GImagePlane* alpha) {
    GImage* image = new (std::nothrow) GImage(width, height, colorKey, format);
    if (!image) return nullptr;
    AssertAllocated(image);
    if (!image->AttachPlanes(pixels, alpha)) {
        delete image;
        return nullptr;
    }
    return image;
}

bool GImage::FormatHasAlpha(uint8_t format) {
    switch (format) {
        case 2: case 3: case 4: case 5: case 14: case 20: case 21: return true;
        default: return false;
    }
}

bool GImage::AttachPlanes(GImagePlane* pixels, GImagePlane* alpha) {
    const int w = m_width < 0 ? 0 : m_width;
    const int h = m_height < 0 ? 0 : m_height;
    bool ok = true;
    if (pixels) {
        m_pixelPlane = pixels;
    } else if (m_format == 14) {
        m_pixelPlane = nullptr;
    } else if (m_format < 16) {
        m_pixelPlane = GImagePlane::Create(PixelPlaneSize24(w, h));
        ok = m_pixelPlane != nullptr;
    } else {
        m_pixelPlane = GImagePlane::Create(IndexedPlaneSize(w, h));
        ok = m_pixelPlane != nullptr;
        if (m_pixelPlane) {
            m_pixelPlane->Data()[0] = kIndexedDataOffset & 0xFF;
            m_pixelPlane->Data()[1] = kIndexedDataOffset >> 8;
        }
    }
    if (m_pixelPlane) m_pixelPlane->AddRef();

    if (alpha) {
        m_alphaPlane = alpha;
    } else if (FormatHasAlpha(m_format)) {
        m_alphaPlane = GImagePlane::Create(AlphaPlaneSize(w, h));
        ok = ok && m_alphaPlane != nullptr;
    } else {
        m_alphaPlane = nullptr;
    }
    if (m_alphaPlane) m_alphaPlane->AddRef();
    return ok;
}

uint8_t* GImage::Pixels() const { return m_pixelPlane ? m_pixelPlane->Data() : nullptr; }

uint8_t* GImage::Alpha() const { return m_alphaPlane ? m_alphaPlane->Data() : nullptr; }

// Indexed formats (16 and up) hold one byte per pixel; every other format
// holds three.
int GImage::Stride() const { return m_width * BytesPerPixel(); }

int GImage::BytesPerPixel() const { return m_format >= 16 ? 1 : 3; }

void GImage::SetName(const char* name) {
    if (!name) {
        m_name[0] = 0;
        return;
    }
    size_t n = std::strlen(name);
    if (n > kNameSize - 1) n = kNameSize - 1;
    std::memcpy(m_name, name, n);
    m_name[n] = 0;
}
