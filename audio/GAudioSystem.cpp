#include "audio/GAudioSystem.h"

#include <new>

#include "audio/GMusicPlayer.h"
#include "audio/GOggEngine.h"
#include "audio/GOggMusicPlayer.h"
#include "audio/GSoundManager.h"
#include "audio/GWavSoundManager.h"
#include "platform/GPlatform.h"

GAudioSystem::GAudioSystem(GWinApplication*) {}

GAudioSystem::~GAudioSystem() { Shutdown(); }

bool GAudioSystem::Init() {
    if (m_device) return false;
    if (CreateDevice(2, 44100, 16) != SoundResult::kOk) {
        Platform().Alert(kInitCaption, kInitError);
        return false;
    }
    return true;
}

GSoundResult GAudioSystem::CreateDevice(int channels, int rate, int bits) {
    m_device = new (std::nothrow) GSoundDevice;
    if (!m_device) return SoundResult::kOutOfMemory;
    // A refused format leaves the device at its default one (16-bit stereo
    // 44100 Hz), and the device stays.
    const GSoundResult r = SetPrimaryFormat(channels, rate, bits);
    // The output runs from here on; without one there is no device.
    m_output = Platform().StartSound(*m_device);
    if (!m_output) {
        delete m_device;
        m_device = nullptr;
        return SoundResult::kNoDriver;
    }
    return r;
}

GSoundResult GAudioSystem::SetPrimaryFormat(int channels, int rate, int bits) {
    if (!m_device) return SoundResult::kNotInitialized;
    return m_device->SetPrimaryFormat(GWaveFormat::Pcm(channels, rate, bits));
}

GMusicPlayer* GAudioSystem::CreateMusicPlayer(const char* folder) {
    if (!m_device) return nullptr;
    if (m_musicPlayer || m_oggMusicPlayer) return m_musicPlayer;
    m_musicPlayer = new (std::nothrow) GMusicPlayer(m_device, folder);
    if (m_musicPlayer && !m_musicPlayer->Start()) {
        delete m_musicPlayer;
        m_musicPlayer = nullptr;
    }
    return m_musicPlayer;
}

GSoundManager* GAudioSystem::CreateSoundManager(int count, const char* folder) {
    if (!m_device) return nullptr;
    if (m_soundManager) return m_soundManager;
    m_soundManager = new (std::nothrow) GSoundManager(m_device, folder);
    if (m_soundManager) m_soundManager->LoadNumbered(count);
    return m_soundManager;
}

GWavSoundManager* GAudioSystem::CreateWavManager(int count, const char* folder) {
    if (!m_device) return nullptr;
    if (m_wavManager) return m_wavManager;
    m_wavManager = new (std::nothrow) GWavSoundManager(m_device, folder);
    if (m_wavManager) m_wavManager->LoadNumbered(count);
    return m_wavManager;
}

GOggEngine* GAudioSystem::CreateOggEngine(int count, const char* folder) {
    if (!m_device) return nullptr;
    if (m_oggEngine) return m_oggEngine;
    m_oggEngine = new (std::nothrow) GOggEngine(m_device, folder);
    if (m_oggEngine && !m_oggEngine->Start(count)) {
        delete m_oggEngine;
        m_oggEngine = nullptr;
    }
    return m_oggEngine;
}

GOggMusicPlayer* GAudioSystem::CreateOggMusicPlayer(const char* folder) {
    if (!m_device) return nullptr;
    if (m_musicPlayer || m_oggMusicPlayer) return m_oggMusicPlayer;
    m_oggMusicPlayer = new (std::nothrow) GOggMusicPlayer(m_device, folder);
    if (m_oggMusicPlayer && !m_oggMusicPlayer->Start()) {
        delete m_oggMusicPlayer;
        m_oggMusicPlayer = nullptr;
    }
    return m_oggMusicPlayer;
}

void GAudioSystem::Shutdown() {
    delete m_wavManager;
    m_wavManager = nullptr;
    delete m_soundManager;
    m_soundManager = nullptr;
    delete m_oggEngine;
    m_oggEngine = nullptr;
    delete m_oggMusicPlayer;
    m_oggMusicPlayer = nullptr;
    delete m_musicPlayer;
    m_musicPlayer = nullptr;
    if (m_output) Platform().StopSound();
    m_output = false;
    delete m_device;
    m_device = nullptr;
}
