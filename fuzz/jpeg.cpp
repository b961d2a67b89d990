// libFuzzer target: the JPEG decoder on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/GJpegDecoder.h"
#include "graphics/GMemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GJpegDecoder decoder;
    GMemoryStream stream(uint32_t(size), data);
    if (decoder.Begin(&stream) != 0) return 0;
    // Huge frames cost time, not coverage: stop after the headers.
    if (int64_t(decoder.Width()) * decoder.Height() > (int64_t(1) << 22)) return 0;
    uint32_t sum = 0;
    if (decoder.Components() == 3 && (data[size - 1] & 1)) {
        // The loaders' way: every row as B, G, R into one plane.
        std::vector<uint8_t> plane(size_t(decoder.Width()) * decoder.Height() * 3);
        const int rows = decoder.RowsToBgr(plane.data(), size_t(decoder.Width()) * 3);
        for (size_t i = 0; i < size_t(rows) * decoder.Width() * 3; ++i) sum += plane[i];
    } else {
        const uint8_t* row = nullptr;
        int bytes = 0;
        while (decoder.NextRow(row, bytes) == 0)
            for (int i = 0; i < bytes; ++i) sum += row[i];
    }
    // Every delivered byte is read; the volatile store keeps the loop.
    volatile uint32_t sink = sum;
    (void)sink;
    return 0;
}
