#pragma once
// Registers the dialog-state classes of the game's screens with the state
// registry, in their fixed order; each screen's states join the list at
// their place as the screen is built. A class already registered stays.
void RegisterScreenStates();
