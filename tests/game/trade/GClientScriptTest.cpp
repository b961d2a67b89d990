// The dialogue script: loading, the entries it hands out, the expansion of
// texts with the facts it sets, the start of a visit and blocking a
// customer.
#include "game/trade/GClientScript.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "TradeTestSupport.h"
#include "core/GDictionary.h"
#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "support/ScopedDataFolder.h"

namespace {

class ClientScript : public TradeTest {
protected:
    GClientScript script;
    void SetUp() override {
        TradeTest::SetUp();
        script.SetClient(&client);
        script.SetProfile(&profile);
        script.SeedRandom(7);
    }
    std::string Expand(const char* text, bool quiet = false) {
        return script.Expand(GString(text), quiet).CStr();
    }
};

}  // namespace

TEST_F(ClientScript, SubstitutionsGiveTheirWords) {
    profile.Document().LoadFromText(GString("<UserProfiles Default=\"Ann &lt;b&gt;\"/>"));
    const struct {
        const char* text;
        const char* out;
    } cases[] = {
        {"Hello &client", "Hello Lady Rose"},
        {"&client, welcome", ""},              // the kind runs to the end: no such kind
        {"Hi &client[] again", "Hi Lady Rose again"},
        {"&player", "Ann \xE2\x80\xB9" "b>"},  // the name cannot open a tag
        {"&t[ring1]", "ring"},
        {"&t[ring1,pl] and &g[ring1]", "rings and ruby"},
        {"&t[ring1,nosuchform]", "ring"},      // falls back to the form "a"
        {"&i[ring1] &d[ring1]", "a the"},
        {"&i[plain]&d[plain]&g[plain]", ""},   // no article, no gem: nothing
        {"&t[unknown]&g[unknown]&zz[ring1]", ""},
        {"&th[ring1]&gh[ring1]", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Expand(c.text), c.out) << c.text;
}

TEST_F(ClientScript, PricesSetTheBoundsAndShowTheFigures) {
    const struct {
        const char* text;
        const char* out;
        int minPrice, maxPrice;
    } cases[] = {
        {"&p[-1,-1]", "", -1, -1},
        {"&p[500]", "500", -1, 500},
        {"&p[ring1]", "250", -1, 250},
        {"&p[-1,ring1]", "250", 250, -1},      // the lower bound shows while there is no upper one
        {"&p[a,b]", "0", 0, 0},                // not a jewel: the numbers the texts read as
        {"&p[900,300]", "900", 300, 900},
        {"&ph[700]", "", -1, 700},
        {"&p[99999999999]", "2147483647", -1, 2147483647},
    };
    for (const auto& c : cases) {
        client.minPrice = client.maxPrice = -1;
        client.checkPrice = 0;
        EXPECT_EQ(Expand(c.text), c.out) << c.text;
        EXPECT_EQ(client.minPrice, c.minPrice) << c.text;
        EXPECT_EQ(client.maxPrice, c.maxPrice) << c.text;
        EXPECT_EQ(client.checkPrice, 1) << c.text;
        EXPECT_TRUE(client.wishedJewelry.IsEmpty()) << c.text;  // a price names no wish
    }
}

TEST_F(ClientScript, OnlyLinesSaidOutLoudSetTheChecks) {
    Expand("&t[ring1] &g[ring1] &p[100]", true);
    EXPECT_EQ(client.checkType + client.checkGem + client.checkPrice, 0);
    EXPECT_EQ(client.wishedJewelry, GString("ring1"));  // the wish is set all the same
    Expand("&th[ring1]&gh[pearl2]");
    EXPECT_EQ(client.checkType, 1);
    EXPECT_EQ(client.checkGem, 1);
    EXPECT_EQ(client.wishedJewelry, GString("pearl2"));
    script.ResetChecks();
    EXPECT_EQ(client.checkType + client.checkGem + client.checkPrice, 0);
}

TEST_F(ClientScript, TalkingAboutTheOfferedPieceKeepsTheWish) {
    client.wishedJewelry = GString("ring1");
    client.offeredJewelry = GString("pearl2");
    client.maxPrice = 123;
    // The offered piece has the wished ruby: the word is the wished gem.
    EXPECT_EQ(Expand("&t[talk_about] &g[talk_about] &p[talk_about]"), "necklace ruby 400");
    EXPECT_EQ(client.wishedJewelry, GString("ring1"));
    EXPECT_EQ(client.maxPrice, 123);
    EXPECT_EQ(client.checkType + client.checkGem + client.checkPrice, 0);
    // A wish the data lacks: no gem word.
    client.wishedJewelry = GString("gone");
    EXPECT_EQ(Expand("&g[talk_about]"), "");
    // Nothing offered: "talk_about" is just a name, and the wish follows it.
    client.offeredJewelry.Clear();
    EXPECT_EQ(Expand("&t[talk_about]"), "");
    EXPECT_EQ(client.wishedJewelry, GString("talk_about"));
}

// The wish is stored with the customer: a word longer than a piece's id
// names none, with a log line.
TEST_F(ClientScript, AWordLongerThanAPiecesIdIsNoWish) {
    const std::string longest(GProfile::kLongestId, 'w');
    const int errors = GDefaultHtmlLog::Instance().ErrorCount();
    EXPECT_EQ(Expand(("&g[" + longest + "]").c_str()), "");
    EXPECT_EQ(client.wishedJewelry, GString(longest.c_str()));
    EXPECT_EQ(GDefaultHtmlLog::Instance().ErrorCount(), errors);
    EXPECT_EQ(Expand(("&t[" + longest + "w]").c_str()), "");
    EXPECT_TRUE(client.wishedJewelry.IsEmpty());
    EXPECT_EQ(GDefaultHtmlLog::Instance().ErrorCount() - errors, 1);
}

TEST_F(ClientScript, TheFavouriteIsTheJewelOfAnEmptyArgument) {
    client.favorites = Names({"pearl2"});
    ScopedDataFolder folder;
    EXPECT_EQ(script.StartForClient(&client, &profile, GString("UI/"), nullptr, 0), 0);  // no script yet
    ASSERT_TRUE(WriteScript("lady.txt", "@COMMON\n#a\nt\n", 0));
    ASSERT_EQ(script.StartForClient(&client, &profile, GString("UI/"), nullptr, 0), 1);
    EXPECT_EQ(Expand("&t[] &t[favorite] &p"), "necklace necklace 400");
    EXPECT_EQ(client.wishedJewelry, GString("pearl2"));
}

TEST_F(ClientScript, ChoicesDrawOneAlternative) {
    std::map<std::string, int> seen;
    for (int i = 0; i < 60; ++i) ++seen[Expand("(red|green||blue) gem")];
    EXPECT_EQ(seen.size(), 3u);
    for (const auto& s : seen) EXPECT_TRUE(s.first == "red gem" || s.first == "green gem" || s.first == "blue gem");
    const struct {
        const char* text;
        const char* out;
    } cases[] = {
        {"a () b", "a  b"},        // nothing but empty alternatives: nothing
        {"a (|) b", "a  b"},
        {"a (x|y", "a x|y"},       // no ")": the rest without the "("
        {"end (", "end ("},        // "(" as the last character stays
        {"(one) and (two)", "one and two"},
    };
    for (const auto& c : cases) EXPECT_EQ(Expand(c.text), c.out) << c.text;
}

// A dictionary text may be tens of megabytes: what it holds costs no more
// than its own characters. The child process runs with an address space of
// what it already has plus 96 MB; 2 million choices or arguments, held one
// object each, would take more than that.
TEST_F(ClientScript, AHugeTextCostsNoMoreThanItsCharacters) {
    constexpr int kPieces = 2000000;
    std::string choice = "(", arguments = "&client[";
    for (int i = 0; i < kPieces; ++i) {
        choice += std::to_string(i) + "|";
        arguments += ",a";
    }
    choice += ")";
    arguments += "]";
    const GString choiceText(choice.c_str()), argumentsText(arguments.c_str());
    choice.clear(), choice.shrink_to_fit(), arguments.clear(), arguments.shrink_to_fit();
    GSubtractiveRandom expected;
    expected.Seed(7);
    const std::string drawn = std::to_string(expected.NextBelow(kPieces));

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(96) << 20);
        const rlimit space = {limit, limit};
        if (pages == 0 || setrlimit(RLIMIT_AS, &space) != 0) _exit(3);
        const bool chose = script.Expand(choiceText, true) == GString(drawn.c_str());
        // Two million arguments: the first is read, the rest cost nothing.
        const bool named = script.Expand(argumentsText, true) == GString("Lady Rose");
        _exit((chose ? 0 : 1) | (named ? 0 : 2));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the wrong alternative, 2: the wrong substitution, 3: no limit set";
}

