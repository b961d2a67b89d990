/*
 * Tests the file layer that maps names from data files onto the data folder: ResolvePath turns '\'
 * into '/', collapses doubled separators, matches each part case-insensitively and refuses names
 * that lead outside, and reads, writes, record files and ShellOpen resolve their names through it.
 * Whole-file writes go to a temporary beside the target and are renamed into place, so a failed
 * write keeps the old file. Each test runs in a fresh data folder with a headless platform that
 * collects alerts and opened URLs and supplies the clock.
 */
#include "core/GFiles.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "core/GHtmlLog.h"
#include "platform/GHeadlessPlatform.h"
#include "support/FileText.h"
#include "support/FileLimit.h"
#include "support/ScopedDataFolder.h"
#include "support/ScopedProgramLog.h"

namespace {

// Writes raw bytes without the resolver, so tests can lay out files under exact names.
void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Get(const std::string& path) { return FileText(path); }

// Lists a folder's names without "." and ".."; any name whose second character is '.' is skipped
// too, and the order is whatever readdir gives, so callers sort.
std::vector<std::string> Entries(const char* folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder)) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.' || (e->d_name[1] && e->d_name[1] != '.' && e->d_name[1] != 0)) names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

// Members are built in declaration order: the data folder, then the platform, then the scope that
// installs the platform for the code under test; destruction runs in reverse.
class FilesTest : public ::testing::Test {
protected:
    ScopedDataFolder folder;
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    void SetUp() override { ASSERT_TRUE(folder.Ok()); }
};

}  // namespace

