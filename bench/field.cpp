// The game field over the demo data folder that the build makes (the
// folder "data" beside the benchmark's own):
// - the level set-up: the largest demo level, by the size of its field
//   file, set up again and again on one field, as a restart does;
// - the busiest frames of play, played by the field simulator: three
//   chains of 100 balls rolling, a shot always in flight and a group
//   exploding every eighth frame, first the field's update alone, then the
//   whole game frame with 400 sparks alive and the renderer drawing it. Each frame is timed on its own; the
//   counters give the median and the worst frame, and for the whole frame
//   their share of the 30 ms frame period.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/SparkSupport.h"
#include "game/play/GBall.h"
#include "game/play/GBallChain.h"
#include "game/play/GLevelFormat.h"
#include "game/play/GParticleEffect.h"
#include "game/play/GParticleSystem.h"
#include "game/play/GPathSegment.h"
#include "graphics/GSprite.h"
#include "tests/support/ScopedDataFolder.h"

#include "game/play/GBallFactory.h"
#include "game/play/GFieldSimulator.h"
#include "game/play/GGameField.h"
#include "game/play/GGameSpritePool.h"
#include "game/play/GLevelData.h"
#include "game/play/GLevelList.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GClipArray.h"
#include "graphics/GScreen.h"

namespace {

// The demo data folder made current; false when the build made none.
bool EnterDemoData() {
    const std::filesystem::path data = BenchSupport::DemoDataFolder();
    return !data.empty() && chdir(data.c_str()) == 0;
}

void BM_SetupLargestLevel(benchmark::State& state) {
    if (!EnterDemoData()) {
        state.SkipWithError("no demo data folder");
        return;
    }
    std::unique_ptr<GBitmapStore> store(GBitmapStore::Create("800x600/GAME", 64, 0));
    GClipArray list(GGameSpritePool::BusyFieldSprites() + 1000);
    GRectArray dirty(16);
    GScreen screen;
    screen.Attach(nullptr, nullptr, &list, &dirty);
    std::unique_ptr<GGameSpritePool> pool(GGameSpritePool::Create(GGameSpritePool::kLayerCount, nullptr));
    pool->Attach(&screen);
    GBallFactory factory;
    GLevelList levels;
    if (!store || !factory.Load(store.get(), pool.get()) || !levels.Load()) {
        state.SkipWithError("the demo data does not load");
        return;
    }
    levels.SetBallKindCount(factory.Types().TypeCount());

    int room = 0, stage = 0, level = 0;
    uint32_t largest = 0;
    for (int r = 0; r < levels.GetRoomCount(); ++r)
        for (int s = 0; s < levels.GetStageCount(r); ++s)
            for (int l = 0; l < levels.GetLevelCount(r, s); ++l)
                if (levels.LoadLevel(r, s, l, 2) && levels.GetLevelData()->GetFieldDataSize() > largest) {
                    largest = levels.GetLevelData()->GetFieldDataSize();
                    room = r, stage = s, level = l;
                }
    levels.LoadLevel(room, stage, level, 2);
    GGameField field;
    field.SetBitmapStore(store.get());
    if (!field.Init(nullptr, levels.GetLevelData(), nullptr, pool.get(), &factory, nullptr)) {
        state.SkipWithError("the field does not initialise");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(field.SetupLevel(levels.GetCurrentLevelEntry()));
    state.SetLabel("room " + std::to_string(room) + " stage " + std::to_string(stage) + " level " +
                   std::to_string(level) + ", " + std::to_string(largest) + " bytes, " +
                   std::to_string(field.PathCount()) + " paths");
}
BENCHMARK(BM_SetupLargestLevel)->Unit(benchmark::kMicrosecond);

// --- the busy field --------------------------------------------------------------------

constexpr int kChains = 3, kChainBalls = 100, kRows = 4, kRowGap = 50;
constexpr float kRowLength = 760, kHoleSegment = 30;
// Frames of one run from a fresh set-up; the heads stay short of the holes.
constexpr int kRunFrames = 60;
constexpr int kExplosionEvery = 8;
constexpr int kSparkEffect = 1;
constexpr double kFramePeriod = 0.030;

// Three paths winding over the screen in rows of 760 pixels, 50 apart, each
// ending in a short segment into its hole on the left.
GFieldFile BusyFieldFile() {
    GFieldFile f;
    for (int p = 0; p < kChains; ++p) {
        GFieldPath path;
        float d = 0;
        auto add = [&](float x, float y, float dx, float dy, float length) {
            GFieldSegment s;
            s.startX = x, s.startY = y, s.dirX = dx, s.dirY = dy;
            s.length = length;
            s.startDistance = d;
            s.rollKind = dx > 0 ? 0 : dx < 0 ? 3 : 1;
            path.segments.push_back(s);
            d += length;
        };
        const float top = 25.0f + float(p * kRows * kRowGap);
        for (int r = 0; r < kRows; ++r) {
            const float y = top + float(r * kRowGap);
            const bool right = r % 2 == 0;
            add(right ? 20 : 780, y, right ? 1 : -1, 0, kRowLength);
            if (r + 1 < kRows) add(right ? 780 : 20, y, 0, 1, kRowGap);
        }
        add(20, top + float((kRows - 1) * kRowGap), -1, 0, kHoleSegment);
        path.holeIndex = uint32_t(p);
        f.paths.push_back(path);
        f.holes.push_back({5, int32_t(top) + (kRows - 1) * kRowGap, 0, 0});
    }
    f.shooter.hasMain = true;
    f.shooter.main = {400, 555};
    return f;
}

// Four colours; the only target (colour 3) is far from filled, so the level
// goes on; nothing is emitted while the run lasts.
const char* const kBusyConfig = R"(<level>
  <visual_targets grey="1">
    <visual_target color="3" clip="vt_gold" layer="1" j="-1" pos_x="730" pos_y="6" pos_part_x="752" pos_part_y="28"/>
  </visual_targets>
  <holes dist="200"><hole/><hole/><hole/></holes>
  <gun type="0" min_x="60" max_x="740" places="0"/>
  <easy>
    <gun speed="25"/>
    <add beg_time="100000" probability="40, 40, 40, 40" colors="0, 1, 2, 3"/>
    <speed direct_speed="1" beg_direct_speed="1" final_speed="1"/>
    <targets colors="3" balls="3" total="100000"/>
  </easy>
</level>)";

// The field simulator's world over the demo data, started on the busy level,
// with a background picture under the field and the spark effect in the
// particle folder.
class BusyField {
public:
    explicit BusyField(bool whole) : m_whole(whole) {}

