#pragma once
// The store's upgrades without a screen: how a set of upgrade flags dresses
// the store (its interior picture, its decorations and cabinets, its front)
// and how the player buys an upgrade (the ticks, the locks, the price, the
// purchase). The screens show what these decide.
//
// A profile keeps two lists of upgrade flags, one per definition: the
// owned ones, and the pending ones the upgrade list works on, where the
// upgrade the player ticked is 1. An id a list lacks counts as not set.
#include <cstdint>
#include <vector>

#include "core/GArray.h"
#include "core/GString.h"

class GProfile;
struct GUpgradeInfo;
struct GUpgradeState;

// --- Dressing ---

// Whether the flags mark the id bought; false for an id they lack.
bool UpgradeFlagSet(const GArray<GUpgradeState>& flags, const char* id);

// The interior picture number for "u1", "u2" and "u3" (200 with none).
int16_t StorePictureFor(bool u1, bool u2, bool u3);

// The store front's picture from "u10" to "u13": the Image of "u13", else
// of "u12", else "EX3" for "u10" and "u11" together, else the Image of
// "u11" or "u10"; empty when none is set.
GString StoreFrontPicture(const GArray<GUpgradeInfo>& definitions, const GArray<GUpgradeState>& flags);

// What the flags make of the store picture.
struct GStoreLook {
    // One label per decorating upgrade (one with an Image that is no
    // background), named by its Value: shown with the Image when set.
    struct Decoration {
        GString control, image;
        bool shown = false;
    };
    std::vector<Decoration> decorations;
    int16_t picture = 200;
    // "u6" and "u7" together: "lblFrontCabinet" shows "FRONT_RIGHT_CAB" in
    // place of "lblRightCabinet".
    bool frontCabinet = false;
};
// interiorOnly: only the upgrades marked IsInterior decorate.
GStoreLook StoreLook(const GArray<GUpgradeInfo>& definitions, const GArray<GUpgradeState>& flags,
                     bool interiorOnly = false);

// --- Buying ---

// The purchase of upgrades on a profile's lists: one upgrade ticked at a
// time, paid on the confirmation.
class GUpgradePurchase {
public:
    explicit GUpgradePurchase(GProfile& profile) : m_profile(profile) {}

    // The ticks start again: afresh (a list just opened) drops the earlier
    // ones; an empty pending list takes the owned flags.
    void Start(bool afresh);
    bool IsOwned(const GString& id) const;
    bool IsTicked(const GString& id) const;
    // Owned, or waiting for an upgrade the owned list has not bought (an id
    // it does not know locks nothing).
    bool IsLocked(const GUpgradeInfo& upgrade) const;
    // The id of the first upgrade this one waits for: one of its
    // dependencies that the owned list has and has not bought; none when it
    // waits for nothing.
    const GString* Awaited(const GUpgradeInfo& upgrade) const;
    // The money the player lacks for the upgrade alone; 0 when it covers it.
    int64_t Shortfall(const GUpgradeInfo& upgrade) const;
    // The upgrade ticked or not; any other tick of an upgrade not owned
    // goes, and an owned upgrade stays ticked.
    void Tick(const GString& id, bool ticked);
    // The index of the first upgrade ticked and not owned; -1 for none.
    int TickedIndex() const;
    // The index of the first upgrade not owned; -1 when all are.
    int FirstNotOwned() const;
    // What the upgrades ticked and not owned cost, in 64 bits.
    int64_t Price() const;
    // Something to pay for, and the money covers it.
    bool CanBuy() const;
    // Pays for the ticks when the money covers them: they become owned
    // (an owned upgrade stays owned). False when the money is short.
    bool Buy();

private:
    GProfile& m_profile;
};
