#pragma once
// The workshop and its boxes. The workshop has one "btnStage" button per
// room, the room's number as its click text: pointing at one opens a metal
// box with a box per stage, open with the stage's small picture when a
// level of the stage is done; a click opens the room's workshop boxes. The
// boxes show the price of the jewel the pointer is over, in the label of
// its column.
#include <cstdint>

#include "game/screens/GScreenStates.h"

class GWorkshopNormalState : public GMovedPanelsNormalState {
public:
    static constexpr const char* kClassId = "GWorkshopNormalState";
    static constexpr int kBoxes = 3;
    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    int Enter() override;
    int OnPointerMove(int x, int y) override;
    int OnControlCommand(GBaseControl* control) override;

private:
    void ShowBoxes(bool show);
    // Opens or closes each stage's box of the room.
    void FillBoxes(int room);

    GBaseControl* m_metalBox = nullptr;
    GBaseControl* m_boxes[kBoxes] = {};
    int32_t m_enteredBefore = 0;
    // A box label missing from the dialog is logged once.
    bool m_missingLogged = false;
};

class GWorkshopBoxesNormalState : public GMovedPanelsNormalState {
public:
    static constexpr const char* kClassId = "GWorkshopBoxesNormalState";
    static constexpr int kColumns = 3;
    // The pointer's column: left of the first edge, of the second, beyond.
    static constexpr int kFirstEdge = 285, kSecondEdge = 485;
    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    int OnPointerMove(int x, int y) override;
    int OnControlCommand(GBaseControl*) override { return 1; }

private:
    void HidePrices();
};
