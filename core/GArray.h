#pragma once
// GArray: the growable array every subsystem keeps its lists in.
//
// Three fields: items (null until something is allocated), count (slots in
// use) and capacity (slots allocated). The first growth allocates 256 slots,
// each later one doubles the capacity. Indexes are not checked by At; a
// failed allocation leaves the array as it was (Reserve) or empty
// (AssignRange, SetSize).
//
// A growth that fails (PushBack, Add, InsertAt on a full array) drops the
// element, says so with one line in the default log and answers false; the
// array then stays full and failed (GrowthFailed): further elements that
// would need a growth are dropped at once, without asking for the same
// storage again, until Clear, Free or a Reserve that succeeds.
//
// The storage is always an array of capacity elements made with new[]:
// element types with a constructor have every slot default-constructed, and
// slots at or beyond count stay constructed and keep what they last held.
// Elements are copied by assignment (plain types bit for bit).
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

// The log line of a growth that failed: the capacity asked for and the size
// of one element.
void ReportArrayGrowthFailure(uint64_t capacity, size_t elementSize);

template <class T>
class GArray {
public:
    GArray() = default;
    GArray(const GArray& other) { Assign(other); }
    GArray(GArray&& other) noexcept
        : m_items(other.m_items), m_count(other.m_count), m_capacity(other.m_capacity),
          m_growthFailed(other.m_growthFailed) {
        other.m_items = nullptr;
        other.m_count = other.m_capacity = 0;
        other.m_growthFailed = false;
    }
    ~GArray() { Free(); }

    GArray& operator=(const GArray& other) {
        Assign(other);
        return *this;
    }
    GArray& operator=(GArray&& other) noexcept {
        if (this != &other) {
            Free();
            std::swap(m_items, other.m_items);
            std::swap(m_count, other.m_count);
            std::swap(m_capacity, other.m_capacity);
            std::swap(m_growthFailed, other.m_growthFailed);
        }
        return *this;
    }

    // Destroys every slot and frees the storage: the empty array.
    void Free() {
        delete[] m_items;
        m_items = nullptr;
        m_count = m_capacity = 0;
        m_growthFailed = false;
    }
    // Count 0; storage and capacity kept.
    void Clear() {
        m_count = 0;
        m_growthFailed = false;
    }

    uint32_t Count() const { return m_count; }
    uint32_t Capacity() const { return m_capacity; }
    bool IsEmpty() const { return m_count == 0; }
    // Whether an element was dropped because the array could not grow (see
    // above).
    bool GrowthFailed() const { return m_growthFailed; }

    // Address of element i; i must be below Count.
    T* At(uint32_t i) { return m_items + i; }
    const T* At(uint32_t i) const { return m_items + i; }
    T& operator[](uint32_t i) { return m_items[i]; }
    const T& operator[](uint32_t i) const { return m_items[i]; }
    T* begin() { return m_items; }
    T* end() { return m_items + m_count; }
    const T* begin() const { return m_items; }
    const T* end() const { return m_items + m_count; }

    // Appends one element, growing first when the array is full. False when
    // the growth fails: the element is dropped and the array stays as it was.
    bool PushBack(const T& value) {
        if (m_count == m_capacity)
            return PushBackGrowing(T(value));  // value may live in the storage that growing frees
        T* items = m_items;  // read before the store, which may alias the fields
        const uint32_t count = m_count;
        items[count] = value;
        m_count = count + 1;
        return true;
    }
    bool PushBack(T&& value) {
        if (m_count == m_capacity) return PushBackGrowing(T(std::move(value)));
        m_items[m_count++] = std::move(value);
        return true;
    }
    bool Add(const T& value) { return PushBack(value); }
    bool Add(T&& value) { return PushBack(std::move(value)); }

    // Reallocates to exactly n slots (256 for 0), keeping the first
    // min(count, n) elements; always reallocates. Returns false, with the
    // array unchanged, when the allocation fails.
    bool Reserve(uint32_t n) {
        if (n == 0) n = kFirstCapacity;
        T* items = new (std::nothrow) T[n];
        if (!items) return false;
        const uint32_t keep = m_count < n ? m_count : n;
        MoveItems(items, m_items, keep);
        delete[] m_items;
        m_items = items;
        m_count = keep;
        m_capacity = n;
        m_growthFailed = false;
        return true;
    }

    // Removes n elements from index; when index + n passes the end the array
    // is cut at index. Nothing happens when index is at or past the end.
    void RemoveRange(uint32_t index, uint32_t n) {
        if (index >= m_count) return;
        const uint64_t end = uint64_t(index) + n;
        if (end >= m_count) {
            m_count = index;
            return;
        }
        MoveItems(m_items + index, m_items + end, m_count - uint32_t(end));
        m_count -= n;
    }
    void Remove(uint32_t index, uint32_t n) { RemoveRange(index, n); }

