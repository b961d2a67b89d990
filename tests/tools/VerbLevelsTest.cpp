// The level writer and the level preview, run as the build runs them, and
// what they write read back through the game's own level list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/GFiles.h"
#include "game/play/GLevelList.h"
#include "platform/GHeadlessPlatform.h"
#include "support/ScopedDataFolder.h"
#include "tests/tools/ToolTestSupport.h"

namespace {
using tooltest::RunTool;
using tooltest::WriteText;
namespace fs = std::filesystem;

const char* kLevelsXml = R"(<levels><room><stage>
  <level Config="one.xml" Background="7" FieldData="one.dat" Com="one_com.xml"/>
</stage></room></levels>)";

// Every element leveld.xml must have, with the defaults of the list.
const char* kDefaultsXml = R"(<default><speed/><delete/><insert/><balls/><bonuslevel/>
  <bonuses><slow/><stop/><reverse/><predator/><color/><laser/><equivalent/><lumbago/><protected/><arc/></bonuses>
  <explosion/></default>)";

// A queue line, a quarter arc of radius 100, a covered line and the hole's
// segment; a second short path; a barrier and two shooter places.
const char* kSource = R"(# a test level
config one.xml
hole 500 400
hole 700 100 group=1 type=1
path hole=0 protect=0.5
  from -60 100
  line 100 100
  arc 100 200 90      # to (200, 200)
  line 200 300
  cover
  line 300 300
  cover
  line 500 400
end
path hole=1
  group 1
  from 860 40
  line 760 40
  line 700 100
end
barrier rect 300 100 360 140
gun 400 560
place 600 500
)";

const char* kConfig = R"(<level>
  <visual_targets><visual_target color="1" clip="vt"/></visual_targets>
  <holes><hole/><hole/></holes>
  <gun places="0, 1"/>
  <easy><gun/><add portions_balls="10" probability="50, 50" colors="0, 1"/>
    <targets colors="1" balls="3" total="30"/></easy>
  <medium><gun/><add portions_balls="10" probability="50, 50" colors="0, 1"/>
    <targets colors="1" balls="3" total="30"/></medium>
  <hard><gun/><add portions_balls="10" probability="50, 50" colors="0, 1"/>
    <targets colors="1" balls="3" total="30"/></hard>
</level>)";

class VerbLevels : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.Ok());
        fs::create_directories("src");
        WriteText("src/levels.xml", kLevelsXml);
        WriteText("src/leveld.xml", kDefaultsXml);
        WriteText("src/one.lvl", kSource);
        WriteText("src/one.xml", kConfig);
        WriteText("src/one_com.xml", "<level/>");
    }
    ScopedDataFolder folder;
};

