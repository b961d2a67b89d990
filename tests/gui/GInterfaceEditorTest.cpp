// The interface editor on a running dialog: drags, the document and the
// files it writes, reloads, deletes, the context menu and typed paths.
#include "gui/GInterfaceEditor.h"

#include <cstring>
#include <functional>
#include <map>
#include <random>

#include "core/GColorRamp.h"
#include "core/GFiles.h"
#include "core/GImage.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GBlit.h"
#include "gui/GCAnimator.h"
#include "tests/gui/GuiFixture.h"

using namespace guitest;

namespace {

// A test animator that writes its class and place back, as real ones do.
class SavingAnimator : public TestAnimator {
public:
    using TestAnimator::TestAnimator;
    // Writes the class and the current position into the element, so a saved document holds
    // wherever a drag left the control.
    int SaveToXml(GXmlNode* node) override {
        node->SetAttrString("Class", GString("SavingAnimator"));
        node->SetAttrInt("Pos_x", m_x);
        node->SetAttrInt("Pos_y", m_y);
        return 1;
    }
};

// Registered in SetUp for the "SavingAnimator" class. Absent attributes fall back to a position of
// 0,0 and a size of 10 by 10. The element is kept so that the editor can reach it from the
// control, as GetAnimator()->GetXmlNode() does in the tests.
GCAnimator* MakeSavingAnimator(GXmlNode* element, GInterface*, GBaseControl*) {
    auto* animator = new SavingAnimator(element->GetAttrInt("Pos_x", 0), element->GetAttrInt("Pos_y", 0),
                                        element->GetAttrInt("Width", 10), element->GetAttrInt("Height", 10));
    animator->SetXmlNode(element);
    return animator;
}

// FNV-1a over an image's pixels, row by row.
uint64_t RowsHash(const GImage& image) {
    uint64_t hash = 14695981039346656037ull;
    for (int y = 0; y < image.Height(); ++y) {
        // Rows are found through the stride and only Width * BytesPerPixel bytes of each are
        // hashed, so padding at the end of a row never changes the hash.
        const uint8_t* row = image.Pixels() + size_t(y) * size_t(image.Stride());
        for (int i = 0; i < image.Width() * image.BytesPerPixel(); ++i) hash = (hash ^ row[i]) * 1099511628211ull;
    }
    return hash;
}

GImage* BlackImage(int w, int h) {
    GImage* image = GImage::Create(w, h, 0, 0);
    // Zeroes the whole plane, padding included, so the only difference between two black images is
    // what a blitter draws into them.
    std::memset(image->Pixels(), 0, image->GetPixelPlane()->Size());
    return image;
}

// Registers "NOTHING" as a type whose factory always yields no control, so that adding one must
// fail.
GBaseControl* MakeNothing(GXmlNode*, GInterface*) { return nullptr; }

// Builds a TESTBUTTON control whose SavingAnimator is 20 by 20 at (x,y). extra goes among the
// Control's own attributes. For example, Saving("one", 10, 10) covers 10 to 29 on each axis.
std::string Saving(const char* name, int x, int y, const std::string& extra = "") {
    return "<Control Type=\"TESTBUTTON\" Name=\"" + std::string(name) + "\" " + extra +
           "><Animator Class=\"SavingAnimator\" Pos_x=\"" + std::to_string(x) + "\" Pos_y=\"" +
           std::to_string(y) + "\" Width=\"20\" Height=\"20\"/></Control>";
}

// An unreadable or missing file gives an empty string, so a comparison of file contents never has
// to handle a null.
std::string Bytes(const char* name) {
    size_t size = 0;
    std::unique_ptr<char[]> data(ReadWholeFile(name, &size));
    return data ? std::string(data.get(), size) : std::string();
}

// Serializes the document in memory with the given key. The tests compare key 0 with what SaveAs
// writes and the dialog key with what Save writes.
std::string DocumentBytes(GXmlDocument& document, int key) {
    GArray<uint8_t> out;
    EXPECT_TRUE(document.SaveToMemory(out, key));
    return std::string(reinterpret_cast<const char*>(out.begin()), out.Count());
}

class InterfaceEditorTest : public GuiFixture {
protected:
    GInterfaceEditor editor;
    GDialog* dialog = nullptr;

