// The row kernels of every fast level against the reference pixel rules,
// exhaustively: every destination, source and weight of Blend, Masked,
// Shadow and Glow; every difference and weight of MaskedBlend and of the
// sub-pixel glow; the bilinear identity on seeded random samples.
#include <gtest/gtest.h>

#include <algorithm>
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

// Every pair (d, s) as one pixel of three equal channels: d from the high
// byte of the pixel's number, s from the low one.
struct AllPairs {
    static constexpr int kPixels = 65536;
    std::vector<uint8_t> d, s, low;
    AllPairs() : d(3 * kPixels), s(3 * kPixels), low(kPixels) {
        for (int i = 0; i < kPixels; ++i) {
            for (int c = 0; c < 3; ++c) {
                d[3 * i + c] = uint8_t(i >> 8);
                s[3 * i + c] = uint8_t(i);
            }
            low[i] = uint8_t(i);
        }
    }
};
const AllPairs& Pairs() {
    static const AllPairs pairs;
    return pairs;
}

// The bytes of one rule over all pairs for one weight must be those of each
// kernel given.
template <class Rule, class... Kernel>
void ExpectAllPairs(const char* what, int weight, Rule rule, Kernel... kernels) {
    const AllPairs& pairs = Pairs();
    std::vector<uint8_t> expected(pairs.d.size());
    for (size_t i = 0; i < expected.size(); ++i) expected[i] = rule(pairs.d[i], pairs.s[i]);
    auto check = [&](const Level& level, auto kernel, int which) {
        std::vector<uint8_t> d = pairs.d;
        kernel(*level.kernels, d.data(), pairs.s.data());
        if (d == expected) return;
        const size_t i = size_t(std::mismatch(d.begin(), d.end(), expected.begin()).first - d.begin());
        ADD_FAILURE() << what << " (kernel " << which << ") at " << level.name << ": D " << int(pairs.d[i]) << " S "
                      << int(pairs.s[i]) << " weight " << weight << " gives " << int(d[i]) << ", not "
                      << int(expected[i]);
    };
    for (const Level& level : FastLevels()) {
        int which = 0;
        (check(level, kernels, which++), ...);
    }
}

}  // namespace

// Blend and KeyedBlend (on rows of key misses, 0, and matches, 1), and Keyed.
TEST(GBlitKernels, BlendEveryCase) {
    const std::vector<uint8_t> misses(AllPairs::kPixels, 0), matches(AllPairs::kPixels, 1);
    for (int a : SweepValues()) {
        ExpectAllPairs(
            "Blend", a, [a](int d, int s) { return blit::Blend(d, s, a); },
            [a](const blit::Kernels& k, uint8_t* d, const uint8_t* s) { k.blend(d, s, 3 * AllPairs::kPixels, a); },
            [&](const blit::Kernels& k, uint8_t* d, const uint8_t* s) {
                k.mix(d, s, misses.data(), blit::KeyedBlendWeight(a), AllPairs::kPixels);
            });
        ExpectAllPairs("KeyedBlend match", a, [](int d, int) { return uint8_t(d); },
                       [&](const blit::Kernels& k, uint8_t* d, const uint8_t* s) {
                           k.mix(d, s, matches.data(), blit::KeyedBlendWeight(a), AllPairs::kPixels);
                       });
    }
    // Keyed: the grey 0x80 is the key; with its top byte set it matches nothing.
    ExpectAllPairs("Keyed", 0x808080, [](int d, int s) { return uint8_t(s == 0x80 ? d : s); },
                   [&](const blit::Kernels& k, uint8_t* d, const uint8_t* s) {
                       k.copyUnkeyed(d, s, 0x808080, AllPairs::kPixels);
                   });
    ExpectAllPairs("Keyed", 0x1808080, [](int, int s) { return uint8_t(s); },
                   [&](const blit::Kernels& k, uint8_t* d, const uint8_t* s) {
                       k.copyUnkeyed(d, s, 0x1808080, AllPairs::kPixels);
                   });
}

TEST(GBlitKernels, MaskedEveryCase) {
    std::vector<uint8_t> plane(AllPairs::kPixels);
    for (int m : SweepValues()) {
        std::fill(plane.begin(), plane.end(), uint8_t(m));
        ExpectAllPairs(
            "Masked", m,
            [m](int d, int s) { return m == 255 ? uint8_t(d) : m == 0 ? uint8_t(s) : blit::Masked(d, s, m); },
            [&](const blit::Kernels& k, uint8_t* d, const uint8_t* s) {
                k.mix(d, s, plane.data(), blit::kOpacity, AllPairs::kPixels);
            });
    }
}

// Shadow and Glow read no source: the low byte of the pair is the plane value.
TEST(GBlitKernels, ShadowAndGlowEveryCase) {
    const std::vector<uint8_t>& m = Pairs().low;
    ExpectAllPairs(
        "Shadow", -1, [](int d, int v) { return v == 255 ? uint8_t(d) : blit::Shadow(d, v); },
        [&](const blit::Kernels& k, uint8_t* d, const uint8_t*) {
            k.scale(d, m.data(), blit::kOpacity, AllPairs::kPixels);
        });
    ExpectAllPairs(
        "Glow", -1, [](int d, int v) { return v == 0 ? uint8_t(d) : blit::Glow(d, v); },
        [&](const blit::Kernels& k, uint8_t* d, const uint8_t*) {
            k.glow(d, m.data(), blit::Strength(256), AllPairs::kPixels);
        });
    // The sub-pixel glow, k = h * a, for every h, a and D.
    for (int a : SweepValues())
        ExpectAllPairs(
            "GlowScaled", a, [a](int d, int h) { return blit::GlowScaled(d, h * a); },
            [&](const blit::Kernels& k, uint8_t* d, const uint8_t*) {
                k.glow(d, m.data(), blit::Strength(a), AllPairs::kPixels);
            });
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
    while (d0.size() % 3) {  // whole pixels
        d0.push_back(0);
        s0.push_back(0);
    }
    const int pixels = int(d0.size() / 3);
    std::vector<uint8_t> plane(pixels), expected(d0.size()), d(d0.size());
    for (int m : SweepValues()) {
        std::fill(plane.begin(), plane.end(), uint8_t(m));
        for (int a = 0; a < 256; ++a) {
            const int weight = (255 - m) * a;
            if (seen[weight]) continue;
            seen[weight] = true;
            for (size_t i = 0; i < d0.size(); ++i)
                expected[i] = m == 255 ? d0[i] : blit::MaskedBlend(d0[i], s0[i], weight);
            for (const Level& level : FastLevels()) {
                d = d0;
                level.kernels->mixWide(d.data(), s0.data(), plane.data(), blit::Transparency(a), pixels);
                ASSERT_EQ(expected, d) << "MaskedBlend at " << level.name << ", m " << m << " a " << a;
            }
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
