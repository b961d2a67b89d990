#include "game/start/GGameRegistrations.h"

#include <new>

#include "game/app/GFlashPlayerAnimator.h"
#include "game/app/GGameListeners.h"
#include "game/app/GOverButtonAnimators.h"
#include "game/screens/GGameAnimators.h"
#include "game/screens/GStoreControlsDemo.h"
#include "game/screens/GScreenRegistrations.h"
#include "gui/GClassRegistry.h"
#include "gui/GDialogState.h"
#include "gui/controls/GStandardControls.h"

void RegisterGameClasses() {
    GClassRegistry& classes = GClassRegistry::Instance();
    GStateRegistry& states = GStateRegistry::Instance();

    RegisterButtonAndCheckBox();

    states.Register<GDialogStandardAppear>();
    states.Register<GDialogStandardDisappear>();
    states.Register<GDialogStandardWait>();
    states.Register<GDialogStandardCanDelete>();
    states.Register<GDialogStandardInvisible>();
    states.Register<GDialogNormalState>();

    classes.RegisterAnimator(GFlashPlayerAnimator::kClassId, GFlashPlayerAnimator::CreateFromXml);

    // Each other control kind, followed by its animators.
    RegisterStandardControlsAfterCheckBox();

    // The game's own animators, the user data, then the screens' states.
    RegisterGameAnimators();
    RegisterOverButtonAnimators();
    RegisterUserDataClasses();
    RegisterScreenStates();

    // Beyond the dialog files' classes: the framework's and the standard
    // controls' extras, and the game's own demo dialog's state. The names
    // registered above stay as they are.
    RegisterFrameworkClasses();
    RegisterStandardControlExtras();
    RegisterStoreControlsDemo();
}
