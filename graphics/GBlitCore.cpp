/*
 * Picks the implementation level and works out what every blitter needs before it draws. BlitLevel
 * settles the level on its first call from ORBANTA_BLIT and the processor. SetBlitLevel replaces
 * the level and marks the cached kernel table stale, so the next FastKernels call goes through
 * LookUpFastKernels again. SetupRegion cuts the placement by the clip and the destination, checks
 * the source planes' sizes, and returns mirrored start pointers and steps. OwnPalette and
 * SpritePalette turn index bytes into colour pointers. CopyBlock, ColourRow and AlphaRow serve the
 * fast forms row by row.
 */
#include "graphics/GBlitCore.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

// ---------------------------------------------------------------------------
// Levels

namespace {

bool ProcessorHas(GBlitLevel level) {
    switch (level) {
        case GBlitLevel::Reference:
            return true;
        case GBlitLevel::Sse2:
#if defined(__x86_64__) || defined(__i386__)
            return __builtin_cpu_supports("sse2");
#else
            return true;  // the base level of any other processor
#endif
        case GBlitLevel::Avx2:
#if defined(__x86_64__) || defined(__i386__)
            return __builtin_cpu_supports("avx2");
#else
            return false;
#endif
    }
    // Reached only for a value outside the enum's three members.
    return false;
}

// Reference is never chosen here; it is used only when named or set.
GBlitLevel BestLevel() { return ProcessorHas(GBlitLevel::Avx2) ? GBlitLevel::Avx2 : GBlitLevel::Sse2; }

GBlitLevel InitialLevel() {
    const char* forced = std::getenv("ORBANTA_BLIT");
    if (forced) {
        // An unknown name, or a level the processor lacks, falls through to BestLevel.
        for (GBlitLevel level : {GBlitLevel::Reference, GBlitLevel::Sse2, GBlitLevel::Avx2})
            if (std::strcmp(forced, BlitLevelName(level)) == 0 && ProcessorHas(level)) return level;
    }
    return BestLevel();
}

// False until the first BlitLevel or SetBlitLevel call; g_level means nothing before then.
bool g_levelSet = false;
GBlitLevel g_level = GBlitLevel::Reference;

}  // namespace

GBlitLevel BlitLevel() {
    if (!g_levelSet) {
        g_level = InitialLevel();
        g_levelSet = true;
    }
    return g_level;
}

bool SetBlitLevel(GBlitLevel level) {
    if (!ProcessorHas(level)) return false;
    g_level = level;
    g_levelSet = true;
    // Without this, blits would keep the kernel table cached for the old level.
    blit::g_activeKernels.known = false;
    return true;
}

bool BlitLevelSupported(GBlitLevel level) { return ProcessorHas(level); }

const char* BlitLevelName(GBlitLevel level) {
    switch (level) {
        case GBlitLevel::Reference: return "reference";
        case GBlitLevel::Sse2: return "sse2";
        case GBlitLevel::Avx2: return "avx2";
    }
    return "";
}

