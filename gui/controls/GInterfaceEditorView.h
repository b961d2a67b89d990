#pragma once
// The interface editor's windows in the game window, each a dialog of the
// interface folder built by the framework like every other: the editor
// window (ied_editor.xml: title, menu bar, the document's tree with the
// icon of each element's kind, the selected element's attributes in two
// columns with an edit laid over a value), the pop-up menus (ied_menu.xml:
// a drop-down of the bar, or the tree's context menu at the pointer with
// its greyed items), the bitmap browser (ied_browser.xml), the state picker
// (ied_states.xml), the box that takes a typed file path (ied_path.xml) and
// the tip beside a dragged control (ied_tip.xml).
//
// The windows are not on the dialog stack: the editor works on the stack's
// top dialog. Their sprites lie above the dialogs' in the shared list; they
// get the pointer and the keys while the editor is attached, and while one
// of the windows is open the dialogs below wait, as under a modal window.
// What the windows show follows the editor's state after every event and
// every frame.
#include <cstdint>
#include <memory>
#include <string>

#include "core/GArray.h"
#include "core/GRect.h"
#include "core/GString.h"
#include "gui/GDialogApplication.h"
#include "gui/GInterfaceEditor.h"

class GBaseControl;
class GBaseTextColumn;
class GDialog;
class GInterface;
class GXmlNode;

class GInterfaceEditorView : public GDialogOverlay {
public:
    // The windows, each the dialog of its file.
    enum Part { kEditorPart, kMenuPart, kPickerPart, kPathPart, kTipPart, kPartCount };
    static const char* const kFiles[kPartCount];
    // The pop-up columns' width and row height (ied_menu.xml); the third
    // column, the context menu's list of classes, is wider, so that the
    // longest class names show whole.
    static constexpr int kPopupWidth = 230;
    static constexpr int kClassListWidth = 340;
    static constexpr int kRow = 18;
    // The width of the pop-up's column of that level.
    static constexpr int PopupWidth(int level) { return level == 2 ? kClassListWidth : kPopupWidth; }

    GInterfaceEditorView();
    ~GInterfaceEditorView() override;
    GInterfaceEditorView(const GInterfaceEditorView&) = delete;
    GInterfaceEditorView& operator=(const GInterfaceEditorView&) = delete;

    GInterfaceEditor& Editor() { return m_editor; }
    // F12: attaches the editor to the top dialog, or detaches it.
    void Toggle(GDialog* top) override;
    bool Active() override { return m_editor.StillAttached(); }
    // A window is open: the dialogs below wait.
    bool Modal() const override;

    // Input while active; 1 when taken.
    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    int OnLButtonDblClk(int x, int y) override;
    int OnRButtonDown(int x, int y) override;
    int OnMouseMove(int x, int y) override;
    int OnMouseWheel(int x, int y, int delta) override;
    int OnKeyDown(int key) override;
    int OnKeyUp(int key) override;
    int OnChar(int ch) override;

    // Once a frame: the windows follow the editor and update; the changed
    // parts of the screen are drawn and presented.
    void Tick() override;

    // --- what the windows show, for tests and screenshots ---
    enum Prompt { kNoPrompt, kPromptNew, kPromptOpen, kPromptSaveAs };
    Prompt GetPrompt() const { return m_prompt; }
    bool Editing() const { return m_editRow >= 0; }
    // The in-place edit's text while editing.
    GString EditText() const;
    int OpenMenu() const { return m_menu; }
    bool ContextMenuOpen() const { return m_context.open; }
    // The dialog of a window while it is open, else none.
    GDialog* Window(Part part) const { return m_parts[part].get(); }
    // A control of an open window, or none.
    GBaseControl* Control(Part part, const char* name) const;
    // The editor window's frame on the screen.
    static GRect WindowRect();

private:
    class Listener;
    struct MenuItem {
        GString text;
        int command = 0;  // 0: opens the sub-list
        bool enabled = true;
        int submenu = -1;
    };
    struct Popup {
        bool open = false;
        int x = 0, y = 0;
        int level = 0;  // 0: add or delete; 1: what to add; 2: a class list
        int list = -1;  // which class list at level 2
    };
    // A command or an event of a window's control, run once the window's
    // own call has returned (it may close that window).
    struct Pending {
        int part = -1;
        GString control;
        bool command = false;
    };

    // Builds the windows the editor's state asks for, takes away the others
    // and fills what they show.
    void Sync();
    GDialog* Build(Part part);
    void Drop(Part part);
    void FillEditor();
    void FillTree(GDialog* window);
    void FillAttributes(GDialog* window);
    void FillMenu();
    void FillPicker();
    void ShowPreview();
    void FreePreview();
    void PlaceTip();

    GBaseTextColumn* Column(Part part, const char* name) const;
    // The row of a column under the point, -1 when none.
    int RowAt(Part part, const char* column, int x, int y) const;
    // Every column of the open pop-up, in order, with its items, left/top
    // and width.
    struct PopupColumn {
        GArray<MenuItem> items;
        int left = 0, top = 0;
        int width = kPopupWidth;
    };
    GArray<PopupColumn> PopupColumns() const;
    // A text the windows show, from the interface's dictionary.
    GString Text(const char* key) const;
    GArray<MenuItem> BarItems(int menu) const;
    GArray<MenuItem> ContextItems(int level, int list) const;
    // Where a column of the context menu that would start at row y starts:
    // raised so that it ends on screen (a column taller than the screen
    // starts at 0).
    static int ColumnTop(const GArray<MenuItem>& items, int y);
    // The row of the item that opens the sub-list, -1 when none does.
    static int OpenerRow(const GArray<MenuItem>& items, int submenu);
    // The column of the pop-up whose rows lie under the point, the one
    // drawn last where columns overlap; -1 when none.
    static int ColumnUnder(const GArray<PopupColumn>& columns, int x, int y);
    int PopupClick(int x, int y);
    void PopupHover(int x, int y);

    void Forward(Part part, int (GDialog::*handler)(int, int), int x, int y);
    void RunPending();
    void OnWindowCommand(int part, const GString& control);
    void OnWindowEvent(int part, const GString& control);
    void RunCommand(int command);
    void OpenPicker(const GString& attribute);
    void PickerClosed();
    void StartEdit(int row);
    void EndEdit(bool keep);
    void StartPrompt(Prompt prompt);
    void EndPrompt(bool take);
    // The part whose window takes the pointer and the keys now.
    int TopPart() const;

    GInterfaceEditor m_editor;
    GInterface* m_root = nullptr;  // where the windows were built
    std::unique_ptr<GDialog> m_parts[kPartCount];
    bool m_broken[kPartCount] = {};  // its file could not be built; said once
    GString m_titleShown, m_tipShown;
    Pending m_pending;

    int m_menu = -1;  // the open drop-down of the menu bar
    Popup m_context;
    int m_editRow = -1;
    int m_attrSelected = -1;
    const GXmlNode* m_scrolledTo = nullptr;  // compared only: the selection last scrolled to
    GArray<GString> m_pickerNames;
    int m_preview = -1;             // the preview's dynamic slot
    const void* m_previewOf = nullptr;  // compared only: the preview image shown
    Prompt m_prompt = kNoPrompt;
    bool m_ctrl = false;
};
