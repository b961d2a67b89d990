/*
 * Answers the game field's events for the game screen: each event plays its sound from the sound
 * scheme, and scoring events add to the profile's level score and refresh the HUD. A won level
 * records its progress, jewelry and time, draws the next day's visitors, saves the profile and
 * queues the statistics dialog. A lost level either costs a life and queues the try-again dialog,
 * or ends the game. The root must be set through Init first; Screen and Play tolerate a missing
 * root or screen.
 */
#include "game/app/GFieldEventHandler.h"

#include <utility>

#include "core/GHtmlLog.h"
#include "game/app/GGameData.h"
#include "game/app/GGameInterface.h"
#include "game/app/GGameScreen.h"
#include "game/play/GGameField.h"
#include "game/play/GLevelData.h"
#include "game/play/GLevelList.h"

// The root is stored even when null, so a failed Init leaves a handler whose events only return
// early or play nothing.
int GFieldEventHandler::Init(GGameInterface* root, GTrophyPanel* trophies) {
    m_root = root;
    m_trophies = trophies;
    return root ? 1 : 0;
}

GGameScreen* GFieldEventHandler::Screen() const {
    return m_root ? m_root->GetGameScreen() : nullptr;
}

void GFieldEventHandler::Play(int sound) const {
    if (m_root) m_root->PlaySound(sound, 1);
}

// The HUD is refreshed only when a game screen exists; the profile's score changes either way.
void GFieldEventHandler::AddScore(int points) const {
    GProfile* profile = m_root->GetProfile();
    profile->levelScore += points;
    if (GGameScreen* screen = Screen()) screen->SetScores(profile->levelScore);
}

// For example, kBonusPredator gives kSoundEatBonus (16); a bonus outside the list gives -1, and
// OnBonusCaught then plays nothing but still scores.
int GFieldEventHandler::BonusSound(int bonus) {
    switch (bonus) {
    case kBonusSlow: return kSoundSlowBonus;
    case kBonusStop: return kSoundStopBonus;
    case kBonusReverse: return kSoundReverseBonus;
    case kBonusPredator: return kSoundEatBonus;
    case kBonusColor: return kSoundColorBonus;
    case kBonusLaser: return kSoundLaserBonus;
    case kBonusEquivalent: return kSoundRainbowBonus;
    case kBonusLumbago: return kSoundZapBonus;
    default: return -1;
    }
}

// The destroy sound plays first, so it is heard even when the level list or the colour's points
// are missing and nothing is scored.
void GFieldEventHandler::OnBallsExploded(int colour, int /*bonus*/, int /*setSize*/, int count) {
    Play(kSoundDestroy);
    GGameScreen* screen = Screen();
    if (!screen || !screen->GetLevelList()) return;
    const GBallPoints* points = screen->GetLevelList()->GetBallPoints(colour);
    if (!points) return;
    // The closing explosions of a won level pay the end bonus.
    if (screen->GetGameField() && screen->GetGameField()->IsLevelWon()) {
        // For example, 4 balls with bpoints 25 add 100 to both the level bonus and the level
        // score.
        const int bonus = count * points->bpoints;
        m_root->GetProfile()->levelBonus += bonus;
        AddScore(bonus);
    } else {
        AddScore(count * points->points);
    }
}

void GFieldEventHandler::OnBonusCaught(int bonus) {
    const int sound = BonusSound(bonus);
    if (sound >= 0) Play(sound);
    GGameScreen* screen = Screen();
    // Scores only when the level list knows the bonus.
    const GBonusInfo* info = screen && screen->GetLevelList() ? screen->GetLevelList()->GetBonusInfo(bonus) : nullptr;
    if (info) AddScore(info->points);
}

void GFieldEventHandler::OnTargetsComplete() {
    if (GGameScreen* screen = Screen()) screen->ShowMessage(GGameScreen::kMessageTargets);
}

