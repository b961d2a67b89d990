/*
 * Streams a playlist through one looping buffer cut into equal segments. The buffer signals the
 * player's event at each segment's last block. The player's thread then refills, under the lock,
 * the segments the cursor has left, and it opens the next entry in the same buffer when a source
 * runs dry. At the playlist's end the last segment is padded with silence, and the buffer stops
 * once the cursor enters the end segment. An entry in another format waits as pending and starts
 * in a new buffer.
 */
#include "audio/GMusicPlayer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/GPlatform.h"

using Lock = std::lock_guard<std::recursive_mutex>;

// --- GStreamingPlayer ---

GStreamingPlayer::GStreamingPlayer(GSoundDevice* device, const char* folder, const Layout& layout)
    : m_device(device), m_folder(folder ? folder : ""), m_layout(layout) {}

GStreamingPlayer::~GStreamingPlayer() {
    // The derived player has stopped everything in its own destructor.
}

void GStreamingPlayer::DropSource(GStreamSource* source) { delete source; }

// Both flags are cleared so that a thread started again after StopAll neither quits at once nor
// reports an old failure.
bool GStreamingPlayer::StartThread() {
    m_stopThread.store(false);
    m_alertPending.store(false);
    try {
        // std::thread throws when no thread can be made; that case is turned into false.
        m_thread = std::thread(&GStreamingPlayer::ThreadMain, this);
    } catch (...) {
        return false;
    }
    return true;
}

void GStreamingPlayer::StopAll() {
    // The buffer is stopped first so that no more notifications come while the thread is being
    // ended.
    Stop();
    // The thread is told to end by a flag and woken by the event; no lock is
    // held while waiting for it.
    m_stopThread.store(true);
    m_event.Signal();
    if (m_thread.joinable()) m_thread.join();
    // The source and buffer are released only after the join, so the thread can no longer be using
    // them.
    Lock lock(m_mutex);
    ReleaseBuffer();
    if (m_source) DropSource(m_source);
    m_source = nullptr;
    m_currentIndex = -1;
    m_pendingIndex = -1;
}

void GStreamingPlayer::ReleaseBuffer() {
    if (!m_buffer) return;
    m_buffer->Stop();
    m_device->ReleaseBuffer(m_buffer);
    m_buffer = nullptr;
    // Clearing the format makes the next OpenSource see a difference and build a new buffer.
    m_format = GWaveFormat();
}

void GStreamingPlayer::ThreadMain() {
    m_threadRunning.store(true);
    while (!m_stopThread.load()) {
        m_event.Wait();
        if (m_stopThread.load()) break;
        std::unique_lock<std::recursive_mutex> lock(m_mutex);
        uint32_t status = 0;
        // A paused or stopped buffer leaves the notification unanswered; the loop waits for the
        // next one.
        if (!m_buffer || m_buffer->GetStatus(&status) != SoundResult::kOk || !(status & GSoundBuffer::kStatusPlaying))
            continue;
        if (!RefillLocked()) {
            // The alert waits for the game's thread; the buffer goes on
            // looping what it holds until the player is stopped.
            lock.unlock();
            std::fprintf(stderr, "%s: %s\n", m_layout.caption, kRefillError);
            m_alertPending.store(true);
            break;
        }
    }
    m_threadRunning.store(false);
}

void GStreamingPlayer::ShowPendingAlert() {
    // exchange clears the flag as it reads it, so each failure is shown once only.
    if (m_alertPending.exchange(false)) Platform().Alert(m_layout.caption, kRefillError);
}

bool GStreamingPlayer::Stop() {
    Lock lock(m_mutex);
    if (m_buffer) m_buffer->Stop();
    return true;
}

bool GStreamingPlayer::Pause() {
    Lock lock(m_mutex);
    uint32_t status = 0;
    if (m_buffer && m_buffer->GetStatus(&status) == SoundResult::kOk && (status & GSoundBuffer::kStatusPlaying))
        m_buffer->Stop();
    return true;
}

bool GStreamingPlayer::Resume() {
    Lock lock(m_mutex);
    // Resume goes on from what the existing buffer holds; with an empty playlist or no buffer
    // there is nothing to resume.
    if (EntryCount() == 0 || !m_buffer) return false;
    if (!RestoreBuffer()) return false;
    return StartBuffer();
}

bool GStreamingPlayer::SetVolume(int volume) {
    Lock lock(m_mutex);
    if (volume < 0 || volume > 10000) return false;
    // The volume is stored even with no buffer; StartBuffer and, with volumeOnCreate,
    // CreateStreamBuffer apply it later, yet this call still returns false.
    m_volume = volume;
    return m_buffer && m_buffer->SetVolume(SoundLevel::Attenuation(volume)) == SoundResult::kOk;
}

