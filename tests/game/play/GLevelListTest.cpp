/*
 * Tests the level list: reading rooms, stages and level entries, the defaults file, each level's
 * configuration and Com file, and the binary field file, with the failure reasons for each. The
 * fixture writes the XML texts and a sample field into a scoped data folder and loads the list in
 * SetUp. Tests then either call LoadLevel, which reads a level's files and alerts on failure, or
 * hand configuration text straight to the level data through ReadConfig. Results are checked
 * through getters, the level data's last error, the program log, or the alerts the headless
 * platform collects while its scope lives.
 */
#include "game/play/GLevelList.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/GXml.h"
#include "platform/GHeadlessPlatform.h"
#include "core/GFiles.h"
#include "support/FileText.h"
#include "support/ScopedDataFolder.h"
#include "support/ScopedProgramLog.h"
#include "game/play/LevelTestSupport.h"

using namespace LevelTest;

namespace {

// Values here are the fallbacks a configuration sees when it leaves an attribute out. For example,
// the easy speed element gives no new_direct_speed, so 23 appears in its speeds. The explosion
// diameter of 181 becomes a hard-level radius squared of 90 * 90 = 8100.
const char* kDefaults = R"(<default>
  <speed direct_speed="2.5" beg_direct_speed="21" beg_direct_time="22" new_direct_speed="23" new_direct_time="6"
         end_direct_speed="26" end_direct_time="24" end_reverse_speed="27" reverse_time="28"
         beg_final_point="310" end_final_point="520" final_speed="1.5"/>
  <delete balls_count="3.7"/>
  <insert time="6.9" after_delay="1.2"/>
  <balls><ball color="0" points="10" bpoints="20"/><other color="1" points="11" bpoints="21"/>
         <ball color="24" points="99" bpoints="99"/></balls>
  <bonuslevel time="2100"/>
  <bonuses time="450">
    <slow probability="1" time="401" speed="0.4"/><stop/><reverse speed="1.5"/><predator count="9"/><color/>
    <laser/><equivalent/><lumbago width="51"/><protected/><arc/>
  </bonuses>
  <explosion diameter="181"/>
</default>)";

// Only a.xml, a.dat and a_com.xml are written in SetUp, so the second level of the first stage has
// neither file. The second room's field name climbs out of the folder and must be refused.
const char* kLevels = R"(<levels>
  <room>
    <stage SmallBox="box_s" LargeBox="box_l" BgColor="5">
      <level Config="a.xml" Background="3" FieldData="a.dat" Com="a_com.xml" Jewelry="ring,brooch" MaxCustomers="4"/>
      <level Config="b.xml" Background="4" FieldData="b.dat" Com="a_com.xml"/>
    </stage>
    <stage><level Config="a.xml" Background="5" FieldData="a.dat" Com="a_com.xml"/></stage>
  </room>
  <room><stage><level Config="bad.xml" Background="6" FieldData="../a.dat" Com="a_com.xml"/></stage></room>
</levels>)";

// Every section of a configuration, with attributes left out where the
// defaults must step in.
const char* kConfig = R"(<level>
  <visual_targets grey="0">
    <visual_target color="0" clip="vt_red" layer="5" j="1" pos_x="40" pos_y="50" pos_part_x="60" pos_part_y="70"/>
    <visual_target/>
  </visual_targets>
  <TSMap TSMapData="2, 100, 200, 300, 400, 500"/>
  <holes dist="150"><hole delete_ball_time="25"/><hole/></holes>
  <gun type="1" min_x="100" max_x="700" places="0, 2"/>
  <chests>
    <chest barrier_id="0" change_frame_time="3" open_time="40" first_frame="chest_0" frame_count="2" lid_x="10"
           lid_y="20" lid_offs_x="0,1" lid_offs_y="2,3" particles_id="4" particles_offs_x="5" particles_offs_y="6"
           particles_delay="7" particles_time="8"/>
  </chests>
  <easy>
    <gun speed="30" probability="50" max_repeat="2"/>
    <add dist="90" beg_time="900" end_time="600" step_time_count="2.5" beg_balls_count="10" end_balls_count="20"
         step_balls_count="1.5" portions_balls="8" probability="30,40,50" colors="0,1,2"/>
    <speed direct_speed="3" beg_final_point="200"/>
    <targets colors="0,1,2" balls="10,11,12" total="3,0,5"/>
    <bonuses time="300" start="arc">
      <slow probability="3" time="100"/><stop probability="1"/><reverse probability="2" speed="2"/>
      <color probability="0"/><lumbago probability="4" width="61"/>
    </bonuses>
    <coins><coin x="1" y="2" beg_nonexist_time="3" appear_time="4" exist_time="5" disappear_time="6"
                 nonexist_time="7" types="0,1,2" probabilities="3,1,2"/></coins>
    <explosion diameter="61"/>
    <bonuslevel/>
  </easy>
  <medium>
    <gun/>
    <add probability="100" colors="3"/>
    <bonuses/>
    <explosion diameter="-61"/>
  </medium>
  <hard>
    <gun speed="40"/>
    <add probability="100" colors="4"/>
  </hard>
