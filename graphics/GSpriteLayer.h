#pragma once
// A group of sprites kept as one contiguous run of a screen's sprite list,
// so that it can be put into a screen, emptied, extended, shrunk and sorted
// as a whole. The layer never owns its sprites.
#include <cstdint>

#include "core/GArray.h"

class GScreen;
class GSprite;

// Orders sprites for GSpriteLayer::Sort; the default finds every pair equal.
class GSpriteComparator {
public:
    virtual ~GSpriteComparator() = default;
    // Negative when a goes before b.
    virtual int Compare(const GSprite* a, const GSprite* b) {
        (void)a;
        (void)b;
        return 0;
    }
};

class GSpriteLayer {
public:
    GSpriteLayer() = default;
    virtual ~GSpriteLayer() = default;
    GSpriteLayer(const GSpriteLayer&) = delete;
    GSpriteLayer& operator=(const GSpriteLayer&) = delete;

    // Binds the layer to the screen and appends its sprites on top of the
    // screen's list (a sprite that does not fit is left out). Ignored when
    // the layer has a screen already or none is given.
    void Attach(GScreen* screen);
    // Takes the layer's run out of the screen's list; the binding stays, so
    // sprites added later go to the same place.
    void RemoveRun();
    // RemoveRun, then forgets the sprites.
    void Clear();
    // After others edited the list before the run: the run starts where the
    // layer's first sprite now stands (-1 when it is not in the list).
    void UpdateFirstIndex();
    // Appends the sprite to the layer and, when bound, to the end of the run.
    void Add(GSprite* sprite);
    // Removes the sprite from the layer and, when bound, its first entry in
    // the screen's list, whether the layer held it or not.
    void Remove(GSprite* sprite);
    // Sorts the layer and its run alike (none: the default comparator).
    // Each sprite moved by an exchange gets a previous x or y of -1, so the
    // next frame update redraws it in its new place of the z-order.
    void Sort(GSpriteComparator* comparator);

    GScreen* Screen() const { return m_screen; }
    int16_t FirstIndex() const { return m_first; }
    const GArray<GSprite*>& Sprites() const { return m_sprites; }

private:
    bool Bound() const { return m_screen && m_first >= 0; }
    void ListChanged();
    void SortRange(int lo, int hi, GSpriteComparator& comparator);
    void SortListRange(int lo, int hi, GSpriteComparator& comparator);

    GScreen* m_screen = nullptr;
    GArray<GSprite*> m_sprites;
    int16_t m_first = -1;
    GSpriteComparator m_comparator;
};
