/*
 * Tests the command invoker using a recording command that writes each run, undo and deletion into
 * a shared journal, so each test can compare the exact order of those events with a list of
 * strings. Commands go to the invoker as raw pointers through Enqueue or InsertByPriority, and the
 * journal's delete lines show when the invoker deletes them: when they leave the history, or when
 * the invoker itself is destroyed. The tests cover the priority filter, commands posted during a
 * run, the history limit, undo, insertion by priority and the log dump.
 */
#include "gui/GCommand.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/GHtmlLog.h"
#include "tests/support/FileText.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

// Records executions, undos and deletions in a shared journal.
struct Journal {
    // Each entry is a verb and a command name, such as "run B". Tests compare the whole vector, so
    // both order and count matter.
    std::vector<std::string> lines;
};

class RecordingCommand : public GCommand {
public:
    // Priority defaults to 0. The name is set through the base class, so GetName, which QueueNames
    // and the history checks read, returns it.
    RecordingCommand(Journal& journal, const char* name, int priority = 0)
        : m_journal(journal), m_priority(priority) {
        SetName(name);
    }
    // The journal is held by reference, so it must outlive every command. Each test declares it
    // before the invoker, so the invoker's destruction runs these destructors while the journal
    // still exists.
    ~RecordingCommand() override { m_journal.lines.push_back("delete " + Name()); }
    int Execute() override {
        m_journal.lines.push_back("run " + Name());
        // The hook runs after the run line is recorded. This lets a test change the invoker from
        // inside an execution, as the cancel and posting tests do.
        if (onExecute) onExecute();
        return 1;
    }
    int Undo() override {
        m_journal.lines.push_back("undo " + Name());
        return 1;
    }
    int GetPriority() const override { return m_priority; }
    std::string Name() const { return GetName().CStr(); }

    std::function<void()> onExecute;

private:
    Journal& m_journal;
    int m_priority;
};

// Reads the pending queue front to back by name and removes nothing, so a test can check what
// still waits and in which order.
std::vector<std::string> QueueNames(const GCommandInvoker& invoker) {
    std::vector<std::string> names;
    for (int i = 0; i < invoker.QueueCount(); ++i) names.push_back(invoker.Queued(i)->GetName().CStr());
    return names;
}

using Names = std::vector<std::string>;

// With the filter at 1024, only B, whose priority is 1024, runs. A and C, of priority 0, are
// neither run nor deleted, and they stay queued in their original order.
TEST(GCommandInvoker, FilterRunsOnlyCommandsAtTheThresholdAndKeepsTheOthersInOrder) {
    Journal j;
    GCommandInvoker invoker;
    invoker.Enqueue(new RecordingCommand(j, "A", 0));
    invoker.Enqueue(new RecordingCommand(j, "B", 1024));
    invoker.Enqueue(new RecordingCommand(j, "C", 0));
    invoker.EnablePriorityFilter(1024);
    // -1 runs every eligible command. The calls with 0 and 1 in other tests run none and one
    // command.
    invoker.ExecuteQueued(-1);
    EXPECT_EQ(j.lines, (Names{"run B"}));
    EXPECT_EQ(QueueNames(invoker), (Names{"A", "C"}));
}

TEST(GCommandInvoker, CancellingTheWaitLetsLaterCommandsThroughOnTheNextCallOnly) {
    Journal j;
    GCommandInvoker invoker;
    invoker.Enqueue(new RecordingCommand(j, "A", 0));
    auto* cancel = new RecordingCommand(j, "cancel", 1024);
    // A sits ahead of the cancel command, so it has already been passed over when the filter goes
    // off. Only the second call runs it.
    cancel->onExecute = [&] { invoker.DisablePriorityFilter(); };
    invoker.Enqueue(cancel);
    invoker.EnablePriorityFilter(1024);

    invoker.ExecuteQueued(-1);
    EXPECT_EQ(j.lines, (Names{"run cancel"}));
    EXPECT_EQ(QueueNames(invoker), (Names{"A"}));
    invoker.ExecuteQueued(-1);
    // With the default history keeping one command, running A pushes cancel out of the history,
    // and its deletion follows A's run.
    EXPECT_EQ(j.lines, (Names{"run cancel", "run A", "delete cancel"}));
    EXPECT_EQ(invoker.QueueCount(), 0);
    EXPECT_EQ(invoker.Threshold(), 1024);  // off, threshold kept
}

