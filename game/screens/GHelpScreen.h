#pragma once
// The help screen ("help.xml"): the rules in four topics chosen with check
// boxes (the main rules and jewel making in four pages each, selling and
// upgrading in one), pages turned with two arrows, a comment line under
// them, and the help movie ("Flash_movie") that the game's Flash player
// plays once the panels are in. The movie tells the screen through its
// FSCommands when it has loaded and which texts to show beside it.
//
// The help mode of the GUI root says who opened the screen: 0 the player,
// 1 to 3 a tutorial on a page of the main rules, 4 the jewel-making topic.
#include <cstdint>

#include "game/app/GFlashPlayerAnimator.h"
#include "game/screens/GScreenStates.h"

class GFlashPlayer;

class GHelpNormalState : public GMovedPanelsNormalState, public GFlashHelpScreen {
public:
    static constexpr const char* kClassId = "GHelpNormalState";
    enum Topic { kMainRules = 0, kCreateJewels = 1, kSellJewels = 2, kUpgradeShop = 3 };
    static constexpr int kPages = 4;

    GHelpNormalState() = default;
    // The screen's sink leaves the Flash player with the state.
    ~GHelpNormalState() override;

    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    int Enter() override;
    // Escape closes the screen once the movie is ready; every other key-up
    // is swallowed.
    int OnKeyUp(int key) override;
    int OnControlCommand(GBaseControl* control) override;
    void OnPanelsIn() override;

    // What the movie's listener asks of the screen.
    int GetFlashMode() const override { return m_topic == kCreateJewels ? 1 : 0; }
    void SetMovieReady() override { m_movieReady = 1; }
    // The texts and labels a page of the movie drives.
    void OnFlashCommand(const char* command, const char* args) override;

    int GetTopic() const { return m_topic; }
    int GetPage() const { return m_page; }
    int IsMovieReady() const { return m_movieReady; }
    GFlashPlayerAnimator* GetMovie() const { return m_movie; }

private:
    // Blanks the movie and hides the current topic.
    void HideTopic();
    // Blanks the movie and, in the main rules, hides the current page.
    void PageOff();
    void CallLabel(const char* label);
    // The movie's play state, when there is a movie.
    void Play(int state);
    // The movie at the label, playing.
    void PlayLabel(const char* label);
    // "lblComment" shows the key's text.
    void Comment(const char* key);
    // The page of the topic (of the rules unless jewel making) shown.
    void ShowPage();
    // The rules' first page shown, the others hidden.
    void ShowFirstRulesPage();
    // The jewel-making topic opened and ticked.
    void OpenJewelMaking();
    // "btnDone": help mode 0, the tutorials off when asked, the movie hidden.
    void Done();
    void TurnLeft();
    void TurnRight();
    // Shows the topic's container and blanks the comment and arrows as the
    // topic wants.
    void OpenTopic(int topic, const char* comment, const char* label);

    GBaseControl* m_topics[4] = {};
    GBaseControl* m_right = nullptr;
    GBaseControl* m_left = nullptr;
    GBaseControl* m_comment = nullptr;
    GFlashPlayerAnimator* m_movie = nullptr;
    int32_t m_topic = kMainRules;
    int16_t m_page = 1;
    GGameFlashPlayerListener m_sink;
    int32_t m_movieReady = 0;
    // The player the sink is registered with, once.
    GFlashPlayer* m_sinkPlayer = nullptr;
};
