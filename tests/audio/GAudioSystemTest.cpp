// The audio system's device and factories, and the players the game does
// not create.
#include "audio/GAudioSystem.h"

#include <gtest/gtest.h>

#include <cstring>

#include "AudioTestSupport.h"
#include "audio/GMidiPlayer.h"
#include "audio/GMusicPlayer.h"
#include "audio/GOggEngine.h"
#include "audio/GOggMusicPlayer.h"
#include "audio/GSoundManager.h"
#include "audio/GWavSoundManager.h"

using namespace audiotest;

namespace {

class AudioSystemTest : public AudioFixture {};

TEST_F(AudioSystemTest, InitOpensTheOutputOnceAtTheStandardFormat) {
    GAudioSystem audio;
    // Before Init there is no device, so the factories return null.
    EXPECT_EQ(audio.CreateMusicPlayer("MUSIC\\"), nullptr) << "no device yet";
    ASSERT_TRUE(audio.Init());
    ASSERT_NE(audio.Device(), nullptr);
    // Init installs its device as the headless platform's sound output.
    EXPECT_EQ(headless.sound, audio.Device());
    const GWaveFormat& f = audio.Device()->PrimaryFormat();
    EXPECT_EQ(f.channels, 2);
    EXPECT_EQ(f.samplesPerSec, 44100u);
    EXPECT_EQ(f.bitsPerSample, 16);
    GSoundDevice* device = audio.Device();
    // A second Init fails and keeps the first device.
    EXPECT_FALSE(audio.Init());
    EXPECT_EQ(audio.Device(), device);
    audio.Shutdown();
    EXPECT_EQ(headless.sound, nullptr);
    EXPECT_EQ(audio.Device(), nullptr);
}

TEST_F(AudioSystemTest, WithoutAnOutputTheGameRunsSilent) {
    // With the output refusing to open, Init raises exactly one alert, kInitError, and every
    // factory then returns null.
    headless.soundWorks = false;
    GAudioSystem audio;
    EXPECT_FALSE(audio.Init());
    ASSERT_EQ(headless.alerts.size(), 1u);
    EXPECT_EQ(headless.alerts[0], GAudioSystem::kInitError);
    EXPECT_EQ(audio.CreateMusicPlayer("MUSIC\\"), nullptr);
    EXPECT_EQ(audio.CreateSoundManager(10, "SOUNDS\\"), nullptr);
    EXPECT_EQ(audio.CreateOggEngine(2, "OGG\\"), nullptr);
}

TEST_F(AudioSystemTest, FactoriesKeepOnePlayerOfEachKind) {
    GAudioSystem audio;
    ASSERT_TRUE(audio.Init());
    GMusicPlayer* music = audio.CreateMusicPlayer("MUSIC\\");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsRunning());
    // Asking again returns the same player instead of a second one.
    EXPECT_EQ(audio.CreateMusicPlayer("MUSIC\\"), music);
    EXPECT_EQ(audio.CreateOggMusicPlayer("OGG\\"), nullptr) << "the music players exclude each other";
    GSoundManager* sounds = audio.CreateSoundManager(10, "SOUNDS\\");
    ASSERT_NE(sounds, nullptr);
    // The existing manager comes back even when the arguments differ.
    EXPECT_EQ(audio.CreateSoundManager(3, "X\\"), sounds);
    EXPECT_NE(audio.CreateWavManager(2, "WAV\\"), nullptr);
    EXPECT_NE(audio.CreateOggEngine(2, "OGG\\"), nullptr);
    audio.Shutdown();
    // After Shutdown the factories return null again.
    EXPECT_EQ(audio.CreateSoundManager(10, "SOUNDS\\"), nullptr);

    // A fresh system checks the exclusion from the other side: an Ogg music player first blocks
    // the music player.
    GAudioSystem other;
    ASSERT_TRUE(other.Init());
    GOggMusicPlayer* ogg = other.CreateOggMusicPlayer("OGG\\");
    ASSERT_NE(ogg, nullptr);
    EXPECT_EQ(other.CreateOggMusicPlayer("OGG\\"), ogg);
    EXPECT_EQ(other.CreateMusicPlayer("MUSIC\\"), nullptr);
}

TEST_F(AudioSystemTest, TheGameMusicAndASoundReachTheOutput) {
    // The music is a 440 Hz tone on both channels and the sound a mono 2000 Hz tone. 4410 frames
    // are 0.1 s at 44100 Hz.
    ASSERT_TRUE(WriteOgg("MUSIC/m.ogg", Tones(44100, {440, 440}, 0.5)));
    ASSERT_TRUE(WriteOgg("SOUNDS/0.ogg", Tones(44100, {2000}, 0.2)));
    GAudioSystem audio;
    ASSERT_TRUE(audio.Init());
    GMusicPlayer* music = audio.CreateMusicPlayer("MUSIC\\");
    GSoundManager* sounds = audio.CreateSoundManager(10, "SOUNDS\\");
    ASSERT_TRUE(music && sounds);
    EXPECT_EQ(sounds->Count(), 1);
    music->AddTrack("m.ogg", 0);
    ASSERT_TRUE(music->PlayIndex(0, 0));
    sounds->Play(0, true);
    headless.MixSound(4410);
    EXPECT_NEAR(ToneLevel(headless.mixed.data(), 2, 0, 0, 4410, 440, 44100), 0.5, 0.03);
    // The mono sound is copied to both sides, so each channel is measured at its own tone's
    // frequency. Each is expected near the clips' 0.5 amplitude.
    EXPECT_NEAR(ToneLevel(headless.mixed.data(), 2, 1, 0, 4410, 2000, 44100), 0.5, 0.03);
}

