#pragma once
// GFieldSimulator: plays a level of a data folder with no window. It makes
// what the game screen would (bitmap store, sprite pool on a screen that is
// never drawn, ball factory, particle system, level list, game field) over
// the headless platform, whose clock moves on by one frame period per
// update, seeds every generator of the field, its shooter, coins and
// effects from one seed, and runs the field's update frame by frame while
// a script of timed aims, fires and swaps, or the automatic player, plays.
// It records the level's state changes and what the field tells (groups
// exploded, balls fallen, bonuses caught, won, lost) and, on request, a
// digest of every ball per frame. With the same seed and script a run
// repeats exactly, in one process or another.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GAutoPlayer;
class GBallFactory;
class GBitmapStore;
class GGameField;
class GImage;
class GParticleSystem;
class GPlatform;
class GScreen;
struct GLevelEntry;

// One timed input of a script.
struct GSimAction {
    enum Kind { kAim, kFire, kSwap };
    // The point of a fire or swap that names none: the last aim's.
    static constexpr int kLastAim = -1000000;
    int frame = 0;
    Kind kind = kAim;
    int x = 0, y = 0;
};

// Something that happened in a frame, as a line of text.
struct GSimEvent {
    int frame;
    std::string text;
};

class GFieldSimulator {
public:
    // A frame of the game screen, in milliseconds of the platform clock.
    static constexpr uint32_t kFramePeriod = 30;

    GFieldSimulator();
    ~GFieldSimulator();
    GFieldSimulator(const GFieldSimulator&) = delete;
    GFieldSimulator& operator=(const GFieldSimulator&) = delete;

    // Makes the data folder the current folder and the simulator's
    // headless platform the platform while it lives, and puts back what
    // was there after; scopes nest, and every call enters one of its own.
    // A caller that runs many short runs, or works on the world between
    // them (a benchmark timing each frame), holds one around them all.
    // Not across Open or the simulator's end. Needs an opened simulator.
    class Scope {
    public:
        explicit Scope(GFieldSimulator& sim);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        GFieldSimulator& m_sim;
    };

    // Reads the data folder's pictures, balls and level list; false, with
    // the reason in Error(), when something is missing. The folder is the
    // current folder only while the simulator works in it.
    bool Open(const std::string& dataFolder);
    // Sets up the level (indices from 0; difficulty 0 easy, 1 medium, 2
    // hard) with every generator seeded from the seed; the script and the
    // records start afresh.
    bool StartLevel(int room, int stage, int level, int difficulty, uint32_t seed);
    // The same for a level that is no part of the folder's level list: its
    // field file's bytes and its configuration's text, as a level's files
    // would hold them, with no interior pictures.
    bool StartLevel(const std::vector<uint8_t>& fieldFile, const std::string& config, int difficulty, uint32_t seed);

    // Script lines "frame aim x y", "frame fire [x y]", "frame swap [x y]";
    // blank lines and lines starting with '#' are skipped. A fire or swap
    // without a point uses the last aim's. False, with the line in error,
    // on a line that is none of these.
    static bool ParseScript(const std::string& text, std::vector<GSimAction>& actions, std::string& error);
    // Actions run before the update of their frame, in frame order.
    void SetScript(std::vector<GSimAction> actions);
    void SetAutoPlayer(bool on);
    void SetDigests(bool on) { m_digests = on; }
    // On: every frame is also drawn into an 800x600 back buffer, as the
    // game screen draws it (for tests that the drawing leaves play alone).
    // Set after Open.
    void SetRendering(bool on);
    // The back buffer of the last frame drawn; none while not rendering.
    const GImage* BackBuffer() const;
    // Draws every sprite afresh into the image (800x600), as a whole redraw
    // of the back buffer would; nothing while not rendering.
    void RedrawWhole(GImage* image);

    // Runs up to frames updates; stops after the update that ends the
    // level (won or lost and finished). The number of updates run.
    int Run(int frames);

    // The 64-bit digest of every ball of the field: its state, then per
    // chain each ball's serial, colour and distance from the tail on, then
    // every ball in flight (serial, colour, centre).
    static uint64_t Digest(const GGameField& field);
    // The same balls as readable text, one line per chain.
    static std::string Dump(const GGameField& field);

    GGameField& Field();
    // The rest of the world, for callers that add to it by hand (shots,
    // pictures, effects); inside a Scope.
    GBallFactory& Factory();
    GParticleSystem& Particles();
    GBitmapStore* Store();
    GScreen& Screen();
    GAutoPlayer* Player() { return m_player.get(); }
    int Frame() const { return m_frame; }
    bool Won() const;
    bool Lost() const;
    bool Finished() const { return Won() || Lost(); }
    const std::vector<GSimEvent>& Events() const { return m_events; }
    // The digest after each update of the run (when digests are on).
    const std::vector<uint64_t>& Digests() const { return m_digestList; }
    const std::string& Error() const { return m_error; }

private:
    struct World;
    class Recorder;
    void Record(const std::string& text);
    void Restart();
    bool SetUp(const GLevelEntry* entry, uint32_t seed);
    void Play(const GSimAction& action);

    std::unique_ptr<World> m_world;
    std::unique_ptr<GAutoPlayer> m_player;
    std::string m_folder;
    // While a scope is held: how many, and what they put back.
    int m_scopes = 0;
    GPlatform* m_platformBefore = nullptr;
    std::string m_folderBefore;
    std::vector<GSimAction> m_script;
    size_t m_nextAction = 0;
    int m_lastX = 400, m_lastY = 300;  // the last aim
    bool m_digests = false;
    int m_frame = 0;
    int m_state = 0;
    std::vector<GSimEvent> m_events;
    std::vector<uint64_t> m_digestList;
    std::string m_error;
};
