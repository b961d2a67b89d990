/*
 * Draws and drives an editing overlay for a dialog. Input handlers turn mouse, wheel and key
 * events into calls on m_editor, while the view keeps its own screen state: the open bar menu, the
 * cascading context menu, the inline attribute edit, the typed-path box, and the picker lists with
 * their selection and scroll. Each handler returns 0 when the view is not Active() and 1 when it
 * took the event. Hit tests work from the same fixed layout constants the drawing code uses, so
 * the two must change together. Draw paints the open windows into the application's back buffer
 * with small clipped fill and TrueType text helpers, presents the screen, then puts the dialog's
 * own pixels back.
 */
#include "gui/GInterfaceEditorView.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/GDibImage.h"
#include "core/GImage.h"
#include "core/GWinApplication.h"
#include "core/GXml.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GBlit.h"
#include "gui/GDialog.h"
#include "gui/GInterface.h"
#include "gui/fonts/GTtfFont.h"
#include "platform/GPlatform.h"

namespace {

// Look: a light window with a dark title, blue selection, grey grid.
constexpr uint32_t kFace = 0xECE9D8, kWhite = 0xFFFFFF, kBlack = 0x000000, kTitle = 0x0A246A;
constexpr uint32_t kSelect = 0x316AC5, kGrid = 0xB8B4A8, kGrey = 0x9A9A9A, kTipFace = 0xFFFFE1;
constexpr int kFontSize = 9;
// Height in pixels of every tree, list, menu and attribute row; hit tests divide by it, so
// changing it moves clicks and drawing together.
constexpr int kRow = 18;
// The editor window and its parts.
constexpr int kLeft = 20, kTop = 20, kRight = 779, kBottom = 579;
constexpr int kTitleBottom = kTop + 22, kMenuBottom = kTitleBottom + 20;
// The window is 760 pixels wide and the tree takes its first quarter: kTreeRight = 20 + 760 / 4 =
// 210, so the attribute list runs from 220 to 769.
constexpr int kTreeLeft = kLeft + 10, kTreeRight = kLeft + (kRight - kLeft + 1) / 4;
constexpr int kListLeft = kTreeRight + 10, kListRight = kRight - 10;
// The panes span y 70 to 569, below a title bar ending at 42 and a menu bar ending at 62.
constexpr int kPaneTop = kMenuBottom + 8, kPaneBottom = kBottom - 10;
constexpr int kNameWidth = 193;  // the "Атрибут" column
// The menu bar's pop-ups: their texts and left edges.
const char* const kBarTexts[] = {"Диалог", "Дополнительно", "Помощь"};
// Left edges and widths of the three bar titles, in kBarTexts order; title i is hit from kBarX[i]
// to kBarX[i] + kBarWidth[i] - 1, e.g. 96 to 211 for the second.
constexpr int kBarX[] = {kLeft + 6, kLeft + 76, kLeft + 196};
constexpr int kBarWidth[] = {66, 116, 70};
// Every pop-up column, from the bar or the context menu, is this wide; context columns are placed
// this far apart.
constexpr int kPopupWidth = 230;
// Pickers: window, list and buttons.
constexpr int kPickLeft = 100, kPickTop = 80, kPickRight = 699, kPickBottom = 519;
constexpr int kPickListRight = kPickLeft + 180;
// Used by both drawing and hit testing: OK spans x 519 to 599, Cancel 609 to 689, both y 485 to
// 509.
const GRect kOkButton(kPickRight - 180, kPickBottom - 34, kPickRight - 100, kPickBottom - 10);
const GRect kCancelButton(kPickRight - 90, kPickBottom - 34, kPickRight - 10, kPickBottom - 10);
// The typed-path box.
const GRect kPromptRect(150, 250, 649, 339);

// Paints the inclusive rectangle l..r, t..b after clipping it to area; an image without pixels, or
// a rectangle clipped to nothing, draws nothing. Pixels are 3 bytes each and rows Stride() bytes
// apart.
void Fill(GImage& image, const GRect& area, int l, int t, int r, int b, uint32_t colour) {
    l = std::max<int>(l, area.left), t = std::max<int>(t, area.top);
    r = std::min<int>(r, area.right), b = std::min<int>(b, area.bottom);
    uint8_t* pixels = image.Pixels();
    if (!pixels || l > r || t > b) return;
    for (int y = t; y <= b; ++y) {
        uint8_t* p = pixels + size_t(y) * size_t(image.Stride()) + size_t(l) * 3;
        for (int x = l; x <= r; ++x, p += 3) {
            p[0] = uint8_t(colour), p[1] = uint8_t(colour >> 8), p[2] = uint8_t(colour >> 16);
        }
    }
}

// Outlines the inclusive rectangle with four one-pixel Fill lines, each clipped to area.
void Frame(GImage& image, const GRect& area, int l, int t, int r, int b, uint32_t colour) {
    Fill(image, area, l, t, r, t, colour);
    Fill(image, area, l, b, r, b, colour);
    Fill(image, area, l, t, l, b, colour);
    Fill(image, area, r, t, r, b, colour);
}

// A plain button: a face-coloured fill with a grey one-pixel border; the caller draws the label.
void Button(GImage& image, const GRect& area, const GRect& r) {
    Fill(image, area, r.left, r.top, r.right, r.bottom, kFace);
    Frame(image, area, r.left, r.top, r.right, r.bottom, kGrey);
}

// Inclusive point-in-rectangle test, matching the inclusive edges that Fill draws.
bool In(int x, int y, int l, int t, int r, int b) { return x >= l && x <= r && y >= t && y <= b; }

}  // namespace

GInterfaceEditorView::GInterfaceEditorView(GWinApplication* application) : m_application(application) {}

GInterfaceEditorView::~GInterfaceEditorView() = default;

