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

// Writes the report of a caught signal; false when the file cannot be
// written. Uses no heap: the heap may be what broke.
bool WriteReport(const Guard& crash, const char* attachment, const char* subject1, const char* subject2) {
    // Written to a temporary name and renamed, so that an older report is
    // replaced only by a complete one: every write is checked.
    char tempName[64];
    std::snprintf(tempName, sizeof(tempName), "%s.tmp", GCrashReporter::kReportName);
    const int fd = open(tempName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;

    char line[1536];
    std::snprintf(line, sizeof(line), "Crash report: %s %s\n", subject1 ? subject1 : "",
                  subject2 ? subject2 : "");
    bool whole = WriteText(fd, line);
    std::snprintf(line, sizeof(line), "Signal: %d (%s)\nAddress: %p\n", crash.signal, SignalName(crash.signal),
                  crash.address);
    whole = whole && WriteText(fd, line);
    if (attachment && *attachment) {
        std::snprintf(line, sizeof(line), "See also: %s\n", attachment);
        whole = whole && WriteText(fd, line);
    }
    whole = whole && WriteText(fd, "Backtrace:\n") && WriteBacktrace(fd, crash.frames, crash.frameCount);

    const bool written = whole && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed || rename(tempName, GCrashReporter::kReportName) != 0) {
        unlink(tempName);
        std::fprintf(stderr, "A fatal signal (%s) ended the program's work; %s could not be written.\n",
                     SignalName(crash.signal), GCrashReporter::kReportName);
        return false;
    }
    std::fprintf(stderr, "A fatal signal (%s) ended the program's work; see %s.\n", SignalName(crash.signal),
                 GCrashReporter::kReportName);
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
    WriteReport(guard, m_attachment, m_subject1, m_subject2);
    return 0;
}
