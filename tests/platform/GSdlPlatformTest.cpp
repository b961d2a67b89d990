// The SDL backend under SDL's dummy video driver: real SDL events go in,
// the game's events come out.
#include "platform/GSdlPlatform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BlockPicture.h"
#include "SdlTestSupport.h"

namespace {

// Each test gets a platform with an 800 x 600 window; a failed CreateWindow stops the test before
// its body.
class SdlTest : public ::testing::Test {
protected:
    GSdlPlatform platform;
    void SetUp() override { ASSERT_TRUE(platform.CreateWindow("Orbanta", 800, 600)) << SDL_GetError(); }

    std::vector<GPlatformEvent> Drain() {
        std::vector<GPlatformEvent> out;
        ::Drain(platform, &out);
        return out;
    }
    static void PushButton(Uint32 type, Uint8 button, int x, int y, Uint32 time) {
        // Zero-initialised, so the window ID and the click count stay 0 and the platform must
        // judge double clicks itself.
        SDL_Event ev{};
        ev.type = type;
        ev.button.button = button;
        ev.button.x = x;
        ev.button.y = y;
        ev.button.timestamp = time;
        SDL_PushEvent(&ev);
    }
    // The scancode is left 0, so translation has only keycode and modifiers to go on.
    static void PushKey(Uint32 type, SDL_Keycode key, Uint16 mod) {
        SDL_Event ev{};
        ev.type = type;
        ev.key.keysym.sym = key;
        ev.key.keysym.mod = mod;
        SDL_PushEvent(&ev);
    }
};

}  // namespace

// Letters come out upper case with or without Shift. Both Control keys give 0x11. Keypad keys
// change code with KMOD_NUM; for example, KP_0 without it matches INSERT's 0x2D.
TEST(SdlKeys, VirtualKeysFollowNumLock) {
    const struct {
        SDL_Keycode key;
        int mod, vkey;
    } table[] = {
        {SDLK_a, 0, 'A'},           {SDLK_z, KMOD_SHIFT, 'Z'},       {SDLK_5, 0, '5'},
        {SDLK_F1, 0, 0x70},         {SDLK_F12, 0, 0x7B},             {SDLK_ESCAPE, 0, 0x1B},
        {SDLK_RETURN, 0, 0x0D},     {SDLK_KP_ENTER, 0, 0x0D},        {SDLK_INSERT, 0, 0x2D},
        {SDLK_LCTRL, 0, 0x11},      {SDLK_RCTRL, 0, 0x11},           {SDLK_RSHIFT, 0, 0x10},
        {SDLK_KP_7, KMOD_NUM, 0x67}, {SDLK_KP_7, 0, 0x24},           {SDLK_KP_1, KMOD_NUM, 0x61},
        {SDLK_KP_1, 0, 0x23},       {SDLK_KP_5, 0, 0x0C},            {SDLK_KP_0, 0, 0x2D},
        {SDLK_KP_PERIOD, 0, 0x2E},  {SDLK_KP_PERIOD, KMOD_NUM, 0x6E}, {SDLK_KP_8, 0, 0x26},
        {SDLK_PAGEUP, 0, 0x21},     {SDLK_SPACE, 0, 0x20},           {SDLK_UNKNOWN, 0, 0},
    };
    for (const auto& t : table) EXPECT_EQ(t.vkey, SdlKeyToVirtualKey(t.key, t.mod)) << SDL_GetKeyName(t.key);
}

