#pragma once
// Images and their reference-counted pixel and alpha planes.
//
// Plane layouts (w = width, h = height); every plane an image allocates for
// itself has one spare row and a spare pixel:
//   24-bit:  rows of w * 3 bytes, B,G,R;            w * (h + 1) * 3 + 3 bytes
//   indexed: u16 data offset D, D - 2 palette bytes (B,G,R triples), then one
//            index per pixel from byte D;            w * (h + 1) + 771 bytes
//   alpha:   one byte per pixel, 0 opaque .. 255 skipped; w * (h + 1) + 1 bytes
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/GRect.h"

class GImagePlane {
public:
    GImagePlane() = default;
    ~GImagePlane() { Free(); }
    GImagePlane(const GImagePlane&) = delete;
    GImagePlane& operator=(const GImagePlane&) = delete;

    // With a block given the plane borrows it, and keeper (when given) keeps
    // the block's owner, a mapped file say, alive as long as the plane is;
    // otherwise it allocates an owned block of size bytes (not cleared) that
    // starts on a cache line, so that a copy between two whole planes finds
    // source and destination at the same place in their lines, as block
    // copies run fastest. The count starts at 0. Returns null when the block
    // cannot be allocated.
    static GImagePlane* Create(size_t size, uint8_t* block = nullptr, std::shared_ptr<const void> keeper = nullptr);
    bool Init(size_t size, uint8_t* block = nullptr, std::shared_ptr<const void> keeper = nullptr);

    void AddRef() { ++m_refCount; }
    // Count - 1; true when no holder remains. Never deletes the plane.
    bool Release() { return --m_refCount <= 0; }
    int RefCount() const { return m_refCount; }
    uint8_t* Data() const { return m_data; }
    size_t Size() const { return m_size; }
    bool OwnsData() const { return m_owns; }
    void Free();

private:
    uint8_t* m_data = nullptr;
    std::shared_ptr<const void> m_keeper;  // of a borrowed block
    size_t m_size = 0;
    int16_t m_refCount = 0;
    bool m_owns = false;
};

class GImage {
public:
    static constexpr int kNameSize = 20;
    static constexpr int kIndexedDataOffset = 770;
    // The most a plane reaches past its picture's bytes: the spare row and
    // pixel of a 24-bit plane 32767 pixels wide.
    static constexpr size_t kSpareReach = 3 * size_t(32767) + 3;

    GImage() = default;
    GImage(int width, int height, uint32_t colorKey, uint8_t format);
    virtual ~GImage();
    GImage(const GImage&) = delete;
    GImage& operator=(const GImage&) = delete;

    // A new image with these values and an empty name; planes not handed in
    // are allocated as the format asks. Null when an allocation fails.
    static GImage* Create(int width, int height, uint32_t colorKey, uint8_t format,
                          GImagePlane* pixels = nullptr, GImagePlane* alpha = nullptr);

    // Uses the planes handed in, allocates the ones the format needs, and
    // takes a reference on each plane it ends up with. False when an
    // allocation fails (the image then has the planes it got so far).
    bool AttachPlanes(GImagePlane* pixels, GImagePlane* alpha);

    virtual uint8_t* Pixels() const;
    virtual uint8_t* Alpha() const;
    virtual int Stride() const;
    virtual int BytesPerPixel() const;

    GImagePlane* GetPixelPlane() const { return m_pixelPlane; }
    GImagePlane* GetAlphaPlane() const { return m_alphaPlane; }

    // Copies the name; 20 characters or more are cut to the first 19.
    void SetName(const char* name);
    const char* Name() const { return m_name; }

    // (0, 0, width - 1, height - 1); returns out.
    GRect& GetRect(GRect& out) const {
        out.Set(0, 0, m_width - 1, m_height - 1);
        return out;
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    uint32_t ColorKey() const { return m_colorKey; }
    uint8_t Format() const { return m_format; }
    void SetColorKey(uint32_t key) { m_colorKey = key; }

    // Sizes of the planes an image of this size allocates for itself.
    static size_t PixelPlaneSize24(int w, int h) { return size_t(w) * size_t(h + 1) * 3 + 3; }
    static size_t IndexedPlaneSize(int w, int h) { return size_t(w) * size_t(h + 1) + 771; }
    static size_t AlphaPlaneSize(int w, int h) { return size_t(w) * size_t(h + 1) + 1; }
    static bool FormatHasAlpha(uint8_t format);
    static bool FormatIsIndexed(uint8_t format) { return format >= 16; }

protected:
    int16_t m_width = 0;
    int16_t m_height = 0;
    uint32_t m_colorKey = 0;
    uint8_t m_format = 0;
    char m_name[kNameSize] = {};
    GImagePlane* m_pixelPlane = nullptr;
    GImagePlane* m_alphaPlane = nullptr;
};
