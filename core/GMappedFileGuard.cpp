#include "core/GMappedFileGuard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/GFiles.h"
#include "core/GHtmlLog.h"

namespace {

// One guarded mapping. The handler reads the table without a lock: begin is
// set last when a place is filled and cleared first when it is emptied, and
// a mapping that faults is in use by the thread that faulted, so it cannot
// be removed meanwhile.
struct Guarded {
    std::atomic<int> taken{0};
    std::atomic<uintptr_t> begin{0};
    std::atomic<uintptr_t> end{0};
    std::atomic<int> cut{0};  // pages mapped blank since the last report
    char name[256] = {};
};

Guarded g_table[GMappedFileGuard::kCapacity];
std::atomic<int> g_used{0};  // places from the start ever taken
std::atomic<int> g_cutPending{0};
uintptr_t g_pageSize = 4096;
struct sigaction g_previous;

// Names of files cut under a mapping that went before it was reported, and
// the files already reported.
std::mutex g_reportLock;
std::vector<std::string> g_cutGone;
std::set<std::string> g_reported;
bool g_alerted = false;

void PassOn(int number, siginfo_t* info, void* context) {
    if (g_previous.sa_flags & SA_SIGINFO) {
        if (g_previous.sa_sigaction) {
            g_previous.sa_sigaction(number, info, context);
            return;
        }
    } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(number);
        return;
    }
    // Nobody else handles it: the process ends as it would have unguarded.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(number, &fallback, nullptr);
    raise(number);
}

void OnBusError(int number, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    const uintptr_t address = info && info->si_code == BUS_ADRERR ? uintptr_t(info->si_addr) : 0;
    const int used = g_used.load(std::memory_order_acquire);
    for (int i = 0; address && i < used; ++i) {
        Guarded& g = g_table[i];
        const uintptr_t begin = g.begin.load(std::memory_order_acquire);
        if (!begin || address < begin || address >= g.end.load(std::memory_order_relaxed)) continue;
        // Only the page that faulted: the pages before it still hold the
        // file's bytes, and those after it may come back if the file grows.
        void* page = reinterpret_cast<void*>(address & ~(g_pageSize - 1));
        if (mmap(page, g_pageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) ==
            MAP_FAILED)
            break;
        g.cut.fetch_add(1, std::memory_order_relaxed);
        g_cutPending.store(1, std::memory_order_release);
        errno = savedErrno;
        return;
    }
    errno = savedErrno;
    PassOn(number, info, context);
}

bool InstallHandler() {
    static const bool installed = [] {
        const long page = sysconf(_SC_PAGESIZE);
        if (page > 0) g_pageSize = uintptr_t(page);
        struct sigaction action = {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        return sigaction(SIGBUS, &action, &g_previous) == 0;
    }();
    return installed;
}

}  // namespace

bool GMappedFileGuard::Add(const void* bytes, size_t size, const char* name) {
    if (!bytes || size == 0 || !InstallHandler()) return false;
    for (int i = 0; i < kCapacity; ++i) {
        Guarded& g = g_table[i];
        int free = 0;
        if (!g.taken.compare_exchange_strong(free, 1, std::memory_order_acquire)) continue;
        std::strncpy(g.name, name ? name : "", sizeof g.name - 1);
        g.name[sizeof g.name - 1] = 0;
        g.cut.store(0, std::memory_order_relaxed);
        const uintptr_t begin = uintptr_t(bytes);
        g.end.store((begin + size + g_pageSize - 1) & ~(g_pageSize - 1), std::memory_order_relaxed);
        g.begin.store(begin, std::memory_order_release);
        int used = g_used.load(std::memory_order_relaxed);
        while (used < i + 1 && !g_used.compare_exchange_weak(used, i + 1, std::memory_order_release)) {
        }
        return true;
    }
    return false;
}

void GMappedFileGuard::Remove(const void* bytes) {
    const int used = g_used.load(std::memory_order_acquire);
    for (int i = 0; i < used; ++i) {
        Guarded& g = g_table[i];
        if (g.begin.load(std::memory_order_acquire) != uintptr_t(bytes)) continue;
        g.begin.store(0, std::memory_order_release);
        if (g.cut.exchange(0, std::memory_order_relaxed) > 0) {
            std::lock_guard<std::mutex> lock(g_reportLock);
            g_cutGone.push_back(g.name);
        }
        g.taken.store(0, std::memory_order_release);
        return;
    }
}

int GMappedFileGuard::Report() {
    if (!g_cutPending.exchange(0, std::memory_order_acquire)) return 0;
    std::vector<std::string> cut;
    {
        std::lock_guard<std::mutex> lock(g_reportLock);
        cut.swap(g_cutGone);
    }
    const int used = g_used.load(std::memory_order_acquire);
    for (int i = 0; i < used; ++i) {
        Guarded& g = g_table[i];
        if (g.begin.load(std::memory_order_acquire) && g.cut.exchange(0, std::memory_order_relaxed) > 0)
            cut.push_back(g.name);
    }
    int reported = 0;
    std::string first;
    {
        std::lock_guard<std::mutex> lock(g_reportLock);
        for (const std::string& cutName : cut) {
            if (!g_reported.insert(cutName).second) continue;
            const std::string name = ShownPath(cutName);
            GDefaultHtmlLog::Instance().Error(
                "The file %s was cut short while the game was using it; what it lacks shows blank", name.c_str());
            if (first.empty()) first = name;
            ++reported;
        }
        if (reported == 0 || g_alerted) return reported;
        g_alerted = true;
    }
    ShowAlert(("The file " + first +
               " was cut short while the game was using it: what it lacks shows blank. Please install the game "
               "again.")
                  .c_str());
    return reported;
}
