#pragma once
// The base of every control a dialog holds. It keeps what every control has
// (name, kind, state, flags, the command list run on a click, the animator
// that draws it, the owner it reports to, the interface event handlers it
// notifies) and declares the operations through which the dialog and its
// states drive it. The base draws nothing: its animator does, and the
// control owns it.
#include <cstdint>

#include "core/GArray.h"
#include "core/GCString.h"
#include "core/GString.h"

class GCAnimator;
class GControlEventSink;
class GInterfaceEventHandler;
class GSpriteBitmaps;
class GXmlNode;

// A click text of digits alone is a value the screen reads (an id: a room,
// a trophy), which the dialog does not post as commands. The id, at most
// INT_MAX; -1 for an empty text or a command list.
int ClickTextId(const GString& text);

class GBaseControl {
public:
    // States of the standard push button; other controls have their own.
    enum : int16_t { kStateNormal = 1, kStatePressed = 2 };

    GBaseControl() = default;
    virtual ~GBaseControl();
    GBaseControl(const GBaseControl&) = delete;
    GBaseControl& operator=(const GBaseControl&) = delete;

    virtual GCString GetClassId() const { return "GBaseControl"; }
    virtual GControlEventSink* GetOwner() const { return m_owner; }
    virtual void SetOwner(GControlEventSink* owner) { m_owner = owner; }
    virtual void Update() {}
    virtual void Hide() = 0;
    virtual void Unfocus() = 0;
    virtual void SetHover(int hover) { m_hover = hover; }
    virtual void Focus() = 0;
    virtual void Press() = 0;
    virtual void Disable() = 0;
    virtual void StartAppear() = 0;
    virtual void StartDisappear() = 0;
    virtual int IsHidden() const = 0;
    virtual int IsStateNormal() const = 0;
    virtual int IsHover() const = 0;
    virtual int IsStatePressed() const = 0;
    virtual int IsDisabled() const = 0;
    virtual int IsAppearing() const = 0;
    virtual int IsDisappearing() const = 0;
    // Neither disabled nor hidden: the control takes input.
    bool IsUsable() const { return !IsDisabled() && !IsHidden(); }
    // Key codes are the window's virtual-key codes; 0 = not handled.
    virtual int OnKeyDown(int key) { return (void)key, 0; }
    virtual int OnKeyUp(int key) { return (void)key, 0; }
    virtual int OnChar(int ch) { return (void)ch, 0; }
    virtual int OnLButtonDown(int x, int y) { return (void)x, (void)y, 0; }
    virtual int OnLButtonUp(int x, int y) { return (void)x, (void)y, 0; }
    virtual int OnMouseMove(int x, int y) { return (void)x, (void)y, 0; }
    virtual int OnRButtonDown(int x, int y) { return (void)x, (void)y, 0; }
    // The wheel turned (delta +-120 a notch) with the pointer at the point;
    // non-zero when the control scrolled for it.
    virtual int OnMouseWheel(int x, int y, int delta) { return (void)x, (void)y, (void)delta, 0; }
    // Clipboard transfer through the GUI root's buffer; non-zero = done.
    virtual int PasteFromClipboard(const char* text, int length) { return (void)text, (void)length, 0; }
    virtual int CopyToClipboard(char* buffer, int capacity) { return (void)buffer, (void)capacity, 0; }
    virtual int CutToClipboard(char* buffer, int capacity) { return (void)buffer, (void)capacity, 0; }
    // Writes "Type" and "IsContainer"; controls add their own keys.
    virtual int SaveToXml(GXmlNode* node);
    virtual int SpareHook(int a) { return (void)a, 0; }
    virtual int CanFocus() const { return m_focusable; }
    virtual int WantsKeyboard() const { return m_wantsKeyboard; }
    virtual int IsContainer() const { return 0; }
    virtual void SetNameString(GString name) { m_name = std::move(name); }
    virtual void SetName(const char* name) { m_name = GString(name ? name : ""); }
    virtual GString GetName() const { return m_name; }
    virtual void SetTypeName(GString name) { m_typeName = std::move(name); }
    virtual GString GetTypeName() const { return m_typeName; }
    // Deletes the animator held before unless it is the same object.
    virtual void SetAnimator(GCAnimator* animator);
    virtual void SetSelected(int selected) { (void)selected; }
    virtual int IsSelected() const { return 0; }
    virtual int GetExtraFlag() const { return m_extraFlag; }
    virtual int HitTest(int x, int y) const;
    virtual int HitTestRegion(int x, int y) const;
    virtual GString GetAnimatorClassName() const { return m_animatorClass; }
    virtual GString GetOnClickCommand() const { return m_onClick; }
    // The click text as an id (see ClickTextId); -1 for a command list.
    int GetClickId() const { return ClickTextId(GetOnClickCommand()); }
    virtual void SetOnClickCommand(const char* commands) {
        if (commands) m_onClick = GString(commands);
    }
    virtual int GetDblClick() const { return m_dblClick; }
    virtual void SetDblClick(int dblClick) { m_dblClick = dblClick; }
    virtual GBaseControl* FindChild(const char* name) { return (void)name, nullptr; }
    virtual int16_t GetState() const { return m_state; }
    virtual void SetState(int16_t state) { m_state = state; }
    virtual void SetAnimatorClassName(const char* name) {
        if (name) m_animatorClass = GString(name);
    }
    virtual void SetVisible(int visible) { m_visible = visible; }
    virtual void SetEnabled(int enabled) { m_enabled = enabled; }
    virtual void SetAnimatorState(int16_t state);