void GFieldEventHandler::OnLevelWon() {
    Play(kSoundLevelCompleted);
    if (!m_root) return;
    GProfile* profile = m_root->GetProfile();
    GGameScreen* screen = Screen();
    GLevelList* levels = screen ? screen->GetLevelList() : nullptr;
    const GLevelEntry* entry = levels ? levels->GetCurrentLevelEntry() : nullptr;
    // The tree is built before the record lookup, so a profile whose tree is still empty gets a
    // record for the current level.
    if (levels) BuildProgressTree(profile->progress, *levels);
    if (GLevelProgress* record = profile->GetLevelProgress(profile->room, profile->stage, profile->level)) {
        record->done = 1;
        if (const uint32_t left = AddJewelry(profile->myJewelry, entry ? entry->jewelry : GArray<GString>()))
            LogOrDefault(m_root->GetLog())
                .Error("The level names %u pieces of jewelry longer than %u characters; they are not made", left,
                       GProfile::kLongestId);
        // The times array is indexed by difficulty, so only difficulties up to 2 record a time.
        if (profile->difficulty <= 2 && screen && screen->GetGameField())
            record->times[profile->difficulty] = screen->GetGameField()->LevelTime();
    }
    // A maxCustomers of -1 keeps the profile's current visitor limit.
    if (entry && entry->maxCustomers != -1) profile->maxClients = entry->maxCustomers;
    profile->BeginDay(m_random);
    if (screen) screen->ShowMessage(GGameScreen::kMessageNone);
    // The won level is on disk before anything else can happen.
    profile->Save();
    m_root->PostCommandList(kWonCommands);
}

void GFieldEventHandler::OnLevelLost() {
    if (!m_root) return;
    GProfile* profile = m_root->GetProfile();
    GGameScreen* screen = Screen();
    // No lives left counts as the last one.
    if (uint32_t(profile->lives) <= 1) {
        profile->tutorialFlags[GProfile::kFlagWasGameOver] = 1;
        Play(kSoundGameOver);
        if (screen) screen->ShowMessage(GGameScreen::kMessageGameOver);
        return;
    }
    Play(kSoundLevelLost);
    --profile->lives;
    if (screen) screen->SetLives(profile->lives, 1);
    // The decremented lives are saved before the try-again dialog is queued.
    profile->Save();
    m_root->PostCommandList(kTryAgainCommands);
}

void GFieldEventHandler::OnJewelryCreated(const GString& name) {
    if (!m_root) return;
    GProfile* profile = m_root->GetProfile();
    const GJewelryInfo* piece = profile->FindJewelry(name);
    if (!piece) {
        if (m_root->GetLog()) m_root->GetLog()->Error("A level made the jewelry \"%s\" that jewelry.xml lacks", name.CStr());
        return;
    }
    // The message shows the text for the piece's type from the types table, with "Type" as the
    // fallback.
    const GString text = profile->GetTypeText(kTableTypes, piece->type, GString("Type"));
    if (GGameScreen* screen = Screen()) screen->ShowMessage(GGameScreen::kMessageText, &text);
    Play(kSoundJewelry);
}

void GFieldEventHandler::BuildProgressTree(GArray<GArray<GArray<GLevelProgress>>>& tree, const GLevelList& levels) {
    // A non-empty tree is kept as it is, even if its shape differs from the level list.
    if (!tree.IsEmpty()) return;
    for (int r = 0; r < levels.GetRoomCount(); ++r) {
        GArray<GArray<GLevelProgress>> stages;
        for (int s = 0; s < levels.GetStageCount(r); ++s) {
            GArray<GLevelProgress> records;
            for (int l = 0; l < levels.GetLevelCount(r, s); ++l) records.PushBack(GLevelProgress());
            stages.PushBack(std::move(records));
        }
        tree.PushBack(std::move(stages));
    }
}

uint32_t GFieldEventHandler::AddJewelry(GArray<GString>& mine, const GArray<GString>& names) {
    uint32_t left = 0;
    for (const GString& name : names) {
        // Names in the level's list are checked against mine after each push, so a duplicate such
        // as {"ring", "ring"} adds one "ring".
        if (name.Length() > GProfile::kLongestId)
            ++left;
        else if (!ListContains(mine, name))
            mine.PushBack(name);
    }
    // Sorting runs even when nothing was added, so the list always comes back ordered.
    SortJewelry(mine);
    return left;
}

void GFieldEventHandler::SortJewelry(GArray<GString>& names) {
    names.Sort([](const GString* a, const GString* b) { return *a < *b; });
}
