// Row kernels at the base level of the processor (SSE2 on x86-64).
#include <cstdint>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "graphics/GBlitCore.h"

namespace blit {
namespace {
#define ORB_KERNEL
#define ORB_KERNEL_FUSED 0
#include "graphics/GBlitKernels.inc"
#undef ORB_KERNEL
#undef ORB_KERNEL_FUSED
#undef ORB_SUBPIXEL_KERNEL
#undef ORB_TURN_KERNEL
}  // namespace

const Kernels kKernelsSse2 = kKernels;
}  // namespace blit