    // The base dialog is pushed under the edited one, so closing the edited dialog still leaves a
    // dialog on screen. One update runs before the editor attaches.
    void SetUp() override {
        GuiFixture::SetUp();
        GClassRegistry::Instance().RegisterAnimator("SavingAnimator", MakeSavingAnimator);
        GClassRegistry::Instance().RegisterControl("NOTHING", "SavingAnimator", MakeNothing);
        WriteDialog("base.xml", "<Dialog Name=\"Base\"/>");
        WriteDialog("edit.xml", "<Dialog Name=\"Edit\">" + Saving("one", 10, 10) + Saving("two", 100, 100) +
                                    "</Dialog>");
        Push("base.xml");
        dialog = Push("edit.xml");
        app->OnUpdate(30);
        ASSERT_EQ(1, editor.AttachTo(dialog));
    }
    // Looks rows up by their element's Name attribute. It returns nullptr once that element has
    // left the tree, which is how the deletion test checks the removal.
    GXmlNode* Element(const char* name) {
        for (const auto& row : editor.GetTree())
            if (row.element->GetAttrString("Name", "") == name) return row.element;
        return nullptr;
    }
    // Looks rows up by their shown text, such as "Dialog [Edit]".
    GXmlNode* Row(const char* text) {
        for (const auto& row : editor.GetTree())
            if (row.text == text) return row.element;
        return nullptr;
    }
};

}  // namespace

// The pointer at (15,12) lands inside "one", which spans 10 to 29 on each axis, so the press
// starts a drag and the tip shows the control's name.
TEST_F(InterfaceEditorTest, DragMovesTheControlAndWritesItsElementOnlyOnRelease) {
    EXPECT_EQ("ui/edit.xml", editor.GetFileName());
    const std::string before = Bytes("ui/edit.xml");
    GBaseControl* one = dialog->GetControlCollection()->FindControl("one");
    ASSERT_EQ(1, editor.OnLButtonDown(15, 12));
    EXPECT_EQ(one, editor.GetDraggedControl());
    EXPECT_TRUE(editor.TipShown());
    EXPECT_EQ(GString("one"), editor.TipText());
    // The tip sits 15 pixels right of and below the pointer: 15 + 15 = 30 here, and 55 + 15 = 70
    // and 62 + 15 = 77 after the move.
    EXPECT_EQ(30, editor.TipPos().x);
    // The grab offset of (5,2) from the control's corner is kept, so the pointer at (55,62) puts
    // the control at (50,60), which the tip reports.
    editor.OnMouseMove(55, 62);
    EXPECT_EQ(GString("X: 50 Y: 60"), editor.TipText());
    EXPECT_EQ(70, editor.TipPos().x);
    EXPECT_EQ(77, editor.TipPos().y);
    GXmlNode* element = one->GetAnimator()->GetXmlNode();
    EXPECT_EQ(10, element->GetAttrInt("Pos_x", -1));  // not before the release
    editor.OnLButtonUp(55, 62);
    EXPECT_FALSE(editor.TipShown());
    EXPECT_EQ(50, element->GetAttrInt("Pos_x", -1));
    EXPECT_EQ(60, element->GetAttrInt("Pos_y", -1));
    EXPECT_EQ(before, Bytes("ui/edit.xml"));  // the file waits for Save

    // Nothing under the pointer: no drag.
    editor.OnLButtonDown(400, 400);
    EXPECT_EQ(nullptr, editor.GetDraggedControl());
    EXPECT_FALSE(editor.TipShown());
}

TEST_F(InterfaceEditorTest, SaveWritesScrambledAndRebuildsSaveAsWritesPlain) {
    // The grab offset is (5,5), so the release at (205,305) places "one" at (200,300). The rebuilt
    // dialog is checked for that position below.
    editor.OnLButtonDown(15, 15);
    editor.OnMouseMove(205, 305);
    editor.OnLButtonUp(205, 305);
    const std::string scrambled = DocumentBytes(*dialog->GetXmlDocument(), ScramblerKeys::kDialogXml);
    const std::string plain = DocumentBytes(*dialog->GetXmlDocument(), 0);
    // Without a difference between the two forms, the two file comparisons that follow could not
    // tell Save from SaveAs.
    ASSERT_NE(scrambled, plain);

    ASSERT_EQ(1, editor.SaveAs("plain.xml"));
    EXPECT_EQ(plain, Bytes("ui/plain.xml"));

    // Save writes the scrambled form to the editor's own file and then builds the dialog again
    // from that file.
    ASSERT_EQ(1, editor.Save());
    EXPECT_EQ(scrambled, Bytes("ui/edit.xml"));
    // The dialog was built again from the file, and the editor follows it.
    GDialog* fresh = app->GetTopDialog();
    ASSERT_NE(dialog, fresh);
    EXPECT_EQ(fresh, editor.GetDialog());
    // The old dialog is only marked for deletion here. The next update removes it, leaving the
    // base dialog and the fresh one.
    EXPECT_TRUE(dialog->IsCanDelete());
    app->OnUpdate(30);
    EXPECT_EQ(2, app->GetDialogCount());
    GBaseControl* one = fresh->GetControlCollection()->FindControl("one");
    ASSERT_NE(nullptr, one);
    EXPECT_EQ(200, one->GetAnimator()->GetPos().x);
    EXPECT_EQ(300, one->GetAnimator()->GetPos().y);
}

