// The demo data's customers and their scripts, as the store reads them:
// every customer's script loads, and every text the store can show comes
// out legible (no substitution or choice left, no empty line) when the
// customer talks about their favourite and is offered it; each verdict's
// texts fit it whatever is offered, before or after the customer says what
// she wants (no praise for a piece that does not match, no word left
// empty); a first visit starts with the customer's introduction and every
// later one with her greeting for a returning customer; no answer that
// asks the customer something is met by a question of hers; every reply is
// reached only from the line it answers, in the order it was said; a sale
// leads to the next part of her story, whose wish is never told before,
// and only the end of a visit names where the next one starts; every sentence starts with a
// capital, an offer's article agrees with the piece offered, two lines of
// a customer in a row do not open with the same word, and a dash is not
// written as a hyphen; and the talk's fonts draw every character of the
// texts; the thanks after a favourite speak of a gift only where the
// favourite was one, a favourite's sale reads right whether or not it is
// the very piece she wished for, and what follows a failed offer reads
// more than one way.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DemoTradeFolder.h"
#include "TradeTestSupport.h"
#include "core/GDictionary.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "game/app/GGameData.h"
#include "game/trade/GClientScript.h"
#include "game/trade/GConversation.h"
#include "game/trade/GSaleVerdict.h"
#include "support/DemoDataFolder.h"
#include "support/ScopedDataFolder.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kInterface = "800x600\\INTERFACE\\";

// Where a sentence of the text starts with a small letter, or npos: the
// text's first letter, and the first after ".", "!" or "?" (an ellipsis
// may go on with its sentence).
size_t SmallSentenceStart(const std::string& s) {
    bool start = true;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (std::isalnum(c)) {
            if (start && std::islower(c)) return i;
            start = false;
        } else if (c == '!' || c == '?') {
            start = true;
        } else if (c == '.') {
            start = !(i >= 2 && s[i - 1] == '.' && s[i - 2] == '.');
        }
    }
    return std::string::npos;
}

class DemoScripts : public ::testing::Test {
protected:
    ScopedDataFolder folder;
    GProfile profile;
    GDictionary dictionary;

    void SetUp() override {
        const std::string data = DemoDataFolder("800x600/INTERFACE/SCRIPTS/clients.xml");
        if (data.empty()) GTEST_SKIP() << "no demo data";
        ASSERT_TRUE(folder.Ok());
        ASSERT_EQ(CopyDemoTrade(data, &dictionary), "");
        ASSERT_EQ(profile.LoadJewelry("800x600/INTERFACE/jewelry.xml", ScramblerKeys::kGameDataXml), 1);
        ASSERT_EQ(profile.LoadClients("800x600/INTERFACE/SCRIPTS/clients.xml", ScramblerKeys::kGameDataXml), 1);
        profile.Document().LoadFromText(GString("<UserProfiles Default=\"Robin\"/>"));
    }

    // Every dialogue script of the demo data, loaded, with its file name.
    template <class Visit>
    void ForEachScript(Visit visit) {
        for (const auto& file : fs::directory_iterator("800x600/INTERFACE/SCRIPTS")) {
            if (file.path().extension() != ".txt") continue;
            GClientScript script;
            const std::string name = file.path().filename().string();
            ASSERT_EQ(script.LoadFile(GString(kInterface), GString(name.c_str()), ScramblerKeys::kDialogueScript), 1)
                << name;
            visit(name, script);
        }
    }

    static void ExpectLegible(const GString& text, const std::string& where) {
        const std::string s = text.CStr();
        EXPECT_FALSE(s.empty()) << where;
        EXPECT_EQ(s.find_first_of("&[]|"), std::string::npos) << where << ": " << s;
        EXPECT_EQ(s.find("  "), std::string::npos) << where << ": " << s;
        EXPECT_NE(s, "null") << where;
        EXPECT_EQ(SmallSentenceStart(s), std::string::npos) << where << ": a sentence starts in lower case: " << s;
    }
};

// The words of a line in lower case without the marks around them; a word
// followed by a mark that ends a clause closes its phrase.
struct LineWord {
    std::string text;
    bool closes = false;
};

std::vector<LineWord> LineWords(const std::string& line) {
    std::vector<LineWord> out;
    size_t at = 0;
    while (at < line.size()) {
        const size_t end = std::min(line.find(' ', at), line.size());
        const std::string token = line.substr(at, end - at);
        at = end + 1;
        LineWord word;
        for (char c : token)
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '\'')
                word.text += char(std::tolower(static_cast<unsigned char>(c)));
        if (word.text.empty()) continue;
        size_t last = token.size();
        while (last > 0 && !std::isalnum(static_cast<unsigned char>(token[last - 1]))) --last;
        word.closes = token.find_first_of(",.;:!?)", last) != std::string::npos;
        out.push_back(word);
    }
    return out;
}

