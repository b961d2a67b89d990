/*
 * Drives GScreen through a fixture that attaches it to a bitmap store, a sprite list and a
 * dirty-rectangle list, then paints into a target filled with 0x5A so that untouched bytes can be
 * recognised. Tests change sprite fields, call RenderFrame, and check the returned flag, the union
 * rectangle, each sprite's bounds and changed code, and the target's bytes. Redrawn paints the
 * same lists from scratch on a second screen, which gives the reference that incremental frames
 * must equal. Other tests cover drawing into the application's back buffer, clipped redraws,
 * rendering into another image with an offset, and the older line-drawing frame update.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "SpriteTestSupport.h"
#include "core/GDibImage.h"
#include "core/GWinApplication.h"
#include "graphics/GClipArray.h"
#include "graphics/GScreen.h"
#include "graphics/GSprite.h"
#include "platform/GHeadlessPlatform.h"

using namespace spritetest;

namespace {

// Builds a GFixed from raw bits; these tests use 256 raw units per pixel, so 10 * 256 + 128 is
// 10.5.
GFixed Raw(int raw) { return GFixed::FromRaw(raw); }

class ScreenTest : public ::testing::Test {
protected:
    static constexpr int kW = 96, kH = 64;

    void SetUp() override {
        // No application is given, so the target is set by hand next.
        screen.Attach(nullptr, &bitmaps, &sprites, &dirty);
        target.reset(GImage::Create(kW, kH, 0, 0));
        std::memset(target->Pixels(), 0x5A, target->GetPixelPlane()->Size());
        screen.SetTarget(target.get());
    }

    // A sprite owned by the fixture, added on top.
    GSprite& Add(int frame, int x, int y, uint8_t subPixel = 0) {
        // The screen holds only pointers, so the fixture keeps every sprite alive until teardown.
        owned.emplace_back(new GSprite);
        GSprite& s = *owned.back();
        s.frame = GFixed(frame);
        s.x = GFixed(x);
        s.y = GFixed(y);
        s.subPixel = subPixel;
        s.visible = 1;
        EXPECT_TRUE(screen.AddSprite(&s));
        return s;
    }

    // Passes the seed rectangle, the seed flag and the first sprite index to RenderFrame and
    // returns its result: 1 when something was drawn, 0 otherwise.
    int Render(GRect& rect, int seed = 0, int first = 0) { return screen.RenderFrame(rect, seed, int16_t(first)); }
    int Render() {
        GRect r;
        return Render(r);
    }

    // The target as a full redraw from scratch paints it.
    std::vector<uint8_t> Redrawn() {
        std::unique_ptr<GImage> ref(GImage::Create(kW, kH, 0, 0));
        std::memset(ref->Pixels(), 0x5A, ref->GetPixelPlane()->Size());
        GScreen other;
        other.Attach(nullptr, &bitmaps, &sprites, &dirty);
        other.SetTarget(ref.get());
        other.RedrawAll(0);
        return Bytes(*ref);
    }

    Rng rng{7};
    Bitmaps bitmaps;
    GClipArray sprites{256};
    GRectArray dirty{256};
    GScreen screen;
    std::unique_ptr<GImage> target;
    std::vector<std::unique_ptr<GSprite>> owned;
};

TEST_F(ScreenTest, BoundsByHotSpot) {
    // One 5 x 4 image, drawn by every case at (10, 20); right and bottom are inclusive, so hot
    // spot 0 covers 10..14 by 20..23.
    bitmaps.Add(MakeImage(rng, 5, 4, 2));
    struct Case {
        uint8_t hotSpot, subPixel;
        GRect bounds;
    } cases[] = {
        // Whole pixels at (10, 20): the image's 5 x 4 pixels.
        {0, 0, {10, 20, 14, 23}}, {1, 0, {8, 18, 12, 21}}, {2, 0, {6, 20, 10, 23}},
        {3, 0, {10, 17, 14, 20}}, {4, 0, {6, 17, 10, 20}}, {7, 0, {8, 17, 12, 20}},
        {5, 0, {3, 4, 7, 7}},  // unknown: left and top kept
        // Sub-pixel at (10.5, 20): the ring left out, one more column for the
        // x fraction; hot spot 3 starts two columns in.
        {0, 1, {11, 21, 14, 22}}, {1, 1, {9, 19, 12, 20}}, {2, 1, {7, 21, 10, 22}},
        {3, 1, {12, 18, 15, 19}}, {4, 1, {7, 18, 10, 19}}, {7, 1, {9, 18, 12, 19}},
        {5, 1, {3, 4, 6, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hot spot " << int(c.hotSpot) << " sub-pixel " << int(c.subPixel));
        GSprite& s = Add(0, 10, 20, c.subPixel);
        if (c.subPixel) s.x = Raw(10 * 256 + 128);
        s.hotSpot = c.hotSpot;
        // Left and top are preset to (3, 4) so that an unknown hot spot shows which fields it
        // keeps.
        s.bounds = GRect(3, 4, 0, 0);
        Render();
        EXPECT_EQ(c.bounds, s.bounds);
        // Removed again, so each case starts as a new sprite.
        screen.RemoveSprite(&s);
    }
}

TEST_F(ScreenTest, ChangeTests) {
    // Two distinct arrays, so a palette change is a pointer change with equal contents.
    static const uint32_t paletteA[256] = {}, paletteB[256] = {};
    for (int i = 0; i < 20; ++i) bitmaps.Add(MakeImage(rng, 8, 8, 2, true));
    struct Case {
        const char* what;
        void (*change)(GSprite&);
        int whole, sub;  // changed codes
    } cases[] = {
        {"x 10.2 to 10.9", [](GSprite& s) { s.x = Raw(10 * 256 + 230); }, 0, 3},
        {"x to 11", [](GSprite& s) { s.x = GFixed(11); }, 3, 3},
        {"hot spot only", [](GSprite& s) { s.hotSpot = 1; }, 0, 0},
        {"draw mode only", [](GSprite& s) { s.drawMode = 2; }, 0, 0},
        {"line colour only", [](GSprite& s) { s.lineColour = 0xFF; }, 0, 0},
        {"mirror", [](GSprite& s) { s.mirror = 1; }, 3, 0},
        {"alpha", [](GSprite& s) { s.alpha = 9; }, 3, 3},
        {"frame fraction", [](GSprite& s) { s.frame = Raw(18 * 256 + 128); }, 0, 0},
        {"next frame", [](GSprite& s) { s.frame = GFixed(19); }, 3, 3},
        {"palette in mode 6", [](GSprite& s) { s.palette = paletteB; }, 0, 0},
        {"palette in mode 12", [](GSprite& s) { s.drawMode = 12, s.palette = paletteB; }, 3, 0},
        {"hidden", [](GSprite& s) { s.visible = 0; }, 1, 1},
    };
    for (const Case& c : cases) {
        for (uint8_t sub = 0; sub < 2; ++sub) {
            SCOPED_TRACE(testing::Message() << c.what << (sub ? " (sub-pixel)" : ""));
            GSprite& s = Add(18, 10, 10, sub);
            // 51 raw units is about 0.2 pixel; a move to 230 keeps the whole part at 10, so only
            // sub-pixel sprites report it.
            s.x = Raw(10 * 256 + 51);  // 10.2
            s.palette = paletteA;
            // The first frame after Add always reports the sprite as appeared.
            EXPECT_EQ(1, Render());
            EXPECT_EQ(GSprite::kAppeared, s.changed);
            c.change(s);
            const int expected = sub ? c.sub : c.whole;
            // A nonzero changed code and a drawn frame must go together.
            EXPECT_EQ(expected != 0, Render() == 1);
            EXPECT_EQ(expected, s.changed);
            screen.RemoveSprite(&s);
            // Renders once more so the removal is drawn before the next case adds its sprite.
            Render();
        }
    }
}

TEST_F(ScreenTest, NothingChangedDrawsNothing) {
    bitmaps.Add(MakeImage(rng, 8, 8, 0));
    GSprite& s = Add(0, 4, 4);
    s.visible = 0;  // added, not shown yet
    const std::vector<uint8_t> before = Bytes(*target);
    GRect rect(1, 2, 3, 4);
    // With nothing changed, the call returns 0, leaves the caller's rectangle as it was and writes
    // no byte.
    EXPECT_EQ(0, Render(rect));
    EXPECT_EQ(GRect(1, 2, 3, 4), rect);
    EXPECT_EQ(before, Bytes(*target));

    s.visible = 1;
    EXPECT_EQ(1, Render(rect));
    // An 8 x 8 image at (4, 4) with inclusive corners spans 4..11.
    EXPECT_EQ(GRect(4, 4, 11, 11), rect);
    EXPECT_EQ(0, Render(rect));
}

TEST_F(ScreenTest, DistantMoveDirtiesBothPlacesAndReturnsTheirUnion) {
    bitmaps.Add(MakeImage(rng, 6, 6, 0));
    GSprite& s = Add(0, 2, 3);
    Render();
    s.x = GFixed(70);
    s.y = GFixed(50);
    GRect rect;
    EXPECT_EQ(1, Render(rect));
    // Old place 2..7 by 3..8 and new place 70..75 by 50..55 stay two dirty entries, while the
    // returned rectangle is their union.
    EXPECT_EQ(2, dirty.Count());
    EXPECT_EQ(GRect(2, 3, 75, 55), rect);
}

TEST_F(ScreenTest, SeedRectangleAloneRedrawsWhatItMeets) {
    bitmaps.Add(MakeImage(rng, kW, kH, 0));
    bitmaps.Add(MakeImage(rng, 20, 20, 2));
    Add(0, 0, 0);
    Add(1, 30, 20);
    Render();
    const std::vector<uint8_t> drawn = Bytes(*target);
    std::memset(target->Pixels(), 0x11, target->GetPixelPlane()->Size());

    GRect rect(25, 15, 40, 30);
    // Seed flag 1 with no sprite change: only the seed rectangle is repainted, and the 0x11 fill
    // outside it must survive.
    EXPECT_EQ(1, Render(rect, 1));
    EXPECT_EQ(GRect(25, 15, 40, 30), rect);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const size_t at = size_t(y) * target->Stride() + 3 * x;
            const uint8_t expected = rect.Contains(x, y) ? drawn[at] : 0x11;
            ASSERT_EQ(expected, target->Pixels()[at]) << x << "," << y;
        }
    }
}

TEST_F(ScreenTest, RemovingAVisibleSpriteErasesIt) {
    bitmaps.Add(MakeSolid(kW, kH, 0, 1, 2, 3, 0));
    bitmaps.Add(MakeSolid(10, 10, 0, 200, 200, 200, 0));
    Add(0, 0, 0);
    GSprite& s = Add(1, 30, 20);
    Render();
    // Byte (35, 25) lies inside the 10 x 10 sprite at (30, 20).
    EXPECT_EQ(200, target->Pixels()[25 * target->Stride() + 35 * 3]);
    screen.RemoveSprite(&s);
    GRect rect;
    EXPECT_EQ(1, Render(rect));
    // The returned union is the erased place, 30..39 by 20..29.
    EXPECT_EQ(GRect(30, 20, 39, 29), rect);
    EXPECT_EQ(Redrawn(), Bytes(*target));
    EXPECT_EQ(0, Render());
}

TEST_F(ScreenTest, FrameNamingNoImageDrawsNothingAndKeepsBounds) {
    bitmaps.Add(MakeSolid(8, 8, 0, 9, 9, 9, 0));
    // A null entry, so frame 1 names a slot without an image.
    bitmaps.images.emplace_back();  // an empty slot
    GSprite& s = Add(0, 10, 10);
    Render();
    s.frame = GFixed(1);
    s.x = GFixed(40);
    GRect rect;
    // The frame still counts as a change, but bounds keep the last drawn place and nothing appears
    // at the new one.
    EXPECT_EQ(1, Render(rect));
    EXPECT_EQ(GRect(10, 10, 17, 17), s.bounds);
    EXPECT_EQ(0x5A, target->Pixels()[12 * target->Stride() + 42 * 3]);  // nothing drawn at the new place
    // Frame 7 is past the store's end and behaves like the empty slot.
    s.frame = GFixed(7);  // beyond the store
    s.y = GFixed(30);
    EXPECT_EQ(1, Render(rect));
    EXPECT_EQ(GRect(10, 10, 17, 17), s.bounds);
    EXPECT_EQ(0x5A, target->Pixels()[32 * target->Stride() + 42 * 3]);
}

TEST_F(ScreenTest, SpritesBeforeTheFirstIndexAreLeftAlone) {
    bitmaps.Add(MakeImage(rng, 8, 8, 0));
    GSprite& below = Add(0, 0, 0);
    GSprite& above = Add(0, 20, 0);
    below.changed = 99;
    GRect rect;
    // First index 1 skips the lower sprite: its planted changed value and prevVisible stay, and
    // the union covers only the upper sprite.
    EXPECT_EQ(1, Render(rect, 0, 1));
    EXPECT_EQ(GRect(20, 0, 27, 7), rect);
    EXPECT_EQ(99, below.changed);
    EXPECT_EQ(0, below.prevVisible);
    EXPECT_EQ(1, above.prevVisible);
}

TEST_F(ScreenTest, DrawModeSixUsesTheImageFormat) {
    bitmaps.Add(MakeImage(rng, 12, 12, 2));
    GSprite& s = Add(0, 5, 5);
    Render();
    const std::vector<uint8_t> asSix = Bytes(*target);
    std::memset(target->Pixels(), 0x5A, target->GetPixelPlane()->Size());
    // Mode 2 equals the image's format, so a full redraw must match the bytes drawn in the default
    // mode.
    s.drawMode = 2;
    screen.RedrawAll(0);
    EXPECT_EQ(asSix, Bytes(*target));
}

// Frame by frame, after seeded random changes over an opaque background,
// the target equals a full redraw from scratch, and nothing outside the
// returned union was touched.
TEST_F(ScreenTest, FrameUpdatesMatchFullRedraw) {
    // An opaque full-size background first, so a full redraw defines every byte.
    bitmaps.Add(MakeImage(rng, kW, kH, 0));
    const uint8_t wholeFormats[] = {0, 1, 2, 3, 7, 14};
    // Sub-pixel sprites are made only in these formats.
    const uint8_t subFormats[] = {2, 3, 14};
    struct Kind {
        int frames[2];
        bool sub;
    };
    std::vector<Kind> kinds;
    for (uint8_t f : wholeFormats) {
        const int a = bitmaps.Add(MakeImage(rng, Uniform(rng, 3, 14), Uniform(rng, 3, 14), f));
        const int b = bitmaps.Add(MakeImage(rng, Uniform(rng, 3, 14), Uniform(rng, 3, 14), f));
        kinds.push_back({{a, b}, false});
    }
    for (uint8_t f : subFormats) {
        const int a = bitmaps.Add(MakeImage(rng, Uniform(rng, 3, 14), Uniform(rng, 3, 14), f, true));
        const int b = bitmaps.Add(MakeImage(rng, Uniform(rng, 3, 14), Uniform(rng, 3, 14), f, true));
        kinds.push_back({{a, b}, true});
    }
    Add(0, 0, 0);
    std::vector<std::pair<GSprite*, Kind>> moving;
    for (int i = 0; i < 30; ++i) {
        const Kind& k = kinds[Uniform(rng, 0, int(kinds.size()) - 1)];
        GSprite& s = Add(k.frames[0], Uniform(rng, -10, kW), Uniform(rng, -10, kH), k.sub);
        s.hotSpot = uint8_t(Uniform(rng, 0, 2));
        // Random alpha and visibility give each frame a mix of blended and hidden sprites.
        s.alpha = uint8_t(rng());
        s.visible = uint8_t(Uniform(rng, 0, 1));
        moving.emplace_back(&s, k);
    }
    for (int frame = 0; frame < 150; ++frame) {
        for (auto& [s, k] : moving) {
            switch (Uniform(rng, 0, 9)) {
                // About 2.7 pixels either way, crossing whole and fractional positions.
                case 0: s->x = Raw(s->x.Raw() + Uniform(rng, -700, 700)); break;
                case 1: s->y = Raw(s->y.Raw() + Uniform(rng, -700, 700)); break;
                case 2: s->alpha = uint8_t(rng()); break;
                case 3: s->frame = GFixed(k.frames[Uniform(rng, 0, 1)]); break;
                case 4: s->visible ^= 1; break;
                case 5:
                    // Mirroring is only tried on whole-pixel sprites.
                    if (!k.sub) s->mirror = uint8_t(Uniform(rng, 0, 3));
                    break;
                default: break;
            }
        }
        const std::vector<uint8_t> before = Bytes(*target);
        GRect rect;
        // Bytes outside the returned union must be unchanged, and afterwards the whole target must
        // equal a fresh redraw.
        if (Render(rect)) {
            const std::vector<uint8_t> after = Bytes(*target);
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    if (rect.Contains(x, y)) continue;
                    const size_t at = size_t(y) * target->Stride() + 3 * x;
                    ASSERT_TRUE(before[at] == after[at] && before[at + 1] == after[at + 1] &&
                                before[at + 2] == after[at + 2])
                        << "frame " << frame << " touched " << x << "," << y << " outside the union";
                }
            }
        }
        ASSERT_EQ(Redrawn(), Bytes(*target)) << "frame " << frame;
    }
}

// On the application's back buffer: drawn between Lock and Unlock, and the
// union limited to the window.
TEST(GScreen, DrawsIntoTheBackBuffer) {
    struct App : GWinApplication {
        // OnInit returning 1 lets Create succeed with no window content.
        int OnInit() override { return 1; }
    };
    GHeadlessPlatform platform;
    // Routes the application's platform calls to the headless platform for this scope.
    GHeadlessPlatform::Scope scope(platform);
    App app;
    ASSERT_EQ(1, app.Create("Orbanta", "Orbanta", 800, 600, 0));
    Bitmaps bitmaps;
    bitmaps.Add(MakeSolid(20, 20, 0, 7, 8, 9, 0));
    GClipArray sprites(4);
    GRectArray dirty(16);
    std::unique_ptr<GScreen> screen(GScreen::Create(&app, &bitmaps, &sprites, &dirty));
    ASSERT_EQ(app.GetBackBuffer(), screen->Target());
    GSprite s;
    s.x = GFixed(-10);
    s.y = GFixed(590);
    s.visible = 1;
    screen->AddSprite(&s);
    GRect rect;
    ASSERT_EQ(1, screen->RenderFrame(rect, 0, 0));
    // The 20 x 20 sprite at (-10, 590) spans -10..9 by 590..609; limited to the 800 x 600 window
    // that is 0..9 by 590..599.
    EXPECT_EQ(GRect(0, 590, 9, 599), rect);
    EXPECT_EQ(nullptr, app.GetBackBuffer()->Pixels());  // unlocked again
    const uint8_t* bits = app.GetBackBuffer()->Bits();
    // Third byte of pixel (9, 599), read through Bits after unlocking, holds the solid colour's
    // third component.
    EXPECT_EQ(9, bits[599 * app.GetBackBuffer()->Stride() + 9 * 3 + 2]);

    s.x = GFixed(-100);  // from partly to wholly outside the window
    // Erasing the old, partly visible place still draws, and the union is that place.
    ASSERT_EQ(1, screen->RenderFrame(rect, 0, 0));
    EXPECT_EQ(GRect(0, 590, 9, 599), rect);
    s.y = GFixed(700);
    // From outside to outside the window: no visible change, so the call returns 0.
    EXPECT_EQ(0, screen->RenderFrame(rect, 0, 0));  // nothing changed on the window
}

TEST_F(ScreenTest, ClippedRedrawTouchesNothingOutsideTheClip) {
    bitmaps.Add(MakeImage(rng, kW, kH, 0));
    Add(0, 0, 0);
    for (int i = 0; i < 12; ++i) {
        const int frame = bitmaps.Add(MakeImage(rng, 14, 12, 2, true));
        GSprite& s = Add(frame, Uniform(rng, -5, kW), Uniform(rng, -5, kH), uint8_t(i % 2));
        s.x = Raw(s.x.Raw() + Uniform(rng, 0, 255));
        s.mirror = uint8_t(i % 4);
    }
    const std::vector<uint8_t> full = Redrawn();
    // Filled with 0x33 so that any byte written outside the clip shows.
    std::memset(target->Pixels(), 0x33, target->GetPixelPlane()->Size());
    const GRect clip(20, 10, 60, 40);
    screen.RedrawAll(0, &clip);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const size_t at = size_t(y) * target->Stride() + 3 * x;
            ASSERT_EQ(clip.Contains(x, y) ? full[at] : 0x33, target->Pixels()[at]) << x << "," << y;
        }
    }
    // A clip that misses the target falls back to the whole target.
    const GRect outside(200, 0, 300, 10);
    std::memset(target->Pixels(), 0x33, target->GetPixelPlane()->Size());
    // The fallback must paint every byte, matching the full redraw.
    screen.RedrawAll(0, &outside);
    EXPECT_EQ(full, Bytes(*target));
}

TEST_F(ScreenTest, RenderIntoAnotherImage) {
    bitmaps.Add(MakeImage(rng, kW, kH, 0));
    Add(0, 0, 0);
    for (int i = 0; i < 12; ++i) {
        const int frame = bitmaps.Add(MakeImage(rng, 10, 9, i % 3 ? 2 : 7, true));
        GSprite& s = Add(frame, Uniform(rng, -5, kW), Uniform(rng, -5, kH), uint8_t(i % 2));
        s.alpha = uint8_t(rng());
    }
    Render();
    std::vector<GRect> bounds;
    for (auto& s : owned) bounds.push_back(s->bounds);

    std::unique_ptr<GImage> other(GImage::Create(kW, kH, 0, 0));
    // Painting into another image with no clip and no offset reproduces the target exactly.
    screen.RenderInto(other.get(), 0, nullptr, 0, 0);
    EXPECT_EQ(Bytes(*target), Bytes(*other));

    // Moved by (5, -3): the same picture, shifted.
    screen.RenderInto(other.get(), 0, nullptr, 5, -3);
    // With offset (5, -3), pixel (x, y) of the other image is target pixel (x - 5, y + 3); the
    // loop keeps both in range.
    for (int y = 0; y < kH - 3; ++y) {
        for (int x = 5; x < kW; ++x) {
            const uint8_t* a = target->Pixels() + (y + 3) * target->Stride() + 3 * (x - 5);
            const uint8_t* b = other->Pixels() + y * other->Stride() + 3 * x;
            ASSERT_TRUE(a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) << x << "," << y;
        }
    }
    // RenderInto leaves sprite bounds and change state alone, so the next frame on the screen has
    // nothing to draw.
    for (size_t i = 0; i < owned.size(); ++i) EXPECT_EQ(bounds[i], owned[i]->bounds);
    EXPECT_EQ(0, Render());

    // A clip that misses the image draws the whole image.
    std::memset(other->Pixels(), 0x33, other->GetPixelPlane()->Size());
    const GRect outside(-50, -50, -10, -10);
    // A clip entirely outside the image falls back to the whole image.
    screen.RenderInto(other.get(), 0, &outside, 0, 0);
    EXPECT_EQ(Bytes(*target), Bytes(*other));
}

TEST(GSprite, NormalizeLine) {
    struct Case {
        GRect in, out;
        uint8_t hotSpot;
    } cases[] = {
        {{1, 2, 5, 6}, {1, 2, 5, 6}, 0},
        {{5, 2, 1, 6}, {1, 2, 5, 6}, 2},
        {{1, 6, 5, 2}, {1, 2, 5, 6}, 3},
        {{5, 6, 1, 2}, {1, 2, 5, 6}, 4},
    };
    for (const Case& c : cases) {
        GSprite s;
        s.bounds = c.in;
        s.NormalizeLine();
        EXPECT_EQ(c.out, s.bounds);
        EXPECT_EQ(c.hotSpot, s.hotSpot);
    }
}

TEST_F(ScreenTest, OlderFrameUpdateDrawsLinesAndIgnoresMirrors) {
    bitmaps.Add(MakeSolid(kW, kH, 0, 0, 0, 0, 0));
    std::unique_ptr<GImage> arrow(MakeSolid(2, 1, 0, 10, 10, 10, 0));
    // The second pixel differs, so a mirrored draw would show the two values swapped.
    arrow->Pixels()[3] = 20;
    bitmaps.images.emplace_back(arrow.release());
    Add(0, 0, 0);
    GSprite& mirrored = Add(1, 50, 50);
    mirrored.mirror = 1;
    GSprite& line = Add(0, 0, 0);
    line.drawMode = GSprite::kDrawLine;
    // The low byte ends up in each pixel's first byte, which the blue lambda reads.
    line.lineColour = 0x0000FF;
    // Right and left are given in reverse order, and NormalizeLine orders them and records the
    // swap in hotSpot.
    line.bounds = GRect(30, 10, 10, 10);  // from (30, 10) to (10, 10)
    line.NormalizeLine();
    const auto blue = [&](int x, int y) { return target->Pixels()[y * target->Stride() + 3 * x]; };

    GRect rect;
    EXPECT_EQ(1, screen.RenderFrameLines(rect, 0, 0));
    EXPECT_EQ(255, blue(10, 10));
    // Both ends are drawn inclusive, and the line stops at x = 30.
    EXPECT_EQ(255, blue(30, 10));
    EXPECT_EQ(0, blue(31, 10));
    // The line update draws the image unmirrored even with mirror set.
    EXPECT_EQ(10, blue(50, 50));  // as stored
    EXPECT_EQ(20, blue(51, 50));

    line.bounds = GRect(10, 20, 30, 20);  // moved down: the old line is erased
    EXPECT_EQ(1, screen.RenderFrameLines(rect, 0, 0));
    EXPECT_EQ(0, blue(20, 10));
    EXPECT_EQ(255, blue(20, 20));
    mirrored.mirror = 2;  // not a change for the older rules
    // Changing only mirror does not count as a change in this update.
    EXPECT_EQ(0, screen.RenderFrameLines(rect, 0, 0));
}

}  // namespace
