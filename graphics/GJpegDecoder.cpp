#include "graphics/GJpegDecoder.h"

#include <cstdlib>
#include <cstring>
#include <new>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "core/GBytes.h"
#include "core/GFiles.h"
#include "graphics/GInputStream.h"

namespace {

// Where the k-th coefficient in zigzag order goes in the working block. The
// block is held column by column (row r, column c at c * 8 + r), the order in
// which the inverse DCT's row pass reads it.
// A run that overshoots the block (k up to 63 + 15) lands on slot 64, which
// no transform reads, so that the decoding loop checks for it only once,
// after the block.
constexpr uint8_t kZigzagToBlock[64 + 16] = {
    0,  8,  1,  2,  9,  16, 24, 17, 10, 3,  4,  11, 18, 25, 32, 40,
    33, 26, 19, 12, 5,  6,  13, 20, 27, 34, 41, 48, 56, 49, 42, 35,
    28, 21, 14, 7,  15, 22, 29, 36, 43, 50, 57, 58, 51, 44, 37, 30,
    23, 31, 38, 45, 52, 59, 60, 53, 46, 39, 47, 54, 61, 62, 55, 63,
    64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64};

// Markers.
enum : int {
    kSof0 = 0xC0, kSof1 = 0xC1, kSof2 = 0xC2, kDht = 0xC4, kJpg = 0xC8, kSof9 = 0xC9,
    kDac = 0xCC, kRst0 = 0xD0, kRst7 = 0xD7, kSoi = 0xD8, kEoi = 0xD9, kSos = 0xDA,
    kDqt = 0xDB, kDri = 0xDD, kTem = 0x01,
};

// EXTEND of T.81: a value of size bits whose top bit is clear is negative.
inline int Extend(int value, int size) {
    return value < (1 << (size - 1)) ? value + 1 - (1 << size) : value;
}

inline int32_t Saturate16(int64_t v) { return int32_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }
// An AC value of at most 15 bits times a quantiser of at most 16 bits stays
// within 32 bits.
inline int32_t Saturate16(int32_t v) { return v < -32768 ? -32768 : v > 32767 ? 32767 : v; }

// Bit k set for each non-zero coefficient k of a block of 64.
inline uint64_t NonZeroCoefficients(const int16_t* c) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    uint64_t mask = 0;
    for (int i = 0; i < 64; i += 16) {
        const __m128i a = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i)), zero);
        const __m128i b = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i + 8)), zero);
        mask |= uint64_t(~unsigned(_mm_movemask_epi8(_mm_packs_epi16(a, b))) & 0xFFFFu) << i;
    }
    return mask;
#else
    uint64_t mask = 0;
    for (int k = 0; k < 64; ++k) mask |= uint64_t(c[k] != 0) << k;
    return mask;
#endif
}

// A look-up entry's flag for an end of block.
constexpr int kEndOfBlock = 0x80;

// Eight bytes of coded data as a big-endian word.
inline uint64_t LoadBigEndian64(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return __builtin_bswap64(w);
}

// True when one of the word's bytes is FF.
inline bool HasByteFF(uint64_t w) {
    const uint64_t v = ~w;
    return ((v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull) != 0;
}

// JFIF YCbCr to RGB with 16 fractional bits, d = sample - 128, arithmetic
// shifts:
//   red   = Y + ((91882 x dCr + 32768) >> 16)
//   green = Y + ((-46802 x dCr - 22554 x dCb + 32768) >> 16)
//   blue  = Y + ((116130 x dCb + 32768) >> 16)
// each clamped to 0..255. The offsets are computed in place rather than
// looked up in 256-entry tables: the values are the same, and the loops below
// run as vector code.
struct ChromaOffsets {
    int red, green, blue;
};
__attribute__((always_inline)) inline ChromaOffsets Offsets(int cb, int cr) {
    const int db = cb - 128, dr = cr - 128;
    return {(91882 * dr + 32768) >> 16, (-46802 * dr - 22554 * db + 32768) >> 16, (116130 * db + 32768) >> 16};
}

// A converted pixel of the decoder's rows: R, G, B, 0.
__attribute__((always_inline)) inline void StoreRgb0(uint8_t* out, int y, const ChromaOffsets& o) {
    out[0] = Clamp255(y + o.red);
    out[1] = Clamp255(y + o.green);
    out[2] = Clamp255(y + o.blue);
    out[3] = 0;
}

// n pixels of Y, Cb, Cr straight to B, G, R, with one chroma sample for
// each pixel (Shift 0) or each pair (Shift 1). The vector form converts 16
// pixels at a time with 16-bit products: each multiplier above is split
// into a multiple of 65536 and a part below 32768,
//   red   = Y + dCr + ((26346 x dCr + 32768) >> 16)
//   green = Y - dCr + ((18734 x dCr - 22554 x dCb + 32768) >> 16)
//   blue  = Y + 2 dCb + ((-14942 x dCb + 32768) >> 16)
// which are the same values, since adding a multiple of 65536 commutes with
// the shift. The last pixels of a line go through the plain form.
template <int Shift>
void RowToBgrPlain(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* out, int from, int n) {
    for (int x = from; x < n; ++x) {
        const ChromaOffsets o = Offsets(cb[x >> Shift], cr[x >> Shift]);
        out[3 * x] = uint8_t(Clamp255(y[x] + o.blue));
        out[3 * x + 1] = uint8_t(Clamp255(y[x] + o.green));
        out[3 * x + 2] = uint8_t(Clamp255(y[x] + o.red));
    }
}

#if defined(__x86_64__) || defined(__i386__)
// The red, green and blue offsets of 8 chroma samples held as 16-bit values.
__attribute__((target("ssse3"), always_inline)) inline void Offsets8(__m128i cb, __m128i cr, __m128i& red,
                                                                    __m128i& green, __m128i& blue) {
    const __m128i half = _mm_set1_epi16(128), round = _mm_set1_epi32(32768);
    const __m128i dr = _mm_sub_epi16(cr, half), db = _mm_sub_epi16(cb, half);
    const __m128i lo = _mm_unpacklo_epi16(dr, db), hi = _mm_unpackhi_epi16(dr, db);
    const auto part = [&](__m128i factors) {
        return _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(lo, factors), round), 16),
                               _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(hi, factors), round), 16));
    };
    red = _mm_add_epi16(dr, part(_mm_set1_epi32(26346)));
    green = _mm_sub_epi16(part(_mm_set1_epi32(int32_t(uint32_t(-22554) << 16 | 18734u))), dr);
    blue = _mm_add_epi16(_mm_add_epi16(db, db), part(_mm_set1_epi32(int32_t(uint32_t(-14942) << 16))));
}

// 16 bytes of B, G, R taken from planes of 16 blue, green and red values.
__attribute__((target("ssse3"), always_inline)) inline __m128i Interleave(__m128i b, __m128i g, __m128i r, __m128i mb,
                                                                         __m128i mg, __m128i mr) {
    return _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(b, mb), _mm_shuffle_epi8(g, mg)), _mm_shuffle_epi8(r, mr));
}

template <int Shift>
__attribute__((target("ssse3"))) void RowToBgrVector(const uint8_t* y, const uint8_t* cb, const uint8_t* cr,
                                                     uint8_t* out, int n) {
    const __m128i zero = _mm_setzero_si128();
    // Where each output byte of 16 pixels comes from: B, G, R planes of 16.
    const __m128i b0 = _mm_setr_epi8(0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1, 5);
    const __m128i g0 = _mm_setr_epi8(-1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1);
    const __m128i r0 = _mm_setr_epi8(-1, -1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1);
    const __m128i b1 = _mm_setr_epi8(-1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1, 10, -1);
    const __m128i g1 = _mm_setr_epi8(5, -1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1, 10);
    const __m128i r1 = _mm_setr_epi8(-1, 5, -1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1);
    const __m128i b2 = _mm_setr_epi8(-1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1, -1);
    const __m128i g2 = _mm_setr_epi8(-1, -1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1);
    const __m128i r2 = _mm_setr_epi8(10, -1, -1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15);
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        __m128i redLo, greenLo, blueLo, redHi, greenHi, blueHi;
        if (Shift == 0) {
            const __m128i cb16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cb + x));
            const __m128i cr16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cr + x));
            Offsets8(_mm_unpacklo_epi8(cb16, zero), _mm_unpacklo_epi8(cr16, zero), redLo, greenLo, blueLo);
            Offsets8(_mm_unpackhi_epi8(cb16, zero), _mm_unpackhi_epi8(cr16, zero), redHi, greenHi, blueHi);
        } else {
            const __m128i cb8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cb + x / 2));
            const __m128i cr8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cr + x / 2));
            __m128i red, green, blue;
            Offsets8(_mm_unpacklo_epi8(cb8, zero), _mm_unpacklo_epi8(cr8, zero), red, green, blue);
            redLo = _mm_unpacklo_epi16(red, red);
            redHi = _mm_unpackhi_epi16(red, red);
            greenLo = _mm_unpacklo_epi16(green, green);
            greenHi = _mm_unpackhi_epi16(green, green);
            blueLo = _mm_unpacklo_epi16(blue, blue);
            blueHi = _mm_unpackhi_epi16(blue, blue);
        }
        const __m128i y16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + x));
        const __m128i yLo = _mm_unpacklo_epi8(y16, zero), yHi = _mm_unpackhi_epi8(y16, zero);
        // Saturating packs clamp to 0..255.
        const __m128i b = _mm_packus_epi16(_mm_add_epi16(yLo, blueLo), _mm_add_epi16(yHi, blueHi));
        const __m128i g = _mm_packus_epi16(_mm_add_epi16(yLo, greenLo), _mm_add_epi16(yHi, greenHi));
        const __m128i r = _mm_packus_epi16(_mm_add_epi16(yLo, redLo), _mm_add_epi16(yHi, redHi));
        __m128i* o = reinterpret_cast<__m128i*>(out + 3 * x);
        _mm_storeu_si128(o, Interleave(b, g, r, b0, g0, r0));
        _mm_storeu_si128(o + 1, Interleave(b, g, r, b1, g1, r1));
        _mm_storeu_si128(o + 2, Interleave(b, g, r, b2, g2, r2));
    }
    RowToBgrPlain<Shift>(y, cb, cr, out, x, n);
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// ((lo, hi) madd factors + 32768) >> 16 for 16 pairs, packed to 16 bits.
__attribute__((target("avx2"), always_inline)) inline __m256i OffsetPart16(__m256i lo, __m256i hi, int32_t factors) {
    const __m256i round = _mm256_set1_epi32(32768), f = _mm256_set1_epi32(factors);
    return _mm256_packs_epi32(_mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(lo, f), round), 16),
                              _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(hi, f), round), 16));
}

