// The sale verdict with scripted draws, the match percentage over the check
// flags, and the sale's bookkeeping down to the profile on disk.
#include "game/trade/GSaleVerdict.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TradeTestSupport.h"
#include "game/app/GTrophies.h"
#include "support/ScopedDataFolder.h"

namespace {

// A generator whose first draws (Next() % 100) are the given ones.
GRandom Scripted(const std::vector<int>& draws) {
    // Tries seeds from 1 upward until a generator's first draws, each taken modulo 100, equal the
    // list in order, then returns a fresh generator on that seed so the draws start over for the
    // code under test. An empty list matches seed 1 at once. Only the listed draws are fixed;
    // later draws are whatever that seed yields.
    for (uint32_t seed = 1;; ++seed) {
        GRandom random(seed);
        bool all = true;
        for (int d : draws) all = all && random.Next() % 100 == d;
        if (all) return GRandom(seed);
    }
}

// Adds two rings priced 250: tworuby carries two rubies at 40 percent each, and nochance carries
// one ruby with no percentages. The client starts with respect 50, a budget of 1000 and a patience
// of 3 out of 3.
class SaleVerdict : public TradeTest {
protected:
    void SetUp() override {
        TradeTest::SetUp();
        profile.jewelry.PushBack(Jewel("tworuby", "ring", {"ruby", "ruby"}, {40, 40}, 250, false));
        profile.jewelry.PushBack(Jewel("nochance", "ring", {"ruby"}, {}, 250, false));
        client.respect = 50, client.rich = 1000, client.patience = client.currentPatience = 3;
    }
};

// One row of the verdict table: the offered and wished ids, the three check flags, the draws the
// scripted generator must yield first, an edit made to the row's own client, and the verdict and
// remaining patience expected.
struct VerdictCase {
    const char* what;
    const char* offered;
    const char* wished;
    int checkPrice, checkGem, checkType;
    std::vector<int> draws;
    // A plain function pointer, so only lambdas without captures fit here.
    void (*tweak)(GClientInfo&);
    const char* verdict;
    int patience;  // after the verdict
};

}  // namespace

