/*
 * Shows the interface editor through up to five windows built from XML, one per Part: editor,
 * menu, picker, path prompt and tip. Each is a GDialog in m_parts, stacked over the edited dialog.
 * Sync runs on every Tick and after every input, and drops or builds windows until they match what
 * m_editor and the view's own state (open menu, context pop-up, edited row, prompt) ask for; then
 * it refreshes their contents. Input goes to the top window or to the editor. A Listener only
 * records each window's command or event in m_pending, and RunPending acts on it after the
 * window's handler returns. The view also owns the bitmap preview's store slot.
 */
#include "gui/controls/GInterfaceEditorView.h"

#include <algorithm>
#include <cstring>

#include "core/GDictionary.h"
#include "core/GImage.h"
#include "core/GKeyCodes.h"
#include "core/GWinApplication.h"
#include "core/GXml.h"
#include "graphics/GBitmapStore.h"
#include "gui/GDialog.h"
#include "gui/GDialogApplication.h"
#include "gui/GInterface.h"
#include "gui/GListener.h"
#include "gui/controls/GStaticLabel.h"
#include "gui/controls/GTextColumn.h"
#include "gui/controls/GTextEdit.h"
#include "gui/controls/GTextLabel.h"
#include "platform/GPlatform.h"

namespace {

// The screen size keeps pop-up lists on screen.
constexpr int kScreenWidth = 800, kScreenHeight = 600;
// The editor window (ied_editor.xml).
constexpr int kLeft = 10, kTop = 10, kRight = 789, kBottom = 589;
// The number of icon controls in the editor window; tree rows beyond them get no icon.
constexpr int kTreeIcons = 26;  // imgIcon0 ..
constexpr int kIndent = 14;     // pixels a level of the tree
constexpr int kIconWidth = 17;  // the icon and the gap before the text
// The menu bar's buttons and where their drop-downs open.
const char* const kBarButtons[] = {"btnMenuDialog", "btnMenuExtra", "btnMenuHelp"};
// The left edge of each bar button's drop-down, in the order of kBarButtons.
constexpr int kBarX[] = {32, 190, 348};
constexpr int kBarBottom = 92;
// The bitmap browser's preview (ied_browser.xml).
constexpr int kPreviewWidth = 352, kPreviewHeight = 320;
// The menu window's list controls colMenu0 to colMenu2, so at most three lists show at once.
constexpr int kPopupColumns = 3;
// The looks of a text edit's animator that show and hide it with its box
// (the control's own SetVisible leaves the box on screen).
constexpr int16_t kEditLookHidden = 0, kEditLookShown = 5;

void ShowEdit(GTextEdit* edit, bool show) {
    auto* look = dynamic_cast<GTextEditBaseAnimator*>(edit->GetAnimator());
    // Visibility is judged by the box's background sprite when there is one, else by the control.
    // The call returns early only when both the box and the control already match.
    const bool shown = look && look->GetBackground() ? look->GetBackground()->visible != 0 : !edit->IsHidden();
    if (shown == show && (edit->IsHidden() != 0) != show) return;
    edit->SetVisible(show ? 1 : 0);
    if (look) look->SetAnimState(show ? kEditLookShown : kEditLookHidden);
}

GString Shown(const GString& text) {
    // A label's caption of three characters or more that starts with "~"
    // is shown as it stands.
    return GString(("~" + std::string(text.CStr())).c_str());
}

// A row of a pop-up column: its text a little in from the edge.
GString MenuRow(const GString& text) { return GString((" " + std::string(text.CStr())).c_str()); }

// Puts the rows into the column when it holds others, or greys others
// (greyed: one flag a row, or none): refilled, no row selected. True when
// it was refilled.
bool ShowRows(GBaseTextColumn* column, const GArray<GString>& rows, const GArray<bool>* greyed = nullptr) {
    // Greyed flags are compared and set only through a GStTtfTextColumnAnimator; without one, only
    // the texts are compared.
    auto* text = greyed ? dynamic_cast<GStTtfTextColumnAnimator*>(column->GetAnimator()) : nullptr;
    bool same = column->GetItemCount() == int(rows.Count());
    for (uint32_t r = 0; r < rows.Count() && same; ++r)
        same = column->GetItem(int(r)) == rows[r] && (!text || text->IsRowGreyed(int(r)) == (*greyed)[r]);
    // An unchanged list is left alone, so the scroll position and the selection survive each Sync.
    if (same) return false;
    column->ClearItems();
    for (uint32_t r = 0; r < rows.Count(); ++r) {
        column->AddItem(rows[r]);
        if (text) text->SetRowGreyed(int(r), (*greyed)[r]);
    }
    // A refilled column has its selection flag off.
    column->SetSelection(0);
    return true;
}

// Selects the row, or none for -1. True when that changed.
bool SelectRow(GBaseTextColumn* column, int row) {
    bool changed = false;
    // For -1 the item index is kept and only the selection flag is cleared.
    if (row >= 0 && column->GetItemIndex() != row) column->SetItemIndex(row), changed = true;
    if ((column->GetSelection() != 0) != (row >= 0)) column->SetSelection(row >= 0 ? 1 : 0), changed = true;
    return changed;
}

// Sets a label's text when it is not the one it shows already.
void SetLabel(GTextLabel* label, GString* shown, const GString& text) {
    // The caller keeps the cache string; Drop clears the title's and the tip's caches, so a
    // rebuilt window gets its text again.
    if (!label || *shown == text) return;
    *shown = text;
    label->SetText(Shown(text));
}

}  // namespace

// Indexed by Part; the picker's entry is empty because Build picks its file by the editor's
// window.
const char* const GInterfaceEditorView::kFiles[kPartCount] = {"ied_editor.xml", "ied_menu.xml", "", "ied_path.xml",
                                                              "ied_tip.xml"};

// Hands the windows' commands and events to the view, to be run once the
// window's own call has returned.
class GInterfaceEditorView::Listener : public GListener {
public:
    Listener(GInterfaceEditorView* view, int part) : m_view(view), m_part(part) {}
    // Commands and events are only recorded. There is one pending slot, so a later report replaces
    // an earlier one until RunPending runs.
    int OnControlCommand(GDialog*, GControlCollection*, GBaseControl* control, GBaseGroupControl*) override {
        return Note(control, true);
    }
    int OnControlEvent(GDialog*, GControlCollection*, GBaseControl* control, GBaseGroupControl*) override {
        return Note(control, false);
    }

private:
    int Note(GBaseControl* control, bool command) {
        if (!control) return 0;
        m_view->m_pending.part = m_part;
        // The control is kept by name, so RunPending does not hold a pointer into the window.
        m_view->m_pending.control = control->GetName();
        m_view->m_pending.command = command;
        return 1;
    }
    GInterfaceEditorView* m_view;
    int m_part;
};

