#pragma once
// Runs a function under a guard against fatal signals. When SIGSEGV, SIGBUS,
// SIGFPE, SIGILL or SIGABRT arrives on the calling thread while the function
// runs, the guard leaves the function and HandleCrash asks the user in the
// platform's question box whether to report the error. On Yes, or where no
// box could be shown and so nobody declined, a text crash report (signal,
// fault address, backtrace) is written into the current folder beside the
// log; a report that cannot be written is said in an alert. Run then answers
// 0. No memory dump is made and no mail is sent on this system: there is no
// mail interface, so the report stays on disk. The recipient and the dump
// mode are kept for callers that set them.

class GCrashReporter {
public:
    using Callback = int (*)(void* context);

    // The name of the crash report, in the current folder.
    static constexpr const char* kReportName = "crash.txt";
    // The question and the alert the user sees.
    static constexpr const char* kCaption = "Fatal error!";
    static constexpr const char* kAskText =
        "Sorry, but program raised improper operation and need to be closed.\n You can email report about this "
        "bug to developers.\n Do you want to do it?";
    static constexpr const char* kSaveErrorText = "Cannot save crash dump file!";

    // What the guard caught.
    struct Crash {
        int signal = 0;
        void* address = nullptr;
        void* const* frames = nullptr;  // the backtrace, innermost first
        int frameCount = 0;
    };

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

    // After a caught crash: asks whether to report it, writes the report and
    // hands it to the mail, which is skipped here.
    void HandleCrash(const Crash& crash);

private:
    // True unless a person saw the question and did not answer Yes.
    bool AskToReport();
    // Writes the report under the name, replacing an older report only by
    // a complete one; false when it cannot be written.
    bool WriteDumpFile(const char* name, const Crash& crash);
    bool WriteDump(int fd, const Crash& crash);
    void ShowSaveError();
    // 1 when the report was handed on or there is nothing to hand it to;
    // this system has no mail interface, so it only answers 1.
    int MailReport();

    int m_dumpMode = 1;
    char m_recipient[1024] = {};
    const char* m_attachment;
    const char* m_subject1;
    const char* m_subject2;
};