TEST_F(InterfaceEditorTest, EditedAttributeSurvivesSaveAndReload) {
    // (105,105) is inside "two". The double-click opens the editor window with that control's
    // element selected.
    ASSERT_EQ(1, editor.OnLButtonDblClk(105, 105));
    EXPECT_EQ(GInterfaceEditor::kEditorWindow, editor.GetWindow());
    ASSERT_NE(nullptr, editor.GetSelected());
    EXPECT_EQ(GString("Control [two]"), editor.GetTree()[uint32_t(editor.GetSelectedRow())].text);
    EXPECT_EQ(GString("Dialog [Edit]"), editor.GetTree()[0].text);
    // The attribute list shows the element's attributes in order.
    ASSERT_LE(2u, editor.GetAttributes().Count());
    EXPECT_EQ(GString("Type"), editor.GetAttributes()[0].name);
    EXPECT_EQ(GString("TESTBUTTON"), editor.GetAttributes()[0].value);

    // The rename changes only the document. kSave then writes the file and rebuilds, so the new
    // dialog finds the control under its new name and not under the old one.
    ASSERT_TRUE(editor.SetAttribute("Name", GString("renamed")));
    ASSERT_EQ(1, editor.Execute(GInterfaceEditor::kSave));
    app->OnUpdate(30);
    EXPECT_NE(nullptr, app->GetTopDialog()->GetControlCollection()->FindControl("renamed"));
    EXPECT_EQ(nullptr, app->GetTopDialog()->GetControlCollection()->FindControl("two"));
}

TEST_F(InterfaceEditorTest, AReloadThatFailsKeepsTheOldDialog) {
    // The file on disk no longer builds: it no longer reads as XML.
    const char broken[] = "<Dialog Name=";
    // The truncated text no longer parses, so building the dialog from it must fail.
    ASSERT_EQ(1, WriteWholeFile("ui/edit.xml", broken, sizeof broken - 1));
    platform.SetAnswer(GAnswer::Yes);
    // With Yes to the confirmation, the reload is tried and fails. It returns 0 and raises one
    // alert that names the file, and the old dialog stays unmarked and attached.
    EXPECT_EQ(0, editor.Execute(GInterfaceEditor::kReload));
    ASSERT_EQ(1u, platform.questions.size());
    EXPECT_NE(std::string::npos, platform.questions[0].text.find("перезагрузить"));
    ASSERT_EQ(1u, platform.alerts.size());
    EXPECT_NE(std::string::npos, platform.alerts[0].find("edit.xml"));
    app->OnUpdate(30);
    EXPECT_EQ(dialog, app->GetTopDialog());
    EXPECT_EQ(dialog, editor.GetDialog());
    EXPECT_FALSE(dialog->IsCanDelete());
    EXPECT_EQ(2, app->GetDialogCount());
    // Answered No: nothing happens.
    platform.SetAnswer(GAnswer::No);
    // With No, no reload is tried, so no second alert appears.
    EXPECT_EQ(0, editor.Execute(GInterfaceEditor::kReload));
    EXPECT_EQ(1u, platform.alerts.size());
}

