// The intro and the preloader driven frame by frame on a fixture folder:
// their phases, what a key does, the store front the upgrades choose, and
// the commands each posts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "game/app/GFlashPlayerAnimator.h"
#include "game/app/GGameInterface.h"
#include "game/screens/GIntroWnd.h"
#include "game/start/GGameApplication.h"
#include "graphics/GBitmapPackWriter.h"
#include "graphics/GBitmapStore.h"
#include "gui/GCommand.h"
#include "gui/GCommandFactory.h"
#include "gui/GDialog.h"
#include "gui/controls/GProgressBar.h"
#include "gui/controls/GStaticLabel.h"
#include "platform/GHeadlessPlatform.h"
#include "support/ScopedDataFolder.h"
#include "../app/GameTestSupport.h"

namespace {

const char* const kPictures[] = {"DOT", "EX3", "up10", "up11", "up12", "up13"};

// Each picture is one pixel given as three zero bytes. An ASSERT inside this void helper only
// leaves the helper, so a failed Add or Write is reported while SetUp carries on.
void WritePack() {
    GBitmapPackWriter writer;
    std::string error;
    for (const char* name : kPictures) {
        GPackImage dot;
        dot.name = name;
        dot.width = dot.height = 1;
        dot.pixels = {0, 0, 0};
        ASSERT_TRUE(writer.Add(dot, &error)) << error;
    }
    ASSERT_TRUE(writer.Write("800x600", &error)) << error;
}

// Every label built here shows "DOT". That is why the store-front case with nothing bought expects
// the sign to still hold FindBitmap("DOT").
std::string Label(const char* name) {
    return std::string("<Control Type=\"STATIC LABEL\" Name=\"") + name +
           "\"><Animator Class=\"GStStaticLabelAnimator\" ID=\"DOT\"/></Control>";
}

// Parsing the text first makes malformed XML fail here rather than when the dialog is shown. The
// file is saved with the dialog key under the INTERFACE folder, where Show later finds it by file
// name alone.
void WriteDialog(const char* file, const std::string& xml) {
    GXmlDocument document;
    ASSERT_TRUE(document.LoadFromText(GString(xml.c_str())));
    ASSERT_TRUE(document.Save((std::string("800x600/INTERFACE/") + file).c_str(), ScramblerKeys::kDialogXml));
}

// Fixture that builds a minimal data folder (a picture pack and two scrambled dialogs) before the
// game starts, so the intro and preloader load real files. Tests then show one dialog directly and
// drive it with Tick, key and mouse calls.
class IntroAndPreloader : public GameAppTest {
protected:
    void SetUp() override {
        // The pack and both dialogs must be written before StartGame, so the game finds them in
        // this folder when it loads.
        ASSERT_TRUE(folder.Ok());
        WritePack();
        WriteDialog("intro.xml", "<Dialog Name=\"Intro\" StateNormal=\"GIntroWnd\">" + Label("Front") +
                                     Label("lblUpgrade") + Label("lblLabel1") + Label("lblOrbantaLogo") +
                                     Label("lblLogo") +
                                     "<Control Type=\"STATIC LABEL\" Name=\"Flash_movie\">"
                                     "<Animator Class=\"GFlashPlayerAnimator\" iwsFlashFile=\"intro.swf\"/>"
                                     "</Control></Dialog>");
        WriteDialog("preloader.xml",
                    "<Dialog Name=\"Preloader\" StateNormal=\"GPreloaderWnd\">"
                    "<Control Type=\"PROGRESS BAR\" Name=\"pbrProgress\">"
                    "<Animator Class=\"GStProgressBarAnimator\" ID=\"DOT,DOT\"/></Control></Dialog>");
        StartGame();
        // Draining the commands queued at startup leaves the queue holding only what the tested
        // dialog posts. That lets NewlyPosted start counting from zero.
        Invoker()->ExecuteQueued(-1);
    }
    GCommandInvoker* Invoker() const { return Root()->GetCommandInvoker(); }
    // Shows the dialog file at once; its Normal state has been entered.
    GDialog* Show(const char* file) {
        // Executing the command directly rather than queueing it means the dialog is on top, with
        // its Normal state entered, by the time Show returns.
        GShowDialogCommand show;
        EXPECT_EQ(show.SetParams(Root(), file), 1);
        EXPECT_EQ(show.Execute(), 1);
        return app->GetTopDialog();
    }
    // The commands queued since the last call, as names with the dialog
    // file of a cmShowDialog. Nothing runs them: the tests tick the dialogs
    // themselves rather than the application.
    std::vector<std::string> NewlyPosted() {
        std::vector<std::string> names;
        // m_seen is an index into the queue. Nothing executes commands after SetUp, so the queue
        // only grows, and each call returns just the entries added since the previous call.
        for (; m_seen < Invoker()->QueueCount(); ++m_seen) {
            const GCommand* command = Invoker()->Queued(m_seen);
            std::string name = command->GetName().CStr();
            // Only show commands get a suffix, giving names such as "cmShowDialog(preloader.xml)".
            if (auto* show = dynamic_cast<const GShowDialogCommand*>(command)) name += "(" + show->FileName() + ")";
            names.push_back(name);
        }
        return names;
    }
    int m_seen = 0;
};


// Returns null when the dialog's current state is not a GIntroWnd.
GIntroWnd* IntroOf(GDialog* dialog) { return dynamic_cast<GIntroWnd*>(dialog->GetCurrentState()); }

TEST_F(IntroAndPreloader, TheIntroRunsItsPhasesAndHandsOverToThePreloader) {
    GDialog* intro = Show("intro.xml");
    GIntroWnd* state = IntroOf(intro);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(NewlyPosted(), std::vector<std::string>{"cmRestoreOptions"});
    EXPECT_EQ(state->GetPhase(), GIntroWnd::kMovie);
    EXPECT_TRUE(intro->GetControlCollection()->FindControl("Front")->IsHidden());
    // The movie stand-in stops at once: the store front follows.
    struct Span {
        int phase, frames;
    };
    std::vector<Span> spans;
    // The 400-frame bound ends the test if the closing phase is never reached. Reading the phase
    // before Tick credits each frame to the phase it started in.
    for (int frame = 0; frame < 400 && state->GetPhase() != GIntroWnd::kClosing; ++frame) {
        const int phase = state->GetPhase();
        intro->Tick();
        // A new span starts each time the phase changes, so spans holds one run length per phase.
        if (spans.empty() || spans.back().phase != phase) spans.push_back({phase, 0});
        ++spans.back().frames;
    }
    // These pairs are phase and frame count. They add up to 118 ticks between showing the intro
    // and its closing phase.
    const std::vector<std::pair<int, int>> expected = {{0, 1}, {5, 1}, {6, 13}, {7, 51}, {8, 26}, {9, 26}};
    ASSERT_EQ(spans.size(), expected.size());
    for (size_t i = 0; i < spans.size(); ++i) {
        EXPECT_EQ(spans[i].phase, expected[i].first) << i;
        EXPECT_EQ(spans[i].frames, expected[i].second) << "phase " << spans[i].phase;
    }
    EXPECT_EQ(state->GetAlpha(), 255);
    EXPECT_EQ(NewlyPosted(), (std::vector<std::string>{"cmShowDialog(preloader.xml)", "cmDisappearDialog"}));
    // The front now shows the final picture; the logo stays transparent.
    GBaseControl* front = intro->GetControlCollection()->FindControl("Front");
    EXPECT_FALSE(front->IsHidden());
    EXPECT_EQ(dynamic_cast<GStStaticLabelAnimator*>(front->GetAnimator())->GetBitmapIndex(), GIntroWnd::kFinalPicture);
    // One further tick enters the closing phase, and it posts nothing beyond the two commands
    // already seen.
    intro->Tick();
    EXPECT_EQ(state->GetPhase(), GIntroWnd::kClosing);
    EXPECT_TRUE(NewlyPosted().empty());
    // gtest evaluates the streamed message only when the check fails, so front() is called only on
    // a non-empty list.
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
}

TEST_F(IntroAndPreloader, AKeyDuringTheMovieSkipsItAndLaterKeysChangeNothing) {
    GDialog* intro = Show("intro.xml");
    GIntroWnd* state = IntroOf(intro);
    auto* movie = dynamic_cast<GFlashPlayerAnimator*>(
        intro->GetControlCollection()->FindControl("Flash_movie")->GetAnimator());
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->GetPlayState(), GFlashPlayerAnimator::kPlaying);
    // A key during the movie is reported as handled, jumps the phase straight to kShowFront and
    // hides the movie.
    EXPECT_EQ(intro->OnKeyDown('A'), 1);
    EXPECT_EQ(state->GetPhase(), GIntroWnd::kShowFront);
    EXPECT_EQ(movie->GetPlayState(), GFlashPlayerAnimator::kHidden);
    for (int i = 0; i < 20; ++i) intro->Tick();
    // Phase and alpha are captured after 20 ticks. Later input is still reported handled but must
    // leave both unchanged.
    const int phase = state->GetPhase();
    const int alpha = state->GetAlpha();
    EXPECT_EQ(intro->OnKeyDown('A'), 1);
    EXPECT_EQ(intro->OnLButtonDown(10, 10), 1);
    EXPECT_EQ(state->GetPhase(), phase);
    EXPECT_EQ(state->GetAlpha(), alpha);
}

