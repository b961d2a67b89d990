#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/GFiles.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "game/play/FieldTestSupport.h"
#include "game/play/GBall.h"
#include "game/play/GBallChain.h"
#include "game/play/GBarrier.h"
#include "game/play/GChest.h"
#include "game/play/GGameField.h"
#include "game/play/GHole.h"
#include "game/play/GLevelData.h"
#include "game/play/GLevelList.h"
#include "game/play/LevelTestSupport.h"
#include "game/play/GTargetIndicator.h"
#include "platform/GHeadlessPlatform.h"

namespace {

const char* const kHolesXml = R"(<holes>
  <hole type="1" body_first_frame="hole" lid_first_frame="lid" change_frame_time="3" frame_count="1"
        lid_offs_x="0" lid_offs_y="0"/>
  <hole type="2" body_first_frame="hole" lid_first_frame="lid" change_frame_time="3" frame_count="1"
        lid_offs_x="0" lid_offs_y="0"/>
</holes>)";

// The sample field (two paths of 3 and 2 segments, 100 pixels each) with a
// cover list of two positions a path, the turning shooter at its three
// places, and a Com file with a pad and three interior pictures, one of
// them unknown.
const char* const kConfig = R"(<level>
  <TSMap TSMapData="2, 10, 20, 30, 40"/>
  <holes><hole/><hole/></holes>
  <gun type="1" places="0, 1, 2"/>
  <visual_targets>
    <visual_target color="0" clip="vt" layer="1"/><visual_target color="-1" clip="vt" layer="0"/>
    <visual_target color="1" clip="vt"/>
  </visual_targets>
  <chests>
    <chest barrier_id="0" change_frame_time="3" open_time="40" first_frame="chest" frame_count="1" lid_x="10"
           lid_y="20" lid_offs_x="0" lid_offs_y="0" particles_id="4" particles_offs_x="5" particles_offs_y="6"
           particles_delay="7" particles_time="8"/>
  </chests>
  <easy><gun speed="20"/><add probability="50,50" colors="0,1"/><targets colors="0" balls="3" total="5"/></easy>
</level>)";

const char* const kCom = R"(<level>
  <gun_substrate_clip frame_name="pad"/>
  <interior_clips>
    <clip frame_name="rock" x="10" y="20"/>
    <clip frame_name="bridge" x="30" y="40" stage="1" layer="top"/>
    <clip frame_name="nowhere"/>
  </interior_clips>
</level>)";

class GameFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Build({"GUN_MOVE", "GUN_ROTATE", "GUN_ROTATE_SW", "GUN_CHAIN", "LASER_DOT", "ARC_CURSOR", "hole",
                     "lid", "rock", "bridge", "pad", "COINS", "vt", "INDICATOR", "chest"});
        std::filesystem::create_directories("800x600/GAME/OBJECTS");
        std::vector<uint8_t> holes(kHolesXml, kHolesXml + std::strlen(kHolesXml));
        ScrambleData(holes.data(), nullptr, uint32_t(holes.size()), ScramblerKeys::kHolesXml);
        ASSERT_EQ(WriteWholeFile("800x600/GAME/OBJECTS/holes.xml", holes.data(), holes.size()), 1);
        Load(kConfig, kCom);
        field.SetBitmapStore(world.store.get());
        ASSERT_TRUE(field.Init(nullptr, &level, nullptr, world.pool.get(), &world.factory, nullptr));
    }
    void Load(const std::string& config, const std::string& com) {
        const std::vector<uint8_t> bytes = LevelTest::FieldBytes(LevelTest::SampleField());
        ASSERT_TRUE(level.SetFieldData(bytes.data(), bytes.size(), "sample"));
        GXmlDocument doc, comDoc;
        ASSERT_TRUE(doc.LoadFromText(GString(config.c_str())));
        ASSERT_TRUE(level.ReadConfig(&doc, 0)) << level.GetLastError();
        ASSERT_TRUE(comDoc.LoadFromText(GString(com.c_str())));
        ASSERT_TRUE(level.ReadCom(&comDoc)) << level.GetLastError();
    }
    int LayerOf(const GPoolSprite* s) const { return s && s->layer ? s->layer->Index() : -1; }

    FieldTest::World world;
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    GLevelList list;
    GLevelData level{&list};
    GGameField field;
};

