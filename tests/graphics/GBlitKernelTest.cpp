// The row kernels of every fast level against the reference pixel rules,
// exhaustively: every destination, source and weight of Blend, Masked,
// Shadow and Glow; every difference and weight of MaskedBlend and of the
// sub-pixel glow. The sub-pixel row kernel joins those sweeps with its
// fractions at 256, where the sample is its first pixel unchanged, and is
// checked against the four-weight sum on seeded random rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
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

// The sub-pixel row kernel over n pixels with the fractions at 256: each
// sample is then its pixel (s, t) itself, so the kernel applies its rule to
// s and the plane value directly. The rows are copied one pixel longer, as
// the kernel reads them.
void SubpixelUnmixed(const blit::Kernels& k, blit::SubRule rule, int a, uint8_t* d, const uint8_t* s,
                     const uint8_t* plane, int n) {
    std::vector<uint8_t> colours(size_t(3) * (n + 1)), values(size_t(n) + 1);
    if (s) std::memcpy(colours.data(), s, size_t(3) * n);
    std::memcpy(values.data(), plane, size_t(n));
    const uint8_t* c = s ? colours.data() : nullptr;
    k.subpixel(d, {c, c, values.data(), values.data()}, {rule, 256, 256, a}, n);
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
            },
            [&](const blit::Kernels& k, uint8_t* d, const uint8_t* s) {
                k.masked(d, s, plane.data(), AllPairs::kPixels);
            },
            [&](const blit::Kernels& k, uint8_t* d, const uint8_t* s) {
                SubpixelUnmixed(k, blit::SubRule::Masked, 0, d, s, plane.data(), AllPairs::kPixels);
            });
    }
}

// AddMasked over every pair, for every plane value at a few sprite alphas.
TEST(GBlitKernels, AddMaskedEveryPair) {
    std::vector<uint8_t> plane(AllPairs::kPixels);
    for (int m : SweepValues()) {
        std::fill(plane.begin(), plane.end(), uint8_t(m));
        for (int a : {1, 128, 255}) {
            ExpectAllPairs(
                "AddMasked", m * 256 + a,
                [m, a](int d, int s) { return m == 255 ? uint8_t(d) : blit::AddMasked(d, s, (255 - m) * a); },
                [&](const blit::Kernels& k, uint8_t* d, const uint8_t* s) {
                    k.addWide(d, s, plane.data(), blit::Transparency(a), AllPairs::kPixels);
                });
        }
    }
}

// Shadow and Glow read no source: the low byte of the pair is the plane value.
TEST(GBlitKernels, ShadowAndGlowEveryCase) {
    const std::vector<uint8_t>& m = Pairs().low;
    ExpectAllPairs(
        "Shadow", -1, [](int d, int v) { return v == 255 ? uint8_t(d) : blit::Shadow(d, v); },
        [&](const blit::Kernels& k, uint8_t* d, const uint8_t*) {
            k.scale(d, m.data(), blit::kOpacity, AllPairs::kPixels);
        },
        [&](const blit::Kernels& k, uint8_t* d, const uint8_t*) {
            SubpixelUnmixed(k, blit::SubRule::Shadow, 0, d, nullptr, m.data(), AllPairs::kPixels);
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
            },
            [&](const blit::Kernels& k, uint8_t* d, const uint8_t*) {
                SubpixelUnmixed(k, blit::SubRule::Glow, a, d, nullptr, m.data(), AllPairs::kPixels);
            });
}

