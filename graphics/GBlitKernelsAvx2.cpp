// Row kernels compiled for AVX2; used only when the processor has it.
#include <cstdint>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "graphics/GBlitCore.h"

namespace blit {
namespace {
#if defined(__x86_64__) || defined(__i386__)
#define ORB_KERNEL __attribute__((target("avx2")))
#else
#define ORB_KERNEL
#endif
#define ORB_KERNEL_FUSED 1
#include "graphics/GBlitKernels.inc"
#undef ORB_KERNEL
#undef ORB_KERNEL_FUSED
#undef ORB_SUBPIXEL_KERNEL
#undef ORB_TURN_KERNEL
}  // namespace

const Kernels kKernelsAvx2 = kKernels;
}  // namespace blit
