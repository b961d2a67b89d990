// The streaming music player driven on the headless device: the refill at a
// set cursor, track changes inside the buffer, the end of a playlist, and
// the thread's life.
#include "audio/GMusicPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "AudioTestSupport.h"

using namespace audiotest;

namespace {

// Segment size in bytes; the helpers below place the play cursor and slice the buffer in whole
// segments of this size.
constexpr uint32_t kSeg = GMusicPlayer::kSegmentSize;

// Each test gets its own headless device and a player bound to it. SetUp starts the player's
// thread, so a test that needs another running player must shut this one down first, because Start
// fails while another player runs.
class MusicPlayerTest : public AudioFixture {
protected:
    GSoundDevice device;
    GMusicPlayer player{&device, ""};

    void SetUp() override {
        AudioFixture::SetUp();
        ASSERT_TRUE(player.Start());
    }

    // The whole decoded PCM of a file, as the player reads it.
    static std::vector<uint8_t> Decoded(const char* name) {
        // Decodes with the same Ogg source the player uses, so buffer contents can be compared
        // byte for byte.
        GOggSource source;
        EXPECT_TRUE(source.Open(name, 0));
        // One Read into 4 MiB (1 << 22 bytes) must return the whole file; the longest clip here,
        // 3.5 s of 16-bit stereo at 44100 Hz, is 617400 bytes. The vector is then cut to the count
        // Read reported.
        std::vector<uint8_t> bytes(1 << 22);
        int got = 0;
        source.Read(bytes.data(), int(bytes.size()), &got);
        bytes.resize(size_t(got));
        return bytes;
    }

    // Copies length bytes from offset through the first region Lock returns. The wrap-around
    // region is not requested, so callers keep offset plus length inside the buffer.
    std::vector<uint8_t> BufferBytes(uint32_t offset, uint32_t length) {
        void* p = nullptr;
        uint32_t n = 0;
        player.Buffer()->Lock(offset, length, &p, &n, nullptr, nullptr);
        const uint8_t* b = static_cast<const uint8_t*>(p);
        return std::vector<uint8_t>(b, b + n);
    }

    // Puts the play cursor 100 bytes into the given segment, past its start, so the segment before
    // counts as left behind. It then runs one refill step on the test thread instead of waiting
    // for the player's thread.
    void CursorTo(uint32_t segment) {
        player.Buffer()->SetCurrentPosition(segment * kSeg + 100);
        ASSERT_TRUE(player.RefillStep());
    }
};

// With the repeat mode left at its default, a track shorter than the buffer is copied in once and
// the rest of the buffer is zeroed. Playback stops when the cursor reaches the segment after the
// last data byte. The 88200 bytes end inside segment 2, so EndSegment is 3: cursors in segments 1
// and 2 keep playing, and a cursor in segment 3 stops playback and clears the current index.
TEST_F(MusicPlayerTest, RepeatZeroPadsWithSilenceAndStopsAtTheEndSegment) {
    ASSERT_TRUE(WriteOgg("short.ogg", Tones(44100, {440, 440}, 0.5)));  // 88200 bytes
    const std::vector<uint8_t> pcm = Decoded("short.ogg");
    ASSERT_TRUE(player.AddTrack("short.ogg", 0));
    ASSERT_TRUE(player.PlayIndex(0, 0));
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.EndSegment(), 3);  // the data end inside segment 2
    EXPECT_EQ(BufferBytes(0, uint32_t(pcm.size())), pcm);
    // Everything after the track, up to kBufferSize, must be silence.
    const std::vector<uint8_t> rest = BufferBytes(uint32_t(pcm.size()), GMusicPlayer::kBufferSize - uint32_t(pcm.size()));
    EXPECT_EQ(rest, std::vector<uint8_t>(rest.size(), 0));
    CursorTo(1);
    CursorTo(2);
    EXPECT_TRUE(player.IsPlaying());
    CursorTo(3);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.CurrentIndex(), -1);
}

