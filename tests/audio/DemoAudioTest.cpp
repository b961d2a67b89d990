// The demo data's music and sounds: both schemes read with the content key,
// every music track plays through the music player (so each source kind
// decodes), and every sound event the game plays has a sound.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "AudioTestSupport.h"
#include "audio/GMusicPlayer.h"
#include "audio/GMusicScheme.h"
#include "audio/GSoundManager.h"
#include "audio/GSoundScheme.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"

namespace {

// The sound events the game registers, with their ids.
const struct {
    const char* name;
    int id;
} kSoundEvents[] = {
    {"GunShot", 0},           {"GunSwap", 1},          {"DestroySound", 9},       {"Match", 36},
    {"SlowBonusSound", 12},   {"StopBonusSound", 13},  {"ReverseBonusSound", 14}, {"LaserBonusSound", 15},
    {"EatBonusSound", 16},    {"RainbowBonusSound", 18}, {"ZapBonusSound", 19},   {"ColorBonusSound", 17},
    {"InterfaceClick", 3},    {"MenuBtnIn", 22},       {"Stats", 31},             {"Money", 32},
    {"DoorBell", 33},         {"FastBalls", 30},       {"FallBall", 29},          {"Focus", 22},
    {"AppearBalls", 23},      {"Jewelry", 24},         {"GameOver", 25},          {"LevelLost", 6},
    {"LevelCompleted", 5},    {"Particles", 26},       {"BackBalls", 27},         {"HitNoExpl", 28},
    {"Trophy", 34},           {"Message", 35},
};

// These tests run with the working directory set to the demo data folder.
class DemoAudio : public ::testing::Test {
protected:
    GHeadlessPlatform headless;
    GHeadlessPlatform::Scope scope{headless};
    std::string old;

    void SetUp() override {
        // The data folder is found from an environment variable naming the build directory.
        // Without it, or without the music scheme, every test here is skipped.
        const char* build = std::getenv("ORBANTA_BUILD_DIR");
        const std::string data = build ? std::string(build) + "/data" : "";
        if (data.empty() || !std::filesystem::exists(data + "/MUSIC/scheme.xml")) GTEST_SKIP() << "no demo data folder";
        // The directory is saved only when the test runs. A skipped test leaves old empty, so
        // TearDown does not change the directory.
        old = std::filesystem::current_path();
        // Relative names such as "MUSIC\\scheme.xml" resolve inside the data folder from here on.
        std::filesystem::current_path(data);  // read only
    }
    void TearDown() override {
        if (!old.empty()) std::filesystem::current_path(old);
    }
};

TEST_F(DemoAudio, EveryMusicTrackPlays) {
    GXmlDocument doc;
    // The scheme files are read with the scheme key from ScramblerKeys.
    ASSERT_TRUE(doc.Load("MUSIC\\scheme.xml", ScramblerKeys::kScheme));
    GSoundDevice device;
    GMusicPlayer player(&device, "MUSIC\\");
    ASSERT_TRUE(player.Start());
    GMusicScheme scheme;
    // The events must be registered before Load, so that the scheme can tie the file's event names
    // to these ids.
    scheme.RegisterEvent("Game", 0);
    scheme.RegisterEvent("Interface", 1);
    scheme.RegisterEvent("Intro", 5);
    ASSERT_TRUE(scheme.Load(&player, &doc));
    for (int event : {0, 1, 5}) {
        ASSERT_TRUE(scheme.PlayEvent(event, 0)) << event;  // the playlist only
        const int tracks = player.TrackCount();
        EXPECT_GE(tracks, 1);
        for (int i = 0; i < tracks; ++i) {
            // Each track is played by index, so every source kind listed in the playlist has to
            // open and decode.
            EXPECT_TRUE(player.PlayIndex(i, 0)) << "event " << event << " track " << i;
            // Every track's buffer must come out at 44100 Hz, whatever its file holds.
            EXPECT_EQ(player.Buffer()->Format().samplesPerSec, 44100u);
        }
    }
}

TEST_F(DemoAudio, EverySoundEventHasASound) {
    GXmlDocument doc;
    ASSERT_TRUE(doc.Load("SFX\\scheme.xml", ScramblerKeys::kScheme));
    GSoundDevice device;
    GSoundManager manager(&device, "SOUNDS\\");
    GSoundScheme scheme;
    for (const auto& e : kSoundEvents) scheme.RegisterEvent(e.name, e.id);
    ASSERT_TRUE(scheme.Load(&manager, &doc, "SFX"));
    for (const auto& e : kSoundEvents) {
        // Each registered event must map to at least one sound and must play.
        EXPECT_FALSE(scheme.SoundIds(e.id).empty()) << e.name;
        EXPECT_TRUE(scheme.PlayEvent(e.id, true)) << e.name;
    }
}

}  // namespace
