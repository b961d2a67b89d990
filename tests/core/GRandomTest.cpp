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

TEST(GRandom, DefaultSeedsRepeatUnderAMasterSeed) {
    // The test environment sets ORBANTA_SEED; default-made generators are then
    // seeded from a fixed sequence, each one differently.
    ASSERT_NE(nullptr, std::getenv("ORBANTA_SEED"));
    const uint32_t first = DefaultSeed();
    EXPECT_NE(first, DefaultSeed());
    GRandom a, b;
    EXPECT_NE(a.GetSeed(), b.GetSeed());
}
