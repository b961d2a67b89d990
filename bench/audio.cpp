// The sound mixer and the music player's refill:
// - one output callback of 1024 frames with 32 sound voices (at their own
//   rates, volumes and pans) and the streaming music, over 10 seconds of
//   audio; the counters give the time per callback and its share of real
//   time;
// - one refill step of the music player at a moved cursor: the whole time
//   the step holds the player's lock (decoding one segment of Ogg Vorbis).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "audio/GMusicPlayer.h"
#include "core/GFiles.h"
#include "platform/GSoundDevice.h"
#include "tools/audio/GToolAudio.h"

namespace {

GPcmClip Tone(int rate, int channels, double hz, double seconds) {
    GPcmClip clip;
    clip.rate = rate;
    clip.channels = channels;
    for (size_t k = 0; k < size_t(seconds * rate); ++k)
        for (int c = 0; c < channels; ++c)
            clip.samples.push_back(int16_t(12000.0 * std::sin(2.0 * M_PI * hz * (1 + c) * double(k) / rate)));
    return clip;
}

// A folder with one long music track, made once.
const std::string& MusicFolder() {
    static std::string folder = [] {
        char pattern[] = "/tmp/orbanta-bench-audio-XXXXXX";
        if (!mkdtemp(pattern) || chdir(pattern) != 0) std::abort();
        std::vector<uint8_t> bytes;
        EncodeOggVorbis(Tone(44100, 2, 330, 30.0), bytes);
        WriteWholeFile("music.ogg", bytes.data(), bytes.size());
        return std::string(pattern);
    }();
    return folder;
}

void AddVoices(GSoundDevice& device, int count) {
    for (int i = 0; i < count; ++i) {
        const int rate = i % 3 == 0 ? 22050 : 44100;
        const GPcmClip clip = Tone(rate, 1 + i % 2, 200 + 37 * i, 0.5 + 0.1 * (i % 5));
        GSoundBuffer* b = nullptr;
        device.CreateBuffer(GWaveFormat::Pcm(clip.channels, rate, 16),
                            GSoundBuffer::kCtrlVolume | GSoundBuffer::kCtrlPan | GSoundBuffer::kCtrlFrequency,
                            uint32_t(clip.samples.size() * 2), &b);
        void* p = nullptr;
        uint32_t n = 0;
        b->Lock(0, b->Size(), &p, &n, nullptr, nullptr);
        std::memcpy(p, clip.samples.data(), n);
        b->SetVolume(-(i * 97) % 2000);
        b->SetPan((i * 1231) % 20001 - 10000);
        if (i % 4 == 1) b->SetFrequency(rate + 1000 * i);
        b->Play(true);
    }
}

void BM_MixerCallback32VoicesAndMusic(benchmark::State& state) {
    MusicFolder();
    GSoundDevice device;
    GMusicPlayer player(&device, "");
    if (!player.Start() || !player.AddTrack("music.ogg", 0) || !player.PlayIndex(0, 0)) {
        state.SkipWithError("no music");
        return;
    }
    AddVoices(device, 32);
    constexpr int kFrames = 1024;
    constexpr int kCallbacks = 10 * 44100 / kFrames;  // 10 s of audio
    std::vector<int16_t> out(kFrames * 2);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kCallbacks; ++i) device.Mix(out.data(), kFrames);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(out.data());
    }
    const double callbacks = double(state.iterations()) * kCallbacks;
    state.counters["us_per_callback"] = seconds / callbacks * 1e6;
    state.counters["percent_of_real_time"] = 100.0 * seconds / (double(state.iterations()) * 10.0);
}
BENCHMARK(BM_MixerCallback32VoicesAndMusic)->Unit(benchmark::kMillisecond);

void BM_MusicRefillLockHold(benchmark::State& state) {
    MusicFolder();
    GSoundDevice device;
    GMusicPlayer player(&device, "");
    if (!player.Start() || !player.AddTrack("music.ogg", 0)) {
        state.SkipWithError("no music");
        return;
    }
    player.SetRepeatMode(1);
    player.PlayIndex(0, 0);
    uint32_t segment = 0;
    double longest = 0;
    for (auto _ : state) {
        segment = (segment + 1) % GMusicPlayer::kSegments;
        player.Buffer()->SetCurrentPosition(segment * GMusicPlayer::kSegmentSize);
        const auto start = std::chrono::steady_clock::now();
        player.RefillStep();  // holds the lock throughout
        longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["longest_hold_ms"] = longest * 1e3;
}
BENCHMARK(BM_MusicRefillLockHold)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
