// The interface editor's windows, built from the editor's own dialog files
// and driven through their controls: the tip, the editor window's tree and
// attributes with the edit over a value, the menus, the pickers and the
// typed path.
#include "gui/controls/GInterfaceEditorView.h"

#include <cstdlib>
#include <string>

#include "core/GDictionary.h"
#include "core/GKeyCodes.h"
#include "core/GXml.h"
#include "gui/GDialog.h"
#include "gui/controls/GStaticLabel.h"
#include "gui/controls/GTextColumn.h"
#include "gui/controls/GTextLabel.h"
#include "gui/controls/GTextEdit.h"
#include "platform/GPlatform.h"
#include "tests/gui/controls/ControlsFixture.h"
#include "tests/support/FileText.h"

namespace {

using namespace ctltest;
using Part = GInterfaceEditorView::Part;

GString Trimmed(GString text) {
    text.Trim();
    return text;
}

class EditorViewTest : public ControlsFixture {
protected:
    GInterfaceEditorView* view = nullptr;
    GDialog* dialog = nullptr;

    void SetUp() override {
        ControlsFixture::SetUp();
        // The editor's dialog files as the repository has them.
        const char* data = std::getenv("ORBANTA_TEST_DATA");
        ASSERT_NE(data, nullptr);
        const std::string folder = std::string(data) + "/../../data/src/800x600/INTERFACE/";
        for (const char* file : {"ied_editor.xml", "ied_menu.xml", "ied_browser.xml", "ied_states.xml",
                                 "ied_path.xml", "ied_tip.xml"}) {
            const std::string text = FileText(folder + file);
            ASSERT_FALSE(text.empty()) << file;
            WriteDialog(file, text);
        }
        // The texts of the windows, from the game's dictionary.
        GXmlDocument words;
        ASSERT_TRUE(words.LoadFromText(GString(FileText(folder + "dict.xml").c_str())));
        Root()->GetDictionary()->Load(words.GetFirstChild("Dictionary"));
        // Their buttons' and icons' pictures, by size.
        AddButtonPictures("ied_menu", 150, 34);
        AddButtonPictures("ied_close", 26, 22);
        AddButtonPictures("ied_button", 110, 36);
        for (const char* icon : {"ied_dialog", "ied_control", "ied_animator", "ied_element"}) AddPicture(icon, 14, 14);
        std::string xml = "<Dialog Name=\"Edit\">";
        for (int i = 0; i < 30; ++i) xml += guitest::Button(("c" + std::to_string(i)).c_str(), 10 + 20 * i, 300);
        WriteDialog("edit.xml", xml + guitest::Button("one", 10, 10, "", 20, 20) + "</Dialog>");
        dialog = Push("edit.xml");
        app->OnUpdate(30);
        view = new GInterfaceEditorView();
        app->SetInterfaceEditor(view);
        app->OnKeyDown(GDialogOverlay::kToggleKey);
        ASSERT_EQ(view->Editor().GetDialog(), dialog);
    }

    GBaseTextColumn* Column(Part part, const char* name) const {
        return dynamic_cast<GBaseTextColumn*>(view->Control(part, name));
    }
    // The middle of a shown row of a window's column.
    GPoint RowPoint(Part part, const char* name, int row) const {
        GBaseTextColumn* column = Column(part, name);
        EXPECT_NE(column, nullptr) << name;
        const GRect area = dynamic_cast<GStTtfTextColumnAnimator*>(column->GetAnimator())->GetTextArea();
        return GPoint(int16_t(area.left + 20),
                      int16_t(area.top + (row - column->GetTopIndex()) * GInterfaceEditorView::kRow + 9));
    }
    void Click(GPoint at) {
        app->OnMouseMove(at.x, at.y);
        app->OnLButtonDown(at.x, at.y);
        app->OnLButtonUp(at.x, at.y);
        app->OnUpdate(30);
    }
    void RightClick(GPoint at) {
        app->OnRButtonDown(at.x, at.y);
        app->OnUpdate(30);
    }
    // The row of the tree that shows the element of that Name.
    int TreeRow(const char* name) const {
        const auto& tree = view->Editor().GetTree();
        for (uint32_t i = 0; i < tree.Count(); ++i)
            if (tree[i].element->GetAttrString("Name", "") == name) return int(i);
        return -1;
    }
    // The row of the control types' list that shows the type.
    int TypeRow(const char* type) const {
        GArray<GString> types;
        view->Editor().GetControlTypes(types);
        for (uint32_t i = 0; i < types.Count(); ++i)
            if (types[i] == type) return int(i);
        return -1;
    }
    int AttributeRow(const char* name) const {
        const auto& rows = view->Editor().GetAttributes();
        for (uint32_t i = 0; i < rows.Count(); ++i)
            if (rows[i].name == name) return int(i);
        return -1;
    }
    static int TopOf(GBaseTextColumn* column) {
        return dynamic_cast<GStTtfTextColumnAnimator*>(column->GetAnimator())->GetPos().y;
    }
    void Type(const char* text) {
        for (const char* c = text; *c; ++c) app->OnChar(*c);
    }
};

}  // namespace