GInterfaceEditorView::GInterfaceEditorView() = default;

GInterfaceEditorView::~GInterfaceEditorView() {
    FreePreview();
    // Windows are dropped top first, after the preview slot is freed.
    for (int part = kPartCount - 1; part >= 0; --part) Drop(Part(part));
}

GRect GInterfaceEditorView::WindowRect() { return GRect(kLeft, kTop, kRight, kBottom); }

void GInterfaceEditorView::Toggle(GDialog* top) {
    if (m_editor.IsAttached()) {
        // Attaching and detaching both reset the menus, the edit, the prompt and the broken flags,
        // so windows that failed to load are tried again.
        m_editor.Detach();
    } else if (top) {
        m_editor.AttachTo(top);
    }
    m_menu = -1;
    m_context = Popup();
    m_editRow = -1;
    m_prompt = kNoPrompt;
    for (bool& broken : m_broken) broken = false;
    Sync();
}

bool GInterfaceEditorView::Modal() const {
    // The menu and tip windows do not make the view modal.
    return m_parts[kEditorPart] || m_parts[kPickerPart] || m_parts[kPathPart];
}

GBaseControl* GInterfaceEditorView::Control(Part part, const char* name) const {
    GDialog* window = m_parts[part].get();
    // Without that window, every control lookup gives nullptr.
    return window ? window->GetControlCollection()->FindControl(name) : nullptr;
}

GBaseTextColumn* GInterfaceEditorView::Column(Part part, const char* name) const {
    return dynamic_cast<GBaseTextColumn*>(Control(part, name));
}

GString GInterfaceEditorView::EditText() const {
    auto* edit = dynamic_cast<GTextEdit*>(Control(kEditorPart, "edtValue"));
    // Empty unless an attribute is being edited.
    return m_editRow >= 0 && edit ? edit->GetText() : GString();
}

// --- The windows ---

GDialog* GInterfaceEditorView::Build(Part part) {
    if (m_parts[part]) return m_parts[part].get();
    GDialog* attached = m_editor.GetDialog();
    GInterface* root = attached ? attached->GetInterface() : nullptr;
    // A part whose file failed once is not tried again until Toggle clears its flag.
    if (!root || m_broken[part]) return nullptr;
    m_root = root;
    const char* file = part == kPickerPart ? (m_editor.GetWindow() == GInterfaceEditor::kBitmapBrowser
                                                  ? "ied_browser.xml"
                                                  : "ied_states.xml")
                                           : kFiles[part];
    std::unique_ptr<GDialog> window(new GDialog);
    if (!window->Create(root, file)) {
        // Said once; the editor goes on without that window.
        window->Detach();
        m_broken[part] = true;
        Platform().Alert(GInterfaceEditor::kCaption, (std::string("Cannot show the dialog ") + file + "!").c_str());
        return nullptr;
    }
    // The listener carries the part's index so that RunPending can tell the windows apart.
    window->AddListener(new Listener(this, part));
    window->SetAppear();
    m_parts[part] = std::move(window);
    return m_parts[part].get();
}

void GInterfaceEditorView::Drop(Part part) {
    if (!m_parts[part]) return;
    if (part == kPickerPart) FreePreview();
    if (part == kEditorPart) m_scrolledTo = nullptr;
    // The sprites leave through the screen that draws the next frame (the
    // highest window left, else the top dialog), which then draws again
    // what they covered.
    GDialog* next = nullptr;
    for (int other = kPartCount - 1; other >= 0 && !next; --other)
        if (other != part && m_parts[other]) next = m_parts[other].get();
    // Without another window, the application's top dialog is used; with neither, the window
    // detaches on its own.
    if (!next && m_root && m_root->GetApplication()) next = m_root->GetApplication()->GetTopDialog();
    if (next)
        m_parts[part]->DetachControls(next);
    else
        m_parts[part]->Detach();
    m_parts[part].reset();
    // The cached texts are cleared so that a window built later shows its label again.
    if (part == kEditorPart) m_titleShown = GString();
    if (part == kTipPart) m_tipShown = GString();
}

void GInterfaceEditorView::Sync() {
    // The view counts as active only when the editor is attached and StillAttached still holds.
    const bool active = m_editor.IsAttached() && m_editor.StillAttached();
    const GInterfaceEditor::Window window = active ? m_editor.GetWindow() : GInterfaceEditor::kNoWindow;
    const bool picker = window == GInterfaceEditor::kBitmapBrowser || window == GInterfaceEditor::kStatePicker;
    // The editor window stays wanted under a picker that the editor opened over it.
    const bool editor = window == GInterfaceEditor::kEditorWindow || (picker && m_editor.PickerOverEditor());
    if (!editor) {
        m_menu = -1, m_context = Popup();
        // Leaving the editor window ends an edit without writing its text.
        if (m_editRow >= 0) m_editRow = -1;
    }
    if (!active) m_prompt = kNoPrompt;
    // The windows are built bottom first, so that each lies above those
    // below it; one that comes back comes back on top.
    const bool wanted[kPartCount] = {editor, editor && !picker && (m_menu >= 0 || m_context.open), picker,
                                     m_prompt != kNoPrompt, active && m_editor.TipShown()};
    // A picker of the other kind replaces the one open.
    if (picker && m_parts[kPickerPart]) {
        const GString name = m_parts[kPickerPart]->GetDialogName();
        // The browser is recognised by its dialog name; a picker of the other kind is dropped here
        // and built anew below.
        if ((name == "BitmapBrowser") != (window == GInterfaceEditor::kBitmapBrowser)) Drop(kPickerPart);
    }
    for (int part = kPartCount - 1; part >= 0; --part)
        if (!wanted[part]) Drop(Part(part));
    bool rebuilt = false;
    for (int part = 0; part < kPartCount; ++part) {
        if (!wanted[part]) continue;
        // Once one window has been built, every wanted window above it is dropped and built again.
        // For example, when a picker opens while the tip shows, the tip is rebuilt above it.
        if (rebuilt) Drop(Part(part));  // above one made anew
        if (!m_parts[part]) {
            rebuilt = true;
            if (!Build(Part(part))) {
                // Without its window the editor cannot go on there.
                if (part == kTipPart) continue;
                // Sync is run again with the failed wish withdrawn. The broken flag keeps Build
                // from retrying, so the recursion ends; a missing tip is simply skipped.
                if (part == kEditorPart) while (m_editor.GetWindow() != GInterfaceEditor::kNoWindow) m_editor.CloseWindow();
                if (part == kPickerPart) m_editor.CloseWindow();
                if (part == kPathPart) m_prompt = kNoPrompt;
                if (part == kMenuPart) m_menu = -1, m_context = Popup();
                return Sync();
            }
            if (part == kPickerPart) FillPicker();
            if (part == kPathPart) {
                static const char* const kTitles[] = {"", "iedPromptNew", "iedPromptOpen", "iedPromptSaveAs"};
                GString shown;
                // The title comes from the dictionary key of the current prompt.
                SetLabel(dynamic_cast<GTextLabel*>(Control(kPathPart, "lblTitle")), &shown, Text(kTitles[m_prompt]));
                auto* edit = dynamic_cast<GTextEdit*>(Control(kPathPart, "edtPath"));
                if (edit) {
                    m_parts[kPathPart]->GetControlCollection()->SetFocusControl(edit);
                    edit->SetText(GString());
                    edit->SetActive(1);
                    m_parts[kPathPart]->GetControlCollection()->SetKeyboardControl(edit);
                    // The focus, text and activation above may report to the listener; clearing
                    // the pending report keeps that from running as a command.
                    m_pending = Pending();
                }
            }
        }
    }
    // Contents are refreshed on every Sync; the Fill functions compare first, so a window is only
    // redrawn when something changed.
    if (m_parts[kEditorPart]) FillEditor();
    if (m_parts[kMenuPart]) FillMenu();
    if (m_parts[kPickerPart]) ShowPreview();
    if (m_parts[kTipPart]) PlaceTip();
}