    bool Open(const std::string& folder, std::string& error) {
        if (!sim.Open(folder)) return Fail(error, sim.Error());
        GFieldSimulator::Scope in(sim);
        GBitmapStore* store = sim.Store();
        const int slot = store->CreateImage(800, 600, 0, 0, nullptr, nullptr, -1);
        if (slot < 0) return Fail(error, "no room for the background");
        GImage* back = store->GetBitmap(slot + store->GetBitmapCount());
        std::mt19937 rng(1);
        for (size_t i = 0; i < back->GetPixelPlane()->Size(); ++i) back->GetPixelPlane()->Data()[i] = uint8_t(rng());
        m_background.frame = GFixed(slot + store->GetBitmapCount());
        m_background.visible = 1;
        if (m_whole) {
            sim.SetRendering(true);
            // The background covers the screen, as the level's does on the
            // game screen: nothing is filled under it.
            sim.Screen().backgroundMode = 0;
            sim.Screen().AddSprite(&m_background);
        }
        return true;
    }

    // A fresh run: the level set up, every chain filled with 100 balls in
    // pairs of a colour, the heads 100 pixels short of the hole's segment,
    // the chains rolling at 1 pixel a frame; for the whole frame, the spark
    // effect full. One frame is played (and drawn) before the run is timed.
    // Inside the simulator's scope.
    bool Start() {
        if (!sim.StartLevel(FieldBytes(), kBusyConfig, 0, 11)) return false;
        GGameField& field = sim.Field();
        GBallFactory& factory = sim.Factory();
        for (int p = 0; p < field.PathCount(); ++p) {
            GBallChain* chain = field.Path(p);
            const int group = int(chain->FirstSegment()->layerGroup);
            for (int i = 0; i < kChainBalls; ++i) {
                const int colour = (i / 2 + p) % 4;
                GBall* b = factory.CreateBall(colour, 0, nullptr, group, 1);
                if (!b) return false;
                chain->AddAtBack(b);
                field.Colours().AddBall(colour, 0);
            }
            const float end = chain->LastSegment()->startDistance - 200;
            chain->Push(&factory, chain->Tail(), end - chain->Head()->distance);
            for (GBall* b = chain->Tail(); b; b = b->next) b->SetVisible(1);
        }
        field.SetState(GGameField::kStatePlaying);
        field.SetSpeedMode(GGameField::kModeNormal);
        field.SetChainSpeed(1, 1000);
        if (m_whole) {
            GParticleEffect* effect = sim.Particles().CreateEffect(kSparkEffect, 45, nullptr, -1);
            if (!effect) return false;
            effect->SetPosition(400, 300);
            effect->Start(0, GParticleSystem::kEndless);
            for (int f = 0; f < BenchSparks::kFillFrames; ++f) sim.Particles().Update();
        }
        Play();
        return true;
    }

    // One frame: the shots of the frame, then the simulator's frame (the
    // field's update and, for the whole frame, the renderer's frame).
    void Play() {
        Shoot();
        sim.Run(1);
    }

    int Sparks() { return sim.Particles().ActiveCount(); }