TEST_F(InterfaceEditorTest, ContextMenuStateByElement) {
    WriteDialog("menu.xml",
                "<Dialog Name=\"M\">" + Saving("plain", 0, 0) +
                    "<Control Type=\"TESTBUTTON\" Name=\"bare\"/>"
                    "<Control Type=\"CONTAINER\" Name=\"box\" IsContainer=\"1\"><Animator "
                    "Class=\"GBaseGroupControlAnimator\"/></Control></Dialog>");
    GXmlDocument document;
    // Loads with the same key that Save uses for dialog files.
    ASSERT_TRUE(document.Load("ui/menu.xml", ScramblerKeys::kDialogXml));
    GXmlNode* root = document.GetFirstChild("Dialog");
    GXmlNode* plain = root->GetFirstChild("Control");
    GXmlNode* bare = root->GetNextChild(plain);
    GXmlNode* box = root->GetNextChild(bare);
    // Expected menu entries per element. Remove is offered for everything except the Dialog root
    // and no element. Add control is offered for the root and for containers. Add animator is
    // offered for the control without an animator and for the container, even though the container
    // already has one.
    const struct {
        const char* what;
        GXmlNode* element;
        bool remove, addControl, addAnimator;
    } table[] = {
        {"Dialog", root, false, true, false},
        {"control with animator", plain, true, false, false},
        {"control without animator", bare, true, false, true},
        {"container with animator", box, true, true, true},
        {"Animator", plain->GetFirstChild("Animator"), true, false, false},
        {"nothing", nullptr, false, false, false},
    };
    for (const auto& t : table) {
        const GInterfaceEditor::MenuState state = GInterfaceEditor::MenuStateFor(t.element);
        EXPECT_EQ(t.remove, state.remove) << t.what;
        EXPECT_EQ(t.addControl, state.addControl) << t.what;
        EXPECT_EQ(t.addAnimator, state.addAnimator) << t.what;
    }
}

TEST_F(InterfaceEditorTest, CloseAndDeleteRefusals) {
    // Deleting the Dialog element is refused without a question.
    editor.OnChar('q');
    ASSERT_EQ(GString("Dialog [Edit]"), editor.GetTree()[uint32_t(editor.GetSelectedRow())].text);
    EXPECT_EQ(0, editor.Execute(GInterfaceEditor::kDelete));
    ASSERT_EQ(1u, platform.alerts.size());
    EXPECT_EQ("Вы не можете удалить эту ветку!", platform.alerts[0]);
    EXPECT_TRUE(platform.questions.empty());

    // Close: Cancel keeps the dialog; No closes it without saving.
    const std::string before = Bytes("ui/edit.xml");
    // Answers are used in order: the first Close gets Cancel and stays open, and the second gets
    // No.
    platform.answers = {GAnswer::Cancel, GAnswer::No};
    EXPECT_EQ(0, editor.Execute(GInterfaceEditor::kClose));
    EXPECT_FALSE(dialog->IsCanDelete());
    // No closes the dialog without saving. The file keeps its bytes, the dialog is marked for
    // deletion and the editor detaches.
    EXPECT_EQ(1, editor.Execute(GInterfaceEditor::kClose));
    EXPECT_TRUE(dialog->IsCanDelete());
    EXPECT_FALSE(editor.IsAttached());
    EXPECT_EQ(before, Bytes("ui/edit.xml"));
    // The update removes the closed dialog, leaving only the base dialog.
    app->OnUpdate(30);

    // With one dialog left, Close is refused.
    ASSERT_EQ(1, app->GetDialogCount());
    ASSERT_EQ(1, editor.AttachTo(app->GetTopDialog()));
    EXPECT_EQ(0, editor.Execute(GInterfaceEditor::kClose));
    EXPECT_EQ("Вы не можете закрыть последний диалог!", platform.alerts.back());
    EXPECT_EQ(1, app->GetDialogCount());
}

TEST_F(InterfaceEditorTest, DeletedElementsAreNoLongerWrittenByTheirControls) {
    editor.OnChar('q');
    GXmlNode* one = Element("one");
    ASSERT_NE(nullptr, one);
    platform.SetAnswer(GAnswer::Yes);
    // Yes answers the confirmation, whose text quotes the element's name, "Control".
    ASSERT_EQ(1, editor.Delete(one));
    EXPECT_NE(std::string::npos, platform.questions.back().text.find("\"Control\""));
    EXPECT_EQ(nullptr, Element("one"));
    EXPECT_NE(nullptr, Element("two"));
    // The control is still on screen; dragging and double-clicking it must
    // not reach the removed element (the sanitizers watch this).
    GBaseControl* control = dialog->GetControlCollection()->FindControl("one");
    // The control and its animator have both dropped their element pointers, so later edits
    // through them cannot touch the freed node.
    EXPECT_EQ(nullptr, control->GetXmlNode());
    EXPECT_EQ(nullptr, control->GetAnimator()->GetXmlNode());
    // Dragging and double-clicking the orphaned control must work without any element behind it.
    editor.OnLButtonDown(15, 15);
    editor.OnMouseMove(30, 30);
    editor.OnLButtonUp(30, 30);
    EXPECT_EQ(1, editor.OnLButtonDblClk(30, 30));
    // The saved document no longer holds it.
    ASSERT_EQ(1, editor.SaveAs("after.xml"));
    // No quoted "one" may remain anywhere in the written file.
    EXPECT_EQ(std::string::npos, Bytes("ui/after.xml").find("\"one\""));
}

