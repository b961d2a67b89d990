/*
 * Exercises GCrashReporter::Run, which calls the given function with its argument and passes its
 * result back. When a fatal signal arrives during the call, Run instead asks the user through the
 * platform's question box, writes a text report under kReportName and returns 0. The report goes
 * through a .tmp file that must not be left behind, and a failed save is shown as an alert. The
 * signal handlers in place before Run must be back afterwards. A headless platform answers the
 * questions and records both questions and alerts.
 */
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

#include "platform/GHeadlessPlatform.h"
#include "support/FileText.h"
#include "support/FileLimit.h"
#include "support/ScopedDataFolder.h"

namespace {
namespace fs = std::filesystem;

// Runs each test in a fresh folder, since the report lands in the current
// one, with a question box that answers Yes unless a test says otherwise.
class CrashReporterTest : public ::testing::Test {
protected:
    CrashReporterTest() { m_platform.SetAnswer(GAnswer::Yes); }
    static std::string Report() { return FileText(GCrashReporter::kReportName); }
    // Has the int(void*) shape Run takes and raises SIGSEGV inside the guarded call.
    static int Segfault(void*) { return raise(SIGSEGV); }

    ScopedDataFolder m_folder;
    GHeadlessPlatform m_platform;
    // Declared after m_platform, so it is constructed after the platform and destroyed before it,
    // since members are built in declaration order.
    GHeadlessPlatform::Scope m_scope{m_platform};
};

TEST_F(CrashReporterTest, PassesTheResultThroughWithoutACrash) {
    GCrashReporter reporter("Orbanta.html", "Orbanta", "1.0");
    // A null function gives -1; a non-capturing lambda converts to the function pointer, and 41
    // comes back as 42 with no report written.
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
        // The handler in place before Run, compared with the one after it to show that Run
        // restores it.
        sigaction(c.number, nullptr, &before);
        GCrashReporter reporter("Orbanta.html", "Orbanta", "crashed");
        int number = c.number;
        // raise returns 0 on success, so a call that ran on would give 7; the 0 expected here is
        // Run's answer after a crash.
        EXPECT_EQ(reporter.Run([](void* p) { return raise(*static_cast<int*>(p)) + 7; }, &number), 0);
        struct sigaction after = {};
        sigaction(c.number, nullptr, &after);
        EXPECT_EQ(after.sa_sigaction, before.sa_sigaction);

        const std::string report = Report();
        // rfind with a start position of 0 can only match at the front, so the report must begin
        // with this line.
        EXPECT_EQ(report.rfind("Crash report: Orbanta crashed\n", 0), 0u) << report;
        EXPECT_NE(report.find(c.line), std::string::npos) << report;
        EXPECT_NE(report.find("See also: Orbanta.html\n"), std::string::npos);
        EXPECT_NE(report.find("Backtrace:\n"), std::string::npos);
        EXPECT_FALSE(fs::exists(std::string(GCrashReporter::kReportName) + ".tmp"));
    }
}

TEST_F(CrashReporterTest, AWriteToAnInaccessiblePageGivesItsAddress) {
    // A page with no access rights, so the write in the guarded call faults at exactly this
    // address.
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
    // Built with %p so the expected text follows the platform's own pointer format.
    std::snprintf(expected, sizeof(expected), "Address: %p\n", page);
    EXPECT_NE(Report().find(expected), std::string::npos) << Report();
    munmap(page, 4096);

    // The guard is gone with Run: the next call runs unguarded and succeeds.
    EXPECT_EQ(reporter.Run([](void*) { return 5; }), 5);
}

