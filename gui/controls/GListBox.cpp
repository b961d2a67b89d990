/*
 * Keeps a table of text columns in step: after loading, the box picks its columns and its slider
 * out of its children, and each button press, slider move, click or key is applied so that every
 * column shares one current item and one top row, with the slider following the main column. While
 * the box moves its columns itself, a Driving guard holds m_driving at 1, so the column reports
 * those moves raise are not taken for moves of the columns' own. SaveToXml adds TypeScroll and
 * Name to the base control's attributes, and CreateFromXml reads both back.
 */
#include "gui/controls/GListBox.h"

#include <new>

#include "core/GHtmlLog.h"
#include "core/GKeyCodes.h"
#include "core/GXml.h"
#include "gui/GClassRegistry.h"
#include "gui/GInterface.h"
#include "gui/controls/GButton.h"
#include "gui/controls/GSliderBar.h"
#include "gui/controls/GStandardControls.h"
#include "gui/controls/GTextColumn.h"

namespace {
// A null control gives an empty class id, so it is never a column; only the TrueType and bitmap
// column classes count.
bool IsColumn(const GBaseControl* control) {
    const GCString id = control ? control->GetClassId() : GCString("");
    return id == GCString("GStTtfTextColumn") || id == GCString("GStBmpTextColumn");
}

// The list box's own moves of its columns, marked for their reports.
class Driving {
public:
    // The old value is restored rather than reset to 0, so a guard nested inside another (a report
    // arriving inside OnLButtonDown's guard) leaves the flag still set when it ends.
    explicit Driving(int* flag) : m_flag(flag), m_old(*flag) { *flag = 1; }
    ~Driving() { *m_flag = m_old; }
    Driving(const Driving&) = delete;
    Driving& operator=(const Driving&) = delete;

private:
    int* m_flag;
    int m_old;
};
}  // namespace

GListBox::GListBox() {
    // A click on the list box makes the child under it the keyboard control.
    m_wantsKeyboard = 1;
}

void GListBox::FindParts() {
    // Columns are kept in child order, so the first column child is the main column; each slider
    // found replaces the one before, so the last slider wins.
    for (GBaseControl* child : m_children) {
        if (IsColumn(child))
            m_columns.PushBack(static_cast<GBaseTextColumn*>(child));
        else if (child->GetClassId() == GCString("GSliderBar"))
            m_slider = static_cast<GSliderBar*>(child);
    }
    if (m_columns.IsEmpty() && m_root && m_root->GetLog())
        m_root->GetLog()->Error("Cannot find main subcontrol in listbox!");
}

int GListBox::LoadChildrenFromXml(GXmlNode* element) {
    const int result = GBaseGroupControl::LoadChildrenFromXml(element);
    FindParts();
    return result;
}

int GListBox::LoadChildrenFromCfg(const GCfgNode* node) {
    const int result = GBaseGroupControl::LoadChildrenFromCfg(node);
    FindParts();
    return result;
}

GBaseTextColumn* GListBox::GetColumn(int index) const {
    // A negative index wraps to a large value: -1 becomes 65535, which lies past any realistic
    // count, so the result is null.
    const uint16_t i = uint16_t(index);
    return i < m_columns.Count() ? m_columns[i] : nullptr;
}

int GListBox::RefreshColumns() {
    for (GBaseTextColumn* column : m_columns) column->Refresh();
    return GetColumnCount();
}

int GListBox::ClearItems() {
    for (GBaseTextColumn* column : m_columns) column->ClearItems();
    return GetColumnCount();
}

// All columns take the same pair, so after this call they show the same rows with the same current
// item.
void GListBox::CopyToColumns(int itemIndex, int topIndex) {
    for (GBaseTextColumn* column : m_columns) {
        column->SetItemIndex(itemIndex);
        column->SetTopIndex(topIndex);
        column->Refresh();
    }
}

void GListBox::FollowWithSlider() {
    if (m_slider && !m_columns.IsEmpty()) m_slider->SetPosition(m_columns[0]->GetItemIndex());
}