// The 3.5 s track (617400 bytes) is longer than the buffer. Leaving segment 0 refills it with
// track segment 8, so the first fill held track segments 0 to 7. Each later refill writes the next
// track segment into a segment the cursor has left.
TEST_F(MusicPlayerTest, RefillFollowsTheCursorAndCatchesUpMissedSegments) {
    ASSERT_TRUE(WriteOgg("long.ogg", Tones(44100, {300, 500}, 3.5)));
    const std::vector<uint8_t> pcm = Decoded("long.ogg");
    ASSERT_TRUE(player.AddTrack("long.ogg", 0));
    ASSERT_TRUE(player.PlayIndex(0, 0));
    auto expect = [&](uint32_t segment, uint32_t trackSegment) {
        const std::vector<uint8_t> want(pcm.begin() + trackSegment * kSeg, pcm.begin() + (trackSegment + 1) * kSeg);
        EXPECT_EQ(BufferBytes(segment * kSeg, kSeg), want) << "segment " << segment;
    };
    CursorTo(1);
    expect(0, 8);  // the segment the cursor left holds the track's ninth
    CursorTo(4);   // the notifications of segments 2 and 3 were missed
    // Only segment 1 is checked here; segments 2 to 4 are checked after the next step.
    expect(1, 9);
    CursorTo(5);  // caught up: 2 and 3, then 4
    expect(2, 10);
    expect(3, 11);
    expect(4, 12);
    // The track's end has not reached the buffer yet, so no end segment is set.
    EXPECT_EQ(player.EndSegment(), -1);
    EXPECT_GT(player.GetPlayedBytes(), int(5 * kSeg));
}

// Drives the device mixer as playback would. The three decoded tracks must come out back to back,
// sample for sample, followed only by silence until the player stops.
TEST_F(MusicPlayerTest, ThreeTracksPlayWithoutAGapOrAClick) {
    const char* names[] = {"a.ogg", "b.ogg", "c.ogg"};
    const double lengths[] = {1.0, 0.7, 1.1};
    const double tones[] = {440, 660, 880};
    std::vector<int16_t> expected;
    player.SetRepeatMode(0);  // to the end of the playlist
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(WriteOgg(names[i], Tones(44100, {tones[i], tones[i] / 2}, lengths[i])));
        const std::vector<uint8_t> pcm = Decoded(names[i]);
        const int16_t* s = reinterpret_cast<const int16_t*>(pcm.data());
        expected.insert(expected.end(), s, s + pcm.size() / 2);
        ASSERT_TRUE(player.AddTrack(names[i], 0));
    }
    ASSERT_TRUE(player.PlayIndex(0, 0));
    std::vector<int16_t> mixed;
    // Each chunk mixes 2048 stereo frames (4096 samples) and then refills. The cap of 200 chunks
    // (409600 frames, about 9.3 s) ends the loop if the player never stops, well past the 2.8 s of
    // tracks.
    for (int chunk = 0; chunk < 200 && player.IsPlaying(); ++chunk) {
        std::vector<int16_t> out(2048 * 2);
        device.Mix(out.data(), 2048);
        mixed.insert(mixed.end(), out.begin(), out.end());
        player.RefillStep();
    }
    EXPECT_FALSE(player.IsPlaying());
    ASSERT_GE(mixed.size(), expected.size());
    // Every sample of the three tracks in order at unity gain, then silence
    // until the player stops.
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), mixed.begin()));
    EXPECT_TRUE(std::all_of(mixed.begin() + long(expected.size()), mixed.end(), [](int16_t v) { return v == 0; }));
    // The silent tail must be shorter than kSeg samples, which is two segments of bytes, plus one
    // mixed chunk.
    EXPECT_LT(mixed.size() - expected.size(), size_t(2 * kSeg / 2 + 2048 * 2));
}

