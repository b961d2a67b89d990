/*
 * Implements the resizers declared alongside. Area averaging walks the source once in row order,
 * spreading each pixel over at most two destination columns and rows with precomputed 1/4096
 * weights, and writes a destination row as soon as it is complete. Bilinear scaling goes through
 * one template that samples source pixels through a lambda, so 24-bit and paletted sources share
 * the weight tables and the two-row cache. Sharpening reads from a copy, so every output pixel
 * sees unsharpened neighbours.
 */
#include "graphics/GResize.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "graphics/GTransformSpriteKernels.h"

// acc is the running share of the current destination pixel, in units of 1/sourceSize. Example, 3
// source to 2 destination: whole = 2730. Pixel 0 gives 2730 to index 0 with next 0. Pixel 1
// crosses (acc 4 > 3), giving 1365 to index 0 and next 1365 to index 1. Pixel 2 ends on the
// boundary, giving 2730 to index 1 with next -1.
std::vector<GAreaWeight> BuildAreaWeights(int sourceSize, int destinationSize) {
    std::vector<GAreaWeight> weights(sourceSize > 0 ? size_t(sourceSize) : 0);
    // sourceSize must be positive, since it divides here and below.
    const int whole = destinationSize * 4096 / sourceSize;
    int index = 0, acc = 0;
    for (GAreaWeight& w : weights) {
        const int before = acc;
        acc += destinationSize;
        w.index = index;
        if (acc > sourceSize) {  // crosses into the next destination pixel
            w.weight = (sourceSize - before) * 4096 / sourceSize;
            acc -= sourceSize;
            w.next = acc * 4096 / sourceSize;
            ++index;
        } else if (acc == sourceSize) {
            w.weight = whole;
            w.next = -1;
            acc = 0;
            ++index;
        } else {
            w.weight = whole;
            w.next = 0;
        }
    }
    return weights;
}

void ResizeAreaAverage(GImage& destination, const GImage& source) {
    const int sw = source.Width(), sh = source.Height(), dw = destination.Width(), dh = destination.Height();
    // With the destination no larger, one source pixel spans at most one destination pixel's
    // width, so it never reaches past index + 1.
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || dw > sw || dh > sh) return;
    if (!source.Pixels() || !destination.Pixels()) return;
    const bool alpha = source.Alpha() && destination.Alpha();
    const std::vector<GAreaWeight> cols = BuildAreaWeights(sw, dw), rows = BuildAreaWeights(sh, dh);
    // Sums of B, G, R and alpha for the current destination row and the
    // next; one spare column takes the last pixel's empty spill.
    std::vector<uint32_t> sums[2] = {std::vector<uint32_t>(size_t(dw + 1) * 4), std::vector<uint32_t>(size_t(dw + 1) * 4)};
    // sums[cur] holds the destination row in progress; sums[cur ^ 1] holds the row that spilling
    // pixels start.
    int cur = 0;
    for (int y = 0; y < sh; ++y) {
        const GAreaWeight& r = rows[y];
        const uint8_t* colour = source.Pixels() + y * source.Stride();
        const uint8_t* a = alpha ? source.Alpha() + y * sw : nullptr;
        for (int x = 0; x < sw; ++x) {
            const GAreaWeight& c = cols[x];
            const uint32_t v[4] = {colour[3 * x], colour[3 * x + 1], colour[3 * x + 2], a ? a[x] : 0u};
            const auto add = [&](std::vector<uint32_t>& row, uint32_t rowWeight) {
                uint32_t* s = &row[size_t(c.index) * 4];
                // Each term is at most 4096 * 4096 * 255, and a destination pixel's weights add up
                // to no more than 4096 * 4096, so the sums fit in 32 bits.
                for (int k = 0; k < 4; ++k) s[k] += uint32_t(c.weight) * rowWeight * v[k];
                if (c.next > 0) {
                    for (int k = 0; k < 4; ++k) s[4 + k] += uint32_t(c.next) * rowWeight * v[k];
                }
            };
            add(sums[cur], uint32_t(r.weight));
            if (r.next > 0) add(sums[cur ^ 1], uint32_t(r.next));
        }
        // next -1 (the row ends on a boundary) and next above 0 (it spills on) both close the row;
        // any spill already sits in the other buffer.
        if (r.next != 0) {  // the destination row is complete
            uint8_t* out = destination.Pixels() + r.index * destination.Stride();
            uint8_t* outAlpha = alpha ? destination.Alpha() + r.index * dw : nullptr;
            const uint32_t* s = sums[cur].data();
            for (int x = 0; x < dw; ++x, s += 4) {
                // Shifting by 24 removes the 4096 * 4096 scale of the two weights, leaving the
                // weighted average.
                for (int k = 0; k < 3; ++k) out[3 * x + k] = uint8_t(s[k] >> 24);
                if (outAlpha) outAlpha[x] = uint8_t(s[3] >> 24);
            }
            std::fill(sums[cur].begin(), sums[cur].end(), 0u);
            // The cleared buffer becomes the next row's spill buffer.
            cur ^= 1;
        }
    }
}

