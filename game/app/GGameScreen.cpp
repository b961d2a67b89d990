#include "game/app/GGameScreen.h"

#include "core/GHtmlLog.h"
#include "game/app/GGameInterface.h"
#include "game/play/GBallFactory.h"
#include "game/play/GGameField.h"
#include "game/play/GGameSpritePool.h"
#include "game/play/GLevelList.h"
#include "game/play/GParticleSystem.h"

GGameScreen::GGameScreen() = default;

GGameScreen::~GGameScreen() {
    if (m_root && m_root->GetGameScreen() == this) m_root->SetGameScreen(nullptr);
}

int GGameScreen::Create(GGameInterface* root, const char* fileName) {
    if (!root || !GDialog::Create(root, fileName)) return 0;
    m_levels.reset(new GLevelList);
    if (!m_levels->Load()) {
        if (root->GetLog()) root->GetLog()->Error("Cannot read the level list %s", GLevelList::kLevelsFile);
        return 0;
    }
    m_root = root;
    root->SetGameScreen(this);
    m_events.Init(root, &m_trophies);
    return 1;
}

int GGameScreen::LoadLevel(int room, int stage, int level, int restart) {
    (void)restart;
    if (!m_root || !m_levels) return 0;
    GProfile* profile = m_root->GetProfile();
    if (!m_levels->LoadLevel(room, stage, level, profile->difficulty)) return 0;
    profile->room = room;
    profile->stage = stage;
    profile->level = level;
    return 1;
}

void GGameScreen::ShowMessage(int kind, const GString* text) { (void)kind, (void)text; }
void GGameScreen::SetScores(int scores) { (void)scores; }
void GGameScreen::SetLives(int lives, int animate) { (void)lives, (void)animate; }

int GGameScreen::PlayerScore() const { return m_root ? int(m_root->GetProfile()->levelScore) : 0; }
void GGameScreen::PlaySound(int event) {
    if (m_root) m_root->PlaySound(event, 1);
}
void GGameScreen::SetTargetProgress(int target, int progress, int total, int colour) {
    (void)target, (void)progress, (void)total, (void)colour;
}
bool GGameScreen::GetCursorPos(int& x, int& y) const {
    if (!m_root) return false;
    const GPoint p = m_root->GetCursorPos();
    x = p.x;
    y = p.y;
    return true;
}
