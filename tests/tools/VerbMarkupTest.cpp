// The markup verb: a page laid out and drawn whole into a TGA picture, and
// the demo pages of the data folder, which between them use every tag.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "gui/markup/GHtmlLayout.h"
#include "support/ScopedDataFolder.h"
#include "support/DemoDataFolder.h"
#include "tests/tools/ToolTestSupport.h"

namespace {
using tooltest::FileBytes;
using tooltest::RunTool;
using tooltest::WriteText;

// Reads a little-endian 16-bit number from two bytes, as the TGA header stores its width and
// height.
int U16(const std::string& bytes, size_t at) { return uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8; }

TEST(ToolMarkup, DrawsTheWholePageIntoAPicture) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    // A red rule between a short line and a 400-letter word, so the page both breaks at the rule
    // and must wrap the long text at width 200.
    WriteText("page.htm", "<BODY>one line<HR C=FF0000>" + std::string(400, 'x') + " wraps</BODY>");
    ASSERT_EQ(RunTool({"markup", "page.htm", "200", "page.tga"}), 0);
    const std::string tga = FileBytes("page.tga");
    ASSERT_GE(tga.size(), 18u);
    // Width and height sit at header bytes 12 and 14.
    const int w = U16(tga, 12), h = U16(tga, 14);
    EXPECT_EQ(w, 200);
    // Taller than three rows of 16 pixels, so the wrapped text really adds height.
    EXPECT_GT(h, 3 * 16);
    // An 18-byte header followed by exactly three bytes per pixel, with nothing after the picture.
    EXPECT_EQ(tga.size(), 18u + size_t(w) * h * 3);
    // Somewhere a row of the rule's red across the text width.
    bool rule = false;
    for (int y = 0; y < h && !rule; ++y) {
        // Column 100 lies inside the 200-pixel text width; pixels are stored blue, green, red, so
        // pure red reads 00 00 FF.
        const size_t at = 18 + (size_t(y) * w + 100) * 3;
        rule = uint8_t(tga[at]) == 0 && uint8_t(tga[at + 1]) == 0 && uint8_t(tga[at + 2]) == 0xFF;
    }
    EXPECT_TRUE(rule);
    // A missing page and a width of 3 must both fail.
    EXPECT_NE(RunTool({"markup", "missing.htm", "200", "page.tga"}), 0);
    EXPECT_NE(RunTool({"markup", "page.htm", "3", "page.tga"}), 0);
}

TEST(ToolMarkup, DemoPagesUseEveryTagAndLayOutFromTheDataFolder) {
    // The test needs this variable; without it the test fails rather than skipping.
    const char* testData = std::getenv("ORBANTA_TEST_DATA");
    ASSERT_NE(testData, nullptr);
    // ORBANTA_TEST_DATA is <source>/tests/data.
    const std::filesystem::path sources =
        std::filesystem::path(testData).parent_path().parent_path() / "data" / "src" / "800x600" / "INTERFACE";
    std::set<int> kinds;
    bool floating = false, inlined = false;
    // The layout is used here only to walk the pages' tokens, not to draw them.
    GHtmlLayout layout(nullptr);
    int pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(sources)) {
        if (entry.path().extension() != ".htm") continue;
        ++pages;
        const std::string text = FileBytes(entry.path().c_str());
        ASSERT_TRUE(layout.SetText(text.data(), uint32_t(text.size())));
        // Each token is read from p, and the next search starts where this token ends.
        for (const char* p = layout.GetText(); layout.NextToken(p); p = layout.TokenEnd()) {
            kinds.insert(layout.TokenKind());
            // Only opening IMG tags count, each sorted by its float flag into floating or inline.
            if (layout.TokenKind() == GHtmlLayout::kImg && !layout.IsClosingTag())
                (layout.FloatFlag() ? floating : inlined) = true;
        }
    }
    EXPECT_GE(pages, 2);
    // Every kind from kBody through kImg must appear somewhere in the demo pages.
    for (int kind = GHtmlLayout::kBody; kind <= GHtmlLayout::kImg; ++kind) EXPECT_TRUE(kinds.count(kind)) << kind;
    EXPECT_FALSE(kinds.count(GHtmlLayout::kUnknownTag));
    EXPECT_TRUE(floating && inlined);

    const std::filesystem::path data = DemoDataFolder();
    // The drawing half needs the demo data folder and is skipped without it.
    if (data.empty()) GTEST_SKIP() << "no demo data folder";
    ScopedDataFolder out;
    ASSERT_TRUE(out.Ok());
    for (const auto& entry : std::filesystem::directory_iterator(data / "800x600" / "INTERFACE")) {
        if (entry.path().extension() != ".htm") continue;
        const std::string picture = out.Path() + "/" + entry.path().stem().string() + ".tga";
        EXPECT_EQ(RunTool({"markup", entry.path().string(), "600", picture, data.string(), "scrambled"}), 0)
            << entry.path();
        // At width 600 each drawn page must be more than 100 rows tall.
        EXPECT_GT(FileBytes(picture.c_str()).size(), 18u + 600u * 100u * 3u);
    }
}

}  // namespace
