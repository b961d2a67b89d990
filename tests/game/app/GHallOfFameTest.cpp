// The hall of fame: ranking, the record file byte for byte, and files that
// are short, long or claim other counts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/GFiles.h"
#include "game/app/GHallOfFame.h"
#include "support/ScopedDataFolder.h"
#include "support/Unprivileged.h"

namespace {

// Gathers the scores of table 0 from rank 0 to kEntries - 1, so a test can compare the whole
// ranking at once; empty ranks read as 0, as the expectations below show.
std::vector<uint32_t> Scores(const GHallOfFame& table) {
    std::vector<uint32_t> scores;
    for (int i = 0; i < GHallOfFame::kEntries; ++i) scores.push_back(table.GetEntry(0, i)->GetScore());
    return scores;
}

// Returns the name at rank i of table 0; the entry is dereferenced, so i must stay below kEntries.
std::string NameAt(const GHallOfFame& table, int i) { return table.GetEntry(0, i)->GetName().CStr(); }

TEST(HallOfFame, RanksNewPlayersAndRaisesKnownOnes) {
    GHallOfFame table;
    table.AddScore(0, GString("Ann"), 50);
    table.AddScore(0, GString("Bob"), 70);
    table.AddScore(0, GString("Cid"), 60);
    // The three players land in descending order, and the seven ranks left over hold score 0.
    EXPECT_EQ(Scores(table), (std::vector<uint32_t>{70, 60, 50, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(NameAt(table, 0), "Bob");

    table.AddScore(0, GString("Ann"), 40);  // below her best: kept
    EXPECT_EQ(table.GetBestScore(GString("Ann")), 50u);
    table.AddScore(0, GString("Ann"), 80);  // raised and moved up
    EXPECT_EQ(Scores(table), (std::vector<uint32_t>{80, 70, 60, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(NameAt(table, 0), "Ann");

    table.AddScore(0, GString(), 500);  // no name: nothing
    EXPECT_EQ(table.GetEntry(0, 0)->GetScore(), 80u);
    // Only table 0 exists here and it has ten ranks, so table 1 and rank 10 both give null.
    EXPECT_EQ(table.GetEntry(1, 0), nullptr);
    EXPECT_EQ(table.GetEntry(0, 10), nullptr);
}

TEST(HallOfFame, AFullTableTakesOnlyAScoreAboveItsLowest) {
    GHallOfFame table;
    // Fills all ten ranks with 100, 90, and so on down to 10, under the names "0" to "9".
    for (int i = 0; i < 10; ++i) table.AddScore(0, GString(std::to_string(i).c_str()), uint32_t(100 - 10 * i));
    // 10 only equals the lowest score, so the full table turns it away and "equal" gets no best
    // score.
    table.AddScore(0, GString("equal"), 10);
    EXPECT_EQ(Scores(table), (std::vector<uint32_t>{100, 90, 80, 70, 60, 50, 40, 30, 20, 10}));
    EXPECT_EQ(table.GetBestScore(GString("equal")), 0u);
    // 95 enters at rank 1 and pushes the lowest, 10, off the end.
    table.AddScore(0, GString("new"), 95);
    EXPECT_EQ(Scores(table), (std::vector<uint32_t>{100, 95, 90, 80, 70, 60, 50, 40, 30, 20}));
    EXPECT_EQ(NameAt(table, 1), "new");
}

TEST(HallOfFame, EqualScoresKeepTheirOrder) {
    GHallOfFame table;
    table.AddScore(0, GString("first"), 30);
    table.AddScore(0, GString("second"), 30);
    table.AddScore(0, GString("third"), 40);
    // With 40 ahead at rank 0, the two 30s follow in the order they were added.
    EXPECT_EQ(NameAt(table, 1), "first");
    EXPECT_EQ(NameAt(table, 2), "second");
}

TEST(HallOfFame, ALongNameFindsItsCutEntry) {
    GHallOfFame table;
    const GString name("Maximilianus Longname");
    table.AddScore(0, name, 30);
    table.AddScore(0, name, 90);  // the same player, not a second entry
    // The stored name keeps 13 units, here "Maximilianus " with its trailing blank, and the raise
    // found that cut entry by the full name.
    EXPECT_EQ(NameAt(table, 0), "Maximilianus ");
    EXPECT_EQ(table.GetEntry(0, 1)->GetScore(), 0u);
    EXPECT_EQ(table.GetBestScore(name), 90u);
}

// The record keeps 13 units of a name: the hall shows the whole name of the
// one player whose name they begin, and ends them in an ellipsis where no
// player's or two players' names begin so.
TEST(HallOfFame, AnEntryShowsThePlayersWholeNameOrEndsInAnEllipsis) {
    // The known players that ShownName is checked against: the two ABC names share their first 13
    // units, and "Christabellas" is exactly 13 long.
    const std::vector<std::string> players = {"Christabella", "Maximilian Rosenberg", "Christabellas",
                                              "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRSX"};
    GArray<GString> names;
    for (const std::string& player : players) names.PushBack(GString(player.c_str()));
    const struct {
        const char *scored, *shown;
    } cases[] = {
        {"Christabella", "Christabella"},                  // 12 units: never cut
        {"Maximilian Rosenberg", "Maximilian Rosenberg"},  // the one player it begins
        {"Christabellas", "Christabellas"},                // a whole name of 13 units
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLM\xE2\x80\xA6"},  // two players begin so
        {"Bartholomew Stone", "Bartholomew S\xE2\x80\xA6"},       // a player since deleted
        {"maximilian rosenberg", "maximilian ro\xE2\x80\xA6"},    // letter case counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scored);
        // Each case is a lone entry holding the scored name, so only the cut name and the player
        // list decide what is shown.
        GHallOfFameEntry entry;
        entry.SetName(GString(c.scored));
        entry.SetScore(10);
        EXPECT_EQ(std::string(entry.ShownName(names).CStr()), c.shown);
    }
}

TEST(HallOfFame, AnUnorderedRecordIsRankedWhenRead) {
    GHallOfFame table;
    table.AddScore(0, GString("Ann"), 20);
    table.AddScore(0, GString("Bob"), 90);
    uint8_t bytes[GHallOfFame::kRecordSize];
    table.Serialize(bytes);
    uint8_t swapped[GHallOfFame::kRecordSize];
    std::memcpy(swapped, bytes, sizeof bytes);
    // Each entry takes 32 bytes of the record, so swapping the first two 32-byte blocks puts the
    // 20 ahead of the 90.
    std::memcpy(swapped, bytes + 32, 32);  // Ann's 20 first, Bob's 90 second
    std::memcpy(swapped + 32, bytes, 32);
    // Parse ranks what it reads, so the lower score moves back behind the higher.
    ASSERT_TRUE(table.Parse(swapped, sizeof swapped));
    EXPECT_EQ(Scores(table), (std::vector<uint32_t>{90, 20, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(HallOfFame, RecordFileIsTheExact324Bytes) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    GHallOfFame table;
    table.AddScore(0, GString("Ab"), 0x01020304);
    ASSERT_TRUE(table.Save(nullptr));

    std::vector<uint8_t> plain(GHallOfFame::kRecordSize);
    ASSERT_EQ(RecordFileSize(0, "PROFILES"), long(GHallOfFame::kRecordSize));
    ASSERT_EQ(ReadRecordFile(0, plain.data(), plain.size(), "PROFILES"), 1);
    std::vector<uint8_t> expected(GHallOfFame::kRecordSize, 0);
    expected[0] = 'A';
    expected[2] = 'b';
    // A name unit takes two bytes with the letter first, and the score sits little-endian in bytes
    // 28 to 31 of the entry: 0x01020304 is stored as 04 03 02 01.
    expected[28] = 4, expected[29] = 3, expected[30] = 2, expected[31] = 1;
    // After the ten 32-byte entries, bytes 320 and 322 hold 1 and 10, matching the one table and
    // its ten ranks seen above.
    expected[320] = 1;
    expected[322] = 10;
    EXPECT_EQ(plain, expected);

    GHallOfFame loaded;
    ASSERT_TRUE(loaded.Load(nullptr));
    EXPECT_EQ(NameAt(loaded, 0), "Ab");
    EXPECT_EQ(loaded.GetEntry(0, 0)->GetScore(), 0x01020304u);
}

TEST(HallOfFame, OnlyAWholeRecordIsRead) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    GHallOfFame full;
    full.AddScore(0, GString("Ann"), 50);
    uint8_t bytes[GHallOfFame::kRecordSize];
    full.Serialize(bytes);
    // Both 16-bit count fields are set to 0xFFFF, far above the 1 and 10 that are written.
    bytes[320] = 0xFF, bytes[321] = 0xFF;  // counts claiming far more
    bytes[322] = 0xFF, bytes[323] = 0xFF;
    const struct {
        const char* what;
        size_t size;
        bool taken;
    } cases[] = {{"short", 200, false}, {"empty", 0, false}, {"long", 400, false}, {"whole, wild counts", 324, true}};
    // Only a file of exactly kRecordSize bytes is taken; wrong counts inside a whole record do not
    // make it refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> file(c.size, 0);
        // The record is copied up to the shorter of the two sizes: the 400-byte file gets zeros
        // after it, and the empty one gets nothing.
        if (!file.empty()) std::memcpy(file.data(), bytes, c.size < sizeof bytes ? c.size : sizeof bytes);
        ASSERT_EQ(WriteRecordFile(0, file.data(), file.size(), "PROFILES"), 1);
        GHallOfFame table;
        // The "stale" entry shows that a refused file still leaves the table empty rather than as
        // it was.
        table.AddScore(0, GString("stale"), 5);
        EXPECT_EQ(table.Load(nullptr), c.taken);
        EXPECT_EQ(table.GetEntry(0, 0)->GetScore(), c.taken ? 50u : 0u);
        uint8_t again[GHallOfFame::kRecordSize];
        table.Serialize(again);
        // Serialize writes 1 and 10 whatever counts were read.
        EXPECT_EQ(again[320], 1);
        EXPECT_EQ(again[322], 10);
    }
}

std::string Bytes(const std::string& name) {
    // Reads the whole file raw through ResolvePath; a file that cannot be opened gives an empty
    // string.
    std::ifstream in(ResolvePath(name.c_str()), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A record the process may not open (denied in a child that is no root) or
// that is no file: the table starts empty, and no save writes over it.
TEST(HallOfFame, ARecordThatCannotBeReadIsNeverSavedOver) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    GHallOfFame full;
    for (int i = 0; i < 5; ++i) full.AddScore(0, GString(std::to_string(i).c_str()), 100 + i);
    ASSERT_TRUE(full.Save(nullptr));
    const std::string name = RecordFileName(GHallOfFame::kRecordFile, GHallOfFame::kFolder);
    const std::string stored = Bytes(name);
    // Mode 0 makes the saved record unopenable for a process without root, and the current folder
    // and the record's folder are opened up so the child can still create files in them.
    ASSERT_EQ(chmod(ResolvePath(name.c_str()).c_str(), 0), 0);
    ASSERT_EQ(chmod(".", 0777), 0);
    ASSERT_EQ(chmod(GHallOfFame::kFolder, 0777), 0);
    const std::string path = name;
    // Exit codes of the child: 10 when the record still opens, 11 when Load succeeds after all, 12
    // when the save fails, and 0 when all goes as expected.
    const int code = ExitCodeWithoutPrivileges([&] {
        if (FILE* file = std::fopen(path.c_str(), "rb")) {
            std::fclose(file);
            return 10;
        }
        GHallOfFame table;
        if (table.Load(nullptr)) return 11;
        table.AddScore(0, GString("new"), 7);
        return table.Save(nullptr) ? 0 : 12;
    });
    if (code == kCannotDropPrivileges || code == 10) GTEST_SKIP() << "access to the file cannot be denied here";
    ASSERT_EQ(code, 0);
    // The unreadable record was moved to ".damaged" with its mode 0 intact, so it is made readable
    // again before its bytes are compared with the stored ones.
    ASSERT_EQ(chmod(ResolvePath((name + ".damaged").c_str()).c_str(), 0600), 0);
    EXPECT_EQ(Bytes(name + ".damaged"), stored);
    GHallOfFame fresh;
    ASSERT_TRUE(fresh.Load(nullptr));
    EXPECT_EQ(NameAt(fresh, 0), "new");
    // The new file holds only "new": nothing of the five earlier players was carried over.
    EXPECT_EQ(fresh.GetEntry(0, 1)->GetScore(), 0u);

    // A folder in the file's place: no size of its own, and left alone.
    ASSERT_EQ(DeleteFileRel(name.c_str()), 1);
    ASSERT_EQ(CreateFolder(name.c_str()), 1);
    // FileSize gives -1 for a folder; with that, Load fails and Save does not replace it, so the
    // folder can still be removed afterwards.
    EXPECT_EQ(FileSize(name.c_str()), -1);
    GHallOfFame table;
    EXPECT_FALSE(table.Load(nullptr));
    table.AddScore(0, GString("x"), 1);
    EXPECT_FALSE(table.Save(nullptr));
    EXPECT_EQ(RemoveFolder(name.c_str()), 1);
}

}  // namespace
