// The game data: the four readers, the upgrade percentage, customer
// availability, the day's visitors and one random customer with a chosen
// generator, visitor records and trophies.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "game/app/GProfile.h"
#include "platform/GHeadlessPlatform.h"
#include "support/FileText.h"
#include "support/ScopedDataFolder.h"

namespace {

GString S(const char* text) { return GString(text); }

void WriteText(const char* name, const std::string& text) {
    ASSERT_EQ(WriteWholeFile(name, text.data(), text.size()), 1);
}

TEST(GameData, ReadersFillTheTables) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    WriteText("jewelry.xml",
              "<Config><Gems><Gem ID=\"ruby\" Name=\"Ruby\" Plural=\"Rubies\"/></Gems>"
              "<Types><Type ID=\"ring\" Name=\"ring\"/></Types>"
              "<Jewelry ID=\"r1\" Name=\"Red ring\" Price=\"250\" Gems=\"ruby,,pearl\" GemPircent=\"60 40\" Type=\"ring\"/>"
              "</Config>");
    WriteText("trophy.xml", "<Trophies><Trophy ID=\"3\" Name=\"Seller\"/></Trophies>");
    WriteText("clients.xml", "<Clients><Client ID=\"c1\" Name=\"Lady\" MaxCome=\"2\" After=\"c0\"/></Clients>");
    WriteText("800x600/INTERFACE/upgrades_data.xml",
              "<Upgrades><Upgrade ID=\"u1\" Price=\"300\" Dependency=\"u0\"/></Upgrades>");
    GProfile p;
    EXPECT_EQ(p.LoadJewelry("jewelry.xml", 0), 1);
    EXPECT_EQ(p.LoadTrophies("trophy.xml", 0), 1);
    EXPECT_EQ(p.LoadClients("clients.xml", 0), 1);
    EXPECT_EQ(p.LoadUpgrades(0), 1);
    EXPECT_EQ(p.LoadTrophies("missing.xml", 0), 0);
    EXPECT_EQ(p.LoadClients("trophy.xml", 0), 0);  // no Clients root
    EXPECT_EQ(p.clients.Count(), 1u);

    EXPECT_EQ(std::string(p.GetTypeText(kTableGems, S("ruby"), S("Plural")).CStr()), "Rubies");
    EXPECT_TRUE(p.GetTypeText(kTableGems, S("ruby"), S("ID")).IsEmpty());  // the key is no pair
    EXPECT_TRUE(p.GetTypeText(kTableGems, S("ruby"), S("t")).IsEmpty());  // a form the row lacks
    const GJewelryInfo* ring = p.FindJewelry(S("r1"));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->price, 250);
    EXPECT_EQ(ring->gems.Count(), 2u);
    ASSERT_EQ(ring->gemPercents.Count(), 2u);
    EXPECT_EQ(ring->gemPercents[1], 40);
    EXPECT_EQ(ring->bigX, -1);
    EXPECT_EQ(p.FindJewelry(GString()), nullptr);
    ASSERT_NE(p.FindTrophy(3), nullptr);
    EXPECT_EQ(p.FindClient(S("c1"))->maxVisits, 2);
    EXPECT_EQ(p.FindClient(S("c1"))->probability, 50);
    EXPECT_EQ(p.FindUpgrade(S("u1"))->price, 300);
    p.ResetParams();
    ASSERT_EQ(p.ownedUpgrades.Count(), 1u);  // one state per definition
}