GRect GInterfaceEditorView::WindowRect() { return GRect(kLeft, kTop, kRight, kBottom); }

// Attaches the editor to top when detached, or detaches it; a null top while detached leaves the
// editor alone. In every case the menus, inline edit and path box are reset without committing, so
// no half-open state survives a toggle.
void GInterfaceEditorView::Toggle(GDialog* top) {
    if (m_editor.IsAttached()) {
        m_editor.Detach();
    } else if (top) {
        m_editor.AttachTo(top);
    }
    m_menu = -1;
    m_context = Popup();
    m_editRow = -1;
    m_prompt = kNoPrompt;
}

// --- Input ---

int GInterfaceEditorView::OnMouseMove(int x, int y) {
    // The pointer position is stored even when inactive, because DrawPopupColumn uses it for
    // hover. The editor only sees moves when none of its windows and no path box are open.
    m_mouseX = x, m_mouseY = y;
    if (!Active()) return 0;
    if (m_editor.GetWindow() == GInterfaceEditor::kNoWindow && m_prompt == kNoPrompt) m_editor.OnMouseMove(x, y);
    return 1;
}

int GInterfaceEditorView::OnLButtonUp(int x, int y) {
    if (!Active()) return 0;
    m_editor.OnLButtonUp(x, y);
    return 1;
}

int GInterfaceEditorView::OnLButtonDblClk(int x, int y) {
    if (!Active()) return 0;
    // While an editor window or the path box is open, a double click acts as another single click,
    // so list rows and buttons still respond to it.
    if (m_editor.GetWindow() == GInterfaceEditor::kNoWindow && m_prompt == kNoPrompt)
        m_editor.OnLButtonDblClk(x, y);
    else
        OnLButtonDown(x, y);
    return 1;
}

// Maps a point to an item index in a column drawn at (left, top), or -1 outside it. Rows begin 2
// pixels below top: with top 62, y = 100 gives (100 - 64) / 18 = 2. The bottom margin lies past
// the last row and yields -1.
int GInterfaceEditorView::PopupHit(const GArray<MenuItem>& items, int left, int top, int x, int y) {
    const GRect r = PopupRect(items, left, top);
    if (!r.Contains(x, y)) return -1;
    const int index = (y - top - 2) / kRow;
    return index >= 0 && index < int(items.Count()) ? index : -1;
}

// Column bounds: kPopupWidth wide, one kRow per item plus 2 spare pixels above and below the rows,
// cast to GRect's 16-bit fields.
GRect GInterfaceEditorView::PopupRect(const GArray<MenuItem>& items, int left, int top) {
    return GRect(int16_t(left), int16_t(top), int16_t(left + kPopupWidth - 1),
                 int16_t(top + int(items.Count()) * kRow + 3));
}

// Top of a context column: the pointer's y when the menu opened, raised so the column ends at or
// above row 599 and never above 0. Example: 4 items give a bottom of 4 * 18 + 3 = 75, so y = 560
// becomes 599 - 75 = 524.
int GInterfaceEditorView::ColumnTop(const GArray<MenuItem>& items) const {
    const GRect r = PopupRect(items, 0, 0);
    return std::max(0, std::min(m_context.y, 599 - r.bottom));
}

// Tests the open columns left to right from m_context.x. A disabled item takes the click and keeps
// the menu open. A submenu item opens the next column, so clicking the first column's entry while
// three are open drops back to two. A leaf item closes the menu and runs its command; a miss
// closes the menu and returns 0.
int GInterfaceEditorView::ContextClick(int x, int y) {
    // The columns lie side by side: "Меню", then "Добавить", then a class list.
    int left = m_context.x;
    for (int level = 0; level <= m_context.level; ++level) {
        const GArray<MenuItem> items = ContextItems(level, m_context.list);
        const int hit = PopupHit(items, left, ColumnTop(items), x, y);
        if (hit >= 0) {
            const MenuItem& item = items[uint32_t(hit)];
            if (!item.enabled) return 1;
            if (item.submenu >= 0) {
                m_context.level = level + 1;
                // A second-column item's submenu number becomes the class list that ContextItems
                // shows in the third column (0 controls, 1 animators, 2 user data).
                if (level == 1) m_context.list = item.submenu;
                if (level == 1) m_context.level = 2;
                return 1;
            }
            // The menu is closed before the command runs, so the command starts with no context
            // menu open.
            m_context = Popup();
            RunCommand(item.command);
            return 1;
        }
        left += kPopupWidth;
    }
    m_context = Popup();
    return 0;
}

// Turns a click inside a picker's list box into a row index, adding the scroll offset, and stores
// it in selected. Outside the box or past the last name it returns -1 and leaves selected
// unchanged. Example: scroll 5, y = 150 gives 5 + (150 - 114) / 18 = 7.
int GInterfaceEditorView::ListClick(int x, int y, const GArray<GString>& names, int& selected, int& scroll) {
    if (!In(x, y, kPickLeft + 10, kPickTop + 32, kPickListRight, kPickBottom - 10)) return -1;
    const int index = scroll + (y - kPickTop - 34) / kRow;
    if (index < 0 || index >= int(names.Count())) return -1;
    selected = index;
    return index;
}

