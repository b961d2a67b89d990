#pragma once
// Fixtures of the audio tests: sound files made on the spot in a fresh data
// folder with the content tool's own encoders, the headless platform with
// its in-memory mix, and a tone meter.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/GFiles.h"
#include "platform/GHeadlessPlatform.h"
#include "support/ScopedDataFolder.h"
#include "tools/audio/GToolAudio.h"

namespace audiotest {

// Sine tones, one frequency per channel, at 0.5 of full scale.
inline GPcmClip Tones(int rate, std::vector<double> hz, double seconds) {
    GPcmClip clip;
    clip.rate = rate;
    clip.channels = int(hz.size());
    const size_t frames = size_t(seconds * rate);
    for (size_t k = 0; k < frames; ++k)
        for (double f : hz)
            clip.samples.push_back(int16_t(std::lround(16384.0 * std::sin(2.0 * M_PI * f * double(k) / rate))));
    return clip;
}

inline bool WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    return WriteWholeFile(name.c_str(), bytes.data(), bytes.size()) == 1;
}

inline bool WriteOgg(const std::string& name, const GPcmClip& clip) {
    std::vector<uint8_t> bytes;
    return EncodeOggVorbis(clip, bytes) && WriteFile(name, bytes);
}

inline bool WriteMp3(const std::string& name, const GPcmClip& clip) {
    std::vector<uint8_t> bytes;
    return EncodeMp3(clip, bytes) && WriteFile(name, bytes);
}

// Amplitude of the frequency in one channel of interleaved 16-bit PCM
// (Goertzel over the frames from..to), in units of full scale.
inline double ToneLevel(const int16_t* pcm, int channels, int channel, size_t from, size_t to, double hz, int rate) {
    const double w = 2.0 * M_PI * hz / rate, c = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (size_t k = from; k < to; ++k) {
        const double s0 = pcm[k * size_t(channels) + size_t(channel)] / 32768.0 + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / double(to - from);
}

// The headless platform installed, a fresh data folder made current.
class AudioFixture : public ::testing::Test {
protected:
    GHeadlessPlatform headless;
    GHeadlessPlatform::Scope scope{headless};
    ScopedDataFolder folder;
    void SetUp() override { ASSERT_TRUE(folder.Ok()); }
};

}  // namespace audiotest