TEST_F(VerbLevels, WritesTheFieldFileAndTheCoversTheGameReads) {
    ASSERT_EQ(RunTool({"levels", "src", "data", "6"}), 0);
    EXPECT_TRUE(fs::exists("data/800x600/GAME/LEVELS/Data7.dat"));
    ASSERT_EQ(chdir("data"), 0);
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    GLevelList list;
    ASSERT_TRUE(list.Load());
    ASSERT_TRUE(list.LoadLevel(0, 0, 0, 0));
    EXPECT_TRUE(platform.alerts.empty());
    const GLevelData& d = *list.GetLevelData();
    const GFieldFile& f = d.GetFieldFile();
    // Holes are stored by the corner of their 64 x 64 pictures.
    ASSERT_EQ(f.holes.size(), 2u);
    EXPECT_EQ(f.holes[0].x, 468);
    EXPECT_EQ(f.holes[0].y, 368);
    EXPECT_EQ(f.holes[1].group, 1);
    EXPECT_EQ(f.holes[1].type, 1);
    // Lines stay whole, the arc is sampled; segments are linked end to start.
    ASSERT_EQ(f.paths.size(), 2u);
    const std::vector<GFieldSegment>& s = f.paths[0].segments;
    ASSERT_GT(s.size(), 6u);
    EXPECT_FLOAT_EQ(s[0].length, 160);
    EXPECT_EQ(s[0].rollKind, 0);  // to the right
    float along = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_NEAR(s[i].startDistance, along, 1e-3) << i;
        if (i + 1 < s.size()) {
            EXPECT_NEAR(s[i].startX + s[i].dirX * s[i].length, s[i + 1].startX, 1e-3) << i;
            EXPECT_NEAR(s[i].startY + s[i].dirY * s[i].length, s[i + 1].startY, 1e-3) << i;
        }
        along += s[i].length;
    }
    const float arc = along - 160 - 100 - 100 - std::hypot(200.0f, 100.0f);
    EXPECT_NEAR(arc, 3.14159265f * 50, 0.5f);  // a quarter of a circle of radius 100
    EXPECT_NEAR(f.paths[0].protectionPoint, along / 2, 1e-2);
    EXPECT_EQ(f.paths[1].segments[0].group, 1);
    EXPECT_EQ(f.paths[1].segments[0].rollKind, 3);  // to the left
    EXPECT_FLOAT_EQ(f.paths[1].protectionPoint, 0);
    EXPECT_EQ(f.paths[1].holeIndex, 1u);
    // The covered line, measured from the end of the queue segment.
    const GArray<int32_t>& covers = d.GetCoverList();
    ASSERT_EQ(covers.Count(), 3u);
    EXPECT_EQ(covers[0], 1);
    EXPECT_NEAR(covers[1], arc + 100, 1);
    EXPECT_EQ(covers[2] - covers[1], 100);
    // The barrier: its box, its outline and a fan of triangles.
    ASSERT_EQ(f.barriers.size(), 1u);
    EXPECT_EQ(f.barriers[0].right, 360);
    EXPECT_EQ(f.barriers[0].points.size(), 4u);
    EXPECT_EQ(f.barriers[0].triangles.size(), 2u);
    EXPECT_TRUE(f.shooter.hasMain);
    EXPECT_EQ(f.shooter.main.y, 560);
    ASSERT_EQ(f.shooter.extra.size(), 1u);
    EXPECT_EQ(f.shooter.extra[0].x, 600);
    ASSERT_EQ(chdir(".."), 0);

    ASSERT_EQ(RunTool({"level-preview", "data", "pictures"}), 0);
    EXPECT_GT(FileSize("pictures/r1s1l1.jpg"), 1000);
    EXPECT_GT(FileSize("pictures/levels.jpg"), 1000);
}

TEST_F(VerbLevels, RefusesLevelsThatCannotBePlayed) {
    struct Case {
        const char* file;
        std::string text;
    };
    const std::string source = kSource, config = kConfig;
    const Case cases[] = {
        {"one.lvl", source.substr(0, source.find("  line 500 400")) + "  line 500 390\nend\n"},  // misses its hole
        {"one.lvl", source + "barrier poly 0 0 100 0 50 20 100 100 0 100\n"},                  // not convex
        {"one.lvl", source + "path hole=1\n  from 0 0\n  line 700 100\nend\n"},                // one segment
        {"one.xml", std::string(kConfig).replace(config.find("total=\"30\""), 10, "total=\"99\"")},  // too many
        {"one.xml", std::string(kConfig).replace(config.find("colors=\"1\""), 10, "colors=\"2\"")},  // not sent
        {"one.xml", std::string(kConfig).replace(config.find("places=\"0, 1\""), 13, "places=\"2\"")},
        {"one.xml", std::string(kConfig).replace(config.find("colors=\"0, 1\""), 13, "colors=\"0, 6\"")},
    };
    for (const Case& c : cases) {
        SetUp();
        WriteText((std::string("src/") + c.file).c_str(), c.text);
        EXPECT_EQ(RunTool({"levels", "src", "data", "6"}), 1) << c.text;
    }
}

}  // namespace
