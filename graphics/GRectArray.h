#pragma once
// The dirty list: a fixed-capacity array of rectangles that the current
// frame must redraw. Its order carries no meaning. Once every rectangle of
// a frame went through AddMerged, no two rectangles share a pixel.
#include <cstdint>

#include "core/GRect.h"

class GRectArray {
public:
    // A list that cannot allocate its items has capacity 0.
    explicit GRectArray(int capacity);
    ~GRectArray();
    GRectArray(const GRectArray&) = delete;
    GRectArray& operator=(const GRectArray&) = delete;

    // Null when the items cannot be allocated.
    static GRectArray* Create(int capacity);

    // Index of the copy, or -1 when the list is full.
    int Add(const GRect& rect);
    // Absorbs every rectangle sharing a pixel with the new one (restarting
    // the scan after each pass that merged, since the grown rectangle may now
    // meet one already passed) and stores the union. Returns what the final
    // Add returns: -1 only when nothing merged and the list is full.
    int AddMerged(const GRect& rect);
    // As AddMerged, but grows the rectangle by one pixel on each side first,
    // absorbs in one pass without restarting, and stores the grown rectangle.
    int AddMergedTouching(const GRect& rect);

    int16_t Count() const { return m_count; }
    int16_t Capacity() const { return m_capacity; }
    // No range check.
    GRect* At(int index) { return &m_items[index]; }
    const GRect* At(int index) const { return &m_items[index]; }
    // The last rectangle moves into the slot.
    void RemoveAt(int index) { m_items[index] = m_items[--m_count]; }
    void Clear() { m_count = 0; }

private:
    // One pass absorbing into r every rectangle that overlaps it; true when
    // anything merged.
    bool AbsorbOverlapping(GRect& r);

    GRect* m_items = nullptr;
    int16_t m_count = 0;
    int16_t m_capacity = 0;
};
