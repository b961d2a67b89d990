/*
 * Implements the Normal states of the three demo dialogs and registers their factories. The
 * controls state copies the slider's position into two progress bars and a label, and only does so
 * when the position changes. On each update it also moves a button's flash alpha a step toward
 * full or none, depending on hover, and it handles the legacy and pulse buttons. The edits state
 * turns wheel notches into row scrolling. The legacy state fills and looks up its legacy controls
 * in Enter and polls them in Update.
 */
#include "gui/controls/GControlsDemo.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "gui/GClassRegistry.h"
#include "gui/GDialogApplication.h"
#include "gui/GInterface.h"
#include "gui/GDialog.h"
#include "gui/controls/GListBox.h"
#include "gui/controls/GOldControls.h"
#include "gui/controls/GProgressBar.h"
#include "gui/controls/GTextColumn.h"
#include "gui/controls/GSliderBar.h"
#include "gui/controls/GTextLabel.h"
#include "gui/controls/GTtfButton.h"
#include "gui/fonts/GOldFont.h"

namespace {
// Looks the control up by name and casts it, so a null collection, an unknown name or a control of
// another type all give nullptr.
template <class Control>
Control* Find(GControlCollection* controls, const char* name) {
    return controls ? dynamic_cast<Control*>(controls->FindControl(name)) : nullptr;
}
}  // namespace

int GControlsDemoState::Enter() {
    // Resetting to -1 makes the following ShowValue push the slider's position again for any
    // position other than -1, even if it equals the value shown before.
    m_shown = -1;
    ShowValue();
    return GDialogNormalState::Enter();
}

void GControlsDemoState::ShowValue() {
    const GSliderBar* slider = Find<GSliderBar>(m_controls, "sldLevel");
    // Without a slider, or with its position unchanged, nothing is touched, so the bars and the
    // label are only set when the value moves.
    if (!slider || slider->GetPosition() == m_shown) return;
    m_shown = slider->GetPosition();
    for (const char* name : {"pbLevel", "pbFlash"})
        if (GProgressBar* bar = Find<GProgressBar>(m_controls, name)) {
            // The bars take the slider's range each time, so the bar and the slider measure the
            // same value on the same scale.
            bar->SetRange(slider->GetMin(), slider->GetMax());
            bar->SetProgress(m_shown);
        }
    if (GTextLabel* label = Find<GTextLabel>(m_controls, "lblLevel")) {
        char text[32];
        // A position of 40 gives "~40%"; "%%" writes the percent sign itself, and the 32-byte
        // buffer cuts off anything longer.
        std::snprintf(text, sizeof text, "~%d%%", m_shown);
        label->SetText(GString(text));
    }
}

int GControlsDemoState::Update() {
    ShowValue();
    if (GBaseControl* button = Find<GBaseControl>(m_controls, "btnGlow")) {
        if (auto* glow = dynamic_cast<GStFlashTtfButtonAnimator*>(button->GetAnimator())) {
            const int target = button->IsHover() ? 255 : 0;
            // Steps of kGlowStep, clamped at the target: hovering from 0 gives 32, 64, …, 224,
            // then min(255, 256) = 255, so 8 frames. Leaving goes 255, 223, …, 31, then max(0, -1)
            // = 0.
            m_glow = m_glow < target ? std::min(target, m_glow + kGlowStep) : std::max(target, m_glow - kGlowStep);
            glow->SetFlashAlpha(uint8_t(m_glow));
        }
    }
    return GDialogNormalState::Update();
}

namespace {
// Opens the legacy dialog over the controls dialog.
int ShowLegacyDialog(GInterface* root) {
    GDialogApplication* application = root ? root->GetApplication() : nullptr;
    if (!application) return 0;
    GOldFontManager* fonts = root->GetOldFontManager();
    // The strip font is added only when no font of that name exists yet, so opening the dialog
    // again reuses it.
    if (fonts && !fonts->FindFont(kLegacyDemoFont)) fonts->AddFont(kLegacyDemoFont, "strip_debug", 7, 126, 33);
    GDialog* dialog = new (std::nothrow) GDialog;
    if (!dialog) return 0;
    // A failed load is detached before it is deleted, so nothing it attached is left on screen.
    if (!dialog->CreateFromCfg(root, kLegacyDemoFile)) {
        dialog->Detach();
        delete dialog;
        return 0;
    }
    // On success the dialog is handed to the application and is not deleted here.
    application->PushDialog(dialog);
    return 1;
}
}  // namespace

