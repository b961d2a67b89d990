#include "core/GCrashReporter.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/FileText.h"
#include "support/FileLimit.h"
#include "support/ScopedDataFolder.h"

namespace {
namespace fs = std::filesystem;

// Runs each test in a fresh folder, since the report lands in the current one.
class CrashReporterTest : public ::testing::Test {
protected:
    static std::string Report() { return FileText(GCrashReporter::kReportName); }

    ScopedDataFolder m_folder;
};

TEST_F(CrashReporterTest, PassesTheResultThroughWithoutACrash) {
    GCrashReporter reporter("Orbanta.html", "Orbanta", "1.0");
    EXPECT_EQ(reporter.Run(nullptr), -1);
    int value = 41;
    EXPECT_EQ(reporter.Run([](void* p) { return *static_cast<int*>(p) + 1; }, &value), 42);
    EXPECT_FALSE(fs::exists(GCrashReporter::kReportName));
}

TEST_F(CrashReporterTest, AFatalSignalWritesAReportAndRestoresTheHandlers) {
    const struct {
        int number;
        const char* line;
    } cases[] = {{SIGSEGV, "Signal: 11 (SIGSEGV)"}, {SIGBUS, "Signal: 7 (SIGBUS)"}, {SIGFPE, "Signal: 8 (SIGFPE)"},
                 {SIGILL, "Signal: 4 (SIGILL)"}, {SIGABRT, "Signal: 6 (SIGABRT)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        struct sigaction before = {};
        sigaction(c.number, nullptr, &before);
        GCrashReporter reporter("Orbanta.html", "Orbanta", "crashed");
        int number = c.number;
        EXPECT_EQ(reporter.Run([](void* p) { return raise(*static_cast<int*>(p)) + 7; }, &number), 0);
        struct sigaction after = {};
        sigaction(c.number, nullptr, &after);
        EXPECT_EQ(after.sa_sigaction, before.sa_sigaction);

        const std::string report = Report();
        EXPECT_EQ(report.rfind("Crash report: Orbanta crashed\n", 0), 0u) << report;
        EXPECT_NE(report.find(c.line), std::string::npos) << report;
        EXPECT_NE(report.find("See also: Orbanta.html\n"), std::string::npos);
        EXPECT_NE(report.find("Backtrace:\n"), std::string::npos);
        EXPECT_FALSE(fs::exists(std::string(GCrashReporter::kReportName) + ".tmp"));
    }
}

TEST_F(CrashReporterTest, AWriteToAnInaccessiblePageGivesItsAddress) {
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    GCrashReporter reporter("", "", "");
    EXPECT_EQ(reporter.Run(
                  [](void* p) {
                      *static_cast<volatile int*>(p) = 1;
                      return 1;
                  },
                  page),
              0);
    char expected[64];
    std::snprintf(expected, sizeof(expected), "Address: %p\n", page);
    EXPECT_NE(Report().find(expected), std::string::npos) << Report();
    munmap(page, 4096);

    // The guard is gone with Run: the next call runs unguarded and succeeds.
    EXPECT_EQ(reporter.Run([](void*) { return 5; }), 5);
}

// A full disk (here: a file size limit) stops the new report half way: the
// old report stays as it was, and no temporary file is left.
TEST_F(CrashReporterTest, AReportThatCannotBeWrittenWholeKeepsTheOldOne) {
    const std::string old = "Crash report: an older one\n";
    std::ofstream(GCrashReporter::kReportName) << old;
    ExitCodeWithFileLimit(64, [] {
        GCrashReporter reporter("Orbanta.html", "Orbanta", "crashed");
        return reporter.Run([](void*) { return raise(SIGSEGV); });
    });
    EXPECT_EQ(Report(), old);
    EXPECT_FALSE(fs::exists(std::string(GCrashReporter::kReportName) + ".tmp"));
}

TEST(CrashReporter, KeepsRecipientAndDumpMode) {
    GCrashReporter reporter("", "", "");
    EXPECT_EQ(reporter.GetDumpMode(), 1);
    EXPECT_EQ(reporter.DumpType(), 0);
    reporter.SetDumpMode(0);
    EXPECT_EQ(reporter.DumpType(), 2);
    reporter.SetDumpMode(2);
    EXPECT_EQ(reporter.DumpType(), 1);
    reporter.SetRecipient("bugs@example.org");
    EXPECT_STREQ(reporter.GetRecipient(), "bugs@example.org");
    reporter.SetRecipient(std::string(1024, 'a').c_str());
    EXPECT_STREQ(reporter.GetRecipient(), "bugs@example.org");
}
}  // namespace
