/*
 * Builds each GUI test on a fresh application. SetUp prepares the "ui" folder and the bitmap pack,
 * clears the shared control journal and registers the classes. It then creates TestApp, whose
 * OnInit builds the root interface with the listener factory from MakeListenerFactory. Subclasses
 * override that one hook to supply listeners, and it is read while the app is created. The helpers
 * write dialog files, build or push dialogs from them, and search the HTML log "gui.html" that
 * Init was given.
 */
#pragma once
// A headless application with a GUI root over a fresh data folder, the
// framework's classes and the test control "TESTBUTTON" with its animator
// "TestAnimator" registered. Dialog files are written scrambled with the
// dialog key into the interface folder "ui/"; the root's bitmap store opens
// a one-image pack ("DOT", 1 x 1) in the folder "800x600".
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "graphics/GBitmapPackWriter.h"
#include "gui/GClassRegistry.h"
#include "gui/GCommand.h"
#include "gui/GDialog.h"
#include "gui/GDialogApplication.h"
#include "gui/GInterface.h"
#include "platform/GHeadlessPlatform.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/FileText.h"
#include "tests/support/ScopedDataFolder.h"

namespace guitest {

// The factory registered for "TESTBUTTON" reads every attribute with a default, so a bare element
// still gives a named, ready button. Group is narrowed to int16_t. The animator class comes from
// the first Animator child, if there is one. Ready() makes the button visible, focusable and idle
// before the dialog receives it.
inline GBaseControl* MakeTestButton(GXmlNode* element, GInterface*) {
    auto* control = new TestControl;
    control->SetNameString(element->GetAttrString("Name", ""));
    control->SetOnClickCommand(element->GetAttrString("OnClick", "").CStr());
    control->SetGroup(int16_t(element->GetAttrInt("Group", 0)));
    control->SetDblClick(element->GetAttrInt("DblClick", 0));
    control->keyboard = element->GetAttrInt("Keyboard", 0);
    control->classId = element->GetAttrString("ClassId", "TestControl").CStr();
    if (GXmlNode* animator = element->GetFirstChild("Animator"))
        control->SetAnimatorClassName(animator->GetAttrString("Class", "").CStr());
    control->Ready();
    return control;
}

// Width and Height default to 10, so an element that gives only Pos_x and Pos_y yields a 10 x 10
// rectangle. The element is kept on the animator.
inline GCAnimator* MakeTestAnimator(GXmlNode* element, GInterface*, GBaseControl*) {
    auto* animator = new TestAnimator(element->GetAttrInt("Pos_x", 0), element->GetAttrInt("Pos_y", 0),
                                      element->GetAttrInt("Width", 10), element->GetAttrInt("Height", 10));
    animator->SetXmlNode(element);
    return animator;
}

// Listeners by class id: "Stop" answers 1 (the report goes no further),
// "Pass" and "Dialog" answer 0; other ids make none. Each is made as
// Listener(id, verdict).
template <class Listener>
class VerdictListeners : public GListenerFactory {
public:
    GListener* CreateListener(const char* classId) override {
        const std::string id = classId;
        if (id == "Stop") return new Listener(id, 1);
        if (id == "Pass" || id == "Dialog") return new Listener(id, 0);
        // Any other id makes no listener, which the tests use to check that unknown classes are
        // skipped.
        return nullptr;
    }
};

class TestApp : public GDialogApplication {
public:
    int OnInit() override {
        auto* root = new GInterface;
        root->SetInterfaceDir("ui/");
        // The result is kept so SetUp can assert it, because OnInit itself returns 1 whatever Init
        // answers.
        initResult = root->Init(this, nullptr, listeners, nullptr, "gui.html");
        root->SetInterfaceDir("ui/");
        SetInterface(root);
        return 1;
    }
    void OnTopDialogChanged(GDialog* top) override {
        // Logging the new top dialog into the control journal lets tests check the order of top
        // changes against control calls.
        TestControl::Journal().push_back("top " + std::string(top->GetDialogName().CStr()));
    }
    GListenerFactory* listeners = nullptr;
    int initResult = 0;
};

class GuiFixture : public ::testing::Test {
protected:
    ScopedDataFolder folder;
    GHeadlessPlatform platform;
    // Members are built in declaration order, so the platform exists before the scope that takes
    // it, and the scope ends before the platform goes.
    GHeadlessPlatform::Scope scope{platform};
    std::unique_ptr<TestApp> app;

