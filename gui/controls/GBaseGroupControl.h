#pragma once
// The group control ("CONTAINER"): a control that holds child controls.
// Panels that slide in and out, tab pages, radio groups, list boxes and
// HTML boxes are group controls. The group takes the dialog's input and
// hands it to its children, keeps its own focus order (Tab and the arrow
// keys), reports its children's events to its own listeners and then to its
// owner, and answers the dialog's hit tests and state queries for them. Its
// animator draws nothing itself: it moves, fades and shows the children's
// animators as one block.
#include <cstdint>

#include "core/GArray.h"
#include "gui/GBaseControl.h"
#include "gui/GCAnimator.h"
#include "gui/GListener.h"

class GCfgNode;
class GInterface;
class GXmlNode;

// A container's focus order: its children in creation order (also the
// front-to-back order of hit tests) and the focused index (-1 = none).
class GFocusList {
public:
    virtual ~GFocusList() = default;
    // The same as SetFocusIndex with the control's index; nothing when the
    // control is not in the list.
    virtual void SetFocus(GBaseControl* control);
    // An index outside the list changes nothing, nor does a child that is
    // hidden, disabled or cannot take the focus. Otherwise the previous
    // focused child, when another and neither hidden nor disabled, is
    // unfocused, and the child at the index takes the focus.
    virtual void SetFocusIndex(int index);

    // The focused child; null when the index is -1 or past the end.
    GBaseControl* GetFocused() const;
    int GetFocusIndex() const { return m_focus; }

protected:
    int IndexOfChild(const GBaseControl* control) const;

    GArray<GBaseControl*> m_children;
    // A hit test of the container stores the child it found here.
    mutable int m_focus = -1;
};

class GBaseGroupControl : public GBaseControl,
                          public GFocusList,
                          public GControlEventSink,
                          public GControlContainer {
public:
    // How deep FindControlAt and GetFocusedLeaf follow nested containers.
    static constexpr int kMaxDepth = 25;

    GBaseGroupControl() = default;
    // Deletes the listeners (last to first), then the children.
    ~GBaseGroupControl() override;

    GCString GetClassId() const override { return "GBaseGroupControl"; }
    void Update() override { ForEachChild(&GBaseControl::Update); }
    void Hide() override { ForEachChild(&GBaseControl::Hide); }
    void Unfocus() override;
    void SetHover(int hover) override;
    void Focus() override { SetHover(1); }
    void Press() override {}
    void Disable() override { SetEnabled(0); }
    void StartAppear() override { ForEachChild(&GBaseControl::StartAppear); }
    void StartDisappear() override { ForEachChild(&GBaseControl::StartDisappear); }
    // Hidden, normal and disabled: every child is (so an empty container is).
    int IsHidden() const override { return EveryChild(&GBaseControl::IsHidden); }
    int IsStateNormal() const override { return EveryChild(&GBaseControl::IsStateNormal); }
    // A child is hovered, else the container's own hover flag.
    int IsHover() const override;
    // Pressed, appearing, disappearing: some child is.
    int IsStatePressed() const override { return SomeChild(&GBaseControl::IsStatePressed); }
    int IsDisabled() const override { return EveryChild(&GBaseControl::IsDisabled); }
    int IsAppearing() const override { return SomeChild(&GBaseControl::IsAppearing); }
    int IsDisappearing() const override { return SomeChild(&GBaseControl::IsDisappearing); }
    // Keys go to the focused child first. Up and Left move the focus back,
    // Right, Down and Tab forward, Space presses the focused child (unless
    // it is disabled or hidden: then nothing happens to it). 0 when
    // the key was Escape or a move ran off the end of a container that does
    // not wrap (or found no children).
    int OnKeyDown(int key) override;
    int OnKeyUp(int key) override;
    int OnChar(int ch) override;
    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    int OnMouseMove(int x, int y) override;
    int OnRButtonDown(int x, int y) override;
    // The usable children under the point, front to back, until one scrolls.
    int OnMouseWheel(int x, int y, int delta) override;
    int PasteFromClipboard(const char* text, int length) override;
    int CopyToClipboard(char* buffer, int capacity) override;
    int CutToClipboard(char* buffer, int capacity) override;
    // "Type", "IsContainer", "Name", "Cycled".
    int SaveToXml(GXmlNode* node) override;
    int SpareHook(int a) override { return (void)a, 0; }
    // 1 when some child can take the focus.
    int CanFocus() const override { return SomeChild(&GBaseControl::CanFocus); }
    int IsContainer() const override { return 1; }
    // The first usable child under the point, from the first to the last,
    // becomes the focused index (without Focus or Unfocus).
    int HitTest(int x, int y) const override;
    int HitTestRegion(int x, int y) const override { return (void)x, (void)y, 0; }
    // The focused child's.
    int GetDblClick() const override;
    // Depth first, in list order.
    GBaseControl* FindChild(const char* name) override;
    int16_t GetState() const override { return -1; }
    void SetState(int16_t state) override { (void)state; }
    // Each child is unfocused (shown, enabled) or hidden (disabled).
    void SetVisible(int visible) override;
    void SetEnabled(int enabled) override;

    // Each "Control" child element made through the class registry, with
    // this container as its owner, in document order; 1.
    virtual int LoadChildrenFromXml(GXmlNode* element);
    // The cfg form: the objects "control0" to "control99" up to the first
    // missing one; 1.
    virtual int LoadChildrenFromCfg(const GCfgNode* node);
    // Each "Listener" child's "Class" made by the factory; 0 without one.
    virtual int LoadListenersFromXml(GXmlNode* element, GListenerFactory* factory);
    // The cfg form: "listener0" to "listener9" up to the first empty one.
    virtual int LoadListenersFromCfg(const GCfgNode* node, GListenerFactory* factory);
    virtual int HasPressedChild() override;
    // Null for an index outside the list.
    GBaseControl* GetChild(int index) const override;
    int GetChildCount() const override { return int(m_children.Count()); }
    // The container's own keys, its children and its listeners; 1.
    virtual int LoadFromXml(GXmlNode* element, GInterface* root);
    // The same from the cfg form ("animator.class", "Name", "Cycled", the
    // children, the object "Listeners").
    virtual int LoadFromCfg(const GCfgNode* node, GInterface* root);

    // The innermost control under the point: at each level the first child
    // (from the first) whose hit test holds the point; null when none does
    // or when nesting goes deeper than kMaxDepth.
    GBaseControl* FindControlAt(int x, int y) override;
    // The focused child, followed through nested containers to a control
    // that is not one; null when a level has no focused child or after
    // kMaxDepth levels.
    GBaseControl* GetFocusedLeaf() override;
    // For the interface editor: the last visible control whose region (or,
    // for a control without one there, whose picture) holds the point,
    // searching nested containers first.
    GBaseControl* PickControlAt(int x, int y) override;

    // The container owns the child from then on; 0 for a null child or one
    // that could not be stored (it is deleted).
    int AddChild(GBaseControl* control);
    GListenerList& Listeners() { return m_listeners; }
    int IsCycled() const { return m_cycled; }
    void SetCycled(int cycled) { m_cycled = cycled ? 1 : 0; }
    GInterface* GetInterface() const { return m_root; }

    // Children report here: first to the listeners, then to the owner (for
    // an event, with the container itself as the source).
    int OnControlCommand(GBaseControl* control) override;
    int OnControlEvent(GBaseControl* control) override;

protected:
    using Query = int (GBaseControl::*)() const;
    // 1 when every child answers non-zero (also when there are none).
    int EveryChild(Query query) const;
    // 1 when some child answers non-zero.
    int SomeChild(Query query) const;
    void ForEachChild(void (GBaseControl::*operation)());
    // Not disabled, not hidden and able to take the focus.
    static bool Usable(const GBaseControl* child);
    // The index of the last usable child before the index below whose hit
    // test holds the point; -1 when none.
    int ChildUnder(int x, int y, int below) const;
    // The focused child when it is neither disabled nor hidden.
    GBaseControl* ActiveFocused() const;
    // 0 only when the move ran off the end of a container that does not
    // wrap, or found no children.
    int MoveFocus(int forward);

    GInterface* m_root = nullptr;
    int m_cycled = 0;
    GListenerList m_listeners;
};

