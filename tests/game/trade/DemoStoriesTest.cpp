// Every story of the demo's customers, played out at the store's counter.
//
// A player drives the talk frame by frame, as the customer screen does,
// over the demo's own scripts, customers and pieces, and the trade's own
// rules decide: the verdict, the favourite a visit talks about, who may
// come, where a visit starts. The player's moves are drawn from what the
// screen offers at each turn: the piece she asks for, a favourite she did
// not ask for, a wrong piece (of the kind she asks for, or any), a second
// piece after a sale, "nothing like that", a discount granted or refused,
// an answer of her script, or the menu, the talk taken up at the next
// visit. After a few such visits the
// player serves her what she asks for, and her story must come to its
// closing part (the block DONE) within a few visits more.
//
// Throughout, the customer never wishes for a piece she owns while a
// favourite of hers is still to buy, can pay for what she wishes and for
// some favourite she lacks, may come to the store until her story is
// closed, goes on to her closing part once she owns every favourite, and
// takes up a talk left for the menu where it stood; no line holds a fault
// (an error in the log or an alert, "null", a substitution or choice
// left), nor does the talk ever stand still.
//
// A broken rule is reported once for each customer and rule, with the
// number of runs it broke in and the first of them: its seed, visit, the
// line said and the moves that led there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DemoTradeFolder.h"
#include "core/GDictionary.h"
#include "core/GHtmlLog.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "game/app/GGameData.h"
#include "game/app/GProfile.h"
#include "game/trade/GConversation.h"
#include "game/trade/GSaleVerdict.h"
#include "support/DemoDataFolder.h"
#include "support/ScopedDataFolder.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kInterface = "800x600\\INTERFACE\\";
constexpr const char* kClosingPart = "DONE";
constexpr const char* kPicker = "%PURPOSE%";

// Bounds of a run: random visits before the player serves her, visits of
// serving beyond one for each favourite, frames and player moves a visit
// may take.
constexpr int kMostWanderingVisits = 5;
constexpr int kSpareServingVisits = 3;
constexpr int kMostFramesAVisit = 4000;
constexpr int kMostMovesAVisit = 30;
// Copies of every piece in stock when a visit begins.
constexpr int kCopiesInStock = 3;

std::string Text(const GString& s) { return std::string(s.CStr()); }

// The text of a line of the talk without its markup.
std::string Said(const std::string& markup) {
    std::string out;
    bool tag = false;
    for (char c : markup) {
        if (c == '<') tag = true;
        else if (c == '>') tag = false;
        else if (!tag) out += c;
    }
    const size_t start = out.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : out.substr(start);
}

// "BLOCK.entry" split at its first dot.
std::string BlockOf(const GString& point) {
    const std::string text = Text(point);
    return text.substr(0, text.find('.'));
}

// What the talk shows, as the player sees it.
class CounterView : public GConversationView {
public:
    std::vector<std::string> lines;  // spoken since the player last looked (markup)
    bool answers = false, down = false;
    std::vector<std::string> alerts;
    void ShowTalk(const GString&, const GString& newest) override {
        if (!newest.IsEmpty()) lines.push_back(Text(newest));
    }
    void ShowAnswers(int show) override { answers = show != 0; }
    void PanelDown() override { down = true; }
    void Alert(const char* text, bool) override { alerts.push_back(text); }
};

// The player's answers by what they do, from the keys of the dictionary.
enum class Reply { kAsk, kDiscount, kTalk, kClose, kMore, kNothing, kNoDiscount, kCall };

Reply KindOf(const std::string& key) {
    static const std::map<std::string, Reply> kinds = {
        {"g_discount10", Reply::kDiscount}, {"g_welcome", Reply::kClose},           {"g_glad", Reply::kClose},
        {"g_more", Reply::kMore},           {"g_nothing_like", Reply::kNothing},    {"g_nothing", Reply::kNothing},
        {"g_second_thought", Reply::kNothing}, {"g_no_discount", Reply::kNoDiscount}, {"an_call", Reply::kCall},
    };
    const auto kind = kinds.find(key);
    if (kind != kinds.end()) return kind->second;
    return key.size() > 4 && key.compare(key.size() - 4, 4, "_ask") == 0 ? Reply::kAsk : Reply::kTalk;
}