// What is wrong with the articles of a line that names a piece by its word
// (plural: the word names a pair or a set, as "earrings"), or empty: "a",
// "an", "this", "that" or "another" do not go before a plural word, unless
// the phrase counts pairs ("a pair of earrings"), nor "these" or "those"
// before a singular one; and "a" goes before a consonant, "an" before a
// vowel.
std::string ArticleDisagreement(const std::string& line, const std::string& noun, bool plural) {
    static const std::set<std::string> singular = {"a", "an", "this", "that", "another", "one", "each", "every"};
    static const std::set<std::string> several = {"these", "those"};
    static const std::set<std::string> neutral = {"the", "my", "your", "her", "his", "our", "their"};
    const std::vector<LineWord> words = LineWords(line);
    auto vowel = [](char c) { return std::string("aeiou").find(c) != std::string::npos; };
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i].text == "a" && vowel(words[i + 1].text[0])) return "\"a\" before \"" + words[i + 1].text + "\"";
        if (words[i].text == "an" && !vowel(words[i + 1].text[0]) && words[i + 1].text[0] != 'h')
            return "\"an\" before \"" + words[i + 1].text + "\"";
    }
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i].text != noun) continue;
        for (size_t j = i; j-- > 0 && !words[j].closes;) {
            const std::string& d = words[j].text;
            if (!singular.count(d) && !several.count(d) && !neutral.count(d)) continue;
            const bool pairs = j + 2 < i && words[j + 1].text == "pair" && words[j + 2].text == "of";
            if (plural && singular.count(d) && !pairs) return "\"" + d + "\" before the plural \"" + noun + "\"";
            if (!plural && (several.count(d) || pairs)) return "\"" + d + "\" before the singular \"" + noun + "\"";
            break;
        }
    }
    return std::string();
}

// Every way a text may read: each choice, "(a|b)", replaced by each of its
// wordings in turn, as the script draws them (an empty wording is never
// drawn, a parenthesis left open chooses nothing).
std::vector<std::string> Readings(const std::string& text) {
    const size_t open = text.find('(');
    if (open == std::string::npos || open + 1 >= text.size()) return {text};
    const size_t close = text.find(')', open);
    if (close == std::string::npos) return {text.substr(0, open) + text.substr(open + 1)};
    const std::string before = text.substr(0, open), choice = text.substr(open + 1, close - open - 1);
    std::vector<std::string> wordings;
    for (size_t from = 0; from <= choice.size();) {
        const size_t bar = std::min(choice.find('|', from), choice.size());
        if (bar > from) wordings.push_back(choice.substr(from, bar - from));
        from = bar + 1;
    }
    if (wordings.empty()) wordings.push_back(std::string());
    std::vector<std::string> out;
    for (const std::string& rest : Readings(text.substr(close + 1)))
        for (const std::string& wording : wordings) out.push_back(before + wording + rest);
    return out;
}

// The number of ways a text may read.
int Wordings(const std::string& text) { return int(Readings(text).size()); }

// A word of a line that speaks of somebody other than the speaker, or of
// what brings her to buy for another ("she", "the wedding"); empty when
// there is none.
std::string SpeaksOfAnother(const std::string& line) {
    static const std::set<std::string> others = {"she",     "he",      "her",  "him",  "his",      "they",
                                                 "them",    "wedding", "bride", "mate", "daughter", "birthday"};
    for (const LineWord& word : LineWords(line))
        if (others.count(word.text)) return word.text;
    return std::string();
}

// Whether a line speaks of somebody other than the speaker: such a word,
// or a name within a sentence ("the Duchess").
bool NamesAnother(const std::string& line) {
    if (!SpeaksOfAnother(line).empty()) return true;
    bool start = true;
    for (size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        const bool wordStart = std::isalpha(c) && (i == 0 || !std::isalnum(static_cast<unsigned char>(line[i - 1])));
        const bool alone = i + 1 >= line.size() || !std::isalpha(static_cast<unsigned char>(line[i + 1]));
        if (wordStart && !start && std::isupper(c) && !(c == 'I' && alone)) return true;
        if (std::isalnum(c)) start = false;
        if (c == '.' || c == '!' || c == '?' || c == '(' || c == '|') start = true;
    }
    return false;
}

// Whether a line says that the piece is not what the speaker came or
// asked for: a clause with a word of denial and one of coming or asking
// ("I did not come for this", "Not what I came for").
bool DeniesHerWish(const std::string& line) {
    static const std::set<std::string> denial = {"not", "never", "no", "didn't", "don't", "isn't"};
    static const std::set<std::string> seeking = {"came", "come", "asked", "ask", "looking", "wished", "wish"};
    bool denied = false, sought = false;
    for (const LineWord& word : LineWords(line)) {
        denied = denied || denial.count(word.text);
        sought = sought || seeking.count(word.text);
        if (denied && sought) return true;
        if (word.closes) denied = sought = false;
    }
    return false;
}

// Whether a line takes the piece for the speaker herself: "for me",
// "myself" or "mine".
bool TakesItForHerself(const std::string& line) {
    const std::vector<LineWord> words = LineWords(line);
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i].text == "myself" || words[i].text == "mine") return true;
        if (words[i].text == "me" && i > 0 && words[i - 1].text == "for") return true;
    }
    return false;
}

}  // namespace

