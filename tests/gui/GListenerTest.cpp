/*
 * Checks how a listener list treats its members: a null add is not counted, indexes outside
 * 0..Count()-1 are refused, listeners are asked in order until one answers nonzero, and removal
 * deletes the listener. NamedListener records each question and its own deletion in a journal, so
 * the test can compare the order of both.
 */
#include "gui/GListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes its name into the shared journal when it is deleted.
class NamedListener : public GListener {
public:
    NamedListener(std::vector<std::string>* journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
    ~NamedListener() override { m_journal->push_back("deleted " + m_name); }
    int OnControlCommand(GDialog*, GControlCollection*, GBaseControl*, GBaseGroupControl*) override {
        m_journal->push_back("asked " + m_name);
        // A nonzero answer ends the list's walk, which is why "c" is never asked in the test
        // below.
        return m_name == "stop" ? 7 : 0;
    }

private:
    std::vector<std::string>* m_journal;
    std::string m_name;
};

TEST(GListenerListTest, TheListOwnsItsListenersAndRefusesIndexesOutOfRange) {
    std::vector<std::string> journal;
    GListenerList list;
    list.Add(nullptr);
    list.Add(new NamedListener(&journal, "a"));
    list.Add(new NamedListener(&journal, "stop"));
    list.Add(new NamedListener(&journal, "c"));
    ASSERT_EQ(list.Count(), 3);
    // -1 and 3 fall just outside the three valid indexes 0..2; Swap answers 0 when it refuses a
    // pair.
    for (int index : {-1, 3}) EXPECT_EQ(list.At(index), nullptr) << index;
    for (int index : {-1, 3}) EXPECT_EQ(list.Swap(0, index), 0) << index;

    EXPECT_EQ(list.OnControlCommand(nullptr, nullptr, nullptr, nullptr), 7);
    EXPECT_EQ(journal, (std::vector<std::string>{"asked a", "asked stop"}));

    GListener* c = list.At(2);
    // After the swap the order is c, stop, a, so DeleteAt(1) deletes "stop" and DeleteAll then
    // deletes a before c, as the final journal expects.
    EXPECT_EQ(list.Swap(0, 2), 1);
    EXPECT_EQ(list.At(0), c);
    journal.clear();
    list.DeleteAt(1);
    // Index 5 is out of range, so nothing is deleted and the count stays 2.
    list.DeleteAt(5);
    EXPECT_EQ(list.Count(), 2);
    list.DeleteAll();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"deleted stop", "deleted a", "deleted c"}));
}

}  // namespace