// Clicks go to the topmost open thing. The path box swallows them; with no editor window they go
// to the editor; then the pickers are checked, then the editor window. In the editor window an
// open inline edit is committed before anything else is hit.
int GInterfaceEditorView::OnLButtonDown(int x, int y) {
    if (!Active()) return 0;
    if (m_prompt != kNoPrompt) return 1;  // the path box takes keys only
    const GInterfaceEditor::Window window = m_editor.GetWindow();
    if (window == GInterfaceEditor::kNoWindow) {
        m_editor.OnLButtonDown(x, y);
        return 1;
    }
    if (window == GInterfaceEditor::kBitmapBrowser) {
        // A list row selects a bitmap, and the editor gets it at once. OK accepts the bitmap and
        // Cancel closes the browser; both then reset the picker selection.
        if (ListClick(x, y, m_browserNames, m_browserSelected, m_browserScroll) >= 0)
            m_editor.SelectBitmap(m_browserNames[uint32_t(m_browserSelected)].CStr());
        else if (kOkButton.Contains(x, y))
            m_editor.AcceptBitmap(), PickerClosed();
        else if (kCancelButton.Contains(x, y))
            m_editor.CloseWindow(), PickerClosed();
        return 1;
    }
    if (window == GInterfaceEditor::kStatePicker) {
        // A list click only moves the selection; OK passes the chosen state id, or an empty string
        // when no row was picked.
        ListClick(x, y, m_stateIds, m_stateSelected, m_stateScroll);
        if (kOkButton.Contains(x, y)) {
            m_editor.AcceptState(m_stateSelected >= 0 ? m_stateIds[uint32_t(m_stateSelected)] : GString());
            PickerClosed();
        } else if (kCancelButton.Contains(x, y)) {
            m_editor.CloseWindow(), PickerClosed();
        }
        return 1;
    }
    // The editor window.
    if (m_editRow >= 0) EndEdit(true);
    if (m_context.open) {
        ContextClick(x, y);
        return 1;
    }
    // An open bar menu closes on any click. A hit on an enabled item runs it; otherwise the click
    // falls through, so pressing another bar title switches menus in one click.
    if (m_menu >= 0) {
        const GArray<MenuItem> items = BarItems(m_menu);
        const int hit = PopupHit(items, kBarX[m_menu], kMenuBottom, x, y);
        const int menu = m_menu;
        m_menu = -1;
        if (hit >= 0 && items[uint32_t(hit)].enabled) {
            RunCommand(items[uint32_t(hit)].command);
            return 1;
        }
        (void)menu;
    }
    // The close box at the right end of the title bar.
    if (In(x, y, kRight - 20, kTop + 3, kRight - 4, kTitleBottom - 4)) {
        m_editor.CloseWindow();
        return 1;
    }
    // A click on a bar title opens that menu, which is drawn and hit just below the bar at
    // kMenuBottom.
    for (int i = 0; i < 3; ++i)
        if (In(x, y, kBarX[i], kTitleBottom, kBarX[i] + kBarWidth[i] - 1, kMenuBottom - 1)) {
            m_menu = i;
            return 1;
        }
    const GArray<GInterfaceEditor::TreeRow>& tree = m_editor.GetTree();
    if (In(x, y, kTreeLeft, kPaneTop, kTreeRight, kPaneBottom)) {
        // Tree rows start 2 pixels below the pane top and shift with the scroll: y = 100 at scroll
        // 0 gives row (100 - 72) / 18 = 1. A click on empty space below the rows still clears the
        // attribute selection.
        const int row = m_treeScroll + (y - kPaneTop - 2) / kRow;
        if (row >= 0 && row < int(tree.Count())) m_editor.Select(tree[uint32_t(row)].element);
        m_attrSelected = -1;
        return 1;
    }
    if (In(x, y, kListLeft, kPaneTop + kRow + 2, kListRight, kPaneBottom)) {
        // The attribute list does not scroll, and row 0 sits under the header: y = 130 gives (130
        // - 92) / 18 = 2. A click on a row selects it and starts editing it.
        const int row = (y - kPaneTop - kRow - 4) / kRow;
        if (row >= 0 && row < int(m_editor.GetAttributes().Count())) {
            m_attrSelected = row;
            StartEdit(row);
        }
    }
    return 1;
}

int GInterfaceEditorView::OnRButtonDown(int x, int y) {
    if (!Active()) return 0;
    // Right clicks act only in the editor window, and only while no path box is open.
    if (m_editor.GetWindow() != GInterfaceEditor::kEditorWindow || m_prompt != kNoPrompt) return 1;
    if (m_editRow >= 0) EndEdit(true);
    m_menu = -1;
    const GArray<GInterfaceEditor::TreeRow>& tree = m_editor.GetTree();
    if (In(x, y, kTreeLeft, kPaneTop, kTreeRight, kPaneBottom)) {
        const int row = m_treeScroll + (y - kPaneTop - 2) / kRow;
        if (row < 0 || row >= int(tree.Count())) return 1;
        m_editor.Select(tree[uint32_t(row)].element);
        m_context = Popup();
        m_context.open = true;
        // Three columns side by side, kept on screen; each column opens at
        // the pointer's height, raised as far as its length asks.
        m_context.x = std::max(0, std::min(x, 800 - 3 * kPopupWidth));
        m_context.y = y;
        return 1;
    }
    if (In(x, y, kListLeft, kPaneTop + kRow + 2, kListRight, kPaneBottom)) {
        const int row = (y - kPaneTop - kRow - 4) / kRow;
        const GArray<GInterfaceEditor::AttributeRow>& attributes = m_editor.GetAttributes();
        if (row < 0 || row >= int(attributes.Count())) return 1;
        m_attrSelected = row;
        const GString& name = attributes[uint32_t(row)].name;
        // ID opens the bitmap browser and the three state attributes open the state picker. The
        // editor is told which attribute gets the choice, and the view then fills the picker's
        // list and resets its selection and scroll. Any other attribute starts an inline edit.
        if (name == "ID") {
            m_editor.SetPickerTarget(name);
            m_editor.OpenBitmapBrowser();
            m_browserNames.Clear();
            m_editor.GetBitmapNames(m_browserNames);
            m_browserSelected = -1, m_browserScroll = 0;
        } else if (name == "StateNormal" || name == "StateAppear" || name == "StateDisappear") {
            m_editor.SetPickerTarget(name);
            m_editor.OpenStatePicker();
            m_stateIds.Clear();
            m_editor.GetStateIds(m_stateIds);
            m_stateSelected = -1, m_stateScroll = 0;
        } else {
            StartEdit(row);
        }
    }
    return 1;
}

