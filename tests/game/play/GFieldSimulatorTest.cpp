// The headless field simulator over the demo data folder: a run repeats
// exactly with the same seed and script, in one process and in two; every
// demo level is lost when nobody shoots and won by the automatic player at
// its easy difficulty; drawing the frames changes nothing of the play, and
// every frame drawn by dirty rectangles is the frame a whole redraw gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/GImage.h"
#include "game/play/GAutoPlayer.h"
#include "game/play/GFieldSimulator.h"
#include "game/play/GGameField.h"
#include "game/play/GLevelFormat.h"
#include "graphics/GBlit.h"
#include "support/FileText.h"
#include "support/DemoDataFolder.h"
#include "support/PictureHash.h"
#include "support/ScopedDataFolder.h"
#include "tools/ToolTestSupport.h"

namespace {

std::string DemoData() { return DemoDataFolder("800x600/GAME/LEVELS/levels.xml"); }

// A run of the level with the automatic player and digests.
struct Played {
    std::vector<uint64_t> digests;
    uint64_t picture = 0;  // FNV-1a of the last frame drawn, 0 when none was
    std::vector<std::string> events;
};

Played PlayLevel(int room, int stage, int level, uint32_t seed, int frames, bool drawn = false) {
    GFieldSimulator sim;
    Played run;
    EXPECT_TRUE(sim.Open(DemoData())) << sim.Error();
    sim.SetRendering(drawn);
    EXPECT_TRUE(sim.StartLevel(room, stage, level, 0, seed)) << sim.Error();
    sim.SetAutoPlayer(true);
    sim.SetDigests(true);
    sim.Run(frames);
    run.digests = sim.Digests();
    if (const GImage* back = sim.BackBuffer()) run.picture = PictureHash(*back);
    for (const GSimEvent& e : sim.Events()) run.events.push_back(std::to_string(e.frame) + ": " + e.text);
    return run;
}

// A level with two paths and every kind of bonus enabled.
constexpr int kBusyRoom = 1, kBusyStage = 2, kBusyLevel = 2;

TEST(FieldSimulator, TheSameSeedAndPlayRepeatInOneProcess) {
    if (DemoData().empty()) GTEST_SKIP() << "no demo data folder";
    const Played a = PlayLevel(kBusyRoom, kBusyStage, kBusyLevel, 42, 1500);
    const Played b = PlayLevel(kBusyRoom, kBusyStage, kBusyLevel, 42, 1500);
    ASSERT_EQ(a.digests.size(), b.digests.size());
    for (size_t i = 0; i < a.digests.size(); ++i) ASSERT_EQ(a.digests[i], b.digests[i]) << "frame " << i;
    EXPECT_EQ(a.events, b.events);
    // Something happened: shots exploded groups.
    bool exploded = false;
    for (const std::string& e : a.events) exploded |= e.find("exploded") != std::string::npos;
    EXPECT_TRUE(exploded);
    // Another seed gives other colours.
    const Played c = PlayLevel(kBusyRoom, kBusyStage, kBusyLevel, 43, 100);
    EXPECT_NE(c.digests.back(), a.digests[c.digests.size() - 1]);
}

TEST(FieldSimulator, TheSameSeedAndScriptRepeatInTwoProcesses) {
    if (DemoData().empty()) GTEST_SKIP() << "no demo data folder";
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    const std::string script = folder.Path() + "/script.txt";
    std::ofstream(script) << "# aim up and left, fire, swap, fire at the right\n"
                             "10 aim 200 120\n12 fire\n40 swap\n41 aim 600 100\n45 fire 600 100\n"
                             "90 fire\n";
    const std::vector<std::string> args = {DemoData(), "2", "3", "3", "--seed", "7", "--script", script,
                                           "--frames", "400", "--digest", "--difficulty", "medium"};
    ASSERT_EQ(tooltest::RunBuilt("tools/sim/orbsim", args, folder.Path() + "/a.txt"), 0);
    ASSERT_EQ(tooltest::RunBuilt("tools/sim/orbsim", args, folder.Path() + "/b.txt"), 0);
    const std::string a = FileText(folder.Path() + "/a.txt");
    EXPECT_NE(a.find("digest 399 "), std::string::npos) << a.substr(0, 500);
    EXPECT_EQ(a, FileText(folder.Path() + "/b.txt"));

    // The library in this process agrees with both.
    GFieldSimulator sim;
    ASSERT_TRUE(sim.Open(DemoData()));
    ASSERT_TRUE(sim.StartLevel(1, 2, 2, 1, 7));
    std::vector<GSimAction> actions;
    std::string error;
    ASSERT_TRUE(GFieldSimulator::ParseScript(FileText(script), actions, error)) << error;
    sim.SetScript(actions);
    sim.SetDigests(true);
    ASSERT_EQ(sim.Run(400), 400);
    char line[64];
    std::snprintf(line, sizeof line, "digest 399 %016llx\n", static_cast<unsigned long long>(sim.Digests().back()));
    EXPECT_NE(a.find(line), std::string::npos) << line;
}

TEST(FieldSimulator, ScriptLines) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<GSimAction> actions;
    };
    const int last = GSimAction::kLastAim;
    const Case cases[] = {
        {"", true, {}},
        {"# a comment\n\n   \n", true, {}},
        {"5 aim 10 20\n3 fire\n5 swap 1 2\n", true,
         {{3, GSimAction::kFire, last, last}, {5, GSimAction::kAim, 10, 20}, {5, GSimAction::kSwap, 1, 2}}},
        {"0 fire -5 700", true, {{0, GSimAction::kFire, -5, 700}}},
        {"aim 1 2", false, {}},
        {"-1 fire", false, {}},
        {"3 fire 1", false, {}},
        {"3 aim 1", false, {}},
        {"3 aim 1 2 3", false, {}},
        {"3 aim x 2", false, {}},
        {"3 shoot", false, {}},
        {"3", false, {}},
        {"99999999999 fire", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<GSimAction> actions;
        std::string error;
        ASSERT_EQ(GFieldSimulator::ParseScript(c.text, actions, error), c.ok) << error;
        if (!c.ok) {
            EXPECT_NE(error.find("line "), std::string::npos);
            continue;
        }
        ASSERT_EQ(actions.size(), c.actions.size());
        for (size_t i = 0; i < actions.size(); ++i) {
            EXPECT_EQ(actions[i].frame, c.actions[i].frame);
            EXPECT_EQ(actions[i].kind, c.actions[i].kind);
            EXPECT_EQ(actions[i].x, c.actions[i].x);
            EXPECT_EQ(actions[i].y, c.actions[i].y);
        }
    }
}

