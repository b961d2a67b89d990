/*
 * Tests the registration of the standard control types and animator classes. It also tests how
 * dialog loading copes with missing pictures, unknown or failing animator factories, and the XML
 * kept by controls. Occurrences counts exact name matches in a registry list, so a duplicate
 * registration shows as a count above one. Dialogs are written and pushed through the fixture, and
 * alerts and log lines are read from its platform.
 */
#include "gui/controls/GStandardControls.h"

#include <algorithm>

#include "gui/controls/GButton.h"
#include "gui/controls/GStaticLabel.h"
#include "tests/gui/controls/ControlsFixture.h"

namespace {

using namespace ctltest;

class GStandardControlsTest : public ControlsFixture {};

int Occurrences(const GArray<GString>& names, const char* name) {
    int n = 0;
    for (const GString& each : names) n += each == name;
    return n;
}

TEST_F(GStandardControlsTest, RegistrationRunsAgainWithoutDoubles) {
    // This registration repeats one the test expects to be harmless: each type and class must
    // still appear exactly once.
    RegisterStandardControls();
    GArray<GString> types, animators;
    GClassRegistry::Instance().GetControlTypes(types);
    GClassRegistry::Instance().GetAnimatorClasses(animators);
    for (const char* type : {"BUTTON", "STATIC LABEL", "BACKGROUND", "CONTAINER"})
        EXPECT_EQ(Occurrences(types, type), 1) << type;
    for (const char* cls :
         {"GStButtonAnimator", "GStStaticLabelAnimator", "GStBackgroundAnimator", "GBaseGroupControlAnimator"})
        EXPECT_EQ(Occurrences(animators, cls), 1) << cls;
    EXPECT_EQ(GClassRegistry::Instance().GetDefaultAnimator("CONTAINER"), GCString("GBaseGroupControlAnimator"));
    EXPECT_EQ(GClassRegistry::Instance().GetDefaultAnimator("STATIC LABEL"), GCString("GStStaticLabelAnimator"));

    // A new GUI root starts from an empty registry.
    TearDown();
    SetUp();
    AddButtonPictures("btn", 8, 8);
    WriteDialog("r.xml", "<Dialog>" + StdButton("btnAgain", "btn", 0, 0) + "</Dialog>");
    EXPECT_NE(dynamic_cast<GButton*>(Control(Push("r.xml"), "btnAgain")), nullptr);
}

TEST_F(GStandardControlsTest, AMissingPictureDrawsNothingAndAlertsOnceWithoutBlocking) {
    AddPicture("first", 8, 8);  // would be counted as the pictures after a missing one
    WriteDialog("m.xml", "<Dialog>" + StdButton("btnLost", "nope", 0, 0) + StdLabel("lblLost", "gone", 0, 0) +
                             "</Dialog>");
    GDialog* dialog = Push("m.xml");
    // A missing picture must not block the dialog; it stays in its normal state.
    ASSERT_TRUE(dialog->IsNormal());
    // One alert; the second picture missing from the same pack goes to the log.
    EXPECT_EQ(platform.alerts, (std::vector<std::string>{"Cannot find bitmap nope"}));

    auto* button = static_cast<GStButtonAnimator*>(Control(dialog, "btnLost")->GetAnimator());
    // All three button looks have index -1, and the sprite stays hidden even in the hover look.
    EXPECT_EQ(button->GetNormalBitmap(), -1);
    EXPECT_EQ(button->GetHoverBitmap(), -1);
    EXPECT_EQ(button->GetPressedBitmap(), -1);
    EXPECT_FALSE(button->GetSprite()->visible);
    button->SetAnimState(kLookHover);
    EXPECT_FALSE(button->GetSprite()->visible);

    auto* label = static_cast<GStStaticLabelAnimator*>(Control(dialog, "lblLost")->GetAnimator());
    EXPECT_EQ(label->GetBitmapIndex(), -1);
    EXPECT_EQ(label->GetSprite()->BitmapIndex(), -1);
}

TEST_F(GStandardControlsTest, AnAnimatorThatCannotBeMadeIsALogLineNotAnAlert) {
    // The factory returns null, so creation fails even though the class is found.
    GClassRegistry::Instance().RegisterAnimator("Refusing", [](GXmlNode*, GInterface*, GBaseControl*) {
        return static_cast<GCAnimator*>(nullptr);
    });
    WriteDialog("n.xml",
                "<Dialog><Control Type=\"BUTTON\" Name=\"btnNoClass\"><Animator Class=\"NoSuchAnimator\"/></Control>"
                "<Control Type=\"BUTTON\" Name=\"btnRefused\"><Animator Class=\"Refusing\"/></Control>"
                "<Control Type=\"BUTTON\" Name=\"btnBare\"/></Dialog>");
    GDialog* dialog = Push("n.xml");
    EXPECT_TRUE(platform.alerts.empty());
    EXPECT_TRUE(LogHas("NoSuchAnimator"));
    EXPECT_TRUE(LogHas("Cannot create animator Refusing"));
    // Each of the three buttons exists without an animator and answers 0 to hit tests and clicks.
    for (const char* name : {"btnNoClass", "btnRefused", "btnBare"}) {
        GBaseControl* control = Control(dialog, name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->GetAnimator(), nullptr);
        EXPECT_EQ(control->HitTest(0, 0), 0);
        EXPECT_EQ(control->OnLButtonDown(0, 0), 0);
    }
}

TEST_F(GStandardControlsTest, FactoriesKeepTheirElementAndTheCommonKeys) {
    AddPicture("icon", 4, 4);
    // The label is placed at 3,4 so the animator's position can be checked against the XML.
    WriteDialog("k.xml", "<Dialog>" + StdLabel("lblKeys", "icon", 3, 4) + "</Dialog>");
    GDialog* dialog = Push("k.xml");
    GBaseControl* label = Control(dialog, "lblKeys");
    ASSERT_NE(label->GetXmlNode(), nullptr);
    EXPECT_EQ(label->GetXmlNode()->GetAttrString("Name", ""), "lblKeys");
    EXPECT_EQ(label->GetAnimatorClassName(), "GStStaticLabelAnimator");
    // The animator holds the control element's own first Animator child, compared by pointer.
    EXPECT_EQ(label->GetAnimator()->GetXmlNode(), label->GetXmlNode()->GetFirstChild("Animator"));
    EXPECT_EQ(label->GetAnimator()->GetPos().x, 3);
    EXPECT_EQ(label->GetAnimator()->GetPos().y, 4);
}

}  // namespace
