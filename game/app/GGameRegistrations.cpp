#include "game/app/GGameRegistrations.h"

#include <new>

#include "gui/GClassRegistry.h"
#include "gui/GDialogState.h"
#include "gui/controls/GBackground.h"
#include "gui/controls/GBaseGroupControl.h"
#include "gui/controls/GButton.h"
#include "gui/controls/GStandardControls.h"
#include "gui/controls/GStaticLabel.h"

namespace {
template <class State>
GDialogState* MakeState() {
    return new (std::nothrow) State;
}
}  // namespace

void RegisterGameClasses() {
    GClassRegistry& classes = GClassRegistry::Instance();
    GStateRegistry& states = GStateRegistry::Instance();

    classes.RegisterControl("BUTTON", GStButtonAnimator::kClassId, GButton::CreateFromXml);
    classes.RegisterAnimator(GStButtonAnimator::kClassId, GStButtonAnimator::CreateFromXml);

    states.Register(GDialogStandardAppear::kClassId, MakeState<GDialogStandardAppear>);
    states.Register(GDialogStandardDisappear::kClassId, MakeState<GDialogStandardDisappear>);
    states.Register(GDialogStandardWait::kClassId, MakeState<GDialogStandardWait>);
    states.Register(GDialogStandardCanDelete::kClassId, MakeState<GDialogStandardCanDelete>);
    states.Register(GDialogStandardInvisible::kClassId, MakeState<GDialogStandardInvisible>);
    states.Register(GDialogNormalState::kClassId, MakeState<GDialogNormalState>);

    RegisterGroupControl();  // "CONTAINER" and its animator
    classes.RegisterControl("BACKGROUND", GStBackgroundAnimator::kClassId, GBackground::CreateFromXml);
    classes.RegisterAnimator(GStBackgroundAnimator::kClassId, GStBackgroundAnimator::CreateFromXml);
    classes.RegisterControl("STATIC LABEL", GStStaticLabelAnimator::kClassId, GStaticLabel::CreateFromXml);
    classes.RegisterAnimator(GStStaticLabelAnimator::kClassId, GStStaticLabelAnimator::CreateFromXml);

    // Whatever the framework and the standard controls register beyond the
    // list above.
    RegisterFrameworkClasses();
    RegisterStandardControls();
}
