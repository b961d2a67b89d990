// The zoom between screens: which pictures each pair of screens takes, the
// phases' timelines and the commands at their end, and the plain zoom that
// fades away over the store and closes once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "game/screens/GZoom.h"
#include "game/start/GScreenCommands.h"
#include "graphics/GSprite.h"
#include "gui/GBaseControl.h"
#include "gui/GCAnimator.h"
#include "gui/GCommandFactory.h"
#include "gui/controls/GBackground.h"
#include "gui/controls/GStaticLabel.h"
#include "../app/GameTestSupport.h"

namespace {

// A zoom screen file holding the two labels and two backgrounds the zoom drives; the fixture
// writes it under GZoomDialog's file name.
const char* const kZoomXml =
    "<Dialog Name=\"Zoom\" StateNormal=\"GZoomNormalState\">"
    "<Control Type=\"BACKGROUND\" Name=\"Background\"><Animator Class=\"GStBackgroundAnimator\" ID=\"-1\"/></Control>"
    "<Control Type=\"STATIC LABEL\" Name=\"lblBack\"><Animator Class=\"GStStaticLabelAnimator\" ID=\"DOT0\"/></Control>"
    "<Control Type=\"STATIC LABEL\" Name=\"lblFront\"><Animator Class=\"GStStaticLabelAnimator\" ID=\"DOT0\"/></Control>"
    "<Control Type=\"BACKGROUND\" Name=\"BackgroundFront\"><Animator Class=\"GStBackgroundAnimator\" ID=\"-1\"/>"
    "</Control></Dialog>";

class Zoom : public GameAppTest {
protected:
    // The game must be started before writing, since the file goes into the root's interface
    // folder.
    void SetUp() override {
        ASSERT_TRUE(folder.Ok());
        WriteTestPack();
        StartGame();
        Write(GZoomDialog::kFileName, kZoomXml);
    }
    // The text is parsed first, so a malformed file fails here, then saved with the dialog
    // scrambler key.
    void Write(const char* name, const char* xml) {
        GXmlDocument document;
        ASSERT_TRUE(document.LoadFromText(GString(xml)));
        const std::string path = std::string(Root()->GetInterfaceDir().CStr()) + name;
        ASSERT_TRUE(document.Save(path.c_str(), ScramblerKeys::kDialogXml));
    }
    GCommandInvoker* Invoker() const { return Root()->GetCommandInvoker(); }
    // "name(parameter)" of each command queued from index first on.
    std::vector<std::string> Posted(int first) const {
        std::vector<std::string> out;
        for (int i = first; i < Invoker()->QueueCount(); ++i) {
            const GCommand* c = Invoker()->Queued(i);
            std::string text = c->GetName().CStr();
            if (auto* show = dynamic_cast<const GShowDialogCommand*>(c)) text += "(" + show->FileName() + ")";
            if (auto* room = dynamic_cast<const GShowRoomCommand*>(c)) text += "(" + std::to_string(room->Value(0)) + ")";
            out.push_back(text);
        }
        return out;
    }
    // Yields -1 when the control is missing, its animator is neither a static label nor a
    // background, or it has no sprite.
    static int Alpha(GDialog& dialog, const char* name) {
        GBaseControl* control = dialog.GetControlCollection()->FindControl(name);
        GCAnimator* animator = control ? control->GetAnimator() : nullptr;
        GSprite* sprite = nullptr;
        if (auto* label = dynamic_cast<GStStaticLabelAnimator*>(animator)) sprite = label->GetSprite();
        if (auto* picture = dynamic_cast<GStBackgroundAnimator*>(animator)) sprite = picture->GetSprite();
        return sprite ? sprite->alpha : -1;
    }
};

// Each row gives the kind chosen for the pair, the phase it starts in, and the tick on which the
// closing commands are queued. "map.xml" and "Map.xml" lead to different rows, while both
// directions between the main menu and upgrade share kind 6.
TEST_F(Zoom, EachPairTakesItsRowAndPostsOnItsTick) {
    const struct {
        const char* from;
        const char* to;
        int kind, firstPhase, tick;
        std::vector<std::string> end;
    } cases[] = {
        {"store.xml", "map.xml", 1, 0, 87, {"cmDisappearDialog", "cmShowDialog(map.xml)"}},
        {"map.xml", "store.xml", 0, 0, 87, {"cmDisappearDialog", "cmShowDialog(store.xml)"}},
        {"map.xml", "3", 2, 2, 53, {"cmDisappearDialog", "cmShowRoom(3)"}},
        {"room.xml", "map.xml", 3, 2, 53, {"cmDisappearDialog", "cmShowDialog(map.xml)"}},
        {"main_menu.xml", "trophy_room.xml", 4, 0, 87, {"cmDisappearDialog", "cmShowDialog(trophy_room.xml)"}},
        {"trophy_room.xml", "main_menu.xml", 5, 0, 87, {"cmDisappearDialog", "cmShowDialog(main_menu.xml)"}},
        {"main_menu.xml", "upgrade.xml", 6, 0, 87, {"cmDisappearDialog", "cmShowDialog(upgrade.xml)"}},
        {"upgrade.xml", "main_menu.xml", 6, 0, 87, {"cmDisappearDialog", "cmShowDialog(main_menu.xml)"}},
        {"main_menu.xml", "trade_map.xml", 8, 2, 53, {"cmDisappearDialog", "cmShowDialog(trade_map.xml)"}},
        {"preloader.xml", "store.xml", 10, 2, 53, {"cmDisappearDialog", "cmShowDialog(store.xml)"}},
        {"Map.xml", "store.xml", 11, 0, 121, {"cmDisappearDialog", "cmShowDialog(store.xml)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        GZoomDialog zoom;
        // Create returns 1 when the file loads.
        ASSERT_EQ(zoom.Create(Root(), GZoomDialog::kFileName, c.from, c.to), 1);
        EXPECT_EQ(zoom.GetKind(), c.kind);
        EXPECT_EQ(zoom.GetPhase(), c.firstPhase);
        // Both labels start fully transparent.
        EXPECT_EQ(Alpha(zoom, "lblBack"), 0);
        EXPECT_EQ(Alpha(zoom, "lblFront"), 0);
        const int first = Invoker()->QueueCount();
        int tick = 0;
        // Ticks until anything is queued, stopping at 200 so a zoom that never posts fails instead
        // of hanging; tick ends at the count that posted.
        while (Invoker()->QueueCount() == first && tick < 200) {
            zoom.Tick();
            ++tick;
        }
        EXPECT_EQ(tick, c.tick);
        EXPECT_EQ(Posted(first), c.end);
        // Twenty more ticks must queue nothing more, so the two commands are posted once.
        for (int i = 0; i < 20; ++i) zoom.Tick();  // nothing more
        EXPECT_EQ(Invoker()->QueueCount(), first + 2);
        zoom.Detach();
    }
}

// The back label stays at 0 for two ticks, then gains 10 on every second tick: tick 3 gives 10,
// tick 5 gives 20, tick 3 + 2(n - 1) gives 10n, so tick 35 reaches 170.
TEST_F(Zoom, TheCloseUpFadesToHundredSeventyOnEverySecondTickFromTheThird) {
    GZoomDialog zoom;
    ASSERT_EQ(zoom.Create(Root(), GZoomDialog::kFileName, "store.xml", "map.xml"), 1);
    std::vector<int> back;
    for (int tick = 1; tick <= 40; ++tick) {
        zoom.Tick();
        back.push_back(Alpha(zoom, "lblBack"));
    }
    EXPECT_EQ(back[0], 0);
    EXPECT_EQ(back[1], 0);
    EXPECT_EQ(back[2], 10);   // the third tick
    EXPECT_EQ(back[3], 10);
    EXPECT_EQ(back[4], 20);
    EXPECT_EQ(back[32], 160);
    EXPECT_EQ(back[34], 170);  // the 17th step ends the close-up
    // From the close-up the phase goes straight to kTarget, and lblFront keeps alpha 0.
    EXPECT_EQ(zoom.GetPhase(), GZoomDialog::kTarget);  // the front label is skipped
    EXPECT_EQ(Alpha(zoom, "lblFront"), 0);
    zoom.Detach();
}

// With none of the zoom's controls the phases still run on the same 87-tick timeline.
TEST_F(Zoom, AFileWithoutTheTransitionsControlsStillEnds) {
    Write("bare.xml", "<Dialog Name=\"Zoom\"/>");
    GZoomDialog zoom;
    ASSERT_EQ(zoom.Create(Root(), "bare.xml", "store.xml", "map.xml"), 1);
    const int first = Invoker()->QueueCount();
    for (int tick = 0; tick < 87; ++tick) zoom.Tick();
    EXPECT_EQ(Posted(first), (std::vector<std::string>{"cmDisappearDialog", "cmShowDialog(map.xml)"}));
    zoom.Detach();
    GZoomDialog missing;
    // A file that does not exist makes Create return 0; Detach is still called.
    EXPECT_EQ(missing.Create(Root(), "none.xml", "store.xml", "map.xml"), 0);
    missing.Detach();
}

TEST_F(Zoom, ThePlainZoomFadesItsPictureAndClosesOnceOnTheEleventhUpdate) {
    GDialog plain;
    // The same file opened as a plain dialog; its StateNormal attribute makes the Normal state a
    // GZoomNormalState.
    ASSERT_EQ(plain.Create(Root(), GZoomDialog::kFileName), 1);
    plain.SetNormal();
    auto* state = dynamic_cast<GZoomNormalState*>(plain.GetCurrentState());
    ASSERT_NE(state, nullptr);
    const int first = Invoker()->QueueCount();
    std::vector<int> alphas;
    for (int update = 1; update <= 14; ++update) {
        state->Update();
        alphas.push_back(state->GetAlpha());
        // The disappear command is queued on update 11, when the alpha first reaches 0, and never
        // again.
        EXPECT_EQ(Invoker()->QueueCount(), first + (update >= 11 ? 1 : 0)) << "update " << update;
    }
    // Alpha falls by 25 from 230 on each update and is held at 0.
    EXPECT_EQ(alphas, (std::vector<int>{230, 205, 180, 155, 130, 105, 80, 55, 30, 5, 0, 0, 0, 0}));
    EXPECT_EQ(Posted(first), (std::vector<std::string>{"cmDisappearDialog"}));
    plain.Detach();

    // The same file under cmZoomTo: the state leaves the closing to the phases.
    GZoomDialog zoom;
    ASSERT_EQ(zoom.Create(Root(), GZoomDialog::kFileName, "map.xml", "3"), 1);
    zoom.SetNormal();
    // Map to room 3 posts on tick 53, so 52 ticks queue nothing; the one queued command is the
    // plain dialog's.
    for (int tick = 0; tick < 52; ++tick) zoom.Tick();
    EXPECT_EQ(Invoker()->QueueCount(), first + 1);
    zoom.Detach();
}

TEST_F(Zoom, ZoomToPushesATransitionDialog) {
    // cmZoomTo takes the two screens as a single "from,to" parameter.
    std::unique_ptr<GCommand> command(Root()->GetCommandFactory()->Create("cmZoomTo", "store.xml,map.xml"));
    ASSERT_NE(command, nullptr);
    const int dialogs = app->GetDialogCount();
    ASSERT_EQ(command->Execute(), 1);
    ASSERT_EQ(app->GetDialogCount(), dialogs + 1);
    auto* zoom = dynamic_cast<GZoomDialog*>(app->GetTopDialog());
    ASSERT_NE(zoom, nullptr);
    // The pushed zoom has the same kind as the store-to-map row above.
    EXPECT_EQ(zoom->GetKind(), GZoomDialog::kStoreToMap);
}

}  // namespace
