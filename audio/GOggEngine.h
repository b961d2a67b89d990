#pragma once
// A simple streaming player for numbered Ogg Vorbis files ("%s%d.ogg"): one
// stream per file in a buffer of two halves, refilled by the engine's
// thread; with the loop flag a file plays again from its start without a
// gap. The game does not create it.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "audio/GStreamSource.h"
#include "core/GRandom.h"
#include "platform/GSoundDevice.h"

class GOggEngineStream {
public:
    explicit GOggEngineStream(GSoundDevice* device) : m_device(device) {}
    ~GOggEngineStream();
    bool Open(uint32_t size, const char* path, GAudioEvent* event, bool loop);
    // The whole buffer from the file's start.
    bool FillAll();
    // The thread's step after a notification; false on a failure.
    bool OnNotify();
    void Reset();
    GSoundBuffer* Buffer() { return m_buffer; }
    bool Ended() const { return m_ended; }

private:
    // Decoded data into [p, p + n); at the end of the data the file starts
    // again (loop flag) or the rest is silence and the end is marked.
    void Decode(uint8_t* p, uint32_t n);

    GSoundDevice* m_device;
    GOggDecoder m_decoder;
    GSoundBuffer* m_buffer = nullptr;
    uint32_t m_size = 0;
    uint32_t m_expected = 0;
    uint32_t m_writeOffset = 0;
    uint32_t m_lastPlay = 0;
    uint64_t m_played = 0;
    bool m_ended = false;
    bool m_loop = true;
};

class GOggEngine {
public:
    static constexpr uint32_t kBufferSize = 0x400000;
    static constexpr const char* kCaption = "Ogg Engine";

    GOggEngine(GSoundDevice* device, const char* folder);
    ~GOggEngine();

    // Remembers the number of files and starts the thread; false while
    // another engine runs.
    bool Start(int count);
    void Shutdown();
    // File n (a negative n: one at random); nothing unless running and
    // n < count.
    void PlayNumbered(int n);
    void Stop();
    void Pause();
    void Resume();
    bool SetVolume(int volume);
    bool IsPlaying();
    void SetLoop(bool on) { m_loop = on; }
    void ShowPendingAlert();
    GOggEngineStream* Stream() { return m_stream; }

private:
    bool Load(int n);
    bool Play();
    void ThreadMain();

    GSoundDevice* m_device;
    std::string m_folder;
    int m_count = 0;
    bool m_running = false;
    bool m_paused = false;
    bool m_loop = true;
    int m_volume = 10000;
    std::mutex m_mutex;
    GOggEngineStream* m_stream = nullptr;
    GAudioEvent m_event;
    std::thread m_thread;
    std::atomic<bool> m_stopThread{false};
    std::atomic<bool> m_alertPending{false};
    GRandom m_random;
};
