/*
 * An editor bound to one dialog on screen. It picks the control under the pointer, drags it by its
 * animator and writes the new position into the dialog's XML on release. It keeps a tree of the
 * dialog document's elements and an attribute list for the selected element. The editor window can
 * open a bitmap browser or state picker one level deep, and accepting from either writes the
 * chosen value into the selected element. Commands save, reload, open, create, close and delete
 * dialogs or elements; saving and reloading build a fresh dialog from the file and attach to it.
 * Each entry point calls StillAttached first, which detaches when the dialog has left the
 * application or is marked for deletion.
 */
#include "gui/GInterfaceEditor.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/GColorRamp.h"
#include "core/GFiles.h"
#include "core/GImage.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GBlit.h"
#include "gui/GBaseControl.h"
#include "gui/GCAnimator.h"
#include "gui/GClassRegistry.h"
#include "gui/GCommandFactory.h"
#include "gui/GDialog.h"
#include "gui/GDialogApplication.h"
#include "gui/GInterface.h"
#include "platform/GPlatform.h"

namespace {

// How deep the walks follow nested containers, as the containers' own do.
constexpr int kMaxDepth = 25;

// The contents of a new dialog file: an XML declaration and one empty Dialog element.
constexpr const char* kNewDialogText = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Dialog />";

void Message(const char* caption, const char* text) { Platform().Alert(caption, text); }

bool Confirm(const char* text) {
    // Only a Yes answer counts as consent. Closing the question or answering No gives false.
    return Platform().Ask(GInterfaceEditor::kCaption, text, GQuestion::YesNo) == GAnswer::Yes;
}

// Calls f for every control of the collection and, inside containers, for
// each of their children, depth first.
template <class F>
void ForEachControl(GBaseControl* control, F& f, int depth = 0) {
    // The root is depth 0. Children beyond 25 nested levels are neither visited nor descended
    // into.
    if (!control || depth > kMaxDepth) return;
    f(control);
    // Only controls that really are containers are descended into. Other controls are visited
    // alone.
    if (auto* group = dynamic_cast<GControlContainer*>(control))
        for (int i = 0; i < group->GetChildCount(); ++i) ForEachControl(group->GetChild(i), f, depth + 1);
}

// Every element of the subtree, the root included.
void CollectSubtree(GXmlNode* element, GArray<GXmlNode*>& out) {
    out.Add(element);
    for (GXmlNode* child = element->GetFirstChild(); child; child = element->GetNextChild(child))
        CollectSubtree(child, out);
}

// A node matches when it is one of the subtree's pointers. If it is a document wrapper, it also
// matches when IsSame says it stands for one of them, so a different wrapper object for the same
// element is still found.
bool InSubtree(GXmlNode* node, const GArray<GXmlNode*>& subtree) {
    if (!node) return false;
    auto* wrapper = dynamic_cast<GXmlDocument*>(node);
    for (GXmlNode* element : subtree)
        if (element == node || (wrapper && wrapper->IsSame(element))) return true;
    return false;
}

// A null text becomes an empty std::string, so the concatenations below never receive a null
// pointer.
std::string Narrow(const GString& text) { return text.CStr() ? text.CStr() : ""; }

}  // namespace

GInterfaceEditor::GInterfaceEditor() = default;
GInterfaceEditor::~GInterfaceEditor() = default;

int GInterfaceEditor::Attach(GDialog* dialog, GControlCollection* controls, const char* fileName) {
    // Detaching first means a refused attach leaves the editor detached rather than still bound to
    // the old dialog.
    Detach();
    if (!dialog || !controls) return 0;
    m_dialog = dialog;
    m_controls = controls;
    m_fileName = fileName ? fileName : "";
    return 1;
}

int GInterfaceEditor::AttachTo(GDialog* dialog) {
    if (!dialog) return 0;
    GInterface* root = dialog->GetInterface();
    // The save name is the interface folder followed by the collection's file name. For example,
    // "800x600\" + "main.xml" gives "800x600\main.xml".
    const std::string folder = root ? Narrow(root->GetInterfaceDir()) : std::string();
    return Attach(dialog, dialog->GetControlCollection(),
                  (folder + Narrow(dialog->GetControlCollection()->GetFileName())).c_str());
}

