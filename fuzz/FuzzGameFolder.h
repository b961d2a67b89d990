#pragma once
// The game's readers take files from the current folder: each fuzz target
// works in a private temporary folder made once and writes the input there.
// Since the current folder changes, give the fuzzer absolute corpus paths
// (scripts/test.sh does).
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/GFiles.h"

inline bool EnterFuzzFolder() {
    static const bool entered = [] {
        char pattern[] = "/tmp/orbanta-fuzz-XXXXXX";
        return mkdtemp(pattern) && chdir(pattern) == 0;
    }();
    return entered;
}

inline bool WriteFuzzFile(const char* name, const uint8_t* data, size_t size) {
    return EnterFuzzFolder() && WriteWholeFile(name, data, size);
}