// A file cut inside its opening comment is well-formed and holds nothing:
// each reader says so in one line naming the file and what it lacks.
TEST(GameData, AFileWithoutItsRootElementIsLogged) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    const std::string cut = "<?xml version=\"1.0\"?>\n<!-- The jewelry of the st";
    for (const char* name : {"jewelry.xml", "trophy.xml", "clients.xml", "800x600/INTERFACE/upgrades_data.xml"})
        WriteText(name, cut);
    GHtmlLog log("game.html");
    GProfile p;
    p.SetLog(&log);
    EXPECT_EQ(p.LoadJewelry("jewelry.xml", 0), 0);
    EXPECT_EQ(p.LoadTrophies("trophy.xml", 0), 0);
    EXPECT_EQ(p.LoadClients("clients.xml", 0), 0);
    EXPECT_EQ(p.LoadUpgrades(0), 0);
    EXPECT_EQ(log.ErrorCount(), 4);
    const std::string text = FileText("game.html");
    for (const char* line : {"jewelry.xml holds no Config element", "trophy.xml holds no Trophies element",
                             "clients.xml holds no Clients element", "upgrades_data.xml holds no Upgrades element"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

// A customer's name is spoken, shown and stored with every visit: one past
// its bound is cut, with one log line, and keeps its visitor record.
TEST(GameData, ACustomersNameIsCutToItsBound) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    constexpr uint32_t kLongest = GProfile::kLongestClientName;
    const std::string longName(1 << 20, 'N');
    WriteText("clients.xml", "<Clients><Client ID=\"c1\" Name=\"" + longName +
                                 "\"/><Client ID=\"c2\" Name=\"" + std::string(kLongest, 'M') + "\"/></Clients>");
    GHtmlLog log("game.html");
    GProfile p;
    p.SetLog(&log);
    ASSERT_EQ(p.LoadClients("clients.xml", 0), 1);
    ASSERT_EQ(p.clients.Count(), 2u);
    EXPECT_EQ(std::string(p.clients[0].name.CStr()), std::string(kLongest, 'N'));
    EXPECT_EQ(p.clients[1].name.Length(), kLongest);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_NE(FileText("game.html").find("a customer's name is longer than 128 characters and was cut to \"NNN"),
              std::string::npos);
}

// Gems, types and articles that pieces name but no table row describes are
// logged once each, and stand for themselves in every text made of them
// rather than leaving a gap ("Did you know that  are older...").
TEST(GameData, WordsNoTableNamesAreLoggedAndStandForThemselves) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    WriteText("jewelry.xml",
              "<Config><Gems><Gem ID=\"g1\" a=\"ruby\" t=\"rubies\"/></Gems>"
              "<Types><Type ID=\"ring\" a=\"ring\"/></Types><ArticlesIn><ArticleIn ID=\"a\" a=\"a\"/></ArticlesIn>"
              "<Jewelry ID=\"p1\" Gems=\"g1,g9\" Type=\"hoop\" ArticleIn=\"a\"/>"
              "<Jewelry ID=\"p2\" Gems=\"g9\" Type=\"hoop\" ArticleIn=\"pair\" ArticleDe=\"the\"/>"
              "<Jewelry ID=\"p3\" Gems=\"g1\" Type=\"ring\" ArticleIn=\"a\"/></Config>");
    GHtmlLog log("game.html");
    GProfile p;
    p.SetLog(&log);
    ASSERT_EQ(p.LoadJewelry("jewelry.xml", 0), 1);
    EXPECT_EQ(log.ErrorCount(), 4);
    const std::string text = FileText("game.html");
    for (const char* line : {"the gem g9 of p1 has no row in Gems", "the type hoop of p1 has no row in Types",
                             "the article pair of p2 has no row in ArticlesIn",
                             "the article the of p2 has no row in ArticlesDe"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_EQ(std::string(p.GetTypeText(kTableGems, S("g9"), S("t")).CStr()), "g9");
    EXPECT_EQ(std::string(p.GetTypeText(kTableTypes, S("hoop"), S("a")).CStr()), "hoop");
    EXPECT_EQ(std::string(p.GetTypeText(kTableGems, S("g1"), S("t")).CStr()), "rubies");
}

TEST(GameData, UpgradePercentIsExactInIntegers) {
    const struct {
        int states, bought, percent;
    } cases[] = {{0, 0, 0}, {3, 1, 33}, {3, 3, 100}, {97, 97, 100}, {97, 96, 98}};
    for (const auto& c : cases) {
        GProfile p;
        for (int i = 0; i < c.states; ++i) {
            GUpgradeState state;
            state.bought = i < c.bought;
            p.ownedUpgrades.PushBack(state);
        }
        EXPECT_EQ(p.GetUpgradesPercent(), c.percent) << c.states << " " << c.bought;
    }
}

TEST(GameData, CustomerAvailability) {
    GProfile p;
    p.visitedClients.PushBack(S("c0"));
    const struct {
        const char* what;
        void (*set)(GClientInfo&);
        int progress;
        bool available;
        int minLevelAfter;
    } cases[] = {
        {"plain", [](GClientInfo&) {}, 0, true, -1},
        {"visits left", [](GClientInfo& c) { c.maxVisits = 2, c.visits = 1; }, 0, true, -1},
        {"visits used", [](GClientInfo& c) { c.maxVisits = 2, c.visits = 2; }, 0, false, -1},
        {"still to buy", [](GClientInfo& c) { c.maxVisits = 2, c.visits = 2, c.minPurchases = 1; }, 0, true, -1},
        {"has bought", [](GClientInfo& c) { c.maxVisits = 2, c.visits = 3, c.minPurchases = 1, c.purchases = 1; }, 0,
         false, -1},
        {"store", [](GClientInfo& c) { c.storeComplete = 1; }, 0, false, -1},
        {"jewelry", [](GClientInfo& c) { c.minJewelry = 1; }, 0, false, -1},
        {"too early", [](GClientInfo& c) { c.minLevel = 5; }, 4, false, 5},
        {"let in at 93", [](GClientInfo& c) { c.minLevel = 500; }, 93, true, 93},
        {"not at 93", [](GClientInfo& c) { c.minLevel = 1000; }, 93, false, 1000},
        {"too late", [](GClientInfo& c) { c.maxLevel = 3; }, 4, false, -1},
        {"after met", [](GClientInfo& c) { c.after.PushBack(S("c0")); }, 0, true, -1},
        {"after unmet", [](GClientInfo& c) { c.after.PushBack(S("c9")); }, 0, false, -1},
        {"before passed", [](GClientInfo& c) { c.before.PushBack(S("c0")); }, 0, false, -1},
    };
    for (const auto& c : cases) {
        GClientInfo client;
        c.set(client);
        EXPECT_EQ(p.IsClientAvailable(client, c.progress), c.available) << c.what;
        EXPECT_EQ(client.minLevel, c.minLevelAfter) << c.what;
    }
}

GClientInfo Client(const char* id, const char* name, int probability) {
    GClientInfo c;
    c.id = S(id), c.name = S(name), c.probability = probability;
    return c;
}

TEST(GameData, DaysVisitorsPutAnInterruptedCustomerFirst) {
    GProfile p;
    std::vector<int> draws;
    p.SetRandom([&](int lo, int hi) {
        draws.push_back(hi);
        return lo;  // r = 1: every customer with a chance comes
    });
    p.clients.PushBack(Client("a", "Ann", 50));
    p.clients.PushBack(Client("b", "Bob", 0));  // never
    p.clients.PushBack(Client("c", "Cid", 50));
    p.clients.PushBack(Client("d", "Dee", 50));
    p.clients[3].savedPoint = S("p1");
    p.clients.PushBack(Client("a2", "Ann", 50));  // Ann is already coming
    GArray<GString> ids;
    p.PickVisitors(1, ids);
    ASSERT_EQ(ids.Count(), 2u);
    EXPECT_EQ(std::string(ids[0].CStr()), "d");  // beyond the day's maximum
    EXPECT_EQ(std::string(ids[1].CStr()), "a");
    EXPECT_EQ(draws, (std::vector<int>{100}));
}

// The share of customers picked in the day's visitors, by probability,
// over picks with the game's own generator seeded from the clock.
bool DaysVisitorsSpreadByProbability() {
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope(platform);
    platform.now = 5000;
    const int probabilities[] = {10, 50, 90}, perProbability = 100, picks = 20;
    GProfile p;
    for (int i = 0; i < 3 * perProbability; ++i) {
        const std::string id = "c" + std::to_string(i);
        p.clients.PushBack(Client(id.c_str(), id.c_str(), probabilities[i % 3]));
    }
    int picked[3] = {};
    bool spread = true;
    for (int pick = 0; pick < picks; ++pick) {
        // Every pick within one millisecond, one pick a millisecond.
        ++platform.now;
        GArray<GString> ids;
        p.PickVisitors(3 * perProbability, ids);
        int mine[3] = {};
        for (const GString& id : ids) ++mine[std::atoi(id.CStr() + 1) % 3];
        for (int k = 0; k < 3; ++k) {
            if (mine[k] == 0 || mine[k] == perProbability) {
                std::fprintf(stderr, "pick %d took %d of %d customers of probability %d\n", pick, mine[k],
                             perProbability, probabilities[k]);
                spread = false;
            }
            picked[k] += mine[k];
        }
    }
    for (int k = 0; k < 3; ++k) {
        const double share = 100.0 * picked[k] / (perProbability * picks);
        if (share < probabilities[k] - 10 || share > probabilities[k] + 10) {
            std::fprintf(stderr, "customers of probability %d came at a share of %.1f\n", probabilities[k], share);
            spread = false;
        }
    }
    return spread;
}

TEST(GameData, EachCustomerOfADayDrawsOnHerOwn) {
    // The game seeds from the clock; a master seed would hand each generator
    // a seed of its own and hide generators made one after another. The pick
    // runs in a fresh process that has none.
    const char* master = std::getenv("ORBANTA_SEED");
    const std::string saved = master ? master : "";
    unsetenv("ORBANTA_SEED");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(DaysVisitorsSpreadByProbability() ? 0 : 1), ::testing::ExitedWithCode(0), "");
    if (master) setenv("ORBANTA_SEED", saved.c_str(), 1);
}

// Days one after another bring customers of their own draws: a pick that
// took the seed of the one before would bring the same customers each day.
TEST(GameData, EachDayBringsCustomersOfItsOwnDraw) {
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope(platform);
    platform.now = 5000;
    GProfile p;
    constexpr int kCustomers = 64;
    for (int i = 0; i < kCustomers; ++i) {
        const std::string id = "c" + std::to_string(i);
        p.clients.PushBack(Client(id.c_str(), id.c_str(), 50));
    }
    p.maxClients = kCustomers;
    std::set<std::string> days;
    for (int day = 0; day < 5; ++day) {
        platform.now += 60000;  // a level later
        GRandom count(7);       // the same count each day: only the pick may differ
        p.BeginDay(count);
        days.insert(JoinList(p.todaysVisitors).CStr());
    }
    EXPECT_EQ(days.size(), 5u);
}

// A day under way goes on after a start: its waiting customers, not kept on
// disk, are picked again from those who have not left today, and nobody
// waits only when nobody may come; before the first won level no day has
// begun.
TEST(GameData, AStartPicksTheWaitingCustomersOfADayUnderWayAgain) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    WriteText("clients.xml",
              "<Clients><Client ID=\"a\" Name=\"Ann\" Probability=\"100\"/>"
              "<Client ID=\"b\" Name=\"Bob\" Probability=\"1\"/></Clients>");
    GProfile p;
    p.SetRandom([](int, int hi) { return hi; });  // only a certain visit is drawn
    ASSERT_EQ(p.LoadClients("clients.xml", 0), 1);
    EXPECT_TRUE(p.todaysVisitors.IsEmpty());
    GLevelProgress won;
    won.done = 1;
    GArray<GLevelProgress> levels;
    levels.PushBack(won);
    GArray<GArray<GLevelProgress>> stages;
    stages.PushBack(levels);
    p.progress.PushBack(stages);
    const struct {
        const char* left;
        const char* waiting;  // before the start
        const char* waits;    // after it
    } cases[] = {
        {"", "", "a"},
        {"a", "", "b"},  // Bob draws no visit, but the store would call him in
        {"a,b", "", ""},
        {"", "b", "b"},  // a waiting list is kept
    };
    for (const auto& c : cases) {
        p.leftToday = SplitList(S(c.left));
        p.todaysVisitors = SplitList(S(c.waiting));
        ASSERT_EQ(p.LoadClients("clients.xml", 0), 1);
        EXPECT_EQ(std::string(JoinList(p.todaysVisitors).CStr()), c.waits) << c.left;
        EXPECT_EQ(std::string(JoinList(p.leftToday).CStr()), c.left);
    }
}

