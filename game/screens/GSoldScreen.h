#pragma once
// The sale summary ("sold.xml"), which the customer screen opens after a
// sale: the jewels sold since the last summary as icons with their prices
// (four at a time, with arrows for more), the day's takings counted up in
// one label and then the player's money in another, in the store dressed by
// the upgrades bought. It awards the trophies of the first sale and of
// money, and leads on to the next customer, the upgrades, or back.
//
// The count starts 31 frames after the first entry and steps every second
// frame while the panels rest: 5 % of the takings a step, a pause of 30
// frames, then the money from what it was before the sale (never less than
// nothing) in steps of 5 % of the takings. Entered again (after a dialog above it closed), the
// summary slides its panels in and keeps its count.
#include <cstdint>

#include "game/app/GTrophyPanel.h"
#include "game/screens/GScreenParts.h"
#include "game/screens/GScreenStates.h"

class GGameInterface;
class GProfile;

class GSoldNormalState : public GMovedPanelsNormalState {
public:
    static constexpr const char* kClassId = "GSoldNormalState";
    static constexpr int kIcons = GIconStrip::kSlots;
    static constexpr int kSoundMoney = 32;
    // The first customer's tutorial (the customer screen raises it when she
    // asks for a piece): a sale marks it as no longer needed.
    static constexpr int kTutorialSale = 4;
    // The pause before the count and between its two parts, in frames.
    static constexpr int kPause = 30;
    static constexpr const char* kGameCompleteCommands = "cmDisappearDialog;cmShowDialog(game_complete_full.xml)";
    enum Phase : int32_t { kDone = -1, kTakings = 0, kMoney = 1 };

    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    int Enter() override;
    int OnKeyDown(int key) override;
    int Update() override;
    int OnControlCommand(GBaseControl* control) override;

    // Shows up to four sold items from the first index on, laid out by the
    // "IconWidth", "IconsDistance" and "IconsCenter" attributes of
    // "ctCenter".
    void FillIcons();

    int GetFirstIndex() const { return m_strip.First(); }
    int GetPhase() const { return m_phase; }
    int64_t GetTakings() const { return m_takings; }
    GTrophyPanel& TrophyPanel() { return m_trophies; }

private:
    void CountStep(GGameInterface& root, GProfile& profile);
    // The shown value one step nearer the target, in the label; true when
    // the target is reached.
    bool StepTowardsTarget(double step, GBaseControl* label);

    GBaseControl* m_center = nullptr;
    GTrophyPanel m_trophies;
    GIconStrip m_strip;
    int32_t m_phase = kTakings;
    double m_shown = 0;
    int64_t m_target = 0;
    int64_t m_takings = 0;
    GBaseControl* m_total = nullptr;
    GBaseControl* m_money = nullptr;
    int32_t m_frames = 0;
    int32_t m_entered = 0;
};