void GInterfaceEditorView::Tick() {
    if (m_editor.IsAttached()) m_editor.StillAttached();
    Sync();
    for (int part = 0; part < kPartCount; ++part)
        if (m_parts[part]) m_parts[part]->Tick();
}

void GInterfaceEditorView::FillEditor() {
    GDialog* window = m_parts[kEditorPart].get();
    SetLabel(dynamic_cast<GTextLabel*>(Control(kEditorPart, "lblTitle")), &m_titleShown,
             GString((std::string(Text("iedTitle").CStr()) + " " + m_editor.GetTitle()).c_str()));
    FillTree(window);
    FillAttributes(window);
}

void GInterfaceEditorView::FillTree(GDialog* window) {
    GBaseTextColumn* column = Column(kEditorPart, "colTree");
    if (!column) return;
    auto* text = dynamic_cast<GStTtfTextColumnAnimator*>(column->GetAnimator());
    const GArray<GInterfaceEditor::TreeRow>& tree = m_editor.GetTree();
    // Each row is indented by its depth, with room for its icon before the
    // text: spaces of the column's font as wide as that.
    int space = 0, height = 0;
    // Ten spaces are measured, so space holds ten times the width of one, and the sums below work
    // in tenths of a pixel.
    if (text) text->MeasureString(GString("          "), &space, &height);
    // At least 1, so that the division does not fail without an animator.
    space = std::max(1, space);
    GArray<int> textLeft;
    GArray<GString> rows;
    for (uint32_t i = 0; i < tree.Count(); ++i) {
        const int wanted = tree[i].depth * kIndent + kIconWidth;
        // Depth 2 wants 2×14+17 = 45 pixels. If ten spaces measure 38, spaces = (450+37)/38 = 12,
        // and the text starts at 12×38/10 = 45.
        const int spaces = (wanted * 10 + space - 1) / space;
        textLeft.Add(spaces * space / 10);
        rows.Add(GString((std::string(size_t(spaces), ' ') + tree[i].text.CStr()).c_str()));
    }
    const int selected = m_editor.GetSelectedRow();
    bool changed = ShowRows(column, rows);
    // SelectRow comes first, so it runs even when the rows changed.
    changed = SelectRow(column, selected) || changed;
    // A row selected from outside the tree (a double click, an added
    // element) is scrolled into view, a third of the pane down, so that the
    // rows of its children show below it.
    if (m_editor.GetSelected() != m_scrolledTo) {
        m_scrolledTo = m_editor.GetSelected();
        const int visible = text ? text->GetTextArea().Height() / kRow : column->GetVisibleRows();
        if (selected >= 0 && (selected < column->GetTopIndex() || selected >= column->GetTopIndex() + visible))
            column->SetTopIndex(std::max(0, selected - visible / 3));
        changed = true;
    }
    if (changed) column->Refresh();
    // The icons of the rows shown, by kind of element, from the data's
    // pictures.
    static const char* const kIcons[] = {"ied_dialog", "ied_control", "ied_animator", "ied_element"};
    GInterface* root = window->GetInterface();
    GBitmapStore* store = root ? root->GetBitmapStore() : nullptr;
    const GRect area = text ? text->GetTextArea() : GRect();
    for (int i = 0; i < kTreeIcons; ++i) {
        GBaseControl* icon = window->GetControlCollection()->FindControl(("imgIcon" + std::to_string(i)).c_str());
        auto* picture = icon ? dynamic_cast<GStStaticLabelAnimator*>(icon->GetAnimator()) : nullptr;
        if (!picture) continue;
        const int row = column->GetTopIndex() + i;
        // Icons past the last row or past the rows shown are hidden.
        if (row >= int(tree.Count()) || i >= column->GetVisibleRows() || !store) {
            icon->SetVisible(0);
            continue;
        }
        const GString tag = tree[uint32_t(row)].element->GetName();
        // The kind comes from the element's tag; any tag other than the three named gives the
        // generic icon.
        const int kind = tag == "Dialog" ? 0 : tag == "Control" ? 1 : tag == "Animator" ? 2 : 3;
        const int bitmap = store->LookupBitmap(kIcons[kind]);
        // The bitmap is only reset when it changes.
        if (picture->GetBitmapIndex() != bitmap) picture->SetBitmap(store, int16_t(bitmap), nullptr);
        picture->SetPos(int16_t(area.left + textLeft[uint32_t(row)] - kIconWidth),
                        int16_t(area.top + i * kRow + 2));
        // An icon whose picture is not in the store stays hidden.
        icon->SetVisible(bitmap >= 0 ? 1 : 0);
    }
}