TEST(GCommandInvoker, CommandsPostedWhileRunningWaitForTheNextCall) {
    Journal j;
    GCommandInvoker invoker;
    auto* first = new RecordingCommand(j, "first");
    // The posted command is not run in the call that posted it, even with no cap. A call with 0
    // then runs nothing, so it stays queued.
    first->onExecute = [&] { invoker.Enqueue(new RecordingCommand(j, "posted")); };
    invoker.Enqueue(first);
    invoker.ExecuteQueued(-1);
    EXPECT_EQ(QueueNames(invoker), (Names{"posted"}));
    invoker.ExecuteQueued(0);
    EXPECT_EQ(QueueNames(invoker), (Names{"posted"}));
}

TEST(GCommandInvoker, HistoryKeepsTheNewestCommandsUpToItsLimit) {
    Journal j;
    GCommandInvoker invoker;
    invoker.SetHistoryLimit(0);  // ignored: the limit stays 1
    for (const char* name : {"A", "B", "C"}) invoker.Enqueue(new RecordingCommand(j, name));
    invoker.ExecuteQueued(-1);
    // Both deletions come after all three runs, so the history is trimmed after the batch rather
    // than after each command.
    EXPECT_EQ(j.lines, (Names{"run A", "run B", "run C", "delete A", "delete B"}));
    ASSERT_EQ(invoker.HistoryCount(), 1);
    EXPECT_STREQ(invoker.History(0)->GetName().CStr(), "C");
}

TEST(GCommandInvoker, UndoLastIsCappedAtTheHistoryAndRunsNewestFirst) {
    Journal j;
    GCommandInvoker invoker;
    invoker.SetHistoryLimit(10);
    invoker.Enqueue(new RecordingCommand(j, "A"));
    invoker.Enqueue(new RecordingCommand(j, "B"));
    invoker.ExecuteQueued(-1);
    j.lines.clear();
    // Asking for 5 undoes only the two commands in the history, newest first. The undone commands
    // are then deleted oldest first, which leaves the history empty.
    invoker.UndoLast(5);
    EXPECT_EQ(j.lines, (Names{"undo B", "undo A", "delete A", "delete B"}));
    EXPECT_EQ(invoker.HistoryCount(), 0);
}

TEST(GCommandInvoker, InsertByPriorityKeepsAnAscendingQueueOrdered) {
    Journal j;
    GCommandInvoker invoker;
    invoker.Enqueue(new RecordingCommand(j, "high", 5));
    invoker.Enqueue(new RecordingCommand(j, "low", 1));
    // After sorting, the queue is low (1), then high (5). Mid, also of priority 1, lands after low
    // and before high, so equal priorities keep insertion order. The null pointer adds no entry.
    invoker.SortQueueByPriority();
    invoker.InsertByPriority(new RecordingCommand(j, "mid", 1));
    invoker.InsertByPriority(nullptr);
    EXPECT_EQ(QueueNames(invoker), (Names{"low", "mid", "high"}));
}

TEST(GCommandInvoker, DestructorDeletesHistoryThenQueue) {
    Journal j;
    {
        GCommandInvoker invoker;
        invoker.Enqueue(new RecordingCommand(j, "done"));
        // Executing one command moves done into the history. At destruction the history is deleted
        // before the queue, and waiting is deleted without ever running.
        invoker.ExecuteQueued(1);
        invoker.Enqueue(new RecordingCommand(j, "waiting"));
    }
    EXPECT_EQ(j.lines, (Names{"run done", "delete done", "delete waiting"}));
}

TEST(GCommandInvoker, DumpWritesHistoryAndQueue) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    Journal j;
    {
        // The log is closed when this block ends, before the file is read back. The invoker,
        // declared after the log, is destroyed first.
        GHtmlLog log("dump.html");
        GCommandInvoker invoker;
        invoker.Enqueue(new RecordingCommand(j, "cmOld"));
        invoker.ExecuteQueued(-1);
        invoker.Enqueue(new RecordingCommand(j, "cmNext"));
        // The dump writes a History section with each entry after a tab, then a Command queue
        // section with the waiting names. A null log is also accepted.
        invoker.DumpToLog(&log);
        invoker.DumpToLog(nullptr);
    }
    const std::string s = FileText("dump.html");
    const size_t history = s.find("History: ");
    const size_t old = s.find("\tcmOld");
    const size_t queue = s.find("Command queue: ");
    const size_t next = s.find("\tcmNext");
    ASSERT_NE(history, std::string::npos);
    EXPECT_LT(history, old);
    EXPECT_LT(old, queue);
    EXPECT_LT(queue, next);
    EXPECT_NE(next, std::string::npos);
}

}  // namespace