// Whatever the substitutions give, an expanded text stops at its bound:
// what would pass it is left out, with one log line that names where.
TEST_F(ClientScript, AnExpandedTextStopsAtItsBoundWithOneLogLine) {
    ScopedDataFolder folder;
    constexpr uint32_t kMost = GClientScript::kMostExpandedChars;
    client.name = GString(std::string(1000, 'N').c_str());
    std::string names, plain(kMost + 10, 'a'), choice = "(" + std::string(kMost + 10, 'c') + "|" +
                                                         std::string(kMost + 10, 'c') + ")";
    for (int i = 0; i < 1000; ++i) names += "&client[] ";
    const struct {
        std::string text;
        uint32_t length;
        const char* logged;
    } cases[] = {
        // 65 names and their blanks fit; the 66th name does not.
        {names, 65 * 1001, "grows past 65536 characters at the substitution &amp;client; what follows is left out"},
        {plain, kMost, "grows past 65536 characters; what follows"},
        {"ab" + choice + "cd", 2, "grows past 65536 characters; what follows"},
        {"x &t[ring1] (y) &client[]", 1009, nullptr},
    };
    GHtmlLog log("script.html");
    script.SetLog(&log);
    for (const auto& c : cases) {
        const int errors = log.ErrorCount();
        const GString out = script.Expand(GString(c.text.c_str()), true);
        EXPECT_EQ(out.Length(), c.length) << c.text.substr(0, 40);
        EXPECT_EQ(log.ErrorCount() - errors, c.logged ? 1 : 0) << c.text.substr(0, 40);
        size_t size = 0;
        const std::unique_ptr<char[]> written(ReadWholeFile("script.html", &size));
        ASSERT_TRUE(written || !c.logged);
        if (c.logged) {
            EXPECT_NE(std::string(written.get(), size).find(c.logged), std::string::npos) << c.logged;
        }
    }
}

