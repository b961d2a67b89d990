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
#include "game/play/GFieldHost.h"
#include "game/screens/GTrophyPanel.h"
#include "gui/GDialog.h"

class GBallFactory;
class GGameField;
class GGameInterface;
class GGameSpritePool;
class GLevelList;
class GParticleSystem;

class GGameScreen : public GDialog, public GFieldHost {
public:
    static constexpr const char* kFileName = "main_form.xml";

    // Message kinds; kinds 1, 2 and 4 take their text from the dictionary.
    enum MessageKind { kMessageNone = 0, kMessageTryAgain = 1, kMessageGameOver = 2, kMessageTargets = 4,
                       kMessageText = 5 };

    GGameScreen();
    ~GGameScreen() override;

    // Builds the play objects and the dialog and registers the screen with
    // the root; 0 at the first thing that cannot be made.
    virtual int Create(GGameInterface* root, const char* fileName);
    // Loads the level and starts it; keeps the level's score when restart
    // is set. 0 when the level cannot be loaded or set up.
    int LoadLevel(int room, int stage, int level, int restart);

    void ShowMessage(int kind, const GString* text = nullptr);
    void SetScores(int scores);
    void SetLives(int lives, int animate);
    void SetRelaxMode(int flag) { m_relaxMode = flag; }

    GGameField* GetGameField() { return m_field.get(); }
    GLevelList* GetLevelList() { return m_levels.get(); }
    GTrophyPanel* GetTrophyPanel() { return &m_trophies; }
    GFieldEventHandler* GetEventHandler() { return &m_events; }

    // --- GFieldHost ---
    int PlayerScore() const override;
    void PlaySound(int event) override;
    void SetTargetProgress(int target, int progress, int total, int colour) override;
    bool IsOnTop() const override { return onTop != 0; }
    bool GetCursorPos(int& x, int& y) const override;

    // 1 while the screen is the top dialog.
    int onTop = 0;

private:
    GGameInterface* m_root = nullptr;
    std::unique_ptr<GGameSpritePool> m_pool;
    std::unique_ptr<GParticleSystem> m_particles;
    std::unique_ptr<GLevelList> m_levels;
    std::unique_ptr<GBallFactory> m_factory;
    std::unique_ptr<GGameField> m_field;
    GFieldEventHandler m_events;
    GTrophyPanel m_trophies;
    int m_relaxMode = 0;
};