TEST(GameData, ADayBringsOneToTheStoresMostCustomers) {
    GProfile p;
    for (const char* id : {"a", "b", "c", "d"}) p.clients.PushBack(Client(id, id, 100));
    const struct {
        int maxClients;
        std::set<int> counts;
    } cases[] = {{-1, {1}}, {0, {1}}, {1, {1}}, {3, {1, 2, 3}}};
    for (const auto& c : cases) {
        p.maxClients = c.maxClients;
        std::set<int> counts, days;
        for (uint32_t seed = 0; seed < 200; ++seed) {
            GRandom random(seed), same(seed);
            counts.insert(p.DrawVisitorCount(random));
            // A day brings as many as its count lets come.
            p.NoteLeftToday(S("a"));
            p.todaysVisitors.PushBack(S("gone"));
            p.BeginDay(same);
            days.insert(int(p.todaysVisitors.Count()));
            EXPECT_TRUE(p.leftToday.IsEmpty());
        }
        EXPECT_EQ(counts, c.counts) << c.maxClients;
        EXPECT_EQ(days, c.counts) << c.maxClients;
    }
}

TEST(GameData, RandomCustomerByProbability) {
    GProfile p;
    p.clients.PushBack(Client("a", "Ann", 10));
    p.clients.PushBack(Client("b", "Bob", 30));
    for (int r : {0, 10, 11, 40}) {
        int span = -1;
        p.SetRandom([&](int lo, int hi) {
            span = hi - lo;
            return r;
        });
        GClientInfo* c = p.PickRandomClient();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(std::string(c->id.CStr()), r <= 10 ? "a" : "b") << r;
        EXPECT_EQ(span, 40);
    }
    p.clients[0].probability = p.clients[1].probability = 0;
    EXPECT_EQ(p.PickRandomClient(), nullptr);
}

