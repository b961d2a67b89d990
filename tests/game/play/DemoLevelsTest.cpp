// Every level of the demo data folder, read by the game's own level list:
// each loads at every difficulty without an alert or a log error, and every
// picture it names (visual targets, chest frames, coins, the shooter's pad,
// interior pictures, the hole frames of holes.xml and its background in the
// game's pack, its stage's boxes in the interface's) exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "core/GHtmlLog.h"
#include "core/GImage.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "game/play/GLevelList.h"
#include "graphics/GBitmapStore.h"
#include "gui/controls/GBackground.h"
#include "platform/GHeadlessPlatform.h"
#include "support/DemoDataFolder.h"
#include "support/ScopedDataFolder.h"

namespace {

namespace fs = std::filesystem;

// The height of the game screen's HUD strip along the top.
constexpr int kHudHeight = 44;

class DemoLevels : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string source = DemoDataFolder("800x600/GAME/LEVELS/levels.xml");
        if (source.empty()) GTEST_SKIP() << "no demo levels";
        ASSERT_TRUE(folder.Ok());
        std::error_code ec;
        fs::copy(source + "/800x600", folder.Path() + "/800x600", fs::copy_options::recursive, ec);
        ASSERT_FALSE(ec) << ec.message();
        // The game's pictures and the interface's.
        store.reset(GBitmapStore::Create("800x600\\GAME", 64, 0));
        interface.reset(GBitmapStore::Create("800x600", 0, 0));
        ASSERT_NE(store, nullptr);
        ASSERT_NE(interface, nullptr);
    }

    // Asserts that the name and the count - 1 pictures after it exist.
    static void ExpectPictures(GBitmapStore* in, const GString& name, int count = 1) {
        SCOPED_TRACE(name.CStr());
        const int first = in->FindBitmap(name.CStr());
        ASSERT_GE(first, 0);
        for (int i = 0; i < count; ++i) EXPECT_NE(in->GetBitmap(first + i), nullptr) << i;
    }
    void ExpectPictures(const GString& name, int count = 1) { ExpectPictures(store.get(), name, count); }

    ScopedDataFolder folder;
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    std::unique_ptr<GBitmapStore> store, interface;
};

TEST_F(DemoLevels, EveryLevelLoadsAndFindsItsPictures) {
    GXmlDocument holes;
    ASSERT_TRUE(holes.Load("800x600\\GAME\\OBJECTS\\holes.xml", ScramblerKeys::kHolesXml));
    GXmlNode* holesRoot = holes.GetFirstChild("holes");
    ASSERT_NE(holesRoot, nullptr);

    GLevelList list;
    list.SetBallKindCount(6);
    ASSERT_TRUE(list.Load());
    ASSERT_GE(list.GetRoomCount(), 2);
    const int logErrors = GDefaultHtmlLog::Instance().ErrorCount();
    // The field's own pictures: score digits, explosions of every ball
    // colour, the idle target picture and the coins.
    ExpectPictures("DIGITS", 10);
    ExpectPictures("EXPLODE_BLACK", 21 * 25);
    ExpectPictures("INDICATOR");
    const int coins = store->FindBitmap("COINS");
    ASSERT_GE(coins, 0);
    std::set<int> backgrounds;
    for (int r = 0; r < list.GetRoomCount(); ++r) {
        ASSERT_EQ(list.GetStageCount(r), 3);
        for (int s = 0; s < 3; ++s) {
            // The first two rooms have six levels a stage, the others three.
            ASSERT_EQ(list.GetLevelCount(r, s), r < 2 ? 6 : 3);
            ExpectPictures(interface.get(), list.GetStage(r, s)->smallBox);
            ExpectPictures(interface.get(), list.GetStage(r, s)->largeBox);
            for (int l = 0; l < list.GetLevelCount(r, s); ++l)
                for (int difficulty = 0; difficulty < 3; ++difficulty) {
                    SCOPED_TRACE("room " + std::to_string(r) + " stage " + std::to_string(s) + " level " +
                                 std::to_string(l) + " difficulty " + std::to_string(difficulty));
                    ASSERT_TRUE(list.LoadLevel(r, s, l, difficulty));
                    const GLevelData& d = *list.GetLevelData();
                    EXPECT_GE(d.GetColors().Count(), 3u);
                    EXPECT_LE(d.GetColors().Count(), 6u);
                    EXPECT_FALSE(d.GetLevelTargets().IsEmpty());
                    for (const GVisualTarget& v : d.GetVisualTargets()) {
                        ExpectPictures(v.clip);
                        // A piece of the level's jewelry, or none.
                        EXPECT_GE(v.j, -1);
                        EXPECT_LT(v.j, int(list.GetLevel(r, s, l)->jewelry.Count()));
                        // On the field, below the HUD's strip, never under it.
                        EXPECT_GE(v.posY, kHudHeight) << v.clip.CStr();
                    }
                    for (int c = 0; c < d.GetCoinPlaceCount(); ++c)
                        for (int32_t type : d.GetCoinPlace(c)->types)
                            EXPECT_NE(store->GetBitmap(coins + 11 * type + 10), nullptr) << "coin type " << type;
                    for (int c = 0; c < d.GetChestCount(); ++c) {
                        ExpectPictures(d.GetChestInfo(c)->firstFrame, d.GetChestInfo(c)->frameCount);
                        // The lid is drawn without its alpha plane: every
                        // pixel of it shows.
                        const int first = store->FindBitmap(d.GetChestInfo(c)->firstFrame.CStr());
                        for (int f = 0; first >= 0 && f < d.GetChestInfo(c)->frameCount; ++f) {
                            const GImage* lid = store->GetBitmap(first + f);
                            ASSERT_NE(lid, nullptr);
                            const uint8_t* alpha = lid->Alpha();
                            const size_t n = size_t(lid->Width()) * size_t(lid->Height());
                            EXPECT_TRUE(!alpha || std::all_of(alpha, alpha + n, [](uint8_t a) { return a == 0; }))
                                << "chest frame " << f;
                        }
                    }
                    if (!d.GetGunSubstrate().IsEmpty()) ExpectPictures(d.GetGunSubstrate());
                    for (const GInteriorClip& clip : d.GetInteriorClips()) ExpectPictures(clip.frameName);
                    for (const GFieldHole& hole : d.GetFieldFile().holes) {
                        GXmlNode* look = holesRoot->GetFirstChild("hole");
                        while (look && look->GetAttrInt("type", -1) != hole.type)
                            look = holesRoot->GetNextChild(look, "hole");
                        ASSERT_NE(look, nullptr) << "hole type " << hole.type;
                        ExpectPictures(look->GetAttrString("body_first_frame", ""), look->GetAttrInt("frame_count", 0));
                        ExpectPictures(look->GetAttrString("lid_first_frame", ""));
                    }
                }
            for (int l = 0; l < list.GetLevelCount(r, s); ++l) {
                const int number = list.GetLevel(r, s, l)->background;
                EXPECT_TRUE(backgrounds.insert(number).second) << "background " << number << " is shared";
                GStBackgroundAnimator background;
                background.Setup(store.get(), int16_t(number), "800x600\\GAME\\LEVELS");
                EXPECT_NE(background.GetLoadKind(), GStBackgroundAnimator::kLoadNone) << number;
            }
        }
    }
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
    EXPECT_EQ(GDefaultHtmlLog::Instance().ErrorCount(), logErrors);
}

}  // namespace