// Reading the rows: a failed verdict costs one patience (3 becomes 2), a match keeps it, and
// failing on the last patience gives NO_PATIENCE with 0 left. A draw equal to the gem threshold
// passes and one above fails. Greed strikes when the draw is below it, so greed 50 strikes on 49
// but not on 50. The trailing 99 keeps the default greed of 0 from striking.
TEST_F(SaleVerdict, EachCaseNamesItsBlock) {
    const auto none = [](GClientInfo&) {};
    const VerdictCase cases[] = {
        {"no flags: even a full match is nothing", "ring1", "ring1", 0, 0, 0, {0, 99}, none, "NO_MATCH_ANYTHING", 3},
        {"a full match", "ring1", "ring1", 1, 1, 1, {0, 99}, none, "MATCH_ALL", 3},
        {"type, gem and price all wrong", "plain", "ring1", 1, 1, 1, {}, [](GClientInfo& c) { c.rich = 50; },
         "NO_MATCH_ANYTHING", 2},
        {"the wrong type", "pearl2", "ring1", 1, 1, 1, {0}, none, "NO_MATCH_TYPE", 2},
        {"no gem", "plain", "ring1", 1, 1, 0, {}, none, "NO_MATCH_GEM", 2},
        {"t = 50 holds against 50", "ring1", "ring1", 0, 1, 0, {50, 99}, none, "MATCH_ALL", 3},
        {"t = 50 fails against 51", "ring1", "ring1", 0, 1, 0, {51}, none, "NO_MATCH_GEM_SMALL", 2},
        {"each matching gem draws; the last decides", "tworuby", "ring1", 0, 1, 0, {99, 0, 99}, none, "MATCH_ALL", 3},
        {"a wish without percentages reads 0", "nochance", "nochance", 0, 1, 0, {21},
         [](GClientInfo& c) { c.respect = 40; }, "NO_MATCH_GEM_SMALL", 2},
        {"over the budget", "ring1", "ring1", 1, 0, 0, {0}, [](GClientInfo& c) { c.rich = 249; }, "NO_MATCH_PRICE", 2},
        {"the budget exactly", "ring1", "ring1", 1, 0, 0, {0, 99}, [](GClientInfo& c) { c.rich = 250; }, "MATCH_ALL", 3},
        {"the upper bound exactly", "ring1", "ring1", 1, 0, 0, {0, 99}, [](GClientInfo& c) { c.maxPrice = 250; },
         "MATCH_ALL", 3},
        {"above the upper bound", "ring1", "ring1", 1, 0, 0, {0}, [](GClientInfo& c) { c.maxPrice = 249; },
         "NO_MATCH_PRICE", 2},
        {"the lower bound exactly", "ring1", "ring1", 1, 0, 0, {0, 99}, [](GClientInfo& c) { c.minPrice = 250; },
         "MATCH_ALL", 3},
        {"below the lower bound", "ring1", "ring1", 1, 0, 0, {0}, [](GClientInfo& c) { c.minPrice = 251; },
         "NO_MATCH_PRICE_LOW", 2},
        {"the discount lowers the price", "pearl2", "pearl2", 1, 0, 0, {0, 99},
         [](GClientInfo& c) { c.rich = 360, c.discount = 10; }, "MATCH_ALL", 3},
        {"greed", "ring1", "ring1", 1, 1, 1, {0, 49}, [](GClientInfo& c) { c.greed = 50; }, "GREEDY", 3},
        {"greed that does not strike", "ring1", "ring1", 1, 1, 1, {0, 50}, [](GClientInfo& c) { c.greed = 50; },
         "MATCH_ALL", 3},
        {"never greedy with a discount", "ring1", "ring1", 1, 1, 1, {0},
         [](GClientInfo& c) { c.greed = 100, c.discount = 10; }, "MATCH_ALL", 3},
        {"already bought", "ring1", "ring1", 1, 1, 1, {0}, [](GClientInfo& c) { c.jewelry = Names({"ring1"}); },
         "ALREADY_BOUGHT", 2},
        {"bought, but not remembered", "ring1", "ring1", 1, 1, 1, {0, 99},
         [](GClientInfo& c) { c.jewelry = Names({"ring1"}), c.keepsJewelry = 0; }, "MATCH_ALL", 3},
        {"a favourite of the wrong type", "pearl2", "ring1", 0, 0, 1, {0, 99},
         [](GClientInfo& c) { c.favorites = Names({"pearl2"}); }, "MATCH_FAVORITE", 3},
        {"a favourite above the budget", "pearl2", "ring1", 0, 0, 1, {0},
         [](GClientInfo& c) { c.favorites = Names({"pearl2"}), c.rich = 300; }, "NO_MATCH_PRICE", 2},
        {"a greedy favourite", "pearl2", "ring1", 0, 0, 1, {0, 10},
         [](GClientInfo& c) { c.favorites = Names({"pearl2"}), c.greed = 11; }, "GREEDY", 3},
        {"the last patience and a failed offer", "plain", "ring1", 0, 0, 1, {},
         [](GClientInfo& c) { c.currentPatience = 1; }, "NO_PATIENCE", 0},
        {"the last patience and a full match", "ring1", "ring1", 1, 1, 1, {0, 99},
         [](GClientInfo& c) { c.currentPatience = 1; }, "MATCH_ALL", 1},
        {"no wish at all", "ring1", "", 1, 0, 1, {}, none, "NO_MATCH_TYPE", 2},
    };
    // Each row works on a copy of the fixture's client, so a tweak or a lost patience never leaks
    // into the next row.
    for (const VerdictCase& c : cases) {
        GClientInfo customer = client;
        customer.offeredJewelry = GString(c.offered), customer.wishedJewelry = GString(c.wished);
        customer.checkPrice = c.checkPrice, customer.checkGem = c.checkGem, customer.checkType = c.checkType;
        c.tweak(customer);
        // A fresh scripted generator per row, so the row's draws are the first ones DecideVerdict
        // sees.
        GRandom random = Scripted(c.draws);
        EXPECT_EQ(DecideVerdict(customer, profile.jewelry, random), GString(c.verdict)) << c.what;
        EXPECT_EQ(customer.currentPatience, c.patience) << c.what;
    }
}

