// The drawui verb: interface pictures drawn from a manifest into a bitmap
// pack, backgrounds into numbered data files.
#include <gtest/gtest.h>

#include <cstring>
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

// The pictures of a manifest drawn into a pack in the current folder, read
// back; null when the tool fails.
std::unique_ptr<GBitmapStore> DrawnPack(const std::string& manifest) {
    WriteText("pictures.txt", manifest);
    if (RunTool({"drawui", "pictures.txt", "pack", "images", "."}) != 0) return nullptr;
    return std::unique_ptr<GBitmapStore>(GBitmapStore::Create("pack", 4, 0));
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

TEST(ToolDrawUi, ABeatSwellsFromABallAtRestAndBackInConsecutiveSlots) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    std::unique_ptr<GBitmapStore> store = DrawnPack(
        "beat heart 32 32 size=26 swell=20 frames=4 colour=E03A30\n"
        "ball still 26 26 colour=E03A30\n");
    ASSERT_NE(store, nullptr);
    const int first = store->FindBitmap("heart");
    ASSERT_GE(first, 0);
    // How much of the frame the ball covers.
    auto coverage = [&](const GImage* image) {
        int sum = 0;
        for (int i = 0; i < image->Width() * image->Height(); ++i) sum += 255 - image->Alpha()[i];
        return sum;
    };
    const char* names[] = {"heart", "heart_1", "heart_2", "heart_3", "still"};
    int covered[4] = {};
    for (int i = 0; i < 5; ++i) {
        const GImage* image = store->GetBitmap(first + i);
        ASSERT_NE(image, nullptr) << names[i];
        EXPECT_STREQ(image->Name(), names[i]);
        ASSERT_NE(image->Alpha(), nullptr) << names[i];
        if (i < 4) covered[i] = coverage(image);
    }
    EXPECT_LT(covered[0], covered[1]);
    EXPECT_LT(covered[1], covered[2]);
    EXPECT_NEAR(covered[1], covered[3], 255);  // the same size growing and shrinking

    // At rest the beat is the ball of its size, pixel for pixel.
    const GImage* rest = store->GetBitmap(first);
    const GImage* still = store->GetBitmap(first + 4);
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 26; ++x) {
            const size_t at = size_t(y + 3) * 32 + size_t(x + 3), from = size_t(y) * 26 + size_t(x);
            ASSERT_EQ(rest->Alpha()[at], still->Alpha()[from]) << x << "," << y;
            ASSERT_EQ(0, std::memcmp(rest->Pixels() + (y + 3) * rest->Stride() + (x + 3) * 3,
                                     still->Pixels() + y * still->Stride() + x * 3, 3))
                << x << "," << y;
        }
}

// The HUD's lives are a heart, never to be taken for a ball: a notch
// between its lobes at the top, a point at the bottom, and it beats too.
TEST(ToolDrawUi, AHeartBeatHasANotchBetweenItsLobesAndAPointBelow) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    std::unique_ptr<GBitmapStore> store = DrawnPack(
        "beat heart 32 32 size=24 swell=15 frames=3 colour=E03A30 shape=heart\n"
        "beat round 32 32 size=24 swell=15 frames=1 colour=E03A30\n");
    ASSERT_NE(store, nullptr);
    const GImage* heart = store->GetBitmap(store->FindBitmap("heart"));
    const GImage* swollen = store->GetBitmap(store->FindBitmap("heart_1"));
    const GImage* ball = store->GetBitmap(store->FindBitmap("round"));
    ASSERT_TRUE(heart && swollen && ball && heart->Alpha() && swollen->Alpha() && ball->Alpha());
    // The pack's alpha plane is the mask: 0 opaque, 255 clear.
    auto opaque = [](const GImage* image, int x, int y) { return image->Alpha()[size_t(y) * 32 + size_t(x)] < 128; };
    // A row through the top of the lobes: the ball is solid across the
    // middle, the heart clear there and solid either side.
    EXPECT_TRUE(opaque(ball, 16, 7));
    EXPECT_FALSE(opaque(heart, 16, 7));
    EXPECT_TRUE(opaque(heart, 11, 7));
    EXPECT_TRUE(opaque(heart, 21, 7));
    // Low down the heart narrows to its point where the ball is still wide.
    EXPECT_TRUE(opaque(ball, 8, 21));
    EXPECT_FALSE(opaque(heart, 8, 21));
    EXPECT_TRUE(opaque(heart, 16, 24));
    // Lit, not flat: its highlight on the left lobe is lighter than its
    // body.
    const uint8_t* lit = heart->Pixels() + 9 * heart->Stride() + 9 * 3;
    const uint8_t* body = heart->Pixels() + 16 * heart->Stride() + 20 * 3;
    EXPECT_GT(lit[0] + lit[1] + lit[2], body[0] + body[1] + body[2]);
    int covered[2] = {};
    for (int i = 0; i < 32 * 32; ++i) {
        covered[0] += 255 - heart->Alpha()[i];
        covered[1] += 255 - swollen->Alpha()[i];
    }
    EXPECT_LT(covered[0], covered[1]);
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
        "beat b 10 10 frames=0",                             // a beat without frames
        "beat b 10 10 shape=star",                           // a beat of no shape it knows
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
