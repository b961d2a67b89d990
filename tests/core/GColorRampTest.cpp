/*
 * Checks the three colour-ramp builders, which fill entries 0 to 254 of a 256-entry table of
 * 0xRRGGBB values, and ColorRampThroughColorLevel, which gives a single level. Each table is
 * pre-filled with a marker, so the tests can show that entry 255 is never written. The
 * through-colour ramp is checked against its lightness L, where it must hold the colour itself. L
 * is the rounded channel average, with black forced to 1. At L of 255 that ramp must equal the
 * from-black ramp.
 */
#include "core/GColorRamp.h"

#include <gtest/gtest.h>

namespace {

// Marker written into every entry before a build; an entry still holding it was never written.
constexpr uint32_t kUntouched = 0xDEADBEEF;

struct Ramp {
    uint32_t entry[256];
    Ramp() {
        for (uint32_t& e : entry) e = kUntouched;
    }
};

// Same byte in all three channels: Grey(2) is 0x020202 and Grey(255) is 0xFFFFFF.
uint32_t Grey(int v) { return static_cast<uint32_t>(v) * 0x010101u; }

}  // namespace

TEST(ColorRamp, ToWhite) {
    Ramp black, white;
    BuildColorRampToWhite(0x000000, black.entry);
    BuildColorRampToWhite(0xFFFFFF, white.entry);
    for (int i = 0; i < 255; ++i) {
        EXPECT_EQ(Grey(i), black.entry[i]) << i;  // step 1.0 exactly
        EXPECT_EQ(Grey(255), white.entry[i]) << i;
    }
    EXPECT_EQ(kUntouched, black.entry[255]);
    EXPECT_EQ(kUntouched, white.entry[255]);
}

TEST(ColorRamp, FromBlack) {
    Ramp white, control;
    BuildColorRampFromBlack(0xFFFFFF, white.entry);
    for (int i = 0; i < 255; ++i) EXPECT_EQ(Grey(i), white.entry[i]) << i;
    EXPECT_EQ(kUntouched, white.entry[255]);
    // 254/255 truncates to raw 254, so blue ends at 252.
    BuildColorRampFromBlack(0xFFFFFE, control.entry);
    EXPECT_EQ(0u, control.entry[0]);
    EXPECT_EQ(0xFEFEFCu, control.entry[254]);
}

TEST(ColorRamp, ThroughMiddleGreyClimbsByOne) {
    Ramp r;
    BuildColorRampThroughColor(0x808080, r.entry);
    for (int i = 0; i < 255; ++i) EXPECT_EQ(Grey(i), r.entry[i]) << i;
    EXPECT_EQ(kUntouched, r.entry[255]);
}

TEST(ColorRamp, ThroughBlack) {
    Ramp r;
    BuildColorRampThroughColor(0x000000, r.entry);  // L = 1
    EXPECT_EQ(0u, r.entry[0]);
    EXPECT_EQ(0u, r.entry[1]);
    EXPECT_EQ(Grey(1), r.entry[2]);    // 257/256
    EXPECT_EQ(Grey(127), r.entry[128]);  // 127 * 257 = 32639, 127.496
    EXPECT_EQ(Grey(254), r.entry[254]);
}

TEST(ColorRamp, ThroughNearWhiteGivesBlackToColour) {
    // Channel sums of 764 and 765 give L = 255: no room above the colour.
    Ramp nearWhite, white;
    BuildColorRampThroughColor(0xFFFFFE, nearWhite.entry);
    BuildColorRampThroughColor(0xFFFFFF, white.entry);
    Ramp fromBlack;
    BuildColorRampFromBlack(0xFFFFFE, fromBlack.entry);
    // All 256 entries are compared, so entry 255 must still hold the marker in both near-white and
    // from-black ramps.
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(fromBlack.entry[i], nearWhite.entry[i]) << i;
        EXPECT_EQ(i < 255 ? Grey(i) : kUntouched, white.entry[i]) << i;
    }
}

// Steps of 0x0F0B07 carry between channels, giving a coarse sweep of unequal-channel colours from
// black up to 0xFFBB77.
TEST(ColorRamp, ThroughColourSweep) {
    // Every ramp starts black, holds the colour itself at its lightness L, and
    // never reaches past 255 in any channel.
    for (uint32_t colour = 0; colour <= 0xFFFFFF; colour += 0x0F0B07) {
        const int r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
        const int sum = r + g + b;
        // Rounds the channel average to nearest in 8.8 fixed point, with black forced to 1; for
        // 0x808080 the sum 384 gives 384*256/3 = 32768, plus 128, shifted right by 8 is 128.
        const int l = sum == 0 ? 1 : (sum * 256 / 3 + 128) >> 8;
        Ramp ramp;
        BuildColorRampThroughColor(colour, ramp.entry);
        EXPECT_EQ(0u, ramp.entry[0]) << std::hex << colour;
        if (l < 255) {
            EXPECT_EQ(colour, ramp.entry[l]) << std::hex << colour;
        }
        for (int i = 0; i < 255; ++i) EXPECT_EQ(0u, ramp.entry[i] & 0xFF000000u);
        EXPECT_EQ(kUntouched, ramp.entry[255]);
        if (sum > 0 && l < 255) {
            EXPECT_EQ(colour, ColorRampThroughColorLevel(colour, l)) << std::hex << colour;
        }
    }
}

TEST(ColorRamp, DirectLevelMatchesTheEnds) {
    // Level 0 is black and level 255 white for any colour, and a grey colour gives the plain grey
    // of the level.
    EXPECT_EQ(0u, ColorRampThroughColorLevel(0x4080C0, 0));
    EXPECT_EQ(0xFFFFFFu, ColorRampThroughColorLevel(0x4080C0, 255));
    EXPECT_EQ(Grey(200), ColorRampThroughColorLevel(0x808080, 200));
}
