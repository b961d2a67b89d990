#pragma once
// Fixture files of the game's data folder.
#include <gtest/gtest.h>

#include <string>

#include "graphics/GBitmapPackWriter.h"
#include "gui/GInterface.h"

// A bitmap pack of count 1 x 1 pictures named prefix0, prefix1, ... in the
// folder (the GUI root needs one in "800x600").
inline void WriteTestPack(const std::string& folder = GInterface::kDefaultFolder, int count = 1,
                          const std::string& prefix = "DOT") {
    GBitmapPackWriter writer;
    std::string error;
    for (int i = 0; i < count; ++i) {
        GPackImage dot;
        dot.name = prefix + std::to_string(i);
        dot.width = dot.height = 1;
        dot.pixels = {0, 0, 0};
        ASSERT_TRUE(writer.Add(dot, &error)) << error;
    }
    ASSERT_TRUE(writer.Write(folder, &error)) << error;
}
