#pragma once
// A field set up for the rules' tests: the small world of FieldTestSupport
// with the hole and shooter pictures, a level of straight paths along x
// whose segment lengths the test chooses, the easy rules from a few XML
// parts, and an event handler that counts what the field tells it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GFiles.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "game/play/FieldTestSupport.h"
#include "game/play/GBall.h"
#include "game/play/GBallChain.h"
#include "game/play/GFieldEvents.h"
#include "game/play/GGameField.h"
#include "game/play/GLevelData.h"
#include "game/play/GLevelList.h"
#include "game/play/GParticleSystem.h"
#include "game/play/LevelTestSupport.h"
#include "game/play/ParticleTestSupport.h"
#include "platform/GHeadlessPlatform.h"

namespace RulesTest {

// Counts every event by name.
class CountingHandler : public GFieldEvents {
public:
    void OnTargetsComplete() override { ++count["TargetsComplete"]; }
    void OnLevelWon() override { ++count["LevelWon"]; }
    void OnLevelLost() override { ++count["LevelLost"]; }
    void OnFastBalls() override { ++count["FastBalls"]; }
    void OnBallsAppear() override { ++count["BallsAppear"]; }
    void OnChainsBack() override { ++count["ChainsBack"]; }
    void OnBallFell(int, int) override { ++count["BallFell"]; }
    void OnBallsExploded(int colour, int bonus, int setSize, int n) override {
        ++count["BallsExploded"];
        exploded.push_back({colour, bonus, setSize, n});
    }
    void OnBonusCaught(int) override { ++count["BonusCaught"]; }
    void OnCoinHit(int value) override {
        ++count["CoinHit"];
        coinValue = value;
    }
    void OnHitNoExplosion() override { ++count["HitNoExplosion"]; }
    void OnIndicatorLaunched() override { ++count["IndicatorLaunched"]; }
    void OnJewelryCreated(const GString&) override { ++count["JewelryCreated"]; }

    struct Explosion {
        int colour, bonus, setSize, count;
    };
    std::map<std::string, int> count;
    std::vector<Explosion> exploded;
    int coinValue = -1;
};

// A path along y from x0 to the right whose segments have the given
// lengths, all in one layer group.
inline GFieldPath Path(std::initializer_list<float> lengths, float y = 100, uint32_t hole = 0, float x0 = 0,
                       int32_t group = 0) {
    GFieldPath path;
    float d = 0;
    for (float length : lengths) {
        GFieldSegment s;
        s.group = group;
        s.startX = x0 + d;
        s.startY = y;
        s.length = length;
        s.startDistance = d;
        path.segments.push_back(s);
        d += length;
    }
    path.holeIndex = hole;
    return path;
}

inline GFieldFile Field(std::vector<GFieldPath> paths) {
    GFieldFile f;
    f.holes = {{780, 100, 0, 1}, {780, 400, 0, 1}};
    f.paths = std::move(paths);
    f.shooter.hasMain = true;
    f.shooter.main = {400, 560};
    return f;
}

inline const char* const kHolesXml = R"(<holes>
  <hole type="1" body_first_frame="hole" lid_first_frame="lid" change_frame_time="1" frame_count="1"
        lid_offs_x="0" lid_offs_y="0"/>
</holes>)";

class Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        world.Build({"GUN_MOVE", "GUN_ROTATE", "GUN_ROTATE_SW", "GUN_CHAIN", "LASER_DOT", "ARC_CURSOR", "hole",
                     "lid", "COINS"});
        std::filesystem::create_directories("800x600/GAME/OBJECTS");
        std::vector<uint8_t> holes(kHolesXml, kHolesXml + std::strlen(kHolesXml));
        ScrambleData(holes.data(), nullptr, uint32_t(holes.size()), ScramblerKeys::kHolesXml);
        ASSERT_EQ(WriteWholeFile("800x600/GAME/OBJECTS/holes.xml", holes.data(), holes.size()), 1);
    }

    // Loads the level (the easy parts go inside <easy>; without an add
    // element every ball has colour 0) and sets the field up.
    void Start(const std::string& easy, const GFieldFile& file = Field({Path({100, 500, 100})})) {
        bytes = LevelTest::FieldBytes(file);
        ASSERT_TRUE(level.SetFieldData(bytes.data(), bytes.size(), "rules")) << level.GetLastError();
        std::string holes = "<holes>";
        for (size_t i = 0; i < file.holes.size(); ++i) holes += "<hole/>";
        holes += "</holes>";
        const std::string add =
            easy.find("<add") == std::string::npos ? "<add probability=\"100\" colors=\"0\"/>" : "";
        const std::string config =
            "<level>" + holes + "<gun places=\"0\"/><easy><gun speed=\"20\"/>" + add + easy + "</easy></level>";
        GXmlDocument doc;
        ASSERT_TRUE(doc.LoadFromText(GString(config.c_str())));
        ASSERT_TRUE(level.ReadConfig(&doc, 0)) << level.GetLastError();
        field.SetBitmapStore(world.store.get());
        ASSERT_TRUE(field.Init(nullptr, &level, &handler, world.pool.get(), &world.factory, particles.get()));
        field.SeedRandom(7);
        field.Colours().SeedRandom(7);
        ASSERT_TRUE(field.SetupLevel(nullptr));
    }

    // A particle system in which every effect of the ids is a plain one;
    // made before Start, the field gets it.
    void WithEffects(std::initializer_list<int> ids) {
        world.Add("Spark");
        for (int id : ids) particletest::WriteEffect(id, particletest::Effect("", ""));
        particles = std::make_unique<GParticleSystem>();
        ASSERT_TRUE(particles->Init(world.store.get(), world.pool.get(), "PARTICLES"));
    }

    GBallChain& chain(int i = 0) { return *field.Path(i); }
    // Queues balls of the colours behind the chain's tail, in the layer
    // group of its first segment: the first one becomes the head when the
    // chain is empty.
    void Queue(std::initializer_list<int> colours, int path = 0, int bonus = 0) {
        for (int colour : colours) {
            GBall* b = world.factory.CreateBall(colour, bonus, nullptr,
                                                int(chain(path).FirstSegment()->layerGroup), 1);
            ASSERT_NE(b, nullptr);
            chain(path).AddAtBack(b);
            field.Colours().AddBall(colour, bonus);
        }
    }
    // A shot of the colour and bonus at (x, y) flying by (vx, vy) a frame.
    GBall* Shoot(int colour, float x, float y, float vx, float vy, int bonus = 0, int group = 0) {
        GBall* b = world.factory.CreateBall(colour, bonus, nullptr, group, 2);
        EXPECT_NE(b, nullptr);
        b->SetCentreX(x);
        b->SetCentreY(y);
        b->velocityX = vx;
        b->velocityY = vy;
        field.AddFlying(b);
        return b;
    }
    // The distances of a chain's balls from the tail.
    std::vector<float> Distances(int i = 0) {
        std::vector<float> d;
        for (const GBall* b = chain(i).Tail(); b; b = b->next) d.push_back(b->distance);
        return d;
    }

    FieldTest::World world;
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    std::vector<uint8_t> bytes;
    GLevelList list;
    GLevelData level{&list};
    CountingHandler handler;
    // None unless a test makes one before Start.
    std::unique_ptr<GParticleSystem> particles;
    GGameField field;
};

}  // namespace RulesTest
