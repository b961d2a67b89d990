#pragma once
// The renderer's two lists: the sprite list GClipArray, which holds the
// sprites in z-order (index 0 drawn first), and the dirty list GRectArray,
// which holds the rectangles the current frame must redraw. Both have a
// fixed capacity, allocated once and never grown, so a frame allocates
// nothing. Counts and indices are signed 16-bit.
#include <cstdint>
#include <new>

#include "core/GRect.h"

class GSprite;

template <class T>
class GFixedArray {
public:
    // A list that cannot allocate its items has capacity 0.
    explicit GFixedArray(int capacity) {
        if (capacity <= 0) return;
        m_items = new (std::nothrow) T[capacity];
        if (m_items) m_capacity = static_cast<int16_t>(capacity);
    }
    ~GFixedArray() { delete[] m_items; }
    GFixedArray(const GFixedArray&) = delete;
    GFixedArray& operator=(const GFixedArray&) = delete;

    // Index of the new entry, or -1 when the list is full.
    int Add(const T& item) {
        if (m_count >= m_capacity) return -1;
        m_items[m_count] = item;
        return m_count++;
    }

    int16_t Count() const { return m_count; }
    int16_t Capacity() const { return m_capacity; }
    // No range check.
    T* At(int index) { return &m_items[index]; }
    const T* At(int index) const { return &m_items[index]; }

protected:
    // Null when the items cannot be allocated.
    template <class List>
    static List* CreateList(int capacity) {
        List* list = new (std::nothrow) List(capacity);
        if (list && list->m_capacity == 0 && capacity > 0) {
            delete list;
            return nullptr;
        }
        return list;
    }

    T* m_items = nullptr;
    int16_t m_count = 0;
    int16_t m_capacity = 0;
};

// The sprite list never owns its sprites.
class GClipArray : public GFixedArray<GSprite*> {
public:
    explicit GClipArray(int capacity) : GFixedArray(capacity) {}
    static GClipArray* Create(int capacity) { return CreateList<GClipArray>(capacity); }

    // 0 when the list is full; otherwise the entries from index up move one
    // place up and the sprite takes index (index == count appends), 1.
    int InsertAt(int index, GSprite* sprite);
    // n is cut to count - index; later entries keep their order.
    void RemoveRange(int index, int n);
    // First i in [from, to) holding the sprite, or -1.
    int FindFrom(const GSprite* sprite, int from, int to) const;
    int IndexOf(const GSprite* sprite) const { return FindFrom(sprite, 0, m_count); }
};

// Once every rectangle of a frame went through AddMerged, no two rectangles
// of the dirty list share a pixel. The order carries no meaning.
class GRectArray : public GFixedArray<GRect> {
public:
    explicit GRectArray(int capacity) : GFixedArray(capacity) {}
    static GRectArray* Create(int capacity) { return CreateList<GRectArray>(capacity); }

    // Absorbs every rectangle sharing a pixel with the new one (scanning
    // again after each pass that merged, since the grown rectangle may now
    // meet one already passed) and stores the union. Returns what the final
    // Add returns: -1 only when nothing merged and the list is full.
    int AddMerged(const GRect& rect);
    // As AddMerged, but grows the rectangle by one pixel on each side first,
    // absorbs in one pass without restarting, and stores the grown rectangle.
    int AddMergedTouching(const GRect& rect);

    // The last rectangle moves into the slot.
    void RemoveAt(int index) { m_items[index] = m_items[--m_count]; }
    void Clear() { m_count = 0; }

private:
    // One pass absorbing into r every rectangle that overlaps it; true when
    // anything merged.
    bool AbsorbOverlapping(GRect& r);
};
