#include "platform/GPictureScaler.h"

#include <algorithm>
#include <cstring>

namespace {

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Per destination index over `to` cells: the first source index over
// `from` cells and the weight of the next, in 256ths, with the cells'
// centres spread evenly; the last source cell takes no weight past it.
void SpreadCentres(int from, int to, std::vector<int>& first, std::vector<uint8_t>& weight) {
    first.resize(size_t(to));
    weight.resize(size_t(to));
    for (int i = 0; i < to; ++i) {
        int64_t at = FloorDiv(int64_t(2 * i + 1) * from * 256, int64_t(2) * to) - 128;
        if (at < 0) at = 0;
        int index = int(at >> 8), w = int(at & 255);
        if (index >= from - 1) index = from - 1, w = 0;
        first[size_t(i)] = index;
        weight[size_t(i)] = uint8_t(w);
    }
}

// The destination range [begin, end) whose first source index lies in
// [low, high].
void RangeOver(const std::vector<int>& first, int low, int high, int& begin, int& end) {
    begin = int(std::lower_bound(first.begin(), first.end(), low) - first.begin());
    end = int(std::upper_bound(first.begin(), first.end(), high) - first.begin());
}

}  // namespace

GLetterbox GLetterbox::Fit(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight) {
    GLetterbox box;
    box.pictureWidth = pictureWidth;
    box.pictureHeight = pictureHeight;
    if (pictureWidth <= 0 || pictureHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return box;
    if (int64_t(windowWidth) * pictureHeight >= int64_t(windowHeight) * pictureWidth) {
        box.height = windowHeight;
        box.width = int(int64_t(pictureWidth) * windowHeight / pictureHeight);
    } else {
        box.width = windowWidth;
        box.height = int(int64_t(pictureHeight) * windowWidth / pictureWidth);
    }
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
    pictureX = int(FloorDiv((int64_t(windowX - x) * 2 + 1) * pictureWidth, int64_t(2) * width));
    pictureY = int(FloorDiv((int64_t(windowY - y) * 2 + 1) * pictureHeight, int64_t(2) * height));
}

void GLetterbox::ToWindow(int pictureX, int pictureY, int& windowX, int& windowY) const {
    if (pictureWidth <= 0 || pictureHeight <= 0) {
        windowX = pictureX;
        windowY = pictureY;
        return;
    }
    windowX = x + int(FloorDiv((int64_t(pictureX) * 2 + 1) * width, int64_t(2) * pictureWidth));
    windowY = y + int(FloorDiv((int64_t(pictureY) * 2 + 1) * height, int64_t(2) * pictureHeight));
}

void GPictureScaler::Setup(const GLetterbox& box) {
    m_box = box;
    SpreadCentres(box.pictureWidth, box.width, m_column, m_columnWeight);
    SpreadCentres(box.pictureHeight, box.height, m_row, m_rowWeight);
    m_blend.assign(size_t(box.pictureWidth + 1) * 3, 0);
}

bool GPictureScaler::Reach(const GPresentRect& changed, GPresentRect& reached) const {
    const int x0 = std::max(changed.x, 0), y0 = std::max(changed.y, 0);
    const int x1 = std::min(changed.x + changed.w, m_box.pictureWidth);
    const int y1 = std::min(changed.y + changed.h, m_box.pictureHeight);
    if (x1 <= x0 || y1 <= y0) return false;
    // A box pixel reads its first source pixel and the one after it.
    int left, right, top, bottom;
    RangeOver(m_column, x0 - 1, x1 - 1, left, right);
    RangeOver(m_row, y0 - 1, y1 - 1, top, bottom);
    if (right <= left || bottom <= top) return false;
    reached = {left, top, right - left, bottom - top};
    return true;
}

void GPictureScaler::DrawRow(const uint8_t* pixels, int stride, int row, int x, int count, uint32_t* out) {
    if (count <= 0) return;
    const int lastColumn = m_box.pictureWidth - 1;
    const int from = m_column[size_t(x)];
    const int to = m_column[size_t(x + count - 1)] + 1;  // may be the spare pixel past the row
    const size_t bytes = size_t(std::min(to, lastColumn) - from + 1) * 3;
    const int source = m_row[size_t(row)];
    const unsigned fy = m_rowWeight[size_t(row)];
    const uint8_t* a = pixels + size_t(source) * stride + size_t(from) * 3;
    uint8_t* blend = m_blend.data();
    if (fy == 0) {
        std::memcpy(blend, a, bytes);
    } else {
        const uint8_t* b = a + stride;
        // blend = (a * (256 - fy) + b * fy + 128) / 256, each byte
        for (size_t k = 0; k < bytes; ++k)
            blend[k] = uint8_t((unsigned(a[k]) * (256 - fy) + unsigned(b[k]) * fy + 128) >> 8);
    }
    if (to > lastColumn) std::memcpy(blend + bytes, blend + bytes - 3, 3);
    for (int i = 0; i < count; ++i) {
        const uint8_t* p = blend + size_t(m_column[size_t(x + i)] - from) * 3;
        const unsigned fx = m_columnWeight[size_t(x + i)], gx = 256 - fx;
        // each channel = (left * (256 - fx) + right * fx + 128) / 256
        const uint32_t bl = (p[0] * gx + p[3] * fx + 128) >> 8;
        const uint32_t gr = (p[1] * gx + p[4] * fx + 128) >> 8;
        const uint32_t rd = (p[2] * gx + p[5] * fx + 128) >> 8;
        out[i] = 0xFF000000u | rd << 16 | gr << 8 | bl;
    }
}
