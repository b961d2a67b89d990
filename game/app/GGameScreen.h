#pragma once
// GGameScreen: the dialog every level is played in, built from
// "main_form.xml". It owns what a level needs (the game sprite pool, the
// particle system, the level list, the ball factory and the game field),
// answers the field's events through its embedded handler and shows the
// HUD: score, lives, level number, the three target bars, the menu button
// and a fading message. The HUD controls draw through sprites of the
// screen's own pool, above the game objects.
//
// The game command that makes it keeps it in the GUI root for the whole
// run; the dialog stack owns it while it is pushed.
#include <memory>

#include "core/GArray.h"
#include "core/GString.h"
#include "game/app/GFieldEventHandler.h"
#include "game/app/GTrophyPanel.h"
#include "game/app/GWonLevel.h"
#include "game/play/GFieldHost.h"
#include "gui/GDialog.h"

class GAnimatedStaticLabel;
class GAutoPlayer;
class GBallFactory;
class GBaseControl;
class GFlashProgressBarAnimator;
class GGameField;
class GGameInterface;
class GGameSpritePool;
class GLevelList;
class GParticleSystem;
class GSprite;
class GTextLabel;

// A tutorial waiting to be raised after some frames.
struct GTutorialEvent {
    int type = 0;
    int frames = 0;
};

class GGameScreen : public GDialog, public GFieldHost {
public:
    static constexpr const char* kFileName = "main_form.xml";
    static constexpr const char* kParticleFolder = "800x600\\PARTICLES\\scrpt";
    static constexpr const char* kLevelFolder = "800x600\\GAME\\LEVELS";
    // The screen the level is drawn on.
    static constexpr int kScreenWidth = 800;
    static constexpr int kScreenHeight = 600;
    static constexpr int kLayers = 48;
    // The pointer sprite's layer and the HUD's layers: the message's shadow,
    // the pictures and the message, the texts above them.
    static constexpr int kPointerLayer = 10, kShadowLayer = 45, kPictureLayer = 46, kTextLayer = 47;
    static constexpr int kTargetBars = 3;
    static constexpr int kMaxScore = 999999999, kMaxLives = 999;
    // A life for every this many points the score rises past.
    static constexpr int kLifeEvery = GWonLevel::kScorePerLife;

    // Message kinds; kinds 1, 2 and 4 take their text from the dictionary.
    enum MessageKind { kMessageNone = 0, kMessageTryAgain = 1, kMessageGameOver = 2, kMessageTargets = 4,
                       kMessageText = 5 };
    // Message phases: idle, shown, fading in, held up to kPhaseFadeOut - 1,
    // fading out, gone.
    enum MessagePhase { kPhaseIdle = 0, kPhaseShow = 1, kPhaseFadeIn = 2, kPhaseHold = 3, kPhaseFadeOut = 50,
                        kPhaseEnd = 51 };
    static constexpr int kFadeStep = 25;
    static constexpr int kTutorialTypes = 8;

    GGameScreen();
    ~GGameScreen() override;

    // Builds the pool, the pointer sprite, the play objects and the dialog
    // and registers the screen with the root; 0 at the first thing that
    // cannot be made.
    virtual int Create(GGameInterface* root, const char* fileName);
    // The play objects in order: particle system, event handler, level
    // list, ball factory, game field; 0 at the first failure.
    int CanLoad() override;
    // Moves the HUD controls onto pool sprites and puts the pool on the
    // screen; 0 when the dialog's own attach refuses.
    int AttachControls() override;
    // Takes the pool off the screen with the controls.
    void DetachControls(GScreen* screen) override;
    void RequestRepaint(GDialog* closed) override;

    int Tick() override;
    int OnKeyDown(int key) override;
    int OnKeyUp(int key) override;
    int OnLButtonDown(int x, int y) override;
    int OnRButtonDown(int x, int y) override;
    int OnMouseMove(int x, int y) override;

    // Loads the level and starts it; keeps the level's score when
    // keepScores is set. 0, leaving the HUD and the profile as they were,
    // when the level cannot be loaded or set up, or has more targets than
    // the HUD shows (alerted).
    int LoadLevel(int room, int stage, int level, int keepScores);
    int ReloadLevel();
    int LoadNextLevel();
    int LoadPreviousLevel();

