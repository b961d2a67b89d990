#pragma once
// GRandom: the game's own pseudo-random generator, a linear congruential
// generator with one 32-bit seed per instance. Every user holds its own
// instance, so each sequence depends only on its own seed.
#include <cstdint>

// The one source of default seeds: the platform clock in milliseconds, or,
// when the environment variable ORBANTA_SEED holds a number, a fixed
// sequence of seeds derived from that master seed (one per call), so that
// whole runs repeat.
uint32_t DefaultSeed();
// Seed number n of the sequence a master seed gives.
uint32_t MasterSeedSequence(uint32_t master, uint32_t n);

class GRandom {
public:
    GRandom() : m_seed(DefaultSeed()) {}
    explicit GRandom(uint32_t seed) : m_seed(seed) {}

    void SetSeed(uint32_t seed) { m_seed = seed; }
    uint32_t GetSeed() const { return m_seed; }

    // Advances the generator; 0 to 32767.
    int Next() {
        m_seed = m_seed * 1103515245u + 12345u;
        return static_cast<int>((m_seed >> 16) & 0x7FFF);
    }

    // lo + Next() mod (hi - lo + 1) in signed 16-bit arithmetic; an empty
    // 16-bit span gives lo.
    int16_t NextInRange(int16_t lo, int16_t hi) {
        const int16_t span = static_cast<int16_t>(hi - lo + 1);
        const int16_t r = static_cast<int16_t>(Next());
        return span == 0 ? lo : static_cast<int16_t>(lo + r % span);
    }

    // Next() mod n, both as unsigned 16-bit values; 0 when n is 0.
    uint16_t NextBelow(uint16_t n) {
        const uint16_t r = static_cast<uint16_t>(Next());
        return n == 0 ? 0 : static_cast<uint16_t>(r % n);
    }

    // A number in [0, n), 0 for n below 2: as many draws as the range
    // needs, so that every number below n can come up (a single draw
    // reaches only 32768 numbers). Even a range of one number takes its
    // draw, as Next() mod n would.
    int NextIndex(int n) {
        uint64_t r = uint64_t(Next()), range = 32768;
        if (n <= 1) return 0;
        while (range < uint64_t(n)) {
            r = r * 32768 + uint64_t(Next());
            range *= 32768;
        }
        return int(r % uint64_t(n));
    }

private:
    uint32_t m_seed;
};