int GInterfaceEditorView::OnMouseWheel(int x, int y, int delta) {
    (void)x, (void)y;
    if (!Active()) return 0;
    // A positive delta scrolls up three rows. Scroll stays within 0..Count - 1, so the last row
    // can reach the top, and an empty list stays at 0.
    const int step = delta > 0 ? -3 : 3;
    switch (m_editor.GetWindow()) {
        case GInterfaceEditor::kBitmapBrowser:
            m_browserScroll = std::max(0, std::min(m_browserScroll + step, int(m_browserNames.Count()) - 1));
            break;
        case GInterfaceEditor::kStatePicker:
            m_stateScroll = std::max(0, std::min(m_stateScroll + step, int(m_stateIds.Count()) - 1));
            break;
        case GInterfaceEditor::kEditorWindow:
            m_treeScroll = std::max(0, std::min(m_treeScroll + step, int(m_editor.GetTree().Count()) - 1));
            break;
        default:
            break;
    }
    return 1;
}

int GInterfaceEditorView::OnKeyDown(int key) {
    // Ctrl is tracked before the Active check, so its state is right when the view becomes active
    // while the key is held.
    if (key == vk::kControl) m_ctrl = true;
    if (!Active()) return 0;
    if (m_prompt != kNoPrompt || m_editRow >= 0) return 1;  // their keys come as characters
    const bool window = m_editor.GetWindow() == GInterfaceEditor::kEditorWindow;
    // Ctrl+N and Ctrl+O open the path box and Ctrl+S saves. Ctrl with the key three after F1
    // closes, as the menu's Ctrl+F4 shows. F1 runs help, and the key after F1 edits the selected
    // attribute, but only in the editor window.
    if (Ctrl() && key == 'N') m_prompt = kPromptNew, m_promptText = GString();
    else if (Ctrl() && key == 'O') m_prompt = kPromptOpen, m_promptText = GString();
    else if (Ctrl() && key == 'S') RunCommand(GInterfaceEditor::kSave);
    else if (Ctrl() && key == vk::kF1 + 3) RunCommand(GInterfaceEditor::kClose);
    else if (key == vk::kF1) RunCommand(GInterfaceEditor::kHelp);
    else if (window && key == vk::kF1 + 1 && m_attrSelected >= 0) StartEdit(m_attrSelected);
    return 1;
}

int GInterfaceEditorView::OnKeyUp(int key) {
    if (key == vk::kControl) m_ctrl = false;
    return Active() ? 1 : 0;
}

int GInterfaceEditorView::OnChar(int ch) {
    if (!Active()) return 0;
    // The path box takes precedence over the inline edit as the target of typed characters.
    GString* text = m_prompt != kNoPrompt ? &m_promptText : m_editRow >= 0 ? &m_editText : nullptr;
    if (text) {
        if (ch == 13) {
            if (m_editRow >= 0) {
                EndEdit(true);
            } else {
                // The prompt is closed and the path copied out before the editor call, so the box
                // is gone whatever that call does.
                const Prompt prompt = m_prompt;
                m_prompt = kNoPrompt;
                const std::string path = text->CStr();
                if (prompt == kPromptNew) m_editor.CreateDialogFile(path.c_str());
                if (prompt == kPromptOpen) m_editor.OpenDialogFile(path.c_str());
                if (prompt == kPromptSaveAs) m_editor.SaveAs(path.c_str());
            }
        } else if (ch == 27) {
            if (m_editRow >= 0) EndEdit(false);
            m_prompt = kNoPrompt;
        } else if (ch == 8) {
            // Backspace drops the last character as Length counts it; on empty text it does
            // nothing.
            if (text->Length() > 0) *text = text->Substring(0, text->Length() - 1);
        } else if (ch >= 32 && !Ctrl()) {
            const char16_t unit[2] = {char16_t(ch), 0};
            *text = GString((std::string(text->CStr()) + GString(unit).CStr()).c_str());
        }
        return 1;
    }
    // Outside text entry, Esc first closes an open menu; only a further Esc closes the editor's
    // window or picker.
    if (ch == 27) {
        if (m_context.open || m_menu >= 0) {
            m_context = Popup(), m_menu = -1;
        } else if (m_editor.GetWindow() != GInterfaceEditor::kNoWindow) {
            m_editor.CloseWindow();
            PickerClosed();
        }
        return 1;
    }
    // With no editor window, characters go to the editor. When that opens the bitmap browser, the
    // view fills the browser list itself, as a right click on ID does.
    if (m_editor.GetWindow() == GInterfaceEditor::kNoWindow && !Ctrl()) {
        m_editor.OnChar(ch);
        if (m_editor.GetWindow() == GInterfaceEditor::kBitmapBrowser) {
            m_browserNames.Clear();
            m_editor.GetBitmapNames(m_browserNames);
            m_browserSelected = -1, m_browserScroll = 0;
        }
    }
    return 1;
}

void GInterfaceEditorView::PickerClosed() {
    m_browserSelected = m_stateSelected = -1;
    m_editor.Select(m_editor.GetSelected());  // the rows show the new value
}

// Copies the attribute's current value into the edit buffer; an out-of-range row leaves any
// current edit untouched.
void GInterfaceEditorView::StartEdit(int row) {
    const GArray<GInterfaceEditor::AttributeRow>& attributes = m_editor.GetAttributes();
    if (row < 0 || row >= int(attributes.Count())) return;
    m_editRow = row;
    m_editText = attributes[uint32_t(row)].value;
}

