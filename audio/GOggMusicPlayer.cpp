/*
 * Plays a playlist of numbered Ogg files through GStreamingPlayer, supplying the hooks it calls:
 * the playlist length, an entry's path built as folder plus "N.ogg", removal of an entry, the next
 * index and a new Ogg source. Start claims the single running slot in g_runningOggPlayer and
 * starts the base thread; Shutdown stops playback, empties the playlist and frees the slot. The
 * public methods lock the recursive mutex, so a method holding it can call another that locks it
 * again.
 */
#include "audio/GOggMusicPlayer.h"

#include <cstdio>
#include <new>

using Lock = std::lock_guard<std::recursive_mutex>;

namespace {
std::atomic<GOggMusicPlayer*> g_runningOggPlayer{nullptr};
// The segment count 8 matches kBufferSize / kSegmentSize, 0x40000 / 0x8000.
constexpr GStreamingPlayer::Layout kOggLayout = {GOggMusicPlayer::kBufferSize, GOggMusicPlayer::kSegmentSize, 8,
                                                 GOggMusicPlayer::kCaption, 10, false};
}  // namespace

GOggMusicPlayer::GOggMusicPlayer(GSoundDevice* device, const char* folder)
    : GStreamingPlayer(device, folder ? folder : "OGG\\", kOggLayout) {}

GOggMusicPlayer::~GOggMusicPlayer() { Shutdown(); }

bool GOggMusicPlayer::Start() {
    GOggMusicPlayer* expected = nullptr;
    if (!g_runningOggPlayer.compare_exchange_strong(expected, this)) return false;
    if (!StartThread()) {
        g_runningOggPlayer.store(nullptr);
        return false;
    }
    m_running = true;
    return true;
}

void GOggMusicPlayer::Shutdown() {
    if (!m_running) return;
    StopAll();
    Lock lock(m_mutex);
    m_playlist.clear();
    m_running = false;
    g_runningOggPlayer.store(nullptr);
}

bool GOggMusicPlayer::PlayId(int number) {
    Lock lock(m_mutex);
    ShowPendingAlert();
    if (!m_running) return false;
    // Numbers are stored as int16_t, so only values from -32768 to 32767 come back unchanged.
    m_playlist.push_back(int16_t(number));
    m_currentIndex = int(m_playlist.size()) - 1;
    BuildPath(m_currentIndex);
    return PlayCurrent();
}

void GOggMusicPlayer::AddTrack(int number) {
    Lock lock(m_mutex);
    m_playlist.push_back(int16_t(number));
}

void GOggMusicPlayer::RemoveTrack(int number) {
    Lock lock(m_mutex);
    for (size_t i = 0; i < m_playlist.size(); ++i) {
        if (m_playlist[i] == number) {
            RemoveEntry(int(i));
            return;
        }
    }
}

void GOggMusicPlayer::RemoveEntry(int index) {
    // Out-of-range indexes are ignored; no lock is taken here, and RemoveTrack calls it with the
    // lock held.
    if (index >= 0 && index < int(m_playlist.size())) m_playlist.erase(m_playlist.begin() + index);
}

void GOggMusicPlayer::ClearPlaylist() {
    Lock lock(m_mutex);
    m_playlist.clear();
}

int GOggMusicPlayer::TrackCount() {
    Lock lock(m_mutex);
    return int(m_playlist.size());
}

bool GOggMusicPlayer::BuildPath(int index) {
    if (index < 0 || index >= int(m_playlist.size())) return false;
    char name[32];
    // 32 bytes hold any int16_t number with ".ogg" and the terminator.
    std::snprintf(name, sizeof name, "%d.ogg", m_playlist[size_t(index)]);
    m_path = m_folder + name;
    return true;
}

// Shuffle with a single entry keeps it.
int GOggMusicPlayer::NextIndex() { return ChooseNext(int(m_playlist.size()), true); }

// The path is not used; with std::nothrow a failed allocation gives null instead of throwing.
GStreamSource* GOggMusicPlayer::MakeSource(const char*) { return new (std::nothrow) GOggSource; }
