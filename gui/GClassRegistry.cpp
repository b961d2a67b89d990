/*
 * Maps the class names found in dialog descriptions to factory functions, and makes controls,
 * animators, user-data storages and dialog states from them. Each registry keeps an array of
 * records, one per name, whose XML and cfg factory slots are filled by the Register calls. The
 * Create calls find the record by exact name and call the factory of the matching form with the
 * interface root. BuildControl then gives a new control its animator, owner, event handler and
 * type name. Lookup failures are written to the root's error log, and nothing is written while no
 * root is set.
 */
#include "gui/GClassRegistry.h"

#include <cstdarg>
#include <cstring>
#include <string>

#include "core/GHtmlLog.h"
#include "core/GXml.h"
#include "gui/GBaseControl.h"
#include "gui/GCAnimator.h"
#include "gui/GDialogState.h"
#include "gui/GInterface.h"

namespace {
// A null string compares as the empty one, so a nameless record matches "" and never a non-empty
// text.
bool Same(const GCString& name, const char* text) { return std::strcmp(name.CStr() ? name.CStr() : "", text) == 0; }
}  // namespace

GClassRegistry& GClassRegistry::Instance() {
    // Made on the first call; SetInterface must run before any error can reach a log.
    static GClassRegistry registry;
    return registry;
}

void GClassRegistry::LogError(const char* format, ...) {
    // Without a root or its log the message is dropped and no formatting is done.
    GHtmlLog* log = m_root ? m_root->GetErrorLog() : nullptr;
    if (!log) return;
    // Formatted as the log would cut it: no longer than one of its lines.
    std::string line(GHtmlLog::kMessageSize, '\0');
    va_list args;
    va_start(args, format);
    // The buffer is sized to one log line, then shrunk to the length FormatTextCut returns, so an
    // overlong text is cut, not wrapped.
    line.resize(FormatTextCut(&line[0], line.size(), format, args));
    va_end(args);
    // Passing the text through "%s" keeps percent signs in class names from being read as format
    // directives.
    log->Error("%s", line.c_str());
}

namespace {
template <class Record>
Record* Find(GArray<Record>& records, const char* name) {
    // Linear scan in registration order; the first record of the name is returned.
    for (Record& record : records)
        if (Same(record.name, name)) return &record;
    return nullptr;
}

// Appends a record of that name with one factory slot filled; 0 for a name
// already registered.
template <class Record, class Factory>
int AddRecord(GArray<Record>& records, const char* name, Factory Record::*slot, Factory factory) {
    // The duplicate check is by name alone, whatever slots the existing record fills: after
    // RegisterControlCfg("BUTTON", f) has made the record, RegisterControl("BUTTON", ...) returns
    // 0 and its XML factory is never stored, so the XML form must be registered first.
    if (!name || Find(records, name)) return 0;
    Record record;
    record.name = name;
    record.*slot = factory;
    records.Add(record);
    return 1;
}

// Fills that slot of the first record of the name that has it empty, else
// appends a record; 0 when the name has the slot filled already.
template <class Record, class Factory>
int FillRecord(GArray<Record>& records, const char* name, Factory Record::*slot, Factory factory) {
    if (!name) return 0;
    for (Record& record : records) {
        if (!Same(record.name, name)) continue;
        // Only the first record of the name is checked; a filled slot there ends the call with 0.
        if (record.*slot) return 0;
        record.*slot = factory;
        return 1;
    }
    return AddRecord(records, name, slot, factory);
}
}  // namespace

int GClassRegistry::RegisterControl(const char* typeName, const char* defaultAnimator, ControlXmlFactory factory) {
    if (!AddRecord(m_controls, typeName, &ControlKind::xml, factory)) return 0;
    // AddRecord has just appended, so the new record is the last one; a null default animator is
    // stored as "".
    m_controls[m_controls.Count() - 1].defaultAnimator = defaultAnimator ? defaultAnimator : "";
    return 1;
}

int GClassRegistry::RegisterControlCfg(const char* typeName, ControlCfgFactory factory) {
    return FillRecord(m_controls, typeName, &ControlKind::cfg, factory);
}

int GClassRegistry::RegisterAnimator(const char* className, AnimatorXmlFactory factory) {
    return AddRecord(m_animators, className, &AnimatorClass::xml, factory);
}