// Any other button's name gives a delta of 0: no column moves, but the slider is still set from
// the main column.
int GListBox::OnControlCommand(GBaseControl* control) {
    if (control && control->GetClassId() == GCString("GButton")) {
        const GString name = control->GetName();
        const int delta = name == GString("btnUp") ? -1 : name == GString("btnDown") ? 1 : 0;
        Driving driving(&m_driving);
        if (delta) {
            for (GBaseTextColumn* column : m_columns) {
                // With TypeScroll nonzero the buttons scroll the top row and leave the current
                // item alone; with 0 they move the current item.
                if (m_typeScroll)
                    column->Scroll(delta);
                else
                    column->MoveSelection(delta);
            }
            // A TrueType column refuses a move while its last text is not
            // on the screen yet: the main column sets the step for all.
            if (!m_columns.IsEmpty()) CopyToColumns(m_columns[0]->GetItemIndex(), m_columns[0]->GetTopIndex());
        }
        FollowWithSlider();
    }
    // The guard has ended by here, so the base class handles the command with m_driving back at
    // its earlier value.
    return GBaseGroupControl::OnControlCommand(control);
}

int GListBox::OnControlEvent(GBaseControl* control) {
    if (control && control == m_slider) {
        Driving driving(&m_driving);
        const int p = m_slider->GetPosition();
        // Row p is scrolled into view (as the last whole row when it lies
        // below) and made current, in every column alike.
        for (GBaseTextColumn* column : m_columns) {
            // Example: top 10 and 5 visible rows give last 14; slider position 17 sets top to 10 +
            // 17 - 14 = 13, so rows 13 to 17 show with 17 as the last; position 7 sets top to 7.
            const int top = column->GetTopIndex(), last = top + column->GetVisibleRows() - 1;
            if (p < top)
                column->SetTopIndex(p);
            else if (p > last)
                column->SetTopIndex(top + p - last);
            column->SetItemIndex(p);
        }
        RefreshColumns();
    } else if (!m_driving && IsColumn(control)) {
        // A column moved by its own keys: the others and the slider follow.
        Driving driving(&m_driving);
        const auto* column = static_cast<GBaseTextColumn*>(control);
        CopyToColumns(column->GetItemIndex(), column->GetTopIndex());
        FollowWithSlider();
    }
    return GBaseGroupControl::OnControlEvent(control);
}

int GListBox::OnLButtonDown(int x, int y) {
    int result;
    {
        Driving driving(&m_driving);
        // Column reports raised by the click itself come in under the guard and are not taken as
        // moves of the columns' own.
        result = GBaseGroupControl::OnLButtonDown(x, y);
    }
    for (GBaseTextColumn* column : m_columns) {
        const GCAnimator* animator = column->GetAnimator();
        // Every column under the point becomes the source for all the others; the box then reports
        // itself to its owner as changed, still under the guard.
        if (!animator || !animator->HitTest(x, y)) continue;
        Driving driving(&m_driving);
        CopyToColumns(column->GetItemIndex(), column->GetTopIndex());
        if (m_owner) m_owner->OnControlEvent(this);
        FollowWithSlider();
    }
    return result;
}

int GListBox::OnKeyDown(int key) {
    // A key the focused child uses is returned as taken. If that child is a column, the others
    // copy its position. Otherwise Centre presses the focused child, Tab returns 0 so it can move
    // focus on, and every other key is taken and dropped.
    const int code = VirtualKeyToKeyCode(key);
    GBaseControl* focused = ActiveFocused();
    if (focused) {
        int used;
        {
            Driving driving(&m_driving);
            used = focused->OnKeyDown(key);
        }
        if (used) {
            if (IsColumn(focused)) {
                Driving driving(&m_driving);
                const auto* column = static_cast<GBaseTextColumn*>(focused);
                CopyToColumns(column->GetItemIndex(), column->GetTopIndex());
            }
            return 1;
        }
    }
    if (code == kKeyCentre) {
        if (focused) focused->Press();
        return 1;
    }
    return code == kKeyTab ? 0 : 1;
}

int GListBox::SaveToXml(GXmlNode* node) {
    // Returns 0 for a null node or when the base control could not save.
    if (!node || !GBaseControl::SaveToXml(node)) return 0;
    node->SetAttrInt("TypeScroll", m_typeScroll);
    node->SetAttrString("Name", GetName());
    return 1;
}

GBaseControl* GListBox::CreateFromXml(GXmlNode* element, GInterface* root) {
    // Returns null when allocation fails; a null element leaves the name and TypeScroll at their
    // defaults, and TypeScroll is cut to 16 bits.
    auto* box = new (std::nothrow) GListBox;
    if (!box) return nullptr;
    box->SetXmlNode(element);
    box->LoadFromXml(element, root);
    if (element) {
        box->SetNameString(element->GetAttrString("Name", ""));
        box->SetTypeScroll(int16_t(element->GetAttrInt("TypeScroll", 0)));
    }
    return box;
}
