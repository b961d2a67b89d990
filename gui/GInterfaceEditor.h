#pragma once
// The interface editor: works on a running dialog and its XML document.
// The developer drags controls with the mouse (a tip follows the pointer
// with the control's name, then its position), opens the editor window on a
// double click ('q': on the dialog itself) to see the document as a tree
// with the selected element's attributes, edits values, adds controls and
// animators from the class registry, deletes elements, and saves, reloads,
// creates or opens dialog files.
//
// This class holds the logic and the state its windows show; the windows
// themselves (editor window, menus, bitmap browser, state picker, tip) are
// dialogs of the interface folder that GInterfaceEditorView builds and
// fills. Questions and messages go through
// the platform's question and alert boxes with the caption "Interface
// Editor". File dialogs are a typed path relative to the interface folder;
// a path that leaves the data folder is refused, and an existing file is
// replaced only after a question.
//
// Every change lives in the dialog's document until Save (scrambled with
// the data key, then the dialog is built again from the file) or Save as
// (plain).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/GArray.h"
#include "core/GRect.h"
#include "core/GString.h"

class GBaseControl;
class GControlCollection;
class GDialog;
class GImage;
class GInterface;
class GXmlDocument;
class GXmlNode;

class GInterfaceEditor {
public:
    // Menu and context-menu commands.
    enum Command {
        kOpen = 132,
        kSave = 133,
        kNew = 134,
        kClose = 135,
        kHelp = 140,
        kAbout = 141,
        kDelete = 142,
        kReload = 143,
        kSaveAs = 144,
        kCopyFiles = 145,
        kAddControl = 5000,   // + index into the registry's control types
        kAddAnimator = 6000,  // + index into the registry's animator classes
        kAddUserData = 7000,  // + index; adds nothing
        kAddListener = 8000,  // adds nothing
    };
    // The windows the editor has open; one at a time besides the tip. The
    // pickers are opened from the editor window or, for the browser, by 'r'.
    enum Window { kNoWindow, kEditorWindow, kBitmapBrowser, kStatePicker };
    // Which items of the tree's context menu may be chosen.
    struct MenuState {
        bool remove = false;
        bool addControl = false;
        bool addAnimator = false;
    };
    // One row of the tree: an element of the document, depth below the
    // root element (0 = "Dialog"), and "Name [Name]" or "Name".
    struct TreeRow {
        GXmlNode* element = nullptr;
        int depth = 0;
        GString text;
    };
    struct AttributeRow {
        GString name, value;
    };

    static constexpr const char* kCaption = "Interface Editor";
    // The help page the Help command opens, inside the data folder.
    static constexpr const char* kHelpPage = "help/interface_editor.html";
    static constexpr int kTipOffset = 15;

    GInterfaceEditor();
    ~GInterfaceEditor();
    GInterfaceEditor(const GInterfaceEditor&) = delete;
    GInterfaceEditor& operator=(const GInterfaceEditor&) = delete;

    // Remembers the dialog, its controls and the file Save writes (a name
    // relative to the data folder), and takes the dialog's document. 0 for
    // a null dialog or collection.
    int Attach(GDialog* dialog, GControlCollection* controls, const char* fileName);
    // Attaches to the dialog with its own file: the root's interface folder
    // followed by the dialog's file name.
    int AttachTo(GDialog* dialog);
    void Detach();
    // False (and the editor detached) when the attached dialog left the
    // stack or is about to; every operation checks it first.
    bool StillAttached();
    bool IsAttached() const { return m_dialog != nullptr; }
    GDialog* GetDialog() const { return m_dialog; }
    const std::string& GetFileName() const { return m_fileName; }
    // Called by the owner of the dictionaries: Reload reads them again first.
    void SetDictionaryReloader(std::function<void()> reload) { m_reloadDictionaries = std::move(reload); }

    // Mouse and keys, in client coordinates; 1 when handled.
    int OnLButtonDown(int x, int y);
    int OnMouseMove(int x, int y);
    int OnLButtonUp(int x, int y);
    int OnLButtonDblClk(int x, int y);
    int OnChar(int ch);

    // The control under the point: the dialog's controls from the last to
    // the first, a container asked for its leaf under the point, any other
    // taken when its region holds the point, or its picture does (dialog
    // files mostly give a control no region); hidden ones are skipped when
    // skipHidden (containers skip their hidden children always).
    GBaseControl* PickControlAt(int x, int y, bool skipHidden) const;
    GBaseControl* GetDraggedControl() const { return m_dragged; }

    // The tip: shown from the press on a control to its release.
    bool TipShown() const { return m_tipShown; }
    GPoint TipPos() const { return m_tipPos; }
    const GString& TipText() const { return m_tipText; }

    // --- windows ---
    Window GetWindow() const { return m_window; }
    void OpenEditorWindow();
    void OpenBitmapBrowser();
    void OpenStatePicker();
    // Closes the top window: a picker goes back to the editor window it was
    // opened from, else nothing stays open.
    void CloseWindow();
    // The open picker was opened from the editor window.
    bool PickerOverEditor() const { return m_pickerParent == kEditorWindow; }

