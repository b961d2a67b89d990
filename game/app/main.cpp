// The game's entry point. Until the dialog layer stands, the application
// shows a sprite scene from the demo data's pack "800x600/SPRITEDEMO",
// redrawn by dirty rectangles: balls moving at sub-pixel steps, fading, a
// mirrored star, a glow, and balls that turn and scale. Without that pack it
// shows a test picture of the back buffer: colour bars, a grey ramp, a
// checkerboard and a one-pixel frame. Escape or closing the window quits.
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "core/GDibImage.h"
#include "core/GFiles.h"
#include "core/GKeyCodes.h"
#include "core/GWinApplication.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GClipArray.h"
#include "graphics/GScreen.h"
#include "graphics/GSpriteBitmaps.h"
#include "graphics/GTransformSprite.h"

namespace {

// OnInit first checks that this pack's bmst.bin file has a size above 0. Without it, the store is
// never created and the test picture is drawn instead.
constexpr const char* kDemoPack = "800x600/SPRITEDEMO";

class GSpriteSceneApplication : public GWinApplication {
public:
    // Returns 0 only when the pack's file exists but GBitmapStore::Create gives no store. With no
    // pack it returns 1 with m_store empty, and OnUpdate then leaves the test picture untouched.
    int OnInit() override {
        SetCursorImage(0);
        SetFrameStats(0);
        SetTitle("Orbanta");
        SetFrameInterval(30);
        if (FileSize("800x600/SPRITEDEMO/bmst.bin") <= 0) {
            DrawTestPicture(*BackBuffer());
            return 1;
        }
        m_store.reset(GBitmapStore::Create(kDemoPack, 16, 0));
        if (!m_store) return 0;
        m_bitmaps.store = m_store.get();
        // The screen gets the bitmaps, sprite list and dirty list by pointer. They are declared
        // before m_screen, so they are destroyed after it.
        m_screen.Attach(this, &m_bitmaps, &m_sprites, &m_dirty);
        BuildScene();
        // The first frame redraws everything and presents the whole back buffer. Later frames
        // present only the rectangle RenderFrame reports as changed.
        m_screen.RedrawAll(0);
        GRect whole;
        Present(BackBuffer()->GetRect(whole));
        return 1;
    }

    void OnUpdate(int ms) override {
        if (!m_store) return;
        // Only m_time follows ms. Each mover shifts by its fixed step once per call, however long
        // the frame took.
        Animate(ms);
        GRect changed;
        if (m_screen.RenderFrame(changed, 0, 0)) Present(changed);
    }

    void OnKeyDown(int key) override {
        if (VirtualKeyToKeyCode(key) == kKeyEscape) Close();
    }

private:
    struct Mover {
        GSprite* sprite;
        int dx, dy;  // 24.8 steps a frame
    };

    // m_owned takes ownership, so every sprite lives as long as the application. The screen,
    // m_movers, m_turning and m_star only hold the pointer.
    GSprite* Keep(GSprite* sprite) {
        m_owned.emplace_back(sprite);
        m_screen.AddSprite(sprite);
        return sprite;
    }

    // Sprites are added in this order: background, glow, 24 balls, star, 3 turning balls, which
    // makes 30 in all.
    void BuildScene() {
        const int balls[3] = {m_store->FindBitmap("demo_red"), m_store->FindBitmap("demo_green"),
                              m_store->FindBitmap("demo_blue")};
        GSprite* background = Keep(new GSprite);
        background->frame = GFixed(m_store->FindBitmap("demo_background"));
        background->visible = 1;

        GSprite* glow = Keep(new GSprite);
        glow->frame = GFixed(m_store->FindBitmap("demo_glow"));
        glow->drawMode = 13;
        glow->hotSpot = GSprite::kHotCentre;
        glow->visible = 1;
        m_movers.push_back({glow, 300, 170});

        for (int i = 0; i < 24; ++i) {
            GSprite* ball = Keep(new GSprite);
            ball->frame = GFixed(balls[i % 3]);
            ball->hotSpot = GSprite::kHotCentre;
            ball->subPixel = 1;
            ball->drawMode = i % 4 == 0 ? 3 : 6;  // every fourth fades
            ball->alpha = 255;
            // Starting points are spread by modular steps and stay within 60..739 by 60..539,
            // inside the bounce limits. For example, ball 1 starts at x = 60 + 97 = 157 and y = 60
            // + 61 = 121.
            ball->x = GFixed(60 + (i * 97) % 680);
            ball->y = GFixed(60 + (i * 61) % 480);
            ball->visible = 1;
            // Steps are in 1/256 pixel per frame: dx ranges over -110..289 and dy over -110..249.
            // Ball 0 gets dx = dy = 90 - 200 = -110 and 70 - 180 = -110, which is about 0.43 pixel
            // up-left each frame.
            m_movers.push_back({ball, 90 + (i * 37) % 400 - 200, 70 + (i * 53) % 360 - 180});
        }

        GSprite* star = Keep(new GSprite);
        star->frame = GFixed(m_store->FindBitmap("demo_star"));
        star->hotSpot = GSprite::kHotCentre;
        star->x = GFixed(400);
        star->y = GFixed(300);
        star->visible = 1;
        m_star = star;
        // -256 and 128 raw move the star one pixel left and half a pixel down each frame.
        m_movers.push_back({star, -256, 128});

        for (int i = 0; i < 3; ++i) {
            GTransformSprite* turning = new GTransformSprite;
            turning->store = &m_bitmaps;
            turning->frame = GFixed(balls[i]);
            turning->x = GFixed(200 + 200 * i);
            turning->y = GFixed(300);
            turning->useCache = i != 2;  // the last one draws directly, additively
            turning->additive = i == 2;
            turning->alpha = i == 2 ? 160 : 255;
            turning->visible = 1;
            m_turning.push_back(turning);
            Keep(turning);
            // The three turning balls get steps of 150, 50 and -50 in x and 100, 160 and 220 in y.
            m_movers.push_back({turning, 150 - 100 * i, 100 + 60 * i});
        }
        // With ms 0, m_time stays 0, but every mover still takes one step. Fading alpha becomes
        // 128, angles 0 and scales 1.0 before the first full redraw.
        Animate(0);
    }

