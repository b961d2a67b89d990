#pragma once
// The upgrade screens: the list of store upgrades for sale, three rows at a
// time, where the player ticks one; the previews of the store's interior and
// front with the ticked upgrade; the confirmation that pays for it.
//
// What is ticked, locked, owned and paid is the purchase's
// (game/trade/GStoreUpgrades.h); the screens show it and forward the clicks.
#include <cstdint>

#include "game/app/GTrophyPanel.h"
#include "game/screens/GScreenStates.h"

class GProfile;


// "upgrade.xml": the list.
class GUpgradeNormalState : public GMovedPanelsNormalState {
public:
    static constexpr const char* kClassId = "GUpgradeNormalState";
    static constexpr int kRows = 3;
    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    int Enter() override;
    int Update() override;
    int OnMouseWheel(int x, int y, int delta) override;
    int OnControlCommand(GBaseControl* control) override;

    // The rows from the first shown upgrade on.
    void FillRows();
    // The store picture dressed from the pending flags.
    void ShowStorePreview();
    int GetFirstRow() const { return m_firstRow; }
    int GetCountdown() const { return m_countdown; }
    GTrophyPanel& Trophies() { return m_trophies; }

private:
    // The control of the row: the name followed by the row's number.
    GBaseControl* Row(const char* name, int row);
    void ScrollDown();
    void ScrollUp();

    GBaseControl* m_center = nullptr;
    int32_t m_firstRow = 0;
    GTrophyPanel m_trophies;
    int32_t m_countdown = 0;
};

// The base of the two previews: closes itself when entered again with
// nothing left to buy, and slides out on any click.
class GPreviewBaseState : public GMovedPanelsNormalState {
public:
    int Enter() override;
    int OnControlCommand(GBaseControl* control) override;
    GTrophyPanel& Trophies() { return m_trophies; }

protected:
    // Dresses the preview from the pending flags.
    virtual void Dress(GProfile& profile) = 0;

private:
    GTrophyPanel m_trophies;
    int32_t m_enteredBefore = 0;
};

// "preview.xml": the interior with the ticked upgrade.
class GPreviewNormalState : public GPreviewBaseState {
public:
    static constexpr const char* kClassId = "GPreviewNormalState";
    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;

protected:
    void Dress(GProfile& profile) override;
};

// "preview_ex.xml": the store front with the ticked upgrade in "lblUpgrade".
class GPreviewExteriorNormalState : public GPreviewBaseState {
public:
    static constexpr const char* kClassId = "GPreviewExteriorNormalState";
    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;

protected:
    void Dress(GProfile& profile) override;
};

// The confirmation: it names the upgrade ticked and its price; "btnBuy"
// pays for the ticked upgrades when the money covers them; any click
// closes it.
class GUpgradeAlertNormalState : public GMovedPanelsNormalState {
public:
    static constexpr const char* kClassId = "GUpgradeAlertNormalState";
    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    int Enter() override;
    int OnControlCommand(GBaseControl* control) override;
};
