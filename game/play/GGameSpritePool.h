#pragma once
// The game sprite pool: every sprite the game screen draws during play comes
// from here. The pool reuses sprite objects, so that balls, particles and
// effects stop allocating once it has grown, and sorts them into depth
// layers: right after a marker sprite of its own, the screen's draw list
// holds one contiguous run per layer, layer 0 first. A sprite thus draws
// above every sprite of a lower layer and below every sprite of a higher
// one, whatever order they were handed out in.
//
// A layer never gives its sprites back to the draw list: a released sprite
// is hidden and waits in its place for the next user of that layer.
#include <cstdint>

#include "game/play/GPtrArray.h"
#include "graphics/GSprite.h"
#include "graphics/GTransformSprite.h"

class GGameSpriteLayer;
class GGameSpritePool;
class GHtmlLog;
class GScreen;

// The links a pooled sprite carries for its layer's lists.
template <class Sprite>
struct GPoolLinks {
    Sprite* next = nullptr;
    Sprite* prev = nullptr;
    GGameSpriteLayer* layer = nullptr;
    bool handedOut = false;  // on the layer's handed-out list
};

class GPoolSprite : public GSprite, public GPoolLinks<GPoolSprite> {};

class GPoolTransformSprite : public GTransformSprite, public GPoolLinks<GPoolTransformSprite> {};

// A doubly linked list through the sprites' own links: appended at the tail,
// taken from the tail.
template <class Sprite>
class GPoolList {
public:
    Sprite* Head() const { return m_head; }
    Sprite* Tail() const { return m_tail; }
    bool IsEmpty() const { return !m_head; }

    void Append(Sprite* s) {
        s->prev = m_tail;
        s->next = nullptr;
        if (m_tail)
            m_tail->next = s;
        else
            m_head = s;
        m_tail = s;
    }
    void Remove(Sprite* s) {
        if (s->prev)
            s->prev->next = s->next;
        else
            m_head = s->next;
        if (s->next)
            s->next->prev = s->prev;
        else
            m_tail = s->prev;
        s->next = s->prev = nullptr;
    }
    // True when the sprite is one of this list's.
    bool Holds(const Sprite* s) const {
        for (const Sprite* p = m_head; p; p = p->next)
            if (p == s) return true;
        return false;
    }
    // Deletes every sprite of the list.
    void DeleteAll() {
        for (Sprite* s = m_head; s;) {
            Sprite* next = s->next;
            delete s;
            s = next;
        }
        m_head = m_tail = nullptr;
    }

private:
    Sprite* m_head = nullptr;
    Sprite* m_tail = nullptr;
};

class GGameSpriteLayer {
public:
    GGameSpriteLayer(int index, GGameSpritePool* pool) : m_index(index), m_pool(pool) {}
    ~GGameSpriteLayer();
    GGameSpriteLayer(const GGameSpriteLayer&) = delete;
    GGameSpriteLayer& operator=(const GGameSpriteLayer&) = delete;

    int Index() const { return m_index; }
    // How many of the pool's sprites lie between the marker and this run.
    int Start() const { return m_start; }
    // How many sprites the layer has made; all of them stay in the list.
    int Count() const { return m_count; }
    GScreen* Screen() const { return m_screen; }

    GPoolSprite* GetSprite();
    void ReleaseSprite(GPoolSprite* sprite);
    GPoolTransformSprite* GetTransformSprite();
    void ReleaseTransformSprite(GPoolTransformSprite* sprite);
    // Makes n free sprites of the kind; false when the draw list refused one
    // (those made before it stay).
    bool Reserve(int n);
    bool ReserveTransform(int n);

    const GPoolList<GPoolSprite>& FreeSprites() const { return m_free; }
    const GPoolList<GPoolSprite>& UsedSprites() const { return m_used; }
    const GPoolList<GPoolTransformSprite>& FreeTransforms() const { return m_freeTransform; }
    const GPoolList<GPoolTransformSprite>& UsedTransforms() const { return m_usedTransform; }

private:
    friend class GGameSpritePool;

    // Puts a sprite just made at the end of the layer's run; false, leaving
    // the layer as it was, when the draw list refuses it.
    bool Place(GSprite* sprite);
    // Appends every sprite of the layer to the end of the draw list, in the
    // pool's order; false when one did not fit.
    bool AppendAll(GScreen* screen);

