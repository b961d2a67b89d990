/*
 * Keeps sound effects in a table of up to kMaxSounds entries, each an id with pan, volume and
 * frequency settings and a GSoundVoice that holds the whole decoded file in one buffer. Load makes
 * the voice through CreateVoice, which takes decoded data from a GSoundPrefetch when one exists
 * and holds the file, and otherwise decodes on the calling thread. GSoundPrefetch decodes a list
 * of files ahead on up to four worker threads and hands finished data to whichever thread asks.
 * The voice keeps its own copy of the data so Fill can write it again after the buffer is lost.
 */
#include "audio/GSoundManager.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>

#include "audio/GStreamSource.h"

// --- GSoundVoice ---

GSoundVoice::~GSoundVoice() {
    if (m_buffer) m_device->ReleaseBuffer(m_buffer);
}

// The whole file is read with one Read call; anything short of the decoder's Size is a failure and
// leaves data empty.
bool GSoundVoice::Decode(const char* path, std::vector<uint8_t>& data, GWaveFormat& format) const {
    data.clear();
    GOggDecoder decoder;
    if (decoder.Open(path) != SoundResult::kOk) return false;
    const uint32_t size = decoder.Size();
    try {
        // An allocation failure returns false rather than throwing.
        data.resize(size);
    } catch (...) {
        return false;
    }
    int got = 0;
    if (size) decoder.Read(data.data(), int(size), &got);
    if (uint32_t(got) != size) {
        data.clear();
        return false;
    }
    format = decoder.Format();
    return true;
}

bool GSoundVoice::CreateBuffer(const char* path) {
    std::vector<uint8_t> data;
    GWaveFormat format;
    // No device means no decoding at all.
    return m_device && Decode(path, data, format) && CreateBuffer(data, format);
}

bool GSoundVoice::CreateBuffer(const std::vector<uint8_t>& data, const GWaveFormat& format) {
    if (!m_device) return false;
    try {
        // The data is copied so the voice owns it; the prefetched copy stays with the prefetch.
        m_data = data;
    } catch (...) {
        return false;
    }
    m_format = format;
    m_readPosition = 0;
    // The buffer is exactly as large as the decoded data.
    return m_device->CreateBuffer(m_format, BufferFlags(), uint32_t(m_data.size()), &m_buffer) == SoundResult::kOk;
}

// --- GSoundPrefetch ---

// Files decoded ahead by a few worker threads, each file once. The thread
// that asks for a file no worker has reached yet decodes it itself rather
// than wait.
class GSoundPrefetch {
public:
    GSoundPrefetch(std::unique_ptr<GSoundVoice> decoder, const std::vector<std::string>& paths)
        : m_decoder(std::move(decoder)) {
        for (const std::string& path : paths) {
            // Duplicate paths are kept once, so each file is decoded a single time.
            const bool known = std::any_of(m_files.begin(), m_files.end(), [&](const File& f) { return f.path == path; });
            if (known) continue;
            m_files.emplace_back();
            m_files.back().path = path;
        }
        // hardware_concurrency may report 0, hence at least 1; the worker count is the smallest of
        // the file count, the cores and 4.
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        const size_t workers = std::min<size_t>({m_files.size(), cores, 4});
        for (size_t i = 0; i < workers; ++i) {
            try {
                m_workers.emplace_back([this] { Work(); });
            } catch (...) {
                break;  // the files left are decoded as they are asked for
            }
        }
    }
    ~GSoundPrefetch() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Workers finish the file they hold, then find no file left and return, so the join
            // below waits only for files in progress.
            m_next = m_files.size();  // no worker starts another file
        }
        for (std::thread& t : m_workers) t.join();
    }
    GSoundPrefetch(const GSoundPrefetch&) = delete;
    GSoundPrefetch& operator=(const GSoundPrefetch&) = delete;

    bool Done() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::all_of(m_files.begin(), m_files.end(), [](const File& f) { return f.state == kDone; });
    }

    // Makes the voice's buffer from the file decoded; false when the file is
    // not among the prefetched ones (made is then untouched).
    bool CreateBuffer(GSoundVoice* voice, const char* path, bool* made) {
        std::unique_lock<std::mutex> lock(m_mutex);
        const auto it = std::find_if(m_files.begin(), m_files.end(), [&](const File& f) { return f.path == path; });
        if (it == m_files.end()) return false;
        File& file = *it;
        if (file.state == kQueued) {
            // Not reached yet: decode it here, and take it from the queue.
            file.state = kDecoding;
            lock.unlock();
            Decode(file);
            lock.lock();
        }
        // A file a worker is decoding is waited for here; one decoded just above is already done.
        m_done.wait(lock, [&] { return file.state == kDone; });
        lock.unlock();
        *made = file.decoded && voice->CreateBuffer(file.data, file.format);
        return true;
    }