    GFieldSimulator sim;

private:
    static bool Fail(std::string& error, const std::string& why) {
        error = why;
        return false;
    }
    static std::vector<uint8_t> FieldBytes() {
        GFieldWriter writer;
        GFieldFile file = BusyFieldFile();
        LevelFormat::TransferFieldFile(writer, file);
        return writer.Bytes();
    }

    // A shot of another layer group crosses the screen whenever none is in
    // flight, touching nothing; every eighth frame a shot of the tail's
    // colour rolls into a chain's tail pair, which explodes once it has
    // slid in.
    void Shoot() {
        GGameField& field = sim.Field();
        const int frame = sim.Frame();
        bool crossing = false;
        for (int i = 0; i < field.Flying().Count(); ++i) crossing = crossing || field.Flying().At(i)->layerGroup == 1;
        if (!crossing) Launch(0, 1, 10, 300, 12, 0);
        if (frame % kExplosionEvery != 0) return;
        const GBall* tail = field.Path(frame / kExplosionEvery % kChains)->Tail();
        if (!tail) return;
        const float dx = tail->segment->dirX, dy = tail->segment->dirY;
        Launch(tail->colour, tail->layerGroup, tail->x - 41 * dx, tail->y - 41 * dy, 10 * dx, 10 * dy);
    }
    void Launch(int colour, int group, float x, float y, float vx, float vy) {
        GBall* b = sim.Factory().CreateBall(colour, 0, nullptr, group, 2);
        if (!b) return;
        b->SetCentreX(x);
        b->SetCentreY(y);
        b->velocityX = vx;
        b->velocityY = vy;
        b->SetVisible(1);
        sim.Field().AddFlying(b);
    }

    const bool m_whole;
    GSprite m_background;
};

// A folder of its own for the simulator: the demo pictures, balls and
// levels through links, and the spark effect alone in the particle folder.
bool MakeBusyFolder(const std::filesystem::path& data) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories("800x600/PARTICLES", ec);
    for (const fs::directory_entry& e : fs::directory_iterator(data / "800x600", ec))
        if (e.path().filename() != "PARTICLES") fs::create_symlink(e.path(), "800x600" / e.path().filename(), ec);
    if (ec) return false;
    BenchSparks::WriteEffect("800x600/PARTICLES/scrpt", kSparkEffect, 1);
    return true;
}

// Runs the busy field from a fresh start for kRunFrames frames an
// iteration, timing each frame; reports the median and the worst frame.
void RunBusyField(benchmark::State& state, bool whole) {
    const std::filesystem::path data = BenchSupport::DemoDataFolder();
    if (data.empty()) {
        state.SkipWithError("no demo data folder");
        return;
    }
    ScopedDataFolder folder;
    if (!folder.Ok() || !MakeBusyFolder(data)) {
        state.SkipWithError("no folder for the busy field");
        return;
    }
    auto busy = std::make_unique<BusyField>(whole);
    std::string error;
    if (!busy->Open(folder.Path(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    GFieldSimulator::Scope in(busy->sim);
    std::vector<double> frames;
    int balls = 0, exploded = 0, sparks = 0;
    for (auto _ : state) {
        if (!busy->Start()) {
            state.SkipWithError("the busy field does not start");
            break;
        }
        GGameField& field = busy->sim.Field();
        const int before = field.Colours().Exploded();
        double total = 0;
        for (int f = 0; f < kRunFrames; ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            busy->Play();
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            frames.push_back(s);
            total += s;
        }
        balls = field.Colours().BallsOnField();
        sparks = busy->Sparks();
        exploded += field.Colours().Exploded() - before;
        state.SetIterationTime(total);
    }
    if (!frames.empty()) {
        const BenchSupport::FrameTimes t = BenchSupport::Summarise(frames);
        state.counters["median_us"] = t.median * 1e6;
        state.counters["p99_us"] = t.p99 * 1e6;
        state.counters["worst_us"] = t.worst * 1e6;
        if (whole) {
            state.counters["median_share"] = t.median / kFramePeriod;
            state.counters["p99_share"] = t.p99 / kFramePeriod;
            state.counters["worst_share"] = t.worst / kFramePeriod;
        }
        state.counters["balls_at_end"] = balls;
        if (whole) state.counters["sparks"] = sparks;
        state.counters["exploded_per_run"] = double(exploded) / double(state.iterations());
    }
}

void BM_BusyFieldUpdate(benchmark::State& state) { RunBusyField(state, false); }
BENCHMARK(BM_BusyFieldUpdate)->UseManualTime()->Iterations(BenchSupport::Runs(50))->Unit(benchmark::kMicrosecond);

void BM_BusyGameFrame(benchmark::State& state) { RunBusyField(state, true); }
BENCHMARK(BM_BusyGameFrame)->UseManualTime()->Iterations(BenchSupport::Runs(20))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
