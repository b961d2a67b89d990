/*
 * Keeps rectangles in one array allocated at construction. The merging adds grow the incoming
 * rectangle by absorbing overlapping entries, each taken out with RemoveAt, and then store the
 * result with one Add.
 */
#include "graphics/GRectArray.h"

#include <new>

GRectArray::GRectArray(int capacity) {
    if (capacity <= 0) return;
    m_items = new (std::nothrow) GRect[capacity];
    // Capacity stays 0 when allocation fails, which Create takes as failure.
    if (m_items) m_capacity = static_cast<int16_t>(capacity);
}

GRectArray::~GRectArray() { delete[] m_items; }

GRectArray* GRectArray::Create(int capacity) {
    GRectArray* list = new (std::nothrow) GRectArray(capacity);
    if (list && list->m_capacity == 0 && capacity > 0) {
        delete list;
        return nullptr;
    }
    return list;
}

int GRectArray::Add(const GRect& rect) {
    if (m_count >= m_capacity) return -1;
    m_items[m_count] = rect;
    return m_count++;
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
    // Stops at the first pass that absorbs nothing.
    while (AbsorbOverlapping(r)) {
    }
    return Add(r);
}

int GRectArray::AddMergedTouching(const GRect& rect) {
    GRect r = rect;
    // Growing by one makes rectangles that only share an edge count as overlapping.
    r.Set(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1);
    AbsorbOverlapping(r);
    return Add(r);
}