private:
    enum State { kQueued, kDecoding, kDone };
    struct File {
        std::string path;
        State state = kQueued;
        bool decoded = false;
        std::vector<uint8_t> data;
        GWaveFormat format;
    };

    void Decode(File& file) {
        // Only the thread that set kDecoding writes the file, so decoding runs outside the lock;
        // the state change and the notify are under it.
        file.decoded = m_decoder->Decode(file.path.c_str(), file.data, file.format);
        std::lock_guard<std::mutex> lock(m_mutex);
        file.state = kDone;
        m_done.notify_all();
    }
    void Work() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            while (m_next < m_files.size() && m_files[m_next].state != kQueued) ++m_next;
            if (m_next >= m_files.size()) return;
            File& file = m_files[m_next++];
            file.state = kDecoding;
            lock.unlock();
            Decode(file);
            lock.lock();
        }
    }

    std::unique_ptr<GSoundVoice> m_decoder;  // a voice of the manager's kind, for its Decode
    // Being fixed, the vector keeps references to its files valid while workers and callers use
    // them outside the lock.
    std::vector<File> m_files;               // fixed before the workers start
    size_t m_next = 0;
    std::mutex m_mutex;
    std::condition_variable m_done;
    std::vector<std::thread> m_workers;
};

bool GSoundVoice::Fill() {
    m_readPosition = 0;
    if (!m_buffer) return true;
    void* p1 = nullptr;
    uint32_t n1 = 0;
    if (m_buffer->Lock(0, m_buffer->Size(), &p1, &n1, nullptr, nullptr) == SoundResult::kOk) {
        // If the buffer is larger than the data, the rest is silence: 0x80 for unsigned 8-bit
        // samples, 0 otherwise. A failed Lock leaves the buffer as it is and still returns true.
        const uint32_t n = std::min<uint32_t>(n1, uint32_t(m_data.size()));
        std::memcpy(p1, m_data.data(), n);
        std::memset(static_cast<uint8_t*>(p1) + n, m_format.bitsPerSample == 8 ? 0x80 : 0, n1 - n);
        m_buffer->Unlock(p1, n1, nullptr, 0);
    }
    return true;
}

void GSoundVoice::Play(bool restart) {
    if (!m_buffer) return;
    uint32_t status = 0;
    m_buffer->GetStatus(&status);
    // A lost buffer is restored and refilled from m_data; status is cleared so the restart step
    // below does not act on the old state.
    if (status & GSoundBuffer::kStatusBufferLost) {
        m_buffer->Restore();
        Fill();
        status = 0;
    }
    if (restart && (status & GSoundBuffer::kStatusPlaying)) {
        m_buffer->Stop();
        m_buffer->SetCurrentPosition(0);
    }
    // Not looping: each sound plays once.
    m_buffer->Play(false);
}

void GSoundVoice::Stop() {
    if (!m_buffer) return;
    m_buffer->Stop();
    m_buffer->SetCurrentPosition(0);
}

void GSoundVoice::SetVolume(int volume) {
    if (m_buffer) m_buffer->SetVolume(SoundLevel::Attenuation(volume));
}

