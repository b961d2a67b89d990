/*
 * Decides how the store looks from a list of upgrade flags, and runs the purchase of upgrades on a
 * profile's lists. The dressing functions are free functions that match flags to definitions by id
 * string; an id a list lacks counts as unset. GUpgradePurchase works on the profile's pending list
 * against its owned list and its definitions. Start fills the pending list, Tick picks one
 * upgrade, Price and CanBuy weigh that pick, and Buy takes the money and sets the owned flags.
 */
#include "game/trade/GStoreUpgrades.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "game/app/GGameData.h"
#include "game/app/GProfile.h"

namespace {
// Linear search that returns the first definition with the id, so a later duplicate id is never
// reached; null when nothing matches.
const GUpgradeInfo* Definition(const GArray<GUpgradeInfo>& definitions, const GString& id) {
    for (const GUpgradeInfo& info : definitions)
        if (info.id == id) return &info;
    return nullptr;
}

// An id without a definition gives an empty image, which StoreFrontPicture passes on as no
// picture.
GString ImageOf(const GArray<GUpgradeInfo>& definitions, const char* id) {
    const GUpgradeInfo* info = Definition(definitions, GString(id));
    return info ? info->image : GString();
}

// A missing state counts as not set, and any nonzero bought value counts as set.
bool Set(const GUpgradeState* state) { return state && state->bought; }

// The view points at the characters CStrWide gives; StoreLook uses it only while the definitions
// and flags it came from are in scope.
std::u16string_view View(const GString& id) { return std::u16string_view(id.CStrWide(), id.Length()); }
}  // namespace

// --- Dressing ---

bool UpgradeFlagSet(const GArray<GUpgradeState>& flags, const char* id) {
    // Only the first state with the id counts, and only a bought value of exactly 1 sets it.
    const GString wanted(id);
    for (const GUpgradeState& state : flags)
        if (state.id == wanted) return state.bought == 1;
    return false;
}

// The three-way case is tested first, then each pair, then each single flag: u1 and u3 without u2
// fail the first two tests and give 207.
int16_t StorePictureFor(bool u1, bool u2, bool u3) {
    if (u1 && u2 && u3) return 203;
    if (u1 && u2) return 204;
    if (u1 && u3) return 207;
    if (u2 && u3) return 202;
    if (u2) return 201;
    if (u3) return 205;
    if (u1) return 206;
    return 200;
}

// Checked from the highest upgrade down: with u12 and u10 both set, u12's image wins; u10 and u11
// together give the fixed name instead of either image.
GString StoreFrontPicture(const GArray<GUpgradeInfo>& definitions, const GArray<GUpgradeState>& flags) {
    if (UpgradeFlagSet(flags, "u13")) return ImageOf(definitions, "u13");
    if (UpgradeFlagSet(flags, "u12")) return ImageOf(definitions, "u12");
    if (UpgradeFlagSet(flags, "u11") && UpgradeFlagSet(flags, "u10")) return GString("EX3");
    if (UpgradeFlagSet(flags, "u11")) return ImageOf(definitions, "u11");
    if (UpgradeFlagSet(flags, "u10")) return ImageOf(definitions, "u10");
    return GString();
}

GStoreLook StoreLook(const GArray<GUpgradeInfo>& definitions, const GArray<GUpgradeState>& flags, bool interiorOnly) {
    GStoreLook look;
    // The definitions by id, the first of an id as Definition finds it: one
    // look-up per flag stays short however many upgrades the data holds.
    std::unordered_map<std::u16string_view, const GUpgradeInfo*> byId;
    byId.reserve(definitions.Count());
    for (const GUpgradeInfo& info : definitions) byId.emplace(View(info.id), &info);
    for (const GUpgradeState& state : flags) {
        const auto found = byId.find(View(state.id));
        const GUpgradeInfo* info = found == byId.end() ? nullptr : found->second;
        // Flags without a definition, definitions without an image, and backgrounds make no
        // decoration.
        if (!info || info->image.IsEmpty() || info->isBackground != 0) continue;
        if (interiorOnly && !info->isInterior) continue;
        // Every qualifying flag adds a decoration in flag order, bought or not; the third field
        // marks it shown only when bought is exactly 1.
        look.decorations.push_back({info->value, info->image, state.bought == 1});
    }
    look.picture = StorePictureFor(UpgradeFlagSet(flags, "u1"), UpgradeFlagSet(flags, "u2"),
                                   UpgradeFlagSet(flags, "u3"));
    look.frontCabinet = UpgradeFlagSet(flags, "u6") && UpgradeFlagSet(flags, "u7");
    return look;
}

