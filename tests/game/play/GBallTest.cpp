/*
 * Checks how the ball factory builds ball types, still frames and sprite bases from a balls.xml
 * file written into the data folder, then how the balls it makes behave. The fixture builds a
 * bitmap store of one-pixel named pictures, a sprite pool attached to a screen, and a factory that
 * logs to an HTML file. Load must succeed before CreateBall is used. Each ball holds up to four
 * pool sprites: shadow, body, blick and a bonus overlay. Tests then drive rolling, segments,
 * bonuses, placement, cover, attached effects, and the serial-ordered live and free lists that the
 * factory and GBallSet keep.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "core/GHtmlLog.h"
#include "core/GImage.h"
#include "game/play/GBall.h"
#include "game/play/GBallFactory.h"
#include "game/play/GBallSet.h"
#include "game/play/GGameSpritePool.h"
#include "game/play/GPathCover.h"
#include "game/play/GPathSegment.h"
#include "graphics/GBitmapPackWriter.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GClipArray.h"
#include "graphics/GScreen.h"
#include "support/ScopedDataFolder.h"
#include "ParticleTestSupport.h"

namespace {

// Three colours, each with four frames a direction; still frames for the
// colours and entry 24.
const char* const kBallsXml = R"(<balls speed_coeff="1">
  <ball color="0" frames="0,1,2,3" dir0_label="R0" dir1_label="R1" dir2_label="R2" blick="1"/>
  <ball color="1" frames="0 2 4 6" dir0_label="G0" dir1_label="G1" dir2_label="G2"/>
  <ball color="2" frames="0,1,2,3" dir0_label="R0" dir1_label="NOPE" dir2_label="R2" blick="0"/>
  <nrot_balls>
    <ball color="0" label="STILL_R"/>
    <ball color="1" label="STILL_G"/>
    <ball color="2" label="STILL_B"/>
    <ball color="3" label="STILL_X"/>
  </nrot_balls>
</balls>)";

// Fixture shared by every ball test; SetUp runs before each one, so every test starts with a fresh
// store, pool and factory with nothing loaded.
class BallTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.Ok());
        GBitmapPackWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Write("pack", &error)) << error;
        store.reset(GBitmapStore::Create("pack", 64, 0));
        ASSERT_TRUE(store);
        // Named pictures in dynamic slots; the frames in between need no
        // picture of their own.
        for (const char* name : {"R0", "R1", "R2", "G0", "G1", "G2", "STILL_R", "STILL_G", "STILL_B", "STILL_X",
                                 "BONUS_SLOW_0", "SHADOW_BLACK", "BLICK"})
            Add(name);
        log = std::make_unique<GHtmlLog>("balls.html");
        screen.Attach(nullptr, nullptr, &list, &dirty);
        pool.reset(GGameSpritePool::Create(GGameSpritePool::kLayerCount, nullptr));
        pool->Attach(&screen);
        factory.SetLog(log.get());
    }
    void Add(const char* name) {
        // Each named picture goes into a new dynamic one-by-one image; the bitmap it becomes is
        // numbered after the store's packed bitmaps, so its index is the slot plus GetBitmapCount.
        const int slot = store->CreateImage(1, 1, 0, 0, nullptr, nullptr, -1);
        ASSERT_GE(slot, 0);
        store->GetBitmap(slot + store->GetBitmapCount())->SetName(name);
    }
    int Index(const char* name) { return store->FindBitmap(name); }
    void WriteBalls(const std::string& xml) {
        std::filesystem::create_directories("800x600/GAME/ADD");
        std::ofstream("800x600/GAME/ADD/balls.xml") << xml;
    }
    // Writes the XML to the path the factory reads and loads it; a later call replaces the file
    // and reloads over the earlier types.
    bool Load(const std::string& xml = kBallsXml) {
        WriteBalls(xml);
        return factory.Load(store.get(), pool.get());
    }
    // Gives -1 for a sprite that is not a pool sprite, so a missing sprite fails the layer check
    // instead of crashing.
    int LayerOf(const GSprite* s) const {
        auto* p = dynamic_cast<const GPoolSprite*>(s);
        return p ? p->layer->Index() : -1;
    }

    ScopedDataFolder folder;
    std::unique_ptr<GBitmapStore> store;
    std::unique_ptr<GHtmlLog> log;
    GClipArray list{2000};
    GRectArray dirty{16};
    GScreen screen;
    std::unique_ptr<GGameSpritePool> pool;
    GBallFactory factory;
};

TEST_F(BallTest, TypesFromBallsXml) {
    ASSERT_TRUE(Load());
    const GBallTypeList& types = factory.Types();
    EXPECT_EQ(3, types.TypeCount());
    const GBallType* green = factory.GetBallType(1);
    ASSERT_TRUE(green);
    const int g1 = Index("G1");
    ASSERT_EQ(4u, green->frames[1].Count());
    // Frame steps are added to the direction's label index, and spaces work as separators like
    // commas: "0 2 4 6" makes the fourth G1 frame G1 + 6.
    EXPECT_EQ(g1 + 6, green->frames[1][3]);
    EXPECT_EQ(Index("G2") + 4, green->frames[2][2]);
    // The green element has no blick attribute, which leaves -1; red's blick="1" reads as 1.
    EXPECT_EQ(-1, green->blick);
    // The rate is frame count times speed_coeff over 15 * 2 pi: 4 / 94.25 is about 0.0424 frames a
    // pixel.
    EXPECT_FLOAT_EQ(float(4 / (15 * 2 * M_PI)), green->rate);
    EXPECT_EQ(1, factory.GetBallType(0)->blick);
    // A label the store lacks draws nothing in that direction.
    for (int32_t f : factory.GetBallType(2)->frames[1]) EXPECT_EQ(-1, f);
    EXPECT_EQ(Index("R2") + 3, factory.GetBallType(2)->frames[2][3]);
    // Colour 3 has only a still frame and no ball element, so it has no type, though
    // GetStillFrame(3) below still finds STILL_X.
    EXPECT_EQ(nullptr, factory.GetBallType(3));
    EXPECT_EQ(nullptr, factory.GetBallType(-1));

    EXPECT_EQ(Index("STILL_G"), factory.GetStillFrame(1));
    EXPECT_EQ(Index("STILL_X"), factory.GetStillFrame(3));
    EXPECT_EQ(-1, factory.GetStillFrame(4));
    EXPECT_EQ(-1, factory.GetStillFrame(-1));
    EXPECT_EQ(Index("SHADOW_BLACK"), factory.GetShadowBase());
    EXPECT_EQ(Index("BLICK"), factory.GetBlickBase());
}

TEST_F(BallTest, TheLaterElementOfAColourWinsAndTheSpeedScalesTheRate) {
    // Both elements name colour 1; the second, with three frames and G labels, replaces the first
    // completely.
    ASSERT_TRUE(Load(R"(<balls speed_coeff="2">
      <ball color="1" frames="0" dir0_label="R0" dir1_label="R1" dir2_label="R2"/>
      <ball color="1" frames="5,6,7" dir0_label="G0" dir1_label="G1" dir2_label="G2"/>
      <nrot_balls/></balls>)"));
    const GBallType* t = factory.GetBallType(1);
    ASSERT_EQ(3u, t->frames[0].Count());
    EXPECT_EQ(Index("G0") + 5, t->frames[0][0]);
    // With speed_coeff 2, three frames give 3 * 2 / 94.25, about 0.0637.
    EXPECT_FLOAT_EQ(float(3 * 2 / (15 * 2 * M_PI)), t->rate);
    // Colour 0 is named by no element: no frames, no rate.
    EXPECT_EQ(0u, factory.GetBallType(0)->frames[0].Count());
    EXPECT_EQ(0, factory.GetBallType(0)->rate);
}

TEST_F(BallTest, AFrameStepOffTheBitmapsNumbersNamesNoBitmap) {
    // Steps that overflow a bitmap index or an int, and a negative step, each give -1; only the
    // step of 1 names G0 + 1.
    ASSERT_TRUE(Load(R"(<balls>
      <ball color="0" frames="1,2147483647,-2147483648,99999999999" dir0_label="G0" dir1_label="R1" dir2_label="R2"/>
      <nrot_balls/></balls>)"));
    const GArray<int32_t>& frames = factory.GetBallType(0)->frames[0];
    ASSERT_EQ(4u, frames.Count());
    ASSERT_GT(Index("G0"), 0);
    EXPECT_EQ(Index("G0") + 1, frames[0]);
    for (uint32_t i = 1; i < frames.Count(); ++i) EXPECT_EQ(-1, frames[i]) << i;
}

TEST_F(BallTest, BrokenFilesAreRefused) {
    const char* const bad[] = {
        "<balls><ball",                                                                   // not XML
        "<other/>",                                                                       // no balls element
        R"(<balls><ball color="1" frames="0" dir0_label="R0" dir1_label="R1" dir2_label="R2"/><nrot_balls/></balls>)",
        R"(<balls><ball color="0" frames="" dir0_label="R0" dir1_label="R1" dir2_label="R2"/><nrot_balls/></balls>)",
        R"(<balls><ball color="0" frames="1" dir0_label="R0" dir1_label="R1" dir2_label="R2"/></balls>)",
        R"(<balls><ball color="0" frames="1" dir0_label="R0" dir1_label="R1" dir2_label="R2"/>
           <nrot_balls><ball color="1" label="R0"/></nrot_balls></balls>)",
        R"(<balls speed_coeff="1e39"><ball color="0" frames="1" dir0_label="R0" dir1_label="R1" dir2_label="R2"/><nrot_balls/></balls>)",
        R"(<balls speed_coeff="-1e39"><ball color="0" frames="1" dir0_label="R0" dir1_label="R1" dir2_label="R2"/><nrot_balls/></balls>)",
    };
    // Each refused load must also leave no types, so a failed Load clears whatever an earlier Load
    // in the test built.
    for (const char* xml : bad) {
        EXPECT_FALSE(Load(xml)) << xml;
        EXPECT_EQ(0, factory.Types().TypeCount()) << xml;
    }
    // With the file gone, and with either the store or the pool null, loading fails too.
    std::filesystem::remove("800x600/GAME/ADD/balls.xml");
    EXPECT_FALSE(factory.Load(store.get(), pool.get()));
    EXPECT_FALSE(factory.Load(nullptr, pool.get()));
    EXPECT_FALSE(factory.Load(store.get(), nullptr));
}

TEST_F(BallTest, TheSharedFramesMustBeInTheStore) {
    // The new data folder and store hold only the eight named pictures, with no SHADOW_BLACK or
    // STILL_ picture, and the load must fail even though every label in the ball element exists.
    ScopedDataFolder other;
    GBitmapPackWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Write("pack", &error)) << error;
    store.reset(GBitmapStore::Create("pack", 8, 0));
    for (const char* name : {"R0", "R1", "R2", "G0", "G1", "G2", "BONUS_SLOW_0", "BLICK"}) Add(name);
    EXPECT_FALSE(Load(R"(<balls><ball color="0" frames="0" dir0_label="R0" dir1_label="R1" dir2_label="R2"/>
                       <nrot_balls/></balls>)"));
}

TEST_F(BallTest, SpritesLayersAndFramesOfANewBall) {
    ASSERT_TRUE(Load());
    GPathSegment seg;
    seg.rollKind = 1;
    // Colour 1, no bonus, roll kind 1, and the last two arguments are the layer group and tier
    // that SetLayer changes below; the layer index is counted from 2 * 14 + 3 = 31, so the body
    // lands on 33.
    GBall* ball = factory.CreateBall(1, 0, &seg, 2, 1);
    ASSERT_TRUE(ball);
    const int base = 2 * 14 + 3;
    const struct {
        GBall::Role role;
        int layer, drawMode, subPixel;
    } roles[] = {{GBall::kShadow, base + 1, 3, 1}, {GBall::kBody, base + 2, 2, 1}, {GBall::kBlick, base + 4, 6, 0}};
    for (const auto& r : roles) {
        GPoolSprite* s = ball->Sprite(r.role);
        ASSERT_TRUE(s);
        EXPECT_EQ(r.layer, LayerOf(s));
        EXPECT_EQ(r.drawMode, s->drawMode);
        EXPECT_EQ(r.subPixel, s->subPixel);
        EXPECT_EQ(GSprite::kHotCentre, s->hotSpot);
        EXPECT_EQ(255, s->alpha);
        // New sprites start hidden and with no previous frame, so the first draw is not taken as a
        // move from an old picture.
        EXPECT_EQ(0, s->visible);
        EXPECT_EQ(-1, ToInt(s->prevFrame));
    }
    EXPECT_EQ(nullptr, ball->Sprite(GBall::kOverlay));
    EXPECT_EQ(Index("G1"), ball->BodyFrame());
    EXPECT_EQ(1, ball->FrameDirection());
    EXPECT_EQ(Index("SHADOW_BLACK") + 3, ball->Sprite(GBall::kShadow)->BitmapIndex());
    EXPECT_EQ(Index("BLICK"), ball->Sprite(GBall::kBlick)->BitmapIndex());

    // Raised to tier 2: the same looks on the upper layers.
    ball->Sprite(GBall::kBody)->visible = 1;
    // Tier 2 moves every sprite six layers up, body 33 to 39, and keeps its visibility, draw mode
    // and frame.
    ball->SetLayer(2, 2);
    EXPECT_EQ(base + 8, LayerOf(ball->Sprite(GBall::kBody)));
    EXPECT_EQ(base + 7, LayerOf(ball->Sprite(GBall::kShadow)));
    EXPECT_EQ(base + 10, LayerOf(ball->Sprite(GBall::kBlick)));
    EXPECT_EQ(1, ball->Sprite(GBall::kBody)->visible);
    EXPECT_EQ(2, ball->Sprite(GBall::kBody)->drawMode);
    EXPECT_EQ(Index("G1"), ball->BodyFrame());
    // Changing layer takes a new sprite on the new layer and returns the old one to its layer's
    // free list.
    EXPECT_TRUE(pool->Layer(base + 2)->FreeSprites().Head());  // the old body went back

    // A bonus puts the overlay on the body's layer above it, with its frames
    // after BONUS_SLOW_0, six a bonus type, by the segment's roll kind.
    ball->SetBonus(3);
    GPoolSprite* overlay = ball->Sprite(GBall::kOverlay);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(base + 9, LayerOf(overlay));
    EXPECT_EQ(1, overlay->visible);
    // Bonus 3 picks the third group of six: (3 - 1) * 6 = 12 frames after BONUS_SLOW_0, and the
    // body switches to the colour's still frame.
    EXPECT_EQ(Index("BONUS_SLOW_0") + 12, overlay->BitmapIndex());
    EXPECT_EQ(Index("STILL_G"), ball->BodyFrame());
    ball->SetBonus(0);
    EXPECT_EQ(nullptr, ball->Sprite(GBall::kOverlay));
    EXPECT_EQ(Index("G1"), ball->BodyFrame());
}

TEST_F(BallTest, SpecialBallsShowStillFrame24OnlyWhenSetLater) {
    ASSERT_TRUE(Load(R"(<balls>
      <ball color="0" frames="0" dir0_label="R0" dir1_label="R1" dir2_label="R2"/>
      <nrot_balls>
        <ball color="0" label="STILL_R"/><ball color="24" label="STILL_X"/>
        <ball color="1" label="R0"/><ball color="2" label="R0"/><ball color="3" label="R0"/><ball color="4" label="R0"/>
        <ball color="5" label="R0"/><ball color="6" label="R0"/><ball color="7" label="R0"/><ball color="8" label="R0"/>
        <ball color="9" label="R0"/><ball color="10" label="R0"/><ball color="11" label="R0"/><ball color="12" label="R0"/>
        <ball color="13" label="R0"/><ball color="14" label="R0"/><ball color="15" label="R0"/><ball color="16" label="R0"/>
        <ball color="17" label="R0"/><ball color="18" label="R0"/><ball color="19" label="R0"/><ball color="20" label="R0"/>
        <ball color="21" label="R0"/><ball color="22" label="R0"/><ball color="23" label="R0"/>
      </nrot_balls></balls>)"));
    // Created with bonus 13, the ball shows its colour's still frame, while the overlay counts (13
    // - 1) * 6 = 72 frames after BONUS_SLOW_0.
    GBall* wild = factory.CreateBall(0, 13, nullptr, 0, 1);
    ASSERT_TRUE(wild);
    EXPECT_EQ(Index("STILL_R"), wild->BodyFrame());
    EXPECT_EQ(Index("BONUS_SLOW_0") + 72, wild->Sprite(GBall::kOverlay)->BitmapIndex());
    GBall* plain = factory.CreateBall(0, 0, nullptr, 0, 1);
    plain->SetBonus(13);
    EXPECT_EQ(Index("STILL_X"), plain->BodyFrame());
    // ShowStill clears the bonus and shows the colour's still frame, but leaves the overlay sprite
    // in place.
    plain->ShowStill();
    EXPECT_EQ(0, plain->Bonus());
    EXPECT_EQ(Index("STILL_R"), plain->BodyFrame());
    EXPECT_TRUE(plain->Sprite(GBall::kOverlay));  // the overlay stays
}

TEST_F(BallTest, RollFramesByRollKindAndDirection) {
    ASSERT_TRUE(Load());
    const int bonusBase = Index("BONUS_SLOW_0");
    const struct {
        int kind;  // -1: no segment
        int direction;
        int forwardStep;  // +1: frames step up moving forward
        int overlayBase;
    } kinds[] = {{-1, 0, 1, bonusBase}, {0, 0, 1, bonusBase}, {1, 1, 1, bonusBase}, {2, 2, -1, bonusBase},
                 {3, 0, -1, bonusBase}, {4, 1, -1, bonusBase}, {5, 2, 1, bonusBase}, {9, 2, -1, 0}};
    for (const auto& k : kinds) {
        GPathSegment seg;
        seg.rollKind = uint32_t(k.kind);
        GPathSegment* s = k.kind < 0 ? nullptr : &seg;
        GBall* ball = factory.CreateBall(0, 0, s, 0, 1);
        ASSERT_TRUE(ball);
        EXPECT_EQ(k.direction, ball->FrameDirection()) << k.kind;
        const GArray<int32_t>& frames = factory.GetBallType(0)->frames[k.direction];
        ball->RollForward(1);
        // From position 0 one step forward is frame 1, or frame 3 when stepping down; two steps
        // back from there wrap through -1 to the other end.
        EXPECT_EQ(frames[k.forwardStep > 0 ? 1 : 3], ball->BodyFrame()) << k.kind;
        ball->RollBack(1);
        ball->RollBack(1);
        EXPECT_EQ(frames[k.forwardStep > 0 ? 3 : 1], ball->BodyFrame()) << k.kind;
        // Bonus 5 gives (5 - 1) * 6 = 24 frames after the base.
        EXPECT_EQ(k.overlayBase + 6 * 4, factory.GetBonusFrameBase(s, 5)) << k.kind;
        factory.ReleaseBall(ball);
    }
}

TEST_F(BallTest, FramePhasesWrapAtTheEndOfTheCycle) {
    ASSERT_TRUE(Load());
    GBall* ball = factory.CreateBall(0, 0, nullptr, 0, 1);
    const GArray<int32_t>& frames = factory.GetBallType(0)->frames[0];
    const int shadow = Index("SHADOW_BLACK");
    // Four frames wrap at 4 and the shadow phase at 3: 3.5 shows frame 3 with shadow phase 0.5,
    // and one more step makes 4.5, which wraps to 0.5 and frame 0, with shadow phase 1.5 and
    // SHADOW_BLACK + 1.
    ball->RollForward(3.5f);  // n - 0.5
    EXPECT_FLOAT_EQ(3.5f, ball->FramePosition());
    EXPECT_EQ(frames[3], ball->BodyFrame());
    EXPECT_FLOAT_EQ(0.5f, ball->ShadowPhase());
    ball->RollForward(1);
    EXPECT_FLOAT_EQ(0.5f, ball->FramePosition());
    EXPECT_EQ(frames[0], ball->BodyFrame());
    EXPECT_FLOAT_EQ(1.5f, ball->ShadowPhase());
    EXPECT_EQ(shadow + 1, ball->Sprite(GBall::kShadow)->BitmapIndex());
    ball->RollBack(1);  // down past 0
    EXPECT_FLOAT_EQ(3.5f, ball->FramePosition());
    // From 3.5, adding 9.25 gives 12.75, which wraps to 0.75 in one call, not one frame at a time.
    ball->RollForward(9.25f);  // more than a whole cycle at once
    EXPECT_FLOAT_EQ(0.75f, ball->FramePosition());

    // A bonus ball does not turn.
    ball->SetBonus(2);
    ball->RollForward(1);
    EXPECT_FLOAT_EQ(0.75f, ball->FramePosition());

    // A far run wraps at once, whichever way; a roll that is not a number
    // leaves the phase alone.
    GBall* far = factory.CreateBall(0, 0, nullptr, 0, 1);
    // Runs far past float precision, and infinity, must still leave both phases inside their
    // cycles.
    for (float amount : {1e30f, -3e29f, 7e20f, std::numeric_limits<float>::infinity()}) {
        if (amount > 0) far->RollForward(amount); else far->RollBack(-amount);
        EXPECT_GE(far->FramePosition(), 0.0f) << amount;
        EXPECT_LT(far->FramePosition(), 4.0f) << amount;
        EXPECT_GE(far->ShadowPhase(), 0.0f) << amount;
        EXPECT_LT(far->ShadowPhase(), 3.0f) << amount;
    }

    // A type of 24 frames at speed 1 turns one frame every 15 * 2 pi / 24 pixels.
    ASSERT_TRUE(Load(R"(<balls speed_coeff="1"><ball color="0" dir0_label="R0" dir1_label="R1" dir2_label="R2"
        frames="0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23"/><nrot_balls/></balls>)"));
    // 94.25 / 24 is about 3.93 pixels for each frame.
    EXPECT_NEAR(3.93, 1 / factory.GetBallType(0)->rate, 0.005);
}

TEST_F(BallTest, SegmentChangesKeepThePositionAndSwitchTheList) {
    ASSERT_TRUE(Load());
    GPathSegment a, b;
    a.rollKind = 0;
    b.rollKind = 2;
    GBall* ball = factory.CreateBall(1, 0, &a, 0, 1);
    ball->RollForward(2);
    // The position stays at 2 while the direction and frame list follow the new roll kind: G2 + 4
    // is step 4 at index 2 of "0 2 4 6".
    ball->SetSegment(&b);
    EXPECT_EQ(2, ball->FrameDirection());
    EXPECT_EQ(Index("G2") + 4, ball->BodyFrame());
    EXPECT_FLOAT_EQ(2, ball->FramePosition());
    ball->SetBonus(1);
    ball->SetSegment(&a);
    EXPECT_EQ(Index("STILL_G"), ball->BodyFrame());
}

TEST_F(BallTest, PlacementOfTheFourSprites) {
    ASSERT_TRUE(Load());
    GBall* ball = factory.CreateBall(0, 4, nullptr, 0, 1);
    ball->SetCentreX(100.3f);
    ball->SetCentreY(50.0f);
    GSprite* body = ball->Sprite(GBall::kBody);
    // X is kept in 1/256 pixel raw units, but the centre is first cut to whole 1/32 pixels: 100.3
    // * 32 = 3209.6, giving 3209 * 8 = 25672.
    EXPECT_EQ(int32_t(100.3 * 32) * 8, body->x.Raw());  // whole 1/32 pixels
    EXPECT_EQ(50 * 256, body->y.Raw());
    // The shadow sits 10 pixels left and down from the body, the blick 5 right and 3 up, and the
    // overlay on the body.
    EXPECT_EQ(body->x.Raw() - 10 * 256, ball->Sprite(GBall::kShadow)->x.Raw());
    EXPECT_EQ(body->y.Raw() + 10 * 256, ball->Sprite(GBall::kShadow)->y.Raw());
    EXPECT_EQ(body->x.Raw() + 5 * 256, ball->Sprite(GBall::kBlick)->x.Raw());
    EXPECT_EQ(body->y.Raw() - 3 * 256, ball->Sprite(GBall::kBlick)->y.Raw());
    EXPECT_EQ(body->x.Raw(), ball->Sprite(GBall::kOverlay)->x.Raw());
    // A centre of 950 is off the field, so the body is parked at -100 pixels.
    ball->SetCentreX(950);  // off the field: parked
    EXPECT_EQ(-100 * 256, body->x.Raw());
    ball->SetOffsetX(7.5f);
    // The offset is added as whole pixels: 950 + 7 = 957, no longer parked.
    EXPECT_EQ(957 * 256, body->x.Raw());  // no range test for the offset
    ball->SetCentreX(200.5f);
    EXPECT_EQ(int32_t(200.5 * 32) * 8 + 7 * 256, body->x.Raw());
}

TEST_F(BallTest, CoverHidesTheBallAlongItsChain) {
    ASSERT_TRUE(Load());
    GPathCover cover;
    cover.AddPosition(100);
    cover.AddPosition(200);
    GBall* ball = factory.CreateBall(0, 0, nullptr, 0, 1);
    ball->distance = 150;
    // Without a coverList the ball is never covered, whatever its distance.
    ball->UpdateCoverState();
    EXPECT_EQ(0, ball->Covered());  // not in a chain
    ball->coverList = &cover;
    ball->UpdateCoverState();
    EXPECT_EQ(1, ball->Covered());
    ball->distance = 200;
    ball->UpdateCoverState();
    // The cover spans 100 to 200 with the end left out: 150 is covered, 200 is not.
    EXPECT_EQ(0, ball->Covered());
    factory.ReleaseBall(ball);
    // Releasing the ball drops its link to the cover.
    EXPECT_EQ(nullptr, ball->coverList);
}

TEST_F(BallTest, TheAttachedEffectGoesWithTheBallAndRestsUnderCover) {
    ASSERT_TRUE(Load());
    Add("Spark");
    particletest::WriteEffect(22, particletest::Effect("", ""));
    GParticleSystem particles;
    ASSERT_TRUE(particles.Init(store.get(), pool.get(), "PARTICLES"));
    GParticleEffect* effect = particles.CreateEffect(22, 45, nullptr, -1);
    ASSERT_NE(nullptr, effect);
    GBall* ball = factory.CreateBall(0, 0, nullptr, 0, 1);
    ball->effect = effect;
    ball->SetCentreX(120.7f);
    ball->SetCentreY(-33.2f);
    // The effect follows the ball's centre cut toward zero: 120.7 gives 120 and -33.2 gives -33.
    EXPECT_EQ(120, effect->X());
    EXPECT_EQ(-33, effect->Y());

    GPathCover cover;
    cover.AddPosition(100);
    cover.AddPosition(200);
    ball->coverList = &cover;
    const struct {
        float distance;
        bool emitting;
    } walk[] = {{50, true}, {150, false}, {160, false}, {250, true}, {260, true}};
    // The effect stops emitting while the ball is covered and starts again once it leaves the
    // cover, and its endless run is never used up.
    for (const auto& step : walk) {
        ball->distance = step.distance;
        ball->UpdateCoverState();
        EXPECT_EQ(step.emitting, effect->IsEmitting()) << step.distance;
    }
    EXPECT_EQ(GParticleSystem::kEndless, effect->Remaining());

    factory.ReleaseBall(ball);
    // Release stops the effect's emission and clears the ball's pointer to it.
    EXPECT_FALSE(effect->IsEmitting());  // stopped, its particles left to finish
    EXPECT_EQ(nullptr, ball->effect);
}

TEST_F(BallTest, ThePoolKeepsBallsInSerialOrderAndTakesEachBackOnce) {
    ASSERT_TRUE(Load());
    GBall* a = factory.CreateBall(0, 0, nullptr, 0, 1);
    GBall* b = factory.CreateBall(1, 0, nullptr, 0, 1);
    GBall* c = factory.CreateBall(2, 0, nullptr, 0, 1);
    ASSERT_TRUE(a && b && c);
    EXPECT_LT(a->Serial(), b->Serial());
    EXPECT_LT(b->Serial(), c->Serial());
    // Group 0 tier 1 puts the body on 0 * 14 + 3 + 2 = 5, the layer whose sprite count must stay
    // the same after reuse.
    const int sprites = pool->Layer(5)->Count();

    factory.ReleaseBall(b);
    // A second release and a null release are ignored, so the counts show one pooled ball.
    factory.ReleaseBall(b);  // twice: pooled once
    factory.ReleaseBall(nullptr);
    EXPECT_EQ(2, factory.LiveCount());
    EXPECT_EQ(1, factory.FreeCount());
    int index = -1;
    EXPECT_FALSE(factory.FindLive(b, index));
    // FindLive gives the index where the ball would go by serial: between a and c.
    EXPECT_EQ(1, index);  // where it would go
    EXPECT_EQ(nullptr, b->Sprite(GBall::kBody));

    // The released ball comes back, in its serial place, with its sprites
    // taken from the pool again rather than made anew.
    GBall* again = factory.CreateBall(0, 0, nullptr, 0, 1);
    EXPECT_EQ(b, again);
    EXPECT_EQ(0, factory.FreeCount());
    EXPECT_EQ(a, factory.LiveAt(0));
    EXPECT_EQ(b, factory.LiveAt(1));
    EXPECT_EQ(c, factory.LiveAt(2));
    EXPECT_TRUE(factory.FindLive(c, index));
    EXPECT_EQ(2, index);
    EXPECT_EQ(sprites, pool->Layer(5)->Count());
    EXPECT_EQ(0, again->Colour());
}

TEST_F(BallTest, ABallSetKeepsSerialOrderWhateverTheInsertionOrder) {
    ASSERT_TRUE(Load());
    GBall* balls[5];
    for (GBall*& b : balls) b = factory.CreateBall(0, 0, nullptr, 0, 1);
    GBallSet set;
    // Out-of-order inserts end sorted by serial; a second insert of the same ball is refused.
    for (int i : {3, 0, 4, 1, 2}) EXPECT_TRUE(set.Insert(balls[i]));
    EXPECT_FALSE(set.Insert(balls[4]));
    ASSERT_EQ(5, set.Count());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(balls[i], set.At(i));
    EXPECT_TRUE(set.Remove(balls[2]));
    EXPECT_FALSE(set.Remove(balls[2]));
    int index = -1;
    EXPECT_FALSE(set.Find(balls[2], index));
    // Like FindLive, Find gives the insertion index of a missing ball.
    EXPECT_EQ(2, index);
    EXPECT_TRUE(set.Contains(balls[3]));
}

TEST_F(BallTest, AColourWithoutATypeMakesNoBall) {
    ASSERT_TRUE(Load());
    const int errors = log->ErrorCount();
    // Each colour without a type logs one error and makes no live ball.
    EXPECT_EQ(nullptr, factory.CreateBall(3, 0, nullptr, 0, 1));
    EXPECT_EQ(nullptr, factory.CreateBall(-1, 0, nullptr, 0, 1));
    EXPECT_EQ(errors + 2, log->ErrorCount());
    EXPECT_EQ(0, factory.LiveCount());
    // A layer group outside the pool: a ball without sprites, which draws
    // nothing and breaks nothing.
    GBall* ball = factory.CreateBall(0, 1, nullptr, 5, 2);
    ASSERT_TRUE(ball);
    EXPECT_EQ(nullptr, ball->Sprite(GBall::kBody));
    ball->RollForward(1);
    ball->SetCentreX(10);
    ball->SetBonus(0);
    EXPECT_EQ(-1, ball->BodyFrame());
}

}  // namespace
