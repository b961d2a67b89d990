#pragma once
// A dialog: one layer of the interface, built from one dialog XML file. It
// holds the controls of that file, its six state objects and the listeners
// that react to its controls; input and ticks go to its current state. It is
// a renderer over the sprite and dirty lists the GUI root shares among all
// dialogs, so a dialog built later lies above those built before it.
#include <cstdint>

#include "core/GArray.h"
#include "core/GString.h"
#include "core/GXml.h"
#include "graphics/GScreen.h"
#include "graphics/GSprite.h"
#include "gui/GListener.h"

class GBaseControl;
class GCfgNode;
class GDialogState;
class GHtmlLog;
class GInterface;
class GStateRegistry;
class GUserDataStorage;

// The controls of one dialog in the order of its file: hit-test order and
// z-order (a later control lies above an earlier one). Owns the controls.
class GControlCollection {
public:
    GControlCollection() = default;
    ~GControlCollection() { Clear(); }
    GControlCollection(const GControlCollection&) = delete;
    GControlCollection& operator=(const GControlCollection&) = delete;

    void AddControl(GBaseControl* control) { m_controls.Add(control); }
    // Deletes every control and the user data; the focus, keyboard and
    // default controls go with them.
    void Clear();
    int Count() const { return int(m_controls.Count()); }
    GBaseControl* At(int index) const { return m_controls[uint32_t(index)]; }
    int IndexOf(const GBaseControl* control) const;

    // In list order; a container that does not match is searched before the
    // next control.
    GBaseControl* FindControl(const char* name) const;
    GBaseControl* FindTopLevelControl(const char* name) const;
    // The index of the topmost control at the point that is usable and
    // takes the focus; -1 when there is none.
    int IndexToFocusAt(int x, int y) const;

    GBaseControl* GetFocusedControl() const;
    int GetFocusIndex() const { return m_focus; }
    // Every negative index means no focus; an index not below the count is
    // ignored.
    void SetFocus(int index);
    // Stores the focus index alone; no control is told.
    void SetFocusIndex(int index) { m_focus = index; }
    void SetFocusControl(GBaseControl* control);
    void MoveFocus(int forward, int fromStart);
    GBaseControl* GetKeyboardControl() const { return m_keyboard; }
    void SetKeyboardControl(GBaseControl* control);
    GBaseControl* GetDefaultControl() const { return m_default; }
    void SetDefaultControl(GBaseControl* control) { m_default = control; }

    // Radio groups: controls with the same non-zero group number.
    int DeselectInGroup(int group);
    void SelectInGroup(int group, int position);
    int GetSelectedInGroup(int group) const;

    GInterface* GetInterface() const { return m_root; }
    void SetInterface(GInterface* root) { m_root = root; }
    GUserDataStorage* GetUserData() const { return m_userData; }
    void SetUserData(GUserDataStorage* data);
    const GString& GetFileName() const { return m_fileName; }
    void SetFileName(const GString& name) { m_fileName = name; }
    const GString& GetEscCommand() const { return m_escCommand; }
    const GString& GetOkCommand() const { return m_okCommand; }
    void SetEscCommand(const GString& list) { m_escCommand = list; }
    void SetOkCommand(const GString& list) { m_okCommand = list; }
    int GetBlockBG() const { return m_blockBG; }
    void SetBlockBG(int blockBG) { m_blockBG = blockBG; }
    int OwnsControls() const { return m_ownsControls; }

private:
    static bool Usable(const GBaseControl* control);
    void LoseFocus(GBaseControl* control);

    GInterface* m_root = nullptr;
    int m_ownsControls = 1;
    GArray<GBaseControl*> m_controls;
    GUserDataStorage* m_userData = nullptr;
    GString m_fileName;
    int m_focus = -1;
    GBaseControl* m_default = nullptr;
    GString m_escCommand;
    GString m_okCommand;
    GBaseControl* m_keyboard = nullptr;
    int m_blockBG = 0;
};

// Reads a dialog file into a dialog; see BuildDialog.
class GDialogBuilderContext {
public:
    void Set(GDialog* dialog, GStateRegistry* states, GListenerFactory* listeners, GHtmlLog* log);
    // Writes the text of the code (0 to 10) as an error line with the file name.
    void ReportError(int16_t code);

    GDialog* dialog = nullptr;
    GStateRegistry* states = nullptr;
    GListenerFactory* listeners = nullptr;
    GHtmlLog* log = nullptr;
};

class GDialogBuilderNewDataset {
public:
    virtual ~GDialogBuilderNewDataset() = default;
    // 1 when the dialog was built from folder + its XML file name.
    int BuildDialog(const char* folder);
    int CreateStates(GXmlNode* root);
    int CreateListeners(GXmlNode* root);
    // The older form: the dialog from folder + its configuration file
    // name read as a scrambled cfg dataset, every key under "Dialog.".
    // 1, or 0 after reporting the error.
    int BuildDialogFromCfg(const char* folder);
    // 1 when all six states exist; a state class the dataset names that
    // cannot be made fails the build.
    int CreateStatesFromCfg(const GCfgNode& cfg);
    // 0 without the object "Dialog.Listeners" or without a listener factory.
    int CreateListenersFromCfg(const GCfgNode& cfg);
    GDialogBuilderContext& Context() { return m_context; }

private:
    GDialogBuilderContext m_context;
};

