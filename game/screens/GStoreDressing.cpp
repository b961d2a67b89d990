/*
 * Applies the store look that StoreLook computes from the definitions and flags. It shows or hides
 * each decoration label, sets that label's image only when it is shown, then sets the background
 * picture, and finally swaps the right cabinet for the front one.
 */
#include "game/screens/GStoreDressing.h"

#include "game/app/GGameData.h"
#include "game/screens/GScreenStates.h"

void DressStore(GControlCollection* controls, const GArray<GUpgradeInfo>& definitions,
                const GArray<GUpgradeState>& flags, int options) {
    // Only the kDressInteriorOnly bit of options is read; any other bit is ignored.
    const GStoreLook look = StoreLook(definitions, flags, (options & kDressInteriorOnly) != 0);
    for (const GStoreLook::Decoration& decoration : look.decorations) {
        ShowControl(controls, decoration.control.CStr(), decoration.shown);
        if (decoration.shown) SetLabelBitmap(controls, decoration.image.CStr(), decoration.control.CStr());
    }
    SetBackgroundImage(controls, look.picture);
    if (look.frontCabinet) {
        ShowControl(controls, "lblRightCabinet", 0);
        ShowControl(controls, "lblFrontCabinet", 1);
        SetLabelBitmap(controls, "FRONT_RIGHT_CAB", "lblFrontCabinet");
    }
}
