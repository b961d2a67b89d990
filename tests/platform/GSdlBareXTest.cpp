// The SDL backend on an X server of its own with no window manager (Xvfb),
// where a request for full screen is not carried out unless somebody
// resizes the window: what X shows of the window, and where X's pointer
// lands in the game.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "BareXServer.h"
#include "BlockPicture.h"
#include "SdlTestSupport.h"
#include "platform/GSdlPlatform.h"

// Full screen whether or not somebody carries it out: a window that keeps
// its 800 x 600 (nobody did) shows the whole picture as it is, one made the
// screen's size shows it scaled; either way X's pointer over a window pixel
// lands in the game, by its move and by asking where the pointer is, in the
// block of the back buffer that the pixel shows.
TEST(BareX, FullScreenPictureAndPointerAgreeWhateverSizeTheWindowGot) {
    constexpr int kScreenWidth = 1280, kScreenHeight = 720;  // wider than the picture: bars beside it
    BareXServer x(kScreenWidth, kScreenHeight);
    if (!x.Running()) GTEST_SKIP() << "no Xvfb to start";
    const BlockPicture back;
    const struct {
        const char* name;
        bool resized;  // a window manager's part: the window made the screen's size
    } cases[] = {{"kept its size", false}, {"made the screen's size", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GSdlPlatform platform;
        ASSERT_TRUE(platform.CreateWindow("Orbanta", BlockPicture::kWidth, BlockPicture::kHeight)) << SDL_GetError();
        const unsigned long window = BareXServer::WindowOf(OnlyWindow());
        ASSERT_NE(0u, window);
        platform.ShowWindow();
        for (int i = 0; i < 500 && !x.Viewable(window); ++i) {
            Drain(platform);
            SDL_Delay(10);
        }
        ASSERT_TRUE(x.Viewable(window));
        ASSERT_TRUE(platform.SetFullScreen(true));
        if (c.resized) x.MoveResize(window, 0, 0, kScreenWidth, kScreenHeight);
        for (int i = 0; i < 20; ++i) {  // the notices of both connections
            Drain(platform);
            SDL_Delay(5);
        }
        const GPresentRect all{0, 0, BlockPicture::kWidth, BlockPicture::kHeight};
        platform.Present(back.pixels.data(), BlockPicture::kStride, &all, 1);
        int width = 0, height = 0;
        const std::vector<uint8_t> shown = x.Shown(window, width, height);
        ASSERT_FALSE(shown.empty());
        ASSERT_EQ(c.resized ? kScreenWidth : BlockPicture::kWidth, width);

        back.ExpectAgreement(shown, width, width, height, c.resized, 23, [&](int px, int py, int& cx, int& cy) {
            x.WarpPointer(window, px, py);
            std::vector<GPlatformEvent> events;
            for (int i = 0; i < 200 && events.empty(); ++i) {
                Drain(platform, &events);
                if (events.empty()) SDL_Delay(1);
            }
            const GPlatformEvent* moved = nullptr;
            for (const GPlatformEvent& e : events)
                if (e.type == GEventType::MouseMove) moved = &e;
            if (!moved) return false;
            int askedX = 0, askedY = 0;
            platform.GetMousePos(askedX, askedY);
            EXPECT_EQ(moved->x, askedX) << "at " << px << ", " << py;
            EXPECT_EQ(moved->y, askedY) << "at " << px << ", " << py;
            cx = moved->x, cy = moved->y;
            return true;
        });
    }
}