// Every weight b = (255 - m) * a that occurs, against every difference S - D
// at both ends of the destinations that allow it; AddMasked on the same
// pairs, which reach every source value and both ends of the sums.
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
                level.kernels->maskedBlend(d.data(), s0.data(), plane.data(), a, pixels);
                ASSERT_EQ(expected, d) << "MaskedBlend row at " << level.name << ", m " << m << " a " << a;
                d = d0;
                level.kernels->addWide(d.data(), s0.data(), plane.data(), blit::Transparency(a), pixels);
                for (size_t i = 0; i < d0.size(); ++i) {
                    const uint8_t want = m == 255 ? d0[i] : blit::AddMasked(d0[i], s0[i], weight);
                    ASSERT_EQ(want, d[i]) << "AddMasked at " << level.name << ", m " << m << " a " << a << " D "
                                          << int(d0[i]) << " S " << int(s0[i]);
                }
                if (a == 0) continue;  // the sub-pixel families return before at a = 0
                d = d0;
                SubpixelUnmixed(*level.kernels, blit::SubRule::MaskedBlend, a, d.data(), s0.data(), plane.data(),
                                pixels);
                ASSERT_EQ(expected, d) << "sub-pixel MaskedBlend at " << level.name << ", m " << m << " a " << a;
            }
        }
    }
}
// The sub-pixel row kernel against the four-weight sum and the rules of the
// reference, on seeded random rows whose plane values come in runs of 0,
// of 255 and of mixed values (so that whole groups are skipped, copied or
// mixed), at every length up to a few groups and one long row.
TEST(GBlitKernels, SubpixelRowsMatchTheFourWeightSum) {
    std::mt19937 rng(2143);
    const blit::SubRule rules[] = {blit::SubRule::Masked, blit::SubRule::MaskedBlend, blit::SubRule::Shadow,
                                   blit::SubRule::Glow};
    auto runs = [&](std::vector<uint8_t>& v) {
        for (size_t i = 0; i < v.size();) {
            const size_t len = 1 + rng() % 20;
            const int kind = int(rng() % 3);
            for (size_t j = 0; j < len && i < v.size(); ++j, ++i) v[i] = kind == 0 ? 0 : kind == 1 ? 255 : uint8_t(rng());
        }
    };
    for (int round = 0; round < 600; ++round) {
        const int n = round < 500 ? 1 + round % 50 : 300 + int(rng() % 200);
        const int fractions[] = {0, 1, 128, 255, 256, int(rng() % 257)};
        const int fx = fractions[rng() % 6], fy = fractions[rng() % 6];
        const int a = round % 7 == 0 ? 255 : 1 + int(rng() % 255);
        const blit::SubRule rule = rules[round % 4];
        const bool colour = rule == blit::SubRule::Masked || rule == blit::SubRule::MaskedBlend;
        std::vector<uint8_t> c0(size_t(3) * (n + 1)), c1(c0.size()), a0(size_t(n) + 1), a1(a0.size()), d0(size_t(3) * n);
        for (auto* v : {&c0, &c1, &d0})
            for (uint8_t& b : *v) b = uint8_t(rng());
        runs(a0);
        if (round % 3 == 0)
            a1 = a0;  // equal rows keep long runs of h = 0 and 255
        else
            runs(a1);
        auto sum = [&](const uint8_t* r0, const uint8_t* r1, int i, int step) {
            return (fx * fy * r0[i] + (256 - fx) * fy * r0[i + step] + fx * (256 - fy) * r1[i] +
                    (256 - fx) * (256 - fy) * r1[i + step]) >> 16;
        };
        std::vector<uint8_t> expected = d0;
        for (int i = 0; i < n; ++i) {
            const int h = sum(a0.data(), a1.data(), i, 1);
            for (int c = 0; c < 3; ++c) {
                uint8_t& D = expected[3 * i + c];
                const int C = sum(c0.data(), c1.data(), 3 * i + c, 3);
                switch (rule) {
                    case blit::SubRule::Masked:
                        D = h == 255 ? D : h == 0 ? c0[3 * i + c] : blit::Masked(D, C, h);
                        break;
                    case blit::SubRule::MaskedBlend: D = h == 255 ? D : blit::MaskedBlend(D, C, (255 - h) * a); break;
                    case blit::SubRule::Shadow: D = h == 255 ? D : blit::Shadow(D, h); break;
                    case blit::SubRule::Glow: D = h == 0 ? D : blit::GlowScaled(D, h * a); break;
                }
            }
        }
        for (const Level& level : FastLevels()) {
            std::vector<uint8_t> d = d0;
            const blit::SubpixelRow row = {colour ? c0.data() : nullptr, colour ? c1.data() : nullptr, a0.data(),
                                           a1.data()};
            level.kernels->subpixel(d.data(), row, {rule, fx, fy, a}, n);
            ASSERT_EQ(expected, d) << level.name << " rule " << int(rule) << " n " << n << " fx " << fx << " fy "
                                   << fy << " a " << a << " round " << round;
        }
    }
}

// The masked row kernels skip groups of clear pixels and copy groups of
// opaque ones whole, and wide groups by halves where each half is all clear
// or all opaque. Rows shaped like a sprite's (a clear surround, a soft or a
// hard rim, an opaque inside, or the other way round) put the edges of long
// runs at every position within a group and its halves, at row lengths
// around the group sizes; every row must give the bytes of the reference
// rules.
TEST(GBlitKernels, MaskedRowsWithRunEdgesAtEveryPosition) {
    std::mt19937 rng(2027);
    const std::vector<uint8_t> rims[] = {{254, 191, 128, 64, 1}, {}};
    for (int n : {1, 7, 8, 9, 15, 16, 17, 24, 31, 32, 33, 47, 48, 49, 64, 100}) {
        for (int start = 0; start < 33 && start < n; ++start) {
            for (int length : {1, 7, 8, 9, 15, 16, 17, 40, 300}) {
                for (int shape = 0; shape < 4; ++shape) {
                    const std::vector<uint8_t>& rim = rims[shape / 2];
                    const bool inverted = shape % 2;
                    // outside 255 (clear), then the rim, the inside 0, the rim again
                    std::vector<uint8_t> plane(size_t(n), 255);
                    int i = start;
                    for (uint8_t v : rim)
                        if (i < n) plane[size_t(i++)] = v;
                    for (int j = 0; j < length && i < n; ++j) plane[size_t(i++)] = 0;
                    for (auto r = rim.rbegin(); r != rim.rend() && i < n; ++r) plane[size_t(i++)] = *r;
                    if (inverted)
                        for (uint8_t& v : plane) v = uint8_t(255 - v);
                    std::vector<uint8_t> d0(size_t(3) * n), s(d0.size());
                    for (uint8_t& b : d0) b = uint8_t(rng());
                    for (uint8_t& b : s) b = uint8_t(rng());
                    const int a = 1 + int(rng() % 255);
                    std::vector<uint8_t> masked = d0, blended = d0;
                    for (int p = 0; p < n; ++p) {
                        const int m = plane[size_t(p)];
                        if (m == 255) continue;
                        for (int c = 0; c < 3; ++c) {
                            const size_t b = size_t(3 * p + c);
                            masked[b] = m == 0 ? s[b] : blit::Masked(d0[b], s[b], m);
                            blended[b] = blit::MaskedBlend(d0[b], s[b], (255 - m) * a);
                        }
                    }
                    for (const Level& level : FastLevels()) {
                        std::vector<uint8_t> d = d0;
                        level.kernels->masked(d.data(), s.data(), plane.data(), n);
                        ASSERT_EQ(masked, d) << "Masked at " << level.name << ": n " << n << " start " << start
                                             << " length " << length << " rim " << rim.size() << " inverted "
                                             << inverted;
                        d = d0;
                        level.kernels->maskedBlend(d.data(), s.data(), plane.data(), a, n);
                        ASSERT_EQ(blended, d) << "MaskedBlend at " << level.name << ": n " << n << " start "
                                              << start << " length " << length << " rim " << rim.size()
                                              << " inverted " << inverted;
                    }
                }
            }
        }
    }
}

