#include "core/GScrambler.h"

int ScrambleData(const void* source, void* destination, uint32_t size, int key) {
    if (source == nullptr) return 0;
    const uint8_t* in = static_cast<const uint8_t*>(source);
    uint8_t* out = destination != nullptr ? static_cast<uint8_t*>(destination) : const_cast<uint8_t*>(in);
    const uint8_t k = static_cast<uint8_t>(key);
    for (uint32_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(in[i] ^ static_cast<uint8_t>(k + i));
    return 1;
}