TEST(DemoScriptLines, TheChecksOfALineCatchWhatReadsWrong) {
    struct Case {
        const char* line;
        const char* noun;
        bool plural;
        bool agrees;
    } cases[] = {
        {"May I show you a fine ring?", "ring", false, true},
        {"May I show you a fine earrings?", "earrings", true, false},
        {"May I show you this earrings?", "earrings", true, false},
        {"May I show you a pair of fine earrings?", "earrings", true, true},
        {"Perhaps the earrings will please you?", "earrings", true, true},
        {"You show me a pair of earrings, but that is not what I asked for.", "earrings", true, true},
        {"I want a ring. These earrings are pretty.", "earrings", true, true},
        {"Look at these ring.", "ring", false, false},
        {"I hoped for a emerald ring.", "ring", false, false},
        {"An ring for you?", "ring", false, false},
        {"I have an hour, and an amethyst ring.", "ring", false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArticleDisagreement(c.line, c.noun, c.plural).empty(), c.agrees) << c.line;
    struct Start {
        const char* line;
        bool small;
    } starts[] = {{"a pair of earrings? No.", true},     {"$250? That is more than I can spend.", false},
                  {"Well... That is not it.", false},     {"I did not come for this... but I will take it.", false},
                  {"Hmm. have you more?", true},          {"Ahoy! what a store.", true},
                  {"(Oh, it is perfect!) I will take it.", false}};
    for (const Start& s : starts) EXPECT_EQ(SmallSentenceStart(s.line) != std::string::npos, s.small) << s.line;
    struct Ways {
        const char* line;
        int wordings;
    } ways[] = {{"Interesting. What else have you?", 1},
                {"(Hmm.|Well.) What else have you?", 2},
                {"(Oh,|) I have (one|two|three) like that.", 3},
                {"Only $&p[talk_about]? (I want finer.|I hoped for finer.)", 2},
                {"An open (choice stays one wording.", 1}};
    for (const Ways& w : ways) EXPECT_EQ(Wordings(w.line), w.wordings) << w.line;
    EXPECT_EQ(Readings("(Oh,|) I have (one|two) like that."),
              (std::vector<std::string>{"Oh, I have one like that.", "Oh, I have two like that."}));
    struct Whom {
        const char* line;
        bool speaksOfAnother, namesAnother, deniesHerWish, forHerself;
    } whom[] = {{"She will be so happy! Thank you, &player[].", true, true, false, false},
                {"For the wedding I would like a ring.", true, true, false, false},
                {"I did not come for this... but I have always wanted one like it. I will take it.", false, false, true,
                 false},
                {"Not what I came for, but the Duchess has long admired one like it.", false, true, true, false},
                {"Not the specimen I came for, but the Academy has long wanted one.", false, true, true, false},
                {"I have not seen one like it. What I came for can wait.", false, false, false, false},
                {"Oh, I have always loved pieces like this! I will take it.", false, false, false, false},
                {"(A little treat for myself, then!|Just for me!) Thank you.", false, false, false, true},
                {"This time it is for me: a fine ring.", false, false, false, true},
                {"My daughter will wear it for me at the wedding.", true, true, false, true},
                {"Fine work. The crew will be jealous.", false, false, false, false}};
    for (const Whom& w : whom) {
        EXPECT_EQ(!SpeaksOfAnother(w.line).empty(), w.speaksOfAnother) << w.line;
        EXPECT_EQ(NamesAnother(w.line), w.namesAnother) << w.line;
        EXPECT_EQ(DeniesHerWish(w.line), w.deniesHerWish) << w.line;
        EXPECT_EQ(TakesItForHerself(w.line), w.forHerself) << w.line;
    }
}

TEST_F(DemoScripts, EveryCustomerTalksLegibly) {
    ASSERT_GE(profile.clients.Count(), 5u);
    for (GClientInfo& client : profile.clients) {
        SCOPED_TRACE(client.name.CStr());
        GClientScript script;
        script.SeedRandom(3);
        ASSERT_EQ(script.StartForClient(&client, &profile, GString(kInterface), &dictionary,
                                        ScramblerKeys::kDialogueScript), 1);
        ASSERT_FALSE(client.favorites.IsEmpty());
        for (const GString& favorite : client.favorites) EXPECT_NE(profile.FindJewelry(favorite), nullptr);
        EXPECT_GT(script.GetEntryCount(GString("COMMON")), 0);
        for (const GScriptBlocks::Block& block : script.GetBlocks().All()) {
            for (int e = 0; e < int(block.entries.size()); ++e) {
                const std::string where = std::string(block.name.CStr()) + "." + block.entries[size_t(e)].name.CStr();
                for (int round = 0; round < 4; ++round) {
                    client.offeredJewelry = client.wishedJewelry = script.GetFavorite();
                    ExpectLegible(script.GetEntryText(block.name, e, true), where);
                    for (int a = 0; a < script.GetAnswerCount(block.name, e); ++a)
                        ExpectLegible(script.GetAnswerText(block.name, e, a, true), where + " answer");
                    std::vector<GScriptCall> calls;
                    script.GetEntryActions(calls, block.name, e);
                    for (int a = 0; a < script.GetAnswerCount(block.name, e); ++a)
                        script.GetAnswerActions(calls, block.name, e, a);
                    for (const GScriptCall& call : calls) {
                        if (call.name != "say" && call.name != "message") continue;
                        const int comma = call.argument.Find(GString(","));
                        const GString key = call.argument.Substring(uint32_t(comma) + 1,
                                                                    call.argument.Length() - uint32_t(comma) - 1);
                        ExpectLegible(script.Expand(dictionary.Lookup(key), true), where + " " + call.name.CStr());
                    }
                }
            }
        }
        // The customer's own wish names the favourite and what to check.
        client.checkGem = client.checkType = client.checkPrice = 0;
        const int wish = script.FindEntry(GString("TALK"), GString("wish"));
        ASSERT_GE(wish, 0);
        script.GetEntryText(GString("TALK"), wish, true);
        EXPECT_EQ(client.wishedJewelry, script.GetFavorite());
        EXPECT_EQ(client.checkType, 1);
        EXPECT_EQ(client.checkPrice, 1);
    }
}

namespace {

// Every "&kind[...]" of a dictionary text, as written.
std::vector<std::string> Substitutions(const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 1)) {
        const size_t close = text.find(']', at);
        out.push_back(text.substr(at, close == std::string::npos ? std::string::npos : close - at + 1));
    }
    return out;
}

// Kinds that name a thing without a word, by design.
bool Wordless(const std::string& substitution) {
    for (const char* kind : {"&ph", "&gh", "&th"})
        if (substitution.rfind(kind, 0) == 0) return true;
    return false;
}

}  // namespace

