#pragma once
// The first two screens of a run. The intro ("intro.xml", dialog "Intro")
// plays its movie, which a key or a click skips, shows the store front as
// the player has upgraded it, fades in the final picture and hands over to
// the preloader. The preloader ("preloader.xml", dialog "Preloader") asks
// for the game's and the interface's pictures, fills its bar over about a
// hundred frames and then opens the game with the store above it, and the
// name entry above that when there is no player yet.
#include <cstdint>

#include "game/screens/GScreenStates.h"

class GBaseControl;
class GFlashPlayerAnimator;
class GProgressBar;

class GIntroWnd : public GScreenState<GDialogNormalState> {
public:
    static constexpr const char* kClassId = "GIntroWnd";
    // The store picture the front fades into.
    static constexpr int kFinalPicture = 105;
    enum Phase : int16_t {
        kMovie = 0,
        kShowFront = 5,
        kFadeFrontOut = 6,
        kWaitForLogo = 7,
        kFadeFinalIn = 8,
        kHold = 9,
        kClosing = 10
    };

    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    int Enter() override;
    // Any click or key skips the movie; later ones do nothing.
    int OnLButtonDown(int x, int y) override;
    int OnKeyDown(int key) override;
    int Update() override;

    int16_t GetPhase() const { return m_phase; }
    int16_t GetAlpha() const { return m_alpha; }
    int HasFrontPicture() const { return m_frontPicture; }

private:
    void EndMovie();
    void SetAlphaOf(GBaseControl* control, int alpha);

    GBaseControl* m_logo = nullptr;
    GBaseControl* m_label1 = nullptr;
    GBaseControl* m_upgrade = nullptr;
    GBaseControl* m_orbantaLogo = nullptr;
    GBaseControl* m_front = nullptr;
    int16_t m_alpha = 0;
    int16_t m_phase = kMovie;
    int m_counter = 0;
    GFlashPlayerAnimator* m_movie = nullptr;
    int m_frontPicture = 0;
};

class GPreloaderWnd : public GScreenState<GDialogNormalState> {
public:
    static constexpr const char* kClassId = "GPreloaderWnd";
    // The frame counter value past which the preloader closes.
    static constexpr int kFrames = 100;
    enum Phase { kStart = 0, kLoadGame = 1, kLoadInterface = 3, kLoaded = 2, kSettle = 4, kWaitForBar = 5, kDone = 7 };

    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    int Enter() override;
    int Update() override;

    int GetPhase() const { return m_phase; }
    int GetCounter() const { return m_counter; }

private:
    int m_phase = kLoadGame;
    GProgressBar* m_progress = nullptr;
    int m_counter = 0;
    int m_divider = 0;
};