// Clears the bindings, drag, tip, windows, tree and selection. The save name, the remembered
// selection name, the picker target and the preview are kept.
void GInterfaceEditor::Detach() {
    m_dialog = nullptr;
    m_controls = nullptr;
    m_dragged = nullptr;
    m_tipShown = false;
    m_window = kNoWindow;
    m_pickerParent = kNoWindow;
    m_tree.Clear();
    m_attributes.Clear();
    m_selected = nullptr;
}

GInterface* GInterfaceEditor::Root() const { return m_dialog ? m_dialog->GetInterface() : nullptr; }

GXmlDocument* GInterfaceEditor::Document() const { return m_dialog ? m_dialog->GetXmlDocument() : nullptr; }

GXmlNode* GInterfaceEditor::DialogElement() const {
    GXmlDocument* document = Document();
    // Returns null until the document holds a parsed document. Otherwise it gives the first child
    // named Dialog.
    return document && document->HasDocument() ? document->GetFirstChild("Dialog") : nullptr;
}

// Detaches only when the dialog is no longer in the application's list, or when there is no
// application. A dialog that is listed but marked deletable gives false without detaching.
bool GInterfaceEditor::StillAttached() {
    if (!m_dialog) return false;
    GInterface* root = Root();
    GDialogApplication* application = root ? root->GetApplication() : nullptr;
    if (application)
        for (int i = 0; i < application->GetDialogCount(); ++i)
            if (application->GetDialogAt(int16_t(i)) == m_dialog) return !m_dialog->IsCanDelete();
    Detach();
    return false;
}

// --- Picking and dragging ---

GBaseControl* GInterfaceEditor::PickControlAt(int x, int y, bool skipHidden) const {
    if (!m_controls) return nullptr;
    // The search runs from the last control down, so the one drawn on top wins. A container
    // answers with its own PickControlAt and is never returned itself. skipHidden applies only to
    // plain controls, which are hit when either the region test or the plain hit test succeeds.
    for (int i = m_controls->Count() - 1; i >= 0; --i) {
        GBaseControl* control = m_controls->At(i);
        if (!control) continue;
        if (control->IsContainer()) {
            auto* group = dynamic_cast<GControlContainer*>(control);
            if (GBaseControl* found = group ? group->PickControlAt(x, y) : nullptr) return found;
        } else if ((!skipHidden || !control->IsHidden()) &&
                   (control->HitTestRegion(x, y) || control->HitTest(x, y))) {
            return control;
        }
    }
    return nullptr;
}

int GInterfaceEditor::OnLButtonDown(int x, int y) {
    if (!StillAttached()) return 0;
    GBaseControl* control = PickControlAt(x, y, true);
    // A click with nothing draggable under it is still consumed (returns 1) but starts no drag.
    if (!control || !control->GetAnimator()) return 1;
    m_dragged = control;
    const GPoint pos = control->GetAnimator()->GetPos();
    // The grab offset keeps the control from jumping. For example, a click at (120,80) on a
    // control at (100,50) gives a grab of (20,30).
    m_grab = GPoint(int16_t(x - pos.x), int16_t(y - pos.y));
    m_tipPos = GPoint(int16_t(x + kTipOffset), int16_t(y + kTipOffset));
    m_tipText = control->GetName();
    m_tipShown = true;
    return 1;
}

int GInterfaceEditor::OnMouseMove(int x, int y) {
    if (!StillAttached() || !m_dragged) return 0;
    GCAnimator* animator = m_dragged->GetAnimator();
    if (!animator) return 1;
    // The new position is the pointer minus the grab. Continuing the example, a pointer at
    // (150,90) moves the control to (130,60).
    animator->SetPos(int16_t(x - m_grab.x), int16_t(y - m_grab.y));
    // The position is read back after SetPos, so the tip shows what the animator actually kept,
    // e.g. "X: 130 Y: 60".
    const GPoint pos = animator->GetPos();
    // Two int16_t values need at most 6 characters each, which fits easily in 40 bytes with the
    // label text.
    char text[40];
    std::snprintf(text, sizeof text, "X: %d Y: %d", pos.x, pos.y);
    m_tipText = GString(text);
    m_tipPos = GPoint(int16_t(x + kTipOffset), int16_t(y + kTipOffset));
    return 1;
}