// Numbers past 32 bits hold at the ends of the range, an upgrade never costs
// less than nothing, and weights that sum past one draw are still drawn
// from whole.
TEST(GameData, LargeNumbersNeitherWrapNorPayThePlayer) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    WriteText("800x600/INTERFACE/upgrades_data.xml",
              "<Upgrades><Upgrade ID=\"dear\" Price=\"9223372036854775807\"/>"
              "<Upgrade ID=\"gift\" Price=\"-9223372036854775807\"/><Upgrade ID=\"refund\" Price=\"-5\"/>"
              "</Upgrades>");
    GHtmlLog log("game.html");
    GProfile p;
    p.SetLog(&log);
    ASSERT_EQ(p.LoadUpgrades(0), 1);
    EXPECT_EQ(p.FindUpgrade(S("dear"))->price, INT32_MAX);
    EXPECT_EQ(p.FindUpgrade(S("gift"))->price, 0);
    EXPECT_EQ(p.FindUpgrade(S("refund"))->price, 0);
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_NE(FileText("game.html").find("the upgrade refund has a negative price, -5"), std::string::npos);

    for (int customers : {1, 2}) {
        SCOPED_TRACE(customers);
        std::string clients = "<Clients>";
        for (int i = 0; i < customers; ++i)
            clients += "<Client ID=\"c" + std::to_string(i) + "\" Name=\"n" + std::to_string(i) +
                       "\" Probability=\"9223372036854775807\"/>";
        WriteText("clients.xml", clients + "</Clients>");
        ASSERT_EQ(p.LoadClients("clients.xml", 0), 1);
        EXPECT_EQ(p.clients[0].probability, INT32_MAX);
        // The game's own generator.
        p.SetRandom(nullptr);
        for (int i = 0; i < 50; ++i) ASSERT_NE(p.PickRandomClient(), nullptr);
        // The ends of the draw fall on the first and the last customer.
        for (bool high : {false, true}) {
            p.SetRandom([high](int lo, int hi) {
                EXPECT_LT(hi - lo, INT32_MAX);
                return high ? hi : lo;
            });
            const GClientInfo* picked = p.PickRandomClient();
            ASSERT_NE(picked, nullptr);
            EXPECT_EQ(picked, &p.clients[high ? customers - 1 : 0]);
        }
    }
}