TEST_F(InterfaceEditorTest, AddedControlsAndAnimatorsAndOnesThatCannotBeMade) {
    editor.OnChar('q');
    GArray<GString> types;
    // AddControl takes an index into this list of type names.
    editor.GetControlTypes(types);
    int testButton = -1, nothing = -1;
    for (uint32_t i = 0; i < types.Count(); ++i) {
        if (types[i] == "TESTBUTTON") testButton = int(i);
        if (types[i] == "NOTHING") nothing = int(i);
    }
    ASSERT_GE(testButton, 0);
    ASSERT_GE(nothing, 0);

    // The control is added under the selected Dialog root. The new element becomes the selection
    // and gets IsContainer set to 0.
    GXmlNode* added = editor.AddControl(testButton);
    ASSERT_NE(nullptr, added);
    EXPECT_EQ(added, editor.GetSelected());
    EXPECT_EQ(GString("TESTBUTTON"), added->GetAttrString("Type", ""));
    EXPECT_EQ(0, added->GetAttrInt("IsContainer", -1));
    // The new control has no animator yet: one may be added.
    EXPECT_TRUE(editor.GetMenuState().addAnimator);
    GArray<GString> animators;
    editor.GetAnimatorClasses(animators);
    int saving = -1;
    for (uint32_t i = 0; i < animators.Count(); ++i)
        if (animators[i] == "SavingAnimator") saving = int(i);
    // kAddAnimator plus an index picks the animator class. On success the new Animator element is
    // the selection.
    ASSERT_NE(nullptr, editor.Execute(GInterfaceEditor::kAddAnimator + saving) ? editor.GetSelected() : nullptr);
    EXPECT_EQ(GString("Animator"), editor.GetSelected()->GetName());

    // A control that cannot be made leaves nothing behind.
    editor.OnChar('q');
    const size_t rows = editor.GetTree().Count();
    // The factory yields no control, so the element must not stay in the tree or in the document.
    EXPECT_EQ(nullptr, editor.AddControl(nothing));
    EXPECT_EQ("Невозможно создать этот элемент управления!", platform.alerts.back());
    editor.RefreshTree();
    EXPECT_EQ(rows, editor.GetTree().Count());
    EXPECT_EQ(std::string::npos, DocumentBytes(*dialog->GetXmlDocument(), 0).find("NOTHING"));
    // Out of range, and user data or listeners: nothing.
    EXPECT_EQ(nullptr, editor.AddControl(int(types.Count())));
    EXPECT_EQ("Неверный индекс элемента управления!", platform.alerts.back());
    // These two commands return 0 and add no rows.
    EXPECT_EQ(0, editor.Execute(GInterfaceEditor::kAddUserData));
    EXPECT_EQ(0, editor.Execute(GInterfaceEditor::kAddListener));
    EXPECT_EQ(rows, editor.GetTree().Count());
}