// With three or more arguments the first is read alone and the second is
// empty: "&p[-1,300,x]" clears the upper bound and leaves the lower one, and
// "&t[pearl2,pl,x]" takes the default form. One log line for each such text.
TEST_F(ClientScript, ASubstitutionOfMoreThanTwoArgumentsReadsItsFirstAlone) {
    const struct {
        const char* text;
        const char* out;
        int minPrice, maxPrice;
        const char* wished;
    } cases[] = {
        {"(&p[-1,300,x])", "", 10, -1, ""},
        {"&p[500,300,x,y]", "500", 10, 500, ""},
        {"&p[-1,-1,x]", "", 10, -1, ""},
        {"&t[pearl2,pl,x] and &g[ring1,,]", "necklace and ruby", 10, 900, "ring1"},
        {"for &client[a,b,c].", "for Lady Rose.", 10, 900, ""},
    };
    for (const auto& c : cases) {
        client.minPrice = 10, client.maxPrice = 900;
        client.wishedJewelry.Clear();
        const int errors = GDefaultHtmlLog::Instance().ErrorCount();
        EXPECT_EQ(Expand(c.text), c.out) << c.text;
        EXPECT_EQ(client.minPrice, c.minPrice) << c.text;
        EXPECT_EQ(client.maxPrice, c.maxPrice) << c.text;
        EXPECT_EQ(client.wishedJewelry, GString(c.wished)) << c.text;
        EXPECT_EQ(GDefaultHtmlLog::Instance().ErrorCount() - errors, 1) << c.text;
    }
}

