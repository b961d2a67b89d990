#pragma once
// Scrambler keys on the content tool's command line.
#include <string>

// A key named after its file kind in core/GScramblerKeys.h ("dictionary",
// "dialog", ...) or written as a number from 0 to 255 (decimal or 0x...).
// False for anything else.
bool ParseScramblerKey(const std::string& text, int& key);