// --- Buying ---

void GUpgradePurchase::Start(bool afresh) {
    // Clearing first makes the next line copy the owned list, so a fresh start begins with exactly
    // the owned ticks; without afresh, a non-empty pending list keeps its ticks.
    if (afresh) m_profile.pendingUpgrades.Clear();
    if (m_profile.pendingUpgrades.Count() == 0) m_profile.pendingUpgrades = m_profile.ownedUpgrades;
}

bool GUpgradePurchase::IsOwned(const GString& id) const { return Set(m_profile.FindOwnedUpgrade(id)); }

bool GUpgradePurchase::IsTicked(const GString& id) const { return Set(m_profile.FindPendingUpgrade(id)); }

bool GUpgradePurchase::IsLocked(const GUpgradeInfo& upgrade) const {
    return IsOwned(upgrade.id) || Awaited(upgrade);
}

// A dependency the owned list lacks is skipped; the returned pointer points into
// upgrade.dependencies and lives as long as the upgrade does.
const GString* GUpgradePurchase::Awaited(const GUpgradeInfo& upgrade) const {
    for (const GString& dependency : upgrade.dependencies) {
        const GUpgradeState* state = m_profile.FindOwnedUpgrade(dependency);
        if (state && !state->bought) return &dependency;
    }
    return nullptr;
}

void GUpgradePurchase::Tick(const GString& id, bool ticked) {
    // One choice at a time: every other tick goes.
    for (GUpgradeState& pending : m_profile.pendingUpgrades)
        if (pending.bought && !IsOwned(pending.id)) pending.bought = 0;
    // With A ticked, Tick(B, true) clears A and ticks B; Tick(B, false) on an owned B leaves it at
    // 1. An id missing from the pending list ticks nothing, though the other ticks are still
    // cleared.
    if (GUpgradeState* pending = m_profile.FindPendingUpgrade(id)) pending->bought = ticked || IsOwned(pending->id);
}

// The returned index points into the profile's definitions, not into the pending list.
int GUpgradePurchase::TickedIndex() const {
    const GArray<GUpgradeInfo>& upgrades = m_profile.upgrades;
    for (uint32_t i = 0; i < upgrades.Count(); ++i)
        if (IsTicked(upgrades[i].id) && !IsOwned(upgrades[i].id)) return int(i);
    return -1;
}

int GUpgradePurchase::FirstNotOwned() const {
    const GArray<GUpgradeInfo>& upgrades = m_profile.upgrades;
    for (uint32_t i = 0; i < upgrades.Count(); ++i)
        if (!IsOwned(upgrades[i].id)) return int(i);
    return -1;
}

int64_t GUpgradePurchase::Price() const {
    int64_t total = 0;
    // Pending ticks on A (price 300, not owned) and B (owned) give 300. With no break, the last
    // matching definition and the last owned state win.
    for (const GUpgradeState& pending : m_profile.pendingUpgrades) {
        if (!pending.bought) continue;
        const GUpgradeInfo* info = nullptr;
        for (const GUpgradeInfo& definition : m_profile.upgrades)
            if (definition.id == pending.id) info = &definition;
        bool owned = false;
        for (const GUpgradeState& state : m_profile.ownedUpgrades)
            if (state.id == pending.id) owned = state.bought != 0;
        if (info && !owned) total += info->price;
    }
    return total;
}

int64_t GUpgradePurchase::Shortfall(const GUpgradeInfo& upgrade) const {
    // A price of 500 with 320 money gives 180; with 600 money it gives 0. The subtraction is done
    // in 64 bits.
    return std::max<int64_t>(0, int64_t(upgrade.price) - int64_t(m_profile.money));
}

bool GUpgradePurchase::CanBuy() const {
    // A zero total also refuses, so a list whose ticks are all owned cannot be bought.
    if (m_profile.pendingUpgrades.Count() == 0) return false;
    const int64_t total = Price();
    return total != 0 && int64_t(m_profile.money) >= total;
}

bool GUpgradePurchase::Buy() {
    const int64_t total = Price();
    if (total > int64_t(m_profile.money)) return false;
    // total is at most money, so the difference is not negative. After the loop, the ticked ids
    // the owned list holds are owned, so Price drops to 0 and CanBuy turns false until another
    // tick.
    m_profile.money = int32_t(int64_t(m_profile.money) - total);
    // An owned upgrade stays owned whatever its pending flag says.
    for (const GUpgradeState& pending : m_profile.pendingUpgrades)
        if (pending.bought)
            if (GUpgradeState* owned = m_profile.FindOwnedUpgrade(pending.id)) owned->bought = 1;
    return true;
}
