/*
 * Decides how a customer answers an offered jewel, estimates a tooltip match percentage, and books
 * a sale into the profile. DecideVerdict looks up the offered and wished jewels by id and scores
 * type, gem and price. It then picks one verdict string through a fixed order of checks, which
 * favourites, greed and patience can override. MatchPercent repeats that scoring without changing
 * the customer. Both take draws from the caller's GRandom, so calling one shifts the numbers the
 * other sees. SellOfferedJewel moves the jewel from the player's stock to the customer, moves the
 * money, resets the customer's wish, offer and patience, and saves.
 */
#include "game/trade/GSaleVerdict.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "game/app/GProfile.h"
#include "game/app/GTrophies.h"

// The eleven verdict names in their declaration order; the array size has to change with the set
// of constants.
const char* const GVerdict::kAll[11] = {kAlreadyBought, kNoMatchAnything, kNoMatchType,  kNoMatchGem,
                                        kNoMatchGemSmall, kNoMatchPrice,  kNoMatchPriceLow, kMatchAll,
                                        kGreedy,        kMatchFavorite,   kNoPatience};

bool GVerdict::MayPraise(const GString& verdict) { return verdict == kMatchAll; }

// Phrases match as substrings of the lowered text, so each entry has to be written in lower case
// or it can never match.
bool GVerdict::HighPraise(const GString& text) {
    static const char* const kPraise[] = {"perfect",     "dreamt",    "dreamed",    "just what i wanted",
                                          "the very",    "exquisite", "splendid",   "remarkable",
                                          "at last",     "exactly",   "wonderful",  "marvellous",
                                          "magnificent", "beautiful", "excellent",  "that is the one",
                                          "superb",      "delightful", "adore"};
    std::string lower = text.CStr();
    // The cast through unsigned char keeps bytes above 127, such as UTF-8 sequences, out of
    // std::tolower's undefined negative range; only ASCII letters change.
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* words : kPraise)
        if (lower.find(words) != std::string::npos) return true;
    return false;
}

namespace {

// Truncates toward zero and saturates instead of overflowing: 3.9 gives 3, -3.9 gives -3, 1e10
// gives INT32_MAX.
int Truncated(double v) { return v >= 2147483647.0 ? INT32_MAX : v <= -2147483648.0 ? INT32_MIN : int(v); }

// Saturates a 64-bit money sum or difference to the int range.
int Clamp32(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int(v); }

// Each call consumes one value of the generator, so the number and order of draws changes every
// later result.
int Draw(GRandom& random) { return random.Next() % 100; }

// The chance that the wished gem is big enough: the wished jewel's first
// percentage (0 when it has none), raised by respect and discount.
int GemChance(const GJewelryInfo& wished, int respect, int discount) {
    const int percent = wished.gemPercents.IsEmpty() ? 0 : wished.gemPercents[0];
    // For non-negative respect, respect - respect / 2 is half of respect rounded up; e.g. percent
    // 40, respect 7, discount 10: 40 + 4 / 2.5 + 10 = 51.6, truncated to 51.
    return Truncated(double(percent) + (respect - respect / 2) / 2.5 + discount);
}

// Greed 30 succeeds on draws 0 to 29; greed 0 never succeeds on draws of 0 to 99.
bool Greedy(const GClientInfo& client, GRandom& random) { return client.greed > Draw(random); }

}  // namespace

int DiscountedPrice(int price, int discount) {
    if (discount == 0) return price;
    // E.g. price 250, discount 20: 250 - 20 x 2.5 = 200; a negative discount raises the price, and
    // a discount above 100 gives a negative price.
    return Truncated(price - discount * (price * 0.01));
}

// Returns the first jewel with the id as a pointer into the array, valid only while the array is
// unchanged; an empty id never matches.
const GJewelryInfo* FindJewel(const GArray<GJewelryInfo>& jewelry, const GString& id) {
    if (id.IsEmpty()) return nullptr;
    for (const GJewelryInfo& j : jewelry)
        if (j.id == id) return &j;
    return nullptr;
}