int GInterfaceEditor::OnLButtonUp(int x, int y) {
    (void)x, (void)y;
    if (!StillAttached() || !m_dragged) return 0;
    m_tipShown = false;
    // The position is written to the animator's XML only on release. An animator without an
    // element moves on screen only, and nothing of that move is saved.
    if (GCAnimator* animator = m_dragged->GetAnimator())
        if (GXmlNode* element = animator->GetXmlNode()) animator->SaveToXml(element);
    m_dragged = nullptr;
    return 1;
}

int GInterfaceEditor::OnLButtonDblClk(int x, int y) {
    if (!StillAttached()) return 0;
    GXmlNode* dialogElement = DialogElement();
    if (!dialogElement) return 0;
    // The dialog, then the picked control and its animator, write their live values into their
    // elements before the tree is built, so the editor shows current values. Hidden controls can
    // be picked here too.
    m_dialog->SaveXml(dialogElement);
    GBaseControl* control = PickControlAt(x, y, false);
    if (!control) return 1;
    if (GXmlNode* element = control->GetXmlNode()) control->SaveToXml(element);
    if (GCAnimator* animator = control->GetAnimator())
        if (GXmlNode* element = animator->GetXmlNode()) animator->SaveToXml(element);
    m_selectedName = control->GetName();
    OpenEditorWindow();
    return 1;
}

int GInterfaceEditor::OnChar(int ch) {
    if (!StillAttached()) return 0;
    // 'q' opens the editor on the dialog's own element, found by its Name attribute.
    if (ch == 'q') {
        m_selectedName = m_dialog->GetDialogName();
        OpenEditorWindow();
        return 1;
    }
    if (ch == 'r') {
        // 'r' opens the browser with no target and no parent window, so AcceptBitmap writes
        // nothing.
        m_pickerTarget = GString();
        m_window = kNoWindow;
        OpenBitmapBrowser();
        return 1;
    }
    return 0;
}

// --- Windows ---

void GInterfaceEditor::OpenEditorWindow() {
    if (!StillAttached()) return;
    m_window = kEditorWindow;
    // Opening the editor clears any picker stack and any selection, and rebuilds the tree from
    // freshly saved XML.
    m_pickerParent = kNoWindow;
    m_selected = nullptr;
    m_attributes.Clear();
    GXmlNode* dialogElement = DialogElement();
    if (dialogElement) m_dialog->SaveXml(dialogElement);
    RefreshTree();
    // The first row whose Name attribute equals the remembered name is selected. If no row
    // matches, nothing is selected.
    for (const TreeRow& row : m_tree) {
        if (row.element->GetAttrString("Name", "") == m_selectedName) {
            Select(row.element);
            break;
        }
    }
}

void GInterfaceEditor::OpenBitmapBrowser() {
    // The browser remembers the window it was opened from, and CloseWindow returns there.
    m_pickerParent = m_window;
    m_window = kBitmapBrowser;
    m_browserSelection = GString();
    m_preview.reset();
}

void GInterfaceEditor::OpenStatePicker() {
    m_pickerParent = m_window;
    m_window = kStatePicker;
}

void GInterfaceEditor::CloseWindow() {
    // The pickers return to their parent window, which is kNoWindow when opened with 'r'. Any
    // other window closes outright, so only one level is kept.
    if (m_window == kBitmapBrowser || m_window == kStatePicker) {
        m_window = m_pickerParent;
        m_pickerParent = kNoWindow;
    } else {
        m_window = kNoWindow;
    }
}

void GInterfaceEditor::FillTree(GXmlNode* parent, int depth) {
    // Rows are added in pre-order with their nesting depth. For example, a Control named ok reads
    // "Control [ok]", and an unnamed one reads just "Control".
    for (GXmlNode* child = parent->GetFirstChild(); child; child = parent->GetNextChild(child)) {
        TreeRow row;
        row.element = child;
        row.depth = depth;
        const GString name = child->GetAttrString("Name", "");
        row.text = child->GetName();
        if (!name.IsEmpty()) row.text = GString((Narrow(row.text) + " [" + Narrow(name) + "]").c_str());
        m_tree.Add(row);
        FillTree(child, depth + 1);
    }
}

