/*
 * Checks GHtmlLog, the program's HTML log: construction writes a banner from a GLogSource, each
 * line is stamped with the source's milliseconds and HTML-escaped, Error lines are counted and
 * marked red, and destruction writes the error total and closing time. Also covered: recreating a
 * deleted file, losing lines when the file cannot be made, the process-wide default log used by
 * parts given none, cutting long texts and names, parsing of cpuinfo and meminfo text, and a
 * registry key that never opens.
 */
#include "core/GHtmlLog.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/GFiles.h"
#include "core/GRegistryKey.h"
#include "core/GSystemReport.h"
#include "support/FileText.h"
#include "support/ScopedDataFolder.h"

namespace {
// A machine that stands still: a fixed clock that ticks 5 ms a line.
class FixedSource : public GLogSource {
public:
    // tm_year counts from 1900 and tm_mon 11 is December, printed as 12.
    std::tm LocalTime() const override {
        std::tm t = {};
        t.tm_year = 2026 - 1900;
        t.tm_mon = 11;
        t.tm_mday = 14;
        t.tm_hour = 5;
        t.tm_min = 6;
        t.tm_sec = 7;
        return t;
    }
    // Each call advances by 5, so consecutive lines are stamped 5, 10, 15 and so on; the member is
    // mutable because the override is const.
    uint32_t Milliseconds() const override { return m_ms += 5; }
    // The '<' and '>' here check escaping inside the banner.
    std::string CommandLine() const override { return "./orbanta -level <3>"; }
    GSystemInfo SystemInfo() const override {
        GSystemInfo info;
        info.systemName = "Linux";
        info.release = "6.1.0";
        info.version = "#1 SMP";
        info.machine = "x86_64";
        // The second processor has speed 0, and the banner leaves its Speed line out.
        info.processorCount = 2;
        info.processors = {{"Test CPU @ 3.00GHz", "Family 6 Model 158 Stepping 10", "GenuineIntel", 3000},
                           {"Test CPU @ 3.00GHz", "Family 6 Model 158 Stepping 10", "GenuineIntel", 0}};
        info.screenWidth = 1920;
        info.screenHeight = 1080;
        info.screenBits = 24;
        info.memoryTotal = 17179869184ull;  // 16 GiB: beyond 32 bits
        // (17179869184 - 4294967296) / 17179869184 is the 75 percent in use shown in the banner.
        info.memoryAvailable = 4294967296ull;
        info.swapTotal = 2147483648ull;
        info.swapFree = 2147483648ull;
        info.commitLimit = 10737418240ull;
        info.committed = 5368709120ull;
        info.programFolder = "/opt/orbanta";
        info.currentFolder = "/opt/orbanta/data";
        return info;
    }

private:
    mutable uint32_t m_ms = 0;
};

TEST(HtmlLog, WritesBannerLinesAndClosingAsThePageShowsThem) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    FixedSource source;
    {
        // Constructing the log writes the banner, which takes stamps 5 through 165.
        GHtmlLog log(GHtmlLog::kDefaultName, source);
        // The argument's '<', '&' and '>' are escaped but its quotes are not.
        log.Error("Cannot load %s", "<dialog & \"menu\">");
        // A Message is not counted, and its embedded newline gets no stamp of its own.
        log.Message("first line\nsecond line");
        log.Error("Missing bitmap %d", 12);
        EXPECT_EQ(log.ErrorCount(), 2);
    }
    // Megabytes are bytes divided by 10^6 and truncated, so 4294967296 shows as 4294; stamps are
    // right-aligned in seven columns before "> ".
    const char* expected =
        "<HTML>\n<HEAD>  <TITLE> Velmar Log file  </TITLE>  </HEAD>\n"
        "<BODY>\n"
        "<FONT  STYLE='FONT-SIZE: 10pt'>\n<PRE>\n"
        "<B><FONT color= '0000ff'>Log file opened: 2026/12/14 - 05:06:07 </FONT></B>\n\n"
        "      5> ****************************************************\n"
        "     10> ./orbanta -level &lt;3&gt;\n"
        "     15> ****************************************************\n"
        "     20> \n\n"
        "     25> System********************************************\n"
        "     30>    Linux detected\n"
        "     35>    Version 6.1.0 #1 SMP; Machine: x86_64;\n"
        "     40> \n\n"
        "     45> Processor*****************************************\n"
        "     50>    Number of processors: 2\n"
        "     55>     Processor#0:\n"
        "     60>         Type: Test CPU @ 3.00GHz\n"
        "     65>         ID: Family 6 Model 158 Stepping 10 \n"
        "     70>         Vendor: GenuineIntel \n"
        "     75>         Speed: 3000 MHz\n"
        "     80>     Processor#1:\n"
        "     85>         Type: Test CPU @ 3.00GHz\n"
        "     90>         ID: Family 6 Model 158 Stepping 10 \n"
        "     95>         Vendor: GenuineIntel \n"
        "    100> Screen resolution*********************************\n"
        "    105>    Screen resolution = (1920,1080)\n"
        "    110>    Screen 24 bits per pixel \n"
        "    115> \n\n"
        "    120> Memory status*************************************\n"
        "    125>    memory in use:  75 percent\n"
        "    130>    free physical memory: 4294 of 17179 Mb\n"
        "    135>    free paging file:     2147 of 2147 Mb\n"
        "    140>    free virtual memory:  5368 of 10737 Mb\n"
        "    145> \n\n"
        "    150> Paths*********************************************\n"
        "    155>    Program folder /opt/orbanta\n"
        "    160>    Current folder /opt/orbanta/data\n"
        "    165> \n\n"
        "    170> <B><FONT color= 'ff0000'>Error:</FONT></B> Cannot load &lt;dialog &amp; \"menu\"&gt;\n"
        "    175> first line\nsecond line\n"
        "    180> <B><FONT color= 'ff0000'>Error:</FONT></B> Missing bitmap 12\n"
        "\n<B><FONT color= '0000ff'>Total Errors = 2\n"
        "Log file closed: 2026/12/14 - 05:06:07 </FONT></B>\n\n";
    // The closing block is written by the destructor, so the file is compared after the scope
    // ends.
    EXPECT_EQ(FileText(GHtmlLog::kDefaultName), expected);
}