std::vector<GBilinearWeight> BuildBilinearWeights(int sourceSize, int destinationSize) {
    std::vector<GBilinearWeight> weights(destinationSize > 0 ? size_t(destinationSize) : 0);
    // destinationSize must be positive, since it divides; each entry maps destination i back to
    // source position i * step - 0.5.
    const float step = float(sourceSize) / float(destinationSize);
    for (int i = 0; i < destinationSize; ++i) {
        // Example, 4 source to 2 destination: step is 2. i = 0 gives p = -0.5 and base -1, so both
        // taps clamp to 0, each with weight 0.5. i = 1 gives p = 1.5, so the taps are 1 and 2 at
        // 0.5 each.
        const float p = float(i * double(step)) - 0.5f;
        const float base = std::floor(p);
        GBilinearWeight& w = weights[i];
        // Clamping keeps both taps inside 0 .. sourceSize - 1, while the weights still follow the
        // unclamped position.
        w.first = base < 0 ? 0 : int(base);
        w.second = int(base) + 1 > sourceSize - 1 ? sourceSize - 1 : int(base) + 1;
        w.firstWeight = 1.0f - (p - base);
        w.secondWeight = 1.0f - w.firstWeight;
    }
    return weights;
}

namespace {

// Bilinear scaling over a sampler that gives the four channels (B, G, R,
// alpha) of a source pixel.
template <class Taps>
void Scale(GImage& destination, int sw, int sh, bool alpha, const GRect& rect, Taps&& taps) {
    int w = rect.right - rect.left - 1, h = rect.bottom - rect.top - 1;
    // Limited to the destination, so every write stays inside it.
    if (w > destination.Width()) w = destination.Width();
    if (h > destination.Height()) h = destination.Height();
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
    const std::vector<GBilinearWeight> cols = BuildBilinearWeights(sw, w), rows = BuildBilinearWeights(sh, h);
    // The two source rows of the current destination row, sampled once and
    // kept while the next destination row needs them again.
    std::vector<float> upper(size_t(sw) * 4), lower(size_t(sw) * 4);
    int upperRow = -1, lowerRow = -1;
    const auto load = [&](std::vector<float>& buffer, int row) {
        for (int x = 0; x < sw; ++x) taps(x, row, &buffer[size_t(x) * 4]);
    };
    for (int y = 0; y < h; ++y) {
        const GBilinearWeight& r = rows[y];
        if (upperRow != r.first) {
            // When moving down a row, the old lower row becomes the upper one by a swap, so only
            // one row is sampled afresh.
            if (lowerRow == r.first) {
                upper.swap(lower);
                std::swap(upperRow, lowerRow);
            } else {
                load(upper, r.first);
                upperRow = r.first;
            }
        }
        if (lowerRow != r.second) {
            load(lower, r.second);
            lowerRow = r.second;
        }
        uint8_t* out = destination.Pixels() + y * destination.Stride();
        uint8_t* outAlpha = alpha ? destination.Alpha() + y * destination.Width() : nullptr;
        for (int x = 0; x < w; ++x) {
            const GBilinearWeight& c = cols[x];
            const float* a = &upper[size_t(c.first) * 4];
            const float* b = &upper[size_t(c.second) * 4];
            const float* d = &lower[size_t(c.first) * 4];
            const float* e = &lower[size_t(c.second) * 4];
            float v[4];
            for (int k = 0; k < 4; ++k) {
                const float top = a[k] * c.firstWeight + b[k] * c.secondWeight;
                const float bottom = d[k] * c.firstWeight + e[k] * c.secondWeight;
                v[k] = top * r.firstWeight + bottom * r.secondWeight;
            }
            // The weights sum to 1, so values stay in 0 .. 255; int truncates rather than rounds.
            for (int k = 0; k < 3; ++k) out[3 * x + k] = uint8_t(int(v[k]));
            if (outAlpha) outAlpha[x] = uint8_t(int(v[3]));
        }
    }
}

}  // namespace