bool GStreamingPlayer::IsPlaying() {
    // Under the lock: the thread remakes the buffer when the next track
    // comes in another format.
    Lock lock(m_mutex);
    uint32_t status = 0;
    return m_buffer && m_buffer->GetStatus(&status) == SoundResult::kOk && (status & GSoundBuffer::kStatusPlaying);
}

void GStreamingPlayer::SetRepeatMode(int mode) {
    Lock lock(m_mutex);
    m_repeatMode = mode;
}

void GStreamingPlayer::SetShuffleMode(int mode) {
    Lock lock(m_mutex);
    m_shuffleMode = mode;
}

int GStreamingPlayer::GetRepeatMode() {
    Lock lock(m_mutex);
    return m_repeatMode;
}

int GStreamingPlayer::GetShuffleMode() {
    Lock lock(m_mutex);
    return m_shuffleMode;
}

int GStreamingPlayer::CurrentIndex() {
    Lock lock(m_mutex);
    return m_currentIndex;
}

int GStreamingPlayer::GetPlayedBytes() {
    Lock lock(m_mutex);
    uint32_t play = 0;
    if (m_buffer) m_buffer->GetCurrentPosition(&play, nullptr);
    // Bytes played of the current source: the cursor plus the whole segments refilled, minus the
    // start of the segment now playing. With segments of 0x9000 (36864), after one full lap the
    // refilled count is 294912 and playSegment is 0, so a cursor at 100 gives 295012.
    return int(play) + m_refilledBytes - m_playSegment * int(m_layout.segmentSize);
}

int GStreamingPlayer::GetPlayedMilliseconds() {
    Lock lock(m_mutex);
    if (m_format.avgBytesPerSec == 0) return 0;
    // 64-bit arithmetic: in int, bytes × 1000 would overflow past about 2.1 million bytes, which
    // at 176400 bytes per second is about 12 seconds.
    return int(int64_t(GetPlayedBytes()) * 1000 / m_format.avgBytesPerSec);
}

bool GStreamingPlayer::OpenSource(const char* path, int value, bool inRefill) {
    if (!path) return false;
    if (m_source) DropSource(m_source);
    m_source = MakeSource(path);
    if (!m_source) return false;
    if (!m_source->Open(path, value)) {
        DropSource(m_source);
        m_source = nullptr;
        return false;
    }
    // The whole format is compared byte by byte; an equal format reuses the buffer, which is how
    // tracks follow each other without a gap.
    if (std::memcmp(&m_source->Format(), &m_format, sizeof m_format) != 0 || !m_buffer) {
        // A refill cannot swap the buffer under the cursor; the caller
        // plays the entry in a new buffer after this one has played out.
        if (inRefill) return false;
        m_format = m_source->Format();
        if (!CreateStreamBuffer() || !SetNotifications()) return false;
    }
    // Played bytes count again from zero for each new source.
    m_refilledBytes = 0;
    return true;
}

bool GStreamingPlayer::CreateStreamBuffer() {
    // ReleaseBuffer clears m_format, so the new source's format is saved here and put back
    // afterwards.
    const GWaveFormat format = m_format;
    ReleaseBuffer();
    m_format = format;
    const uint32_t flags = GSoundBuffer::kGetCurrentPosition2 | GSoundBuffer::kCtrlPositionNotify | GSoundBuffer::kCtrlVolume;
    if (!m_device || m_device->CreateBuffer(m_format, flags, m_layout.bufferSize, &m_buffer) != SoundResult::kOk) {
        m_buffer = nullptr;
        m_format = GWaveFormat();
        return false;
    }
    if (m_layout.volumeOnCreate) m_buffer->SetVolume(SoundLevel::Attenuation(m_volume));
    return true;
}

bool GStreamingPlayer::SetNotifications() {
    // Notifications are capped at 16, so only the first 16 segments of a longer layout would
    // signal.
    GSoundBuffer::Notify notes[16];
    const int n = std::min(m_layout.segments, 16);
    const uint32_t align = m_format.blockAlign ? m_format.blockAlign : 1;
    for (int i = 0; i < n; ++i) {
        // Each note sits on a segment's last byte, rounded down to a whole block. With 0x48000 in
        // 8 segments and 4-byte blocks, the first is 36863 rounded to 36860 and the last is 294911
        // rounded to 294908.
        const uint32_t at = m_layout.bufferSize / uint32_t(m_layout.segments) * uint32_t(i + 1) - 1;
        notes[i] = {at / align * align, &m_event};
    }
    return m_buffer->SetNotificationPositions(notes, n) == SoundResult::kOk;
}