// The same as Offsets8 for 16 chroma samples.
__attribute__((target("avx2"), always_inline)) inline void Offsets16(__m256i cb, __m256i cr, __m256i& red,
                                                                   __m256i& green, __m256i& blue) {
    const __m256i half = _mm256_set1_epi16(128);
    const __m256i dr = _mm256_sub_epi16(cr, half), db = _mm256_sub_epi16(cb, half);
    const __m256i lo = _mm256_unpacklo_epi16(dr, db), hi = _mm256_unpackhi_epi16(dr, db);
    red = _mm256_add_epi16(dr, OffsetPart16(lo, hi, 26346));
    green = _mm256_sub_epi16(OffsetPart16(lo, hi, int32_t(uint32_t(-22554) << 16 | 18734u)), dr);
    blue = _mm256_add_epi16(_mm256_add_epi16(db, db), OffsetPart16(lo, hi, int32_t(uint32_t(-14942) << 16)));
}

// The red, green and blue offsets of 32 pixels, in the order in which
// _mm256_unpacklo_epi8 and _mm256_unpackhi_epi8 spread 32 luminance bytes
// into 16-bit lanes: lo holds pixels 0-7 and 16-23, hi 8-15 and 24-31.
struct Offsets32 {
    __m256i redLo, greenLo, blueLo, redHi, greenHi, blueHi;
};

template <int Shift>
__attribute__((target("avx2"), always_inline)) inline Offsets32 ChromaOffsets32(const uint8_t* cb, const uint8_t* cr,
                                                                               int x) {
    Offsets32 o;
    const __m256i zero = _mm256_setzero_si256();
    if (Shift == 0) {
        const __m256i cb32 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cb + x));
        const __m256i cr32 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cr + x));
        Offsets16(_mm256_unpacklo_epi8(cb32, zero), _mm256_unpacklo_epi8(cr32, zero), o.redLo, o.greenLo, o.blueLo);
        Offsets16(_mm256_unpackhi_epi8(cb32, zero), _mm256_unpackhi_epi8(cr32, zero), o.redHi, o.greenHi, o.blueHi);
    } else {
        // 16 chroma samples in order; each lane's low four serve pixels
        // 0-7 and 16-23, its high four 8-15 and 24-31.
        const __m256i cb16 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cb + x / 2)));
        const __m256i cr16 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cr + x / 2)));
        __m256i red, green, blue;
        Offsets16(cb16, cr16, red, green, blue);
        // Lane order: samples 0-7 | 8-15. Pixels 0-7 need samples 0-3 and
        // pixels 16-23 samples 8-11: the low halves of each lane, doubled.
        o.redLo = _mm256_unpacklo_epi16(red, red);
        o.redHi = _mm256_unpackhi_epi16(red, red);
        o.greenLo = _mm256_unpacklo_epi16(green, green);
        o.greenHi = _mm256_unpackhi_epi16(green, green);
        o.blueLo = _mm256_unpacklo_epi16(blue, blue);
        o.blueHi = _mm256_unpackhi_epi16(blue, blue);
    }
    return o;
}

// Bytes of 16 pixels' blue, green and red in each lane, picked by the
// three 16-byte masks at m and put together.
__attribute__((target("avx2"), always_inline)) inline __m256i Interleave32(__m256i b, __m256i g, __m256i r,
                                                                          const char* m) {
    const auto mask = [m](int i) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + 16 * i));
    };
    return _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(b, _mm256_broadcastsi128_si256(mask(0))),
                                           _mm256_shuffle_epi8(g, _mm256_broadcastsi128_si256(mask(1)))),
                           _mm256_shuffle_epi8(r, _mm256_broadcastsi128_si256(mask(2))));
}

// 32 pixels of one luminance line with their offsets, stored as B, G, R.
__attribute__((target("avx2"), always_inline)) inline void StoreBgr32(const uint8_t* y, const Offsets32& o,
                                                                    uint8_t* out) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i y32 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(y));
    const __m256i yLo = _mm256_unpacklo_epi8(y32, zero), yHi = _mm256_unpackhi_epi8(y32, zero);
    // Saturating packs clamp to 0..255 and put the pixels back in order.
    const __m256i b = _mm256_packus_epi16(_mm256_add_epi16(yLo, o.blueLo), _mm256_add_epi16(yHi, o.blueHi));
    const __m256i g = _mm256_packus_epi16(_mm256_add_epi16(yLo, o.greenLo), _mm256_add_epi16(yHi, o.greenHi));
    const __m256i r = _mm256_packus_epi16(_mm256_add_epi16(yLo, o.redLo), _mm256_add_epi16(yHi, o.redHi));
    // Each lane interleaves its 16 pixels as the SSSE3 form does: lane 0
    // gives output bytes 0-47, lane 1 bytes 48-95.
    alignas(16) static const char kMasks[3][48] = {
        {0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1, 5,     // blue
         -1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1,    // green
         -1, -1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1},   // red
        {-1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1, 10, -1,
         5, -1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1, 10,
         -1, 5, -1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1},
        {-1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1, -1,
         -1, -1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1,
         10, -1, -1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15}};
    const __m256i p0 = Interleave32(b, g, r, kMasks[0]), p1 = Interleave32(b, g, r, kMasks[1]);
    const __m256i p2 = Interleave32(b, g, r, kMasks[2]);
    __m256i* o256 = reinterpret_cast<__m256i*>(out);
    _mm256_storeu_si256(o256, _mm256_permute2x128_si256(p0, p1, 0x20));
    _mm256_storeu_si256(o256 + 1, _mm256_permute2x128_si256(p2, p0, 0x30));
    _mm256_storeu_si256(o256 + 2, _mm256_permute2x128_si256(p1, p2, 0x31));
}

// Pixels x to x + 31 of one line, or of two (y1 not null).
template <int Shift>
__attribute__((target("avx2"), always_inline)) inline void LinesToBgr32(const uint8_t* y0, const uint8_t* y1,
                                                                       const uint8_t* cb, const uint8_t* cr,
                                                                       uint8_t* out0, uint8_t* out1, int x) {
    const Offsets32 o = ChromaOffsets32<Shift>(cb, cr, x);
    StoreBgr32(y0 + x, o, out0 + 3 * x);
    if (y1) StoreBgr32(y1 + x, o, out1 + 3 * x);
}

// One line (y1 null) or two lines sharing their chroma line, n pixels each,
// 32 at a time. A line of 32 pixels or more ends with one more step over
// its last 32 (an even start, for the chroma pairs), which writes some
// pixels again with the same values; what it leaves goes the plain way.
template <int Shift>
__attribute__((target("avx2"))) void RowsToBgrAvx2(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb,
                                                   const uint8_t* cr, uint8_t* out0, uint8_t* out1, int n) {
    int x = 0;
    for (; x + 32 <= n; x += 32) LinesToBgr32<Shift>(y0, y1, cb, cr, out0, out1, x);
    if (x < n && n >= 32) {
        const int last = (n - 32) & ~Shift;
        LinesToBgr32<Shift>(y0, y1, cb, cr, out0, out1, last);
        x = last + 32;
    }
    RowToBgrPlain<Shift>(y0, cb, cr, out0, x, n);
    if (y1) RowToBgrPlain<Shift>(y1, cb, cr, out1, x, n);
}
#endif

// n pixels of B, G, R from one line of samples, and from a second line
// that shares its chroma line when y1 is not null.
template <int Shift>
void LinesToBgr(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb, const uint8_t* cr, uint8_t* out0,
               uint8_t* out1, int n) {
#if defined(__x86_64__) || defined(__i386__)
    const int level = JpegSimdLevel();
    if (level == 2) return RowsToBgrAvx2<Shift>(y0, y1, cb, cr, out0, out1, n);
    if (level == 1) {
        RowToBgrVector<Shift>(y0, cb, cr, out0, n);
        if (y1) RowToBgrVector<Shift>(y1, cb, cr, out1, n);
        return;
    }
#endif
    RowToBgrPlain<Shift>(y0, cb, cr, out0, 0, n);
    if (y1) RowToBgrPlain<Shift>(y1, cb, cr, out1, 0, n);
}

// The row conversions to R, G, B, 0 run as vector code for the processor at
// hand. n pixels, one chroma sample each:
__attribute__((target_clones("avx2", "default"))) void ConvertRowFullRgb0(const uint8_t* __restrict y,
                                                                          const uint8_t* __restrict cb,
                                                                          const uint8_t* __restrict cr,
                                                                          uint8_t* __restrict out, int n) {
    for (int x = 0; x < n; ++x) StoreRgb0(out + 4 * x, y[x], Offsets(cb[x], cr[x]));
}

