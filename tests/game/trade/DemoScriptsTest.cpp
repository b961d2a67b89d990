// The demo data's customers and their scripts, as the store reads them:
// every customer's script loads, and every text the store can show comes
// out legible (no substitution or choice left, no empty line) when the
// customer talks about their favourite and is offered it; each verdict's
// texts fit it whatever is offered, before or after the customer says what
// she wants (no praise for a piece that does not match, no word left
// empty); a first visit starts with the customer's introduction and every
// later one with her greeting for a returning customer; and no answer that
// asks the customer something is met by a question of hers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TradeTestSupport.h"
#include "core/GDictionary.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "game/trade/GClientScript.h"
#include "game/trade/GConversation.h"
#include "game/trade/GSaleVerdict.h"
#include "support/DemoDataFolder.h"
#include "support/ScopedDataFolder.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kInterface = "800x600\\INTERFACE\\";

class DemoScripts : public ::testing::Test {
protected:
    ScopedDataFolder folder;
    GProfile profile;
    GDictionary dictionary;

    void SetUp() override {
        const std::string data = DemoDataFolder("800x600/INTERFACE/SCRIPTS/clients.xml");
        if (data.empty()) GTEST_SKIP() << "no demo data";
        const std::string source = data + "/800x600/INTERFACE";
        ASSERT_TRUE(folder.Ok());
        std::error_code ec;
        fs::create_directories("800x600/INTERFACE", ec);
        fs::copy(source + "/SCRIPTS", "800x600/INTERFACE/SCRIPTS", fs::copy_options::recursive, ec);
        fs::copy(source + "/jewelry.xml", "800x600/INTERFACE/jewelry.xml", ec);
        ASSERT_FALSE(ec) << ec.message();
        ASSERT_EQ(profile.LoadJewelry("800x600/INTERFACE/jewelry.xml", ScramblerKeys::kGameDataXml), 1);
        ASSERT_EQ(profile.LoadClients("800x600/INTERFACE/SCRIPTS/clients.xml", ScramblerKeys::kGameDataXml), 1);
        GXmlDocument rows;
        ASSERT_TRUE(rows.Load("800x600/INTERFACE/SCRIPTS/dict2.xml", ScramblerKeys::kDictionary));
        dictionary.Load(rows.GetFirstChild("Dictionary"));
        profile.Document().LoadFromText(GString("<UserProfiles Default=\"Robin\"/>"));
    }

    static void ExpectLegible(const GString& text, const std::string& where) {
        const std::string s = text.CStr();
        EXPECT_FALSE(s.empty()) << where;
        EXPECT_EQ(s.find_first_of("&[]|"), std::string::npos) << where << ": " << s;
        EXPECT_EQ(s.find("  "), std::string::npos) << where << ": " << s;
        EXPECT_NE(s, "null") << where;
    }
};

}  // namespace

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
            // She leaves at once: the visit ends.
            talk.ClearQueue();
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
