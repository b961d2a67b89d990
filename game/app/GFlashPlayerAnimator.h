#pragma once
// Flash movies in dialogs: the animator of a static label that puts the GUI
// root's one Flash player into its dialog, loads and plays the movie the
// dialog file names ("iwsFlashFile") and runs a short timed sequence; and
// the game's listener of the player, which answers the help movie's
// commands.
//
// Play states: 1 hidden (the start), 6 loaded and playing, 3 -> 4 -> 5 -> 2
// a timed sequence (3 and 5 last "BlmDelay" frames, 4 one frame, 2 ends
// it); any other value is only stored.
#include <cstdint>

#include "core/GString.h"
#include "gui/GFlashPlayer.h"
#include "gui/controls/GStaticLabel.h"

class GGameFlashPlayerListener;
class GGameInterface;

class GFlashPlayerAnimator : public GStStaticLabelAnimator {
public:
    static constexpr const char* kClassId = "GFlashPlayerAnimator";
    static constexpr const char* kNoMovie = "no swf";
    static constexpr const char* kLoadFailed = "FPC load from memory failed!!!";
    static constexpr const char* kPlayFailed = "FPC play failed!!!";
    enum PlayState { kHidden = 1, kSequenceEnd = 2, kFirstWait = 3, kBetween = 4, kSecondWait = 5, kPlaying = 6 };

    void AddToScreen(GScreen* screen) override;
    void RemoveFromScreen(GScreen* screen) override;
    int Update() override;
    void SetPos(int16_t x, int16_t y) override { GStStaticLabelAnimator::SetPos(x, y); }
    // "ID", "Class" = GFlashPlayerAnimator, the position with its "Align",
    // "iwsFlashFile" and "BlmDelay".
    int SaveToXml(GXmlNode* node) override;

    void SetPlayState(int state);
    int GetPlayState() const { return m_playState; }
    // True without a player or a listener, or when the movie does not play.
    bool IsStopped() const;
    int GetCountdown() const { return m_countdown; }
    const GString& GetMovieFile() const { return m_movieFile; }

    // The player, listener and root are the game root's (none for another
    // root); none of them is owned.
    static GCAnimator* CreateFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);

private:
    void StartTimedState();

    int m_playState = kHidden;
    int m_countdown = -1;
    int m_delay = 1;
    int m_active = 0;
    int m_blinkDelay = 5;
    int m_align = 0;
    GString m_movieFile{kNoMovie};
    GFlashPlayer* m_player = nullptr;
    GGameFlashPlayerListener* m_listener = nullptr;
    GGameInterface* m_root = nullptr;
};

// What the help screen offers the help movie's listener.
class GFlashHelpScreen {
public:
    // 1 while the screen shows its jewel-making topic.
    virtual int GetFlashMode() const = 0;
    // The movie has loaded its page.
    virtual void SetMovieReady() = 0;
    // "Page1" to "Page4" and "Dialogs".
    virtual void OnFlashCommand(const char* command, const char* args) = 0;

protected:
    ~GFlashHelpScreen() = default;
};

// The game's listener of the Flash player, owned by the game's GUI root.
class GGameFlashPlayerListener : public GFlashPlayerListener {
public:
    explicit GGameFlashPlayerListener(GGameInterface* root = nullptr) : m_root(root) {}
    // Keeps the three; 1 when none is null.
    int Init(GGameInterface* root, GFlashPlayerAnimator* animator, GFlashHelpScreen* helpScreen);
    void OnFSCommand(const char* command, const char* args) override;
    // Written to the log; the movie gets no answer.
    void OnFlashCall(const char* request, char* response) override;

    int IsPlaying() const { return m_playing; }
    // 1 to 5 after a "PlaySound" command, -1 for none.
    int GetRequestedSound() const { return m_requestedSound; }
    // The request is taken; -1 from then on.
    void ClearRequestedSound() { m_requestedSound = -1; }

private:
    int m_playing = 1;
    int m_requestedSound = -1;
    GGameInterface* m_root = nullptr;
    GFlashPlayerAnimator* m_animator = nullptr;
    GFlashHelpScreen* m_helpScreen = nullptr;
};
