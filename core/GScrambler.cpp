#include "core/GScrambler.h"

#include <cstring>

int ScrambleData(const void* source, void* destination, uint32_t size, int key) {
    if (source == nullptr) return 0;
    const uint8_t* in = static_cast<const uint8_t*>(source);
    uint8_t* out = destination != nullptr ? static_cast<uint8_t*>(destination) : const_cast<uint8_t*>(in);
    // The key byte of position i is (key + i) mod 256: one 256-byte pattern
    // repeats. Whole blocks pass through a local copy, which lets the XOR
    // vectorise whether or not source and destination are the same buffer.
    uint8_t pattern[256];
    for (uint32_t j = 0; j < 256; ++j) pattern[j] = static_cast<uint8_t>(key + static_cast<int>(j));
    uint32_t i = 0;
    for (; size - i >= 256; i += 256) {
        uint8_t block[256];
        std::memcpy(block, in + i, 256);
        for (uint32_t j = 0; j < 256; ++j) block[j] = static_cast<uint8_t>(block[j] ^ pattern[j]);
        std::memcpy(out + i, block, 256);
    }
    for (uint32_t j = 0; i < size; ++i, ++j) out[i] = static_cast<uint8_t>(in[i] ^ pattern[j]);
    return 1;
}