// m_editRow is cleared first, so the edit ends even when nothing is written. The attribute's name
// is read again at commit time, and the text is written by that name.
void GInterfaceEditorView::EndEdit(bool keep) {
    const int row = m_editRow;
    m_editRow = -1;
    const GArray<GInterfaceEditor::AttributeRow>& attributes = m_editor.GetAttributes();
    if (!keep || row < 0 || row >= int(attributes.Count())) return;
    const GString name = attributes[uint32_t(row)].name;
    m_editor.SetAttribute(name.CStr(), m_editText);
}

// New, Open and Save As need a path, so they only open the path box with empty text, and OnChar
// makes the file call on Enter; every other command goes straight to the editor.
void GInterfaceEditorView::RunCommand(int command) {
    switch (command) {
        case GInterfaceEditor::kNew:
            m_prompt = kPromptNew, m_promptText = GString();
            return;
        case GInterfaceEditor::kOpen:
            m_prompt = kPromptOpen, m_promptText = GString();
            return;
        case GInterfaceEditor::kSaveAs:
            m_prompt = kPromptSaveAs, m_promptText = GString();
            return;
        default:
            m_editor.Execute(command);
    }
}

// --- Menus ---

GArray<GInterfaceEditorView::MenuItem> GInterfaceEditorView::BarItems(int menu) const {
    // Items of bar menu 0 to 2, in kBarTexts order; any other index gives an empty list. The
    // shortcut text in the labels is for display only, since OnKeyDown handles the keys.
    GArray<MenuItem> items;
    auto add = [&items](const char* text, int command, bool enabled = true) {
        items.Add(MenuItem{GString(text), command, enabled, -1});
    };
    if (menu == 0) {
        add("Новый          Ctrl+N", GInterfaceEditor::kNew);
        add("Открыть        Ctrl+O", GInterfaceEditor::kOpen);
        add("Сохранить      Ctrl+S", GInterfaceEditor::kSave);
        add("Сохранить как...", GInterfaceEditor::kSaveAs);
        add("Обновить", GInterfaceEditor::kReload);
        add("Закрыть        Ctrl+F4", GInterfaceEditor::kClose);
    } else if (menu == 1) {
        add("Копировать файлы", GInterfaceEditor::kCopyFiles);
    } else if (menu == 2) {
        add("Помощь         F1", GInterfaceEditor::kHelp);
        add("О Редакторе...", GInterfaceEditor::kAbout);
    }
    return items;
}

GArray<GInterfaceEditorView::MenuItem> GInterfaceEditorView::ContextItems(int level, int list) const {
    GArray<MenuItem> items;
    // Enabled flags come from the editor's menu state, read anew each time items are built, which
    // is on every frame and click while the menu is open.
    const GInterfaceEditor::MenuState state = m_editor.GetMenuState();
    if (level == 0) {
        // A submenu of -1 marks a leaf that runs its command; otherwise the command is unused and
        // the item opens the next column.
        items.Add(MenuItem{GString("Добавить  ►"), 0, true, 0});
        items.Add(MenuItem{GString("Удалить"), GInterfaceEditor::kDelete, state.remove, -1});
    } else if (level == 1) {
        // The submenu number here chooses the class list shown in the third column.
        items.Add(MenuItem{GString("Элемент управления  ►"), 0, state.addControl, 0});
        items.Add(MenuItem{GString("Аниматор  ►"), 0, state.addAnimator, 1});
        items.Add(MenuItem{GString("Пользовательские данные  ►"), 0, true, 2});
        items.Add(MenuItem{GString("Слушатель  ►"), 0, true, 3});
    } else {
        GArray<GString> names;
        // Third column: one item per class name, with command base + index, so the third control
        // type runs kAddControl + 2. An empty list shows a single disabled placeholder instead.
        int base = GInterfaceEditor::kAddListener;
        if (list == 0) m_editor.GetControlTypes(names), base = GInterfaceEditor::kAddControl;
        if (list == 1) m_editor.GetAnimatorClasses(names), base = GInterfaceEditor::kAddAnimator;
        if (list == 2) m_editor.GetUserDataClasses(names), base = GInterfaceEditor::kAddUserData;
        for (uint32_t i = 0; i < names.Count(); ++i) items.Add(MenuItem{names[i], base + int(i), true, -1});
        if (names.Count() == 0) items.Add(MenuItem{GString("Пусто"), 0, false, -1});
    }
    return items;
}

// --- Drawing ---

int GInterfaceEditorView::Text(GImage& image, const GRect& area, const GString& text, int x, int y,
                               uint32_t colour) {
    // The font is opened on the first call only; if that fails, m_font stays empty and every later
    // call draws nothing and returns 0.
    if (!m_fontTried) {
        m_fontTried = true;
        m_font.reset(new GTtfFont);
        if (!m_font->OpenFace(kFontFile, 0)) m_font.reset();
    }
    // Returns the drawn width, which callers use to place a caret after the text; empty text
    // returns 0.
    if (!m_font || text.IsEmpty()) return 0;
    int width = 0, height = 0;
    m_font->MeasureString(text.CStrWide(), kFontSize, &width, &height);
    if (width <= 0 || height <= 0) return 0;
    // Drawn into its own image first, then through its coverage onto the
    // picture, so that the edges blend with what lies beneath.
    std::unique_ptr<GImage> glyphs(GImage::Create(width, height + 2, 0, 2));
    if (!glyphs) return 0;
    // The glyph image is 2 pixels taller than the measured height, and its alpha plane is filled
    // with 255 before DrawString writes into it.
    std::memset(glyphs->Alpha(), 255, GImage::AlphaPlaneSize(width, height + 2));
    m_font->DrawString(text.CStrWide(), glyphs.get(), kFontSize, colour, 0, 0);
    BlitMasked(image, *glyphs, x, y, &area);
    return width;
}