TEST_F(ClientScript, EntriesAnswersAndActionsComeFromTheBlocks) {
    const std::string text =
        "@COMMON\n#hi\ngreet => say(pause,hello)\n*yes => COMMON.bye\n*no\n#bye\nbye_key => exit\n"
        "@OTHER\n#x\nx_key => (a|b|c); d\n";
    script.LoadText(text.data(), text.size());
    GDictionary dictionary;
    GXmlDocument rows;
    ASSERT_TRUE(rows.LoadFromText(GString("<D><Row Key=\"greet\" Value=\"Hello &amp;client\"/></D>")));
    dictionary.Load(rows.GetFirstChild("D"));
    script.SetDictionary(&dictionary);

    EXPECT_EQ(script.GetEntryCount(GString("COMMON")), 2);
    EXPECT_EQ(script.GetEntryCount(GString("NONE")), 0);
    EXPECT_EQ(script.FindEntry(GString("COMMON"), GString("bye")), 1);
    EXPECT_EQ(script.FindEntry(GString("COMMON"), GString("nobody")), -1);
    EXPECT_EQ(script.GetEntryText(GString("COMMON"), 0, true), GString("Hello Lady Rose"));
    EXPECT_EQ(script.GetCurrentBlock(), GString("COMMON"));
    EXPECT_EQ(script.GetEntryText(GString("COMMON"), 1, false), GString("bye_key"));  // not in the dictionary
    // An empty block is the current one.
    EXPECT_EQ(script.FindEntry(GString(), GString("hi")), 0);
    EXPECT_EQ(script.GetAnswerCount(GString(), 0), 2);
    EXPECT_EQ(script.GetAnswerText(GString("COMMON"), 0, 1, true), GString("no"));
    // Invalid places.
    for (int i : {-1, 2, 1000}) {
        EXPECT_EQ(script.GetEntryText(GString("COMMON"), i, true), GString("null")) << i;
        EXPECT_EQ(script.GetEntryName(GString("COMMON"), i), GString("null")) << i;
        EXPECT_EQ(script.GetAnswerText(GString("COMMON"), 0, i, true), GString("null")) << i;
        EXPECT_EQ(script.GetAnswerCount(GString("COMMON"), i), 0) << i;
    }
    EXPECT_EQ(script.GetCurrentEntry(), 1);  // invalid calls leave the current entry

    std::vector<GScriptCall> calls;
    script.GetEntryActions(calls, GString("COMMON"), 0);
    script.GetAnswerActions(calls, GString("COMMON"), 0, 0);
    script.GetAnswerActions(calls, GString("COMMON"), 0, 5);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, GString("say"));
    EXPECT_EQ(calls[0].argument, GString("pause,hello"));
    EXPECT_EQ(calls[1].prefix, GString("COMMON"));
    EXPECT_EQ(calls[1].name, GString("bye"));
    // One alternative of each action, every one in time.
    std::map<std::string, int> drawn;
    for (int i = 0; i < 60; ++i) {
        calls.clear();
        script.GetEntryActions(calls, GString("OTHER"), 0);
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[1].name, GString("d"));
        ++drawn[calls[0].name.CStr()];
    }
    EXPECT_EQ(drawn.size(), 3u);
}

