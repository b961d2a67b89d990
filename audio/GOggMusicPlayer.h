#pragma once
// A playlist player for numbered Ogg Vorbis files ("%s%d.ogg" in its
// folder), over the same streaming machinery as the music player: a buffer
// of 0x40000 bytes in 8 segments. The game does not create it.
#include <vector>

#include "audio/GMusicPlayer.h"

class GOggMusicPlayer : public GStreamingPlayer {
public:
    static constexpr uint32_t kBufferSize = 0x40000;
    static constexpr uint32_t kSegmentSize = 0x8000;
    static constexpr const char* kCaption = "Ogg Player";

    GOggMusicPlayer(GSoundDevice* device, const char* folder);
    ~GOggMusicPlayer() override;

    // False while another Ogg music player runs or without a thread.
    bool Start();
    void Shutdown();
    bool IsRunning() const { return m_running; }

    // Appends the number, makes it current and plays it; a file that does
    // not play is taken off the playlist again.
    bool PlayId(int number);
    void AddTrack(int number);
    // Removes the first entry holding the number.
    void RemoveTrack(int number);
    void ClearPlaylist();
    int TrackCount();

protected:
    int EntryCount() const override { return int(m_playlist.size()); }
    bool BuildPath(int index) override;
    int EntryValue(int) const override { return 0; }
    void RemoveEntry(int index) override;
    int NextIndex() override;
    GStreamSource* MakeSource(const char* path) override;

private:
    std::vector<int16_t> m_playlist;
    bool m_running = false;
};
