#pragma once
// The sale verdict, the sale's bookkeeping and the match percentage of the
// customer screen, as functions of the customer record, the jewel
// definitions and the profile; no screen is involved.
//
// The verdict compares the offered jewel with the one the customer wishes
// (type; gem, with a random size test; price within the budget and the
// bounds the conversation set), honours favourites, greed, patience and
// earlier purchases, and names the script block the customer answers
// from. Random numbers come from the caller's generator (the customer
// screen owns one, seeded from the seed source); each draw is Next() % 100.
#include "core/GRandom.h"
#include "core/GString.h"
#include "game/app/GGameData.h"

class GInterface;
class GProfile;
class GTrophyAnnouncer;

namespace GVerdict {
constexpr const char* kAlreadyBought = "ALREADY_BOUGHT";
constexpr const char* kNoMatchAnything = "NO_MATCH_ANYTHING";
constexpr const char* kNoMatchType = "NO_MATCH_TYPE";
constexpr const char* kNoMatchGem = "NO_MATCH_GEM";
constexpr const char* kNoMatchGemSmall = "NO_MATCH_GEM_SMALL";
constexpr const char* kNoMatchPrice = "NO_MATCH_PRICE";
constexpr const char* kNoMatchPriceLow = "NO_MATCH_PRICE_LOW";
constexpr const char* kMatchAll = "MATCH_ALL";
constexpr const char* kGreedy = "GREEDY";
constexpr const char* kMatchFavorite = "MATCH_FAVORITE";
constexpr const char* kNoPatience = "NO_PATIENCE";
// Every verdict, each the name of a block every customer script holds.
extern const char* const kAll[11];
// Whether a customer answering with the verdict may praise the piece: only
// a full match. Every other verdict refuses the piece, or takes one that is
// not what was asked for (a favourite; a full match or a favourite found
// too dear), and the scripts' texts for it must not sound delighted.
bool MayPraise(const GString& verdict);
// Whether a text holds words of high praise ("perfect", "the very piece",
// "exquisite"...), compared without regard to case.
bool HighPraise(const GString& text);
}  // namespace GVerdict

// The two named customers of the story: selling them anything earns the
// trophy of the court (GTrophy::kCourt), and selling the first one the
// game's last jewel completes the game.
constexpr const char* kGameCompleteCustomer = "Duchess Verena";
constexpr const char* kCourtCustomer = "Duke Anselm";
constexpr const char* kGameCompleteJewel = "s30j2";
constexpr int kGameCompleteState = 2;

// The price after the discount (percent): trunc(price - discount x
// (price x 0.01)), the price itself without a discount.
int DiscountedPrice(int price, int discount);
const GJewelryInfo* FindJewel(const GArray<GJewelryInfo>& jewelry, const GString& id);

// The verdict on the customer's offered jewel: the name of the block the
// customer answers from. Lowers the current patience by one (and raises it
// again on a match). Empty when no known jewel is offered; nothing changes
// then.
GString DecideVerdict(GClientInfo& client, const GArray<GJewelryInfo>& jewelry, GRandom& random);

// The tooltip's match percentage of the hovered jewel against the wished
// one (0 to 100), -1 when either is missing. Changes nothing but draws
// like the verdict's gem test.
int MatchPercent(const GClientInfo& client, const GJewelryInfo* wished, const GJewelryInfo* hovered,
                 GRandom& random);

// Sells the offered jewel to the customer when it is in stock: the sold-today
// list, the customer's budget (never below 0) and bought list (and the bought
// list of the customer named by otherCustomer, when set), the player's money
// and stock, the named customers' rules. Then, sold or not, the wish and
// offer are cleared, the patience restored, the visitor stored and the
// profile saved. True when a jewel was sold (its record in item).
bool SellOfferedJewel(GClientInfo& client, GProfile& profile, const GString& otherCustomer, GInterface* root,
                      GTrophyAnnouncer* announcer, GSoldItem* item = nullptr);

// The day's takings: the prices of the pieces sold today that the jewelry
// table knows, summed in 64 bits (each price may be as large as a price can
// be).
int64_t TakingsToday(const GProfile& profile);
