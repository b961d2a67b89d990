/*
 * Owns the game's audio: the audio system with its music player and sound manager, the music
 * scheme and the sound scheme. Each scheme maps event names to numeric ids. SetupAudio must run
 * before the scheme setups, which use its player and manager. Sound files are loaded lazily:
 * SetupSoundScheme keeps the parsed scheme pending, TickMusic starts the manager's prefetch and
 * loads the scheme once the prefetch is done, and the first PlaySound forces the load at once.
 * Volume and on/off settings are stored here and passed on to whichever scheme exists.
 */
#include "game/app/GGameAudio.h"

#include <memory>
#include <new>

#include "audio/GAudioSystem.h"
#include "audio/GMusicScheme.h"
#include "audio/GSoundManager.h"
#include "audio/GSoundScheme.h"
#include "core/GFiles.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"

// The names are those the scheme files use; some share an id, such as "MenuBtnIn" and "Focus" on
// 22.
const GGameAudio::EventName GGameAudio::kSoundEvents[kSoundEventNames] = {
    {"GunShot", 0},           {"GunSwap", 1},         {"DestroySound", 9},      {"Match", 36},
    {"SlowBonusSound", 12},   {"StopBonusSound", 13}, {"ReverseBonusSound", 14}, {"LaserBonusSound", 15},
    {"EatBonusSound", 16},    {"RainbowBonusSound", 18}, {"ZapBonusSound", 19},  {"ColorBonusSound", 17},
    {"InterfaceClick", 3},    {"MenuBtnIn", 22},      {"Stats", 31},            {"Money", 32},
    {"DoorBell", 33},         {"FastBalls", 30},      {"FallBall", 29},         {"Focus", 22},
    {"AppearBalls", 23},      {"Jewelry", 24},        {"GameOver", 25},         {"LevelLost", 6},
    {"LevelCompleted", 5},    {"Particles", 26},      {"BackBalls", 27},        {"HitNoExpl", 28},
    {"Trophy", 34},           {"Message", 35},
};

const GGameAudio::EventName GGameAudio::kMusicEvents[3] = {
    {"Game", kMusicGame}, {"Interface", kMusicInterface}, {"Intro", kMusicIntro}};

GGameAudio::GGameAudio() = default;

GGameAudio::~GGameAudio() { Shutdown(); }

// Every pointer is nulled after deletion, so the destructor's call after an explicit Shutdown
// deletes nothing twice.
void GGameAudio::Shutdown() {
    m_pendingSounds.reset();
    m_pendingFiles.clear();
    m_decoding = false;
    delete m_audio;  // stops and deletes the music player and the sound manager
    delete m_musicScheme;
    delete m_soundScheme;
    m_audio = nullptr;
    m_musicPlayer = nullptr;
    m_soundManager = nullptr;
    m_musicScheme = nullptr;
    m_soundScheme = nullptr;
}

void GGameAudio::SetupAudio(GWinApplication* application) {
    m_audio = new (std::nothrow) GAudioSystem(application);
    if (!m_audio) return;
    m_audio->Init();
    m_musicPlayer = m_audio->CreateMusicPlayer("MUSIC\\");
    // The manager reads its files from "SOUNDS\", while the sound scheme lists files under "SFX".
    m_soundManager = m_audio->CreateSoundManager(10, "SOUNDS\\");
}

void GGameAudio::SetupMusicScheme() {
    m_musicScheme = new (std::nothrow) GMusicScheme;
    if (!m_musicScheme) return;
    for (const EventName& e : kMusicEvents) m_musicScheme->RegisterEvent(e.name, e.id);
    GXmlDocument doc;
    // A scheme file that cannot be loaded leaves the scheme registered but empty; volume and
    // enable are still applied.
    if (doc.Load("MUSIC\\scheme.xml", ScramblerKeys::kScheme))
        m_musicScheme->Load(m_musicPlayer, &doc);
    else
        ShowAlert("Failed to load music scheme!");
    m_musicScheme->SetVolume(m_musicVolume);
    m_musicScheme->Enable(m_musicEnabled);
}