void GInterfaceEditorView::FillAttributes(GDialog* window) {
    (void)window;
    GBaseTextColumn* names = Column(kEditorPart, "colName");
    GBaseTextColumn* values = Column(kEditorPart, "colValue");
    if (!names || !values) return;
    const GArray<GInterfaceEditor::AttributeRow>& attributes = m_editor.GetAttributes();
    GArray<GString> nameRows, valueRows;
    for (const GInterfaceEditor::AttributeRow& row : attributes) nameRows.Add(row.name), valueRows.Add(row.value);
    // A selection past the end of a new list is dropped.
    if (m_attrSelected >= int(attributes.Count())) m_attrSelected = -1;
    // The two columns stay side by side: a new list shows both from the top.
    const bool namesChanged = ShowRows(names, nameRows);
    // Both ShowRows calls run, so both columns are refilled, and either change resets both.
    const bool changed = ShowRows(values, valueRows) || namesChanged;
    for (GBaseTextColumn* column : {names, values}) {
        if (changed) column->SetTopIndex(0);
        if (SelectRow(column, m_attrSelected) || changed) column->Refresh();
    }
    auto* edit = dynamic_cast<GTextEdit*>(Control(kEditorPart, "edtValue"));
    if (!edit) return;
    const int shown = m_editRow - values->GetTopIndex();
    // The edit hides when no row is edited or the edited row has scrolled out of view.
    if (m_editRow < 0 || shown < 0 || shown >= values->GetVisibleRows()) {
        ShowEdit(edit, false);
        return;
    }
    auto* text = dynamic_cast<GStTtfTextColumnAnimator*>(values->GetAnimator());
    const GRect area = text ? text->GetTextArea() : GRect();
    // The box is set over the edited row's cell in the value column.
    if (edit->GetAnimator()) edit->GetAnimator()->SetPos(int16_t(area.left - 3), int16_t(area.top + shown * kRow - 1));
    ShowEdit(edit, true);
}

GArray<GInterfaceEditorView::PopupColumn> GInterfaceEditorView::PopupColumns() const {
    GArray<PopupColumn> columns;
    // A bar menu is one list below its button; the context menu has one list per opened level.
    if (m_menu >= 0) {
        PopupColumn column;
        column.items = BarItems(m_menu);
        column.left = kBarX[m_menu];
        column.top = kBarBottom;
        columns.Add(column);
    } else if (m_context.open) {
        // The first list opens at the pointer; each further list beside the
        // row that opened it, on its right, or on its left where the screen
        // has no room, else as far right as the screen lets it (the wide
        // list of classes then lies over the end of its opener's list);
        // each is raised as far as its length asks.
        // Once a list has opened on the left, the next ones go on that way.
        int left = std::max(0, std::min(m_context.x, kScreenWidth - PopupWidth(0))), top = m_context.y;
        bool leftwards = false;
        for (int level = 0; level <= m_context.level; ++level) {
            PopupColumn column;
            column.items = ContextItems(level, m_context.list);
            column.width = PopupWidth(level);
            if (level > 0) {
                const PopupColumn& parent = columns[uint32_t(level - 1)];
                // Level 1 opens from level 0's submenu-0 row; level 2 opens from the level 1 row
                // whose submenu equals the chosen list.
                const int opener = OpenerRow(parent.items, level == 2 ? m_context.list : 0);
                // A list goes left only when there is room on the left, either because the right
                // side lacks room or because the list before it went left.
                leftwards = parent.left - column.width >= 0 &&
                            (leftwards || parent.left + parent.width + column.width > kScreenWidth);
                left = leftwards ? parent.left - column.width
                                 : std::min(parent.left + parent.width, kScreenWidth - column.width);
                // Each list starts at its opener's row; a missing opener counts as row 0.
                top = parent.top + std::max(0, opener) * kRow;
            }
            column.left = left;
            column.top = ColumnTop(column.items, top);
            columns.Add(column);
        }
    }
    return columns;
}

void GInterfaceEditorView::FillMenu() {
    const GArray<PopupColumn> columns = PopupColumns();
    for (int i = 0; i < kPopupColumns; ++i) {
        GBaseTextColumn* column = Column(kMenuPart, ("colMenu" + std::to_string(i)).c_str());
        if (!column) continue;
        if (i >= int(columns.Count())) {
            // Columns past the open lists are hidden, and only when they are showing.
            if (!column->IsHidden()) column->Hide();
            continue;
        }
        const PopupColumn& popup = columns[uint32_t(i)];
        auto* text = dynamic_cast<GStTtfTextColumnAnimator*>(column->GetAnimator());
        GArray<GString> rows;
        GArray<bool> greyed;
        for (const MenuItem& item : popup.items) rows.Add(MenuRow(item.text)), greyed.Add(!item.enabled);
        bool changed = ShowRows(column, rows, &greyed);
        // A refilled list is shown from its first row.
        if (changed) column->SetTopIndex(0);
        if (text && (text->GetPos().x != popup.left || text->GetPos().y != popup.top))
            text->SetPos(int16_t(popup.left), int16_t(popup.top));
        // A column that comes back is redrawn even when its rows did not change.
        if (column->IsHidden()) column->SetVisible(1), changed = true;
        if (changed) column->Refresh();
    }
}

void GInterfaceEditorView::FillPicker() {
    // Runs only when the picker window is built, so the names are those at opening.
    m_pickerNames.Clear();
    if (m_editor.GetWindow() == GInterfaceEditor::kBitmapBrowser)
        m_editor.GetBitmapNames(m_pickerNames);
    else
        m_editor.GetStateIds(m_pickerNames);
    GBaseTextColumn* column = Column(kPickerPart, "colNames");
    if (!column) return;
    ShowRows(column, m_pickerNames);
    column->SetTopIndex(0);
    // No name starts out selected.
    SelectRow(column, -1);
    column->Refresh();
}

void GInterfaceEditorView::FreePreview() {
    GBitmapStore* store = m_root ? m_root->GetBitmapStore() : nullptr;
    GBaseControl* shown = Control(kPickerPart, "imgPreview");
    if (auto* picture = shown ? dynamic_cast<GStStaticLabelAnimator*>(shown->GetAnimator()) : nullptr)
        picture->SetBitmap(store, -1, nullptr);
    // m_preview is a store slot; the picture refers to it as bitmap count plus slot.
    if (m_preview >= 0 && store) store->FreeBitmap(m_preview);
    m_preview = -1;
    m_previewOf = nullptr;
}

