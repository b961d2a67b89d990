/*
 * Fills the singleton GStateRegistry with the screens' normal, appear and disappear states and the
 * intro and preloader windows, one Register call per type, with the type given as a template
 * argument. A type is in the registry only after this function has run.
 */
#include "game/screens/GScreenRegistrations.h"

#include "game/screens/GClientsScreen.h"
#include "game/screens/GHelpScreen.h"
#include "game/screens/GInfoScreens.h"
#include "game/screens/GIntroWnd.h"
#include "game/screens/GMapScreens.h"
#include "game/screens/GProfileScreens.h"
#include "game/screens/GRoomScreen.h"
#include "game/screens/GScreenStates.h"
#include "game/screens/GSoldScreen.h"
#include "game/screens/GStoreScreens.h"
#include "game/screens/GUpgradeScreens.h"
#include "game/screens/GWorkshopScreens.h"
#include "game/screens/GZoom.h"
#include "gui/GClassRegistry.h"

// Instance gives the one shared registry, so every call below adds to the same table.
void RegisterScreenStates() {
    GStateRegistry& states = GStateRegistry::Instance();
    // Calling this function again repeats every registration; the effect of a repeat depends on
    // Register.
    states.Register<GAppearStateMovingDown>();
    states.Register<GDisappearStateMovingDown>();
    states.Register<GMainMenuNormalState>();
    states.Register<GEnterNameNormalState>();
    states.Register<GOptionsNormalState>();
    states.Register<GOptionsAppearState>();
    states.Register<GProfileNormalState>();
    states.Register<GOutroNormalState>();
    states.Register<GTrophyRoomNormalState>();
    states.Register<GMapNormalState>();
    states.Register<GHallOfFameNormalState>();
    states.Register<GStatisticNormalState>();
    states.Register<GDialogNormalStateEx>();
    // The room screen's state, whose GetClassId gives "GRoomNormalState".
    states.Register<GRoomNormalState>();
    states.Register<GBonusesStoreNormalState>();
    states.Register<GMovedPanelsNormalState>();
    states.Register<GLocalMenuDisappearState>();
    states.Register<GMovedPanelsDisappearState>();
    states.Register<GStoryNormalState>();
    states.Register<GWorkshopBoxesNormalState>();
    states.Register<GPreviewNormalState>();
    states.Register<GUpgradeNormalState>();
    states.Register<GWorkshopNormalState>();
    states.Register<GSoldNormalState>();
    states.Register<GPreviewExteriorNormalState>();
    states.Register<GClientsNormalState>();
    states.Register<GHelpNormalState>();
    states.Register<GUpgradeAlertNormalState>();
    states.Register<GHidedMenuNormalState>();
    states.Register<GCreditsNormalState>();
    states.Register<GZoomNormalState>();
    states.Register<GCreditsAppearState>();
    states.Register<GInfoNormalState>();
    states.Register<GGameCompleteNormalState>();
    states.Register<GTutorialGoalNormalState>();

    // The two window classes go into the same registry as the states.
    states.Register<GIntroWnd>();
    states.Register<GPreloaderWnd>();

    // Beyond the fixed list: the question that names the player to delete,
    // and the store dressed by the upgrades bought.
    states.Register<GDeletePlayerNormalState>();
    states.Register<GStoreNormalState>();
}
