#include "game/play/GHole.h"

#include <filesystem>
#include <vector>

#include "core/GFiles.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "game/play/FieldObjectTestSupport.h"

namespace {

// Type 1: three ticks a step, five frames; type 2: one frame; type 3: an
// offset list one value short; type 4: a lid picture the store lacks.
const char* const kHolesXml = R"(<holes>
  <hole type="1" body_first_frame="body" lid_first_frame="lid" change_frame_time="3" frame_count="5"
        lid_offs_x="0 1 2 3 4" lid_offs_y="0,0,0,0,0"/>
  <hole type="2" body_first_frame="body" lid_first_frame="lid" change_frame_time="3" frame_count="1"
        lid_offs_x="0" lid_offs_y="0"/>
  <hole type="3" body_first_frame="body" lid_first_frame="lid" change_frame_time="3" frame_count="5"
        lid_offs_x="0 1 2 3" lid_offs_y="0,0,0,0,0"/>
  <hole type="4" body_first_frame="body" lid_first_frame="nolid" change_frame_time="3" frame_count="1"
        lid_offs_x="0" lid_offs_y="0"/>
</holes>)";

class HoleTest : public FieldObjectTest {
protected:
    void SetUp() override {
        FieldObjectTest::SetUp();
        body = AddPictures("body", 5, 64, 64);
        lid = AddPictures("lid", 1, 64, 64);
        std::filesystem::create_directories("800x600/GAME/OBJECTS");
        std::vector<uint8_t> bytes(kHolesXml, kHolesXml + std::strlen(kHolesXml));
        ScrambleData(bytes.data(), nullptr, uint32_t(bytes.size()), ScramblerKeys::kHolesXml);
        ASSERT_EQ(WriteWholeFile("800x600/GAME/OBJECTS/holes.xml", bytes.data(), bytes.size()), 1);
    }

    // A level whose holes are of the given types, at (100 + 10 i, 200) in
    // layer group i % 3, each with its hole entry.
    GLevelData* Level(std::initializer_list<int> types, int deleteBallTime = 30) {
        GFieldFile field;
        std::string entries;
        int i = 0;
        for (int type : types) {
            field.holes.push_back({100 + 10 * i, 200, i % 3, type});
            entries += "<hole delete_ball_time=\"" + std::to_string(deleteBallTime) + "\"/>";
            ++i;
        }
        return AtHoles(LoadLevel(LevelConfig("<holes dist=\"200\">" + entries + "</holes>"), field));
    }
    // Past the hole count, where the field reads the first hole.
    static GLevelData* AtHoles(GLevelData* level) {
        uint32_t count = 0;
        level->ReadBytes(&count, sizeof count);
        return level;
    }

    int body = -1, lid = -1;
};

TEST_F(HoleTest, InitPlacesBodyAndHiddenLidInTheGroupsLayers) {
    GLevelData* level = Level({1, 1});
    GHole first, second;
    ASSERT_TRUE(first.Init(store.get(), pool.get(), nullptr, level, 0));
    ASSERT_TRUE(second.Init(store.get(), pool.get(), nullptr, level, 1));
    EXPECT_EQ(second.GetX(), 110);
    EXPECT_EQ(second.GetGroup(), 1);
    EXPECT_EQ(UsedSprites(14 + 3), 1);
    EXPECT_EQ(UsedSprites(14 + 9), 1);
    const GPoolSprite* b = second.GetBodySprite();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->BitmapIndex(), body);
    EXPECT_TRUE(b->visible);
    EXPECT_EQ(ToInt(b->x), 110);
    EXPECT_EQ(ToInt(b->y), 200);
    EXPECT_EQ(b->drawMode, 2);
    EXPECT_EQ(second.GetLidSprite()->BitmapIndex(), lid);
    EXPECT_FALSE(second.GetLidSprite()->visible);
    // Each index past the hole entries fails without reading a record.
    GHole third;
    const uint32_t at = level->GetReadPosition();
    EXPECT_FALSE(third.Init(store.get(), pool.get(), nullptr, level, 2));
    EXPECT_EQ(level->GetReadPosition(), at);
    EXPECT_TRUE(platform.alerts.empty());
}

TEST_F(HoleTest, SpritesGoBackToThePoolWithTheHole) {
    GLevelData* level = Level({1});
    {
        GHole hole;
        ASSERT_TRUE(hole.Init(store.get(), pool.get(), nullptr, level, 0));
        EXPECT_EQ(UsedSprites(3) + UsedSprites(9), 2);
    }
    EXPECT_EQ(UsedSprites(3) + UsedSprites(9), 0);
}