void GGameAudio::SetupSoundScheme() {
    m_soundScheme = new (std::nothrow) GSoundScheme;
    if (!m_soundScheme) return;
    for (const EventName& e : kSoundEvents) m_soundScheme->RegisterEvent(e.name, e.id);
    std::unique_ptr<GXmlDocument> doc(new (std::nothrow) GXmlDocument);
    if (doc && doc->Load("SFX\\scheme.xml", ScramblerKeys::kScheme)) {
        // The file list is taken while the document is still owned here; the document then stays
        // pending until LoadPendingSounds.
        m_pendingFiles = GSoundScheme::Files(doc.get(), "SFX");
        m_pendingSounds = std::move(doc);
    } else {
        ShowAlert("Failed to load sound scheme!");
    }
    m_soundScheme->SetVolume(m_soundVolume);
}

void GGameAudio::DecodePendingSounds() {
    // The m_decoding flag makes the prefetch start only once per pending scheme.
    if (!m_pendingSounds || m_decoding || !m_soundManager) return;
    m_soundManager->Prefetch(m_pendingFiles);
    m_decoding = true;
}

void GGameAudio::LoadPendingSounds() {
    if (!m_pendingSounds) return;
    DecodePendingSounds();  // the workers help with what is left
    // Moving the document out empties m_pendingSounds, so every later call returns at the first
    // check.
    const std::unique_ptr<GXmlDocument> doc = std::move(m_pendingSounds);
    m_soundScheme->Load(m_soundManager, doc.get(), "SFX");
    m_soundScheme->Enable(m_soundEnabled);  // the manager it has now hears the switch too
    if (m_soundManager) m_soundManager->Prefetch({});  // the decoded files go
    m_pendingFiles.clear();
    m_decoding = false;
}

bool GGameAudio::PlayMusic(int event, int fade) {
    // The event is remembered only while music is enabled; the scheme is asked to play it either
    // way.
    if (m_musicEnabled) m_musicEvent = event;
    return m_musicScheme && m_musicScheme->PlayEvent(event, fade);
}

void GGameAudio::SetMusicVolume(int volume) {
    m_musicVolume = volume;
    if (m_musicScheme) m_musicScheme->SetVolume(volume);
}

int GGameAudio::GetMusicVolume() const { return m_musicVolume; }

void GGameAudio::EnableMusic(bool on) {
    m_musicEnabled = on;
    if (m_musicScheme) m_musicScheme->Enable(on);
}

bool GGameAudio::IsMusicEnabled() const { return m_musicEnabled; }

bool GGameAudio::IsMusicPlaying() const { return m_musicScheme && m_musicScheme->IsPlaying(); }

int GGameAudio::GetMusicEvent() const { return m_musicEvent; }

void GGameAudio::TickMusic() {
    if (m_musicScheme) m_musicScheme->Tick();
    if (!m_pendingSounds) return;
    DecodePendingSounds();
    // Without a manager the scheme loads at once rather than waiting on a prefetch that never
    // starts.
    if (!m_soundManager || m_soundManager->PrefetchDone()) LoadPendingSounds();
}

bool GGameAudio::PlaySound(int event, bool restart) {
    // The first sound request blocks until the pending scheme is loaded, finishing any decoding
    // still running.
    LoadPendingSounds();
    return m_soundEnabled && m_soundScheme && m_soundScheme->PlayEvent(event, restart);
}

// Sounds still to make play nothing yet.
bool GGameAudio::IsSoundPlaying(int event) const { return m_soundScheme && m_soundScheme->IsEventPlaying(event); }

void GGameAudio::SetSoundVolume(int volume) {
    m_soundVolume = volume;
    if (m_soundScheme) m_soundScheme->SetVolume(volume);
}

int GGameAudio::GetSoundVolume() const { return m_soundVolume; }

void GGameAudio::EnableSound(bool on) {
    m_soundEnabled = on;
    if (m_soundScheme) m_soundScheme->Enable(on);
}

bool GGameAudio::IsSoundEnabled() const { return m_soundEnabled; }