</level>)";

// The second clip names only a frame, so every other clip attribute comes from the reader's
// defaults; its layer reads back as bottom.
const char* kCom = R"(<level>
  <gun_substrate_clip frame_name="gun_pad"/>
  <interior_clips><clip frame_name="bridge" x="10" y="20" stage="1" layer="top"/><clip frame_name="rock"/></interior_clips>
</level>)";

// Members are built in declaration order, so the data folder exists before the platform and its
// scope, and is torn down after them.
class LevelListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Any failed ASSERT in SetUp ends the test before its body runs, so no test sees a
        // half-written folder.
        ASSERT_TRUE(folder.Ok());
        ASSERT_TRUE(WriteLevelXml("levels.xml", kLevels));
        ASSERT_TRUE(WriteLevelXml("leveld.xml", kDefaults));
        ASSERT_TRUE(WriteLevelXml("a.xml", kConfig));
        ASSERT_TRUE(WriteLevelXml("a_com.xml", kCom));
        // The field bytes are SampleField serialised, so later tests can compare what is read
        // against the same structure.
        ASSERT_TRUE(WriteBytes("a.dat", FieldBytes(SampleField())));
        // Load reads only the list and the defaults; each level's files are read later by
        // LoadLevel.
        ASSERT_TRUE(list.Load());
    }

    // The text with every occurrence of from replaced.
    static std::string Replaced(std::string text, const std::string& from, const std::string& to) {
        // Flags a pattern missing from the text, so a case cannot pass silently against an
        // unchanged configuration.
        EXPECT_NE(text.find(from), std::string::npos) << from;
        // The search resumes past the inserted text, so a replacement that contains from is not
        // found again and replaced forever.
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    }
    // Every call starts from the pristine kConfig, so each case changes exactly one fragment.
    static std::string ConfigWith(const std::string& from, const std::string& to) { return Replaced(kConfig, from, to); }

    // Loads a configuration text directly into the level data.
    bool ReadConfig(const std::string& text, int difficulty = 0) {
        GXmlDocument doc;
        EXPECT_TRUE(doc.LoadFromText(GString(text.c_str())));
        // Fills the same level data object the list keeps, so its getters and last error describe
        // this text afterwards. A difficulty of 0 picks the easy node.
        return list.GetLevelData()->ReadConfig(&doc, difficulty);
    }

    ScopedDataFolder folder;
    GHeadlessPlatform platform;
    // The scope is declared after the platform it takes, so it is built from a finished platform
    // and ends before the platform does.
    GHeadlessPlatform::Scope scope{platform};
    GLevelList list;
};

TEST_F(LevelListTest, ReadsRoomsStagesAndEntries) {
    EXPECT_EQ(list.GetRoomCount(), 2);
    EXPECT_EQ(list.GetStageCount(0), 2);
    EXPECT_EQ(list.GetLevelCount(0, 0), 2);
    const GLevelEntry* e = list.GetLevel(0, 0, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->config, "a.xml");
    EXPECT_EQ(e->fieldData, "a.dat");
    EXPECT_EQ(e->com, "a_com.xml");
    EXPECT_EQ(e->background, 3);
    EXPECT_EQ(e->maxCustomers, 4);
    // The colour comes from the stage's BgColor attribute, not from the level element.
    EXPECT_EQ(e->bgColor, 5);
    ASSERT_EQ(e->jewelry.Count(), 2u);
    EXPECT_EQ(e->jewelry[1], "brooch");
    // A level without MaxCustomers reads as -1.
    EXPECT_EQ(list.GetLevel(0, 0, 1)->maxCustomers, -1);
    EXPECT_EQ(list.GetStage(0, 0)->smallBox, "box_s");
    EXPECT_EQ(list.GetStage(0, 0)->largeBox, "box_l");
    // Nothing has been loaded yet, so there is no current entry.
    EXPECT_EQ(list.GetCurrentLevelEntry(), nullptr);
}

TEST_F(LevelListTest, CountsAndLookUpsOutOfRangeGiveNothing) {
    EXPECT_EQ(list.GetLevelCount(0, 5), 0);
    EXPECT_EQ(list.GetLevelCount(-1, 0), 0);
    EXPECT_EQ(list.GetStageCount(-1), 0);
    EXPECT_EQ(list.GetStageCount(2), 0);
    EXPECT_EQ(list.GetStage(0, 2), nullptr);
    EXPECT_EQ(list.GetLevel(0, 0, 2), nullptr);
    EXPECT_EQ(list.GetLevel(0, -1, 0), nullptr);
    EXPECT_EQ(list.GetLevel(-1, 0, 0), nullptr);
    EXPECT_FALSE(list.LoadLevel(0, 0, 5, 0));
    EXPECT_FALSE(list.LoadLevel(0, -1, 0, 0));
    EXPECT_TRUE(platform.alerts.empty());
}