// The drag and its tip go to the editor; a double click opens the editor
// window (the dialog below then waits); Escape closes it; F12 gives the
// dialog the pointer back.
TEST_F(EditorViewTest, TheTipFollowsTheDragAndTheWindowOpensOnADoubleClick) {
    Journal().clear();
    app->OnLButtonDown(15, 15);
    app->OnMouseMove(35, 45);
    app->OnUpdate(30);
    ASSERT_NE(view->Window(GInterfaceEditorView::kTipPart), nullptr);
    GBaseControl* tip = view->Control(GInterfaceEditorView::kTipPart, "lblTip");
    EXPECT_EQ(GString("X: 30 Y: 40"), dynamic_cast<GTextLabel*>(tip)->GetText());
    EXPECT_EQ(35 + 15 + 8, tip->GetAnimator()->GetPos().x);
    EXPECT_FALSE(view->Modal());
    app->OnLButtonUp(35, 45);
    app->OnUpdate(30);
    EXPECT_EQ(view->Window(GInterfaceEditorView::kTipPart), nullptr);
    for (const std::string& line : Journal()) EXPECT_EQ(std::string::npos, line.find("one Down")) << line;

    app->OnLButtonDblClk(35, 45);
    app->OnUpdate(30);
    ASSERT_EQ(GInterfaceEditor::kEditorWindow, view->Editor().GetWindow());
    ASSERT_NE(view->Window(GInterfaceEditorView::kEditorPart), nullptr);
    EXPECT_TRUE(view->Modal());
    // The tree's rows: indented "%s [%s]" texts, the selected one current,
    // an icon beside each row shown.
    GBaseTextColumn* tree = Column(GInterfaceEditorView::kEditorPart, "colTree");
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(int(view->Editor().GetTree().Count()), tree->GetItemCount());
    const int one = TreeRow("one");
    EXPECT_EQ(one, tree->GetItemIndex());
    EXPECT_EQ(GString("Control [one]"), Trimmed(tree->GetItem(one)));
    EXPECT_NE(GString("Control [one]"), tree->GetItem(one));  // indented
    GBaseControl* icon = view->Control(GInterfaceEditorView::kEditorPart, "imgIcon0");
    EXPECT_FALSE(icon->IsHidden());
    // The attributes of the element, in two columns.
    GBaseTextColumn* names = Column(GInterfaceEditorView::kEditorPart, "colName");
    GBaseTextColumn* values = Column(GInterfaceEditorView::kEditorPart, "colValue");
    const int nameRow = AttributeRow("Name");
    ASSERT_LE(0, nameRow);
    EXPECT_EQ(GString("Name"), names->GetItem(nameRow));
    EXPECT_EQ(GString("one"), values->GetItem(nameRow));

    app->OnChar(27);
    app->OnUpdate(30);
    EXPECT_EQ(GInterfaceEditor::kNoWindow, view->Editor().GetWindow());
    EXPECT_EQ(view->Window(GInterfaceEditorView::kEditorPart), nullptr);
    app->OnKeyDown(GDialogOverlay::kToggleKey);
    EXPECT_FALSE(view->Editor().IsAttached());
    app->OnUpdate(30);
    Journal().clear();
    app->OnLButtonDown(35, 45);  // where the drag left it
    bool reached = false;
    for (const std::string& line : Journal()) reached = reached || line == "one Down";
    EXPECT_TRUE(reached);
}

