/*
 * Tests the field effects: the rising score digits, the ball explosion, and the pool that runs and
 * reuses effects. SetUp loads ten digit pictures in a row, with only the first named DIGITS and
 * digit d being 10 + d pixels wide, followed by three blocks of explosion frames under
 * EXPLODE_BLACK. Each effect takes the store and the sprite pool in Init, grabs its sprites on
 * Start, moves or animates them on each Tick, and frees them back to the pool when Tick returns
 * false. The tests check sprite indexes, the raw 24.8 fixed-point positions, alpha, and how many
 * pool sprites each layer has in use.
 */
#include "game/play/GFieldEffects.h"

#include "game/play/FieldObjectTestSupport.h"

namespace {

class FieldEffectsTest : public FieldObjectTest {
protected:
    void SetUp() override {
        FieldObjectTest::SetUp();
        // Digit d is 10 + d pixels wide, 20 high.
        for (int d = 0; d < 10; ++d) {
            // Only digit 0 is looked up by name, and digit d is taken at digits + d.
            const int index = AddPictures(d == 0 ? "DIGITS" : "", 1, 10 + d, 20);
            if (d == 0) digits = index;
        }
        explode = AddPictures("EXPLODE_BLACK", 3 * GBallExplosion::kFrames);
    }
    int digits = -1, explode = -1;
};

TEST_F(FieldEffectsTest, ScoreDigitsRiseFadeAndGoAfter64Frames) {
    GScoreDigits effect;
    effect.Init(store.get(), pool.get());
    // As the checks below show, the start values are x, y, x step, y step, alpha drop per frame
    // and the number shown, here 1250 on layer 43.
    effect.Start(43, {400, 300, 0, -1, 4, 1250});
    const std::vector<GPoolSprite*>& s = effect.Sprites();
    ASSERT_EQ(s.size(), 4u);
    // Least significant first: 0, 5, 2, 1; the "1" leftmost at 400 before
    // centring, each next one at the left one's x + its width - 4; all
    // moved left by half of 11 + 12 + 15 + 10 and up by half of 20.
    const int expectX[4] = {426 - 24, 415 - 24, 407 - 24, 400 - 24};
    const int expectDigit[4] = {0, 5, 2, 1};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s[i]->BitmapIndex(), digits + expectDigit[i]);
        EXPECT_EQ(s[i]->x.Raw(), expectX[i] * 256);
        EXPECT_EQ(s[i]->y.Raw(), 290 * 256);
        EXPECT_EQ(s[i]->drawMode, 3);
        EXPECT_EQ(s[i]->subPixel, 1);
        EXPECT_TRUE(s[i]->visible);
    }
    EXPECT_EQ(UsedSprites(43), 4);
    // Alpha falls by 4 a frame, leaving 3 after 63 ticks, and the 64th tick would take it below 0,
    // so the effect ends.
    for (int frame = 1; frame <= 63; ++frame) ASSERT_TRUE(effect.Tick()) << frame;
    EXPECT_EQ(s[3]->alpha, 255 - 4 * 63);
    EXPECT_EQ(s[3]->y.Raw(), (290 - 63) * 256);
    EXPECT_EQ(s[3]->x.Raw(), 376 * 256);
    EXPECT_FALSE(effect.Tick());
    EXPECT_EQ(UsedSprites(43), 0);
}