GString DecideVerdict(GClientInfo& c, const GArray<GJewelryInfo>& jewelry, GRandom& random) {
    const GJewelryInfo* offered = FindJewel(jewelry, c.offeredJewelry);
    // Returns before any draw or patience change, so an unknown offer leaves the customer
    // untouched.
    if (!offered) return GString();
    const bool favorite = ListContains(c.favorites, offered->id);
    const GJewelryInfo* wished = FindJewel(jewelry, c.wishedJewelry);

    // Without a wished jewel, typeMatch and gemMatch stay 0, so the type and gem checks fail
    // whenever they are enabled.
    const int typeMatch = wished && wished->type == offered->type;
    int gemMatch = 0;
    if (wished && !wished->gems.IsEmpty()) {
        // Each gem of the piece that is the wished one is tested; the last
        // test decides.
        for (const GString& gem : offered->gems) {
            if (gem != wished->gems[0]) continue;
            gemMatch = 1;
            const int r = Draw(random);
            // gemMatch is 1 when the gem is present and big enough, and -1 when the draw beat the
            // chance; every matching gem takes its own draw.
            if (GemChance(*wished, c.respect, c.discount) < r) gemMatch = -1;
        }
    }
    const int price = DiscountedPrice(offered->price, c.discount);
    int priceMatch = 0;
    // With no bounds, the price only has to fit the budget. Otherwise, over budget stays 0 (too
    // dear), above maxPrice becomes 0, and below minPrice becomes -1 (too cheap), tested last.
    if (c.maxPrice == -1 && c.minPrice == -1) {
        priceMatch = price <= c.rich;
    } else if (price <= c.rich) {
        priceMatch = 1;
        if (c.maxPrice != -1 && price > c.maxPrice) priceMatch = 0;
        if (c.minPrice != -1 && price < c.minPrice) priceMatch = -1;
    }
    // Every verdict costs a point, and only the two accepting branches give it back.
    --c.currentPatience;

    GString verdict;
    // Only customers with keepsJewelry 1 remember purchases; a repeat offer skips all matching,
    // favourites included.
    if (c.keepsJewelry == 1 && ListContains(c.jewelry, offered->id)) {
        verdict = GVerdict::kAlreadyBought;
    } else {
        bool failed = true;
        // This needs every test to fail, and the price test fails here only with priceMatch 0, so
        // a too-cheap piece falls through. The branch order puts type before gem and gem before
        // price.
        if (!typeMatch && c.checkType && !gemMatch && c.checkGem && !priceMatch)
            verdict = GVerdict::kNoMatchAnything;
        else if (!typeMatch && c.checkType)
            verdict = GVerdict::kNoMatchType;
        else if (gemMatch == 0 && c.checkGem)
            verdict = GVerdict::kNoMatchGem;
        else if (gemMatch == -1 && c.checkGem)
            verdict = GVerdict::kNoMatchGemSmall;
        else if (priceMatch == 0)
            verdict = GVerdict::kNoMatchPrice;
        else if (priceMatch == -1)
            verdict = GVerdict::kNoMatchPriceLow;
        else {
            failed = false;
            ++c.currentPatience;
            verdict = GVerdict::kMatchAll;
            // Greed applies only without a discount, and the patience point given back stays.
            if (c.discount == 0 && Greedy(c, random)) verdict = GVerdict::kGreedy;
        }
        // A customer who asked for nothing in particular takes nothing.
        if (!c.checkGem && !c.checkType && !c.checkPrice) {
            verdict = GVerdict::kNoMatchAnything;
            failed = true;
        }
        // A favourite rescues any failed verdict except a too-dear price; a too-cheap favourite is
        // still taken.
        if (failed && favorite) {
            if (priceMatch == 0) {
                verdict = GVerdict::kNoMatchPrice;
            } else {
                ++c.currentPatience;
                verdict = GVerdict::kMatchFavorite;
                if (c.discount == 0 && Greedy(c, random)) verdict = GVerdict::kGreedy;
            }
        }
    }
    // Checked last, so it replaces whatever was chosen once the count lands exactly on 0.
    if (c.currentPatience == 0) verdict = GVerdict::kNoPatience;
    return verdict;
}

