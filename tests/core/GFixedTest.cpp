/*
 * Pins down GFixed, a 24.8 fixed-point number whose raw 256 is 1: conversions floor or round half
 * up, products floor and quotients truncate toward zero without losing high bits while the result
 * fits, sums wrap in 32 bits, and division by zero yields 0. The same file checks the
 * degree-indexed sine tables, IntSqrt, and GVector's float arithmetic and table-driven rotation.
 */
#include "core/GFixed.h"
#include "core/GTrig.h"
#include "core/GVector.h"

#include <climits>
#include <cmath>

#include <gtest/gtest.h>

namespace {
// Builds a value straight from its raw bits.
GFixed Raw(int32_t r) { return GFixed::FromRaw(r); }
}  // namespace

TEST(GFixed, FloorAndRoundTable) {
    // ToInt floors; Round rounds half up, so -0.5 goes to 0 and -1.5 to -1 while 0.5 goes to 1.
    struct Case {
        int32_t raw;
        int toInt, round;
    } cases[] = {
        {-128, -1, 0},   // -0.5
        {128, 0, 1},     // 0.5
        {-384, -2, -1},  // -1.5
        {640, 2, 3},     // 2.5
        {-640, -3, -2},  // -2.5
        {765, 2, 3},     // 2.99
        {INT32_MAX, 8388607, 8388608},
        {INT32_MIN, -8388608, -8388608},
    };
    // INT32_MAX is 8388607 + 255/256: its rounded value 8388608 is not representable as a GFixed,
    // yet Round returns it exactly.
    for (const Case& c : cases) {
        EXPECT_EQ(c.toInt, ToInt(Raw(c.raw))) << c.raw;
        EXPECT_EQ(c.round, Round(Raw(c.raw))) << c.raw;
    }
}

TEST(GFixed, FromIntegerWraps) {
    EXPECT_EQ(256, GFixed(1).Raw());
    EXPECT_EQ(-256, GFixed(-1).Raw());
    EXPECT_EQ(8388607 * 256, GFixed(8388607).Raw());
    // 8388608 × 256 is 2^31, which wraps to INT32_MIN; 2^24 × 256 is 2^32, which wraps to 0.
    EXPECT_EQ(INT32_MIN, GFixed(8388608).Raw());
    EXPECT_EQ(0, GFixed(1 << 24).Raw());
}

TEST(GFixed, ProductIsFloored) {
    // Raw -1 times raw 128 is -0.5 raw, floored to -1; the positive twin floors to 0.
    EXPECT_EQ(-1, (Raw(-1) * Raw(128)).Raw());  // -1/256 * 0.5
    EXPECT_EQ(0, (Raw(1) * Raw(128)).Raw());
    // Raw 25600 × 25600 is 655360000 and fits 32 bits; for 200 × 200 it is 51200² = 2621440000,
    // beyond INT32_MAX, yet the result 40000 is exact.
    EXPECT_EQ(GFixed(10000), GFixed(100) * GFixed(100));
    EXPECT_EQ(GFixed(-10000), GFixed(-100) * GFixed(100));
    // The 32-bit raw product overflows here; the 64-bit intermediate keeps
    // the exact value while it fits the 24.8 range.
    EXPECT_EQ(GFixed(40000), GFixed(200) * GFixed(200));
    // Beyond the range only the low 32 bits remain.
    EXPECT_EQ(GFixed::Wrap64(int64_t(5000000) * 5000000 * 256), (GFixed(5000000) * GFixed(5000000)).Raw());
    GFixed a = Raw(-1);
    a *= Raw(128);
    EXPECT_EQ(-1, a.Raw());
}

