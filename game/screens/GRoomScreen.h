#pragma once
// The room screen ("room.xml"): where the player picks the next level. Each
// room of the level list has up to three stages; each stage shows one
// display of six layered places, and each level of the stage puts its
// jewels on the places their definitions name: lit when the player owns the
// piece, empty when not. A click on a piece starts its level. A stage opens
// once the stage before it is complete (the first stage of a room once the
// whole room before it is), and shows the pieces of its won levels and the
// next one.
//
// The screen also chooses the difficulty, awards the trophies of jewelry,
// a quick level and money, tells the times of a level in a tooltip, and
// rings the door bell for the customers of the day: 100 frames after the
// first entry the customer screen opens, unless the player clicked first.
//
// GRoomDialog keeps the room number cmShowRoom gave it and shows the money,
// the difficulty and "Stage: %d" with the number of the room shown, which
// follows the arrows; the money comes back up to date whenever a dialog
// above it closes (a sale).
#include "game/app/GTrophyPanel.h"
#include "game/screens/GScreenParts.h"
#include "game/screens/GScreenStates.h"
#include "gui/GDialog.h"

class GButton;
class GGameInterface;
class GJewelryButtonAnimator;
class GLevelList;
class GProfile;
struct GStageProgress;

class GRoomDialog : public GDialog {
public:
    static constexpr const char* kFileName = "room.xml";

    // Builds the dialog file; 0 when that fails. Fills the top panel's
    // money and difficulty and "lblLevel".
    int Create(GGameInterface* root, const char* fileName, int number);
    // The money again, then the base's repaint.
    void RequestRepaint(GDialog* closed) override;
    // "lblLevel" names the room shown (counted from 0) as "Stage: %d",
    // counted from 1.
    void ShowRoomNumber(int room);

    GGameInterface* GetGameInterface() const { return m_game; }
    int GetNumber() const { return m_number; }

private:
    void ShowMoney();

    GGameInterface* m_game = nullptr;
    int m_number = 0;
};

// The workshop boxes ("workshop_boxes.xml"), made by cmWorkshopBoxes.
class GWorkshopBoxesDialog : public GDialog {
public:
    static constexpr const char* kFileName = "workshop_boxes.xml";

    // The number the command passes does not change the boxes.
    int Create(GGameInterface* root, const char* fileName, int number);
};

class GRoomNormalState : public GMovedPanelsNormalState {
public:
    static constexpr const char* kClassId = "GRoomNormalState";
    static constexpr int kStages = 3, kLayers = 6;
    // Frames from the first entry to the door bell.
    static constexpr int kBellFrames = 100;
    static constexpr int kSoundDoorBell = 33;
    static constexpr int kTooltipRow = 200, kScreenWidth = 800;
    static constexpr int kFlashStep = 10, kFlashLow = 100;
    enum Fade : int { kStill = GFadingTooltip::kStill, kFadingIn = GFadingTooltip::kFadingIn,
                      kFadingOut = GFadingTooltip::kFadingOut };

    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    int Enter() override;
    int OnLButtonDown(int x, int y) override;
    int OnPointerMove(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    int Update() override;
    int OnControlCommand(GBaseControl* control) override;

    // Fills the displays of the room shown.
    void InitJewelry();

    // The level list the screen reads: the game screen's unless one is set
    // (tests, tools).
    void SetLevelList(const GLevelList* levels) { m_levelList = levels; }
    GButton* GetJewelryButton(int stage, int layer) const { return m_buttons[stage][layer]; }
    int GetRoomIndex() const { return m_roomIndex; }
    int GetCustomerCountdown() const { return m_countdown; }
    int GetTooltipFade() const { return m_tooltip.GetFade(); }
    int GetTooltipAlpha() const { return m_tooltip.Alpha(); }
    int GetFlashAlpha() const { return m_flashAlpha; }
    int GetFlashDirection() const { return m_flashDirection; }
    GTrophyPanel& TrophyPanel() { return m_trophies; }

private:
    const GLevelList* Levels() const;
    void AwardTrophies(GProfile& profile);
    void MakeJewelryButtons();
    // Shows stage s of room r as far as the player has come in it.
    void FillStage(int r, int s, const GStageProgress& stage);
    void ShowStageLabels(int r, int s, bool show);
    void ShowTooltip(GJewelryButtonAnimator& jewel, int x);
    void HighlightLevel(const GBaseControl* control);
    static GJewelryButtonAnimator* JewelOf(const GBaseControl* control);

    GFadingTooltip m_tooltip;
    int m_roomIndex = 0;
    int m_itemsMade = 0;
    int m_flashAlpha = 255;
    GBaseControl* m_clients = nullptr;
    int m_flashDirection = 0;
    int m_roomCount = 0;
    GButton* m_buttons[kStages][kLayers] = {};
    GTrophyPanel m_trophies;
    int m_countdown = -1;
    int m_trophiesAttached = 0;
    const GLevelList* m_levelList = nullptr;
    bool m_noListLogged = false;
};
