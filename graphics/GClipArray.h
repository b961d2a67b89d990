#pragma once
// The sprite list: a fixed-capacity array of sprite pointers in z-order,
// index 0 drawn first. Allocated once and never grown, so a frame allocates
// nothing. The list never owns its sprites.
#include <cstdint>

class GSprite;

class GClipArray {
public:
    // A list that cannot allocate its items has capacity 0.
    explicit GClipArray(int capacity);
    ~GClipArray();
    GClipArray(const GClipArray&) = delete;
    GClipArray& operator=(const GClipArray&) = delete;

    // Null when the items cannot be allocated.
    static GClipArray* Create(int capacity);

    // Index of the new entry, or -1 when the list is full.
    int Add(GSprite* sprite);
    // 0 when the list is full; otherwise the entries from index up move one
    // place up and the sprite takes index (index == count appends), 1.
    int InsertAt(int index, GSprite* sprite);
    // n is cut to count - index; later entries keep their order.
    void RemoveRange(int index, int n);

    int16_t Count() const { return m_count; }
    int16_t Capacity() const { return m_capacity; }
    // No range check.
    GSprite** At(int index) { return &m_items[index]; }
    GSprite* const* At(int index) const { return &m_items[index]; }
    // First i in [from, to) holding the sprite, or -1.
    int FindFrom(const GSprite* sprite, int from, int to) const;
    int IndexOf(const GSprite* sprite) const { return FindFrom(sprite, 0, m_count); }

private:
    GSprite** m_items = nullptr;
    int16_t m_count = 0;
    int16_t m_capacity = 0;
};
