#pragma once
// Coins: at each coin place of a level a coin appears, stays a while,
// fades away and stays away, over and over; a shot that touches a shown
// coin collects it. Each appearance draws the coin's type from the place's
// probabilities.
//
// Pictures: 11 frames per coin type from "COINS" on (type t starts at
// "COINS" + 11 t); a coin turns through them and back.
#include <cstdint>

#include "core/GRandom.h"
#include "game/play/GPtrArray.h"

class GBitmapStore;
class GCoinManager;
class GGameSpritePool;
class GLevelData;
class GPoolSprite;
struct GCoinPlace;

class GCoin {
public:
    enum Phase : int { kAppearing = 0, kShown = 1, kDisappearing = 2, kAbsent = 3 };

    static constexpr int kFramesPerType = 11;
    static constexpr int kLayer = 37;

    // Absent, for the place's beg_nonexist_time frames.
    GCoin(const GCoinPlace* place, GCoinManager* manager);
    virtual ~GCoin();
    GCoin(const GCoin&) = delete;
    GCoin& operator=(const GCoin&) = delete;

    // Collected: absent at once.
    virtual void Kill() { SetPhase(kAbsent); }
    // One frame; the alive flag.
    bool Tick();

    bool IsAlive() const { return m_alive; }
    int GetType() const { return m_type; }
    int GetX() const;
    int GetY() const;
    int GetPhase() const { return m_phase; }
    int GetFramesLeft() const { return m_framesLeft; }
    const GPoolSprite* Sprite() const { return m_sprite; }

private:
    void SetPhase(int phase);

    const GCoinPlace* m_place;
    bool m_alive = false;
    int m_type = 0;
    GCoinManager* m_manager;
    int m_phase = kAbsent;
    int m_framesLeft = 0;
    float m_alphaStep = 0;
    float m_alpha = 0;
    GPoolSprite* m_sprite = nullptr;
    float m_animation = 0;
    int m_firstFrame = 0;
};

class GCoinManager {
public:
    GCoinManager() = default;
    ~GCoinManager() { Clear(); }
    GCoinManager(const GCoinManager&) = delete;
    GCoinManager& operator=(const GCoinManager&) = delete;

    // False when any is missing; looks "COINS" up.
    bool Init(GBitmapStore* store, GGameSpritePool* pool, GLevelData* level);
    // One coin per coin place of the level, in order, replacing the old
    // ones. Without the coin pictures the level has no coins.
    bool CreateCoins();
    // Ticks every coin; true when one of them is alive.
    bool Tick();
    void Clear();

    // 0 for n of 1 or less, else a random number below n.
    int RandomIndex(int n);

    int GetCoinCount() const { return m_coins.Count(); }
    GCoin* GetCoin(int i) const { return m_coins.At(i); }
    GGameSpritePool* GetSpritePool() const { return m_pool; }
    int GetCoinsBitmap() const { return m_coinsBitmap; }
    GRandom& Random() { return m_random; }

private:
    GPtrArray<GCoin> m_coins;
    GRandom m_random;
    GLevelData* m_level = nullptr;
    GBitmapStore* m_store = nullptr;
    GGameSpritePool* m_pool = nullptr;
    int m_coinsBitmap = -1;
};
