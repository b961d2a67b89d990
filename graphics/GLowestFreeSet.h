#pragma once
// A set of the numbers 0 .. count - 1 that answers its lowest member in a
// few word operations, whatever the count: one bit a number, and above them
// levels of one bit a word of the level below, set while that word holds a
// member. Inserting and erasing touch one word a level, and a level covers
// 64 times the numbers of the one below, so 262,144 numbers take three.
#include <cstddef>
#include <cstdint>
#include <vector>

class GLowestFreeSet {
public:
    GLowestFreeSet() { Reset(0, false); }
    GLowestFreeSet(int count, bool full) { Reset(count, full); }

    // count numbers, all members when full, else none.
    void Reset(int count, bool full) {
        m_count = count < 0 ? 0 : count;
        m_levels.clear();
        size_t bits = size_t(m_count);
        do {
            const size_t words = (bits + 63) / 64;
            std::vector<uint64_t> level(words ? words : 1, 0);
            if (full) {
                for (size_t w = 0; w < bits / 64; ++w) level[w] = ~uint64_t(0);
                if (bits % 64) level[bits / 64] = (uint64_t(1) << (bits % 64)) - 1;
            }
            m_levels.push_back(std::move(level));
            bits = words;
        } while (bits > 1);
    }

    void Insert(int n) {
        size_t at = size_t(n);
        for (std::vector<uint64_t>& level : m_levels) {
            uint64_t& word = level[at / 64];
            const bool wasEmpty = word == 0;
            word |= uint64_t(1) << (at % 64);
            if (!wasEmpty) return;  // the levels above know this word already
            at /= 64;
        }
    }

    void Erase(int n) {
        size_t at = size_t(n);
        for (std::vector<uint64_t>& level : m_levels) {
            uint64_t& word = level[at / 64];
            word &= ~(uint64_t(1) << (at % 64));
            if (word != 0) return;  // the word keeps other members
            at /= 64;
        }
    }

    bool Contains(int n) const { return n >= 0 && n < m_count && (m_levels[0][size_t(n) / 64] >> (n % 64) & 1); }

    // The lowest member; -1 when the set is empty.
    int Lowest() const {
        if (m_levels.back()[0] == 0) return -1;
        size_t at = 0;
        for (size_t l = m_levels.size(); l-- > 0;) at = at * 64 + size_t(__builtin_ctzll(m_levels[l][at]));
        return int(at);
    }

    int Count() const { return m_count; }

private:
    std::vector<std::vector<uint64_t>> m_levels;  // [0]: one bit a number
    int m_count = 0;
};
