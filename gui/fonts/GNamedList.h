#pragma once
// The bookkeeping the font managers share: an owned list of named items,
// found by a name test, and the index of the current item (16-bit, as the
// managers keep it; it may name no item).
#include <cstdint>

#include "core/GArray.h"

template <class Item>
class GNamedList {
public:
    explicit GNamedList(int current) : m_current(int16_t(current)) {}
    ~GNamedList() { Clear(); }
    GNamedList(const GNamedList&) = delete;
    GNamedList& operator=(const GNamedList&) = delete;

    int Count() const { return int(m_items.Count()); }
    // The item at the index; null for an index out of range.
    Item* At(int index) const { return index >= 0 && index < Count() ? m_items[uint32_t(index)] : nullptr; }
    void Add(Item* item) { m_items.PushBack(item); }
    // The index of the first item that passes the test; -1 when none does.
    template <class Test>
    int Find(Test&& test) const {
        for (uint32_t i = 0; i < m_items.Count(); ++i)
            if (test(*m_items[i])) return int(i);
        return -1;
    }

    int CurrentIndex() const { return m_current; }
    Item* Current() const { return At(m_current); }
    // Makes the item at the index current; 0 (and no change) out of range.
    int SetCurrentIndex(int index) {
        if (!At(index)) return 0;
        m_current = int16_t(index);
        return 1;
    }
    // Stores the index as it is, whether or not it names an item.
    void SetCurrentRaw(int index) { m_current = int16_t(index); }

    // Deletes the item at the index; 0 out of range. With followCurrent the
    // current item stays current (none when it is the one deleted);
    // otherwise the current index stays the number it was.
    int RemoveAt(int index, bool followCurrent) {
        if (!At(index)) return 0;
        delete m_items[uint32_t(index)];
        m_items.RemoveRange(uint32_t(index), 1);
        if (followCurrent && m_current == index)
            m_current = -1;
        else if (followCurrent && m_current > index)
            --m_current;
        return 1;
    }
    // Deletes every item; the current index stays.
    void Clear() {
        for (Item* item : m_items) delete item;
        m_items.Free();
    }

private:
    GArray<Item*> m_items;
    int16_t m_current;
};
