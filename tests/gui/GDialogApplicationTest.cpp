#include "gui/GDialogApplication.h"

#include <algorithm>

#include "gui/GCommandFactory.h"
#include "gui/GDialogState.h"
#include "tests/gui/GuiFixture.h"

namespace {

using namespace guitest;

// A state that plays for two frames and then finishes, as the animated
// Appear and Disappear states of the screens do.
class TwoFrameState : public GDialogState {
public:
    int Enter() override { return m_frames = 0; }
    int Update() override {
        if (++m_frames == 2) Finished();
        return 1;
    }

private:
    int m_frames = 0;
};

class GDialogApplicationTest : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        GStateRegistry::Instance().Register("TwoFrameState", [] { return static_cast<GDialogState*>(new TwoFrameState); });
        WriteDialog("a.xml", "<Dialog Name=\"A\">" + Button("btnA", 0, 0) + "</Dialog>");
        WriteDialog("b.xml", "<Dialog Name=\"B\">" + Button("btnB", 0, 0) + "</Dialog>");
        WriteDialog("slow.xml", "<Dialog Name=\"S\" StateAppear=\"TwoFrameState\" StateDisappear=\"TwoFrameState\">" +
                                    Button("btnS", 0, 0) + "</Dialog>");
    }
    // Frames until the top dialog is in its normal state; false when it never gets there.
    bool UntilNormal() {
        for (int i = 0; i < 5; ++i) {
            if (app->GetTopDialog() && app->GetTopDialog()->IsNormal()) return true;
            app->OnUpdate(30);
        }
        return false;
    }
};

TEST_F(GDialogApplicationTest, OnlyTheFirstPressAndReleaseOfAFrameReachTheDialog) {
    app->OnLButtonDown(5, 5);  // empty stack: the flag is still set
    GDialog* a = Push("a.xml");
    ASSERT_TRUE(a->IsNormal());
    Journal().clear();
    app->OnLButtonDown(5, 5);
    app->OnLButtonUp(5, 5);
    app->OnLButtonUp(5, 5);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "btnA Down"), 0);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "btnA Up"), 1);
    app->OnUpdate(30);
    Journal().clear();
    app->OnLButtonDown(5, 5);
    app->OnLButtonDown(5, 5);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "btnA Down"), 1);
}

TEST_F(GDialogApplicationTest, TheDialogBelowAClosedTopReturnsToNormalIsRepaintedAndNotTicked) {
    GDialog* a = Push("a.xml");
    GDialog* b = Push("b.xml");
    EXPECT_TRUE(a->IsWait());
    EXPECT_TRUE(b->IsNormal());
    app->OnUpdate(30);
    b->SetCanDelete();
    Journal().clear();
    platform.presented.clear();
    app->OnUpdate(30);
    EXPECT_EQ(app->GetDialogCount(), 1);
    EXPECT_EQ(app->GetTopDialog(), a);
    EXPECT_TRUE(a->IsNormal());
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "btnA Update"), 0);
    EXPECT_FALSE(platform.presented.empty());  // the full repaint
    app->OnUpdate(30);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "btnA Update"), 1);
}

TEST_F(GDialogApplicationTest, TwoDialogsReachingCanDeleteInOneFrameLeaveNothingToRepaint) {
    GDialog* a = Push("a.xml");
    GDialog* b = Push("b.xml");
    a->SetCanDelete();
    b->SetCanDelete();
    app->OnUpdate(30);  // under AddressSanitizer a stale repaint entry would be a use after free
    EXPECT_EQ(app->GetDialogCount(), 0);
    EXPECT_EQ(app->GetTopDialog(), nullptr);
    app->OnUpdate(30);
}

TEST_F(GDialogApplicationTest, AFirstDialogShownByAPostedCommandAppears) {
    EXPECT_EQ(Root()->PostCommandList("cmShowDialog(a.xml)"), 0);
    app->OnUpdate(30);
    ASSERT_EQ(app->GetDialogCount(), 1);
    EXPECT_TRUE(app->GetTopDialog()->IsNormal());
    EXPECT_FALSE(Invoker()->IsPriorityFilterOn());  // the standard Appear finished at once
    EXPECT_EQ(Journal().back(), "top A");
}

