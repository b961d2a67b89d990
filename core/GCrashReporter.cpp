#include "core/GCrashReporter.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/GPlatform.h"

namespace {
struct FatalSignal {
    int number;
    const char* name;
};
constexpr FatalSignal kFatalSignals[] = {
    {SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"}, {SIGABRT, "SIGABRT"},
};
constexpr int kSignalCount = int(sizeof(kFatalSignals) / sizeof(kFatalSignals[0]));
constexpr int kMaxFrames = 64;

// What the handler leaves for the guarded Run on its thread.
struct Guard {
    sigjmp_buf jump;
    int signal = 0;
    void* address = nullptr;
    void* frames[kMaxFrames];
    int frameCount = 0;
};

thread_local Guard* t_guard = nullptr;
// A stack of its own lets the handler run after a stack overflow.
constexpr size_t kAltStackSize = size_t(1) << 16;

const char* SignalName(int number) {
    for (const FatalSignal& s : kFatalSignals)
        if (s.number == number) return s.name;
    return "unknown";
}

void OnFatalSignal(int number, siginfo_t* info, void*) {
    Guard* guard = t_guard;
    if (!guard) {
        // Another thread: die as the signal would have killed it unguarded.
        std::signal(number, SIG_DFL);
        raise(number);
        return;
    }
    t_guard = nullptr;  // a fault from here on is not caught again
    guard->signal = number;
    guard->address = info ? info->si_addr : nullptr;
    guard->frameCount = backtrace(guard->frames, kMaxFrames);
    siglongjmp(guard->jump, 1);
}

// False when the text could not be written whole.
bool WriteText(int fd, const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = write(fd, text, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text += n;
        left -= size_t(n);
    }
    return true;
}

// One line for each frame, "module(symbol+0xoffset) [address]" as far as
// the dynamic linker knows them, each write checked.
bool WriteBacktrace(int fd, void* const* frames, int count) {
    for (int i = 0; i < count; ++i) {
        Dl_info info = {};
        char line[1024];
        if (dladdr(frames[i], &info) && info.dli_fname) {
            const char* symbol = info.dli_sname ? info.dli_sname : "";
            const uintptr_t base = uintptr_t(info.dli_sname ? info.dli_saddr : info.dli_fbase);
            std::snprintf(line, sizeof(line), "%s(%s+0x%lx) [%p]\n", info.dli_fname, symbol,
                          static_cast<unsigned long>(uintptr_t(frames[i]) - base), frames[i]);
        } else {
            std::snprintf(line, sizeof(line), "[%p]\n", frames[i]);
        }
        if (!WriteText(fd, line)) return false;
    }
    return true;
}

}  // namespace

GCrashReporter::GCrashReporter(const char* attachment, const char* subject1, const char* subject2)
    : m_attachment(attachment), m_subject1(subject1), m_subject2(subject2) {}

void GCrashReporter::SetRecipient(const char* address) {
    if (address && std::strlen(address) < sizeof(m_recipient)) std::strcpy(m_recipient, address);
}

int GCrashReporter::DumpType() const {
    if (m_dumpMode == 0) return 2;
    if (m_dumpMode == 2) return 1;
    return 0;
}

int GCrashReporter::Run(Callback callback, void* context) {
    if (!callback) return -1;

    // The first backtrace loads the unwinder, which allocates; do it while
    // that is still safe.
    void* warmUp[1];
    backtrace(warmUp, 1);

    Guard guard;
    Guard* const outer = t_guard;

    std::vector<char> altStackBlock(outer ? 0 : kAltStackSize);
    stack_t altStack = {};
    altStack.ss_sp = altStackBlock.data();
    altStack.ss_size = altStackBlock.size();
    stack_t previousStack = {};
    const bool ownStack = outer == nullptr && sigaltstack(&altStack, &previousStack) == 0;

    struct sigaction action = {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    struct sigaction previous[kSignalCount];
    for (int i = 0; i < kSignalCount; ++i) sigaction(kFatalSignals[i].number, &action, &previous[i]);

    int result = 0;
    bool crashed = false;
    if (sigsetjmp(guard.jump, 1) == 0) {
        t_guard = &guard;
        result = callback(context);
    } else {
        crashed = true;
    }
    t_guard = outer;

    for (int i = kSignalCount - 1; i >= 0; --i) sigaction(kFatalSignals[i].number, &previous[i], nullptr);
    if (ownStack) sigaltstack(&previousStack, nullptr);

    if (!crashed) return result;
    Crash crash;
    crash.signal = guard.signal;
    crash.address = guard.address;
    crash.frames = guard.frames;
    crash.frameCount = guard.frameCount;
    HandleCrash(crash);
    return 0;
}

void GCrashReporter::HandleCrash(const Crash& crash) {
    std::fprintf(stderr, "A fatal signal (%s) ended the program's work.\n", SignalName(crash.signal));
    if (!AskToReport()) return;
    if (!WriteDumpFile(kReportName, crash)) {
        ShowSaveError();
        return;
    }
    std::fprintf(stderr, "The crash report is %s.\n", kReportName);
    if (MailReport() == 0) ShowSaveError();
}

bool GCrashReporter::AskToReport() {
    // The box belongs to the game's window and shows above it even in full
    // screen, so the window is left as it is.
    GPlatform& platform = Platform();
    platform.TakeUnseenQuestion();
    const GAnswer answer = platform.Ask(kCaption, kAskText, GQuestion::YesNo);
    // Nobody could be asked: the report is written, as nobody declined it.
    return answer == GAnswer::Yes || platform.TakeUnseenQuestion();
}

bool GCrashReporter::WriteDumpFile(const char* name, const Crash& crash) {
    // Written to a temporary name and renamed, so that an older report is
    // replaced only by a complete one: every write is checked.
    char tempName[1100];
    std::snprintf(tempName, sizeof(tempName), "%s.tmp", name);
    const int fd = open(tempName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    const bool written = WriteDump(fd, crash) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed || rename(tempName, name) != 0) {
        unlink(tempName);
        return false;
    }
    return true;
}

// The report: its subject, the signal, the fault address, the file it
// points at, and one line for each frame of the backtrace.
bool GCrashReporter::WriteDump(int fd, const Crash& crash) {
    char line[1536];
    std::snprintf(line, sizeof(line), "Crash report: %s %s\n", m_subject1 ? m_subject1 : "",
                  m_subject2 ? m_subject2 : "");
    bool whole = WriteText(fd, line);
    std::snprintf(line, sizeof(line), "Signal: %d (%s)\nAddress: %p\n", crash.signal, SignalName(crash.signal),
                  crash.address);
    whole = whole && WriteText(fd, line);
    if (m_attachment && *m_attachment) {
        std::snprintf(line, sizeof(line), "See also: %s\n", m_attachment);
        whole = whole && WriteText(fd, line);
    }
    return whole && WriteText(fd, "Backtrace:\n") && WriteBacktrace(fd, crash.frames, crash.frameCount);
}

void GCrashReporter::ShowSaveError() { Platform().Alert(kCaption, kSaveErrorText); }

int GCrashReporter::MailReport() { return 1; }