void GInterfaceEditorView::ShowPreview() {
    const GImage* preview = m_editor.GetWindow() == GInterfaceEditor::kBitmapBrowser ? m_editor.GetPreview() : nullptr;
    // The same editor image, or null while the browser is not open, changes nothing.
    if (preview == m_previewOf) return;
    FreePreview();
    GBaseControl* shown = Control(kPickerPart, "imgPreview");
    auto* picture = shown ? dynamic_cast<GStStaticLabelAnimator*>(shown->GetAnimator()) : nullptr;
    GInterface* root = m_parts[kPickerPart]->GetInterface();
    GBitmapStore* store = root ? root->GetBitmapStore() : nullptr;
    // The image is recorded even when it cannot be shown, so the next Sync does not try again.
    m_previewOf = preview;
    if (!preview || !picture || !store || !preview->Pixels()) return;
    // The preview as far as the pane shows it, in a slot of the store.
    const int width = std::min(preview->Width(), kPreviewWidth), height = std::min(preview->Height(), kPreviewHeight);
    m_preview = store->CreateImage(width, height, 0, 0, nullptr, nullptr, -1);
    GImage* copy = m_preview >= 0 ? store->GetSlotTable()->GetImage(m_preview) : nullptr;
    if (!copy || !copy->Pixels()) return;
    for (int y = 0; y < height; ++y)
        std::memcpy(copy->Pixels() + size_t(y) * size_t(copy->Stride()),
                    preview->Pixels() + size_t(y) * size_t(preview->Stride()), size_t(width) * 3);
    const GPoint at = picture->GetPos();
    picture->SetBitmap(store, int16_t(store->GetBitmapCount() + m_preview), nullptr);
    // The picture keeps its place in the pane when its bitmap changes.
    picture->SetPos(int16_t(at.x), int16_t(at.y));
    shown->SetVisible(1);
}

void GInterfaceEditorView::PlaceTip() {
    const GPoint at = m_editor.TipPos();
    GBaseControl* back = Control(kTipPart, "lblBack");
    auto* text = dynamic_cast<GTextLabel*>(Control(kTipPart, "lblTip"));
    if (back && back->GetAnimator()) back->GetAnimator()->SetPos(int16_t(at.x), int16_t(at.y));
    if (!text) return;
    SetLabel(text, &m_tipShown, m_editor.TipText());
    // The text sits 8 pixels right of and 6 below the tip's corner.
    if (text->GetAnimator()) text->GetAnimator()->SetPos(int16_t(at.x + 8), int16_t(at.y + 6));
}

// --- Input ---

int GInterfaceEditorView::TopPart() const {
    // The topmost first; the tip is never the top window, so it gets no input.
    for (int part : {kPathPart, kPickerPart, kMenuPart, kEditorPart})
        if (m_parts[part]) return part;
    return -1;
}

void GInterfaceEditorView::Forward(Part part, int (GDialog::*handler)(int, int), int x, int y) {
    if (GDialog* window = m_parts[part].get()) (window->*handler)(x, y);
    // Any command raised by the handler runs only after the window's call has returned.
    RunPending();
}

void GInterfaceEditorView::RunPending() {
    // The slot is copied and cleared first, so a handler can record a new report.
    const Pending pending = m_pending;
    m_pending = Pending();
    if (pending.part < 0) return;
    if (pending.command)
        OnWindowCommand(pending.part, pending.control);
    else
        OnWindowEvent(pending.part, pending.control);
}

void GInterfaceEditorView::OnWindowCommand(int part, const GString& control) {
    if (part == kEditorPart) {
        if (control == "btnClose") {
            m_editor.CloseWindow();
        } else if (control == "edtValue") {
            EndEdit(true);  // Enter
        } else {
            for (int i = 0; i < 3; ++i)
                if (control == kBarButtons[i]) m_menu = m_menu == i ? -1 : i, m_context = Popup();
        }
    } else if (part == kPickerPart) {
        if (control == "btnOk") {
            if (m_editor.GetWindow() == GInterfaceEditor::kBitmapBrowser) {
                m_editor.AcceptBitmap();
            } else {
                GBaseTextColumn* column = Column(kPickerPart, "colNames");
                // The selected name, or an empty one when nothing is selected.
                const int index = column && column->GetSelection() ? column->GetItemIndex() : -1;
                m_editor.AcceptState(index >= 0 && index < int(m_pickerNames.Count()) ? m_pickerNames[uint32_t(index)]
                                                                                      : GString());
            }
            PickerClosed();
        } else if (control == "btnCancel") {
            m_editor.CloseWindow();
            PickerClosed();
        }
    } else if (part == kPathPart && control == "edtPath") {
        EndPrompt(true);
    }
}

void GInterfaceEditorView::OnWindowEvent(int part, const GString& control) {
    // A list moved by its keys: the tree selects the row, a picker the name.
    if (part == kEditorPart && control == "lstTree") {
        GBaseTextColumn* column = Column(kEditorPart, "colTree");
        const GArray<GInterfaceEditor::TreeRow>& tree = m_editor.GetTree();
        const int row = column ? column->GetItemIndex() : -1;
        if (row >= 0 && row < int(tree.Count()) && tree[uint32_t(row)].element != m_editor.GetSelected()) {
            m_editor.Select(tree[uint32_t(row)].element);
            m_attrSelected = -1;
        }
    } else if (part == kPickerPart && control == "lstNames") {
        GBaseTextColumn* column = Column(kPickerPart, "colNames");
        const int row = column ? column->GetItemIndex() : -1;
        // Keys that move the picker list also set its selection flag.
        if (column) column->SetSelection(1);
        if (row >= 0 && row < int(m_pickerNames.Count()) && m_editor.GetWindow() == GInterfaceEditor::kBitmapBrowser)
            m_editor.SelectBitmap(m_pickerNames[uint32_t(row)].CStr());
    }
}

int GInterfaceEditorView::RowAt(Part part, const char* name, int x, int y) const {
    GBaseTextColumn* column = Column(part, name);
    if (!column || column->IsHidden()) return -1;
    auto* text = dynamic_cast<GStTtfTextColumnAnimator*>(column->GetAnimator());
    if (!text || !text->GetTextArea().Contains(x, y)) return -1;
    // A point 2.5 rows below the text area's top gives the top index plus 2.
    const int row = column->GetTopIndex() + (y - text->GetTextArea().top) / kRow;
    // A point below the last item gives -1.
    return row < column->GetItemCount() ? row : -1;
}

int GInterfaceEditorView::OnMouseMove(int x, int y) {
    if (!Active()) return 0;
    const int top = TopPart();
    if (top < 0) {
        // Without any window, the pointer goes to the editor itself.
        m_editor.OnMouseMove(x, y);
    } else if (top == kMenuPart) {
        PopupHover(x, y);
    } else if (top != kPathPart && m_editRow < 0) {
        // An edit that takes the keys keeps the focus whatever the pointer
        // passes over.
        Forward(Part(top), &GDialog::OnMouseMove, x, y);
    }
    Sync();
    return 1;
}