TEST_F(DemoScripts, EachVerdictSaysWhatFitsIt) {
    GRandom random(11);
    std::map<std::string, int> verdictsSeen;
    for (GClientInfo& client : profile.clients) {
        SCOPED_TRACE(client.name.CStr());
        GClientScript script;
        script.SeedRandom(5);
        // No wish yet, then each favourite wished in the customer's own words.
        for (int wish = -1; wish < int(client.favorites.Count()); ++wish) {
            client.lastFavorite = wish - 1;
            ASSERT_EQ(script.StartForClient(&client, &profile, GString(kInterface), &dictionary,
                                            ScramblerKeys::kDialogueScript), 1);
            if (wish >= 0) script.GetEntryText(GString("TALK"), script.FindEntry(GString("TALK"), GString("wish")), true);
            const GClientInfo asked = client;
            for (const GJewelryInfo& jewel : profile.jewelry) {
                // The piece's word, and whether it names a pair or a set.
                const std::string piece = profile.GetTypeText(kTableTypes, jewel.type, GString("a")).CStr();
                const bool plural = profile.GetTypeText(kTableTypes, jewel.type, GString("pl")) == GString(piece.c_str());
                for (int draw = 0; draw < 3; ++draw) {
                    client.CopyConversation(asked);
                    client.currentPatience = client.patience;
                    client.offeredJewelry = jewel.id;
                    const std::string verdict = DecideVerdict(client, profile.jewelry, random).CStr();
                    ++verdictsSeen[verdict];
                    for (const char* block : {verdict.c_str(), "HAVE_PURPOSE"}) {
                        const GString name(block);
                        for (int e = 0; e < script.GetEntryCount(name); ++e) {
                            const std::string where = std::string(block) + " for " + jewel.id.CStr() + " wished " +
                                                      (wish < 0 ? "nothing" : client.favorites[uint32_t(wish)].CStr());
                            const GString said = script.GetEntryText(name, e, true);
                            const std::string key = script.GetBlocks().Find(name)->at(size_t(e)).text.CStr();
                            EXPECT_EQ(SmallSentenceStart(said.CStr()), std::string::npos)
                                << where << ": a sentence starts in lower case: " << said.CStr();
                            const std::string wrong = ArticleDisagreement(said.CStr(), piece, plural);
                            EXPECT_TRUE(wrong.empty()) << where << ": " << wrong << " in " << said.CStr();
                            const GClientInfo before = client;
                            for (const std::string& substitution : Substitutions(dictionary.Lookup(GString(key.c_str())).CStr())) {
                                if (Wordless(substitution)) continue;
                                EXPECT_FALSE(script.Expand(GString(substitution.c_str()), true).IsEmpty())
                                    << where << ": " << substitution << " in " << said.CStr();
                            }
                            client.CopyConversation(before);
                            if (std::string(block) == verdict && !GVerdict::MayPraise(name)) {
                                EXPECT_FALSE(GVerdict::HighPraise(said)) << where << ": " << said.CStr();
                            }
                        }
                    }
                }
            }
        }
    }
    // The table reached the verdicts that matter here.
    for (const char* verdict : {"MATCH_ALL", "MATCH_FAVORITE", "NO_MATCH_ANYTHING", "NO_MATCH_TYPE", "NO_MATCH_PRICE"})
        EXPECT_GT(verdictsSeen[verdict], 0) << verdict;
}

TEST_F(DemoScripts, AFirstVisitStartsWithTheIntroductionAndLaterOnesWithAGreeting) {
    profile.SelectProfile(GString("Robin"));
    GConversationContext context;
    context.profile = &profile;
    context.interfaceFolder = GString(kInterface);
    context.scriptDictionary = &dictionary;
    for (GClientInfo& client : profile.clients) {
        SCOPED_TRACE(client.name.CStr());
        GConversation talk;
        talk.SetContext(context);
        std::vector<std::string> greetings;
        for (int visit = 0; visit < 3; ++visit) {
            ASSERT_EQ(talk.StartClient(&client, 1, 1), 1);
            talk.RunQueue();
            greetings.push_back(talk.GetCurrentBlock().CStr() + std::string(".") +
                                talk.Script().GetEntryName(talk.GetCurrentBlock(), talk.GetCurrentEntry()).CStr());
            // She leaves with the part's goodbye before she asks for anything:
            // the visit ends.
            talk.ClearQueue();
            GScriptCall leave;
            leave.prefix = GString("TALK");
            leave.name = GString("leave");
            talk.CompileActions({leave}, 0);
            for (int frame = 0; frame < 100 && !talk.Queue().empty(); ++frame) {
                talk.Continue();
                talk.RunQueue();
            }
            ASSERT_TRUE(talk.Queue().empty());
            talk.PanelOut();
        }
        EXPECT_EQ(greetings, (std::vector<std::string>{"COMMON.hello", "TALK.greet", "TALK.greet"}));
    }
}

