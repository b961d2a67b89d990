#pragma once
// Runs a function under a guard against fatal signals. When SIGSEGV, SIGBUS,
// SIGFPE, SIGILL or SIGABRT arrives on the calling thread while the function
// runs, the guard leaves the function, writes a text crash report (signal,
// fault address, backtrace) into the current folder beside the log, and Run
// answers 0. No memory dump is made and no mail is sent on this system; the
// recipient and the dump mode are kept for callers that set them.

class GCrashReporter {
public:
    using Callback = int (*)(void* context);

    // The name of the crash report, in the current folder.
    static constexpr const char* kReportName = "crash.txt";

    // attachment: the name of the file the report points at (usually the
    // log); subject1 and subject2 head the report as "%s %s". None of the
    // three texts is copied: they must outlive the reporter.
    GCrashReporter(const char* attachment, const char* subject1, const char* subject2);

    // Copies the address when it is shorter than 1024 characters.
    void SetRecipient(const char* address);
    const char* GetRecipient() const { return m_recipient; }
    void SetDumpMode(int mode) { m_dumpMode = mode; }
    int GetDumpMode() const { return m_dumpMode; }
    // The dump type a mode stands for: 0 full memory (2), 2 data segments
    // (1), anything else normal (0).
    int DumpType() const;

    // -1 without a callback. Otherwise the callback's result, or 0 when a
    // fatal signal ended it (the report is then written). Only the calling
    // thread is guarded; the previous signal handlers return afterwards.
    int Run(Callback callback, void* context = nullptr);

private:
    int m_dumpMode = 1;
    char m_recipient[1024] = {};
    const char* m_attachment;
    const char* m_subject1;
    const char* m_subject2;
};