class GDialog : public GScreen, public GControlEventSink {
public:
    // State numbers; kStateNone also for a state object not of this dialog.
    enum StateId { kStateNone = 0, kAppear, kNormal, kDisappear, kWait, kCanDelete, kInvisible };

    GDialog();
    ~GDialog() override;

    int Tick() override;
    int OnKeyDown(int key) override;
    int OnKeyUp(int key) override;
    int OnChar(int ch) override;
    int OnLButtonDown(int x, int y) override;
    int OnLButtonDblClk(int x, int y) override;
    int OnRButtonDblClk(int x, int y) override { return (void)x, (void)y, 0; }
    int OnLButtonUp(int x, int y) override;
    int OnMouseMove(int x, int y) override;
    int ReservedB(int x, int y) override;
    int OnRButtonDown(int x, int y) override;
    int OnRButtonUp(int x, int y) override { return (void)x, (void)y, 0; }
    // 0 for a dialog made without an XML file.
    virtual int CanLoad() { return 1; }
    virtual int Load(GInterface* root);
    // Takes the dialog apart for a reload.
    virtual void Release();
    virtual void ReleaseHook() {}
    virtual void SetAppear() { SetState(m_states[kAppear]); }
    virtual void SetNormal() { SetState(m_states[kNormal]); }
    virtual void SetDisappear() { SetState(m_states[kDisappear]); }
    virtual void SetCanDelete() { SetState(m_states[kCanDelete]); }
    virtual void SetWait() { SetState(m_states[kWait]); }
    virtual int IsAppear() const { return Is(kAppear); }
    virtual int IsNormal() const { return Is(kNormal); }
    virtual int IsDisappear() const { return Is(kDisappear); }
    virtual int IsCanDelete() const { return Is(kCanDelete); }
    virtual int IsInvisible() const { return Is(kInvisible); }
    virtual int IsWait() const { return Is(kWait); }
    // Moves on to the fixed successor of the current state.
    virtual int AdvanceState();
    virtual void Detach() { DetachControls(this); }
    // Queues this dialog for a full repaint when a dialog above it closed.
    virtual void RequestRepaint(GDialog* closed);
    virtual GString GetConfigFileName() const { return m_controls.GetFileName(); }
    virtual GString GetDialogName() const { return m_name; }
    virtual int AttachControls();
    virtual void DetachControls(GScreen* screen);
    virtual void Repaint();
    virtual int GetBlockBG() const { return m_blockBG; }
    virtual void ClearMark() { m_shade.visible = 0; }
    virtual int IsMarked() const { return m_shade.visible; }
    virtual int NotifyListeners(int a, int b);
    virtual void SetBlockBG(int blockBG) { m_blockBG = blockBG; }

    int OnControlCommand(GBaseControl* control) override;
    int OnControlEvent(GBaseControl* control) override;

    // Attaches the screen to the root's application and shared lists and
    // loads the file (relative to the root's interface folder).
    int Create(GInterface* root, const char* fileName);
    // The same from the file read as a cfg dataset.
    int CreateFromCfg(GInterface* root, const char* fileName);
    GControlCollection* CreateAndGetControls(GInterface* root, const char* fileName);
    void SetDialogName(const GString& name) { m_name = name; }
    void SetState(GDialogState* state);
    void Show(int show) { SetState(show ? m_states[kNormal] : m_states[kInvisible]); }
    int GetStateIdOf(const GDialogState* state) const;
    int GetStateId() const { return GetStateIdOf(m_current); }
    GDialogState* GetCurrentState() const { return m_current; }
    GDialogState* GetStateObject(StateId id) const { return m_states[id]; }
    void SetStateObject(StateId id, GDialogState* state) { m_states[id] = state; }
    int OnMouseWheel(int x, int y, int delta);
    GControlCollection* GetControlCollection() { return &m_controls; }
    GXmlDocument* GetXmlDocument() { return &m_document; }
    void RepaintDirty(int force);
    int SaveXml(GXmlNode* element);
    GInterface* GetInterface() const { return m_controls.GetInterface(); }

    void AddListener(GListener* listener) { m_listeners.Add(listener); }
    int GetListenerCount() const { return m_listeners.Count(); }
    GListener* GetListener(int index) const { return m_listeners.At(index); }
    int SwapListeners(int i, int j) { return m_listeners.Swap(i, j); }
    void DeleteListenerAt(int index) { m_listeners.DeleteAt(index); }
    void DeleteListeners() { m_listeners.DeleteAll(); }

private:
    int Open(GInterface* root, const char* fileName, bool cfg);
    int Is(StateId id) const { return m_current && m_current == m_states[id]; }
    void DeleteStates();
    void ResetShade();

    GControlCollection m_controls;
    GDialogState* m_current = nullptr;
    GDialogState* m_states[7] = {};  // indexed by StateId; 0 unused
    GString m_name;
    GXmlDocument m_document;
    GDialogBuilderNewDataset m_builder;
    GListenerList m_listeners;
    int m_attached = 0;
    GSprite m_shade;
    int m_blockBG = 0;
};
