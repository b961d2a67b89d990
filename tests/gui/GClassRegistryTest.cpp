#include "gui/GClassRegistry.h"

#include <memory>
#include <string>

#include "core/GCfg.h"
#include "tests/gui/GuiFixture.h"

namespace {

using namespace guitest;

// Cfg twins of the fixture's test button and animator: the button takes its
// name and animator class from the node, the animator its place.
GBaseControl* MakeCfgButton(const GCfgNode* node, GInterface*) {
    auto* control = new TestControl;
    control->SetName(node->Get("Name", "").CStr());
    control->SetAnimatorClassName(node->Get("animator.Class", "").CStr());
    return control;
}

GCAnimator* MakeCfgAnimator(const GCfgNode* node, GInterface*, GBaseControl*) {
    return new TestAnimator(node->GetI("Pos_x", 0), node->GetI("Pos_y", 0), 10, 10);
}

struct CfgData : GUserDataStorage {
    int score = 0;
    uint32_t nodes = 0;
};

GUserDataStorage* MakeCfgData(const GCfgObjectList& objects) {
    auto* data = new CfgData;
    data->score = objects.Node(0).GetI("Score", -1);
    data->nodes = objects.Count();
    return data;
}

class GClassRegistryTest : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        GClassRegistry& registry = GClassRegistry::Instance();
        ASSERT_EQ(registry.RegisterControlCfg("CFGBUTTON", MakeCfgButton), 1);
        ASSERT_EQ(registry.RegisterAnimatorCfg("CfgAnimator", MakeCfgAnimator), 1);
        ASSERT_EQ(registry.RegisterUserDataStorage("CfgData", MakeCfgData), 1);
        handler = new GInterfaceEventHandler;
        Root()->SetEventHandler(handler);
    }

    // The tree of a cfg text (the parser writes into its own copy).
    static GCfgNode Parse(const std::string& text) {
        GCfgNode node;
        std::string copy = text;
        EXPECT_EQ(node.ParseBuffer(&copy[0], uint32_t(copy.size())), 1) << text;
        return node;
    }
    std::unique_ptr<GBaseControl> FromCfg(const std::string& text) {
        const GCfgNode node = Parse(text);
        return std::unique_ptr<GBaseControl>(GClassRegistry::Instance().CreateControlFromCfg(&node, &sink));
    }

    struct Sink : GControlEventSink {
        int OnControlCommand(GBaseControl*) override { return 0; }
        int OnControlEvent(GBaseControl*) override { return 0; }
    } sink;
    GInterfaceEventHandler* handler = nullptr;
};

TEST_F(GClassRegistryTest, CfgControlGetsItsAnimatorOwnerHandlerAndTypeName) {
    auto control = FromCfg("Type = CFGBUTTON Name = btnA animator { Class = CfgAnimator Pos_x = 5 Pos_y = 6 }");
    ASSERT_NE(control.get(), nullptr);
    EXPECT_TRUE(control->GetName() == "btnA");
    EXPECT_TRUE(control->GetTypeName() == "CFGBUTTON");
    EXPECT_EQ(control->GetOwner(), &sink);
    ASSERT_EQ(control->GetEventHandlerCount(), 1);
    EXPECT_EQ(control->GetEventHandler(0), handler);
    ASSERT_NE(control->GetAnimator(), nullptr);
    EXPECT_EQ(control->GetAnimator()->GetPos().x, 5);
    EXPECT_EQ(control->GetAnimator()->GetPos().y, 6);

    // Without the sub-object no animator is made.
    control = FromCfg("Type = CFGBUTTON Name = btnB");
    ASSERT_NE(control.get(), nullptr);
    EXPECT_EQ(control->GetAnimator(), nullptr);
}

