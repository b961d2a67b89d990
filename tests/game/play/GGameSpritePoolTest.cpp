#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/GHtmlLog.h"
#include "game/play/GGameSpritePool.h"
#include "graphics/GClipArray.h"
#include "graphics/GScreen.h"
#include "gui/GInterface.h"
#include "support/ScopedDataFolder.h"

namespace {

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen.Attach(nullptr, nullptr, &list, &dirty);
        pool.reset(GGameSpritePool::Create(GGameSpritePool::kLayerCount, nullptr));
        ASSERT_TRUE(pool);
    }
    // The draw list from the entry after the marker, as layer numbers.
    std::vector<int> LayersInList() const {
        std::vector<int> out;
        const int marker = list.IndexOf(pool->Marker());
        for (int i = marker + 1; i < list.Count(); ++i) {
            GSprite* s = *list.At(i);
            auto* p = dynamic_cast<GPoolSprite*>(s);
            auto* t = dynamic_cast<GPoolTransformSprite*>(s);
            out.push_back(p ? p->layer->Index() : t ? t->layer->Index() : -1);
        }
        return out;
    }
    int ListIndex(const GSprite* s) const { return list.IndexOf(s); }

    GClipArray list{256};
    GRectArray dirty{16};
    GScreen screen;
    GSprite dialogSprite;
    std::unique_ptr<GGameSpritePool> pool;
};

TEST_F(PoolTest, LayersOutsideThePoolGiveNothing) {
    EXPECT_EQ(nullptr, pool->GetSprite(48));
    EXPECT_EQ(nullptr, pool->GetSprite(-1));
    EXPECT_EQ(nullptr, pool->GetTransformSprite(48));
    EXPECT_FALSE(pool->Reserve(48, 5));
    EXPECT_FALSE(pool->Reserve(-1, 5));
    EXPECT_FALSE(pool->ReserveTransform(-3, 1));
    EXPECT_EQ(nullptr, GGameSpritePool::Create(0, nullptr));
    pool->ReleaseSprite(nullptr);
    pool->ReleaseTransformSprite(nullptr);
}

TEST_F(PoolTest, LateSpritesOfLowLayersDrawBelowHigherLayers) {
    screen.AddSprite(&dialogSprite);
    EXPECT_EQ(48, pool->Attach(&screen));
    EXPECT_EQ(1, ListIndex(pool->Marker()));

    GPoolSprite* high = pool->GetSprite(20);
    GPoolSprite* high2 = pool->GetSprite(20);
    GPoolTransformSprite* spark = pool->GetTransformSprite(45);
    GPoolSprite* low = pool->GetSprite(5);
    GPoolSprite* low2 = pool->GetSprite(5);
    GPoolSprite* zero = pool->GetSprite(0);
    ASSERT_TRUE(high && high2 && spark && low && low2 && zero);

    EXPECT_EQ((std::vector<int>{0, 5, 5, 20, 20, 45}), LayersInList());
    // Within a layer, later sprites draw on top.
    EXPECT_LT(ListIndex(low), ListIndex(low2));
    EXPECT_LT(ListIndex(low2), ListIndex(high));
    EXPECT_LT(ListIndex(high), ListIndex(high2));
    EXPECT_EQ(&dialogSprite, *list.At(0));  // the dialog's sprite stays below the pool
    EXPECT_EQ(3, pool->Layer(20)->Start());
    EXPECT_EQ(5, pool->Layer(45)->Start());
    EXPECT_EQ(6, pool->Layer(47)->Start());
}

TEST_F(PoolTest, AttachingLaterKeepsTheLayerOrder) {
    GPoolSprite* a = pool->GetSprite(2);
    GPoolSprite* b = pool->GetSprite(2);
    ASSERT_TRUE(pool->Reserve(2, 1));
    GPoolSprite* c = pool->GetSprite(0);
    pool->ReleaseSprite(b);
    ASSERT_TRUE(pool->ReserveTransform(1, 1));
    EXPECT_EQ(0, list.Count());

    screen.AddSprite(&dialogSprite);
    pool->Attach(&screen);
    // Marker, layer 0, then layer 1, then layer 2: handed-out before free.
    ASSERT_EQ(7, list.Count());
    EXPECT_EQ(pool->Marker(), *list.At(1));
    EXPECT_EQ(c, *list.At(2));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 2, 2}), LayersInList());
    EXPECT_EQ(a, *list.At(4));
    // The handed-out run of layer 2 holds only a; then the free ones.
    EXPECT_LT(ListIndex(a), ListIndex(b));

    // Sprites made after attaching join the end of their own layer's run.
    GPoolSprite* d = pool->GetSprite(1);
    ASSERT_TRUE(d);
    EXPECT_EQ((std::vector<int>{0, 1, 1, 2, 2, 2}), LayersInList());
    EXPECT_EQ(ListIndex(d), 4);

    // Detaching forgets the screen and leaves the list alone.
    EXPECT_EQ(48, pool->Attach(nullptr));
    EXPECT_EQ(nullptr, pool->Screen());
    EXPECT_EQ(nullptr, pool->Layer(3)->Screen());
    EXPECT_EQ(8, list.Count());
    ASSERT_TRUE(pool->GetSprite(0));
    EXPECT_EQ(8, list.Count());
}