// With repeat 1 the playlist loops x, y, z, x and so on; with repeat 2 the first track repeats.
// Each 0.1 s stereo clip is 17640 bytes, and the tracks follow each other in the buffer with no
// padding, so each one starts where the last ended. Neither mode ends, so EndSegment stays -1.
TEST_F(MusicPlayerTest, RepeatModesChooseWhatFillsTheBuffer) {
    ASSERT_TRUE(WriteOgg("x.ogg", Tones(44100, {440, 440}, 0.1)));
    ASSERT_TRUE(WriteOgg("y.ogg", Tones(44100, {550, 550}, 0.1)));
    ASSERT_TRUE(WriteOgg("z.ogg", Tones(44100, {660, 660}, 0.1)));
    const std::vector<uint8_t> x = Decoded("x.ogg"), y = Decoded("y.ogg"), z = Decoded("z.ogg");
    const struct {
        int repeat;
        std::vector<const std::vector<uint8_t>*> order;
    } cases[] = {{1, {&x, &y, &z, &x, &y, &z, &x}}, {2, {&x, &x, &x, &x}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.repeat);
        // The same player runs both cases, so the playlist is cleared before each one.
        player.ClearPlaylist();
        for (const char* n : {"x.ogg", "y.ogg", "z.ogg"}) player.AddTrack(n, 0);
        player.SetRepeatMode(c.repeat);
        ASSERT_TRUE(player.PlayIndex(0, 0));
        uint32_t at = 0;
        for (const auto* track : c.order) {
            EXPECT_EQ(BufferBytes(at, uint32_t(track->size())), *track) << "at " << at;
            at += uint32_t(track->size());
        }
        EXPECT_EQ(player.EndSegment(), -1);
    }
}

// Exposes the protected NextIndex. Draw stores the result as the current index, so the next draw
// is chosen relative to it, as during playback.
struct ShufflePlayer : GMusicPlayer {
    using GMusicPlayer::GMusicPlayer;
    int Draw() { return m_currentIndex = NextIndex(); }
};

// The fixture player is shut down because only one player may run at once. The files are never
// written, since drawing only picks indices.
TEST_F(MusicPlayerTest, ShuffleNeverRepeatsAnEntryAndOneEntryGivesTheFirst) {
    player.Shutdown();
    ShufflePlayer shuffle(&device, "");
    ASSERT_TRUE(shuffle.Start());
    for (const char* n : {"a.ogg", "b.ogg", "c.ogg"}) shuffle.AddTrack(n, 0);
    shuffle.SetRepeatMode(1);
    shuffle.SetShuffleMode(1);
    int last = shuffle.Draw();
    for (int i = 0; i < 200; ++i) {
        const int next = shuffle.Draw();
        ASSERT_NE(next, last);
        ASSERT_TRUE(next >= 0 && next < 3);
        last = next;
    }
    // Removing from the end keeps index 1 valid for the second removal. With one entry left,
    // shuffle must return it even though it repeats the last draw.
    shuffle.RemoveTrack(2);
    shuffle.RemoveTrack(1);
    EXPECT_EQ(shuffle.Draw(), 0);
    EXPECT_EQ(shuffle.Draw(), 0);
}

// Tracks of the same format (44100 Hz stereo) reuse the buffer. The 22050 Hz mono MP3 gets a
// buffer of its own format, and the device ends with one buffer, so the old one was released.
TEST_F(MusicPlayerTest, AFormatChangeRemakesTheBufferAndTheSameFormatKeepsIt) {
    ASSERT_TRUE(WriteOgg("s1.ogg", Tones(44100, {440, 440}, 0.3)));
    ASSERT_TRUE(WriteOgg("s2.ogg", Tones(44100, {550, 550}, 0.3)));
    ASSERT_TRUE(WriteMp3("m.mp3", Tones(22050, {440}, 0.3)));
    for (const char* n : {"s1.ogg", "s2.ogg", "m.mp3"}) player.AddTrack(n, 0);
    ASSERT_TRUE(player.PlayIndex(0, 0));
    GSoundBuffer* first = player.Buffer();
    ASSERT_TRUE(player.PlayIndex(1, 0));
    EXPECT_EQ(player.Buffer(), first);
    ASSERT_TRUE(player.PlayIndex(2, 0));
    EXPECT_EQ(player.Buffer()->Format().channels, 1);
    EXPECT_EQ(player.Buffer()->Format().samplesPerSec, 22050u);
    EXPECT_EQ(device.BufferCount(), 1);
}

