#pragma once
// The game's trophies: their ids (the IDs of trophy.xml), the figures that
// earn them and the rules that award them, all in one place. A screen calls
// the rule when its moment comes (a piece made, a level won, a sale counted,
// the upgrades shown) with the announcer that shows what was earned; no rule
// needs a dialog. A trophy earned once stays earned and is announced once
// (GProfile::AwardTrophy).
#include <cstdint>

class GInterface;
class GProfile;
class GTrophyAnnouncer;

namespace GTrophy {

enum Id : int {
    kFirstJewel = 0,   // a piece of jewelry made
    kFirstSale = 1,    // a piece sold
    kHardLevel = 2,    // a level won on the hard difficulty
    kQuickLevel = 3,   // a level won in less than kQuickLevelTime
    kProsperous = 4,   // kProsperousMoney in the purse
    kDiamond = 5,      // a piece set with the diamond made
    kInterior = 6,     // every interior upgrade bought
    kMillionaire = 7,  // kMillionaireMoney in the purse
    kCourt = 8,        // a piece sold to the court
    kGrandStore = 9,   // every upgrade bought
};
constexpr int kCount = 10;

// A level won in less than this (milliseconds; 0 was never measured).
constexpr int32_t kQuickLevelTime = 60000;
constexpr int kHardDifficulty = 2;
constexpr int64_t kProsperousMoney = 5000, kMillionaireMoney = 1000000;
// The gem whose piece earns kDiamond.
constexpr const char* kDiamondGem = "g6";

bool IsQuickLevel(int32_t milliseconds);

// The first piece, and the first piece with the diamond, among the pieces
// made.
void AwardForJewelry(GProfile& profile, GInterface* root, GTrophyAnnouncer* announcer);
// The money in the purse (an edited profile's negative money earns nothing).
void AwardForMoney(GProfile& profile, GInterface* root, GTrophyAnnouncer* announcer);
// A won level: on the hard difficulty, and in the time given (the level's
// time, or its best time).
void AwardForHardLevel(GProfile& profile, GInterface* root, GTrophyAnnouncer* announcer);
void AwardForLevelTime(GProfile& profile, int32_t milliseconds, GInterface* root, GTrophyAnnouncer* announcer);
// The same for the level last played, by its recorded time at the player's
// difficulty (a difficulty past hard reads as hard).
void AwardForLastLevelTime(GProfile& profile, GInterface* root, GTrophyAnnouncer* announcer);
// The day's sales: at least one piece sold.
void AwardForSales(GProfile& profile, GInterface* root, GTrophyAnnouncer* announcer);
// The upgrades owned: every interior one (also when the store has none),
// and every one.
void AwardForUpgrades(GProfile& profile, GInterface* root, GTrophyAnnouncer* announcer);

}  // namespace GTrophy
