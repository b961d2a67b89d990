#pragma once
// Streaming music: a playlist played through one looping sound buffer that
// a thread of the player's own refills, one segment at a time, whenever the
// play cursor crosses a segment boundary. Tracks follow each other inside
// the buffer without a gap; repeat and shuffle modes choose what comes next.
//
// GStreamingPlayer holds the buffer, the refill and the thread; the players
// over it (GMusicPlayer here, GOggMusicPlayer) hold the playlist.
//
// Threads: the game's thread calls the public operations; the player's
// thread runs the refill step. One re-entrant lock per player serialises
// both; opening sources, choosing the next entry and filling happen only
// under it. The mixer never takes it. A refill failure ends the thread; its
// alert is shown on the game's thread by the next ShowPendingAlert.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "audio/GStreamSource.h"
#include "core/GRandom.h"
#include "platform/GSoundDevice.h"

class GStreamingPlayer {
public:
    struct Layout {
        uint32_t bufferSize;
        uint32_t segmentSize;
        int segments;
        const char* caption;  // of the refill failure alert
        int restoreWaitMs;
        bool volumeOnCreate;  // the stored volume applies when the buffer is made
    };
    static constexpr const char* kRefillError = "Error handling DirectSound notifications";

    GStreamingPlayer(GSoundDevice* device, const char* folder, const Layout& layout);
    virtual ~GStreamingPlayer();
    GStreamingPlayer(const GStreamingPlayer&) = delete;
    GStreamingPlayer& operator=(const GStreamingPlayer&) = delete;

    bool Stop();
    bool Pause();
    bool Resume();
    bool SetVolume(int volume);
    int GetVolume() const { return m_volume; }
    bool IsPlaying();
    void SetRepeatMode(int mode);
    void SetShuffleMode(int mode);
    int GetRepeatMode();
    int GetShuffleMode();
    int CurrentIndex();
    int GetPlayedBytes();
    int GetPlayedMilliseconds();

    // Shows the alert of a refill failure, once, on the calling thread.
    void ShowPendingAlert();
    bool AlertPending() const { return m_alertPending.load(); }
    bool ThreadRunning() const { return m_threadRunning.load(); }

    // The refill step the thread runs after a notification (public so that
    // tests can drive it with a set cursor). Takes the lock.
    bool RefillStep();

    // The current streaming buffer (null before the first track) and the
    // player's lock, for tests and benchmarks.
    GSoundBuffer* Buffer() { return m_buffer; }
    std::recursive_mutex& Mutex() { return m_mutex; }
    int EndSegment() const { return m_endSegment; }
    int PlaySegment() const { return m_playSegment; }

protected:
    // --- playlist hooks, called under the lock ---
    virtual int EntryCount() const = 0;
    // Builds m_path for the entry; false when it does not exist.
    virtual bool BuildPath(int index) = 0;
    virtual int EntryValue(int index) const = 0;
    virtual void RemoveEntry(int index) = 0;
    // Next entry when a track runs out while filling; -1 ends the playlist.
    virtual int NextIndex() = 0;
    // The choice by the repeat and shuffle modes among count entries: loop
    // the playlist (shuffled: never the current entry again; a single entry
    // gives 0, or stays current when singleStays), repeat the current entry,
    // or go on to the playlist's end (repeat 0).
    int ChooseNext(int count, bool singleStays);
    // A source for the path, or null for a kind this player cannot play.
    virtual GStreamSource* MakeSource(const char* path) = 0;
    // Disposes of a source that is no longer current (deletes it unless the
    // player keeps it).
    virtual void DropSource(GStreamSource* source);

    // Starts the thread; false when it cannot be made.
    bool StartThread();
    // Stops playback and the thread, releases the buffer and the source.
    void StopAll();
    // Opens and primes the current entry (m_path) and starts the buffer.
    // On failure the entry is removed and the current index becomes -1.
    bool PlayCurrent();

    std::recursive_mutex m_mutex;
    GSoundDevice* m_device;
    std::string m_folder;
    std::string m_path;
    int m_currentIndex = -1;
    int m_repeatMode = 0;
    int m_shuffleMode = 0;
    int m_volume = 10000;
    GRandom m_random;

private:
    bool OpenSource(const char* path, int value, bool inRefill);
    bool CreateStreamBuffer();
    bool SetNotifications();
    bool FillSegment(uint32_t offset, uint32_t length);
    bool OpenAndPrime(int value);
    bool StartBuffer();
    bool RestoreBuffer();
    bool ReadIntoBuffer(uint32_t offset, uint32_t length, int* got);
    bool FillSilence(uint32_t offset, uint32_t length);
    bool RefillLocked();
    void ThreadMain();
    void ReleaseBuffer();

    const Layout m_layout;
    GSoundBuffer* m_buffer = nullptr;
    GWaveFormat m_format;
    GStreamSource* m_source = nullptr;
    GAudioEvent m_event;
    std::thread m_thread;
    std::atomic<bool> m_stopThread{false};
    std::atomic<bool> m_threadRunning{false};
    std::atomic<bool> m_alertPending{false};
    int m_lastRefilled = 0;
    int m_playSegment = 0;
    int m_endSegment = -1;
    int m_refilledBytes = 0;
    // An entry whose format differs from the buffer's, met while refilling:
    // it starts in a new buffer once the old one has played out.
    int m_pendingIndex = -1;
};

// The game's music player: a playlist of up to 256 named files in its
// folder (Ogg Vorbis, MP3, tracker modules), a buffer of 0x48000 bytes in 8
// segments. One player runs at a time.
class GMusicPlayer : public GStreamingPlayer {
public:
    static constexpr int kMaxTracks = 256;
    static constexpr int kNameSize = 256;
    static constexpr uint32_t kBufferSize = 0x48000;
    static constexpr uint32_t kSegmentSize = 0x9000;
    static constexpr int kSegments = 8;
    static constexpr const char* kCaption = "Audio Player";

    GMusicPlayer(GSoundDevice* device, const char* folder);
    ~GMusicPlayer() override;

    // False while another player runs or when the thread cannot be made.
    bool Start();
    void Shutdown();
    bool IsRunning() const { return m_running; }

    bool AddTrack(const char* name, int value);
    void RemoveTrack(int index);
    void ClearPlaylist();
    int TrackCount();
    bool PlayIndex(int index, int value);

protected:
    int EntryCount() const override { return m_count; }
    bool BuildPath(int index) override;
    int EntryValue(int index) const override;
    void RemoveEntry(int index) override;
    int NextIndex() override;
    GStreamSource* MakeSource(const char* path) override;
    void DropSource(GStreamSource* source) override;

private:
    struct Entry {
        char name[kNameSize];
        int value;
    };
    Entry* m_playlist = nullptr;
    int m_count = 0;
    bool m_running = false;
    GTrackerSource* m_tracker = nullptr;
};
