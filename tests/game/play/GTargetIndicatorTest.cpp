/*
 * Tests GTargetIndicator on field-object test support with a real particle system. Init places and
 * shows the idle picture. Launch starts a trail effect (5 in style 1, 9 in style 0) that Tick
 * moves along the indicator's curve 10 pixels a frame. On arrival the trail stops, the burst (14)
 * and a styled arrival (6, or 10 in style 0) start, and the lit picture shows. A pulse is a
 * separate 52-frame fade cycle.
 */
#include "game/play/GTargetIndicator.h"

#include "game/play/FieldObjectTestSupport.h"
#include "game/play/GParticleEffect.h"
#include "game/play/GParticleFxLibrary.h"
#include "game/play/ParticleTestSupport.h"

namespace {

// The fixture adds pictures named "vt_red" and "INDICATOR" to the store and writes effect files
// for every id an indicator starts. Both the particle seed and the curve randomness are fixed, so
// flights repeat exactly.
class TargetIndicatorTest : public FieldObjectTest {
protected:
    void SetUp() override {
        FieldObjectTest::SetUp();
        AddPictures("Spark");
        lit = AddPictures("vt_red", 1, 44, 44);
        idle = AddPictures("INDICATOR", 1, 44, 44);
        // Every effect the indicators start, each emitting one long-lived
        // particle a frame.
        for (int id : {5, 6, 9, 10, 14})
            particletest::WriteEffect(id, particletest::Effect(
                                              R"(<ipAgeStrtg name="LINEALAGE" tune="1 254 50 50 50 50"/>)",
                                              R"(iTicPass="0")"));
        // The master seed must be set before Init, so particle randomness is fixed from the start.
        particles.SetMasterSeed(3);
        ASSERT_TRUE(particles.Init(store.get(), pool.get(), "PARTICLES"));
        GTargetIndicator::CurveRandom().SetSeed(11);
    }

    // The flight ends at (720, 30); Launch(720, 30) relies on that to finish on the first frame.
    GTargetIndicatorSettings Settings(const char* clip = "vt_red", int style = 1) {
        GTargetIndicatorSettings s;
        s.store = store.get();
        s.particles = &particles;
        s.style = style;
        s.sprite = pool->GetSprite(1);
        s.clip = clip;
        s.colour = 2;
        s.x = 700, s.y = 10;
        s.endX = 720, s.endY = 30;
        s.targetIndex = 4;
        return s;
    }

    // The running effects of the id.
    int Running(int id) {
        // An id with no description counts zero. An effect counts as running while it emits or
        // still has live particles.
        const GParticleFxDesc* desc = particles.Library().FindDesc(id);
        int n = 0;
        for (int i = 0; i < particles.EffectCount(); ++i) {
            const GParticleEffect* e = particles.Effect(i);
            if (desc && e->Desc() == desc && (e->IsEmitting() || e->LiveCount() > 0)) ++n;
        }
        return n;
    }

    GParticleSystem particles;
    int lit = -1, idle = -1;
};

TEST_F(TargetIndicatorTest, InitShowsTheIdlePictureAtItsPlace) {
    GTargetIndicator indicator;
    GTargetIndicatorSettings s = Settings();
    // Init returns 1 on success and copies the target index and colour. The lit bitmap comes from
    // the clip name and the shown picture from "INDICATOR".
    EXPECT_EQ(indicator.Init(s), 1);
    EXPECT_EQ(indicator.GetTargetIndex(), 4);
    EXPECT_EQ(indicator.GetColor(), 2);
    EXPECT_EQ(indicator.GetLitBitmap(), lit);
    const GPoolSprite* sprite = indicator.Sprite();
    EXPECT_EQ(sprite->BitmapIndex(), idle);
    EXPECT_TRUE(sprite->visible);
    EXPECT_EQ(sprite->drawMode, 3);
    EXPECT_EQ(ToInt(sprite->x), 700);
    EXPECT_EQ(indicator.GetState(), GTargetIndicator::kIdle);
    // Not shown, or without a picture: hidden.
    s.sprite = pool->GetSprite(1);
    s.shown = 0;
    indicator.Init(s);
    EXPECT_FALSE(indicator.Sprite()->visible);
    s.sprite = pool->GetSprite(1);
    s.shown = 1;
    s.clip = "NONE";
    indicator.Init(s);
    EXPECT_FALSE(indicator.Sprite()->visible);
    EXPECT_EQ(indicator.GetLitBitmap(), -1);
    // Optional pictures are looked up quietly.
    s.clip = "vt_none";
    indicator.Init(s);
    EXPECT_EQ(indicator.GetLitBitmap(), -1);
    EXPECT_TRUE(platform.alerts.empty());
}

TEST_F(TargetIndicatorTest, FlightLeavesATrailAndLightsThePictureOnArrival) {
    GTargetIndicator indicator;
    indicator.Init(Settings());
    indicator.Launch(100, 500);
    ASSERT_TRUE(indicator.IsFlying());
    EXPECT_EQ(Running(5), 1);
    const GParticleEffect* trail = indicator.Trail();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->X(), 100);
    EXPECT_EQ(trail->Y(), 500);
    // The flight walks the curve 10 pixels a frame, the trail following.
    GIndicatorCurve curve = indicator.Curve();
    float t = 0;
    int frames = 0;
    while (indicator.IsFlying()) {
        ASSERT_LT(++frames, 1000);
        const GParticleEffect* following = indicator.Trail();
        EXPECT_EQ(indicator.Tick(), 1);
        // The test walks its own copy of the curve with the same 10-pixel step, so the indicator's
        // t must match exactly frame by frame. The trail sits at the truncated curve point.
        t = curve.Advance(t, 10);
        EXPECT_EQ(indicator.GetT(), t);
        if (indicator.IsFlying()) {
            float px, py;
            curve.Point(t, &px, &py);
            EXPECT_EQ(following->X(), int(px));
            EXPECT_EQ(following->Y(), int(py));
        }
        particles.Update();
    }
    EXPECT_EQ(t, 1.0f);
    EXPECT_GT(frames, 40);
    // Arrived: the trail stopped, the burst and the styled arrival at the
    // flight's end, the picture lit.
    EXPECT_EQ(indicator.Trail(), nullptr);
    EXPECT_FALSE(trail->IsEmitting());
    EXPECT_EQ(Running(14), 1);
    EXPECT_EQ(Running(6), 1);
    EXPECT_EQ(Running(10), 0);
    EXPECT_EQ(indicator.GetState(), GTargetIndicator::kLit);
    EXPECT_EQ(indicator.Sprite()->BitmapIndex(), lit);
    EXPECT_TRUE(indicator.Sprite()->visible);
    EXPECT_EQ(indicator.Sprite()->alpha, 255);
}

