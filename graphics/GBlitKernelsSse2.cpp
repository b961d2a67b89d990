// Row kernels at the base level of the processor (SSE2 on x86-64).
#include <cstdint>

#include "graphics/GBlitCore.h"

namespace blit {
namespace {
#define ORB_KERNEL
#include "graphics/GBlitKernels.inc"
#undef ORB_KERNEL
}  // namespace

const Kernels kKernelsSse2 = kKernels;
}  // namespace blit