namespace blit {

ActiveKernels g_activeKernels;

const Kernels* LookUpFastKernels() {
    const Kernels* k = nullptr;
    switch (BlitLevel()) {
        case GBlitLevel::Reference: break;
        case GBlitLevel::Sse2: k = &kKernelsSse2; break;
        case GBlitLevel::Avx2: k = &kKernelsAvx2; break;
    }
    // Reference stores a null table, which tells callers to run the reference form.
    g_activeKernels = {true, k};
    return k;
}

// ---------------------------------------------------------------------------
// Region

namespace {

// True when the plane that data lies in holds at least need bytes. Images
// whose pixels live outside a plane object (the back buffer) size their own
// memory and are trusted.
bool PlaneHolds(const GImagePlane* plane, const uint8_t* data, int64_t need) {
    if (!plane || plane->Data() != data) return true;
    return int64_t(plane->Size()) >= need;
}

// Data offset of a palettised plane, or 0 when the plane cannot hold it.
int PalettisedOffset(const GImage& src) {
    const GImagePlane* plane = src.GetPixelPlane();
    const uint8_t* data = src.Pixels();
    // An offset below 2 would overlap the two offset bytes themselves, so it counts as no palette.
    // Example: bytes 0x05, 0x01 give offset 261.
    if (!plane || !data || plane->Data() != data || plane->Size() < 2) return 0;
    const int offset = data[0] | data[1] << 8;
    return offset >= 2 ? offset : 0;
}

}  // namespace

bool SetupRegion(Region& r, GImage& dst, const GImage& src, int x, int y, int mirror, const GRect* clip,
                 PixelPlane pixels, bool alpha, bool subpixel) {
    const int w = src.Width();
    const int h = src.Height();
    uint8_t* target = dst.Pixels();
    if (mirror < 0 || mirror > 3 || w <= 0 || h <= 0 || !target) return false;

    // The placement, cut by the clip and by the destination.
    const int px = int16_t(x);
    const int py = int16_t(y);
    // The sub-pixel forms also read column s + 1 and row t + 1, so their region is one smaller.
    // Example: w = 10, px = 5 gives right = 14, or 13 for sub-pixel.
    const int inset = subpixel ? 1 : 0;
    int left = px, top = py;
    int right = px + w - 1 - inset, bottom = py + h - 1 - inset;
    if (clip) {
        left = std::max<int>(left, clip->left);
        top = std::max<int>(top, clip->top);
        right = std::min<int>(right, clip->right);
        bottom = std::min<int>(bottom, clip->bottom);
    }
    // Clipping to the destination comes after the clip, so a clip reaching past the image is
    // harmless.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, dst.Width() - 1);
    bottom = std::min(bottom, dst.Height() - 1);
    if (left > right || top > bottom) return false;

    // First source pixel read, and the direction of the steps.
    const int sx = left - px;
    const int sy = top - py;
    const bool flipH = mirror & 1;
    const bool flipV = mirror & 2;
    const int u = flipH ? w - 1 - sx : sx;
    const int v = flipV ? h - 1 - sy : sy;
    const int du = flipH ? -1 : 1;
    const int dv = flipV ? -1 : 1;
    // Widened so that W * H cannot overflow int for large images.
    const int64_t pixelCount = int64_t(w) * h;

    // Resets every field, so the planes a family does not read stay null.
    r = Region();
    r.dstStride = dst.Stride();
    r.dst = target + int64_t(top) * r.dstStride + 3 * left;
    r.cols = right - left + 1;
    r.rows = bottom - top + 1;

    const uint8_t* base = src.Pixels();
    switch (pixels) {
        case PixelPlane::None:
            break;
        case PixelPlane::Colour24: {
            const int stride = src.Stride();
            // The last row needs only 3 * w bytes, not a full stride.
            if (!base || stride < 3 * w || !PlaneHolds(src.GetPixelPlane(), base, int64_t(h - 1) * stride + 3 * w))
                return false;
            r.pix = base + int64_t(v) * stride + 3 * u;
            r.pixStep = 3 * du;
            r.pixRowStep = stride * dv;
            break;
        }
        case PixelPlane::Index:
            if (!base || !PlaneHolds(src.GetPixelPlane(), base, pixelCount)) return false;
            // Index rows are w bytes apart, not Stride apart.
            r.pix = base + int64_t(v) * w + u;
            r.pixStep = du;
            r.pixRowStep = w * dv;
            break;
        case PixelPlane::Palettised: {
            const int offset = PalettisedOffset(src);
            // offset == 0 also covers a missing plane or data. The size check counts the palette
            // bytes before the indices.
            if (offset == 0 || int64_t(src.GetPixelPlane()->Size()) < offset + pixelCount) return false;
            r.pix = base + offset + int64_t(v) * w + u;
            r.pixStep = du;
            r.pixRowStep = w * dv;
            break;
        }
    }
    if (alpha) {
        const uint8_t* plane = src.Alpha();
        // Plane values, like indices, sit one byte per pixel in rows w bytes apart.
        if (!plane || !PlaneHolds(src.GetAlphaPlane(), plane, pixelCount)) return false;
        r.alpha = plane + int64_t(v) * w + u;
        r.alphaStep = du;
        r.alphaRowStep = w * dv;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Palettes

namespace {
const uint8_t kBlack[3] = {0, 0, 0};
}

void OwnPalette(Palette& p, const GImage& src) {
    const uint8_t* data = src.Pixels();
    const int offset = PalettisedOffset(src);
    // Whole B, G, R triples between byte 2 and the offset. Example: offset 261 gives (261 - 2) / 3
    // = 86 entries, so indices 86 to 255 read black.
    const int count = std::min(256, offset >= 2 ? (offset - 2) / 3 : 0);
    for (int k = 0; k < 256; ++k) p.entry[k] = k < count ? data + 2 + 3 * k : kBlack;
}

void SpritePalette(Palette& p, const uint32_t* palette) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(palette);
    // Entry k starts 4 * k bytes in; its first three bytes are B, G, R, and the fourth is never
    // read.
    for (int k = 0; k < 256; ++k) p.entry[k] = bytes + 4 * k;
}

// ---------------------------------------------------------------------------
// Blocks

namespace {

// Whether large blocks go by the string copy (see CopyBlock).
bool StringCopyPays() {
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    // CPUID leaf 7, EDX bit 4 flags fast short rep movsb.
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d) || !(d & (1u << 4))) return false;  // fast short moves
    unsigned vendor[3] = {};
    // The vendor string runs EBX, EDX, ECX, so EDX goes to vendor[1] and ECX to vendor[2].
    if (!__get_cpuid(0, &a, &vendor[0], &vendor[2], &vendor[1])) return false;
    if (std::memcmp(vendor, "AuthenticAMD", 12) != 0) return true;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    // A base family of 0xF adds the extended family from bits 20 to 27: extended 0xA gives 0x19.
    const unsigned family = (a >> 8 & 0xF) == 0xF ? 0xF + (a >> 20 & 0xFF) : a >> 8 & 0xF;
    return family != 0x19;
#else
    return false;
#endif
}

}  // namespace