// Trace: 0 and 500 ms, 2 px apart, pair up; 600 is plain after a completed pair; 700 is 3 px off;
// 900 follows a right press; 1401 is 501 ms after 900.
TEST(DoubleClickRule, TimeDistanceAndButton) {
    const struct {
        uint8_t button;
        int x, y;
        uint32_t time;
        bool dbl;
    } presses[] = {
        {kButtonLeft, 10, 10, 0, false},   {kButtonLeft, 12, 8, 500, true},    // within 2 px and 500 ms
        {kButtonLeft, 12, 8, 600, false},  {kButtonLeft, 15, 8, 700, false},   // 3 px away
        {kButtonRight, 15, 8, 800, false}, {kButtonLeft, 15, 8, 900, false},   // another button between
        {kButtonLeft, 15, 8, 1401, false},                                     // 501 ms
    };
    GDoubleClickRule rule;
    for (const auto& p : presses) {
        GPlatformEvent e;
        e.type = GEventType::ButtonDown;
        e.button = p.button;
        e.x = int16_t(p.x);
        e.y = int16_t(p.y);
        e.time = p.time;
        // Apply rewrites e.type in place and remembers this press for the next.
        rule.Apply(e);
        EXPECT_EQ(p.dbl ? GEventType::ButtonDblClk : GEventType::ButtonDown, e.type) << p.time;
    }
}

TEST_F(SdlTest, MouseEventsBecomeClientCoordinateCalls) {
    // Throws away the window's own startup events, so got holds only the pushed ones.
    Drain();
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200, 1000);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 200, 1050);
    // 200 ms and 1 px after the first press, with its release between, so it becomes ButtonDblClk.
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 101, 200, 1200);
    // Coordinates outside the window pass through unclipped.
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, -30, 700, 1250);  // released outside the window
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 6, 1300);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Two notches down come out as -240, 120 per notch.
    wheel.wheel.y = -2;
    SDL_PushEvent(&wheel);
    const std::vector<GPlatformEvent> got = Drain();
    const struct {
        GEventType type;
        uint8_t button;
        int x, y;
    } want[] = {
        {GEventType::ButtonDown, kButtonLeft, 100, 200}, {GEventType::ButtonUp, kButtonLeft, 100, 200},
        {GEventType::ButtonDblClk, kButtonLeft, 101, 200}, {GEventType::ButtonUp, kButtonLeft, -30, 700},
        {GEventType::ButtonDown, kButtonRight, 5, 6},
    };
    ASSERT_EQ(6u, got.size());
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(want[i].type, got[i].type) << i;
        EXPECT_EQ(want[i].button, got[i].button) << i;
        EXPECT_EQ(want[i].x, got[i].x) << i;
        EXPECT_EQ(want[i].y, got[i].y) << i;
    }
    EXPECT_EQ(GEventType::MouseWheel, got[5].type);
    EXPECT_EQ(-240, got[5].delta);
}

TEST_F(SdlTest, KeysAndCharacters) {
    Drain();
    // Backspace yields a Char 8 as well, without any text event.
    PushKey(SDL_KEYDOWN, SDLK_BACKSPACE, 0);
    PushKey(SDL_KEYUP, SDLK_BACKSPACE, 0);
    // Alt+X yields no event at all, yet the Control release that follows with Alt held still comes
    // out as KeyUp 0x11.
    PushKey(SDL_KEYDOWN, SDLK_x, KMOD_LALT);  // a system key
    PushKey(SDL_KEYUP, SDLK_LCTRL, KMOD_LALT);  // a release always passes
    PushKey(SDL_KEYDOWN, SDLK_KP_7, KMOD_NUM);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // Char carries UTF-16 units: 0x1F642 - 0x10000 = 0xF642 splits into 0xD800 + 0x3D and 0xDC00 +
    // 0x242.
    SDL_strlcpy(text.text.text, "a\xC3\xA9\xF0\x9F\x99\x82", sizeof text.text.text);  // "aé" and U+1F642
    SDL_PushEvent(&text);
    const std::vector<GPlatformEvent> got = Drain();
    const struct {
        GEventType type;
        int code;
    } want[] = {
        {GEventType::KeyDown, 0x08}, {GEventType::Char, 8},      {GEventType::KeyUp, 0x08},
        {GEventType::KeyUp, 0x11},   {GEventType::KeyDown, 0x67}, {GEventType::Char, 'a'},    {GEventType::Char, 0xE9},
        {GEventType::Char, 0xD83D},  {GEventType::Char, 0xDE42},
    };
    // The exact count fails on any extra event, such as a Char for the Alt key.
    ASSERT_EQ(sizeof want / sizeof want[0], got.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(want[i].type, got[i].type) << i;
        EXPECT_EQ(want[i].code, got[i].code) << i;
    }
}