int GInterfaceEditorView::OnLButtonUp(int x, int y) {
    if (!Active()) return 0;
    // The editor always gets the release, even under windows, so a press it took ends.
    m_editor.OnLButtonUp(x, y);
    const int top = TopPart();
    if (top >= 0 && top != kMenuPart) Forward(Part(top), &GDialog::OnLButtonUp, x, y);
    Sync();
    return 1;
}

int GInterfaceEditorView::OnLButtonDblClk(int x, int y) {
    if (!Active()) return 0;
    // In a window, a double click counts as one more press.
    if (TopPart() < 0)
        m_editor.OnLButtonDblClk(x, y);
    else
        OnLButtonDown(x, y);
    Sync();
    return 1;
}

int GInterfaceEditorView::OnLButtonDown(int x, int y) {
    if (!Active()) return 0;
    const int top = TopPart();
    if (top < 0) {
        m_editor.OnLButtonDown(x, y);
    } else if (top == kMenuPart) {
        PopupClick(x, y);
    } else if (top == kPickerPart) {
        Forward(kPickerPart, &GDialog::OnLButtonDown, x, y);
        // After the window handles the press, the row under the pointer is selected; in the
        // browser it also picks the bitmap.
        const int row = RowAt(kPickerPart, "colNames", x, y);
        if (row >= 0) {
            if (GBaseTextColumn* column = Column(kPickerPart, "colNames")) {
                SelectRow(column, row);
                column->Refresh();
            }
            if (m_editor.GetWindow() == GInterfaceEditor::kBitmapBrowser)
                m_editor.SelectBitmap(m_pickerNames[uint32_t(row)].CStr());
        }
    } else if (top == kEditorPart) {
        GBaseControl* edit = Control(kEditorPart, "edtValue");
        const bool inEdit = m_editRow >= 0 && edit && edit->HitTest(x, y);
        // A press outside the edit box first writes the edited value.
        if (m_editRow >= 0 && !inEdit) EndEdit(true);
        Forward(kEditorPart, &GDialog::OnLButtonDown, x, y);
        const GArray<GInterfaceEditor::TreeRow>& tree = m_editor.GetTree();
        const int treeRow = RowAt(kEditorPart, "colTree", x, y);
        // The name and value columns share rows, so a hit in either gives the row and a miss in
        // both gives -1.
        const int attrRow = std::max(RowAt(kEditorPart, "colName", x, y), RowAt(kEditorPart, "colValue", x, y));
        // A tree hit takes precedence over an attribute hit.
        if (treeRow >= 0 && treeRow < int(tree.Count())) {
            m_editor.Select(tree[uint32_t(treeRow)].element);
            m_attrSelected = -1;
        } else if (attrRow >= 0 && !inEdit) {
            m_attrSelected = attrRow;
            StartEdit(attrRow);
        }
    }
    Sync();
    return 1;
}

int GInterfaceEditorView::OnRButtonDown(int x, int y) {
    if (!Active()) return 0;
    if (TopPart() == kMenuPart) {
        // A right press while a menu is on top only closes it.
        m_menu = -1, m_context = Popup();
    } else if (TopPart() == kEditorPart) {
        if (m_editRow >= 0) EndEdit(true);
        const GArray<GInterfaceEditor::TreeRow>& tree = m_editor.GetTree();
        const int treeRow = RowAt(kEditorPart, "colTree", x, y);
        const int attrRow = std::max(RowAt(kEditorPart, "colName", x, y), RowAt(kEditorPart, "colValue", x, y));
        const GArray<GInterfaceEditor::AttributeRow>& attributes = m_editor.GetAttributes();
        if (treeRow >= 0 && treeRow < int(tree.Count())) {
            m_editor.Select(tree[uint32_t(treeRow)].element);
            m_attrSelected = -1;
            m_context = Popup();
            m_context.open = true;
            m_context.x = x;
            m_context.y = y;
        } else if (attrRow >= 0 && attrRow < int(attributes.Count())) {
            m_attrSelected = attrRow;
            const GString& name = attributes[uint32_t(attrRow)].name;
            // These attributes open a picker: "ID" opens the bitmap browser, the three state names
            // open the state picker.
            if (name == "ID" || name == "StateNormal" || name == "StateAppear" || name == "StateDisappear")
                OpenPicker(name);
            else
                StartEdit(attrRow);
        }
    }
    Sync();
    return 1;
}

int GInterfaceEditorView::OnMouseWheel(int x, int y, int delta) {
    if (!Active()) return 0;
    // Three rows a turn: up for a positive delta.
    const int step = delta > 0 ? -3 : 3;
    auto scroll = [step](GBaseTextColumn* column) {
        if (!column) return;
        // With 30 items and 10 showing, top 25 plus 3 is clamped to 20; a list shorter than the
        // view stays at 0.
        column->SetTopIndex(std::max(0, std::min(column->GetTopIndex() + step,
                                                 column->GetItemCount() - column->GetVisibleRows())));
        column->Refresh();
    };
    if (TopPart() == kPickerPart) {
        scroll(Column(kPickerPart, "colNames"));
    } else if (TopPart() == kMenuPart) {
        // A list longer than the screen scrolls under the pointer.
        for (int i = 0; i < kPopupColumns; ++i) {
            const std::string name = "colMenu" + std::to_string(i);
            GBaseTextColumn* column = Column(kMenuPart, name.c_str());
            auto* text = column && !column->IsHidden() ? dynamic_cast<GStTtfTextColumnAnimator*>(column->GetAnimator())
                                                       : nullptr;
            if (text && text->GetTextArea().Contains(x, y)) scroll(column);
        }
    } else if (TopPart() == kEditorPart && m_editRow < 0) {
        // The window's left quarter plus 10 pixels: x below 10 + 779/4 + 10 = 214 scrolls the
        // tree.
        if (x < WindowRect().left + (WindowRect().right - WindowRect().left) / 4 + 10) {
            scroll(Column(kEditorPart, "colTree"));
        } else {
            scroll(Column(kEditorPart, "colName"));
            scroll(Column(kEditorPart, "colValue"));
        }
    }
    Sync();
    return 1;
}

