/*
 * Pins GArray's behaviour: the growth rule, exact reallocation in Reserve and SetSize, index
 * clipping in RemoveRange, InsertAt and Find, arguments that alias the array's own storage, the
 * order Sort produces, and what failed allocations leave behind. Letters, Element and Text build
 * and read back the same letters as char or as std::string, so each table runs through both kinds
 * of element. Failing's static switch and counter are shared by every test that uses them, so the
 * tests that set fail set it back to false at their end.
 */
#include "core/GArray.h"

#include <gtest/gtest.h>

#include "support/ScopedDataFolder.h"
#include "support/ScopedProgramLog.h"

#include <string>
#include <type_traits>
#include <vector>

namespace {

template <class T>
std::vector<T> Items(const GArray<T>& a) {
    return std::vector<T>(a.begin(), a.end());
}

// The letters of text as plain elements (char) or as class elements
// (std::string), which move by assignment instead of bit for bit.
template <class T>
T Element(char c) {
    // if constexpr keeps T(1, c) out of the char instantiation, where a two-argument cast to char
    // would not compile.
    if constexpr (std::is_same<T, char>::value)
        return c;
    else
        return T(1, c);
}

template <class T>
GArray<T> Letters(const char* text) {
    GArray<T> a;
    // Elements arrive one PushBack at a time, so the array's capacity follows the normal growth
    // rule rather than matching the letter count.
    for (; *text; ++text) a.PushBack(Element<T>(*text));
    return a;
}

std::string Text(const GArray<char>& a) { return std::string(a.begin(), a.end()); }
std::string Text(const GArray<std::string>& a) {
    std::string text;
    for (const std::string& s : a) text += s;
    return text;
}

template <class T>
std::string RemovedRange(uint32_t index, uint32_t n) {
    GArray<T> a = Letters<T>("abcdef");
    a.RemoveRange(index, n);
    return Text(a);
}

template <class T>
std::string InsertedAt(uint32_t index) {
    GArray<T> a = Letters<T>("abc");
    a.InsertAt(Element<T>('x'), index);
    return Text(a);
}

// An element whose array allocations can be made to fail.
struct Failing {
    int value = 0;
    static bool fail;
    static int asked;  // allocations asked for
    // Only array allocations made through nothrow new of Failing come here. Each one is counted in
    // asked and returns nullptr while fail is set.
    static void* operator new[](size_t size, const std::nothrow_t&) noexcept {
        ++asked;
        return fail ? nullptr : ::operator new[](size, std::nothrow);
    }
    static void operator delete[](void* p) noexcept { ::operator delete[](p); }
};
bool Failing::fail = false;
int Failing::asked = 0;

}  // namespace

TEST(GArray, GrowsTo256ThenDoubles) {
    GArray<int> a;
    EXPECT_EQ(0u, a.Capacity());
    EXPECT_EQ(nullptr, a.At(0));
    a.PushBack(0);
    // The first element brings a 256-slot allocation. The 257th push then finds the array full and
    // doubles it to 512.
    EXPECT_EQ(256u, a.Capacity());
    for (int i = 1; i < 257; ++i) a.PushBack(i);
    EXPECT_EQ(257u, a.Count());
    EXPECT_EQ(512u, a.Capacity());
    for (int i = 0; i < 257; ++i) ASSERT_EQ(i, *a.At(i));
}

TEST(GArray, ReserveAlwaysReallocatesAndTruncates) {
    GArray<int> a;
    for (int i = 0; i < 300; ++i) a.PushBack(i);
    // Reserve(0) on 300 elements still allocates 256 slots and drops the 44 elements that no
    // longer fit.
    a.Reserve(0);
    EXPECT_EQ(256u, a.Capacity());
    EXPECT_EQ(256u, a.Count());
    EXPECT_EQ(255, *a.At(255));
    const int* before = a.At(0);
    // Reserving the capacity it already has moves the elements to new storage anyway.
    a.Reserve(256);
    EXPECT_NE(before, a.At(0));
    EXPECT_EQ(256u, a.Count());
}

TEST(GArray, RemoveRangeTable) {
    struct Case {
        uint32_t index, n;
        const char* expected;
    } cases[] = {
        {2, 3, "abf"}, {4, 10, "abcd"}, {6, 1, "abcdef"}, {0, 6, ""}, {5, 1, "abcde"}, {1, 0xFFFFFFFF, "a"},
    };
    // Rows cover an index plus count running past the end ({4, 10} keeps "abcd") and an index
    // equal to the count, which removes nothing. A count of 0xFFFFFFFF from index 1 must clip to
    // the end instead of wrapping, leaving "a".
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, RemovedRange<char>(c.index, c.n)) << c.index << "," << c.n;
        EXPECT_EQ(c.expected, RemovedRange<std::string>(c.index, c.n)) << c.index << "," << c.n;
    }
}

