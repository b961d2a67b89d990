// The "balls" picture kind of drawui: the ball pictures in the slot order
// the ball factory counts on, and bad lines refused.
#include <gtest/gtest.h>

#include <memory>

#include "core/GImage.h"
#include "graphics/GBitmapStore.h"
#include "support/ScopedDataFolder.h"
#include "tests/tools/ToolTestSupport.h"

namespace {
using tooltest::RunTool;
using tooltest::WriteText;

TEST(ToolDrawBalls, PicturesFollowEachOtherInTheOrderTheFactoryReadsThem) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    WriteText("pictures.txt", "balls BALL 20 20 colours=FF0000,00FF00 frames=3\n");
    ASSERT_EQ(RunTool({"drawui", "pictures.txt", "pack", "images", "."}), 0);
    std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("pack", 0, 0));
    ASSERT_TRUE(store);
    // Per colour three runs of three frames and a still frame; then the
    // special still, six shadows, three shines and ninety overlays.
    const struct {
        const char* name;
        int slot;
    } slots[] = {{"BALL0_D0", 0},     {"BALL0_D1", 3},      {"BALL0_D2", 6}, {"BALL0_STILL", 9},
                 {"BALL1_D0", 10},    {"BALL1_STILL", 19},  {"BALL_SPECIAL", 20},
                 {"SHADOW_BLACK", 21}, {"BLICK", 27},       {"BONUS_SLOW_0", 30}};
    for (const auto& s : slots) EXPECT_EQ(s.slot, store->FindBitmap(s.name)) << s.name;
    EXPECT_EQ(120, store->GetBitmapCount());
    EXPECT_EQ(20, store->GetBitmap(0)->Width());
    EXPECT_EQ(10, store->GetBitmap(27)->Width());

    for (const char* bad : {"balls B 20 20 frames=3\n", "balls B 20 24 colours=FF0000\n",
                            "balls B 20 20 colours=FF0000 frames=0\n"}) {
        WriteText("pictures.txt", bad);
        EXPECT_EQ(RunTool({"drawui", "pictures.txt", "bad", "images", "."}), 1) << bad;
    }
}

}  // namespace