// The group kinds' animator. It has no sprite of its own: it passes the
// screen, alpha and moves to its children's animators.
class GBaseGroupControlAnimator : public GCAnimator {
public:
    GCString GetClassId() const override { return "GBaseGroupControlAnimator"; }
    void AddToScreen(GScreen* screen) override;
    void RemoveFromScreen(GScreen* screen) override;
    void SetAnimState(int16_t state) override { (void)state; }
    int16_t GetAnimState() const override { return 0; }
    // Each child control's Update.
    int Update() override;
    // Some child animator is locked.
    int IsLocked() const override;
    // Every child animator moves by the container's offset.
    void SetPos(int16_t x, int16_t y) override;
    void SetAlpha(uint8_t alpha) override;
    void SetCenter(int16_t x, int16_t y) override { (void)x, (void)y; }
    // Every child animator has finished (1 without a control).
    int IsAnimFinished() const override;
    // Some child animator's hit test holds the point.
    int HitTest(int x, int y) const override;
    int HitTestRegion(int x, int y) const override { return (void)x, (void)y, 0; }
    int SaveToXml(GXmlNode* node) override;
    int SpareHook(int a) override { return (void)a, 0; }

    // Binds the animator; its position becomes the smallest child animator
    // position, each coordinate starting from 0.
    virtual void SetControl(GBaseGroupControl* control);
    GBaseGroupControl* GetControl() const { return m_control; }

private:
    template <class F>
    void ForEachChildAnimator(F&& f) const;

    GBaseGroupControl* m_control = nullptr;  // not owned
};

// The factories of "CONTAINER" and its animator. The animator reads nothing
// and binds itself to the control when it is a group control.
GBaseControl* CreateGroupControlFromXml(GXmlNode* element, GInterface* root);
GBaseControl* CreateGroupControlFromCfg(const GCfgNode* node, GInterface* root);
GCAnimator* CreateGroupControlAnimatorFromXml(GXmlNode* element, GInterface* root, GBaseControl* control);
GCAnimator* CreateGroupControlAnimatorFromCfg(const GCfgNode* node, GInterface* root, GBaseControl* control);
// Registers "CONTAINER" (default animator "GBaseGroupControlAnimator") and
// the animator class with their XML factories; the cfg factories are not
// registered. What is registered already stays.
void RegisterGroupControl();
