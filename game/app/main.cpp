// The game's entry point. Until the dialog layer stands, the application
// shows a test picture of the back buffer: colour bars, a grey ramp, a
// checkerboard and a one-pixel frame. Escape or closing the window quits.
#include <new>

#include "core/GDibImage.h"
#include "core/GKeyCodes.h"
#include "core/GWinApplication.h"

namespace {

class GTestPictureApplication : public GWinApplication {
public:
    int OnInit() override {
        DrawTestPicture(*BackBuffer());
        SetCursorImage(0);
        SetFrameStats(0);
        SetTitle("Orbanta");
        SetFrameInterval(30);
        return 1;
    }

    void OnKeyDown(int key) override {
        if (VirtualKeyToKeyCode(key) == kKeyEscape) Close();
    }

private:
    static void Put(uint8_t* p, uint32_t rgb) {
        p[0] = uint8_t(rgb);
        p[1] = uint8_t(rgb >> 8);
        p[2] = uint8_t(rgb >> 16);
    }

    static void DrawTestPicture(GDibImage& image) {
        static const uint32_t kBars[8] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00,
                                          0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
        const int w = image.Width(), h = image.Height();
        image.Lock();
        uint8_t* pixels = image.Pixels();
        for (int y = 0; y < h; ++y) {
            uint8_t* row = pixels + y * image.Stride();
            for (int x = 0; x < w; ++x) {
                uint32_t rgb;
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                    rgb = 0xFFFFFF;  // the frame shows the picture's edges
                } else if (y < h / 2) {
                    rgb = kBars[x * 8 / w];
                } else if (y < h * 2 / 3) {
                    const uint32_t g = uint32_t(x * 256 / w);
                    rgb = g * 0x010101;
                } else {
                    rgb = ((x / 16 + y / 16) & 1) ? 0xC08020 : 0x203060;
                }
                Put(row + x * 3, rgb);
            }
        }
        image.Unlock();
    }
};

GWinApplication* CreateApplication() { return new (std::nothrow) GTestPictureApplication(); }

}  // namespace

int main() { return RunApplication(CreateApplication); }