TEST_F(IntroAndPreloader, TheStoreFrontShowsTheHighestUpgradeBought) {
    GProfile* profile = Root()->GetProfile();
    for (const char* id : {"u10", "u11", "u12", "u13"}) {
        GUpgradeInfo upgrade;
        upgrade.id = GString(id);
        // The picture name is "up" plus the id without its leading 'u', so "u12" becomes "up12".
        upgrade.image = GString((std::string("up") + (id + 1)).c_str());
        profile->upgrades.Add(upgrade);
    }
    const struct {
        std::vector<const char*> bought;
        const char* picture;  // null: the front as it is
    } cases[] = {
        {{}, nullptr},           {{"u10"}, "up10"}, {{"u11"}, "up11"}, {{"u10", "u11"}, "EX3"},
        {{"u10", "u11", "u12"}, "up12"}, {{"u12", "u13"}, "up13"},
    };
    GBitmapStore* store = Root()->GetBitmapStore();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture ? c.picture : "none");
        profile->ownedUpgrades.Clear();
        for (const char* id : {"u10", "u11", "u12", "u13"}) {
            GUpgradeState owned;
            owned.id = GString(id);
            // An upgrade counts as bought when its id matches any entry in the case's list.
            for (const char* b : c.bought) owned.bought |= std::string(b) == id;
            profile->ownedUpgrades.Add(owned);
        }
        GDialog* intro = Show("intro.xml");
        GIntroWnd* state = IntroOf(intro);
        auto* sign = dynamic_cast<GStStaticLabelAnimator*>(
            intro->GetControlCollection()->FindControl("lblUpgrade")->GetAnimator());
        EXPECT_EQ(state->HasFrontPicture(), c.picture != nullptr);
        EXPECT_EQ(sign->GetBitmapIndex(), c.picture ? store->FindBitmap(c.picture) : store->FindBitmap("DOT"));
    }
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
}

