/*
 * Tests for the GWinApplication shell, driven by a GHeadlessPlatform whose clock, window, pointer,
 * keyboard and clipboard are plain fields that the tests set and read. RecordingApp turns each
 * handler call into a text entry or a recorded number. ShellTest creates the application at the
 * fake time 1000. Tests then either drain queued events straight through HandleEvent with Feed, or
 * run the real loop with RunUntil, which queues a Close so that Run returns. Because platform and
 * scope are declared before app, they are built before the application and destroyed after it.
 */
#include "core/GWinApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/GDibImage.h"
#include "core/GFiles.h"
#include "core/GKeyCodes.h"
#include "platform/GHeadlessPlatform.h"
#include "support/ScopedDataFolder.h"

namespace {

// Writes every handler call into a log.
class RecordingApp : public GWinApplication {
public:
    std::vector<std::string> log;
    std::vector<int> updates, frames;
    std::vector<uint32_t> frameTimes;
    // Only set when OnFrame should also record the platform clock; a null pointer leaves
    // frameTimes empty.
    GHeadlessPlatform* platform = nullptr;
    // Returned from OnInit, so a test can make initialisation fail by setting it to 0.
    int initResult = 1;
    // Returned from OnCloseQuery, where 0 refuses a close and 1 accepts it.
    int closeAnswer = 1;
    int exits = 0;

    int OnInit() override { return initResult; }
    void OnExit() override { ++exits; }
    void OnUpdate(int ms) override { updates.push_back(ms); }
    void OnFrame(int ms) override {
        frames.push_back(ms);
        if (platform) frameTimes.push_back(platform->now);
    }
    void OnLButtonDown(int16_t x, int16_t y) override { Log("LDown", x, y); }
    void OnLButtonUp(int16_t x, int16_t y) override { Log("LUp", x, y); }
    void OnLButtonDblClk(int16_t x, int16_t y) override { Log("LDbl", x, y); }
    void OnRButtonDown(int16_t x, int16_t y) override { Log("RDown", x, y); }
    void OnRButtonUp(int16_t x, int16_t y) override { Log("RUp", x, y); }
    void OnRButtonDblClk(int16_t x, int16_t y) override { Log("RDbl", x, y); }
    void OnMouseDrag(int16_t x, int16_t y) override { Log("Drag", x, y); }
    void OnMouseMove(int16_t x, int16_t y) override { Log("Move", x, y); }
    void OnMouseWheel(int16_t x, int16_t y, int16_t d) override { log.push_back(Text("Wheel", x, y) + " " + std::to_string(d)); }
    void OnKeyDown(int key) override { log.push_back("KeyDown " + Hex(key)); }
    void OnKeyUp(int key) override { log.push_back("KeyUp " + Hex(key)); }
    void OnChar(int c) override { log.push_back("Char " + std::to_string(c)); }
    int OnCloseQuery() override { return closeAnswer; }

private:
    static std::string Text(const char* what, int x, int y) {
        return std::string(what) + " " + std::to_string(x) + "," + std::to_string(y);
    }
    // Prints uppercase hex with no prefix, so Insert is logged as "KeyDown 2D" and the keypad 7 as
    // "KeyDown 67".
    static std::string Hex(int v) {
        char s[16];
        std::snprintf(s, sizeof s, "%X", v);
        return s;
    }
    void Log(const char* what, int x, int y) { log.push_back(Text(what, x, y)); }
};

class ShellTest : public ::testing::Test {
protected:
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    std::unique_ptr<RecordingApp> app;