TEST_F(GameFieldTest, SetUpPlacesEveryPartOfTheLevel) {
    ASSERT_TRUE(field.SetupLevel(nullptr));
    EXPECT_EQ(field.GetState(), GGameField::kStateSetUp);
    ASSERT_EQ(field.HoleCount(), 2);
    ASSERT_EQ(field.PathCount(), 2);
    EXPECT_EQ(field.Path(0)->Hole(), field.Hole(0));
    EXPECT_EQ(field.Path(1)->Hole(), field.Hole(1));
    EXPECT_FLOAT_EQ(field.Path(0)->ProtectionLine(), 150);
    EXPECT_EQ(field.BarrierCount(), 1);
    EXPECT_EQ(field.Gun().GetPlaceCount(), 3);

    // Cover positions: k = 2 values a path, measured from the end of the
    // path's first segment.
    float d = 0;
    ASSERT_EQ(field.Path(0)->Cover().PositionCount(), 2);
    ASSERT_EQ(field.Path(1)->Cover().PositionCount(), 2);
    EXPECT_TRUE(field.Path(0)->Cover().GetPosition(1, d));
    EXPECT_FLOAT_EQ(d, 120);
    EXPECT_TRUE(field.Path(1)->Cover().GetPosition(0, d));
    EXPECT_FLOAT_EQ(d, 130);

    // The two known interior pictures, the top one 13 layers above its
    // stage's, then a pad under each of the three places; the unknown name
    // is left out without an alert.
    ASSERT_EQ(field.DecorationCount(), 2 + 3);
    const GPoolSprite* rock = field.Decoration(0);
    const GPoolSprite* bridge = field.Decoration(1);
    EXPECT_EQ(rock->BitmapIndex(), world.Index("rock"));
    EXPECT_EQ(LayerOf(rock), 3);
    EXPECT_EQ(LayerOf(bridge), 3 + 14 + 13);
    EXPECT_EQ(bridge->x, GFixed(30));
    EXPECT_EQ(bridge->hotSpot, GSprite::kHotTopLeft);
    EXPECT_EQ(bridge->visible, 1);
    const int places[3][2] = {{400, 560}, {200, 520}, {600, 520}};
    for (int p = 0; p < 3; ++p) {
        const GPoolSprite* pad = field.Decoration(2 + p);
        EXPECT_EQ(pad->BitmapIndex(), world.Index("pad"));
        EXPECT_EQ(LayerOf(pad), 0);
        EXPECT_EQ(pad->hotSpot, GSprite::kHotCentre);
        EXPECT_EQ(pad->x, GFixed(places[p][0]));
        EXPECT_EQ(pad->y, GFixed(places[p][1]));
    }
    // The chest stands on its barrier; each indicator keeps its own visual
    // target: colour 0 is a level target, -1 done from the start, 1 not
    // among the targets and so inactive.
    ASSERT_EQ(field.ChestCount(), 1);
    EXPECT_EQ(field.Barrier(0)->chest, field.Chest(0));
    ASSERT_EQ(field.IndicatorCount(), 3);
    const struct {
        int layer, state, visible;
    } looks[] = {{1, GTargetIndicator::kIdle, 1}, {0, GTargetIndicator::kLit, 1}, {1, GTargetIndicator::kIdle, 0}};
    for (int i = 0; i < 3; ++i) {
        const GTargetIndicator* indicator = field.Indicator(i);
        EXPECT_EQ(indicator->GetTargetIndex(), i);
        EXPECT_EQ(LayerOf(indicator->Sprite()), looks[i].layer) << i;
        EXPECT_EQ(indicator->GetState(), looks[i].state) << i;
        EXPECT_EQ(indicator->Sprite()->visible, looks[i].visible) << i;
        EXPECT_EQ(level.GetVisualTargets()[uint32_t(i)].state, -1);
    }
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
}

TEST_F(GameFieldTest, AChestMustStandOnABarrierOfTheField) {
    const std::string config = kConfig;
    const size_t at = config.find("barrier_id=\"0\"");
    ASSERT_NE(at, std::string::npos);
    // The sample field has one barrier: index 1 is one past it.
    std::string bad = config;
    bad.replace(at, 14, "barrier_id=\"1\"");
    Load(bad, kCom);
    EXPECT_FALSE(field.SetupLevel(nullptr));
    Load(kConfig, kCom);
    EXPECT_TRUE(field.SetupLevel(nullptr));
}

