/*
 * Checks GSubtractiveRandom against a separate implementation of the subtractive generator, value
 * by value, for seeds that include 0 and the largest unsigned values. It also checks that
 * reseeding replays the same sequence and that NextBelow is Next reduced modulo its bound.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/play/GSubtractiveRandom.h"

namespace {

// The subtractive generator written out again from its textbook form, with
// its own state and 64-bit arithmetic, as the oracle.
class Ran3 {
public:
    // The seed is mixed into slot 55, and the other slots are filled at positions 21·i mod 55.
    // Four passes of subtraction then run with wrap into [0, m).
    explicit Ran3(uint32_t seed) {
        const int64_t m = 2147483645;
        // The addition is done in 32-bit unsigned arithmetic and wraps before the modulus, so
        // seeds near 0xFFFFFFFF are covered too.
        int64_t mj = (int64_t(uint32_t(seed + 161803398u)) % m);
        ma[55] = mj;
        int64_t mk = 1;
        for (int i = 1; i < 55; ++i) {
            const int ii = (21 * i) % 55;
            ma[ii] = mk;
            mk = mj - mk;
            if (mk < 0) mk += m;
            mj = ma[ii];
        }
        for (int k = 1; k <= 4; ++k)
            for (int i = 1; i <= 55; ++i) {
                ma[i] -= ma[1 + (i + 30) % 55];
                if (ma[i] < 0) ma[i] += m;
            }
        inext = 0;
        inextp = 31;
    }
    // Both indices wrap from 55 to 1, and each result also replaces the older slot.
    int64_t Next() {
        if (++inext == 56) inext = 1;
        if (++inextp == 56) inextp = 1;
        int64_t mj = ma[inext] - ma[inextp];
        if (mj < 0) mj += 2147483645;
        ma[inext] = mj;
        return mj;
    }

private:
    int64_t ma[56] = {};
    int inext = 0, inextp = 0;
};

TEST(SubtractiveRandom, MatchesTheTextbookGeneratorForTheFirstThousandValues) {
    for (uint32_t seed : {0u, 1u, 12345u, 161803398u, 0x7FFFFFFDu, 0xFFFFFFFFu, 4133000000u}) {
        GSubtractiveRandom r(seed);
        Ran3 oracle(seed);
        for (int i = 0; i < 1000; ++i) {
            const int64_t want = oracle.Next();
            const int32_t got = r.Next();
            ASSERT_EQ(want, got) << "seed " << seed << " value " << i;
            ASSERT_GE(got, 0);
            ASSERT_LT(got, GSubtractiveRandom::kModulus);
        }
    }
}

TEST(SubtractiveRandom, ReseedingRepeatsAndNextBelowStaysInRange) {
    GSubtractiveRandom a(77);
    std::vector<int32_t> first;
    for (int i = 0; i < 100; ++i) first.push_back(a.Next());
    a.Seed(77);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(first[size_t(i)], a.Next());

    GSubtractiveRandom b(5), c(5);
    for (int i = 0; i < 500; ++i) {
        const int32_t v = b.NextBelow(7);
        EXPECT_EQ(c.Next() % 7, v);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 7);
        EXPECT_EQ(0, b.NextBelow(0));
        c.Next();
    }
}

}  // namespace
