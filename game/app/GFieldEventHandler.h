#pragma once
// GFieldEventHandler: the game screen's answer to the field's events:
// scoring, sounds, lives, try again and game over, the won level's
// bookkeeping. Until those rules exist it answers like the base.
#include "game/play/GFieldEvents.h"

class GGameInterface;
class GTrophyPanel;

class GFieldEventHandler : public GFieldEvents {
public:
    // Keeps the root and the trophy panel; 0 without a root.
    int Init(GGameInterface* root, GTrophyPanel* trophies);

protected:
    GGameInterface* m_root = nullptr;
    GTrophyPanel* m_trophies = nullptr;
};