TEST_F(LevelListTest, ReadsEveryDefault) {
    const GLevelSpeeds& s = list.GetDefaultSpeeds();
    EXPECT_FLOAT_EQ(s.directSpeed, 2.5f);
    EXPECT_FLOAT_EQ(s.newDirectTime, 6);
    EXPECT_FLOAT_EQ(s.endFinalPoint, 520);
    EXPECT_FLOAT_EQ(s.finalSpeed, 1.5f);
    EXPECT_FLOAT_EQ(list.GetDefaultDeleteBallsCount(), 3.7f);
    EXPECT_FLOAT_EQ(list.GetDefaultInsertAfterDelay(), 1.2f);
    EXPECT_EQ(list.GetDefaultBonusLevelTime(), 2100);
    EXPECT_EQ(list.GetDefaultBonusTime(), 450);
    EXPECT_EQ(list.GetDefaultExplosionDiameter(), 181);
    // The second ball element counts whatever its name; colour 24 is skipped.
    EXPECT_EQ(list.GetBallPoints(0)->points, 10);
    EXPECT_EQ(list.GetBallPoints(1)->bpoints, 21);
    EXPECT_EQ(list.GetBallPoints(24), nullptr);
    // Bonus rows: given values, the table's defaults, reverse made negative,
    // the lumbago width kept as it is.
    EXPECT_EQ(list.GetBonusInfo(kBonusSlow)->time, 401);
    EXPECT_FLOAT_EQ(list.GetBonusInfo(kBonusSlow)->speed, 0.4f);
    EXPECT_FLOAT_EQ(list.GetBonusInfo(kBonusStop)->continueTime, 300);
    EXPECT_FLOAT_EQ(list.GetBonusInfo(kBonusReverse)->speed, -1.5f);
    EXPECT_EQ(list.GetBonusInfo(kBonusPredator)->count, 9);
    EXPECT_FLOAT_EQ(list.GetBonusInfo(kBonusPredator)->speed, 6);
    EXPECT_FLOAT_EQ(list.GetBonusInfo(kBonusLaser)->speed, 40);
    EXPECT_FLOAT_EQ(list.GetBonusInfo(kBonusLumbago)->width, 51);
    EXPECT_EQ(list.GetBonusInfo(kBonusArc)->points, 100);
    // Index 12 lies past the bonus table.
    EXPECT_EQ(list.GetBonusInfo(12), nullptr);
}

// Each failure is logged under the name of the file that failed.
TEST_F(LevelListTest, LoadFailsOnMissingRequiredParts) {
    // An empty text means the file is deleted instead of rewritten.
    struct Case {
        const char* file;
        std::string text;  // none: the file is missing
    };
    const std::string defaults = kDefaults;
    const Case cases[] = {
        {"levels.xml", "<levels><room><stage><level Config=\"a.xml\" FieldData=\"a.dat\" Com=\"c\"/></stage></room></levels>"},
        {"levels.xml", "<levels><room><stage><level Config=\"a.xml\" Background=\"1\" Com=\"c\"/></stage></room></levels>"},
        {"levels.xml", "<rooms/>"},
        {"leveld.xml", defaults.substr(0, defaults.find("<arc/>")) + "</bonuses><explosion/></default>"},
        {"leveld.xml", "<other>" + defaults + "</other>"},
        {"leveld.xml", ""},
        {"levels.xml", ""},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder and log, so neither files nor log text from the previous
        // case leak in; both files are rewritten valid before one is spoiled.
        ScopedDataFolder other;
        ScopedProgramLog log("game.html");
        WriteLevelXml("levels.xml", kLevels);
        WriteLevelXml("leveld.xml", kDefaults);
        if (c.text.empty())
            ASSERT_EQ(1, DeleteFileRel((std::string(GLevelList::kLevelsFile).substr(0, 20) + c.file).c_str()));
        else
            WriteLevelXml(c.file, c.text);
        // A fresh list, so the fixture's successful load plays no part.
        GLevelList fresh;
        EXPECT_FALSE(fresh.Load()) << c.text;
        const std::string text = FileText("game.html");
        const std::string otherFile = std::string(c.file) == "levels.xml" ? "leveld.xml" : "levels.xml";
        EXPECT_NE(text.find(std::string("LEVELS/") + c.file + ": "), std::string::npos) << text;
        // The file that stayed valid is never named in the log, so the message points only at the
        // culprit.
        EXPECT_EQ(text.find(otherFile), std::string::npos) << text;
        if (c.text.empty()) {
            EXPECT_NE(text.find(": missing"), std::string::npos) << text;
        }
    }
    // Load failures go to the log, not to alerts.
    EXPECT_TRUE(platform.alerts.empty());
}