TEST(FieldSimulator, RefusesWhatIsNotThere) {
    GFieldSimulator sim;
    EXPECT_FALSE(sim.StartLevel(0, 0, 0, 0, 1));
    EXPECT_FALSE(sim.Open("/nonexistent/folder"));
    EXPECT_FALSE(sim.Error().empty());
    if (DemoData().empty()) return;
    ASSERT_TRUE(sim.Open(DemoData())) << sim.Error();
    EXPECT_FALSE(sim.StartLevel(10, 0, 0, 0, 1));
    EXPECT_FALSE(sim.StartLevel(0, 0, 6, 0, 1));
    EXPECT_FALSE(sim.StartLevel(0, 0, 0, 3, 1));
    EXPECT_TRUE(sim.StartLevel(0, 0, 0, 2, 1)) << sim.Error();
}

// A level of its own files, outside the folder's level list: one path of
// two rows into a hole on the right, four colours rolling in at once.
std::vector<uint8_t> OwnFieldFile() {
    GFieldFile f;
    GFieldPath path;
    float d = 0;
    for (const float y : {100.0f, 200.0f}) {
        GFieldSegment s;
        s.startX = y < 150 ? 750 : 50, s.startY = y;
        s.dirX = y < 150 ? -1 : 1;
        s.length = 700;
        s.startDistance = d;
        d += s.length;
        path.segments.push_back(s);
    }
    f.paths.push_back(path);
    f.holes.push_back({750, 200, 0, 0});
    f.shooter.hasMain = true;
    f.shooter.main = {400, 555};
    GFieldWriter writer;
    EXPECT_TRUE(LevelFormat::TransferFieldFile(writer, f)) << writer.Error();
    return writer.Bytes();
}