bool GStreamingPlayer::ReadIntoBuffer(uint32_t offset, uint32_t length, int* got) {
    *got = 0;
    if (!m_source) return false;
    void* p1 = nullptr;
    uint32_t n1 = 0;
    // Only the first locked region is used; the callers keep offset + length within the buffer, so
    // a lock never wraps.
    if (m_buffer->Lock(offset, length, &p1, &n1, nullptr, nullptr) != SoundResult::kOk) return false;
    // The source may give fewer bytes than asked; got tells the caller how many really arrived.
    m_source->Read(p1, int(n1), got);
    m_buffer->Unlock(p1, n1, nullptr, 0);
    return true;
}

bool GStreamingPlayer::FillSilence(uint32_t offset, uint32_t length) {
    void* p1 = nullptr;
    uint32_t n1 = 0;
    if (m_buffer->Lock(offset, length, &p1, &n1, nullptr, nullptr) != SoundResult::kOk) return false;
    // Silence is 0x80 for unsigned 8-bit PCM and 0 for signed 16-bit PCM.
    std::memset(p1, m_format.bitsPerSample == 8 ? 0x80 : 0, n1);
    m_buffer->Unlock(p1, n1, nullptr, 0);
    return n1 <= length;
}

bool GStreamingPlayer::FillSegment(uint32_t offset, uint32_t length) {
    if (!RestoreBuffer()) return false;
    int got = 0;
    ReadIntoBuffer(offset, length, &got);
    // Entries opened in a row without a byte of data; a whole fruitless
    // pass over the playlist ends it rather than trying for ever.
    int fruitless = 0;
    while (uint32_t(got) < length && offset + uint32_t(got) < m_layout.bufferSize) {
        // Once every entry has been tried in a row without data, the playlist is treated as ended.
        int next = fruitless >= std::max(1, EntryCount()) ? -1 : NextIndex();
        if (next >= 0 && !BuildPath(next)) next = -1;
        if (next >= 0) {
            m_currentIndex = next;
            if (!OpenSource(m_path.c_str(), EntryValue(next), true)) {
                if (m_source && m_buffer &&
                    std::memcmp(&m_source->Format(), &m_format, sizeof m_format) != 0) {
                    // Another format: this buffer ends here and the entry
                    // starts in a new one.
                    m_pendingIndex = next;
                    next = -1;
                } else {
                    ++fruitless;
                    continue;
                }
            }
        }
        if (next < 0) {
            const uint32_t at = offset + uint32_t(got);
            // The end segment is the one after the silence starts. With segments of 0x9000, at = 2
            // × 0x9000 + 100 lies in segment 2, so the end segment is 3; segment 7 wraps to 0.
            m_endSegment = int((at / m_layout.segmentSize + 1) % uint32_t(m_layout.segments));
            FillSilence(at, length - uint32_t(got));
            got = int(length);
            // No entry is current any more; a later refill stops the buffer when the cursor
            // reaches the end segment.
            m_currentIndex = -1;
            break;
        }
        int more = 0;
        ReadIntoBuffer(offset + uint32_t(got), length - uint32_t(got), &more);
        // A successful read resets the fruitless count; an entry that opened but gave nothing
        // counts against it.
        fruitless = more > 0 ? 0 : fruitless + 1;
        got += more;
    }
    return true;
}

bool GStreamingPlayer::OpenAndPrime(int value) {
    m_playSegment = 0;
    m_endSegment = -1;
    m_pendingIndex = -1;
    if (!OpenSource(m_path.c_str(), value, false)) return false;
    // The whole buffer is filled from offset 0 before play starts.
    if (!FillSegment(0, m_layout.bufferSize)) return false;
    // Marking the last segment as refilled makes the first refill loop start again at segment 0.
    m_lastRefilled = m_layout.segments - 1;
    m_buffer->SetCurrentPosition(0);
    return true;
}

bool GStreamingPlayer::StartBuffer() {
    m_buffer->SetVolume(SoundLevel::Attenuation(m_volume));
    // true asks the buffer to loop, which the segment refill depends on.
    return m_buffer->Play(true) == SoundResult::kOk;
}

bool GStreamingPlayer::PlayCurrent() {
    Stop();
    if (OpenAndPrime(EntryValue(m_currentIndex))) return StartBuffer();
    if (m_source) DropSource(m_source);
    m_source = nullptr;
    // An entry that cannot be opened or primed is taken off the playlist, so the entries after it
    // move down one index.
    RemoveEntry(m_currentIndex);
    m_currentIndex = -1;
    return false;
}

