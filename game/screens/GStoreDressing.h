#pragma once
// Dresses a store picture from a player's upgrade flags: the main menu and
// the customer screen from the upgrades bought, the upgrade screens'
// previews from the ones ticked for buying. The dialog's controls, by name:
//   - one static label per decorating upgrade, named by its Value: shown
//     with its Image when the flag is set, hidden otherwise (upgrades without
//     an Image and background upgrades are left alone);
//   - "Background": interior picture 200-207, chosen by "u1", "u2", "u3";
//   - "lblRightCabinet", "lblFrontCabinet": with both "u6" and "u7" the front
//     cabinet shows "FRONT_RIGHT_CAB" in place of the right one; otherwise
//     they stay as the dialog file has them.
// An id the flags do not list counts as not bought; a control the dialog
// lacks is skipped.
#include <cstdint>

#include "core/GArray.h"
#include "core/GString.h"

class GControlCollection;
struct GUpgradeInfo;
struct GUpgradeState;

// Only upgrades marked IsInterior decorate (the interior preview).
constexpr int kDressInteriorOnly = 1;

void DressStore(GControlCollection* controls, const GArray<GUpgradeInfo>& definitions,
                const GArray<GUpgradeState>& flags, int options = 0);

// The interior picture number for the three flags (200 with none).
int16_t StorePictureFor(bool u1, bool u2, bool u3);

// Whether the flags mark the id bought; false for an id they lack.
bool UpgradeFlagSet(const GArray<GUpgradeState>& flags, const char* id);

// The store front's picture from "u10" to "u13": the Image of "u13", else
// of "u12", else "EX3" for "u10" and "u11" together, else the Image of
// "u11" or "u10"; empty when none is set.
GString StoreFrontPicture(const GArray<GUpgradeInfo>& definitions, const GArray<GUpgradeState>& flags);
