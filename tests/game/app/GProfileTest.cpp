// Player profiles and "PROFILES/profiles.xml": round trips, the stored form,
// matching players by name, damaged files, and saves cut short.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "game/app/GProfile.h"
#include "game/trade/GVisitors.h"
#include "platform/GHeadlessPlatform.h"
#include "support/FileLimit.h"
#include "support/ScopedDataFolder.h"
#include "support/Unprivileged.h"

namespace {

std::string FileText(const char* name) {
    std::ifstream in(ResolvePath(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The profiles file as plain text.
std::string PlainProfiles() {
    GXmlDocument document;
    if (!document.Load(GProfile::kFileName, ScramblerKeys::kProfiles)) return std::string();
    GArray<uint8_t> bytes;
    document.SaveToMemory(bytes, 0);
    return std::string(reinterpret_cast<const char*>(bytes.At(0)), bytes.Count());
}

void WriteProfiles(const char* xml) {
    GXmlDocument document;
    ASSERT_TRUE(document.LoadFromText(GString(xml)));
    ASSERT_TRUE(document.Save(GProfile::kFileName, ScramblerKeys::kProfiles));
}

class Profiles : public ::testing::Test {
protected:
    ScopedDataFolder folder;
    void SetUp() override { ASSERT_TRUE(folder.Ok()); }
};

// A player in the middle of a game, with something in every section.
void FillPlayer(GProfile& p) {
    GTrophyInfo trophy;
    trophy.id = 7;
    p.trophies.PushBack(trophy);
    GUpgradeInfo upgrade;
    upgrade.id = GString("counter");
    p.upgrades.PushBack(upgrade);
    p.SelectProfile(GString("Ann"));
    p.musicVolume = 1234, p.soundVolume = 0, p.fullScreen = 0, p.firstUse = 0, p.soundOn = 0;
    p.lives = 2, p.room = 1, p.stage = 2, p.level = 3, p.score = 4500, p.money = 77;
    p.difficulty = 2, p.maxClients = 3, p.lastSubmittedScore = 4000, p.gameCompleteState = 1;
    p.tutorialFlags[3] = 1, p.tutorialFlags[GProfile::kFlagTutorialsOn] = 0;
    p.trophies[0].earned = 1;
    p.ownedUpgrades[0].bought = 1;
    p.myJewelry.PushBack(GString("ring1"));
    p.myJewelry.PushBack(GString("ring2"));
    p.visitedClients.PushBack(GString("c1"));
    GClientInfo visitor;
    visitor.name = GString("Lady"), visitor.savedId = GString("c1"), visitor.respect = 60, visitor.visits = 2;
    visitor.savedPoint = GString("p2"), visitor.minPrice = 100, visitor.maxPrice = 300;
    visitor.jewelry.PushBack(GString("ring1"));
    GSoldItem sold;
    sold.jewelryId = GString("ring1"), sold.price = 250;
    visitor.sold.PushBack(sold);
    p.visitors.PushBack(visitor);
    p.SetInfo(GString("met"), GString("yes"));
    GArray<GLevelProgress> levels;
    GLevelProgress won;
    won.done = 1, won.times[1] = 90000;
    levels.PushBack(won);
    levels.PushBack(GLevelProgress());
    GArray<GArray<GLevelProgress>> stages;
    stages.PushBack(levels);
    p.progress.PushBack(stages);
}

TEST_F(Profiles, SaveThenLoadGivesThePlayerBack) {
    {
        GProfile p;
        FillPlayer(p);
        ASSERT_EQ(p.Save(), 1);
    }
    GProfile q;
    GTrophyInfo trophy;
    trophy.id = 7;
    q.trophies.PushBack(trophy);
    q.OpenProfiles();
    EXPECT_EQ(std::string(q.name.CStr()), "Ann");
    EXPECT_EQ(q.musicVolume, 1234);
    EXPECT_EQ(q.soundVolume, 0);
    EXPECT_EQ(q.fullScreen, 0);
    EXPECT_EQ(q.soundOn, 0);
    EXPECT_EQ(q.musicOn, 1);
    EXPECT_EQ(q.lives, 2);
    EXPECT_EQ(q.level, 3);
    EXPECT_EQ(q.money, 77);
    EXPECT_EQ(q.lastSubmittedScore, 4000u);
    EXPECT_EQ(q.tutorialFlags[3], 1);
    EXPECT_EQ(q.tutorialFlags[GProfile::kFlagTutorialsOn], 0);
    EXPECT_EQ(q.trophies[0].earned, 1);
    ASSERT_EQ(q.ownedUpgrades.Count(), 1u);
    EXPECT_EQ(q.ownedUpgrades[0].bought, 1);
    EXPECT_EQ(q.myJewelry.Count(), 2u);
    ASSERT_EQ(q.visitors.Count(), 1u);
    EXPECT_EQ(q.visitors[0].maxPrice, 300);
    ASSERT_EQ(q.visitors[0].sold.Count(), 1u);
    EXPECT_EQ(q.visitors[0].sold[0].price, 250);
    EXPECT_EQ(std::string(q.GetInfo(GString("met")).CStr()), "yes");
    ASSERT_NE(q.GetLevelProgress(0, 0, 1), nullptr);
    EXPECT_EQ(q.GetLevelProgress(0, 0, 0)->times[1], 90000);
    EXPECT_EQ(q.GetLevelProgress(0, 1, 0), nullptr);
    EXPECT_EQ(q.GetCompletedLevelCount(), 1);
    // Not saved: the bonuses bought and the level counter.
    EXPECT_EQ(q.bonusesBought, 0);
}

TEST_F(Profiles, StoredFormMatchesTheGoldenFile) {
    GProfile p;
    FillPlayer(p);
    ASSERT_EQ(p.Save(), 1);
    const char* data = std::getenv("ORBANTA_TEST_DATA");
    ASSERT_NE(data, nullptr);
    std::ifstream in(std::string(data) + "/game/app/profiles_golden.xml", std::ios::binary);
    std::stringstream golden;
    golden << in.rdbuf();
    ASSERT_FALSE(golden.str().empty());
    EXPECT_EQ(PlainProfiles(), golden.str());
}

TEST_F(Profiles, AFileFromBeforeTheSoundAndMusicBoxesWereKeptReadsThemOn) {
    {
        GProfile p;
        FillPlayer(p);
        p.musicOn = 0;
        ASSERT_EQ(p.Save(), 1);
    }
    std::string old = PlainProfiles();
    for (const char* attribute : {" iSoundOn=\"0\"", " iMusicOn=\"0\""}) {
        const size_t at = old.find(attribute);
        ASSERT_NE(at, std::string::npos) << attribute;
        old.erase(at, std::strlen(attribute));
    }
    WriteProfiles(old.c_str());
    GProfile q;
    q.OpenProfiles();
    EXPECT_EQ(q.soundOn, 1);
    EXPECT_EQ(q.musicOn, 1);
    // The rest reads as it did.
    EXPECT_EQ(q.musicVolume, 1234);
    EXPECT_EQ(q.soundVolume, 0);
    EXPECT_EQ(q.money, 77);
    EXPECT_FALSE(q.SoundWanted());
    EXPECT_TRUE(q.MusicWanted());
}

// The customers who left today are kept with the player until the next won
// level; a file from before they were kept reads as before, with nobody
// gone.
TEST_F(Profiles, TheCustomersWhoLeftTodayAreKeptWithThePlayer) {
    {
        GProfile p;
        FillPlayer(p);
        ASSERT_EQ(p.Save(), 1);
    }
    EXPECT_EQ(PlainProfiles().find("LeftToday"), std::string::npos);
    {
        GProfile q;
        q.OpenProfiles();
        EXPECT_TRUE(q.leftToday.IsEmpty());
        EXPECT_EQ(q.money, 77);
        q.NoteLeftToday(GString("c1"));
        q.NoteLeftToday(GString("c2"));
        ASSERT_EQ(q.Save(), 1);
    }
    GProfile r;
    r.OpenProfiles();
    EXPECT_EQ(std::string(JoinList(r.leftToday).CStr()), "c1,c2");
    EXPECT_EQ(std::string(JoinList(r.visitedClients).CStr()), "c1");
}

TEST_F(Profiles, FirstStartSavesAnUnnamedPlayerThatTheFirstNameClaims) {
    GProfile p;
    p.OpenProfiles();
    EXPECT_TRUE(p.name.IsEmpty());
    EXPECT_EQ(p.musicVolume, 3000);
    EXPECT_EQ(p.soundVolume, 4000);
    EXPECT_EQ(p.money, 1000);
    EXPECT_EQ(p.lives, 3);
    ASSERT_EQ(p.Save(), 1);
    EXPECT_NE(PlainProfiles().find("<Profile iProfileName=\"\""), std::string::npos);
    p.SelectProfile(GString("Bea"));
    p.Save();
    const std::string text = PlainProfiles();
    EXPECT_NE(text.find("iProfileName=\"Bea\""), std::string::npos);
    EXPECT_EQ(text.find("iProfileName=\"\""), std::string::npos);
}

TEST_F(Profiles, APlayersOwnElementWinsOverAnEarlierUnnamedOne) {
    WriteProfiles(
        "<UserProfiles Default=\"Ann\">"
        "<Profile iProfileName=\"\" iMoney=\"5\"/>"
        "<Profile iProfileName=\"Ann\" iMoney=\"900\"/>"
        "</UserProfiles>");
    GProfile p;
    p.OpenProfiles();
    EXPECT_EQ(p.money, 900);
    p.money = 901;
    p.Save();
    const std::string text = PlainProfiles();
    EXPECT_NE(text.find("iMoney=\"5\""), std::string::npos) << text;
    EXPECT_NE(text.find("iMoney=\"901\""), std::string::npos) << text;
    // Letter case: the same name to ProfileExists, another to loading.
    EXPECT_TRUE(p.ProfileExists(GString("aNN")));
    p.LoadParams(GString("ANN"));
    EXPECT_EQ(p.money, 5);  // the unnamed element, not Ann's
}

// Numbers past 32 bits hold at the ends of the range instead of wrapping
// into small or negative amounts ("$-1").
TEST_F(Profiles, NumbersBeyondThirtyTwoBitsHoldAtTheEndsOfTheRange) {
    WriteProfiles(
        "<UserProfiles Default=\"Ann\">"
        "<Profile iProfileName=\"Ann\" iMoney=\"9223372036854775807\"><Clients Visitors=\"c1\">"
        "<Client iSavedId=\"c1\" iName=\"Lady\" iSavedPoint=\"p2\" iRich=\"4294967297\""
        " iSold=\"r1;2147483648;r2;9223372036854775807;r3;-9223372036854775809\"/>"
        "</Clients></Profile>"
        "<Profile iProfileName=\"Bea\" iMoney=\"-9223372036854775807\"/>"
        "</UserProfiles>");
    GProfile p;
    p.OpenProfiles();
    EXPECT_EQ(p.money, INT32_MAX);
    const GClientInfo* lady = p.GetVisitor(GString("Lady"));
    ASSERT_NE(lady, nullptr);
    EXPECT_EQ(lady->rich, INT32_MAX);
    ASSERT_EQ(lady->sold.Count(), 3u);
    EXPECT_EQ(lady->sold[0].price, INT32_MAX);
    EXPECT_EQ(lady->sold[1].price, INT32_MAX);
    EXPECT_EQ(lady->sold[2].price, INT32_MIN);
    p.LoadParams(GString("Bea"));
    EXPECT_EQ(p.money, INT32_MIN);
}

// The difficulty is easy, medium or hard: an edited value is read as the
// nearest of them, with a line in the log.
TEST_F(Profiles, AStoredDifficultyIsHeldToEasyMediumOrHard) {
    const struct {
        const char* stored;
        int read;
        int logged;
    } cases[] = {{"0", 0, 0}, {"2", 2, 0}, {"3", 2, 1}, {"258", 2, 1}, {"-1", 0, 1}, {"-2147483648", 0, 1}};
    for (const auto& c : cases) {
        WriteProfiles((std::string("<UserProfiles Default=\"Ann\"><Profile iProfileName=\"Ann\" iDifficulty=\"") +
                       c.stored + "\"/></UserProfiles>")
                          .c_str());
        GHtmlLog log("profiles.html");
        GProfile p;
        p.SetLog(&log);
        p.OpenProfiles();
        EXPECT_EQ(int(p.difficulty), c.read) << c.stored;
        EXPECT_EQ(log.ErrorCount(), c.logged) << c.stored;
    }
    EXPECT_NE(FileText("profiles.html").find("The player Ann has the difficulty -2147483648, which is read as 0"),
              std::string::npos);
}

// A stored discount is a percentage: past a hundred a sale would take the
// player's money. An edited one is held to 0..100 with a line in the log.
TEST_F(Profiles, AStoredDiscountIsHeldToNoneToAHundredPercent) {
    const struct {
        const char* stored;
        int read;
        int logged;
    } cases[] = {{"0", 0, 0}, {"40", 40, 0}, {"100", 100, 0}, {"150", 100, 1}, {"-5", 0, 1}, {"2147483647", 100, 1}};
    for (const auto& c : cases) {
        WriteProfiles((std::string("<UserProfiles Default=\"Ann\"><Profile iProfileName=\"Ann\">"
                                   "<Clients Visitors=\"c1\"><Client iSavedId=\"c1\" iName=\"Lady\" "
                                   "iSavedPoint=\"p2\" iDiscount=\"") +
                       c.stored + "\"/></Clients></Profile></UserProfiles>")
                          .c_str());
        GHtmlLog log("profiles.html");
        GProfile p;
        p.SetLog(&log);
        p.OpenProfiles();
        const GClientInfo* lady = p.GetVisitor(GString("Lady"));
        ASSERT_NE(lady, nullptr) << c.stored;
        EXPECT_EQ(lady->discount, c.read) << c.stored;
        EXPECT_EQ(log.ErrorCount(), c.logged) << c.stored;
    }
    EXPECT_NE(FileText("profiles.html")
                  .find("The saved discount of Lady, 2147483647%, is outside 0 to 100; it is taken as 100%"),
              std::string::npos);
}

TEST_F(Profiles, AnUnreadableFileIsKeptAsideAndNothingIsLost) {
    CreateFolder("PROFILES");
    const std::string damaged = "<UserProfiles Default=\"Ann\"><Profile iProfileName=\"Ann\" iMoney=\"9";
    ASSERT_EQ(WriteWholeFile(GProfile::kFileName, damaged.data(), damaged.size()), 1);
    GProfile p;
    p.OpenProfiles();
    EXPECT_TRUE(p.name.IsEmpty());
    EXPECT_EQ(FileText("PROFILES/profiles.xml.damaged"), damaged);
    EXPECT_EQ(p.Save(), 1);  // a fresh file beside the kept one
    EXPECT_NE(PlainProfiles().find("UserProfiles"), std::string::npos);
    EXPECT_EQ(FileText("PROFILES/profiles.xml.damaged"), damaged);
}

// A file the process may not open is no missing file: it is kept, under
// another name, and the first save writes beside it, never over it. Access
// is really denied: the check runs in a child that is no root.
TEST_F(Profiles, AFileThatCannotBeOpenedIsKeptNotReplaced) {
    WriteProfiles(
        "<UserProfiles Default=\"Ann\"><Profile iProfileName=\"Ann\"/><Profile iProfileName=\"Bo\"/>"
        "<Profile iProfileName=\"Cy\"/></UserProfiles>");
    const std::string stored = FileText(GProfile::kFileName);
    ASSERT_EQ(chmod(ResolvePath(GProfile::kFileName).c_str(), 0), 0);
    ASSERT_EQ(chmod(".", 0777), 0);
    ASSERT_EQ(chmod(GProfile::kFolder, 0777), 0);
    const int code = ExitCodeWithoutPrivileges([] {
        if (FILE* file = std::fopen(GProfile::kFileName, "rb")) {
            std::fclose(file);
            return 10;  // not denied after all
        }
        GProfile p;
        p.OpenProfiles();
        if (!p.name.IsEmpty()) return 11;
        p.SelectProfile(GString("Dee"));
        return p.Save() == 1 ? 0 : 12;
    });
    if (code == kCannotDropPrivileges || code == 10) GTEST_SKIP() << "access to the file cannot be denied here";
    ASSERT_EQ(code, 0);
    const std::string aside = std::string(GProfile::kFileName) + ".damaged";
    ASSERT_EQ(chmod(ResolvePath(aside.c_str()).c_str(), 0600), 0);
    EXPECT_EQ(FileText(aside.c_str()), stored);
    const std::string fresh = PlainProfiles();
    EXPECT_NE(fresh.find("iProfileName=\"Dee\""), std::string::npos);
    EXPECT_EQ(fresh.find("iProfileName=\"Bo\""), std::string::npos);
    struct stat st;
    ASSERT_EQ(stat(ResolvePath(GProfile::kFileName).c_str(), &st), 0);
    EXPECT_NE(st.st_mode & 0400, 0u) << "the new file is readable";
}

// A huge file (sparse: nothing on disk) is set aside at once, not read.
TEST_F(Profiles, AFileTooLargeToReadIsSetAsideWithoutReadingIt) {
    CreateFolder(GProfile::kFolder);
    std::fclose(std::fopen(GProfile::kFileName, "w"));
    ASSERT_EQ(truncate(GProfile::kFileName, off_t(2) << 30), 0);
    GProfile p;
    p.OpenProfiles();
    EXPECT_EQ(FileSize("PROFILES/profiles.xml.damaged"), 2L << 30);
    EXPECT_EQ(p.Save(), 1);
    EXPECT_NE(PlainProfiles().find("UserProfiles"), std::string::npos);
}

TEST_F(Profiles, DeletingAPlayerSelectsANeighbour) {
    const struct {
        const char* removed;
        const char* selected;
    } cases[] = {{"A", "B"}, {"B", "A"}, {"C", "B"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        GProfile p;
        p.OpenProfiles();
        for (const char* n : {"A", "B", "C"}) {
            p.SelectProfile(GString(n));
            p.Save();
        }
        p.SelectProfile(GString(c.removed));
        p.DeleteProfile();
        EXPECT_EQ(std::string(p.GetDefaultProfileName().CStr()), c.selected);
        EXPECT_EQ(std::string(p.name.CStr()), c.selected);
        EXPECT_FALSE(p.ProfileExists(GString(c.removed)));
        DeleteFileRel(GProfile::kFileName);
    }
}

TEST_F(Profiles, ANewNameMustHoldMoreThanBlanksNoBackslashAndBeNoPlayersYet) {
    GProfile p;
    p.OpenProfiles();
    p.SelectProfile(GString("Ann"));
    ASSERT_EQ(p.Save(), 1);
    const struct {
        const char* name;
        bool accepted;
    } cases[] = {{"Bob", true}, {"", false}, {"   ", false}, {"\t", false}, {"a\\b", false},
                 {"Ann", false}, {"aNN", false}, {" Ann", true}, {"Ann Lee", true}};
    for (const auto& c : cases) EXPECT_EQ(p.IsAcceptableNewName(GString(c.name)), c.accepted) << c.name;
    // A name as long as a record holds, and one letter more.
    const std::string longest(GProfile::kMaxPlayerName, 'x');
    EXPECT_TRUE(p.IsAcceptableNewName(GString(longest.c_str())));
    EXPECT_FALSE(p.IsAcceptableNewName(GString((longest + "x").c_str())));
}

// A name edited into the file at any length is cut where it is read, in the
// record and as the default player, with one line in the log: the player
// keeps the game, and the file written back holds the shorter name.
TEST_F(Profiles, AStoredNameOverTheBoundIsCutWhereItIsRead) {
    const std::string huge(1000000, 'H');
    WriteProfiles(("<UserProfiles Default=\"" + huge + "\"><Profile iProfileName=\"Ann\" iMoney=\"5\"/>"
                   "<Profile iProfileName=\"" + huge + "\" iMoney=\"777\"/></UserProfiles>").c_str());
    const std::string cut(GProfile::kMaxPlayerName, 'H');
    GHtmlLog log("profiles.html");
    GProfile p;
    p.SetLog(&log);
    p.OpenProfiles();
    // Compared, not printed: a failure would print a megabyte.
    EXPECT_TRUE(std::string(p.name.CStr()) == cut) << p.name.Length();
    EXPECT_TRUE(std::string(p.GetDefaultProfileName().CStr()) == cut) << p.GetDefaultProfileName().Length();
    EXPECT_EQ(p.money, 777);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_NE(FileText("profiles.html").find("A saved player's name of 1000000 characters is cut to its first 256"),
              std::string::npos);
    ASSERT_EQ(p.Save(), 1);
    const std::string plain = PlainProfiles();
    EXPECT_LT(plain.size(), 4096u);
    EXPECT_EQ(plain.find(cut + "H"), std::string::npos);

    // Read again, the player is there under the cut name, without a word.
    GProfile again;
    again.SetLog(&log);
    again.OpenProfiles();
    EXPECT_TRUE(std::string(again.name.CStr()) == cut) << again.name.Length();
    EXPECT_EQ(again.money, 777);
    EXPECT_EQ(log.ErrorCount(), 1);
    int count = 0, current = -1;
    again.GetProfileList(count, current);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(current, 1);
}

// A cut that would give a name another player has (letter case aside)
// ends in a number instead, also for a default player without a record of
// her own: records are found by name, and two of one name would let a save
// overwrite one player with the other.
TEST_F(Profiles, AStoredNameCutToAnotherPlayersNameIsCutToOneOfItsOwn) {
    const std::string n256(GProfile::kMaxPlayerName, 'N'), n252(GProfile::kMaxPlayerName - 4, 'N');
    const struct {
        std::vector<std::string> others;
        bool ownRecord;
        std::string cut;
    } cases[] = {
        {{n256}, true, n252 + " (2)"},
        {{std::string(GProfile::kMaxPlayerName, 'n')}, true, n252 + " (2)"},
        {{n256, n252 + " (2)"}, true, n252 + " (3)"},
        {{std::string(GProfile::kMaxPlayerName - 1, 'N')}, true, n256},
        {{n256}, false, n252 + " (2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cut.substr(GProfile::kMaxPlayerName - 8) + (c.ownRecord ? "" : ", no record"));
        std::string xml = "<UserProfiles Default=\"" + n256 + "Z\">";
        int money = 1111;
        for (const std::string& other : c.others)
            xml += "<Profile iProfileName=\"" + other + "\" iMoney=\"" + std::to_string(money++) + "\"/>";
        if (c.ownRecord) xml += "<Profile iProfileName=\"" + n256 + "Z\" iMoney=\"2222\"/>";
        WriteProfiles((xml + "</UserProfiles>").c_str());
        {
            GProfile p;
            p.OpenProfiles();
            EXPECT_EQ(std::string(p.name.CStr()), c.ownRecord ? c.cut : "");
            EXPECT_EQ(std::string(p.GetDefaultProfileName().CStr()), c.cut);
            EXPECT_EQ(p.money, c.ownRecord ? 2222 : 1000);
            p.money -= 800;
            ASSERT_EQ(p.Save(), 1);
        }
        // Every player is read back from a row of her own, as she was.
        GProfile q;
        q.OpenProfiles();
        int count = 0, current = -1;
        const GArray<GString> rows = q.GetProfileList(count, current).Split(GString("\\n"));
        ASSERT_EQ(count, int(c.others.size()) + 1);
        EXPECT_EQ(current, count - 1);
        for (int row = 0; row < count; ++row) {
            q.SelectProfile(rows[uint32_t(row)]);
            EXPECT_EQ(q.money, row < count - 1 ? 1111 + row : c.ownRecord ? 1422 : 200) << row;
        }
        // Deleting the cut player deletes her alone.
        q.SelectProfile(GString(c.cut.c_str()));
        q.DeleteProfile();
        EXPECT_EQ(std::string(q.name.CStr()), c.others.back());
        EXPECT_EQ(q.money, 1111 + int(c.others.size()) - 1);
        q.GetProfileList(count, current);
        EXPECT_EQ(count, int(c.others.size()));
        DeleteFileRel(GProfile::kFileName);
    }
}

// An edited file whose lists of the customers met and gone today name a
// million ids of no customer: each list keeps the last ids a record holds,
// each once, with a line in the log, and a customer's leaving in a store of
// the most customers, none of whom may come, stays within a frame (it took
// seconds when the lists were read whole).
TEST_F(Profiles, TheListsOfCustomersMetAndGoneAreHeldToWhatARecordHolds) {
    std::string junk;
    for (int i = 0; i < 1000000; ++i) junk += "x" + std::to_string(i) + ",";
    WriteProfiles(("<UserProfiles Default=\"Ann\"><Profile iProfileName=\"Ann\" iMoney=\"5\"><Clients Visitors=\"" +
                   junk + "c1,c0,,c1\" LeftToday=\"" + junk + "c0\"/></Profile></UserProfiles>")
                      .c_str());
    GHtmlLog log("profiles.html");
    GProfile p;
    p.SetLog(&log);
    p.OpenProfiles();
    EXPECT_EQ(p.money, 5);
    const uint32_t most = GProfile::kMaxCustomers;
    ASSERT_EQ(p.visitedClients.Count(), most);
    EXPECT_EQ(std::string(p.visitedClients[0].CStr()), "x" + std::to_string(1000000 - (most - 2)));
    EXPECT_EQ(std::string(p.visitedClients[most - 2].CStr()), "c0");
    EXPECT_EQ(std::string(p.visitedClients[most - 1].CStr()), "c1");
    ASSERT_EQ(p.leftToday.Count(), most);
    EXPECT_EQ(std::string(p.leftToday[most - 1].CStr()), "c0");
    EXPECT_EQ(log.ErrorCount(), 2);
    const std::string lines = FileText("profiles.html");
    for (const std::string& line : {"The player Ann lists 1000003 customer ids in Visitors, more than a record holds "
                                    "or one twice; the last " + std::to_string(most) + ", each once, are read",
                                    std::string("The player Ann lists 1000001 customer ids in LeftToday")})
        EXPECT_NE(lines.find(line), std::string::npos) << line;

    for (uint32_t i = 0; i < most; ++i) {
        GClientInfo customer;
        customer.id = GString(("c" + std::to_string(i)).c_str());
        customer.name = GString(("Customer " + std::to_string(i)).c_str());
        customer.probability = 100, customer.visits = customer.maxVisits = 1;
        p.clients.PushBack(customer);
    }
    p.todaysVisitors.PushBack(GString("c1"));
    GRandom random(1);
    const auto begin = std::chrono::steady_clock::now();
    VisitorLeft(p, random);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_TRUE(p.todaysVisitors.IsEmpty());
    EXPECT_EQ(std::string(p.leftToday[p.leftToday.Count() - 1].CStr()), "c1");
    EXPECT_LT(seconds, 0.25);
}

// A new player begins the game afresh but keeps the screen and sound as the
// one before had them; a name already taken changes nothing.
TEST_F(Profiles, ANewPlayerStartsAfreshAndKeepsTheDisplayAndSoundOptions) {
    GProfile p;
    p.OpenProfiles();
    FillPlayer(p);
    p.SelectProfile(GString("Ann"));
    p.name = GString("Ann");
    p.fullScreen = 0, p.soundOn = 0, p.musicOn = 1, p.musicVolume = 7700, p.soundVolume = 1200;
    p.money = 5, p.lives = 1;
    ASSERT_EQ(p.Save(), 1);

    EXPECT_FALSE(p.StartNewPlayer(GString("aNN")));
    EXPECT_EQ(std::string(p.name.CStr()), "Ann");
    EXPECT_EQ(p.money, 5);

    ASSERT_TRUE(p.StartNewPlayer(GString("Nova")));
    EXPECT_EQ(std::string(p.name.CStr()), "Nova");
    EXPECT_EQ(std::string(p.GetDefaultProfileName().CStr()), "Nova");
    EXPECT_EQ(p.fullScreen, 0);
    EXPECT_EQ(p.soundOn, 0);
    EXPECT_EQ(p.musicOn, 1);
    EXPECT_EQ(p.musicVolume, 7700);
    EXPECT_EQ(p.soundVolume, 1200);
    EXPECT_EQ(p.money, 1000);
    EXPECT_EQ(p.lives, 3);
    EXPECT_EQ(p.progress.Count(), 0u);
    // Ann is kept as she was.
    EXPECT_TRUE(p.ProfileExists(GString("Ann")));
}

TEST_F(Profiles, TheListShowsEveryNamedPlayerOnItsOwnRow) {
    WriteProfiles(
        "<UserProfiles Default=\"Bo\">"
        "<Profile iProfileName=\"A\\nB\"/><Profile iProfileName=\"\"/><Profile iProfileName=\"Bo\"/>"
        "</UserProfiles>");
    GProfile p;
    p.OpenProfiles();
    int count = 0, index = 0;
    const GString list = p.GetProfileList(count, index);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(list.Split(GString("\\n")).Count(), 2u);
    EXPECT_FALSE(GProfile::IsValidProfileName(GString("A\\nB")));
    EXPECT_FALSE(GProfile::IsValidProfileName(GString()));
    EXPECT_TRUE(GProfile::IsValidProfileName(GString("Ann Lee")));
}

// A full disk: every save fails and says so, the player is told once in the
// run, and the file on disk stays as the last save that was made left it.
TEST_F(Profiles, AFailedSaveIsAlertedOnceInTheRunAndKeepsTheOldFile) {
    {
        GProfile p;
        FillPlayer(p);
        ASSERT_EQ(p.Save(), 1);
    }
    const std::string before = FileText(GProfile::kFileName);
    const int code = ExitCodeWithFileLimit(64, [] {
        GHeadlessPlatform platform;
        GHeadlessPlatform::Scope scope{platform};
        GProfile p;
        p.OpenProfiles();
        p.money = 5;
        if (p.Save() != 0) return 10;
        if (platform.alerts.size() != 1) return 11;
        if (platform.alerts[0].find("PROFILES/profiles.xml") == std::string::npos) return 12;
        if (platform.alerts[0].find("the disk may be full") == std::string::npos) return 15;
        p.money = 6;
        p.SelectProfile(GString("Bo"));
        if (p.Save() != 0) return 13;
        return platform.alerts.size() == 1 ? 0 : 14;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(FileText(GProfile::kFileName), before);
}

// One line of a talk as the customer screen writes it, n characters long
// at the least, of characters the file writes as escapes.
std::string TalkLine(size_t n, int i) {
    std::string said = std::to_string(i) + ": ";
    if (said.size() < n) said += std::string(n - said.size(), '"');
    return "<F c=1c2e2e s=14 n=TIMES.TTF> Lady: " + said + "</F><BR>";
}

// A name of the longest kind, told apart by its number: the rest are
// apostrophes, which the file writes as six-byte escapes.
std::string LongestName(int i, size_t length) {
    const std::string n = std::to_string(i);
    return n + std::string(length - n.size(), '\'');
}

// An id of the longest kind a record keeps, of its kind's letter and number.
std::string LongestId(char kind, int i) { return kind + LongestName(i, GProfile::kLongestId - 1); }

// Game data of 100,000 trophies and upgrades and 80,000 customers (two to
// five megabytes each, which their reader takes): each list is cut to what
// a player's record holds, and the entries whose ids a record would not
// keep are left out, with one line each. The most players the game keeps,
// each with a record at its fullest (every trophy earned, every upgrade
// bought, every customer met and left today, with the longest talk and note,
// her name and the player's as long as names go, every id and place of her
// talk as long as a record keeps them, all of characters written as
// six-byte escapes, and the numbers at their widest), are saved one after
// another to a file that the next start reads whole.
TEST_F(Profiles, DataListsAreHeldToWhatARecordHoldsAndTheMostPlayersAtTheirFullestAreReadBack) {
    const std::string note(GProfile::kLongestNote, '\'');
    const std::string tooLong(2000, '\'');
    std::string trophies = "<Trophies>", upgrades = "<Upgrades>", customers = "<Clients>";
    for (int i = 0; i < 3; ++i) {
        upgrades += "<Upgrade ID=\"" + tooLong + "\"/><Upgrade ID=\"" + LongestId('u', i) + "'\"/>";
        customers += "<Client ID=\"" + std::string(20000, '\'') + "\" Name=\"Long " + std::to_string(i) + "\"/>";
        customers += "<Client ID=\"x" + std::to_string(i) + "\" Script=\"" + LongestId('s', i) + "'\"/>";
    }
    for (int i = 0; i < 100000; ++i) {
        const std::string n = std::to_string(i);
        trophies += "<Trophy ID=\"" + n + "\"/>";
        upgrades += "<Upgrade ID=\"" + LongestId('u', i) + "\"/>";
        if (uint32_t(i) < GProfile::kMaxCustomers)
            customers += "<Client ID=\"" + LongestId('c', i) + "\" Name=\"" +
                         LongestName(i, GProfile::kLongestClientName) + "\" Info=\"" + note + "\" Script=\"" +
                         LongestId('s', i) + "\" Favorites=\"" + tooLong + "," + LongestId('j', 0) + "\"/>";
        else if (i < 80000)
            customers += "<Client ID=\"c" + n + "\" Name=\"Customer " + n + "\"/>";
    }
    trophies += "</Trophies>", upgrades += "</Upgrades>", customers += "</Clients>";
    const std::string jewelry = "<Config><Jewelry ID=\"" + tooLong + "\"/><Jewelry ID=\"" + LongestId('j', 0) +
                                "\" Name=\"Ring\"/></Config>";
    ASSERT_EQ(WriteWholeFile("trophy.xml", trophies.data(), trophies.size()), 1);
    ASSERT_EQ(WriteWholeFile(GProfile::kUpgradesFile, upgrades.data(), upgrades.size()), 1);
    ASSERT_EQ(WriteWholeFile("clients.xml", customers.data(), customers.size()), 1);
    ASSERT_EQ(WriteWholeFile("jewelry.xml", jewelry.data(), jewelry.size()), 1);
    const auto load = [](GProfile& p) {
        EXPECT_EQ(p.LoadJewelry("jewelry.xml", 0), 1);
        EXPECT_EQ(p.LoadTrophies("trophy.xml", 0), 1);
        EXPECT_EQ(p.LoadUpgrades(0), 1);
        EXPECT_EQ(p.LoadClients("clients.xml", 0), 1);
    };
    GHtmlLog log("game.html");
    GProfile p;
    p.SetLog(&log);
    load(p);
    ASSERT_EQ(p.trophies.Count(), GProfile::kMaxTrophies);
    ASSERT_EQ(p.upgrades.Count(), GProfile::kMaxUpgrades);
    ASSERT_EQ(p.clients.Count(), GProfile::kMaxCustomers);
    ASSERT_EQ(p.jewelry.Count(), 1u);
    EXPECT_EQ(std::string(p.upgrades[0].id.CStr()), LongestId('u', 0));
    EXPECT_EQ(std::string(p.clients[0].id.CStr()), LongestId('c', 0));
    EXPECT_EQ(std::string(p.clients[GProfile::kMaxCustomers - 1].name.CStr()),
              LongestName(GProfile::kMaxCustomers - 1, GProfile::kLongestClientName));
    ASSERT_EQ(p.clients[0].favorites.Count(), 1u);
    EXPECT_EQ(std::string(p.clients[0].favorites[0].CStr()), LongestId('j', 0));
    EXPECT_EQ(log.ErrorCount(), 7);
    const std::string lines = FileText("game.html");
    const std::string longest = std::to_string(GProfile::kLongestId);
    for (const std::string& line :
         {"trophy.xml: 100000 trophies, more than a player's saved record holds; the first " +
              std::to_string(GProfile::kMaxTrophies) + " are read",
          "upgrades_data.xml: 100000 upgrades, more than a player's saved record holds; the first " +
              std::to_string(GProfile::kMaxUpgrades) + " are read",
          "clients.xml: 80000 customers, more than a player's saved record holds; the first " +
              std::to_string(GProfile::kMaxCustomers) + " are read",
          "upgrades_data.xml: 6 upgrades have an id longer than " + longest + " characters",
          "clients.xml: 6 customers have an id or a script name longer than " + longest + " characters",
          "clients.xml: 303 favourites are longer than " + longest + " characters",
          "jewelry.xml: 1 pieces of jewelry have an id longer than " + longest + " characters"})
        EXPECT_NE(lines.find(line), std::string::npos) << line;

    // The talk a record keeps at its longest: its newest kMaxTranscript
    // characters after a line break; where it stands and goes on, places of
    // the longest names a script may give.
    const GString transcript(("<F>earlier talk</F><BR>" + std::string(GProfile::kMaxTranscript, '"')).c_str());
    const GString kept = GProfile::NewestTranscript(transcript);
    ASSERT_EQ(kept.Length(), GProfile::kMaxTranscript);
    const GString place((LongestId('B', 0) + "." + LongestId('e', 0)).c_str());
    ASSERT_EQ(place.Length(), GProfile::kLongestPlace);
    const GString piece = p.jewelry[0].id;
    p.OpenProfiles();
    for (int k = 0; k < GProfile::kMaxPlayers; ++k) {
        ASSERT_TRUE(p.StartNewPlayer(GString(LongestName(k, GProfile::kMaxPlayerName).c_str()))) << k;
        ASSERT_EQ(p.LoadClients("clients.xml", 0), 1);  // as a new player's start does
        p.score = p.beginScore = p.levelScore = p.beginLevelScore = p.money = INT32_MIN;
        p.lives = p.maxClients = p.gameCompleteState = INT32_MIN;
        for (GTrophyInfo& trophy : p.trophies) trophy.earned = trophy.shown = 1;
        for (GUpgradeState& state : p.ownedUpgrades) state.bought = 1;
        for (GClientInfo& customer : p.clients) {
            customer.history = transcript;
            customer.savedPoint = customer.nextPoint = place;
            customer.scriptInUse = customer.script;
            customer.wishedJewelry = customer.offeredJewelry = piece;
            customer.respect = customer.discount = 100;
            customer.rich = customer.lastFavorite = customer.minLevel = customer.visits = customer.purchases =
                customer.minPrice = customer.maxPrice = INT32_MIN;
            customer.checkGem = customer.checkType = customer.checkPrice = 1;
            p.AddVisitedClient(customer.id);
            p.NoteLeftToday(customer.id);
            p.SetInfo(customer.name, customer.info);  // as her visit does
            p.StoreVisitorState(&customer);
        }
        ASSERT_EQ(p.Save(), 1) << "player " << k;
    }
    // Each record within its share of the file.
    const long size = FileSize(GProfile::kFileName);
    RecordProperty("profiles_bytes", std::to_string(size));
    EXPECT_LE(size, long(GProfile::kMaxPlayers * GProfile::kRecordBytes));

    GProfile next;
    next.SetLog(&log);
    load(next);
    next.OpenProfiles();
    EXPECT_FALSE(FileExists("PROFILES/profiles.xml.damaged"));
    int count = 0, selected = 0;
    next.GetProfileList(count, selected);
    ASSERT_EQ(count, GProfile::kMaxPlayers);
    for (int k = 0; k < GProfile::kMaxPlayers; ++k) {
        SCOPED_TRACE(k);
        const GString player(LongestName(k, GProfile::kMaxPlayerName).c_str());
        next.LoadParams(player);
        ASSERT_EQ(next.name, player);
        for (const GTrophyInfo& trophy : next.trophies) ASSERT_EQ(trophy.earned, 1) << trophy.id;
        ASSERT_EQ(next.ownedUpgrades.Count(), GProfile::kMaxUpgrades);
        for (const GUpgradeState& state : next.ownedUpgrades) ASSERT_EQ(state.bought, 1);
        EXPECT_EQ(std::string(next.ownedUpgrades[0].id.CStr()), LongestId('u', 0));
        ASSERT_EQ(next.visitors.Count(), GProfile::kMaxCustomers);
        EXPECT_EQ(next.visitedClients.Count(), GProfile::kMaxCustomers);
        EXPECT_EQ(next.leftToday.Count(), GProfile::kMaxCustomers);
        for (const GClientInfo& record : next.visitors) {
            ASSERT_EQ(record.history, kept) << record.name.CStr();
            ASSERT_EQ(record.savedPoint, place);
            ASSERT_EQ(record.nextPoint, place);
            ASSERT_EQ(record.offeredJewelry, piece);
            ASSERT_EQ(record.scriptInUse.Length(), GProfile::kLongestId);
            ASSERT_EQ(record.savedId.Length(), GProfile::kLongestId);
        }
        ASSERT_EQ(next.infos.Count(), GProfile::kMaxNotes);
        for (const GInfoEntry& info : next.infos) ASSERT_EQ(std::string(info.text.CStr()), note);
    }
}

// A talk left midway is saved with her place; of a talk longer than a
// record holds (a dialogue text that grew to megabytes) her record keeps the
// newest whole lines, and the next start reads them back.
TEST_F(Profiles, AnInterruptedTalkKeepsItsNewestWholeLines) {
    std::string talk;
    int lines = 0;
    while (talk.size() < (size_t(9) << 20)) talk += TalkLine(60, lines++);
    GProfile p;
    p.OpenProfiles();
    p.SelectProfile(GString("Ann"));
    GClientInfo lady;
    lady.id = GString("c1"), lady.name = GString("Lady"), lady.savedPoint = GString("COMMON.p2");
    lady.history = GString(talk.c_str());
    p.AddVisitedClient(lady.id);
    ASSERT_EQ(p.StoreVisitorState(&lady), 1);
    ASSERT_EQ(p.visitors.Count(), 1u);
    const std::string kept = p.visitors[0].history.CStr();
    EXPECT_LE(kept.size(), GProfile::kMaxTranscript);
    EXPECT_GT(kept.size(), GProfile::kMaxTranscript - TalkLine(60, lines).size());
    EXPECT_EQ(kept.compare(0, 3, "<F "), 0);
    EXPECT_EQ(talk.compare(talk.size() - kept.size(), kept.size(), kept), 0) << "the newest lines";
    ASSERT_EQ(p.Save(), 1);
    EXPECT_LT(FileSize(GProfile::kFileName), 100000);

    GProfile next;
    next.OpenProfiles();
    EXPECT_FALSE(FileExists("PROFILES/profiles.xml.damaged"));
    ASSERT_EQ(next.visitors.Count(), 1u);
    EXPECT_EQ(std::string(next.visitors[0].history.CStr()), kept);
    EXPECT_EQ(std::string(next.visitors[0].savedPoint.CStr()), "COMMON.p2");

    // A talk within the bound is kept whole; a single line longer than it
    // leaves nothing a page could show.
    const GString whole(std::string(GProfile::kMaxTranscript, 'a').c_str());
    EXPECT_EQ(GProfile::NewestTranscript(whole), whole);
    const GString oneLine(TalkLine(GProfile::kMaxTranscript, 0).c_str());
    EXPECT_TRUE(GProfile::NewestTranscript(oneLine).IsEmpty());
    const size_t shortest = TalkLine(0, 0).size();  // with "0: " said
    const GString twoLines(("<BR>" + TalkLine(GProfile::kMaxTranscript - shortest + 3, 0)).c_str());
    ASSERT_EQ(twoLines.Length(), GProfile::kMaxTranscript + 4);
    EXPECT_EQ(GProfile::NewestTranscript(twoLines), twoLines.Substring(4, GProfile::kMaxTranscript));
}

// Should a document still pass what its reader takes (here a hundred
// thousand notes put straight into the list), nothing is written: the last
// good file stays for the next start, and the player is told once, of the
// players grown too large rather than of a full disk.
TEST_F(Profiles, ADocumentItsReaderWouldRefuseIsNotWrittenAndTheLastGoodFileStays) {
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    GHtmlLog log("game.html");
    GProfile p;
    p.SetLog(&log);
    p.OpenProfiles();
    p.SelectProfile(GString("Ann"));
    p.money = 77;
    ASSERT_EQ(p.Save(), 1);
    const std::string before = FileText(GProfile::kFileName);
    for (int i = 0; i < 100000; ++i) {
        GInfoEntry note;
        note.name = GString(("n" + std::to_string(i)).c_str());
        note.text = GString("t");
        p.infos.PushBack(note);
    }
    p.money = 5;
    EXPECT_EQ(p.Save(), 0);
    EXPECT_EQ(p.Save(), 0);
    EXPECT_EQ(FileText(GProfile::kFileName), before);
    ASSERT_EQ(platform.alerts.size(), 1u);
    EXPECT_NE(platform.alerts[0].find("cannot save the players in PROFILES/profiles.xml (they have grown larger "
                                      "than the game can read back)"),
              std::string::npos)
        << platform.alerts[0];
    EXPECT_EQ(platform.alerts[0].find("disk"), std::string::npos) << platform.alerts[0];
    EXPECT_NE(FileText("game.html").find("Cannot write the profiles file PROFILES/profiles.xml: more nodes"),
              std::string::npos);

    GProfile next;
    next.OpenProfiles();
    EXPECT_FALSE(FileExists("PROFILES/profiles.xml.damaged"));
    EXPECT_EQ(std::string(next.name.CStr()), "Ann");
    EXPECT_EQ(next.money, 77);
    EXPECT_EQ(platform.alerts.size(), 1u);
}

// A customer's Info is copied into the player's notes at her visit and
// written with every save: one of eleven megabytes of apostrophes (past the
// file's 64 MB once written as escapes) is cut to a note's bound where
// clients.xml is read, with one log line, so that her visit is saved and
// read back.
TEST_F(Profiles, ACustomersInfoIsCutWhereTheDataIsReadAndHerVisitIsSaved) {
    const std::string huge(11300000, '\'');
    const std::string fits(GProfile::kLongestNote, 'i');
    const std::string customers = "<Clients><Client ID=\"c1\" Name=\"Lady\" Info=\"" + huge +
                                  "\"/><Client ID=\"c2\" Name=\"Rose\" Info=\"" + fits + "\"/></Clients>";
    ASSERT_EQ(WriteWholeFile("clients.xml", customers.data(), customers.size()), 1);
    GHtmlLog log("game.html");
    GProfile p;
    p.SetLog(&log);
    p.OpenProfiles();
    p.SelectProfile(GString("Ann"));
    ASSERT_EQ(p.LoadClients("clients.xml", 0), 1);
    ASSERT_EQ(p.clients.Count(), 2u);
    EXPECT_EQ(std::string(p.clients[0].info.CStr()), std::string(GProfile::kLongestNote, '\''));
    EXPECT_EQ(std::string(p.clients[1].info.CStr()), fits);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_NE(FileText("game.html").find("clients.xml: the Info of Lady is longer than 256 characters and was cut to it"),
              std::string::npos);
    for (GClientInfo& customer : p.clients) {
        p.SetInfo(customer.name, customer.info);  // as her visit does
        p.AddVisitedClient(customer.id);
        p.StoreVisitorState(&customer);
    }
    ASSERT_EQ(p.Save(), 1);

    GProfile next;
    next.OpenProfiles();
    EXPECT_EQ(std::string(next.GetInfo(GString("Lady")).CStr()), std::string(GProfile::kLongestNote, '\''));
    EXPECT_EQ(next.visitors.Count(), 2u);
}

// The notes a players file holds are read up to what a record holds: as
// many as it has customers, each text and name at its bound, with a log
// line for each kind of cut; a new note past the count takes the place of
// the oldest one, none of them naming a customer of the (unloaded) data.
TEST_F(Profiles, TheNotesOfAPlayerAreHeldToWhatARecordHolds) {
    std::string xml = "<UserProfiles Default=\"Ann\"><Profile iProfileName=\"Ann\"><Infos>";
    xml += "<Info Name=\"" + std::string(300, 'N') + "\" Text=\"" + std::string(100000, 't') + "\"/>";
    for (uint32_t i = 1; i < GProfile::kMaxNotes + 5; ++i)
        xml += "<Info Name=\"n" + std::to_string(i) + "\" Text=\"note " + std::to_string(i) + "\"/>";
    xml += "</Infos></Profile></UserProfiles>";
    WriteProfiles(xml.c_str());
    GHtmlLog log("game.html");
    GProfile p;
    p.SetLog(&log);
    p.OpenProfiles();
    ASSERT_EQ(p.infos.Count(), GProfile::kMaxNotes);
    EXPECT_EQ(std::string(p.infos[0].name.CStr()), std::string(GProfile::kLongestClientName, 'N'));
    EXPECT_EQ(std::string(p.infos[0].text.CStr()), std::string(GProfile::kLongestNote, 't'));
    const std::string last = std::to_string(GProfile::kMaxNotes - 1);
    EXPECT_EQ(std::string(p.GetInfo(GString(("n" + last).c_str())).CStr()), "note " + last);
    EXPECT_EQ(log.ErrorCount(), 2);
    const std::string lines = FileText("game.html");
    EXPECT_NE(lines.find("The player Ann has " + std::to_string(GProfile::kMaxNotes + 5) +
                         " notes, more than a record holds; the first " + std::to_string(GProfile::kMaxNotes) +
                         " are read"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("The player Ann has 1 notes longer than a record holds"), std::string::npos) << lines;

    p.SetInfo(GString("n1"), GString("changed"));
    p.SetInfo(GString("Somebody new"), GString("met today"));
    EXPECT_EQ(p.infos.Count(), GProfile::kMaxNotes);
    EXPECT_EQ(std::string(p.GetInfo(GString("n1")).CStr()), "changed");
    EXPECT_EQ(std::string(p.GetInfo(GString("Somebody new")).CStr()), "met today");
    EXPECT_EQ(std::string(p.infos[0].name.CStr()), "n1");
    EXPECT_EQ(log.ErrorCount(), 2);
}

TEST_F(Profiles, AKilledSaveNeverLeavesABrokenFile) {
    {
        GProfile p;
        FillPlayer(p);
        ASSERT_EQ(p.Save(), 1);
    }
    for (int round = 0; round < 6; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            GProfile p;
            GTrophyInfo trophy;
            trophy.id = 7;
            p.trophies.PushBack(trophy);
            p.OpenProfiles();
            for (int i = 0;; ++i) {
                p.money = i;
                p.Save();
            }
        }
        usleep(useconds_t(3000 + 4000 * round));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        GXmlDocument document;
        ASSERT_TRUE(document.Load(GProfile::kFileName, ScramblerKeys::kProfiles)) << "round " << round;
        GProfile q;
        q.OpenProfiles();
        EXPECT_EQ(std::string(q.name.CStr()), "Ann");
        EXPECT_EQ(q.myJewelry.Count(), 2u);
    }
}

}  // namespace