    // A new sprite of the kind at the end of the layer's run; none when
    // memory or the draw list refuses it.
    template <class Sprite>
    Sprite* Make();
    template <class Sprite>
    bool ReserveInto(GPoolList<Sprite>& freeList, int n);

    int m_index;
    GGameSpritePool* m_pool;
    GScreen* m_screen = nullptr;
    int m_start = 0;
    int m_count = 0;
    GPoolList<GPoolSprite> m_free;
    GPoolList<GPoolSprite> m_used;
    GPoolList<GPoolTransformSprite> m_freeTransform;
    GPoolList<GPoolTransformSprite> m_usedTransform;
};

class GGameSpritePool {
public:
    static constexpr int kLayerCount = 48;

    // A busy field, which the shared draw list must hold besides the
    // dialogs' own sprites: every particle, the laser dots of the sight,
    // four sprites for each ball of three full chains, and the HUD.
    static constexpr int kBusyParticles = 400;
    static constexpr int kBusyLaserDots = 150;
    static constexpr int kBusyChainBalls = 250;
    static constexpr int kBusyHud = 200;
    static constexpr int BusyFieldSprites() {
        return kBusyParticles + kBusyLaserDots + 4 * 3 * kBusyChainBalls + kBusyHud;
    }

    // A pool of layerCount empty layers, attached to no screen; none when
    // the count is not positive or memory runs out. The store is handed to
    // every transform sprite the pool makes.
    static GGameSpritePool* Create(int layerCount, const GSpriteBitmaps* store);
    virtual ~GGameSpritePool();
    GGameSpritePool(const GGameSpritePool&) = delete;
    GGameSpritePool& operator=(const GGameSpritePool&) = delete;

    // With a screen: appends the marker and then every layer's sprites to
    // the end of the screen's draw list, layer by layer. A list without
    // room for all of them is left alone and the pool stays unattached
    // (logged); the result is then 0. With none: the pool forgets its
    // screen and leaves the old list as it is. Otherwise the layer count.
    virtual int Attach(GScreen* screen);
    // Takes the marker and every layer's sprites out of the draw list of the
    // screen the pool is attached to and forgets the screen; nothing when
    // the pool is not attached.
    void Detach();
    // Makes n free plain sprites in the layer; false for a layer outside
    // the pool or when the draw list is full.
    virtual bool Reserve(int layer, int n);
    // A hidden sprite of the layer: the last one released there, keeping
    // what its last user set, or a fresh one. None for a layer outside the
    // pool or when a fresh one finds the draw list full.
    virtual GPoolSprite* GetSprite(int layer);
    // Hides the sprite and keeps it for the next GetSprite of its layer.
    // Nothing for none or for a sprite that is not handed out.
    virtual void ReleaseSprite(GPoolSprite* sprite);
    virtual bool ReserveTransform(int layer, int n);
    virtual GPoolTransformSprite* GetTransformSprite(int layer);
    virtual void ReleaseTransformSprite(GPoolTransformSprite* sprite);

    int LayerCount() const { return m_layers.Count(); }
    GGameSpriteLayer* Layer(int layer) const { return m_layers.At(layer); }
    GScreen* Screen() const { return m_screen; }
    const GSprite* Marker() const { return &m_marker; }
    const GSpriteBitmaps* Store() const { return m_store; }
    // Where refused insertions are reported; none keeps them quiet.
    void SetLog(GHtmlLog* log) { m_log = log; }

private:
    friend class GGameSpriteLayer;

    explicit GGameSpritePool(const GSpriteBitmaps* store) : m_store(store) {}
    // Index in the draw list right after the marker; -1 when the marker is
    // not in it.
    int RunStart() const;
    // The pool's run in the draw list: the marker and every layer's sprites.
    int RunLength() const;
    // The layers above the given one begin n sprites later.
    void ShiftStarts(int layer, int n);
    void LogRefused(int layer);

    const GSpriteBitmaps* m_store;
    GSprite m_marker;
    GScreen* m_screen = nullptr;
    GPtrArray<GGameSpriteLayer> m_layers;
    GHtmlLog* m_log = nullptr;
};