// How the player treats her: moves drawn at random; always what she asks
// for; or at random, but calling the Duchess in whenever the Duke offers.
enum class Policy { kWander, kServe, kCallTheDuchess };

// The rules a story keeps; each is reported once for each customer.
constexpr const char* kClosing = "her story comes to its closing part";
constexpr const char* kOwnedWish = "she never wishes for a piece she owns while a favourite is still to buy";
constexpr const char* kPurse = "she can pay for what she wishes and for a favourite she lacks";
constexpr const char* kResume = "a talk left for the menu goes on where it stood";
constexpr const char* kComes = "she may come until her story is closed";
constexpr const char* kLine = "no line holds a fault";
constexpr const char* kFlow = "the talk always waits for the player or goes on";

struct Finding {
    std::set<int> runs;
    std::string first;
};

// What every run shares: the demo's dictionary and level list, the
// findings, and how often each move was made.
struct Ledger {
    GDictionary dictionary;
    // Levels of each stage of each room of the demo's level list.
    std::vector<std::vector<int>> levels;
    std::map<std::pair<std::string, std::string>, Finding> findings;
    std::map<std::string, int> moves;
    // The runs that followed each customer's story, by her name.
    std::map<std::string, int> runs;

    void Note(const std::string& customer, const char* rule, int run, const std::string& detail) {
        Finding& finding = findings[{customer, rule}];
        if (finding.runs.empty()) finding.first = detail;
        finding.runs.insert(run);
    }
    void Report() {
        for (const auto& [key, finding] : findings)
            ADD_FAILURE() << key.first << ": " << key.second << " - broken in " << finding.runs.size() << " of "
                          << runs[key.first] << " runs; the first: " << finding.first;
    }
};

// The demo data in a folder of its own.
class DemoStories : public ::testing::Test {
protected:
    ScopedDataFolder folder;
    Ledger ledger;

    void SetUp() override {
        const std::string data = DemoDataFolder("800x600/INTERFACE/SCRIPTS/clients.xml");
        if (data.empty()) GTEST_SKIP() << "no demo data";
        ASSERT_TRUE(folder.Ok());
        ASSERT_EQ(CopyDemoTrade(data, &ledger.dictionary), "");
        std::error_code ec;
        fs::create_directories("800x600/GAME/LEVELS", ec);
        fs::copy(data + "/800x600/GAME/LEVELS/levels.xml", "800x600/GAME/LEVELS/levels.xml", ec);
        ASSERT_FALSE(ec) << ec.message();
        GXmlDocument list;
        ASSERT_TRUE(list.Load("800x600/GAME/LEVELS/levels.xml", ScramblerKeys::kLevelXml));
        ForEachChildElement(list.GetFirstChild("levels"), "room", [&](GXmlNode* room) {
            ledger.levels.emplace_back();
            ForEachChildElement(room, "stage", [&](GXmlNode* stage) {
                int count = 0;
                ForEachChildElement(stage, "level", [&](GXmlNode*) { ++count; });
                ledger.levels.back().push_back(count);
            });
        });
        ASSERT_FALSE(ledger.levels.empty());
    }
};

// One run: a player, a profile of her own, the stories she follows.
class Playthrough {
public:
    Playthrough(Ledger& ledger, int number, uint32_t seed)
        : m_ledger(ledger), m_number(number), m_seed(seed), m_player(seed), m_day(seed) {}

    // Sets the store up: the demo's pieces and customers, every level done,
    // the store furnished, several of every piece in stock.
    bool Open(const GString& mainId) {
        // No player is opened, so that the profile is not written to disk at
        // every sale (the customers' records live in it all the same); the
        // player's name in the talk is empty.
        if (m_profile.LoadJewelry("800x600/INTERFACE/jewelry.xml", ScramblerKeys::kGameDataXml) != 1) return false;
        if (m_profile.LoadClients("800x600/INTERFACE/SCRIPTS/clients.xml", ScramblerKeys::kGameDataXml) != 1)
            return false;
        std::mt19937 visitors(m_seed);
        m_profile.SetRandom([visitors](int lo, int hi) mutable {
            return lo + int(visitors() % uint32_t(hi - lo + 1));
        });
        for (const std::vector<int>& room : m_ledger.levels) {
            GArray<GArray<GLevelProgress>> stages;
            for (int count : room) {
                GArray<GLevelProgress> stage;
                GLevelProgress done;
                done.done = 1;
                for (int i = 0; i < count; ++i) stage.PushBack(done);
                stages.PushBack(stage);
            }
            m_profile.progress.PushBack(stages);
        }
        for (int i = 0; i < 4; ++i) m_profile.ownedUpgrades.PushBack(GUpgradeState{GString("u"), 1});
        // Her predecessors have been to the store.
        const GClientInfo* main = m_profile.FindClient(mainId);
        if (!main) return false;
        for (const GString& id : main->after) m_profile.AddVisitedClient(id);
        m_main = mainId;
        Follow(*main);
        return true;
    }

