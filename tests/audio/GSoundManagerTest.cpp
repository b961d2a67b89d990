// Sound effects: the table of sounds by id, volume scales, pan, rate, and
// playing on the headless device.
#include "audio/GSoundManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "AudioTestSupport.h"

using namespace audiotest;

namespace {

// Writes three sounds: 0 and 3 at 44100 Hz mono, and 1 at 22050 Hz stereo. No 2.ogg is written, so
// that name fails to load.
class SoundManagerTest : public AudioFixture {
protected:
    GSoundDevice device;
    GSoundManager manager{&device, "SOUNDS\\"};

    void SetUp() override {
        AudioFixture::SetUp();
        ASSERT_TRUE(WriteOgg("SOUNDS/0.ogg", Tones(44100, {440}, 0.05)));
        ASSERT_TRUE(WriteOgg("SOUNDS/1.ogg", Tones(22050, {660, 330}, 0.05)));
        ASSERT_TRUE(WriteOgg("SOUNDS/3.ogg", Tones(44100, {880}, 0.05)));
    }

    // Reads the voice buffer's attenuation in hundredths of a decibel. It starts at 1, a value no
    // test expects, so a read that writes nothing shows up.
    int Db(int id) {
        int db = 1;
        manager.Voice(id)->Buffer()->GetVolume(&db);
        return db;
    }
};

TEST_F(SoundManagerTest, LoadBeforeLoadNumberedWorks) {
    EXPECT_TRUE(manager.Load(7, "SOUNDS\\0.ogg"));
    EXPECT_EQ(manager.Count(), 1);
}

// With 5, files 0, 1 and 3 load and 2 is absent. A second call replaces the table: with 1 only id
// 0 remains, and the device holds one buffer.
TEST_F(SoundManagerTest, NumberedFilesThatFailAreAbsent) {
    manager.LoadNumbered(5);
    EXPECT_EQ(manager.Count(), 3);
    EXPECT_GE(manager.FindEntry(3), 0);
    EXPECT_EQ(manager.FindEntry(2), -1);
    manager.LoadNumbered(1);
    EXPECT_EQ(manager.Count(), 1);
    EXPECT_EQ(device.BufferCount(), 1);
}

TEST_F(SoundManagerTest, ReplacingAnIdKeepsTheCountAndUnloadingMovesTheLastEntry) {
    ASSERT_TRUE(manager.Load(10, "SOUNDS\\0.ogg"));
    ASSERT_TRUE(manager.Load(11, "SOUNDS\\1.ogg"));
    ASSERT_TRUE(manager.Load(12, "SOUNDS\\3.ogg"));
    ASSERT_TRUE(manager.Load(10, "SOUNDS\\3.ogg"));  // the first entry, replaced
    EXPECT_EQ(manager.Count(), 3);
    EXPECT_EQ(device.BufferCount(), 3);
    // Replacing unloaded the old 10 (the last entry, 12, took its place)
    // and appended the new one: 12, 11, 10.
    EXPECT_EQ(manager.FindEntry(12), 0);
    EXPECT_EQ(manager.FindEntry(10), 2);
    // Settings given to id 10 must travel with its entry when an unload moves it.
    manager.SetPan(10, -2500);
    manager.SetVolume(10, 700);
    manager.SetFrequency(10, 50);
    GSoundVoice* voice = manager.Voice(10);
    manager.Unload(12);
    ASSERT_EQ(manager.Count(), 2);
    EXPECT_EQ(manager.FindEntry(10), 0);  // the last entry moved into the hole
    EXPECT_EQ(manager.Voice(10), voice);
    EXPECT_EQ(manager.GetPan(10), -2500);
    EXPECT_EQ(manager.GetVolume(10), 700);
    EXPECT_EQ(manager.GetFrequency(10), 50);
    EXPECT_EQ(device.BufferCount(), 2);
    // Unknown ids give kUnknownPan for pan and -1 for volume and frequency.
    EXPECT_EQ(manager.GetPan(99), GSoundManager::kUnknownPan);
    EXPECT_EQ(manager.GetVolume(99), -1);
    EXPECT_EQ(manager.GetFrequency(99), -1);
    // A negative id and a file that does not exist are refused.
    EXPECT_FALSE(manager.Load(-1, "SOUNDS\\0.ogg"));
    EXPECT_FALSE(manager.Load(20, "SOUNDS\\2.ogg"));
}

// At kMaxSounds entries a new id is refused, but replacing an existing id still works.
TEST_F(SoundManagerTest, TheTableHoldsAtMost256Sounds) {
    for (int i = 0; i < GSoundManager::kMaxSounds; ++i) ASSERT_TRUE(manager.Load(i, "SOUNDS\\0.ogg"));
    EXPECT_FALSE(manager.Load(GSoundManager::kMaxSounds, "SOUNDS\\0.ogg"));
    EXPECT_TRUE(manager.Load(5, "SOUNDS\\3.ogg"));  // a replacement still fits
}

// The percent scales the file's own rate, 44100 Hz here. 50 gives 22050; 1000 would give 441000
// and is cut to 100000; 0 is raised to 100.
TEST_F(SoundManagerTest, FrequencyIsAPercentOfTheFilesRateWithinLimits) {
    ASSERT_TRUE(manager.Load(0, "SOUNDS\\0.ogg"));
    const struct {
        int percent, hz;
    } cases[] = {{100, 44100}, {50, 22050}, {0, 100}, {1000, 100000}, {10000000, 100000}, {-5, 100000}};
    for (const auto& c : cases) {
        manager.SetFrequency(0, c.percent);
        EXPECT_EQ(manager.Voice(0)->GetFrequency(), c.hz) << c.percent;
    }
}

// The buffer volume is the entry volume scaled by the master volume, both out of 10000. A fresh
// entry under master 5000 gives -602, and an entry volume of 5000 under master 5000 gives 2500.
// Out-of-range values, 10001 and -1, leave both volumes unchanged.
TEST_F(SoundManagerTest, VolumeScales) {
    ASSERT_TRUE(manager.Load(0, "SOUNDS\\0.ogg"));
    manager.SetMasterVolume(5000);
    manager.Play(0, false);  // a fresh entry plays at the master volume
    EXPECT_EQ(Db(0), -602);
    manager.SetVolume(0, 5000);  // 5000 x 5000 / 10000
    EXPECT_EQ(Db(0), SoundLevel::Attenuation(2500));
    manager.SetMasterVolume(10000);
    manager.Play(0, false);  // 10000 x 5000 / 100 is capped at full volume
    EXPECT_EQ(Db(0), 0);
    manager.SetVolume(0, 10001);
    manager.SetMasterVolume(-1);
    EXPECT_EQ(manager.GetVolume(0), 5000);
    EXPECT_EQ(manager.GetMasterVolume(), 10000);
}

// 0.ogg is mono 16-bit, so 1000 mixed frames put the cursor at 2000 bytes. Play without restart
// leaves a playing sound where it is, and with restart it rewinds. IsPlaying(-1) asks whether any
// sound plays. While disabled, everything stops and Play starts nothing. Stop also rewinds to 0.
TEST_F(SoundManagerTest, PlayRestartStopAndEnable) {
    ASSERT_TRUE(manager.Load(0, "SOUNDS\\0.ogg"));  // 2205 frames
    ASSERT_TRUE(manager.Load(1, "SOUNDS\\3.ogg"));
    std::vector<int16_t> out(4000);
    manager.Play(0, false);
    device.Mix(out.data(), 1000);
    uint32_t play = 0;
    manager.Play(0, false);  // goes on
    manager.Voice(0)->Buffer()->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 2000u);
    manager.Play(0, true);  // from the start
    manager.Voice(0)->Buffer()->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 0u);
    EXPECT_TRUE(manager.IsPlaying(0));
    EXPECT_FALSE(manager.IsPlaying(1));
    EXPECT_TRUE(manager.IsPlaying(-1));
    manager.Enable(false);
    EXPECT_FALSE(manager.IsPlaying(-1));
    manager.Play(1, true);
    EXPECT_FALSE(manager.IsPlaying(1));
    manager.Enable(true);
    manager.Play(1, true);
    EXPECT_TRUE(manager.IsPlaying(1));
    manager.Stop(1);
    EXPECT_FALSE(manager.IsPlaying(-1));
    manager.Voice(1)->Buffer()->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 0u);
}