void GInterfaceEditor::RefreshTree() {
    m_tree.Clear();
    GXmlNode* dialogElement = DialogElement();
    if (!dialogElement) return;
    TreeRow root;
    // The Dialog element is always the first row, at depth 0, and its children start at depth 1.
    root.element = dialogElement;
    root.depth = 0;
    const GString name = dialogElement->GetAttrString("Name", "");
    root.text = name.IsEmpty() ? GString("Dialog") : GString(("Dialog [" + Narrow(name) + "]").c_str());
    m_tree.Add(root);
    FillTree(dialogElement, 1);
}

int GInterfaceEditor::GetSelectedRow() const {
    // Returns -1 when nothing is selected, or when the selection is no longer a row of the tree.
    for (uint32_t i = 0; i < m_tree.Count(); ++i)
        if (m_tree[i].element == m_selected) return int(i);
    return -1;
}

// Only an element that is a row of the current tree, compared by pointer, can be selected.
// Anything else, null included, clears the selection and the attribute list.
void GInterfaceEditor::Select(GXmlNode* element) {
    m_selected = nullptr;
    m_attributes.Clear();
    for (const TreeRow& row : m_tree)
        if (row.element == element) m_selected = element;
    if (!m_selected) return;
    for (GXmlNode* a = m_selected->GetFirstAttribute(); a; a = m_selected->GetNextAttribute(a))
        m_attributes.Add(AttributeRow{a->GetName(), a->GetString("")});
}

bool GInterfaceEditor::SetAttribute(const char* name, const GString& value) {
    // The element is written first. The shown row is updated or appended only after the write
    // succeeds, so the list never shows a value the element refused.
    if (!m_selected || !name || !*name) return false;
    if (!m_selected->SetAttrString(name, value)) return false;
    for (AttributeRow& row : m_attributes)
        if (row.name == name) {
            row.value = value;
            return true;
        }
    m_attributes.Add(AttributeRow{GString(name), value});
    return true;
}

GInterfaceEditor::MenuState GInterfaceEditor::MenuStateFor(GXmlNode* element) {
    MenuState state;
    // A null element gets the default state.
    if (!element) return state;
    const GString tag = element->GetName();
    // The Dialog element can take new controls but can never be removed.
    if (tag == "Dialog") {
        state.addControl = true;
        return state;
    }
    state.remove = true;
    if (tag == "Control") {
        const bool container = element->GetAttrInt("IsContainer", -1) > 0;
        state.addControl = container;
        // A container may hold controls and any number of animators. A plain control may receive
        // one only while it has no Animator child. An Animator element may only be removed, and
        // any other element may take an animator.
        state.addAnimator = container || !element->GetFirstChild("Animator");
    } else if (tag != "Animator") {
        state.addAnimator = true;
    }
    return state;
}

// Only what the editor can make: the kinds a dialog file can hold.
void GInterfaceEditor::GetControlTypes(GArray<GString>& out) const {
    GClassRegistry::Instance().GetDialogFileControlTypes(out);
}

void GInterfaceEditor::GetAnimatorClasses(GArray<GString>& out) const {
    GClassRegistry::Instance().GetDialogFileAnimatorClasses(out);
}

void GInterfaceEditor::GetUserDataClasses(GArray<GString>& out) const {
    GClassRegistry::Instance().GetUserDataClasses(out);
}

// --- Commands ---