    void SetUp() override {
        ASSERT_TRUE(folder.Ok());
        mkdir("ui", 0755);
        WriteBitmapPack();
        // The journal is a function-local static that outlives each test, so it must be emptied
        // here.
        TestControl::Journal().clear();
        RegisterFrameworkClasses();
        GClassRegistry::Instance().RegisterControl("TESTBUTTON", "TestAnimator", MakeTestButton);
        GClassRegistry::Instance().RegisterAnimator("TestAnimator", MakeTestAnimator);
        app.reset(new TestApp);
        // The factory must be in place before Create, because the initResult check right after
        // Create shows that OnInit has run by then.
        app->listeners = MakeListenerFactory();
        ASSERT_EQ(app->Create("Orbanta", "Orbanta", 800, 600, 0), 1);
        ASSERT_EQ(app->initResult, 1);
    }
    // The app is released here, before the members it was built over (scope, platform, folder) are
    // destroyed.
    void TearDown() override { app.reset(); }

    virtual GListenerFactory* MakeListenerFactory() { return nullptr; }

    static void WriteBitmapPack() {
        GPackImage dot;
        dot.name = "DOT";
        dot.width = dot.height = 1;
        // Three bytes: one RGB pixel for the 1 x 1 image.
        dot.pixels = {0, 0, 0};
        GBitmapPackWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Add(dot, &error)) << error;
        ASSERT_TRUE(writer.Write(GInterface::kDefaultFolder, &error)) << error;
    }

    GInterface* Root() const { return app->GetInterface(); }
    GCommandInvoker* Invoker() const { return Root()->GetCommandInvoker(); }

    static void WriteDialog(const char* name, const std::string& xml) {
        GXmlDocument document;
        ASSERT_TRUE(document.LoadFromText(GString(xml.c_str()))) << xml;
        // The file is saved scrambled with the dialog key under "ui/", the folder the root reads
        // dialogs from.
        ASSERT_TRUE(document.Save((std::string("ui/") + name).c_str(), ScramblerKeys::kDialogXml));
    }
    // A dialog built from the file, not yet on the stack.
    GDialog* Build(const char* name) {
        auto* dialog = new GDialog;
        // The dialog is returned even when Create fails, so a failure shows as a test error rather
        // than a null pointer.
        EXPECT_EQ(dialog->Create(Root(), name), 1) << name;
        return dialog;
    }
    GDialog* Push(const char* name) {
        GDialog* dialog = Build(name);
        // The application takes the dialog onto its stack.
        app->PushDialog(dialog);
        return dialog;
    }
    static std::string LogText() { return FileText("gui.html"); }
    static bool LogHas(const std::string& line) { return LogText().find(line) != std::string::npos; }
    // Both lines are in the log, the first before the second.
    static bool LogHasInOrder(const std::string& first, const std::string& second) {
        const std::string log = LogText();
        const size_t at = log.find(first);
        // The second search starts after the end of the first match, so one occurrence cannot
        // count as both lines. For example, in "ab", first "ab" and second "b" fail.
        return at != std::string::npos && log.find(second, at + first.size()) != std::string::npos;
    }
    static std::vector<std::string>& Journal() { return TestControl::Journal(); }
    static TestControl* Control(GDialog* dialog, const char* name) {
        // FindControl's result is cast without a check, so the named control must be a
        // TestControl. A null result stays null.
        return static_cast<TestControl*>(dialog->GetControlCollection()->FindControl(name));
    }
};

// A button at (x, y), 10 by 10 unless said otherwise.
inline std::string Button(const char* name, int x, int y, const std::string& extra = "", int w = 10, int h = 10) {
    // extra lands inside the Control start tag after Name. Button("b", 5, 6) gives an animator at
    // Pos_x 5, Pos_y 6, Width 10, Height 10.
    return "<Control Type=\"TESTBUTTON\" Name=\"" + std::string(name) + "\" " + extra +
           "><Animator Class=\"TestAnimator\" Pos_x=\"" + std::to_string(x) + "\" Pos_y=\"" + std::to_string(y) +
           "\" Width=\"" + std::to_string(w) + "\" Height=\"" + std::to_string(h) + "\"/></Control>";
}

}  // namespace guitest