TEST_F(PoolTest, ReleasedSpritesAreReusedHiddenBeforeNewOnesAreMade) {
    pool->Attach(&screen);
    GPoolSprite* s = pool->GetSprite(7);
    ASSERT_TRUE(s);
    EXPECT_EQ(0, s->visible);
    EXPECT_EQ(GSprite::kDrawImageFormat, s->drawMode);
    s->frame = GFixed(12);
    s->x = GFixed(300);
    s->drawMode = 2;
    s->visible = 1;
    pool->ReleaseSprite(s);
    EXPECT_EQ(0, s->visible);
    pool->ReleaseSprite(s);  // twice: still one free sprite
    const int count = list.Count();

    GPoolSprite* again = pool->GetSprite(7);
    EXPECT_EQ(s, again);
    EXPECT_EQ(0, again->visible);
    EXPECT_EQ(12, again->BitmapIndex());
    EXPECT_EQ(300, ToInt(again->x));
    EXPECT_EQ(2, again->drawMode);
    EXPECT_EQ(count, list.Count());
    EXPECT_NE(s, pool->GetSprite(7));  // the free list is empty now: a new one
    EXPECT_EQ(count + 1, list.Count());

    // The free list is a stack: the last released comes back first.
    GPoolSprite* x = pool->GetSprite(3);
    GPoolSprite* y = pool->GetSprite(3);
    pool->ReleaseSprite(x);
    pool->ReleaseSprite(y);
    EXPECT_EQ(y, pool->GetSprite(3));
    EXPECT_EQ(x, pool->GetSprite(3));

    // Transform sprites carry the pool's store and are pooled the same way.
    GPoolTransformSprite* t = pool->GetTransformSprite(45);
    ASSERT_TRUE(t);
    EXPECT_EQ(GSprite::kDrawSelf, t->drawMode);
    pool->ReleaseTransformSprite(t);
    EXPECT_EQ(t, pool->GetTransformSprite(45));
    EXPECT_EQ(1, pool->Layer(45)->Count());
}

TEST_F(PoolTest, AFullDrawListRefusesNewSpritesAndKeepsTheRunsInOrder) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    GHtmlLog log("pool.html");
    pool->SetLog(&log);

    GClipArray small(4);
    GRectArray smallDirty(4);
    GScreen tight;
    tight.Attach(nullptr, nullptr, &small, &smallDirty);
    pool->Attach(&tight);
    GPoolSprite* a = pool->GetSprite(9);
    GPoolSprite* b = pool->GetSprite(3);
    GPoolSprite* c = pool->GetSprite(30);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(nullptr, pool->GetSprite(1));  // full: refused, logged, nothing counted
    EXPECT_FALSE(pool->Reserve(1, 2));
    EXPECT_EQ(0, pool->Layer(1)->Count());
    EXPECT_EQ(2, log.ErrorCount());
    EXPECT_EQ(1, pool->Layer(9)->Start());

    // Released sprites are still there to reuse.
    pool->ReleaseSprite(b);
    EXPECT_EQ(b, pool->GetSprite(3));
    EXPECT_EQ(b, *small.At(1));
    EXPECT_EQ(a, *small.At(2));
    EXPECT_EQ(c, *small.At(3));

    // A list without room for all the pool's sprites is not attached to.
    GClipArray tiny(3);
    GScreen other;
    other.Attach(nullptr, nullptr, &tiny, &smallDirty);
    EXPECT_EQ(0, pool->Attach(&other));
    EXPECT_EQ(0, tiny.Count());
    EXPECT_EQ(&tight, pool->Screen());
}

// The shared draw list holds a busy field: the particles, the laser dots,
// four sprites for each ball of three full chains and the HUD, on top of a
// dialog's own sprites.
TEST(PoolCapacity, TheSharedDrawListHoldsABusyField) {
    std::unique_ptr<GClipArray> list(CreateClipArray(GInterface::kClipCount));
    ASSERT_TRUE(list);
    GRectArray dirty(16);
    GScreen screen;
    screen.Attach(nullptr, nullptr, list.get(), &dirty);
    std::vector<GSprite> dialog(500);
    for (GSprite& s : dialog) ASSERT_TRUE(screen.AddSprite(&s));
    std::unique_ptr<GGameSpritePool> pool(GGameSpritePool::Create(GGameSpritePool::kLayerCount, nullptr));
    pool->Attach(&screen);
    EXPECT_TRUE(pool->ReserveTransform(45, GGameSpritePool::kBusyParticles));
    EXPECT_TRUE(pool->Reserve(13, GGameSpritePool::kBusyLaserDots));
    for (int layer = 4; layer <= 7; ++layer)
        EXPECT_TRUE(pool->Reserve(layer, 3 * GGameSpritePool::kBusyChainBalls));
    EXPECT_TRUE(pool->Reserve(46, GGameSpritePool::kBusyHud));
    EXPECT_LE(GGameSpritePool::BusyFieldSprites() + 501, list->Count());
}

}  // namespace
