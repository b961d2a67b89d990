// Opening a TrueType face, and text on the HUD: measuring and drawing one
// 40-character line per call, in a TrueType font (the glyph cache warm, as
// on every frame after the first; for comparison also with FreeType loading
// and rendering every glyph) and in a bitmap font (layout into glyph sprites
// and their masked blits).
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>
#include <string>

#include "core/GImage.h"
#include "core/GString.h"
#include "graphics/GBitmapPackWriter.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GBlit.h"
#include "graphics/GSprite.h"
#include "gui/fonts/GBmpFont.h"
#include "gui/fonts/GBmpText.h"
#include "gui/fonts/GCodePage.h"
#include "gui/fonts/GTtfFont.h"
#include "tests/support/ScopedDataFolder.h"

namespace {
constexpr const char16_t* kHudLine = u"Score: 1,234,560   Level 3-2   Balls: 87";
static_assert(std::char_traits<char16_t>::length(kHudLine) == 40, "a 40-character line");
constexpr int kSize = 12;

std::unique_ptr<GImage> HudImage() {
    std::unique_ptr<GImage> image(GImage::Create(400, 24, 0, 2));
    std::fill_n(image->Pixels(), 400 * 24 * 3, uint8_t(0));
    std::fill_n(image->Alpha(), 400 * 24, uint8_t(255));
    return image;
}

GTtfFont& Font() {
    static GTtfFont font;
    static bool opened = font.OpenFace("ARIAL.TTF", 0);
    (void)opened;
    return font;
}

// Opening a face as a dialog's labels do: the data names ARIAL.TTF, the
// file is found, opened and its letters judged before it is taken.
void BM_TtfOpenFace(benchmark::State& state) {
    Font();  // keeps FreeType itself alive between the opens
    for (auto _ : state) {
        GTtfFont font;
        benchmark::DoNotOptimize(font.OpenFace("ARIAL.TTF", 0));
    }
}
BENCHMARK(BM_TtfOpenFace);

void BM_TtfMeasureHudLine(benchmark::State& state) {
    GTtfFont& font = Font();
    int w = 0, h = 0;
    for (auto _ : state) {
        font.MeasureString(kHudLine, kSize, &w, &h);
        benchmark::DoNotOptimize(w);
    }
}
BENCHMARK(BM_TtfMeasureHudLine);

void BM_TtfDrawHudLine(benchmark::State& state) {
    GTtfFont& font = Font();
    std::unique_ptr<GImage> image = HudImage();
    for (auto _ : state) {
        font.DrawString(kHudLine, image.get(), kSize, 0xFFFFFF, 2, 2);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TtfDrawHudLine);

// What every draw would cost without the cache: size, load, render and
// blit each glyph through FreeType.
void BM_TtfDrawHudLineUncached(benchmark::State& state) {
    GTtfFont& font = Font();
    std::unique_ptr<GImage> image = HudImage();
    FT_Face face = font.GetFace();
    for (auto _ : state) {
        FT_Set_Char_Size(face, kSize * 64, 0, 96, 96);
        int penX = 2;
        const int penY = 2 + int(face->size->metrics.ascender >> 6);
        for (const char16_t* c = kHudLine; *c; ++c) {
            font.LoadGlyph(*c);
            GTtfFont::BlitGlyph(image.get(), face->glyph->bitmap, penX + face->glyph->bitmap_left,
                                penY - face->glyph->bitmap_top, 0xFFFFFF);
            penX += int(face->glyph->advance.x >> 6);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TtfDrawHudLineUncached);
// A bitmap font of 95 glyphs of 8 x 14 pixels (with the marker row), cut
// into a store over an empty pack in a data folder of its own, as the HUD's
// captions use them.
struct BitmapHud {
    BitmapHud() {
        GBitmapPackWriter writer;
        std::string error;
        writer.Write("pack", &error);
        store.reset(GBitmapStore::Create("pack", 256, 0));
        const int glyphs = GCodePage::kDefaultCount, w = 9 * glyphs, h = 15;
        const int slot = store->CreateImage(w, h, 0, 2, nullptr, nullptr, -1);
        GImage* strip = store->GetBitmap(slot + store->GetBitmapCount());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = strip->Pixels() + (size_t(y) * w + x) * 3;
                const bool separator = y == 1 && x % 9 == 8;
                p[0] = p[1] = p[2] = separator ? 0 : uint8_t(200 + x % 7);
                strip->Alpha()[size_t(y) * w + x] = uint8_t((x * 37 + y * 11) % 3 == 0 ? 255 : 0);
            }
        font.reset(GBmpFont::CreateFromImage(strip, store.get(), &page, 0));
        text.reset(GBmpText::Create(font.get(), 40));
        text->SetVisible(1);
        backBuffer.reset(GImage::Create(800, 600, 0, 0));
    }
    ~BitmapHud() {
        text.reset();
        font.reset();
        store.reset();
    }

    ScopedDataFolder folder;
    GCodePage page;
    std::unique_ptr<GBitmapStore> store;
    std::unique_ptr<GBmpFont> font;
    std::unique_ptr<GBmpText> text;
    std::unique_ptr<GImage> backBuffer;
};

void BM_BitmapMeasureHudLine(benchmark::State& state) {
    BitmapHud hud;
    const GString line(kHudLine);
    int w = 0, h = 0;
    for (auto _ : state) {
        hud.text->MeasureText(line, &w, &h);
        benchmark::DoNotOptimize(w);
    }
}
BENCHMARK(BM_BitmapMeasureHudLine);

// Laying the line out into its glyph sprites and blitting them, as the
// renderer does for a changed HUD caption.
void BM_BitmapDrawHudLine(benchmark::State& state) {
    BitmapHud hud;
    const GString line(kHudLine);
    hud.text->MoveBy(GFixed(20), GFixed(560));
    for (auto _ : state) {
        hud.text->SetText(line);
        for (int i = 0; i < hud.text->GetSlotsUsed(); ++i) {
            const GSprite* sprite = hud.text->GetGlyphSprite(i);
            const GImage* glyph = sprite->BitmapIndex() >= 0 ? hud.store->GetBitmap(sprite->BitmapIndex()) : nullptr;
            if (glyph) BlitMasked(0, *hud.backBuffer, *glyph, ToInt(sprite->x), ToInt(sprite->y), nullptr);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BitmapDrawHudLine);

void BM_BitmapLayoutHudLine(benchmark::State& state) {
    BitmapHud hud;
    const GString line(kHudLine);
    for (auto _ : state) {
        hud.text->SetText(line);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BitmapLayoutHudLine);
}  // namespace

BENCHMARK_MAIN();
