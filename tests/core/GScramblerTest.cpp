/*
 * Tests the byte scrambler, which XORs byte i with the low byte of key + i, so running it a second
 * time restores the data. A null destination means scrambling in place, a null source fails with
 * 0, and success returns 1. The cases cover wrap-around every 256 bytes, keys above 255 and below
 * 0, and that nothing is written past the given length.
 */
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

TEST(Scrambler, ZeroRunShowsTheRisingKey) {
    std::vector<uint8_t> zeros(300, 0), out(300, 0xEE);
    // Scrambling zeros leaves only the stream itself: byte i is (0xFE + i) mod 256, so byte 2 is
    // 0x00 and byte 256 is back at 0xFE.
    EXPECT_EQ(1, ScrambleData(zeros.data(), out.data(), 300, 0xFE));
    EXPECT_EQ(0xFE, out[0]);
    EXPECT_EQ(0xFF, out[1]);
    EXPECT_EQ(0x00, out[2]);  // wraps after 255
    EXPECT_EQ(0x01, out[3]);
    EXPECT_EQ(0xFE, out[256]);
    EXPECT_EQ(0, zeros[0]);  // the source is left alone
}

TEST(Scrambler, NullSourceAndEmptyRun) {
    uint8_t byte = 0x42;
    // A null source returns 0 even for length 1. Length 0 with valid pointers succeeds and changes
    // nothing.
    EXPECT_EQ(0, ScrambleData(nullptr, &byte, 1, 7));
    EXPECT_EQ(0, DescrambleData(nullptr, nullptr, 1, 7));
    EXPECT_EQ(1, ScrambleData(&byte, &byte, 0, 7));
    EXPECT_EQ(0x42, byte);
}

TEST(Scrambler, TwiceRestoresInPlaceAndIntoASecondBuffer) {
    std::vector<uint8_t> data(1000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 37 + 11);
    const std::vector<uint8_t> original = data;
    // Key 0 still changes the data, because every byte past the first is XORed with its index.
    for (int key : {0, 1, 0x80, 255, int{ScramblerKeys::kData}, int{ScramblerKeys::kMessageFile}}) {
        std::vector<uint8_t> copy(data.size());
        EXPECT_EQ(1, ScrambleData(data.data(), copy.data(), 1000, key));
        EXPECT_NE(original, copy);
        EXPECT_EQ(1, DescrambleData(copy.data(), nullptr, 1000, key));
        EXPECT_EQ(original, copy);
        EXPECT_EQ(1, ScrambleData(data.data(), nullptr, 1000, key));
        EXPECT_EQ(1, DescrambleData(data.data(), data.data(), 1000, key));
        EXPECT_EQ(original, data);
    }
}

TEST(Scrambler, OnlyTheLowKeyByteCounts) {
    std::vector<uint8_t> data(600, 0x5A), a(600), b(600);
    // 0x137 and 0x37 share a low byte, so their outputs must be equal.
    ScrambleData(data.data(), a.data(), 600, 0x137);
    ScrambleData(data.data(), b.data(), 600, 0x37);
    EXPECT_EQ(a, b);
    ScrambleData(data.data(), a.data(), 600, 256);  // acts as key 0: byte i XOR i
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(static_cast<uint8_t>(0x5A ^ i), a[i]);
        // Where i is a multiple of 256 the stream byte is 0, so the data byte comes out unchanged.
        EXPECT_EQ(i % 256 == 0, a[i] == 0x5A) << i;
    }
}

TEST(Scrambler, EveryLengthMatchesTheByteFormula) {
    // Lengths on both sides of the 256-byte blocks, in place and not.
    std::vector<uint8_t> data(800);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 131 + 7);
    for (uint32_t size : {1u, 255u, 256u, 257u, 511u, 512u, 513u, 800u}) {
        // -1 checks that the key is added as a signed int before the low byte is taken. For i = 1
        // the stream byte is 0.
        for (int key : {0, 3, 255, -1}) {
            // out has one extra byte preset to 0xAB to catch a write past size.
            std::vector<uint8_t> out(size + 1, 0xAB), inPlace(data.begin(), data.begin() + size);
            ScrambleData(data.data(), out.data(), size, key);
            ScrambleData(inPlace.data(), nullptr, size, key);
            for (uint32_t i = 0; i < size; ++i) {
                const uint8_t expected = static_cast<uint8_t>(data[i] ^ static_cast<uint8_t>(key + static_cast<int>(i)));
                ASSERT_EQ(expected, out[i]) << size << " " << key << " " << i;
                ASSERT_EQ(expected, inPlace[i]) << size << " " << key << " " << i;
            }
            EXPECT_EQ(0xAB, out[size]);  // nothing written past the end
        }
    }
}