TEST_F(DemoScripts, NoQuestionOfThePlayerIsMetByAQuestion) {
    const fs::path scripts = "800x600/INTERFACE/SCRIPTS";
    for (const auto& file : fs::directory_iterator(scripts)) {
        if (file.path().extension() != ".txt") continue;
        GClientScript script;
        ASSERT_EQ(script.LoadFile(GString(kInterface), GString(file.path().filename().c_str()),
                                  ScramblerKeys::kDialogueScript), 1);
        auto question = [&](const GString& key) {
            const std::string text = dictionary.Lookup(key).CStr();
            return !text.empty() && text.back() == '?';
        };
        for (const GScriptBlocks::Block& block : script.GetBlocks().All()) {
            for (const GScriptEntry& entry : block.entries) {
                for (const GScriptAnswer& answer : entry.answers) {
                    if (!question(answer.text)) continue;
                    for (const GScriptAction& action : answer.actions) {
                        for (const GScriptCall& call : action.calls) {
                            const GString target = call.prefix.IsEmpty() ? block.name : call.prefix;
                            const int index = script.FindEntry(target, call.name);
                            if (index < 0) continue;
                            const GString reply = script.GetBlocks().Find(target)->at(size_t(index)).text;
                            EXPECT_FALSE(question(reply))
                                << file.path().filename() << " " << block.name.CStr() << "." << entry.name.CStr() << ": "
                                << dictionary.Lookup(answer.text).CStr() << " -> " << dictionary.Lookup(reply).CStr();
                        }
                    }
                }
            }
        }
    }
}

namespace {

// The line that leads to a call: the answer's text for an answer's calls;
// for an entry's own calls, the block's name when the screen speaks it
// after an offer (the verdicts), else the entry's text.
struct Jump {
    std::string from;     // the line
    std::string where;    // file, block and entry, for the message
    GScriptCall call;
    bool last = false;    // the last action of its list
};

// A block that the customer screen speaks after an offer.
bool IsVerdict(const GString& block) {
    return std::find_if(std::begin(GVerdict::kAll), std::end(GVerdict::kAll), [&](const char* v) {
               return block == v;
           }) != std::end(GVerdict::kAll);
}

std::vector<Jump> Calls(const std::string& file, const GScriptBlocks& blocks) {
    std::vector<Jump> out;
    auto add = [&](const GScriptActionList& actions, const std::string& from, const std::string& where) {
        for (size_t a = 0; a < actions.size(); ++a)
            for (const GScriptCall& call : actions[a].calls) out.push_back({from, where, call, a + 1 == actions.size()});
    };
    for (const GScriptBlocks::Block& block : blocks.All()) {
        const bool verdict = IsVerdict(block.name);
        for (const GScriptEntry& entry : block.entries) {
            const std::string where = file + " " + block.name.CStr() + "." + entry.name.CStr();
            add(entry.actions, verdict ? block.name.CStr() : entry.text.CStr(), where);
            for (const GScriptAnswer& answer : entry.answers) add(answer.actions, answer.text.CStr(), where + " answer");
        }
    }
    return out;
}

// The verdicts of an offer that failed.
const std::set<std::string> kFailedOffer = {"ALREADY_BOUGHT", "NO_MATCH_ANYTHING", "NO_MATCH_TYPE", "NO_MATCH_GEM",
                                            "NO_MATCH_GEM_SMALL", "NO_MATCH_PRICE", "NO_MATCH_PRICE_LOW"};

// The entries a verdict's entry goes on to: a jump without a block names
// the entry of the part of the story she is in, so that entry of every
// block that has one.
std::vector<const GScriptEntry*> NextEntries(const GScriptBlocks& blocks, const GScriptEntry& entry) {
    std::vector<const GScriptEntry*> out;
    for (const GScriptAction& action : entry.actions)
        for (const GScriptCall& call : action.calls)
            for (const GScriptBlocks::Block& block : blocks.All())
                if (call.prefix.IsEmpty() || block.name == call.prefix)
                    for (const GScriptEntry& next : block.entries)
                        if (next.name == call.name) out.push_back(&next);
    return out;
}

bool WaitsForThePlayer(const GScriptCall& call) {
    const std::string argument = call.argument.CStr();
    return argument == "pause" || argument.rfind("pause,", 0) == 0;
}

}  // namespace

TEST_F(DemoScripts, EveryReplyFollowsTheLineItAnswers) {
    // The entries that answer one kind of line, by name, and the lines (or
    // the verdicts) that may lead to them.
    std::set<std::string> again = kFailedOffer;
    again.insert("g_no_discount");
    const std::map<std::string, std::set<std::string>> replies = {
        {"again", again},                        // "Have you something else?": only after an offer
        {"after", {"MATCH_ALL", "MATCH_FAVORITE"}},  // thanks: only after a sale
        {"after_fav", {"MATCH_FAVORITE"}},            // thanks for a favourite, asked for or not
        {"haggle", {"GREEDY"}},
        // What she wants: when asked, or when a story or small talk of hers
        // comes to it.
        {"wish", {"hz_ask", "cp_ask", "qu_ask", "ve_ask", "an_ask", "qu_enough", "hz_weather", "ve_flattered",
                  "cp_prize", "qu_lecture2", "qu_hello"}},
        {"look", {"g_look"}},
        {"more", {"g_more"}},
        {"weather", {"g_weather"}},
        {"flattered", {"g_flatter"}},
        {"joined", {"an_call"}},
        {"story", {"cp_tale"}},
        {"lecture", {"qu_ask_gems"}},
        {"lecture2", {"qu_more"}},
        {"tired", {"NO_PATIENCE"}},
        {"home", {"g_glad"}},
    };
    int checked = 0;
    ForEachScript([&](const std::string& name, GClientScript& script) {
        for (const Jump& jump : Calls(name, script.GetBlocks())) {
            // The walk of the call queue passes a call that waits for the
            // player and runs what follows it first.
            if (WaitsForThePlayer(jump.call)) {
                EXPECT_TRUE(jump.last) << jump.where << ": " << jump.call.name.CStr() << "(" << jump.call.argument.CStr()
                                       << ") waits for the player, and the calls after it come first";
            }
            // What the store learns of a customer is noted once, where she
            // first tells it: a note made on every visit would pile up.
            if (jump.call.name == "set_info") {
                EXPECT_NE(jump.where.find(" COMMON."), std::string::npos) << jump.where << ": set_info outside COMMON";
            }
            const auto reply = replies.find(jump.call.name.CStr());
            if (reply == replies.end()) continue;
            ++checked;
            EXPECT_TRUE(reply->second.count(jump.from))
                << jump.where << ": \"" << dictionary.Lookup(GString(jump.from.c_str())).CStr() << "\" ("
                << jump.from << ") is answered by the entry " << jump.call.name.CStr();
        }
    });
    EXPECT_GT(checked, 50);
}

