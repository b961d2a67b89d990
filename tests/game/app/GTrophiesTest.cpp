// What earns each trophy, without a screen: the money, the level's time and
// difficulty, the pieces made, the day's sales and the upgrades owned; each
// award is announced once, with its id.
#include "game/app/GTrophies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/GProfile.h"
#include "gui/GInterface.h"

namespace {

// Keeps only the id of each announcement, in order, so a test can see repeats and their order.
struct Announcer : GTrophyAnnouncer {
    std::vector<int> ids;
    void ShowMessage(const GString&, int id) override { ids.push_back(id); }
};

class Trophies : public ::testing::Test {
protected:
    GProfile profile;
    GInterface root;
    Announcer announcer;

    void SetUp() override {
        // One record per id from 0 to kCount - 1, in id order, so FindTrophy finds every trophy
        // and Earned lists ids in ascending order.
        for (int id = 0; id < GTrophy::kCount; ++id) {
            GTrophyInfo trophy;
            trophy.id = id;
            profile.trophies.PushBack(trophy);
        }
    }
    // Follows the order of profile.trophies, which SetUp fills by id, so expected lists are
    // written in ascending id order.
    std::vector<int> Earned() const {
        std::vector<int> ids;
        for (const GTrophyInfo& trophy : profile.trophies)
            if (trophy.earned) ids.push_back(trophy.id);
        return ids;
    }
    // A jewelry definition with a single gem; it counts for a trophy only once its id is also
    // pushed onto myJewelry.
    void AddJewel(const char* id, const char* gem) {
        GJewelryInfo jewel;
        jewel.id = GString(id);
        jewel.gems.PushBack(GString(gem));
        profile.jewelry.PushBack(jewel);
    }
    // Adds the catalogue entry and the owned state under the same id, so the two arrays match
    // index for index; ownedUpgrades[1] is the second upgrade added.
    void AddUpgrade(const char* id, bool interior, bool bought) {
        GUpgradeInfo info;
        info.id = GString(id);
        info.isInterior = interior ? 1 : 0;
        profile.upgrades.PushBack(info);
        GUpgradeState state;
        state.id = info.id;
        state.bought = bought ? 1 : 0;
        profile.ownedUpgrades.PushBack(state);
    }
};

using Ids = std::vector<int>;

TEST_F(Trophies, MoneyEarnsTheProsperousAndTheMillionaireTrophiesAtTheirSums) {
    const struct {
        int32_t money;
        Ids earned;
    } cases[] = {{-2000000, {}},
                 {4999, {}},
                 {5000, {GTrophy::kProsperous}},
                 {999999, {GTrophy::kProsperous}},
                 {1000000, {GTrophy::kProsperous, GTrophy::kMillionaire}}};
    for (const auto& c : cases) {
        // Every flag is cleared per case, so each sum is judged alone and not by trophies left
        // from the case before.
        for (GTrophyInfo& trophy : profile.trophies) trophy.earned = 0;
        profile.money = c.money;
        GTrophy::AwardForMoney(profile, &root, &announcer);
        EXPECT_EQ(Earned(), c.earned) << c.money;
    }
}

TEST_F(Trophies, ALevelWonInUnderAMinuteOrOnHardEarnsItsTrophy) {
    const struct {
        int32_t time;
        bool quick;
    } times[] = {{-1, false}, {0, false}, {1, true}, {59999, true}, {60000, false}};
    for (const auto& c : times) {
        GTrophyInfo* quick = profile.FindTrophy(GTrophy::kQuickLevel);
        quick->earned = 0;
        GTrophy::AwardForLevelTime(profile, c.time, &root, &announcer);
        EXPECT_EQ(quick->earned, c.quick ? 1 : 0) << c.time;
        EXPECT_EQ(GTrophy::IsQuickLevel(c.time), c.quick) << c.time;
    }
    // Only difficulty 2 earns the hard trophy; 0 and 1 leave it unearned.
    for (int difficulty : {0, 1, 2}) {
        profile.FindTrophy(GTrophy::kHardLevel)->earned = 0;
        profile.difficulty = uint8_t(difficulty);
        GTrophy::AwardForHardLevel(profile, &root, &announcer);
        EXPECT_EQ(profile.FindTrophy(GTrophy::kHardLevel)->earned, difficulty == 2 ? 1 : 0) << difficulty;
    }
}

// The room reads the time of the level last played at the player's
// difficulty; one past hard reads the hard time.
TEST_F(Trophies, TheLastLevelsTimeAtThePlayersDifficultyEarnsTheQuickTrophy) {
    // With an empty progress tree there is no record at room 0, stage 0, level 0 to read, and the
    // call must award nothing.
    GTrophy::AwardForLastLevelTime(profile, &root, &announcer);  // no record: nothing
    EXPECT_TRUE(Earned().empty());
    GLevelProgress record;
    record.times[0] = 30000, record.times[1] = 90000, record.times[2] = 45000;
    GArray<GLevelProgress> stage;
    stage.PushBack(record);
    GArray<GArray<GLevelProgress>> room;
    room.PushBack(stage);
    profile.progress.PushBack(room);
    profile.room = profile.stage = profile.level = 0;
    const struct {
        int difficulty;
        bool quick;
    } cases[] = {{0, true}, {1, false}, {2, true}, {7, true}};
    for (const auto& c : cases) {
        profile.FindTrophy(GTrophy::kQuickLevel)->earned = 0;
        profile.difficulty = uint8_t(c.difficulty);
        GTrophy::AwardForLastLevelTime(profile, &root, &announcer);
        EXPECT_EQ(profile.FindTrophy(GTrophy::kQuickLevel)->earned, c.quick ? 1 : 0) << c.difficulty;
    }
}

TEST_F(Trophies, ThePiecesMadeEarnTheFirstJewelAndWithTheDiamondTheDiamondTrophy) {
    AddJewel("ruby_ring", "g1");
    AddJewel("diamond_ring", GTrophy::kDiamondGem);
    GTrophy::AwardForJewelry(profile, &root, &announcer);
    EXPECT_EQ(Earned(), Ids{});
    profile.myJewelry.PushBack(GString("ruby_ring"));
    GTrophy::AwardForJewelry(profile, &root, &announcer);
    EXPECT_EQ(Earned(), Ids{GTrophy::kFirstJewel});
    profile.myJewelry.PushBack(GString("diamond_ring"));
    GTrophy::AwardForJewelry(profile, &root, &announcer);
    EXPECT_EQ(Earned(), (Ids{GTrophy::kFirstJewel, GTrophy::kDiamond}));
    // kFirstJewel is announced twice: the third call announces what the pieces made meet at that
    // moment, whether or not it was earned before.
    EXPECT_EQ(announcer.ids, (Ids{GTrophy::kFirstJewel, GTrophy::kFirstJewel, GTrophy::kDiamond}));
}

TEST_F(Trophies, ASaleAndTheUpgradesOwnedEarnTheirTrophies) {
    GTrophy::AwardForSales(profile, &root, &announcer);
    EXPECT_EQ(Earned(), Ids{});
    profile.soldToday.PushBack(GSoldItem());
    GTrophy::AwardForSales(profile, &root, &announcer);
    EXPECT_EQ(Earned(), Ids{GTrophy::kFirstSale});

    // Cleared so Earned below shows only what the upgrades award.
    profile.FindTrophy(GTrophy::kFirstSale)->earned = 0;
    AddUpgrade("walls", true, true);
    AddUpgrade("vase", true, false);
    AddUpgrade("sign", false, true);
    GTrophy::AwardForUpgrades(profile, &root, &announcer);
    // The unbought interior vase holds back both trophies, even though one interior and one other
    // upgrade are owned.
    EXPECT_EQ(Earned(), Ids{});
    profile.ownedUpgrades[1].bought = 1;
    GTrophy::AwardForUpgrades(profile, &root, &announcer);
    // With all three upgrades bought, the two interior ones among them, both the interior and the
    // grand-store trophies are earned in one call.
    EXPECT_EQ(Earned(), (Ids{GTrophy::kInterior, GTrophy::kGrandStore}));
}

}  // namespace
