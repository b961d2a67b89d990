/*
 * Scales a picture of B,G,R bytes into a window rectangle that keeps the picture's aspect ratio,
 * using bilinear filtering and producing opaque 32-bit pixels. GLetterbox fits that rectangle and
 * maps coordinates both ways. Setup turns a box into per-column and per-row tables of source index
 * and weight, and must run before Reach or DrawRow. DrawRow first blends two source rows into a
 * scratch row through BlendRows, then blends neighbouring columns of it. Both steps use SSE2
 * unless an environment variable selects the byte-at-a-time reference path, which computes the
 * same bytes.
 */
#include "platform/GPictureScaler.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Rounds toward negative infinity, unlike C++ division: FloorDiv(-1, 2) is -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Per destination index over `to` cells: the first source index over
// `from` cells and the weight of the next, in 256ths, with the cells'
// centres spread evenly; the last source cell takes no weight past it.
void SpreadCentres(int from, int to, std::vector<int>& first, std::vector<uint8_t>& weight) {
    first.resize(size_t(to));
    weight.resize(size_t(to));
    for (int i = 0; i < to; ++i) {
        // Destination cell i has its centre at (2i+1) * from * 256 / (2 * to) in 256ths of a
        // source cell, and subtracting 128 measures that from source centres. For from 4 and to 8,
        // i 1 gives 64 (index 0, weight 64), and i 7 gives 832 (index 3), which the clamp below
        // turns to weight 0.
        int64_t at = FloorDiv(int64_t(2 * i + 1) * from * 256, int64_t(2) * to) - 128;
        if (at < 0) at = 0;
        int index = int(at >> 8), w = int(at & 255);
        // The last source cell has no neighbour, so its weight is forced to 0 and nothing past it
        // is read.
        if (index >= from - 1) index = from - 1, w = 0;
        first[size_t(i)] = index;
        weight[size_t(i)] = uint8_t(w);
    }
}

// The destination range [begin, end) whose first source index lies in
// [low, high].
void RangeOver(const std::vector<int>& first, int low, int high, int& begin, int& end) {
    // Relies on first being non-decreasing, which SpreadCentres produces.
    begin = int(std::lower_bound(first.begin(), first.end(), low) - first.begin());
    end = int(std::upper_bound(first.begin(), first.end(), high) - first.begin());
}

}  // namespace

