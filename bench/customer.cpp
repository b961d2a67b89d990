// The customer screen's conversation: a new line joins a transcript of 100
// lines, the page is laid out again and its last view (600 x 400) drawn, as
// the screen does for every line spoken. The times of 200 such lines give
// the median, the 99th percentile and the worst against the 30 ms frame.
//
// And the screen's busiest frame, the whole game running headless over the
// demo data: the customer speaks a line into a conversation of 100 lines
// and more, her answers come up with the jewel picker beside them and the
// tooltip of the jewel under the pointer, and the frame is drawn and
// presented. Its median, 99th percentile and worst over 100 lines stand
// against the 30 ms frame, beside the median of the quieter frames between
// the lines and of the frames of the panel sliding up.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "bench/BenchSupport.h"
#include "core/GImage.h"
#include "core/GString.h"
#include "game/app/GProfile.h"
#include "game/screens/GClientsScreen.h"
#include "gui/GBaseControl.h"
#include "gui/GCAnimator.h"
#include "gui/GDialog.h"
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

void BM_BusiestCustomerFrame(benchmark::State& state) {
    BenchGame game("7");
    if (!game.Ready(state)) return;
    GHeadlessPlatform& platform = game.platform;
    GGameApplication* app = game.app.get();
    GGameInterface* root = game.root;
    root->LoadGameResources();
    while (app->GetDialogCount() > 0) app->RemoveDialogAt(0);
    // One frame's time in ms; the pixels it brought to the window in drawn.
    long drawn = 0;
    auto frame = [&]() {
        platform.presented.clear();
        const auto begin = std::chrono::steady_clock::now();
        app->OnUpdate(GGameApplication::kFrameInterval);
        const auto end = std::chrono::steady_clock::now();
        platform.now += GGameApplication::kFrameInterval;
        drawn = 0;
        for (const GPresentRect& r : platform.presented) drawn += long(r.w) * r.h;
        return std::chrono::duration<double, std::milli>(end - begin).count();
    };

    // The first customer with eight pieces in stock, greeting the player.
    GProfile* profile = root->GetProfile();
    const char* const stock[] = {"s1j1", "s1j2", "s2j1", "s2j3", "s2j4", "s3j1", "s3j3", "s4j2"};
    for (const char* id : stock) profile->myJewelry.Add(GString(id));
    GClientInfo* hazel = profile->FindClient(GString("hazel"));
    if (!hazel) {
        state.SkipWithError("no customer hazel");
        return;
    }
    profile->todaysVisitors.Add(hazel->id);
    hazel->nextPoint = GString("COMMON.hello");
    root->PostCommand("cmShowDialog", "new_customer.xml");
    for (int i = 0; i < 30; ++i) frame();
    GDialog* top = app->GetTopDialog();
    auto* screen = top ? dynamic_cast<GClientsNormalState*>(top->GetStateObject(GDialog::kNormal)) : nullptr;
    GBaseControl* icon = top ? top->GetControlCollection()->FindControl("btnIcon1") : nullptr;
    if (!screen || !icon || !screen->IsPickerShown()) {
        state.SkipWithError("the customer screen does not come up with its picker");
        return;
    }
    // The talk so far: 100 lines.
    for (int i = 0; i < 100; ++i) screen->Talk().AppendSpeech(GString(i % 3 == 2 ? "" : "Hazel Brook"), Line(i), i % 3);
    // The pointer rests on a jewel of the picker.
    GPoint topLeft, bottomRight;
    icon->GetAnimator()->GetBoundsCorners(topLeft, bottomRight);
    const int x = (topLeft.x + bottomRight.x) / 2, y = (topLeft.y + bottomRight.y) / 2;
    platform.mouseX = x, platform.mouseY = y;
    app->OnMouseMove(int16_t(x), int16_t(y));
    for (int i = 0; i < 40; ++i) frame();

    // Each round: the greeting spoken again (the busiest frame), then the
    // frames of the tooltip fading in and the screen at rest.
    // Then the panel comes up from below the screen again and again, as for
    // each customer: every frame of its way up redraws it over the store.
    constexpr int kRounds = 100, kQuietFrames = 5, kSlides = 20;
    std::vector<double> busiest, quiet, sliding;
    long busiestDrawn = 0, slidingDrawn = 0;
    GScriptCall greeting;
    greeting.prefix = GString("COMMON");
    greeting.name = GString("hello");
    GCAnimator* panel = top->GetControlCollection()->FindControl("ctClient")->GetAnimator();
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            screen->CompileActions({greeting}, 0);
            busiest.push_back(frame());
            busiestDrawn += drawn;
            for (int i = 0; i < kQuietFrames; ++i) quiet.push_back(frame());
        }
        for (int round = 0; round < kSlides; ++round) {
            panel->SetPos(panel->GetPos().x, GClientsNormalState::kHiddenRow);
            screen->SlideIn();
            while (screen->GetMotion() != GClientsNormalState::kAtRest) {
                sliding.push_back(frame());
                slidingDrawn += drawn;
            }
        }
    }
    if (!screen->IsPickerShown() || screen->GetTooltipText().IsEmpty()) {
        state.SkipWithError("the picker or its tooltip went away");
        return;
    }
    const BenchSupport::FrameTimes line = BenchSupport::Summarise(busiest);
    const BenchSupport::FrameTimes rest = BenchSupport::Summarise(quiet);
    const double slides = double(sliding.size());
    const BenchSupport::FrameTimes slide = BenchSupport::Summarise(sliding);
    state.counters["median_ms"] = line.median;
    state.counters["p99_ms"] = line.p99;
    state.counters["worst_ms"] = line.worst;
    state.counters["quiet_median_ms"] = rest.median;
    state.counters["frame_ms"] = 30;
    state.counters["drawn_px"] = double(busiestDrawn) / kRounds;
    state.counters["slide_median_ms"] = slide.median;
    state.counters["slide_worst_ms"] = slide.worst;
    state.counters["slide_drawn_px"] = slides > 0 ? double(slidingDrawn) / slides : 0;
    state.SetLabel(std::to_string(kRounds) + " lines into 100 to " + std::to_string(100 + kRounds) +
                   ", picker and tooltip shown");
}
BENCHMARK(BM_BusiestCustomerFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
