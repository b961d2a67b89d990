#pragma once
// The memory the test process holds, in bytes: its anonymous resident pages
// (RssAnon of /proc/self/status), 0 when they cannot be read.
// AddressSanitizer's allocator keeps freed blocks back in its quarantine, to
// catch late uses, and counts them as allocated until it lets them go, so
// that there neither the pages nor its own figures say what the code keeps:
// the sanitizer build counts the blocks allocated and freed from the first
// call on, through the allocator's hooks, and adds them to what the heap
// held at that call.
#include <cstddef>
#include <fstream>
#include <string>

#include "core/GAddressSanitizer.h"

#if ORBANTA_ADDRESS_SANITIZER
#include <sanitizer/allocator_interface.h>

#include <atomic>
#include <cstdint>

namespace heldmemory {
inline std::atomic<int64_t> change{0};
inline void OnMalloc(const volatile void*, size_t size) { change += int64_t(size); }
inline void OnFree(const volatile void* p) {
    if (p) change -= int64_t(__sanitizer_get_allocated_size(p));
}
}  // namespace heldmemory
#endif

inline size_t HeldMemory() {
#if ORBANTA_ADDRESS_SANITIZER
    static const int64_t start = [] {
        __sanitizer_install_malloc_and_free_hooks(heldmemory::OnMalloc, heldmemory::OnFree);
        return int64_t(__sanitizer_get_current_allocated_bytes());
    }();
    return size_t(start + heldmemory::change);
#else
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("RssAnon:", 0) == 0) return size_t(std::stoull(line.substr(8))) * 1024;
    return 0;
#endif
}