// An empty id and an id missing from the table both give an empty verdict and cost no patience.
// One generator serves both offers.
TEST_F(SaleVerdict, NothingOfferedChangesNothing) {
    GRandom random(1);
    for (const char* offered : {"", "gone"}) {
        client.offeredJewelry = GString(offered);
        EXPECT_TRUE(DecideVerdict(client, profile.jewelry, random).IsEmpty()) << offered;
        EXPECT_EQ(client.currentPatience, 3) << offered;
    }
}

// MatchPercent takes the client, the wished jewel (always ring1 here) and the hovered one, and
// returns the chance shown to the player. Respect 0 leaves ring1's own 40 as the gem chance. The
// rows show that a below-bound price adds only 20 where a fitting one adds more.
TEST_F(SaleVerdict, TheMatchPercentageFollowsTheCheckFlags) {
    client.respect = 0;  // the gem chance is ring1's own 40
    const GJewelryInfo* ring = FindJewel(profile.jewelry, GString("ring1"));
    const GJewelryInfo* pearl = FindJewel(profile.jewelry, GString("pearl2"));
    const GJewelryInfo* plain = FindJewel(profile.jewelry, GString("plain"));
    const struct {
        const char* flags;  // p, g, t
        const GJewelryInfo* hovered;
        int draw;
        int rich, minPrice;
        int percent;
    } cases[] = {
        {"pgt", ring, 0, 1000, -1, 40},     // all matches: the gem chance
        {"pgt", ring, 99, 1000, -1, 50},    // a small gem: 20 + 30
        {"pgt", pearl, 0, 100, -1, 50},     // the gem alone
        {"gt", ring, 0, 1000, -1, 100},
        {"gt", ring, 99, 1000, -1, 50},
        {"pt", ring, 0, 1000, 300, 70},     // below the lower bound: 20
        {"pt", plain, 0, 1000, -1, 50},
        {"pg", ring, 0, 1000, -1, 100},
        {"pg", ring, 99, 100, -1, 0},
        {"p", ring, 0, 1000, -1, 100},
        {"p", ring, 0, 1000, 300, 20},
        {"p", ring, 0, 249, -1, 0},         // the wished jewel's price tests the budget
        {"g", ring, 0, 1000, -1, 40},
        {"g", ring, 41, 1000, -1, 0},
        {"g", plain, 0, 1000, -1, 0},
        {"t", ring, 0, 1000, -1, 100},
        {"t", pearl, 0, 1000, -1, 0},
        {"", ring, 0, 1000, -1, 0},
    };
    // Each row sets its flags from the letters p, g and t, and sets the budget, the lower bound
    // and a single scripted draw. The rows share the fixture's client, so every field a row relies
    // on is set again here.
    for (const auto& c : cases) {
        const std::string f = c.flags;
        client.checkPrice = f.find('p') != std::string::npos;
        client.checkGem = f.find('g') != std::string::npos;
        client.checkType = f.find('t') != std::string::npos;
        client.rich = c.rich, client.minPrice = c.minPrice;
        GRandom random = Scripted({c.draw});
        EXPECT_EQ(MatchPercent(client, ring, c.hovered, random), c.percent) << c.flags << " " << c.draw;
    }
    GRandom random(1);
    // A missing wished or hovered jewel gives -1 rather than a percentage.
    EXPECT_EQ(MatchPercent(client, nullptr, ring, random), -1);
    EXPECT_EQ(MatchPercent(client, ring, nullptr, random), -1);
    // Above a hundred: a hundred.
    GJewelryInfo sure = *ring;
    // A gem chance of 100 together with respect 100 would pass a hundred, and the result is held
    // at 100.
    sure.gemPercents[0] = 100;
    client.respect = 100, client.checkPrice = 0, client.checkGem = 1, client.checkType = 0;
    EXPECT_EQ(MatchPercent(client, &sure, ring, random), 100);
}