    // The player's visits at random, then serving every customer she follows
    // until her story is closed.
    void Play(Policy wander) {
        const int wandering = 1 + int(m_player() % kMostWanderingVisits);
        for (int v = 0; v < wandering && !m_over; ++v)
            if (!Visit(NextCustomer(Text(m_main)), wander)) break;
        for (size_t s = 0; s < m_order.size() && !m_over; ++s) {
            const std::string id = m_order[s];
            const int budget = int(m_profile.FindClient(GString(id.c_str()))->favorites.Count()) + kSpareServingVisits;
            // A talk left for the menu comes back first, maybe another's.
            for (int v = 0; v <= budget && !m_stories[id].closed && !m_over; ++v)
                Visit(NextCustomer(id), Policy::kServe);
            if (!m_stories[id].closed && !m_over)
                Fault(id, kClosing, "no visit in DONE after " + std::to_string(budget) + " visits of serving her");
        }
        for (const auto& [id, story] : m_stories) ++m_ledger.runs[story.name];
    }

    bool Followed(const char* id) const { return m_stories.count(id) > 0; }

private:
    struct Story {
        std::string name;
        std::set<std::string> bought;  // the pieces the player saw her buy
        bool closed = false;
    };
    // Where the player left a talk for the menu.
    struct Left {
        std::string id, block, entry;
        GString transcript, lastSpeech;
    };

    void Follow(const GClientInfo& client) {
        const std::string id = Text(client.id);
        if (m_stories.count(id)) return;
        m_stories[id].name = Text(client.name);
        m_order.push_back(id);
    }

    std::string NextCustomer(const std::string& id) const { return m_left.id.empty() ? id : m_left.id; }

    // --- what she owns ---

    std::set<std::string> Owned(const GClientInfo& client) const {
        std::set<std::string> owned = m_stories.at(Text(client.id)).bought;
        for (const GString& piece : client.jewelry) owned.insert(Text(piece));
        for (const GClientInfo& record : m_profile.visitors)
            if (record.name == client.name)
                for (const GString& piece : record.jewelry) owned.insert(Text(piece));
        return owned;
    }
    // Her favourites she does not own yet.
    std::vector<std::string> Lacking(const GClientInfo& client) const {
        const std::set<std::string> owned = Owned(client);
        std::vector<std::string> out;
        for (const GString& favorite : client.favorites)
            if (!owned.count(Text(favorite))) out.push_back(Text(favorite));
        return out;
    }

    // --- findings ---

    std::string Where() const {
        std::ostringstream out;
        out << "run " << m_number << " (seed " << m_seed << "), visit " << m_visit;
        if (!m_lastLine.empty()) out << ", after the line \"" << m_lastLine << "\"";
        out << "; moves:" << m_trace;
        return out.str();
    }
    void Fault(const std::string& id, const char* rule, const std::string& what) {
        const auto story = m_stories.find(id);
        const std::string name = story == m_stories.end() ? id : story->second.name;
        m_ledger.Note(name, rule, m_number, what + ", " + Where());
    }
    void Trace(const std::string& step) { m_trace += " " + step; }

    // --- a visit ---

    void Restock() {
        GArray<GString>& stock = m_profile.myJewelry;
        for (const GJewelryInfo& piece : m_profile.jewelry) {
            int copies = 0;
            for (const GString& id : stock) copies += id == piece.id;
            for (; copies < kCopiesInStock; ++copies) stock.PushBack(piece.id);
        }
    }