// 2n pixels, one chroma sample for each pair:
__attribute__((target_clones("avx2", "default"))) void ConvertRowHalfRgb0(const uint8_t* __restrict y,
                                                                          const uint8_t* __restrict cb,
                                                                          const uint8_t* __restrict cr,
                                                                          uint8_t* __restrict out, int n) {
    for (int x = 0; x < n; ++x) {
        const ChromaOffsets o = Offsets(cb[x], cr[x]);
        StoreRgb0(out + 8 * x, y[2 * x], o);
        StoreRgb0(out + 8 * x + 4, y[2 * x + 1], o);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Inverse DCT: the integer LLM transform with 13 fractional bits.

namespace {
constexpr int kConstBits = 13;
constexpr int kPass1Bits = 2;
constexpr int32_t kFix0_298631336 = 2446;
constexpr int32_t kFix0_390180644 = 3196;
constexpr int32_t kFix0_541196100 = 4433;
constexpr int32_t kFix0_765366865 = 6270;
constexpr int32_t kFix0_899976223 = 7373;
constexpr int32_t kFix1_175875602 = 9633;
constexpr int32_t kFix1_501321110 = 12299;
constexpr int32_t kFix1_847759065 = 15137;
constexpr int32_t kFix1_961570560 = 16069;
constexpr int32_t kFix2_053119869 = 16819;
constexpr int32_t kFix2_562915447 = 20995;
constexpr int32_t kFix3_072711026 = 25172;

// One 8-point pass on 8 lanes at once: element i of lane l is in[i * 8 + l];
// out[i * 8 + l] gets element i of the result, descaled by Shift bits with
// rounding. The lanes are independent, so the loop runs as vector code.
// Elements from Used on are known to be zero and are not read: the
// arithmetic is the same, with fewer terms.
template <int Shift, int Used = 8>
__attribute__((always_inline)) inline void IdctLanes(const int32_t* __restrict in, int32_t* __restrict out) {
    constexpr int32_t round = 1 << (Shift - 1);
    const auto at = [in](int i, int l) { return i < Used ? in[i * 8 + l] : 0; };
    for (int l = 0; l < 8; ++l) {
        int32_t z2 = at(2, l), z3 = at(6, l);
        int32_t z1 = (z2 + z3) * kFix0_541196100;
        int32_t tmp2 = z1 + z3 * -kFix1_847759065;
        int32_t tmp3 = z1 + z2 * kFix0_765366865;
        z2 = at(0, l);
        z3 = at(4, l);
        int32_t tmp0 = (z2 + z3) * (1 << kConstBits);
        int32_t tmp1 = (z2 - z3) * (1 << kConstBits);
        const int32_t tmp10 = tmp0 + tmp3, tmp13 = tmp0 - tmp3;
        const int32_t tmp11 = tmp1 + tmp2, tmp12 = tmp1 - tmp2;

        tmp0 = at(7, l);
        tmp1 = at(5, l);
        tmp2 = at(3, l);
        tmp3 = at(1, l);
        z1 = tmp0 + tmp3;
        z2 = tmp1 + tmp2;
        z3 = tmp0 + tmp2;
        int32_t z4 = tmp1 + tmp3;
        const int32_t z5 = (z3 + z4) * kFix1_175875602;
        tmp0 *= kFix0_298631336;
        tmp1 *= kFix2_053119869;
        tmp2 *= kFix3_072711026;
        tmp3 *= kFix1_501321110;
        z1 *= -kFix0_899976223;
        z2 *= -kFix2_562915447;
        z3 *= -kFix1_961570560;
        z4 *= -kFix0_390180644;
        z3 += z5;
        z4 += z5;
        tmp0 += z1 + z3;
        tmp1 += z2 + z4;
        tmp2 += z2 + z3;
        tmp3 += z1 + z4;

        out[0 * 8 + l] = (tmp10 + tmp3 + round) >> Shift;
        out[7 * 8 + l] = (tmp10 - tmp3 + round) >> Shift;
        out[1 * 8 + l] = (tmp11 + tmp2 + round) >> Shift;
        out[6 * 8 + l] = (tmp11 - tmp2 + round) >> Shift;
        out[2 * 8 + l] = (tmp12 + tmp1 + round) >> Shift;
        out[5 * 8 + l] = (tmp12 - tmp1 + round) >> Shift;
        out[3 * 8 + l] = (tmp13 + tmp0 + round) >> Shift;
        out[4 * 8 + l] = (tmp13 - tmp0 + round) >> Shift;
    }
}

// Rows first, keeping 2 extra bits (descaled by 11), then columns (descaled
// by 18, level-shifted by 128, clamped). The row results are held as 16-bit
// values, saturated; with coefficients of at most 16 bits every sum of both
// passes then stays within 32 bits. Valid pictures never reach the limits.
//
// A row or column without AC values needs no transform: the full arithmetic
// gives DC x 4 and ((DC + 16) >> 5) + 128 for them exactly, so the lane form
// below computes every row and column alike. With coefficients only in the
// first Used rows and columns, the rows after them transform to zero and are
// skipped, and both passes leave out the terms of zero elements.
template <int Used>
__attribute__((always_inline)) inline void InverseDct(const int32_t* coefficients, uint8_t* out, int stride) {
    alignas(32) int32_t rows[64];
    alignas(32) int32_t columns[64];
    // Lane r is row r: its coefficients are coefficients[c * 8 + r].
    IdctLanes<kConstBits - kPass1Bits, Used>(coefficients, rows);
    // rows[x * 8 + r] is row r's value at column x; turn it so that lane x
    // is column x.
    for (int r = 0; r < Used; ++r)
        for (int x = 0; x < 8; ++x) {
            const int32_t v = rows[x * 8 + r];
            columns[r * 8 + x] = v < -32768 ? -32768 : v > 32767 ? 32767 : v;
        }
    IdctLanes<kConstBits + kPass1Bits + 3, Used>(columns, rows);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const int32_t v = rows[y * 8 + x] + 128;
            out[y * stride + x] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
        }
}

// Each inverse DCT is compiled for the processor at hand here, and other
// files call it through a plain function in front: clang 14 gives a cloned
// function's entry a name of its own, which other files cannot link to.
__attribute__((target_clones("avx2", "default")))
void InverseDctPlainClones(const int32_t* coefficients, uint8_t* out, int stride) {
    InverseDct<8>(coefficients, out, stride);
}
}  // namespace

void JpegInverseDctPlain(const int32_t* coefficients, uint8_t* out, int stride) {
    InverseDctPlainClones(coefficients, out, stride);
}

namespace {
// The reference form of JpegDequantInverseDct.
void DequantInverseDctPlain(int16_t* coefficients, const int16_t* quant, uint8_t* out, int stride) {
    int32_t block[64];
    for (int i = 0; i < 64; ++i) block[i] = Saturate16(int32_t(coefficients[i]) * quant[i]);
    JpegInverseDctPlain(block, out, stride);
    std::memset(coefficients, 0, 64 * sizeof(int16_t));
}

// The highest level the processor offers: 2 for AVX2, 1 for SSSE3, 0 for
// plain code.
int DetectSimdLevel() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? 2 : __builtin_cpu_supports("ssse3") ? 1 : 0;
#else
    return 0;
#endif
}

const int g_simdLevelMax = DetectSimdLevel();
int g_simdLevel = g_simdLevelMax;
}  // namespace

int JpegSimdLevel(int level) {
    if (level >= 0) g_simdLevel = level < g_simdLevelMax ? level : g_simdLevelMax;
    return g_simdLevel;
}

#if defined(__x86_64__) || defined(__i386__)
// The same transform in SSE2 on 16-bit values, as products of pairs: each
// product of a sum above is multiplied out, so that every term of a result
// is one multiply-add of two interleaved elements. The terms add up to the
// same 32-bit values (the sums only regroup), so the samples are the same.
namespace {

// A pair of 16-bit factors for _mm_madd_epi16 on (first, second) pairs.
__attribute__((always_inline)) inline __m128i Factors(int first, int second) {
    return _mm_set1_epi32(int32_t((uint32_t(second) << 16) | (uint32_t(first) & 0xFFFFu)));
}

// One pass on 8 elements of 8 lanes; lo and hi get lanes 0-3 and 4-7 of
// each result as 32-bit values, descaled by Shift bits with rounding. With
// Halves 1 lanes 4-7 are known to be zero: their results are zero too.
template <int Shift, int Halves = 2>
__attribute__((always_inline)) inline void IdctPass(const __m128i* e, __m128i* lo, __m128i* hi) {
    const __m128i round = _mm_set1_epi32(1 << (Shift - 1));
    const __m128i k04a = Factors(1 << kConstBits, 1 << kConstBits), k04b = Factors(1 << kConstBits, -(1 << kConstBits));
    const __m128i k26a = Factors(kFix0_541196100, kFix0_541196100 - kFix1_847759065);
    const __m128i k26b = Factors(kFix0_541196100 + kFix0_765366865, kFix0_541196100);
    // Odd part: results 0-3 of the LLM odd part from (e7, e1) and (e3, e5).
    const __m128i k71[4] = {
        Factors(kFix0_298631336 - kFix0_899976223 - kFix1_961570560 + kFix1_175875602,
                kFix1_175875602 - kFix0_899976223),
        Factors(kFix1_175875602, kFix1_175875602 - kFix0_390180644),
        Factors(kFix1_175875602 - kFix1_961570560, kFix1_175875602),
        Factors(kFix1_175875602 - kFix0_899976223,
                kFix1_501321110 - kFix0_899976223 - kFix0_390180644 + kFix1_175875602)};
    const __m128i k35[4] = {
        Factors(kFix1_175875602 - kFix1_961570560, kFix1_175875602),
        Factors(kFix1_175875602 - kFix2_562915447,
                kFix2_053119869 - kFix2_562915447 - kFix0_390180644 + kFix1_175875602),
        Factors(kFix3_072711026 - kFix2_562915447 - kFix1_961570560 + kFix1_175875602,
                kFix1_175875602 - kFix2_562915447),
        Factors(kFix1_175875602, kFix1_175875602 - kFix0_390180644)};
    if (Halves == 1)
        for (int i = 0; i < 8; ++i) hi[i] = _mm_setzero_si128();
    for (int half = 0; half < Halves; ++half) {
        const auto pair = [half](__m128i a, __m128i b) {
            return half ? _mm_unpackhi_epi16(a, b) : _mm_unpacklo_epi16(a, b);
        };
        const __m128i p04 = pair(e[0], e[4]), p26 = pair(e[2], e[6]);
        const __m128i p71 = pair(e[7], e[1]), p35 = pair(e[3], e[5]);
        const __m128i tmp0 = _mm_madd_epi16(p04, k04a), tmp1 = _mm_madd_epi16(p04, k04b);
        const __m128i tmp2 = _mm_madd_epi16(p26, k26a), tmp3 = _mm_madd_epi16(p26, k26b);
        const __m128i tmp10 = _mm_add_epi32(_mm_add_epi32(tmp0, tmp3), round);
        const __m128i tmp13 = _mm_add_epi32(_mm_sub_epi32(tmp0, tmp3), round);
        const __m128i tmp11 = _mm_add_epi32(_mm_add_epi32(tmp1, tmp2), round);
        const __m128i tmp12 = _mm_add_epi32(_mm_sub_epi32(tmp1, tmp2), round);
        __m128i odd[4];
        for (int i = 0; i < 4; ++i) odd[i] = _mm_add_epi32(_mm_madd_epi16(p71, k71[i]), _mm_madd_epi16(p35, k35[i]));
        __m128i* out = half ? hi : lo;
        out[0] = _mm_srai_epi32(_mm_add_epi32(tmp10, odd[3]), Shift);
        out[7] = _mm_srai_epi32(_mm_sub_epi32(tmp10, odd[3]), Shift);
        out[1] = _mm_srai_epi32(_mm_add_epi32(tmp11, odd[2]), Shift);
        out[6] = _mm_srai_epi32(_mm_sub_epi32(tmp11, odd[2]), Shift);
        out[2] = _mm_srai_epi32(_mm_add_epi32(tmp12, odd[1]), Shift);
        out[5] = _mm_srai_epi32(_mm_sub_epi32(tmp12, odd[1]), Shift);
        out[3] = _mm_srai_epi32(_mm_add_epi32(tmp13, odd[0]), Shift);
        out[4] = _mm_srai_epi32(_mm_sub_epi32(tmp13, odd[0]), Shift);
    }
}

// Transposes 8 x 8 16-bit values in place.
__attribute__((always_inline)) inline void Transpose8x8(__m128i* v) {
    const __m128i a0 = _mm_unpacklo_epi16(v[0], v[1]), a1 = _mm_unpackhi_epi16(v[0], v[1]);
    const __m128i a2 = _mm_unpacklo_epi16(v[2], v[3]), a3 = _mm_unpackhi_epi16(v[2], v[3]);
    const __m128i a4 = _mm_unpacklo_epi16(v[4], v[5]), a5 = _mm_unpackhi_epi16(v[4], v[5]);
    const __m128i a6 = _mm_unpacklo_epi16(v[6], v[7]), a7 = _mm_unpackhi_epi16(v[6], v[7]);
    const __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
    const __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
    const __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
    const __m128i b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
    v[0] = _mm_unpacklo_epi64(b0, b4);
    v[1] = _mm_unpackhi_epi64(b0, b4);
    v[2] = _mm_unpacklo_epi64(b1, b5);
    v[3] = _mm_unpackhi_epi64(b1, b5);
    v[4] = _mm_unpacklo_epi64(b2, b6);
    v[5] = _mm_unpackhi_epi64(b2, b6);
    v[6] = _mm_unpacklo_epi64(b3, b7);
    v[7] = _mm_unpackhi_epi64(b3, b7);
}

}  // namespace

