#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/GXml.h"
#include "game/play/FieldTestSupport.h"
#include "game/play/GBall.h"
#include "game/play/GGameField.h"
#include "game/play/GGun.h"
#include "game/play/GLevelData.h"
#include "game/play/GLevelList.h"
#include "game/play/LevelTestSupport.h"
#include "platform/GHeadlessPlatform.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The sample field's shooter: the gun at (400, 560), further places at
// (200, 520) and (600, 520).
std::string Config(int type, const char* places, int probability = 0) {
    return std::string("<level><holes><hole/></holes><gun type=\"") + std::to_string(type) +
           "\" min_x=\"400\" max_x=\"560\" places=\"" + places +
           "\"/><easy><gun speed=\"20\" probability=\"" + std::to_string(probability) +
           "\"/><add probability=\"50,50,50,50\" colors=\"0,1,2,3\"/>"
           "<bonuses><laser probability=\"1\" continue_time=\"100\" speed=\"40\"/>"
           "<arc probability=\"1\" continue_time=\"6\"/></bonuses></easy></level>";
}

class GunTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Build({"GUN_MOVE", "GUN_ROTATE", "GUN_ROTATE_SW", "GUN_CHAIN", "LASER_DOT", "ARC_CURSOR", "COINS"});
        bytes = LevelTest::FieldBytes(LevelTest::SampleField());
        ASSERT_TRUE(level.SetFieldData(bytes.data(), bytes.size(), "sample"));
        field.SetBitmapStore(world.store.get());
        ASSERT_TRUE(field.Init(nullptr, &level, nullptr, world.pool.get(), &world.factory, nullptr));
    }
    // Loads the shooter for a level of the type and places, with its balls.
    void Load(int type, const char* places, int probability = 0) {
        GXmlDocument doc;
        ASSERT_TRUE(doc.LoadFromText(GString(Config(type, places, probability).c_str())));
        ASSERT_TRUE(level.ReadConfig(&doc, 0)) << level.GetLastError();
        field.Colours().Setup(level);
        // The shooter's part ends the file: flag, main place, two places.
        level.SetReadPosition(uint32_t(bytes.size() - (4 + 20 + 4 + 2 * 8)));
        ASSERT_EQ(gun().Load(), 1);
        gun().LoadBalls();
        ASSERT_NE(gun().CurrentBall(), nullptr);
        ASSERT_NE(gun().NextBall(), nullptr);
    }
    GGun& gun() { return field.Gun(); }

    FieldTest::World world;
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    std::vector<uint8_t> bytes;
    GLevelList list;
    GLevelData level{&list};
    GGameField field;
};

TEST(GunGeometry, AnglesByQuadrant) {
    const struct {
        float dx, dy;
        double angle;
    } cases[] = {{0, 0, 0},          {0, 5, kPi / 2},         {0, -5, 3 * kPi / 2},   {3, 0, 0},
                 {-3, 0, kPi},       {2, 2, kPi / 4},         {2, -2, 7 * kPi / 4},   {-2, 2, 3 * kPi / 4},
                 {-2, -2, 5 * kPi / 4}};
    for (const auto& c : cases) EXPECT_NEAR(GGun::Angle(c.dx, c.dy), c.angle, 1e-6) << c.dx << "," << c.dy;
}

TEST(GunGeometry, OffsetsTurnAndTruncateTowardsZero) {
    const struct {
        int ox, oy;
        float cos, sin;
        int rx, ry;
    } cases[] = {
        {0, 34, 0, -1, 0, -34},                             // straight up: the current ball above the gun
        {0, -12, 0, -1, 0, 12},                             // and the next one below it
        {0, 32, 0.8660254f, 0.5f, 27, 16},                  // 27.71, 16
        {0, 32, -0.6f, -0.8f, -19, -25},                    // -19.2, -25.6: towards zero
        {5, 32, -0.6f, -0.8f, -15, -28},                    // -(5 x -0.8) + 32 x -0.6, 5 x -0.6 + 32 x -0.8
    };
    for (const auto& c : cases) {
        int rx = 0, ry = 0;
        GGun::RotateOffset(c.ox, c.oy, c.cos, c.sin, rx, ry);
        EXPECT_EQ(rx, c.rx) << c.ox << "," << c.oy;
        EXPECT_EQ(ry, c.ry) << c.ox << "," << c.oy;
    }
}