// The discount is a percentage taken off with truncation: 99 less 15 percent is 84.15, which
// becomes 84. A discount above 100 gives a negative price, which DiscountedPrice itself does not
// stop.
TEST_F(SaleVerdict, DiscountedPricesTruncate) {
    EXPECT_EQ(DiscountedPrice(99, 15), 84);
    EXPECT_EQ(DiscountedPrice(99, 0), 99);
    EXPECT_EQ(DiscountedPrice(400, 10), 360);
    EXPECT_EQ(DiscountedPrice(100, 150), -50);
    // A discount of -100 would double INT32_MAX, and the result stops at INT32_MAX instead of
    // wrapping.
    EXPECT_EQ(DiscountedPrice(2147483647, -100), 2147483647);
}

namespace {

// Opens the profile Ann with money 100 and stock of pearl2 and two ring1s; the conversation list
// copies that stock. It adds the crown that ends the game, priced 900. The client offers and
// wishes ring1 with all checks on, bounds 10 to 900, budget 200, discount 20, and one patience
// left.
class Sale : public SaleVerdict {
protected:
    // A member, so it is constructed before SetUp opens any profile and lasts the whole test.
    ScopedDataFolder folder;
    void SetUp() override {
        SaleVerdict::SetUp();
        profile.OpenProfiles();
        profile.SelectProfile(GString("Ann"));
        profile.jewelry.PushBack(Jewel(kGameCompleteJewel, "crown", {}, {}, 900, false));
        profile.money = 100;
        profile.myJewelry = Names({"pearl2", "ring1", "ring1"});
        profile.conversation = profile.myJewelry;
        client.offeredJewelry = client.wishedJewelry = GString("ring1");
        client.minPrice = 10, client.maxPrice = 900, client.checkGem = client.checkPrice = client.checkType = 1;
        client.currentPatience = 1, client.rich = 200, client.discount = 20;
    }
    // A second GProfile opened from storage without selecting a profile; the tests read the sale's
    // saved values back through it, apart from the in-memory profile.
    std::unique_ptr<GProfile> OnDisk() {
        std::unique_ptr<GProfile> disk(new GProfile);
        disk->OpenProfiles();
        return disk;
    }
};

}  // namespace

// ring1 at 250 less 20 percent sells for 200. That empties the 200 budget and raises the money
// from 100 to 300. Afterwards the offer, wish, bounds (-1) and flags are cleared and patience
// refills to 3.
TEST_F(Sale, ASaleMovesTheJewelAndTheMoneyAndIsSaved) {
    GSoldItem item;
    ASSERT_TRUE(SellOfferedJewel(client, profile, GString(), nullptr, nullptr, &item));
    EXPECT_EQ(item.jewelryId, GString("ring1"));
    EXPECT_EQ(item.price, 200);
    ASSERT_EQ(profile.soldToday.Count(), 1u);
    EXPECT_EQ(profile.soldToday[0].price, 200);
    EXPECT_EQ(profile.money, 300);
    EXPECT_EQ(client.rich, 0);
    EXPECT_EQ(client.purchases, 1);
    EXPECT_EQ(client.jewelry.Count(), 1u);
    // Only one of the two ring1 entries leaves stock, and the conversation list shrinks with it.
    EXPECT_EQ(profile.myJewelry.Count(), 2u);  // one of the two rings
    EXPECT_EQ(profile.conversation.Count(), 2u);
    EXPECT_TRUE(client.offeredJewelry.IsEmpty());
    EXPECT_TRUE(client.wishedJewelry.IsEmpty());
    EXPECT_EQ(client.minPrice, -1);
    EXPECT_EQ(client.maxPrice, -1);
    EXPECT_EQ(client.checkGem + client.checkPrice + client.checkType, 0);
    EXPECT_EQ(client.currentPatience, 3);
    EXPECT_EQ(profile.gameCompleteState, 0);

    // Re-reading from storage shows the money, the stock and the visitor's record were all saved
    // by the sale itself.
    const std::unique_ptr<GProfile> disk = OnDisk();
    EXPECT_EQ(disk->money, 300);
    EXPECT_EQ(disk->myJewelry.Count(), 2u);
    const GClientInfo* record = disk->GetVisitor(client.name);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->rich, 0);
    ASSERT_EQ(record->jewelry.Count(), 1u);
    EXPECT_EQ(record->jewelry[0], GString("ring1"));
}