int GInterfaceEditor::Execute(int command) {
    switch (command) {
        case kNew:
        case kOpen:
        case kSaveAs:
            // These commands need a typed path, so they return 0 here.
            return 0;  // they need a typed path: the view asks for it
        case kSave:
            m_window = kNoWindow;
            // The window is closed before saving, because Save reattaches to a new dialog.
            return Save();
        case kReload:
            if (!Confirm("Вы действительно хотите перезагрузить диалог?\nВсе несохраненные изменения будут утеряны!"))
                return 0;
            m_window = kNoWindow;
            return Reload();
        case kClose:
            return CloseDialog();
        case kDelete:
            return Delete();
        case kHelp:
            return ShellOpen(kHelpPage);
        case kAbout:
            Platform().Alert("О программе...", "Редактор интерфейса\nOrbanta\n2026");
            return 1;
        case kCopyFiles:
            return 0;
        default:
            break;
    }
    // Commands are numbered in ranges. For example, kAddControl + 2 adds control type 2 of
    // GetControlTypes, and kAddAnimator + 0 adds the first animator class.
    if (command >= kAddControl && command < kAddAnimator) return AddControl(command - kAddControl) ? 1 : 0;
    if (command >= kAddAnimator && command < kAddUserData) return AddAnimator(command - kAddAnimator) ? 1 : 0;
    return 0;  // user data and listeners add nothing
}

int GInterfaceEditor::Save() {
    if (!StillAttached()) return 0;
    GXmlDocument* document = Document();
    if (!DialogElement()) return 0;
    // Writes to the attached save name with the dialog key. On success, Reload rebuilds the dialog
    // from what was just written.
    if (!document->Save(m_fileName.c_str(), ScramblerKeys::kDialogXml)) {
        Message(kCaption, ("Не удалось записать файл " + m_fileName).c_str());
        return 0;
    }
    return Reload();
}

std::string GInterfaceEditor::TypedPath(const char* path) const {
    const std::string typed = path ? path : "";
    GInterface* root = Root();
    const std::string folder = root ? Narrow(root->GetInterfaceDir()) : std::string();
    // The typed name on its own must stay inside: a name that is absolute
    // or climbs with ".." is refused by the resolver.
    if (typed.empty() || ResolvePath(typed.c_str()).empty()) {
        Message(kCaption, ("Путь вне папки данных: " + typed).c_str());
        return std::string();
    }
    return folder + typed;
}

bool GInterfaceEditor::MayReplace(const std::string& path) const {
    // A negative size is taken to mean no file exists, so no question is asked.
    if (FileSize(path.c_str()) < 0) return true;
    return Confirm(("Файл " + path + " уже существует.\nЗаменить его?").c_str());
}

int GInterfaceEditor::SaveAs(const char* path) {
    if (!StillAttached()) return 0;
    const std::string target = TypedPath(path);
    if (target.empty() || !MayReplace(target)) return 0;
    // Unlike Save, this passes 0 as the key and neither reloads nor changes the attached save
    // name.
    if (!Document()->Save(target.c_str(), 0)) {
        Message(kCaption, ("Не удалось записать файл " + target).c_str());
        return 0;
    }
    return 1;
}

GDialog* GInterfaceEditor::ShowDialogFile(const char* name) {
    GInterface* root = Root();
    if (!root || !root->GetApplication()) return nullptr;
    GShowDialogCommand show;
    // The show command runs directly rather than being queued. Its result is whatever dialog is on
    // top afterwards.
    if (!show.SetParams(root, name) || !show.Execute()) return nullptr;
    return root->GetApplication()->GetTopDialog();
}

int GInterfaceEditor::Reload() {
    if (!StillAttached()) return 0;
    // The dictionaries are reloaded first, when a hook is set, so the new dialog is built with
    // them.
    if (m_reloadDictionaries) m_reloadDictionaries();
    GDialog* old = m_dialog;
    const std::string file = Narrow(m_controls->GetFileName());
    const std::string saveName = m_fileName;
    // The new dialog first: a file that no longer builds leaves the old one.
    GDialog* fresh = ShowDialogFile(file.c_str());
    // When no new dialog came up on top, the old one is still the top dialog. It stays attached
    // and untouched.
    if (!fresh || fresh == old) {
        Message(kCaption, ("Диалог " + file + " не перезагружен: файл не читается или не строится.\n"
                           "Подробности в журнале; открыт прежний диалог.")
                              .c_str());
        return 0;
    }
    // The old dialog is marked for deletion only after the new one exists, so a failed rebuild
    // never loses the dialog on screen.
    old->SetCanDelete();
    // The save name is carried over explicitly, because Attach would otherwise take it from its
    // argument.
    Attach(fresh, fresh->GetControlCollection(), saveName.c_str());
    return 1;
}

