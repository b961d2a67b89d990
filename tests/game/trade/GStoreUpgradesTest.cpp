// The store's upgrades without a screen: how flags dress the store and how
// an upgrade is ticked, locked, priced and bought.
#include "game/trade/GStoreUpgrades.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>

#include "game/app/GProfile.h"

namespace {

// Makes one state for each id in all, in that order, bought when the id also appears in set; ids
// of set missing from all give no state.
GArray<GUpgradeState> Flags(std::initializer_list<const char*> set, std::initializer_list<const char*> all) {
    GArray<GUpgradeState> flags;
    for (const char* id : all) {
        GUpgradeState state;
        state.id = GString(id);
        for (const char* s : set) state.bought |= std::string(s) == id;
        flags.PushBack(state);
    }
    return flags;
}

// Builds an upgrade from its id and price, with no image, no value and no dependencies unless
// given.
GUpgradeInfo Upgrade(const char* id, int price, const char* image = "", const char* value = "",
                     std::initializer_list<const char*> dependencies = {}) {
    GUpgradeInfo info;
    info.id = GString(id);
    info.price = price;
    info.image = GString(image);
    info.value = GString(value);
    for (const char* d : dependencies) info.dependencies.PushBack(GString(d));
    return info;
}

// The demo data draws each interior picture from the flags it names in the
// pictures' list: "floor=1" the marble floor ("u1"), "walls=1" the
// wallpaper ("u2"), "lamps=1" the chandeliers ("u3").
TEST(StoreDressing, TheInteriorPictureShowsExactlyTheUpgradesBought) {
    // ASSERT_NE makes the test fail, not skip, when the variable is not set.
    const char* data = std::getenv("ORBANTA_TEST_DATA");  // <source>/tests/data
    ASSERT_NE(data, nullptr);
    std::ifstream list(std::string(data) + "/../../data/src/800x600/pictures.txt");
    ASSERT_TRUE(list.good());
    std::map<int, std::string> scenes;
    // Keeps only "background" lines naming "scene=store", keyed by their second word as a number;
    // rest joins the words after it with spaces, and a later line with the same number replaces an
    // earlier one.
    for (std::string line; std::getline(list, line);) {
        std::istringstream words(line);
        std::string kind, number, rest, word;
        words >> kind >> number;
        if (kind != "background" || line.find("scene=store") == std::string::npos) continue;
        while (words >> word) rest += word + " ";
        scenes[std::atoi(number.c_str())] = rest;
    }
    // Eight store backgrounds, one for each mix of the three flags.
    ASSERT_EQ(scenes.size(), 8u);
    // Each bit is one flag; bits = 5 means the floor and the lamps without the walls.
    for (int bits = 0; bits < 8; ++bits) {
        const bool floor = bits & 1, walls = bits & 2, lamps = bits & 4;
        const int picture = StorePictureFor(floor, walls, lamps);
        SCOPED_TRACE(picture);
        ASSERT_EQ(scenes.count(picture), 1u);
        const std::string& scene = scenes[picture];
        EXPECT_EQ(scene.find("floor=1") != std::string::npos, floor);
        EXPECT_EQ(scene.find("walls=1") != std::string::npos, walls);
        EXPECT_EQ(scene.find("lamps=1") != std::string::npos, lamps);
    }
}

TEST(StoreDressing, TheFrontShowsTheBestFrontBoughtAndBothSmallOnesTogether) {
    GArray<GUpgradeInfo> fronts;
    // Each front's image is "F" followed by its id, so a dressed front shows which upgrade it came
    // from.
    for (const char* id : {"u10", "u11", "u12", "u13"}) fronts.PushBack(Upgrade(id, 1, (std::string("F") + id).c_str()));
    const std::initializer_list<const char*> all = {"u10", "u11", "u12", "u13"};
    const struct {
        std::initializer_list<const char*> bought;
        const char* picture;
    } cases[] = {{{}, ""},
                 {{"u10"}, "Fu10"},
                 {{"u11"}, "Fu11"},
                 {{"u10", "u11"}, "EX3"},
                 {{"u10", "u11", "u12"}, "Fu12"},
                 {{"u12", "u13"}, "Fu13"}};
    for (const auto& c : cases)
        EXPECT_EQ(std::string(StoreFrontPicture(fronts, Flags(c.bought, all)).CStr()), c.picture);
    // A flag the list lacks is not bought.
    EXPECT_EQ(std::string(StoreFrontPicture(fronts, Flags({"u11"}, {"u11"})).CStr()), "Fu11");
}

// u1 is a background upgrade and is expected to act on the picture, not the decorations; u7 is the
// only interior upgrade.
TEST(StoreDressing, TheLookShowsTheDecorationsSetAndTheFrontCabinetWithBothCabinets) {
    GArray<GUpgradeInfo> upgrades;
    upgrades.PushBack(Upgrade("u1", 1, "FLOOR", "", {}));
    upgrades[0].isBackground = 1;
    upgrades.PushBack(Upgrade("u4", 1, "FLOWERS", "lblFlowers"));
    upgrades.PushBack(Upgrade("u5", 1, "", "lblNothing"));  // no picture: no decoration
    upgrades.PushBack(Upgrade("u6", 1, "CAB", "lblRightCabinet"));
    upgrades.PushBack(Upgrade("u7", 1, "CAB2", "lblFrontCabinet"));
    upgrades[4].isInterior = 1;
    const std::initializer_list<const char*> all = {"u1", "u4", "u5", "u6", "u7"};

    // The three decorations expected come from u4, u6 and u7: u1 is a background and u5 has no
    // image. Only u6 is unbought, so decoration 1 is hidden; u7 alone does not set frontCabinet.
    GStoreLook look = StoreLook(upgrades, Flags({"u1", "u4", "u7"}, all));
    EXPECT_EQ(look.picture, StorePictureFor(true, false, false));
    ASSERT_EQ(look.decorations.size(), 3u);
    EXPECT_EQ(std::string(look.decorations[0].control.CStr()), "lblFlowers");
    EXPECT_EQ(std::string(look.decorations[0].image.CStr()), "FLOWERS");
    EXPECT_TRUE(look.decorations[0].shown);
    EXPECT_FALSE(look.decorations[1].shown);
    EXPECT_TRUE(look.decorations[2].shown);
    EXPECT_FALSE(look.frontCabinet);

    // The third argument asks for interior decorations only; with both cabinets bought,
    // frontCabinet is expected set.
    look = StoreLook(upgrades, Flags({"u6", "u7"}, all), true);
    ASSERT_EQ(look.decorations.size(), 1u);  // the interior one alone
    EXPECT_EQ(std::string(look.decorations[0].control.CStr()), "lblFrontCabinet");
    EXPECT_TRUE(look.frontCabinet);
}

// The store is dressed on every entry: however many upgrades the data
// holds, each flag finds its definition by id (the first of an id), not by
// a walk through all of them (100,000 took 23 s a walk).
TEST(StoreDressing, EveryFlagFindsItsDefinitionById) {
    // Odd indices get no image, so only half the upgrades give decorations. The flags name the
    // upgrades in reverse, and each third flag by index is bought.
    constexpr int kUpgrades = 100000;
    GArray<GUpgradeInfo> upgrades;
    GArray<GUpgradeState> flags;
    for (int i = 0; i < kUpgrades; ++i) {
        const std::string id = "u" + std::to_string(i);
        upgrades.PushBack(Upgrade(id.c_str(), 1, i % 2 ? "" : "PICTURE", ("lbl" + id).c_str()));
        GUpgradeState state;
        state.id = GString(("u" + std::to_string(kUpgrades - 1 - i)).c_str());
        state.bought = i % 3 == 0;
        flags.PushBack(state);
    }
    // Because the first upgrade of an id is expected, the last decoration keeps the image PICTURE
    // and not SECOND.
    upgrades.PushBack(Upgrade("u0", 1, "SECOND", "lblSecond"));  // a second u0 is never found
    const auto start = std::chrono::steady_clock::now();
    const GStoreLook look = StoreLook(upgrades, flags);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Index 0 of the flags names u99999, which has no picture, so u99998 gives the first
    // decoration.
    ASSERT_EQ(look.decorations.size(), size_t(kUpgrades / 2));
    // The flags run from the last upgrade to the first: u99998 comes first.
    EXPECT_EQ(std::string(look.decorations.front().control.CStr()), "lblu99998");
    EXPECT_FALSE(look.decorations.front().shown);  // the flag of index 1
    EXPECT_EQ(std::string(look.decorations.back().control.CStr()), "lblu0");
    EXPECT_EQ(std::string(look.decorations.back().image.CStr()), "PICTURE");
    EXPECT_TRUE(look.decorations.back().shown);  // the flag of index 99,999
    EXPECT_LT(seconds, 8.0);
}

// profile is declared before purchase, so it is built first; the tests change profile afterwards
// and expect purchase to see each change.
class UpgradePurchase : public ::testing::Test {
protected:
    GProfile profile;
    GUpgradePurchase purchase{profile};

