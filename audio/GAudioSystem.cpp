/*
 * Owns the sound device and the players made on it. Init or CreateDevice opens the device and
 * starts the platform's output over it. Each Create factory then makes at most one player of its
 * kind on that device; it gives null while no device exists and returns the earlier player when
 * called again. Shutdown, which the destructor also runs, destroys the players before it stops the
 * output and deletes the device.
 */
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
    // Any result but kOk fails Init, a refused format included; the device and its output stay
    // open in that case, so a second Init returns false at once.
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
    // A device without output is deleted again, so after this call a device exists only with its
    // output running.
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

namespace {
// Makes a player for the empty slot and readies it (a start, or the
// numbered sounds); a player that cannot be readied is destroyed again.
template <class Player, class Ready>
Player* MakeInto(Player*& slot, GSoundDevice* device, const char* folder, Ready ready) {
    // With std::nothrow a failed allocation leaves the slot null, and MakeInto returns that null
    // without calling ready.
    slot = new (std::nothrow) Player(device, folder);
    if (slot && !ready(*slot)) {
        delete slot;
        slot = nullptr;
    }
    return slot;
}
}  // namespace

GMusicPlayer* GAudioSystem::CreateMusicPlayer(const char* folder) {
    if (!m_device) return nullptr;
    // The two music players exclude each other: while the Ogg music player exists, m_musicPlayer
    // is null and that null is what the caller gets.
    if (m_musicPlayer || m_oggMusicPlayer) return m_musicPlayer;
    return MakeInto(m_musicPlayer, m_device, folder, [](GMusicPlayer& p) { return p.Start(); });
}

GSoundManager* GAudioSystem::CreateSoundManager(int count, const char* folder) {
    if (!m_device) return nullptr;
    if (m_soundManager) return m_soundManager;
    // The comma expression makes the check true whatever LoadNumbered does, so the manager is kept
    // even when its sounds do not load.
    return MakeInto(m_soundManager, m_device, folder, [count](GSoundManager& m) { return m.LoadNumbered(count), true; });
}

GWavSoundManager* GAudioSystem::CreateWavManager(int count, const char* folder) {
    if (!m_device) return nullptr;
    if (m_wavManager) return m_wavManager;
    return MakeInto(m_wavManager, m_device, folder, [count](GWavSoundManager& m) { return m.LoadNumbered(count), true; });
}

GOggEngine* GAudioSystem::CreateOggEngine(int count, const char* folder) {
    if (!m_device) return nullptr;
    if (m_oggEngine) return m_oggEngine;
    return MakeInto(m_oggEngine, m_device, folder, [count](GOggEngine& e) { return e.Start(count); });
}

GOggMusicPlayer* GAudioSystem::CreateOggMusicPlayer(const char* folder) {
    if (!m_device) return nullptr;
    if (m_musicPlayer || m_oggMusicPlayer) return m_oggMusicPlayer;
    return MakeInto(m_oggMusicPlayer, m_device, folder, [](GOggMusicPlayer& p) { return p.Start(); });
}

void GAudioSystem::Shutdown() {
    // Players go first because they hold the device pointer and release their buffers through it;
    // the device is deleted only after the output over it has stopped.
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