void GInterfaceEditorView::DrawTip(GImage& image, const GRect& area) {
    // The tip box is the text width plus 10, at least 40 pixels wide, and kRow + 4 tall. Measuring
    // is skipped until Text has opened the font, so in that case the 40-pixel minimum is used.
    const GPoint at = m_editor.TipPos();
    int width = 0, height = 0;
    if (m_font) m_font->MeasureString(m_editor.TipText().CStrWide(), kFontSize, &width, &height);
    width = std::max(width, 40);
    Fill(image, area, at.x, at.y, at.x + width + 9, at.y + kRow + 3, kTipFace);
    Frame(image, area, at.x, at.y, at.x + width + 9, at.y + kRow + 3, kBlack);
    Text(image, area, m_editor.TipText(), at.x + 5, at.y + 4, kBlack);
}

void GInterfaceEditorView::DrawPopupColumn(GImage& image, const GRect& area, int x, int y,
                                           const GArray<MenuItem>& items) {
    // Row i sits at y + 2 + i * kRow, the layout that PopupHit divides back. Only enabled rows
    // highlight under the pointer, and disabled text is grey.
    const GRect r = PopupRect(items, x, y);
    Fill(image, area, r.left, r.top, r.right, r.bottom, kWhite);
    Frame(image, area, r.left, r.top, r.right, r.bottom, kGrey);
    for (uint32_t i = 0; i < items.Count(); ++i) {
        const int top = y + 2 + int(i) * kRow;
        const bool hover = In(m_mouseX, m_mouseY, r.left, top, r.right, top + kRow - 1) && items[i].enabled;
        if (hover) Fill(image, area, r.left + 1, top, r.right - 1, top + kRow - 1, kSelect);
        Text(image, area, items[i].text, x + 8, top + 3, !items[i].enabled ? kGrey : hover ? kWhite : kBlack);
    }
}

void GInterfaceEditorView::DrawMenuBar(GImage& image, const GRect& area) {
    Fill(image, area, kLeft + 1, kTitleBottom, kRight - 1, kMenuBottom - 1, kFace);
    Fill(image, area, kLeft + 1, kMenuBottom - 1, kRight - 1, kMenuBottom - 1, kGrid);
    for (int i = 0; i < 3; ++i) {
        // The title of the open bar menu is highlighted and its text drawn in white.
        if (i == m_menu) Fill(image, area, kBarX[i], kTitleBottom, kBarX[i] + kBarWidth[i] - 1, kMenuBottom - 2, kSelect);
        Text(image, area, GString(kBarTexts[i]), kBarX[i] + 6, kTitleBottom + 3, i == m_menu ? kWhite : kBlack);
    }
}

void GInterfaceEditorView::DrawEditor(GImage& image, const GRect& area) {
    // Painted back to front: window and title, close box, menu bar, both panes, and last any open
    // pop-ups, so they cover the panes.
    Fill(image, area, kLeft, kTop, kRight, kBottom, kFace);
    Frame(image, area, kLeft, kTop, kRight, kBottom, kBlack);
    Fill(image, area, kLeft + 1, kTop + 1, kRight - 1, kTitleBottom - 1, kTitle);
    Text(image, area, GString(("Редактор диалога " + m_editor.GetTitle()).c_str()), kLeft + 8, kTop + 4, kWhite);
    Fill(image, area, kRight - 20, kTop + 4, kRight - 5, kTitleBottom - 5, kFace);
    Text(image, area, GString("x"), kRight - 16, kTop + 3, kBlack);
    DrawMenuBar(image, area);

    // The tree.
    Fill(image, area, kTreeLeft, kPaneTop, kTreeRight, kPaneBottom, kWhite);
    Frame(image, area, kTreeLeft, kPaneTop, kTreeRight, kPaneBottom, kGrey);
    const GArray<GInterfaceEditor::TreeRow>& tree = m_editor.GetTree();
    const GRect treeClip(kTreeLeft + 1, kPaneTop + 1, kTreeRight - 1, kPaneBottom - 1);
    const int selectedRow = m_editor.GetSelectedRow();
    // A row selected from outside the tree (a double click, an added
    // element) is scrolled into view, a third of the pane down.
    if (m_editor.GetSelected() != m_scrolledTo) {
        m_scrolledTo = m_editor.GetSelected();
        const int visible = (kPaneBottom - kPaneTop - 2) / kRow;
        if (selectedRow >= 0 && (selectedRow < m_treeScroll || selectedRow >= m_treeScroll + visible))
            m_treeScroll = std::max(0, selectedRow - visible / 3);
    }
    for (int i = m_treeScroll; i < int(tree.Count()); ++i) {
        const int top = kPaneTop + 2 + (i - m_treeScroll) * kRow;
        // Drawing stops once the next row would pass the pane bottom.
        if (top + kRow > kPaneBottom) break;
        const GInterfaceEditor::TreeRow& row = tree[uint32_t(i)];
        // Each depth level indents 14 pixels.
        const int x = kTreeLeft + 4 + row.depth * 14;
        // The icon by kind of element: its picture, or a small box in its
        // colour where the data has no picture.
        const GString tag = row.element->GetName();
        // Kind comes from the element's name: Dialog, Control, Animator, or kind 3 for anything
        // else. The kind indexes both TreeIcon's names and the fallback colours.
        const int kind = tag == "Dialog" ? 0 : tag == "Control" ? 1 : tag == "Animator" ? 2 : 3;
        if (const GImage* picture = TreeIcon(kind)) {
            BlitMasked(image, *picture, x - 1, top + 2, &treeClip);
        } else {
            const uint32_t colours[] = {0x2E7D32, 0x1565C0, 0xC62828, 0x6D4C41};
            Fill(image, treeClip, x, top + 3, x + 10, top + 13, colours[kind]);
            Frame(image, treeClip, x, top + 3, x + 10, top + 13, kBlack);
        }
        // The highlight covers only the text, to the right of the icon.
        if (i == selectedRow) Fill(image, treeClip, x + 14, top, kTreeRight - 2, top + kRow - 1, kSelect);
        Text(image, treeClip, row.text, x + 16, top + 3, i == selectedRow ? kWhite : kBlack);
    }

    // The attributes: a header, then one row per attribute with grid lines.
    Fill(image, area, kListLeft, kPaneTop, kListRight, kPaneBottom, kWhite);
    Frame(image, area, kListLeft, kPaneTop, kListRight, kPaneBottom, kGrey);
    // Names take the first kNameWidth pixels, and values start at the divider at valueLeft.
    const int valueLeft = kListLeft + kNameWidth;
    Fill(image, area, kListLeft + 1, kPaneTop + 1, kListRight - 1, kPaneTop + kRow + 1, kFace);
    Text(image, area, GString("Атрибут"), kListLeft + 6, kPaneTop + 4, kBlack);
    Text(image, area, GString("Значение"), valueLeft + 6, kPaneTop + 4, kBlack);
    const GArray<GInterfaceEditor::AttributeRow>& attributes = m_editor.GetAttributes();
    // Names and values are clipped separately, so a long name cannot run into the value column.
    const GRect nameClip(kListLeft + 1, kPaneTop, valueLeft - 2, kPaneBottom - 1);
    const GRect valueClip(valueLeft + 1, kPaneTop, kListRight - 2, kPaneBottom - 1);
    int top = kPaneTop + kRow + 2;
    // Drawing stops when the next row would pass the pane bottom. top ends one row past the last
    // drawn row, and that sets the divider's length.
    for (uint32_t i = 0; i < attributes.Count() && top + kRow <= kPaneBottom; ++i, top += kRow) {
        Fill(image, area, kListLeft + 1, top + kRow, kListRight - 1, top + kRow, kGrid);
        // A selected attribute highlights only its name cell.
        if (int(i) == m_attrSelected) Fill(image, area, kListLeft + 1, top + 1, valueLeft - 1, top + kRow - 1, 0xDDE7F5);
        Text(image, nameClip, attributes[i].name, kListLeft + 6, top + 3, kBlack);
        // The row being edited shows m_editText in a framed white box, with a one-pixel caret just
        // past the width that Text returned.
        if (int(i) == m_editRow) {
            Fill(image, area, valueLeft + 1, top + 1, kListRight - 2, top + kRow - 1, kWhite);
            Frame(image, area, valueLeft + 1, top, kListRight - 2, top + kRow, kSelect);
            const int w = Text(image, valueClip, m_editText, valueLeft + 6, top + 3, kBlack);
            Fill(image, valueClip, valueLeft + 7 + w, top + 3, valueLeft + 7 + w, top + kRow - 3, kBlack);
        } else {
            Text(image, valueClip, attributes[i].value, valueLeft + 6, top + 3, kBlack);
        }
    }
    Fill(image, area, valueLeft, kPaneTop, valueLeft, std::min(top, int(kPaneBottom)), kGrid);

    // The bar menu is drawn at its title's left edge just below the bar, where PopupHit tests it.
    if (m_menu >= 0) DrawPopupColumn(image, area, kBarX[m_menu], kMenuBottom, BarItems(m_menu));
    if (m_context.open) DrawContextMenu(image, area);
}

