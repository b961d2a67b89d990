/*
 * Tests the framework commands: building them through the root's factory, posting command lists to
 * the invoker's queue, the priority filter, commands started by a click, showing a dialog that
 * hands its controls over, and filling the registries again after the root is destroyed. The
 * fixture supplies the root, the invoker, the app and the log. Queued commands run only when
 * app->OnUpdate is called, which is why the tests advance frames between steps.
 */
#include "gui/GCommandFactory.h"

#include "tests/gui/GuiFixture.h"

namespace {

using namespace guitest;

using GFrameworkCommandsTest = GuiFixture;

// PostCommandList returns how many commands could not be created. The others are queued in list
// order, and each failure is logged with the factory's error text.
TEST_F(GFrameworkCommandsTest, PostCommandListCountsFailuresAndQueuesTheRestInOrder) {
    EXPECT_EQ(Root()->PostCommandList(""), 0);
    EXPECT_EQ(Root()->PostCommandList("cmUnLock;cmNope;cmCancelWait"), 1);
    ASSERT_EQ(Invoker()->QueueCount(), 2);
    EXPECT_STREQ(Invoker()->Queued(0)->GetName().CStr(), "cmUnLock");
    EXPECT_STREQ(Invoker()->Queued(1)->GetName().CStr(), "cmCancelWait");
    EXPECT_TRUE(LogHas("Cannot create command: cmNope without parameters. Error description: Class not declared"));
    // cmShowDialog needs a file name, so without parameters it fails with "Invalid parameter".
    EXPECT_EQ(Root()->PostCommandList("cmShowDialog"), 1);
    EXPECT_TRUE(LogHas("Cannot create command: cmShowDialog without parameters. Error description: Invalid parameter"));
    // PostCommand returns 0 here, yet its log line still names the parameters it was given.
    EXPECT_EQ(Root()->PostCommand("cmNope", "x,y"), 0);
    EXPECT_TRUE(LogHas("Cannot create command: cmNope with parameters: x,y. Error description: Class not declared"));
}

TEST_F(GFrameworkCommandsTest, FactoryAnswersNamesAndParameters) {
    GCommandFactory* factory = Root()->GetCommandFactory();
    // The factory keeps the error from its last Create call; the successful call below resets it
    // to empty.
    EXPECT_EQ(factory->Create("", nullptr), nullptr);
    EXPECT_STREQ(factory->GetError(), "Class not declared");
    EXPECT_EQ(factory->Create("cmShowDialog", ""), nullptr);
    EXPECT_STREQ(factory->GetError(), "Invalid parameter");
    std::unique_ptr<GCommand> show(factory->Create("cmShowDialog", "store.xml"));
    ASSERT_NE(show, nullptr);
    EXPECT_STREQ(factory->GetError(), "");
    EXPECT_EQ(static_cast<GShowDialogCommand*>(show.get())->FileName(), "store.xml");

    // Closing, cancelling, unlocking and repainting have priority 1024; the remaining commands
    // have 0.
    const struct {
        const char* name;
        int priority;
    } priorities[] = {{"cmClose", 1024}, {"cmCancelWait", 1024}, {"cmUnLock", 1024}, {"cmRepaintTopDialog", 1024},
                      {"cmCloseTop", 0}, {"cmDisappearDialog", 0}, {"cmChangeSkin", 0}, {"cmEmpty", 0}};
    for (const auto& p : priorities) {
        std::unique_ptr<GCommand> command(factory->Create(p.name, nullptr));
        ASSERT_NE(command, nullptr) << p.name;
        EXPECT_EQ(command->GetPriority(), p.priority) << p.name;
        EXPECT_STREQ(command->GetName().CStr(), p.name);
    }
}

TEST_F(GFrameworkCommandsTest, WaitEndStateSwitchesTheFilterOnAtItsThreshold) {
    Root()->PostCommandList("cmWaitEndState(2000)");
    // The wait command runs on this update and turns on the invoker's priority filter with
    // threshold 2000.
    app->OnUpdate(30);
    EXPECT_TRUE(Invoker()->IsPriorityFilterOn());
    EXPECT_EQ(Invoker()->Threshold(), 2000);
    Root()->PostCommandList("cmCancelWait");
    app->OnUpdate(30);  // below 2000: it waits
    EXPECT_TRUE(Invoker()->IsPriorityFilterOn());
    // With the filter off, the held cmCancelWait runs on the next update.
    Invoker()->DisablePriorityFilter();
    app->OnUpdate(30);
    // Without a parameter the threshold becomes 1024, and cmUnLock, whose priority is 1024,
    // reaches it.
    Root()->PostCommandList("cmWaitEndState;cmUnLock");
    app->OnUpdate(30);
    EXPECT_EQ(Invoker()->Threshold(), 1024);
    EXPECT_FALSE(Invoker()->IsPriorityFilterOn());  // the unlock passed the new filter
}

TEST_F(GFrameworkCommandsTest, AClickRunsTheButtonsListAndADialogClosedByAnAbsentNameStays) {
    WriteDialog("a.xml", "<Dialog Name=\"A\">" + Button("btnA", 0, 0, "OnClick=\"cmDisappearDialog\"") + "</Dialog>");
    // No open dialog is named Store, so closing it does nothing and dialog A stays.
    Root()->PostCommandList("cmShowDialog(a.xml);cmCloseDialog(Store)");
    app->OnUpdate(30);
    ASSERT_EQ(app->GetDialogCount(), 1);
    // A click on the button runs its list on the next frame: the dialog
    // disappears and the frame after removes it.
    GDialog* dialog = app->GetTopDialog();
    // Point 2, 2 lies on the button at 0, 0; the click queues its OnClick list, which runs only on
    // the next update.
    app->OnLButtonDown(2, 2);
    app->OnLButtonUp(2, 2);
    EXPECT_EQ(Invoker()->QueueCount(), 1);
    app->OnUpdate(30);
    EXPECT_TRUE(dialog->IsCanDelete());
    app->OnUpdate(30);
    EXPECT_EQ(app->GetDialogCount(), 0);
}

// Records the controls the older way of showing a dialog hands over.
class ControlsShowDialogCommand : public GShowDialogCommand {
public:
    // Stores the collection it is handed so the test can compare it with the dialog's own.
    void OnControlsCreated(GControlCollection* controls) override { handed = controls; }
    GControlCollection* handed = nullptr;
};

TEST_F(GFrameworkCommandsTest, ShowDialogWithControlsHandsThemOverBeforeShowing) {
    WriteDialog("a.xml", "<Dialog Name=\"A\">" + Button("btnA", 0, 0) + "</Dialog>");
    ControlsShowDialogCommand missing;
    // SetParams accepts a missing file; the failure only appears at execution, which returns 0,
    // adds no dialog and hands nothing over.
    ASSERT_EQ(missing.SetParams(Root(), "missing.xml"), 1);
    EXPECT_EQ(missing.ExecuteWithControls(), 0);
    EXPECT_EQ(missing.handed, nullptr);
    EXPECT_EQ(app->GetDialogCount(), 0);

    ControlsShowDialogCommand show;
    ASSERT_EQ(show.SetParams(Root(), "a.xml"), 1);
    EXPECT_EQ(show.ExecuteWithControls(), 1);
    ASSERT_EQ(app->GetDialogCount(), 1);
    GDialog* dialog = app->GetTopDialog();
    EXPECT_EQ(show.handed, dialog->GetControlCollection());
    EXPECT_NE(show.handed->FindControl("btnA"), nullptr);
    EXPECT_EQ(show.Execute(), 1);  // the usual way hands nothing over
    EXPECT_EQ(app->GetDialogCount(), 2);
    // handed is still the first dialog's collection, which shows that Execute never called
    // OnControlsCreated.
    EXPECT_EQ(show.handed, dialog->GetControlCollection());
}

TEST_F(GFrameworkCommandsTest, InitWithoutALogGoesOnAndTheRegistriesCanBeFilledAgain) {
    app.reset();  // the root's destruction empties the registries
    GArray<GString> ids;
    GStateRegistry::Instance().GetClassIds(ids);
    EXPECT_EQ(ids.Count(), 0u);
    // Registering again restores the six state classes.
    RegisterFrameworkClasses();
    GStateRegistry::Instance().GetClassIds(ids);
    EXPECT_EQ(ids.Count(), 6u);

    GInterface root;
    // Init still returns 1 when the log's folder does not exist; it runs without a log, the
    // clipboard gets 2048, and failed commands are still counted.
    EXPECT_EQ(root.Init(nullptr, nullptr, nullptr, nullptr, "no/such/folder/log.html"), 1);
    EXPECT_EQ(root.GetLog(), nullptr);
    EXPECT_EQ(root.GetClipboardSize(), 2048);
    EXPECT_EQ(root.PostCommandList("cmNope"), 1);
}

}  // namespace
