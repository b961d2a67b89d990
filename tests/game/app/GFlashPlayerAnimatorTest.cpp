// The Flash movie control over the kit stand-in, the movie animator's play
// states and the game's listener of the help movie.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "game/app/GFlashPlayerAnimator.h"
#include "game/app/GGameInterface.h"
#include "gui/GBaseControl.h"
#include "gui/GClassRegistry.h"
#include "gui/GDialog.h"
#include "gui/GFlashPlayer.h"
#include "GameTestSupport.h"

namespace {

// Records every callback as one string tagged with the listener's name into a vector it shares
// with the other listeners but does not own, so the test can compare the order of calls across
// listeners.
struct RecordingListener : GFlashPlayerListener {
    std::string name;
    std::vector<std::string>* calls;
    RecordingListener(const char* n, std::vector<std::string>* c) : name(n), calls(c) {}
    void OnFSCommand(const char* command, const char* args) override {
        calls->push_back(name + ":" + command + "(" + args + ")");
    }
    // Only the rectangle's right edge is kept, so GRect(0, 0, 9, 9) is recorded as "a:repaint 9".
    void OnRepaint(GRect rect) override { calls->push_back(name + ":repaint " + std::to_string(rect.right)); }
};

// AddListener returns the index the listener takes, or -1 for null; removing a listener that was
// never added, or null, leaves the count unchanged.
TEST(FlashPlayer, ListenersHearTheKitInTheirOrderAndNullIsNeverAdded) {
    GFlashPlayer player;
    std::vector<std::string> calls;
    RecordingListener a("a", &calls), b("b", &calls), never("never", &calls);
    // Null is refused with -1 and takes no index, so the first real listener still gets 0.
    EXPECT_EQ(player.AddListener(nullptr), -1);
    EXPECT_EQ(player.AddListener(&a), 0);
    EXPECT_EQ(player.AddListener(&b), 1);
    // Neither removal finds a registered listener, so the count stays at the two added above.
    player.RemoveListener(&never);
    player.RemoveListener(nullptr);
    EXPECT_EQ(player.GetListenerCount(), 2);

    // The command name travels in text1 and its arguments in text2.
    GFlashNotification command;
    command.code = GFlashNotification::kFSCommand;
    command.text1 = "PlayState";
    command.text2 = "finish";
    player.OnKitNotify(command);
    GFlashNotification repaint;
    repaint.code = GFlashNotification::kRepaint;
    repaint.rect = GRect(0, 0, 9, 9);
    // prevFrame is set to 3 beforehand so the check below can see that a repaint resets it to -1.
    player.prevFrame = GFixed(3);
    player.OnKitNotify(repaint);
    // Each notification reaches a and then b, in the order they were added, before the next
    // notification is delivered.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:PlayState(finish)", "b:PlayState(finish)", "a:repaint 9",
                                               "b:repaint 9"}));
    EXPECT_EQ(player.prevFrame, GFixed(-1));  // its area is drawn again
    // Removing the first listener moves b down to index 0.
    player.RemoveListener(&a);
    EXPECT_EQ(player.GetListener(0), &b);
}

TEST(FlashPlayer, TheKitStandInTakesAMovieAndReportsItStoppedAtOnce) {
    GFlashPlayer player;
    EXPECT_EQ(player.drawMode, GSprite::kDrawSelf);
    // Init takes null arguments and still returns 1, but no kit window exists until the movie is
    // loaded below.
    EXPECT_EQ(player.Init(nullptr, nullptr, nullptr, 10, 20, 300, 200), 1);
    EXPECT_FALSE(player.Kit().HasWindow());  // made on the first movie operation
    EXPECT_EQ(player.LoadMovieFromFile("help.swf", 0, 0), 1);
    EXPECT_TRUE(player.Kit().HasWindow());
    EXPECT_EQ(player.Play(), 1);
    EXPECT_EQ(player.IsPlaying(), 0);
    EXPECT_EQ(player.CallLabel("_root", "First"), 1);
    // After Tick the bounds follow x and y: left is 10, and bottom is 20 plus the height of 200
    // given to Init, which is 220.
    player.x = GFixed(10);
    player.y = GFixed(20);
    player.Tick();
    EXPECT_EQ(player.bounds.left, 10);
    EXPECT_EQ(player.bounds.bottom, 220);
}

// The help screen as the listener sees it.
struct HelpScreen : GFlashHelpScreen {
    // mode is what GetFlashMode returns; ready counts the calls to SetMovieReady.
    int mode = 0, ready = 0;
    std::vector<std::string> commands;
    int GetFlashMode() const override { return mode; }
    void SetMovieReady() override { ++ready; }
    void OnFlashCommand(const char* command, const char* args) override {
        commands.push_back(std::string(command) + "(" + args + ")");
    }
};

