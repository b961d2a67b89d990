#include "gui/GDialogApplication.h"

#include <algorithm>

#include "gui/GDialogState.h"
#include "tests/gui/GuiFixture.h"

namespace {

using namespace guitest;

class GDialogApplicationTest : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        WriteDialog("a.xml", "<Dialog Name=\"A\">" + Button("btnA", 0, 0) + "</Dialog>");
        WriteDialog("b.xml", "<Dialog Name=\"B\">" + Button("btnB", 0, 0) + "</Dialog>");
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

TEST_F(GDialogApplicationTest, ClosingTheLastDialogEndsTheApplication) {
    Push("a.xml");
    Root()->PostCommandList("cmCloseDialog");
    app->OnUpdate(30);
    EXPECT_FALSE(platform.windowCreated);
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