void CopyBlock(uint8_t* d, const uint8_t* s, size_t n) {
    // Below this the C library's memcpy takes the string copy itself where
    // the processor has one.
    constexpr size_t kLarge = size_t(1) << 20;
    // A function-local static, so CPUID runs once, on the first call.
    static const bool stringCopy = StringCopyPays();
#if defined(__x86_64__) || defined(__i386__)
    if (n >= kLarge && stringCopy) {
        // rep movsb takes its destination, source and count in rdi, rsi and rcx, which it
        // advances; the "memory" clobber keeps the compiler from caching destination bytes across
        // the copy.
        asm volatile("rep movsb" : "+D"(d), "+S"(s), "+c"(n) : : "memory");
        return;
    }
#endif
    std::memcpy(d, s, n);
}

// ---------------------------------------------------------------------------
// Rows

const uint8_t* ColourRow(const uint8_t* src, int step, int n, const Palette* palette, uint8_t* scratch) {
    if (palette) {
        // Each index becomes three bytes from its palette entry. A negative step reads the source
        // row backwards.
        for (int i = 0; i < n; ++i) std::memcpy(scratch + 3 * i, palette->entry[src[i * step]], 3);
        return scratch;
    }
    // A row that runs forwards is handed back in place, with no copy.
    if (step > 0) return src;
    // src is the first pixel in destination order; the following ones lie at lower addresses.
    for (int i = 0; i < n; ++i) std::memcpy(scratch + 3 * i, src - 3 * i, 3);
    return scratch;
}

const uint8_t* AlphaRow(const uint8_t* src, int step, int n, uint8_t* scratch) {
    // As in ColourRow, one byte per pixel.
    if (step > 0) return src;
    for (int i = 0; i < n; ++i) scratch[i] = src[-i];
    return scratch;
}

}  // namespace blit