int GClassRegistry::RegisterAnimatorCfg(const char* className, AnimatorCfgFactory factory) {
    return FillRecord(m_animators, className, &AnimatorClass::cfg, factory);
}

int GClassRegistry::RegisterUserDataStorage(const char* className, UserDataCfgFactory factory) {
    return AddRecord(m_userData, className, &UserDataClass::cfg, factory);
}

int GClassRegistry::RegisterUserDataStorageXml(const char* className, UserDataXmlFactory factory) {
    return FillRecord(m_userData, className, &UserDataClass::xml, factory);
}

GCString GClassRegistry::GetDefaultAnimator(const char* typeName) {
    // A known type without a default animator returns "" with no log line; only an unknown type
    // reaches the message below.
    if (const ControlKind* kind = Find(m_controls, typeName ? typeName : "")) return kind->defaultAnimator;
    LogError("Control class with id:%s: have not default animator", typeName ? typeName : "");
    return GCString("");
}

GBaseControl* GClassRegistry::MakeControl(const ControlKind& kind, GXmlNode* element) const {
    // A missing factory for this form yields null, which BuildControl reports as "not registered".
    return kind.xml ? kind.xml(element, m_root) : nullptr;
}

GBaseControl* GClassRegistry::MakeControl(const ControlKind& kind, const GCfgNode* node) const {
    return kind.cfg ? kind.cfg(node, m_root) : nullptr;
}

namespace {
GXmlNode* AnimatorDescription(GXmlNode* element) { return element->GetFirstChild("Animator"); }

const GCfgNode* AnimatorDescription(const GCfgNode* node) {
    // The cfg form takes the first entry of the "animator" object list; a missing or empty list
    // means no animator.
    const GCfgNode::NodeList* animators = node->FindObjectList("animator");
    return animators && !animators->empty() ? &animators->front() : nullptr;
}
}  // namespace

GCAnimator* GClassRegistry::MakeAnimator(const char* className, GXmlNode* element, GBaseControl* control) {
    return CreateAnimator(className, element, control);
}

GCAnimator* GClassRegistry::MakeAnimator(const char* className, const GCfgNode* node, GBaseControl* control) {
    return CreateAnimatorFromCfg(className, node, control);
}

template <class Description>
GBaseControl* GClassRegistry::BuildControl(Description* description, const char* type, GControlEventSink* owner) {
    GBaseControl* control = nullptr;
    // Names are unique, so at most one kind matches; a kind lacking the factory for this form, or
    // whose factory returns null, leaves control null and logs "not registered" even for a
    // registered name.
    for (const ControlKind& kind : m_controls) {
        if (!Same(kind.name, type)) continue;
        control = MakeControl(kind, description);
        if (control) break;
    }
    if (!control) {
        LogError("Control class with id:%s: not registered", type);
        return nullptr;
    }

    GString animatorClass = control->GetAnimatorClassName();
    // The animator class the control itself reports overrides the type's default; only an empty
    // one falls back to it.
    GCString animatorName = animatorClass.IsEmpty() ? GetDefaultAnimator(type) : GCString(animatorClass.CStr());
    // Without an animator description SetAnimator is never called; with one, a failed animator is
    // still set, as null, after the log line.
    if (Description* animatorDescription = AnimatorDescription(description)) {
        const char* name = animatorName.CStr() ? animatorName.CStr() : "";
        GCAnimator* animator = MakeAnimator(name, animatorDescription, control);
        if (!animator) LogError("Cannot create animator %s.Control class with id:%s:", name, type);
        control->SetAnimator(animator);
    }
    control->SetOwner(owner);
    // Without a root the control gets no interface event handler.
    if (m_root) control->AddEventHandler(m_root->GetEventHandler());
    control->SetTypeName(GString(type));
    return control;
}

GBaseControl* GClassRegistry::CreateControl(GXmlNode* element, GControlEventSink* owner) {
    // A missing element or an empty "Type" returns null without a log line.
    if (!element) return nullptr;
    const GString type = element->GetAttrString("Type", "");
    if (type.IsEmpty()) return nullptr;
    return BuildControl(element, type.CStr(), owner);
}

GBaseControl* GClassRegistry::CreateControlFromCfg(const GCfgNode* node, GControlEventSink* owner) {
    if (!node) return nullptr;
    const GCString type = node->Get("Type", "");
    if (!type.CStr() || !*type.CStr()) return nullptr;
    return BuildControl(node, type.CStr(), owner);
}

