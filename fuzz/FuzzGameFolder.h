#pragma once
// The game's readers take files from the current folder: each fuzz target
// works in its private scratch folder and writes the input there. Since the
// current folder changes, give the fuzzer absolute corpus paths
// (scripts/test.sh does).
#include <cstddef>
#include <cstdint>

#include "FuzzScratch.h"
#include "core/GFiles.h"

inline bool WriteFuzzFile(const char* name, const uint8_t* data, size_t size) {
    return EnterFuzzScratchFolder() && WriteWholeFile(name, data, size);
}