TEST_F(GunTest, LoadPlacesTheShooterOfEachType) {
    Load(1, "2, 0");
    EXPECT_EQ(gun().X(), 600);  // the first place of the list
    EXPECT_EQ(gun().Y(), 520);
    EXPECT_EQ(gun().GetPlaceCount(), 2);
    ASSERT_NE(gun().TurningBody(), nullptr);
    EXPECT_EQ(gun().Body(), nullptr);
    EXPECT_EQ(gun().TurningBody()->BitmapIndex(), world.Index("GUN_ROTATE"));
    EXPECT_EQ(gun().Base()->BitmapIndex(), world.Index("GUN_ROTATE_SW"));
    EXPECT_EQ(gun().Base()->x, GFixed(590));
    EXPECT_EQ(gun().Base()->y, GFixed(530));
    EXPECT_FLOAT_EQ(gun().CurrentBall()->y, 520 - 32);
    EXPECT_FLOAT_EQ(gun().NextBall()->y, 520 + 15);
    EXPECT_EQ(gun().CurrentBall()->Tier(), 2);
    EXPECT_EQ(gun().NextBall()->Tier(), 1);

    Load(0, "0");
    EXPECT_EQ(gun().TurningBody(), nullptr);
    ASSERT_NE(gun().Body(), nullptr);
    EXPECT_EQ(gun().Body()->BitmapIndex(), world.Index("GUN_MOVE"));
    EXPECT_EQ(gun().Base()->BitmapIndex(), world.Index("GUN_CHAIN"));
    EXPECT_EQ(gun().Base()->x, GFixed(0));
    EXPECT_EQ(gun().Base()->y, GFixed(560 - 18));
    EXPECT_FLOAT_EQ(gun().CurrentBall()->y, 560 - 34);
    EXPECT_FLOAT_EQ(gun().NextBall()->y, 560 + 12);
    EXPECT_EQ(world.factory.LiveCount(), 2);  // the first level's balls went back
}

TEST_F(GunTest, SlidingShooterStaysInItsRange) {
    Load(0, "0");
    const struct {
        int pointer, x;
    } cases[] = {{100, 400}, {470, 470}, {900, 560}};
    for (const auto& c : cases) {
        field.Aim(c.pointer, 100);
        EXPECT_EQ(gun().X(), c.x);
        EXPECT_EQ(gun().Y(), 560);
        EXPECT_EQ(gun().Body()->x, GFixed(c.x));
        EXPECT_FLOAT_EQ(gun().CurrentBall()->x, float(c.x));
        EXPECT_FLOAT_EQ(gun().CurrentBall()->y, 560 - 34);
        EXPECT_FLOAT_EQ(gun().AimSin(), -1);  // it always shoots upwards
    }
}

