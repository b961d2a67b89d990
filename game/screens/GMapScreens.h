#pragma once
// The screens around the levels: the map of the rooms, the trophy room, the
// hall of fame, the statistics that count up after a won level, and the
// outro that closes the game.
//
// The statistics screen does the bookkeeping of a won level on Enter (score,
// hall of fame, an extra life, the save, trophies, the game's completion)
// and then counts the numbers up frame by frame with the "Stats" sound.
#include <cstdint>
#include <set>
#include <string>

#include "core/GString.h"
#include "game/app/GTrophyPanel.h"
#include "game/screens/GScreenStates.h"

class GAnimatedOverButtonAnimator;
class GProfile;
struct GTrophyInfo;

// The map: its play button leads to the room of the first level not won.
class GMapNormalState : public GMovedPanelsNormalState {
public:
    static constexpr const char* kClassId = "GMapNormalState";
    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    int Enter() override;
};

// The trophy room: each trophy stands on the shelf ("lblShelf<id>"), bright
// once earned and faint before; hovering a trophy button ("btnStage", whose
// click text is the trophy id) shows the trophy's name, picture and
// description.
class GTrophyRoomNormalState : public GMovedPanelsNormalState {
public:
    static constexpr const char* kClassId = "GTrophyRoomNormalState";
    // The picture's alpha of a trophy earned and of one still to earn.
    static constexpr uint8_t kEarnedAlpha = 255, kUnearnedAlpha = 64;
    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    int Enter() override;
    int OnPointerMove(int x, int y) override;
    int GetShownTrophy() const { return m_shown; }

private:
    void HideTrophy();
    // The trophy's picture on the label, at the alpha of earned or not.
    void ShowPicture(GBaseControl* label, const GTrophyInfo& trophy);

    GBaseControl* m_name = nullptr;
    GBaseControl* m_description = nullptr;
    GBaseControl* m_back = nullptr;
    GBaseControl* m_trophy = nullptr;
    int m_shown = -1;
    GAnimatedOverButtonAnimator* m_lastHovered = nullptr;
    GProfile* m_profile = nullptr;
    // Pictures already reported missing: each is alerted once.
    std::set<std::string> m_missing;
};

// The hall of fame: the ten best scores, with clear and submit buttons.
class GHallOfFameNormalState : public GMovedPanelsNormalState {
public:
    static constexpr const char* kClassId = "GHallOfFameNormalState";
    static constexpr int kColumns = 6;
    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    int Enter() override;
    int OnControlCommand(GBaseControl* control) override;

private:
    int32_t m_entered = 0;
};

// The statistics of a won level (game/app/GWonLevel.h books it), counted
// up on the screen.
class GStatisticNormalState : public GMovedPanelsNormalState {
public:
    static constexpr const char* kClassId = "GStatisticNormalState";
    // The sound played while counting.
    static constexpr int kSoundStats = 31;
    // The counting steps: the steps in between are pauses.
    enum Step : int16_t {
        kStepPercent = 30,
        kStepTime = 40,
        kStepRecord = 41,
        kStepBonus = 50,
        kStepDone = 60,
    };

    GStatisticNormalState();
    ~GStatisticNormalState() override;
    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    int Enter() override;
    int Update() override;
    int OnControlCommand(GBaseControl* control) override;

    int16_t GetStep() const { return m_step; }
    const GString& GetText() const { return m_text; }
    GTrophyPanel* GetTrophyPanel() { return m_panel; }

private:
    // The format filled with the values shown now, on "lblStatistic".
    void ShowText();

    int16_t m_step = 0;
    int32_t m_levelPoints = 0, m_total = 0, m_percent = 0, m_bonus = 0, m_record = 0;
    int32_t m_minutes = 0, m_seconds = 0;
    float m_value = 0;
    GString m_format;
    GString m_text;
    GBaseControl* m_label = nullptr;
    GTrophyPanel* m_panel = nullptr;
    int32_t m_entered = 0;
    // The values the text shows, in the format's order.
    int32_t m_shown[7] = {};
};

// The outro: any click or key closes the game.
class GOutroNormalState : public GDialogNormalStateEx {
public:
    static constexpr const char* kClassId = "GOutroNormalState";
    GCString GetClassId() const override { return kClassId; }
    int OnLButtonDown(int x, int y) override;
    int OnKeyDown(int key) override;

private:
    void SaveAndClose();
};
