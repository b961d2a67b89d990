// The customer screen's conversation: a new line joins a transcript of 100
// lines, the whole page is laid out again and its last view (600 x 400)
// drawn. The times of 200 such lines give the median, the 99th percentile
// and the worst against the 30 ms frame.
//
// A line spoken into talks of 10, 100, 300 and 1,000 lines, at the HTML box
// of the demo's customer screen (the page laid out and drawn whole, or only
// from the line that fades), and as the screen's whole frame.
//
// Then the screen against hostile scripts, the whole game running headless
// over the demo data with the first customer's script replaced: two entries
// that jump to each other with no pause, and a line said after 2 x 10^9
// frames. For 30 s and for 6 minutes of game time (1,000 and 12,000 frames)
// it gives the CPU time, the growth of the resident memory, the lines the
// talk holds and the frame when "Menu" can be pressed again (or -1).
//
// And the cost of reading a huge script: 8 and 30 MB (and 500 kB, within
// the size a script may have) of one action with a call for every "|", read
// as a customer's script in a visit: the time, the growth of the process's
// peak memory, and whether the game took it.
//
// And the screen's busiest frame, the whole game running headless over the
// demo data: the customer speaks a line into a conversation of 100 lines
// and more, her answers come up with the jewel picker beside them and the
// tooltip of the jewel under the pointer, and the frame is drawn and
// presented. Its median, 99th percentile and worst over 100 lines stand
// against the 30 ms frame, beside the median of the quieter frames between
// the lines and of the frames of the panel sliding up.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchGame.h"
#include "bench/BenchSupport.h"
#include "core/GImage.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "core/GString.h"
#include "game/app/GProfile.h"
#include "game/trade/GClientScript.h"
#include "game/screens/GClientsScreen.h"
#include "gui/GBaseControl.h"
#include "gui/GCAnimator.h"
#include "gui/GDialog.h"
#include "gui/fonts/GFontFamily.h"
#include "gui/markup/GHtmlArea.h"
#include "gui/markup/GHtmlFont.h"
#include "gui/markup/GHtmlLayout.h"
#include "gui/controls/GTtfHtmlBox.h"
#include "gui/controls/GTtfHtmlView.h"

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
BENCHMARK(BM_AppendSpeechTo100Lines)->Unit(benchmark::kMillisecond)->Iterations(BenchSupport::Runs(3));

// A talk of n lines as the conversation keeps it: every line faded but the
// newest.
struct Talk {
    GString earlier, newest;
    explicit Talk(int lines) {
        for (int i = 0; i < lines; ++i) Add(i);
    }
    void Add(int i) {
        earlier += FadedSpeechMarkup(newest);
        newest = SpeechMarkup(GString(i % 3 == 2 ? "" : "Hazel Brook"), Line(i), i % 3);
    }
};

// The demo's customer screen for Hazel, the first customer, with eight
// pieces in stock, greeting the player; null, with the benchmark skipped,
// when it does not come up. Her tutorial counts as seen, so that it does
// not come over the screen when she asks for a piece.
GClientsNormalState* OpenCustomerScreen(benchmark::State& state, BenchGame& game) {
    GGameInterface* root = game.root;
    root->LoadGameResources();
    while (game.app->GetDialogCount() > 0) game.app->RemoveDialogAt(0);
    GProfile* profile = root->GetProfile();
    profile->tutorialFlags[GClientsNormalState::kTutorialCustomer] = 1;
    for (const char* id : {"s1j1", "s1j2", "s2j1", "s2j3", "s2j4", "s3j1", "s3j3", "s4j2"})
        profile->myJewelry.Add(GString(id));
    GClientInfo* hazel = profile->FindClient(GString("hazel"));
    if (!hazel) {
        state.SkipWithError("no customer hazel");
        return nullptr;
    }
    profile->todaysVisitors.Add(hazel->id);
    hazel->nextPoint = GString("COMMON.hello");
    root->PostCommand("cmShowDialog", "new_customer.xml");
    for (int i = 0; i < 30; ++i) {
        game.app->OnUpdate(GGameApplication::kFrameInterval);
        game.platform.now += GGameApplication::kFrameInterval;
    }
    GDialog* top = game.app->GetTopDialog();
    auto* screen = top ? dynamic_cast<GClientsNormalState*>(top->GetStateObject(GDialog::kNormal)) : nullptr;
    if (!screen) state.SkipWithError("the customer screen does not come up");
    return screen;
}