TEST_F(DemoScripts, AFulfilledWishIsNotToldAgain) {
    // From her first visit on, each sale leads the customer to the next part
    // of her story: the talk after it goes on in that part, which names its
    // greeting as where her next visit starts; each part holds a wish never
    // told before, one for each favourite; after the last she wishes for
    // nothing and is shown nothing.
    auto pointOf = [](const GScriptEntry& entry) {
        for (const GScriptAction& action : entry.actions)
            for (const GScriptCall& call : action.calls)
                if (call.name == "next_point") return std::string(call.argument.CStr());
        return std::string();
    };
    for (GClientInfo& client : profile.clients) {
        SCOPED_TRACE(client.name.CStr());
        GClientScript script;
        ASSERT_EQ(script.LoadFile(GString(kInterface), client.script, ScramblerKeys::kDialogueScript), 1);
        const GScriptBlocks& blocks = script.GetBlocks();
        auto entry = [&](const std::string& part, const char* name) -> const GScriptEntry* {
            const std::vector<GScriptEntry>* entries = blocks.Find(GString(part.c_str()));
            if (!entries) return nullptr;
            for (const GScriptEntry& e : *entries)
                if (e.name == GString(name)) return &e;
            return nullptr;
        };
        // The parts the talk after a sale in this part goes on in.
        auto partsAfterSale = [&](const std::string& part) {
            std::set<std::string> next;
            for (const char* thanks : {"after", "after_fav"}) {
                const GScriptEntry* e = entry(part, thanks);
                if (!e) continue;
                std::vector<const GScriptActionList*> lists = {&e->actions};
                for (const GScriptAnswer& answer : e->answers) lists.push_back(&answer.actions);
                for (const GScriptActionList* list : lists)
                    for (const GScriptAction& action : *list)
                        for (const GScriptCall& call : action.calls)
                            if (!call.prefix.IsEmpty() && call.name != "next_point") next.insert(call.prefix.CStr());
            }
            return next;
        };
        std::string part = entry("COMMON", "hello")->actions.back().calls[0].prefix.CStr();
        std::set<std::string> wishes;
        for (uint32_t sales = 0;; ++sales) {
            SCOPED_TRACE(part);
            ASSERT_NE(entry(part, "greet"), nullptr);
            const GScriptEntry* wish = entry(part, "wish");
            if (sales == client.favorites.Count()) {
                EXPECT_EQ(wish, nullptr);
                for (const GScriptEntry& e : *blocks.Find(GString(part.c_str())))
                    for (const GScriptAnswer& answer : e.answers) EXPECT_NE(answer.text, GString("%PURPOSE%"));
                EXPECT_EQ(part, "DONE");
                break;
            }
            ASSERT_NE(wish, nullptr);
            EXPECT_TRUE(wishes.insert(wish->text.CStr()).second) << wish->text.CStr() << " told again";
            ASSERT_NE(entry(part, "after"), nullptr);
            const std::set<std::string> next = partsAfterSale(part);
            ASSERT_EQ(next.size(), 1u);
            part = *next.begin();
            // Her visit ends in the part the sale led to.
            const GScriptEntry* bye = entry(part, "bye");
            ASSERT_NE(bye, nullptr);
            EXPECT_EQ(pointOf(*bye), part + ".greet");
        }
    }
}

TEST_F(DemoScripts, OnlyTheEndOfAVisitNamesWhereTheNextOneStarts) {
    // A talk the player leaves for the menu is taken up where it stood only
    // while no place for the next visit is named: so the entries that end a
    // visit name the greeting of their part (as does the call that hands the
    // talk over to another customer), and nothing else names a place. The
    // Duchess, taken home from her husband's visit, leaves her story where
    // it was.
    // The place a list of calls names, and whether it holds a call of the
    // name.
    auto scan = [](const GScriptActionList& actions, const char* name, std::string* point) {
        bool holds = false;
        for (const GScriptAction& action : actions)
            for (const GScriptCall& call : action.calls) {
                if (call.name == "next_point") *point = call.argument.CStr();
                holds = holds || call.name == name;
            }
        return holds;
    };
    int ends = 0;
    ForEachScript([&](const std::string& name, GClientScript& script) {
        for (const GScriptBlocks::Block& block : script.GetBlocks().All()) {
            const std::string greeting = std::string(block.name.CStr()) + ".greet";
            for (const GScriptEntry& entry : block.entries) {
                const std::string where = name + " " + block.name.CStr() + "." + entry.name.CStr();
                // An answer that hands the talk over to another customer ends
                // this one's visit.
                for (const GScriptAnswer& answer : entry.answers) {
                    std::string named;
                    const bool handsOver = scan(answer.actions, "set_client", &named);
                    EXPECT_EQ(named, handsOver ? greeting : "") << where << " answer";
                }
                std::string point;
                if (!scan(entry.actions, "exit", &point)) {
                    EXPECT_EQ(point, "") << where << " names a place and goes on talking";
                } else if (entry.name != GString("home")) {
                    ++ends;
                    EXPECT_EQ(point, greeting) << where;
                }
            }
        }
    });
    EXPECT_GT(ends, 20);
}

