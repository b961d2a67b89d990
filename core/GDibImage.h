#pragma once
// The back buffer: an image whose pixels the shell presents to the window.
// Rows top-down, B,G,R, stride ((width * bits + 31) / 32) * 4, and one spare
// row below the image. Pixel access is bracketed by Lock and Unlock:
// Pixels() is null outside them. Locks nest: the pixels stay reachable until
// the Unlock that matches the first Lock.
#include "core/GImage.h"

class GDibImage : public GImage {
public:
    GDibImage() = default;
    ~GDibImage() override;

    // A cleared back buffer; null when its memory cannot be had.
    static GDibImage* Create(int width, int height, int bitsPerPixel);

    void Lock() {
        if (m_lockDepth++ == 0) m_current = m_bits;
    }
    // An Unlock without a Lock does nothing.
    void Unlock() {
        if (m_lockDepth > 0 && --m_lockDepth == 0) m_current = nullptr;
    }
    int LockDepth() const { return m_lockDepth; }

    uint8_t* Pixels() const override { return m_current; }
    uint8_t* Alpha() const override { return nullptr; }
    int Stride() const override { return m_stride; }
    int BytesPerPixel() const override { return (m_bitsPerPixel + 7) / 8; }
    int BitsPerPixel() const { return m_bitsPerPixel; }

    // The pixel memory whether locked or not, for presentation.
    const uint8_t* Bits() const { return m_bits; }

    // Writes the image as a top-down 24-bit BMP file (the spare row left
    // out), whole and atomic; 1 on success.
    int SaveBmp(const char* name);

    static constexpr int kBmpHeaderSize = 54;

private:
    bool CreateSection(int bitsPerPixel);

    uint8_t* m_bits = nullptr;
    uint8_t* m_current = nullptr;
    int m_lockDepth = 0;
    int m_stride = 0;
    int m_bitsPerPixel = 0;
};
