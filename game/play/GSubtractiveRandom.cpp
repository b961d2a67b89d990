/*
 * Seeds a 55-entry table from the seed and then steps it. Each Next subtracts the entry 31 places
 * on (wrapping over 1..55) from the current one, adds the modulus back when the result is
 * negative, stores it and returns it.
 */
#include "game/play/GSubtractiveRandom.h"

#include "core/GRandom.h"

GSubtractiveRandom::GSubtractiveRandom() { Seed(DefaultSeed()); }

void GSubtractiveRandom::Seed(uint32_t seed) {
    const int32_t m = m_modulus;
    // The sum wraps at 2^32 before the remainder is taken.
    int32_t mj = int32_t((seed + 161803398u) % uint32_t(m));
    m_table[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i <= 54; ++i) {
        const int ii = (21 * i) % 55;
        m_table[ii] = mk;
        mk = mj - mk;
        if (mk < 0) mk += m;
        mj = m_table[ii];
    }
    for (int k = 0; k < 4; ++k)
        for (int i = 1; i <= 55; ++i) {
            // Four passes mix each entry with the one 31 places on, wrapping, so the seed spreads
            // over the whole table.
            m_table[i] -= m_table[1 + (i + 30) % 55];
            if (m_table[i] < 0) m_table[i] += m;
        }
    m_next = 0;
    m_next31 = 31;
}

int32_t GSubtractiveRandom::Next() {
    if (++m_next == 56) m_next = 1;
    if (++m_next31 == 56) m_next31 = 1;
    int32_t mj = m_table[m_next] - m_table[m_next31];
    if (mj < 0) mj += m_modulus;
    m_table[m_next] = mj;
    return mj;
}