TEST_F(FilesTest, ResolverMatchesSeparatorsAndCase) {
    ASSERT_EQ(0, mkdir("800x600", 0777));
    ASSERT_EQ(0, mkdir("800x600/interface", 0777));
    Put("800x600/interface/main.xml", "<Dialog/>");
    // Each part of a given name is matched against existing entries regardless of case; a part
    // with no match, and everything after it, is kept as written, and a trailing separator or a
    // leading "./" survives.
    const struct {
        const char* given;
        const char* resolved;
    } cases[] = {
        {"800x600\\INTERFACE\\Main.XML", "800x600/interface/main.xml"},
        {"800x600\\\\interface//main.xml", "800x600/interface/main.xml"},
        {"./800X600/Interface/", "./800x600/interface/"},
        {"800x600/INTERFACE/New/Thing.xml", "800x600/interface/New/Thing.xml"},  // missing parts stay
        {"Missing\\Main.XML", "Missing/Main.XML"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.resolved, ResolvePath(c.given)) << c.given;

    size_t size = 0;
    // ReadWholeFile resolves its name the same way; 9 is the byte count, and the buffer is also
    // NUL-terminated, which STREQ relies on.
    std::unique_ptr<char[]> text(ReadWholeFile("800x600\\INTERFACE\\Main.XML", &size));
    ASSERT_TRUE(text);
    EXPECT_EQ(9u, size);
    EXPECT_STREQ("<Dialog/>", text.get());
}

// Names in log lines and alerts: '/' alone between folders, as the resolver
// reads them, and the refusal's line shows its name so.
TEST_F(FilesTest, ShownPathsHaveOneKindOfSeparatorAndNoneDoubled) {
    // ShownPath only rewrites separators, without looking at the file system or refusing anything;
    // a leading "\\\\" collapses to one '/'.
    const struct {
        const char* given;
        const char* shown;
    } cases[] = {
        {"800x600\\GAME\\\\bmdt0.bin", "800x600/GAME/bmdt0.bin"},
        {"800x600\\INTERFACE\\/Data111.dat", "800x600/INTERFACE/Data111.dat"},
        {"PROFILES//profiles.xml", "PROFILES/profiles.xml"},
        {"\\\\server\\x", "/server/x"},
        {"folder\\", "folder/"},
        {"plain.txt", "plain.txt"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.shown, ShownPath(c.given)) << c.given;

    ScopedProgramLog programLog("game.html");
    EXPECT_EQ("", ResolvePath("inner\\\\..\\/outside.txt"));
    // The refusal's log line shows the name through ShownPath: the doubled backslash and the "\\/"
    // pair each become a single '/'.
    EXPECT_NE(std::string::npos, Get("game.html").find("The path inner/../outside.txt leads outside"));
}

// Names come from data files and command parameters: none may lead out of
// the data folder, and each refusal leaves a line in the log.
TEST_F(FilesTest, ResolverRefusesAbsoluteNamesAndParentComponents) {
    ScopedProgramLog programLog("game.html");
    ASSERT_EQ(0, mkdir("inner", 0777));
    Put("outside.txt", "secret");
    // Each name is absolute under either separator, or has a ".." part somewhere, including as its
    // last part.
    const char* refused[] = {"/etc/passwd", "\\etc\\passwd", "..\\..\\etc\\passwd", "inner/../outside.txt",
                             "inner\\..", "..", "a/b/.."};
    for (const char* name : refused) {
        EXPECT_EQ("", ResolvePath(name)) << name;
        EXPECT_EQ(nullptr, ReadWholeFile(name)) << name;
        // Resolve, read and write all refuse, and the write returns 0 without touching
        // outside.txt.
        EXPECT_EQ(0, WriteWholeFile(name, "x", 1)) << name;
    }
    EXPECT_EQ("secret", Get("outside.txt"));
    EXPECT_NE(std::string::npos, Get(GDefaultHtmlLog::Instance().FileName()).find("inner/../outside.txt leads outside"));
    // Names that merely contain dots stay usable.
    Put("inner/..x", "dots");
    // "..x" is an ordinary name, and "INNER" still matches "inner".
    EXPECT_EQ("inner/..x", ResolvePath("INNER\\..x"));
    EXPECT_EQ("./inner/", ResolvePath("./inner/"));

    // The content tool's paths are its user's: it turns the refusal off.
    ConfinePathsToDataFolder(false);
    EXPECT_EQ("inner/../outside.txt", ResolvePath("inner/../outside.txt"));
    ConfinePathsToDataFolder(true);
}

TEST_F(FilesTest, ExactCaseWinsAndCaseMatchIsStable) {
    Put("Data.txt", "upper");
    Put("data.txt", "lower");
    Put("DATA.TXT", "caps");
    EXPECT_EQ("data.txt", ResolvePath("data.txt"));
    // Without an exact match the first case-insensitive candidate in byte order wins: "DATA.TXT"
    // sorts before "Data.txt" and "data.txt" because uppercase letters have lower codes.
    EXPECT_EQ("DATA.TXT", ResolvePath("dAtA.tXt"));  // first in byte order
}

TEST_F(FilesTest, ReadWholeFileEdges) {
    Put("empty.bin", "");
    ASSERT_EQ(0, mkdir("folder", 0777));
    size_t size = 77;
    // An empty file counts as a failed read.
    EXPECT_EQ(nullptr, ReadWholeFile("empty.bin", &size));
    EXPECT_EQ(0u, size);  // the length is stored even though the read fails
    size = 77;
    // A missing file leaves the size untouched, unlike the empty one.
    EXPECT_EQ(nullptr, ReadWholeFile("missing.bin", &size));
    EXPECT_EQ(77u, size);
    EXPECT_EQ(nullptr, ReadWholeFile("folder", &size));
    EXPECT_EQ(nullptr, ReadWholeFile(nullptr));

    Put("bytes.bin", std::string("a\0b", 3));
    std::unique_ptr<char[]> data(ReadWholeFile("bytes.bin", &size));
    ASSERT_TRUE(data);
    EXPECT_EQ(3u, size);
    // One extra zero byte follows the data, so a text file can be used as a C string.
    EXPECT_EQ(0, std::memcmp(data.get(), "a\0b\0", 4));
    // FileSize resolves its name as well; -1 means no such file.
    EXPECT_EQ(3, FileSize("BYTES.BIN"));
    EXPECT_EQ(-1, FileSize("missing.bin"));
}

// A file past the size a data file may have is not read into memory (a
// sparse one costs nothing on disk and gigabytes once read); the log says
// why.
TEST_F(FilesTest, AFileTooLargeToReadWholeIsRefusedWithALogLine) {
    ScopedProgramLog programLog("game.html");
    // ftruncate makes sparse files; exactly kMaxWholeFileSize is still read, while one byte more
    // and 2 GiB are refused.
    for (const off_t size : {off_t(kMaxWholeFileSize), off_t(kMaxWholeFileSize) + 1, off_t(2) << 30}) {
        SCOPED_TRACE(size);
        const int fd = open("big.xml", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, size), 0);
        close(fd);
        size_t got = 0;
        std::unique_ptr<char[]> data(ReadWholeFile("big.xml", &got));
        EXPECT_EQ(data != nullptr, size == off_t(kMaxWholeFileSize));
        // The size is reported even when the read is refused.
        EXPECT_EQ(got, size_t(size));
    }
    // 2 << 30 is 2147483648, printed in full in the refusal.
    EXPECT_NE(Get("game.html").find("The file big.xml holds 2147483648 bytes, more than the 64 MB"), std::string::npos);
}

TEST_F(FilesTest, WholeWriteReplacesMakesFoldersAndLeavesNoTemporaries) {
    // Missing folders along the way are created.
    EXPECT_EQ(1, WriteWholeFile("Saves\\Deep\\one.bin", "first", 5));
    EXPECT_EQ("first", Get("Saves/Deep/one.bin"));
    // Resolution finds Saves/Deep/one.bin case-insensitively, so no second file appears beside it.
    EXPECT_EQ(1, WriteWholeFile("saves/deep/ONE.bin", "second!", 7));  // lands on the existing file
    EXPECT_EQ("second!", Get("Saves/Deep/one.bin"));
    // Only the target is left: the temporary used for the write has been renamed away.
    EXPECT_EQ(std::vector<std::string>{"one.bin"}, Entries("Saves/Deep"));

    // umask can only be read by setting it, so it is set and restored at once.
    const mode_t mask = umask(022);
    umask(mask);
    struct stat st;
    ASSERT_EQ(0, stat("Saves/Deep/one.bin", &st));
    // A new file gets 0666 less the umask.
    EXPECT_EQ(0666u & ~mask, st.st_mode & 0777u);

    // A name ending in a separator, or one passing through a regular file, is refused with 0.
    EXPECT_EQ(0, WriteWholeFile("Saves/Deep/", "x", 1));  // a folder name
    EXPECT_EQ(0, WriteWholeFile("Saves/Deep/one.bin/x", "x", 1));  // a file as folder
    // A zero-length write succeeds and leaves an empty file.
    EXPECT_EQ(1, WriteWholeFile("zero.bin", "", 0));
    EXPECT_EQ(0, FileSize("zero.bin"));
}

TEST_F(FilesTest, InterruptedWriteKeepsTheOldFile) {
    Put("hall.bin", "old table");
    Put("index.bin", "old index");
    // 64 KiB cannot be written under a 4096-byte file-size limit.
    const std::string big(64 * 1024, 'n');
    // The file-size limit stops the write half way, before the rename.
    EXPECT_EQ(0, ExitCodeWithFileLimit(4096, [&] { return WriteWholeFile("hall.bin", big.data(), big.size()); }))
        << "the write should report failure";
    EXPECT_EQ("old table", Get("hall.bin"));
    // Files written together: the small one is not renamed into place
    // while the big one fails.
    const GFileBytes both[] = {{"hall.bin", big.data(), big.size()}, {"index.bin", "new", 3}};
    // When one file of the set fails, neither file is replaced.
    EXPECT_EQ(0, ExitCodeWithFileLimit(4096, [&] { return WriteWholeFiles(both, 2); }));
    EXPECT_EQ("old table", Get("hall.bin"));
    EXPECT_EQ("old index", Get("index.bin"));
    // No temporary of the failed writes remains in the folder.
    std::vector<std::string> left = Entries(".");
    std::sort(left.begin(), left.end());
    EXPECT_EQ((std::vector<std::string>{"hall.bin", "index.bin"}), left);
    // Without the limit the same pair is written in full.
    ASSERT_EQ(1, WriteWholeFiles(both, 2));
    EXPECT_EQ(big, Get("hall.bin"));
    EXPECT_EQ("new", Get("index.bin"));
}

// A writer killed before its rename leaves its temporary file; the next
// write to that folder removes it, while temporaries of live processes and
// files that only look alike stay.
TEST_F(FilesTest, NextWriteRemovesStaleTemporariesAndKeepsTheFileMode) {
    // The forked child exits at once and is reaped, giving the pid of a process known to be gone.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    ASSERT_EQ(child, waitpid(child, nullptr, 0));
    // The test's parent process is still running, so its pid marks a live writer.
    const std::string dead = std::to_string(child), live = std::to_string(getppid());
    ASSERT_EQ(0, mkdir("saves", 0777));
    // Stale names follow "." + file name + ".tmp" + dead pid + "." + digits, and any file name
    // counts, not only the one being written.
    const std::vector<std::string> stale = {".hall.bin.tmp" + dead + ".0", ".other.tmp" + dead + ".17"};
    // Kept: a live pid, a non-numeric suffix, a missing leading dot, and the target itself.
    const std::vector<std::string> kept = {".hall.bin.tmp" + live + ".3", ".hall.bin.tmp" + dead + ".x",
                                           "hall.bin.tmp" + dead + ".1", "hall.bin"};
    for (const std::string& name : stale) Put("saves/" + name, "partial");
    for (const std::string& name : kept) Put("saves/" + name, "kept");
    // The target's mode is narrowed first so the replacement can be seen to keep it.
    ASSERT_EQ(0, chmod("saves/hall.bin", 0600));

    ASSERT_EQ(1, WriteWholeFile("saves/hall.bin", "new", 3));
    std::vector<std::string> left = Entries("saves");
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, left);
    struct stat st;
    ASSERT_EQ(0, stat("saves/hall.bin", &st));
    EXPECT_EQ(0600u, st.st_mode & 0777u);
    EXPECT_EQ("new", Get("saves/hall.bin"));
}

