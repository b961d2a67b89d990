#pragma once
// ORBANTA_ADDRESS_SANITIZER is 1 in a build instrumented by AddressSanitizer,
// 0 otherwise. GCC says so by __SANITIZE_ADDRESS__; clang 14, which makes
// the sanitizer build, only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define ORBANTA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORBANTA_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ORBANTA_ADDRESS_SANITIZER
#define ORBANTA_ADDRESS_SANITIZER 0
#endif
