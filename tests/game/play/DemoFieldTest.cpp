// The field objects over the demo data folder as the build makes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GHtmlLog.h"
#include "core/GImage.h"
#include "game/play/DemoDataSupport.h"
#include "game/play/GBallChain.h"
#include "game/play/GBallFactory.h"
#include "game/play/GBarrier.h"
#include "game/play/GChest.h"
#include "game/play/GGameField.h"
#include "game/play/GGameSpritePool.h"
#include "game/play/GHole.h"
#include "game/play/GLevelData.h"
#include "game/play/GLevelList.h"
#include "game/play/GTargetIndicator.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GClipArray.h"
#include "graphics/GScreen.h"
#include "platform/GHeadlessPlatform.h"

namespace {

// Every picture the shooter can show: its bodies, and the laser dot and
// the five arc sight phases of every ball colour, each in the slot its
// first picture's index plus the colour (and phase) names.
TEST(DemoField, TheShooterHasEveryPicture) {
    InDemoData data;
    if (!data.Ok()) GTEST_SKIP() << "no demo data folder";
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("800x600/GAME", 0, 0));
    ASSERT_TRUE(store);
    std::unique_ptr<GGameSpritePool> pool(GGameSpritePool::Create(GGameSpritePool::kLayerCount, nullptr));
    GBallFactory factory;
    ASSERT_TRUE(factory.Load(store.get(), pool.get()));
    for (const char* name : {"GUN_MOVE", "GUN_ROTATE", "GUN_ROTATE_SW", "GUN_CHAIN"})
        EXPECT_GE(store->LookupBitmap(name), 0) << name;
    const int dot = store->LookupBitmap("LASER_DOT");
    const int cursor = store->LookupBitmap("ARC_CURSOR");
    ASSERT_GE(dot, 0);
    ASSERT_GE(cursor, 0);
    auto name = [&](int index) {
        const GImage* image = store->GetBitmap(index);
        return std::string(image ? image->Name() : "(none)");
    };
    for (int c = 1; c < factory.Types().TypeCount(); ++c) {
        EXPECT_EQ(name(dot + c), "LASER_DOT" + std::to_string(c));
        for (int phase = 0; phase < 5; ++phase)
            EXPECT_EQ(name(cursor + c * 5 + phase), "ARC_CURSOR" + std::to_string(c * 5 + phase));
    }
    EXPECT_TRUE(platform.alerts.empty());
}

