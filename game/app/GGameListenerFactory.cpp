/*
 * Finds the listener class for a dialog file's class id by comparing the id against a fixed table
 * in order, makes one, and hands it the GUI root as a GGameInterface. A null or unknown id gives
 * null and an error line in the root's log. The event handler plays its sound first and then
 * passes the click or pointer entry on to the framework handler.
 */
#include "game/app/GGameListenerFactory.h"

#include <cstring>
#include <new>

#include "core/GHtmlLog.h"
#include "game/app/GGameInterface.h"
#include "game/app/GGameListeners.h"
#include "gui/GInterface.h"

// With no root only the base handler runs. The sound is asked with restart 1, so a click sound
// still playing starts over.
void GGameInterfaceEventHandler::OnClick(GBaseControl* control) {
    if (m_root) m_root->PlaySound(kSoundClick, 1);
    GInterfaceEventHandler::OnClick(control);
}

void GGameInterfaceEventHandler::OnPointerEnter(GBaseControl* control) {
    if (m_root) m_root->PlaySound(kSoundPointerEnter, 1);
    GInterfaceEventHandler::OnPointerEnter(control);
}

namespace {
template <class Listener>
GListener* Make() {
    // With nothrow a failed allocation gives null, and CreateListener returns that null without
    // calling SetOwner.
    return new (std::nothrow) Listener;
}

struct ListenerClass {
    const char* id;
    GListener* (*make)();
};
// In the order the names are compared.
const ListenerClass kListeners[] = {
    {"GMainMenuListener", Make<GMainMenuListener>},
    {"GEnterNameListener", Make<GEnterNameListener>},
    {"GOptionsListener", Make<GOptionsListener>},
    {"GProfileListener", Make<GProfileListener>},
    {"GHallOfFameListener", Make<GHallOfFameListener>},
    {"GDifficultyBoxListener", Make<GDifficultyBoxListener>},
    {"GBonusesStoreListener", Make<GBonusesStoreListener>},
    {"GMapListener", Make<GMapListener>},
    {"GUpgradeListener", Make<GUpgradeListener>},
    {"GScrolListBoxListener", Make<GScrolListBoxListener>},
};
}  // namespace

GListener* GGameListenerFactory::CreateListener(const char* classId) {
    // A null classId matches no entry and falls through to the error log below. The dynamic_cast
    // gives the listener a null owner when the factory's owner is not a GGameInterface.
    for (const ListenerClass& known : kListeners)
        if (classId && std::strcmp(classId, known.id) == 0) {
            GListener* listener = known.make();
            // The game's listeners reach the game through its GUI root.
            if (listener) listener->SetOwner(dynamic_cast<GGameInterface*>(m_owner));
            return listener;
        }
    // Without an owner or a log, an unknown id gives null with no error line.
    GHtmlLog* log = m_owner ? m_owner->GetLog() : nullptr;
    if (!log) return nullptr;
    if (!classId) log->Error("Empty name class user listener");
    else log->Error("Undeclared class user listener: %s", classId);
    return nullptr;
}