// Each test writes a fresh test pack and starts the game, so Root() and its Flash player exist
// before any movie is built.
class FlashAnimator : public GameAppTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.Ok());
        WriteTestPack();
        StartGame();
    }
    // A movie label of a dialog put on its screen, so it runs.
    GFlashPlayerAnimator* Movie(GDialog& dialog, const std::string& attributes) {
        // Writes a one-control dialog whose label carries the animator, saves it with the dialog
        // key where Create looks for it, and creates it under the root; it returns null if the
        // label or a Flash animator is not found.
        GXmlDocument document;
        const std::string xml = "<Dialog Name=\"Movie\"><Control Type=\"STATIC LABEL\" Name=\"Flash_movie\">"
                                "<Animator Class=\"GFlashPlayerAnimator\" " + attributes + "/></Control></Dialog>";
        EXPECT_TRUE(document.LoadFromText(GString(xml.c_str())));
        EXPECT_TRUE(document.Save("800x600/INTERFACE/movie.xml", ScramblerKeys::kDialogXml));
        EXPECT_EQ(dialog.Create(Root(), "movie.xml"), 1);
        GBaseControl* label = dialog.GetControlCollection()->FindControl("Flash_movie");
        return label ? dynamic_cast<GFlashPlayerAnimator*>(label->GetAnimator()) : nullptr;
    }
    // Play states after each update, until one holds for a frame it did not
    // change.
    static std::vector<int> Run(GFlashPlayerAnimator* movie, int frames) {
        std::vector<int> states;
        for (int i = 0; i < frames; ++i) {
            movie->Update();
            states.push_back(movie->GetPlayState());
        }
        return states;
    }
};

// With BlmDelay 2 the states after each update are 3, 4, 5, 5 and then 2 holds; with delay 0 each
// timed state passes after a single update, so 2 is reached by the third update.
TEST_F(FlashAnimator, TheTimedStatesLastTheBlinkDelay) {
    const struct {
        const char* delay;
        std::vector<int> states;
    } cases[] = {
        {"BlmDelay=\"2\"", {3, 4, 5, 5, 2, 2}},
        {"BlmDelay=\"0\"", {4, 5, 2, 2, 2, 2}},  // a delay below 1 lasts one frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        GDialog dialog;
        GFlashPlayerAnimator* movie = Movie(dialog, c.delay);
        ASSERT_NE(movie, nullptr);
        // A freshly created animator starts hidden, whatever its delay.
        EXPECT_EQ(movie->GetPlayState(), GFlashPlayerAnimator::kHidden);
        movie->SetPlayState(GFlashPlayerAnimator::kFirstWait);
        EXPECT_EQ(Run(movie, 6), c.states);
        // The dialog is detached from the root before it is destroyed at the end of each pass.
        dialog.Detach();
    }
}

TEST_F(FlashAnimator, PlayingLoadsTheNamedMovieOnlyAndHidingHidesThePlayer) {
    GFlashPlayer* player = Root()->GetFlashPlayer();
    GDialog without;
    GFlashPlayerAnimator* none = Movie(without, "");
    // Without an iwsFlashFile attribute the movie name reads "no swf", and playing loads nothing
    // and leaves the player invisible.
    EXPECT_EQ(none->GetMovieFile(), GString("no swf"));
    none->SetPlayState(GFlashPlayerAnimator::kPlaying);
    EXPECT_EQ(player->Kit().MoviesLoaded(), 0);
    EXPECT_EQ(player->visible, 0);
    without.Detach();

    GDialog with;
    GFlashPlayerAnimator* movie = Movie(with, "iwsFlashFile=\"help.swf\" BlmDelay=\"3\"");
    // With a movie named, playing loads exactly one movie and shows the player fully opaque.
    movie->SetPlayState(GFlashPlayerAnimator::kPlaying);
    EXPECT_EQ(player->Kit().MoviesLoaded(), 1);
    EXPECT_EQ(player->visible, 1);
    EXPECT_EQ(player->alpha, 255);
    EXPECT_TRUE(movie->IsStopped());  // the stand-in never plays
    movie->SetPlayState(GFlashPlayerAnimator::kHidden);
    EXPECT_EQ(player->visible, 0);
    with.Detach();
    // Google Test evaluates the streamed message only on failure, so front() is called only when
    // the list is not empty.
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();

    // Without the game's root there is no player and no listener.
    GXmlDocument document;
    ASSERT_TRUE(document.LoadFromText(GString("<Animator/>")));
    // Created with null arguments there is no player behind the animator, and it reports stopped;
    // the unique_ptr owns it.
    std::unique_ptr<GCAnimator> bare(GFlashPlayerAnimator::CreateFromXml(document.GetFirstChild("Animator"), nullptr, nullptr));
    EXPECT_TRUE(dynamic_cast<GFlashPlayerAnimator&>(*bare).IsStopped());
}

