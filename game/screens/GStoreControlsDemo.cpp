/*
 * Runs a demo dialog in which each click writes a fixed text into "lblChoice". Enter builds three
 * jewelry buttons by code, once, and then runs the Normal state's Enter. OnControlCommand handles
 * check boxes first: one closes the box labels, one disables the slider, one lights the jewelry.
 * It then looks the clicked control's name up, first in the jewel table and then in the choice
 * table. The screen table declares the choice label, the slider and the three box labels that
 * these handlers look up.
 */
#include "game/screens/GStoreControlsDemo.h"

#include <new>

#include "game/screens/GGameAnimators.h"
#include "graphics/GBitmapStore.h"
#include "gui/GClassRegistry.h"
#include "gui/GDialog.h"
#include "gui/GInterface.h"
#include "gui/controls/GButton.h"
#include "gui/controls/GCheckBox.h"
#include "gui/controls/GSliderBar.h"
#include "gui/controls/GStandardControls.h"

namespace {

// The jewelry of the demo: the button's name, its pictures (the highlight
// is the next picture of the store), where it stands and what it says.
struct DemoJewel {
    const char* name;
    const char* picture;
    int x, y;
    const char* choice;
};
// Its size is kJewels, so it always has as many entries as m_jewels has slots, and the same index
// pairs a button with its entry.
constexpr DemoJewel kDemoJewels[GStoreControlsDemoState::kJewels] = {
    {"btnJewel0", "jr1", 450, 305, "~A ring of the first level"},
    {"btnJewel1", "jn2", 530, 305, "~A necklace of the first level"},
    {"btnJewel2", "jo1", 610, 305, "~A brooch of the first level"},
};

// What a click on a control of the dialog file says.
struct DemoChoice {
    const char* control;
    const char* choice;
};
constexpr DemoChoice kChoices[] = {
    {"btnIcon0", "~You offer the ring"},      {"btnIcon1", "~You offer the necklace"},
    {"btnIcon2", "~You offer the bracelet"},  {"btnIcon3", "~You offer the earrings"},
    {"btnRings", "~The rings, please"},       {"btnNecklaces", "~The necklaces, please"},
    {"btnBrooches", "~The brooches, please"},
};

const char* const kBoxes[] = {"lblBox0", "lblBox1", "lblBox2"};

}  // namespace

const GScreenTable& GStoreControlsDemoState::Table() const {
    using namespace ControlKinds;
    // The three box labels share one kind, so it is built once here and used three times.
    const GControlKind box = KindOf<GBoxLabelAnimator>("box label");
    static const GScreenTable table{{{"lblChoice", kText},
                                     {"sldBox", KindOf<GSliderBar>("slider")},
                                     {kBoxes[0], box},
                                     {kBoxes[1], box},
                                     {kBoxes[2], box}},
                                    {}};
    return table;
}

int GStoreControlsDemoState::Enter() {
    if (!m_made) MakeJewels();
    return GDialogNormalState::Enter();
}

void GStoreControlsDemoState::MakeJewels() {
    // The flag is set before the checks, so a missing store or dialog is not tried again on a
    // later Enter; the buttons then never exist.
    m_made = 1;
    GInterface* root = m_controls ? m_controls->GetInterface() : nullptr;
    GBitmapStore* store = root ? root->GetBitmapStore() : nullptr;
    if (!store || !m_dialog) return;
    for (int i = 0; i < kJewels; ++i) {
        const DemoJewel& jewel = kDemoJewels[i];
        const int normal = store->FindBitmap(jewel.picture);
        // If a button cannot be made, the loop stops there, and this slot and every later slot of
        // m_jewels stay null.
        GButton* button = AddJewelryButton(*m_dialog, store, int16_t(normal), int16_t(PictureOf(normal, 1)));
        if (!button) return;
        m_jewels[i] = button;
        // Sizing the button to its normal picture sets the area that the position below places.
        SizeToPicture(*button->GetAnimator(), store, normal);
        button->GetAnimator()->SetPos(int16_t(jewel.x), int16_t(jewel.y));
        button->SetNameString(GString(jewel.name));
    }
}

void GStoreControlsDemoState::ShowChoice(const char* text) { SetText("lblChoice", GString(text)); }

int GStoreControlsDemoState::OnControlCommand(GBaseControl* control) {
    if (!control) return 0;
    if (auto* check = dynamic_cast<GCheckBox*>(control)) {
        // The check box's state comes out as 1 or 0, and each branch below reads it.
        const int on = check->IsChecked() ? 1 : 0;
        // A checked "chkShutBoxes" closes every box label the dialog has, and an unchecked one
        // opens them again; a missing label is skipped.
        if (IsNamed(check, "chkShutBoxes")) {
            for (const char* name : kBoxes)
                if (auto* box = Find<GBoxLabelAnimator>(name)) box->SetClosed(on);
        } else if (IsNamed(check, "chkShutSlider")) {
            // The slider is enabled exactly when the box is unchecked.
            if (GSliderBar* slider = Find<GSliderBar>("sldBox")) slider->SetEnabled(!on);
        } else if (IsNamed(check, "chkLight")) {
            for (GButton* button : m_jewels)
                if (auto* jewel = AnimatorOf<GJewelryButtonAnimator>(button)) jewel->SetHighlight(on);
        }
        // Every check box click is consumed here, whether or not its name matches one of the three
        // above.
        return 1;
    }
    for (const DemoJewel& jewel : kDemoJewels)
        if (IsNamed(control, jewel.name)) return ShowChoice(jewel.choice), 1;
    for (const DemoChoice& choice : kChoices)
        if (IsNamed(control, choice.control)) return ShowChoice(choice.choice), 1;
    // Any other control is reported as unhandled.
    return 0;
}

void RegisterStoreControlsDemo() {
    // With nothrow, a failed allocation gives the registry a null state rather than throwing an
    // exception.
    GStateRegistry::Instance().Register(GStoreControlsDemoState::kClassId,
                                        []() -> GDialogState* { return new (std::nothrow) GStoreControlsDemoState; });
}