TEST_F(SdlTest, WindowEventsQuitAndPresentation) {
    Drain();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Posted after the SDL quit, yet polled before it.
    platform.PostQuit(3);
    GPlatformEvent e;
    ASSERT_TRUE(platform.PollEvent(e));
    EXPECT_EQ(GEventType::Quit, e.type);  // a posted quit comes first
    EXPECT_EQ(3, e.code);
    ASSERT_TRUE(platform.PollEvent(e));
    // SDL's own quit arrives as Close, not as Quit.
    EXPECT_EQ(GEventType::Close, e.type);

    // A 2400-byte stride and 601 rows, one spare.
    std::vector<uint8_t> pixels(2400 * 601, 0x80);
    // One rectangle crosses the bottom-right edge and one lies wholly above and left of the
    // window.
    const GPresentRect rects[] = {{0, 0, 800, 600}, {790, 590, 50, 50}, {-5, -5, 2, 2}};
    platform.Present(pixels.data(), 2400, rects, 3);  // clipped, nothing out of bounds
    platform.ShowWindow();
    platform.SetTitle("0.00 ms");
    const uint32_t before = platform.Ticks();
    platform.WaitForEvents(1);
    // A 1 ms wait must not make Ticks go backwards.
    EXPECT_LE(before, platform.Ticks());
}

TEST_F(SdlTest, QuestionWithoutDisplayAnswersWhatChangesNothing) {
    // The queued quit shows that Ask leaves pending events alone.
    platform.PostQuit(2);
    testing::internal::CaptureStderr();
    EXPECT_EQ(GAnswer::No, platform.Ask("Question", "Replace the file?", GQuestion::YesNo));
    EXPECT_EQ(GAnswer::Cancel, platform.Ask("Question", "Save the changes?", GQuestion::YesNoCancel));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find("Question: Replace the file? [no question box could be shown; answered No]"));
    EXPECT_NE(std::string::npos, err.find("answered Cancel"));
    EXPECT_TRUE(platform.TakeUnseenQuestion());
    GPlatformEvent e;
    ASSERT_TRUE(platform.PollEvent(e));  // the quit posted before is still there
    EXPECT_EQ(GEventType::Quit, e.type);
}