TEST(HtmlLog, ADeletedLogIsMadeAgainWithoutTheBanner) {
    ScopedDataFolder folder;
    FixedSource source;
    GHtmlLog log("game.html", source);
    // With the file deleted under an open log, the next line makes it again without a banner, its
    // stamp continuing at 170.
    ASSERT_EQ(std::remove("game.html"), 0);
    log.Message("after %s", "deletion");
    EXPECT_EQ(FileText("game.html"), "    170> after deletion\n");
}

TEST(HtmlLog, ALogThatCannotBeMadeLosesItsLinesQuietly) {
    ScopedDataFolder folder;
    FixedSource source;
    {
        GHtmlLog log("no/such/folder/log.html", source);
        log.Error("lost");
        log.Message("lost too");
        // Lost errors are not counted, and Open reports the failure.
        EXPECT_EQ(log.ErrorCount(), 0);
        EXPECT_FALSE(log.Open());
    }
    // Nothing is created along the missing folders.
    EXPECT_TRUE(FileText("no/such/folder/log.html").empty());
}

// Parts handed no log (the path resolver, levels, backgrounds) write to the
// program's own log, appended. A second program started in the same folder
// that names no log of its own, as the tools and the simulator do, writes to
// standard error and empties no file.
TEST(HtmlLog, LinesOfPartsWithoutALogGoToTheProgramsLogAndNoOtherProgramEmptiesIt) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    {
        GHtmlLog game("Orbanta.html");
        // From here the resolver's refusal below goes to this log and counts as an error.
        GDefaultHtmlLog::Set(&game);
        EXPECT_EQ(ResolvePath("../saves"), "");
        const pid_t child = fork();
        if (child == 0) {
            // The child drops the default log, so its refusal and its Error line go to standard
            // error rather than Orbanta.html.
            GDefaultHtmlLog::Set(nullptr);  // a program of its own
            ResolvePath("/etc/passwd");
            GDefaultHtmlLog::Instance().Error("a line of the second program");
            // _exit ends the child without running the rest of the test or its destructors.
            _exit(0);
        }
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        game.Error("the game goes on");
        // The default is cleared before game is destroyed at the end of the scope.
        GDefaultHtmlLog::Set(nullptr);
    }
    const std::string text = FileText("Orbanta.html");
    EXPECT_NE(text.find("The path ../saves leads outside the data folder"), std::string::npos) << text;
    EXPECT_NE(text.find("the game goes on"), std::string::npos) << text;
    // Two errors: the refused path and the game's own line.
    EXPECT_NE(text.find("Total Errors = 2"), std::string::npos) << text;
    EXPECT_EQ(text.find("second program"), std::string::npos);
    EXPECT_EQ(text.find("/etc/passwd"), std::string::npos);
    // No fallback file named defaultlog.html was made.
    EXPECT_LT(FileSize("defaultlog.html"), 0);
}

