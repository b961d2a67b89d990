// The row kernels of every fast level against the reference pixel rules,
// exhaustively: every destination, source and weight of Blend, Masked,
// Shadow and Glow; every difference and weight of MaskedBlend and of the
// sub-pixel glow; the bilinear identity on seeded random samples.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "BlitTestSupport.h"
#include "graphics/GBlitCore.h"

using blittest::kSweepStep;

namespace {

// The byte values a sweep takes: all of them, or a sample that keeps the
// ends, where the rules have their special cases.
std::vector<int> SweepValues() {
    std::vector<int> values;
    for (int v = 0; v < 256; ++v)
        if (v % kSweepStep == 0 || v <= 1 || v >= 254) values.push_back(v);
    return values;
}

}  // namespace

namespace {

struct Level {
    const char* name;
    const blit::Kernels* kernels;
};

std::vector<Level> FastLevels() {
    std::vector<Level> levels = {{"sse2", &blit::kKernelsSse2}};
    if (BlitLevelSupported(GBlitLevel::Avx2)) levels.push_back({"avx2", &blit::kKernelsAvx2});
    return levels;
}

// Every pair (d, s): d in the high byte of the index, s in the low one.
struct AllPairs {
    std::vector<uint8_t> d, s;
    AllPairs() : d(65536), s(65536) {
        for (int i = 0; i < 65536; ++i) {
            d[i] = uint8_t(i >> 8);
            s[i] = uint8_t(i);
        }
    }
};

// Expected bytes of one rule over all pairs for one weight, and the kernel's.
template <class Rule, class Kernel>
void ExpectAllPairs(const char* what, int weight, Rule rule, Kernel kernel) {
    static const AllPairs pairs;
    std::vector<uint8_t> expected(65536);
    for (int i = 0; i < 65536; ++i) expected[i] = rule(pairs.d[i], pairs.s[i]);
    for (const Level& level : FastLevels()) {
        std::vector<uint8_t> d = pairs.d;
        kernel(*level.kernels, d.data(), pairs.s.data());
        for (int i = 0; i < 65536; ++i)
            ASSERT_EQ(expected[i], d[i]) << what << " at " << level.name << ": D " << (i >> 8) << " S " << (i & 255)
                                         << " weight " << weight;
    }
}

}  // namespace

TEST(GBlitKernels, BlendEveryCase) {
    for (int a : SweepValues())
        ExpectAllPairs(
            "Blend", a, [a](int d, int s) { return blit::Blend(d, s, a); },
            [a](const blit::Kernels& k, uint8_t* d, const uint8_t* s) { k.blend(d, s, 65536, a); });
}

// Masked through the mixing kernel, with m = 255 (skip) as the weight 256.
TEST(GBlitKernels, MaskedEveryCase) {
    std::vector<uint16_t> w(65536);
    for (int m : SweepValues()) {
        std::fill(w.begin(), w.end(), uint16_t(m == 255 ? 256 : m));
        ExpectAllPairs(
            "Masked", m,
            [m](int d, int s) { return m == 255 ? uint8_t(d) : m == 0 ? uint8_t(s) : blit::Masked(d, s, m); },
            [&w](const blit::Kernels& k, uint8_t* d, const uint8_t* s) { k.mix(d, s, w.data(), 65536); });
    }
}

// Shadow and Glow read no source: the low byte of the pair is the plane value.
TEST(GBlitKernels, ShadowAndGlowEveryCase) {
    std::vector<uint16_t> shadow(65536), glow(65536);
    for (int i = 0; i < 65536; ++i) {
        shadow[i] = uint16_t((i & 255) == 255 ? 256 : i & 255);
        glow[i] = uint16_t(i & 255);
    }
    ExpectAllPairs(
        "Shadow", -1, [](int d, int m) { return m == 255 ? uint8_t(d) : blit::Shadow(d, m); },
        [&](const blit::Kernels& k, uint8_t* d, const uint8_t*) { k.scale(d, shadow.data(), 65536); });
    ExpectAllPairs(
        "Glow", -1, [](int d, int m) { return m == 0 ? uint8_t(d) : blit::Glow(d, m); },
        [&](const blit::Kernels& k, uint8_t* d, const uint8_t*) { k.glow(d, glow.data(), 65536); });
}

