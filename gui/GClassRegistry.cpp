#include "gui/GClassRegistry.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/GHtmlLog.h"
#include "core/GXml.h"
#include "gui/GBaseControl.h"
#include "gui/GCAnimator.h"
#include "gui/GDialogState.h"
#include "gui/GInterface.h"

namespace {
bool Same(const GCString& name, const char* text) { return std::strcmp(name.CStr() ? name.CStr() : "", text) == 0; }
}  // namespace

GClassRegistry& GClassRegistry::Instance() {
    static GClassRegistry registry;
    return registry;
}

void GClassRegistry::LogError(const char* format, ...) {
    GHtmlLog* log = m_root ? m_root->GetErrorLog() : nullptr;
    if (!log) return;
    va_list args;
    va_start(args, format);
    char small[256];
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    std::string line;
    if (n >= int(sizeof small)) {
        line.resize(size_t(n) + 1);
        std::vsnprintf(&line[0], line.size(), format, args);
        line.resize(size_t(n));
    } else {
        line = small;
    }
    va_end(args);
    log->Error("%s", line.c_str());
}

namespace {
template <class Record>
Record* Find(GArray<Record>& records, const char* name) {
    for (Record& record : records)
        if (Same(record.name, name)) return &record;
    return nullptr;
}

// Appends a record of that name with one factory slot filled; 0 for a name
// already registered.
template <class Record, class Factory>
int AddRecord(GArray<Record>& records, const char* name, Factory Record::*slot, Factory factory) {
    if (!name || Find(records, name)) return 0;
    Record record;
    record.name = name;
    record.*slot = factory;
    records.Add(record);
    return 1;
}
}  // namespace

int GClassRegistry::RegisterControl(const char* typeName, const char* defaultAnimator, ControlXmlFactory factory) {
    if (!AddRecord(m_controls, typeName, &ControlKind::xml, factory)) return 0;
    m_controls[m_controls.Count() - 1].defaultAnimator = defaultAnimator ? defaultAnimator : "";
    return 1;
}

int GClassRegistry::RegisterControlCfg(const char* typeName, ControlCfgFactory factory) {
    if (!AddRecord(m_controls, typeName, &ControlKind::cfg, factory)) return 0;
    m_controls[m_controls.Count() - 1].defaultAnimator = "";
    return 1;
}

int GClassRegistry::RegisterAnimator(const char* className, AnimatorXmlFactory factory) {
    return AddRecord(m_animators, className, &AnimatorClass::xml, factory);
}

int GClassRegistry::RegisterAnimatorCfg(const char* className, AnimatorCfgFactory factory) {
    return AddRecord(m_animators, className, &AnimatorClass::cfg, factory);
}

int GClassRegistry::RegisterUserDataStorage(const char* className, UserDataCfgFactory factory) {
    return AddRecord(m_userData, className, &UserDataClass::cfg, factory);
}

int GClassRegistry::RegisterUserDataStorageXml(const char* className, UserDataXmlFactory factory) {
    return AddRecord(m_userData, className, &UserDataClass::xml, factory);
}

GCString GClassRegistry::GetDefaultAnimator(const char* typeName) {
    if (const ControlKind* kind = Find(m_controls, typeName ? typeName : "")) return kind->defaultAnimator;
    LogError("Control class with id:%s: have not default animator", typeName ? typeName : "");
    return GCString("");
}

GBaseControl* GClassRegistry::CreateControl(GXmlNode* element, GControlEventSink* owner) {
    if (!element) return nullptr;
    const GString type = element->GetAttrString("Type", "");
    if (type.IsEmpty()) return nullptr;
    const char* typeText = type.CStr();

    GBaseControl* control = nullptr;
    for (const ControlKind& kind : m_controls) {
        if (!Same(kind.name, typeText) || !kind.xml) continue;
        control = kind.xml(element, m_root);
        if (control) break;
    }
    if (!control) {
        LogError("Control class with id:%s: not registered", typeText);
        return nullptr;
    }

    GString animatorClass = control->GetAnimatorClassName();
    GCString animatorName = animatorClass.IsEmpty() ? GetDefaultAnimator(typeText) : GCString(animatorClass.CStr());
    if (GXmlNode* animatorElement = element->GetFirstChild("Animator")) {
        const char* name = animatorName.CStr() ? animatorName.CStr() : "";
        GCAnimator* animator = CreateAnimator(name, animatorElement, control);
        if (!animator) LogError("Cannot create animator %s.Control class with id:%s:", name, typeText);
        control->SetAnimator(animator);
    }
    control->SetOwner(owner);
    if (m_root) control->AddEventHandler(m_root->GetEventHandler());
    control->SetTypeName(type);
    return control;
}

GCAnimator* GClassRegistry::CreateAnimator(const char* className, GXmlNode* element, GBaseControl* control) {
    const AnimatorClass* record = Find(m_animators, className ? className : "");
    if (!record) {
        LogError("DefAnimator class with id:%s: not registered", className ? className : "");
        return nullptr;
    }
    return record->xml ? record->xml(element, m_root, control) : nullptr;
}

GUserDataStorage* GClassRegistry::CreateUserDataStorage(GXmlNode* element) {
    if (!element) return nullptr;
    const GString name = element->GetAttrString("class", "");
    if (name.IsEmpty()) return nullptr;
    const UserDataClass* record = Find(m_userData, name.CStr());
    if (!record) {
        LogError("UserDataStorage class with id:%s: not registered", name.CStr());
        return nullptr;
    }
    return record->xml ? record->xml(element) : nullptr;
}

void GClassRegistry::GetControlTypes(GArray<GString>& out) const {
    for (const ControlKind& kind : m_controls) out.Add(GString(kind.name.CStr()));
}

void GClassRegistry::GetAnimatorClasses(GArray<GString>& out) const {
    for (const AnimatorClass& record : m_animators) out.Add(GString(record.name.CStr()));
}

void GClassRegistry::GetUserDataClasses(GArray<GString>& out) const {
    for (const UserDataClass& record : m_userData) out.Add(GString(record.name.CStr()));
}

void GClassRegistry::ClearAll() {
    m_controls.Free();
    m_animators.Free();
    m_userData.Free();
}

GStateRegistry& GStateRegistry::Instance() {
    static struct Single : GStateRegistry {} registry;
    return registry;
}

int GStateRegistry::Register(const char* classId, Creator creator) {
    if (!classId) return 0;
    const GString id(classId);
    for (const Record& record : m_records)
        if (record.classId == id) return 0;
    Record record;
    record.classId = id;
    record.creator = creator;
    m_records.Add(record);
    return 1;
}

GDialogState* GStateRegistry::Create(const char* classId, GDialog* dialog, GControlCollection* controls) {
    if (!classId) return nullptr;
    const GString id(classId);
    for (const Record& record : m_records) {
        if (record.classId != id) continue;
        GDialogState* state = record.creator ? record.creator() : nullptr;
        if (state) state->Attach(dialog, controls);
        return state;
    }
    return nullptr;
}

void GStateRegistry::GetClassIds(GArray<GString>& out) const {
    for (const Record& record : m_records) out.Add(record.classId);
}
