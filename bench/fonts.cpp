// Text on the HUD: measuring and drawing one 40-character line per call, in
// a TrueType font (the glyph cache warm, as on every frame after the first)
// and, for comparison, with FreeType loading and rendering every glyph.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>

#include "core/GImage.h"
#include "gui/GTtfFont.h"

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
}  // namespace

BENCHMARK_MAIN();