TEST_F(FieldEffectsTest, ScoreDigitsOfZeroAndHalfPixels) {
    GScoreDigits effect;
    effect.Init(store.get(), pool.get());
    // One digit 10 wide; an odd total width leaves half a pixel.
    effect.Start(43, {100, 100, 0.5f, -0.25f, 100, 0});
    ASSERT_EQ(effect.Sprites().size(), 1u);
    // The single digit 0 is 10 wide, so it starts at 100 - 5 = 95.
    EXPECT_EQ(effect.Sprites()[0]->x.Raw(), 95 * 256);
    effect.Start(43, {100, 100, 0.5f, -0.25f, 100, 7});
    ASSERT_EQ(effect.Sprites().size(), 1u);
    // Digit 7 is 17 wide, so half of it is 8.5 pixels, which is 17 * 128 in raw units.
    EXPECT_EQ(effect.Sprites()[0]->x.Raw(), 100 * 256 - 17 * 128);
    EXPECT_EQ(UsedSprites(43), 1);
    ASSERT_TRUE(effect.Tick());
    // A tick adds the x step of 0.5 (raw 128) and the y step of -0.25 (raw -64) to the position
    // already raised by half the height of 20.
    EXPECT_EQ(effect.Sprites()[0]->x.Raw(), 100 * 256 - 17 * 128 + 128);
    EXPECT_EQ(effect.Sprites()[0]->y.Raw(), 90 * 256 - 64);
    EXPECT_EQ(effect.Sprites()[0]->alpha, 155);
    ASSERT_TRUE(effect.Tick());
    // Alpha goes 255, 155, 55, and the third tick would go negative, so the effect ends there.
    EXPECT_FALSE(effect.Tick());
}

TEST_F(FieldEffectsTest, BallExplosionShows21FramesThenFreesItsSprite) {
    GBallExplosion effect;
    effect.Init(store.get(), pool.get());
    // The third start value, 2, picks the third block of explosion frames, so the shown indexes
    // run from 42 to 62.
    effect.Start(22, {50, 60, 2});
    const GPoolSprite* s = effect.Sprite();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->hotSpot, GSprite::kHotCentre);
    EXPECT_EQ(ToInt(s->x), 50);
    std::vector<int> shown{s->BitmapIndex() - explode};
    while (effect.Tick()) shown.push_back(s->BitmapIndex() - explode);
    ASSERT_EQ(shown.size(), 21u);
    for (int i = 0; i < 21; ++i) EXPECT_EQ(shown[size_t(i)], 42 + i);
    EXPECT_EQ(effect.Sprite(), nullptr);
    EXPECT_EQ(UsedSprites(22), 0);
}

TEST_F(FieldEffectsTest, PoolReusesEndedEffects) {
    GFieldEffectPool<GBallExplosion> explosions;
    ASSERT_TRUE(explosions.Init(store.get(), pool.get()));
    GBallExplosion* first = explosions.Add(8, {0, 0, 0});
    for (int frame = 0; frame < 10; ++frame) explosions.Update();
    // The first effect is still running after 10 updates, so the pool hands out a second object.
    GBallExplosion* second = explosions.Add(8, {0, 0, 1});
    EXPECT_NE(first, second);
    for (int frame = 0; frame < 11; ++frame) EXPECT_TRUE(explosions.Update());
    // The first ended; the next explosion starts in its object.
    EXPECT_EQ(explosions.Running().size(), 1u);
    // After 21 updates the first explosion ended, and the next Add reuses that freed object.
    EXPECT_EQ(explosions.Add(8, {0, 0, 2}), first);
    explosions.Clear();
    EXPECT_FALSE(explosions.Update());
    // Clear moves both objects to the free list and frees their sprites.
    EXPECT_EQ(explosions.FreeCount(), 2u);
    EXPECT_EQ(UsedSprites(8), 0);
}

TEST_F(FieldEffectsTest, MissingPicturesShowNothing) {
    // The store is swapped for an empty pack, so neither DIGITS nor EXPLODE_BLACK can be found.
    store.reset(GBitmapStore::Create("pack", 8, 0));
    GScoreDigits digitsEffect;
    digitsEffect.Init(store.get(), pool.get());
    digitsEffect.Start(43, {0, 0, 0, -1, 4, 12});
    EXPECT_TRUE(digitsEffect.Sprites().empty());
    EXPECT_FALSE(digitsEffect.Tick());
    // Each effect looks its picture up once.
    digitsEffect.Start(43, {0, 0, 0, -1, 4, 12});
    GBallExplosion explosion;
    explosion.Init(store.get(), pool.get());
    explosion.Start(8, {0, 0, 1});
    // Without its pictures, the explosion ends on its first tick.
    EXPECT_FALSE(explosion.Tick());
    // One alert for the pack; the second miss goes to the log only.
    ASSERT_EQ(platform.alerts.size(), 1u);
    EXPECT_EQ(platform.alerts[0], "Cannot find bitmap DIGITS");
}

}  // namespace