    // A visit of the customer, played to its end; false when she no longer
    // comes, her story closed.
    bool Visit(const std::string& id, Policy policy) {
        GClientInfo* expected = m_profile.FindClient(GString(id.c_str()));
        if (m_stories[id].closed && !m_profile.IsClientAvailable(*expected, -1)) {
            if (m_left.id == id) m_left = Left();
            return false;
        }
        ++m_visit;
        m_lastLine.clear();
        // A level won between visits: a new day, the stock made again.
        Restock();
        m_profile.soldToday.Clear();
        m_profile.BeginDay(m_day);
        m_profile.todaysVisitors.Clear();
        m_profile.todaysVisitors.Add(GString(id.c_str()));
        for (const std::string& follow : m_order) {
            GClientInfo* client = m_profile.FindClient(GString(follow.c_str()));
            if (!m_stories[follow].closed && !m_profile.IsClientAvailable(*client, -1))
                Fault(follow, kComes, "she may not come any more (" + std::to_string(client->visits) + " visits, " +
                                          std::to_string(client->purchases) + " purchases)");
        }

        GConversation talk;
        CounterView view;
        GConversationContext context;
        context.profile = &m_profile;
        context.interfaceFolder = GString(kInterface);
        context.scriptDictionary = &m_ledger.dictionary;
        talk.SetContext(context);
        talk.SetView(&view);
        talk.Random().SetSeed(m_seed * 7919u + uint32_t(m_visit));
        talk.Script().SeedRandom(m_seed * 104729u + uint32_t(m_visit));
        m_errors = GDefaultHtmlLog::Instance().ErrorCount();
        GClientInfo* client = talk.Begin();
        if (client != expected || talk.Queue().empty()) {
            Fault(id, kComes, "she does not come in when she is first among today's visitors");
            m_over = true;
            return false;
        }
        Trace("| visit " + std::to_string(m_visit) + " " + Text(client->name) + " at " +
              Text(talk.Queue()[0].prefix) + "." + Text(talk.Queue()[0].name) + ":");
        BeginsWhereItShould(talk, *client);
        m_sold = m_profile.soldToday.Count();
        m_salesThisVisit = 0;
        m_calledTheDuchess = false;
        PlayOut(talk, view, policy);
        // The stories her visit closes: her next visit is to start in DONE.
        for (const std::string& follow : m_order) {
            const GClientInfo* who = m_profile.FindClient(GString(follow.c_str()));
            if (BlockOf(who->nextPoint) == kClosingPart) m_stories[follow].closed = true;
        }
        return true;
    }

    // The frames of a visit until the panel is down: the player goes on
    // after every pause and makes a move wherever the talk waits for her
    // answer.
    void PlayOut(GConversation& talk, CounterView& view, Policy policy) {
        int madeMoves = 0;
        for (int frame = 0; frame < kMostFramesAVisit; ++frame) {
            talk.RunQueue();
            AfterLines(talk, view);
            if (view.down) {
                talk.PanelOut();
                Trace("gone.");
                return;
            }
            bool paused = false;
            for (const GScriptCall& call : talk.Queue()) paused = paused || call.delay == GConversation::kPaused;
            if (paused) {
                talk.Continue();
                continue;
            }
            if (!talk.Queue().empty()) continue;
            const std::string id = Text(talk.GetClient()->id);
            if (!view.answers) {
                Fault(id, kFlow, "the talk stands at " + Text(talk.GetCurrentBlock()) + "." + EntryName(talk) +
                                     " with nothing to answer and nothing to wait for");
                m_over = true;
                return;
            }
            // Her first words of the visit said, she has her purse.
            if (madeMoves == 0) CanPayForAFavourite(*talk.GetClient());
            if (++madeMoves > kMostMovesAVisit) {
                if (policy == Policy::kServe) {
                    Fault(id, kFlow, "served what she asks for, her talk goes round " +
                                         std::to_string(kMostMovesAVisit) + " answers without an end");
                    m_over = true;
                    return;
                }
                LeaveForTheMenu(talk);
                return;
            }
            if (!Move(talk, view, policy)) return;  // left for the menu
            AfterLines(talk, view);
        }
        Fault(Text(talk.GetClient()->id), kFlow,
              "the visit takes more than " + std::to_string(kMostFramesAVisit) + " frames");
        m_over = true;
    }