// Scores like DecideVerdict but stops at the first matching gem, so it draws at most once.
int MatchPercent(const GClientInfo& c, const GJewelryInfo* wished, const GJewelryInfo* hovered, GRandom& random) {
    if (!wished || !hovered) return -1;
    const bool type = wished->type == hovered->type;
    int gem = 0, chance = 0;
    if (!wished->gems.IsEmpty()) {
        for (const GString& g : hovered->gems) {
            if (g != wished->gems[0]) continue;
            gem = 1;
            const int r = Draw(random);
            // chance is set only when the wished gem is present; without it, the cases that report
            // chance give 0.
            chance = GemChance(*wished, c.respect, c.discount);
            if (chance < r) gem = -1;
            break;
        }
    }
    // Undiscounted prices; the budget is tested with the wished jewel's.
    int price = 0;
    if (c.maxPrice == -1 && c.minPrice == -1) {
        price = wished->price <= c.rich;
    } else if (wished->price <= c.rich) {
        price = 1;
        if (c.maxPrice != -1 && hovered->price > c.maxPrice) price = 0;
        if (c.minPrice != -1 && hovered->price < c.minPrice) price = -1;
    }
    // A fitting price earns 50, a too-cheap one 20, and a too-dear one 0.
    const int priceShare = price == 1 ? 50 : price == -1 ? 20 : 0;
    int percent = 0;
    const bool p = c.checkPrice, g = c.checkGem, t = c.checkType;
    // Only the first combination of flags that holds applies, and none gives 0; e.g. price fits,
    // type matches, gem too small: 20 + 30 + 0 = 50.
    if (p && g && t)
        percent = price == 1 && gem == 1 && type ? chance : (price == 1 ? 20 : 0) + (type ? 30 : 0) + (gem == 1 ? 50 : 0);
    else if (g && t)
        percent = (type ? 50 : 0) + (gem == 1 ? 50 : 0);
    else if (p && t)
        percent = priceShare + (type ? 50 : 0);
    else if (p && g)
        percent = priceShare + (gem == 1 ? 50 : 0);
    else if (p)
        percent = price == 1 ? 100 : price == -1 ? 20 : 0;
    else if (g)
        percent = gem == 1 ? chance : 0;
    else if (t)
        percent = type ? 100 : 0;
    // Capped because chance can pass 100 after the respect and discount bonuses.
    return percent > 100 ? 100 : percent;
}

bool SellOfferedJewel(GClientInfo& c, GProfile& profile, const GString& otherCustomer, GInterface* root,
                      GTrophyAnnouncer* announcer, GSoldItem* soldItem) {
    bool sold = false;
    // Price data comes from the profile's own table; if the id is unknown there, the loop stops
    // without a sale.
    for (uint32_t k = 0; k < profile.myJewelry.Count(); ++k) {
        if (profile.myJewelry[k] != c.offeredJewelry) continue;
        const GJewelryInfo* jewel = profile.FindJewelry(c.offeredJewelry);
        if (!jewel) break;
        const GString id = jewel->id;
        GSoldItem item;
        item.jewelryId = id;
        // A sale never takes money from the player.
        item.price = std::max(0, DiscountedPrice(jewel->price, c.discount));
        profile.soldToday.PushBack(item);
        if (soldItem) *soldItem = item;
        // The budget runs out at 0, as the script's "rich" leaves it.
        const int64_t rich = int64_t(c.rich) - item.price;
        c.rich = rich < 0 ? 0 : Clamp32(rich);
        ++c.purchases;
        // Clamp32 keeps the player's money from wrapping past INT32_MAX.
        profile.money = Clamp32(int64_t(profile.money) + item.price);
        profile.myJewelry.RemoveRange(k, 1);
        // Only the first conversation entry equal to the sold id is removed.
        for (uint32_t i = 0; i < profile.conversation.Count(); ++i) {
            if (profile.conversation[i] != id) continue;
            profile.conversation.RemoveRange(i, 1);
            break;
        }
        if (!otherCustomer.IsEmpty()) {
            GClientInfo* other = profile.GetVisitor(otherCustomer);
            if (other && other->keepsJewelry == 1) other->jewelry.PushBack(id);
        }
        if (c.keepsJewelry == 1) c.jewelry.PushBack(id);
        if (id == kGameCompleteJewel && c.name == kGameCompleteCustomer) profile.gameCompleteState = kGameCompleteState;
        if (c.name == kGameCompleteCustomer || c.name == kCourtCustomer) profile.AwardTrophy(GTrophy::kCourt, root, announcer);
        // Bounds and checks are cleared so the next wish starts with no constraints.
        c.offeredJewelry.Clear();
        c.minPrice = c.maxPrice = -1;
        c.checkGem = c.checkType = c.checkPrice = 0;
        sold = true;
        break;
    }
    // These steps run even without a sale, so a failed sale also drops the wish and offer,
    // restores patience and stores the visitor.
    c.wishedJewelry.Clear();
    c.offeredJewelry.Clear();
    c.currentPatience = c.patience;
    profile.StoreVisitorState(&c);
    profile.Save();
    return sold;
}

int64_t TakingsToday(const GProfile& profile) {
    int64_t takings = 0;
    for (const GSoldItem& item : profile.soldToday)
        if (FindJewel(profile.jewelry, item.jewelryId)) takings += item.price;
    return takings;
}