TEST_F(ClientScript, LoadingReadsOnlyPlainNamesOfTheScriptsFolder) {
    ScopedDataFolder folder;
    ASSERT_TRUE(WriteScript("a.txt", "@COMMON\n#one\nt\n", ScramblerKeys::kDialogueScript));
    ASSERT_TRUE(WriteScript("b.txt", "@COMMON\n#two\nt\n#three\nt\n", 0));
    const std::string secret = "@COMMON\n#x\nt\n";
    ASSERT_TRUE(WriteWholeFile("UI/secret.txt", secret.data(), secret.size()));
    EXPECT_EQ(script.LoadFile(GString("UI/"), GString("a.txt"), ScramblerKeys::kDialogueScript), 1);
    EXPECT_EQ(script.GetEntryName(GString("COMMON"), 0), GString("one"));
    EXPECT_EQ(client.scriptInUse, GString("a.txt"));
    // A name as long as a customer's record keeps, and one longer.
    const std::string longest = std::string(GProfile::kLongestId - 4, 'n') + ".txt", longer = "n" + longest;
    ASSERT_TRUE(WriteScript(longest.c_str(), "@COMMON\n#one\nt\n", 0));
    ASSERT_TRUE(WriteScript(longer.c_str(), "@COMMON\n#one\nt\n", 0));
    EXPECT_EQ(script.LoadFile(GString("UI/"), GString(longest.c_str()), 0), 1);
    EXPECT_EQ(client.scriptInUse, GString(longest.c_str()));
    // Without a log of its own the script tells the program's log what it
    // refused; a file that is not there is no refusal.
    const struct {
        const char* name;
        int logged;
    } refusals[] = {{"../secret.txt", 1}, {"..", 1}, {"sub/b.txt", 1}, {"sub\\b.txt", 1}, {"", 1},
                    {"missing.txt", 0}, {longer.c_str(), 1}};
    for (const auto& r : refusals) {
        const int errors = GDefaultHtmlLog::Instance().ErrorCount();
        EXPECT_EQ(script.LoadFile(GString("UI/"), GString(r.name), 0), 0) << r.name;
        EXPECT_EQ(script.GetEntryCount(GString("COMMON")), 1) << r.name;  // the blocks stay
        EXPECT_EQ(GDefaultHtmlLog::Instance().ErrorCount() - errors, r.logged) << r.name;
    }
    // A visit of a customer whose script is refused, the same.
    client.script = GString("../secret.txt");
    const int errors = GDefaultHtmlLog::Instance().ErrorCount();
    EXPECT_EQ(script.StartForClient(&client, &profile, GString("UI/"), nullptr, 0), 0);
    EXPECT_EQ(GDefaultHtmlLog::Instance().ErrorCount() - errors, 1);
    EXPECT_EQ(client.scriptInUse, GString(longest.c_str()));
    EXPECT_EQ(script.LoadFile(GString("UI/"), GString("b.txt"), 0), 1);
    EXPECT_EQ(script.GetEntryCount(GString("COMMON")), 2);  // emptied first
}

