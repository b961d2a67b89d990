#pragma once
// Helpers of the blitter tests: images filled from a seeded generator, a
// destination with guard bytes around every row, the table of every blitter
// family, and a scope that forces an implementation level.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/GAddressSanitizer.h"
#include "core/GImage.h"
#include "core/GRect.h"
#include "graphics/GBlit.h"

namespace blittest {

// The sanitizer build runs the exhaustive sweeps and the full-screen hashes
// on a sample, to keep its test time short; the plain build runs them whole.
#if ORBANTA_ADDRESS_SANITIZER
constexpr int kSweepStep = 17;
#else
constexpr int kSweepStep = 1;
#endif

// A 24-bit destination whose rows lie `pad` bytes further apart than its
// pixels need and whose memory has guard bytes before and after, as the back
// buffer's stride does; the guards and pads must never change.
class Target : public GImage {
public:
    static constexpr int kGuard = 64;
    Target(int w, int h, int pad = 5) : GImage(w, h, 0, 0), m_stride(3 * w + pad), m_bytes(Size(h), 0) {}
    uint8_t* Pixels() const override { return const_cast<uint8_t*>(m_bytes.data()) + kGuard; }
    int Stride() const override { return m_stride; }
    std::vector<uint8_t>& Bytes() { return m_bytes; }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    uint8_t* At(int x, int y) { return Pixels() + y * m_stride + 3 * x; }
    // True when every byte outside the pixels equals the same byte of other.
    bool FramesEqual(const Target& other) const;

private:
    size_t Size(int h) const { return size_t(kGuard) * 2 + size_t(m_stride) * (h > 0 ? h : 0); }
    int m_stride;
    std::vector<uint8_t> m_bytes;
};

using Rng = std::mt19937;

inline int Uniform(Rng& rng, int lo, int hi) { return lo + int(rng() % uint32_t(hi - lo + 1)); }
void FillRandom(Rng& rng, uint8_t* p, size_t n);
// Plane values: a third 0, a third 255, a third in between.
void FillAlphaMix(Rng& rng, uint8_t* p, size_t n);
// Plane values in runs of 1 to 24 of 0, of 255 or of values in between, as
// the opaque inside and clear surround of a sprite give.
void FillAlphaRuns(Rng& rng, uint8_t* p, size_t n);
// A sprite's plane values over w by h: an opaque (0) ellipse filling the
// image, clear (255) corners, and a rim of values in between two pixels wide;
// wide images give long runs of both.
void FillAlphaDisc(uint8_t* p, int w, int h);

// Extra arguments of a family.
struct Extra {
    int alpha = 255;
    int fx = 0, fy = 0;
    const uint32_t* palette = nullptr;
};

// One blitter family as the renderer sees it.
struct Family {
    const char* name;
    int drawMode;
    bool subpixel;
    std::function<void(int mirror, GImage& dst, const GImage& src, int x, int y, const Extra& e, const GRect* clip)>
        draw;
};
const std::vector<Family>& Families();

// A random source image of the format the family draws, w by h; a fifth of
// its colours equal its colour key (or, palettised, two palette entries do).
std::unique_ptr<GImage> MakeSource(const Family& f, int w, int h, Rng& rng);
// A random sprite palette of 256 entries.
std::vector<uint32_t> MakePalette(Rng& rng);

uint64_t Hash(const uint8_t* p, size_t n);

// The implementation levels this processor supports, the reference first.
std::vector<GBlitLevel> Levels();

class LevelScope {
public:
    explicit LevelScope(GBlitLevel level) : m_old(BlitLevel()) { SetBlitLevel(level); }
    ~LevelScope() { SetBlitLevel(m_old); }

private:
    GBlitLevel m_old;
};

}  // namespace blittest