void GSoundVoice::SetPan(int pan) {
    if (m_buffer) m_buffer->SetPan(pan);
}

void GSoundVoice::SetFrequency(int hz) {
    if (m_buffer) m_buffer->SetFrequency(hz);
}

int GSoundVoice::GetFrequency() {
    int hz = 0;
    if (m_buffer) m_buffer->GetFrequency(&hz);
    return hz;
}

bool GSoundVoice::IsPlaying() {
    uint32_t status = 0;
    return m_buffer && m_buffer->GetStatus(&status) == SoundResult::kOk && (status & GSoundBuffer::kStatusPlaying);
}

// --- GSoundManager ---

GSoundManager::GSoundManager(GSoundDevice* device, const char* folder)
    : m_folder(folder ? folder : "SOUNDS\\"), m_device(device) {}

GSoundManager::~GSoundManager() { FreeAll(); }

void GSoundManager::Prefetch(const std::vector<std::string>& paths) {
    // Resetting first destroys any earlier prefetch, joining its workers.
    m_prefetch.reset();
    if (paths.empty()) return;
    std::unique_ptr<GSoundVoice> decoder(NewVoice());
    if (!decoder) return;
    try {
        m_prefetch.reset(new GSoundPrefetch(std::move(decoder), paths));
    } catch (...) {
        m_prefetch.reset();  // every file is decoded as it is loaded
    }
}

bool GSoundManager::PrefetchDone() const { return m_prefetch && m_prefetch->Done(); }

void GSoundManager::FreeAll() {
    for (int i = 0; i < m_count; ++i) delete m_table[i].voice;
    m_count = 0;
}

void GSoundManager::LoadNumbered(int count) {
    FreeAll();
    char path[1100];
    for (int i = 0; i < count && i < kMaxSounds; ++i) {
        // Ids are the indexes 0 to count - 1, capped at kMaxSounds; a file that fails to load is
        // skipped.
        std::snprintf(path, sizeof path, NumberedFormat(), m_folder.c_str(), i);
        Load(i, path);
    }
}

GSoundVoice* GSoundManager::CreateVoice(const char* path) {
    GSoundVoice* voice = NewVoice();
    if (!voice) return nullptr;
    bool made = false;
    // Decodes here when there is no prefetch or it does not hold the path.
    if (!m_prefetch || !m_prefetch->CreateBuffer(voice, path, &made)) made = voice->CreateBuffer(path);
    if (made && voice->Fill()) return voice;
    delete voice;
    return nullptr;
}

bool GSoundManager::Load(int id, const char* path) {
    if (id < 0) return false;
    // Unloading first lets a load replace an id; if the table is then full of other ids the load
    // is refused, and the old sound is already gone.
    Unload(id);
    if (m_count >= kMaxSounds) return false;
    GSoundVoice* voice = CreateVoice(path);
    if (!voice) return false;
    // The frequency actually set is read back as the base that SetFrequency's percentages scale.
    voice->SetFrequency(SoundLevel::kFrequencyOriginal);
    m_table[m_count++] = {id, 0, 100, 100, voice->GetFrequency(), voice};
    return true;
}

void GSoundManager::Unload(int id) {
    const int i = FindEntry(id);
    if (i < 0) return;
    delete m_table[i].voice;
    // The last entry moves into the hole, so table order is not kept and indexes from FindEntry
    // are stale after an Unload.
    m_table[i] = m_table[--m_count];
}

int GSoundManager::FindEntry(int id) const {
    // Negative ids are never found, so every per-id method ignores them.
    if (id < 0) return -1;
    for (int i = 0; i < m_count; ++i)
        if (m_table[i].id == id) return i;
    return -1;
}

GSoundVoice* GSoundManager::Voice(int id) {
    const int i = FindEntry(id);
    return i < 0 ? nullptr : m_table[i].voice;
}

