#pragma once
// The game's GUI root: the framework's root with everything the game keeps
// for its whole run: the player profile with the game data, the hall of
// fame, score submission, the tutorial help mode, the dictionary of the
// dialogue scripts, the music and sound state, the game screen once made.
// Screens, commands and listeners reach the game through it.
//
// Setup loads the content in a fixed order: factories and the framework
// root, the game data and profiles, the event handler, audio and the music
// and sound schemes, the dictionaries, the hall of fame, the help movie
// player, the TrueType and the bitmap fonts.
#include <cstdint>

#include "core/GRect.h"
#include "game/app/GFlashPlayerAnimator.h"
#include "game/app/GGameAudio.h"
#include "game/app/GHallOfFame.h"
#include "game/app/GProfile.h"
#include "game/app/GScoreSubmission.h"
#include "gui/GInterface.h"

class GCommandFactory;
class GDictionary;
class GGameScreen;
class GSprite;

class GGameInterface : public GInterface {
public:
    static constexpr const char* kGameFolder = "800x600\\GAME\\";
    // The two reloadable bitmap sets: first slot and end slot (exclusive).
    static constexpr int kInterfaceFirst = 100, kInterfaceEnd = 2100;
    static constexpr int kGameFirst = 2100, kGameEnd = 11100;

    // Music event ids.
    enum MusicEvent { kMusicGame = 0, kMusicInterface = 1, kMusicIntro = 5 };
    // Sound event ids used by the game code.
    static constexpr int kSoundInterfaceClick = 3, kSoundTrophy = 34;
    // The dialog files of the tutorial events 0 to 7.
    static const char* const kTutorialDialogs[GProfile::kTutorialEvents];

    GGameInterface();
    ~GGameInterface() override;

    // A new root; the hook OnCreated runs with the application.
    static GGameInterface* Create(GDialogApplication* application);
    virtual void OnCreated(GDialogApplication* application) { (void)application; }
    // The content set-up over the command factory the start-up made (the
    // root deletes it); the framework root's result (0 also when the
    // TrueType fonts cannot be made).
    int Setup(GDialogApplication* application, GCommandFactory* commands);
    // dict2.xml into the script dictionary and dict.xml into the GUI
    // dictionary, each on its own; 1 when both were read. A text longer than
    // kLongestDictionaryText is cut to it, with one log line for the file.
    int LoadDictionaries();
    // A line of talk or a caption holds a few hundred characters.
    static constexpr uint32_t kLongestDictionaryText = 16384;
    int LoadClients();
    int LoadInterfaceResources();
    int LoadGameResources();

    GProfile* GetProfile() { return &m_profile; }
    GDictionary* GetScriptDictionary() const { return m_scriptDictionary; }
    GHallOfFame* GetHallOfFame() { return &m_hallOfFame; }
    GScoreSubmission* GetScoreSubmission() { return &m_submission; }

    // The game screen dialog and its pointer sprite, set by the screen.
    GGameScreen* GetGameScreen() const { return m_gameScreen; }
    void SetGameScreen(GGameScreen* screen) { m_gameScreen = screen; }
    GSprite* GetGamePointer() const { return m_gamePointer; }
    void SetGamePointer(GSprite* sprite) { m_gamePointer = sprite; }

    // --- music and sound ---
    // Without a sound device or a scheme file they keep their settings and
    // play nothing.
    void PlayMusic(int event, int fade) { m_audio.PlayMusic(event, fade); }
    void SetMusicVolume(int volume) { m_audio.SetMusicVolume(volume); }
    int GetMusicVolume() const { return m_audio.GetMusicVolume(); }
    void EnableMusic(int on) { m_audio.EnableMusic(on != 0); }
    int IsMusicEnabled() const { return m_audio.IsMusicEnabled(); }
    int IsMusicPlaying() const { return m_audio.IsMusicPlaying(); }
    // The event last asked for while music was enabled; -1 before any.
    int GetMusicEvent() const { return m_audio.GetMusicEvent(); }
    // Once per frame: the music fades.
    virtual void TickMusic() { m_audio.TickMusic(); }
    void PlaySound(int event, int restart) { m_audio.PlaySound(event, restart != 0); }
    int IsSoundPlaying(int event) const { return m_audio.IsSoundPlaying(event); }
    void SetSoundVolume(int volume) { m_audio.SetSoundVolume(volume); }
    int GetSoundVolume() const { return m_audio.GetSoundVolume(); }
    void EnableSound(int on) { m_audio.EnableSound(on != 0); }
    int IsSoundEnabled() const { return m_audio.IsSoundEnabled(); }
    GGameAudio* GetAudio() { return &m_audio; }

    // --- help movies ---
    GFlashPlayer* GetFlashPlayer() { return &m_flashPlayer; }
    GGameFlashPlayerListener* GetFlashListener() { return &m_flashListener; }

    GPoint GetCursorPos() const;

    // --- tutorials ---
    void SetHelpMode(int16_t mode) { m_helpMode = mode; }
    int16_t GetHelpMode() const { return m_helpMode; }
    // Opens the help dialog of the event once per player, through the
    // event's gate; 1 when the dialog was asked for.
    int ShowTutorial(int event);

    // --- hall of fame ---
    void LoadHallOfFame();
    void AddHallOfFameScore(int table, const GString& name, uint32_t score);
    // Ten names and ten scores ("%d"), empty entries included; 1. The names
    // are those the hall shows (GHallOfFameEntry::ShownName among the
    // players of the profiles file).
    int GetHallOfFameList(int table, GArray<GString>& names, GArray<GString>& scores);
    uint32_t GetBestScore(const GString& name) const { return m_hallOfFame.GetBestScore(name); }
    void ClearHallOfFame();

    // --- score submission ---
    void SubmitScore();
    // The record's digits, three per byte.
    std::string EncodeScoreRecord(const std::string& record) const { return m_submission.Encode(record); }

protected:
    // Steps of the set-up that belong to the audio system and the help
    // movie player; they do nothing until those exist.
    virtual void SetupAudio(GDialogApplication* application);
    virtual void SetupMusicScheme() { m_audio.SetupMusicScheme(); }
    virtual void SetupSoundScheme() { m_audio.SetupSoundScheme(); }
    // The player hidden, initialised over the whole window, its window made;
    // a failure is alerted and the game goes on without movies.
    virtual void SetupFlashPlayer(GDialogApplication* application);

private:
    GGameScreen* m_gameScreen = nullptr;
    GSprite* m_gamePointer = nullptr;
    GProfile m_profile;
    GHallOfFame m_hallOfFame;
    GScoreSubmission m_submission;
    int16_t m_helpMode = 0;
    GDictionary* m_scriptDictionary = nullptr;
    GGameAudio m_audio;
    GFlashPlayer m_flashPlayer;
    GGameFlashPlayerListener m_flashListener{this};
};