    std::string EntryName(GConversation& talk) const {
        return Text(talk.Script().GetEntryName(talk.GetCurrentBlock(), talk.GetCurrentEntry()));
    }

    // Where a visit starts: where a talk left for the menu stood, with the
    // talk before it; her closing part once she owns every favourite.
    void BeginsWhereItShould(GConversation& talk, GClientInfo& client) {
        const std::string id = Text(client.id);
        const GScriptCall& first = talk.Queue()[0];
        const bool resumed = m_left.id == id;
        if (resumed) {
            ++m_ledger.moves["talk taken up"];
            const std::string at = Text(first.prefix) + "." + Text(first.name);
            if (Text(first.prefix) != m_left.block || Text(first.name) != m_left.entry)
                Fault(id, kResume, "left at " + m_left.block + "." + m_left.entry + ", the next visit starts at " + at);
            const GString& now = talk.GetTranscript();
            if (now != GProfile::NewestTranscript(m_left.transcript) &&
                now != GProfile::NewestTranscript(m_left.transcript + m_left.lastSpeech))
                Fault(id, kResume, "the talk before the place left (" + std::to_string(m_left.transcript.Length()) +
                                       " characters) is not shown again when it is taken up (" +
                                       std::to_string(now.Length()) + " characters shown)");
            m_left = Left();
        }
        if (Text(first.prefix) == kClosingPart) {
            m_stories[id].closed = true;
        } else if (!resumed && Lacking(client).empty()) {
            Fault(id, kClosing, "she owns every favourite, yet her visit starts at " + Text(first.prefix) + "." +
                                    Text(first.name));
        }
    }

    // Until her story is closed she can pay for a favourite she lacks.
    void CanPayForAFavourite(const GClientInfo& client) {
        const std::string id = Text(client.id);
        if (m_stories[id].closed) return;
        int cheapest = -1;
        for (const std::string& favorite : Lacking(client)) {
            const GJewelryInfo* piece = m_profile.FindJewelry(GString(favorite.c_str()));
            if (piece && (cheapest < 0 || piece->price < cheapest)) cheapest = piece->price;
        }
        if (cheapest > client.rich)
            Fault(id, kPurse, "with $" + std::to_string(client.rich) + " she cannot pay for any favourite she lacks"
                              " (the cheapest $" + std::to_string(cheapest) + ")");
    }

    // After the lines a frame or a move added: every line legible and no
    // error logged; a wish she can pay for, of a piece she does not own
    // while a favourite is still to buy; the pieces sold to her.
    void AfterLines(GConversation& talk, CounterView& view) {
        GClientInfo* client = talk.GetClient();
        if (!client) return;
        Follow(*client);
        const std::string id = Text(client->id);
        for (const std::string& line : view.lines) {
            const std::string said = Said(line);
            m_lastLine = said;
            const size_t colon = said.find(": ");
            const std::string text = colon == std::string::npos ? said : said.substr(colon + 2);
            if (text == GClientScript::kNull || said.find_first_of("&[") != std::string::npos)
                Fault(id, kLine, "the line \"" + said + "\"");
        }
        const bool spoken = !view.lines.empty();
        view.lines.clear();
        for (const std::string& alert : view.alerts) Fault(id, kLine, "the alert \"" + alert + "\"");
        view.alerts.clear();
        if (GDefaultHtmlLog::Instance().ErrorCount() != m_errors) {
            m_errors = GDefaultHtmlLog::Instance().ErrorCount();
            Fault(id, kLine, "an error was logged");
        }
        for (uint32_t i = m_sold; i < m_profile.soldToday.Count(); ++i) {
            const std::string piece = Text(m_profile.soldToday[i].jewelryId);
            m_stories[id].bought.insert(piece);
            Trace("sold " + piece + ";");
            if (++m_salesThisVisit == 2) ++m_ledger.moves["two pieces in a visit"];
        }
        m_sold = m_profile.soldToday.Count();
        const std::string wished = Text(client->wishedJewelry);
        if (!spoken || wished.empty()) return;
        const std::vector<std::string> lacking = Lacking(*client);
        if (!lacking.empty() && Owned(*client).count(wished))
            Fault(id, kOwnedWish, "she wishes for " + wished + ", which she owns, while " + lacking[0] +
                                      " is still to buy");
        const GJewelryInfo* piece = m_profile.FindJewelry(client->wishedJewelry);
        if (!piece)
            Fault(id, kPurse, "she wishes for \"" + wished + "\", which is no piece of the store");
        else if (DiscountedPrice(piece->price, client->discount) > client->rich)
            Fault(id, kPurse, "she wishes for " + wished + " at $" + std::to_string(piece->price) + " with $" +
                                  std::to_string(client->rich) + " to spend");
    }