TEST_F(AudioSystemTest, OggMusicPlayerPlaysNumberedFiles) {
    ASSERT_TRUE(WriteOgg("OGG/3.ogg", Tones(44100, {440, 440}, 0.2)));
    GSoundDevice device;
    GOggMusicPlayer player(&device, "OGG\\");
    ASSERT_TRUE(player.Start());
    GOggMusicPlayer second(&device, "OGG\\");
    // A second player on the same device cannot start.
    EXPECT_FALSE(second.Start());
    EXPECT_FALSE(player.PlayId(7));
    // PlayId fails for a missing file.
    EXPECT_EQ(player.TrackCount(), 0) << "a missing file leaves the playlist as it was";
    ASSERT_TRUE(player.PlayId(3));
    EXPECT_EQ(player.TrackCount(), 1);
    EXPECT_EQ(player.Buffer()->Size(), GOggMusicPlayer::kBufferSize);
    player.AddTrack(3);
    player.AddTrack(5);
    player.RemoveTrack(3);
    // After two additions and one removal the playlist ends at two tracks.
    EXPECT_EQ(player.TrackCount(), 2);
}

TEST_F(AudioSystemTest, OggEngineLoopsAShortFileWithoutAGap) {
    ASSERT_TRUE(WriteOgg("OGG/0.ogg", Tones(44100, {441, 441}, 0.1)));  // whole cycles of the tone
    GSoundDevice device;
    GOggEngine engine(&device, "OGG\\");
    ASSERT_TRUE(engine.Start(1));
    // A number beyond the engine's count of 1 starts nothing.
    engine.PlayNumbered(3);
    EXPECT_FALSE(engine.IsPlaying()) << "beyond the count";
    engine.PlayNumbered(-1);
    ASSERT_TRUE(engine.IsPlaying());
    GOggSource source;
    ASSERT_TRUE(source.Open("OGG\\0.ogg", 0));
    std::vector<int16_t> once(4410 * 2);
    int got = 0;
    source.Read(once.data(), int(once.size() * 2), &got);
    // Decoding once yields 4410 stereo frames, which is 4410 * 4 bytes.
    ASSERT_EQ(got, 4410 * 4);
    std::vector<int16_t> out(4410 * 2 * 3);
    device.Mix(out.data(), 4410 * 3);
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_TRUE(std::equal(once.begin(), once.end(), out.begin() + pass * long(once.size()))) << pass;
    engine.SetVolume(5000);
    int db = 0;
    engine.Stream()->Buffer()->GetVolume(&db);
    // Volume 5000 maps to -602 hundredths of a decibel, as Attenuation truncates 2000 *
    // log10(0.5).
    EXPECT_EQ(db, -602);
    engine.Pause();
    EXPECT_FALSE(engine.IsPlaying());
    engine.Resume();
    EXPECT_TRUE(engine.IsPlaying());
}

TEST_F(AudioSystemTest, WavManagerReadsCanonicalFilesAndRefusesShortOnes) {
    auto wav = [](uint32_t declared, uint32_t actual) {
        // The file is a 44-byte canonical header followed by actual zero bytes of data. The data
        // length at offset 40 is declared separately, so a file can claim more data than it holds.
        std::vector<uint8_t> bytes(44 + actual, 0);
        std::memcpy(bytes.data(), "RIFF", 4);
        std::memcpy(bytes.data() + 8, "WAVEfmt ", 8);
        const GWaveFormat f = GWaveFormat::Pcm(1, 22050, 16);
        // Only the first 16 bytes of the 18-byte format record are copied, leaving out extraSize.
        std::memcpy(bytes.data() + 20, &f, 16);
        std::memcpy(bytes.data() + 36, "data", 4);
        std::memcpy(bytes.data() + 40, &declared, 4);
        return bytes;
    };
    ASSERT_TRUE(WriteFile("WAV/0.wav", wav(2000, 2000)));
    // File 1 declares 4000 data bytes but holds only 2000, so the manager ends with one voice,
    // from file 0.
    ASSERT_TRUE(WriteFile("WAV/1.wav", wav(4000, 2000)));
    GSoundDevice device;
    GWavSoundManager manager(&device, "WAV\\");
    manager.LoadNumbered(3);
    EXPECT_EQ(manager.Count(), 1);
    ASSERT_NE(manager.Voice(0), nullptr);
    EXPECT_EQ(manager.Voice(0)->Buffer()->Size(), 2000u);
    EXPECT_EQ(manager.Voice(0)->Buffer()->Format().samplesPerSec, 22050u);
    manager.SetPan(0, 3000);
    EXPECT_EQ(manager.GetPan(0), 3000);
}

TEST_F(AudioSystemTest, MidiPlayerReportsThatNoDeviceExists) {
    GMidiPlayer midi("MIDI\\");
    // Without a device, Start fails and raises exactly one kNoDevice alert; playing then has no
    // effect.
    EXPECT_FALSE(midi.Start(2));
    ASSERT_EQ(headless.alerts.size(), 1u);
    EXPECT_EQ(headless.alerts[0], GMidiPlayer::kNoDevice);
    midi.Play(0);
    EXPECT_FALSE(midi.IsPlaying());
    midi.SetVolume(5000);
    // Volume 5000 gives -1204 and volume 0 gives -20000, while tempo 6 and tempo 7 both read back
    // as 4.0.
    EXPECT_EQ(midi.MasterVolume(), -1204);
    midi.SetVolume(0);
    EXPECT_EQ(midi.MasterVolume(), -20000);
    midi.SetTempo(6);
    EXPECT_EQ(midi.Tempo(), 4.0f);
    midi.SetTempo(7);
    EXPECT_EQ(midi.Tempo(), 4.0f);
}

}  // namespace