TEST_F(IntroAndPreloader, ThePreloaderAsksForThePicturesFillsItsBarAndClosesInFrame101) {
    // The same fixture runs twice. The second pass selects a profile first, which drops the
    // enter_name dialog from the closing commands.
    for (const bool player : {false, true}) {
        SCOPED_TRACE(player ? "a default player" : "no player yet");
        if (player) Root()->GetProfile()->SelectProfile(GString("Ann"));
        GDialog* preloader = Show("preloader.xml");
        auto* state = dynamic_cast<GPreloaderWnd*>(preloader->GetCurrentState());
        auto* bar = dynamic_cast<GProgressBar*>(preloader->GetControlCollection()->FindControl("pbrProgress"));
        ASSERT_TRUE(state && bar);
        EXPECT_EQ(bar->GetMax(), 100);
        std::vector<int> phases;
        std::vector<std::vector<std::string>> posted;
        // Frames are counted from 1, so posted[frame - 1] holds what that frame posted.
        for (int frame = 1; frame <= 101; ++frame) {
            preloader->Tick();
            phases.push_back(state->GetPhase());
            posted.push_back(NewlyPosted());
            if (frame == 100) {
                // The bar stops at 99 through frame 100 and reaches 100 only in frame 101.
                EXPECT_EQ(bar->GetProgress(), 99);
            }
        }
        EXPECT_EQ(std::vector<int>(phases.begin(), phases.begin() + 5), (std::vector<int>{1, 3, 2, 4, 5}));
        EXPECT_EQ(phases[99], 5);
        EXPECT_EQ(phases[100], 7);
        EXPECT_EQ(bar->GetProgress(), 100);
        // Frames 2 and 3 each post one cmLoadResources; frame 1's commands are not checked. Frames
        // 4 to 100 post nothing.
        EXPECT_EQ(posted[1], std::vector<std::string>{"cmLoadResources"});
        EXPECT_EQ(posted[2], std::vector<std::string>{"cmLoadResources"});
        for (int frame = 4; frame <= 100; ++frame) EXPECT_TRUE(posted[frame - 1].empty()) << frame;
        std::vector<std::string> closing = {"cmDisappearDialog", "cmGame", "cmRestartLevel", "cmShowDialog(store.xml)",
                                            "cmShowDialog(zoom.xml)"};
        if (!player) closing.push_back("cmShowDialog(enter_name.xml)");
        EXPECT_EQ(posted[100], closing);
        // A tick after closing must post no further commands.
        preloader->Tick();
        EXPECT_TRUE(NewlyPosted().empty());
    }
}

}  // namespace
