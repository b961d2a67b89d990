#include "game/screens/GStoreControlsDemo.h"

#include <new>

#include "core/GImage.h"
#include "game/screens/GGameAnimators.h"
#include "graphics/GBitmapStore.h"
#include "gui/GClassRegistry.h"
#include "gui/GDialog.h"
#include "gui/GInterface.h"
#include "gui/controls/GButton.h"
#include "gui/controls/GCheckBox.h"
#include "gui/controls/GSliderBar.h"
#include "gui/controls/GStandardControls.h"
#include "gui/controls/GTextLabel.h"

namespace {

// The jewelry of the demo: the button's name, its pictures (the highlight
// is the next picture of the store), where it stands and what it says.
struct DemoJewel {
    const char* name;
    const char* picture;
    int x, y;
    const char* choice;
};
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

template <class Control>
Control* Find(GControlCollection* controls, const char* name) {
    return controls ? dynamic_cast<Control*>(controls->FindControl(name)) : nullptr;
}

bool Named(const GBaseControl* control, const char* name) { return control->GetName() == GString(name); }

}  // namespace

int GStoreControlsDemoState::Enter() {
    if (!m_made) MakeJewels();
    return GDialogNormalState::Enter();
}

void GStoreControlsDemoState::MakeJewels() {
    m_made = 1;
    GInterface* root = m_controls ? m_controls->GetInterface() : nullptr;
    GBitmapStore* store = root ? root->GetBitmapStore() : nullptr;
    if (!store || !m_dialog) return;
    for (const DemoJewel& jewel : kDemoJewels) {
        const int normal = store->FindBitmap(jewel.picture);
        GButton* button = AddJewelryButton(*m_dialog, store, int16_t(normal), int16_t(PictureOf(normal, 1)));
        if (!button) return;
        SizeToPicture(*button->GetAnimator(), store, normal);
        button->GetAnimator()->SetPos(int16_t(jewel.x), int16_t(jewel.y));
        button->SetNameString(GString(jewel.name));
    }
}

void GStoreControlsDemoState::ShowChoice(const char* text) {
    if (GTextLabel* label = Find<GTextLabel>(m_controls, "lblChoice")) label->SetText(GString(text));
}

int GStoreControlsDemoState::OnControlCommand(GBaseControl* control) {
    if (!control) return 0;
    if (auto* check = dynamic_cast<GCheckBox*>(control)) {
        const int on = check->IsChecked() ? 1 : 0;
        if (Named(check, "chkShutBoxes")) {
            for (const char* name : {"lblBox0", "lblBox1", "lblBox2"})
                if (GBaseControl* box = Find<GBaseControl>(m_controls, name))
                    if (auto* animator = dynamic_cast<GBoxLabelAnimator*>(box->GetAnimator())) animator->SetClosed(on);
        } else if (Named(check, "chkShutSlider")) {
            if (GSliderBar* slider = Find<GSliderBar>(m_controls, "sldBox")) slider->SetEnabled(!on);
        } else if (Named(check, "chkLight")) {
            for (const DemoJewel& jewel : kDemoJewels)
                if (GBaseControl* button = Find<GBaseControl>(m_controls, jewel.name))
                    if (auto* animator = dynamic_cast<GJewelryButtonAnimator*>(button->GetAnimator()))
                        animator->SetHighlight(on);
        }
        return 1;
    }
    for (const DemoJewel& jewel : kDemoJewels)
        if (Named(control, jewel.name)) return ShowChoice(jewel.choice), 1;
    for (const DemoChoice& choice : kChoices)
        if (Named(control, choice.control)) return ShowChoice(choice.choice), 1;
    return 0;
}

void RegisterStoreControlsDemo() {
    GStateRegistry::Instance().Register(GStoreControlsDemoState::kClassId,
                                        []() -> GDialogState* { return new (std::nothrow) GStoreControlsDemoState; });
}
