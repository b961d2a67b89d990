// The software mixer behind the sound device: exact mixing at unity gain,
// cursors, looping and one-shot ends, notifications, volume, pan and rate.
#include "platform/GSoundDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/GHeadlessPlatform.h"

namespace {

// All four control flags, so helper buffers accept volume, pan, frequency and notification calls
// unless a test passes narrower flags.
constexpr uint32_t kAllControls = GSoundBuffer::kCtrlVolume | GSoundBuffer::kCtrlPan | GSoundBuffer::kCtrlFrequency |
                                  GSoundBuffer::kCtrlPositionNotify;

// A stereo 16-bit buffer holding a ramp: frame i = (i, -i).
GSoundBuffer* RampBuffer(GSoundDevice& device, int frames, uint32_t flags = kAllControls) {
    GSoundBuffer* b = nullptr;
    // The size in bytes is frames * 4, two channels of two bytes each, so 100 frames make 400
    // bytes and byte offsets below are the frame index times four.
    EXPECT_EQ(device.CreateBuffer(GWaveFormat::Pcm(2, 44100, 16), flags, uint32_t(frames * 4), &b), SoundResult::kOk);
    void* p = nullptr;
    uint32_t n = 0;
    EXPECT_EQ(b->Lock(0, b->Size(), &p, &n, nullptr, nullptr), SoundResult::kOk);
    int16_t* s = static_cast<int16_t*>(p);
    for (int i = 0; i < frames; ++i) s[2 * i] = int16_t(i), s[2 * i + 1] = int16_t(-i);
    b->Unlock(p, n, nullptr, 0);
    return b;
}

std::vector<int16_t> Mix(GSoundDevice& device, int frames) {
    std::vector<int16_t> out(size_t(frames) * 2);
    device.Mix(out.data(), frames);
    return out;
}

TEST(SoundLevel, AttenuationOfLinearVolumes) {
    const struct {
        int volume, hundredths;
    } cases[] = {{0, -10000}, {-5, -10000}, {1, -8000}, {5000, -602}, {8000, -193}, {10000, 0}};
    for (const auto& c : cases) EXPECT_EQ(SoundLevel::Attenuation(c.volume), c.hundredths) << c.volume;
}

TEST(SoundDevice, UnityGainMixIsExactAndLoopsAcrossTheEnd) {
    GSoundDevice device;
    GSoundBuffer* b = RampBuffer(device, 100);
    ASSERT_EQ(b->Play(true), SoundResult::kOk);
    // 250 frames from a 100-frame looping buffer run through it twice and half again, so frame k
    // holds k % 100 and the play cursor ends at frame 50, byte 200.
    const std::vector<int16_t> out = Mix(device, 250);
    for (int k = 0; k < 250; ++k) {
        ASSERT_EQ(out[2 * k], k % 100) << k;
        ASSERT_EQ(out[2 * k + 1], -(k % 100)) << k;
    }
    uint32_t play = 0, write = 0;
    b->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 50u * 4);
    EXPECT_NE(write, play);  // writing is safe only ahead of a playing cursor
}

TEST(SoundDevice, OneShotStopsAtItsEndAndStartsOverWhenPlayedAgain) {
    GSoundDevice device;
    GSoundBuffer* b = RampBuffer(device, 100);
    b->Play(false);
    // 150 frames from a 100-frame one-shot leave the last 50 output frames silent.
    std::vector<int16_t> out = Mix(device, 150);
    EXPECT_EQ(out[2 * 99], 99);
    EXPECT_EQ(out[2 * 100], 0);  // silence after the end
    uint32_t status = 1, play = 7;
    b->GetStatus(&status);
    b->GetCurrentPosition(&play, nullptr);
    // After a one-shot ends, the status reads 0 and the cursor is back at 0, so the next Play
    // starts at frame 0; out[2] is then frame 1's left sample, 1.
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(play, 0u);
    b->Play(false);
    out = Mix(device, 3);
    EXPECT_EQ(out[2], 1);
}