void GInterfaceEditorView::DrawContextMenu(GImage& image, const GRect& area) {
    int left = m_context.x;
    // Columns sit kPopupWidth apart from m_context.x, each at its own ColumnTop, matching the hit
    // test in ContextClick.
    for (int level = 0; level <= m_context.level; ++level, left += kPopupWidth) {
        const GArray<MenuItem> items = ContextItems(level, m_context.list);
        DrawPopupColumn(image, area, left, ColumnTop(items), items);
    }
}

void GInterfaceEditorView::DrawListWindow(GImage& image, const GRect& area, const char* caption,
                                          const GArray<GString>& names, int selected, int scroll) {
    // The list box starts at kPickTop + 32 and its rows at kPickTop + 34, as ListClick expects;
    // only rows that fit completely are drawn.
    Fill(image, area, kPickLeft, kPickTop, kPickRight, kPickBottom, kFace);
    Frame(image, area, kPickLeft, kPickTop, kPickRight, kPickBottom, kBlack);
    Fill(image, area, kPickLeft + 1, kPickTop + 1, kPickRight - 1, kPickTop + 22, kTitle);
    Text(image, area, GString(caption), kPickLeft + 8, kPickTop + 5, kWhite);
    Fill(image, area, kPickLeft + 10, kPickTop + 32, kPickListRight, kPickBottom - 10, kWhite);
    Frame(image, area, kPickLeft + 10, kPickTop + 32, kPickListRight, kPickBottom - 10, kGrey);
    const GRect clip(kPickLeft + 11, kPickTop + 33, kPickListRight - 1, kPickBottom - 11);
    for (int i = scroll; i < int(names.Count()); ++i) {
        const int top = kPickTop + 34 + (i - scroll) * kRow;
        if (top + kRow > kPickBottom - 10) break;
        if (i == selected) Fill(image, clip, clip.left, top, clip.right, top + kRow - 1, kSelect);
        Text(image, clip, names[uint32_t(i)], kPickLeft + 14, top + 3, i == selected ? kWhite : kBlack);
    }
    Button(image, area, kOkButton);
    Text(image, area, GString("OK"), kOkButton.left + 30, kOkButton.top + 5, kBlack);
    Button(image, area, kCancelButton);
    Text(image, area, GString("Cancel"), kCancelButton.left + 18, kCancelButton.top + 5, kBlack);
}