// A double click on a control whose row lies below the tree's pane scrolls
// the tree so that the row can be seen, and right-clicked.
TEST_F(EditorViewTest, TheTreeScrollsToTheControlDoubleClicked) {
    app->OnLButtonDblClk(10 + 20 * 29 + 5, 305);  // c29, far down the tree
    app->OnUpdate(30);
    GXmlNode* last = view->Editor().GetSelected();
    ASSERT_EQ(GString("c29"), last->GetAttrString("Name", ""));
    GBaseTextColumn* tree = Column(GInterfaceEditorView::kEditorPart, "colTree");
    const int row = TreeRow("c29");
    EXPECT_LE(tree->GetTopIndex(), row);
    EXPECT_LT(row, tree->GetTopIndex() + tree->GetVisibleRows());
    view->Editor().Select(nullptr);
    app->OnUpdate(30);
    RightClick(RowPoint(GInterfaceEditorView::kEditorPart, "colTree", row));
    EXPECT_EQ(last, view->Editor().GetSelected());
    EXPECT_TRUE(view->ContextMenuOpen());
}

// The tree's menu opens at the pointer, greys what cannot be chosen, and
// its columns are chosen by clicks on their rows; the class list is raised
// so that it ends on screen.
TEST_F(EditorViewTest, TheContextMenuAddsAControlThroughItsColumns) {
    app->OnChar('q');
    app->OnUpdate(30);
    const GPoint at = RowPoint(GInterfaceEditorView::kEditorPart, "colTree", 0);  // "Dialog"
    RightClick(at);
    ASSERT_TRUE(view->ContextMenuOpen());
    ASSERT_NE(view->Window(GInterfaceEditorView::kMenuPart), nullptr);
    GBaseTextColumn* menu = Column(GInterfaceEditorView::kMenuPart, "colMenu0");
    auto* look = dynamic_cast<GStTtfTextColumnAnimator*>(menu->GetAnimator());
    EXPECT_EQ(at.x, look->GetPos().x);
    EXPECT_EQ(at.y, look->GetPos().y);
    EXPECT_EQ(GString("Удалить"), Trimmed(menu->GetItem(1)));
    EXPECT_TRUE(look->IsRowGreyed(1));  // the Dialog is never deleted
    EXPECT_FALSE(look->IsRowGreyed(0));
    EXPECT_TRUE(Column(GInterfaceEditorView::kMenuPart, "colMenu1")->IsHidden());
    Click(RowPoint(GInterfaceEditorView::kMenuPart, "colMenu0", 1));  // greyed: nothing
    EXPECT_TRUE(view->ContextMenuOpen());
    // Escape closes it; the next frame draws again what it covered.
    app->OnChar(27);
    EXPECT_EQ(view->Window(GInterfaceEditorView::kMenuPart), nullptr);
    platform.presented.clear();
    app->OnUpdate(30);
    const int x = at.x + 100, y = at.y + GInterfaceEditorView::kRow + 5;
    bool redrawn = false;
    for (const GPresentRect& r : platform.presented)
        redrawn = redrawn || (r.x <= x && x < r.x + r.w && r.y <= y && y < r.y + r.h);
    EXPECT_TRUE(redrawn);
    RightClick(at);
    ASSERT_TRUE(view->ContextMenuOpen());
    Click(RowPoint(GInterfaceEditorView::kMenuPart, "colMenu0", 0));  // "Добавить"
    Click(RowPoint(GInterfaceEditorView::kMenuPart, "colMenu1", 0));  // "Элемент управления"
    GArray<GString> types;
    view->Editor().GetControlTypes(types);
    const int index = TypeRow("TESTBUTTON");
    ASSERT_LE(0, index);
    GBaseTextColumn* classes = Column(GInterfaceEditorView::kMenuPart, "colMenu2");
    ASSERT_EQ(int(types.Count()), classes->GetItemCount());
    EXPECT_EQ(at.y, TopOf(classes));  // room enough below the pointer
    const uint32_t rows = view->Editor().GetTree().Count();
    const GPoint item = RowPoint(GInterfaceEditorView::kMenuPart, "colMenu2", index);
    app->OnMouseMove(item.x, item.y);
    app->OnLButtonDown(item.x, item.y);
    EXPECT_FALSE(view->ContextMenuOpen());
    EXPECT_EQ(view->Window(GInterfaceEditorView::kMenuPart), nullptr);

    ASSERT_EQ(rows + 1, view->Editor().GetTree().Count());
    EXPECT_EQ(GString("TESTBUTTON"), view->Editor().GetSelected()->GetAttrString("Type", ""));
    EXPECT_EQ(int(rows + 1), Column(GInterfaceEditorView::kEditorPart, "colTree")->GetItemCount());

    // On the tree's last row, near the screen's bottom, a column too long to
    // open there is raised just so far that it ends on the screen.
    GBaseTextColumn* tree = Column(GInterfaceEditorView::kEditorPart, "colTree");
    tree->SetTopIndex(tree->GetItemCount() - tree->GetVisibleRows());
    app->OnUpdate(30);
    const GPoint low = RowPoint(GInterfaceEditorView::kEditorPart, "colTree", tree->GetItemCount() - 1);
    RightClick(low);
    Click(RowPoint(GInterfaceEditorView::kMenuPart, "colMenu0", 0));
    GBaseTextColumn* kinds = Column(GInterfaceEditorView::kMenuPart, "colMenu1");
    ASSERT_FALSE(kinds->IsHidden());
    EXPECT_LT(TopOf(kinds), low.y);
    EXPECT_EQ(600, TopOf(kinds) + kinds->GetItemCount() * GInterfaceEditorView::kRow);
}