// What the animator writes builds the same kind again, with its movie, its
// delay and its place (a centred one stays centred).
TEST_F(FlashAnimator, ItsSaveReadsBackAsAFlashAnimator) {
    // Aligned and centred placements are each saved and read back.
    for (const char* align : {"0", "1"}) {
        SCOPED_TRACE(align);
        GDialog dialog;
        GFlashPlayerAnimator* movie = Movie(dialog, std::string("ID=\"fl\" iwsFlashFile=\"help.swf\" BlmDelay=\"3\" "
                                                                "Pos_x=\"120\" Pos_y=\"80\" Align=\"") + align + "\"");
        ASSERT_NE(movie, nullptr);
        GXmlDocument document;
        ASSERT_TRUE(document.LoadFromText(GString("<Animator/>")));
        GXmlNode* element = document.GetFirstChild("Animator");
        ASSERT_EQ(movie->SaveToXml(element), 1);
        EXPECT_EQ(element->GetAttrString("Class", ""), GString("GFlashPlayerAnimator"));
        // The registry builds the copy from the Class name that was written, so the round trip
        // goes through the same lookup a dialog load uses.
        std::unique_ptr<GCAnimator> copy(GClassRegistry::Instance().CreateAnimator(
            element->GetAttrString("Class", "").CStr(), element, nullptr));
        auto* read = dynamic_cast<GFlashPlayerAnimator*>(copy.get());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetName(), GString("fl"));
        EXPECT_EQ(read->GetMovieFile(), GString("help.swf"));
        // The copy is compared with the original's position, not with the literal 120 and 80, so
        // the check holds whatever the animator makes of Align.
        EXPECT_EQ(read->GetPos().x, movie->GetPos().x);
        EXPECT_EQ(read->GetPos().y, movie->GetPos().y);
        EXPECT_EQ(element->GetAttrInt("Align", -1), std::stoi(align));
        EXPECT_EQ(element->GetAttrInt("BlmDelay", 0), 3);
        dialog.Detach();
    }
}

TEST_F(FlashAnimator, TheListenerAnswersTheHelpMoviesCommands) {
    GDialog dialog;
    GFlashPlayerAnimator* movie = Movie(dialog, "iwsFlashFile=\"help.swf\"");
    GGameFlashPlayerListener* listener = Root()->GetFlashListener();
    HelpScreen help;
    // A listener with a help screen initialises to 1; a fresh listener without one returns 0.
    EXPECT_EQ(listener->Init(Root(), movie, &help), 1);
    EXPECT_EQ(GGameFlashPlayerListener().Init(Root(), movie, nullptr), 0);

    // "Loaded": the help mode picks the page; mode 4 hides the movie.
    const struct {
        // Screen mode 1 gives state 6 whatever the help mode; with screen mode 0, help modes 1 and
        // 3 give 6 and help mode 4 gives 1.
        int screenMode, helpMode, state;
    } loads[] = {{1, 4, 6}, {0, 1, 6}, {0, 3, 6}, {0, 4, 1}};
    for (const auto& l : loads) {
        help.mode = l.screenMode;
        Root()->SetHelpMode(int16_t(l.helpMode));
        // Each row starts from play state 0, so only the "Loaded" command decides the result.
        movie->SetPlayState(0);
        listener->OnFSCommand("Loaded", "1");
        EXPECT_EQ(movie->GetPlayState(), l.state) << l.screenMode << " " << l.helpMode;
    }
    // Each of the four "Loaded" commands told the help screen once that the movie is ready.
    EXPECT_EQ(help.ready, 4);
    // "Loaded" with argument "0" still counts as ready, making 5, and neither "Loaded" nor the
    // lower-case name is passed on as a help command.
    listener->OnFSCommand("Loaded", "0");
    listener->OnFSCommand("Page2", "x");
    listener->OnFSCommand("page2", "y");  // names compare exactly
    EXPECT_EQ(help.commands, std::vector<std::string>{"Page2(x)"});
    EXPECT_EQ(help.ready, 5);

    // "finish" turns playing off and "play" turns it back on.
    listener->OnFSCommand("PlayState", "finish");
    EXPECT_EQ(listener->IsPlaying(), 0);
    listener->OnFSCommand("PlayState", "play");
    EXPECT_EQ(listener->IsPlaying(), 1);

    // A sound request is taken by the next update, without a sound.
    listener->OnFSCommand("PlaySound", "7");
    // A sound number of 7 is ignored and leaves no request; 3 is kept until the next Update takes
    // it and clears it back to -1.
    EXPECT_EQ(listener->GetRequestedSound(), -1);
    listener->OnFSCommand("PlaySound", "3");
    EXPECT_EQ(listener->GetRequestedSound(), 3);
    movie->Update();
    EXPECT_EQ(listener->GetRequestedSound(), -1);

    // An external call of the movie goes to the log, never to an alert.
    char response[GFlashPlayer::kResponseSize] = {};
    // The response buffer is zeroed to kResponseSize before the listener can write into it.
    listener->OnFlashCall("<invoke name=\"x\"/>", response);
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
    dialog.Detach();
}

}  // namespace
