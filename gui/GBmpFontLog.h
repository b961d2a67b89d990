#pragma once
// Where the font code reports what it left out.
#include <cstdarg>
#include <cstdio>

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
inline void FontLogError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::fputs("Error: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
}