TEST(SoundDevice, NotificationsFireWhenTheCursorPassesTheirOffsets) {
    GSoundDevice device;
    GSoundBuffer* b = RampBuffer(device, 1000);
    GAudioEvent early, late;
    // Offsets are in bytes: 399 is the last byte of frame 99, and 3999 is the last byte of the
    // 4000-byte buffer.
    const GSoundBuffer::Notify notes[] = {{399, &early}, {3999, &late}};
    ASSERT_EQ(b->SetNotificationPositions(notes, 2), SoundResult::kOk);
    b->Play(true);
    Mix(device, 99);  // cursor at byte 396: nothing passed yet
    EXPECT_FALSE(early.WaitFor(0));
    // Two more frames take the cursor from byte 396 to 404, past 399.
    Mix(device, 2);
    EXPECT_TRUE(early.WaitFor(0));
    EXPECT_FALSE(late.WaitFor(0));
    // From frame 101, 1000 more frames pass byte 3999, wrap and pass 399 again, so both events are
    // set; WaitFor(0) only polls.
    Mix(device, 1000);  // past the end and round again
    EXPECT_TRUE(late.WaitFor(0));
    EXPECT_TRUE(early.WaitFor(0));
    // Offsets outside the buffer, and changes while playing, are refused.
    EXPECT_NE(b->SetNotificationPositions(notes, 2), SoundResult::kOk);
    b->Stop();
    const GSoundBuffer::Notify outside[] = {{4000, &early}};
    EXPECT_NE(b->SetNotificationPositions(outside, 1), SoundResult::kOk);
}

TEST(SoundDevice, VolumePanAndFrequency) {
    GSoundDevice device;
    GSoundBuffer* b = nullptr;
    // Mono, 16-bit, 2000 bytes (1000 frames), all filled with 20000, so any output sample shows
    // the gain directly.
    ASSERT_EQ(device.CreateBuffer(GWaveFormat::Pcm(1, 44100, 16), kAllControls, 2000, &b), SoundResult::kOk);
    void* p = nullptr;
    uint32_t n = 0;
    b->Lock(0, b->Size(), &p, &n, nullptr, nullptr);
    for (uint32_t i = 0; i < n / 2; ++i) static_cast<int16_t*>(p)[i] = 20000;
    b->Play(true);

    // -602 hundredths of a decibel is about half amplitude, so 20000 becomes about 10000, and at
    // centre pan the mono sample goes equally to both channels.
    b->SetVolume(-602);  // half
    std::vector<int16_t> out = Mix(device, 4);
    EXPECT_NEAR(out[0], 10000, 10);
    EXPECT_EQ(out[0], out[1]);

    b->SetVolume(0);
    b->SetPan(SoundLevel::kPanRight);  // the left channel is silenced
    out = Mix(device, 4);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 20000);

    // A volume above 0, a pan above 10000, and rates below 100 or above 100000 Hz are refused.
    EXPECT_EQ(b->SetVolume(1), SoundResult::kInvalidParam);
    EXPECT_EQ(b->SetPan(10001), SoundResult::kInvalidParam);
    EXPECT_EQ(b->SetFrequency(99), SoundResult::kInvalidParam);
    EXPECT_EQ(b->SetFrequency(100001), SoundResult::kInvalidParam);

    // Half the rate moves the cursor half as fast.
    b->SetCurrentPosition(0);
    ASSERT_EQ(b->SetFrequency(22050), SoundResult::kOk);
    // At 22050 Hz against a 44100 Hz mix, 200 output frames use 100 source frames of 2 bytes each,
    // so the cursor ends at byte 200.
    Mix(device, 200);
    uint32_t play = 0;
    b->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 100u * 2);
    int hz = 0;
    b->SetFrequency(SoundLevel::kFrequencyOriginal);
    b->GetFrequency(&hz);
    EXPECT_EQ(hz, 44100);
}

