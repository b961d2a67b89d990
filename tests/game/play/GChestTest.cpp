/*
 * Checks a chest's lid animation, its particle effect and its counts in the colour generator's
 * statistics. The fixture adds a four-frame chest picture run and a particle effect 7, then fills
 * a GChestInfo that Init passes to the chest with sprite layers 23 and 24. Open starts a timeline
 * that Step advances one frame at a time: opening, holding open for openTime steps, and closing
 * again. Each frame shows the lid bitmap for that frame, shifted by that frame's offsets.
 */
#include "game/play/GChest.h"

#include "game/play/FieldObjectTestSupport.h"
#include "game/play/GColorGenerator.h"
#include "game/play/GParticleEffect.h"
#include "game/play/ParticleTestSupport.h"

namespace {

// Each test may change info before calling Init, since Init copies only what it reads at that
// call.
class ChestTest : public FieldObjectTest {
protected:
    void SetUp() override {
        FieldObjectTest::SetUp();
        AddPictures("Spark");
        // first is the bitmap of chest_0; the lid's frames are first plus the frame number.
        first = AddPictures("chest_0", 4, 40, 30);
        particletest::WriteEffect(
            7, particletest::Effect(R"(<ipAgeStrtg name="LINEALAGE" tune="1 254 5 5 5 5"/>)", R"(iTicPass="0")"));
        ASSERT_TRUE(particles.Init(store.get(), pool.get(), "PARTICLES"));
        info.barrierId = 1;
        info.changeFrameTime = 3;
        info.openTime = 5;
        info.firstFrame = "chest_0";
        info.frameCount = 4;
        info.lidX = 100;
        info.lidY = 200;
        for (int o : {0, 1, 2, 3}) {
            info.lidOffsX.Add(o);
            info.lidOffsY.Add(-o);
        }
        info.particlesId = 7;
        info.particlesOffsX = 10;
        info.particlesOffsY = 20;
        info.particlesDelay = 0;
        info.particlesTime = 6;
    }

    bool Init(GChest& chest) {
        // The lid sprite goes on layer 23, where UsedSprites counts it.
        return chest.Init(store.get(), pool.get(), &particles, info, 23, 24, &statistics, nullptr);
    }

    // Emitting instances of the chest's effect.
    int Emitting() const {
        int n = 0;
        for (int i = 0; i < particles.EffectCount(); ++i) n += particles.Effect(i)->IsEmitting();
        return n;
    }

