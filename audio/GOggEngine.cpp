/*
 * Streams one numbered Ogg file at a time through a sound buffer of two halves. GOggEngineStream
 * owns the decoder and buffer: Open asks for a notification at the end of each half, FillAll
 * decodes the whole buffer from the file's start, and OnNotify refills the half the play cursor
 * has just left. GOggEngine runs a thread that waits on the shared event and calls OnNotify under
 * m_mutex, while PlayNumbered, Stop, Pause, Resume and SetVolume take the same mutex on the
 * caller's thread. Only one engine can be started at a time, through g_runningEngine.
 */
#include "audio/GOggEngine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/GPlatform.h"

namespace {
// Holds the started engine; Start claims it with a compare-exchange from null, and Shutdown or a
// failed thread start sets it back to null.
std::atomic<GOggEngine*> g_runningEngine{nullptr};
}

// --- GOggEngineStream ---

GOggEngineStream::~GOggEngineStream() {
    if (m_buffer) m_device->ReleaseBuffer(m_buffer);
}

bool GOggEngineStream::Open(uint32_t size, const char* path, GAudioEvent* event, bool loop) {
    m_loop = loop;
    if (!m_device || m_decoder.Open(path) != SoundResult::kOk) return false;
    const uint32_t flags = GSoundBuffer::kGetCurrentPosition2 | GSoundBuffer::kCtrlPositionNotify | GSoundBuffer::kCtrlVolume;
    if (m_device->CreateBuffer(m_decoder.Format(), flags, size, &m_buffer) != SoundResult::kOk) return false;
    // The buffer's own size is used from here on, since the device may not grant exactly the size
    // asked for.
    m_size = m_buffer->Size();
    const uint32_t half = m_size / 2;
    // Notifications sit on the last byte of each half; with 0x400000 bytes they are at 0x1FFFFF
    // and 0x3FFFFF, and both signal the same event.
    const GSoundBuffer::Notify notes[2] = {{half - 1, event}, {m_size - 1, event}};
    if (m_buffer->SetNotificationPositions(notes, 2) != SoundResult::kOk) return false;
    return FillAll();
}

void GOggEngineStream::Reset() {
    if (!m_buffer) return;
    m_buffer->Stop();
    m_buffer->SetCurrentPosition(0);
}

void GOggEngineStream::Decode(uint8_t* p, uint32_t n) {
    uint32_t got = 0;
    bool rewound = false;
    while (got < n && !m_ended) {
        int r = 0;
        m_decoder.Read(p + got, int(n - got), &r);
        got += uint32_t(r);
        if (got >= n) break;
        // The data ran out: the file again from its start, unless looping
        // is off or the file yields nothing even from its start.
        if (!m_loop || (rewound && r == 0)) {
            m_ended = true;
            break;
        }
        m_decoder.Rewind();
        rewound = true;
    }
    // Whatever is left unfilled is silence: 0x80 for 8-bit samples, which are unsigned, and 0
    // otherwise.
    if (got < n) std::memset(p + got, m_decoder.Format().bitsPerSample == 8 ? 0x80 : 0, n - got);
}

bool GOggEngineStream::FillAll() {
    if (!m_buffer) return false;
    m_decoder.Rewind();
    m_ended = false;
    m_played = 0;
    m_lastPlay = 0;
    void* p1 = nullptr;
    uint32_t n1 = 0;
    if (m_buffer->Lock(0, m_size, &p1, &n1, nullptr, nullptr) != SoundResult::kOk) return false;
    Decode(static_cast<uint8_t*>(p1), n1);
    m_buffer->Unlock(p1, n1, nullptr, 0);
    // The first refill is due when the cursor reaches the end of the first half, and it rewrites
    // that half from offset 0 while the second half plays.
    m_expected = m_size / 2 - 1;
    m_writeOffset = 0;
    return true;
}

bool GOggEngineStream::OnNotify() {
    if (!m_buffer) return false;
    uint32_t status = 0;
    if (m_buffer->GetStatus(&status) != SoundResult::kOk) return false;
    if (status & GSoundBuffer::kStatusBufferLost) {
        m_buffer->Restore();
        return FillAll();
    }
    uint32_t play = 0;
    if (m_buffer->GetCurrentPosition(&play, nullptr) != SoundResult::kOk) return false;
    const uint32_t half = m_size / 2;
    // When the end of the first half is expected, the cursor must be at or past half - 1; when the
    // end of the buffer is expected, a cursor that has wrapped back into the first half also
    // counts. A notification that comes before its half is done changes nothing and returns true.
    const bool reached = m_expected == half - 1 ? play >= m_expected : (play >= m_expected || play <= half - 10);
    if (!reached) return true;
    void* p1 = nullptr;
    uint32_t n1 = 0;
    // A lock that does not cover the whole half counts as a failure.
    if (m_buffer->Lock(m_writeOffset, half, &p1, &n1, nullptr, nullptr) != SoundResult::kOk || n1 != half) return false;
    if (m_ended)
        std::memset(p1, m_decoder.Format().bitsPerSample == 8 ? 0x80 : 0, n1);
    else
        Decode(static_cast<uint8_t*>(p1), n1);
    m_buffer->Unlock(p1, n1, nullptr, 0);
    // Cursor distance since the last refill, taken modulo the buffer size so that a wrap from near
    // the end to near the start counts forward.
    m_played += (play + m_size - m_lastPlay) % m_size;
    m_lastPlay = play;
    // After the data has ended, playback stops once the cursor has covered at least the decoder's
    // Size in bytes since the last FillAll.
    if (m_ended && m_played >= m_decoder.Size()) m_buffer->Stop();
    // Adding half alternates between the halves: the expected point goes half - 1, size - 1, half
    // - 1, and the write offset 0, half, 0.
    m_expected = (m_expected + half) % m_size;
    m_writeOffset = (m_writeOffset + half) % m_size;
    return true;
}