GLetterbox GLetterbox::Fit(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight) {
    GLetterbox box;
    box.pictureWidth = pictureWidth;
    box.pictureHeight = pictureHeight;
    if (pictureWidth <= 0 || pictureHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return box;
    // Cross-multiplying compares aspect ratios without division. A 640x480 picture in 1920x1080
    // fills the height: 1440x1080 at x 240, y 0.
    if (int64_t(windowWidth) * pictureHeight >= int64_t(windowHeight) * pictureWidth) {
        box.height = windowHeight;
        box.width = int(int64_t(pictureWidth) * windowHeight / pictureHeight);
    } else {
        box.width = windowWidth;
        box.height = int(int64_t(pictureHeight) * windowWidth / pictureWidth);
    }
    // Integer division can give 0 for an extreme ratio, so at least one pixel is kept.
    box.width = std::max(box.width, 1);
    box.height = std::max(box.height, 1);
    box.x = (windowWidth - box.width) / 2;
    box.y = (windowHeight - box.height) / 2;
    return box;
}

void GLetterbox::ToPicture(int windowX, int windowY, int& pictureX, int& pictureY) const {
    if (width <= 0 || height <= 0) {
        pictureX = windowX;
        pictureY = windowY;
        return;
    }
    // The window pixel's centre is scaled and floored, so points left of or above the box give
    // negative picture coordinates. With the box above, window x 240 maps to 0 and 239 to -1.
    pictureX = int(FloorDiv((int64_t(windowX - x) * 2 + 1) * pictureWidth, int64_t(2) * width));
    pictureY = int(FloorDiv((int64_t(windowY - y) * 2 + 1) * pictureHeight, int64_t(2) * height));
}

void GLetterbox::ToWindow(int pictureX, int pictureY, int& windowX, int& windowY) const {
    if (pictureWidth <= 0 || pictureHeight <= 0) {
        windowX = pictureX;
        windowY = pictureY;
        return;
    }
    // Maps a pixel centre the other way: picture x 0 goes to 240 + floor(1440 / 1280) = 241 in
    // that box.
    windowX = x + int(FloorDiv((int64_t(pictureX) * 2 + 1) * width, int64_t(2) * pictureWidth));
    windowY = y + int(FloorDiv((int64_t(pictureY) * 2 + 1) * height, int64_t(2) * pictureHeight));
}

GPictureScaler::GPictureScaler() {
    const char* forced = std::getenv("ORBANTA_BLIT");
    m_reference = forced && std::strcmp(forced, "reference") == 0;
}

void GPictureScaler::Setup(const GLetterbox& box) {
    m_box = box;
    SpreadCentres(box.pictureWidth, box.width, m_column, m_columnWeight);
    SpreadCentres(box.pictureHeight, box.height, m_row, m_rowWeight);
    m_weights.resize(m_columnWeight.size() * 4);
    // Each column weight is repeated for the four 16-bit lanes one pixel takes in DrawRow's SSE2
    // step.
    for (size_t i = 0; i < m_columnWeight.size(); ++i) std::fill_n(&m_weights[i * 4], 4, m_columnWeight[i]);
    // Holds one pixel past the last column, the copied edge pixel, plus the extra byte a 32-bit
    // load reads there.
    m_blend.assign(size_t(box.pictureWidth + 1) * 3 + 1, 0);
}

// Clips the changed picture rectangle, then returns the box-relative rectangle of destination
// pixels that read any of it. Returns false when nothing is reached.
bool GPictureScaler::Reach(const GPresentRect& changed, GPresentRect& reached) const {
    const int x0 = std::max(changed.x, 0), y0 = std::max(changed.y, 0);
    const int x1 = std::min(changed.x + changed.w, m_box.pictureWidth);
    const int y1 = std::min(changed.y + changed.h, m_box.pictureHeight);
    if (x1 <= x0 || y1 <= y0) return false;
    // A box pixel reads its first source pixel and the one after it.
    int left, right, top, bottom;
    // Destination i reads first[i] and first[i] + 1, so it is affected when first[i] lies in [x0 -
    // 1, x1 - 1].
    RangeOver(m_column, x0 - 1, x1 - 1, left, right);
    RangeOver(m_row, y0 - 1, y1 - 1, top, bottom);
    if (right <= left || bottom <= top) return false;
    reached = {left, top, right - left, bottom - top};
    return true;
}

void GPictureScaler::BlendRows(const uint8_t* pixels, int stride, int row, int from, int to) {
    const int lastColumn = m_box.pictureWidth - 1;
    const size_t bytes = size_t(std::min(to, lastColumn) - from + 1) * 3;
    const int source = m_row[size_t(row)];
    const unsigned fy = m_rowWeight[size_t(row)];
    const uint8_t* a = pixels + size_t(source) * stride + size_t(from) * 3;
    uint8_t* blend = m_blend.data();
    size_t k = 0;
    // With weight 0 the next row is never read. That matters for the last source row, whose weight
    // is always 0.
    if (fy == 0) {
        std::memcpy(blend, a, bytes);
        k = bytes;
    }
    const uint8_t* b = a + stride;
    if (!m_reference) {
        const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
        // Every byte gets the same pair of weights, so the byte's channel does not matter here.
        const __m128i wb = _mm_set1_epi16(short(fy)), wa = _mm_set1_epi16(short(256 - fy));
        for (; k + 16 <= bytes; k += 16) {
            const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k));
            const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k));
            // Each 16-bit sum stays below 65536: a * (256 - fy) + b * fy + 128 <= 255 * 256 + 128.
            const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(va, zero), wa),
                                                                            _mm_mullo_epi16(_mm_unpacklo_epi8(vb, zero), wb)),
                                                              half),
                                                8);
            const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(va, zero), wa),
                                                                            _mm_mullo_epi16(_mm_unpackhi_epi8(vb, zero), wb)),
                                                              half),
                                                8);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(blend + k), _mm_packus_epi16(lo, hi));
        }
    }
    // blend = (a * (256 - fy) + b * fy + 128) / 256, each byte
    for (; k < bytes; ++k) blend[k] = uint8_t((unsigned(a[k]) * (256 - fy) + unsigned(b[k]) * fy + 128) >> 8);
    // The last pixel is copied after itself, so the column step can always read a right neighbour,
    // even though its weight there is 0.
    if (to > lastColumn) std::memcpy(blend + bytes, blend + bytes - 3, 3);
}