const GClassRegistry::AnimatorClass* GClassRegistry::FindAnimator(const char* className) {
    // A null class name is looked up as "", matches no registered name and so logs "not
    // registered".
    const AnimatorClass* record = Find(m_animators, className ? className : "");
    if (!record) LogError("DefAnimator class with id:%s: not registered", className ? className : "");
    return record;
}

GCAnimator* GClassRegistry::CreateAnimator(const char* className, GXmlNode* element, GBaseControl* control) {
    const AnimatorClass* record = FindAnimator(className);
    // A class registered only through RegisterAnimatorCfg is found, then fails here with its own
    // log line.
    if (record && !record->xml) LogError("%s cannot be loaded from XML", className ? className : "");
    return record && record->xml ? record->xml(element, m_root, control) : nullptr;
}

GCAnimator* GClassRegistry::CreateAnimatorFromCfg(const char* className, const GCfgNode* node,
                                                  GBaseControl* control) {
    const AnimatorClass* record = FindAnimator(className);
    // Unlike the XML form, a missing cfg factory returns null without a log line.
    return record && record->cfg ? record->cfg(node, m_root, control) : nullptr;
}

const GClassRegistry::UserDataClass* GClassRegistry::FindUserData(const char* className) {
    const UserDataClass* record = Find(m_userData, className);
    if (!record) LogError("UserDataStorage class with id:%s: not registered", className);
    return record;
}

GUserDataStorage* GClassRegistry::CreateUserDataStorage(GXmlNode* element) {
    if (!element) return nullptr;
    const GString name = element->GetAttrString("class", "");
    if (name.IsEmpty()) return nullptr;
    const UserDataClass* record = FindUserData(name.CStr());
    return record && record->xml ? record->xml(element) : nullptr;
}

GUserDataStorage* GClassRegistry::CreateUserDataStorageFromCfg(const GCfgObjectList& objects) {
    // Both an empty list object and a list of zero nodes return null before any node is read.
    if (objects == GCfgObjectList() || objects.Count() == 0) return nullptr;
    const GCString name = objects.Node(0).Get("class", "");
    if (!name.CStr() || !*name.CStr()) return nullptr;
    const UserDataClass* record = FindUserData(name.CStr());
    // The whole list goes to the factory, not just the node that named the class.
    return record && record->cfg ? record->cfg(objects) : nullptr;
}

void GClassRegistry::GetControlTypes(GArray<GString>& out) const {
    // Appends to out without clearing it, in registration order, as the other lists do.
    for (const ControlKind& kind : m_controls) out.Add(GString(kind.name.CStr()));
}

void GClassRegistry::GetAnimatorClasses(GArray<GString>& out) const {
    for (const AnimatorClass& record : m_animators) out.Add(GString(record.name.CStr()));
}

void GClassRegistry::GetUserDataClasses(GArray<GString>& out) const {
    for (const UserDataClass& record : m_userData) out.Add(GString(record.name.CStr()));
}

void GClassRegistry::GetDialogFileControlTypes(GArray<GString>& out) const {
    // Types registered only through RegisterControlCfg are left out, since dialog files need the
    // XML factory.
    for (const ControlKind& kind : m_controls)
        if (kind.xml) out.Add(GString(kind.name.CStr()));
}

void GClassRegistry::GetDialogFileAnimatorClasses(GArray<GString>& out) const {
    for (const AnimatorClass& record : m_animators)
        if (record.xml) out.Add(GString(record.name.CStr()));
}

void GClassRegistry::ClearAll() {
    // The root pointer is kept, so registration can start again at once.
    m_controls.Free();
    m_animators.Free();
    m_userData.Free();
}

GStateRegistry& GStateRegistry::Instance() {
    // The constructor and destructor are protected, so a local derived type holds the single
    // instance.
    static struct Single : GStateRegistry {} registry;
    return registry;
}

int GStateRegistry::Register(const char* classId, Creator creator) {
    // A null id is refused with 0; a null creator is accepted, and Create then returns null for
    // that id.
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
        // Only a state that was made is attached; a null creator or failed creation returns null.
        GDialogState* state = record.creator ? record.creator() : nullptr;
        if (state) state->Attach(dialog, controls);
        return state;
    }
    return nullptr;
}

void GStateRegistry::GetClassIds(GArray<GString>& out) const {
    for (const Record& record : m_records) out.Add(record.classId);
}