// Used 4: the coefficients lie in the first four rows and columns, so the
// row pass has only four rows to transform. The coefficients come as
// 16-bit values, each multiplied by its quantiser here (the 32-bit product
// saturated to 16 bits, as the plain form takes them), and are left zero.
template <int Used>
__attribute__((always_inline)) inline void InverseDctVector(int16_t* coefficients, const int16_t* quant, uint8_t* out,
                                                            int stride) {
    // Element c of the row pass is column c; lane r is row r.
    __m128i e[8], lo[8], hi[8];
    for (int c = 0; c < 8; ++c) {
        if (c >= Used) {
            e[c] = _mm_setzero_si128();
            continue;
        }
        __m128i* at = reinterpret_cast<__m128i*>(coefficients + c * 8);
        const __m128i v = _mm_load_si128(at), q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(quant + c * 8));
        const __m128i low = _mm_mullo_epi16(v, q), high = _mm_mulhi_epi16(v, q);
        e[c] = _mm_packs_epi32(_mm_unpacklo_epi16(low, high), _mm_unpackhi_epi16(low, high));
        _mm_store_si128(at, _mm_setzero_si128());
    }
    IdctPass<kConstBits - kPass1Bits, Used == 8 ? 2 : 1>(e, lo, hi);
    // Result x of row r, saturated to 16 bits, turned so that lane x is column x.
    for (int x = 0; x < 8; ++x) e[x] = _mm_packs_epi32(lo[x], hi[x]);
    Transpose8x8(e);
    IdctPass<kConstBits + kPass1Bits + 3>(e, lo, hi);
    const __m128i level = _mm_set1_epi32(128);
    for (int y = 0; y < 8; ++y) {
        const __m128i v = _mm_packs_epi32(_mm_add_epi32(lo[y], level), _mm_add_epi32(hi[y], level));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + y * stride), _mm_packus_epi16(v, v));
    }
}

namespace {
// The same transform at the AVX2 level: each pass works on both halves of
// the lanes at once, lanes 0-3 in the low 128 bits and 4-7 in the high.
// The odd part pairs (e1, e5) and (e3, e7) instead of (e7, e1) and (e3,
// e5): the same products, added in another order, which 32-bit wrapping
// sums do not see.
__attribute__((target("avx2"), always_inline)) inline __m256i Factors256(int first, int second) {
    return _mm256_set1_epi32(int32_t((uint32_t(second) << 16) | (uint32_t(first) & 0xFFFFu)));
}

// Pairs (a, b) of two registers holding [column a | column c] and
// [column b | column d]: the pair (a, b) and the pair (c, d), each as
// [unpacklo | unpackhi].
__attribute__((target("avx2"), always_inline)) inline void Pairs256(__m256i ac, __m256i bd, __m256i& ab, __m256i& cd) {
    const __m256i lo = _mm256_unpacklo_epi16(ac, bd), hi = _mm256_unpackhi_epi16(ac, bd);
    ab = _mm256_permute2x128_si256(lo, hi, 0x20);
    cd = _mm256_permute2x128_si256(lo, hi, 0x31);
}

template <int Shift>
__attribute__((target("avx2"), always_inline)) inline void IdctPass256(__m256i p04, __m256i p15, __m256i p26,
                                                                      __m256i p37, int32_t rounding, __m256i* out) {
    const __m256i round = _mm256_set1_epi32(rounding);
    const __m256i tmp0 = _mm256_madd_epi16(p04, Factors256(1 << kConstBits, 1 << kConstBits));
    const __m256i tmp1 = _mm256_madd_epi16(p04, Factors256(1 << kConstBits, -(1 << kConstBits)));
    const __m256i tmp2 = _mm256_madd_epi16(p26, Factors256(kFix0_541196100, kFix0_541196100 - kFix1_847759065));
    const __m256i tmp3 = _mm256_madd_epi16(p26, Factors256(kFix0_541196100 + kFix0_765366865, kFix0_541196100));
    const __m256i tmp10 = _mm256_add_epi32(_mm256_add_epi32(tmp0, tmp3), round);
    const __m256i tmp13 = _mm256_add_epi32(_mm256_sub_epi32(tmp0, tmp3), round);
    const __m256i tmp11 = _mm256_add_epi32(_mm256_add_epi32(tmp1, tmp2), round);
    const __m256i tmp12 = _mm256_add_epi32(_mm256_sub_epi32(tmp1, tmp2), round);
    // Odd part: the factors of e1, e5 and of e3, e7 for results 0-3.
    const __m256i odd0 = _mm256_add_epi32(
        _mm256_madd_epi16(p15, Factors256(kFix1_175875602 - kFix0_899976223, kFix1_175875602)),
        _mm256_madd_epi16(p37, Factors256(kFix1_175875602 - kFix1_961570560,
                                          kFix0_298631336 - kFix0_899976223 - kFix1_961570560 + kFix1_175875602)));
    const __m256i odd1 = _mm256_add_epi32(
        _mm256_madd_epi16(p15, Factors256(kFix1_175875602 - kFix0_390180644,
                                          kFix2_053119869 - kFix2_562915447 - kFix0_390180644 + kFix1_175875602)),
        _mm256_madd_epi16(p37, Factors256(kFix1_175875602 - kFix2_562915447, kFix1_175875602)));
    const __m256i odd2 = _mm256_add_epi32(
        _mm256_madd_epi16(p15, Factors256(kFix1_175875602, kFix1_175875602 - kFix2_562915447)),
        _mm256_madd_epi16(p37, Factors256(kFix3_072711026 - kFix2_562915447 - kFix1_961570560 + kFix1_175875602,
                                          kFix1_175875602 - kFix1_961570560)));
    const __m256i odd3 = _mm256_add_epi32(
        _mm256_madd_epi16(p15, Factors256(kFix1_501321110 - kFix0_899976223 - kFix0_390180644 + kFix1_175875602,
                                          kFix1_175875602 - kFix0_390180644)),
        _mm256_madd_epi16(p37, Factors256(kFix1_175875602, kFix1_175875602 - kFix0_899976223)));
    out[0] = _mm256_srai_epi32(_mm256_add_epi32(tmp10, odd3), Shift);
    out[7] = _mm256_srai_epi32(_mm256_sub_epi32(tmp10, odd3), Shift);
    out[1] = _mm256_srai_epi32(_mm256_add_epi32(tmp11, odd2), Shift);
    out[6] = _mm256_srai_epi32(_mm256_sub_epi32(tmp11, odd2), Shift);
    out[2] = _mm256_srai_epi32(_mm256_add_epi32(tmp12, odd1), Shift);
    out[5] = _mm256_srai_epi32(_mm256_sub_epi32(tmp12, odd1), Shift);
    out[3] = _mm256_srai_epi32(_mm256_add_epi32(tmp13, odd0), Shift);
    out[4] = _mm256_srai_epi32(_mm256_sub_epi32(tmp13, odd0), Shift);
}

// Columns c and c + 1 multiplied by their quantisers, saturated to 16 bits,
// as [column c | column c + 1]; the coefficients are cleared.
__attribute__((target("avx2"), always_inline)) inline __m256i DequantColumns(int16_t* coefficients,
                                                                            const int16_t* quant, int c) {
    __m256i* at = reinterpret_cast<__m256i*>(coefficients + c * 8);
    const __m256i v = _mm256_loadu_si256(at);
    const __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(quant + c * 8));
    const __m256i low = _mm256_mullo_epi16(v, q), high = _mm256_mulhi_epi16(v, q);
    _mm256_storeu_si256(at, _mm256_setzero_si256());
    return _mm256_packs_epi32(_mm256_unpacklo_epi16(low, high), _mm256_unpackhi_epi16(low, high));
}

template <int Used>
__attribute__((target("avx2"))) void InverseDctAvx2(int16_t* coefficients, const int16_t* quant, uint8_t* out,
                                                    int stride) {
    // Row pass: element c is column c, lane r is row r.
    const __m256i zero = _mm256_setzero_si256();
    const __m256i c01 = DequantColumns(coefficients, quant, 0), c23 = DequantColumns(coefficients, quant, 2);
    const __m256i c45 = Used == 8 ? DequantColumns(coefficients, quant, 4) : zero;
    const __m256i c67 = Used == 8 ? DequantColumns(coefficients, quant, 6) : zero;
    __m256i p04, p15, p26, p37, r[8];
    Pairs256(c01, c45, p04, p15);
    Pairs256(c23, c67, p26, p37);
    IdctPass256<kConstBits - kPass1Bits>(p04, p15, p26, p37, 1 << (kConstBits - kPass1Bits - 1), r);
    // Result x of row r, saturated to 16 bits, turned so that lane x is column x.
    __m128i e[8];
    for (int x = 0; x < 8; ++x)
        e[x] = _mm_packs_epi32(_mm256_castsi256_si128(r[x]), _mm256_extracti128_si256(r[x], 1));
    Transpose8x8(e);
    // Column pass; the level shift of 128 rides on the rounding, since
    // adding 128 << 18 before the shift adds 128 after it.
    constexpr int kShift = kConstBits + kPass1Bits + 3;
    Pairs256(_mm256_set_m128i(e[1], e[0]), _mm256_set_m128i(e[5], e[4]), p04, p15);
    Pairs256(_mm256_set_m128i(e[3], e[2]), _mm256_set_m128i(e[7], e[6]), p26, p37);
    IdctPass256<kShift>(p04, p15, p26, p37, (1 << (kShift - 1)) + (128 << kShift), r);
    // Rows y and y + 1 come packed as [y x0-3, y+1 x0-3 | y x4-7, y+1 x4-7];
    // four rows of bytes then gather in order by one permutation.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    for (int y = 0; y < 8; y += 4) {
        const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(r[y], r[y + 1]),
                                                  _mm256_packs_epi32(r[y + 2], r[y + 3]));
        const __m256i rows = _mm256_permutevar8x32_epi32(bytes, order);
        const __m128i first = _mm256_castsi256_si128(rows), second = _mm256_extracti128_si256(rows, 1);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + y * stride), first);
        _mm_storeh_pd(reinterpret_cast<double*>(out + (y + 1) * stride), _mm_castsi128_pd(first));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + (y + 2) * stride), second);
        _mm_storeh_pd(reinterpret_cast<double*>(out + (y + 3) * stride), _mm_castsi128_pd(second));
    }
}

void InverseDctSse2(int16_t* coefficients, const int16_t* quant, uint8_t* out, int stride) {
    InverseDctVector<8>(coefficients, quant, out, stride);
}

void InverseDct4x4Sse2(int16_t* coefficients, const int16_t* quant, uint8_t* out, int stride) {
    InverseDctVector<4>(coefficients, quant, out, stride);
}

}  // namespace

