/*
 * Supplies default seeds from the clock, or from a numbered sequence when a master seed is set in
 * the environment.
 */
#include "core/GRandom.h"

#include <atomic>
#include <cstdlib>

#include "core/GFiles.h"

namespace {

struct MasterSeed {
    bool fixed = false;
    uint32_t value = 0;
};

MasterSeed ReadMasterSeed() {
    MasterSeed m;
    const char* text = std::getenv("ORBANTA_SEED");
    if (text == nullptr || *text == '\0') return m;
    char* end = nullptr;
    // Base 0 takes decimal, 0x hex or leading-0 octal. Trailing characters leave the seed unfixed,
    // and only the low 32 bits are kept.
    const unsigned long long v = std::strtoull(text, &end, 0);
    if (*end != '\0') return m;
    m.fixed = true;
    m.value = static_cast<uint32_t>(v);
    return m;
}

// SplitMix32-style finaliser: spreads consecutive inputs over the whole range.
uint32_t Mix(uint32_t z) {
    z = (z ^ (z >> 16)) * 0x7FEB352Du;
    z = (z ^ (z >> 15)) * 0x846CA68Bu;
    return z ^ (z >> 16);
}

}  // namespace

uint32_t MasterSeedSequence(uint32_t master, uint32_t n) { return Mix(master + 0x9E3779B9u * n); }

uint32_t DefaultSeed() {
    static const MasterSeed master = ReadMasterSeed();
    if (!master.fixed) return CurrentTicks();
    // The atomic counter hands each call its own n, starting from 0.
    static std::atomic<uint32_t> handedOut{0};
    return MasterSeedSequence(master.value, handedOut.fetch_add(1, std::memory_order_relaxed));
}