    GParticleSystem particles;
    GColorGenerator statistics;
    GChestInfo info;
    int first = -1;
};

TEST_F(ChestTest, InitShowsTheClosedLid) {
    GChest chest;
    ASSERT_TRUE(Init(chest));
    EXPECT_EQ(chest.GetBarrierIndex(), 1);
    const GPoolSprite* lid = chest.LidSprite();
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(UsedSprites(23), 1);
    EXPECT_EQ(lid->BitmapIndex(), first);
    EXPECT_EQ(ToInt(lid->x), 100);
    EXPECT_EQ(ToInt(lid->y), 200);
    EXPECT_EQ(lid->drawMode, 0);
    EXPECT_TRUE(lid->visible);
    EXPECT_FALSE(chest.Step());
}

// Three frames a lid step and four frames: 9 frames to open, open_time
// frames open, 9 frames to close.
TEST_F(ChestTest, OpensHoldsAndClosesOnItsTimeline) {
    GChest chest;
    ASSERT_TRUE(Init(chest));
    // Opening counts one chest and one hit.
    chest.Open();
    EXPECT_EQ(statistics.Chests(), 1);
    EXPECT_EQ(statistics.Hits(), 1);
    std::vector<int> frames, states;
    // Step returns false on the step that finishes closing, so that step is not recorded.
    while (chest.Step()) {
        frames.push_back(chest.GetFrame());
        states.push_back(chest.GetState());
        // The ninth step reaches frame 3 and the open state, and by then one burst is emitting.
        if (frames.size() == 9) {
            EXPECT_EQ(Emitting(), 1);
        }
        ASSERT_LT(frames.size(), 100u);
    }
    const std::vector<int> expectFrames = {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 1, 1, 1};
    const std::vector<int> expectStates = {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    EXPECT_EQ(frames, expectFrames);
    EXPECT_EQ(states, expectStates);
    // The ninth step back closes it on the first frame.
    EXPECT_EQ(chest.GetState(), GChest::kClosed);
    EXPECT_EQ(chest.GetFrame(), 0);
    EXPECT_EQ(chest.LidSprite()->BitmapIndex(), first);
    EXPECT_EQ(ToInt(chest.LidSprite()->x), 100);
    // 22 recorded steps plus the final one make 9 + 5 + 9 = 23.
    EXPECT_EQ(frames.size() + 1, 9u + 5u + 9u);
}

TEST_F(ChestTest, LidFramesMoveByTheirOffsets) {
    GChest chest;
    ASSERT_TRUE(Init(chest));
    chest.Open();
    // Six steps at three a frame reach frame 2, which shifts the lid by x + 2 and y - 2.
    for (int i = 0; i < 6; ++i) chest.Step();
    EXPECT_EQ(chest.GetFrame(), 2);
    EXPECT_EQ(chest.LidSprite()->BitmapIndex(), first + 2);
    EXPECT_EQ(ToInt(chest.LidSprite()->x), 102);
    EXPECT_EQ(ToInt(chest.LidSprite()->y), 198);
}

TEST_F(ChestTest, OpenWhileOpenRestartsTheHoldAndTheParticlesOnly) {
    GChest chest;
    ASSERT_TRUE(Init(chest));
    chest.Open();
    for (int i = 0; i < 9; ++i) chest.Step();
    ASSERT_EQ(chest.GetState(), GChest::kOpen);
    // Seven updates outlast the six-step particle time, so the first burst has stopped.
    for (int i = 0; i < 7; ++i) particles.Update();  // the first burst ends
    EXPECT_EQ(Emitting(), 0);
    chest.Step();
    chest.Step();
    EXPECT_EQ(chest.GetCounter(), 3);
    // The counter counts down from openTime 5; Open while open sets it back to 5 and restarts the
    // burst without counting again.
    chest.Open();
    EXPECT_EQ(chest.GetCounter(), 5);
    EXPECT_EQ(Emitting(), 1);
    EXPECT_EQ(statistics.Chests(), 1);
    EXPECT_EQ(statistics.Hits(), 1);
    // Open while opening does nothing; while closing it reopens from its
    // frame and counts again.
    for (int i = 0; i < 6; ++i) chest.Step();
    ASSERT_EQ(chest.GetState(), GChest::kClosing);
    for (int i = 0; i < 3; ++i) chest.Step();
    ASSERT_EQ(chest.GetFrame(), 2);
    // From frame 2 while closing, Open reverses to opening, counts a second chest, and needs three
    // steps to be open again.
    chest.Open();
    EXPECT_EQ(chest.GetState(), GChest::kOpening);
    EXPECT_EQ(statistics.Chests(), 2);
    chest.Open();
    EXPECT_EQ(statistics.Chests(), 2);
    for (int i = 0; i < 3; ++i) chest.Step();
    EXPECT_EQ(chest.GetState(), GChest::kOpen);
}

TEST_F(ChestTest, OneFrameOpensWhenTheCounterFirstReachesTheStepTime) {
    // One frame with one zero offset, so opening only waits out the three-step frame time.
    info.frameCount = 1;
    info.lidOffsX.Clear();
    info.lidOffsY.Clear();
    info.lidOffsX.Add(0);
    info.lidOffsY.Add(0);
    GChest chest;
    ASSERT_TRUE(Init(chest));
    chest.Open();
    chest.Step();
    chest.Step();
    EXPECT_EQ(chest.GetState(), GChest::kOpening);
    chest.Step();
    EXPECT_EQ(chest.GetState(), GChest::kOpen);
    EXPECT_EQ(chest.GetFrame(), 0);
    EXPECT_EQ(chest.LidSprite()->BitmapIndex(), first);
}

TEST_F(ChestTest, TheLidGoesBackToThePoolWithTheChest) {
    {
        GChest chest;
        ASSERT_TRUE(Init(chest));
        EXPECT_EQ(UsedSprites(23), 1);
    }
    // The chest's destructor returns the lid to the pool.
    EXPECT_EQ(UsedSprites(23), 0);
}

}  // namespace
