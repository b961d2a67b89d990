#pragma once
// The GUI's logical key codes and the shell's key codes they come from.
// Shell key codes are Windows virtual-key codes plus three made by the shell
// from key combinations.

constexpr int kKeyCopy = 0x8000;   // Ctrl+C, Ctrl+Insert
constexpr int kKeyPaste = 0x8001;  // Ctrl+V, Shift+Insert
constexpr int kKeyCut = 0x8002;    // Ctrl+X, Shift+Delete

enum GKeyCode {
    kKeyNone = 0,
    kKeyUpLeft, kKeyUp, kKeyUpRight, kKeyLeft, kKeyRight, kKeyDownLeft, kKeyDown, kKeyDownRight,
    kKeyCentre,  // also space
    kKeyEnter, kKeyEscape, kKeyBackspace, kKeyDelete,
    kKeyW, kKeyA, kKeyD, kKeyS, kKeyX, kKeyC, kKeyB, kKeyO, kKeyP,
    kKeyCtrl, kKeyHome, kKeyEnd,
    kKeyCodeCopy, kKeyCodePaste, kKeyCodeCut,
    kKeyTab,
};

// The logical key of a shell key code; 0 for any other value.
int VirtualKeyToKeyCode(int key);
// One shell key code per logical key; 0 for any other code.
int KeyCodeToVirtualKey(int code);
