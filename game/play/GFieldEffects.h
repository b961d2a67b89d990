#pragma once
// Short sprite effects of the game field: the rising score digits that show
// what a shot earned and the explosion animation of each exploding ball.
// The field starts them with a sprite-pool layer and a small parameter
// record, ticks them every frame and drops each when its Tick reports that
// it has ended; the effect objects are reused from level to level.
//
// Their pictures: "DIGITS" + d for the digit d, and 21 frames per ball
// colour from "EXPLODE_BLACK" on (colour c starts at "EXPLODE_BLACK" + 21 c).
// An effect object looks its base picture up when it first starts and keeps
// it; without the picture an effect shows nothing and ends at its first tick.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/GFixed.h"

class GBitmapStore;
class GGameSpritePool;
class GPoolSprite;

class GFieldEffect {
public:
    GFieldEffect() = default;
    virtual ~GFieldEffect() = default;
    GFieldEffect(const GFieldEffect&) = delete;
    GFieldEffect& operator=(const GFieldEffect&) = delete;

    void Init(GBitmapStore* store, GGameSpritePool* pool) {
        m_store = store;
        m_pool = pool;
    }
    // One frame; false once the effect has ended and given its sprites back.
    virtual bool Tick() = 0;
    // Gives the sprites back at once.
    virtual void Clear() = 0;

protected:
    // The base picture's index, looked up on first use; -1 when missing.
    int Base(int& cache, const char* name);

    GBitmapStore* m_store = nullptr;
    GGameSpritePool* m_pool = nullptr;
};

class GScoreDigits : public GFieldEffect {
public:
    struct Params {
        int x = 0, y = 0;          // the centre
        float dx = 0, dy = 0;      // pixels a frame
        float fade = 0;            // alpha lost a frame
        int value = 0;
    };

    ~GScoreDigits() override { Clear(); }

    // One sprite per decimal digit, the most significant leftmost,
    // neighbours overlapping by 4 pixels, the whole centred on (x, y).
    void Start(int layer, const Params& params);
    // Fades and moves the digits; they go back to the pool when the alpha
    // reaches 0.
    bool Tick() override;
    void Clear() override;

    // Least significant first.
    const std::vector<GPoolSprite*>& Sprites() const { return m_sprites; }

    static constexpr int kOverlap = 4;

private:
    GFixed m_vx, m_vy;  // to 1/32 pixel
    float m_fade = 0;
    float m_alpha = 255;
    std::vector<GPoolSprite*> m_sprites;
    int m_digits = -2;  // "DIGITS", not looked up yet
};

class GBallExplosion : public GFieldEffect {
public:
    struct Params {
        int x = 0, y = 0;  // the centre
        int colour = 0;
    };

    static constexpr int kFrames = 21;

    ~GBallExplosion() override { Clear(); }

    void Start(int layer, const Params& params);
    // Shows the next of the 21 frames; after the last the sprite goes back.
    bool Tick() override;
    void Clear() override;

    const GPoolSprite* Sprite() const { return m_sprite; }

private:
    GPoolSprite* m_sprite = nullptr;
    int m_first = -1;
    int m_counter = 0;
    int m_explode = -2;  // "EXPLODE_BLACK", not looked up yet
};

// A pool of one effect kind: effects that ended wait on the free list and
// are started again before a new one is made. Both lists keep their order.
template <class Effect>
class GFieldEffectPool {
public:
    GFieldEffectPool() = default;
    ~GFieldEffectPool() {
        for (Effect* e : m_running) delete e;
        for (Effect* e : m_free) delete e;
    }
    GFieldEffectPool(const GFieldEffectPool&) = delete;
    GFieldEffectPool& operator=(const GFieldEffectPool&) = delete;

    bool Init(GBitmapStore* store, GGameSpritePool* pool) {
        m_store = store;
        m_pool = pool;
        return store && pool;
    }
    // Starts an effect: the first free one, else a new one.
    Effect* Add(int layer, const typename Effect::Params& params) {
        Effect* e;
        if (!m_free.empty()) {
            e = m_free.front();
            m_free.erase(m_free.begin());
        } else {
            e = new Effect;
            e->Init(m_store, m_pool);
        }
        m_running.push_back(e);
        e->Start(layer, params);
        return e;
    }
    // Ticks every running effect and frees those that ended; true while
    // any is still running.
    bool Update() {
        size_t kept = 0;
        for (Effect* e : m_running) {
            if (e->Tick())
                m_running[kept++] = e;
            else
                m_free.push_back(e);
        }
        m_running.resize(kept);
        return kept > 0;
    }
    // Ends every running effect at once.
    void Clear() {
        for (Effect* e : m_running) {
            e->Clear();
            m_free.push_back(e);
        }
        m_running.clear();
    }
    const std::vector<Effect*>& Running() const { return m_running; }
    size_t FreeCount() const { return m_free.size(); }

private:
    GBitmapStore* m_store = nullptr;
    GGameSpritePool* m_pool = nullptr;
    std::vector<Effect*> m_running;
    std::vector<Effect*> m_free;
};