int GInterfaceEditorView::OnKeyDown(int key) {
    // Ctrl is tracked even while inactive, so it is known when the view becomes active.
    if (key == vk::kControl) m_ctrl = true;
    if (!Active()) return 0;
    const int top = TopPart();
    // While the path prompt or an edit is open, every key goes to that window.
    if (top == kPathPart || m_editRow >= 0) {
        // Editing keys (Backspace, Delete, the arrows) go to the edit.
        if (GDialog* window = m_parts[top == kPathPart ? kPathPart : kEditorPart].get()) window->OnKeyDown(key);
        RunPending();
        Sync();
        return 1;
    }
    const bool window = m_editor.GetWindow() == GInterfaceEditor::kEditorWindow;
    if (m_ctrl && key == 'N') StartPrompt(kPromptNew);
    else if (m_ctrl && key == 'O') StartPrompt(kPromptOpen);
    else if (m_ctrl && key == 'S') RunCommand(GInterfaceEditor::kSave);
    else if (m_ctrl && key == vk::kF1 + 3) RunCommand(GInterfaceEditor::kClose);
    else if (key == vk::kF1) RunCommand(GInterfaceEditor::kHelp);
    else if (window && top == kEditorPart && key == vk::kF1 + 1 && m_attrSelected >= 0) StartEdit(m_attrSelected);
    else if (top == kEditorPart || top == kPickerPart) {
        // The lists' own keys: Up, Down and their kin.
        m_parts[top]->OnKeyDown(key);
        RunPending();
    }
    Sync();
    return 1;
}

int GInterfaceEditorView::OnKeyUp(int key) {
    if (key == vk::kControl) m_ctrl = false;
    return Active() ? 1 : 0;
}

int GInterfaceEditorView::OnChar(int ch) {
    if (!Active()) return 0;
    const int top = TopPart();
    if (top == kPathPart || m_editRow >= 0) {
        // 13 takes the text and 27 drops it.
        if (ch == 13 || ch == 27) {
            if (top == kPathPart) EndPrompt(ch == 13);
            else EndEdit(ch == 13);
        } else if (!m_ctrl) {
            if (GDialog* window = m_parts[top == kPathPart ? kPathPart : kEditorPart].get()) window->OnChar(ch);
            RunPending();
        }
        Sync();
        return 1;
    }
    if (ch == 27) {
        // Escape closes a menu first, and only with no menu open does it close the editor's
        // window.
        if (m_context.open || m_menu >= 0) {
            m_context = Popup(), m_menu = -1;
        } else if (m_editor.GetWindow() != GInterfaceEditor::kNoWindow) {
            const bool picker = top == kPickerPart;
            m_editor.CloseWindow();
            if (picker) PickerClosed();
        }
    } else if (top < 0 && !m_ctrl) {
        m_editor.OnChar(ch);
    }
    Sync();
    return 1;
}

// --- Commands ---

void GInterfaceEditorView::OpenPicker(const GString& attribute) {
    m_editor.SetPickerTarget(attribute);
    if (attribute == "ID")
        m_editor.OpenBitmapBrowser();
    else
        m_editor.OpenStatePicker();
}

void GInterfaceEditorView::PickerClosed() {
    // Selecting the same element again rebuilds its attribute rows.
    m_editor.Select(m_editor.GetSelected());  // the rows show the new value
}

void GInterfaceEditorView::StartEdit(int row) {
    const GArray<GInterfaceEditor::AttributeRow>& attributes = m_editor.GetAttributes();
    auto* edit = dynamic_cast<GTextEdit*>(Control(kEditorPart, "edtValue"));
    if (row < 0 || row >= int(attributes.Count()) || !edit) return;
    m_editRow = row;
    m_attrSelected = row;
    // With m_editRow already set, FillAttributes places and shows the box.
    FillAttributes(m_parts[kEditorPart].get());  // over the value's cell
    // The edit as a click on it leaves it: focused, typing, the keys its own.
    GControlCollection* controls = m_parts[kEditorPart]->GetControlCollection();
    controls->SetFocusControl(edit);
    edit->SetText(attributes[uint32_t(row)].value);
    edit->SetActive(1);
    if (GTextEditBaseAnimator* animator = dynamic_cast<GTextEditBaseAnimator*>(edit->GetAnimator()))
        animator->SetCaretPos(int(attributes[uint32_t(row)].value.Length()));
    controls->SetKeyboardControl(edit);
    m_pending = Pending();  // the edit's own report of the new text
}

void GInterfaceEditorView::EndEdit(bool keep) {
    const int row = m_editRow;
    // The row is cleared first, so the next FillAttributes hides the box.
    m_editRow = -1;
    auto* edit = dynamic_cast<GTextEdit*>(Control(kEditorPart, "edtValue"));
    if (edit) {
        edit->SetActive(0);
        m_parts[kEditorPart]->GetControlCollection()->SetKeyboardControl(nullptr);
        m_pending = Pending();
    }
    const GArray<GInterfaceEditor::AttributeRow>& attributes = m_editor.GetAttributes();
    // Without keep, or once the row no longer exists, the typed text is dropped.
    if (!keep || !edit || row < 0 || row >= int(attributes.Count())) return;
    const GString name = attributes[uint32_t(row)].name;
    m_editor.SetAttribute(name.CStr(), edit->GetText());
}

void GInterfaceEditorView::StartPrompt(Prompt prompt) {
    m_menu = -1, m_context = Popup();
    if (m_editRow >= 0) EndEdit(true);
    // An open prompt is dropped, so Sync rebuilds it with the new title and an empty path.
    Drop(kPathPart);
    m_prompt = prompt;
}

void GInterfaceEditorView::EndPrompt(bool take) {
    auto* edit = dynamic_cast<GTextEdit*>(Control(kPathPart, "edtPath"));
    const Prompt prompt = m_prompt;
    // The path is copied before Drop destroys the edit.
    const std::string path = edit ? edit->GetText().CStr() : "";
    if (edit) edit->SetActive(0);
    m_prompt = kNoPrompt;
    // The window is gone before the command runs.
    Drop(kPathPart);
    if (!take) return;
    if (prompt == kPromptNew) m_editor.CreateDialogFile(path.c_str());
    if (prompt == kPromptOpen) m_editor.OpenDialogFile(path.c_str());
    if (prompt == kPromptSaveAs) m_editor.SaveAs(path.c_str());
}

void GInterfaceEditorView::RunCommand(int command) {
    // New, Open and Save As first ask for a path; every other command writes any edit in progress
    // and then runs.
    switch (command) {
        case GInterfaceEditor::kNew:
            StartPrompt(kPromptNew);
            return;
        case GInterfaceEditor::kOpen:
            StartPrompt(kPromptOpen);
            return;
        case GInterfaceEditor::kSaveAs:
            StartPrompt(kPromptSaveAs);
            return;
        default:
            if (m_editRow >= 0) EndEdit(true);
            m_editor.Execute(command);
    }
}