TEST(GameData, VisitorRecordsCarryACustomerAcrossDays) {
    GProfile p;
    GClientInfo lady = Client("c1", "Lady", 50);
    lady.respect = 3, lady.visits = 2, lady.minLevel = 4, lady.savedPoint = S("p7"), lady.maxPrice = 90;
    lady.jewelry.PushBack(S("ring"));
    ASSERT_EQ(p.StoreVisitorState(&lady), 1);
    ASSERT_EQ(p.visitors.Count(), 1u);
    EXPECT_TRUE(p.VisitorHistoryContains(S("Lady"), S("ring")));

    GClientInfo again = Client("c1", "Lady", 50);
    EXPECT_EQ(p.RestoreVisitorState(&again), 1);
    EXPECT_EQ(again.respect, 50);  // a low stored respect comes back as 50
    EXPECT_EQ(again.visits, 0);    // not among the visited clients
    EXPECT_EQ(again.minLevel, 4);
    EXPECT_TRUE(again.savedPoint.IsEmpty());
    p.AddVisitedClient(S("c1"));
    p.AddVisitedClient(S("c1"));
    EXPECT_EQ(p.visitedClients.Count(), 1u);
    EXPECT_EQ(p.RestoreVisitorState(&again), 1);
    EXPECT_EQ(again.visits, 2);
    EXPECT_EQ(std::string(again.savedPoint.CStr()), "p7");
    EXPECT_EQ(again.maxPrice, 90);
    // Her talk ended: no place stays behind, and she is no longer put first.
    again.savedPoint.Clear();
    p.StoreVisitorState(&again);
    EXPECT_EQ(p.RestoreVisitorState(&again), 1);
    EXPECT_TRUE(again.savedPoint.IsEmpty());
    p.clients.PushBack(again);
    GArray<GString> ids;
    p.PickVisitors(0, ids);
    EXPECT_TRUE(ids.IsEmpty());
    GClientInfo stranger = Client("x", "Nobody", 50);
    EXPECT_EQ(p.RestoreVisitorState(&stranger), 0);
}