namespace {

// The words a text may open with, normalised so that "Hmm." and "Hm,"
// count as one: the first word of the text, or of each wording of a choice
// that opens it.
std::set<std::string> Openings(const std::string& text) {
    std::vector<std::string> starts;
    if (!text.empty() && text[0] == '(') {
        const size_t close = text.find(')');
        const std::string choice = text.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        for (size_t at = 0; at <= choice.size();) {
            const size_t bar = std::min(choice.find('|', at), choice.size());
            starts.push_back(choice.substr(at, bar - at));
            at = bar + 1;
        }
    } else {
        starts.push_back(text);
    }
    std::set<std::string> out;
    for (const std::string& start : starts) {
        const std::vector<LineWord> words = LineWords(start);
        if (words.empty()) continue;
        std::string word;
        for (char c : words[0].text)
            if (word.empty() || word.back() != c) word += c;
        out.insert(word);
    }
    return out;
}

}  // namespace

TEST_F(DemoScripts, TwoLinesOfACustomerInARowOpenDifferently) {
    // An entry that goes straight on to another entry: the customer says
    // both lines one after the other. A verdict's jump names an entry of the
    // part of her story she is in, so every block that has one.
    int pairs = 0;
    ForEachScript([&](const std::string& name, GClientScript& script) {
        const GScriptBlocks& blocks = script.GetBlocks();
        for (const GScriptBlocks::Block& block : blocks.All()) {
            const bool verdict = IsVerdict(block.name);
            for (const GScriptEntry& entry : block.entries) {
                const std::string first = dictionary.Lookup(entry.text).CStr();
                for (const GScriptAction& action : entry.actions) {
                    for (const GScriptCall& call : action.calls) {
                        std::vector<const GScriptBlocks::Block*> targets;
                        for (const GScriptBlocks::Block& other : blocks.All())
                            if (call.prefix.IsEmpty() ? (verdict || &other == &block) : other.name == call.prefix)
                                targets.push_back(&other);
                        for (const GScriptBlocks::Block* target : targets) {
                            for (const GScriptEntry& next : target->entries) {
                                if (next.name != call.name) continue;
                                ++pairs;
                                const std::string second = dictionary.Lookup(next.text).CStr();
                                for (const std::string& word : Openings(first))
                                    EXPECT_EQ(Openings(second).count(word), 0u)
                                        << name << " " << block.name.CStr() << "." << entry.name.CStr() << " then "
                                        << target->name.CStr() << "." << next.name.CStr() << ": \"" << first
                                        << "\" and \"" << second << "\" both open with \"" << word << "\"";
                            }
                        }
                    }
                }
            }
        }
    });
    EXPECT_GT(pairs, 50);
}

TEST_F(DemoScripts, ADashIsNotWrittenAsAHyphen) {
    GXmlDocument rows;
    ASSERT_TRUE(rows.Load("800x600/INTERFACE/SCRIPTS/dict2.xml", ScramblerKeys::kDictionary));
    ForEachChildElement(rows.GetFirstChild("Dictionary"), "Row", [&](GXmlNode* row) {
        const std::string text = row->GetAttrString("Value", "").CStr();
        EXPECT_EQ(text.find(" - "), std::string::npos) << row->GetAttrString("Key", "").CStr() << ": " << text;
        EXPECT_EQ(text.find("--"), std::string::npos) << row->GetAttrString("Key", "").CStr() << ": " << text;
    });
}

