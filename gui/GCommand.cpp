/*
 * Queues commands, runs them in batches, keeps a bounded history for undo and applies the priority
 * filter that holds low-priority commands back. The invoker deletes its commands when the history
 * is trimmed, on UndoLast and in its destructor.
 */
#include "gui/GCommand.h"

#include <algorithm>

#include "core/GHtmlLog.h"

namespace {
const char* Text(const GCString& s) { return s.CStr() ? s.CStr() : ""; }
}  // namespace

GCommandInvoker::~GCommandInvoker() {
    for (GCommand* command : m_history) delete command;
    for (GCommand* command : m_queue) delete command;
}

void GCommandInvoker::SetHistoryLimit(int n) {
    // A zero or negative limit is ignored and the old one kept.
    if (n > 0) m_historyLimit = n;
}

void GCommandInvoker::SortQueueByPriority() {
    std::stable_sort(m_queue.begin(), m_queue.end(),
                     [](const GCommand* a, const GCommand* b) { return a->GetPriority() < b->GetPriority(); });
}

void GCommandInvoker::Enqueue(GCommand* command) {
    if (command) m_queue.Add(command);
}

void GCommandInvoker::InsertByPriority(GCommand* command) {
    if (!command) return;
    const int priority = command->GetPriority();
    uint32_t i = 0;
    while (i < m_queue.Count() && m_queue[i]->GetPriority() <= priority) ++i;
    m_queue.InsertAt(command, i);
}

void GCommandInvoker::ExecuteQueued(int n) {
    const int queued = int(m_queue.Count());
    if (n < 0 || n > queued) n = queued;
    if (n == 0) return;
    // The first n entries take part; commands posted while they run are
    // appended behind them and wait for the next call. Executed entries are
    // nulled and squeezed out afterwards, so the skipped ones keep their order.
    for (int i = 0; i < n; ++i) {
        GCommand* command = m_queue[uint32_t(i)];
        // The filter is read at each step, so a command that turns it on holds back those after
        // it: with threshold 1024 and queue [A(0), B(1024)], A stays queued and B runs.
        if (m_filter && command->GetPriority() < m_threshold) continue;
        m_queue[uint32_t(i)] = nullptr;
        command->Execute();
        m_history.Add(command);
    }
    uint32_t kept = 0;
    // Scans the whole queue, so commands appended during execution survive the squeeze.
    for (uint32_t i = 0; i < m_queue.Count(); ++i)
        if (m_queue[i]) m_queue[kept++] = m_queue[i];
    m_queue.RemoveRange(kept, m_queue.Count() - kept);

    // The oldest entries go first; with the default limit of 1 only the last executed command
    // stays undoable.
    if (m_history.Count() > uint32_t(m_historyLimit)) {
        const uint32_t drop = m_history.Count() - uint32_t(m_historyLimit);
        for (uint32_t i = 0; i < drop; ++i) delete m_history[i];
        m_history.RemoveRange(0, drop);
    }
}

void GCommandInvoker::UndoLast(int n) {
    const int count = int(m_history.Count());
    if (n > count) n = count;
    if (n <= 0) return;
    // With five in history and n = 2, indices 4 then 3 are undone, both deleted and three remain.
    for (int i = count - 1; i >= count - n; --i) m_history[uint32_t(i)]->Undo();
    for (int i = count - n; i < count; ++i) delete m_history[uint32_t(i)];
    m_history.RemoveRange(uint32_t(count - n), uint32_t(n));
}

void GCommandInvoker::DumpToLog(GHtmlLog* log) const {
    if (!log) return;
    log->Message("History: \n");
    for (const GCommand* command : m_history) log->Message("\t%s", Text(command->GetDescription()));
    log->Message("Command queue: \n");
    for (const GCommand* command : m_queue) log->Message("\t%s", Text(command->GetDescription()));
}

void GCommandInvoker::EnablePriorityFilter(int threshold) {
    m_threshold = threshold;
    m_filter = 1;
}
