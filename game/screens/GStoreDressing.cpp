#include "game/screens/GStoreDressing.h"

#include "game/app/GGameData.h"
#include "game/screens/GScreenStates.h"

namespace {
const GUpgradeInfo* Definition(const GArray<GUpgradeInfo>& definitions, const GString& id) {
    for (const GUpgradeInfo& info : definitions)
        if (info.id == id) return &info;
    return nullptr;
}

GString ImageOf(const GArray<GUpgradeInfo>& definitions, const char* id) {
    const GUpgradeInfo* info = Definition(definitions, GString(id));
    return info ? info->image : GString();
}
}  // namespace

bool UpgradeFlagSet(const GArray<GUpgradeState>& flags, const char* id) {
    const GString wanted(id);
    for (const GUpgradeState& state : flags)
        if (state.id == wanted) return state.bought == 1;
    return false;
}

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

void DressStore(GControlCollection* controls, const GArray<GUpgradeInfo>& definitions,
                const GArray<GUpgradeState>& flags, int options) {
    for (const GUpgradeState& state : flags) {
        const GUpgradeInfo* info = Definition(definitions, state.id);
        if (!info || info->image.IsEmpty() || info->isBackground != 0) continue;
        if ((options & kDressInteriorOnly) && !info->isInterior) continue;
        if (state.bought == 1) {
            ShowControl(controls, info->value.CStr(), 1);
            SetLabelBitmap(controls, info->image.CStr(), info->value.CStr());
        } else {
            ShowControl(controls, info->value.CStr(), 0);
        }
    }
    SetBackgroundImage(controls, StorePictureFor(UpgradeFlagSet(flags, "u1"), UpgradeFlagSet(flags, "u2"),
                                                 UpgradeFlagSet(flags, "u3")));
    if (UpgradeFlagSet(flags, "u6") && UpgradeFlagSet(flags, "u7")) {
        ShowControl(controls, "lblRightCabinet", 0);
        ShowControl(controls, "lblFrontCabinet", 1);
        SetLabelBitmap(controls, "FRONT_RIGHT_CAB", "lblFrontCabinet");
    }
}

GString StoreFrontPicture(const GArray<GUpgradeInfo>& definitions, const GArray<GUpgradeState>& flags) {
    if (UpgradeFlagSet(flags, "u13")) return ImageOf(definitions, "u13");
    if (UpgradeFlagSet(flags, "u12")) return ImageOf(definitions, "u12");
    if (UpgradeFlagSet(flags, "u11") && UpgradeFlagSet(flags, "u10")) return GString("EX3");
    if (UpgradeFlagSet(flags, "u11")) return ImageOf(definitions, "u11");
    if (UpgradeFlagSet(flags, "u10")) return ImageOf(definitions, "u10");
    return GString();
}
