/*
 * Inserts and removes sprites by shifting pointers with memmove, so the z-order of the remaining
 * entries holds. New dirty rectangles are folded into the ones they meet before they are stored.
 */
#include "graphics/GClipArray.h"

#include <cstring>

// index must lie in 0..count; the memmove shifts count - index pointers, which is none when
// appending at index == count.
int GClipArray::InsertAt(int index, GSprite* sprite) {
    if (m_count >= m_capacity) return 0;
    std::memmove(&m_items[index + 1], &m_items[index], sizeof(GSprite*) * (m_count - index));
    m_items[index] = sprite;
    ++m_count;
    return 1;
}

void GClipArray::RemoveRange(int index, int n) {
    // With count 5, index 3 and n 4, n is cut to 2, no later entries move (5 - 3 - 2 = 0) and
    // count becomes 3.
    if (n > m_count - index) n = m_count - index;
    if (n <= 0) return;
    std::memmove(&m_items[index], &m_items[index + n], sizeof(GSprite*) * (m_count - index - n));
    m_count = static_cast<int16_t>(m_count - n);
}

int GClipArray::FindFrom(const GSprite* sprite, int from, int to) const {
    for (int i = from; i < to; ++i) {
        if (m_items[i] == sprite) return i;
    }
    return -1;
}

bool GRectArray::AbsorbOverlapping(GRect& r) {
    bool merged = false;
    int i = 0;
    while (i < m_count) {
        if (RectsOverlap(m_items[i], r)) {
            GRect::Union(r, r, m_items[i]);
            RemoveAt(i);  // the last rectangle moves to i and is examined next
            merged = true;
        } else {
            ++i;
        }
    }
    return merged;
}

int GRectArray::AddMerged(const GRect& rect) {
    GRect r = rect;
    while (AbsorbOverlapping(r)) {
    }
    return Add(r);
}

int GRectArray::AddMergedTouching(const GRect& rect) {
    GRect r = rect;
    // Growing first lets the absorbing pass also take in rectangles lying one pixel away from the
    // original.
    r.Set(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1);
    AbsorbOverlapping(r);
    return Add(r);
}