TEST_F(ClientScript, AVisitStartsCleanAndTalksAboutTheNextFavouriteNotBought) {
    ScopedDataFolder folder;
    ASSERT_TRUE(WriteScript("lady.txt", "@COMMON\n#a\nt\n", ScramblerKeys::kDialogueScript));
    client.favorites = Names({"ring1", "pearl2", "plain"});
    client.info = GString("likes red;rich");
    client.minPrice = client.maxPrice = 50;
    client.offeredJewelry = client.wishedJewelry = GString("ring1");
    client.discount = 10, client.checkGem = client.checkType = client.checkPrice = 1;
    client.savedPoint = GString("COMMON.a");
    const struct {
        int lastFavorite;
        std::vector<const char*> bought;
        int chosen;
    } cases[] = {
        {-1, {}, 0},
        {0, {}, 1},
        {2, {}, 0},                         // past the last: the first again
        {-1, {"ring1"}, 1},                 // bought ones are skipped
        {-1, {"ring1", "pearl2"}, 2},
        {-1, {"ring1", "pearl2", "plain"}, 2},  // all bought: the walk stops at the last
        {1, {"plain"}, 0},                  // the walk ends on a bought last one: the first not bought
        {0, {"pearl2", "plain"}, 0},
        {1, {"ring1", "plain"}, 1},         // ... wherever it stands in the list
    };
    for (const auto& c : cases) {
        profile.visitors.Clear();
        client.lastFavorite = c.lastFavorite;
        GClientInfo record;
        record.name = client.name;
        record.lastFavorite = c.lastFavorite;
        for (const char* id : c.bought) record.jewelry.PushBack(GString(id));
        profile.visitors.PushBack(record);
        profile.AddVisitedClient(client.id);
        ASSERT_EQ(script.StartForClient(&client, &profile, GString("UI/"), nullptr, ScramblerKeys::kDialogueScript), 1);
        EXPECT_EQ(client.lastFavorite, c.chosen) << c.lastFavorite << " " << c.bought.size();
        EXPECT_EQ(script.GetFavorite(), client.favorites[uint32_t(c.chosen)]);
    }
    EXPECT_EQ(client.minPrice, -1);
    EXPECT_EQ(client.maxPrice, -1);
    EXPECT_TRUE(client.offeredJewelry.IsEmpty());
    EXPECT_TRUE(client.wishedJewelry.IsEmpty());
    EXPECT_TRUE(client.savedPoint.IsEmpty());
    EXPECT_EQ(client.discount + client.checkGem + client.checkType + client.checkPrice, 0);
    EXPECT_EQ(client.scriptInUse, GString("lady.txt"));
    EXPECT_EQ(profile.GetInfo(client.name), GString("likes red;rich"));
    EXPECT_EQ(script.GetEntryCount(GString("COMMON")), 1);
}

// A script past a bound of what a script may hold is refused whole, with a
// log line: the visit fails as for a missing script, and a "file" call keeps
// the script it had.
TEST_F(ClientScript, AScriptPastItsBoundsIsRefusedWithALogLine) {
    ScopedDataFolder folder;
    std::string huge = "@COMMON\n#a\nt => (" + std::string(100000, '|') + "again)\n";
    ASSERT_TRUE(WriteScript("lady.txt", huge, ScramblerKeys::kDialogueScript));
    ASSERT_TRUE(WriteScript("big.txt", std::string(GScriptLimits::kMostBytes + 1, '\n'), 0));
    ASSERT_TRUE(WriteScript("small.txt", "@COMMON\n#one\nt\n", 0));
    int errors = GDefaultHtmlLog::Instance().ErrorCount();
    EXPECT_EQ(script.StartForClient(&client, &profile, GString("UI/"), nullptr, ScramblerKeys::kDialogueScript), 0);
    EXPECT_EQ(GDefaultHtmlLog::Instance().ErrorCount() - errors, 1);
    ASSERT_EQ(script.LoadFile(GString("UI/"), GString("small.txt"), 0), 1);
    errors = GDefaultHtmlLog::Instance().ErrorCount();
    EXPECT_EQ(script.LoadFile(GString("UI/"), GString("big.txt"), 0), 0);
    EXPECT_EQ(GDefaultHtmlLog::Instance().ErrorCount() - errors, 1);
    EXPECT_EQ(script.GetEntryName(GString("COMMON"), 0), GString("one"));
    EXPECT_EQ(client.scriptInUse, GString("small.txt"));
    EXPECT_FALSE(script.LoadText(huge.data(), huge.size()));
    EXPECT_EQ(script.GetEntryCount(GString("COMMON")), 0);
}

