// The drawui verb: interface pictures drawn from a manifest into a bitmap
// pack, backgrounds into numbered data files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/GImage.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GImageLoaders.h"
#include "support/ScopedDataFolder.h"
#include "tests/tools/ToolTestSupport.h"

namespace {
using tooltest::FileBytes;
using tooltest::RunTool;
using tooltest::WriteText;

// The folder of the Liberation fonts the demo data copies; empty when absent.
std::string FontFolder() {
    for (const char* folder : {"/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/liberation2"})
        if (std::filesystem::exists(std::string(folder) + "/LiberationSans-Bold.ttf")) return folder;
    return "";
}

TEST(ToolDrawUi, DrawsButtonLooksIntoConsecutiveSlotsAndBackgroundsIntoDataFiles) {
    const std::string fonts = FontFolder();
    if (fonts.empty()) GTEST_SKIP() << "no Liberation fonts";
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    WriteText("pictures.txt",
              "# a comment, then a blank line\n\n"
              "background 7 40 30\n"
              "button btn_ok 60 24 caption=\"O K\" font=LiberationSans-Bold.ttf\n"
              "ball ico 12 12 colour=30C040\n");
    ASSERT_EQ(RunTool({"drawui", "pictures.txt", "pack", "images", fonts}), 0);

    std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("pack", 4, 0));
    ASSERT_NE(store, nullptr);
    const int first = store->FindBitmap("btn_ok");
    ASSERT_GE(first, 0);
    // Masks take no slot: normal, hover, pressed, then the next picture.
    const char* names[] = {"btn_ok", "btn_ok_h", "btn_ok_p", "ico"};
    for (int i = 0; i < 4; ++i) {
        const GImage* image = store->GetBitmap(first + i);
        ASSERT_NE(image, nullptr) << names[i];
        EXPECT_STREQ(image->Name(), names[i]);
        EXPECT_EQ(image->Width(), i < 3 ? 60 : 12);
        ASSERT_NE(image->Alpha(), nullptr) << names[i];
        // Rounded corners are transparent, the middle opaque.
        EXPECT_EQ(image->Alpha()[0], 255) << names[i];
        EXPECT_EQ(image->Alpha()[size_t(image->Height() / 2) * image->Width() + image->Width() / 2], 0) << names[i];
    }

    const std::string tga = FileBytes("images/Data7.dat");
    GTgaInfo info;
    ASSERT_TRUE(ParseTga(reinterpret_cast<const uint8_t*>(tga.data()), tga.size(), &info));
    EXPECT_EQ(info.width, 40);
    EXPECT_EQ(info.height, 30);
    EXPECT_EQ(info.bitsPerPixel, 24);
}

TEST(ToolDrawUi, RefusesABadLineAndWritesNoPack) {
    const std::string fonts = FontFolder();
    if (fonts.empty()) GTEST_SKIP() << "no Liberation fonts";
    const char* lines[] = {
        "shape s 10 10",                                     // unknown kind
        "ball b 10",                                         // no height
        "ball b 0 10",                                       // empty picture
        "background sky 10 10",                              // a background's name is its number
        "ball b 10 10 colour",                               // option without a value
        "button b 40 20 caption=Hi font=missing.ttf",        // no such font
        "ball a_name_of_twenty_c 10 10",                     // too long for the pack
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        ScopedDataFolder folder;
        ASSERT_TRUE(folder.Ok());
        WriteText("pictures.txt", std::string("ball fine 8 8\n") + line + "\n");
        EXPECT_EQ(RunTool({"drawui", "pictures.txt", "pack", "images", fonts}), 1);
        EXPECT_FALSE(std::filesystem::exists("pack/bmst.bin"));
    }
    EXPECT_EQ(RunTool({"drawui", "pictures.txt", "pack", "images"}), 2);
}
}  // namespace
