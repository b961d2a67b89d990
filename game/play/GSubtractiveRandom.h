#pragma once
// GSubtractiveRandom: Knuth's subtractive generator in its well-known
// 55-entry form (lags 55 and 24), modulus 2147483645. The colour generator,
// the shooter and the store's scripts draw from their own instances, so a
// seed fixes each sequence on every machine.
#include <cstdint>

class GSubtractiveRandom {
public:
    static constexpr int32_t kModulus = 0x7FFFFFFD;

    // Seeded from the program's seed source (the clock, or the master seed
    // when one is set).
    GSubtractiveRandom();
    explicit GSubtractiveRandom(uint32_t seed) { Seed(seed); }

    void Seed(uint32_t seed);
    // The next value, 0 .. kModulus - 1.
    int32_t Next();
    // Next() mod n; n = 0 counts as 1 (and gives 0).
    int32_t NextBelow(int32_t n) {
        const int32_t v = Next();
        return n == 0 ? 0 : v % n;
    }

private:
    int32_t m_modulus = kModulus;
    int32_t m_table[56] = {};  // entries 1 .. 55
    int m_next = 0;
    int m_next31 = 31;
};
