#pragma once
// The game's listener factory: makes the listeners that dialog files name
// by class id. The screens' listeners join it as they are built; until then
// every class id is undeclared.
#include "gui/GListener.h"

class GInterface;

class GGameListenerFactory : public GListenerFactory {
public:
    // owner: the GUI root whose log gets the error lines; not owned.
    explicit GGameListenerFactory(GInterface* owner) : m_owner(owner) {}
    // Null with an error line for an id the factory does not know.
    GListener* CreateListener(const char* classId) override;

private:
    GInterface* m_owner;
};