// Opened at the tree's right end, the menu's lists stay on the screen: a
// list opens beside the row that opened it, on the left of its parent where
// the screen has no room on the right, and where it lies over another list
// it takes the pointer.
TEST_F(EditorViewTest, TheContextMenusListsOpenLeftwardsWhereTheScreenEnds) {
    app->OnChar('q');
    app->OnUpdate(30);
    const GRect tree =
        dynamic_cast<GStTtfTextColumnAnimator*>(Column(GInterfaceEditorView::kEditorPart, "colTree")->GetAnimator())
            ->GetTextArea();
    const GPoint at(int16_t(tree.right - 2), RowPoint(GInterfaceEditorView::kEditorPart, "colTree", 0).y);
    RightClick(at);
    ASSERT_TRUE(view->ContextMenuOpen());
    constexpr int kRow = GInterfaceEditorView::kRow;
    const auto width = [](int i) { return GInterfaceEditorView::PopupWidth(i); };
    const auto left = [&](int i) {
        return int(dynamic_cast<GStTtfTextColumnAnimator*>(
                       Column(GInterfaceEditorView::kMenuPart, ("colMenu" + std::to_string(i)).c_str())->GetAnimator())
                       ->GetPos()
                       .x);
    };
    const auto onScreen = [&](int i) {
        GBaseTextColumn* column = Column(GInterfaceEditorView::kMenuPart, ("colMenu" + std::to_string(i)).c_str());
        EXPECT_FALSE(column->IsHidden()) << i;
        EXPECT_GE(left(i), 0) << i;
        EXPECT_LE(left(i) + width(i), 800) << i;
        EXPECT_GE(TopOf(column), 0) << i;
        EXPECT_LE(TopOf(column) + column->GetItemCount() * kRow, 600) << i;
    };
    Click(RowPoint(GInterfaceEditorView::kMenuPart, "colMenu0", 0));  // "Добавить"
    GBaseTextColumn* kinds = Column(GInterfaceEditorView::kMenuPart, "colMenu1");
    Click(RowPoint(GInterfaceEditorView::kMenuPart, "colMenu1", 2));  // "Пользовательские данные"
    for (int i = 0; i < 3; ++i) onScreen(i);
    EXPECT_EQ(at.x, left(0));
    EXPECT_EQ(left(0) + width(0), left(1));  // room on the right
    EXPECT_EQ(left(1) - width(2), left(2));  // none: on the left, over the first list
    EXPECT_LT(left(2), left(0));
    EXPECT_EQ(TopOf(kinds) + 2 * kRow, TopOf(Column(GInterfaceEditorView::kMenuPart, "colMenu2")));

    // The control types' list, beside its row, over the first list: a click
    // on one of its rows adds that control.
    Click(RowPoint(GInterfaceEditorView::kMenuPart, "colMenu1", 0));  // "Элемент управления"
    GBaseTextColumn* classes = Column(GInterfaceEditorView::kMenuPart, "colMenu2");
    EXPECT_EQ(TopOf(kinds), TopOf(classes));
    EXPECT_EQ(left(1) - width(2), left(2));
    const int index = TypeRow("TESTBUTTON");
    ASSERT_LE(0, index);
    const uint32_t rows = view->Editor().GetTree().Count();
    // Clicked where it lies over the first list.
    Click(GPoint(int16_t(left(0) + 20), RowPoint(GInterfaceEditorView::kMenuPart, "colMenu2", index).y));
    EXPECT_FALSE(view->ContextMenuOpen());
    ASSERT_EQ(rows + 1, view->Editor().GetTree().Count());
    EXPECT_EQ(GString("TESTBUTTON"), view->Editor().GetSelected()->GetAttrString("Type", ""));
}

