#pragma once
// What the fuzz targets of readers with a size cap share: the run's longest
// input raised to the cap, and the heap a reading holds at its peak, watched
// through the sanitizer allocator's hooks (without them nothing is watched
// and the peak reads 0).
#include <sanitizer/allocator_interface.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

extern "C" __attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void*, size_t), void (*free_hook)(const volatile void*));
extern "C" __attribute__((weak)) size_t __sanitizer_get_allocated_size(const volatile void* p);

namespace fuzzheap {

// The heap held while watching: now and at its peak.
inline bool watching = false;
inline size_t live = 0, peak = 0;

inline void OnMalloc(const volatile void*, size_t size) {
    if (!watching) return;
    live += size;
    if (live > peak) peak = live;
}
inline void OnFree(const volatile void* p) {
    if (!watching || !p) return;
    const size_t size = __sanitizer_get_allocated_size(p);
    live = size > live ? 0 : live - size;
}

// For LLVMFuzzerInitialize: installs the hooks and, unless the command line
// names a longest input, makes it longest.
inline void Initialize(int* argc, char*** argv, size_t longest) {
    if (__sanitizer_install_malloc_and_free_hooks && __sanitizer_get_allocated_size)
        __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-max_len=", 9) == 0) return;
    static std::vector<char*> args;
    static char flag[32];
    std::snprintf(flag, sizeof flag, "-max_len=%zu", longest);
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + 1, flag);
    args.push_back(nullptr);
    *argc += 1;
    *argv = args.data();
}

// The most heap that reading held (beyond what was held before it).
template <class Read>
size_t PeakOf(Read read) {
    live = peak = 0;
    watching = true;
    read();
    watching = false;
    return peak;
}

}  // namespace fuzzheap
