// The field objects over the demo data folder as the build makes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GImage.h"
#include "game/play/DemoDataSupport.h"
#include "game/play/GBallFactory.h"
#include "game/play/GGameSpritePool.h"
#include "graphics/GBitmapStore.h"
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

}  // namespace
