#pragma once
// The registries that turn the class names in dialog files into objects.
// GClassRegistry knows the control kinds (by type name, e.g. "BUTTON"), the
// animator classes and the user-data storage classes; GStateRegistry knows
// the dialog-state classes. They hold factory functions only. Names compare
// exactly; the first registration of a name wins.
#include <new>

#include "core/GArray.h"
#include "core/GCString.h"
#include "core/GCfg.h"
#include "core/GString.h"

class GBaseControl;
class GCAnimator;
class GControlCollection;
class GControlEventSink;
class GDialog;
class GDialogState;
class GInterface;
class GXmlNode;

// Data a dialog file attaches to a dialog ("UserData").
class GUserDataStorage {
public:
    virtual ~GUserDataStorage() = default;
};

class GClassRegistry {
public:
    using ControlXmlFactory = GBaseControl* (*)(GXmlNode* element, GInterface* root);
    using ControlCfgFactory = GBaseControl* (*)(const GCfgNode* node, GInterface* root);
    using AnimatorXmlFactory = GCAnimator* (*)(GXmlNode* element, GInterface* root, GBaseControl* control);
    using AnimatorCfgFactory = GCAnimator* (*)(const GCfgNode* node, GInterface* root, GBaseControl* control);
    using UserDataXmlFactory = GUserDataStorage* (*)(GXmlNode* element);
    using UserDataCfgFactory = GUserDataStorage* (*)(const GCfgObjectList& objects);

    static GClassRegistry& Instance();

    // The root whose log gets the error lines and whose interface event
    // handler every new control gets; not owned.
    void SetInterface(GInterface* root) { m_root = root; }
    GInterface* GetInterface() const { return m_root; }

    // Each returns 0 for a name already registered, else 1. A null factory
    // registers a name that dialog files cannot make (its cfg form may).
    int RegisterControl(const char* typeName, const char* defaultAnimator, ControlXmlFactory factory);
    int RegisterAnimator(const char* className, AnimatorXmlFactory factory);
    // Fills the cfg factory of the class; the XML factory stays empty.
    int RegisterUserDataStorage(const char* className, UserDataCfgFactory factory);
    // These fill the other factory slot of a name: the record of that name
    // when it has the slot empty, else a new record. 0 when the slot of that
    // name is filled already.
    int RegisterControlCfg(const char* typeName, ControlCfgFactory factory);
    int RegisterAnimatorCfg(const char* className, AnimatorCfgFactory factory);
    int RegisterUserDataStorageXml(const char* className, UserDataXmlFactory factory);

    GCString GetDefaultAnimator(const char* typeName);
    // The control of the element's "Type", with its animator (when the element
    // has an "Animator" child), owner, the root's event handler and type name.
    GBaseControl* CreateControl(GXmlNode* element, GControlEventSink* owner);
    GCAnimator* CreateAnimator(const char* className, GXmlNode* element, GBaseControl* control);
    GUserDataStorage* CreateUserDataStorage(GXmlNode* element);

    // The same from the cfg form: the node's "Type" and its cfg factory; the
    // animator from the node's sub-object "animator".
    GBaseControl* CreateControlFromCfg(const GCfgNode* node, GControlEventSink* owner);
    GCAnimator* CreateAnimatorFromCfg(const char* className, const GCfgNode* node, GBaseControl* control);
    // The class named by "class" of the list's first node, made from the list.
    GUserDataStorage* CreateUserDataStorageFromCfg(const GCfgObjectList& objects);

    void GetControlTypes(GArray<GString>& out) const;
    void GetAnimatorClasses(GArray<GString>& out) const;
    void GetUserDataClasses(GArray<GString>& out) const;
    // Only the names a dialog file can make: those with a dialog-file
    // factory, in registration order.
    void GetDialogFileControlTypes(GArray<GString>& out) const;
    void GetDialogFileAnimatorClasses(GArray<GString>& out) const;
    void ClearAll();

private:
    struct ControlKind {
        ControlXmlFactory xml = nullptr;
        ControlCfgFactory cfg = nullptr;
        GCString name;  // the type name
        GCString defaultAnimator;
    };
    struct AnimatorClass {
        AnimatorXmlFactory xml = nullptr;
        AnimatorCfgFactory cfg = nullptr;
        GCString name;
    };
    struct UserDataClass {
        UserDataXmlFactory xml = nullptr;
        UserDataCfgFactory cfg = nullptr;
        GCString name;
    };

    GClassRegistry() = default;
    void LogError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The steps both forms of CreateControl share; Description is the XML
    // element or the cfg node.
    template <class Description>
    GBaseControl* BuildControl(Description* description, const char* type, GControlEventSink* owner);
    GBaseControl* MakeControl(const ControlKind& kind, GXmlNode* element) const;
    GBaseControl* MakeControl(const ControlKind& kind, const GCfgNode* node) const;
    GCAnimator* MakeAnimator(const char* className, GXmlNode* element, GBaseControl* control);
    GCAnimator* MakeAnimator(const char* className, const GCfgNode* node, GBaseControl* control);
    // The record of the name, or null after the "not registered" line.
    const AnimatorClass* FindAnimator(const char* className);
    const UserDataClass* FindUserData(const char* className);

    GInterface* m_root = nullptr;
    GArray<ControlKind> m_controls;
    GArray<AnimatorClass> m_animators;
    GArray<UserDataClass> m_userData;
};

class GStateRegistry {
public:
    using Creator = GDialogState* (*)();

    static GStateRegistry& Instance();

    // 0 for an id already registered, else 1.
    int Register(const char* classId, Creator creator);
    // The class under its id State::kClassId, made by a plain new.
    template <class State>
    int Register() {
        return Register(State::kClassId, []() -> GDialogState* { return new (std::nothrow) State; });
    }
    // A new state of that class attached to the dialog and its collection;
    // null for a null or unknown id or a failed creator.
    virtual GDialogState* Create(const char* classId, GDialog* dialog, GControlCollection* controls);
    void GetClassIds(GArray<GString>& out) const;
    void ClearAll() { m_records.Free(); }

protected:
    GStateRegistry() = default;
    virtual ~GStateRegistry() = default;

private:
    struct Record {
        GString classId;
        Creator creator = nullptr;
    };
    GArray<Record> m_records;
};

// Registers the framework's own classes (the standard dialog states) with the
// registries; a class already registered stays as it is, so the function may
// run again after the GUI root's destruction emptied them.
void RegisterFrameworkClasses();