void GPictureScaler::DrawRow(const uint8_t* pixels, int stride, int row, int x, int count, uint32_t* out) {
    if (count <= 0) return;
    const int from = m_column[size_t(x)];
    // Blends the rows over the first source column used through the one after the last, the final
    // pixel's right neighbour.
    BlendRows(pixels, stride, row, from, m_column[size_t(x + count - 1)] + 1);
    const uint8_t* blend = m_blend.data();
    const int* column = m_column.data() + x;
    const uint8_t* weight = m_columnWeight.data() + x;
    int i = 0;
    if (!m_reference) {
        // Four pixels at a time: each pixel and the one after it read as
        // 32-bit words from the B, G, R row (the fourth byte is dropped).
        const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128), all = _mm_set1_epi16(256);
        const __m128i colour = _mm_set1_epi32(0x00FFFFFF), opaque = _mm_set1_epi32(int(0xFF000000u));
        const uint16_t* weights = m_weights.data() + size_t(x) * 4;
        const auto word = [blend](size_t at) {
            int32_t w;
            std::memcpy(&w, blend + at, 4);
            return w;
        };
        for (; i + 4 <= count; i += 4) {
            const size_t p0 = size_t(column[i] - from) * 3, p1 = size_t(column[i + 1] - from) * 3;
            const size_t p2 = size_t(column[i + 2] - from) * 3, p3 = size_t(column[i + 3] - from) * 3;
            const __m128i left = _mm_setr_epi32(word(p0), word(p1), word(p2), word(p3));
            const __m128i right = _mm_setr_epi32(word(p0 + 3), word(p1 + 3), word(p2 + 3), word(p3 + 3));
            const __m128i w01 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + size_t(i) * 4));
            const __m128i w23 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + size_t(i) * 4 + 8));
            const __m128i lo = _mm_srli_epi16(
                _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(left, zero), _mm_sub_epi16(all, w01)),
                                            _mm_mullo_epi16(_mm_unpacklo_epi8(right, zero), w01)),
                              half),
                8);
            const __m128i hi = _mm_srli_epi16(
                _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(left, zero), _mm_sub_epi16(all, w23)),
                                            _mm_mullo_epi16(_mm_unpackhi_epi8(right, zero), w23)),
                              half),
                8);
            // The fourth byte of each word is replaced by 0xFF, giving 0xFFRRGGBB just as the
            // scalar loop builds it.
            const __m128i pixels4 = _mm_or_si128(_mm_and_si128(_mm_packus_epi16(lo, hi), colour), opaque);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), pixels4);
        }
    }
    for (; i < count; ++i) {
        const uint8_t* p = blend + size_t(column[i] - from) * 3;
        const unsigned fx = weight[i], gx = 256 - fx;
        // each channel = (left * (256 - fx) + right * fx + 128) / 256
        const uint32_t bl = (p[0] * gx + p[3] * fx + 128) >> 8;
        const uint32_t gr = (p[1] * gx + p[4] * fx + 128) >> 8;
        const uint32_t rd = (p[2] * gx + p[5] * fx + 128) >> 8;
        out[i] = 0xFF000000u | rd << 16 | gr << 8 | bl;
    }
}