// With no discount the full 250 comes off 1000, leaving 750. With keepsJewelry at 0 the bought
// ring is not recorded.
TEST_F(Sale, ARichCustomerKeepsTheRestAndAForgetfulOneNoList) {
    client.rich = 1000, client.keepsJewelry = 0, client.discount = 0;
    ASSERT_TRUE(SellOfferedJewel(client, profile, GString(), nullptr, nullptr));
    EXPECT_EQ(client.rich, 750);
    EXPECT_TRUE(client.jewelry.IsEmpty());
}

// A budget the price passes runs out at 0, and money near the largest sum
// stops there.
TEST_F(Sale, TheBudgetStopsAt0AndTheMoneyAtItsLargestSum) {
    // The price is 200 throughout. A budget of 150 still buys and ends at 0 rather than -50. Money
    // of INT32_MAX - 150 plus 200 stops at INT32_MAX, and a budget of INT32_MAX loses exactly 200.
    const struct {
        int32_t rich, money;
        int32_t richAfter, moneyAfter;
    } cases[] = {
        {200, 100, 0, 300},
        {150, 100, 0, 300},
        {0, INT32_MAX - 150, 0, INT32_MAX},
        {INT32_MAX, INT32_MAX, INT32_MAX - 200, INT32_MAX},
    };
    for (const auto& c : cases) {
        // The sale removes the ring and clears the offer, so each row restocks and re-offers it.
        client.offeredJewelry = GString("ring1");
        profile.myJewelry = Names({"ring1"});
        client.rich = c.rich, profile.money = c.money;
        ASSERT_TRUE(SellOfferedJewel(client, profile, GString(), nullptr, nullptr)) << c.rich;
        EXPECT_EQ(client.rich, c.richAfter) << c.rich << " " << c.money;
        EXPECT_EQ(profile.money, c.moneyAfter) << c.rich << " " << c.money;
    }
}

// A sale never books a negative price: a discount past a hundred percent
// (a record edited by hand) or a jewel without a price sells for $0.
TEST_F(Sale, ASaleNeverTakesThePlayersMoney) {
    // A price of -1 marks a jewel without a price.
    profile.jewelry.PushBack(Jewel("unpriced", "ring", {}, {}, -1, false));
    const struct {
        const char* jewel;
        int discount;
    } cases[] = {{"ring1", 150}, {"ring1", 100}, {"ring1", INT32_MAX}, {"unpriced", 0}};
    for (const auto& c : cases) {
        client.offeredJewelry = GString(c.jewel);
        profile.myJewelry = Names({c.jewel});
        client.discount = c.discount, profile.money = 100;
        GSoldItem item;
        ASSERT_TRUE(SellOfferedJewel(client, profile, GString(), nullptr, nullptr, &item)) << c.jewel;
        EXPECT_EQ(item.price, 0) << c.jewel << " " << c.discount;
        // Rows accumulate in soldToday, so the row's own sale is the last entry.
        EXPECT_EQ(profile.soldToday[profile.soldToday.Count() - 1].price, 0) << c.jewel << " " << c.discount;
        EXPECT_EQ(profile.money, 100) << c.jewel << " " << c.discount;
    }
}