// --- GOggEngine ---

GOggEngine::GOggEngine(GSoundDevice* device, const char* folder) : m_device(device), m_folder(folder ? folder : "OGG\\") {}

GOggEngine::~GOggEngine() { Shutdown(); }

bool GOggEngine::Start(int count) {
    GOggEngine* expected = nullptr;
    if (!g_runningEngine.compare_exchange_strong(expected, this)) return false;
    m_count = count;
    // The flag is cleared before the thread starts, so a restart after Shutdown does not leave its
    // loop at once.
    m_stopThread.store(false);
    try {
        m_thread = std::thread(&GOggEngine::ThreadMain, this);
    } catch (...) {
        g_runningEngine.store(nullptr);
        return false;
    }
    m_running = true;
    return true;
}

void GOggEngine::Shutdown() {
    if (!m_running) return;
    Stop();
    // The stop flag is set before signalling so the woken thread sees it and leaves its loop; the
    // stream is deleted only after the join, since the thread uses it under the lock.
    m_stopThread.store(true);
    m_event.Signal();
    if (m_thread.joinable()) m_thread.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    delete m_stream;
    m_stream = nullptr;
    m_running = false;
    g_runningEngine.store(nullptr);
}

void GOggEngine::ThreadMain() {
    while (!m_stopThread.load()) {
        m_event.Wait();
        if (m_stopThread.load()) break;
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_stream && m_loop && !m_stream->OnNotify()) {
            // On a failed refill the thread ends; the lock is dropped first, and the alert is left
            // to ShowPendingAlert on the caller's thread.
            lock.unlock();
            std::fprintf(stderr, "%s: Error handling DirectSound notifications\n", kCaption);
            m_alertPending.store(true);
            break;
        }
    }
}

void GOggEngine::ShowPendingAlert() {
    // exchange clears the flag, so one failure gives one alert.
    if (m_alertPending.exchange(false)) Platform().Alert(kCaption, "Error handling DirectSound notifications");
}

bool GOggEngine::Load(int n) {
    std::lock_guard<std::mutex> lock(m_mutex);
    delete m_stream;
    // Any earlier stream is deleted first, so at most one stream exists; on any failure m_stream
    // is left null.
    m_stream = new (std::nothrow) GOggEngineStream(m_device);
    char path[1100];
    // snprintf truncates a path longer than the buffer instead of writing past it.
    std::snprintf(path, sizeof path, "%s%d.ogg", m_folder.c_str(), n);
    if (!m_stream || !m_stream->Open(kBufferSize, path, &m_event, m_loop)) {
        delete m_stream;
        m_stream = nullptr;
        return false;
    }
    // The stored volume, 0 to 10000, is applied to each new stream.
    m_stream->Buffer()->SetVolume(SoundLevel::Attenuation(m_volume));
    return true;
}

bool GOggEngine::Play() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_stream) return false;
    m_stream->Reset();
    if (!m_stream->FillAll()) return false;
    m_stream->Buffer()->SetVolume(SoundLevel::Attenuation(m_volume));
    m_paused = false;
    // The buffer plays looping, so the cursor circles the two halves while the thread refills
    // them.
    return m_stream->Buffer()->Play(true) == SoundResult::kOk;
}

void GOggEngine::PlayNumbered(int n) {
    ShowPendingAlert();
    if (!m_running || n >= m_count || m_count <= 0) return;
    if (n < 0) n = m_random.Next() % m_count;
    // Stopping first silences the old stream before Load deletes it.
    Stop();
    if (Load(n)) Play();
}

void GOggEngine::Stop() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stream) m_stream->Reset();
    m_paused = false;
}

void GOggEngine::Pause() {
    std::lock_guard<std::mutex> lock(m_mutex);
    uint32_t status = 0;
    // Only a buffer that was really playing is marked paused, so Resume never starts a stream that
    // was stopped or never played.
    if (m_stream && m_stream->Buffer()->GetStatus(&status) == SoundResult::kOk && (status & GSoundBuffer::kStatusPlaying)) {
        m_stream->Buffer()->Stop();
        m_paused = true;
    }
}

void GOggEngine::Resume() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_paused || !m_stream) return;
    m_paused = false;
    m_stream->Buffer()->SetVolume(SoundLevel::Attenuation(m_volume));
    m_stream->Buffer()->Play(true);
}

bool GOggEngine::SetVolume(int volume) {
    // Out-of-range values are rejected and not stored; a valid one is stored even without a stream
    // and applied by the next Load, Play or Resume, though the call then returns false.
    if (volume < 0 || volume > 10000) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_volume = volume;
    return m_stream && m_stream->Buffer()->SetVolume(SoundLevel::Attenuation(volume)) == SoundResult::kOk;
}

bool GOggEngine::IsPlaying() {
    std::lock_guard<std::mutex> lock(m_mutex);
    uint32_t status = 0;
    return m_stream && m_stream->Buffer()->GetStatus(&status) == SoundResult::kOk &&
           (status & GSoundBuffer::kStatusPlaying);
}
