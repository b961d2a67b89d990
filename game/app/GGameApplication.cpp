#include "game/app/GGameApplication.h"

#include <new>

#include "game/app/GGameListenerFactory.h"
#include "gui/GClassRegistry.h"
#include "gui/GCommandFactory.h"
#include "gui/GDialog.h"
#include "gui/GInterface.h"
#include "gui/controls/GStandardControls.h"

int GGameApplication::OnInit() {
    RegisterFrameworkClasses();
    RegisterStandardControls();
    GInterface* root = new (std::nothrow) GInterface;
    if (!root) return 0;
    // The root takes the factory, also when it cannot be made.
    const int ready = root->Init(this, nullptr, new (std::nothrow) GGameListenerFactory(root), nullptr, nullptr);
    root->SetInterfaceDir(kInterfaceDir);
    SetInterface(root);  // ours to delete from here on, ready or not
    if (!ready) return 0;
    SetFrameStats(0);
    SetCursorImage(0);
    // Shown at once rather than queued, so the dialog stands when the
    // window first appears.
    GShowDialogCommand show;
    if (show.SetParams(root, kFirstDialog)) show.Execute();
    SetTitle("Orbanta");
    SetFrameInterval(kFrameInterval);
    return 1;
}

void GGameApplication::OnTopDialogChanged(GDialog* top) {
    if (!top) return;
    SetCursorVisible(1, 0);
    int16_t x = 0, y = 0;
    GetMousePos(x, y);
    top->OnMouseMove(-1, -1);
    top->ReservedB(-1, -1);
    top->OnMouseMove(x, y);
    top->ReservedB(x, y);
    GDialogApplication::OnTopDialogChanged(top);
}
