#include "game/app/GFieldEventHandler.h"

int GFieldEventHandler::Init(GGameInterface* root, GTrophyPanel* trophies) {
    m_root = root;
    m_trophies = trophies;
    return root ? 1 : 0;
}
