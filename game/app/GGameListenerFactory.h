#pragma once
// The game's listener factory: makes the listeners that dialog files name
// by class id (GGameListeners.h); any other id is undeclared.
//
// GGameInterfaceEventHandler is the handler the game's GUI root gives every
// control it builds: a click sounds "InterfaceClick", the pointer entering a
// control sounds "MenuBtnIn", each restarted when it is still playing.
#include "gui/GListener.h"

class GGameInterface;
class GInterface;

class GGameInterfaceEventHandler : public GInterfaceEventHandler {
public:
    static constexpr int kSoundClick = 3, kSoundPointerEnter = 22;

    // owner: the game's GUI root (a GGameInterface); not owned.
    void SetOwner(void* owner) override { m_root = static_cast<GGameInterface*>(owner); }
    void OnClick(GBaseControl* control) override;
    void OnPointerEnter(GBaseControl* control) override;

private:
    GGameInterface* m_root = nullptr;
};

class GGameListenerFactory : public GListenerFactory {
public:
    // owner: the GUI root whose log gets the error lines; not owned.
    explicit GGameListenerFactory(GInterface* owner) : m_owner(owner) {}
    // Null with an error line for an id the factory does not know.
    GListener* CreateListener(const char* classId) override;

private:
    GInterface* m_owner;
};