// Every demo level at every difficulty sets up on one field, level after
// level as the game screen does: paths, holes, barriers, chests, target
// indicators and the shooter stand where the level data puts them, and
// nothing alerts or logs an error.
TEST(DemoField, EveryLevelSetsUpAtEveryDifficulty) {
    InDemoData data;
    if (!data.Ok()) GTEST_SKIP() << "no demo data folder";
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    const int logErrors = GDefaultHtmlLog::Instance().ErrorCount();
    std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("800x600/GAME", 64, 0));
    ASSERT_TRUE(store);
    GClipArray list(GGameSpritePool::BusyFieldSprites() + 1000);
    GRectArray dirty(16);
    GScreen screen;
    screen.Attach(nullptr, nullptr, &list, &dirty);
    std::unique_ptr<GGameSpritePool> pool(GGameSpritePool::Create(GGameSpritePool::kLayerCount, nullptr));
    ASSERT_EQ(pool->Attach(&screen), GGameSpritePool::kLayerCount);
    GBallFactory factory;
    ASSERT_TRUE(factory.Load(store.get(), pool.get()));
    GLevelList levels;
    levels.SetBallKindCount(factory.Types().TypeCount());
    ASSERT_TRUE(levels.Load());
    GGameField field;
    field.SetBitmapStore(store.get());
    ASSERT_TRUE(field.Init(nullptr, levels.GetLevelData(), nullptr, pool.get(), &factory, nullptr));

    int levelsSetUp = 0;
    for (int r = 0; r < levels.GetRoomCount(); ++r)
        for (int s = 0; s < levels.GetStageCount(r); ++s)
            for (int l = 0; l < levels.GetLevelCount(r, s); ++l)
                for (int difficulty = 0; difficulty < 3; ++difficulty) {
                    SCOPED_TRACE("room " + std::to_string(r) + " stage " + std::to_string(s) + " level " +
                                 std::to_string(l) + " difficulty " + std::to_string(difficulty));
                    ASSERT_TRUE(levels.LoadLevel(r, s, l, difficulty));
                    ASSERT_TRUE(field.SetupLevel(levels.GetCurrentLevelEntry()));
                    ++levelsSetUp;
                    const GLevelData& level = *levels.GetLevelData();
                    const GFieldFile& file = level.GetFieldFile();
                    EXPECT_EQ(field.GetState(), GGameField::kStateSetUp);
                    ASSERT_EQ(field.HoleCount(), int(file.holes.size()));
                    for (size_t h = 0; h < file.holes.size(); ++h) {
                        EXPECT_EQ(field.Hole(int(h))->GetX(), file.holes[h].x);
                        EXPECT_EQ(field.Hole(int(h))->GetY(), file.holes[h].y);
                    }
                    ASSERT_EQ(field.PathCount(), int(file.paths.size()));
                    for (size_t p = 0; p < file.paths.size(); ++p) {
                        const GBallChain* chain = field.Path(int(p));
                        EXPECT_EQ(chain->Hole(), field.Hole(int(file.paths[p].holeIndex)));
                        EXPECT_EQ(chain->Tail(), nullptr);
                        size_t segments = 0;
                        for (const GPathSegment* seg = chain->FirstSegment(); seg; seg = seg->next, ++segments)
                            if (segments < file.paths[p].segments.size()) {
                                EXPECT_EQ(seg->startX, file.paths[p].segments[segments].startX);
                                EXPECT_EQ(seg->startDistance, file.paths[p].segments[segments].startDistance);
                            }
                        EXPECT_EQ(segments, file.paths[p].segments.size());
                    }
                    EXPECT_EQ(field.BarrierCount(), int(file.barriers.size()));
                    ASSERT_EQ(field.ChestCount(), level.GetChestCount());
                    for (int c = 0; c < field.ChestCount(); ++c) {
                        const GChestInfo& chest = *level.GetChestInfo(c);
                        EXPECT_EQ(field.Barrier(chest.barrierId)->chest, field.Chest(c));
                        // A closed chest stands on its slab: the lid's foot on the
                        // slab's top, between its sides (a round stone holds it in).
                        const GFieldBarrier& slab = file.barriers[size_t(chest.barrierId)];
                        const GImage* lid = store->GetBitmap(store->FindBitmap(chest.firstFrame.CStr(), 0, -1));
                        if (slab.points.size() != 4 || !lid) continue;
                        EXPECT_EQ(chest.lidY + lid->Height(), slab.top) << chest.firstFrame.CStr();
                        EXPECT_GE(chest.lidX, slab.left);
                        EXPECT_LE(chest.lidX + lid->Width(), slab.right);
                    }
                    ASSERT_EQ(field.IndicatorCount(), int(level.GetVisualTargets().Count()));
                    for (int v = 0; v < field.IndicatorCount(); ++v) {
                        const GVisualTarget& target = level.GetVisualTargets()[uint32_t(v)];
                        EXPECT_EQ(field.Indicator(v)->GetTargetIndex(), v);
                        EXPECT_EQ(field.Indicator(v)->GetColor(), target.color);
                        EXPECT_EQ(field.Indicator(v)->Sprite()->x, GFixed(target.posX));
                    }
                    // The shooter stands at the first place the level names.
                    const int first = level.GetGunPlaces()[0];
                    const GFieldPlace place = first == 0 ? file.shooter.main : file.shooter.extra[size_t(first - 1)];
                    EXPECT_EQ(field.Gun().Type(), level.GetGunType());
                    EXPECT_EQ(field.Gun().X(), place.x);
                    EXPECT_EQ(field.Gun().Y(), place.y);
                    EXPECT_EQ(field.Gun().GetPlaceCount(), level.GetGunType() == 1 ? int(level.GetGunPlaces().Count()) : 1);
                    // The whole field file was read, in order.
                    EXPECT_EQ(levels.GetLevelData()->GetReadPosition(), levels.GetLevelData()->GetFieldDataSize());
                    // Every interior picture and the pad of each place of a turning shooter.
                    const int pads = level.GetGunType() == 1 && !level.GetGunSubstrate().IsEmpty()
                                         ? field.Gun().GetPlaceCount()
                                         : 0;
                    EXPECT_EQ(field.DecorationCount(), int(level.GetInteriorClips().Count()) + pads);
                }
    // The first two rooms have 36 levels, the eight after them nine each.
    EXPECT_EQ(levelsSetUp, (36 + 8 * 9) * 3);
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
    EXPECT_EQ(GDefaultHtmlLog::Instance().ErrorCount(), logErrors);
}

}  // namespace
