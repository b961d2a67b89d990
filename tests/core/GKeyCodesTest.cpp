/*
 * Checks both directions of the mapping between platform key values and the game's key codes,
 * including keys that share a code, keys that map to 0, codes outside 0..29, and the round trip
 * from code to key and back.
 */
#include "core/GKeyCodes.h"

#include <gtest/gtest.h>

TEST(GKeyCodes, EveryKeyOfTheTableAndBack) {
    const struct {
        int key, code;
    } table[] = {
        {0x67, 1},  {0x26, 2},  {0x68, 2},  {0x21, 3},  {0x69, 3},  {0x25, 4},  {0x64, 4},  {0x27, 5},
        {0x66, 5},  {0x61, 6},  {0x28, 7},  {0x62, 7},  {0x22, 8},  {0x63, 8},  {0x0C, 9},  {0x20, 9},
        {0x65, 9},  {0x0D, 10}, {0x1B, 11}, {0x08, 12}, {0x2E, 13}, {'W', 14},  {'A', 15},  {'D', 16},
        {'S', 17},  {'X', 18},  {'C', 19},  {'B', 20},  {'O', 21},  {'P', 22},  {0x11, 23}, {0x24, 24},
        {0x23, 25}, {0x8000, 26}, {0x8001, 27}, {0x8002, 28}, {0x09, 29},
        {'E', 0},   {0x60, 0},  {0x10, 0},  {0, 0},     {0x8003, 0},
    };
    // Some keys share a code, such as 0x26 and 0x68 both giving 2. Any key not in the mapping, 0
    // included, gives 0.
    for (const auto& t : table) EXPECT_EQ(t.code, VirtualKeyToKeyCode(t.key)) << std::hex << t.key;

    // back[code] is the one key each code gives back. Codes 1 and 6 give the same keys as codes 24
    // and 25.
    const int back[30] = {0,    0x24, 0x26, 0x21, 0x25, 0x27, 0x23, 0x28, 0x22, 0x20, 0x0D, 0x1B, 0x08, 0x2E, 'W',
                          'A',  'D',  'S',  'X',  'C',  'B',  'O',  'P',  0x11, 0x24, 0x23, 0x8000, 0x8001, 0x8002, 0x09};
    for (int code = 0; code < 30; ++code) EXPECT_EQ(back[code], KeyCodeToVirtualKey(code)) << code;
    EXPECT_EQ(0, KeyCodeToVirtualKey(30));
    EXPECT_EQ(0, KeyCodeToVirtualKey(-1));
    // Every key given back maps to its code again, but for the diagonals.
    for (int code = 2; code < 30; ++code) {
        // Because of that sharing, the keys for codes 1 and 6 map forward to 24 and 25, so the
        // loop starts at 2 and skips 6.
        if (code == 6) continue;
        EXPECT_EQ(code, VirtualKeyToKeyCode(KeyCodeToVirtualKey(code))) << code;
    }
}