TEST_F(InterfaceEditorTest, TypedPathsStayInsideAndReplaceOnlyAfterAQuestion) {
    // Parent escapes, absolute paths and the empty name are refused by all three calls before any
    // question is asked.
    for (const char* bad : {"../out.xml", "/tmp/out.xml", "a/../../out.xml", ""}) {
        EXPECT_EQ(0, editor.SaveAs(bad)) << bad;
        EXPECT_EQ(0, editor.CreateDialogFile(bad)) << bad;
        EXPECT_EQ(0, editor.OpenDialogFile(bad)) << bad;
    }
    EXPECT_TRUE(platform.questions.empty());

    // An existing file: No leaves it, Yes replaces it.
    const std::string base = Bytes("ui/base.xml");
    // Each overwrite question takes the next answer from this list.
    platform.answers = {GAnswer::No};
    EXPECT_EQ(0, editor.SaveAs("base.xml"));
    EXPECT_EQ(base, Bytes("ui/base.xml"));
    // CreateDialogFile likewise leaves the existing file untouched.
    EXPECT_EQ(0, editor.CreateDialogFile("base.xml"));
    EXPECT_EQ(base, Bytes("ui/base.xml"));
    platform.answers = {GAnswer::Yes};
    EXPECT_EQ(1, editor.SaveAs("base.xml"));
    EXPECT_NE(base, Bytes("ui/base.xml"));

    // New: an empty dialog file, opened on top and edited from then on.
    ASSERT_EQ(1, editor.CreateDialogFile("fresh.xml"));
    EXPECT_EQ("ui/fresh.xml", editor.GetFileName());
    EXPECT_EQ(app->GetTopDialog(), editor.GetDialog());
    GXmlDocument made;
    // The new file loads with the dialog key and holds a Dialog root.
    ASSERT_TRUE(made.Load("ui/fresh.xml", ScramblerKeys::kDialogXml));
    EXPECT_NE(nullptr, made.GetFirstChild("Dialog"));
}

TEST_F(InterfaceEditorTest, StatePickerListsTheRegistryAndFillsTheAttribute) {
    editor.OnChar('q');
    GArray<GString> ids;
    editor.GetStateIds(ids);
    GArray<GString> registered;
    GStateRegistry::Instance().GetClassIds(registered);
    ASSERT_EQ(registered.Count(), ids.Count());
    ASSERT_LT(0u, ids.Count());
    // Names the attribute to fill. AcceptState writes the chosen id into that attribute of the
    // selected element and returns to the editor window.
    editor.SetPickerTarget(GString("StateNormal"));
    editor.OpenStatePicker();
    EXPECT_EQ(GInterfaceEditor::kStatePicker, editor.GetWindow());
    editor.AcceptState(ids[0]);
    EXPECT_EQ(GInterfaceEditor::kEditorWindow, editor.GetWindow());
    EXPECT_EQ(ids[0], editor.GetSelected()->GetAttrString("StateNormal", ""));
}

