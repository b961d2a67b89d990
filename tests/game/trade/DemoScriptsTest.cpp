// The demo data's customers and their scripts, as the store reads them:
// every customer's script loads, and every text the store can show comes
// out legible (no substitution or choice left, no empty line) when the
// customer talks about their favourite and is offered it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TradeTestSupport.h"
#include "core/GDictionary.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "game/trade/GClientScript.h"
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
        script.GetEntryText(GString("COMMON"), script.FindEntry(GString("COMMON"), GString("wish")), true);
        EXPECT_EQ(client.wishedJewelry, script.GetFavorite());
        EXPECT_EQ(client.checkType, 1);
        EXPECT_EQ(client.checkPrice, 1);
    }
}
