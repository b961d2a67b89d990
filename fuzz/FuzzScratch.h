#pragma once
// A private scratch folder made the current folder for the fuzz target's
// run, removed with its content when the program ends. It lies in memory
// (/dev/shm) where the machine has that, so that the game's own saves, which
// flush every file they write, cost next to nothing per input.
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/GFiles.h"

namespace fuzz_scratch {

inline std::string& Path() {
    static std::string path;
    return path;
}

inline int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

inline void RemoveFolder() {
    if (Path().empty()) return;
    if (chdir("/") != 0) return;
    nftw(Path().c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    Path().clear();
}

}  // namespace fuzz_scratch

// Makes the folder and enters it on the first call; false when it could not.
inline bool EnterFuzzScratchFolder() {
    static const bool entered = [] {
        std::string folder = "/dev/shm/orbanta-fuzz-XXXXXX";
        if (!mkdtemp(&folder[0])) {
            folder = "/tmp/orbanta-fuzz-XXXXXX";
            if (!mkdtemp(&folder[0])) return false;
        }
        fuzz_scratch::Path() = folder;
        std::atexit(fuzz_scratch::RemoveFolder);
        return chdir(folder.c_str()) == 0;
    }();
    return entered;
}

// Writes an input where the game will look for the name (its folders made
// as needed), in the scratch folder: a plain write, not the game's flushed
// one, which is far too slow once per input.
inline bool WriteFuzzFile(const char* name, const uint8_t* data, size_t size) {
    if (!EnterFuzzScratchFolder()) return false;
    const std::string path = ResolvePath(name);
    if (path.empty()) return false;
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0777);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}