    // u2 waits for u1, while u3 waits for u9, which is in no list. Each upgrade gets an unbought
    // owned state in the same order, and 250 covers u1 or u2 but not u3.
    void SetUp() override {
        profile.upgrades.PushBack(Upgrade("u1", 100));
        profile.upgrades.PushBack(Upgrade("u2", 200, "", "", {"u1"}));
        profile.upgrades.PushBack(Upgrade("u3", 300, "", "", {"u9"}));  // an id nobody owns
        for (const GUpgradeInfo& info : profile.upgrades) {
            GUpgradeState state;
            state.id = info.id;
            profile.ownedUpgrades.PushBack(state);
        }
        profile.money = 250;
    }
    // The result of FindOwnedUpgrade is used without a check, so only ids that SetUp added may be
    // passed.
    void Own(const char* id) { profile.FindOwnedUpgrade(GString(id))->bought = 1; }
};

// Start(true) rebuilds the ticks from what is owned; Start(false) keeps the ticks already set.
TEST_F(UpgradePurchase, TicksStartFromWhatIsOwnedAndAFreshListDropsTheEarlierOnes) {
    Own("u1");
    purchase.Start(true);
    EXPECT_TRUE(purchase.IsTicked(GString("u1")));
    purchase.Tick(GString("u2"), true);
    purchase.Start(false);  // back from a preview: the tick stays
    EXPECT_TRUE(purchase.IsTicked(GString("u2")));
    purchase.Start(true);
    EXPECT_FALSE(purchase.IsTicked(GString("u2")));
    EXPECT_TRUE(purchase.IsTicked(GString("u1")));
}

// Ticking u3 unticks u2, and TickedIndex gives u3's index in profile.upgrades. Unticking owned u1
// is expected to leave it ticked, yet it still drops u3's tick.
TEST_F(UpgradePurchase, OneUpgradeIsTickedAtATimeAndAnOwnedOneStaysTicked) {
    Own("u1");
    purchase.Start(true);
    purchase.Tick(GString("u2"), true);
    purchase.Tick(GString("u3"), true);
    EXPECT_FALSE(purchase.IsTicked(GString("u2")));
    EXPECT_TRUE(purchase.IsTicked(GString("u3")));
    EXPECT_EQ(purchase.TickedIndex(), 2);
    purchase.Tick(GString("u1"), false);
    EXPECT_TRUE(purchase.IsTicked(GString("u1")));
    EXPECT_EQ(purchase.TickedIndex(), -1);  // the owned one's tick goes nowhere
    EXPECT_FALSE(purchase.IsTicked(GString("u3")));
}

// An upgrade counts as locked when it is owned, or when a dependency that the list knows is
// unowned. FirstNotOwned gives the index of the first upgrade not bought.
TEST_F(UpgradePurchase, AnUpgradeIsLockedWhenOwnedOrWaitingForOneNotOwned) {
    const GUpgradeInfo& first = profile.upgrades[0];
    const GUpgradeInfo& second = profile.upgrades[1];
    const GUpgradeInfo& third = profile.upgrades[2];
    EXPECT_FALSE(purchase.IsLocked(first));
    EXPECT_TRUE(purchase.IsLocked(second));   // u1 not bought yet
    ASSERT_NE(purchase.Awaited(second), nullptr);
    EXPECT_EQ(*purchase.Awaited(second), GString("u1"));
    EXPECT_FALSE(purchase.IsLocked(third));   // u9 is no upgrade the list knows
    EXPECT_EQ(purchase.Awaited(third), nullptr);
    EXPECT_EQ(purchase.FirstNotOwned(), 0);
    Own("u1");
    EXPECT_TRUE(purchase.IsLocked(first));
    EXPECT_FALSE(purchase.IsLocked(second));
    EXPECT_EQ(purchase.Awaited(second), nullptr);
    EXPECT_EQ(purchase.FirstNotOwned(), 1);
}

// Before Start there is nothing to pay for, and after Start(true) nothing is ticked.
TEST_F(UpgradePurchase, ThePriceIsTheTickedUpgradesNotOwnedAndTheMoneyMustCoverIt) {
    EXPECT_FALSE(purchase.CanBuy());  // no ticks yet
    purchase.Start(true);
    EXPECT_FALSE(purchase.CanBuy());  // nothing ticked
    purchase.Tick(GString("u2"), true);
    EXPECT_EQ(purchase.Price(), 200);
    // Exactly the price will do.
    for (int32_t money : {199, 200, 201}) {
        profile.money = money;
        EXPECT_EQ(purchase.CanBuy(), money >= 200) << money;
    }
    profile.money = 250;
    purchase.Tick(GString("u3"), true);
    EXPECT_EQ(purchase.Price(), 300);
    EXPECT_FALSE(purchase.CanBuy());  // 250 in the purse
    EXPECT_FALSE(purchase.Buy());
    EXPECT_EQ(profile.money, 250);
    EXPECT_FALSE(purchase.IsOwned(GString("u3")));

    // Prices past 32 bits add up without wrapping.
    profile.upgrades[2].price = INT32_MAX;
    // Writing the pending list directly ticks u1 beside u3, which Tick alone would not allow, so
    // two prices of INT32_MAX add up to more than 32 bits hold.
    profile.pendingUpgrades[0].bought = 1;
    profile.upgrades[0].price = INT32_MAX;
    EXPECT_EQ(purchase.Price(), int64_t(INT32_MAX) * 2);
    profile.money = INT32_MAX;
    EXPECT_FALSE(purchase.CanBuy());
}

// Shortfall is the price less the money, never below zero, held in 64 bits: 300 and 250 give 50,
// and INT32_MAX with -5 gives INT32_MAX + 5.
TEST_F(UpgradePurchase, TheShortfallIsWhatTheMoneyLacksForOneUpgrade) {
    const struct {
        int32_t price, money;
        int64_t lacking;
    } cases[] = {{300, 250, 50}, {250, 250, 0}, {100, 250, 0}, {INT32_MAX, -5, int64_t(INT32_MAX) + 5}};
    for (const auto& c : cases) {
        profile.upgrades[0].price = c.price;
        profile.money = c.money;
        EXPECT_EQ(purchase.Shortfall(profile.upgrades[0]), c.lacking) << c.price << " " << c.money;
    }
}

// Buying u2 takes its 200 from 250, leaving 50; u1 was owned already and costs nothing.
TEST_F(UpgradePurchase, BuyingPaysExactlyAndMakesTheTickOwned) {
    Own("u1");
    purchase.Start(true);
    purchase.Tick(GString("u2"), true);
    ASSERT_TRUE(purchase.Buy());
    EXPECT_EQ(profile.money, 50);
    EXPECT_TRUE(purchase.IsOwned(GString("u2")));
    EXPECT_TRUE(purchase.IsOwned(GString("u1")));
    EXPECT_FALSE(purchase.CanBuy());  // nothing left to pay for
    EXPECT_EQ(purchase.Price(), 0);
}

}  // namespace