TEST_F(TargetIndicatorTest, PlainStyleAndShortFlights) {
    GTargetIndicator indicator;
    indicator.Init(Settings("vt_red", 0));
    // From the flight's end itself: over at the first frame.
    indicator.Launch(720, 30);
    EXPECT_EQ(Running(9), 1);
    indicator.Tick();
    EXPECT_FALSE(indicator.IsFlying());
    // Style 0 arrives with effect 10 instead of 6.
    EXPECT_EQ(Running(10), 1);
    EXPECT_EQ(Running(6), 0);
    // Without a lit picture there is no flight.
    GTargetIndicator bare;
    bare.Init(Settings("NONE"));
    bare.Launch(100, 100);
    EXPECT_FALSE(bare.IsFlying());
    // SetLaunched only sets the flag, whether or not any flight happened.
    bare.SetLaunched(1);
    EXPECT_EQ(bare.IsLaunched(), 1);
}

TEST_F(TargetIndicatorTest, WithoutTheBurstThereIsNoArrivalEffect) {
    // Without the burst's file, arrival still lights the picture, but the styled arrival effect 6
    // is not started either.
    std::filesystem::remove("PARTICLES/ptclfx_14.prt");
    GTargetIndicator indicator;
    indicator.Init(Settings());
    indicator.Launch(720, 30);
    indicator.Tick();
    EXPECT_EQ(indicator.GetState(), GTargetIndicator::kLit);
    EXPECT_EQ(Running(6), 0);
}

// A pulse rises from alpha 1 by 10 a frame to 251, holds 255 a frame, falls
// by 10 and leaves the indicator hidden on its idle picture after 52 frames.
TEST_F(TargetIndicatorTest, PulseEndsHiddenAfter52Frames) {
    GTargetIndicator indicator;
    indicator.Init(Settings());
    indicator.StartPulse();
    EXPECT_TRUE(indicator.IsPulsing());
    EXPECT_EQ(indicator.Sprite()->alpha, 1);
    EXPECT_EQ(indicator.Sprite()->BitmapIndex(), lit);
    EXPECT_TRUE(indicator.Sprite()->visible);
    std::vector<int> alphas;
    for (int frame = 1; frame <= 51; ++frame) {
        indicator.Tick();
        ASSERT_TRUE(indicator.IsPulsing()) << frame;
        alphas.push_back(indicator.Sprite()->alpha);
    }
    // Starting from alpha 1 and adding 10 a frame gives 1 + 10·25 = 251 on frame 25. Frame 26
    // holds 255, and frame 27 falls to 245. Falling by 10 then reaches 245 − 10·24 = 5 on frame
    // 51, and frame 52 ends the pulse.
    EXPECT_EQ(alphas[24], 251);
    EXPECT_EQ(alphas[25], 255);
    EXPECT_EQ(alphas[26], 245);
    EXPECT_EQ(alphas[50], 5);
    indicator.Tick();
    EXPECT_FALSE(indicator.IsPulsing());
    EXPECT_EQ(indicator.GetState(), GTargetIndicator::kIdle);
    EXPECT_FALSE(indicator.Sprite()->visible);
    EXPECT_EQ(indicator.Sprite()->BitmapIndex(), idle);
    EXPECT_EQ(indicator.Sprite()->alpha, 255);
}

TEST_F(TargetIndicatorTest, APulseWithoutPicturesStillEnds) {
    GTargetIndicator indicator;
    indicator.Init(Settings("NONE"));
    indicator.StartPulse();
    int frames = 0;
    while (indicator.IsPulsing() && frames < 100) {
        indicator.Tick();
        ++frames;
    }
    // Even with no pictures at all, the pulse runs its full 52 frames.
    EXPECT_EQ(frames, 52);
}

}  // namespace
