#include "core/GRandom.h"

#include <cstdlib>

#include <gtest/gtest.h>

TEST(GRandom, SeedOneSequence) {
    GRandom r;
    r.SetSeed(1);
    EXPECT_EQ(16838, r.Next());
    EXPECT_EQ(5758, r.Next());
    EXPECT_EQ(10113, r.Next());
}

TEST(GRandom, SameSeedSameSequenceWithinRange) {
    GRandom a(0xDEADBEEF), b(0xDEADBEEF);
    for (int i = 0; i < 10000; ++i) {
        const int v = a.Next();
        ASSERT_EQ(v, b.Next());
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
    }
}

TEST(GRandom, BoundedDraws) {
    GRandom r(7);
    bool seen[11] = {};
    for (int i = 0; i < 2000; ++i) {
        const int v = r.NextInRange(-5, 5);
        ASSERT_GE(v, -5);
        ASSERT_LE(v, 5);
        seen[v + 5] = true;
        ASSERT_LT(r.NextBelow(3), 3);
    }
    for (bool s : seen) EXPECT_TRUE(s);
    GRandom x(1), y(1);
    EXPECT_EQ(100 + y.Next() % 21, x.NextInRange(100, 120));
    EXPECT_EQ(4, r.NextInRange(4, 4));
    EXPECT_EQ(0, r.NextBelow(0));            // no division by zero
    EXPECT_EQ(-3, r.NextInRange(-3, -4));    // empty 16-bit span
}

// Up to 32768 numbers an index is one draw mod n, a range of one number
// included; a wider range takes two draws, so that every index can come up.
TEST(GRandom, IndexDrawsTakeOneDrawUpTo32768Numbers) {
    const struct {
        int n;
        int draws;
    } cases[] = {{1, 1}, {0, 1}, {7, 1}, {32768, 1}, {32769, 2}, {1 << 30, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        GRandom r(99), plain(99);
        const int index = r.NextIndex(c.n);
        uint64_t expected = uint64_t(plain.Next());
        if (c.draws == 2) expected = expected * 32768 + uint64_t(plain.Next());
        EXPECT_EQ(index, c.n <= 1 ? 0 : int(expected % uint64_t(c.n)));
        EXPECT_EQ(r.Next(), plain.Next());  // both drew as many
    }
}

// The master seed is read once, at the first default seed: set it before any
// test runs, unless whoever runs the tests chose one already.
const int kMasterSeedSet = setenv("ORBANTA_SEED", "12345", 0);

TEST(GRandom, DefaultSeedsRepeatUnderAMasterSeed) {
    // Default-made generators are seeded from the master seed's fixed
    // sequence, each one with the next seed of it.
    ASSERT_EQ(kMasterSeedSet, 0);
    const uint32_t master = uint32_t(std::strtoull(std::getenv("ORBANTA_SEED"), nullptr, 0));
    const uint32_t first = DefaultSeed(), second = DefaultSeed();
    EXPECT_NE(first, second);
    uint32_t n = 0;
    while (n < 100000 && MasterSeedSequence(master, n) != first) ++n;
    ASSERT_LT(n, 100000u) << "the seed does not come from the master seed's sequence";
    EXPECT_EQ(second, MasterSeedSequence(master, n + 1));
    GRandom a;
    EXPECT_EQ(a.GetSeed(), MasterSeedSequence(master, n + 2));
    // The sequence is a function of the master seed alone.
    EXPECT_EQ(MasterSeedSequence(7, 3), MasterSeedSequence(7, 3));
    EXPECT_NE(MasterSeedSequence(7, 3), MasterSeedSequence(8, 3));
}