// The user is asked first; a No leaves no report, and where no box could be
// shown nobody declined, so the report is written.
TEST_F(CrashReporterTest, AsksWhetherToReportAndWritesOnYesOrWhenNobodyCouldBeAsked) {
    const struct {
        bool answered;
        GAnswer answer;
        bool written;
    } cases[] = {{true, GAnswer::Yes, true}, {true, GAnswer::No, false}, {false, GAnswer::No, true}};
    for (const auto& c : cases) {
        // Labels each of the three cases with a number made from the answer and whether one was
        // given.
        SCOPED_TRACE(int(c.answer) + 10 * c.answered);
        // All three cases share the folder, so each starts without the previous report.
        fs::remove(GCrashReporter::kReportName);
        m_platform.questions.clear();
        // With answerSet false the platform gives no answer, the case where no box could be shown.
        m_platform.answerSet = c.answered;
        m_platform.answer = c.answer;
        // Keeps any output written to stderr on the crash path out of the test log; the captured
        // text is discarded.
        testing::internal::CaptureStderr();
        GCrashReporter reporter("Orbanta.html", "Orbanta", "1.0");
        EXPECT_EQ(reporter.Run(Segfault), 0);
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(m_platform.questions.size(), 1u);
        EXPECT_EQ(m_platform.questions[0].caption, "Fatal error!");
        EXPECT_EQ(m_platform.questions[0].text,
                  "Sorry, but program raised improper operation and need to be closed.\n You can email report "
                  "about this bug to developers.\n Do you want to do it?");
        EXPECT_EQ(m_platform.questions[0].buttons, GQuestion::YesNo);
        EXPECT_EQ(fs::exists(GCrashReporter::kReportName), c.written);
        EXPECT_TRUE(m_platform.alerts.empty());
        EXPECT_FALSE(m_platform.TakeUnseenQuestion());
    }
}

// A report that cannot be saved is said in an alert.
TEST_F(CrashReporterTest, AReportThatCannotBeSavedIsSaid) {
    fs::create_directory(GCrashReporter::kReportName);  // in the way of the rename
    EXPECT_EQ(GCrashReporter("", "", "").Run(Segfault), 0);
    EXPECT_EQ(m_platform.alerts, std::vector<std::string>{"Cannot save crash dump file!"});
    EXPECT_TRUE(fs::is_directory(GCrashReporter::kReportName));
    EXPECT_FALSE(fs::exists(std::string(GCrashReporter::kReportName) + ".tmp"));
}

// A full disk (here: a file size limit) stops the new report half way: the
// old report stays as it was, and no temporary file is left.
TEST_F(CrashReporterTest, AReportThatCannotBeWrittenWholeKeepsTheOldOne) {
    const std::string old = "Crash report: an older one\n";
    std::ofstream(GCrashReporter::kReportName) << old;
    // The limit of 64 is below the size of a full report, which starts with a 30-character line
    // followed by the help file and backtrace lines.
    ExitCodeWithFileLimit(64, [] {
        GCrashReporter reporter("Orbanta.html", "Orbanta", "crashed");
        return reporter.Run(Segfault);
    });
    EXPECT_EQ(Report(), old);
    EXPECT_FALSE(fs::exists(std::string(GCrashReporter::kReportName) + ".tmp"));
}

TEST(CrashReporter, KeepsRecipientAndDumpMode) {
    GCrashReporter reporter("", "", "");
    // A new reporter starts in dump mode 1, which maps to dump type 0; modes 0 and 2 map to types
    // 2 and 1.
    EXPECT_EQ(reporter.GetDumpMode(), 1);
    EXPECT_EQ(reporter.DumpType(), 0);
    reporter.SetDumpMode(0);
    EXPECT_EQ(reporter.DumpType(), 2);
    reporter.SetDumpMode(2);
    EXPECT_EQ(reporter.DumpType(), 1);
    reporter.SetRecipient("bugs@example.org");
    EXPECT_STREQ(reporter.GetRecipient(), "bugs@example.org");
    // A 1024-character recipient is refused and the previous one is kept.
    reporter.SetRecipient(std::string(1024, 'a').c_str());
    EXPECT_STREQ(reporter.GetRecipient(), "bugs@example.org");
}
}  // namespace