const char* const kOwnConfig = R"(<level>
  <visual_targets grey="1">
    <visual_target color="3" clip="vt_gold" layer="1" j="-1" pos_x="730" pos_y="6" pos_part_x="752" pos_part_y="28"/>
  </visual_targets>
  <holes dist="200"><hole/></holes>
  <gun type="0" min_x="60" max_x="740" places="0"/>
  <easy>
    <gun speed="25"/>
    <add beg_time="0" probability="40, 40, 40, 40" colors="0, 1, 2, 3"/>
    <speed direct_speed="3" beg_direct_speed="3" final_speed="3"/>
    <targets colors="3" balls="3" total="100000"/>
  </easy>
</level>)";

TEST(FieldSimulator, PlaysALevelOutsideTheListAndTheListsLevelsAfter) {
    if (DemoData().empty()) GTEST_SKIP() << "no demo data folder";
    const Played listed = PlayLevel(0, 0, 0, 9, 200);
    const std::vector<uint8_t> field = OwnFieldFile();
    GFieldSimulator sims[2];
    for (GFieldSimulator& sim : sims) {
        ASSERT_TRUE(sim.Open(DemoData())) << sim.Error();
        ASSERT_TRUE(sim.StartLevel(field, kOwnConfig, 0, 5)) << sim.Error();
        sim.SetDigests(true);
        // Nobody shoots: the chain reaches the hole.
        EXPECT_LT(sim.Run(3000), 3000);
        EXPECT_TRUE(sim.Lost());
    }
    EXPECT_EQ(sims[0].Digests(), sims[1].Digests());
    GFieldSimulator& sim = sims[0];

    // The list's level the outside one took the place of is read again.
    ASSERT_TRUE(sim.StartLevel(0, 0, 0, 0, 9)) << sim.Error();
    sim.SetAutoPlayer(true);
    sim.Run(200);
    std::vector<std::string> events;
    for (const GSimEvent& e : sim.Events()) events.push_back(std::to_string(e.frame) + ": " + e.text);
    EXPECT_EQ(events, listed.events);
    EXPECT_FALSE(events.empty());

    // A configuration that is no XML, names no hole for the field's, or a
    // difficulty beyond hard: refused, with the reason.
    const std::string noHole = std::string(kOwnConfig).replace(std::string(kOwnConfig).find("<hole/>"), 7, "");
    for (const auto& [config, difficulty] :
         {std::pair<std::string, int>{"<level", 0}, {noHole, 0}, {kOwnConfig, 3}}) {
        EXPECT_FALSE(sim.StartLevel(field, config, difficulty, 1)) << config;
        EXPECT_FALSE(sim.Error().empty());
    }
}

// Every demo level, one test each so that they run side by side.
class DemoLevelPlay : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (DemoData().empty()) GTEST_SKIP() << "no demo data folder";
        ASSERT_TRUE(sim.Open(DemoData())) << sim.Error();
        room = GetParam() / 18;
        stage = GetParam() / 6 % 3;
        level = GetParam() % 6;
    }
    std::string Trace() const {
        std::string text;
        for (const GSimEvent& e : sim.Events())
            if (e.text.compare(0, 4, "fell") != 0) text += std::to_string(e.frame) + ": " + e.text + "\n";
        return text.size() > 3000 ? text.substr(text.size() - 3000) : text;
    }

    GFieldSimulator sim;
    int room = 0, stage = 0, level = 0;
};

// Frames of a level nobody plays until it is lost, and of a level the
// player wins (at 30 ms a frame: five and three minutes).
constexpr int kLoseLimit = 10000, kWinLimit = 6000;

TEST_P(DemoLevelPlay, IsLostWhenNobodyShoots) {
    ASSERT_TRUE(sim.StartLevel(room, stage, level, 0, 1)) << sim.Error();
    sim.Run(kLoseLimit);
    EXPECT_TRUE(sim.Lost()) << "state " << sim.Field().GetState() << " after " << sim.Frame() << " frames";
}