void JpegDequantInverseDct(int16_t* coefficients, const int16_t* quant, bool firstFour, uint8_t* out, int stride) {
    switch (JpegSimdLevel()) {
        case 2:
            return (firstFour ? InverseDctAvx2<4> : InverseDctAvx2<8>)(coefficients, quant, out, stride);
        case 1:
            return (firstFour ? InverseDct4x4Sse2 : InverseDctSse2)(coefficients, quant, out, stride);
        default:
            return DequantInverseDctPlain(coefficients, quant, out, stride);
    }
}
#else
void JpegDequantInverseDct(int16_t* coefficients, const int16_t* quant, bool, uint8_t* out, int stride) {
    DequantInverseDctPlain(coefficients, quant, out, stride);
}
#endif

namespace {
// Quantisers of 1: the values stand as they are.
constexpr int16_t kUnitQuant[64] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

void InverseDctOf(const int32_t* coefficients, bool firstFour, uint8_t* out, int stride) {
    alignas(16) int16_t block[64];
    for (int i = 0; i < 64; ++i) block[i] = int16_t(Saturate16(coefficients[i]));
    JpegDequantInverseDct(block, kUnitQuant, firstFour, out, stride);
}
}  // namespace

void JpegInverseDct(const int32_t* coefficients, uint8_t* out, int stride) {
    InverseDctOf(coefficients, false, out, stride);
}

void JpegInverseDct4x4(const int32_t* coefficients, uint8_t* out, int stride) {
    InverseDctOf(coefficients, true, out, stride);
}


// ---------------------------------------------------------------------------
// Construction, memory and errors.

GJpegDecoder::GJpegDecoder() {
    m_huffman = new (std::nothrow) HuffmanTable[8];
    m_inPos = m_inEnd = m_input + kInputSpare;
}

GJpegDecoder::~GJpegDecoder() {
    FreeBlocks();
    delete[] m_huffman;
}

GJpegDecoder* GJpegDecoder::Create() {
    GJpegDecoder* decoder = new (std::nothrow) GJpegDecoder();
    AssertAllocated(decoder);
    if (decoder && !decoder->m_huffman) {
        delete decoder;
        return nullptr;
    }
    return decoder;
}

GJpegReader* GJpegReader::Create() {
    GJpegReader* reader = new (std::nothrow) GJpegReader();
    AssertAllocated(reader);
    return reader;
}

void* GJpegDecoder::Allocate(size_t size) {
    if (m_blockCount >= kMaxBlocks) {
        Fail(kErrTooManyBlocks);
        return nullptr;
    }
    void* block = std::calloc(1, size + 8);
    if (!block) {
        Fail(kErrMemory);
        return nullptr;
    }
    m_blocks[m_blockCount++] = block;
    return block;
}

void GJpegDecoder::FreeBlocks() {
    for (int i = 0; i < m_blockCount; ++i) std::free(m_blocks[i]);
    m_blockCount = 0;
    for (Component& c : m_components) {
        c.coefficients = nullptr;
        c.samples = nullptr;
    }
    m_rowBuffer[0] = m_rowBuffer[1] = nullptr;
}

bool GJpegDecoder::Fail(int code) {
    if (m_error == 0) m_error = code;
    m_ready = false;
    m_stream = nullptr;
    FreeBlocks();
    return false;
}

// ---------------------------------------------------------------------------
// Input.

bool GJpegDecoder::FillInput() {
    m_inPos = m_inEnd = m_input + kInputSpare;
    if (!m_streamEnded && m_stream) {
        int filled = 0;
        while (filled < kInputSize && !m_streamEnded) {
            bool end = false;
            const int n = m_stream->Read(m_inEnd + filled, kInputSize - filled, end);
            if (n < 0) return Fail(kErrStream);
            filled += n > kInputSize - filled ? kInputSize - filled : n;
            m_streamEnded = end;
            if (n == 0) break;
        }
        m_inEnd += filled;
    }
    return true;
}

int GJpegDecoder::TakeByteSlow() {
    if (m_error == 0 && FillInput() && m_inPos < m_inEnd) return *m_inPos++;
    // Nothing more: FF and D9 alternately for ever.
    m_padToggle = !m_padToggle;
    return m_padToggle ? 0xFF : kEoi;
}

int GJpegDecoder::ReadU16() {
    const int hi = TakeByte();
    return (hi << 8) | TakeByte();
}

bool GJpegDecoder::SkipBytes(int count) {
    while (count-- > 0) TakeByte();
    return m_error == 0;
}

int GJpegDecoder::NextMarker() {
    for (;;) {
        int b = TakeByte();
        while (b != 0xFF) b = TakeByte();
        do b = TakeByte();
        while (b == 0xFF);
        if (b != 0) return b;
    }
}

// ---------------------------------------------------------------------------
// Header segments.

// Handles the segments between markers; returns the first marker that the
// caller must see, or -1 on an error.
int GJpegDecoder::ProcessMarkers() {
    for (;;) {
        if (m_error) return -1;
        const int m = NextMarker();
        switch (m) {
            case kDht:
                if (!ReadHuffmanTables()) return -1;
                break;
            case kDqt:
                if (!ReadQuantTables()) return -1;
                break;
            case kDri:
                if (!ReadRestartInterval()) return -1;
                break;
            case kDac:
                Fail(kErrArithmetic);
                return -1;
            case kTem:
            case kJpg:
                Fail(kErrUnexpectedMarker);
                return -1;
            case kSoi:
            case kEoi:
            case kSos:
                return m;
            default:
                if (m >= kRst0 && m <= kRst7) {
                    Fail(kErrUnexpectedMarker);
                    return -1;
                }
                // SOF0-3, 5-7, 9-11, 13-15 (not DHT C4, JPG C8, DAC CC).
                if (m >= 0xC0 && m <= 0xCF) return m;
                if (!SkipSegment()) return -1;
                break;
        }
    }
}

bool GJpegDecoder::SkipSegment() {
    const int length = ReadU16();
    if (length < 2) return Fail(kErrSegmentLength);
    return SkipBytes(length - 2);
}

bool GJpegDecoder::ReadHuffmanTables() {
    int left = ReadU16();
    if (left < 2) return Fail(kErrHuffmanLength);
    left -= 2;
    while (left > 0) {
        const int index = TakeByte();
        const int slot = (index & 15) + 4 * ((index >> 4) & 1);
        if (slot >= 8) return Fail(kErrHuffmanSlot);
        HuffmanTable& table = m_huffman[slot];
        uint8_t counts[17] = {};
        int total = 0;
        for (int i = 1; i <= 16; ++i) {
            counts[i] = uint8_t(TakeByte());
            total += counts[i];
        }
        if (total > 255) return Fail(kErrHuffmanCounts);
        if (total + 17 > left) return Fail(kErrHuffmanLength);
        // Canonical codes must fit their lengths; an over-full set of
        // lengths has no code tree.
        uint32_t code = 0;
        for (int len = 1; len <= 16; ++len) {
            code = (code + counts[len]);
            if (code > (1u << len)) return Fail(kErrHuffmanCounts);
            code <<= 1;
        }
        std::memcpy(table.counts, counts, sizeof counts);
        for (int i = 0; i < total; ++i) table.symbols[i] = uint8_t(TakeByte());
        table.defined = true;
        BuildHuffmanTable(table, slot >= 4);
        left -= total + 17;
    }
    return m_error == 0;
}

void GJpegDecoder::BuildHuffmanTable(HuffmanTable& t, bool ac) {
    std::memset(t.fast, 0, sizeof t.fast);
    std::memset(t.lookup, 0, sizeof t.lookup);
    uint32_t code = 0;
    int index = 0;
    for (int len = 1; len <= 16; ++len) {
        t.delta[len] = index - int(code);
        for (int i = 0; i < t.counts[len]; ++i, ++index, ++code) {
            if (len > kLookBits) continue;
            const int symbol = t.symbols[index];
            if (len <= kFastBits) {
                const int first = int(code << (kFastBits - len));
                const int span = 1 << (kFastBits - len);
                for (int j = 0; j < span; ++j) t.fast[first + j] = uint16_t((len << 8) | symbol);
            }
            // Run, size and the value bits all within the look-up.
            const int run = ac ? symbol >> 4 : 0, size = ac ? symbol & 15 : symbol;
            const bool end = ac && size == 0 && run != 15;
            if ((size == 0 && !end && ac) || size > 15 || len + size > kLookBits) continue;
            const int first = int(code << (kLookBits - len));
            const int span = 1 << (kLookBits - len);
            for (int j = 0; j < span; ++j) {
                const int value = size ? Extend((j >> (kLookBits - len - size)) & ((1 << size) - 1), size) : 0;
                t.lookup[first + j] =
                    int32_t(uint32_t(value) << 16) | (run << 8) | (end ? kEndOfBlock : 0) | (len + size);
            }
        }
        t.maxCode[len] = code << (16 - len);
        code <<= 1;
    }
    t.maxCode[17] = 0xFFFFFFFFu;
}

bool GJpegDecoder::ReadQuantTables() {
    int left = ReadU16();
    if (left < 2) return Fail(kErrQuantLength);
    left -= 2;
    while (left > 0) {
        const int info = TakeByte();
        const int number = info & 15;
        if (number > 3) return Fail(kErrQuantNumber);
        const bool wide = (info >> 4) != 0;
        const int need = wide ? 129 : 65;
        if (need > left) return Fail(kErrQuantTableLength);
        for (int k = 0; k < 64; ++k) m_quant[number][k] = wide ? ReadU16() : TakeByte();
        m_quantDefined[number] = true;
        // The inverse DCT's copy: in block order, 1 for the DC value.
        bool fits = true;
        for (int k = 0; k < 64; ++k) {
            m_dequant[number][kZigzagToBlock[k]] = int16_t(k ? m_quant[number][k] : 1);
            fits = fits && m_quant[number][k] <= 32767;
        }
        m_dequantShort[number] = fits;
        left -= need;
    }
    return m_error == 0;
}

bool GJpegDecoder::ReadRestartInterval() {
    if (ReadU16() != 4) return Fail(kErrRestartLength);
    m_restartInterval = ReadU16();
    return m_error == 0;
}

bool GJpegDecoder::ReadFrame() {
    const int length = ReadU16();
    const int precision = TakeByte();
    const int height = ReadU16();
    const int width = ReadU16();
    const int count = TakeByte();
    if (precision != 8) return Fail(kErrPrecision);
    if (height == 0 || height > 8192) return Fail(kErrHeight);
    if (width == 0 || width > 8192) return Fail(kErrWidth);
    if (count > 4) return Fail(kErrComponentCount);
    if (length != 8 + 3 * count) return Fail(kErrFrameLength);
    m_width = width;
    m_height = height;
    m_componentCount = count;
    for (int i = 0; i < count; ++i) {
        Component& c = m_components[i];
        c.id = TakeByte();
        const int hv = TakeByte();
        c.h = hv >> 4;
        c.v = hv & 15;
        c.quantTable = TakeByte();
    }
    return m_error == 0;
}