// A click on a value edits it in place; Enter sets the attribute, Escape
// drops the change. A right click on a State attribute opens the state
// picker, on ID the bitmap browser with its preview.
TEST_F(EditorViewTest, ValuesAreEditedInPlaceAndThePickersFillTheirAttributes) {
    app->OnLButtonDblClk(15, 15);
    app->OnUpdate(30);
    const int nameRow = AttributeRow("Name");
    Click(RowPoint(GInterfaceEditorView::kEditorPart, "colValue", nameRow));
    ASSERT_TRUE(view->Editing());
    GBaseControl* edit = view->Control(GInterfaceEditorView::kEditorPart, "edtValue");
    EXPECT_FALSE(edit->IsHidden());
    EXPECT_EQ(RowPoint(GInterfaceEditorView::kEditorPart, "colValue", nameRow).y - 9 - 1,
              edit->GetAnimator()->GetPos().y);
    EXPECT_EQ(GString("one"), view->EditText());
    app->OnKeyDown(vk::kBack);
    app->OnKeyUp(vk::kBack);
    Type("k");
    EXPECT_EQ(GString("onk"), view->EditText());
    app->OnChar(13);
    app->OnUpdate(30);
    EXPECT_FALSE(view->Editing());
    EXPECT_TRUE(edit->IsHidden());
    EXPECT_EQ(GString("onk"), view->Editor().GetSelected()->GetAttrString("Name", ""));
    EXPECT_EQ(GString("onk"), Column(GInterfaceEditorView::kEditorPart, "colValue")->GetItem(nameRow));
    app->OnKeyDown(vk::kF1 + 1);  // F2: the selected row again
    ASSERT_TRUE(view->Editing());
    Type("x");
    app->OnChar(27);
    EXPECT_EQ(GString("onk"), view->Editor().GetSelected()->GetAttrString("Name", ""));

    // The state picker from the Dialog's StateNormal, at the tree's top.
    GBaseTextColumn* tree = Column(GInterfaceEditorView::kEditorPart, "colTree");
    ASSERT_LT(0, tree->GetTopIndex());  // scrolled to "one", the last row
    const GPoint treeTop = RowPoint(GInterfaceEditorView::kEditorPart, "colTree", tree->GetTopIndex());
    for (int notch = 0; notch < 20; ++notch) app->OnMouseWheel(treeTop.x, treeTop.y, 120);
    EXPECT_EQ(0, tree->GetTopIndex());
    Click(RowPoint(GInterfaceEditorView::kEditorPart, "colTree", 0));
    ASSERT_EQ(GString("Dialog"), view->Editor().GetSelected()->GetName());
    const int stateRow = AttributeRow("StateNormal");
    ASSERT_LE(0, stateRow);
    RightClick(RowPoint(GInterfaceEditorView::kEditorPart, "colName", stateRow));
    ASSERT_EQ(GInterfaceEditor::kStatePicker, view->Editor().GetWindow());
    GDialog* picker = view->Window(GInterfaceEditorView::kPickerPart);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(GString("StatePicker"), picker->GetDialogName());
    GArray<GString> ids;
    view->Editor().GetStateIds(ids);
    ASSERT_LT(1u, ids.Count());
    GBaseTextColumn* list = Column(GInterfaceEditorView::kPickerPart, "colNames");
    ASSERT_EQ(int(ids.Count()), list->GetItemCount());
    Click(RowPoint(GInterfaceEditorView::kPickerPart, "colNames", 1));
    GBaseControl* ok = view->Control(GInterfaceEditorView::kPickerPart, "btnOk");
    const GRect button = ok->GetAnimator()->GetBounds();
    Click(GPoint(int16_t(button.left + 10), int16_t(button.top + 10)));
    EXPECT_EQ(GInterfaceEditor::kEditorWindow, view->Editor().GetWindow());
    EXPECT_EQ(view->Window(GInterfaceEditorView::kPickerPart), nullptr);
    EXPECT_EQ(ids[1], view->Editor().GetSelected()->GetAttrString("StateNormal", ""));
    EXPECT_EQ(ids[1], Column(GInterfaceEditorView::kEditorPart, "colValue")->GetItem(stateRow));

    // The bitmap browser from an ID: a name picked shows its preview.
    view->Editor().GetSelected()->SetAttrString("ID", GString("none"));
    view->Editor().Select(view->Editor().GetSelected());
    app->OnUpdate(30);
    const int free = FreeSlots();
    RightClick(RowPoint(GInterfaceEditorView::kEditorPart, "colName", AttributeRow("ID")));
    ASSERT_EQ(GInterfaceEditor::kBitmapBrowser, view->Editor().GetWindow());
    EXPECT_EQ(GString("BitmapBrowser"), view->Window(GInterfaceEditorView::kPickerPart)->GetDialogName());
    GArray<GString> pictures;
    view->Editor().GetBitmapNames(pictures);
    list = Column(GInterfaceEditorView::kPickerPart, "colNames");
    ASSERT_EQ(int(pictures.Count()), list->GetItemCount());
    int button14 = -1;
    for (uint32_t i = 0; i < pictures.Count(); ++i)
        if (pictures[i] == "ied_menu") button14 = int(i);
    ASSERT_LE(0, button14);
    Click(RowPoint(GInterfaceEditorView::kPickerPart, "colNames", button14));
    EXPECT_EQ(GString("ied_menu"), view->Editor().GetBrowserSelection());
    auto* preview = dynamic_cast<GStStaticLabelAnimator*>(
        view->Control(GInterfaceEditorView::kPickerPart, "imgPreview")->GetAnimator());
    ASSERT_GE(preview->GetBitmapIndex(), 0);
    const GImage* shown = Store()->GetBitmap(preview->GetBitmapIndex());
    EXPECT_EQ(150, shown->Width());
    EXPECT_EQ(34, shown->Height());
    app->OnChar(27);  // Cancel: the attribute stays; the window's slots go, the preview's too
    app->OnUpdate(30);
    EXPECT_EQ(GInterfaceEditor::kEditorWindow, view->Editor().GetWindow());
    EXPECT_EQ(GString("none"), view->Editor().GetSelected()->GetAttrString("ID", ""));
    EXPECT_EQ(free, FreeSlots());
}

