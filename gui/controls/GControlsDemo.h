#pragma once
// The Normal state of the demo data's controls dialog: it ties the controls
// together the way a game screen would. The slider drives the progress bars
// and the value label; "Pulse" makes the flashing bar pulse; the glowing
// button glows while the pointer is over it.
#include "gui/GDialogState.h"

class GOldControl;
class GOldProgressBar;
class GOldScrollBar;

class GControlsDemoState : public GDialogNormalState {
public:
    static constexpr const char* kClassId = "GControlsDemoState";
    // How much the glow changes a frame.
    static constexpr int kGlowStep = 32;

    GCString GetClassId() const override { return kClassId; }
    int Enter() override;
    int Update() override;
    int OnControlCommand(GBaseControl* control) override;

private:
    void ShowValue();

    int m_shown = -1;  // the slider value the other controls show
    int m_glow = 0;
};

// The Normal state of the demo data's lists and edits dialog: the wheel
// scrolls the list box's rows, as a screen with a list does.
class GEditsDemoState : public GDialogNormalState {
public:
    static constexpr const char* kClassId = "GEditsDemoState";

    GCString GetClassId() const override { return kClassId; }
    // A notch (120) up or down scrolls every column one row.
    int OnMouseWheel(int x, int y, int delta) override;
};

// The Normal state of the demo data's legacy dialog, a cfg dataset of
// legacy controls: it fills the list, lets the scroll bar drive the
// progress bar and closes the dialog when the legacy button has fired,
// which it learns by polling the button as the legacy controls expect.
class GLegacyDemoState : public GDialogNormalState {
public:
    static constexpr const char* kClassId = "GLegacyDemoState";

    GCString GetClassId() const override { return kClassId; }
    // Also finds the controls that Update polls, once.
    int Enter() override;
    int Update() override;

private:
    GOldScrollBar* m_level = nullptr;
    GOldProgressBar* m_progress = nullptr;
    GOldControl* m_close = nullptr;
};

// The legacy dialog's file, and the strip font its controls draw with:
// the demo data's store picture made from the built-in glyphs, added to
// the root's strip fonts under this name when the dialog first opens.
constexpr const char* kLegacyDemoFile = "demo_legacy.cfg";
constexpr const char* kLegacyDemoFont = "Debug";

// Registers the states with the state registry.
void RegisterControlsDemo();