TEST_F(GClassRegistryTest, CfgControlFailuresAndTheirLogLines) {
    // No type: nothing, silently.
    EXPECT_EQ(FromCfg("Name = btnA").get(), nullptr);
    EXPECT_FALSE(LogHas("Control class with id"));
    // A kind known only in the XML form makes no control from cfg, as every
    // kind registered by the game does.
    EXPECT_EQ(FromCfg("Type = TESTBUTTON").get(), nullptr);
    EXPECT_TRUE(LogHas("Control class with id:TESTBUTTON: not registered"));
    EXPECT_EQ(FromCfg("Type = NOSUCH").get(), nullptr);
    EXPECT_TRUE(LogHas("Control class with id:NOSUCH: not registered"));

    // An unknown animator class: both lines, in order, and a control without animator.
    auto control = FromCfg("Type = CFGBUTTON animator { Class = NoAnimator }");
    ASSERT_NE(control.get(), nullptr);
    EXPECT_EQ(control->GetAnimator(), nullptr);
    EXPECT_TRUE(LogHasInOrder("DefAnimator class with id:NoAnimator: not registered",
                              "Cannot create animator NoAnimator.Control class with id:CFGBUTTON:"));
    // An animator class known only in the XML form gives no animator, with no "not registered" line.
    control = FromCfg("Type = CFGBUTTON animator { Class = TestAnimator }");
    ASSERT_NE(control.get(), nullptr);
    EXPECT_EQ(control->GetAnimator(), nullptr);
    EXPECT_FALSE(LogHas("DefAnimator class with id:TestAnimator"));
}

TEST_F(GClassRegistryTest, CfgFactoriesFillTheSlotsOfKindsRegisteredForXml) {
    GClassRegistry& registry = GClassRegistry::Instance();
    EXPECT_EQ(registry.RegisterControlCfg("TESTBUTTON", MakeCfgButton), 1);
    EXPECT_EQ(registry.RegisterControlCfg("TESTBUTTON", MakeCfgButton), 0);
    EXPECT_EQ(registry.RegisterControlCfg("CFGBUTTON", MakeCfgButton), 0);
    EXPECT_EQ(registry.RegisterAnimatorCfg("TestAnimator", MakeCfgAnimator), 1);
    EXPECT_EQ(registry.RegisterUserDataStorageXml("CfgData", nullptr), 1);
    EXPECT_EQ(registry.RegisterControl("TESTBUTTON", "", MakeTestButton), 0);

    GArray<GString> types;
    registry.GetControlTypes(types);
    ASSERT_EQ(types.Count(), 2u);
    EXPECT_TRUE(types[0] == "TESTBUTTON");
    EXPECT_TRUE(types[1] == "CFGBUTTON");

    // The kind's default animator serves the cfg form too.
    auto control = FromCfg("Type = TESTBUTTON Name = btnA animator { Pos_x = 3 }");
    ASSERT_NE(control.get(), nullptr);
    ASSERT_NE(control->GetAnimator(), nullptr);
    EXPECT_EQ(control->GetAnimator()->GetPos().x, 3);
    // And the XML form still works.
    WriteDialog("x.xml", "<Dialog>" + Button("btnX", 0, 0) + "</Dialog>");
    GDialog* dialog = Build("x.xml");
    EXPECT_NE(Control(dialog, "btnX"), nullptr);
    dialog->Detach();
    delete dialog;
}

TEST_F(GClassRegistryTest, CfgUserDataIsMadeFromTheWholeList) {
    GClassRegistry& registry = GClassRegistry::Instance();
    const GCfgNode tree = Parse("UserData { class = CfgData Score = 7 } UserData { class = Other }"
                                "Unknown { class = Nope } Plain { Score = 1 }");
    std::unique_ptr<GUserDataStorage> made(registry.CreateUserDataStorageFromCfg(tree.FindObject("UserData")));
    auto* data = dynamic_cast<CfgData*>(made.get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->score, 7);
    EXPECT_EQ(data->nodes, 2u);

    EXPECT_EQ(registry.CreateUserDataStorageFromCfg(tree.FindObject("Plain")), nullptr);
    EXPECT_EQ(registry.CreateUserDataStorageFromCfg(tree.FindObject("Missing")), nullptr);
    EXPECT_FALSE(LogHas("UserDataStorage class with id"));
    EXPECT_EQ(registry.CreateUserDataStorageFromCfg(tree.FindObject("Unknown")), nullptr);
    EXPECT_TRUE(LogHas("UserDataStorage class with id:Nope: not registered"));

    // The class has no XML factory: a dialog's "UserData" element makes nothing.
    GXmlDocument document;
    ASSERT_TRUE(document.LoadFromText(GString("<UserData class=\"CfgData\"/>")));
    EXPECT_EQ(registry.CreateUserDataStorage(document.GetFirstChild("UserData")), nullptr);
}

}  // namespace