int GInterfaceEditor::CreateDialogFile(const char* path) {
    if (!StillAttached()) return 0;
    const std::string target = TypedPath(path);
    if (target.empty() || !MayReplace(target)) return 0;
    GXmlDocument document;
    if (!document.LoadFromText(GString(kNewDialogText)) || !document.Save(target.c_str(), ScramblerKeys::kDialogXml)) {
        Message(kCaption, ("Не удалось записать файл " + target).c_str());
        return 0;
    }
    m_window = kNoWindow;
    // The typed name is passed on rather than the full path, because OpenDialogFile resolves it
    // again itself.
    return OpenDialogFile(path);
}

int GInterfaceEditor::OpenDialogFile(const char* path) {
    if (!StillAttached()) return 0;
    const std::string target = TypedPath(path);
    if (target.empty()) return 0;
    // The dialog is shown from the typed name, while the resolved path becomes its save name.
    GDialog* dialog = ShowDialogFile(path);
    if (!dialog) {
        Message(kCaption, ("Диалог " + std::string(path) + " не открыт.").c_str());
        return 0;
    }
    m_window = kNoWindow;
    Attach(dialog, dialog->GetControlCollection(), target.c_str());
    return 1;
}

int GInterfaceEditor::CloseDialog() {
    if (!StillAttached()) return 0;
    GDialogApplication* application = Root() ? Root()->GetApplication() : nullptr;
    // The last remaining dialog cannot be closed.
    if (!application || application->GetDialogCount() <= 1) {
        Message(kCaption, "Вы не можете закрыть последний диалог!");
        return 0;
    }
    const GAnswer answer = Platform().Ask(kCaption, "Вы хотите сохранить диалог перед закрытием?!",
                                          GQuestion::YesNoCancel);
    // Cancel stops the close. No closes without saving. Yes closes only if the save succeeds, or
    // if there is no Dialog element to save.
    if (answer == GAnswer::Cancel) return 0;
    if (answer == GAnswer::Yes) {
        GXmlDocument* document = Document();
        if (DialogElement() && !document->Save(m_fileName.c_str(), ScramblerKeys::kDialogXml)) {
            Message(kCaption, ("Не удалось записать файл " + m_fileName).c_str());
            return 0;
        }
    }
    GCloseTopCommand close;
    close.SetTarget(application, nullptr);
    close.Execute();
    // The editor detaches after the close, so nothing keeps pointing at the closed dialog.
    Detach();
    return 1;
}

void GInterfaceEditor::Unlink(GXmlNode* removed) {
    GArray<GXmlNode*> subtree;
    CollectSubtree(removed, subtree);
    auto unlink = [&subtree](GBaseControl* control) {
        if (InSubtree(control->GetXmlNode(), subtree)) control->SetXmlNode(nullptr);
        if (GCAnimator* animator = control->GetAnimator())
            if (InSubtree(animator->GetXmlNode(), subtree)) animator->SetXmlNode(nullptr);
    };
    // Every control and animator, containers' children included, loses any link into the removed
    // elements.
    for (int i = 0; i < m_controls->Count(); ++i) ForEachControl(m_controls->At(i), unlink);
}