// The same scripted run of drawing and presenting through each presenter:
// the window shows the same pixels either way, namely the back buffer as
// it stood at each rectangle's last present. Changes never presented stay
// out of the window in both.
TEST(SdlPresenters, SameWindowPixelsEitherWay) {
    constexpr int kW = 800, kH = 600, kStride = kW * 3;
    std::vector<uint8_t> shown[2];
    const char* const names[2] = {"surface", "renderer"};
    for (int mode = 0; mode < 2; ++mode) {
        SCOPED_TRACE(names[mode]);
        // Set only around CreateWindow; Presenter() then confirms which presenter was chosen.
        setenv("ORBANTA_PRESENTER", names[mode], 1);
        GSdlPlatform platform;
        ASSERT_TRUE(platform.CreateWindow("Orbanta", kW, kH)) << SDL_GetError();
        unsetenv("ORBANTA_PRESENTER");
        EXPECT_EQ(mode == 0 ? GPresenter::Surface : GPresenter::Renderer, platform.Presenter());

        // expected starts black and follows what the window should show after each present.
        std::vector<uint8_t> back(size_t(kStride) * (kH + 1)), expected(size_t(kStride) * kH, 0);
        uint32_t state = 77;
        // Fixed seed 77 gives both modes the same rectangles and colours, so their windows can be
        // compared.
        const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
        // Copies into expected only the clipped parts of the rectangles actually presented.
        const auto present = [&](const std::vector<GPresentRect>& rects) {
            platform.Present(back.data(), kStride, rects.data(), int(rects.size()));
            for (const GPresentRect& r : rects)
                for (int y = std::max(0, r.y); y < std::min(kH, r.y + r.h); ++y)
                    for (int x = std::max(0, r.x); x < std::min(kW, r.x + r.w); ++x)
                        std::memcpy(&expected[size_t(y) * kStride + size_t(x) * 3], &back[size_t(y) * kStride + size_t(x) * 3], 3);
        };
        for (uint8_t& b : back) b = uint8_t(next() >> 24);
        present({{0, 0, kW, kH}});
        for (int step = 0; step < 40; ++step) {
            // Paint a few rectangles, present some of them (one may reach
            // past the edges, one is a single pixel).
            std::vector<GPresentRect> dirty;
            for (int k = 0; k < 4; ++k) {
                // x lies in [-30, 830), y in [-30, 630), w in 1..200 and h in 1..150, so
                // rectangles can cross any edge.
                GPresentRect r{int(next() % 860) - 30, int(next() % 660) - 30, int(next() % 200) + 1, int(next() % 150) + 1};
                if (k == 3) r.w = r.h = 1;
                // Drawn before the size checks, so the sequence never depends on a presenter.
                const uint8_t colour = uint8_t(next() >> 24);
                for (int y = std::max(0, r.y); y < std::min(kH, r.y + r.h); ++y)
                    for (int x = std::max(0, r.x); x < std::min(kW, r.x + r.w); ++x)
                        for (int c = 0; c < 3; ++c) back[size_t(y) * kStride + size_t(x) * 3 + c] = uint8_t(colour + x + c * y);
                // The second rectangle is presented only every fifth step; otherwise its paint
                // must stay off the window until another presented rectangle covers it.
                if (k != 1 || step % 5 == 0) dirty.push_back(r);
            }
            present(dirty);
        }
        int w = 0, h = 0;
        // Returns the window in the back buffer's B, G, R layout with rows of kStride bytes, as
        // the byte-wise comparison needs.
        ASSERT_TRUE(platform.ReadWindow(shown[mode], w, h)) << SDL_GetError();
        ASSERT_EQ(kW, w);
        ASSERT_EQ(kH, h);
        size_t wrong = 0, first = 0;
        for (size_t i = 0; i < expected.size(); ++i)
            if (shown[mode][i] != expected[i] && wrong++ == 0) first = i;
        EXPECT_EQ(0u, wrong) << "first at pixel " << first / 3 % kW << ", " << first / kStride << ": "
                             << int(shown[mode][first]) << " for " << int(expected[first]);
    }
    // The two presenters must also match each other.
    EXPECT_TRUE(shown[0] == shown[1]);
}