    // Inserts value so that it lands at index; at or past the end it appends.
    // False when the growth fails: the element is dropped.
    bool InsertAt(const T& value, uint32_t index) {
        if (index >= m_count) return PushBack(value);
        T copy(value);  // value may be one of the elements that move
        if (m_count == m_capacity && !Grow()) return false;
        MoveItems(m_items + index + 1, m_items + index, m_count - index);
        m_items[index] = std::move(copy);
        ++m_count;
        return true;
    }

    // Index of the first element equal to value among first..last (last
    // clipped to the last element), or -1.
    int Find(const T& value, uint32_t first, uint32_t last) const {
        if (m_count == 0) return -1;
        if (last >= m_count) last = m_count - 1;
        for (uint32_t i = first; i <= last; ++i)
            if (m_items[i] == value) return int(i);
        return -1;
    }
    // Index of the first element equal to value, or -1.
    int IndexOf(const T& value) const { return Find(value, 0, UINT32_MAX); }

    // Sorts with goesBefore(const T*, const T*), a strict ordering that
    // answers non-zero when the first element must come before the second.
    // Equal elements may come out in any order.
    template <class GoesBefore>
    void Sort(GoesBefore goesBefore) {
        if (m_count != 0) QuickSort(0, m_count - 1, goesBefore);
    }

    // Sorts the elements lo..hi: Hoare partition around a copy of element hi.
    // The smaller side is sorted by recursion and the larger one in the loop,
    // so the stack stays shallow even on sorted input.
    template <class GoesBefore>
    void QuickSort(uint32_t lo, uint32_t hi, GoesBefore goesBefore) {
        while (hi > lo) {
            const T pivot = m_items[hi];
            int64_t i = int64_t(lo) - 1;
            int64_t j = hi;
            for (;;) {
                do ++i;
                while (goesBefore(&m_items[i], &pivot) && i != hi);
                do --j;
                while (goesBefore(&pivot, &m_items[j]) && j != lo);
                if (i >= j) break;
                std::swap(m_items[i], m_items[j]);
            }
            std::swap(m_items[i], m_items[hi]);
            const uint32_t mid = uint32_t(i);
            if (mid - lo < hi - mid) {
                if (lo < mid) QuickSort(lo, mid - 1, goesBefore);
                lo = mid + 1;
            } else {
                if (mid < hi) QuickSort(mid + 1, hi, goesBefore);
                if (mid == lo) return;
                hi = mid - 1;
            }
        }
    }

    // Makes this array a copy of other. Nothing happens for the array itself.
    void Assign(const GArray& other) {
        if (other.m_items == m_items) return;
        if (!other.m_items) {
            Free();
            return;
        }
        AssignRange(other.m_items, other.m_count);
    }

    // Copies n elements from source. The storage is replaced by exactly n
    // slots only when the capacity is too small; when that allocation fails
    // the array is left empty.
    void AssignRange(const T* source, uint32_t n) {
        if (m_capacity < n) {
            Free();
            m_items = new (std::nothrow) T[n];
            if (!m_items) return;
            m_capacity = n;
        }
        if constexpr (kPlain) {
            if (n) std::memmove(m_items, source, size_t(n) * sizeof(T));
        } else {
            for (uint32_t i = 0; i < n; ++i) m_items[i] = source[i];
        }
        m_count = n;
    }

    // Byte arrays only: exactly n slots, count n, content not kept. Nothing
    // happens when count and capacity are already n. On allocation failure
    // the array is left empty.
    void SetSize(uint32_t n) {
        static_assert(sizeof(T) == 1 && std::is_trivial<T>::value, "SetSize is for byte arrays");
        if (n == m_capacity && n == m_count) return;
        Free();
        m_items = new (std::nothrow) T[n];
        if (m_items) m_count = m_capacity = n;
    }

private:
    static constexpr uint32_t kFirstCapacity = 256;

    // Doubles the capacity (the first growth gives 256 slots). A failure is
    // logged once; after it the array does not ask again.
    bool Grow() {
        if (m_growthFailed) return false;
        const uint64_t wanted = m_capacity ? uint64_t(m_capacity) * 2 : kFirstCapacity;
        if (wanted <= UINT32_MAX && Reserve(uint32_t(wanted))) return true;
        m_growthFailed = true;
        ReportArrayGrowthFailure(wanted, sizeof(T));
        return false;
    }

    [[gnu::noinline]] bool PushBackGrowing(T&& value) {
        if (!Grow()) return false;
        m_items[m_count++] = std::move(value);
        return true;
    }

    // Plain elements are copied bit for bit, as assignment would copy them.
    static constexpr bool kPlain = std::is_trivially_copyable<T>::value;

    // Moves n elements from `from` to `to`; the ranges may overlap.
    static void MoveItems(T* to, T* from, uint32_t n) {
        if constexpr (kPlain) {
            if (n) std::memmove(to, from, size_t(n) * sizeof(T));
        } else if (std::less<T*>()(to, from)) {
            for (uint32_t i = 0; i < n; ++i) to[i] = std::move(from[i]);
        } else {
            for (uint32_t i = n; i-- > 0;) to[i] = std::move(from[i]);
        }
    }

    T* m_items = nullptr;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
    bool m_growthFailed = false;
};
