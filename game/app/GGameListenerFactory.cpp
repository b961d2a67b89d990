#include "game/app/GGameListenerFactory.h"

#include "core/GHtmlLog.h"
#include "game/app/GGameInterface.h"
#include "gui/GInterface.h"

void GGameInterfaceEventHandler::OnClick(GBaseControl* control) {
    if (m_root) m_root->PlaySound(kSoundClick, 1);
    GInterfaceEventHandler::OnClick(control);
}

void GGameInterfaceEventHandler::OnPointerEnter(GBaseControl* control) {
    if (m_root) m_root->PlaySound(kSoundPointerEnter, 1);
    GInterfaceEventHandler::OnPointerEnter(control);
}

GListener* GGameListenerFactory::CreateListener(const char* classId) {
    GHtmlLog* log = m_owner ? m_owner->GetLog() : nullptr;
    if (!log) return nullptr;
    if (!classId) log->Error("Empty name class user listener");
    else log->Error("Undeclared class user listener: %s", classId);
    return nullptr;
}
