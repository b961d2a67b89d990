#pragma once
// The game screen as far as the game's commands and start-up need it, until
// the real screen with its field and HUD exists: a dialog built from
// "main_form.xml" that keeps the level list and loads levels from it for the
// current player. It owns no field; its on-top flag is kept for the field.
//
// The dialog stack owns it once pushed; the GUI root only points at it and
// forgets it when it goes.
#include "game/play/GLevelList.h"
#include "gui/GDialog.h"

class GGameInterface;

class GGameScreenStandIn : public GDialog {
public:
    static constexpr const char* kFileName = "main_form.xml";

    ~GGameScreenStandIn() override;

    // Builds the dialog and reads the level list; keeps itself in the root.
    // 0 when the dialog cannot be built or the level list cannot be read.
    int Create(GGameInterface* root, const char* fileName);
    // Loads the level at the player's difficulty and stores room, stage and
    // level in the profile; 0 when the level cannot be loaded.
    int LoadLevel(int room, int stage, int level, int restart);
    GLevelList* GetLevelList() { return &m_levels; }

    int32_t onTop = 0;

private:
    GGameInterface* m_root = nullptr;
    GLevelList m_levels;
};