TEST_F(LevelListTest, FieldFileRoundTripsAndPullsInOrder) {
    ASSERT_TRUE(list.LoadLevel(0, 0, 0, 0));
    GLevelData* data = list.GetLevelData();
    const GFieldFile want = SampleField();
    const GFieldFile& got = data->GetFieldFile();
    ASSERT_EQ(got.holes.size(), 2u);
    EXPECT_EQ(got.holes[1].y, 400);
    EXPECT_EQ(got.holes[1].type, 2);
    ASSERT_EQ(got.paths.size(), 2u);
    ASSERT_EQ(got.paths[0].segments.size(), 3u);
    // A bytewise comparison of the whole segment, so every number in it must come back bit for
    // bit.
    EXPECT_EQ(0, std::memcmp(&got.paths[0].segments[2], &want.paths[0].segments[2], sizeof(GFieldSegment)));
    EXPECT_FLOAT_EQ(got.paths[1].segments[1].dirY, 0.8f);
    EXPECT_EQ(got.paths[1].holeIndex, 1u);
    EXPECT_FLOAT_EQ(got.paths[0].protectionPoint, 150);
    ASSERT_EQ(got.barriers.size(), 1u);
    EXPECT_EQ(got.barriers[0].reserved[1], 9u);
    EXPECT_EQ(got.barriers[0].points[1].y, 200);
    EXPECT_EQ(got.barriers[0].triangles[0].v[4], 400);
    EXPECT_TRUE(got.shooter.hasMain);
    EXPECT_EQ(got.shooter.main.y, 560);
    ASSERT_EQ(got.shooter.extra.size(), 2u);
    EXPECT_EQ(got.shooter.extra[1].x, 600);

    // The game field pulls the same values through ReadBytes.
    uint32_t holes = 0;
    int32_t hole[4];
    // The field is read serially: first the 4-byte hole count, then 16-byte hole records of four
    // 32-bit values.
    EXPECT_EQ(data->ReadBytes(&holes, 4), 4);
    EXPECT_EQ(holes, 2u);
    data->ReadBytes(hole, sizeof hole);
    EXPECT_EQ(hole[0], 700);
    EXPECT_EQ(hole[3], 1);
    // Past the end the rest is zeroed and the count tells what was there.
    data->SetReadPosition(data->GetFieldDataSize() - 4);
    uint32_t tail[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
    EXPECT_EQ(data->ReadBytes(tail, 8), 4);
    EXPECT_EQ(tail[0], 520u);
    EXPECT_EQ(tail[1], 0u);
    EXPECT_EQ(data->ReadBytes(tail, 8), 0);
}

TEST(FieldFile, HostileFilesFailWithAClearReason) {
    using LevelTest::FieldBytes;
    const std::vector<uint8_t> good = FieldBytes(SampleField());
    GLevelList list;
    // A standalone level data tied to a list that has loaded nothing, enough for SetFieldData.
    GLevelData data(&list);
    ASSERT_TRUE(data.SetFieldData(good.data(), good.size(), "good"));
    // Every shorter file fails, and so does a longer one.
    for (size_t n = 0; n < good.size(); ++n) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + long(n));
        EXPECT_FALSE(data.SetFieldData(cut.data(), cut.size(), "cut")) << n;
        EXPECT_FALSE(data.GetLastError().empty());
        EXPECT_EQ(data.GetFieldDataSize(), 0u);
    }
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_FALSE(data.SetFieldData(longer.data(), longer.size(), "longer"));
    // A single trailing byte is reported with its exact count.
    EXPECT_EQ(data.GetLastError(), "1 byte(s) follow the shooter places");

    struct Case {
        const char* what;
        // Each case spoils one field of a valid SampleField.
        void (*spoil)(GFieldFile&);
        const char* reason;
    };
    const Case cases[] = {
        {"hole index", [](GFieldFile& f) { f.paths[1].holeIndex = 2; }, "path 1 ends at hole 2; the file has 2 hole(s)"},
        {"one segment", [](GFieldFile& f) { f.paths[0].segments.resize(1); }, "path 0 has 1 segment(s)"},
        {"direction", [](GFieldFile& f) { f.paths[0].segments[1].dirY = 0.5f; }, "not of unit length"},
        {"nan", [](GFieldFile& f) { f.paths[1].segments[0].length = std::nanf(""); }, "not a finite number"},
        {"negative", [](GFieldFile& f) { f.paths[1].segments[0].length = -1; }, "negative length"},
    };
    for (const Case& c : cases) {
        GFieldFile f = SampleField();
        c.spoil(f);
        GFieldWriter writer;
        EXPECT_FALSE(LevelFormat::TransferFieldFile(writer, f)) << c.what;  // the writer refuses it too
        EXPECT_NE(writer.Error().find(c.reason), std::string::npos) << c.what << ": " << writer.Error();
        // Passing true makes this writer emit the spoiled structure anyway, so the reader's own
        // checks get bytes to reject. Both must give the same reason text.
        GFieldWriter careless(true);
        EXPECT_TRUE(LevelFormat::TransferFieldFile(careless, f));
        const std::vector<uint8_t>& bytes = careless.Bytes();
        EXPECT_FALSE(data.SetFieldData(bytes.data(), bytes.size(), c.what)) << c.what;
        EXPECT_NE(data.GetLastError().find(c.reason), std::string::npos) << c.what << ": " << data.GetLastError();
    }
    // Counts that promise more than the file holds.
    for (size_t offset : {size_t(0), size_t(4 + 2 * 16), size_t(4 + 2 * 16 + 4)}) {
        std::vector<uint8_t> bytes = good;
        // At this count even 16-byte records would need 2^34 bytes, far beyond the file. Each
        // count must be refused with a "more than the" message.
        const uint32_t huge = 0x40000000u;
        std::memcpy(bytes.data() + offset, &huge, 4);
        EXPECT_FALSE(data.SetFieldData(bytes.data(), bytes.size(), "huge")) << offset;
        EXPECT_NE(data.GetLastError().find("is more than the"), std::string::npos) << data.GetLastError();
    }
}