// A dialog name from a command stays inside the data folder: a sound dialog
// file reached through ".." is not shown, nor is an absolute name.
TEST_F(GDialogApplicationTest, ADialogNameLeadingOutOfTheDataFolderShowsNothing) {
    GXmlDocument outside;
    ASSERT_TRUE(outside.LoadFromText(GString(("<Dialog Name=\"Outside\">" + Button("btnO", 0, 0) + "</Dialog>").c_str())));
    ASSERT_TRUE(outside.Save("outside.xml", ScramblerKeys::kDialogXml));
    for (const char* command : {"cmShowDialog(../outside.xml)", "cmShowDialog(..\\..\\etc\\passwd)",
                                "cmShowDialog(/etc/passwd)"}) {
        Root()->PostCommandList(command);
        app->OnUpdate(30);
        EXPECT_EQ(app->GetDialogCount(), 0) << command;
    }
}

// While an animated Appear or Disappear plays, ordinary commands wait in the
// queue and the pointer reaches no control; the state's end releases them.
TEST_F(GDialogApplicationTest, AnimatedAppearHoldsCommandsUntilItFinishes) {
    Root()->PostCommandList("cmShowDialog(slow.xml)");
    app->OnUpdate(30);  // shown and ticked once
    GDialog* slow = app->GetTopDialog();
    ASSERT_TRUE(slow && slow->IsAppear());
    EXPECT_TRUE(Invoker()->IsPriorityFilterOn());
    Journal().clear();
    app->OnLButtonDown(2, 2);
    EXPECT_TRUE(Journal().empty());
    Root()->PostCommandList("cmShowDialog(a.xml)");
    app->OnUpdate(30);  // the second frame finishes the appear; the show waited
    EXPECT_TRUE(slow->IsNormal());
    EXPECT_FALSE(Invoker()->IsPriorityFilterOn());
    EXPECT_EQ(Invoker()->QueueCount(), 1);
    EXPECT_EQ(app->GetDialogCount(), 1);
    app->OnUpdate(30);
    EXPECT_EQ(app->GetDialogCount(), 2);
}

TEST_F(GDialogApplicationTest, AnimatedDisappearHoldsCommandsAndAWaitingShowKeepsTheApplication) {
    GDialog* slow = Push("slow.xml");
    ASSERT_TRUE(UntilNormal());
    Root()->PostCommandList("cmDisappearDialog;cmShowDialog(a.xml)");
    app->OnUpdate(30);
    EXPECT_TRUE(slow->IsDisappear());
    EXPECT_TRUE(Invoker()->IsPriorityFilterOn());
    EXPECT_EQ(Invoker()->QueueCount(), 1);  // the show waits behind the filter
    app->OnUpdate(30);
    EXPECT_TRUE(slow->IsCanDelete());
    EXPECT_FALSE(Invoker()->IsPriorityFilterOn());
    // The sweep empties the stack, but the waiting show keeps the game open.
    app->OnUpdate(30);
    ASSERT_EQ(app->GetDialogCount(), 1);
    EXPECT_STREQ(app->GetTopDialog()->GetDialogName().CStr(), "A");
    EXPECT_TRUE(platform.windowCreated);
}

// Every way of closing the last dialog ends the same way: once the dialog has
// left the stack (after its Disappear, when it has one) and nothing waits in
// the queue, the application closes.
struct CloseCase {
    const char* file;
    const char* command;
    int frames;  // until the window closes
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.file << " " << c.command; }

class LastDialogTest : public GDialogApplicationTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(LastDialogTest, LeavingItEndsTheApplication) {
    const CloseCase& c = GetParam();
    Push(c.file);
    ASSERT_TRUE(UntilNormal());
    Root()->PostCommandList(c.command);
    for (int frame = 1; frame < c.frames; ++frame) {
        app->OnUpdate(30);
        EXPECT_TRUE(platform.windowCreated) << "frame " << frame;
    }
    app->OnUpdate(30);
    EXPECT_EQ(app->GetDialogCount(), 0);
    EXPECT_FALSE(platform.windowCreated);
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, LastDialogTest,
                         ::testing::Values(CloseCase{"a.xml", "cmCloseTop", 2}, CloseCase{"a.xml", "cmCloseDialog", 2},
                                           CloseCase{"a.xml", "cmCloseDialog(A)", 2},
                                           CloseCase{"a.xml", "cmDisappearDialog", 2},
                                           CloseCase{"slow.xml", "cmDisappearDialog", 3},
                                           CloseCase{"slow.xml", "cmDisappearDialog(S)", 3}));