    void SetUp() override {
        platform.now = 1000;
        app.reset(new RecordingApp());
        app->platform = &platform;
        // Create answers 1 on success, and every ShellTest relies on a created window.
        ASSERT_EQ(1, app->Create("Orbanta", "Orbanta", 800, 600, 0));
    }
    // Runs the loop until it has nothing more to do at the given time.
    void RunUntil(uint32_t end) {
        // The queued Close is what ends Run; with closeAnswer left at 1 the close is accepted and
        // OnExit runs.
        platform.InjectAt(end, CloseEvent());
        app->Run();
    }
    static GPlatformEvent CloseEvent() {
        GPlatformEvent e;
        e.type = GEventType::Close;
        return e;
    }
    static GPlatformEvent Of(GEventType type) {
        GPlatformEvent e;
        e.type = type;
        return e;
    }
    // Runs no frames or updates, only event handlers, and returns the whole log, so entries from
    // an earlier Feed stay at the front unless log is cleared.
    std::vector<std::string> Feed() {
        GPlatformEvent e;
        while (platform.PollEvent(e)) app->HandleEvent(e);
        return app->log;
    }
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(ShellTest, CreateMakesAHiddenCentredWindowWithABackBuffer) {
    EXPECT_TRUE(platform.windowCreated);
    EXPECT_FALSE(platform.windowShown);
    EXPECT_EQ(32, platform.iconWidth);
    // The same centring puts the top edge at 84.
    EXPECT_EQ(112, platform.windowX);  // (1024 - 800) / 2
    EXPECT_EQ(84, platform.windowY);
    ASSERT_NE(nullptr, app->GetBackBuffer());
    // The stride is 800 pixels times 3 bytes, with no padding at this width.
    EXPECT_EQ(2400, app->GetBackBuffer()->Stride());
    GRect all;
    EXPECT_EQ(GRect(0, 0, 799, 599), app->GetScreenRect(all));
    app->Show();
    EXPECT_TRUE(platform.windowShown);
    ASSERT_EQ(1u, platform.presented.size());
    EXPECT_EQ(800, platform.presented[0].w);
}

TEST_F(ShellTest, FramesRunWhenTheIntervalHasPassedAndGetTheElapsedTime) {
    RunUntil(1100);
    // With a 30 ms interval from the start at 1000, frames fall at 1030, 1060 and 1090, and the
    // Close queued at 1100 comes before a fourth.
    EXPECT_EQ((std::vector<uint32_t>{1030, 1060, 1090}), app->frameTimes);
    EXPECT_EQ((std::vector<int>{30, 30, 30}), app->updates);
    EXPECT_EQ(4, platform.waits);  // one sleep per frame, one until the close
    EXPECT_EQ(1, app->exits);
    EXPECT_FALSE(platform.windowCreated);  // the accepted close destroyed it

    // A late frame passes the time that really went by (Run starts the clock).
    app->frames.clear();
    app->SetFrameInterval(25);
    // The hook moves the clock from 1125 to 1140 during the wait for the first frame, so that
    // frame reports 1140 - 1100 = 40 ms rather than the 25 ms interval.
    platform.onWait = [](GHeadlessPlatform& p) { if (p.now == 1125) p.now = 1140; };
    RunUntil(1150);
    ASSERT_FALSE(app->frames.empty());
    EXPECT_EQ(40, app->frames[0]);
}

TEST_F(ShellTest, WhileInactiveOnlyOnFrameRuns) {
    platform.Inject(Of(GEventType::Deactivate));
    // The application is inactive from 1000 to 1065, so the frames at 1030 and 1060 call only
    // OnFrame.
    platform.InjectAt(1065, Of(GEventType::Activate));
    RunUntil(1100);
    EXPECT_EQ((std::vector<int>{30, 30, 30}), app->frames);
    EXPECT_EQ((std::vector<int>{30}), app->updates);  // only the frame at 1090
}

TEST_F(ShellTest, TheFrameStatisticsWriteTheTitle) {
    RunUntil(1040);
    // With statistics on, each frame writes its timing into the title and replaces the text given
    // at Create.
    EXPECT_EQ("0.00 ms", platform.title);
    app->SetFrameStats(0);
    app->SetTitle("Orbanta");
    RunUntil(1080);
    EXPECT_EQ("Orbanta", platform.title);
}

TEST_F(ShellTest, ARefusedCloseKeepsTheWindowAndFreesThePointer) {
    app->closeAnswer = 0;
    // Confines the pointer first, so the test can show that even a refused close releases it.
    app->SetCursorVisible(1, 1);
    EXPECT_TRUE(platform.cursorConfined);
    app->Close();
    EXPECT_TRUE(platform.windowCreated);
    EXPECT_FALSE(platform.QuitPending());
    EXPECT_FALSE(platform.cursorConfined);
}

TEST_F(ShellTest, AnAlertWhileAQuitIsPendingStillEndsTheLoop) {
    struct AlertingApp : RecordingApp {
        void OnUpdate(int) override {
            Close();
            ShowAlert("Level file is damaged");
        }
    };
    app.reset(new AlertingApp());
    ASSERT_EQ(1, app->Create("Orbanta", "Orbanta", 800, 600, 0));
    // Guards against a loop that never ends: if the alert cancelled the pending quit, the fake
    // clock would keep advancing and this assertion would stop the test.
    platform.onWait = [](GHeadlessPlatform& p) { ASSERT_LT(p.now, 5000u) << "the loop did not end"; };
    app->Run();
    EXPECT_EQ(1, app->exits);
    EXPECT_EQ((std::vector<std::string>{"Level file is damaged"}), platform.alerts);
}

TEST_F(ShellTest, LeftButtonPressesOnTheTopRowAreSwallowedWithTheirRelease) {
    platform.Press(5, 0);
    platform.Release(5, 0);
    // Pushes the second press past the double-click window, so it is logged as a fresh LDown.
    platform.now += 1000;  // not a double click
    platform.Press(5, 1);
    platform.Release(5, 1);
    EXPECT_EQ((Log{"LDown 5,1", "LUp 5,1"}), Feed());
}

TEST_F(ShellTest, ADoubleClickGivesDownUpDblClkUp) {
    platform.Press(50, 60);
    platform.Release(50, 60);
    platform.now += 200;
    platform.Press(51, 61);
    platform.Release(51, 61);
    platform.now += 200;
    // After a double click the count starts again, so this press is a plain LDown even though it
    // comes 200 ms later.
    platform.Press(51, 61);  // a third press starts over
    platform.now += 600;
    platform.Press(51, 61);  // too late for a double click
    EXPECT_EQ((Log{"LDown 50,60", "LUp 50,60", "LDbl 51,61", "LUp 51,61", "LDown 51,61", "LDown 51,61"}), Feed());
}

TEST_F(ShellTest, AReleaseOutsideTheWindowEndsTheDrag) {
    platform.Press(10, 10);
    platform.Move(900, -20);
    platform.Release(900, -20);
    platform.Move(100, 100);
    // A move with the button held calls both OnMouseDrag and OnMouseMove, and coordinates outside
    // the window pass through unclipped.
    EXPECT_EQ((Log{"LDown 10,10", "Drag 900,-20", "Move 900,-20", "LUp 900,-20", "Move 100,100"}), Feed());
    EXPECT_FALSE(app->Dragging());
}

TEST_F(ShellTest, ClickIgnoreRectanglesReplaceTheTopRowRule) {
    ASSERT_EQ(1, app->AddClickIgnoreRect(GRect(100, 100, 199, 199)));
    platform.Press(5, 0);       // the top row counts now
    // The press at 5,0 was never released, so the drag is still running; this press falls in the
    // ignore rectangle and is dropped together with its release.
    platform.Press(150, 150);   // swallowed while dragging
    platform.Release(150, 150);
    EXPECT_EQ((Log{"LDown 5,0"}), Feed());
    EXPECT_TRUE(app->Dragging());
    // One slot is already taken by the rectangle above, so kMaxClickIgnoreRects - 1 more fit and
    // the next one is refused with 0.
    for (int i = 1; i < GWinApplication::kMaxClickIgnoreRects; ++i) EXPECT_EQ(1, app->AddClickIgnoreRect(GRect()));
    EXPECT_EQ(0, app->AddClickIgnoreRect(GRect()));
}

TEST_F(ShellTest, OtherButtonsAndTheWheel) {
    platform.Press(3, 4, kButtonRight);
    platform.Release(3, 4, kButtonRight);
    platform.Press(3, 4, kButtonRight);
    GPlatformEvent wheel = Of(GEventType::MouseWheel);
    wheel.x = 300;
    wheel.y = 200;
    wheel.delta = -240;
    platform.Inject(wheel);
    // Right-button presses follow the left button's double-click rule: the second press within the
    // window becomes RDbl.
    EXPECT_EQ((Log{"RDown 3,4", "RUp 3,4", "RDbl 3,4", "Wheel 300,200 -240"}), Feed());
}

TEST_F(ShellTest, KeyCombinationsBecomeClipboardCodes) {
    const struct {
        std::vector<int> held;
        int key;
        const char* down;
    } cases[] = {
        {{vk::kControl}, vk::kInsert, "KeyDown 8000"},
        {{vk::kShift}, vk::kInsert, "KeyDown 8001"},
        {{vk::kControl, vk::kShift}, vk::kInsert, "KeyDown 8000"},  // Ctrl is tested first
        {{vk::kControl}, 'C', "KeyDown 8000"},
        {{vk::kControl}, 'V', "KeyDown 8001"},
        {{vk::kControl}, 'X', "KeyDown 8002"},
        {{vk::kShift}, vk::kDelete, "KeyDown 8002"},
        {{vk::kShift}, 'V', "KeyDown 56"},
        {{}, vk::kInsert, "KeyDown 2D"},
    };
    // Each case holds its modifiers, taps the key and releases in reverse. The log then holds one
    // entry per held key down, the translated key down, the raw key up, then one entry per held
    // key up. The key down therefore sits at index held.size().
    for (const auto& c : cases) {
        app->log.clear();
        for (int k : c.held) platform.KeyDown(k);
        platform.KeyDown(c.key);
        platform.KeyUp(c.key);
        for (int k : c.held) platform.KeyUp(k);
        const Log log = Feed();
        ASSERT_EQ(2 * c.held.size() + 2, log.size());
        EXPECT_EQ(c.down, log[c.held.size()]) << c.key;
        char up[32];
        std::snprintf(up, sizeof up, "KeyUp %X", c.key);
        EXPECT_EQ(up, log[c.held.size() + 1]);  // the raw key
    }
}

TEST_F(ShellTest, NumLockDropsKeypadDigits) {
    // With NumLock on, the keypad digit is dropped while Home (0x24) still gets through; with it
    // off, the same digit arrives as 0x67.
    platform.numLock = true;
    platform.KeyDown(vk::kNumpad0 + 7);
    platform.KeyDown(vk::kHome);
    EXPECT_EQ((Log{"KeyDown 24"}), Feed());
    platform.numLock = false;
    platform.KeyDown(vk::kNumpad0 + 7);
    EXPECT_EQ((Log{"KeyDown 24", "KeyDown 67"}), Feed());
}

TEST_F(ShellTest, CharactersAndTheLastKeyChar) {
    platform.KeyDown('A');
    platform.Char('a');
    platform.KeyDown(vk::kReturn);
    EXPECT_EQ((Log{"KeyDown 41", "Char 97", "KeyDown D"}), Feed());
    // After the Return key down, LastKeyChar reads 0 even though 'a' arrived before it; the
    // character 13 that follows sets it.
    EXPECT_EQ(0, app->LastKeyChar());
    platform.Char(13);
    Feed();
    EXPECT_EQ(13, app->LastKeyChar());
    EXPECT_EQ(vk::kReturn, app->LastKey());
}

TEST_F(ShellTest, ActivationPausesUpdatesAndReleasesThePointer) {
    app->SetCursorVisible(1, 1);
    platform.Inject(Of(GEventType::Deactivate));
    Feed();
    EXPECT_TRUE(app->Inactive());
    EXPECT_FALSE(platform.cursorConfined);
    platform.Inject(Of(GEventType::Activate));
    Feed();
    EXPECT_FALSE(app->Inactive());
    // Activation applies the cursor flags with confine 0, so the pointer is not confined again
    // even though it was confined before deactivation.
    EXPECT_FALSE(platform.cursorConfined);  // activation applies the flags with confine 0
}

TEST(RunApplication, ExitCodesAndAlerts) {
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope(platform);
    // A static is used because the local structs cannot capture a local variable in their
    // overrides.
    static int exits;
    struct Failing : GWinApplication {
        int OnInit() override { return 0; }
        void OnExit() override { ++exits; }
    };
    struct Quitting : GWinApplication {
        int OnInit() override { return 1; }
        void OnStart() override { Close(); }
    };
    exits = 0;
    // A failed OnInit still calls OnExit and gives exit code 1. A null application gives 2, and a
    // clean close from OnStart gives 0. Only the first two leave an alert.
    EXPECT_EQ(1, RunApplication([]() -> GWinApplication* { return new Failing(); }));
    EXPECT_EQ(1, exits);
    EXPECT_EQ(2, RunApplication([]() -> GWinApplication* { return nullptr; }));
    EXPECT_EQ(0, RunApplication([]() -> GWinApplication* { return new Quitting(); }));
    EXPECT_EQ((std::vector<std::string>{"Cannot initialize the application! Please reinstall.",
                                        "Not enough memory!! Close some application then try again!"}),
              platform.alerts);
}

namespace {
// The back buffer filled with a pattern that differs at every pixel.
void FillPattern(GDibImage& image) {
    // Pixels are written only between Lock and Unlock. The +1 keeps the bytes of the tested pixel
    // nonzero, so the count of bytes that differ from the zeroed front buffer is 3.
    image.Lock();
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width() * 3; ++x) image.Pixels()[y * image.Stride() + x] = uint8_t(x * 7 + y * 13 + 1);
    image.Unlock();
}
}  // namespace

TEST_F(ShellTest, PresentCopiesExactlyTheInclusiveRectangle) {
    FillPattern(*app->GetBackBuffer());
    app->Present(GRect(5, 7, 5, 7));
    size_t differing = 0;
    for (uint8_t b : platform.front) differing += b != 0;
    EXPECT_EQ(3u, differing);
    const uint8_t* bits = app->GetBackBuffer()->Bits();
    // The back buffer keeps a 2400-byte row stride (7 * 2400 + 5 * 3). The front buffer is indexed
    // by pixel, (7 * 800 + 5) * 3; at this width both give the same offset.
    EXPECT_EQ(0, std::memcmp(&platform.front[(7 * 800 + 5) * 3], bits + 7 * 2400 + 15, 3));
    // Left 5 and right 4 make the width zero, so nothing reaches the platform.
    app->Present(GRect(5, 7, 4, 7));  // inverted: nothing
    EXPECT_EQ(1u, platform.presented.size());
}

TEST_F(ShellTest, TheOverlayIsLeftOutInBands) {
    const GRect overlay(100, 100, 199, 199);
    // The overlay is passed by pointer and is still in use at Present, so it must outlive that
    // call or be cleared with nullptr.
    app->SetOverlayRect(&overlay);
    const struct {
        GRect r;
        std::vector<GRect> bands;  // inclusive
    } cases[] = {
        {GRect(120, 120, 150, 150), {}},
        {GRect(120, 50, 150, 120), {GRect(120, 50, 150, 99)}},
        {GRect(0, 0, 299, 299),
         {GRect(0, 0, 299, 99), GRect(0, 100, 99, 199), GRect(200, 100, 299, 199), GRect(0, 200, 299, 299)}},
        // Bands are not clipped to the rectangle: the left band spans the overlay's rows.
        {GRect(50, 150, 120, 160), {GRect(50, 100, 99, 199)}},
    };
    for (const auto& c : cases) {
        platform.presented.clear();
        // The bands come out in the order top, left, right, bottom. A rectangle that lies wholly
        // inside the overlay presents nothing.
        app->Present(c.r);
        ASSERT_EQ(c.bands.size(), platform.presented.size());
        for (size_t i = 0; i < c.bands.size(); ++i) {
            const GPresentRect& p = platform.presented[i];
            EXPECT_EQ(c.bands[i], GRect(p.x, p.y, p.x + p.w - 1, p.y + p.h - 1)) << i;
        }
    }
    app->SetOverlayRect(nullptr);
    platform.presented.clear();
    app->Present(GRect(120, 120, 150, 150));
    EXPECT_EQ(1u, platform.presented.size());
}

TEST_F(ShellTest, FullScreenSwitchesOnceAndStaysTrueToTheWindow) {
    const char* windowed = std::getenv("ORBANTA_WINDOWED");
    // The variable is saved because the test changes it, and it is restored at the end so that
    // later tests see the environment unchanged.
    const std::string saved = windowed ? windowed : "";
    unsetenv("ORBANTA_WINDOWED");
    app->SetCursorVisible(1, 1);
    app->SetFullScreen(1);
    // A second request for full screen does not switch again.
    app->SetFullScreen(1);
    EXPECT_EQ(1, platform.fullScreenSwitches);
    EXPECT_TRUE(app->FullScreen());
    EXPECT_FALSE(platform.cursorConfined);  // full screen frees the pointer
    app->SetFullScreen(0);
    EXPECT_FALSE(app->FullScreen());
    EXPECT_TRUE(platform.cursorConfined);
    // Leaving full screen puts the window back at its centred X and confines the pointer again.
    EXPECT_EQ(112, platform.windowX);

    platform.fullScreenAllowed = false;  // refused: still windowed, and says so
    app->SetFullScreen(1);
    EXPECT_FALSE(app->FullScreen());
    EXPECT_FALSE(platform.fullScreen);

    platform.fullScreenAllowed = true;
    // While this variable is set, a request for full screen is ignored without calling the
    // platform.
    setenv("ORBANTA_WINDOWED", "1", 1);
    const int before = platform.fullScreenSwitches;
    app->SetFullScreen(1);
    EXPECT_EQ(before, platform.fullScreenSwitches);
    EXPECT_FALSE(app->FullScreen());
    if (windowed) setenv("ORBANTA_WINDOWED", saved.c_str(), 1); else unsetenv("ORBANTA_WINDOWED");
}

TEST_F(ShellTest, PointerPictures) {
    EXPECT_EQ(1, app->SetCursorImage(0));
    const int first = platform.cursor;
    EXPECT_NE(0, first);
    // A picture index with no picture fails, leaves the current pointer in place and leaves
    // CursorId at 0.
    EXPECT_EQ(0, app->SetCursorImage(5));  // no such picture: the pointer stays
    EXPECT_EQ(first, platform.cursor);
    EXPECT_EQ(0, app->CursorId());
    EXPECT_EQ(1, app->SetCursorImage(0));
    EXPECT_EQ(1, platform.cursorsLive);  // the old one was let go
    platform.hasArrow = false;
    // Index -1 selects the platform's arrow; without one it fails. With one it drops the custom
    // cursor, so none stay live.
    EXPECT_EQ(0, app->SetCursorImage(-1));
    platform.hasArrow = true;
    EXPECT_EQ(1, app->SetCursorImage(-1));
    EXPECT_EQ(0, platform.cursor);
    EXPECT_EQ(0, platform.cursorsLive);
    app->SetCursorVisible(0, 0);
    EXPECT_FALSE(platform.cursorShown);
}

TEST_F(ShellTest, ClipboardCountsAndLimits) {
    platform.clipboard = "abcdef";
    char buffer[8];
    std::memset(buffer, 'z', sizeof buffer);
    EXPECT_EQ(3, app->GetClipboardText(buffer, 3));
    // With max 3, four bytes are written: "abc" and the terminating zero, while the 'z' after them
    // is left alone.
    EXPECT_EQ(0, std::memcmp(buffer, "abc\0z", 5));  // max + 1 bytes used, no more
    EXPECT_EQ(0, app->GetClipboardText(buffer, 0));
    EXPECT_EQ(0, app->GetClipboardText(nullptr, 3));
    platform.clipboard = "a\xC3\xA9";  // "aé": never half a character
    // The second byte would start a two-byte character, so only "a" fits in max 2.
    EXPECT_EQ(1, app->GetClipboardText(buffer, 2));
    EXPECT_STREQ("a", buffer);

    // Length 0 takes the whole string, while 2 keeps the first two characters.
    EXPECT_EQ(3, app->SetClipboardText("xyz", 0));
    EXPECT_EQ("xyz", platform.clipboard);
    EXPECT_EQ(2, app->SetClipboardText("xyz", 2));
    EXPECT_EQ("xy", platform.clipboard);
    EXPECT_EQ(0, app->SetClipboardText(nullptr, 0));
    platform.clipboardWorks = false;
    // When the platform write fails, 0 is returned and the previous clipboard text stays.
    EXPECT_EQ(0, app->SetClipboardText("new", 0));
    platform.clipboardWorks = true;
    EXPECT_EQ("xy", platform.clipboard);  // the old text is kept
}

TEST_F(ShellTest, DebugTextLocksTheBackBufferForItsDrawing) {
    GDibImage& image = *app->GetBackBuffer();
    const uint8_t* bits = image.Bits();
    EXPECT_EQ(0, bits[0]);
    app->DebugPrintOpaque(0, 0, "%d", 7);
    // After drawing, the buffer is unlocked again, which Pixels shows by returning null. The bits
    // read through Bits still show the glyph.
    EXPECT_EQ(nullptr, image.Pixels());
    size_t white = 0;
    for (int y = 0; y < GDebugFont::kGlyphHeight; ++y)
        for (int x = 0; x < GDebugFont::kGlyphWidth * 3; ++x) white += bits[y * image.Stride() + x] == 0xFF;
    EXPECT_GT(white, 0u);
}