TEST_F(HoleTest, BadLooksFail) {
    GLevelData* level = Level({3, 4, 7});
    for (int i = 0; i < 3; ++i) {
        GHole hole;
        EXPECT_FALSE(hole.Init(store.get(), pool.get(), nullptr, level, i)) << i;
    }
    // Only the missing picture is worth an alert.
    ASSERT_EQ(platform.alerts.size(), 1u);
    EXPECT_EQ(platform.alerts[0], "Cannot find bitmap nolid");
    // A layer group beyond the pool's layers.
    GFieldFile field;
    field.holes.push_back({0, 0, 3, 1});
    GHole hole;
    EXPECT_FALSE(hole.Init(store.get(), pool.get(), nullptr,
                           AtHoles(LoadLevel(LevelConfig("<holes><hole/></holes>"), field)), 0));
}

TEST_F(HoleTest, MissingHolesFileFails) {
    std::filesystem::remove("800x600/GAME/OBJECTS/holes.xml");
    GHole hole;
    EXPECT_FALSE(hole.Init(store.get(), pool.get(), nullptr, Level({1}), 0));
}

// The lid timeline with three ticks a step and five frames: opening shows
// frame 1 on the third tick and one more frame a tick; the closing that
// follows steps back on its first tick, its counter still high, and then
// every third tick.
TEST_F(HoleTest, LidTimeline) {
    GHole hole;
    ASSERT_TRUE(hole.Init(store.get(), pool.get(), nullptr, Level({1}), 0));
    struct Step {
        char action;  // 'o' open, 'c' close, '-' neither
        int frame, state;
        bool lidVisible;
    };
    const Step steps[] = {
        {'o', 0, GHole::kOpening, false}, {'-', 0, GHole::kOpening, false}, {'-', 1, GHole::kOpening, false},
        {'-', 2, GHole::kOpening, false}, {'-', 3, GHole::kOpening, false}, {'-', 4, GHole::kOpen, true},
        {'o', 4, GHole::kOpen, true},     {'c', 3, GHole::kClosing, false}, {'-', 3, GHole::kClosing, false},
        {'-', 3, GHole::kClosing, false}, {'-', 2, GHole::kClosing, false}, {'c', 2, GHole::kClosing, false},
        // Opening again from the current frame, its counter at 1.
        {'o', 2, GHole::kOpening, false}, {'-', 3, GHole::kOpening, false},
        // Closing again: its counter at 4 steps back at once.
        {'c', 2, GHole::kClosing, false}, {'-', 2, GHole::kClosing, false}, {'-', 2, GHole::kClosing, false},
        {'-', 1, GHole::kClosing, false}, {'-', 1, GHole::kClosing, false}, {'-', 1, GHole::kClosing, false},
        {'-', 0, GHole::kClosed, false},  {'-', 0, GHole::kClosed, false},
    };
    int tick = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("tick " + std::to_string(++tick));
        if (s.action == 'o') hole.Open();
        if (s.action == 'c') hole.Close();
        hole.Tick();
        EXPECT_EQ(hole.GetFrame(), s.frame);
        EXPECT_EQ(hole.GetLidState(), s.state);
        EXPECT_EQ(hole.GetBodySprite()->BitmapIndex(), body + s.frame);
        EXPECT_EQ(bool(hole.GetLidSprite()->visible), s.lidVisible);
    }
}

TEST_F(HoleTest, OneFrameOpensOnTheFirstStep) {
    GHole hole;
    ASSERT_TRUE(hole.Init(store.get(), pool.get(), nullptr, Level({2}), 0));
    hole.Open();
    hole.Tick();
    EXPECT_EQ(hole.GetLidState(), GHole::kOpen);
    EXPECT_EQ(hole.GetFrame(), 0);
    EXPECT_TRUE(hole.GetLidSprite()->visible);
    hole.Close();
    hole.Tick();
    EXPECT_EQ(hole.GetLidState(), GHole::kClosed);
}

TEST_F(HoleTest, FillDrainsAndOverflowsPastTheTolerance) {
    GHole hole;
    ASSERT_TRUE(hole.Init(store.get(), pool.get(), nullptr, Level({1}, 25), 0));
    // The level files give the tolerance factor 0: the first ball overflows.
    EXPECT_EQ(hole.GetTolerance(), 0);
    EXPECT_FALSE(hole.IsOverflowing());
    hole.AddFallenBall();
    EXPECT_TRUE(hole.IsOverflowing());
    EXPECT_EQ(hole.GetFill(), 25);
    for (int i = 0; i < 24; ++i) hole.Drain();
    EXPECT_EQ(hole.Drain(), 0);
    EXPECT_EQ(hole.Drain(), 0);
    EXPECT_FALSE(hole.IsOverflowing());
}

}  // namespace