// The menu bar's buttons open their drop-downs under them; Save as asks
// for a typed path in its own box, whose edit takes the keys.
TEST_F(EditorViewTest, TheMenuBarOpensItsDropDownsAndThePathBoxTakesTheKeys) {
    app->OnChar('q');
    app->OnUpdate(30);
    GBaseControl* button = view->Control(GInterfaceEditorView::kEditorPart, "btnMenuDialog");
    ASSERT_NE(button, nullptr);
    const GRect bounds = button->GetAnimator()->GetBounds();
    Click(GPoint(int16_t(bounds.left + 10), int16_t(bounds.top + 10)));
    EXPECT_EQ(0, view->OpenMenu());
    GBaseTextColumn* menu = Column(GInterfaceEditorView::kMenuPart, "colMenu0");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(6, menu->GetItemCount());
    EXPECT_EQ(bounds.left, dynamic_cast<GStTtfTextColumnAnimator*>(menu->GetAnimator())->GetPos().x);
    EXPECT_EQ(GString("Сохранить как..."), Trimmed(menu->GetItem(3)));
    Click(RowPoint(GInterfaceEditorView::kMenuPart, "colMenu0", 3));
    EXPECT_EQ(-1, view->OpenMenu());
    EXPECT_EQ(GInterfaceEditorView::kPromptSaveAs, view->GetPrompt());
    ASSERT_NE(view->Window(GInterfaceEditorView::kPathPart), nullptr);
    EXPECT_EQ(GString("Сохранить диалог как..."),
              dynamic_cast<GTextLabel*>(view->Control(GInterfaceEditorView::kPathPart, "lblTitle"))->GetText());
    Type("copy.xmlx");
    app->OnKeyDown(vk::kBack);
    app->OnKeyUp(vk::kBack);
    auto* path = dynamic_cast<GTextEdit*>(view->Control(GInterfaceEditorView::kPathPart, "edtPath"));
    EXPECT_EQ(GString("copy.xml"), path->GetText());
    app->OnChar(13);
    app->OnUpdate(30);
    EXPECT_EQ(GInterfaceEditorView::kNoPrompt, view->GetPrompt());
    EXPECT_EQ(view->Window(GInterfaceEditorView::kPathPart), nullptr);
    EXPECT_FALSE(FileText("ui/copy.xml").empty());  // written plain
    EXPECT_NE(std::string::npos, FileText("ui/copy.xml").find("<Dialog"));
    // Ctrl+O opens the box too; Escape drops it.
    app->OnKeyDown(vk::kControl);
    app->OnKeyDown('O');
    app->OnKeyUp(vk::kControl);
    EXPECT_EQ(GInterfaceEditorView::kPromptOpen, view->GetPrompt());
    app->OnChar(27);
    EXPECT_EQ(GInterfaceEditorView::kNoPrompt, view->GetPrompt());
}