    // The player's turn at an entry with answers; false when the player
    // left for the menu.
    bool Move(GConversation& talk, CounterView& view, Policy policy) {
        GClientInfo* client = talk.GetClient();
        const GString block = talk.GetCurrentBlock();
        const int entry = talk.GetCurrentEntry();
        const std::vector<GScriptEntry>* entries = talk.Script().GetBlocks().Find(block);
        const int count =
            entries ? std::min(talk.Script().GetAnswerCount(block, entry), int(GConversation::kAnswers)) : 0;
        bool picker = false;
        std::vector<int> answers;
        for (int k = 0; k < count; ++k) {
            if (Text(talk.GetAnswerText(k)) == kPicker) picker = true;
            else answers.push_back(k);
        }
        auto key = [&](int k) { return Text((*entries)[size_t(entry)].answers[size_t(k)].text); };
        // The pieces the picker shows, by what they are to her: the one she
        // wishes for, a favourite she lacks, another piece of the kind she
        // wishes for (or, wishing nothing yet, of a favourite's kind), or
        // any other.
        std::vector<std::string> wished, favorites, similar, wrong;
        if (picker) {
            const std::vector<std::string> lacking = Lacking(*client);
            std::set<std::string> kinds;
            if (const GJewelryInfo* asked = m_profile.FindJewelry(client->wishedJewelry)) {
                kinds.insert(Text(asked->type));
            } else {
                for (const std::string& favorite : lacking)
                    if (const GJewelryInfo* piece = m_profile.FindJewelry(GString(favorite.c_str())))
                        kinds.insert(Text(piece->type));
            }
            for (const GString& piece : m_profile.conversation) {
                const std::string id = Text(piece);
                const GJewelryInfo* jewel = m_profile.FindJewelry(piece);
                std::vector<std::string>* kind = &wrong;
                if (piece == client->wishedJewelry) kind = &wished;
                else if (std::find(lacking.begin(), lacking.end(), id) != lacking.end()) kind = &favorites;
                else if (ListContains(client->favorites, piece)) continue;
                else if (jewel && kinds.count(Text(jewel->type))) kind = &similar;
                if (std::find(kind->begin(), kind->end(), id) == kind->end()) kind->push_back(id);
            }
        }
        Trace("[" + Text(block) + "." + EntryName(talk) + "]");
        view.answers = false;

        if (policy == Policy::kServe) {
            if (!wished.empty()) return Offer(talk, wished[0], "wished");
            int best = -1;
            for (int k : answers)
                if (best < 0 || KindOf(key(k)) < KindOf(key(best))) best = k;
            if (best >= 0) return Say(talk, best, key(best));
            // Nothing to say: the picker alone, and nothing she asked for.
            if (!favorites.empty()) return Offer(talk, favorites[0], "favourite");
            if (!similar.empty()) return Offer(talk, similar[0], "similar");
            if (!wrong.empty()) return Offer(talk, wrong[0], "wrong");
            LeaveForTheMenu(talk);
            return false;
        }
        if (policy == Policy::kCallTheDuchess && !m_calledTheDuchess)
            for (int k : answers)
                if (KindOf(key(k)) == Reply::kCall) {
                    m_calledTheDuchess = true;
                    return Say(talk, k, key(k));
                }
        // At random: one of the answers or offers, now and then the menu.
        if (m_player() % 10 == 0) {
            LeaveForTheMenu(talk);
            return false;
        }
        const std::pair<const std::vector<std::string>*, const char*> offers[] = {
            {&wished, "wished"}, {&favorites, "favourite"}, {&similar, "similar"}, {&wrong, "wrong"}};
        size_t choices = answers.size();
        for (const auto& offer : offers) choices += offer.first->empty() ? 0 : 1;
        if (choices == 0) {
            LeaveForTheMenu(talk);
            return false;
        }
        size_t pick = m_player() % choices;
        if (pick < answers.size()) return Say(talk, answers[pick], key(answers[pick]));
        pick -= answers.size();
        for (const auto& [pieces, what] : offers) {
            if (pieces->empty()) continue;
            if (pick-- == 0) return Offer(talk, (*pieces)[m_player() % pieces->size()], what);
        }
        return true;
    }

