#include "game/screens/GScreenRegistrations.h"

#include <new>

#include "game/screens/GIntroWnd.h"
#include "game/screens/GScreenStates.h"
#include "gui/GClassRegistry.h"

void RegisterScreenStates() {
    GStateRegistry& states = GStateRegistry::Instance();
    states.Register<GAppearStateMovingDown>();
    states.Register<GDisappearStateMovingDown>();
    states.Register<GDialogNormalStateEx>();
    states.Register<GMovedPanelsNormalState>();
    states.Register<GLocalMenuDisappearState>();
    states.Register<GMovedPanelsDisappearState>();

    states.Register<GIntroWnd>();
    states.Register<GPreloaderWnd>();
}
