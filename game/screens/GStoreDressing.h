#pragma once
// Dresses a store picture from a player's upgrade flags, as the store's
// look (game/trade/GStoreUpgrades.h) decides: the main menu and the
// customer screen from the upgrades bought, the upgrade screens' previews
// from the ones ticked for buying. The dialog's controls, by name:
//   - one static label per decorating upgrade, named by its Value: shown
//     with its Image when the flag is set, hidden otherwise;
//   - "Background": the interior picture;
//   - "lblRightCabinet", "lblFrontCabinet": with both cabinets the front
//     one shows "FRONT_RIGHT_CAB" in place of the right one; otherwise they
//     stay as the dialog file has them.
// A control the dialog lacks is skipped.
#include "core/GArray.h"
#include "game/trade/GStoreUpgrades.h"

class GControlCollection;

// Only upgrades marked IsInterior decorate (the interior preview).
constexpr int kDressInteriorOnly = 1;

void DressStore(GControlCollection* controls, const GArray<GUpgradeInfo>& definitions,
                const GArray<GUpgradeState>& flags, int options = 0);