// Shadow, Glow, AddMasked and Keyed skip or settle whole groups of one
// plane value (or of the key colour) and work out the others: rows of runs
// of clear, opaque, other single and mixed plane values, and of key pixels,
// pixels one or two bytes off the key and other colours, at every length up
// to a few groups and some long rows, against the reference rules.
TEST(GBlitKernels, PlaneRulesAndKeyedInRuns) {
    std::mt19937 rng(4517);
    const uint32_t key = 0x4080C0;
    const uint8_t keyBytes[3] = {0xC0, 0x80, 0x40};
    for (int round = 0; round < 800; ++round) {
        const int n = round < 600 ? 1 + round % 60 : 200 + int(rng() % 400);
        std::vector<uint8_t> d0(size_t(3) * n), s(size_t(3) * n), m(n);
        for (uint8_t& b : d0) b = round % 5 == 0 ? uint8_t(250 + rng() % 6) : uint8_t(rng());
        for (int i = 0; i < n;) {
            const int len = 1 + int(rng() % 40), kind = int(rng() % 5);
            const uint8_t single = uint8_t(rng());
            for (int j = 0; j < len && i < n; ++j, ++i) {
                m[i] = kind == 0 ? 0 : kind == 1 ? 255 : kind == 2 ? single : uint8_t(rng());
                uint8_t* p = &s[3 * size_t(i)];
                for (int c = 0; c < 3; ++c) p[c] = uint8_t(rng());
                if (kind <= 2) std::memcpy(p, keyBytes, 3);  // key pixels, some off by a byte or two
                if (kind == 2) p[rng() % 3] ^= 1;
                if (kind == 2 && rng() % 2) p[rng() % 3] ^= 2;
            }
        }
        const int a = round % 4 == 0 ? 255 : int(rng() % 256);
        std::vector<uint8_t> shadow = d0, glow = d0, glowA = d0, add = d0, keyed = d0;
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c) {
                const size_t j = 3 * size_t(i) + c;
                if (m[i] != 255) shadow[j] = blit::Shadow(d0[j], m[i]);
                if (m[i] != 0) glow[j] = blit::Glow(d0[j], m[i]);
                glowA[j] = blit::GlowScaled(d0[j], m[i] * a);
                if (m[i] != 255) add[j] = blit::AddMasked(d0[j], s[j], (255 - m[i]) * a);
                if (blit::KeyOf(&s[3 * size_t(i)]) != key) keyed[j] = s[j];
            }
        for (const Level& level : FastLevels()) {
            const blit::Kernels& k = *level.kernels;
            std::vector<uint8_t> d = d0;
            k.scale(d.data(), m.data(), blit::kOpacity, n);
            ASSERT_EQ(shadow, d) << "Shadow " << level.name << " round " << round;
            d = d0;
            k.glow(d.data(), m.data(), blit::Strength(256), n);
            ASSERT_EQ(glow, d) << "Glow " << level.name << " round " << round;
            d = d0;
            k.glow(d.data(), m.data(), blit::Strength(a), n);
            ASSERT_EQ(glowA, d) << "GlowScaled " << level.name << " round " << round;
            d = d0;
            k.addWide(d.data(), s.data(), m.data(), blit::Transparency(a), n);
            ASSERT_EQ(add, d) << "AddMasked " << level.name << " round " << round;
            d = d0;
            k.copyUnkeyed(d.data(), s.data(), key, n);
            ASSERT_EQ(keyed, d) << "Keyed " << level.name << " round " << round;
        }
    }
}
