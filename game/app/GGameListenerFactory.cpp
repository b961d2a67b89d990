#include "game/app/GGameListenerFactory.h"

#include "core/GHtmlLog.h"
#include "gui/GInterface.h"

GListener* GGameListenerFactory::CreateListener(const char* classId) {
    GHtmlLog* log = m_owner ? m_owner->GetLog() : nullptr;
    if (!log) return nullptr;
    if (!classId) log->Error("Empty name class user listener");
    else log->Error("Undeclared class user listener: %s", classId);
    return nullptr;
}
