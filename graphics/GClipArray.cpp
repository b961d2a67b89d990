#include "graphics/GClipArray.h"

#include <cstring>
#include <new>

GClipArray::GClipArray(int capacity) {
    if (capacity <= 0) return;
    m_items = new (std::nothrow) GSprite*[capacity];
    if (m_items) m_capacity = static_cast<int16_t>(capacity);
}

GClipArray::~GClipArray() { delete[] m_items; }

GClipArray* GClipArray::Create(int capacity) {
    GClipArray* list = new (std::nothrow) GClipArray(capacity);
    if (list && list->m_capacity == 0 && capacity > 0) {
        delete list;
        return nullptr;
    }
    return list;
}

int GClipArray::Add(GSprite* sprite) {
    if (m_count >= m_capacity) return -1;
    m_items[m_count] = sprite;
    return m_count++;
}

int GClipArray::InsertAt(int index, GSprite* sprite) {
    if (m_count >= m_capacity) return 0;
    std::memmove(&m_items[index + 1], &m_items[index], sizeof(GSprite*) * (m_count - index));
    m_items[index] = sprite;
    ++m_count;
    return 1;
}

void GClipArray::RemoveRange(int index, int n) {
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