TEST(GArray, InsertAtTable) {
    struct Case {
        uint32_t index;
        const char* expected;
    } cases[] = {{0, "xabc"}, {1, "axbc"}, {2, "abxc"}, {3, "abcx"}, {7, "abcx"}};
    // An index past the count, 7 in a three-letter array, appends instead of failing.
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, InsertedAt<char>(c.index)) << c.index;
        EXPECT_EQ(c.expected, InsertedAt<std::string>(c.index)) << c.index;
    }
}

TEST(GArray, InsertAndPushOwnElementAcrossGrowth) {
    GArray<std::string> a;
    a.Reserve(2);
    a.PushBack("first");
    a.PushBack("second");
    a.PushBack(*a.At(0));  // grows while the argument lives in the old storage
    // Inserting its own third element at the front shifts that element while it is the argument,
    // so {first, second, first} becomes {first, first, second, first}.
    a.InsertAt(*a.At(2), 0);
    EXPECT_EQ((std::vector<std::string>{"first", "first", "second", "first"}), Items(a));
}

TEST(GArray, FindClipsLastAndAnswersMinusOneWhenEmpty) {
    GArray<int> a;
    EXPECT_EQ(-1, a.Find(0, 0, 1000));
    EXPECT_EQ(-1, a.IndexOf(0));
    a.Reserve(16);
    for (int v : {5, 7, 5}) a.PushBack(v);
    EXPECT_EQ(0, a.Find(5, 0, 1000));
    EXPECT_EQ(2, a.Find(5, 1, 1000));
    // The search starts at index 2, past the only 7 at index 1, so nothing is found.
    EXPECT_EQ(-1, a.Find(7, 2, 1000));
    EXPECT_EQ(-1, a.Find(7, 2, 1));  // first beyond last
    EXPECT_EQ(1, a.IndexOf(7));
    a.Clear();
    EXPECT_EQ(-1, a.IndexOf(5));  // stale slots are not searched
}

TEST(GArray, SortOrdersByStrictComparator) {
    struct Command {
        int priority;
        int serial;
    };
    GArray<Command> a;
    uint32_t seed = 12345;
    for (int i = 0; i < 1000; ++i) {
        // A fixed seed makes the thousand priorities, 0 to 9, the same on every run.
        seed = seed * 1103515245 + 12345;
        a.PushBack({int(seed >> 16) % 10, i});
    }
    a.Sort([](const Command* x, const Command* y) { return x->priority < y->priority; });
    ASSERT_EQ(1000u, a.Count());
    std::vector<int> seen(1000, 0);
    for (uint32_t i = 0; i < a.Count(); ++i) {
        if (i) {
            ASSERT_LE(a[i - 1].priority, a[i].priority);
        }
        ++seen[a[i].serial];
    }
    // Seeing each serial exactly once proves Sort only reorders, losing and duplicating nothing.
    EXPECT_EQ(std::vector<int>(1000, 1), seen);

    GArray<int> sorted;  // sorted and reversed input: the worst case of the pivot choice
    // Values rise from 0 to 9999 and then fall from 10000 back to 1.
    for (int i = 0; i < 20000; ++i) sorted.PushBack(i < 10000 ? i : 20000 - i);
    sorted.Sort([](const int* x, const int* y) { return *x < *y; });
    for (uint32_t i = 1; i < sorted.Count(); ++i) ASSERT_LE(sorted[i - 1], sorted[i]);

    GArray<int> empty;
    // Sorting an empty array has to return with no elements, even with a comparator that answers
    // true for every pair.
    empty.Sort([](const int*, const int*) { return true; });
    EXPECT_EQ(0u, empty.Count());
}

TEST(GArray, QuickSortPartitionOrderIsFixed) {
    // Equal elements are swapped across the pivot: the permutation is part
    // of the behaviour (commands of equal priority run in this order).
    struct Item {
        int key;
        char name;
    };
    GArray<Item> a;
    for (Item it : {Item{1, 'a'}, Item{0, 'b'}, Item{1, 'c'}, Item{0, 'd'}, Item{1, 'e'}}) a.PushBack(it);
    a.Sort([](const Item* x, const Item* y) { return x->key < y->key; });
    std::string order;
    for (const Item& it : a) order += it.name;
    EXPECT_EQ("bdeca", order);  // worked by hand from the partition steps
}