bool GJpegDecoder::ReadScanHeader() {
    const int length = ReadU16();
    const int count = TakeByte();
    if (count < 1 || count > 4 || length != 6 + 2 * count) return Fail(kErrScanLength);
    m_scanCount = count;
    for (int i = 0; i < count; ++i) {
        const int id = TakeByte();
        const int tables = TakeByte();
        int found = -1;
        for (int c = 0; c < m_componentCount; ++c)
            if (m_components[c].id == id) {
                found = c;
                break;
            }
        if (found < 0) return Fail(kErrScanComponent);
        m_scanComponents[i] = found;
        // Table numbers above 3 name no table.
        if ((tables >> 4) > 3 || (tables & 15) > 3) return Fail(kErrNoHuffmanTable);
        m_components[found].dcTable = tables >> 4;
        m_components[found].acTable = (tables & 15) + 4;
    }
    m_ss = TakeByte();
    m_se = TakeByte();
    const int approx = TakeByte();
    m_ah = approx >> 4;
    m_al = approx & 15;
    if (!m_progressive) {
        m_ss = 0;
        m_se = 63;
    }
    return m_error == 0;
}

void GJpegDecoder::WorkOutScanLayout() {
    if (m_scanCount == 1) {
        const Component& c = m_components[m_scanComponents[0]];
        m_mcusWide = c.blocksWide;
        m_mcusHigh = c.blocksHigh;
    } else {
        m_mcusWide = ((m_width + 7) / 8 + m_hMax - 1) / m_hMax;
        m_mcusHigh = ((m_height + 7) / 8 + m_vMax - 1) / m_vMax;
    }
}

void GJpegDecoder::ResetEntropy() {
    for (Component& c : m_components) c.lastDc = 0;
    m_eobRun = 0;
}

// Reads markers up to the next scan and prepares it: 1 with a scan, 0 at EOI,
// -1 on an error.
int GJpegDecoder::StartScan() {
    const int m = ProcessMarkers();
    if (m < 0) return -1;
    if (m == kEoi) return 0;
    if (m != kSos) return Fail(kErrUnexpectedMarker), -1;
    if (!ReadScanHeader()) return -1;
    if (m_progressive) {
        if (m_se < m_ss || m_se > 63 || (m_ss > 0 && m_scanCount > 1) || (m_ss == 0 && m_se > 0))
            return Fail(kErrSpectral), -1;
        if (m_ah != 0 && m_ah != m_al + 1) return Fail(kErrApproximation), -1;
    } else {
        // A sequential picture split into several scans is not supported:
        // its one scan must hold every frame component.
        int seen = 0;
        for (int i = 0; i < m_scanCount; ++i) seen |= 1 << m_scanComponents[i];
        if (m_scanCount != m_componentCount || seen != (1 << m_componentCount) - 1)
            return Fail(kErrUnexpectedMarker), -1;
    }
    WorkOutScanLayout();
    for (int i = 0; i < m_scanCount; ++i) {
        const Component& c = m_components[m_scanComponents[i]];
        if (c.quantTable > 3 || !m_quantDefined[c.quantTable]) return Fail(kErrNoQuantTable), -1;
        if (m_ss == 0 && !m_huffman[c.dcTable].defined) return Fail(kErrNoHuffmanTable), -1;
        if (m_se > 0 && !m_huffman[c.acTable].defined) return Fail(kErrNoHuffmanTable), -1;
    }
    ResetEntropy();
    m_restartsLeft = m_restartInterval;
    m_nextRestart = 0;
    ResetBits();
    return 1;
}

bool GJpegDecoder::SetUpFrame() {
    if (m_componentCount == 1) {
        m_outComponents = 1;
        m_components[0].h = m_components[0].v = 1;
        m_hMax = m_vMax = 1;
    } else if (m_componentCount == 3) {
        const Component* c = m_components;
        if (c[1].h != 1 || c[1].v != 1 || c[2].h != 1 || c[2].v != 1 || c[0].h < 1 || c[0].h > 2 ||
            c[0].v < 1 || c[0].v > 2)
            return Fail(kErrSampling);
        m_outComponents = 3;
        m_hMax = c[0].h;
        m_vMax = c[0].v;
    } else {
        return Fail(kErrColorComponents);
    }
    m_mcuWidth = 8 * m_hMax;
    m_mcuHeight = 8 * m_vMax;
    const int mcusWide = (m_width + m_mcuWidth - 1) / m_mcuWidth;
    const int mcusHigh = (m_height + m_mcuHeight - 1) / m_mcuHeight;
    const int blocksPerMcu = m_componentCount == 1 ? 1 : m_hMax * m_vMax + 2;
    if (mcusWide * blocksPerMcu > 6144) return Fail(kErrBlockRange);

    for (int i = 0; i < m_componentCount; ++i) {
        Component& c = m_components[i];
        c.blocksWide = ((m_width * c.h + m_hMax - 1) / m_hMax + 7) / 8;
        c.blocksHigh = ((m_height * c.v + m_vMax - 1) / m_vMax + 7) / 8;
        c.sampleStride = mcusWide * c.h * 8;
        c.samples = static_cast<uint8_t*>(Allocate(size_t(c.sampleStride) * c.v * 8));
        if (!c.samples) return false;
        if (m_progressive) {
            c.coefWide = mcusWide * c.h;
            c.coefHigh = mcusHigh * c.v;
            c.coefficients =
                static_cast<int16_t*>(Allocate(size_t(c.coefWide) * c.coefHigh * 64 * sizeof(int16_t)));
            if (!c.coefficients) return false;
        }
    }
    m_rowBytes = m_width * (m_outComponents == 1 ? 1 : 4);
    const size_t rowSize = size_t((m_width + 15) & ~15) * (m_outComponents == 1 ? 1 : 4);
    for (uint8_t*& buffer : m_rowBuffer) {
        buffer = static_cast<uint8_t*>(Allocate(rowSize));
        if (!buffer) return false;
    }
    m_rowsLeft = m_height;
    m_mcuRowsLeft = 0;
    m_mcuRow = 0;
    std::memset(m_block, 0, sizeof m_block);
    return true;
}

int GJpegDecoder::Begin(GInputStream* stream) {
    if (ReadFrameHeader(stream) != 0 || !SetUpFrame()) return -1;
    if (m_progressive) {
        if (!DecodeProgressive()) return -1;
    } else {
        const int scan = StartScan();
        if (scan < 0) return -1;
        if (scan == 0) return Fail(kErrUnexpectedMarker), -1;
    }
    m_ready = true;
    return 0;
}

int GJpegDecoder::ReadFrameHeader(GInputStream* stream) {
    FreeBlocks();
    m_stream = stream;
    m_error = 0;
    m_ready = false;
    m_width = m_height = 0;
    m_progressive = false;
    m_componentCount = m_outComponents = 0;
    for (Component& c : m_components) c = Component();
    std::memset(m_quantDefined, 0, sizeof m_quantDefined);
    if (!m_huffman) return Fail(kErrMemory), -1;
    for (int i = 0; i < 8; ++i) m_huffman[i].defined = false;
    m_restartInterval = m_restartsLeft = m_nextRestart = m_eobRun = 0;
    m_inPos = m_inEnd = m_input + kInputSpare;
    m_streamEnded = false;
    m_padToggle = false;
    ResetBits();
    if (!stream) return Fail(kErrStream), -1;

    // SOI must start within the first 512 bytes and be followed by a marker.
    int previous = TakeByte();
    bool found = false;
    for (int start = 0; start < 512 && !m_error; ++start) {
        const int b = TakeByte();
        if (previous == 0xFF && b == kSoi) {
            found = true;
            break;
        }
        previous = b;
    }
    if (m_error) return -1;
    if (!found) return Fail(kErrNoStart), -1;
    if (TakeByte() != 0xFF) return Fail(kErrNoStart), -1;
    PushBack(0xFF);

    const int sof = ProcessMarkers();
    if (sof < 0) return -1;
    if (sof == kSof2) {
        m_progressive = true;
    } else if (sof == kSof9) {
        return Fail(kErrArithmetic), -1;
    } else if (sof != kSof0 && sof != kSof1) {
        return Fail(kErrUnsupportedFrame), -1;
    }
    return ReadFrame() ? 0 : -1;
}

uint64_t GJpegDecoder::FrameBlocks() const {
    int hMax = 1, vMax = 1;
    for (int i = 0; i < m_componentCount; ++i) {
        hMax = m_components[i].h > hMax ? m_components[i].h : hMax;
        vMax = m_components[i].v > vMax ? m_components[i].v : vMax;
    }
    uint64_t blocks = 0;
    for (int i = 0; i < m_componentCount; ++i) {
        const Component& c = m_components[i];
        const uint64_t wide = ((uint64_t(m_width) * c.h + hMax - 1) / hMax + 7) / 8;
        const uint64_t high = ((uint64_t(m_height) * c.v + vMax - 1) / vMax + 7) / 8;
        blocks += wide * high;
    }
    return blocks;
}

// ---------------------------------------------------------------------------
// Entropy-coded data.

void GJpegDecoder::ResetBits() {
    m_bits = 0;
    m_bitCount = 0;
    m_marker = false;
}

// The fast top-up: when the next eight bytes hold no FF, as many of them as
// fit go into the bit buffer in one go. False when they could not.
inline bool GJpegDecoder::FillWord(uint64_t& bits, int& count) {
    if (m_marker || m_inEnd - m_inPos < 8) return false;
    const uint64_t word = LoadBigEndian64(m_inPos);
    if (HasByteFF(word)) return false;
    bits |= word >> count;
    m_inPos += (63 - count) >> 3;
    count |= 56;
    return true;
}

// Tops the bit buffer up to at least 56 bits. Bits below the count may hold
// the next bytes already (the fast path loads whole words): they are always
// the bits that come next, so filling them in again changes nothing.
void GJpegDecoder::FillBits() {
    if (!FillWord(m_bits, m_bitCount)) FillBytes();
}

// The top-up byte by byte, for when FillWord could not: FF bytes, a marker
// or the end of the buffer ahead.
void GJpegDecoder::FillBytes() {
    if (!m_marker) {
        // Plain bytes straight from the buffer while none of them is FF.
        uint64_t bits = m_bits;
        int count = m_bitCount;
        const uint8_t* pos = m_inPos;
        const uint8_t* end = m_inEnd;
        while (count <= 56 && pos < end && *pos != 0xFF) {
            bits |= uint64_t(*pos++) << (56 - count);
            count += 8;
        }
        m_bits = bits;
        m_bitCount = count;
        m_inPos = const_cast<uint8_t*>(pos);
    }
    while (m_bitCount <= 56) {
        int b = 0xFF;
        if (!m_marker) {
            b = TakeByte();
            if (b == 0xFF) {
                const int next = TakeByte();
                if (next != 0) {
                    // A marker: leave it in the input and read 1 bits from here on.
                    PushBack(uint8_t(next));
                    PushBack(0xFF);
                    m_marker = true;
                }
            }
        }
        m_bits |= uint64_t(b) << (56 - m_bitCount);
        m_bitCount += 8;
    }
}

// FillBits on a bit buffer held in locals by a hot loop.
inline void GJpegDecoder::Refill(uint64_t& bits, int& count) {
    if (FillWord(bits, count)) return;
    m_bits = bits;
    m_bitCount = count;
    FillBytes();
    bits = m_bits;
    count = m_bitCount;
}