// Overwrites the buffer with 0x11 and marks it lost. Playing must restore it and decode the file
// again, giving back the original bytes.
TEST_F(SoundManagerTest, ALostBufferIsRestoredAndRefilledWhenPlayed) {
    ASSERT_TRUE(manager.Load(0, "SOUNDS\\0.ogg"));
    GSoundBuffer* b = manager.Voice(0)->Buffer();
    void* p = nullptr;
    uint32_t n = 0;
    b->Lock(0, b->Size(), &p, &n, nullptr, nullptr);
    const std::vector<uint8_t> before(static_cast<uint8_t*>(p), static_cast<uint8_t*>(p) + n);
    std::fill(static_cast<uint8_t*>(p), static_cast<uint8_t*>(p) + n, 0x11);
    b->MarkLost();
    manager.Play(0, false);
    EXPECT_TRUE(manager.IsPlaying(0));
    b->Lock(0, b->Size(), &p, &n, nullptr, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(p), static_cast<uint8_t*>(p) + n), before);
}

// Files decoded ahead on workers load as they do without: the same ids, the
// same bytes and rates, a missing file failing alike; a file named twice is
// decoded once, one never named is decoded at its load, and a manager can go
// while its workers still decode.
TEST_F(SoundManagerTest, PrefetchedFilesLoadAsTheyDoWithout) {
    // The list names 0.ogg twice and includes the missing 2.ogg, so id 3 fails in both managers.
    const std::vector<std::string> files = {"SOUNDS\\0.ogg", "SOUNDS\\1.ogg", "SOUNDS\\0.ogg", "SOUNDS\\2.ogg",
                                            "SOUNDS\\3.ogg"};
    const auto bytes = [](GSoundManager& m, int id) {
        GSoundBuffer* b = m.Voice(id)->Buffer();
        void* p = nullptr;
        uint32_t n = 0;
        b->Lock(0, b->Size(), &p, &n, nullptr, nullptr);
        return std::vector<uint8_t>(static_cast<uint8_t*>(p), static_cast<uint8_t*>(p) + n);
    };
    GSoundDevice aheadDevice;
    GSoundManager ahead(&aheadDevice, "SOUNDS\\");
    ahead.Prefetch(files);
    for (int id = 0; id < int(files.size()); ++id)
        EXPECT_EQ(ahead.Load(id, files[size_t(id)].c_str()), manager.Load(id, files[size_t(id)].c_str())) << id;
    EXPECT_EQ(ahead.Load(9, "SOUNDS\\3.ogg"), manager.Load(9, "SOUNDS\\3.ogg"));
    // After an empty prefetch list, a load must still succeed.
    ahead.Prefetch({});
    EXPECT_TRUE(ahead.Load(10, "SOUNDS\\1.ogg"));
    ASSERT_TRUE(manager.Load(10, "SOUNDS\\1.ogg"));
    ASSERT_EQ(ahead.Count(), 6);
    ASSERT_EQ(manager.Count(), 6);
    // These are the six ids that loaded, since id 3 failed.
    for (int id : {0, 1, 2, 4, 9, 10}) {
        EXPECT_EQ(bytes(ahead, id), bytes(manager, id)) << id;
        EXPECT_EQ(ahead.Voice(id)->GetFrequency(), manager.Voice(id)->GetFrequency()) << id;
    }

    EXPECT_FALSE(ahead.PrefetchDone());  // none running
    ahead.Prefetch(files);
    // Polls for up to 5 s.
    for (int i = 0; i < 500 && !ahead.PrefetchDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(ahead.PrefetchDone());

    // This manager is destroyed at the end of the test while its workers may still be decoding.
    GSoundDevice leftDevice;
    GSoundManager left(&leftDevice, "SOUNDS\\");
    left.Prefetch(files);
}

}  // namespace