// The log's appender never writes through a symbolic link.
TEST_F(FilesTest, AppendedLinesDoNotFollowLinks) {
    Put("target.txt", "untouched");
    ASSERT_EQ(0, symlink("target.txt", "link.html"));
    // Both the line appender and the log opener fail on a link rather than reaching its target.
    EXPECT_EQ(0, AppendLine("link.html", "line"));
    EXPECT_EQ(nullptr, OpenLogFile("link.html", true));
    EXPECT_EQ("untouched", Get("target.txt"));
}

TEST_F(FilesTest, RecordFilesXorWithNumberPlusIndex) {
    const uint8_t zeros[4] = {};
    // A record file is named by its number in eight decimal digits plus ".bin" inside the given
    // folder, which is made when missing; each byte is XORed with (number + index) mod 256, so
    // four zeros for record 0 are stored as 0, 1, 2, 3.
    ASSERT_EQ(1, WriteRecordFile(0, zeros, 4, "PROFILES"));  // the folder is made
    EXPECT_EQ(std::string("\0\1\2\3", 4), Get("PROFILES/00000000.bin"));
    uint8_t back[4] = {9, 9, 9, 9};
    // The folder name is resolved case-insensitively.
    EXPECT_EQ(1, ReadRecordFile(0, back, 4, "profiles"));
    EXPECT_EQ(0, std::memcmp(back, zeros, 4));
    EXPECT_EQ(4, RecordFileSize(0, "PROFILES"));

    std::vector<uint8_t> record(251, 0);
    record[0] = 0x07;
    // Without a folder the file lands in the data folder itself.
    ASSERT_EQ(1, WriteRecordFile(7, record.data(), record.size()));
    ASSERT_EQ(1, WriteRecordFile(10, record.data(), record.size()));
    const std::string seven = Get("00000007.bin"), ten = Get("00000010.bin");
    // 0x07 XOR (7 + 0) is 0.
    EXPECT_EQ(0x00, uint8_t(seven[0]));
    EXPECT_EQ(4, uint8_t(ten[250]));  // (10 + 250) mod 256
    // 1234 is written in decimal.
    EXPECT_EQ("PROFILES/00000000.bin", RecordFileName(0, "PROFILES"));
    EXPECT_EQ("00001234.bin", RecordFileName(1234));
}

