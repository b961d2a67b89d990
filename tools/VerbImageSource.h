#pragma once
// Pictures for the content tool's image verbs, read from TGA files (the
// formats the game's TGA loader accepts): 24-bit and 32-bit true colour, and
// 8-bit greyscale.
#include <cstdint>
#include <string>
#include <vector>

struct ToolPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> bgr;           // rows top-down; empty for 8-bit files
    std::vector<uint8_t> transparency;  // 0 opaque .. 255 transparent; empty for 24-bit files
};

// Reads the file; false with a message on standard error. 32-bit files are
// stored bottom row first with opacity, as the game's loader reads them; the
// others top row first, 8-bit files holding transparency.
bool ReadToolPicture(const std::string& path, ToolPicture* picture);

// True when the path names a regular file; false with a message otherwise
// (a folder, a device, nothing).
bool IsToolInputFile(const std::string& path);

// Writes bytes to a file whole and atomically, making its folder; false
// with a message.
bool WriteToolFile(const std::string& path, const std::vector<uint8_t>& bytes);
