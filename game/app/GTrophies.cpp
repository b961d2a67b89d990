/*
 * Implements the trophy rules as free functions. Each one reads the profile, checks its own
 * condition and passes root and announcer on to GProfile::AwardTrophy, leaving any repeated award
 * to that call.
 */
#include "game/app/GTrophies.h"

#include "game/app/GProfile.h"

namespace GTrophy {

// Zero and negative times never earn the trophy, so 59999 ms qualifies and 60000 does not.
bool IsQuickLevel(int32_t milliseconds) { return milliseconds > 0 && milliseconds < kQuickLevelTime; }

void AwardForJewelry(GProfile& profile, GInterface* root, GTrophyAnnouncer* announcer) {
    if (profile.myJewelry.Count() == 0) return;
    profile.AwardTrophy(kFirstJewel, root, announcer);
    const GTrophyInfo* diamond = profile.FindTrophy(kDiamond);
    // The scan is skipped when the profile has no diamond trophy or has already earned it.
    if (!diamond || diamond->earned) return;
    // Walks from the last piece made backwards and stops at the first piece whose gems include the
    // diamond gem. Pieces the catalogue cannot find are passed over.
    for (uint32_t i = profile.myJewelry.Count(); i-- > 0;) {
        const GJewelryInfo* jewel = profile.FindJewelry(profile.myJewelry[i]);
        if (jewel && ListContains(jewel->gems, GString(kDiamondGem))) {
            profile.AwardTrophy(kDiamond, root, announcer);
            return;
        }
    }
}

void AwardForMoney(GProfile& profile, GInterface* root, GTrophyAnnouncer* announcer) {
    const int64_t money = profile.money;
    // The two checks are independent, so a purse of 1000000 earns both trophies in one call.
    if (money >= kProsperousMoney) profile.AwardTrophy(kProsperous, root, announcer);
    if (money >= kMillionaireMoney) profile.AwardTrophy(kMillionaire, root, announcer);
}

void AwardForHardLevel(GProfile& profile, GInterface* root, GTrophyAnnouncer* announcer) {
    if (profile.difficulty == kHardDifficulty) profile.AwardTrophy(kHardLevel, root, announcer);
}

void AwardForLevelTime(GProfile& profile, int32_t milliseconds, GInterface* root, GTrophyAnnouncer* announcer) {
    if (IsQuickLevel(milliseconds)) profile.AwardTrophy(kQuickLevel, root, announcer);
}

void AwardForLastLevelTime(GProfile& profile, GInterface* root, GTrophyAnnouncer* announcer) {
    // A difficulty above hard reads the hard entry of times.
    const int difficulty = profile.difficulty < kHardDifficulty ? profile.difficulty : kHardDifficulty;
    // Nothing is awarded when the current level has no record.
    if (const GLevelProgress* last = profile.GetLevelProgress(profile.room, profile.stage, profile.level))
        AwardForLevelTime(profile, last->times[difficulty], root, announcer);
}

void AwardForSales(GProfile& profile, GInterface* root, GTrophyAnnouncer* announcer) {
    if (profile.soldToday.Count() > 0) profile.AwardTrophy(kFirstSale, root, announcer);
}

void AwardForUpgrades(GProfile& profile, GInterface* root, GTrophyAnnouncer* announcer) {
    // Starts true, so a store without interior upgrades earns the trophy. Any interior upgrade
    // that is unowned or not bought clears it.
    bool interior = true;
    for (const GUpgradeInfo& info : profile.upgrades) {
        const GUpgradeState* owned = profile.FindOwnedUpgrade(info.id);
        if (info.isInterior && !(owned && owned->bought)) interior = false;
    }
    if (interior) profile.AwardTrophy(kInterior, root, announcer);
    // The grand store trophy rests only on the profile reporting exactly 100 percent.
    if (profile.GetUpgradesPercent() == 100) profile.AwardTrophy(kGrandStore, root, announcer);
}

}  // namespace GTrophy