TEST(GFixed, QuotientTruncatesTowardZero) {
    EXPECT_EQ(384, (GFixed(3) / GFixed(2)).Raw());
    // 256 × 256 / 768 is 85.33, cut to 85; the negative quotients truncate to -85 where flooring
    // would give -86.
    EXPECT_EQ(85, (GFixed(1) / GFixed(3)).Raw());
    EXPECT_EQ(-85, (GFixed(-1) / GFixed(3)).Raw());
    EXPECT_EQ(-85, (GFixed(1) / GFixed(-3)).Raw());
    EXPECT_EQ(GFixed(40000), GFixed(80000) / GFixed(2));  // ra << 8 needs more than 32 bits
    // Any division by zero, even of INT32_MIN, returns raw 0.
    EXPECT_EQ(0, (GFixed(5) / GFixed(0)).Raw());
    EXPECT_EQ(0, (Raw(INT32_MIN) / GFixed(0)).Raw());
    EXPECT_EQ(INT32_MIN, (Raw(INT32_MIN) / GFixed(1)).Raw());
    EXPECT_EQ(INT32_MIN, (Raw(INT32_MIN) / GFixed(-1)).Raw());  // -(-2^31) wraps back
}

TEST(GFixed, SumsWrapAndCompare) {
    EXPECT_EQ(INT32_MIN, (Raw(INT32_MAX) + Raw(1)).Raw());
    EXPECT_EQ(INT32_MAX, (Raw(INT32_MIN) - Raw(1)).Raw());
    EXPECT_EQ(INT32_MIN, (-Raw(INT32_MIN)).Raw());
    EXPECT_EQ(-300, (-Raw(300)).Raw());
    GFixed a = GFixed(2);
    // 512 - 600 = -88.
    a += Raw(-600);
    EXPECT_EQ(-88, a.Raw());
    EXPECT_TRUE(Raw(-1) < Raw(0));
    EXPECT_FALSE(Raw(0) < Raw(0));
    EXPECT_TRUE(Raw(5) >= Raw(5));
    // NotEqual compares raw values and returns an int.
    EXPECT_EQ(1, GFixed::NotEqual(Raw(256), Raw(257)));
    EXPECT_EQ(0, GFixed::NotEqual(Raw(256), GFixed(1)));
    // Fraction is the low byte of the raw: 0x1234 gives 0x34.
    EXPECT_EQ(0x34, GFixed::Fraction(Raw(0x1234)));
    EXPECT_EQ(0xFF, GFixed::Fraction(Raw(-1)));  // -1/256 = -1 + 255/256
}

TEST(GFixed, UsableInConstantExpressions) {
    // Division, ToInt, Round, IntSqrt and the fixed sine are constexpr, so these checks run at
    // compile time.
    constexpr GFixed half = GFixed(1) / GFixed(2);
    static_assert(half.Raw() == 128, "");
    static_assert(ToInt(-half) == -1 && Round(-half) == 0, "");
    static_assert(IntSqrt(65536) == 256, "");
    static_assert(SinDegreesFixed(90) == 65536, "");
}

// Entries at multiples of 30 degrees are stated values rather than computed ones, so the fixed
// sine of 30 is 32767 and of 330 is -32768.
TEST(SineTables, StatedEntries) {
    struct Case {
        int deg;
        float sinf;
        int32_t sinFixed;
    } cases[] = {
        {0, 0.0f, 0},       {1, 0.0174524058f, 1143}, {2, 0.0348994955f, 2287}, {30, 0.5f, 32767},
        {90, 1.0f, 65536},  {150, 0.5f, 32767},       {180, 0.0f, 0},           {210, -0.5f, -32767},
        {270, -1.0f, -65536}, {330, -0.5f, -32768},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.sinf, SinDegrees(c.deg)) << c.deg;
        EXPECT_EQ(c.sinFixed, SinDegreesFixed(c.deg)) << c.deg;
    }
    // The sine of 180 is +0.0, not -0.0.
    EXPECT_FALSE(std::signbit(SinDegrees(180)));
    EXPECT_EQ(SinDegreesFixed(0), CosDegreesFixed(270));
    EXPECT_EQ(SinDegrees(0), SinDegrees(360));
    // Angles beyond 360 or below 0 reduce to the same entry.
    EXPECT_EQ(SinDegrees(45), SinDegrees(405 + 360 * 1000));
    EXPECT_EQ(SinDegrees(330), SinDegrees(-30));
    EXPECT_EQ(CosDegreesFixed(-90), 0);
}

