#pragma once
// MIDI playback: no MIDI synthesiser is available here, so the player
// reports at its start that no device exists and stays silent. Its volume
// and tempo settings are kept as a MIDI performance would take them. The
// game does not create it.
#include <string>

class GMidiPlayer {
public:
    static constexpr const char* kNoDevice = "Warning: No sound card found!";

    explicit GMidiPlayer(const char* folder) : m_folder(folder ? folder : "MIDI\\") {}

    // Shows that no device exists; false.
    bool Start(int count);
    void Shutdown() {}
    void Play(int) {}
    void Stop() {}
    void Pause() {}
    void Resume() {}
    bool IsPlaying() const { return false; }
    // 0..10000; a repeated value is ignored. The performance's master
    // volume: -20000 for 0, else 4000 * log10(volume / 10000) truncated.
    void SetVolume(int volume);
    int MasterVolume() const { return m_masterVolume; }
    // Index 0..6: tempo factor 0.25, 0.5, 0.75, 1, 2, 3, 4.
    void SetTempo(int index);
    float Tempo() const { return m_tempo; }

private:
    std::string m_folder;
    int m_volume = -1;
    int m_masterVolume = 0;
    float m_tempo = 1.0f;
};