// In full screen, whatever size the window really got and whichever way the
// picture goes, the picture shown and the pointer agree: a move over a
// window pixel lands in the block of the back buffer that the pixel shows.
// A window that kept its size shows the back buffer as it is.
TEST(SdlPresenters, FullScreenPictureAndPointerAgree) {
    const BlockPicture back;
    constexpr int kW = BlockPicture::kWidth, kH = BlockPicture::kHeight;
    const struct {
        const char* presenter;
        // Zero takes SDL's own window size; otherwise the size goes to WindowShownAt.
        int shownWidth, shownHeight;  // 0: as SDL has it
        bool bars;
    } cases[] = {
        {"surface", 800, 600, false},    // the full-screen request was not carried out
        {"surface", 0, 0, false},        // the desktop, 1024 x 768: scaled by the game
        {"surface", 1000, 600, true},    // a wider window: bars left and right
        {"surface", 700, 700, true},     // a taller one: bars above and below
        {"renderer", 0, 0, false},       // scaled by SDL's renderer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.presenter) + " " + std::to_string(c.shownWidth) + "x" + std::to_string(c.shownHeight));
        setenv("ORBANTA_PRESENTER", c.presenter, 1);
        GSdlPlatform platform;
        ASSERT_TRUE(platform.CreateWindow("Orbanta", kW, kH)) << SDL_GetError();
        unsetenv("ORBANTA_PRESENTER");
        SDL_Window* window = OnlyWindow();
        ASSERT_NE(nullptr, window);
        platform.ShowWindow();
        if (!platform.SetFullScreen(true)) GTEST_SKIP() << "no full screen on this driver";
        int shownWidth = c.shownWidth, shownHeight = c.shownHeight;
        if (shownWidth)
            platform.WindowShownAt(shownWidth, shownHeight);
        else
            SDL_GetWindowSize(window, &shownWidth, &shownHeight);
        // When the desktop equals the picture, the scaled case would test nothing new.
        if (!c.shownWidth && shownWidth == kW && shownHeight == kH) GTEST_SKIP() << "the desktop is the window's size";
        const GPresentRect all{0, 0, kW, kH};
        platform.Present(back.pixels.data(), BlockPicture::kStride, &all, 1);
        std::vector<uint8_t> shown;
        int w = 0, h = 0;
        ASSERT_TRUE(platform.ReadWindow(shown, w, h));
        // The read may be wider than what is shown, so its width w is passed as the row length.
        ASSERT_GE(w, shownWidth);
        ASSERT_GE(h, shownHeight);
        // Clears pending events, so the first poll in the callback returns the pushed motion.
        Drain(platform);
        back.ExpectAgreement(shown, w, shownWidth, shownHeight, c.bars, 7, [&](int x, int y, int& cx, int& cy) {
            SDL_Event move{};
            move.type = SDL_MOUSEMOTION;
            // The window ID ties the motion to this window.
            move.motion.windowID = SDL_GetWindowID(window);
            move.motion.x = x;
            move.motion.y = y;
            SDL_PushEvent(&move);
            GPlatformEvent moved;
            // The pushed motion must be the very next event; the Drain after it clears any
            // follow-ups.
            if (!platform.PollEvent(moved) || moved.type != GEventType::MouseMove) return false;
            Drain(platform);
            cx = moved.x, cy = moved.y;
            return true;
        });
    }
}

// Back from a scaled full screen, the window surface's first present copies
// the whole back buffer, however little changed.
TEST(SdlPresenters, TheWindowSurfaceReturnsWholeFromFullScreen) {
    constexpr int kW = 800, kH = 600, kStride = kW * 3;
    GSdlPlatform platform;
    ASSERT_TRUE(platform.CreateWindow("Orbanta", kW, kH)) << SDL_GetError();
    SDL_Window* window = OnlyWindow();
    ASSERT_NE(nullptr, window);
    std::vector<uint8_t> back(size_t(kStride) * (kH + 1));
    // The pattern varies with the index and the row, so a misplaced byte shows up.
    for (size_t i = 0; i < back.size(); ++i) back[i] = uint8_t(i * 7 + i / kStride);
    const GPresentRect all{0, 0, kW, kH}, small{10, 10, 4, 4};
    platform.ShowWindow();
    platform.Present(back.data(), kStride, &all, 1);

    if (!platform.SetFullScreen(true)) GTEST_SKIP() << "no full screen on this driver";
    // While full screen, only a 4 x 4 rectangle is presented.
    platform.Present(back.data(), kStride, &small, 1);

    platform.SetFullScreen(false);
    // Back to 800 x 600 before the next present.
    SDL_SetWindowSize(window, kW, kH);
    // Every byte changes, yet only the small rectangle is presented next.
    for (uint8_t& b : back) b = uint8_t(b ^ 0x5A);
    platform.Present(back.data(), kStride, &small, 1);
    EXPECT_EQ(GPresenter::Surface, platform.Presenter());
    std::vector<uint8_t> shown;
    int w = 0, h = 0;
    ASSERT_TRUE(platform.ReadWindow(shown, w, h));
    ASSERT_EQ(kW, w);
    ASSERT_EQ(kH, h);
    // Equal throughout only if that present copied the whole buffer and not just the small
    // rectangle.
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), back.begin()));
}