    // --- the editor window ---
    const GArray<TreeRow>& GetTree() const { return m_tree; }
    // Rebuilds the tree from the document (after outside changes).
    void RefreshTree();
    GXmlNode* GetSelected() const { return m_selected; }
    // Selects the element (a row of the tree, or none) and lists its
    // attributes.
    void Select(GXmlNode* element);
    int GetSelectedRow() const;
    const GArray<AttributeRow>& GetAttributes() const { return m_attributes; }
    // Sets the attribute of the selected element and its row, in memory.
    bool SetAttribute(const char* name, const GString& value);
    // The window's title: the file name.
    const std::string& GetTitle() const { return m_fileName; }
    static MenuState MenuStateFor(GXmlNode* element);
    MenuState GetMenuState() const { return MenuStateFor(m_selected); }
    // The texts of the context menu's lists, in the registry's order: the
    // control types and animator classes a dialog file can make (the others
    // are read from cfg datasets only), every user-data class. Empty lists
    // show "Пусто".
    void GetControlTypes(GArray<GString>& out) const;
    void GetAnimatorClasses(GArray<GString>& out) const;
    void GetUserDataClasses(GArray<GString>& out) const;
    // Runs a menu command; 1 when it did what it was asked.
    int Execute(int command);

    // --- commands ---
    // Writes the document scrambled to the file, then Reload. 0 when there
    // is no "Dialog" element or the write failed (said in an alert).
    int Save();
    // Writes the document plain to the typed path.
    int SaveAs(const char* path);
    // Builds the dialog again from its file. The new dialog replaces the
    // old one only once it is built; otherwise the old one stays and an
    // alert says why. The editor then works on the new dialog.
    int Reload();
    // Writes an empty dialog file to the typed path and opens it on top.
    int CreateDialogFile(const char* path);
    // Opens the typed path as a new dialog on top (and attaches to it).
    int OpenDialogFile(const char* path);
    // Refused with a message when the stack holds a single dialog; else asks
    // whether to save first (Yes, No, Cancel) and closes the top dialog.
    int CloseDialog();
    // Deletes the element (the selected one for null) after a question. The
    // controls and animators made from the element or from its children
    // lose their link to it, so that they never write into a freed element.
    int Delete(GXmlNode* element = nullptr);
    // The new element, its tree row selected; none after a message. An
    // element whose control or animator cannot be made is taken out again.
    GXmlNode* AddControl(int index);
    GXmlNode* AddAnimator(int index);

    // --- the bitmap browser ---
    // Every named bitmap of the store, in slot order.
    void GetBitmapNames(GArray<GString>& out) const;
    // Draws the named bitmap into a new 24-bit preview image of its size
    // through the blitter of its draw mode; false for an unknown name.
    bool SelectBitmap(const char* name);
    const GImage* GetPreview() const { return m_preview.get(); }
    const GString& GetBrowserSelection() const { return m_browserSelection; }
    // OK: the selected name goes to the attribute the browser was opened
    // for (when opened from the editor window), and the browser closes.
    void AcceptBitmap();

    // --- the state picker ---
    void GetStateIds(GArray<GString>& out) const;
    void AcceptState(const GString& id);

    // The attribute a picker was opened for (from the editor window's list).
    void SetPickerTarget(const GString& attribute) { m_pickerTarget = attribute; }

private:
    GInterface* Root() const;
    GXmlDocument* Document() const;
    GXmlNode* DialogElement() const;
    void FillTree(GXmlNode* parent, int depth);
    // A typed path made relative to the data folder through the interface
    // folder; empty (after a message) when it would leave the data folder.
    std::string TypedPath(const char* path) const;
    // Asks before an existing file is replaced; true to go on.
    bool MayReplace(const std::string& path) const;
    // Shows the dialog file on top; the new top dialog, or none.
    GDialog* ShowDialogFile(const char* name);
    void Unlink(GXmlNode* removed);
    struct AddTexts {
        const char* caption;
        const char* badIndex;
        const char* noBranchCaption;
        const char* noBranch;
        const char* cannotMake;
        const char* tag;        // the new element's name
        const char* attribute;  // the attribute that gets the registry's name
    };
    // Appends the element of names[index] to the selected one and lets make
    // build its object from it and write the object back.
    GXmlNode* AddElement(int index, const GArray<GString>& names, const AddTexts& texts,
                         const std::function<bool(GXmlNode*, const GString&)>& make);

    GDialog* m_dialog = nullptr;
    GControlCollection* m_controls = nullptr;
    std::string m_fileName;
    GBaseControl* m_dragged = nullptr;
    GPoint m_grab{0, 0};
    bool m_tipShown = false;
    GPoint m_tipPos{0, 0};
    GString m_tipText;
    GString m_selectedName;
    Window m_window = kNoWindow;
    Window m_pickerParent = kNoWindow;
    GArray<TreeRow> m_tree;
    GXmlNode* m_selected = nullptr;
    GArray<AttributeRow> m_attributes;
    GString m_pickerTarget;
    GString m_browserSelection;
    std::unique_ptr<GImage> m_preview;
    std::function<void()> m_reloadDictionaries;
};