TEST(SoundDevice, ControlsNotAskedForAreRefused) {
    GSoundDevice device;
    // Only volume is requested, so the other controls report kControlUnavailable, even a
    // notification call with no positions.
    GSoundBuffer* b = RampBuffer(device, 10, GSoundBuffer::kCtrlVolume);
    EXPECT_EQ(b->SetPan(0), SoundResult::kControlUnavailable);
    EXPECT_EQ(b->SetFrequency(22050), SoundResult::kControlUnavailable);
    EXPECT_EQ(b->SetNotificationPositions(nullptr, 0), SoundResult::kControlUnavailable);
}

TEST(SoundDevice, EightBitSamplesAndClipping) {
    GSoundDevice device;
    GSoundBuffer* a = nullptr;
    // 8-bit samples are unsigned and map to (byte - 128) * 256: 0x80 is silence, 0xFF gives 127 *
    // 256, and 0x00 gives -32768.
    ASSERT_EQ(device.CreateBuffer(GWaveFormat::Pcm(1, 44100, 8), 0, 4, &a), SoundResult::kOk);
    void* p = nullptr;
    uint32_t n = 0;
    a->Lock(0, 4, &p, &n, nullptr, nullptr);
    const uint8_t bytes[4] = {0x80, 0xFF, 0x00, 0x81};
    std::memcpy(p, bytes, 4);
    a->Play(true);
    GSoundBuffer* b = RampBuffer(device, 4);  // adds (0,0), (1,-1), ...
    b->Play(true);
    // The two buffers add per sample. Frame 1 left is 127 * 256 + 1. Frame 2 right is -32768 - 2,
    // clipped to -32768. Frame 3 left is 256 from 0x81, plus 3.
    const std::vector<int16_t> out = Mix(device, 4);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 127 * 256 + 1);
    EXPECT_EQ(out[5], -32768);  // -128 * 256 - 2 clips
    EXPECT_EQ(out[6], 256 + 3);
}

TEST(SoundDevice, LockWrapsAndLostBuffersRefuseUntilRestored) {
    GSoundDevice device;
    GSoundBuffer* b = RampBuffer(device, 100);
    void *p1 = nullptr, *p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    // Locking 200 bytes at offset 300 of a 400-byte buffer wraps, giving 100 bytes at the end and
    // 100 bytes from the start in the second region.
    ASSERT_EQ(b->Lock(300, 200, &p1, &n1, &p2, &n2), SoundResult::kOk);
    EXPECT_EQ(n1, 100u);
    EXPECT_EQ(n2, 100u);
    // 401 bytes is more than the buffer holds.
    EXPECT_NE(b->Lock(0, 401, &p1, &n1, nullptr, nullptr), SoundResult::kOk);
    // A lost buffer refuses Play and Lock with kBufferLost until Restore is called.
    b->MarkLost();
    EXPECT_EQ(b->Play(true), SoundResult::kBufferLost);
    EXPECT_EQ(b->Lock(0, 4, &p1, &n1, nullptr, nullptr), SoundResult::kBufferLost);
    b->Restore();
    EXPECT_EQ(b->Play(true), SoundResult::kOk);
    device.ReleaseBuffer(b);
    EXPECT_EQ(device.BufferCount(), 0);
}

TEST(SoundDevice, HeadlessOutputPullsTheMixIntoMemory) {
    GHeadlessPlatform headless;
    // The scope makes Platform() return the headless platform for the test.
    GHeadlessPlatform::Scope scope(headless);
    GSoundDevice device;
    ASSERT_TRUE(Platform().StartSound(device));
    RampBuffer(device, 50)->Play(true);
    // 60 stereo frames append 120 samples, and frame 55 of the 50-frame loop holds ramp value 5.
    headless.MixSound(60);
    ASSERT_EQ(headless.mixed.size(), 120u);
    EXPECT_EQ(headless.mixed[2 * 55], 5);
    Platform().StopSound();
    // After StopSound, MixSound appends nothing.
    headless.MixSound(10);
    EXPECT_EQ(headless.mixed.size(), 120u);
    headless.soundWorks = false;
    EXPECT_FALSE(Platform().StartSound(device));
}

}  // namespace