TEST(LevelFormat, LevelFileNamesStayInTheFolder) {
    struct Case {
        const char* name;
        bool safe;
    };
    // Names stay inside the folder: ..a.dat is one plain name, not a parent step. Empty names,
    // absolute or drive-prefixed paths, and any .. component behind either slash are refused.
    const Case cases[] = {{"a.dat", true},     {"sub\\a.dat", true}, {"..a.dat", true},  {"", false},
                          {"/etc/passwd", false}, {"\\a.dat", false}, {"C:a.dat", false}, {"..", false},
                          {"../a.dat", false}, {"sub\\..\\..\\a", false}, {"a/..", false}};
    for (const Case& c : cases) EXPECT_EQ(LevelFormat::IsSafeLevelFileName(c.name), c.safe) << c.name;
}

TEST_F(LevelListTest, ConfigurationReadsEverySectionWithDefaults) {
    ASSERT_TRUE(list.LoadLevel(0, 0, 0, 0));
    const GLevelData& d = *list.GetLevelData();
    // Visual targets: layer clamped, the defaults of a bare element.
    ASSERT_EQ(d.GetVisualTargets().Count(), 2u);
    const GVisualTarget& t = d.GetVisualTargets()[0];
    EXPECT_EQ(t.clip, "vt_red");
    // The given layer of 5 comes back as 1.
    EXPECT_EQ(t.layer, 1);
    EXPECT_EQ(t.j, 1);
    EXPECT_EQ(t.posPartY, 70);
    // state is not in the XML; it reads as -1.
    EXPECT_EQ(t.state, -1);
    const GVisualTarget& bare = d.GetVisualTargets()[1];
    EXPECT_EQ(bare.color, -1);
    EXPECT_EQ(bare.posX, -1);
    EXPECT_EQ(bare.posPartX, 0);
    EXPECT_EQ(bare.posPartY, 200);
    EXPECT_EQ(d.GetGreyFlag(), 0);
    // One entry for each of the six numbers in TSMapData.
    EXPECT_EQ(d.GetCoverList().Count(), 6u);
    // Holes, gun, chest.
    EXPECT_FLOAT_EQ(d.GetHoleDist(), 150);
    ASSERT_EQ(d.GetHoleConfigs().Count(), 2u);
    EXPECT_EQ(d.GetHoleConfigs()[0].deleteBallTime, 25);
    // The second hole gives no delete_ball_time and gets 30.
    EXPECT_EQ(d.GetHoleConfigs()[1].deleteBallTime, 30);
    EXPECT_EQ(d.GetGunType(), 1);
    EXPECT_EQ(d.GetGunMaxX(), 700);
    EXPECT_EQ(d.GetGunPlaces().Count(), 2u);
    EXPECT_FLOAT_EQ(d.GetGunSpeed(), 30);
    EXPECT_EQ(d.GetGunMaxRepeat(), 2);
    ASSERT_EQ(d.GetChestCount(), 1);
    EXPECT_EQ(d.GetChestInfo(0)->firstFrame, "chest_0");
    EXPECT_EQ(d.GetChestInfo(0)->lidOffsY[1], 3);
    EXPECT_EQ(d.GetChestInfo(0)->particlesTime, 8);
    // Emission, speeds (given and defaulted), targets (total 0 dropped).
    EXPECT_EQ(d.GetEmission().endTime, 600);
    EXPECT_FLOAT_EQ(d.GetEmission().stepBallsCount, 1.5f);
    EXPECT_EQ(d.GetColors().Count(), 3u);
    EXPECT_FLOAT_EQ(d.GetSpeeds().directSpeed, 3);
    EXPECT_FLOAT_EQ(d.GetSpeeds().begFinalPoint, 200);
    EXPECT_FLOAT_EQ(d.GetSpeeds().newDirectSpeed, 23);
    EXPECT_FLOAT_EQ(d.GetSpeeds().newDirectTime, 6);
    ASSERT_EQ(d.GetLevelTargets().Count(), 2u);
    EXPECT_EQ(d.GetLevelTargets()[1].color, 2);
    EXPECT_EQ(d.GetLevelTargets()[1].balls, 12);
    // Defaults of leveld.xml, truncated where they are floats.
    EXPECT_EQ(d.GetMinGroup(), 3);
    EXPECT_EQ(d.GetInsertTime(), 6);
    EXPECT_EQ(d.GetInsertAfterDelay(), 1);
    EXPECT_EQ(d.GetBonusLevelTime(), 2100);
    EXPECT_EQ(d.GetExplosionRadiusSq(), 900);
    // Coins: cumulative probabilities.
    ASSERT_EQ(d.GetCoinPlaceCount(), 1);
    // Probabilities 3, 1 and 2 are stored as running totals minus one, 2, 3 and 5, with a total of
    // 6. A draw below 6 thus maps to the first entry whose bound it does not exceed.
    EXPECT_EQ(d.GetCoinPlace(0)->totalProbability, 6);
    EXPECT_EQ(d.GetCoinPlace(0)->probabilities[2], 5);
    EXPECT_EQ(d.GetCoinPlace(0)->nonexistTime, 7);
    // The Com file.
    EXPECT_EQ(d.GetGunSubstrate(), "gun_pad");
    ASSERT_EQ(d.GetInteriorClips().Count(), 2u);
    EXPECT_EQ(d.GetInteriorClips()[0].layer, "top");
    EXPECT_EQ(d.GetInteriorClips()[0].stage, 1);
    EXPECT_EQ(d.GetInteriorClips()[1].layer, "bottom");
    EXPECT_TRUE(platform.alerts.empty());
}