TEST_F(GameFieldTest, SetUpAgainReturnsThePreviousLevel) {
    ASSERT_TRUE(field.SetupLevel(nullptr));
    field.Gun().LoadBalls();
    GBallChain* chain = field.Path(0);
    for (int i = 0; i < 5; ++i) chain->AddAtBack(world.factory.CreateBall(0, 0, chain->FirstSegment(), 0, 1));
    chain->SetPredator(world.factory.CreateBall(1, 12, chain->LastSegment(), 0, 1));
    field.SetState(GGameField::kStatePlaying);
    field.Fire(400, 100);
    EXPECT_EQ(field.Flying().Count(), 1);
    EXPECT_EQ(world.factory.LiveCount(), 2 + 5 + 1 + 1);
    const int decorations = world.pool->Layer(0)->Count() + world.pool->Layer(3)->Count();

    // A level without cover list, pad or interior pictures.
    Load("<level><holes><hole/><hole/></holes><gun places=\"0\"/><easy><gun/>"
         "<add probability=\"50\" colors=\"0\"/></easy></level>",
         "<level/>");
    ASSERT_TRUE(field.SetupLevel(nullptr));
    EXPECT_EQ(world.factory.LiveCount(), 2);  // the shooter's two went back with its load; two new ones
    EXPECT_EQ(field.Flying().Count(), 0);
    EXPECT_EQ(field.DecorationCount(), 0);
    EXPECT_EQ(field.Path(0)->Cover().PositionCount(), 0);
    EXPECT_EQ(field.Path(0)->Tail(), nullptr);
    EXPECT_EQ(field.Gun().Type(), 0);
    // The old sprites were given back and serve again.
    Load(kConfig, kCom);
    ASSERT_TRUE(field.SetupLevel(nullptr));
    EXPECT_EQ(world.pool->Layer(0)->Count() + world.pool->Layer(3)->Count(), decorations);
}

TEST_F(GameFieldTest, PointerOverTheMenuInArcMode) {
    ASSERT_TRUE(field.SetupLevel(nullptr));
    field.Gun().LoadBalls();
    // Outside arc mode the field leaves the shooter's sight alone.
    field.SetPointerOverMenu(1);
    EXPECT_EQ(field.Gun().Sight(), nullptr);
    field.ShowCursor(1);
    EXPECT_EQ(field.Gun().Sight(), nullptr);
    field.Gun().StartPermanentArc();
    ASSERT_NE(field.Gun().Sight(), nullptr);
    field.SetPointerOverMenu(1);
    EXPECT_TRUE(field.Gun().IsSightHidden());
    field.SetPointerOverMenu(0);
    EXPECT_FALSE(field.Gun().IsSightHidden());
    field.ShowCursor(0);
    EXPECT_TRUE(field.Gun().IsSightHidden());
    field.ShowCursor(1);
    EXPECT_FALSE(field.Gun().IsSightHidden());
    EXPECT_EQ(field.OnKeyDown(13), 0);
    EXPECT_EQ(field.OnKeyUp(13), 1);
}

TEST_F(GameFieldTest, AimProbeStopsNearABallOrOffTheField) {
    ASSERT_TRUE(field.SetupLevel(nullptr));
    float x = 0, y = 0;
    // Nothing on the field: up from (400, 560) to the first point above it.
    EXPECT_FALSE(field.TraceAim(400, 560, 0, -1, x, y));
    EXPECT_FLOAT_EQ(x, 400);
    EXPECT_FLOAT_EQ(y, -5);
    // A ball at (35, 100): the probe from (35, 300) stops within sqrt 250.
    GBallChain* chain = field.Path(0);
    chain->AddAtBack(world.factory.CreateBall(0, 0, chain->FirstSegment(), 0, 1));
    ASSERT_FLOAT_EQ(chain->Tail()->x, 35);
    EXPECT_TRUE(field.TraceAim(35, 300, 0, -1, x, y));
    EXPECT_FLOAT_EQ(y, 115);
}

}  // namespace