// A player keeps a note about each customer she meets, as many as a record
// holds. With the list full, a new customer's note takes the place of the
// oldest note about a customer the data no longer has, the others keeping
// their order; while every note is about a customer the data has, hers is
// not kept, with a log line, and her visit goes on with her Info.
TEST(GameData, WithTheNotesFullANoteAboutAGoneCustomerGivesWay) {
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    GHtmlLog log("game.html");
    GProfile p;
    p.SetLog(&log);
    const uint32_t full = GProfile::kMaxNotes;
    auto name = [](uint32_t i) { return "Customer " + std::to_string(i); };
    for (uint32_t i = 0; i < full + 3; ++i) {
        GClientInfo c = Client(("c" + std::to_string(i)).c_str(), name(i).c_str(), 50);
        c.info = S(("Info " + std::to_string(i)).c_str());
        p.clients.PushBack(c);
    }
    for (uint32_t i = 0; i < full; ++i) p.TakeNote(p.clients[i]);
    ASSERT_EQ(p.infos.Count(), full);
    // The data no longer has customers 5 and 9.
    p.clients.RemoveRange(9, 1);
    p.clients.RemoveRange(5, 1);
    auto newcomer = [&](uint32_t i) -> GClientInfo& { return *p.FindClient(S(("c" + std::to_string(i)).c_str())); };

    p.TakeNote(newcomer(full));
    ASSERT_EQ(p.infos.Count(), full);
    EXPECT_EQ(p.FindInfo(S(name(5).c_str())), nullptr);
    EXPECT_EQ(std::string(p.infos[5].name.CStr()), name(6));
    EXPECT_EQ(std::string(p.infos[full - 1].name.CStr()), name(full));
    EXPECT_EQ(std::string(p.infos[full - 1].text.CStr()), "Info " + std::to_string(full));

    p.TakeNote(newcomer(full + 1));
    EXPECT_EQ(p.FindInfo(S(name(9).c_str())), nullptr);
    EXPECT_NE(p.FindInfo(S(name(full + 1).c_str())), nullptr);
    EXPECT_EQ(log.ErrorCount(), 0);

    // Every note is about a customer the data has.
    GClientInfo& last = newcomer(full + 2);
    p.TakeNote(last);
    EXPECT_EQ(p.infos.Count(), full);
    EXPECT_EQ(p.FindInfo(last.name), nullptr);
    EXPECT_EQ(std::string(last.info.CStr()), "Info " + std::to_string(full + 2));
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_NE(FileText("game.html").find("none is kept about " + name(full + 2)), std::string::npos);
    // A note kept is still changed in place.
    p.SetInfo(S(name(0).c_str()), S("changed"));
    EXPECT_EQ(std::string(p.infos[0].text.CStr()), "changed");
}

class RecordingAnnouncer : public GTrophyAnnouncer {
public:
    std::vector<std::pair<std::string, int>> shown;
    void ShowMessage(const GString& text, int id) override { shown.emplace_back(text.CStr(), id); }
};

TEST(GameData, AwardingATrophyEarnsItOnce) {
    GProfile p;
    GTrophyInfo trophy;
    trophy.id = 4, trophy.name = S("Seller");
    p.trophies.PushBack(trophy);
    RecordingAnnouncer announcer;
    p.AwardTrophy(4, nullptr, &announcer);  // no root: earned, not announced
    EXPECT_EQ(p.FindTrophy(4)->earned, 1);
    EXPECT_TRUE(announcer.shown.empty());
    p.FindTrophy(4)->shown = 1;
    p.FindTrophy(4)->earned = 0;
    p.AwardTrophy(4, nullptr, &announcer);
    EXPECT_EQ(p.FindTrophy(4)->earned, 0);  // already shown: nothing
    p.AwardTrophy(99, nullptr, &announcer);
}

}  // namespace