TEST(HtmlLog, CutsTextsLongerThanTheBufferAndNames) {
    ScopedDataFolder folder;
    FixedSource source;
    GHtmlLog log("long.html", source);
    ASSERT_EQ(std::remove("long.html"), 0);
    // A two-byte character straddles the buffer's end: it goes whole.
    log.Message("%s\xC3\xA9tail", std::string(GHtmlLog::kMessageSize - 2, 'a').c_str());
    const std::string text = FileText("long.html");
    EXPECT_TRUE(text == "    170> " + std::string(GHtmlLog::kMessageSize - 2, 'a') + "\n") << text.size();

    // Names are cut to kNameSize - 1 bytes.
    log.SetFileName(std::string(2000, 'n').c_str());
    EXPECT_EQ(std::string(log.FileName()), std::string(GHtmlLog::kNameSize - 1, 'n'));
    log.Close();
}

TEST(SystemReport, ParsesCpuInfoAndMemInfoBeyond32Bits) {
    GSystemInfo info;
    // A block starts at each "processor" line; the first block's family, model and stepping build
    // its identifier, and its MHz is truncated, 3593.246 to 3593.
    ParseCpuInfo("processor\t: 0\nvendor_id\t: AuthenticAMD\ncpu family\t: 23\nmodel\t\t: 113\n"
                 "model name\t: Test Ryzen\nstepping\t: 0\ncpu MHz\t\t: 3593.246\n\n"
                 "processor\t: 1\nmodel name\t: Second\n",
                 info);
    ASSERT_EQ(info.processors.size(), 2u);
    EXPECT_EQ(info.processors[0].name, "Test Ryzen");
    EXPECT_EQ(info.processors[0].vendor, "AuthenticAMD");
    EXPECT_EQ(info.processors[0].identifier, "Family 23 Model 113 Stepping 0");
    EXPECT_EQ(info.processors[0].mhz, 3593);
    EXPECT_EQ(info.processors[1].name, "Second");
    // A block without those fields gets an empty identifier and 0 MHz.
    EXPECT_EQ(info.processors[1].identifier, "");
    EXPECT_EQ(info.processors[1].mhz, 0);

    // Values given in kB are stored as 64-bit byte counts: 65843212 × 1024 exceeds 32 bits.
    ParseMemInfo("MemTotal:       65843212 kB\nMemFree: 1 kB\nMemAvailable:   41234567 kB\n"
                 "SwapTotal:             0 kB\nCommitLimit:    32921604 kB\nCommitted_AS:   12345678 kB\n",
                 info);
    EXPECT_EQ(info.memoryTotal, 65843212ull * 1024);
    EXPECT_EQ(info.memoryAvailable, 41234567ull * 1024);
    EXPECT_EQ(info.swapTotal, 0u);
    EXPECT_EQ(info.commitLimit, 32921604ull * 1024);
    EXPECT_EQ(info.committed, 12345678ull * 1024);

    // Reads the machine running the test, so only non-empty values are checked.
    const GSystemInfo here = GatherSystemInfo();
    EXPECT_FALSE(here.systemName.empty());
    EXPECT_GT(here.processorCount, 0);
    EXPECT_GT(here.memoryTotal, 0u);
    EXPECT_FALSE(here.currentFolder.empty());
}

TEST(RegistryKey, NoKeyEverOpens) {
    GRegistryKey key;
    // Open fails for any key and sets Error.
    EXPECT_FALSE(key.Open(GRegistryRoot::LocalMachine, "\\HARDWARE\\DEVICEMAP\\VIDEO", false, true));
    EXPECT_TRUE(key.Error());
    EXPECT_FALSE(key.IsOpen());
    // Reads return the caller's default or an empty string, while SetString reports 1.
    EXPECT_EQ(key.GetDword("~MHz", 77), 77u);
    char text[8] = "junk";
    EXPECT_EQ(key.GetString("Identifier", text, sizeof(text)), 0u);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(key.SetString("Name", "value"), 1);
    EXPECT_FALSE(key.EnumFirstValue(text, sizeof(text)));
    // After these calls Error no longer reports the failed Open.
    EXPECT_FALSE(key.Error());
}
}  // namespace
