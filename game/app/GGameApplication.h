#pragma once
// The game's application object: the dialog-stack application over the GUI
// root of the data folder. Its start-up registers the control classes, builds
// the root over the interface folder "800x600\INTERFACE\", opens the first
// dialog, and sets the title and the frame period.
#include "gui/GDialogApplication.h"

class GGameApplication : public GDialogApplication {
public:
    static constexpr const char* kInterfaceDir = "800x600\\INTERFACE\\";
    // The dialog on the stack when start-up ends.
    static constexpr const char* kFirstDialog = "demo_start.xml";
    static constexpr int kFrameInterval = 30;

    // 1, also when the first dialog cannot be built (the builder has logged
    // why and the stack stays empty); 0 only when the GUI root cannot be
    // made.
    int OnInit() override;
    // Shows the system pointer and lets the new top dialog find the control
    // under it: a move to (-1, -1) first clears a hover look kept from
    // before the dialog was covered, then a move to the real position.
    void OnTopDialogChanged(GDialog* top) override;
};
