/*
 * Tests how a GDialog is built from a dialog XML file written into the test data folder. The tests
 * cover the six state handlers a dialog gets by default, the messages for unknown states and for
 * missing or rootless files, how the BlockBG flag is worked out, which Control elements become
 * controls, animators that cannot be created, duplicate registrations, and writing attributes back
 * with SaveXml. Each test builds a dialog through the fixture, checks it, and calls Detach before
 * deleting it.
 */
#include "gui/GDialog.h"

#include "gui/GDialogState.h"
#include "tests/gui/GuiFixture.h"

namespace {

using namespace guitest;

class GDialogBuilderTest : public GuiFixture {
protected:
    static std::string StateClass(GDialog* dialog, GDialog::StateId id) {
        GDialogState* state = dialog->GetStateObject(id);
        return state ? state->GetClassId().CStr() : "<none>";
    }
};

TEST_F(GDialogBuilderTest, ABareDialogGetsTheSixStandardStates) {
    WriteDialog("bare.xml", "<Dialog Name=\"Bare\"/>");
    GDialog* dialog = Build("bare.xml");
    EXPECT_TRUE(dialog->GetDialogName() == "Bare");
    EXPECT_EQ(StateClass(dialog, GDialog::kAppear), "GDialogStandardAppear");
    EXPECT_EQ(StateClass(dialog, GDialog::kNormal), "GDialogNormalState");
    EXPECT_EQ(StateClass(dialog, GDialog::kDisappear), "GDialogStandardDisappear");
    EXPECT_EQ(StateClass(dialog, GDialog::kWait), "GDialogStandardWait");
    EXPECT_EQ(StateClass(dialog, GDialog::kCanDelete), "GDialogStandardCanDelete");
    EXPECT_EQ(StateClass(dialog, GDialog::kInvisible), "GDialogStandardInvisible");
    EXPECT_EQ(dialog->GetControlCollection()->Count(), 0);
    EXPECT_EQ(dialog->GetControlCollection()->GetDefaultControl(), nullptr);
    EXPECT_EQ(dialog->GetCurrentState(), nullptr);  // Load enters no state
    dialog->Detach();
    delete dialog;
}

// The unknown class is logged together with the file name, and the standard normal handler takes
// its place, so the dialog is still built.
TEST_F(GDialogBuilderTest, AnUnknownNormalStateIsReportedWithTheFileAndReplaced) {
    WriteDialog("odd.xml", "<Dialog StateNormal=\"GNoSuchState\"/>");
    GDialog* dialog = Build("odd.xml");
    EXPECT_TRUE(LogHas("unsuccess creating dialog: undeclared class for normal state handler (dialog odd.xml)"));
    EXPECT_EQ(StateClass(dialog, GDialog::kNormal), "GDialogNormalState");
    dialog->Detach();
    delete dialog;
}

// Create returns 0 in both cases. A missing file is logged with its name; a file whose root is not
// Dialog produces exactly one platform alert.
TEST_F(GDialogBuilderTest, MissingFilesAndRootsFail) {
    auto* dialog = new GDialog;
    EXPECT_EQ(dialog->Create(Root(), "missing.xml"), 0);
    EXPECT_TRUE(LogHas("unsuccess creating dialog: config file cannot be loaded (dialog missing.xml)"));
    delete dialog;
    WriteDialog("noroot.xml", "<Other/>");
    dialog = new GDialog;
    EXPECT_EQ(dialog->Create(Root(), "noroot.xml"), 0);
    EXPECT_EQ(platform.alerts.size(), 1u);
    delete dialog;
}

TEST_F(GDialogBuilderTest, BlockBGRule) {
    struct Case {
        const char* blockBG;
        std::string controls;
        int flag;
    };
    // The expected flag is not the BlockBG attribute copied over. An attribute of 1 gives 0 in the
    // second row, and an attribute of 0 gives 1 in the first and fourth rows.
    const Case cases[] = {
        // The background away from the origin sets the flag.
        {"0", Button("lbl", 0, 0, "ClassId=\"GStaticLabel\"") + Button("bg", 10, 0, "ClassId=\"GBackground\""), 1},
        {"1", Button("bg", 10, 0, "ClassId=\"GBackground\""), 0},
        {"0", Button("bg", 0, 0, "ClassId=\"GBackground\""), 0},
        // A static label counts only as the first Control element.
        {"0", Button("lbl", 5, 5, "ClassId=\"GStaticLabel\""), 1},
        {"0", "<Control Type=\"UNKNOWN\"/>" + Button("lbl", 5, 5, "ClassId=\"GStaticLabel\""), 0},
    };
    // bg.xml is rewritten for each case, and the control markup is printed on failure so the
    // failing row can be told apart.
    for (const Case& c : cases) {
        WriteDialog("bg.xml", std::string("<Dialog BlockBG=\"") + c.blockBG + "\">" + c.controls + "</Dialog>");
        GDialog* dialog = Build("bg.xml");
        EXPECT_EQ(dialog->GetBlockBG(), c.flag) << c.controls;
        dialog->Detach();
        delete dialog;
    }
}

TEST_F(GDialogBuilderTest, EveryControlIsReadWhateverStandsBetween) {
    // The Listeners element between the two buttons does not stop the reading, and the Control
    // without a Type is dropped. Two controls remain, indexed in file order, and
    // DefaultControlName picks btnTwo at index 1.
    WriteDialog("order.xml", "<Dialog DefaultControlName=\"btnTwo\">" + Button("btnOne", 0, 0) +
                                 "<Listeners/>" + Button("btnTwo", 20, 0) + "<Control Name=\"noType\"/></Dialog>");
    GDialog* dialog = Build("order.xml");
    GControlCollection* controls = dialog->GetControlCollection();
    ASSERT_EQ(controls->Count(), 2);
    EXPECT_TRUE(controls->At(0)->GetName() == "btnOne");
    EXPECT_TRUE(controls->At(1)->GetName() == "btnTwo");
    EXPECT_EQ(controls->GetDefaultControl(), controls->At(1));
    EXPECT_FALSE(LogHas("Control class with id"));  // a Control without Type is skipped silently
    dialog->Detach();
    delete dialog;
}

TEST_F(GDialogBuilderTest, AnUnknownAnimatorWritesTwoLinesAndLeavesTheControlWithout) {
    WriteDialog("anim.xml",
                "<Dialog><Control Type=\"TESTBUTTON\" Name=\"btnA\"><Animator Class=\"GNoAnimator\"/></Control></Dialog>");
    GDialog* dialog = Build("anim.xml");
    // The two lines must appear in this order: first the animator registry's refusal, then the
    // line naming the control class.
    EXPECT_TRUE(LogHasInOrder("DefAnimator class with id:GNoAnimator: not registered",
                              "Cannot create animator GNoAnimator.Control class with id:TESTBUTTON:"));
    // The control is still created even though its animator could not be made.
    ASSERT_NE(Control(dialog, "btnA"), nullptr);
    EXPECT_EQ(Control(dialog, "btnA")->GetAnimator(), nullptr);
    EXPECT_EQ(Control(dialog, "btnA")->GetEventHandlerCount(), 0);  // the root has no handler yet
    dialog->Detach();
    delete dialog;
}

TEST_F(GDialogBuilderTest, ASecondRegistrationIsRefusedAndTheFirstStays) {
    GClassRegistry& registry = GClassRegistry::Instance();
    // The fixture has already registered TESTBUTTON, so this call returns 0 and the first factory
    // stays. A factory returning null would have left btnA missing.
    EXPECT_EQ(registry.RegisterControl("TESTBUTTON", "", [](GXmlNode*, GInterface*) -> GBaseControl* {
        return nullptr;
    }), 0);
    // The state registry likewise refuses a second registration of a known name, even with a null
    // creator.
    EXPECT_EQ(GStateRegistry::Instance().Register("GDialogNormalState", nullptr), 0);
    WriteDialog("dup.xml", "<Dialog>" + Button("btnA", 0, 0) + "</Dialog>");
    GDialog* dialog = Build("dup.xml");
    EXPECT_NE(Control(dialog, "btnA"), nullptr);
    dialog->Detach();
    delete dialog;

    // Still only one control type is listed, and its default animator is the one from the first
    // registration.
    GArray<GString> types;
    registry.GetControlTypes(types);
    ASSERT_EQ(types.Count(), 1u);
    EXPECT_TRUE(types[0] == "TESTBUTTON");
    EXPECT_TRUE(registry.GetDefaultAnimator("TESTBUTTON") == GCString("TestAnimator"));
}

TEST_F(GDialogBuilderTest, SaveXmlWritesTheDialogsOwnAttributes) {
    WriteDialog("save.xml", "<Dialog Name=\"Save\" BlockBG=\"1\" DefaultControlName=\"btnA\" EscCommand=\"cmClose\">" +
                                Button("btnA", 0, 0) + "</Dialog>");
    GDialog* dialog = Build("save.xml");
    GXmlDocument out;
    ASSERT_TRUE(out.LoadFromText(GString("<Dialog/>")));
    GXmlNode* element = out.GetFirstChild("Dialog");
    // SaveXml writes into an existing Dialog element and returns 1. StateNormal is written even
    // though the source never named it, while StateWait is not written at all, so the fallback
    // "none" comes back.
    EXPECT_EQ(dialog->SaveXml(element), 1);
    EXPECT_TRUE(element->GetAttrString("Name", "") == "Save");
    EXPECT_EQ(element->GetAttrInt("BlockBG", -1), 1);
    EXPECT_TRUE(element->GetAttrString("DefaultControlName", "") == "btnA");
    EXPECT_TRUE(element->GetAttrString("EscCommand", "") == "cmClose");
    EXPECT_TRUE(element->GetAttrString("StateNormal", "") == "GDialogNormalState");
    EXPECT_TRUE(element->GetAttrString("StateWait", "none") == "none");
    dialog->Detach();
    delete dialog;
}

}  // namespace