void GSoundManager::Play(int id, bool restart) {
    const int i = FindEntry(id);
    if (!m_enabled || i < 0 || !m_device) return;
    // Nothing plays while disabled, for an unknown id or without a device. Example: master volume
    // 8000 and a fresh entry give 8000 * 100 / 100 = 8000.
    Entry& e = m_table[i];
    // A fresh entry (100) plays at the master volume; an entry volume set
    // on the 0..10000 scale is capped at full volume.
    e.voice->SetVolume(int(std::min<int64_t>(10000, int64_t(m_masterVolume) * e.volume / 100)));
    e.voice->SetPan(e.pan);
    e.voice->Play(restart);
}

void GSoundManager::Stop(int id) {
    if (!m_device) return;
    // A negative id stops every voice that is playing.
    if (id >= 0) {
        if (GSoundVoice* v = Voice(id)) v->Stop();
        return;
    }
    for (int i = 0; i < m_count; ++i)
        if (m_table[i].voice->IsPlaying()) m_table[i].voice->Stop();
}

void GSoundManager::Enable(bool on) {
    m_enabled = on;
    // Disabling stops all sounds; enabling does not restart them.
    if (!on) Stop(-1);
}

void GSoundManager::SetMasterVolume(int volume) {
    if (volume < 0 || volume > 10000) return;
    m_masterVolume = volume;
    // Only voices playing now get the new level; the rest take the master volume at their next
    // Play.
    for (int i = 0; i < m_count; ++i) {
        Entry& e = m_table[i];
        if (e.voice->IsPlaying()) e.voice->SetVolume(int(std::min<int64_t>(10000, int64_t(volume) * e.volume / 10000)));
    }
}

void GSoundManager::SetVolume(int id, int volume) {
    if (volume < 0 || volume > 10000) return;
    const int i = FindEntry(id);
    if (i < 0) return;
    m_table[i].volume = volume;
    // The voice level scales by the master volume: 5000 with master 8000 gives 5000 * 8000 / 10000
    // = 4000.
    m_table[i].voice->SetVolume(int(int64_t(volume) * m_masterVolume / 10000));
}

int GSoundManager::GetVolume(int id) const {
    const int i = FindEntry(id);
    // Unknown ids give -1.
    return i < 0 ? -1 : m_table[i].volume;
}

void GSoundManager::SetFrequency(int id, int percent) {
    const int i = FindEntry(id);
    if (percent < 0 || i < 0) return;
    m_table[i].frequencyPercent = percent;
    // In 64 bits: a large percent of a high rate overflows 32.
    const int64_t hz = int64_t(percent) * m_table[i].baseFrequency / 100;
    // Example: 150 percent of 44100 Hz is 66150 Hz, which is then clamped into
    // kFrequencyMin..kFrequencyMax; the percent itself is stored unclamped.
    m_table[i].voice->SetFrequency(int(std::clamp<int64_t>(hz, SoundLevel::kFrequencyMin, SoundLevel::kFrequencyMax)));
}

int GSoundManager::GetFrequency(int id) const {
    const int i = FindEntry(id);
    return i < 0 ? -1 : m_table[i].frequencyPercent;
}

void GSoundManager::SetPan(int id, int pan) {
    const int i = FindEntry(id);
    // Pans outside kPanLeft..kPanRight are ignored.
    if (i < 0 || pan < SoundLevel::kPanLeft || pan > SoundLevel::kPanRight) return;
    m_table[i].pan = pan;
    m_table[i].voice->SetPan(pan);
}

int GSoundManager::GetPan(int id) const {
    const int i = FindEntry(id);
    return i < 0 ? kUnknownPan : m_table[i].pan;
}

bool GSoundManager::IsPlaying(int id) {
    const int i = FindEntry(id);
    // An unknown or negative id asks whether any sound is playing.
    if (i >= 0) return m_table[i].voice->IsPlaying();
    for (int k = 0; k < m_count; ++k)
        if (m_table[k].voice->IsPlaying()) return true;
    return false;
}