bool GStreamingPlayer::RestoreBuffer() {
    if (!m_buffer) return false;
    uint32_t status = 0;
    if (m_buffer->GetStatus(&status) != SoundResult::kOk) return false;
    if (!(status & GSoundBuffer::kStatusBufferLost)) return true;
    for (;;) {
        const GSoundResult r = m_buffer->Restore();
        if (r == SoundResult::kOk) return true;
        if (r != SoundResult::kBufferLost) return false;
        // Restore is tried again after restoreWaitMs (2 ms for music) for as long as it still
        // reports the buffer as lost.
        std::this_thread::sleep_for(std::chrono::milliseconds(m_layout.restoreWaitMs));
    }
}

int GStreamingPlayer::ChooseNext(int count, bool singleStays) {
    if (count == 0) return -1;
    if (m_repeatMode == 1 && m_shuffleMode == 1) {
        if (count < 2) return singleStays && m_currentIndex >= 0 ? m_currentIndex : 0;
        int next;
        // Draws until the result differs from the current entry. For example, with count 3 and
        // current 1 it stops on 0 or 2; with current -1 any draw is taken.
        do next = m_random.Next() % count;
        while (next == m_currentIndex);
        return next;
    }
    // Looping: current -1 gives 0, and the last entry wraps, so current 2 of 3 gives 0.
    if (m_repeatMode == 1) return (m_currentIndex + 1) % count;
    if (m_repeatMode == 2) return m_currentIndex < 0 ? 0 : m_currentIndex;
    // Repeat 0 (and any other value) goes on to the end of the playlist and
    // stops there.
    return m_currentIndex + 1 < count ? m_currentIndex + 1 : -1;
}

bool GStreamingPlayer::RefillStep() {
    Lock lock(m_mutex);
    return RefillLocked();
}

bool GStreamingPlayer::RefillLocked() {
    if (!m_buffer || !RestoreBuffer()) return false;
    // With the playlist ended a missing source is no failure.
    if (!m_source && m_endSegment < 0) return false;
    uint32_t play = 0;
    if (m_buffer->GetCurrentPosition(&play, nullptr) != SoundResult::kOk) return false;
    const int segments = m_layout.segments;
    const uint32_t size = m_layout.segmentSize;
    const int s = int(play / size);
    // The cursor is still in the same segment, for example after a repeated notification, so there
    // is nothing to refill.
    if (s == m_playSegment) return true;
    if (s == m_endSegment) {
        // The cursor has entered the end segment: everything the playlist gave has played out.
        m_buffer->Stop();
        if (m_pendingIndex >= 0) {
            // The next entry has another format: it starts in a new buffer.
            m_currentIndex = m_pendingIndex;
            m_pendingIndex = -1;
            if (BuildPath(m_currentIndex)) PlayCurrent();
        }
        return true;
    }
    if (m_endSegment < 0) {
        // First fill any segments between the last refilled one and the one just left; these are
        // segments skipped when notifications were missed. The loop stops early once the playlist
        // has ended.
        for (int k = (m_lastRefilled + 1) % segments; k != m_playSegment && m_endSegment < 0; k = (k + 1) % segments) {
            if (!FillSegment(uint32_t(k) * size, size)) return false;
            m_refilledBytes += int(size);
        }
        // Then the segment the cursor has just left. Example: after priming (last 7, play 0) the
        // cursor enters 1; the loop is empty and segment 0 is refilled.
        if (m_endSegment < 0 && !FillSegment(uint32_t(m_playSegment) * size, size)) return false;
    }
    if (m_endSegment >= 0 && (s + 1) % segments == m_endSegment)
        FillSilence(uint32_t(m_endSegment) * size, size);
    m_lastRefilled = m_playSegment;
    m_playSegment = s;
    m_refilledBytes += int(size);
    return true;
}

// --- GMusicPlayer ---

namespace {
// Holds the running music player, if any; Start claims it with compare-exchange so only one player
// runs in the process at a time.
std::atomic<GMusicPlayer*> g_runningMusicPlayer{nullptr};
constexpr GStreamingPlayer::Layout kMusicLayout = {GMusicPlayer::kBufferSize, GMusicPlayer::kSegmentSize,
                                                   GMusicPlayer::kSegments, GMusicPlayer::kCaption, 2, true};
}  // namespace

GMusicPlayer::GMusicPlayer(GSoundDevice* device, const char* folder) : GStreamingPlayer(device, folder, kMusicLayout) {}