const GImage* GInterfaceEditorView::TreeIcon(int kind) const {
    // Indexed by the kind from DrawEditor; each name is looked up in the bitmap store of the
    // edited dialog's interface.
    static const char* const names[] = {"ied_dialog", "ied_control", "ied_animator", "ied_element"};
    GDialog* dialog = m_editor.GetDialog();
    GInterface* root = dialog ? dialog->GetInterface() : nullptr;
    GBitmapStore* store = root ? root->GetBitmapStore() : nullptr;
    const int number = store ? store->LookupBitmap(names[kind]) : -1;
    const GImage* picture = number >= 0 ? store->GetBitmap(number) : nullptr;
    // Only a picture with alpha and pixels, at most 16 by 16, is used; anything else gives null,
    // and the tree draws a coloured box instead.
    return picture && picture->Alpha() && picture->Pixels() && picture->Width() <= 16 && picture->Height() <= 16
               ? picture
               : nullptr;
}

void GInterfaceEditorView::DrawBrowser(GImage& image, const GRect& area) {
    DrawListWindow(image, area, "Обзор ресурсов", m_browserNames, m_browserSelected, m_browserScroll);
    // The preview at (200, 10) of the window's client area.
    const GImage* preview = m_editor.GetPreview();
    // The preview area runs from (300, 113) to (689, 475); the preview is framed, clipped to it
    // and drawn with BlitOpaque.
    const int x = kPickLeft + 200, y = kPickTop + 23 + 10;
    const GRect clip(int16_t(x), int16_t(y), kPickRight - 10, kPickBottom - 44);
    Frame(image, area, x - 1, y - 1, clip.right + 1, clip.bottom + 1, kGrey);
    if (preview) BlitOpaque(image, *preview, x, y, &clip);
}

void GInterfaceEditorView::DrawStatePicker(GImage& image, const GRect& area) {
    DrawListWindow(image, area, "Доступные состояния", m_stateIds, m_stateSelected, m_stateScroll);
}

void GInterfaceEditorView::DrawPrompt(GImage& image, const GRect& area) {
    const GRect& r = kPromptRect;
    // Titles are indexed by m_prompt's value, so their order must follow the Prompt values. The
    // first is not shown, because the box is drawn only while a prompt is open.
    static const char* const kTitles[] = {"", "Укажите файл для нового диалога", "Открыть диалог",
                                          "Сохранить диалог как..."};
    Fill(image, area, r.left, r.top, r.right, r.bottom, kFace);
    Frame(image, area, r.left, r.top, r.right, r.bottom, kBlack);
    Fill(image, area, r.left + 1, r.top + 1, r.right - 1, r.top + 22, kTitle);
    Text(image, area, GString(kTitles[m_prompt]), r.left + 8, r.top + 5, kWhite);
    Text(image, area, GString("Файл в папке интерфейса (Enter, Esc):"), r.left + 10, r.top + 30, kBlack);
    Fill(image, area, r.left + 10, r.top + 52, r.right - 10, r.top + 74, kWhite);
    Frame(image, area, r.left + 10, r.top + 52, r.right - 10, r.top + 74, kSelect);
    const GRect clip(r.left + 11, r.top + 53, r.right - 11, r.top + 73);
    const int w = Text(image, clip, m_promptText, r.left + 14, r.top + 56, kBlack);
    // The caret sits one pixel past the width of the typed text.
    Fill(image, clip, r.left + 15 + w, r.top + 55, r.left + 15 + w, r.top + 71, kBlack);
}

void GInterfaceEditorView::Draw() {
    if (!m_application) return;
    GDibImage* back = m_application->GetBackBuffer();
    if (!back) return;
    if (m_editor.IsAttached()) m_editor.StillAttached();
    // While inactive, every window counts as closed, so the branch below restores the screen.
    const GInterfaceEditor::Window window = Active() ? m_editor.GetWindow() : GInterfaceEditor::kNoWindow;
    const bool tip = Active() && m_editor.TipShown();
    const bool prompt = Active() && m_prompt != kNoPrompt;
    // The overlay rect is cleared at the start of each frame and set again only after this frame
    // presents overlay pixels.
    m_application->SetOverlayRect(nullptr);
    // With nothing to show, the area last overlaid is presented once from the back buffer, which
    // already holds the dialog's pixels; later frames do nothing here.
    if (window == GInterfaceEditor::kNoWindow && !tip && !prompt) {
        if (m_anyShown) m_application->Present(m_shown);  // the dialog's picture comes back
        m_anyShown = false;
        return;
    }
    // The windows are drawn into the back buffer over the dialog's picture,
    // the whole screen is presented, and the dialog's pixels go back; until
    // the next frame the dialogs present nothing of their own.
    GRect drawn(0, 0, int16_t(m_application->Width() - 1), int16_t(m_application->Height() - 1));
    back->Lock();
    // The whole back buffer, Stride times screen height bytes, is copied aside before drawing and
    // copied back after presenting.
    const size_t size = size_t(back->Stride()) * size_t(m_application->Height());
    std::vector<uint8_t> saved(back->Pixels(), back->Pixels() + size);
    GImage& image = *back;
    if (window == GInterfaceEditor::kEditorWindow) DrawEditor(image, drawn);
    if (window == GInterfaceEditor::kBitmapBrowser || window == GInterfaceEditor::kStatePicker) {
        // A picker opened from the editor window lies above it.
        if (m_editor.PickerOverEditor()) DrawEditor(image, drawn);
        if (window == GInterfaceEditor::kBitmapBrowser) DrawBrowser(image, drawn);
        else DrawStatePicker(image, drawn);
    }
    if (prompt) DrawPrompt(image, drawn);
    if (tip) DrawTip(image, drawn);
    // The whole screen is presented, since the windows can lie anywhere on it.
    m_application->Present(drawn);
    std::memcpy(back->Pixels(), saved.data(), size);
    back->Unlock();
    m_application->SetOverlayRect(&drawn);
    // m_shown and m_anyShown let the first frame with nothing open present this area once more,
    // from the restored pixels.
    m_shown = drawn;
    m_anyShown = true;
}
