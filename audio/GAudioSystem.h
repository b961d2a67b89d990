#pragma once
// The audio system: the sound device and at most one player of each kind.
// The game creates it at set-up, initialises it, asks for the music player
// and the sound manager, and destroys it at shutdown; it owns every player
// it makes. Without a sound device every factory gives null and the game
// runs silent.
#include "platform/GSoundDevice.h"

class GWinApplication;
class GMusicPlayer;
class GSoundManager;
class GOggEngine;
class GOggMusicPlayer;
class GWavSoundManager;

class GAudioSystem {
public:
    static constexpr const char* kInitError = "Error initializing DirectSound";
    static constexpr const char* kInitCaption = "Ogg Engine";

    explicit GAudioSystem(GWinApplication* application = nullptr);
    ~GAudioSystem();
    GAudioSystem(const GAudioSystem&) = delete;
    GAudioSystem& operator=(const GAudioSystem&) = delete;

    // Opens the device (16-bit stereo at 44100 Hz) once; false, with an
    // alert, when it cannot be opened, and false at once when it exists.
    bool Init();
    GSoundResult CreateDevice(int channels, int rate, int bits);
    GSoundResult SetPrimaryFormat(int channels, int rate, int bits);

    GMusicPlayer* CreateMusicPlayer(const char* folder);
    GSoundManager* CreateSoundManager(int count, const char* folder);
    GWavSoundManager* CreateWavManager(int count, const char* folder);
    GOggEngine* CreateOggEngine(int count, const char* folder);
    GOggMusicPlayer* CreateOggMusicPlayer(const char* folder);

    // Destroys the players in a fixed order, then closes the device.
    void Shutdown();

    GSoundDevice* Device() { return m_device; }

private:
    GSoundDevice* m_device = nullptr;
    GOggEngine* m_oggEngine = nullptr;
    GOggMusicPlayer* m_oggMusicPlayer = nullptr;
    GMusicPlayer* m_musicPlayer = nullptr;
    GWavSoundManager* m_wavManager = nullptr;
    GSoundManager* m_soundManager = nullptr;
    bool m_output = false;
};