inline int GJpegDecoder::GetBits(int count) {
    if (count == 0) return 0;
    if (m_bitCount < count) FillBits();
    const int v = int(m_bits >> (64 - count));
    m_bits <<= count;
    m_bitCount -= count;
    return v;
}

inline int GJpegDecoder::GetBit() {
    if (m_bitCount < 1) FillBits();
    const int v = int(m_bits >> 63);
    m_bits <<= 1;
    m_bitCount -= 1;
    return v;
}

// The next symbol, or -1 for a code the table lacks.
inline int GJpegDecoder::DecodeSymbol(const HuffmanTable& t) {
    if (m_bitCount < 16) FillBits();
    const int e = t.fast[m_bits >> (64 - kFastBits)];
    if (e) {
        const int len = e >> 8;
        m_bits <<= len;
        m_bitCount -= len;
        return e & 255;
    }
    const uint32_t code = uint32_t(m_bits >> 48);
    int len = kFastBits + 1;
    while (code >= t.maxCode[len]) ++len;
    if (len > 16) {
        // Past a marker the data reads as 1 bits, which no code has: those
        // blocks decode as empty rather than failing. Any other code missing
        // from the table is corrupt data.
        if (!m_marker || code != 0xFFFF) return -1;
        m_bits <<= 16;
        m_bitCount -= 16;
        return 0;
    }
    m_bits <<= len;
    m_bitCount -= len;
    return t.symbols[int(code >> (16 - len)) + t.delta[len]];
}

inline bool GJpegDecoder::DecodeDcDiff(const HuffmanTable& dc, uint64_t& bits, int& count, int& diff) {
    if (count < kLookBits) Refill(bits, count);
    if (const int e = dc.lookup[bits >> (64 - kLookBits)]) {
        bits <<= e & 31;
        count -= e & 31;
        diff = e >> 16;
        return true;
    }
    m_bits = bits;
    m_bitCount = count;
    const int s = DecodeSymbol(dc);
    if (s < 0 || s > 15) return Fail(kErrEntropyData);
    diff = s ? Extend(GetBits(s), s) : 0;
    bits = m_bits;
    count = m_bitCount;
    return true;
}

bool GJpegDecoder::ProcessRestart() {
    ResetBits();
    int budget = 1536;
    int b = TakeByte();
    while (b != 0xFF) {
        if (--budget <= 0) return Fail(kErrRestart);
        b = TakeByte();
    }
    do {
        if (--budget <= 0) return Fail(kErrRestart);
        b = TakeByte();
    } while (b == 0xFF);
    if (b != kRst0 + m_nextRestart) return Fail(kErrRestart);
    ResetEntropy();
    m_restartsLeft = m_restartInterval;
    m_nextRestart = (m_nextRestart + 1) & 7;
    return m_error == 0;
}

// Called before each MCU: handles a restart when the interval is used up.
inline bool GJpegDecoder::CountRestart() {
    if (m_restartInterval == 0) return true;
    if (m_restartsLeft == 0 && !ProcessRestart()) return false;
    --m_restartsLeft;
    return true;
}

// ---------------------------------------------------------------------------
// Sequential pictures.

bool GJpegDecoder::DecodeSequentialBlock(Component& comp, uint8_t* out, int stride) {
    const HuffmanTable& dc = m_huffman[comp.dcTable];
    const HuffmanTable& ac = m_huffman[comp.acTable];
    const int* q = m_quant[comp.quantTable];
    int16_t* block = m_block;
    // The bit buffer lives in locals here; the slow paths work on the members.
    uint64_t bits = m_bits;
    int count = m_bitCount;
    const auto spill = [&] { m_bits = bits, m_bitCount = count; };
    const auto reload = [&] { bits = m_bits, count = m_bitCount; };

    int diff;
    if (!DecodeDcDiff(dc, bits, count, diff)) return false;
    comp.lastDc = int(uint32_t(comp.lastDc) + uint32_t(diff));
    block[0] = int16_t(Saturate16(int64_t(comp.lastDc) * q[0]));

    int last = 0;
    int k = 1;
    for (; k < 64; ++k) {
        if (count < kLookBits) Refill(bits, count);
        if (const int e = ac.lookup[bits >> (64 - kLookBits)]) {
            // Run, size and value in one look-up; a run past the block
            // ends the loop with k above 64.
            bits <<= e & 31;
            count -= e & 31;
            if (e & kEndOfBlock) break;
            k += uint8_t(e >> 8);
            last = k;
            block[kZigzagToBlock[k]] = int16_t(e >> 16);
            continue;
        }
        spill();
        const int rs = DecodeSymbol(ac);
        if (rs < 0) return Fail(kErrEntropyData);
        const int r = rs >> 4, size = rs & 15;
        if (size) {
            k += r;
            if (k > 63) return Fail(kErrEntropyData);
            last = k;
            block[kZigzagToBlock[k]] = int16_t(Extend(GetBits(size), size));
        } else if (r == 15) {
            if (k + 15 > 63) return Fail(kErrEntropyData);
            k += 15;
        } else {
            reload();
            break;
        }
        reload();
    }
    spill();
    if (k > 64) return Fail(kErrEntropyData);

    TransformBlock(last, comp.quantTable, out, stride);
    return true;
}

// The inverse DCT of the working block with quantisation table `table`,
// whose last non-zero coefficient has zigzag index last; leaves the working
// block zeroed. The block holds the DC value already multiplied by its
// quantiser, the AC values as coded.
void GJpegDecoder::TransformBlock(int last, int table, uint8_t* out, int stride) {
    int16_t* block = m_block;
    if (last == 0) {
        // DC only: every row and column takes the DC shortcut, so the whole
        // block is one value.
        const uint64_t row = 0x0101010101010101u * Clamp255(((block[0] * 4 + 16) >> 5) + 128);
        for (int y = 0; y < 8; ++y) std::memcpy(out + y * stride, &row, 8);
        block[0] = 0;
        return;
    }
    const int16_t* quant = m_dequant[table];
    if (!m_dequantShort[table]) {
        // Quantisers above 16 bits signed: the products are formed here.
        const int* q = m_quant[table];
        for (int k = 1; k <= last; ++k) {
            int16_t& c = block[kZigzagToBlock[k]];
            c = int16_t(Saturate16(int32_t(c) * q[k]));
        }
        quant = kUnitQuant;
    }
    // The first ten coefficients in zigzag order lie in the first four rows
    // and columns.
    JpegDequantInverseDct(block, quant, last < 10, out, stride);
}

bool GJpegDecoder::DecodeSequentialRow() {
    for (int mx = 0; mx < m_mcusWide; ++mx) {
        if (!CountRestart()) return false;
        for (int i = 0; i < m_scanCount; ++i) {
            Component& c = m_components[m_scanComponents[i]];
            const int stride = c.sampleStride;
            uint8_t* base = c.samples + mx * c.h * 8;
            for (int v = 0; v < c.v; ++v)
                for (int h = 0; h < c.h; ++h)
                    if (!DecodeSequentialBlock(c, base + v * 8 * stride + h * 8, stride)) return false;
        }
    }
    return true;
}

// After the last MCU row: back to header reading up to the next marker.
bool GJpegDecoder::FinishSequential() {
    ResetBits();
    return ProcessMarkers() >= 0;
}

// ---------------------------------------------------------------------------
// Progressive pictures.

bool GJpegDecoder::DecodeProgressive() {
    for (;;) {
        const int scan = StartScan();
        if (scan < 0) return false;
        if (scan == 0) break;
        if (!DecodeProgressiveScan()) return false;
        ResetBits();
    }
    // Output goes through all frame components in frame order.
    m_scanCount = m_componentCount;
    for (int i = 0; i < m_componentCount; ++i) m_scanComponents[i] = i;
    WorkOutScanLayout();
    return true;
}

bool GJpegDecoder::DecodeProgressiveScan() {
    if (m_scanCount == 1) {
        Component& c = m_components[m_scanComponents[0]];
        // The blocks of a first AC scan that an end-of-band run covers get
        // nothing: without restarts, which would end the run, a row's worth
        // of them is passed in one step.
        const bool passRuns = m_ss > 0 && m_ah == 0 && m_restartInterval == 0;
        for (int by = 0; by < m_mcusHigh; ++by)
            for (int bx = 0; bx < m_mcusWide; ++bx) {
                if (passRuns && m_eobRun > 0) {
                    const int n = m_eobRun < m_mcusWide - bx ? m_eobRun : m_mcusWide - bx;
                    m_eobRun -= n;
                    bx += n - 1;
                    continue;
                }
                if (!CountRestart() || !DecodeProgressiveBlock(c, bx, by)) return false;
            }
        return true;
    }
    for (int my = 0; my < m_mcusHigh; ++my)
        for (int mx = 0; mx < m_mcusWide; ++mx) {
            if (!CountRestart()) return false;
            for (int i = 0; i < m_scanCount; ++i) {
                Component& c = m_components[m_scanComponents[i]];
                for (int v = 0; v < c.v; ++v)
                    for (int h = 0; h < c.h; ++h)
                        if (!DecodeProgressiveBlock(c, mx * c.h + h, my * c.v + v)) return false;
            }
        }
    return true;
}

int16_t* GJpegDecoder::CoefficientBlock(const Component& comp, int bx, int by) {
    if (!comp.coefficients || bx < 0 || by < 0 || bx >= comp.coefWide || by >= comp.coefHigh) return nullptr;
    return comp.coefficients + (size_t(by) * comp.coefWide + bx) * 64;
}

int GJpegDecoder::CopyBlockOut(int component, int bx, int by, int16_t* out) const {
    if (component < 0 || component >= m_componentCount) return kErrBlockRange;
    const int16_t* block = CoefficientBlock(m_components[component], bx, by);
    if (!block) return kErrBlockRange;
    std::memcpy(out, block, 64 * sizeof(int16_t));
    return 0;
}

int GJpegDecoder::CopyBlockIn(int component, int bx, int by, const int16_t* in) {
    if (component < 0 || component >= m_componentCount) return kErrBlockRange;
    int16_t* block = CoefficientBlock(m_components[component], bx, by);
    if (!block) return kErrBlockRange;
    std::memcpy(block, in, 64 * sizeof(int16_t));
    return 0;
}

bool GJpegDecoder::DecodeProgressiveBlock(Component& comp, int bx, int by) {
    int16_t* block = CoefficientBlock(comp, bx, by);
    if (!block) return Fail(kErrBlockRange);
    if (m_ss == 0) return m_ah == 0 ? DecodeDcFirst(comp, block) : DecodeDcRefine(block);
    return m_ah == 0 ? DecodeAcFirst(comp, block) : DecodeAcRefine(comp, block);
}

// The first scans look codes and their value bits up in one go, as the
// sequential blocks do; what the look-up lacks takes the slow path.
bool GJpegDecoder::DecodeDcFirst(Component& comp, int16_t* block) {
    int diff;
    if (!DecodeDcDiff(m_huffman[comp.dcTable], m_bits, m_bitCount, diff)) return false;
    comp.lastDc = int(uint32_t(comp.lastDc) + uint32_t(diff));
    block[0] = int16_t(uint32_t(comp.lastDc) << m_al);
    return true;
}

