#pragma once
// The interface editor's windows, drawn over the game's picture: the tip
// that follows a dragged control, the editor window (title, menu bar, the
// document's tree and the selected element's attributes with an in-place
// text edit), the tree's context menu, the bitmap browser, the state picker
// and the box that takes a typed file path.
//
// While the editor is attached every pointer event and key goes here first;
// what the windows do not take goes to the editor's drag and keys. After
// each frame, Draw puts the windows into the back buffer, presents them and
// puts the dialog's pixels back, so that the dialogs never draw over them
// and never see them.
#include <cstdint>
#include <memory>
#include <string>

#include "core/GArray.h"
#include "core/GRect.h"
#include "core/GString.h"
#include "gui/GInterfaceEditor.h"

class GDialog;
class GImage;
class GTtfFont;
class GWinApplication;
class GXmlNode;

class GInterfaceEditorView {
public:
    static constexpr int kToggleKey = 0x7B;  // F12
    static constexpr const char* kFontFile = "ARIAL.TTF";

    explicit GInterfaceEditorView(GWinApplication* application);
    ~GInterfaceEditorView();
    GInterfaceEditorView(const GInterfaceEditorView&) = delete;
    GInterfaceEditorView& operator=(const GInterfaceEditorView&) = delete;

    GInterfaceEditor& Editor() { return m_editor; }
    // F12: attaches the editor to the top dialog, or detaches it.
    void Toggle(GDialog* top);
    bool Active() { return m_editor.StillAttached(); }

    // Input while active; 1 when taken.
    int OnLButtonDown(int x, int y);
    int OnLButtonUp(int x, int y);
    int OnLButtonDblClk(int x, int y);
    int OnRButtonDown(int x, int y);
    int OnMouseMove(int x, int y);
    int OnMouseWheel(int x, int y, int delta);
    int OnKeyDown(int key);
    int OnKeyUp(int key);
    int OnChar(int ch);

    // Draws what is open into the application's back buffer and presents it.
    void Draw();

    // --- what the windows show, for tests and screenshots ---
    enum Prompt { kNoPrompt, kPromptNew, kPromptOpen, kPromptSaveAs };
    Prompt GetPrompt() const { return m_prompt; }
    bool Editing() const { return m_editRow >= 0; }
    const GString& EditText() const { return m_editText; }
    int OpenMenu() const { return m_menu; }
    bool ContextMenuOpen() const { return m_context.open; }
    // The editor window's frame on the screen.
    static GRect WindowRect();

private:
    struct MenuItem {
        GString text;
        int command = 0;  // 0: opens the sub-list
        bool enabled = true;
        int submenu = -1;
    };
    struct Popup {
        bool open = false;
        int x = 0, y = 0;
        int level = 0;  // 0: "Меню"; 1: "Добавить"; 2: a class list
        int list = -1;  // which class list at level 2
    };

    void DrawTip(GImage& image, const GRect& area);
    void DrawEditor(GImage& image, const GRect& area);
    void DrawMenuBar(GImage& image, const GRect& area);
    void DrawContextMenu(GImage& image, const GRect& area);
    // The tree's icon of a kind of element (0 dialog, 1 control, 2 animator,
    // 3 any other) from the data's pictures; none when the data lacks it.
    const GImage* TreeIcon(int kind) const;
    void DrawBrowser(GImage& image, const GRect& area);
    void DrawStatePicker(GImage& image, const GRect& area);
    void DrawPrompt(GImage& image, const GRect& area);
    void DrawPopupColumn(GImage& image, const GRect& area, int x, int y, const GArray<MenuItem>& items);
    void DrawListWindow(GImage& image, const GRect& area, const char* caption, const GArray<GString>& names,
                        int selected, int scroll);
    int Text(GImage& image, const GRect& area, const GString& text, int x, int y, uint32_t colour);

    GArray<MenuItem> BarItems(int menu) const;
    GArray<MenuItem> ContextItems(int level, int list) const;
    // The item of a pop-up column at the point; -1 outside.
    static int PopupHit(const GArray<MenuItem>& items, int left, int top, int x, int y);
    static GRect PopupRect(const GArray<MenuItem>& items, int left, int top);
    // Where a column of the context menu starts: at the pointer, raised so
    // that it ends on screen (a column taller than the screen starts at 0).
    int ColumnTop(const GArray<MenuItem>& items) const;
    int ContextClick(int x, int y);
    int ListClick(int x, int y, const GArray<GString>& names, int& selected, int& scroll);
    void RunCommand(int command);
    void StartEdit(int row);
    void EndEdit(bool keep);
    void PickerClosed();
    bool Ctrl() const { return m_ctrl; }

    GWinApplication* m_application;
    GInterfaceEditor m_editor;
    std::unique_ptr<GTtfFont> m_font;
    bool m_fontTried = false;
    GRect m_shown{};  // what was presented last frame
    bool m_anyShown = false;

    int m_menu = -1;  // the open drop-down of the menu bar
    Popup m_context;
    int m_editRow = -1;
    GString m_editText;
    int m_attrSelected = -1;
    int m_treeScroll = 0;
    const GXmlNode* m_scrolledTo = nullptr;  // compared only: the selection last scrolled to
    GArray<GString> m_browserNames;
    int m_browserSelected = -1, m_browserScroll = 0;
    GArray<GString> m_stateIds;
    int m_stateSelected = -1, m_stateScroll = 0;
    Prompt m_prompt = kNoPrompt;
    GString m_promptText;
    bool m_ctrl = false;
    int m_mouseX = 0, m_mouseY = 0;
};