TEST_F(GunTest, TurningShooterFacesThePointerAnywhere) {
    Load(1, "0");
    field.Aim(400 + 100, 560 + 100);  // below and to the right
    EXPECT_NEAR(gun().AimCos(), std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(gun().AimSin(), std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(gun().TurningBody()->angle, 270 - 45, 1e-3);
    EXPECT_FLOAT_EQ(gun().CurrentBall()->x, 400 + 22);  // 32 / sqrt 2 = 22.6
    EXPECT_FLOAT_EQ(gun().CurrentBall()->y, 560 + 22);
    EXPECT_FLOAT_EQ(gun().NextBall()->x, 400 - 10);     // 15 / sqrt 2 = 10.6
}

TEST_F(GunTest, RightClickHopsToANearPlaceOrElseSwaps) {
    Load(1, "0, 1, 2");
    GBall* first = gun().CurrentBall();
    GBall* second = gun().NextBall();
    field.SetState(GGameField::kStatePlaying);
    field.Aim(300, 100);
    const struct {
        int x, y;
        int place;     // where the gun stands afterwards
        bool swapped;  // whether the balls changed roles
    } clicks[] = {
        {600 + 48, 520, 2, false},  // exactly 48 pixels off place 2: a hop
        {600, 520, 2, true},        // the current place: a swap
        {200 + 35, 520 + 34, 2, true},  // 48.8 pixels off place 1: a swap
        {200 + 33, 520 + 34, 1, false},  // 47.4 pixels: a hop
        {300, 300, 1, true},
    };
    bool swapped = false;
    for (const auto& c : clicks) {
        field.Swap(c.x, c.y);
        swapped ^= c.swapped;
        EXPECT_EQ(gun().CurrentPlace(), c.place) << c.x << "," << c.y;
        EXPECT_EQ(gun().CurrentBall(), swapped ? second : first) << c.x << "," << c.y;
        EXPECT_EQ(gun().CurrentBall()->Tier(), 2);
        EXPECT_EQ(gun().NextBall()->Tier(), 1);
    }
    // After the hop to place 1 the gun turned to the pointer from there.
    EXPECT_EQ(gun().X(), 200);
    EXPECT_EQ(gun().Base()->x, GFixed(190));
    const float angle = GGun::Angle(300 - 200, 100 - 520);
    EXPECT_NEAR(gun().AimCos(), std::cos(angle), 1e-6);
    // The sliding shooter never hops.
    Load(0, "0");
    EXPECT_FALSE(gun().SetPlace(0));
    EXPECT_EQ(gun().FindPlace(400, 560), 0);
}

TEST_F(GunTest, ArcShotsAndStraightShots) {
    Load(1, "0");
    field.SetState(GGameField::kStatePlaying);
    gun().StartArc();
    ASSERT_TRUE(gun().InArcMode());
    ASSERT_NE(gun().Sight(), nullptr);

    // Within the shot speed of the ball: straight.
    field.Aim(400 + 10, 560 - 40);
    GBall* ball = gun().CurrentBall();
    const int bx = int(ball->x) - 400, by = int(ball->y) - 560;
    field.Fire(400 + bx + 12, 560 + by - 16);  // 20 pixels: not above the speed
    EXPECT_EQ(ball->flightMode, 0);
    EXPECT_TRUE(field.Flying().Contains(ball));
    EXPECT_FLOAT_EQ(ball->speed, 20);
    EXPECT_FLOAT_EQ(ball->velocityX, gun().AimCos() * 20);
    EXPECT_EQ(field.Colours().Shots(), 1);

    // Further: an arc through the ball and the point.
    field.Aim(400 + 150, 560 - 200);
    ball = gun().CurrentBall();
    const int ax = int(ball->x) - 400, ay = int(ball->y) - 560;
    const int px = 150, py = -200;
    field.Fire(400 + px, 560 + py);
    EXPECT_EQ(ball->flightMode, 1);
    const float d = std::hypot(float(px - ax), float(py - ay));
    EXPECT_EQ(ball->flightRule, int(d / 20));
    const float* arc = ball->arc;
    auto height = [&](float x) {
        return arc[GBall::kArcCoefA] * x * x + arc[GBall::kArcCoefB] * x + arc[GBall::kArcCoefC];
    };
    EXPECT_NEAR(height(float(ax)), float(ay), 1e-3);
    EXPECT_NEAR(height(float(px)), float(py), 1e-3);
    EXPECT_FLOAT_EQ(arc[GBall::kArcCoefA], 0.002f);
    EXPECT_EQ(arc[GBall::kArcDrop], 0);
    EXPECT_FLOAT_EQ(arc[GBall::kArcParameterStep], float(px - ax) / float(ball->flightRule));
    // The walk from the ball's x reaches the point after the flight's frames.
    EXPECT_NEAR(arc[GBall::kArcParameter] + arc[GBall::kArcParameterStep] * float(ball->flightRule), px, 1e-3);

    // Straight above the ball: a vertical flight, upwards.
    field.Aim(400, 100);
    ball = gun().CurrentBall();
    ASSERT_FLOAT_EQ(ball->x, 400);
    field.Fire(400, 100);
    EXPECT_EQ(ball->flightMode, 1);
    EXPECT_EQ(ball->arc[GBall::kArcDrop], 1);
    const float rise = ball->y - 100;
    EXPECT_FLOAT_EQ(ball->arc[GBall::kArcParameterStep], -rise / float(int(rise / 20)));
    EXPECT_EQ(field.Flying().Count(), 3);
}

TEST_F(GunTest, FireAndSwapOnlyWhilePlaying) {
    Load(1, "0");
    GBall* current = gun().CurrentBall();
    field.Fire(400, 100);
    field.Swap(300, 300);
    EXPECT_EQ(gun().CurrentBall(), current);
    EXPECT_EQ(field.Flying().Count(), 0);
    field.SetState(GGameField::kStatePlaying);
    field.Fire(400, 100);
    EXPECT_EQ(gun().CurrentBall()->Tier(), 2);
    EXPECT_NE(gun().CurrentBall(), current);
    EXPECT_EQ(field.Flying().Count(), 1);
}

TEST_F(GunTest, LaserDotsRunAlongTheAimAndAnotherLaserExtendsIt) {
    Load(1, "0");
    gun().StartLaser();
    EXPECT_EQ(gun().LaserFrames(), 100);
    EXPECT_FLOAT_EQ(gun().ShotSpeed(), 40);
    GPoolSprite* first = gun().Dot(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->BitmapIndex(), world.Index("LASER_DOT") + gun().CurrentBall()->Colour());
    gun().StartLaser();
    EXPECT_EQ(gun().LaserFrames(), 200);
    EXPECT_EQ(gun().Dot(0), first);  // no new sprites

    // Straight up from (400, 560) the probe leaves the field at y = -5:
    // 565 pixels, so 32 dots 16.28 pixels apart from 44 pixels on.
    gun().Tick();
    EXPECT_EQ(gun().LaserFrames(), 199);
    for (int i = 0; i < 32; ++i) {
        ASSERT_EQ(gun().Dot(i)->visible, 1) << i;
        EXPECT_EQ(gun().Dot(i)->x, GFixed(400)) << i;
        EXPECT_EQ(gun().Dot(i)->y, GFixed(int(560 - (44 + i * (521.0f / 32))))) << i;
    }
    EXPECT_EQ(gun().Dot(32)->visible, 0);
    gun().StopLaser();
    EXPECT_EQ(gun().Dot(0), nullptr);
    EXPECT_FLOAT_EQ(gun().ShotSpeed(), 20);
}

TEST_F(GunTest, ArcSightPulsesAndRunsOut) {
    Load(1, "0");
    field.Aim(300, 200);
    gun().StartArc();
    const int colour = gun().CurrentBall()->Colour();
    const int cursor = world.Index("ARC_CURSOR") + colour * 5;
    ASSERT_NE(gun().Sight(), nullptr);
    EXPECT_EQ(gun().Sight()->BitmapIndex(), cursor);
    EXPECT_EQ(gun().Sight()->x, GFixed(300));
    EXPECT_FALSE(gun().IsSightHidden());
    // Six frames of arc: the phase moves every second frame, then the
    // sight goes and the system pointer is back.
    const int phases[] = {0, 1, 1, 2, 2};
    for (int phase : phases) {
        gun().Tick();
        ASSERT_NE(gun().Sight(), nullptr);
        EXPECT_EQ(gun().Sight()->BitmapIndex(), cursor + phase);
    }
    gun().Tick();
    EXPECT_EQ(gun().Sight(), nullptr);
    EXPECT_TRUE(gun().IsSightHidden());
    EXPECT_FALSE(gun().InArcMode());

    // A permanent arc never runs out; the phase turns at 4.
    Load(1, "0");
    gun().StartPermanentArc();
    for (int i = 0; i < 20; ++i) gun().Tick();
    EXPECT_TRUE(gun().InArcMode());
    EXPECT_EQ(gun().ArcPhase(), 2);  // 0 1 2 3 4 3 2 1 0 1 2 over twenty frames
}

TEST_F(GunTest, RepeatedColourFollowsTheGunProbability) {
    Load(1, "0", 100);
    const int colour = gun().CurrentBall()->Colour();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(gun().NextBallColour(), colour);
    gun().SetCurrentBonus(3);
    EXPECT_EQ(gun().CurrentBall()->Bonus(), 3);
    // A bonus ball is not repeated: colours then come from the field.
    field.Colours().AddBall(colour == 0 ? 1 : 0, 0);
    EXPECT_EQ(gun().NextBallColour(), colour == 0 ? 1 : 0);
}

TEST_F(GunTest, ReplacedColourKeepsBonusAndTier) {
    Load(1, "0");
    GBall* current = gun().CurrentBall();
    const int colour = current->Colour();
    gun().SetCurrentBonus(5);
    field.Colours().AddBall(colour == 3 ? 2 : 3, 0);  // the only colour present
    gun().ReplaceColour(colour);
    GBall* replaced = gun().CurrentBall();
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->Colour(), colour == 3 ? 2 : 3);
    EXPECT_EQ(replaced->Bonus(), 5);
    EXPECT_EQ(replaced->Tier(), 2);
    EXPECT_FLOAT_EQ(replaced->y, 560 - 32);
}

}  // namespace
