/*
 * Fills the class registry and the dialog state registry in one pass. Control tags are registered
 * with their animator class id and factory, each next to its animator. Then the standard dialog
 * states are registered, and finally each subsystem's own registration function runs: framework,
 * standard controls, game animators, store demo, over-button animators, screen states and user
 * data.
 */
#include "game/app/GGameRegistrations.h"

#include <new>

#include "game/app/GFlashPlayerAnimator.h"
#include "game/app/GGameListeners.h"
#include "game/screens/GGameAnimators.h"
#include "game/screens/GOverButtonAnimators.h"
#include "game/screens/GStoreControlsDemo.h"
#include "game/screens/GScreenRegistrations.h"
#include "gui/GClassRegistry.h"
#include "gui/GDialogState.h"
#include "gui/controls/GBackground.h"
#include "gui/controls/GBaseGroupControl.h"
#include "gui/controls/GButton.h"
#include "gui/controls/GStandardControls.h"
#include "gui/controls/GStaticLabel.h"

void RegisterGameClasses() {
    // Both registries are reached through Instance, so entries made here are the ones later
    // lookups through those instances find.
    GClassRegistry& classes = GClassRegistry::Instance();
    GStateRegistry& states = GStateRegistry::Instance();

    // The "BUTTON" tag names GStButtonAnimator's class id as its animator, and that id is
    // registered as an animator on the next line.
    classes.RegisterControl("BUTTON", GStButtonAnimator::kClassId, GButton::CreateFromXml);
    classes.RegisterAnimator(GStButtonAnimator::kClassId, GStButtonAnimator::CreateFromXml);

    // The states are registered by type, with no id given here.
    states.Register<GDialogStandardAppear>();
    states.Register<GDialogStandardDisappear>();
    states.Register<GDialogStandardWait>();
    states.Register<GDialogStandardCanDelete>();
    states.Register<GDialogStandardInvisible>();
    states.Register<GDialogNormalState>();

    classes.RegisterAnimator(GFlashPlayerAnimator::kClassId, GFlashPlayerAnimator::CreateFromXml);

    RegisterGroupControl();  // "CONTAINER" and its animator
    // "BACKGROUND" and "STATIC LABEL" follow the same pattern as "BUTTON": each tag is registered
    // with its animator's class id, and that animator is registered right after it.
    classes.RegisterControl("BACKGROUND", GStBackgroundAnimator::kClassId, GBackground::CreateFromXml);
    classes.RegisterAnimator(GStBackgroundAnimator::kClassId, GStBackgroundAnimator::CreateFromXml);
    classes.RegisterControl("STATIC LABEL", GStStaticLabelAnimator::kClassId, GStaticLabel::CreateFromXml);
    classes.RegisterAnimator(GStStaticLabelAnimator::kClassId, GStStaticLabelAnimator::CreateFromXml);

    // Whatever the framework and the standard controls register beyond the
    // list above.
    RegisterFrameworkClasses();
    RegisterStandardControls();
    RegisterGameAnimators();
    RegisterStoreControlsDemo();
    RegisterOverButtonAnimators();

    // The screen states and the game's user data classes are registered last.
    RegisterScreenStates();
    RegisterUserDataClasses();
}