    GCAnimator* GetAnimator() const { return m_animator; }
    // The element the control was made from; owned by the dialog's document.
    void SetXmlNode(GXmlNode* node) { m_xmlNode = node; }
    GXmlNode* GetXmlNode() const { return m_xmlNode; }
    void SetGroup(int16_t group) { m_group = group; }
    int16_t GetGroup() const { return m_group; }
    // A null handler is ignored; handlers are not owned.
    void AddEventHandler(GInterfaceEventHandler* handler);
    int GetEventHandlerCount() const { return int(m_handlers.Count()); }
    GInterfaceEventHandler* GetEventHandler(int index) const;
    void SetBitmapStore(GSpriteBitmaps* store) { m_bitmapStore = store; }
    GSpriteBitmaps* GetBitmapStore() const { return m_bitmapStore; }

protected:
    GArray<GInterfaceEventHandler*> m_handlers;
    GControlEventSink* m_owner = nullptr;
    GCAnimator* m_animator = nullptr;
    int m_enabled = 1;
    int m_hover = 0;
    int m_visible = 0;
    int m_extraFlag = 0;
    GString m_name;
    int m_focusable = 0;
    int m_wantsKeyboard = 0;
    int16_t m_state = -1;
    int16_t m_group = 0;
    GString m_animatorClass;
    GString m_onClick;
    int m_dblClick = 0;
    GXmlNode* m_xmlNode = nullptr;
    GSpriteBitmaps* m_bitmapStore = nullptr;
    GString m_typeName;
};

// What the dialog's states ask of a container control (a control whose
// IsContainer is 1): the group controls implement it.
class GControlContainer {
public:
    virtual ~GControlContainer() = default;
    // The innermost child control under the point, or null.
    virtual GBaseControl* FindControlAt(int x, int y) = 0;
    // The focused control inside, following nested containers, that is not
    // itself a container; null when there is none.
    virtual GBaseControl* GetFocusedLeaf() = 0;
    virtual int HasPressedChild() = 0;
    // For the interface editor: the last visible control whose region holds
    // the point, searching nested containers first; and the children, for
    // walks over every control of a dialog. None in the base.
    virtual GBaseControl* PickControlAt(int x, int y) { return (void)x, (void)y, nullptr; }
    virtual int GetChildCount() const { return 0; }
    virtual GBaseControl* GetChild(int index) const { return (void)index, nullptr; }
};

// The focus order over a row of controls: from the index start (inside the
// row), steps forward or backward to the next control that can take the
// focus and is neither disabled nor hidden, and returns its index. Returns
// kNoFocusCandidate when the walk came back to start, and kFocusPastEnd when
// it ran off an end of a row that does not wrap.
enum { kNoFocusCandidate = -1, kFocusPastEnd = -2 };
int NextFocusIndex(GBaseControl* const* controls, int count, int start, int forward, int wrap);
