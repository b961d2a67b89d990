// The game's music and sounds over the demo data: the schemes read with the
// content key, every track and every sound event playable, and music and a
// click reaching the output.
#include "game/app/GGameAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <filesystem>

#include "audio/GMusicPlayer.h"
#include "audio/GSoundManager.h"
#include "audio/GSoundScheme.h"
#include "platform/GHeadlessPlatform.h"
#include "support/DemoDataFolder.h"
#include "support/ScopedDataFolder.h"

namespace {

// True when every sample is zero, which includes an empty buffer, since all_of over no elements is
// true.
bool Silent(const std::vector<int16_t>& pcm) {
    return std::all_of(pcm.begin(), pcm.end(), [](int16_t v) { return v == 0; });
}

// The headless platform is installed for each test's lifetime; SetUp moves the working directory
// into the demo data, or skips when no demo folder is found.
class GameAudio : public ::testing::Test {
protected:
    GHeadlessPlatform headless;
    GHeadlessPlatform::Scope scope{headless};
    std::filesystem::path old;

    void SetUp() override {
        const std::string data = DemoDataFolder("MUSIC/scheme.xml");
        if (data.empty()) GTEST_SKIP() << "no demo data folder";
        old = std::filesystem::current_path();
        // old is set only when a folder is found, so TearDown leaves the working directory alone
        // after a skip.
        std::filesystem::current_path(data);  // only read
    }
    void TearDown() override {
        if (!old.empty()) std::filesystem::current_path(old);
    }

    // Clears the previous output so the returned samples come only from this mix of the given
    // number of frames.
    std::vector<int16_t> Mix(int frames) {
        headless.mixed.clear();
        headless.MixSound(frames);
        return headless.mixed;
    }
};

TEST_F(GameAudio, EveryDemoTrackAndSoundEventPlays) {
    GGameAudio audio;
    // The audio output is set up before either scheme is read.
    audio.SetupAudio(nullptr);
    audio.SetupMusicScheme();
    audio.SetupSoundScheme();
    EXPECT_TRUE(headless.alerts.empty());
    GMusicPlayer* player = audio.GetMusicPlayer();
    ASSERT_NE(player, nullptr);
    for (const auto& event : GGameAudio::kMusicEvents) {
        // PlayMusic loads the event's playlist, then each track in it is started by index in turn.
        ASSERT_TRUE(audio.PlayMusic(event.id, 0)) << event.name;  // the playlist only
        for (int i = 0; i < player->TrackCount(); ++i)
            EXPECT_TRUE(player->PlayIndex(i, 0)) << event.name << " track " << i;  // Ogg, MP3 and tracker
    }
    for (const auto& event : GGameAudio::kSoundEvents) {
        // Every sound event must map to at least one sound in the scheme before it is played.
        EXPECT_FALSE(audio.GetSoundScheme()->SoundIds(event.id).empty()) << event.name;
        EXPECT_TRUE(audio.PlaySound(event.id, true)) << event.name;
    }
}

TEST_F(GameAudio, MusicFadesInAndAClickSounds) {
    GGameAudio audio;
    audio.SetupAudio(nullptr);
    audio.SetupMusicScheme();
    audio.SetupSoundScheme();
    ASSERT_TRUE(audio.PlayMusic(GGameAudio::kMusicInterface, 1));
    EXPECT_EQ(audio.GetMusicEvent(), GGameAudio::kMusicInterface);
    // Twenty ticks let the music fade in before 22050 frames are mixed and checked for sound.
    for (int frame = 0; frame < 20; ++frame) audio.TickMusic();
    EXPECT_FALSE(Silent(Mix(22050)));
    // Once music is off, a short mix is silent, so the click that follows is the only source of
    // the sound heard next.
    audio.EnableMusic(false);
    EXPECT_TRUE(Silent(Mix(4410)));
    ASSERT_TRUE(audio.PlaySound(3, true));  // InterfaceClick
    EXPECT_FALSE(Silent(Mix(4410)));
    audio.EnableSound(false);
    EXPECT_FALSE(audio.PlaySound(3, true));
}

// The sounds are made at the first frame (or the first sound asked for),
// with the switches set before.
TEST_F(GameAudio, SoundsMadeAtTheFirstFrameKeepTheSwitchesSetBefore) {
    // The sound switch and volume are set before any tick, while no sounds exist yet.
    GGameAudio audio;
    audio.SetupAudio(nullptr);
    audio.SetupSoundScheme();
    audio.EnableSound(false);
    audio.SetSoundVolume(5000);
    EXPECT_FALSE(audio.IsSoundPlaying(3));
    // The first tick makes the sounds, and the manager takes over the disabled switch that was set
    // before.
    audio.TickMusic();
    GSoundManager* manager = audio.GetSoundManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_GT(manager->Count(), 0);
    EXPECT_FALSE(manager->IsEnabled());
    EXPECT_FALSE(audio.PlaySound(3, true));
    audio.EnableSound(true);
    EXPECT_TRUE(audio.PlaySound(3, true));
    // The volume of 5000 set before the sounds existed is still what the scheme reports.
    EXPECT_EQ(audio.GetSoundScheme()->GetVolume(), 5000);
    EXPECT_TRUE(audio.IsSoundPlaying(3));
}

// Nothing of the sounds is decoded before the first frame; from there on
// they decode on workers and are made without a sound asked for.
TEST_F(GameAudio, SoundsDecodeFromTheFirstFrameOnInTheBackground) {
    // Before the first tick sounds are pending and not decoding; after it they are either decoding
    // or already finished.
    GGameAudio audio;
    audio.SetupAudio(nullptr);
    audio.SetupSoundScheme();
    EXPECT_TRUE(audio.SoundsPending());
    EXPECT_FALSE(audio.SoundsDecoding());
    audio.TickMusic();
    EXPECT_TRUE(audio.SoundsDecoding() || !audio.SoundsPending());
    // Waits up to 1000 ticks of 10 ms each, about ten seconds, for the background decoding to
    // finish.
    for (int frame = 0; frame < 1000 && audio.SoundsPending(); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        audio.TickMusic();
    }
    EXPECT_FALSE(audio.SoundsPending());
    EXPECT_FALSE(audio.SoundsDecoding());
    EXPECT_GT(audio.GetSoundManager()->Count(), 0);
}

// An empty data folder has neither scheme, so both loads alert in order, music and sound.
TEST(GameAudioWithoutData, MissingSchemesAreReportedAndPlayNothing) {
    GHeadlessPlatform headless;
    GHeadlessPlatform::Scope scope(headless);
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    GGameAudio audio;
    audio.SetupAudio(nullptr);
    audio.SetupMusicScheme();
    audio.SetupSoundScheme();
    EXPECT_EQ(headless.alerts, (std::vector<std::string>{"Failed to load music scheme!", "Failed to load sound scheme!"}));
    // Playing fails without a scheme, yet the asked event is still recorded as current.
    EXPECT_FALSE(audio.PlayMusic(GGameAudio::kMusicGame, 1));
    EXPECT_EQ(audio.GetMusicEvent(), GGameAudio::kMusicGame);
    EXPECT_FALSE(audio.PlaySound(0, true));
    // The music volume is stored even though there is nothing to play it.
    audio.SetMusicVolume(3000);
    EXPECT_EQ(audio.GetMusicVolume(), 3000);
    audio.TickMusic();
}

}  // namespace
