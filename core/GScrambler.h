#pragma once
// The byte scrambler shared by every scrambled file kind: byte i is XORed
// with (key + i) mod 256. The operation is its own inverse. The key of each
// file kind lives in core/GScramblerKeys.h.
#include <cstdint>

// Writes size scrambled bytes of source to destination; a null destination
// scrambles in place (source must then be writable). Only the low 8 bits of
// key count. Answers 0 when source is null, else 1.
int ScrambleData(const void* source, void* destination, uint32_t size, int key);

// The same operation under the reader's name.
inline int DescrambleData(const void* source, void* destination, uint32_t size, int key) {
    return ScrambleData(source, destination, size, key);
}