TEST_F(LevelListTest, BonusTableBecomesCumulative) {
    ASSERT_TRUE(list.LoadLevel(0, 0, 0, 0));
    const GLevelData& d = *list.GetLevelData();
    // slow 3, stop 1, reverse 2, lumbago 4; color has probability 0.
    ASSERT_EQ(d.GetBonusTypes().Count(), 4u);
    EXPECT_EQ(d.GetBonusTypes()[3], kBonusLumbago);
    EXPECT_EQ(d.GetBonusInfo(kBonusSlow)->probability, 2);
    EXPECT_EQ(d.GetBonusInfo(kBonusStop)->probability, 3);
    EXPECT_EQ(d.GetBonusInfo(kBonusReverse)->probability, 5);
    EXPECT_EQ(d.GetBonusInfo(kBonusLumbago)->probability, 9);
    EXPECT_EQ(d.GetBonusTotalProbability(), 10);
    EXPECT_EQ(d.GetBonusInfo(kBonusSlow)->time, 100);
    EXPECT_FLOAT_EQ(d.GetBonusInfo(kBonusSlow)->speed, 0.4f);  // the defaults' row
    // The reverse speed of 2 is stored negated.
    EXPECT_FLOAT_EQ(d.GetBonusInfo(kBonusReverse)->speed, -2);
    EXPECT_FLOAT_EQ(d.GetBonusInfo(kBonusLumbago)->width, 900);  // (61 / 2) squared
    // The interval is the easy bonuses element's time of 300.
    EXPECT_EQ(d.GetBonusInterval(), 300);
    EXPECT_EQ(d.GetBonusStart(), "arc");
    // Medium: a bonuses element without children offers nothing.
    ASSERT_TRUE(list.LoadLevel(0, 0, 0, 1));
    EXPECT_EQ(d.GetBonusTypes().Count(), 0u);
    EXPECT_EQ(d.GetBonusTotalProbability(), 0);
    // Medium's bonuses element has no time, so the defaults' 450 applies.
    EXPECT_EQ(d.GetBonusInterval(), 450);
}

TEST_F(LevelListTest, DifficultyPicksItsNodeAndIsPartOfTheCache) {
    struct Case {
        int difficulty, color;
        float gunSpeed;
        int radiusSq;
    };
    // 1 medium, 2 hard, anything else easy; medium's explosion of -61 halves
    // toward zero, hard takes the defaults' diameter of 181.
    const Case cases[] = {{0, 0, 30, 900}, {1, 3, 25, 900}, {2, 4, 40, 8100}, {7, 0, 30, 900}, {-1, 0, 30, 900}};
    for (const Case& c : cases) {
        ASSERT_TRUE(list.LoadLevel(0, 0, 0, c.difficulty)) << c.difficulty;
        const GLevelData& d = *list.GetLevelData();
        EXPECT_EQ(d.GetColors()[0], c.color) << c.difficulty;
        EXPECT_FLOAT_EQ(d.GetGunSpeed(), c.gunSpeed) << c.difficulty;
        EXPECT_EQ(d.GetExplosionRadiusSq(), c.radiusSq) << c.difficulty;
    }
    // The same level and difficulty again only rewinds the field file.
    GLevelData& d = *list.GetLevelData();
    uint32_t word;
    d.ReadBytes(&word, 4);
    // a.xml is broken before the repeat load. Success then proves the configuration is not read
    // again, while the read position still returns to 0.
    WriteLevelXml("a.xml", "<broken");
    EXPECT_TRUE(list.LoadLevel(0, 0, 0, -1));
    EXPECT_EQ(d.GetReadPosition(), 0u);
    EXPECT_EQ(list.GetCurrentLevelEntry(), list.GetLevel(0, 0, 0));
    EXPECT_TRUE(platform.alerts.empty());
}

