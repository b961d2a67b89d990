#pragma once
// Markup pages written as the game stores them, and a hash of a drawn view.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/GFiles.h"
#include "core/GImage.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "support/PictureHash.h"

namespace htmltest {

inline void WritePage(const std::string& name, std::string text) {
    ScrambleData(text.data(), nullptr, uint32_t(text.size()), ScramblerKeys::kHtmlPage);
    ASSERT_EQ(WriteWholeFile(name.c_str(), text.data(), text.size()), 1) << name;
}

// FNV-1a over both planes of an image.
inline uint64_t Hash(const GImage& image) { return PictureHash(image); }

}  // namespace htmltest