bool GJpegDecoder::DecodeDcRefine(int16_t* block) {
    if (GetBit()) block[0] = int16_t(block[0] | (1 << m_al));
    return true;
}

bool GJpegDecoder::DecodeAcFirst(Component& comp, int16_t* block) {
    if (m_eobRun > 0) {
        --m_eobRun;
        return true;
    }
    const HuffmanTable& ac = m_huffman[comp.acTable];
    for (int k = m_ss; k <= m_se; ++k) {
        if (m_bitCount < kLookBits) FillBits();
        if (const int e = ac.lookup[m_bits >> (64 - kLookBits)]) {
            // Run, size and value in one look-up; an end of band with its
            // run length bits after it.
            m_bits <<= e & 31;
            m_bitCount -= e & 31;
            const int r = (e >> 8) & 15;
            if (e & kEndOfBlock) {
                m_eobRun = (1 << r) + GetBits(r) - 1;
                break;
            }
            k += r;
            if (k > 63) return Fail(kErrEntropyData);
            block[k] = int16_t(uint32_t(e >> 16) << m_al);
            continue;
        }
        const int rs = DecodeSymbol(ac);
        if (rs < 0) return Fail(kErrEntropyData);
        const int r = rs >> 4, s = rs & 15;
        if (s) {
            k += r;
            if (k > 63) return Fail(kErrEntropyData);
            block[k] = int16_t(uint32_t(Extend(GetBits(s), s)) << m_al);
        } else if (r == 15) {
            if (k + 15 > 63) return Fail(kErrEntropyData);
            k += 15;
        } else {
            m_eobRun = (1 << r) + GetBits(r) - 1;
            break;
        }
    }
    return true;
}

// Correction bits of T.81 G.1.2.3. The bit buffer lives in locals here,
// as in the sequential blocks; the slow paths work on the members.
bool GJpegDecoder::DecodeAcRefine(Component& comp, int16_t* block) {
    const int p1 = 1 << m_al, m1 = -p1, se = m_se;
    int k = m_ss;
    uint64_t bits = m_bits;
    int count = m_bitCount;
    const auto spill = [&] { m_bits = bits, m_bitCount = count; };
    const auto reload = [&] { bits = m_bits, count = m_bitCount; };
    // The correction bit is as good as random: the update does not branch
    // on it.
    const auto refine = [&](int16_t& coef) {
        if (count < 1) Refill(bits, count);
        const int set = int(bits >> 63);
        bits <<= 1;
        --count;
        const int grow = set & int((coef & p1) == 0);
        coef = int16_t(coef + grow * (coef >= 0 ? p1 : m1));
    };
    // The band's coefficients that are non-zero; refining keeps them so.
    const uint64_t band = se < 63 ? (uint64_t(2) << se) - 1 : ~uint64_t(0);
    uint64_t nonZero = NonZeroCoefficients(block) & band;
    if (m_eobRun == 0) {
        const HuffmanTable& ac = m_huffman[comp.acTable];
        for (; k <= se; ++k) {
            int r, s;
            if (count < kLookBits) Refill(bits, count);
            if (const int e = ac.lookup[bits >> (64 - kLookBits)]) {
                // The look-up holds the new coefficient's sign bit as its
                // value, +1 or -1; a larger value is a size above 1.
                bits <<= e & 31;
                count -= e & 31;
                r = (e >> 8) & 15;
                if (e & kEndOfBlock) {
                    spill();
                    m_eobRun = (1 << r) + GetBits(r);
                    reload();
                    break;
                }
                const int value = e >> 16;
                if (value != 1 && value != -1) return Fail(kErrEntropyData);
                s = value > 0 ? p1 : m1;
            } else {
                spill();
                const int rs = DecodeSymbol(ac);
                if (rs < 0) return Fail(kErrEntropyData);
                r = rs >> 4;
                s = rs & 15;
                if (s) {
                    if (s != 1) return Fail(kErrEntropyData);
                    s = GetBit() ? p1 : m1;
                } else if (r != 15) {
                    m_eobRun = (1 << r) + GetBits(r);
                    reload();
                    break;
                }
                reload();
            }
            // Skip r zero coefficients, refining the non-zero ones passed;
            // the next zero one (or the end of the band) is where k stops.
            const uint64_t ahead = band >> k << k;
            uint64_t zeros = ~nonZero & ahead;
            for (int i = 0; i < r && zeros; ++i) zeros &= zeros - 1;
            const int stop = zeros ? __builtin_ctzll(zeros) : se + 1;
            uint64_t passed = nonZero & ahead & (stop > 63 ? ~uint64_t(0) : (uint64_t(1) << stop) - 1);
            for (; passed; passed &= passed - 1) refine(block[__builtin_ctzll(passed)]);
            k = stop;
            if (s) {
                if (k > 63) return Fail(kErrEntropyData);
                block[k] = int16_t(s);
                nonZero |= uint64_t(1) << k;
            }
        }
    }
    if (m_eobRun > 0) {
        if (k <= se) {
            // The non-zero coefficients from k to se, in order.
            for (uint64_t left = nonZero >> k << k; left; left &= left - 1) refine(block[__builtin_ctzll(left)]);
        }
        --m_eobRun;
    }
    spill();
    return true;
}

// Dequantises and transforms one MCU row of the coefficient buffers.
void GJpegDecoder::FetchProgressiveRow() {
    for (int i = 0; i < m_componentCount; ++i) {
        Component& c = m_components[i];
        const int* q = m_quant[c.quantTable & 3];
        for (int v = 0; v < c.v; ++v) {
            const int by = m_mcuRow * c.v + v;
            for (int bx = 0; bx < m_mcusWide * c.h; ++bx) {
                const int16_t* src = c.coefficients + (size_t(by) * c.coefWide + bx) * 64;
                uint64_t nonZero = NonZeroCoefficients(src);
                const int last = nonZero ? 63 - __builtin_clzll(nonZero) : 0;
                for (; nonZero; nonZero &= nonZero - 1) {
                    const int k = __builtin_ctzll(nonZero);
                    m_block[kZigzagToBlock[k]] = src[k];
                }
                m_block[0] = int16_t(Saturate16(int64_t(src[0]) * q[0]));
                TransformBlock(last, c.quantTable & 3, c.samples + v * 8 * c.sampleStride + bx * 8, c.sampleStride);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Output.

// Converts the line m_mcuRowLine of the MCU row into row buffer 0, and for
// vertically subsampled pictures the line after it into row buffer 1.
void GJpegDecoder::ConvertRows() {
    const int line = m_mcuRowLine;
    if (m_outComponents == 1) {
        const Component& y = m_components[0];
        std::memcpy(m_rowBuffer[0], y.samples + line * y.sampleStride, size_t(m_width));
        return;
    }
    // With vertical subsampling the line after shares the chroma line.
    for (int r = 0; r < m_vMax; ++r) ConvertLine(line + r, m_rowBuffer[r]);
}

// With vertical subsampling two lines share a chroma line.
GJpegDecoder::SampleLines GJpegDecoder::LineSamples(int line) const {
    const Component* c = m_components;
    const int chromaLine = line / m_vMax;
    return {c[0].samples + line * c[0].sampleStride, c[1].samples + chromaLine * c[1].sampleStride,
            c[2].samples + chromaLine * c[2].sampleStride};
}

// Converts the line `line` of the MCU row into width pixels of R, G, B, 0.
// The buffer and sample lines are wide enough for a last odd pixel.
void GJpegDecoder::ConvertLine(int line, uint8_t* out) const {
    const SampleLines s = LineSamples(line);
    if (m_hMax == 1)
        ConvertRowFullRgb0(s.y, s.cb, s.cr, out, m_width);
    else
        ConvertRowHalfRgb0(s.y, s.cb, s.cr, out, (m_width + 1) / 2);
}

// Converts the line `line` of the MCU row into width pixels of B, G, R, and
// with next the line after it, which must share its chroma line, into next.
void GJpegDecoder::ConvertLinesToBgr(int line, uint8_t* out, uint8_t* next) const {
    const SampleLines s = LineSamples(line);
    const uint8_t* y1 = next ? s.y + m_components[0].sampleStride : nullptr;
    (m_hMax == 1 ? LinesToBgr<0> : LinesToBgr<1>)(s.y, y1, s.cb, s.cr, out, next, m_width);
}

bool GJpegDecoder::StartMcuRow() {
    if (m_progressive) {
        FetchProgressiveRow();
    } else {
        if (!DecodeSequentialRow()) return false;
        if (m_rowsLeft <= m_mcuHeight && !FinishSequential()) return false;
    }
    ++m_mcuRow;
    m_mcuRowsLeft = m_mcuHeight;
    m_mcuRowLine = 0;
    return true;
}

int GJpegDecoder::RowsToBgr(uint8_t* out, size_t stride) {
    if (!m_ready || m_error || m_outComponents != 3) {
        m_stream = nullptr;
        return 0;
    }
    int written = 0;
    while (m_rowsLeft > 0) {
        if (m_mcuRowsLeft == 0 && !StartMcuRow()) return written;
        const int lines = m_mcuRowsLeft < m_rowsLeft ? m_mcuRowsLeft : m_rowsLeft;
        for (int i = 0; i < lines;) {
            // Two lines that share a chroma line go together.
            uint8_t* row = out + size_t(written) * stride;
            const bool pair = m_vMax == 2 && ((m_mcuRowLine + i) & 1) == 0 && i + 1 < lines;
            ConvertLinesToBgr(m_mcuRowLine + i, row, pair ? row + stride : nullptr);
            i += pair ? 2 : 1;
            written += pair ? 2 : 1;
        }
        m_mcuRowLine += lines;
        m_mcuRowsLeft -= lines;
        m_rowsLeft -= lines;
    }
    m_stream = nullptr;
    return written;
}

int GJpegDecoder::NextRow(const uint8_t*& row, int& bytes) {
    if (!m_ready || m_error) {
        m_stream = nullptr;
        return -1;
    }
    if (m_rowsLeft <= 0) {
        m_stream = nullptr;
        return 1;
    }
    if (m_mcuRowsLeft == 0 && !StartMcuRow()) return -1;
    if (m_outComponents == 3 && m_vMax == 2 && (m_mcuRowLine & 1)) {
        row = m_rowBuffer[1];
    } else {
        ConvertRows();
        row = m_rowBuffer[0];
    }
    bytes = m_rowBytes;
    ++m_mcuRowLine;
    --m_mcuRowsLeft;
    --m_rowsLeft;
    return 0;
}

bool DecodeJpegToBgr(GJpegDecoder& decoder, GInputStream* stream, int width, int height, uint8_t* out,
                     size_t stride) {
    if (decoder.Begin(stream) != 0 || decoder.Components() != 3 || decoder.Width() != width ||
        decoder.Height() != height)
        return false;
    return decoder.RowsToBgr(out, stride) == height;
}