TEST_F(LevelListTest, FailedLoadAlertsAndIsForgotten) {
    // b.xml and b.dat are missing.
    EXPECT_FALSE(list.LoadLevel(0, 0, 1, 0));
    ASSERT_EQ(platform.alerts.size(), 1u);
    EXPECT_EQ(platform.alerts[0].rfind("Failed to load level data: b.dat (", 0), 0u) << platform.alerts[0];
    // After a failure no level index is held and there is no current entry.
    EXPECT_EQ(list.GetLevelData()->GetLevelIndex(), -1);
    EXPECT_EQ(list.GetCurrentLevelEntry(), nullptr);
    WriteBytes("b.dat", FieldBytes(SampleField()));
    EXPECT_FALSE(list.LoadLevel(0, 0, 1, 0));
    ASSERT_EQ(platform.alerts.size(), 2u);
    EXPECT_EQ(platform.alerts[1].rfind("Failed to load level configuration: b.xml (", 0), 0u) << platform.alerts[1];
    // Asking again reads the files again.
    WriteLevelXml("b.xml", kConfig);
    EXPECT_TRUE(list.LoadLevel(0, 0, 1, 0));
    EXPECT_EQ(list.GetCurrentLevelEntry(), list.GetLevel(0, 0, 1));
    // A name that leaves the levels folder is refused.
    EXPECT_FALSE(list.LoadLevel(1, 0, 0, 0));
    ASSERT_EQ(platform.alerts.size(), 3u);
    EXPECT_NE(platform.alerts[2].find("../a.dat (the name must stay inside the levels folder)"), std::string::npos);
}

TEST_F(LevelListTest, BadConfigurationsFail) {
    struct Case {
        std::string from, to;
        const char* reason;
    };
    // All cases read the easy node. The colour pattern ending in /> matches only the add element,
    // since the targets colors attribute is followed by more attributes.
    const Case cases[] = {
        {"lid_offs_y=\"2,3\"", "lid_offs_y=\"2\"", "chest 0: the lid offset lists must hold frame_count values"},
        {"open_time=\"40\"", "", "chest 0 lacks open_time"},
        {"first_frame=\"chest_0\"", "", "chest 0 lacks first_frame"},
        {"nonexist_time=\"7\"", "nonexist_time=\"-1\"", "coin 0 lacks nonexist_time"},
        {"probabilities=\"3,1,2\"", "probabilities=\"3,1\"", "same length"},
        {"colors=\"0,1,2\"/>", "colors=\"0,1,24\"/>", "the add element names colour 24"},
        {"<holes dist=\"150\"><hole delete_ball_time=\"25\"/><hole/></holes>", "", "the holes element is missing"},
        {"places=\"0, 2\"", "", "places list is missing"},
        {"<speed direct_speed=\"3\"", "<speed new_direct_time=\"-1\"", "ramp time is negative"},
        {"<speed direct_speed=\"3\"", "<speed final_speed=\"1e40\"", "not a finite number"},
        {"<targets colors=\"0,1,2\"", "<targets colors=\"0,1,-2\"", "a level target names colour -2"},
        {"<slow probability=\"3\"", "<slow probability=\"2147483647\"", "bonus probabilities add up beyond"},
        {"probabilities=\"3,1,2\"", "probabilities=\"2147483647,1,2\"", "coin 0: the probabilities add up beyond"},
        {"probabilities=\"3,1,2\"", "probabilities=\"3,-1,2\"", "coin 0: a probability is negative"},
        {"probabilities=\"3,1,2\"", "probabilities=\"0,0,0\"", "coin 0: the probabilities add up to nothing"},
        {"types=\"0,1,2\"", "types=\"0,-1,2\"", "coin 0 names coin type -1"},
        {"<gun speed=\"30\"", "<gun speed=\"0\"", "the gun's shot speed is below 1"},
        {"<stop probability=\"1\"/>", "<stop probability=\"1\"/><laser probability=\"1\" speed=\"0.5\"/>",
         "the laser's shot speed is below 1"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ReadConfig(ConfigWith(c.from, c.to))) << c.reason;
        EXPECT_NE(list.GetLevelData()->GetLastError().find(c.reason), std::string::npos)
            << c.reason << " / " << list.GetLevelData()->GetLastError();
    }
    // Sizes far beyond a field stay within the stored numbers.
    EXPECT_TRUE(ReadConfig(ConfigWith("diameter=\"61\"", "diameter=\"2147483647\"")));
    EXPECT_EQ(list.GetLevelData()->GetExplosionRadiusSq(), INT32_MAX);
    // No difficulty node: the difficulty's gun step fails.
    EXPECT_FALSE(ReadConfig(Replaced(ConfigWith("<easy>", "<easier>"), "</easy>", "</easier>")));
    EXPECT_EQ(list.GetLevelData()->GetLastError(), "the gun element of the difficulty is missing");
    EXPECT_TRUE(platform.alerts.empty());
}

TEST_F(LevelListTest, VisualTargetsMayHaveColoursNoBallHas) {
    // Decorations of the jewelry piece: reached from the start, whatever
    // the number of ball kinds.
    list.SetBallKindCount(3);
    for (const char* colour : {"23", "30", "40", "-7"}) {
        SCOPED_TRACE(colour);
        ASSERT_TRUE(ReadConfig(ConfigWith("<visual_target color=\"0\"", std::string("<visual_target color=\"") + colour + "\"")))
            << list.GetLevelData()->GetLastError();
        EXPECT_EQ(list.GetLevelData()->GetVisualTargets()[0].color, std::atoi(colour));
    }
    EXPECT_TRUE(platform.alerts.empty());
}