TEST_F(FilesTest, ShortRecordFileFailsUnlessReadChecked) {
    const uint8_t data[3] = {5, 6, 7};
    ASSERT_EQ(1, WriteRecordFile(3, data, 3));
    uint8_t back[4] = {};
    // A record file shorter than the buffer fails the plain read, yet the bytes present are
    // decoded into the buffer; neither failure raises an alert.
    EXPECT_EQ(0, ReadRecordFile(3, back, 4));
    EXPECT_EQ(0, std::memcmp(back, data, 3));  // what was there, restored
    EXPECT_EQ(0, ReadRecordFile(99, back, 4));
    EXPECT_TRUE(platform.alerts.empty());

    // The checked read takes a shorter record as an older version: read,
    // the rest zeroed, warned, success.
    uint8_t older[5] = {9, 9, 9, 9, 9};
    EXPECT_EQ(1, ReadRecordFileChecked(3, older, 5));
    const uint8_t expect[5] = {5, 6, 7, 0, 0};
    EXPECT_EQ(0, std::memcmp(older, expect, 5));
    ASSERT_EQ(1u, platform.alerts.size());
    EXPECT_EQ("WARNING! Incorrect version file 00000003.bin!\nFile size is less then buffer's size!", platform.alerts[0]);
    // A file longer than the buffer also warns but fills the buffer from its start, so back[0] is
    // the first stored byte, 5.
    EXPECT_EQ(1, ReadRecordFileChecked(3, back, 2));  // longer than the buffer: warned, read
    EXPECT_EQ(2u, platform.alerts.size());
    EXPECT_EQ(5, back[0]);
    Put("00000004.bin", "");
    // An empty record fails the checked read with an alert of its own.
    EXPECT_EQ(0, ReadRecordFileChecked(4, back, 2));
    EXPECT_EQ("File 00000004.bin cannot be read! ReadFile function: 0 bytes read", platform.alerts.back());
    // The shared write replaces the empty file, so the plain three-byte read then succeeds.
    EXPECT_EQ(1, WriteRecordFileShared(4, data, 3));
    EXPECT_EQ(1, ReadRecordFile(4, back, 3));
}

