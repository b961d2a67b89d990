#pragma once
// The Normal state of the demo data's store controls dialog, which shows
// the game's own animators at work: the jewel icons, box buttons and
// jewelry buttons name what was picked; one check box shuts the boxes,
// one shuts the slider, one lights the jewelry up. The jewelry buttons are
// made here, by code, as the room screen makes its own.
#include "game/screens/GScreenStates.h"

class GButton;

class GStoreControlsDemoState : public GScreenState<GDialogNormalState> {
public:
    static constexpr const char* kClassId = "GStoreControlsDemoState";
    // The jewelry buttons it makes: "btnJewel0" .. "btnJewel2".
    static constexpr int kJewels = 3;

    GCString GetClassId() const override { return kClassId; }
    const GScreenTable& Table() const override;
    // Makes the jewelry buttons once, then the Normal state's Enter.
    int Enter() override;
    int OnControlCommand(GBaseControl* control) override;

private:
    void MakeJewels();
    void ShowChoice(const char* text);

    int m_made = 0;
    GButton* m_jewels[kJewels] = {};
};

// Registers the state with the state registry.
void RegisterStoreControlsDemo();
