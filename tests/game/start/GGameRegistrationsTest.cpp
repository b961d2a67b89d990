// The classes a dialog file may name, registered at start-up in their fixed
// order; a duplicate id is refused and the first creator kept. The editor
// adds an element of every kind it offers that builds again into the same.
#include "game/start/GGameRegistrations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../app/DemoGameSupport.h"
#include "core/GXml.h"
#include "gui/GBaseControl.h"
#include "gui/GCAnimator.h"
#include "gui/GClassRegistry.h"
#include "gui/GDialogState.h"
#include "gui/GInterfaceEditor.h"

namespace {

// The dialog files' classes in their registration order.
const std::vector<std::string> kControls = {
    "BUTTON",       "CHECKBOX",      "CONTAINER",   "BACKGROUND",  "STATIC LABEL", "TEXT COLUMN",
    "BMP TEXT COLUMN", "LIST BOX",   "OLD CONTROL", "PROGRESS BAR", "RADIO BUTTON", "RADIO GROUP",
    "SLIDER",       "TAB CONTROL",   "TEXTEDIT",    "TEXT LABEL",  "TTFHTML VIEW", "TTFHTML BOX"};
const std::vector<std::string> kAnimators = {
    "GStButtonAnimator", "GStCheckBoxAnimator", "GFlashPlayerAnimator", "GBaseGroupControlAnimator",
    "GStBackgroundAnimator", "GStStaticLabelAnimator", "GStTtfTextColumnAnimator", "GStBmpTextColumnAnimator",
    "GOldControlContainerAnimator", "GStProgressBarAnimator", "GFlashProgressBarAnimator", "GStSliderBarAnimator",
    "GStBmpFontButtonAnimator", "GStBMPTextEditAnimator", "GStBmpTextLabelAnimator", "GStTtfButtonAnimator",
    "GStFlashTtfButtonAnimator", "GTextEditAnimator", "GStTextLabelAnimator", "GStTtfTextLabelAnimator",
    "GTTFDoubleTextLabelAnimator", "GTTFDoubleTextLabelAnimatorAppearAlpha", "GStTtfHtmlViewAnimator",
    "GBoxButtonAnimator", "GMaskedSliderBarAnimator", "GBoxLabelAnimator", "GIconButtonAnimator",
    "GTTFTextCheckBoxAnimator", "GOverButtonAnimator", "GOverButtonAnimatorEx", "GAnimatedOverButtonAnimator",
    "GAnimatedStaticLabel"};
const std::vector<std::string> kUserData = {"GMyData"};
const std::vector<std::string> kStates = {
    "GDialogStandardAppear", "GDialogStandardDisappear", "GDialogStandardWait", "GDialogStandardCanDelete",
    "GDialogStandardInvisible", "GDialogNormalState", "GAppearStateMovingDown", "GDisappearStateMovingDown",
    "GMainMenuNormalState", "GEnterNameNormalState", "GOptionsNormalState", "GOptionsAppearState",
    "GProfileNormalState", "GOutroNormalState", "GTrophyRoomNormalState", "GMapNormalState",
    "GHallOfFameNormalState", "GStatisticNormalState", "GDialogNormalStateEx", "GRoomNormalState",
    "GBonusesStoreNormalState", "GMovedPanelsNormalState", "GLocalMenuDisappearState", "GMovedPanelsDisappearState",
    "GStoryNormalState", "GWorkshopBoxesNormalState", "GPreviewNormalState", "GUpgradeNormalState",
    "GWorkshopNormalState", "GSoldNormalState", "GPreviewExteriorNormalState", "GClientsNormalState",
    "GHelpNormalState", "GUpgradeAlertNormalState", "GHidedMenuNormalState", "GCreditsNormalState",
    "GZoomNormalState", "GCreditsAppearState", "GInfoNormalState", "GGameCompleteNormalState",
    "GTutorialGoalNormalState", "GIntroWnd", "GPreloaderWnd"};
// What the project registers beyond them: the older edits read from cfg
// datasets, the question that names the player to delete, the store dressed
// by the upgrades, and the states of the controls' and the store controls'
// demo dialogs.
const std::vector<std::string> kExtraControls = {"GEdit"};
const std::vector<std::string> kExtraAnimators = {"GEditAnimator", "GEditTextAnimator"};
const std::vector<std::string> kExtraStates = {"GDeletePlayerNormalState", "GStoreNormalState", "GControlsDemoState",
                                               "GEditsDemoState", "GLegacyDemoState", "GStoreControlsDemoState"};

std::vector<std::string> Names(const GArray<GString>& list) {
    std::vector<std::string> out;
    for (const GString& name : list) out.push_back(name.CStr());
    return out;
}

// The registered names: every listed one, in list order, then the extras;
// nothing else, nothing twice and nothing missing. A failure names the id
// that is out of place or unknown, and the one it should come after.
void ExpectTable(const char* what, const std::vector<std::string>& registered, const std::vector<std::string>& list,
                 const std::vector<std::string>& extras) {
    std::vector<std::string> order = list;
    order.insert(order.end(), extras.begin(), extras.end());
    auto place = [&order](const std::string& name) -> long {
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] == name) return long(i);
        return -1;
    };
    long last = -1;
    std::string lastName = "(the start)";
    for (const std::string& name : registered) {
        const long at = place(name);
        if (at < 0) {
            ADD_FAILURE() << what << ": \"" << name << "\" is registered but not in the table; add it at its place"
                          << " (it is registered after \"" << lastName << "\")";
            continue;
        }
        if (at <= last)
            ADD_FAILURE() << what << ": \"" << name << "\" is out of place: registered after \"" << lastName
                          << "\", but the fixed order puts it before";
        else
            last = at, lastName = name;
    }
    // Every name of the table and every extra is registered.
    for (const std::string& name : order) {
        bool found = false;
        for (const std::string& r : registered) found = found || r == name;
        if (!found)
            ADD_FAILURE() << what << ": " << (place(name) >= long(list.size()) ? "the extra \"" : "\"") << name
                          << "\" is not registered";
    }
}

}  // namespace

