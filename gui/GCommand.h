#pragma once
// Commands and the command invoker. Everything a click, a key or a screen
// asks for becomes a command object, queued here and executed on the next
// frame. The priority filter is the input lock of appear and disappear
// animations: while it is on, commands below its threshold wait in the queue.
#include "core/GArray.h"
#include "core/GCString.h"

class GHtmlLog;

class GAbstractCommand {
public:
    virtual ~GAbstractCommand() = default;
    virtual int Execute() = 0;
    virtual int Undo() = 0;
    virtual GCString GetName() const = 0;
    virtual int GetPriority() const = 0;
    virtual GCString GetDescription() const = 0;
};

class GCommand : public GAbstractCommand {
public:
    // Priority of the few commands that pass the filter of an animation.
    static constexpr int kHighPriority = 1024;

    int Execute() override = 0;
    int Undo() override { return 0; }
    GCString GetName() const override { return m_name; }
    int GetPriority() const override { return 0; }
    GCString GetDescription() const override { return GetName(); }

    void SetName(const char* name) { m_name = name ? name : ""; }

private:
    GCString m_name;
};

// The invoker owns every command handed to it.
class GCommandInvoker {
public:
    GCommandInvoker() = default;
    virtual ~GCommandInvoker();
    GCommandInvoker(const GCommandInvoker&) = delete;
    GCommandInvoker& operator=(const GCommandInvoker&) = delete;

    // Values of n below 1 are ignored.
    virtual void SetHistoryLimit(int n);
    // Ascending priority; equal priorities keep their order.
    virtual void SortQueueByPriority();
    virtual void Enqueue(GCommand* command);
    // In front of the first queued command of a greater priority.
    virtual void InsertByPriority(GCommand* command);
    // Runs up to n of the commands queued now (all of them for a negative n);
    // while the filter is on, those below its threshold stay in the queue.
    virtual void ExecuteQueued(int n);
    // Undoes the n newest history commands, newest first, and deletes them.
    virtual void UndoLast(int n);
    virtual void DumpToLog(GHtmlLog* log) const;
    virtual void EnablePriorityFilter(int threshold);
    virtual void DisablePriorityFilter() { m_filter = 0; }
    virtual int IsPriorityFilterOn() const { return m_filter; }

    int HistoryCount() const { return int(m_history.Count()); }
    int QueueCount() const { return int(m_queue.Count()); }
    int Threshold() const { return m_threshold; }
    const GCommand* Queued(int i) const { return m_queue[uint32_t(i)]; }
    const GCommand* History(int i) const { return m_history[uint32_t(i)]; }

private:
    int m_historyLimit = 1;
    GArray<GCommand*> m_queue;
    GArray<GCommand*> m_history;
    int m_threshold = -1;
    int m_filter = 0;
};