TEST_F(GDialogApplicationTest, AClosedDialogFollowedByAnotherKeepsTheApplication) {
    Push("a.xml");
    Root()->PostCommandList("cmCloseTop;cmShowDialog(b.xml)");
    app->OnUpdate(30);
    app->OnUpdate(30);
    ASSERT_EQ(app->GetDialogCount(), 1);
    EXPECT_STREQ(app->GetTopDialog()->GetDialogName().CStr(), "B");
    EXPECT_TRUE(platform.windowCreated);
}

// The top dialog redraws what changed and presents it; a skin change reloads
// every dialog from its file.
TEST_F(GDialogApplicationTest, RepaintTopAndChangeSkinCommands) {
    GDialog* a = Push("a.xml");
    GSprite dot;
    dot.visible = 1;
    dot.x = GFixed(20);
    dot.y = GFixed(30);
    ASSERT_TRUE(a->AddSprite(&dot));
    GCommandFactory* factory = Root()->GetCommandFactory();
    std::unique_ptr<GCommand> repaint(factory->Create("cmRepaintTopDialog", nullptr));
    platform.presented.clear();
    EXPECT_EQ(repaint->Execute(), 1);
    ASSERT_EQ(platform.presented.size(), 1u);
    EXPECT_EQ(platform.presented[0].x, 20);
    EXPECT_EQ(platform.presented[0].y, 30);
    EXPECT_EQ(platform.presented[0].w * platform.presented[0].h, 1);
    EXPECT_EQ(repaint->Execute(), 1);  // nothing changed since: nothing presented
    EXPECT_EQ(platform.presented.size(), 1u);
    a->RemoveSprite(&dot);

    WriteDialog("a.xml", "<Dialog Name=\"A\">" + Button("btnNew", 0, 0) + "</Dialog>");
    Root()->PostCommandList("cmChangeSkin");
    app->OnUpdate(30);
    EXPECT_EQ(app->GetTopDialog(), a);
    EXPECT_TRUE(a->IsNormal());
    EXPECT_NE(Control(a, "btnNew"), nullptr);
    EXPECT_EQ(Control(a, "btnA"), nullptr);

    app->RemoveDialogAt(0);
    EXPECT_EQ(repaint->Execute(), 0);  // no top dialog
}

TEST_F(GDialogApplicationTest, ReinitWithOnlyDialogsToDeleteClosesTheApplication) {
    GDialog* a = Push("a.xml");
    a->SetCanDelete();
    EXPECT_EQ(app->ReinitDialogs(), 0);
    EXPECT_EQ(app->GetDialogCount(), 0);
    EXPECT_FALSE(platform.windowCreated);
}

TEST_F(GDialogApplicationTest, ReinitLoadsEveryDialogAgainAndOnlyTheTopIsNormal) {
    GDialog* a = Push("a.xml");
    GDialog* b = Push("b.xml");
    EXPECT_EQ(app->ReinitDialogs(), 1);
    EXPECT_TRUE(a->IsWait());
    EXPECT_TRUE(b->IsNormal());
    EXPECT_NE(Control(a, "btnA"), nullptr);
    EXPECT_EQ(app->GetTopDialog(), b);
}

TEST_F(GDialogApplicationTest, ClipboardTextIsCutToTheBufferAndFoundByName) {
    platform.clipboard = std::string(5000, 'x');
    EXPECT_EQ(app->ReadClipboard(), 2047);
    EXPECT_EQ(std::string(Root()->GetClipboardBuffer()).size(), 2047u);

    GDialog* first = Push("a.xml");
    Push("a.xml");
    EXPECT_EQ(app->FindDialogByName("A"), first);
    EXPECT_EQ(app->FindDialogByName("none"), nullptr);
    EXPECT_EQ(app->GetDialogAt(-1), nullptr);
    EXPECT_EQ(app->GetDialogAt(2), nullptr);
    EXPECT_EQ(app->PopDialog(), 1);
    EXPECT_EQ(app->PopDialog(), 1);  // never the last one
    EXPECT_EQ(app->RemoveDialogAt(0), 0);
    EXPECT_EQ(app->GetTopDialog(), nullptr);
}

}  // namespace