TEST(SineTables, MatchTheirDefinitionAwayFromTheEdges) {
    const double pi = std::acos(-1.0);
    for (int d = 0; d < 360; ++d) {
        if (d % 30 == 0) continue;  // the stated entries above
        const double s = std::sin(d * pi / 180.0);
        EXPECT_EQ(static_cast<float>(s), SinDegrees(d)) << d;
        // Every other float entry is the float of the sine, and each fixed entry is 65536 × sine
        // truncated toward zero.
        EXPECT_EQ(static_cast<int32_t>(std::trunc(65536.0 * s)), SinDegreesFixed(d)) << d;
        // Cosine reads the sine table 90 degrees on; d + 90 runs past 360 and wraps.
        EXPECT_EQ(SinDegrees(d + 90), CosDegrees(d));
    }
}

TEST(IntSqrt, Table) {
    struct Case {
        uint32_t n, root;
    } cases[] = {
        {0, 0},       {1, 1},         {2, 1},          {3, 1},           {4, 2},
        {65535, 255}, {65536, 256},   {640 * 640 + 480 * 480, 800}, {2147483648u, 46341},
        {4294967295u, 65555},
    };
    // 2147483648 gives 46341, one above its floor 46340, and 4294967295 gives 65555; only inputs
    // below 2^31 are bounded by the next test.
    for (const Case& c : cases) EXPECT_EQ(c.root, IntSqrt(c.n)) << c.n;
}

TEST(IntSqrt, FloorOrOneMoreBelowTwoToThe31) {
    // n grows by about an eighth each step, sampling the range in a few hundred values; each
    // result may be the floor or one more, and must be exact on perfect squares.
    for (uint64_t n = 1; n < (1ull << 31); n = n * 9 / 8 + 1) {
        const uint32_t r = IntSqrt(static_cast<uint32_t>(n));
        const uint64_t f = static_cast<uint64_t>(std::sqrt(static_cast<double>(n)));
        EXPECT_TRUE(r == f || r == f + 1) << n;
        if (f * f == n) {
            EXPECT_EQ(f, r) << n;
        }
    }
    // Squares of k, spaced geometrically too, must come back exactly.
    for (uint64_t k = 1; k * k < (1ull << 31); k = k * 5 / 4 + 1) EXPECT_EQ(k, IntSqrt(static_cast<uint32_t>(k * k))) << k;
}

TEST(GVector, ArithmeticAndLength) {
    GVector v;
    EXPECT_EQ(0.0f, v.x);
    EXPECT_EQ(0.0f, v.y);
    v += GVector(3, 4);
    EXPECT_EQ(5.0f, v.Length());
    v -= GVector(1, 1);
    const GVector sum = v + GVector(1, 2);
    const GVector diff = v - GVector(1, 2);
    const GVector half = v / 2.0f;
    EXPECT_EQ(GVector(3, 5).x, sum.x);
    EXPECT_EQ(5.0f, sum.y);
    EXPECT_EQ(1.0f, diff.x);
    EXPECT_EQ(1.0f, diff.y);
    EXPECT_EQ(1.0f, half.x);
    EXPECT_EQ(1.5f, half.y);
}

TEST(GVector, Rotate) {
    GVector v(1, 0);
    // Rotating by a positive angle takes +x to -y.
    v.Rotate(90);
    EXPECT_EQ(0.0f, v.x);
    EXPECT_EQ(-1.0f, v.y);
    v.Rotate(180);
    EXPECT_EQ(0.0f, v.x);
    EXPECT_EQ(1.0f, v.y);
    GVector w(0.1f, 0.3f);
    // Rotation by 0 leaves the float components bit-exact.
    w.Rotate(0);
    EXPECT_EQ(0.1f, w.x);
    EXPECT_EQ(0.3f, w.y);
    w.Rotate(360);  // reads the tables: cos 1, sin 0
    EXPECT_EQ(0.1f, w.x);
    EXPECT_EQ(0.3f, w.y);
}