TEST(GArray, AssignCopiesAndSelfAssignKeepsAll) {
    GArray<std::string> a;
    a.PushBack("x");
    a.PushBack("y");
    const std::string* storage = a.At(0);
    a.Assign(a);
    a = a;
    EXPECT_EQ(storage, a.At(0));
    EXPECT_EQ((std::vector<std::string>{"x", "y"}), Items(a));

    GArray<std::string> b(a);
    EXPECT_EQ(2u, b.Capacity());  // exactly the count
    EXPECT_EQ(Items(a), Items(b));
    // Assigning an empty array releases the storage, so At(0) goes back to nullptr.
    b.Assign(GArray<std::string>());
    EXPECT_EQ(0u, b.Capacity());
    EXPECT_EQ(nullptr, b.At(0));

    GArray<int> big;
    big.Reserve(10);
    const int three[] = {1, 2, 3};
    big.AssignRange(three, 3);
    EXPECT_EQ(10u, big.Capacity());  // never shrunk
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Items(big));
}

TEST(GArray, SetSizeReallocatesUnlessAlreadyThatSize) {
    GArray<char> a;
    a.SetSize(5);
    EXPECT_EQ(5u, a.Count());
    EXPECT_EQ(5u, a.Capacity());
    char* storage = a.At(0);
    a.SetSize(5);
    EXPECT_EQ(storage, a.At(0));
    // A smaller size reallocates to exactly 3 slots. Only an unchanged size keeps the storage.
    a.SetSize(3);
    EXPECT_EQ(3u, a.Count());
    EXPECT_EQ(3u, a.Capacity());
}

TEST(GArray, FailedAllocationsNeverWrite) {
    GArray<Failing> a;
    Failing::fail = true;
    // When the very first allocation fails, PushBack leaves the array with no storage at all.
    a.PushBack(Failing{1});
    EXPECT_EQ(0u, a.Count());
    EXPECT_EQ(0u, a.Capacity());
    Failing::fail = false;
    a.Reserve(2);
    a.PushBack(Failing{1});
    a.PushBack(Failing{2});
    Failing::fail = true;
    EXPECT_FALSE(a.PushBack(Failing{3}));  // full, growth fails: dropped
    EXPECT_FALSE(a.InsertAt(Failing{4}, 0));
    // Each failing call returns false and leaves both elements and the capacity of 2 as they were.
    EXPECT_FALSE(a.Reserve(100));
    ASSERT_EQ(2u, a.Count());
    EXPECT_EQ(2u, a.Capacity());
    EXPECT_EQ(1, a[0].value);
    EXPECT_EQ(2, a[1].value);
    const Failing four[4] = {};
    a.AssignRange(four, 4);  // needs new storage: the array is left empty
    EXPECT_EQ(0u, a.Count());
    EXPECT_EQ(0u, a.Capacity());
    Failing::fail = false;
}

TEST(GArray, AFailedGrowthIsLoggedOnceAndNotAskedForAgain) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    ScopedProgramLog log("array.html");
    GArray<Failing> a;
    a.Reserve(1);
    EXPECT_TRUE(a.PushBack(Failing{1}));
    EXPECT_FALSE(a.GrowthFailed());
    Failing::fail = true;
    Failing::asked = 0;
    // A caller that goes on pushing (a loop over a huge text) no longer asks
    // for the storage it could not get.
    for (int i = 0; i < 1000; ++i) {
        ASSERT_FALSE(a.PushBack(Failing{2}));
        ASSERT_FALSE(a.InsertAt(Failing{3}, 0));
    }
    // Two thousand failed PushBack and InsertAt calls asked for storage only once and logged one
    // error. Once growth has failed, the array answers false without allocating.
    EXPECT_EQ(Failing::asked, 1);
    EXPECT_EQ(log.Log().ErrorCount(), 1);
    EXPECT_TRUE(a.GrowthFailed());
    ASSERT_EQ(a.Count(), 1u);
    EXPECT_EQ(a[0].value, 1);

    // Moved, the array keeps its failure; emptied, it may grow again.
    GArray<Failing> b(std::move(a));
    EXPECT_TRUE(b.GrowthFailed());
    EXPECT_FALSE(a.GrowthFailed());
    Failing::fail = false;
    b.Clear();
    EXPECT_FALSE(b.GrowthFailed());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(b.PushBack(Failing{i}));
    EXPECT_EQ(b.Count(), 3u);
    // Growing b again after Clear succeeds without a second log error.
    EXPECT_EQ(log.Log().ErrorCount(), 1);
}