// The bitmap browser draws a picture into a black preview of its size by the
// picture's own draw mode: the bytes the blitter of that mode gives (with
// full alpha, the indexed ones through the ramp from black to 0xFFFFFE);
// the modes without a blitter leave the preview black.
TEST_F(InterfaceEditorTest, BrowserPreviewIsTheBlitterOutputOfEachDrawMode) {
    GBitmapStore* store = Root()->GetBitmapStore();
    ASSERT_NE(nullptr, store);
    // 1024 entries, filled by BuildColorRampFromBlack and used only by the two indexed blitters.
    uint32_t ramp[1024] = {};
    BuildColorRampFromBlack(0xFFFFFE, ramp);
    using Draw = std::function<void(GImage&, const GImage&)>;
    // Modes without an entry here (4, 5, 6, 9, 11 and 15) must leave the preview black.
    const std::map<int, Draw> blitters = {
        {0, [](GImage& d, const GImage& s) { BlitOpaque(d, s, 0, 0); }},
        {1, [](GImage& d, const GImage& s) { BlitKeyed(d, s, 0, 0); }},
        {2, [](GImage& d, const GImage& s) { BlitMasked(d, s, 0, 0); }},
        {3, [](GImage& d, const GImage& s) { BlitMaskedTranslucent(d, s, 0, 0, 255); }},
        {7, [](GImage& d, const GImage& s) { BlitTranslucent(d, s, 0, 0, 255); }},
        {8, [](GImage& d, const GImage& s) { BlitKeyedTranslucent(d, s, 0, 0, 255); }},
        {10, [&ramp](GImage& d, const GImage& s) { BlitIndexedMaskedTranslucent(d, s, 0, 0, ramp, 255); }},
        {12, [&ramp](GImage& d, const GImage& s) { BlitIndexedMasked(d, s, 0, 0, ramp); }},
        {13, [](GImage& d, const GImage& s) { BlitGlow(d, s, 0, 0); }},
        {14, [](GImage& d, const GImage& s) { BlitShadow(d, s, 0, 0); }},
        {16, [](GImage& d, const GImage& s) { BlitPalettized(d, s, 0, 0); }},
        {17, [](GImage& d, const GImage& s) { BlitPalettizedTranslucent(d, s, 0, 0, 255); }},
        {18, [](GImage& d, const GImage& s) { BlitPalettizedKeyed(d, s, 0, 0); }},
        {19, [](GImage& d, const GImage& s) { BlitPalettizedKeyedTranslucent(d, s, 0, 0, 255); }},
        {20, [](GImage& d, const GImage& s) { BlitPalettizedMasked(d, s, 0, 0); }},
        {21, [](GImage& d, const GImage& s) { BlitPalettizedMaskedTranslucent(d, s, 0, 0, 255); }},
    };
    // A fixed seed makes every run draw the same pictures.
    std::mt19937 rng(46);
    const int w = 37, h = 23;  // odd sizes: no row is a multiple of a vector's width
    for (int mode = 0; mode <= 21; ++mode) {
        SCOPED_TRACE("draw mode " + std::to_string(mode));
        // The indexed masks and the glow read a plane that a pack's mask
        // entry gives them, as here.
        GImagePlane* mask =
            mode == 10 || mode == 12 || mode == 13 ? GImagePlane::Create(GImage::AlphaPlaneSize(w, h)) : nullptr;
        // The slot returned is counted from GetBitmapCount(), so the picture's index in the store
        // is the sum of the two, as the next lookup uses.
        const int slot = store->CreateImage(w, h, 0, uint8_t(mode), nullptr, mask, 0x8000);
        ASSERT_LE(0, slot);
        GImage* picture = store->GetBitmap(store->GetBitmapCount() + slot);
        ASSERT_NE(nullptr, picture);
        const std::string name = "MODE" + std::to_string(mode);
        picture->SetName(name.c_str());
        // Random colours, palette and mask; a fifth of the pixels take the
        // first pixel's value, whose colour is the key.
        const bool indexed = GImage::FormatIsIndexed(uint8_t(mode));
        if (GImagePlane* pixels = picture->GetPixelPlane()) {
            uint8_t* p = pixels->Data();
            // In indexed planes the first two bytes are left untouched. The palette follows at p +
            // 2 with three bytes per entry, which is how the key is read below.
            for (size_t i = indexed ? 2 : 0; i < pixels->Size(); ++i) p[i] = uint8_t(rng());  // offset stays
            uint8_t* data = p + (indexed ? GImage::kIndexedDataOffset : 0);
            const size_t bytes = size_t(picture->BytesPerPixel());
            for (size_t i = 1; i < size_t(w) * h; ++i)
                if (rng() % 5 == 0) std::memcpy(data + i * bytes, data, bytes);
            const uint8_t* key = indexed ? p + 2 + 3 * data[0] : data;
            // The key packs the first byte lowest, as the third byte shifted up by 16.
            picture->SetColorKey(uint32_t(key[0]) | uint32_t(key[1]) << 8 | uint32_t(key[2]) << 16);
        }
        // About a third of the alpha bytes are 0. The rest split evenly between 255 and a random
        // value.
        if (GImagePlane* alpha = picture->GetAlphaPlane())
            for (size_t i = 0; i < alpha->Size(); ++i)
                alpha->Data()[i] = uint8_t(rng() % 3 == 0 ? 0 : rng() % 2 ? 255 : rng());

        ASSERT_TRUE(editor.SelectBitmap(name.c_str()));
        EXPECT_EQ(GString(name.c_str()), editor.GetBrowserSelection());
        const GImage* preview = editor.GetPreview();
        ASSERT_NE(nullptr, preview);
        ASSERT_EQ(w, preview->Width());
        ASSERT_EQ(h, preview->Height());
        ASSERT_EQ(0, preview->Format());

        // The expected image is the picture drawn at (0,0) onto black by the blitter of its mode,
        // with alpha 255 where a blitter takes one.
        std::unique_ptr<GImage> expected(BlackImage(w, h)), black(BlackImage(w, h));
        const auto blitter = blitters.find(mode);
        if (blitter != blitters.end()) blitter->second(*expected, *picture);
        const uint64_t got = RowsHash(*preview), want = RowsHash(*expected);
        EXPECT_EQ(want, got);
        // What draws shows something (a shadow over black stays black).
        if (blitter != blitters.end() && mode != 14) {
            EXPECT_NE(RowsHash(*black), want);
        }
    }
    // An unknown name is refused and clears the preview.
    EXPECT_FALSE(editor.SelectBitmap("NO SUCH PICTURE"));
    EXPECT_EQ(nullptr, editor.GetPreview());
}