TEST_P(DemoLevelPlay, IsWonByTheAutomaticPlayerAtEasy) {
    ASSERT_TRUE(sim.StartLevel(room, stage, level, 0, 1)) << sim.Error();
    sim.SetAutoPlayer(true);
    sim.Run(kWinLimit);
    EXPECT_TRUE(sim.Won()) << "state " << sim.Field().GetState() << " after " << sim.Frame() << " frames\n"
                           << Trace();
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoLevelPlay, ::testing::Range(0, 36), [](const ::testing::TestParamInfo<int>& i) {
    return "r" + std::to_string(i.param / 18 + 1) + "s" + std::to_string(i.param / 6 % 3 + 1) + "l" +
           std::to_string(i.param % 6 + 1);
});

// Drawing leaves play alone: the same level, seed and player give the same
// ball digests frame by frame whether each frame is drawn through the
// reference blitters, through the fastest ones, or not drawn at all; and
// the two drawings agree.
TEST(FieldSimulator, TheBlitterLevelDoesNotChangeThePlay) {
    if (DemoData().empty()) GTEST_SKIP() << "no demo data folder";
    const GBlitLevel old = BlitLevel();
    const Played plain = PlayLevel(0, 0, 0, 5, 400);
    ASSERT_EQ(plain.digests.size(), 400u);
    std::vector<uint64_t> pictures;
    for (GBlitLevel level : {GBlitLevel::Reference, GBlitLevel::Sse2, GBlitLevel::Avx2}) {
        if (!BlitLevelSupported(level)) continue;
        SCOPED_TRACE(BlitLevelName(level));
        SetBlitLevel(level);
        const Played drawn = PlayLevel(0, 0, 0, 5, 400, true);
        EXPECT_EQ(drawn.digests, plain.digests);
        EXPECT_NE(drawn.picture, 0u);
        pictures.push_back(drawn.picture);
    }
    SetBlitLevel(old);
    ASSERT_GE(pictures.size(), 2u);
    for (uint64_t p : pictures) EXPECT_EQ(p, pictures[0]);
}

// Compares the back buffer with a whole redraw after every step-th frame:
// stale pixels stay until something covers them again.
void CheckFramesAreTheWholeRedraw(int room, int stage, int level, int frames, int step) {
    GFieldSimulator sim;
    ASSERT_TRUE(sim.Open(DemoData())) << sim.Error();
    sim.SetRendering(true);
    ASSERT_TRUE(sim.StartLevel(room, stage, level, 0, 3)) << sim.Error();
    sim.SetAutoPlayer(true);
    std::unique_ptr<GImage> whole(GImage::Create(800, 600, 0, 0));
    ASSERT_TRUE(whole);
    for (int frame = 0; frame < frames && sim.Run(step) == step; frame += step) {
        const GImage* back = sim.BackBuffer();
        sim.RedrawWhole(whole.get());
        for (int y = 0; y < back->Height(); ++y) {
            const uint8_t* a = back->Pixels() + y * back->Stride();
            const uint8_t* b = whole->Pixels() + y * whole->Stride();
            for (int x = 0; x < back->Width() * 3; ++x)
                ASSERT_EQ(a[x], b[x]) << "frame " << frame << ", pixel (" << x / 3 << ", " << y << ")";
        }
    }
}

// The dirty rectangles keep the back buffer whole: after every frame of a
// level played with shots, explosions, rising score digits and target
// sparkles, the back buffer holds what drawing every sprite afresh gives.
// A sprite that paints outside the bounds the renderer keeps for it leaves
// stale pixels behind, which this finds.
TEST(FieldSimulator, FramesDrawnByDirtyRectanglesAreTheWholeRedraw) {
    if (DemoData().empty()) GTEST_SKIP() << "no demo data folder";
    struct Level {
        int room, stage, level, frames, step;
    };
    // The first level to its end, every frame; the busy level's first
    // stretch, with its sparkles, every fourth.
    for (const Level& l : {Level{0, 0, 0, 2000, 1}, Level{kBusyRoom, kBusyStage, kBusyLevel, 1400, 4}}) {
        SCOPED_TRACE("level " + std::to_string(l.room) + "-" + std::to_string(l.stage) + "-" + std::to_string(l.level));
        CheckFramesAreTheWholeRedraw(l.room, l.stage, l.level, l.frames, l.step);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
