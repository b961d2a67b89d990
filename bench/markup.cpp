// Markup text: a 30 KB page (the size a customer conversation grows to, laid
// out again at every new line) laid out at 600 pixels wide, and drawn one
// view's worth (600 x 400) at a time, in the demo's TrueType font.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/GImage.h"
#include "gui/fonts/GFontFamily.h"
#include "gui/markup/GHtmlArea.h"
#include "gui/markup/GHtmlFont.h"
#include "gui/markup/GHtmlLayout.h"

namespace {

// Appends the four turns in a cycle until the page reaches at least `bytes`, so it can overshoot
// by up to one turn; for 30 * 1024 the loop stops at the first turn that takes the size to 30720
// or more, and the closing tag is added after that.
std::string ConversationPage(size_t bytes) {
    static const char* const kTurns[] = {
        "<P><B>Customer:</B> Good morning! I am looking for a ring with a <F C=C02020>ruby</F>, "
        "something that catches the light when I move my hand.</P>",
        "<P A=A><B>You:</B> We have a few. This one is set in gold, the stone cut by our own workshop; "
        "the price is <I>fair</I> for what it is, and it comes with a small box.</P>",
        "<P><B>Customer:</B> Could you show me <A H=Catalogue>the catalogue of rings</A> first?</P>",
        "<UL><LI>Gold ring with a ruby</LI><LI>Silver ring with a sapphire</LI></UL>",
    };
    std::string page = "<BODY>";
    for (size_t i = 0; page.size() < bytes; ++i) page += kTurns[i % 4];
    return page + "</BODY>";
}

// The members are built in declaration order (manager, font, area, layout, image), and each
// constructor in the list gets a pointer to one built before it; reordering the fields would hand
// over pointers to objects not yet built.
struct Fixture {
    Fixture() : font(nullptr, &manager), area(600, 400, nullptr, &font), layout(&area) {
        layout.SetDefaultSize(12);
        layout.SetMargins(6, 4, 6, 4);
        const std::string page = ConversationPage(30 * 1024);
        layout.SetText(page.data(), uint32_t(page.size()));
        // Formatted once here, so the draw benchmark starts with lines and a total height.
        layout.Format();
        image.reset(GImage::Create(600, 400, 0, 2));
        std::memset(image->Alpha(), 255, 600 * 400);
        area.SetTargetImage(image.get());
    }
    static GTtfFontManager& Manager() {
        // Built on first use and never deleted, so the font is loaded once for the whole program
        // and outlives every fixture.
        static GTtfFontManager* m = [] {
            auto* made = new GTtfFontManager;
            made->Init(nullptr);
            made->AddFont("ARIAL.TTF", 0);
            made->SelectFont("ARIAL.TTF");
            return made;
        }();
        return *m;
    }
    GTtfFontManager& manager = Manager();
    GHtmlFont font;
    GHtmlArea area;
    GHtmlLayout layout;
    std::unique_ptr<GImage> image;
};

void BM_MarkupLayout30K(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        f.layout.Format();
        benchmark::DoNotOptimize(f.layout.GetTotalHeight());
    }
    state.counters["lines"] = double(f.layout.Lines().Count());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.layout.GetTextSize()));
}
BENCHMARK(BM_MarkupLayout30K)->Unit(benchmark::kMicrosecond);

void BM_MarkupDraw600x400(benchmark::State& state) {
    Fixture f;
    const int total = f.layout.GetTotalHeight();
    int scroll = 0;
    for (auto _ : state) {
        f.layout.Draw(scroll, 0, 0, 0, 0);
        // Steps 397 pixels, so consecutive views overlap by 3, and wraps so that a full 400-pixel
        // view always fits: for a total height of 5000 the positions run 0, 397, … 4367, then 4764
        // % 4600 = 164; a page no taller than the view keeps the scroll at 0.
        scroll = (scroll + 397) % (total > 400 ? total - 400 : 1);
    }
}
BENCHMARK(BM_MarkupDraw600x400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