int GControlsDemoState::OnControlCommand(GBaseControl* control) {
    if (control && control->GetName() == GString("btnLegacy"))
        return ShowLegacyDialog(m_controls ? m_controls->GetInterface() : nullptr), 1;
    if (!control || control->GetName() != GString("btnPulse")) return 0;
    if (GProgressBar* bar = Find<GProgressBar>(m_controls, "pbFlash"))
        if (auto* flash = dynamic_cast<GFlashProgressBarAnimator*>(bar->GetAnimator())) flash->StartFlash(3);
    return 1;
}

int GEditsDemoState::OnMouseWheel(int x, int y, int delta) {
    (void)x, (void)y;
    GListBox* list = Find<GListBox>(m_controls, "lstScores");
    // Whole notches only, negated: +120 gives -1 (one row up), -240 gives +2, and +60 gives 0,
    // which is left unhandled.
    const int rows = -delta / 120;
    if (!list || rows == 0) return 0;
    if (list->GetColumnCount() == 0) return 0;
    // The first column's top plus the rows is set on every column, so the columns stay aligned; no
    // bounds are applied here.
    const int top = list->GetColumn(0)->GetTopIndex() + rows;
    for (int i = 0; i < list->GetColumnCount(); ++i) list->GetColumn(i)->SetTopIndex(top);
    list->RefreshColumns();
    return 1;
}

namespace {
// Legacy controls are wrapped in containers, so the name finds the container and the legacy
// control inside it is returned.
GOldControl* FindOld(GControlCollection* controls, const char* name) {
    auto* container = Find<GOldControlContainer>(controls, name);
    return container ? container->GetControl() : nullptr;
}
}  // namespace

int GLegacyDemoState::Enter() {
    if (auto* list = dynamic_cast<GOldListBox*>(FindOld(m_controls, "lstPlayers"))) {
        // The list is cleared first so that entering again does not add the names twice, and the
        // first row is then selected.
        list->Clear();
        for (const char* name : {"Amber", "Beryl", "Coral", "Diamond", "Emerald", "Garnet", "Jade", "Jasper",
                                 "Onyx", "Opal", "Pearl", "Ruby", "Sapphire", "Topaz", "Turquoise", "Zircon"})
            list->AddItem(name);
        list->Select(0);
    }
    if (auto* edit = FindOld(m_controls, "edtName")) edit->SetText("Player");
    // These pointers are looked up once per Enter and then used by every Update.
    m_level = dynamic_cast<GOldScrollBar*>(FindOld(m_controls, "sbLevel"));
    m_progress = dynamic_cast<GOldProgressBar*>(FindOld(m_controls, "pbLevel"));
    m_close = FindOld(m_controls, "btnClose");
    return GDialogNormalState::Enter();
}

int GLegacyDemoState::Update() {
    // The bar is only set when its value differs from the scroll position.
    if (m_level && m_progress && m_progress->GetValue() != m_level->GetScrollPos())
        m_progress->SetValue(m_level->GetScrollPos());
    if (m_close && m_close->GetClicked()) {
        // The clicked flag is reset before posting, so one click posts the close command once.
        m_close->SetClicked(0);
        if (GInterface* root = m_controls->GetInterface()) root->PostCommand("cmCloseTop", nullptr);
    }
    return GDialogNormalState::Update();
}

void RegisterControlsDemo() {
    // The factories use nothrow new, so a failed allocation gives a null state.
    GStateRegistry::Instance().Register(GControlsDemoState::kClassId,
                                        []() -> GDialogState* { return new (std::nothrow) GControlsDemoState; });
    GStateRegistry::Instance().Register(GEditsDemoState::kClassId,
                                        []() -> GDialogState* { return new (std::nothrow) GEditsDemoState; });
    GStateRegistry::Instance().Register(GLegacyDemoState::kClassId,
                                        []() -> GDialogState* { return new (std::nothrow) GLegacyDemoState; });
}
