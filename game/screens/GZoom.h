#pragma once
// The zoom between two screens ("zoom.xml"). GZoomDialog covers the screen
// with the picture of the screen being left, fades a close-up in above it
// where the pair has one, then the target screen's picture; when that is
// opaque it closes and opens the target (cmShowRoom for a room number from
// the map, else cmShowDialog). One step every second frame from the third.
//
// GZoomNormalState fades the dialog's "Background" out over ten frames and
// closes the dialog on the eleventh: the plain "zoom.xml" the preloader
// opens over the store. Under a GZoomDialog it only updates and draws, so
// one dialog file serves both.
#include <cstdint>

#include "core/GString.h"
#include "game/screens/GScreenStates.h"
#include "gui/GDialog.h"

class GInterface;

class GZoomDialog : public GDialog {
public:
    static constexpr const char* kFileName = "zoom.xml";
    // Transition kinds; kOther for a pair the table does not know.
    enum Kind {
        kMapToStore = 0, kStoreToMap = 1, kMapToRoom = 2, kRoomToMap = 3, kMenuToTrophies = 4,
        kTrophiesToMenu = 5, kMenuAndUpgrades = 6, kMenuAndTradeMap = 8, kPreloaderToStore = 10, kOther = 11
    };
    enum Phase { kCloseUp = 0, kFront = 1, kTarget = 2, kDone = 3 };
    static constexpr int kCloseUpAlpha = 170, kTargetAlpha = 255, kAlphaStep = 10;

    // Builds the dialog file and sets it up for the pair; the result of the
    // build. Controls the file lacks are left out of the transition.
    int Create(GInterface* root, const char* fileName, const char* from, const char* to);
    int Tick() override;

    int GetKind() const { return m_kind; }
    int GetPhase() const { return m_phase; }
    int GetAlpha() const { return m_alpha; }

private:
    void Step();
    void Fade(GBaseControl* control, int limit, int nextPhase);

    GString m_to, m_from;
    int32_t m_frames = 0;
    GInterface* m_root = nullptr;
    GBaseControl* m_background = nullptr;
    GBaseControl* m_back = nullptr;
    GBaseControl* m_front = nullptr;
    GBaseControl* m_backgroundFront = nullptr;
    int32_t m_kind = kOther;
    int16_t m_alpha = 0;
    int16_t m_phase = kCloseUp;
};

class GZoomNormalState : public GDialogNormalStateEx {
public:
    static constexpr const char* kClassId = "GZoomNormalState";
    static constexpr int kFadeStep = 25;
    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    int Enter() override;
    int Update() override;
    int GetAlpha() const { return m_alpha; }

private:
    GBaseControl* m_background = nullptr;
    bool m_transition = false;  // under a zoom dialog
    int32_t m_alpha = 255;
    bool m_closing = false;  // "cmDisappearDialog" posted
};