GMusicPlayer::~GMusicPlayer() {
    Shutdown();
    // Shutdown deletes the tracker only when the player ran, so it is deleted here as well.
    delete m_tracker;
}

bool GMusicPlayer::Start() {
    GMusicPlayer* expected = nullptr;
    if (!g_runningMusicPlayer.compare_exchange_strong(expected, this)) return false;
    // The playlist has a fixed 256 entries and is allocated only while the player runs.
    m_playlist = new (std::nothrow) Entry[kMaxTracks];
    if (!m_playlist || !StartThread()) {
        delete[] m_playlist;
        m_playlist = nullptr;
        // The claim is given back so that another player can start.
        g_runningMusicPlayer.store(nullptr);
        return false;
    }
    m_count = 0;
    m_running = true;
    return true;
}

void GMusicPlayer::Shutdown() {
    if (!m_running) return;
    // StopAll runs before the lock is taken because it joins the thread, which takes the same
    // lock.
    StopAll();
    Lock lock(m_mutex);
    delete m_tracker;
    m_tracker = nullptr;
    delete[] m_playlist;
    m_playlist = nullptr;
    m_count = 0;
    m_running = false;
    g_runningMusicPlayer.store(nullptr);
}

bool GMusicPlayer::AddTrack(const char* name, int value) {
    Lock lock(m_mutex);
    if (!name || !m_playlist || m_count >= kMaxTracks) return false;
    Entry& e = m_playlist[m_count++];
    // snprintf cuts names to 255 characters and always ends them with a terminator.
    std::snprintf(e.name, sizeof e.name, "%s", name);
    e.value = value;
    return true;
}

void GMusicPlayer::RemoveTrack(int index) {
    Lock lock(m_mutex);
    RemoveEntry(index);
}

void GMusicPlayer::RemoveEntry(int index) {
    if (index < 0 || index >= m_count) return;
    // memmove shifts the entries after index down by one, so the indices of later tracks drop by
    // one.
    std::memmove(m_playlist + index, m_playlist + index + 1, sizeof(Entry) * size_t(m_count - index - 1));
    --m_count;
}

void GMusicPlayer::ClearPlaylist() {
    Lock lock(m_mutex);
    // Only the count is reset; a refill then finds no next entry, so playback ends when the buffer
    // has played out.
    m_count = 0;
}

int GMusicPlayer::TrackCount() {
    Lock lock(m_mutex);
    return m_count;
}

bool GMusicPlayer::PlayIndex(int index, int value) {
    Lock lock(m_mutex);
    // A refill failure from the thread is shown here, on the game's thread.
    ShowPendingAlert();
    if (!m_running || index < 0 || index >= m_count) return false;
    m_currentIndex = index;
    // The value given replaces the one stored with the entry, and the source opens with it.
    m_playlist[index].value = value;
    BuildPath(index);
    return PlayCurrent();
}

bool GMusicPlayer::BuildPath(int index) {
    if (index < 0 || index >= m_count) return false;
    m_path = m_folder + m_playlist[index].name;
    return true;
}

// Out of range gives 0.
int GMusicPlayer::EntryValue(int index) const { return index >= 0 && index < m_count ? m_playlist[index].value : 0; }

// false: a single entry with loop and shuffle restarts at 0 when its track runs out.
int GMusicPlayer::NextIndex() { return ChooseNext(m_count, false); }

GStreamSource* GMusicPlayer::MakeSource(const char* path) {
    const size_t n = std::strlen(path);
    if (n < 3) return nullptr;
    // The kind comes from the last three characters, compared case-sensitively: "a.xm" ends in
    // ".xm", and "a.OGG" gives null.
    const char* ext = path + n - 3;
    if (!std::strcmp(ext, "ogg")) return new (std::nothrow) GOggSource;
    if (!std::strcmp(ext, "mp3")) return new (std::nothrow) GMpegSource;
    if (!std::strcmp(ext, "skm") || !std::strcmp(ext, ".xm") || !std::strcmp(ext, "mod") || !std::strcmp(ext, "s3m") ||
        !std::strcmp(ext, ".it")) {
        // One tracker source serves every module; a failed Connect leaves it null, so the next
        // module tries again.
        if (!m_tracker) {
            m_tracker = new (std::nothrow) GTrackerSource;
            if (m_tracker && !m_tracker->Connect()) {
                delete m_tracker;
                m_tracker = nullptr;
            }
        }
        return m_tracker;
    }
    return nullptr;
}

void GMusicPlayer::DropSource(GStreamSource* source) {
    if (source == m_tracker) {
        source->Close();  // the tracker source is kept for the next module
        return;
    }
    delete source;
}