TEST_F(LevelListTest, ColoursStayBelowTheBallKinds) {
    // Two kinds allow colours 0 and 1 only, so add's colour 2 fails LoadLevel with the allowed
    // range in the message; three kinds then load.
    list.SetBallKindCount(2);
    EXPECT_FALSE(list.LoadLevel(0, 0, 0, 0));
    ASSERT_EQ(platform.alerts.size(), 1u);
    EXPECT_NE(platform.alerts[0].find("a.xml (the add element names colour 2; the colours are 0 to 1)"),
              std::string::npos)
        << platform.alerts[0];
    list.SetBallKindCount(3);
    EXPECT_TRUE(list.LoadLevel(0, 0, 0, 0));
}

// Lists of other lengths do not fail the read. Each raises an alert and leaves no targets, and
// alerts add up across the three reads.
TEST_F(LevelListTest, TargetListsOfOtherLengthsAlertAndGiveNoTargets) {
    EXPECT_TRUE(ReadConfig(ConfigWith("balls=\"10,11,12\"", "balls=\"10,11\"")));
    EXPECT_TRUE(ReadConfig(ConfigWith("total=\"3,0,5\"", "total=\"3\"")));
    EXPECT_EQ(list.GetLevelData()->GetLevelTargets().Count(), 0u);
    // Renames the first visual target and removes the bare one, so no visual target element is
    // left.
    EXPECT_TRUE(ReadConfig(Replaced(ConfigWith("<visual_target color", "<no_target color"), "<visual_target/>", "")));
    ASSERT_EQ(platform.alerts.size(), 3u);
    EXPECT_EQ(platform.alerts[0], "LoadLevelTargetDatas - balls != colors");
    EXPECT_EQ(platform.alerts[1], "LoadLevelTargetDatas - total != colors");
    EXPECT_EQ(platform.alerts[2], "LoadVisualTargetDatas - Visual targets are not defined!");
}

TEST_F(LevelListTest, ConfigurationMustFitTheFieldFile) {
    // The field file holds 3 gun places, numbered 0 to 2, so place 3 is outside them. The next
    // write starts from kConfig again, so only the hole entry is missing there.
    WriteLevelXml("a.xml", ConfigWith("places=\"0, 2\"", "places=\"0, 3\""));
    EXPECT_FALSE(list.LoadLevel(0, 0, 0, 0));
    WriteLevelXml("a.xml", ConfigWith("<hole/>", ""));
    EXPECT_FALSE(list.LoadLevel(0, 0, 0, 0));
    ASSERT_EQ(platform.alerts.size(), 2u);
    EXPECT_NE(platform.alerts[0].find("gun place 3 is not among the field file's 3 place(s)"), std::string::npos);
    EXPECT_NE(platform.alerts[1].find("the field file has 2 hole(s), the configuration 1 hole entries"),
              std::string::npos);
}

TEST_F(LevelListTest, ComFileNeedsFrameNames) {
    GXmlDocument doc;
    // A clip without frame_name fails; a level element without any clips passes and leaves the
    // substrate empty.
    ASSERT_TRUE(doc.LoadFromText("<level><interior_clips><clip x=\"3\"/></interior_clips></level>"));
    EXPECT_FALSE(list.GetLevelData()->ReadCom(&doc));
    GXmlDocument bare;
    ASSERT_TRUE(bare.LoadFromText("<level/>"));
    EXPECT_TRUE(list.GetLevelData()->ReadCom(&bare));
    EXPECT_TRUE(list.GetLevelData()->GetGunSubstrate().IsEmpty());
}

TEST(LevelSpeeds, RampsOfNoLengthAndEqualFinalPointsStayFinite) {
    // A ramp of zero length gives the end value. Otherwise it eases by the squared fraction: 5 of
    // 10 gives 20 + 0.25 * (2 - 20) = 15.5.
    EXPECT_FLOAT_EQ(GLevelSpeeds::Ramp(20, 2, 0, 0), 2);
    EXPECT_FLOAT_EQ(GLevelSpeeds::Ramp(20, 2, 5, 10), 20 + 25 * (2 - 20) / 100.0f);
    EXPECT_FLOAT_EQ(GLevelSpeeds::Ramp(20, 2, 10, 10), 2);
    GLevelSpeeds s;
    s.directSpeed = 2;
    s.finalSpeed = 1;
    s.begFinalPoint = s.endFinalPoint = 300;
    // With both points at 300, a 1000 length switches at 700: 699 and 700 keep the direct speed of
    // 2, and 701 takes the final speed of 1.
    EXPECT_FLOAT_EQ(s.FinalLaw(699, 1000), 2);
    EXPECT_FLOAT_EQ(s.FinalLaw(700, 1000), 2);
    EXPECT_FLOAT_EQ(s.FinalLaw(701, 1000), 1);
    // A blend when the points lie apart the other way round.
    s.begFinalPoint = 500;
    // 600 of 1000 leaves 400, midway between the points 500 and 300, so the speed is midway
    // between 2 and 1.
    EXPECT_FLOAT_EQ(s.FinalLaw(600, 1000), 1.5f);
}

}  // namespace