    void ShowMessage(int kind, const GString* text = nullptr);
    // The level's score; a rise past a multiple of kLifeEvery grants a life.
    // The HUD shows it less the end bonus of a won level that the
    // statistics have not counted up yet.
    void SetScores(int scores);
    // How much of the end bonus the statistics have counted: the HUD
    // counts with them.
    void ShowBonusCounted(int counted);
    // The score the HUD shows.
    int ShownScore() const;
    void SetLives(int lives, int animate);
    // "room x 3 + stage + 1 - level + 1".
    void SetLevelNumber(int room, int stage, int level);
    // Refused (0) for a type outside 0..7 or negative frames.
    int AddTutorialEvent(int type, int frames);
    // The ball picture of a colour, or with indicator set its target
    // indicator picture; -1 when the store lacks it.
    int GetColorBitmap(int colour, int indicator) const;
    static const char* ColorBitmapName(int colour, int indicator);
    void SetRelaxMode(int flag) { m_relaxMode = flag; }
    int GetRelaxMode() const { return m_relaxMode; }
    // The field's pointer: its sight in arc mode, else the system pointer.
    void SetCursorActive(int on);

    GGameField* GetGameField() { return m_field.get(); }
    GLevelList* GetLevelList() { return m_levels.get(); }
    GTrophyPanel* GetTrophyPanel() { return &m_trophies; }
    GFieldEventHandler* GetEventHandler() { return &m_events; }
    GGameSpritePool* GetSpritePool() { return m_pool.get(); }
    GParticleSystem* GetParticles() { return m_particles.get(); }

    int GetMessageKind() const { return m_messageKind; }
    int GetMessagePhase() const { return m_messagePhase; }
    int GetMessageAlpha() const { return m_messageAlpha; }
    const GArray<GString>& GetMessageQueue() const { return m_messageQueue; }
    const GArray<GTutorialEvent>& GetTutorialEvents() const { return m_tutorials; }
    GTextLabel* GetMessageLabel() const { return m_message; }

    // --- what the field asks of its screen ---
    int PlayerScore() const override;
    void PlaySound(int event) override;
    void SetTargetProgress(int target, int done, int total, int colour) override;
    bool IsOnTop() const override { return onTop != 0; }
    bool GetCursorPos(int& x, int& y) const override;
    bool FindJewelryEffect(const GString& name, int& effect, int& x, int& y) const override;

    // 1 while the screen is the top dialog.
    int onTop = 0;

private:
    GBaseControl* Find(const char* name) const;
    // Draws a bitmap-text label's glyphs with sprites of the text layer.
    void BindTextLabel(GTextLabel* label);
    // Draws a picture label with a sprite of the layer.
    void BindPicture(GBaseControl* label, int layer);
    void SetMessageAlpha(int alpha);
    void ShowMessageControls(int show);
    // The end of a faded message: what its kind does next.
    void EndMessage();
    void StepMessage();
    void StepTutorials();
    void RemovePoolFromScreen();
    void ShowScore();

    GFlashProgressBarAnimator* m_bars[kTargetBars] = {};
    GTextLabel* m_barLabels[kTargetBars] = {};
    GGameInterface* m_root = nullptr;
    std::unique_ptr<GGameSpritePool> m_pool;
    GSprite* m_pointer = nullptr;
    std::unique_ptr<GParticleSystem> m_particles;
    std::unique_ptr<GGameField> m_field;
    // The automatic player, when ORBANTA_AUTOPLAY=1 lets it play the levels
    // of a real run (the whole-process play benchmark).
    std::unique_ptr<GAutoPlayer> m_autoPlayer;
    std::unique_ptr<GLevelList> m_levels;
    std::unique_ptr<GBallFactory> m_factory;
    GFieldEventHandler m_events;
    int m_relaxMode = 0;
    GTextLabel* m_life = nullptr;
    GTextLabel* m_message = nullptr;
    GBaseControl* m_msgBack = nullptr;
    GBaseControl* m_heart = nullptr;
    // The menu button, hit-tested at every pointer move.
    GBaseControl* m_menu = nullptr;
    GAnimatedStaticLabel* m_heartAnim = nullptr;  // its animator, when it is one
    GTextLabel* m_level = nullptr;
    GTextLabel* m_scores = nullptr;
    int m_messageKind = kMessageNone;
    int m_messagePhase = kPhaseIdle;
    int m_messageAlpha = 0;
    GArray<GString> m_messageQueue;
    GTrophyPanel m_trophies;
    int m_jewelryEffectsMade = 0;
    GArray<GTutorialEvent> m_tutorials;
    // The level's score set last, for the life granted on a rise past a
    // multiple of kLifeEvery.
    int m_shownScore = 0;
    // The part of the level's end bonus the statistics have counted up.
    int m_bonusCounted = 0;
};