TEST_F(FilesTest, XorFilesFoldTheKey) {
    // 10 equals 0x01 + 0x02 + 0x03 + 0x04; a zero key folds to 0.
    EXPECT_EQ(10, FoldXorKey(0x01020304));
    EXPECT_EQ(0, FoldXorKey(0));
    const char text[] = "abc";
    ASSERT_EQ(1, WriteFileXor("x.bin", text, 3, 0x01020304));
    EXPECT_EQ(std::string("\x6B\x68\x69"), Get("x.bin"));  // 'a', 'b', 'c' XOR 10
    // The appended byte uses the same folded key, so one read decodes the whole file.
    ASSERT_EQ(1, AppendFileXor("x.bin", "d", 1, 0x01020304));
    char back[5] = {};
    EXPECT_EQ(1, ReadFileXor("x.bin", back, 4, 0x01020304));
    EXPECT_STREQ("abcd", back);
    // Asking for more bytes than the file holds fails.
    EXPECT_EQ(0, ReadFileXor("x.bin", back, 5, 0x01020304));
    // Key 0 folds to 0, so the bytes are stored as given.
    ASSERT_EQ(1, WriteFileXor("plain.bin", text, 3, 0));
    EXPECT_EQ("abc", Get("plain.bin"));
    EXPECT_EQ(1, AppendLine("log.txt", "one"));
    EXPECT_EQ(1, AppendLine("log.txt", "two"));
    // AppendLine adds a newline after each line.
    EXPECT_EQ("one\ntwo\n", Get("log.txt"));
}

TEST_F(FilesTest, FoldersAndDeletes) {
    EXPECT_EQ(1, CreateFolder("Made"));
    // An existing folder counts as failure.
    EXPECT_EQ(0, CreateFolder("Made"));
    Put("Made/f", "1");
    // A folder that still holds a file is not removed.
    EXPECT_EQ(0, RemoveFolder("made"));
    EXPECT_EQ(1, DeleteFileRel("MADE/F"));
    EXPECT_EQ(1, RemoveFolder("made"));
    // Deleting a file that is already gone reports 0.
    EXPECT_EQ(0, DeleteFileRel("made/f"));
    EXPECT_NE(std::string::npos, ProgramFolderPath("x.txt").rfind("/x.txt"));
}

TEST_F(FilesTest, ShellOpenTakesWebAddressesAndOwnFilesOnly) {
    ASSERT_EQ(0, mkdir("Help", 0777));
    Put("Help/page one.html", "<html/>");
    Put("outside.txt", "");
    // Only http and https addresses without spaces or control characters open, whatever the
    // scheme's case; any other target must resolve inside the data folder to an existing file, not
    // a folder.
    const struct {
        const char* target;
        bool opens;
    } cases[] = {
        {"http://example.org/cgi-bin/gameres.pl?g=1&e=2", true},
        {"HTTPS://example.org/", true},
        {"https://example.org/a b", false},
        {"http://example.org/\n--x", false},
        {"ftp://example.org/", false},
        {"javascript:alert(1)", false},
        {"/etc/passwd", false},
        {"../outside.txt", false},
        {"help/../outside.txt", false},
        {"Help", false},
        {"help\\PAGE ONE.html", true},
        {"help/missing.html", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.opens ? 1 : 0, ShellOpen(c.target)) << c.target;
    // Three targets opened: the two web addresses and then the help page.
    ASSERT_EQ(3u, platform.urls.size());
    EXPECT_EQ("file://" + folder.Path() + "/Help/page%20one.html", platform.urls[2]);
}

TEST_F(FilesTest, AlertKeepsAPendingQuitAndTicksFollowThePlatformClock) {
    // The quit is posted before the alerts, and the Quit event must still be waiting afterwards.
    platform.PostQuit(0);
    ShowAlert("Cannot load the level!");
    // ShowAlertHex prints uppercase hex with no prefix or leading zeros.
    ShowAlertHex(0xBEEF);
    ShowAlertInt(-12);
    EXPECT_EQ((std::vector<std::string>{"Cannot load the level!", "BEEF", "-12"}), platform.alerts);
    GPlatformEvent e;
    ASSERT_TRUE(platform.PollEvent(e));
    EXPECT_EQ(GEventType::Quit, e.type);

    platform.now = 123456;
    // CurrentTicks reads the headless platform's clock, set by hand here.
    EXPECT_EQ(123456u, CurrentTicks());
}