// range(0): 0 the page laid out and drawn whole, 1 only from the line that
// fades; range(1): the lines said before. The talk is shown, then 40 lines
// are said one after another.
void BM_TalkLine(benchmark::State& state) {
    BenchGame game("7");
    if (!game.Ready(state)) return;
    GClientsNormalState* screen = OpenCustomerScreen(state, game);
    if (!screen) return;
    auto* box = dynamic_cast<GTtfHtmlBox*>(game.app->GetTopDialog()->GetControlCollection()->FindControl("hbHTML"));
    if (!box) {
        state.SkipWithError("no talk box");
        return;
    }
    const bool whole = state.range(0) == 0;
    const int lines = int(state.range(1));
    constexpr int kLines = 40;
    const std::string_view end = " </BODY>";
    std::vector<double> times;
    for (auto _ : state) {
        Talk talk(lines);
        const std::string head = std::string("<BODY> ") + talk.earlier.CStr(), newest = talk.newest.CStr();
        const std::string_view shown[] = {head, newest, end};
        box->ReplaceEndScrollToEnd(0, shown, 3);
        box->Update();
        uint32_t kept = uint32_t(head.size());
        for (int i = 0; i < kLines; ++i) {
            const uint32_t earlier = talk.earlier.Length(), said = talk.newest.Length();
            talk.Add(lines + i);
            const auto start = std::chrono::steady_clock::now();
            if (whole) {
                GString page("<BODY> ");
                page += talk.earlier;
                page += talk.newest;
                page += GString(" </BODY>");
                box->SetTextScrollToEnd(page);
            } else {
                // As the screen takes them from the talk.
                const std::string moved = talk.earlier.Substring(earlier, said).CStr(), line = talk.newest.CStr();
                const std::string_view pieces[] = {moved, line, end};
                box->ReplaceEndScrollToEnd(kept, pieces, 3);
                kept += uint32_t(moved.size());
            }
            box->Update();
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    const BenchSupport::FrameTimes summary = BenchSupport::Summarise(times);
    state.counters["median_ms"] = summary.median;
    state.counters["p99_ms"] = summary.p99;
    state.counters["frame_ms"] = 30;
    state.SetLabel(std::string(whole ? "whole page" : "from the line that fades") + ", " + std::to_string(lines) +
                   " to " + std::to_string(lines + kLines) + " lines before");
}
BENCHMARK(BM_TalkLine)
    ->ArgsProduct({{0, 1}, {10, 100, 300, 1000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The customer screen's frame that speaks a line into a talk of range(0)
// lines and on: the talk so far comes back as a visit left and resumed,
// then the greeting is said again and again; each time her answers and the
// picker come up and the tooltip of the jewel under the pointer follows.
// The median of 40 such frames, and of the five quieter frames after each.
void BM_SpokenLineFrame(benchmark::State& state) {
    BenchGame game("7");
    if (!game.Ready(state)) return;
    GClientsNormalState* screen = OpenCustomerScreen(state, game);
    if (!screen) return;
    GDialog* top = game.app->GetTopDialog();
    GBaseControl* icon = top->GetControlCollection()->FindControl("btnIcon1");
    if (!icon || !screen->IsPickerShown()) {
        state.SkipWithError("the customer screen does not come up with its picker");
        return;
    }
    auto frame = [&]() {
        const auto begin = std::chrono::steady_clock::now();
        game.app->OnUpdate(GGameApplication::kFrameInterval);
        const auto end = std::chrono::steady_clock::now();
        game.platform.now += GGameApplication::kFrameInterval;
        return std::chrono::duration<double, std::milli>(end - begin).count();
    };
    GPoint topLeft, bottomRight;
    icon->GetAnimator()->GetBoundsCorners(topLeft, bottomRight);
    const int x = (topLeft.x + bottomRight.x) / 2, y = (topLeft.y + bottomRight.y) / 2;
    game.platform.mouseX = x, game.platform.mouseY = y;
    game.app->OnMouseMove(int16_t(x), int16_t(y));
    for (int i = 0; i < 40; ++i) frame();

    const int lines = int(state.range(0));
    constexpr int kLines = 40;
    const Talk before(lines);
    GString history = before.earlier;
    history += FadedSpeechMarkup(before.newest);
    GClientInfo* hazel = screen->GetClient();
    GProfile* profile = game.root->GetProfile();
    GScriptCall greeting;
    greeting.prefix = GString("COMMON");
    greeting.name = GString("hello");
    std::vector<double> spoken, quiet;
    for (auto _ : state) {
        // The visit resumed: the talk so far shown, the greeting said.
        hazel->history = history;
        hazel->savedPoint = GString("COMMON.hello");
        profile->StoreVisitorState(hazel);
        screen->StartClient(hazel, 0, 1);
        for (int i = 0; i < 10; ++i) frame();
        for (int i = 0; i < kLines; ++i) {
            const uint32_t said = screen->GetTranscript().Length();
            screen->Talk().Continue();  // the player goes on: she does not leave for talking alone
            screen->CompileActions({greeting}, 0);
            spoken.push_back(frame());
            if (screen->GetTranscript().Length() == said) {
                state.SkipWithError("no line spoken");
                return;
            }
            for (int k = 0; k < 5; ++k) quiet.push_back(frame());
        }
    }
    const BenchSupport::FrameTimes line = BenchSupport::Summarise(spoken);
    const BenchSupport::FrameTimes rest = BenchSupport::Summarise(quiet);
    state.counters["median_ms"] = line.median;
    state.counters["mean_ms"] = line.mean;
    state.counters["p99_ms"] = line.p99;
    state.counters["quiet_median_ms"] = rest.median;
    state.counters["frame_ms"] = 30;
    state.SetLabel(std::to_string(lines) + " lines before, then " + std::to_string(kLines + 1) + " more");
}
BENCHMARK(BM_SpokenLineFrame)->Arg(10)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BusiestCustomerFrame(benchmark::State& state) {
    BenchGame game("7");
    if (!game.Ready(state)) return;
    GHeadlessPlatform& platform = game.platform;
    GGameApplication* app = game.app.get();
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

    GClientsNormalState* screen = OpenCustomerScreen(state, game);
    if (!screen) return;
    GDialog* top = app->GetTopDialog();
    GBaseControl* icon = top->GetControlCollection()->FindControl("btnIcon1");
    if (!icon || !screen->IsPickerShown()) {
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
            screen->Talk().Continue();  // the player goes on: she does not leave for talking alone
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
    state.counters["mean_ms"] = line.mean;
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

// The resident memory of the process now, in kB (VmRSS).
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    return 0;
}

double CpuSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

void BM_HugeScript(benchmark::State& state) {
    ScopedDataFolder folder;
    std::string script = "@COMMON\n#a\nhello => (";
    script.append(size_t(state.range(0)) << 10, '|');
    script += "again)\n";
    ScrambleData(&script[0], nullptr, uint32_t(script.size()), ScramblerKeys::kDialogueScript);
    std::filesystem::create_directories("UI/SCRIPTS");
    std::ofstream("UI/SCRIPTS/huge.txt", std::ios::binary) << script;
    script = std::string();
    GProfile profile;
    GClientInfo client;
    client.name = GString("Lady"), client.script = GString("huge.txt");
    int taken = 0;
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    for (auto _ : state) {
        GClientScript reader;
        taken = reader.StartForClient(&client, &profile, GString("UI/"), nullptr, ScramblerKeys::kDialogueScript);
    }
    getrusage(RUSAGE_SELF, &after);
    state.counters["peak_growth_MB"] = double(after.ru_maxrss - before.ru_maxrss) / 1024;
    state.counters["taken"] = taken;
}
BENCHMARK(BM_HugeScript)->Arg(500)->Arg(8 << 10)->Arg(30 << 10)->Unit(benchmark::kMillisecond)->Iterations(1);

const char* const kHostileScripts[] = {
    // Two entries jump to each other and never wait.
    "@COMMON\n#a\nhz_hello => COMMON.b\n#b\nhz_again => COMMON.a\n",
    // The player's line comes after 2 x 10^9 frames.
    "@COMMON\n#a\nhz_hello => say(2000000000,g_weather_more); exit\n",
};

void BM_HostileScript(benchmark::State& state) {
    BenchGame game("7");
    if (!game.Ready(state)) return;
    GGameApplication* app = game.app.get();
    GGameInterface* root = game.root;
    root->LoadGameResources();
    while (app->GetDialogCount() > 0) app->RemoveDialogAt(0);
    std::string script = kHostileScripts[state.range(0)];
    ScrambleData(&script[0], nullptr, uint32_t(script.size()), ScramblerKeys::kDialogueScript);
    std::ofstream(game.folder.Path() + "/800x600/INTERFACE/SCRIPTS/hazel.txt", std::ios::binary) << script;
    GProfile* profile = root->GetProfile();
    GClientInfo* hazel = profile->FindClient(GString("hazel"));
    if (!hazel) {
        state.SkipWithError("no customer hazel");
        return;
    }
    profile->todaysVisitors.Add(hazel->id);
    const int frames = int(state.range(1));
    double cpu = 0;
    long grown = 0, lines = 0, menuBack = -1;
    for (auto _ : state) {
        root->PostCommand("cmShowDialog", "new_customer.xml");
        for (int i = 0; i < 20; ++i) app->OnUpdate(GGameApplication::kFrameInterval);
        GDialog* top = app->GetTopDialog();
        auto* screen = top ? dynamic_cast<GClientsNormalState*>(top->GetStateObject(GDialog::kNormal)) : nullptr;
        GBaseControl* menu = top ? top->GetControlCollection()->FindControl("btnMenu") : nullptr;
        if (!screen || !menu) {
            state.SkipWithError("the customer screen does not come up");
            return;
        }
        const long before = ResidentKb();
        const double start = CpuSeconds();
        for (int i = 0; i < frames && app->GetTopDialog() == top; ++i) {
            app->OnUpdate(GGameApplication::kFrameInterval);
            game.platform.now += GGameApplication::kFrameInterval;
            if (menuBack < 0 && app->GetTopDialog() == top && !menu->IsDisabled()) menuBack = i;
        }
        cpu = CpuSeconds() - start;
        grown = ResidentKb() - before;
        if (app->GetTopDialog() == top) {
            const std::string talk = std::string(screen->GetTranscript().CStr()) + screen->GetLastSpeech().CStr();
            for (size_t at = talk.find("<BR>"); at != std::string::npos; at = talk.find("<BR>", at + 1)) ++lines;
        }
    }
    state.counters["cpu_s"] = cpu;
    state.counters["rss_growth_kB"] = double(grown);
    state.counters["talk_lines"] = double(lines);
    state.counters["menu_back_frame"] = double(menuBack);
    state.SetLabel(state.range(0) == 0 ? "jump loop" : "say after 2e9 frames");
}
BENCHMARK(BM_HostileScript)->Args({0, 1000})->Args({0, 12000})->Args({1, 1000})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