int GInterfaceEditor::Delete(GXmlNode* element) {
    if (!StillAttached()) return 0;
    // With no element given, the current selection is deleted.
    if (!element) element = m_selected;
    if (!element) return 0;
    const GString tag = element->GetName();
    if (tag == "Dialog") {
        Message(kCaption, "Вы не можете удалить эту ветку!");
        return 0;
    }
    const std::string question =
        "Вы действительно хотите удалить ветку \"" + Narrow(tag) + "\" и все её подветки?";
    if (!Confirm(question.c_str())) return 0;
    auto* wrapper = dynamic_cast<GXmlDocument*>(element);
    // The parent's row, found before the removal: a wrapper obtained
    // through the removed element goes with it.
    GXmlNode* select = nullptr;
    if (GXmlNode* parent = wrapper ? wrapper->GetParent() : nullptr)
        for (const TreeRow& row : m_tree) {
            auto* rowWrapper = dynamic_cast<GXmlDocument*>(row.element);
            // The parent's row is remembered so it can be selected after the tree is rebuilt. When
            // several rows match, the last one wins.
            if (row.element != element && rowWrapper && rowWrapper->IsSame(parent)) select = row.element;
        }
    // Nothing on screen may keep an element that is about to go.
    Unlink(element);
    // Only a document wrapper can remove itself from its parent. Any other node gives the error
    // message, after its links are already cleared.
    if (!wrapper || !wrapper->RemoveFromParent()) {
        Message(kCaption, "Неопознанная ошибка! Ветка не удалена.");
        return 0;
    }
    RefreshTree();
    // The remembered parent row is selected again. A null here leaves nothing selected.
    Select(select);
    return 1;
}

GXmlNode* GInterfaceEditor::AddElement(int index, const GArray<GString>& names, const AddTexts& texts,
                                       const std::function<bool(GXmlNode*, const GString&)>& make) {
    if (!StillAttached()) return nullptr;
    // The index must point into the offered names. For example, 3 names accept 0 to 2.
    if (index < 0 || uint32_t(index) >= names.Count()) {
        Message(texts.caption, texts.badIndex);
        return nullptr;
    }
    auto* selected = dynamic_cast<GXmlDocument*>(m_selected);
    if (!selected) {
        Message(texts.noBranchCaption, texts.noBranch);
        return nullptr;
    }
    const GString& name = names[uint32_t(index)];
    GXmlNode* element = selected->AddChild(GString(texts.tag));
    // The new element is tagged and given the chosen name before make builds from it.
    if (element) element->SetAttrString(texts.attribute, name);
    // make builds a temporary object from the element to check it can be made. The object then
    // writes its defaults into the element.
    if (!element || !make(element, name)) {
        // The element goes again, so that Save never writes what cannot be built.
        if (auto* wrapper = dynamic_cast<GXmlDocument*>(element)) wrapper->RemoveFromParent();
        Message(texts.caption, texts.cannotMake);
        return nullptr;
    }
    RefreshTree();
    Select(element);
    return element;
}

GXmlNode* GInterfaceEditor::AddControl(int index) {
    static const AddTexts kTexts = {"Добавление элемента управления", "Неверный индекс элемента управления!",
                                    "Добавление контрола", "Не найдена ветка для вставки контрола!",
                                    "Невозможно создать этот элемент управления!", "Control", "Type"};
    GArray<GString> types;
    GetControlTypes(types);
    return AddElement(index, types, kTexts, [](GXmlNode* element, const GString& type) {
        // The control is built without a parent only to fill in the element, then deleted. The
        // live dialog changes only after a save and reload.
        GBaseControl* control = GClassRegistry::Instance().CreateControl(element, nullptr);
        if (!control) return false;
        control->SetTypeName(type);
        control->SaveToXml(element);
        delete control;
        return true;
    });
}

GXmlNode* GInterfaceEditor::AddAnimator(int index) {
    static const AddTexts kTexts = {"Добавление аниматора", "Неверный индекс аниматора!", "Добавление аниматора",
                                    "Не найдена ветка для вставки аниматора!", "Невозможно создать этот аниматор!",
                                    "Animator", "Class"};
    GArray<GString> classes;
    GetAnimatorClasses(classes);
    return AddElement(index, classes, kTexts, [](GXmlNode* element, const GString& id) {
        // The animator is built from the chosen class id, writes its defaults into the element,
        // and is then deleted.
        GCAnimator* animator = GClassRegistry::Instance().CreateAnimator(id.CStr(), element, nullptr);
        if (!animator) return false;
        animator->SaveToXml(element);
        delete animator;
        return true;
    });
}

// --- The bitmap browser ---