// plain is in the table but not in the stock, so the sale returns false and no money or jewel
// moves. The offer and wish are still cleared, patience still refills to 3, and the visitor is
// still written to storage.
TEST_F(Sale, AJewelNotInStockSellsNothingButStillSaves) {
    client.offeredJewelry = GString("plain");
    EXPECT_FALSE(SellOfferedJewel(client, profile, GString(), nullptr, nullptr));
    EXPECT_EQ(profile.money, 100);
    EXPECT_TRUE(profile.soldToday.IsEmpty());
    EXPECT_EQ(profile.myJewelry.Count(), 3u);
    EXPECT_TRUE(client.offeredJewelry.IsEmpty());
    EXPECT_TRUE(client.wishedJewelry.IsEmpty());
    EXPECT_EQ(client.minPrice, 10);  // the bounds stay for the next offer
    EXPECT_EQ(client.currentPatience, 3);
    ASSERT_NE(OnDisk()->GetVisitor(client.name), nullptr);
}

// The court trophy must be in the profile's list to be earned. A budget of 5000 covers the crown's
// 900 even before the discount.
TEST_F(Sale, TheNamedCustomersEarnTheTrophyAndTheLastJewelEndsTheGame) {
    GTrophyInfo court;
    court.id = GTrophy::kCourt;
    profile.trophies.PushBack(court);
    profile.myJewelry.PushBack(GString(kGameCompleteJewel));
    // The second named customer buys the last jewel: the trophy only.
    client.name = GString(kCourtCustomer), client.rich = 5000;
    client.offeredJewelry = GString(kGameCompleteJewel);
    ASSERT_TRUE(SellOfferedJewel(client, profile, GString(), nullptr, nullptr));
    // Selling the crown to kCourtCustomer marks the trophy earned but leaves the game incomplete.
    EXPECT_EQ(profile.FindTrophy(GTrophy::kCourt)->earned, 1);
    EXPECT_EQ(profile.gameCompleteState, 0);
    // The first one buys it: the game is complete.
    profile.myJewelry.PushBack(GString(kGameCompleteJewel));
    client.name = GString(kGameCompleteCustomer);
    client.offeredJewelry = GString(kGameCompleteJewel);
    ASSERT_TRUE(SellOfferedJewel(client, profile, GString(), nullptr, nullptr));
    // The sale to kGameCompleteCustomer sets the completion state, and the reread below shows it
    // was saved.
    EXPECT_EQ(profile.gameCompleteState, kGameCompleteState);
    EXPECT_EQ(OnDisk()->gameCompleteState, kGameCompleteState);
}

// A recipient named in the sale is looked up by name, and the ring lands on that customer's list
// (found here by id c2). The buyer's own list still gains the ring as well.
TEST_F(Sale, AGiftGoesOnTheOtherCustomersList) {
    GClientInfo friendOf;
    friendOf.id = GString("c2"), friendOf.name = GString("Lord Fern");
    profile.clients.PushBack(friendOf);
    ASSERT_TRUE(SellOfferedJewel(client, profile, GString("Lord Fern"), nullptr, nullptr));
    const GClientInfo* other = profile.FindClient(GString("c2"));
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->jewelry.Count(), 1u);
    EXPECT_EQ(other->jewelry[0], GString("ring1"));
    EXPECT_EQ(client.jewelry.Count(), 1u);
}

// The day's takings count the pieces the table knows, whole in 64 bits.
TEST_F(Sale, TheTakingsAreTheKnownPiecesPricesSummedWhole) {
    // An empty day takes nothing.
    EXPECT_EQ(TakingsToday(profile), 0);
    // ghost is not in the jewel table, so its price is left out of the takings.
    for (const char* id : {"ring1", "ghost", "pearl2"}) {
        GSoldItem item;
        item.jewelryId = GString(id);
        item.price = INT32_MAX;
        profile.soldToday.PushBack(item);
    }
    // Two prices of INT32_MAX add up in 64 bits to twice INT32_MAX, without wrapping.
    EXPECT_EQ(TakingsToday(profile), 2 * int64_t(INT32_MAX));
}
