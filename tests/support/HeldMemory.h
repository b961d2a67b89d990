#pragma once
// The memory the test process holds, in bytes: its anonymous resident pages
// (RssAnon of /proc/self/status), 0 when they cannot be read.
// AddressSanitizer's allocator keeps freed blocks back in its quarantine, to
// catch late uses, so that there the pages say little of what the code
// keeps: the sanitizer build measures the heap that live blocks hold.
#include <cstddef>
#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/allocator_interface.h>
#endif

inline size_t HeldMemory() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("RssAnon:", 0) == 0) return size_t(std::stoull(line.substr(8))) * 1024;
    return 0;
#endif
}
