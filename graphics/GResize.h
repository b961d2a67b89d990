#pragma once
// Resizing images: area averaging for shrinking, bilinear scaling, and a
// fixed 3 x 3 sharpening filter. Images follow their own row layout: 24-bit
// rows by GImage::Stride, alpha and index rows by the width.
#include <cstdint>
#include <vector>

#include "core/GImage.h"
#include "core/GRect.h"

// How one source pixel of a row (or column) spreads over the destination,
// in 1/4096: weight to destination pixel 'index', and 'next' to index + 1;
// next is -1 when the pixel ends exactly on a destination boundary (the
// destination pixel is then complete).
struct GAreaWeight {
    int index;
    int weight;
    int next;
};
std::vector<GAreaWeight> BuildAreaWeights(int sourceSize, int destinationSize);
// Shrinks a 24-bit source (and its alpha plane when both have one) to the
// destination's size by area averaging; nothing when the destination is
// larger in either direction or either is empty.
void ResizeAreaAverage(GImage& destination, const GImage& source);

// Destination pixel i blends source pixels 'first' and 'second'.
struct GBilinearWeight {
    int first;
    float firstWeight;
    int second;
    float secondWeight;
};
std::vector<GBilinearWeight> BuildBilinearWeights(int sourceSize, int destinationSize);
// Scales the source to (rect.right - rect.left - 1) x (rect.bottom -
// rect.top - 1) pixels written from the destination's top-left corner (and
// no further than the destination reaches); colour and, when both have one,
// alpha.
void ResizeBilinear(GImage& destination, const GImage& source, const GRect& rect);
// The same for an 8-bit indexed source read through a palette of 256 entries
// 0x00RRGGBB.
void ResizeIndexedBilinear(GImage& destination, const GImage& source, const uint32_t* palette, const GRect& rect);

// Sharpens a 24-bit image in place with the kernel centre 2048, edges -246,
// corners -9 (sum >> 10, limited to 0..255). The first two rows and columns
// and the last row and column stay as they were.
void SharpenImage(GImage& image);