TEST_F(DemoScripts, TheTalksFontsDrawEveryCharacterOfTheTexts) {
    const std::string data = DemoDataFolder("TIMES.TTF");
    ASSERT_FALSE(data.empty());
    GXmlDocument rows;
    ASSERT_TRUE(rows.Load("800x600/INTERFACE/SCRIPTS/dict2.xml", ScramblerKeys::kDictionary));
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    // The customer's and the player's lines, and the narration.
    for (const char* font : {"TIMES.TTF", "TIMESI.TTF"}) {
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Face(library, (data + "/" + font).c_str(), 0, &face), 0) << font;
        int texts = 0;
        ForEachChildElement(rows.GetFirstChild("Dictionary"), "Row", [&](GXmlNode* row) {
            const GString text = row->GetAttrString("Value", "");
            ++texts;
            for (uint32_t i = 0; i < text.Length(); ++i)
                EXPECT_NE(FT_Get_Char_Index(face, FT_ULong(text.At(i))), 0u)
                    << font << " has no glyph for U+" << std::hex << int(text.At(i)) << " in " << text.CStr();
        });
        EXPECT_GT(texts, 100);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

TEST_F(DemoScripts, TheThanksAfterAFavouriteSpeakOfNobodyHerFavouriteLineDoesNot) {
    // When the line she buys a favourite with speaks of nobody else, what
    // she says next does not thank for a gift either.
    int checked = 0;
    ForEachScript([&](const std::string& name, GClientScript& script) {
        const std::vector<GScriptEntry>* favorites = script.GetBlocks().Find(GString("MATCH_FAVORITE"));
        if (!favorites) return;
        for (const GScriptEntry& favorite : *favorites) {
            const std::string bought = dictionary.Lookup(favorite.text).CStr();
            if (NamesAnother(bought)) continue;
            for (const GScriptEntry* next : NextEntries(script.GetBlocks(), favorite)) {
                ++checked;
                const std::string thanks = dictionary.Lookup(next->text).CStr();
                EXPECT_EQ(SpeaksOfAnother(thanks), "")
                    << name << " " << next->name.CStr() << ": \"" << thanks << "\" after \"" << bought << "\"";
            }
        }
    });
    EXPECT_GT(checked, 5);
}

TEST_F(DemoScripts, NoLineAFailedOfferLeadsToIsBoundToComeTwiceInOneTalk) {
    // A talk may hold several failed offers: what the customer says to one,
    // and the line she goes on with, each read more than one way.
    int checked = 0;
    ForEachScript([&](const std::string& name, GClientScript& script) {
        const GScriptBlocks& blocks = script.GetBlocks();
        for (const std::string& verdict : kFailedOffer) {
            const std::vector<GScriptEntry>* entries = blocks.Find(GString(verdict.c_str()));
            if (!entries) continue;
            int ways = 0;
            for (const GScriptEntry& refusal : *entries) {
                ways += Wordings(dictionary.Lookup(refusal.text).CStr());
                for (const GScriptEntry* next : NextEntries(blocks, refusal)) {
                    ++checked;
                    const std::string line = dictionary.Lookup(next->text).CStr();
                    EXPECT_GT(Wordings(line), 1) << name << " " << verdict << " then " << next->name.CStr() << ": \""
                                                 << line << "\" every time";
                }
            }
            EXPECT_GT(ways, 1) << name << " " << verdict << ": \"" << dictionary.Lookup((*entries)[0].text).CStr()
                               << "\" every time";
        }
    });
    EXPECT_GT(checked, 20);
}

TEST_F(DemoScripts, AFavouriteSaleFitsTheWishItMayFollow) {
    // A customer's wishes name her favourites, so a favourite sale may be of
    // the very piece she asked for (its stones found small, say) as well as
    // of one she did not ask for. Where an offer of what she wished for can
    // end in one, what she says as she buys it and the line she goes on
    // with neither deny that she came for it, nor take for herself what she
    // wished for somebody else, nor give to somebody else what she wished
    // for herself.
    GRandom random(7);
    int checked = 0;
    for (GClientInfo& client : profile.clients) {
        SCOPED_TRACE(client.name.CStr());
        GClientScript script;
        ASSERT_EQ(script.StartForClient(&client, &profile, GString(kInterface), &dictionary,
                                        ScramblerKeys::kDialogueScript), 1);
        // Her script and those her talk turns to, with their parts that
        // hold a wish.
        std::vector<std::pair<GString, GString>> wishes;
        std::vector<GString> files = {client.script};
        for (const Jump& jump : Calls("", script.GetBlocks()))
            if (jump.call.name == "file" && std::find(files.begin(), files.end(), jump.call.argument) == files.end())
                files.push_back(jump.call.argument);
        for (const GString& file : files) {
            ASSERT_EQ(script.LoadFile(GString(kInterface), file, ScramblerKeys::kDialogueScript), 1);
            for (const GScriptBlocks::Block& part : script.GetBlocks().All())
                if (script.FindEntry(part.name, GString("wish")) >= 0) wishes.emplace_back(file, part.name);
        }
        for (const auto& [file, part] : wishes) {
            // Each favourite in turn is the one she wishes for and is offered.
            bool favoriteSale = false;
            std::string wished;
            for (uint32_t favorite = 0; favorite < client.favorites.Count() && !favoriteSale; ++favorite) {
                client.lastFavorite = int(favorite) - 1;
                ASSERT_EQ(script.StartForClient(&client, &profile, GString(kInterface), &dictionary,
                                                ScramblerKeys::kDialogueScript), 1);
                ASSERT_EQ(script.LoadFile(GString(kInterface), file, ScramblerKeys::kDialogueScript), 1);
                const int wish = script.FindEntry(part, GString("wish"));
                wished = dictionary.Lookup(script.GetBlocks().Find(part)->at(size_t(wish)).text).CStr();
                script.GetEntryText(part, wish, true);
                const GClientInfo asked = client;
                for (int draw = 0; draw < 100 && !favoriteSale; ++draw) {
                    client.CopyConversation(asked);
                    client.currentPatience = client.patience;
                    client.offeredJewelry = asked.wishedJewelry;
                    favoriteSale = DecideVerdict(client, profile.jewelry, random) == GString("MATCH_FAVORITE");
                }
            }
            if (!favoriteSale) continue;
            // What she says as she buys it, and the entry of this part that
            // it goes on to.
            const GScriptBlocks& blocks = script.GetBlocks();
            std::vector<const GScriptEntry*> lines;
            for (const GScriptEntry& bought : *blocks.Find(GString("MATCH_FAVORITE"))) {
                lines.push_back(&bought);
                for (const GScriptAction& action : bought.actions)
                    for (const GScriptCall& call : action.calls)
                        if (call.prefix.IsEmpty() || call.prefix == part)
                            if (const int next = script.FindEntry(part, call.name); next >= 0)
                                lines.push_back(&blocks.Find(part)->at(size_t(next)));
            }
            for (const GScriptEntry* line : lines) {
                for (const std::string& said : Readings(dictionary.Lookup(line->text).CStr())) {
                    ++checked;
                    const std::string where =
                        std::string(file.CStr()) + " " + part.CStr() + ": \"" + said + "\" after \"" + wished + "\"";
                    EXPECT_FALSE(DeniesHerWish(said)) << where;
                    if (NamesAnother(wished)) {
                        EXPECT_FALSE(TakesItForHerself(said)) << where;
                    }
                    if (TakesItForHerself(wished)) {
                        EXPECT_EQ(SpeaksOfAnother(said), "") << where;
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 10);
}