    // Moves everything by its step, bouncing at the window's edges.
    void Animate(int ms) {
        m_time += ms;
        for (Mover& m : m_movers) {
            // Positions are 24.8 raw values, so 20 * 256 is the 20-pixel margin.
            int x = m.sprite->x.Raw() + m.dx, y = m.sprite->y.Raw() + m.dy;
            // A step that would leave 20..780 pixels is reversed, and the sprite keeps its old
            // position this frame. It therefore turns back without crossing the edge.
            if (x < 20 * 256 || x > 780 * 256) m.dx = -m.dx, x = m.sprite->x.Raw();
            if (y < 20 * 256 || y > 580 * 256) m.dy = -m.dy, y = m.sprite->y.Raw();
            m.sprite->x = GFixed::FromRaw(x);
            m.sprite->y = GFixed::FromRaw(y);
            // Alpha runs from 1 to 255 and back, with a period of 800π ≈ 2513 ms of game time.
            if (m.sprite->drawMode == 3) m.sprite->alpha = uint8_t(128 + 127 * std::sin(m_time / 400.0));
        }
        // The mirror value cycles 0, 1, 2, 3, changing once per second.
        m_star->mirror = uint8_t((m_time / 1000) % 4);
        for (size_t i = 0; i < m_turning.size(); ++i) {
            GTransformSprite* t = m_turning[i];
            // The angle counts 0..359 and wraps. It advances one step every 8 ms for the first
            // ball, every 12 ms for the second and every 16 ms for the third. Scale swings between
            // 0.4 and 1.6.
            t->angle = float(m_time / (8 + 4 * int(i)) % 360);
            t->scale = float(1.0 + 0.6 * std::sin(m_time / (700.0 + 200 * i)));
            t->Tick();
        }
    }

    std::unique_ptr<GBitmapStore> m_store;
    GStoreBitmaps m_bitmaps;
    GClipArray m_sprites{64};
    GRectArray m_dirty{256};
    GScreen m_screen;
    // Sole owner of every sprite in the scene.
    std::vector<std::unique_ptr<GSprite>> m_owned;
    std::vector<Mover> m_movers;
    std::vector<GTransformSprite*> m_turning;
    GSprite* m_star = nullptr;
    int m_time = 0;

    // Writes three bytes, lowest first (blue, green, red). Pixels sit at x * 3, so the buffer
    // holds 24-bit pixels in that order.
    static void Put(uint8_t* p, uint32_t rgb) {
        p[0] = uint8_t(rgb);
        p[1] = uint8_t(rgb >> 8);
        p[2] = uint8_t(rgb >> 16);
    }

    static void DrawTestPicture(GDibImage& image) {
        static const uint32_t kBars[8] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00,
                                          0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
        const int w = image.Width(), h = image.Height();
        // The pixels are written only between Lock and Unlock, and rows are addressed by Stride
        // rather than by w * 3.
        image.Lock();
        uint8_t* pixels = image.Pixels();
        for (int y = 0; y < h; ++y) {
            uint8_t* row = pixels + y * image.Stride();
            for (int x = 0; x < w; ++x) {
                uint32_t rgb;
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                    rgb = 0xFFFFFF;  // the frame shows the picture's edges
                } else if (y < h / 2) {
                    // x * 8 / w picks one of the eight bars; at w = 800 each bar is 100 pixels
                    // wide.
                    rgb = kBars[x * 8 / w];
                } else if (y < h * 2 / 3) {
                    // x * 256 / w gives 0..255, and multiplying by 0x010101 copies it into all
                    // three channels, giving grey.
                    const uint32_t g = uint32_t(x * 256 / w);
                    rgb = g * 0x010101;
                } else {
                    // Squares are 16 pixels wide and alternate by the parity of (x / 16 + y / 16).
                    rgb = ((x / 16 + y / 16) & 1) ? 0xC08020 : 0x203060;
                }
                Put(row + x * 3, rgb);
            }
        }
        image.Unlock();
    }
};

// A failed allocation gives null instead of throwing.
GWinApplication* CreateApplication() { return new (std::nothrow) GSpriteSceneApplication(); }

}  // namespace

int main() { return RunApplication(CreateApplication); }
