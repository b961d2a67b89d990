#pragma once
// A private scratch folder made the current folder for the fuzz target's
// run, removed with its content when the program ends.
#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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
        char folder[] = "/tmp/orbanta-fuzz-XXXXXX";
        if (!mkdtemp(folder)) return false;
        fuzz_scratch::Path() = folder;
        std::atexit(fuzz_scratch::RemoveFolder);
        return chdir(folder) == 0;
    }();
    return entered;
}
