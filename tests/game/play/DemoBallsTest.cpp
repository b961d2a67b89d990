// The ball art and balls.xml of the demo data folder as the build makes it:
// the factory loads them and every frame a ball can show is a picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/GImage.h"
#include "game/play/GBall.h"
#include "game/play/GBallFactory.h"
#include "game/play/GGameSpritePool.h"
#include "graphics/GBitmapStore.h"
#include "game/play/DemoDataSupport.h"

namespace {

TEST(DemoBalls, EveryFrameABallCanShowIsAPicture) {
    InDemoData data;
    if (!data.Ok()) GTEST_SKIP() << "no demo data folder";
    std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("800x600/GAME", 0, 0));
    ASSERT_TRUE(store);
    std::unique_ptr<GGameSpritePool> pool(GGameSpritePool::Create(GGameSpritePool::kLayerCount, nullptr));
    GBallFactory factory;
    ASSERT_TRUE(factory.Load(store.get(), pool.get()));

    auto exists = [&](int index) { return index >= 0 && store->GetBitmap(index) != nullptr; };
    const int colours = factory.Types().TypeCount();
    ASSERT_GE(colours, 6);  // the demo levels use colours 0 to 5
    for (int c = 0; c < colours; ++c) {
        const GBallType* type = factory.GetBallType(c);
        EXPECT_GT(type->rate, 0);
        EXPECT_NE(0, type->blick);
        for (int d = 0; d < 3; ++d) {
            ASSERT_EQ(24u, type->frames[d].Count());
            for (int32_t f : type->frames[d]) EXPECT_TRUE(exists(f)) << c << " " << d;
            // The pattern moves from frame to frame, so the roll shows.
            const GImage* a = store->GetBitmap(type->frames[d][0]);
            const GImage* b = store->GetBitmap(type->frames[d][1]);
            EXPECT_NE(0, std::memcmp(a->Pixels(), b->Pixels(), size_t(a->Stride()) * a->Height()));
            EXPECT_TRUE(a->Alpha());  // round, over the field
        }
        for (int phase = 0; phase < 3; ++phase) EXPECT_TRUE(exists(factory.GetShadowBase() + c * 3 + phase));
    }
    for (int i = 0; i <= 24; ++i) EXPECT_TRUE(exists(factory.GetStillFrame(i))) << i;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(exists(factory.GetBlickBase() + i));
    for (int bonus = 1; bonus <= 15; ++bonus)
        for (int f = 0; f < GBallFactory::kOverlayFrames; ++f)
            EXPECT_TRUE(exists(factory.GetBonusFrameBase(nullptr, bonus) + f)) << bonus;

    GBall* ball = factory.CreateBall(5, 13, nullptr, 0, 1);
    ASSERT_TRUE(ball);
    EXPECT_TRUE(exists(ball->BodyFrame()));
}

}  // namespace