// Every weight b = (255 - m) * a that occurs, against every difference S - D
// at both ends of the destinations that allow it.
TEST(GBlitKernels, MaskedBlendEveryDifferenceAndWeight) {
    std::vector<bool> seen(65536);
    std::vector<uint8_t> d0, s0;
    for (int diff = -255; diff <= 255; ++diff) {
        const int lo = diff < 0 ? -diff : 0, hi = diff < 0 ? 255 : 255 - diff;
        for (int d : {lo, hi}) {
            d0.push_back(uint8_t(d));
            s0.push_back(uint8_t(d + diff));
        }
    }
    const int n = int(d0.size());
    std::vector<uint16_t> b(n);
    std::vector<uint8_t> expected(n), d(n);
    for (int m = 0; m < 256; ++m) {
        for (int a : SweepValues()) {
            const int weight = (255 - m) * a;
            if (seen[weight]) continue;
            seen[weight] = true;
            std::fill(b.begin(), b.end(), uint16_t(weight));
            for (int i = 0; i < n; ++i) expected[i] = blit::MaskedBlend(d0[i], s0[i], weight);
            for (const Level& level : FastLevels()) {
                d = d0;
                level.kernels->mixWide(d.data(), s0.data(), b.data(), n);
                ASSERT_EQ(expected, d) << "MaskedBlend at " << level.name << ", b " << weight;
            }
        }
    }
}

// The sub-pixel glow: every k = h * a against every destination.
TEST(GBlitKernels, GlowScaledEveryCase) {
    std::vector<uint8_t> d0(256 * 256);
    std::vector<uint16_t> k(d0.size());
    std::vector<uint8_t> expected(d0.size());
    for (int h : SweepValues()) {
        for (int i = 0; i < 65536; ++i) {
            d0[i] = uint8_t(i);
            k[i] = uint16_t(h * (i >> 8));
            expected[i] = blit::GlowScaled(d0[i], k[i]);
        }
        for (const Level& level : FastLevels()) {
            std::vector<uint8_t> d = d0;
            level.kernels->glowWide(d.data(), k.data(), int(d.size()));
            ASSERT_EQ(expected, d) << "GlowScaled at " << level.name << ", h " << h;
        }
    }
}

// (fy * H0 + (256 - fy) * H1) >> 16 with H = fx * left + (256 - fx) * right
// equals the four-weight sum of the reference, for any samples.
TEST(GBlitKernels, InterpolationEqualsFourWeightSum) {
    std::mt19937 rng(2143);
    const int n = 4096;
    std::vector<uint8_t> r0(n + 3), r1(n + 3), out(n);
    for (int round = 0; round < 64; ++round) {
        const int fx = round < 4 ? (round & 1) * 256 : int(rng() % 257);
        const int fy = round < 4 ? (round >> 1) * 256 : int(rng() % 257);
        for (size_t i = 0; i < r0.size(); ++i) {
            r0[i] = round % 8 == 7 ? 255 : uint8_t(rng());
            r1[i] = round % 8 == 7 ? 255 : uint8_t(rng());
        }
        for (int step : {1, 3}) {
            for (const Level& level : FastLevels()) {
                level.kernels->interpolate(out.data(), r0.data(), r1.data(), step, n, fx, fy);
                for (int i = 0; i < n; ++i) {
                    const int sum = fx * fy * r0[i] + (256 - fx) * fy * r0[i + step] + fx * (256 - fy) * r1[i] +
                                    (256 - fx) * (256 - fy) * r1[i + step];
                    ASSERT_EQ(sum >> 16, out[i]) << level.name << " fx " << fx << " fy " << fy << " i " << i;
                }
            }
        }
    }
}
