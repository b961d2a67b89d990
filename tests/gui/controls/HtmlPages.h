#pragma once
// Markup pages written as the game stores them, and a hash of a drawn view.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/GFiles.h"
#include "core/GImage.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"

namespace htmltest {

inline void WritePage(const std::string& name, std::string text) {
    ScrambleData(text.data(), nullptr, uint32_t(text.size()), ScramblerKeys::kHtmlPage);
    ASSERT_EQ(WriteWholeFile(name.c_str(), text.data(), text.size()), 1) << name;
}

// FNV-1a over both planes of an image.
inline uint64_t Hash(const GImage& image) {
    uint64_t hash = 1469598103934665603ull;
    auto add = [&](const uint8_t* p, size_t n) {
        for (size_t i = 0; i < n; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
    };
    for (int y = 0; y < image.Height(); ++y)
        add(image.Pixels() + size_t(y) * image.Stride(), size_t(image.Width()) * 3);
    if (image.Alpha()) add(image.Alpha(), size_t(image.Width()) * image.Height());
    return hash;
}

}  // namespace htmltest