    bool Say(GConversation& talk, int k, const std::string& key) {
        static const std::map<Reply, const char*> counted = {{Reply::kNothing, "nothing like that"},
                                                            {Reply::kDiscount, "discount granted"},
                                                            {Reply::kNoDiscount, "discount refused"},
                                                            {Reply::kMore, "something else"},
                                                            {Reply::kCall, "the Duchess called"}};
        const auto kind = counted.find(KindOf(key));
        if (kind != counted.end()) ++m_ledger.moves[kind->second];
        Trace(key + ";");
        talk.Answer(k);
        return true;
    }

    bool Offer(GConversation& talk, const std::string& piece, const char* what) {
        ++m_ledger.moves[std::string("offer ") + what];
        Trace("offer " + piece + " (" + what + ");");
        talk.Offer(GString(piece.c_str()));
        return true;
    }

    void LeaveForTheMenu(GConversation& talk) {
        ++m_ledger.moves["menu"];
        Trace("menu.");
        GClientInfo* client = talk.GetClient();
        m_left.id = Text(client->id);
        m_left.block = Text(talk.GetCurrentBlock());
        m_left.entry = EntryName(talk);
        m_left.transcript = talk.GetTranscript();
        m_left.lastSpeech = talk.GetLastSpeech();
        talk.SetLeaveReason(GConversation::kLeaveMenu);
        talk.PanelOut();
    }

    Ledger& m_ledger;
    const int m_number;
    const uint32_t m_seed;
    std::mt19937 m_player;
    GRandom m_day;
    GProfile m_profile;
    GString m_main;
    std::map<std::string, Story> m_stories;
    std::vector<std::string> m_order;  // the customers followed, in the order they came
    Left m_left;
    int m_visit = 0;
    bool m_over = false;
    std::string m_trace, m_lastLine;
    int m_errors = 0;
    uint32_t m_sold = 0;
    int m_salesThisVisit = 0;
    bool m_calledTheDuchess = false;
};

constexpr int kRunsPerCustomer = 40;

TEST_F(DemoStories, EveryOrderOfSalesComesToTheClosingPart) {
    std::vector<GString> customers;
    {
        GProfile profile;
        ASSERT_EQ(profile.LoadClients("800x600/INTERFACE/SCRIPTS/clients.xml", ScramblerKeys::kGameDataXml), 1);
        for (const GClientInfo& client : profile.clients) customers.push_back(client.id);
    }
    ASSERT_FALSE(customers.empty());
    int runs = 0;
    for (size_t c = 0; c < customers.size(); ++c) {
        for (int r = 0; r < kRunsPerCustomer; ++r) {
            // Seeds of one customer's runs follow each other, so that a run
            // can be told by its seed.
            Playthrough run(ledger, ++runs, uint32_t(1000 * (c + 1) + r));
            ASSERT_TRUE(run.Open(customers[c]));
            run.Play(Policy::kWander);
        }
    }
    ledger.Report();
    // The walks made every kind of move.
    for (const char* move : {"offer wished", "offer favourite", "offer similar", "offer wrong", "something else",
                             "two pieces in a visit", "nothing like that", "discount granted", "discount refused",
                             "menu", "talk taken up"})
        EXPECT_GT(ledger.moves[move], 0) << move;
}

TEST_F(DemoStories, TheDuchessCalledIntoTheDukesVisitGoesOnWithHerStory) {
    int runs = 0, called = 0;
    for (int r = 0; r < kRunsPerCustomer / 2; ++r) {
        Playthrough run(ledger, ++runs, uint32_t(9000 + r));
        ASSERT_TRUE(run.Open(GString("anselm")));
        run.Play(Policy::kCallTheDuchess);
        called += run.Followed("verena");
    }
    ledger.Report();
    EXPECT_EQ(called, runs);
}

}  // namespace