// --- Menus ---

GString GInterfaceEditorView::Text(const char* key) const {
    GDictionary* dictionary = m_root ? m_root->GetDictionary() : nullptr;
    // Without a dictionary, the key itself is shown.
    return dictionary ? dictionary->Lookup(GString(key)) : GString(key);
}

GArray<GInterfaceEditorView::MenuItem> GInterfaceEditorView::BarItems(int menu) const {
    GArray<MenuItem> items;
    // Bar items are always enabled and open no submenu.
    auto add = [this, &items](const char* key, int command) { items.Add(MenuItem{Text(key), command, true, -1}); };
    if (menu == 0) {
        add("iedNew", GInterfaceEditor::kNew);
        add("iedOpen", GInterfaceEditor::kOpen);
        add("iedSave", GInterfaceEditor::kSave);
        add("iedSaveAs", GInterfaceEditor::kSaveAs);
        add("iedReload", GInterfaceEditor::kReload);
        add("iedClose", GInterfaceEditor::kClose);
    } else if (menu == 1) {
        add("iedCopyFiles", GInterfaceEditor::kCopyFiles);
    } else if (menu == 2) {
        add("iedHelp", GInterfaceEditor::kHelp);
        add("iedAbout", GInterfaceEditor::kAbout);
    }
    return items;
}

GArray<GInterfaceEditorView::MenuItem> GInterfaceEditorView::ContextItems(int level, int list) const {
    GArray<MenuItem> items;
    const GInterfaceEditor::MenuState state = m_editor.GetMenuState();
    if (level == 0) {
        // "Add" opens submenu 0; "Delete" is enabled as the menu state allows.
        items.Add(MenuItem{Text("iedAdd"), 0, true, 0});
        items.Add(MenuItem{Text("iedDelete"), GInterfaceEditor::kDelete, state.remove, -1});
    } else if (level == 1) {
        // Each row opens a level-2 list; the submenu number is the list's number.
        items.Add(MenuItem{Text("iedAddControl"), 0, state.addControl, 0});
        items.Add(MenuItem{Text("iedAddAnimator"), 0, state.addAnimator, 1});
        items.Add(MenuItem{Text("iedAddUserData"), 0, true, 2});
        items.Add(MenuItem{Text("iedAddListener"), 0, true, 3});
    } else {
        GArray<GString> names;
        int base = GInterfaceEditor::kAddListener;
        if (list == 0) m_editor.GetControlTypes(names), base = GInterfaceEditor::kAddControl;
        if (list == 1) m_editor.GetAnimatorClasses(names), base = GInterfaceEditor::kAddAnimator;
        if (list == 2) m_editor.GetUserDataClasses(names), base = GInterfaceEditor::kAddUserData;
        // A row's command is the list's base plus the name's index; an empty list gets one greyed
        // placeholder row.
        for (uint32_t i = 0; i < names.Count(); ++i) items.Add(MenuItem{names[i], base + int(i), true, -1});
        if (names.Count() == 0) items.Add(MenuItem{Text("iedEmpty"), 0, false, -1});
    }
    return items;
}

int GInterfaceEditorView::ColumnTop(const GArray<MenuItem>& items, int y) {
    // Raised so that the last row still fits on screen; a list taller than the screen starts at 0.
    return std::max(0, std::min(y, kScreenHeight - int(items.Count()) * kRow));
}

int GInterfaceEditorView::OpenerRow(const GArray<MenuItem>& items, int submenu) {
    for (uint32_t i = 0; i < items.Count(); ++i)
        if (items[i].submenu == submenu) return int(i);
    return -1;
}

int GInterfaceEditorView::ColumnUnder(const GArray<PopupColumn>& columns, int x, int y) {
    // Later lists lie over earlier ones, so the search starts from the last.
    for (int i = std::min(int(columns.Count()), kPopupColumns) - 1; i >= 0; --i) {
        const PopupColumn& column = columns[uint32_t(i)];
        // A list counts only up to the rows the screen can hold.
        const int rows = std::min(int(column.items.Count()), kScreenHeight / kRow);
        if (x >= column.left && x < column.left + column.width && y >= column.top && y < column.top + rows * kRow)
            return i;
    }
    return -1;
}

void GInterfaceEditorView::PopupHover(int x, int y) {
    const GArray<PopupColumn> columns = PopupColumns();
    const int under = ColumnUnder(columns, x, y);
    for (uint32_t i = 0; i < columns.Count() && i < kPopupColumns; ++i) {
        GBaseTextColumn* column = Column(kMenuPart, ("colMenu" + std::to_string(i)).c_str());
        if (!column) continue;
        const int row = int(i) == under ? RowAt(kMenuPart, ("colMenu" + std::to_string(i)).c_str(), x, y) : -1;
        // Greyed rows are not lit.
        const bool lit = row >= 0 && row < int(columns[i].items.Count()) && columns[i].items[uint32_t(row)].enabled;
        if (SelectRow(column, lit ? row : -1)) column->Refresh();
    }
}

int GInterfaceEditorView::PopupClick(int x, int y) {
    const GArray<PopupColumn> columns = PopupColumns();
    const int under = ColumnUnder(columns, x, y);
    if (under >= 0) {
        const uint32_t level = uint32_t(under);
        const int hit = RowAt(kMenuPart, ("colMenu" + std::to_string(level)).c_str(), x, y);
        if (hit < 0 || hit >= int(columns[level].items.Count())) return 1;
        const MenuItem& item = columns[level].items[uint32_t(hit)];
        if (!item.enabled) return 1;
        // "Add" in level 0 opens level 1; "Add animator" in level 1 sets list 1 and opens level 2.
        if (item.submenu >= 0 && m_context.open) {
            m_context.level = int(level) + 1;
            if (level == 1) m_context.list = item.submenu, m_context.level = 2;
            return 1;
        }
        // The menus close before the command runs, so a prompt it opens starts without them.
        m_context = Popup(), m_menu = -1;
        RunCommand(item.command);
        return 1;
    }
    // Outside: the menu closes; a press on another bar button opens its own.
    m_context = Popup(), m_menu = -1;
    for (int i = 0; i < 3; ++i) {
        GBaseControl* button = Control(kEditorPart, kBarButtons[i]);
        if (button && button->HitTest(x, y)) m_menu = i;
    }
    return 0;
}
