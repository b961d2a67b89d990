#include "graphics/GLowestFreeSet.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

// Seeded random inserts and erases against an ordered set, at sizes around
// each level's word boundaries.
TEST(LowestFreeSet, AnswersAsAnOrderedSetAtEverySize) {
    for (const int count : {1, 63, 64, 65, 4095, 4096, 4097, 5000, 262145}) {
        for (const bool full : {false, true}) {
            GLowestFreeSet set(count, full);
            std::set<int> model;
            if (full)
                for (int n = 0; n < count; ++n) model.insert(n);
            std::mt19937 random(uint32_t(count * 2 + full));
            // Mostly near the bottom, where the lowest member moves, and
            // sometimes anywhere.
            std::uniform_int_distribution<int> low(0, count < 200 ? count - 1 : 199), any(0, count - 1);
            for (int step = 0; step < 4000; ++step) {
                const int n = step % 4 ? low(random) : any(random);
                if (random() & 1) {
                    set.Insert(n);
                    model.insert(n);
                } else {
                    set.Erase(n);
                    model.erase(n);
                }
                ASSERT_EQ(set.Lowest(), model.empty() ? -1 : *model.begin()) << count << " step " << step;
                ASSERT_EQ(set.Contains(n), model.count(n) == 1);
            }
            // Emptied from the bottom up, the answer walks every member.
            while (!model.empty()) {
                ASSERT_EQ(set.Lowest(), *model.begin());
                set.Erase(*model.begin());
                model.erase(model.begin());
            }
            EXPECT_EQ(set.Lowest(), -1) << count;
        }
    }
    GLowestFreeSet none(0, true);
    EXPECT_EQ(none.Lowest(), -1);
    EXPECT_FALSE(none.Contains(0));
}