void ResizeBilinear(GImage& destination, const GImage& source, const GRect& rect) {
    if (!source.Pixels() || !destination.Pixels() || !transformkernels::HoldsColour(source.Format())) return;
    const uint8_t* colour = source.Pixels();
    const uint8_t* alpha = source.Alpha();
    const int stride = source.Stride(), sw = source.Width();
    Scale(destination, sw, source.Height(), alpha && destination.Alpha(), rect, [=](int x, int y, float* out) {
        const uint8_t* p = colour + y * stride + 3 * x;
        out[0] = p[0], out[1] = p[1], out[2] = p[2];
        // Without a source alpha plane the channel reads 0; it is written only when both images
        // have alpha.
        out[3] = alpha ? alpha[y * sw + x] : 0.0f;
    });
}

void ResizeIndexedBilinear(GImage& destination, const GImage& source, const uint32_t* palette, const GRect& rect) {
    if (!palette || !source.Pixels() || !destination.Pixels()) return;
    const uint8_t* index = source.Pixels();
    const uint8_t* alpha = source.Alpha();
    const int sw = source.Width();
    Scale(destination, sw, source.Height(), alpha && destination.Alpha(), rect, [=](int x, int y, float* out) {
        // An index byte can reach any of 256 entries, so the palette needs all 256.
        const uint32_t e = palette[index[y * sw + x]];
        // Low byte first, so channel 0 is blue, matching the 24-bit order.
        out[0] = float(e & 255), out[1] = float((e >> 8) & 255), out[2] = float((e >> 16) & 255);
        out[3] = alpha ? alpha[y * sw + x] : 0.0f;
    });
}

void SharpenImage(GImage& image) {
    const int w = image.Width(), h = image.Height(), stride = image.Stride();
    if (!image.Pixels() || !transformkernels::HoldsColour(image.Format()) || w < 4 || h < 4) return;
    const int strength = 5;
    // With strength 5: k = 1024 / 26 = 39, edge = -(1048576 / 4252) = -246, and corner = -(246 *
    // 39 >> 10) = -9.
    const int k = 1024 / ((10 - strength) * 5 + 1);      // 39
    const int edge = -(1048576 / (4 * k + 4096));         // -246
    const int corner = -((-edge * k) >> 10);              // -9
    const int centre = 2048;
    // Reads come from this copy, so sharpened pixels never feed their neighbours.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size_t(stride) * h]);
    std::memcpy(copy.get(), image.Pixels(), size_t(stride) * h);
    for (int y = 2; y < h - 1; ++y) {
        const uint8_t* above = copy.get() + (y - 1) * stride;
        const uint8_t* row = above + stride;
        const uint8_t* below = row + stride;
        uint8_t* out = image.Pixels() + y * stride;
        for (int x = 2; x < w - 1; ++x) {
            for (int c = 3 * x; c < 3 * x + 3; ++c) {
                const int sum = centre * row[c] + edge * (above[c] + below[c] + row[c - 3] + row[c + 3]) +
                                corner * (above[c - 3] + above[c + 3] + below[c - 3] + below[c + 3]);
                // The kernel sums to 1028, a gain just above 1: a flat 100 gives 102800 >> 10 =
                // 100, and a flat 255 gives 256, which is clamped to 255.
                const int v = sum >> 10;
                out[c] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
            }
        }
    }
}