// With repeat 1 the MP3 follows the Ogg, but its format differs. The first fill therefore stops
// where the Ogg ends, and EndSegment marks that point. Stepping the cursor up to that segment
// switches to a mono buffer that keeps playing.
TEST_F(MusicPlayerTest, ANextTrackOfAnotherFormatStartsInANewBufferAfterTheOldOne) {
    ASSERT_TRUE(WriteOgg("s.ogg", Tones(44100, {440, 440}, 0.3)));
    ASSERT_TRUE(WriteMp3("m.mp3", Tones(22050, {440}, 0.3)));
    player.AddTrack("s.ogg", 0);
    player.AddTrack("m.mp3", 0);
    player.SetRepeatMode(1);
    ASSERT_TRUE(player.PlayIndex(0, 0));
    const int end = player.EndSegment();
    ASSERT_GE(end, 0);  // the stereo buffer ends where the mono track would begin
    for (int s = 1; s <= end; ++s) CursorTo(uint32_t(s));
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.Buffer()->Format().channels, 1);
    EXPECT_EQ(device.BufferCount(), 1);
}

// Each PlayIndex(0) that fails to open the first entry removes it: first the 100-byte WAV of
// zeros, then the missing file. Only good.ogg remains at index 0, so index 1 is out of range and
// index 0 plays.
TEST_F(MusicPlayerTest, AFirstTrackThatFailsIsRemoved) {
    ASSERT_TRUE(WriteOgg("good.ogg", Tones(44100, {440}, 0.2)));
    ASSERT_TRUE(WriteFile("sound.wav", std::vector<uint8_t>(100, 0)));
    player.AddTrack("sound.wav", 0);
    player.AddTrack("missing.ogg", 0);
    player.AddTrack("good.ogg", 0);
    EXPECT_FALSE(player.PlayIndex(0, 0));
    EXPECT_FALSE(player.PlayIndex(0, 0));
    EXPECT_EQ(player.TrackCount(), 1);
    EXPECT_EQ(player.CurrentIndex(), -1);
    EXPECT_FALSE(player.PlayIndex(1, 0));
    EXPECT_TRUE(player.PlayIndex(0, 0));
}

// Both entries decode to no samples. Filling must not cycle through them forever; with repeat 1 or
// 2 it ends and marks segment 1 as the end, so the buffer is silent from the start.
TEST_F(MusicPlayerTest, APlaylistThatYieldsNothingEndsInsteadOfLooping) {
    ASSERT_TRUE(WriteOgg("empty.ogg", GPcmClip{44100, 2, {}}));
    player.AddTrack("empty.ogg", 0);
    player.AddTrack("empty.ogg", 0);
    for (int repeat : {1, 2}) {
        player.SetRepeatMode(repeat);
        ASSERT_TRUE(player.PlayIndex(0, 0));  // returns at all
        EXPECT_EQ(player.EndSegment(), 1);
    }
}

