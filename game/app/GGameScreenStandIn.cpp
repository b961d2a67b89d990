#include "game/app/GGameScreenStandIn.h"

#include "core/GHtmlLog.h"
#include "game/app/GGameInterface.h"

GGameScreenStandIn::~GGameScreenStandIn() {
    if (m_root && m_root->GetGameScreen() == this) m_root->SetGameScreen(nullptr);
}

int GGameScreenStandIn::Create(GGameInterface* root, const char* fileName) {
    if (!root || !GDialog::Create(root, fileName)) return 0;
    if (!m_levels.Load()) {
        if (root->GetLog()) root->GetLog()->Error("Cannot read the level list %s", GLevelList::kLevelsFile);
        return 0;
    }
    // m_root is set only on success, so LoadLevel and the destructor do nothing for a screen whose
    // Create failed.
    m_root = root;
    root->SetGameScreen(this);
    return 1;
}

int GGameScreenStandIn::LoadLevel(int room, int stage, int level, int restart) {
    (void)restart;
    if (!m_root) return 0;
    GProfile* profile = m_root->GetProfile();
    if (!m_levels.LoadLevel(room, stage, level, profile->difficulty)) return 0;
    profile->room = room;
    profile->stage = stage;
    profile->level = level;
    return 1;
}
