#pragma once
// GPtrArray: the game's growable array of pointers. It grows by a fixed step
// (32 slots unless told otherwise), keeps its items in order and never
// deletes what they point to; the owner of the array frees its items.
#include <cstdint>
#include <cstring>
#include <new>

class GPtrArrayBase {
public:
    explicit GPtrArrayBase(int growStep = 32) : m_growStep(growStep > 0 ? growStep : 32) {}
    virtual ~GPtrArrayBase() { delete[] m_items; }
    GPtrArrayBase(const GPtrArrayBase&) = delete;
    GPtrArrayBase& operator=(const GPtrArrayBase&) = delete;

    int Count() const { return m_count; }
    int Capacity() const { return m_capacity; }
    int GrowStep() const { return m_growStep; }

    // Forgets every item; the storage stays.
    void Clear() { m_count = 0; }

    // Removes the item at index, moving the tail down; nothing for an index
    // outside the array.
    void RemoveAt(int index) {
        if (index < 0 || index >= m_count) return;
        std::memmove(m_items + index, m_items + index + 1, sizeof(void*) * size_t(m_count - index - 1));
        --m_count;
    }

protected:
    // Index of the new item; -1 for a null pointer or when growing fails.
    int AppendRaw(void* item) { return InsertRaw(m_count, item); }

    // Inserts at index (clamped to 0..count), moving the tail up; the index
    // the item took, or -1 for a null pointer or when growing fails.
    int InsertRaw(int index, void* item) {
        if (!item) return -1;
        if (m_count == m_capacity && !Grow()) return -1;
        if (index < 0) index = 0;
        if (index > m_count) index = m_count;
        std::memmove(m_items + index + 1, m_items + index, sizeof(void*) * size_t(m_count - index));
        m_items[index] = item;
        ++m_count;
        return index;
    }

    void* RawAt(int index) const { return index >= 0 && index < m_count ? m_items[index] : nullptr; }

    void** m_items = nullptr;
    int m_count = 0;
    int m_capacity = 0;

private:
    bool Grow() {
        const int capacity = m_capacity + m_growStep;
        void** items = new (std::nothrow) void*[size_t(capacity)];
        if (!items) return false;
        if (m_count) std::memcpy(items, m_items, sizeof(void*) * size_t(m_count));
        delete[] m_items;
        m_items = items;
        m_capacity = capacity;
        return true;
    }

    int m_growStep;
};

// The typed face of the array.
template <class T>
class GPtrArray : public GPtrArrayBase {
public:
    explicit GPtrArray(int growStep = 32) : GPtrArrayBase(growStep) {}

    int Append(T* item) { return AppendRaw(item); }
    int InsertAt(int index, T* item) { return InsertRaw(index, item); }
    // None for an index outside the array.
    T* At(int index) const { return static_cast<T*>(RawAt(index)); }
    // The last item, removed; none when the array is empty.
    T* PopBack() {
        if (m_count == 0) return nullptr;
        return static_cast<T*>(m_items[--m_count]);
    }
    // Index of the first slot holding the item, or -1.
    int IndexOf(const T* item) const {
        for (int i = 0; i < m_count; ++i)
            if (m_items[i] == item) return i;
        return -1;
    }
};
