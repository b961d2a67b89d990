/*
 * Translates between shell key codes and the GUI's logical codes with two constant tables: a list
 * of pairs, searched in order, that lets several keys give one code, and an array indexed by code
 * that gives back one key per code.
 */
#include "core/GKeyCodes.h"

#include "platform/GPlatform.h"

namespace {

struct KeyPair {
    int key, code;
};

// Arrows and keypad digits (vk::kNumpad0 + n) give the same move. Each shell key appears once, so
// the order of the pairs does not change a lookup. vk::kHome and vk::kEnd map to kKeyHome and
// kKeyEnd, not to the diagonals.
constexpr KeyPair kKeys[] = {
    {vk::kNumpad0 + 7, kKeyUpLeft},
    {vk::kUp, kKeyUp},             {vk::kNumpad0 + 8, kKeyUp},
    {vk::kPrior, kKeyUpRight},     {vk::kNumpad0 + 9, kKeyUpRight},
    {vk::kLeft, kKeyLeft},         {vk::kNumpad0 + 4, kKeyLeft},
    {vk::kRight, kKeyRight},       {vk::kNumpad0 + 6, kKeyRight},
    {vk::kNumpad0 + 1, kKeyDownLeft},
    {vk::kDown, kKeyDown},         {vk::kNumpad0 + 2, kKeyDown},
    {vk::kNext, kKeyDownRight},    {vk::kNumpad0 + 3, kKeyDownRight},
    {vk::kClear, kKeyCentre},      {vk::kSpace, kKeyCentre},       {vk::kNumpad0 + 5, kKeyCentre},
    {vk::kReturn, kKeyEnter},      {vk::kEscape, kKeyEscape},      {vk::kBack, kKeyBackspace},
    {vk::kDelete, kKeyDelete},
    {'W', kKeyW}, {'A', kKeyA}, {'D', kKeyD}, {'S', kKeyS}, {'X', kKeyX}, {'C', kKeyC}, {'B', kKeyB},
    {'O', kKeyO}, {'P', kKeyP},
    {vk::kControl, kKeyCtrl},      {vk::kHome, kKeyHome},          {vk::kEnd, kKeyEnd},
    {kKeyCopy, kKeyCodeCopy},      {kKeyPaste, kKeyCodePaste},     {kKeyCut, kKeyCodeCut},
    {vk::kTab, kKeyTab},
};

// One key per logical code, by code. The diagonals give the keys that the
// keypad's 7 and 1 send with NumLock off.
constexpr int kKeyOfCode[] = {
    0,           vk::kHome,   vk::kUp,     vk::kPrior,   vk::kLeft,   vk::kRight, vk::kEnd,  vk::kDown,
    vk::kNext,   vk::kSpace,  vk::kReturn, vk::kEscape,  vk::kBack,   vk::kDelete, 'W',      'A',
    'D',         'S',         'X',         'C',          'B',         'O',        'P',       vk::kControl,
    vk::kHome,   vk::kEnd,    kKeyCopy,    kKeyPaste,    kKeyCut,     vk::kTab,
};

}  // namespace

int VirtualKeyToKeyCode(int key) {
    for (const KeyPair& k : kKeys)
        if (k.key == key) return k.code;
    return kKeyNone;
}

int KeyCodeToVirtualKey(int code) {
    // The bound is the array's 30 entries, one per enumerator from kKeyNone to kKeyTab. Code 9
    // gives vk::kSpace, while 30 or -1 give 0.
    return code >= 0 && code < int(sizeof kKeyOfCode / sizeof kKeyOfCode[0]) ? kKeyOfCode[code] : 0;
}
