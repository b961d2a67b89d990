#pragma once
// GFieldEventHandler: the game screen's answer to the field's events. It
// plays their sounds, scores exploded balls and caught bonuses, turns a lost
// level into a try again or a game over, and keeps the books of a won
// level: the progress tree, the best time at the player's difficulty, the
// jewelry made, the next visitors of the store. The screen embeds it and
// hands it to its field; it reaches the profile, the screen and the command
// queue through the GUI root.
#include <cstdint>

#include "core/GArray.h"
#include "core/GRandom.h"
#include "core/GString.h"
#include "game/app/GGameData.h"
#include "game/play/GFieldEvents.h"

class GGameInterface;
class GGameScreen;
class GLevelList;
class GTrophyPanel;

class GFieldEventHandler : public GFieldEvents {
public:
    // Sound events of the sound scheme that the field's events play.
    enum Sound {
        kSoundGunShot = 0,
        kSoundGunSwap = 1,
        kSoundLevelCompleted = 5,
        kSoundLevelLost = 6,
        kSoundDestroy = 9,
        kSoundSlowBonus = 12,
        kSoundStopBonus = 13,
        kSoundReverseBonus = 14,
        kSoundLaserBonus = 15,
        kSoundEatBonus = 16,
        kSoundColorBonus = 17,
        kSoundRainbowBonus = 18,
        kSoundZapBonus = 19,
        kSoundAppearBalls = 23,
        kSoundJewelry = 24,
        kSoundGameOver = 25,
        kSoundParticles = 26,
        kSoundBackBalls = 27,
        kSoundHitNoExplosion = 28,
        kSoundFallBall = 29,
        kSoundFastBalls = 30,
    };
    // What follows a won level and a lost one with lives left.
    static constexpr const char* kWonCommands = "cmCloseDialog(LocalMenu);cmShowDialog(statistic.xml)";
    static constexpr const char* kTryAgainCommands = "cmCloseDialog(LocalMenu);cmShowDialog(try_again.xml)";

    // Keeps the root and the trophy panel (neither owned); 0 without a root.
    int Init(GGameInterface* root, GTrophyPanel* trophies);
    // The generator of the visitor draw; seeded from the program's seed
    // source by default.
    void SeedRandom(uint32_t seed) { m_random.SetSeed(seed); }

    void OnGunShot() override { Play(kSoundGunShot); }
    void OnGunSwap() override { Play(kSoundGunSwap); }
    void OnTargetsComplete() override;
    void OnLevelWon() override;
    void OnLevelLost() override;
    void OnFastBalls() override { Play(kSoundFastBalls); }
    void OnBallsAppear() override { Play(kSoundAppearBalls); }
    void OnChainsBack() override { Play(kSoundBackBalls); }
    void OnBallFell(int /*colour*/, int /*bonus*/) override { Play(kSoundFallBall); }
    void OnBallsExploded(int colour, int bonus, int setSize, int count) override;
    void OnBonusCaught(int bonus) override;
    void OnHitNoExplosion() override { Play(kSoundHitNoExplosion); }
    void OnIndicatorLaunched() override { Play(kSoundParticles); }
    void OnJewelryCreated(const GString& name) override;

    // --- the won level's books, each on its own ---

    // Gives an empty progress tree the level list's shape: a record (not
    // done, no times) for every level of every stage of every room. A tree
    // that has records is left alone.
    static void BuildProgressTree(GArray<GArray<GArray<GLevelProgress>>>& tree, const GLevelList& levels);
    // Adds the names the list lacks and sorts it in ascending order. A name
    // longer than GProfile::kLongestId names no piece the game keeps and is
    // left out: the player's record keeps the list. Returns how many were.
    static uint32_t AddJewelry(GArray<GString>& mine, const GArray<GString>& names);
    // In-place quicksort with the last element of each range as the pivot.
    static void SortJewelry(GArray<GString>& names);
    // The sound of a caught bonus; -1 for a bonus that plays none.
    static int BonusSound(int bonus);

private:
    GGameScreen* Screen() const;
    void Play(int sound) const;
    // The level score goes up by points and the HUD shows it.
    void AddScore(int points) const;

    GGameInterface* m_root = nullptr;
    GTrophyPanel* m_trophies = nullptr;
    GRandom m_random;
};