TEST(GameRegistrations, TheTableInItsOrderAndADuplicateRefused) {
    GClassRegistry& classes = GClassRegistry::Instance();
    GStateRegistry& states = GStateRegistry::Instance();
    classes.ClearAll();
    states.ClearAll();
    RegisterGameClasses();

    GArray<GString> list;
    classes.GetControlTypes(list);
    ExpectTable("control types", Names(list), kControls, kExtraControls);
    list.Clear();
    classes.GetAnimatorClasses(list);
    ExpectTable("animator classes", Names(list), kAnimators, kExtraAnimators);
    list.Clear();
    classes.GetUserDataClasses(list);
    ExpectTable("user-data classes", Names(list), kUserData, {});
    list.Clear();
    states.GetClassIds(list);
    ExpectTable("dialog states", Names(list), kStates, kExtraStates);

    // The editor's state picker lists the same ids in the same order.
    GArray<GString> picked;
    GInterfaceEditor().GetStateIds(picked);
    EXPECT_EQ(Names(list), Names(picked));

    // Running again changes nothing: every id is refused as a duplicate.
    RegisterGameClasses();
    GArray<GString> again;
    states.GetClassIds(again);
    EXPECT_EQ(Names(list), Names(again));

    // A duplicate keeps the first creator.
    EXPECT_EQ(0, classes.RegisterControl("BUTTON", "GStCheckBoxAnimator",
                                         [](GXmlNode*, GInterface*) -> GBaseControl* { return nullptr; }));
    EXPECT_EQ(GCString("GStButtonAnimator"), classes.GetDefaultAnimator("BUTTON"));
    EXPECT_EQ(0, states.Register("GDialogNormalState", []() -> GDialogState* { return nullptr; }));
    GDialogState* state = states.Create("GDialogNormalState", nullptr, nullptr);
    ASSERT_NE(nullptr, state);
    delete state;
}

// The editor over the demo data: every kind its lists offer is added as an
// element that builds again into the same kind, every state its picker
// offers is made, and what the lists leave out no dialog file can make.
class EditorAddsEveryKind : public DemoGame {
protected:
    void SetUp() override {
        boot = true;
        DemoGame::SetUp();
    }
};

TEST_F(EditorAddsEveryKind, AddedElementsBuildAgainIntoTheSameKind) {
    if (!app) return;  // skipped: no demo data
    GInterfaceEditor editor;
    ASSERT_EQ(1, editor.AttachTo(app->GetTopDialog()));
    editor.OnChar('q');
    GXmlNode* dialogElement = editor.GetSelected();
    ASSERT_NE(nullptr, dialogElement);
    GArray<GString> types;
    editor.GetControlTypes(types);
    for (uint32_t i = 0; i < types.Count(); ++i) {
        editor.Select(dialogElement);
        const std::string type = types[i].CStr();
        GXmlNode* element = editor.AddControl(int(i));
        ASSERT_NE(nullptr, element) << type;
        EXPECT_EQ(type, std::string(element->GetAttrString("Type", "").CStr()));
        GBaseControl* again = GClassRegistry::Instance().CreateControl(element, nullptr);
        ASSERT_NE(nullptr, again) << type;
        EXPECT_EQ(type, std::string(again->GetTypeName().CStr())) << type;
        delete again;
    }
    GArray<GString> animators;
    editor.GetAnimatorClasses(animators);
    for (uint32_t i = 0; i < animators.Count(); ++i) {
        editor.Select(dialogElement);
        const std::string id = animators[i].CStr();
        GXmlNode* element = editor.AddAnimator(int(i));
        ASSERT_NE(nullptr, element) << id;
        const GString written = element->GetAttrString("Class", "");
        GCAnimator* again = GClassRegistry::Instance().CreateAnimator(written.CStr(), element, nullptr);
        ASSERT_NE(nullptr, again) << id;
        EXPECT_EQ(id, std::string(written.CStr())) << id;
        delete again;
    }
    // Left out: the names of the cfg datasets' kinds and of those no dialog
    // file makes, and only those.
    GArray<GString> registered;
    GClassRegistry::Instance().GetControlTypes(registered);
    GClassRegistry::Instance().GetAnimatorClasses(registered);
    std::vector<std::string> offered = Names(types), left;
    for (const std::string& id : Names(animators)) offered.push_back(id);
    for (const std::string& name : Names(registered))
        if (std::find(offered.begin(), offered.end(), name) == offered.end()) left.push_back(name);
    EXPECT_EQ((std::vector<std::string>{"OLD CONTROL", "GEdit", "GStTextLabelAnimator", "GEditAnimator",
                                        "GEditTextAnimator"}),
              left);
    GArray<GString> states;
    editor.GetStateIds(states);
    for (const GString& id : states) {
        std::unique_ptr<GDialogState> state(GStateRegistry::Instance().Create(id.CStr(), nullptr, nullptr));
        ASSERT_NE(nullptr, state) << id.CStr();
        EXPECT_EQ(std::string(id.CStr()), state->GetClassId().CStr());
    }
}