// SetVolume takes 0 to 10000, and the buffer holds hundredths of a decibel. 5000 is half amplitude
// and gives -602, which matches 20 * log10(0.5); 0 gives the floor, -10000; 10000 gives 0. A
// rejected value (10001 or -1) leaves the last volume in place. A volume set before any buffer
// exists returns false but is applied when the buffer is made.
TEST_F(MusicPlayerTest, VolumeAsAttenuation) {
    EXPECT_FALSE(player.SetVolume(5000)) << "no buffer yet";
    ASSERT_TRUE(WriteOgg("v.ogg", Tones(44100, {440}, 0.2)));
    player.AddTrack("v.ogg", 0);
    ASSERT_TRUE(player.PlayIndex(0, 0));
    int db = 0;
    player.Buffer()->GetVolume(&db);
    EXPECT_EQ(db, -602);  // set before the buffer existed
    const struct {
        int volume;
        bool ok;
        int hundredths;
    } cases[] = {{0, true, -10000}, {5000, true, -602}, {10000, true, 0}, {10001, false, 0}, {-1, false, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(player.SetVolume(c.volume), c.ok) << c.volume;
        player.Buffer()->GetVolume(&db);
        EXPECT_EQ(db, c.hundredths) << c.volume;
    }
}

// The playlist takes kMaxTracks entries and refuses one more, as well as a null name. AddTrack
// accepts t.ogg even though it was never written. Resume needs a buffer, which only a play
// creates. A second player cannot Start while this one runs, but can after Shutdown.
TEST_F(MusicPlayerTest, PlaylistLimitsResumeAndOneRunningPlayer) {
    for (int i = 0; i < GMusicPlayer::kMaxTracks; ++i) ASSERT_TRUE(player.AddTrack("t.ogg", 0));
    EXPECT_FALSE(player.AddTrack("t.ogg", 0));
    EXPECT_FALSE(player.AddTrack(nullptr, 0));
    EXPECT_FALSE(player.Resume()) << "no buffer yet";
    player.ClearPlaylist();
    EXPECT_FALSE(player.Resume());
    GMusicPlayer second(&device, "");
    EXPECT_FALSE(second.Start());
    player.Shutdown();
    EXPECT_TRUE(second.Start());
}

// The fault is set after the first fill, so the refill that mixing 20000 frames (80000 bytes)
// triggers fails on the player's thread.
TEST_F(MusicPlayerTest, ARefillFailureEndsTheThreadAndAlertsOnTheGameThread) {
    ASSERT_TRUE(WriteOgg("f.ogg", Tones(44100, {440, 440}, 3.0)));
    player.AddTrack("f.ogg", 0);
    ASSERT_TRUE(player.PlayIndex(0, 0));
    player.Buffer()->SimulateFault(true);
    std::vector<int16_t> out(20000 * 2);
    device.Mix(out.data(), 20000);  // passes a notification
    // Waits up to about a second (500 polls of 2 ms) for the thread to end.
    for (int i = 0; i < 500 && player.ThreadRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(player.ThreadRunning());
    EXPECT_TRUE(headless.alerts.empty()) << "never from the music thread";
    // The game's thread is not held up by the lock.
    EXPECT_EQ(player.TrackCount(), 1);
    // The pending alert is shown on the calling thread and cleared, so a second call adds none.
    player.ShowPendingAlert();
    ASSERT_EQ(headless.alerts.size(), 1u);
    EXPECT_EQ(headless.alerts[0], GStreamingPlayer::kRefillError);
    player.ShowPendingAlert();
    EXPECT_EQ(headless.alerts.size(), 1u);
}

// Shutdown must return within a second and stop the thread whether the player is idle, playing,
// stopped or failing its refills. A second thread keeps mixing meanwhile, so notifications keep
// arriving.
TEST_F(MusicPlayerTest, ShutdownJoinsTheThreadInEveryState) {
    ASSERT_TRUE(WriteOgg("p.ogg", Tones(44100, {440, 440}, 3.0)));
    enum State { kIdle, kPlaying, kStopped, kFailing };
    for (State state : {kIdle, kPlaying, kStopped, kFailing}) {
        SCOPED_TRACE(state);
        GMusicPlayer p(&device, "");
        // Frees the single running slot for p; on later passes this player is already shut down,
        // and calling Shutdown again must not fail the test.
        player.Shutdown();
        ASSERT_TRUE(p.Start());
        std::atomic<bool> mixing{true};
        std::thread mixer([&] {
            std::vector<int16_t> out(1024 * 2);
            while (mixing.load()) device.Mix(out.data(), 1024);
        });
        if (state != kIdle) {
            p.AddTrack("p.ogg", 0);
            p.SetRepeatMode(1);
            ASSERT_TRUE(p.PlayIndex(0, 0));
            if (state == kStopped) p.Stop();
            if (state == kFailing) p.Buffer()->SimulateFault(true);
            // Gives the player's thread 30 ms in the chosen state before shutting down.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        const auto start = std::chrono::steady_clock::now();
        p.Shutdown();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_FALSE(p.ThreadRunning());
        // The mixer stops and is joined before p goes out of scope at the end of the pass.
        mixing.store(false);
        mixer.join();
    }
}

}  // namespace
