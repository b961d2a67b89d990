#pragma once
// Byte-level helpers shared by the readers and the pixel code: numbers
// stored little-endian, and an integer limited to one byte's range.
#include <cstdint>

inline uint16_t ReadU16Le(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t ReadU32Le(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// v limited to 0..255.
__attribute__((always_inline)) inline int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }
