/*
 * Runs the game field without a window, for tools and tests. Open builds a World around one
 * GGameField: headless platform, picture store, sprite pool, balls, particles and level list.
 * StartLevel takes a level from the list or from file data and seeds each generator from one seed.
 * Run advances fixed frame periods, playing scripted actions or the auto player, and records
 * events, state changes and optional per-frame digests. Calls that touch the world hold a Scope,
 * which while outermost swaps in the headless platform and the data folder and restores both
 * afterwards.
 */
#include "game/play/GFieldSimulator.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "core/GImage.h"
#include "core/GRandom.h"
#include "core/GString.h"
#include "core/GXml.h"
#include "game/play/GAutoPlayer.h"
#include "game/play/GBall.h"
#include "game/play/GBallChain.h"
#include "game/play/GBallFactory.h"
#include "game/play/GFieldEvents.h"
#include "game/play/GFieldHost.h"
#include "game/play/GGameField.h"
#include "game/play/GGameSpritePool.h"
#include "game/play/GLevelData.h"
#include "game/play/GLevelList.h"
#include "game/play/GParticleSystem.h"
#include "game/play/GTargetIndicator.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GClipArray.h"
#include "graphics/GScreen.h"
#include "graphics/GSpriteBitmaps.h"
#include "gui/GInterface.h"
#include "platform/GHeadlessPlatform.h"

namespace {

// FNV-1a over the bytes of each value.
class Hash64 {
public:
    template <class T>
    void Add(T value) {
        // The raw bytes of the value are hashed, so digests depend on byte order and exact float
        // bits; for example, 0.0 and -0.0 differ.
        unsigned char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        for (unsigned char b : bytes) m_h = (m_h ^ b) * 0x100000001B3ull;
    }
    uint64_t Value() const { return m_h; }

private:
    uint64_t m_h = 0xCBF29CE484222325ull;
};

// The seeds of the field's generators: one sequence number each.
enum SeedSlot : uint32_t { kSeedField, kSeedColours, kSeedGun, kSeedCoins, kSeedParticles, kSeedIndicators };

}  // namespace

// What the field tells, as event lines of the current frame. As the
// field's host it keeps a plain score, ten points an exploded ball, so that
// the field raises its score pop-ups as it does on the game screen.
class GFieldSimulator::Recorder : public GFieldEvents, public GFieldHost {
public:
    explicit Recorder(GFieldSimulator& sim) : m_sim(sim) {}
    void OnTargetsComplete() override { m_sim.Record("targets complete"); }
    void OnLevelWon() override { m_sim.Record("won"); }
    void OnLevelLost() override { m_sim.Record("lost"); }
    void OnFastBalls() override { m_sim.Record("fast balls"); }
    void OnChainsBack() override { m_sim.Record("chains back"); }
    void OnBallFell(int colour, int bonus) override {
        m_sim.Record("fell colour " + std::to_string(colour) + " bonus " + std::to_string(bonus));
    }
    void OnBallsExploded(int colour, int bonus, int setSize, int count) override {
        m_sim.Record("exploded colour " + std::to_string(colour) + " bonus " + std::to_string(bonus) + " set " +
                     std::to_string(setSize) + " count " + std::to_string(count));
        m_score += 10 * count;
    }
    void OnBonusCaught(int bonus) override { m_sim.Record("bonus " + std::to_string(bonus)); }
    void OnCoinHit(int value) override { m_sim.Record("coin " + std::to_string(value)); }
    void OnIndicatorLaunched() override { m_sim.Record("indicator launched"); }
    int PlayerScore() const override { return m_score; }

private:
    GFieldSimulator& m_sim;
    int m_score = 0;
};

struct GFieldSimulator::World {
    explicit World(GFieldSimulator& sim) : recorder(sim) {}
    GHeadlessPlatform platform;
    std::unique_ptr<GBitmapStore> store;
    GClipArray sprites{GGameSpritePool::BusyFieldSprites() + 1000};
    GRectArray dirty{GInterface::kRectCount};  // as large as the game's own
    GScreen screen;
    GStoreBitmaps bitmaps;
    std::unique_ptr<GImage> target;  // while rendering
    std::unique_ptr<GGameSpritePool> pool;
    GBallFactory factory;
    GParticleSystem particles;
    GLevelList levels;
    Recorder recorder;
    // Last: it gives its balls and sprites back before the rest goes.
    GGameField field;
};

// Only the outermost Scope switches; nested ones only count. The folder changes only when getcwd
// and chdir both succeed, otherwise m_folderBefore stays empty and the destructor does not change
// back.
GFieldSimulator::Scope::Scope(GFieldSimulator& sim) : m_sim(sim) {
    if (m_sim.m_scopes++ > 0) return;
    m_sim.m_platformBefore = SetPlatform(&m_sim.m_world->platform);
    m_sim.m_folderBefore.clear();
    char old[PATH_MAX];
    if (!m_sim.m_folder.empty() && getcwd(old, sizeof old) && chdir(m_sim.m_folder.c_str()) == 0)
        m_sim.m_folderBefore = old;
}

// Undoes the outermost Scope's changes in reverse order: the folder first, then the platform.
GFieldSimulator::Scope::~Scope() {
    if (--m_sim.m_scopes > 0) return;
    if (!m_sim.m_folderBefore.empty() && chdir(m_sim.m_folderBefore.c_str()) != 0) std::perror("chdir");
    SetPlatform(m_sim.m_platformBefore);
}

GFieldSimulator::GFieldSimulator() = default;

// The world is torn down inside a Scope, so its destructors run against the headless platform and
// in the data folder.
GFieldSimulator::~GFieldSimulator() {
    if (m_world) {
        Scope in(*this);
        m_world.reset();
    }
}

GGameField& GFieldSimulator::Field() { return m_world->field; }
GBallFactory& GFieldSimulator::Factory() { return m_world->factory; }
GParticleSystem& GFieldSimulator::Particles() { return m_world->particles; }
GBitmapStore* GFieldSimulator::Store() { return m_world->store.get(); }
GScreen& GFieldSimulator::Screen() { return m_world->screen; }

// The folder is made absolute so later chdir calls do not depend on the working folder, which
// Scope itself changes.
bool GFieldSimulator::Open(const std::string& dataFolder) {
    std::error_code ec;
    m_folder = std::filesystem::absolute(dataFolder, ec).string();
    if (ec || !std::filesystem::is_directory(m_folder)) {
        m_error = "no data folder " + dataFolder;
        return false;
    }
    // An earlier world is destroyed first, inside its own scope, before the new one is built.
    if (m_world) {
        Scope in(*this);
        m_world.reset();
    }
    // On failure the partly built world stays in place and m_error names the failing step.
    m_world.reset(new World(*this));
    World& w = *m_world;
    Scope in(*this);
    w.store.reset(GBitmapStore::Create("800x600\\GAME", 64, 0));
    if (!w.store) {
        m_error = "the game's pictures do not load";
        return false;
    }
    w.bitmaps.store = w.store.get();
    w.screen.Attach(nullptr, &w.bitmaps, &w.sprites, &w.dirty);
    w.pool.reset(GGameSpritePool::Create(GGameSpritePool::kLayerCount, &w.bitmaps));
    // The pool counts as missing unless Attach reports every layer attached.
    if (!w.pool || w.pool->Attach(&w.screen) != GGameSpritePool::kLayerCount) {
        m_error = "no sprite pool";
        return false;
    }
    if (!w.factory.Load(w.store.get(), w.pool.get())) {
        m_error = "the balls do not load";
        return false;
    }
    w.particles.Init(w.store.get(), w.pool.get(), "800x600\\PARTICLES\\scrpt");
    // The level list is given the number of ball kinds before it loads.
    w.levels.SetBallKindCount(w.factory.Types().TypeCount());
    if (!w.levels.Load()) {
        m_error = "the level list does not load";
        return false;
    }
    w.field.SetBitmapStore(w.store.get());
    // The recorder serves as the field's host here and as its event sink in Init.
    w.field.SetHost(&w.recorder);
    if (!w.field.Init(nullptr, w.levels.GetLevelData(), &w.recorder, w.pool.get(), &w.factory, &w.particles)) {
        m_error = "the field does not initialise";
        return false;
    }
    return true;
}

// The script is kept, so it replays from its start; the auto player is reset, not removed; alerts
// are cleared so a load failure reports only its own.
void GFieldSimulator::Restart() {
    m_events.clear();
    m_digestList.clear();
    m_nextAction = 0;
    m_frame = 0;
    m_state = 0;
    if (m_player) m_player->Reset();
    m_world->platform.alerts.clear();
}

bool GFieldSimulator::StartLevel(int room, int stage, int level, int difficulty, uint32_t seed) {
    if (!m_world) {
        m_error = "no data folder open";
        return false;
    }
    World& w = *m_world;
    Scope in(*this);
    Restart();
    // Every index is checked against the list before loading, and difficulty must be 0 to 2.
    if (room < 0 || room >= w.levels.GetRoomCount() || stage < 0 || stage >= w.levels.GetStageCount(room) ||
        level < 0 || level >= w.levels.GetLevelCount(room, stage) || difficulty < 0 || difficulty > 2) {
        m_error = "no such level";
        return false;
    }
    if (!w.levels.LoadLevel(room, stage, level, difficulty)) {
        // The headless platform's first alert, when there is one, explains the failure.
        m_error = w.platform.alerts.empty() ? "the level does not load" : w.platform.alerts.front();
        return false;
    }
    return SetUp(w.levels.GetCurrentLevelEntry(), seed);
}

bool GFieldSimulator::StartLevel(const std::vector<uint8_t>& fieldFile, const std::string& config, int difficulty,
                                 uint32_t seed) {
    if (!m_world) {
        m_error = "no data folder open";
        return false;
    }
    if (difficulty < 0 || difficulty > 2) {
        m_error = "no such level";
        return false;
    }
    Scope in(*this);
    Restart();
    GLevelData& data = *m_world->levels.GetLevelData();
    // The list's level is forgotten, so that starting it again reads its files.
    data.SetRoomIndex(-1);
    data.SetStageIndex(-1);
    data.SetLevelIndex(-1);
    GXmlDocument doc, interior;
    if (!doc.LoadFromText(GString(config.c_str()))) {
        m_error = "the level's configuration is no XML";
        return false;
    }
    // Reads the field file, the configuration for the difficulty and an empty interior document in
    // turn, then checks the configuration against the field; the first failure stops the chain.
    if (!data.SetFieldData(fieldFile.data(), fieldFile.size(), "level") || !data.ReadConfig(&doc, difficulty) ||
        !interior.LoadFromText(GString("<level/>")) || !data.ReadCom(&interior) || !data.CheckConfigAgainstField()) {
        m_error = "the level does not load: " + data.GetLastError();
        return false;
    }
    data.SetDifficulty(difficulty);
    return SetUp(nullptr, seed);
}

bool GFieldSimulator::SetUp(const GLevelEntry* entry, uint32_t seed) {
    World& w = *m_world;
    GGameField& f = w.field;
    // Each generator gets its own sequence from one master seed, so runs with the same seed, level
    // and script start from the same generator states.
    f.SeedRandom(MasterSeedSequence(seed, kSeedField));
    f.Colours().SeedRandom(MasterSeedSequence(seed, kSeedColours));
    f.Gun().SeedRandom(MasterSeedSequence(seed, kSeedGun));
    f.Coins().Random().SetSeed(MasterSeedSequence(seed, kSeedCoins));
    w.particles.SetMasterSeed(MasterSeedSequence(seed, kSeedParticles));
    GTargetIndicator::CurveRandom().SetSeed(MasterSeedSequence(seed, kSeedIndicators));
    // The first update sees a gap of more than a second, as after a load.
    w.platform.now = 1000000;
    if (!f.SetupLevel(entry)) {
        m_error = "the level does not set up";
        return false;
    }
    // m_state starts at the set-up state, so Run records only later changes.
    m_state = f.GetState();
    return true;
}

namespace {

bool ParseInt(const std::string& text, long lo, long hi, int& value) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    // Rejects empty text, trailing characters, overflow and values outside [lo, hi]: "12x" fails,
    // "-5" passes with lo = -100000. The empty check is needed because strtol on "" leaves end at
    // the terminator.
    if (text.empty() || *end != '\0' || errno != 0 || v < lo || v > hi) return false;
    value = int(v);
    return true;
}

}  // namespace

bool GFieldSimulator::ParseScript(const std::string& text, std::vector<GSimAction>& actions, std::string& error) {
    actions.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string word; in >> word;) words.push_back(word);
        // Blank lines and lines whose first word starts with # are skipped but still counted, so
        // error line numbers match the text.
        if (words.empty() || words[0][0] == '#') continue;
        GSimAction a;
        // A line is a frame, then aim x y, or fire or swap with an optional x y, as in "120 fire
        // 400 300".
        bool ok = words.size() >= 2 && ParseInt(words[0], 0, INT_MAX, a.frame);
        if (ok && words[1] == "aim") {
            a.kind = GSimAction::kAim;
            ok = words.size() == 4;
        } else if (ok && (words[1] == "fire" || words[1] == "swap")) {
            a.kind = words[1] == "fire" ? GSimAction::kFire : GSimAction::kSwap;
            ok = words.size() == 2 || words.size() == 4;
        } else {
            ok = false;
        }
        // Without coordinates both stay kLastAim, which Play replaces with the last aimed
        // position.
        a.x = a.y = GSimAction::kLastAim;
        if (ok && words.size() == 4)
            ok = ParseInt(words[2], -100000, 100000, a.x) && ParseInt(words[3], -100000, 100000, a.y);
        if (!ok) {
            error = "line " + std::to_string(number) + ": " + line;
            return false;
        }
        actions.push_back(a);
    }
    // The stable sort keeps the text order of actions on the same frame.
    std::stable_sort(actions.begin(), actions.end(),
                     [](const GSimAction& a, const GSimAction& b) { return a.frame < b.frame; });
    return true;
}

void GFieldSimulator::SetScript(std::vector<GSimAction> actions) {
    m_script = std::move(actions);
    m_nextAction = 0;
    while (m_nextAction < m_script.size() && m_script[m_nextAction].frame < m_frame) ++m_nextAction;
}

void GFieldSimulator::SetAutoPlayer(bool on) {
    // Turning on keeps an existing player with its state; turning off discards it.
    if (on && !m_player) m_player.reset(new GAutoPlayer);
    if (!on) m_player.reset();
}

// Events carry the frame in progress, which Run increments only after the update and digest.
void GFieldSimulator::Record(const std::string& text) { m_events.push_back({m_frame, text}); }

void GFieldSimulator::Play(const GSimAction& a) {
    GGameField& f = m_world->field;
    int x = a.x, y = a.y;
    // Only x is tested, since ParseScript sets both to kLastAim together; fire and swap do not
    // change the last aim.
    if (x == GSimAction::kLastAim) {
        x = m_lastX;
        y = m_lastY;
    }
    switch (a.kind) {
    case GSimAction::kAim:
        m_lastX = x;
        m_lastY = y;
        f.Aim(x, y);
        break;
    case GSimAction::kFire:
        f.Fire(x, y);
        break;
    case GSimAction::kSwap:
        f.Swap(x, y);
        break;
    }
}

bool GFieldSimulator::Won() const {
    return m_world && m_world->field.GetState() == GGameField::kStateWonDone;
}

bool GFieldSimulator::Lost() const {
    return m_world && m_world->field.GetState() == GGameField::kStateLostDone;
}

int GFieldSimulator::Run(int frames) {
    if (!m_world) return 0;
    World& w = *m_world;
    Scope in(*this);
    int run = 0;
    // Stops early once Finished holds, and returns the number of frames actually run.
    while (run < frames && !Finished()) {
        // Time advances one fixed period before each update, so the field sees a steady frame
        // rate.
        w.platform.now += kFramePeriod;
        // Scripted actions go before the auto player and the field update of the frame; actions
        // whose frame has already passed still run.
        while (m_nextAction < m_script.size() && m_script[m_nextAction].frame <= m_frame)
            Play(m_script[m_nextAction++]);
        if (m_player) m_player->Step(w.field);
        w.field.Update();
        // Only renders while SetRendering has given a target.
        if (w.target) {
            w.screen.Tick();
            GRect drawn;
            w.screen.RenderFrame(drawn, 0, 0);
        }
        const int state = w.field.GetState();
        // Only state changes are recorded, tagged with this frame.
        if (state != m_state) {
            Record("state " + std::to_string(state));
            m_state = state;
        }
        // One digest per frame run, taken after the update and any rendering.
        if (m_digests) m_digestList.push_back(Digest(w.field));
        ++m_frame;
        ++run;
    }
    return run;
}

void GFieldSimulator::SetRendering(bool on) {
    if (!m_world) return;
    World& w = *m_world;
    if (on && !w.target) {
        w.target.reset(GImage::Create(800, 600, 0, 0));
        w.screen.SetTarget(w.target.get());
        w.screen.backgroundMode = 1;
        w.screen.RedrawAll(0);
    } else if (!on && w.target) {
        // The screen lets go of the target before the image is freed.
        w.screen.SetTarget(nullptr);
        w.target.reset();
    }
}

const GImage* GFieldSimulator::BackBuffer() const { return m_world ? m_world->target.get() : nullptr; }

void GFieldSimulator::RedrawWhole(GImage* image) {
    // Does nothing while rendering is off.
    if (m_world && m_world->target) m_world->screen.RenderInto(image, 0, nullptr, 0, 0);
}

// Hashes the state, then each path's balls from the tail along next (serial, colour, distance),
// each path preceded by its index. A -1 separates the paths from the flying balls (serial, colour,
// x, y). The same balls in another order give another digest.
uint64_t GFieldSimulator::Digest(const GGameField& field) {
    Hash64 h;
    h.Add(int32_t(field.GetState()));
    for (int i = 0; i < field.PathCount(); ++i) {
        h.Add(int32_t(i));
        for (const GBall* b = field.Path(i)->Tail(); b; b = b->next) {
            h.Add(b->Serial());
            h.Add(int32_t(b->colour));
            h.Add(b->distance);
        }
    }
    h.Add(int32_t(-1));
    for (int i = 0; i < field.Flying().Count(); ++i) {
        const GBall* b = field.Flying().At(i);
        h.Add(b->Serial());
        h.Add(int32_t(b->colour));
        h.Add(b->x);
        h.Add(b->y);
    }
    return h.Value();
}

// Writes the same fields as Digest as text, one line per path and one for the flying balls, with
// floating-point values at three decimals.
std::string GFieldSimulator::Dump(const GGameField& field) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(3);
    out << "state " << field.GetState() << '\n';
    for (int i = 0; i < field.PathCount(); ++i) {
        out << "path " << i << ':';
        for (const GBall* b = field.Path(i)->Tail(); b; b = b->next)
            out << ' ' << b->Serial() << '/' << b->colour << '@' << b->distance;
        out << '\n';
    }
    out << "flying:";
    for (int i = 0; i < field.Flying().Count(); ++i) {
        const GBall* b = field.Flying().At(i);
        out << ' ' << b->Serial() << '/' << b->colour << '@' << b->x << ',' << b->y;
    }
    out << '\n';
    return out.str();
}
