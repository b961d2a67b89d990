#pragma once
// Every class a dialog file may name, registered with the class and state
// registries under its class id before the first dialog is built.
//
// The order is fixed: button and check box with their animators, the
// framework's dialog states, the help movie animator, then each control kind
// followed by its animators, the game's own animators, the user data class
// and the screens' states. Each class joins the list at its place as it is
// built. Ids already registered stay as they are, so this may run again
// after a GUI root's destruction emptied the registries.
void RegisterGameClasses();