void GInterfaceEditor::GetBitmapNames(GArray<GString>& out) const {
    GInterface* root = Root();
    GBitmapStore* store = root ? root->GetBitmapStore() : nullptr;
    if (!store) return;
    // Bitmap indices cover the fixed bitmaps and then the slot table's slots, numbered as
    // MakeGrayClip numbers them.
    const int count = store->GetBitmapCount() + (store->GetSlotTable() ? store->GetSlotTable()->SlotCount() : 0);
    for (int i = 0; i < count; ++i) {
        const GImage* image = store->GetBitmap(i);
        if (!image) continue;
        const char* name = image->Name();
        if (!name[0] || uint8_t(name[0]) == 0xCD) continue;
        out.Add(GString(name));
    }
}

bool GInterfaceEditor::SelectBitmap(const char* name) {
    // The old preview and selection are cleared first, so any failure leaves neither.
    m_preview.reset();
    m_browserSelection = GString();
    GInterface* root = Root();
    GBitmapStore* store = root ? root->GetBitmapStore() : nullptr;
    const int number = store && name ? store->LookupBitmap(name) : -1;
    const GImage* source = number >= 0 ? store->GetBitmap(number) : nullptr;
    if (!source || source->Width() <= 0 || source->Height() <= 0) return false;
    // The preview has the source's size and is drawn at (0,0). Calls that take an opacity get 255.
    m_preview.reset(GImage::Create(source->Width(), source->Height(), 0, 0));
    if (!m_preview) return false;
    // A new plane holds whatever its memory held: the preview starts black.
    std::memset(m_preview->Pixels(), 0, m_preview->GetPixelPlane()->Size());
    m_browserSelection = GString(name);
    GImage& dst = *m_preview;
    const GImage& src = *source;
    static uint32_t ramp[1024];  // 4096 bytes, the ramp in its first 255 entries
    // The ramp is rebuilt on every call and is read only by the two indexed blits.
    BuildColorRampFromBlack(0xFFFFFE, ramp);
    switch (source->Format()) {
        case 0: BlitOpaque(dst, src, 0, 0); break;
        case 1: BlitKeyed(dst, src, 0, 0); break;
        case 2: BlitMasked(dst, src, 0, 0); break;
        case 3: BlitMaskedTranslucent(dst, src, 0, 0, 255); break;
        case 7: BlitTranslucent(dst, src, 0, 0, 255); break;
        case 8: BlitKeyedTranslucent(dst, src, 0, 0, 255); break;
        case 10: BlitIndexedMaskedTranslucent(dst, src, 0, 0, ramp, 255); break;
        case 12: BlitIndexedMasked(dst, src, 0, 0, ramp); break;
        case 13: BlitGlow(dst, src, 0, 0); break;
        case 14: BlitShadow(dst, src, 0, 0); break;
        case 16: BlitPalettized(dst, src, 0, 0); break;
        case 17: BlitPalettizedTranslucent(dst, src, 0, 0, 255); break;
        case 18: BlitPalettizedKeyed(dst, src, 0, 0); break;
        case 19: BlitPalettizedKeyedTranslucent(dst, src, 0, 0, 255); break;
        case 20: BlitPalettizedMasked(dst, src, 0, 0); break;
        case 21: BlitPalettizedMaskedTranslucent(dst, src, 0, 0, 255); break;
        default: break;  // no blitter: the preview stays black
    }
    return true;
}

void GInterfaceEditor::AcceptBitmap() {
    // Both values are copied before CloseWindow changes the window.
    const GString name = m_browserSelection;
    const GString target = m_pickerTarget;
    CloseWindow();
    // The attribute is written only when closing returned to the editor window, that is when the
    // browser was opened from it. An empty selection or target writes nothing.
    if (!name.IsEmpty() && !target.IsEmpty() && m_window == kEditorWindow) SetAttribute(target.CStr(), name);
}

// --- The state picker ---

void GInterfaceEditor::GetStateIds(GArray<GString>& out) const { GStateRegistry::Instance().GetClassIds(out); }

void GInterfaceEditor::AcceptState(const GString& id) {
    const GString target = m_pickerTarget;
    // This follows the same rule as AcceptBitmap: the state id is written into the target
    // attribute only after returning to the editor window.
    CloseWindow();
    if (!id.IsEmpty() && !target.IsEmpty() && m_window == kEditorWindow) SetAttribute(target.CStr(), id);
}
