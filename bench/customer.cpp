// The customer screen's conversation: a new line joins a transcript of 100
// lines, the page is laid out again and its last view (600 x 400) drawn, as
// the screen does for every line spoken. The times of 200 such lines give
// the median, the 99th percentile and the worst against the 30 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "core/GImage.h"
#include "core/GString.h"
#include "game/screens/GClientsScreen.h"
#include "gui/fonts/GFontFamily.h"
#include "gui/markup/GHtmlArea.h"
#include "gui/markup/GHtmlFont.h"
#include "gui/markup/GHtmlLayout.h"

namespace {

GString Line(int i) {
    static const char* const kTexts[] = {
        "Good morning! I am looking for a ring with a ruby, something that catches the light.",
        "We have a few. This one is set in gold, the stone cut by our own workshop.",
        "She turns the ring in the light and smiles.",
    };
    return GString(kTexts[i % 3]);
}

void BM_AppendSpeechTo100Lines(benchmark::State& state) {
    const std::filesystem::path data = BenchSupport::DemoDataFolder();
    if (data.empty()) {
        state.SkipWithError("no demo data folder");
        return;
    }
    const std::filesystem::path back = std::filesystem::current_path();
    std::filesystem::current_path(data);
    GTtfFontManager manager;
    manager.Init(nullptr);
    for (const char* font : {"TIMES.TTF", "TIMESI.TTF", "ARIAL.TTF"}) manager.AddFont(font, 0);
    manager.SelectFont("ARIAL.TTF");
    GHtmlFont font(nullptr, &manager);
    GHtmlArea area(600, 400, nullptr, &font);
    GHtmlLayout layout(&area);
    layout.SetDefaultSize(12);
    std::unique_ptr<GImage> image(GImage::Create(600, 400, 0, 2));
    std::memset(image->Alpha(), 255, 600 * 400);
    area.SetTargetImage(image.get());

    std::vector<double> times;
    for (auto _ : state) {
        GString transcript, last;
        for (int i = 0; i < 100; ++i) {
            transcript += last;
            last = FadedSpeechMarkup(SpeechMarkup(GString(i % 3 == 2 ? "" : "Lady Rose"), Line(i), i % 3));
        }
        for (int i = 0; i < 200; ++i) {
            const auto start = std::chrono::steady_clock::now();
            transcript += last;
            last = SpeechMarkup(GString(i % 3 == 2 ? "" : "Lady Rose"), Line(i), i % 3);
            GString page("<BODY> ");
            page += transcript;
            page += last;
            page += GString(" </BODY>");
            const char* text = page.CStr();
            layout.SetText(text, uint32_t(std::strlen(text)));
            layout.Format();
            const int scroll = layout.GetTotalHeight() > 400 ? layout.GetTotalHeight() - 400 : 0;
            layout.Draw(scroll, 0, 0, 0, 0);
            last = FadedSpeechMarkup(last);
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    const BenchSupport::FrameTimes summary = BenchSupport::Summarise(times);
    state.counters["median_ms"] = summary.median;
    state.counters["p99_ms"] = summary.p99;
    state.counters["worst_ms"] = summary.worst;
    state.counters["frame_ms"] = 30;
    std::filesystem::current_path(back);
}
BENCHMARK(BM_AppendSpeechTo100Lines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