// A visit that takes up a talk where it was interrupted talks about the same
// piece, unless it was bought since; a new visit, even one that starts where
// the last one named, about the next one.
TEST_F(ClientScript, AVisitThatTakesUpAnEarlierTalkKeepsItsFavourite) {
    ScopedDataFolder folder;
    ASSERT_TRUE(WriteScript("lady.txt", "@COMMON\n#a\nt\n", ScramblerKeys::kDialogueScript));
    client.favorites = Names({"ring1", "pearl2", "plain"});
    profile.AddVisitedClient(client.id);
    const struct {
        const char* savedPoint;
        const char* nextPoint;
        std::vector<const char*> bought;
        int chosen;
    } cases[] = {
        {"", "", {}, 2},
        {"COMMON.a", "", {}, 1},
        {"", "COMMON.a", {}, 2},
        {"COMMON.a", "", {"pearl2"}, 2},
    };
    for (const auto& c : cases) {
        profile.visitors.Clear();
        GClientInfo record;
        record.name = client.name;
        record.lastFavorite = 1;
        record.savedPoint = GString(c.savedPoint);
        record.nextPoint = GString(c.nextPoint);
        for (const char* id : c.bought) record.jewelry.PushBack(GString(id));
        profile.visitors.PushBack(record);
        ASSERT_EQ(script.StartForClient(&client, &profile, GString("UI/"), nullptr, ScramblerKeys::kDialogueScript), 1);
        EXPECT_EQ(client.lastFavorite, c.chosen) << c.savedPoint << c.nextPoint << c.bought.size();
        // The wish the talk gives names it.
        script.Expand(GString("&t[]"), false);
        EXPECT_EQ(client.wishedJewelry, client.favorites[uint32_t(c.chosen)]);
    }
}

TEST_F(ClientScript, ARefusedSavedScriptFallsBackToTheCustomersOwn) {
    ScopedDataFolder folder;
    ASSERT_TRUE(WriteScript("lady.txt", "@COMMON\n#own\nt\n", 1));
    ASSERT_TRUE(WriteScript("other.txt", "@COMMON\n#other\nt\n", 1));
    client.scriptInUse = GString("other.txt");
    ASSERT_EQ(script.LoadSavedFile(GString("UI/"), 1), 1);
    EXPECT_EQ(script.GetEntryName(GString("COMMON"), 0), GString("other"));
    client.scriptInUse = GString("../../etc/passwd");
    const int errors = GDefaultHtmlLog::Instance().ErrorCount();
    ASSERT_EQ(script.LoadSavedFile(GString("UI/"), 1), 1);
    EXPECT_EQ(GDefaultHtmlLog::Instance().ErrorCount() - errors, 1);
    EXPECT_EQ(script.GetEntryName(GString("COMMON"), 0), GString("own"));
    EXPECT_EQ(client.scriptInUse, GString("lady.txt"));
}

TEST_F(ClientScript, BlockingKeepsTheCustomerAwayForLevels) {
    const struct {
        int levels, respect, minLevel, respectAfter;
    } cases[] = {
        {-1, 3, -1, 3},            // a negative count does nothing
        {2, 3, 2 + 4, 50},         // a respect below 5 comes back as 50
        {10, 60, 14, 60},
        {100, 5, 93, 5},           // between 93 and 1000: 93
        {996, 5, 1000, 5},
        {2147483647, 20, 2147483647, 20},
    };
    for (const auto& c : cases) {
        client.respect = c.respect, client.minLevel = -1;
        script.Block(c.levels);
        EXPECT_EQ(client.minLevel, c.minLevel) << c.levels;
        EXPECT_EQ(client.respect, c.respectAfter) << c.levels;
    }
    ASSERT_NE(profile.GetVisitor(client.name), nullptr);
    EXPECT_EQ(profile.GetVisitor(client.name)->minLevel, 2147483647);
}

TEST_F(ClientScript, RespectStaysWithinAHundred) {
    client.respect = 40;
    script.AddRespect(-100);
    EXPECT_EQ(script.GetRespect(), 0);
    script.AddRespect(70);
    EXPECT_EQ(script.GetRespect(), 70);
    script.AddRespect(2147483647);
    EXPECT_EQ(script.GetRespect(), 100);
}
