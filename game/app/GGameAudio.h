#pragma once
// The game's music and sounds: the audio system with its music player and
// sound manager, the music scheme of "MUSIC\scheme.xml" and the sound scheme
// of "SFX\scheme.xml", set up in three steps of the content set-up and
// reached through the operations the GUI root offers (play music by event
// with a fade, play a sound by event, volumes, switches). Without a sound
// device or a scheme file each operation keeps its setting and plays
// nothing.
#include <memory>
#include <string>
#include <vector>

class GAudioSystem;
class GMusicPlayer;
class GMusicScheme;
class GSoundManager;
class GSoundScheme;
class GWinApplication;
class GXmlDocument;

class GGameAudio {
public:
    // Music event ids.
    enum MusicEvent { kMusicGame = 0, kMusicInterface = 1, kMusicIntro = 5 };
    static constexpr int kSoundEventNames = 30;
    struct EventName {
        const char* name;
        int id;
    };
    // The sound events in their registration order ("MenuBtnIn" and
    // "Focus" share one id).
    static const EventName kSoundEvents[kSoundEventNames];
    static const EventName kMusicEvents[3];

    GGameAudio();
    ~GGameAudio();
    // Deletes the audio system (with its players), then the music scheme,
    // then the sound scheme.
    void Shutdown();
    GGameAudio(const GGameAudio&) = delete;
    GGameAudio& operator=(const GGameAudio&) = delete;

    // The audio system for the application, its music player for "MUSIC\"
    // and its sound manager with 10 numbered sounds of "SOUNDS\".
    void SetupAudio(GWinApplication* application);
    // The music scheme with its events, read from "MUSIC\scheme.xml"; the
    // alert "Failed to load music scheme!" when the file cannot be read.
    void SetupMusicScheme();
    // The sound scheme with its events, read from "SFX\scheme.xml"; the
    // alert "Failed to load sound scheme!" when the file cannot be read.
    // Its sounds are decoded on worker threads from the first frame's
    // TickMusic on, so that nothing of them weighs on the start, and made
    // once all are decoded, or at once when a sound is asked for.
    void SetupSoundScheme();
    // Makes the sounds of a scheme set up but not loaded yet (waiting for
    // their decoding); nothing else.
    void LoadPendingSounds();
    // Whether the scheme's sounds are still to make, and whether they are
    // being decoded.
    bool SoundsPending() const { return m_pendingSounds != nullptr; }
    bool SoundsDecoding() const { return m_decoding; }

    bool PlayMusic(int event, int fade);
    void SetMusicVolume(int volume);
    int GetMusicVolume() const;
    void EnableMusic(bool on);
    bool IsMusicEnabled() const;
    bool IsMusicPlaying() const;
    int GetMusicEvent() const;
    // Once per frame: the music fades, and an alert of the music thread;
    // the pending sounds start decoding, and are made once decoded.
    void TickMusic();
    bool PlaySound(int event, bool restart);
    bool IsSoundPlaying(int event) const;
    void SetSoundVolume(int volume);
    int GetSoundVolume() const;
    void EnableSound(bool on);
    bool IsSoundEnabled() const;

    GAudioSystem* GetAudioSystem() const { return m_audio; }
    GMusicPlayer* GetMusicPlayer() const { return m_musicPlayer; }
    // With the pending sounds made.
    GSoundManager* GetSoundManager() {
        LoadPendingSounds();
        return m_soundManager;
    }
    GMusicScheme* GetMusicScheme() const { return m_musicScheme; }
    GSoundScheme* GetSoundScheme() {
        LoadPendingSounds();
        return m_soundScheme;
    }

private:
    GAudioSystem* m_audio = nullptr;
    GMusicPlayer* m_musicPlayer = nullptr;
    GSoundManager* m_soundManager = nullptr;
    GMusicScheme* m_musicScheme = nullptr;
    GSoundScheme* m_soundScheme = nullptr;
    std::unique_ptr<GXmlDocument> m_pendingSounds;  // the scheme whose sounds are still to make
    std::vector<std::string> m_pendingFiles;        // its sound files
    bool m_decoding = false;                        // they are being decoded on workers

    void DecodePendingSounds();
    // Settings kept while a scheme is missing.
    int m_musicVolume = 10000, m_soundVolume = 10000;
    bool m_musicEnabled = true, m_soundEnabled = true;
    int m_musicEvent = -1;
};
