// orbsim: plays one level of a data folder with no window and prints what
// happened, frame by frame. Rooms, stages and levels count from 1, as the
// level files are named.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/GFiles.h"
#include "game/play/GAutoPlayer.h"
#include "game/play/GFieldSimulator.h"
#include "game/play/GGameField.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: orbsim <data folder> <room> <stage> <level> [--difficulty easy|medium|hard] [--seed N]\n"
                 "              [--script file] [--frames N] [--auto] [--digest] [--dump]\n"
                 "script lines: <frame> aim <x> <y> | <frame> fire [<x> <y>] | <frame> swap [<x> <y>]\n");
    return 2;
}

// Accepts only a whole decimal number within lo..hi: an empty text, trailing characters or an
// out-of-range value fail.
bool Number(const char* text, long lo, long hi, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return *text && *end == '\0' && value >= lo && value <= hi;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) return Usage();
    // The data folder on the command line is its user's own, anywhere.
    ConfinePathsToDataFolder(false);
    // Defaults: 10000 frames, seed 1 and easy.
    long room = 0, stage = 0, level = 0, frames = 10000, seed = 1, difficulty = 0;
    if (!Number(argv[2], 1, 1000, room) || !Number(argv[3], 1, 1000, stage) || !Number(argv[4], 1, 1000, level))
        return Usage();
    std::string scriptFile;
    bool autoPlayer = false, digest = false, dump = false;
    for (int i = 5; i < argc; ++i) {
        const char* a = argv[i];
        // Options that take a value match only when one follows; otherwise they fall through to
        // the usage message.
        const bool more = i + 1 < argc;
        if (!std::strcmp(a, "--difficulty") && more) {
            const std::string d = argv[++i];
            // Unknown names map to -1 and fail, so difficulty later indexes kDifficulty only with
            // 0 to 2.
            difficulty = d == "easy" ? 0 : d == "medium" ? 1 : d == "hard" ? 2 : -1;
            if (difficulty < 0) return Usage();
        } else if (!std::strcmp(a, "--seed") && more) {
            if (!Number(argv[++i], 0, 0xFFFFFFFFL, seed)) return Usage();
        } else if (!std::strcmp(a, "--frames") && more) {
            if (!Number(argv[++i], 0, 100000000L, frames)) return Usage();
        } else if (!std::strcmp(a, "--script") && more) {
            scriptFile = argv[++i];
        } else if (!std::strcmp(a, "--auto")) {
            autoPlayer = true;
        } else if (!std::strcmp(a, "--digest")) {
            digest = true;
        } else if (!std::strcmp(a, "--dump")) {
            dump = true;
        } else {
            return Usage();
        }
    }

    std::vector<GSimAction> script;
    if (!scriptFile.empty()) {
        std::string text, error;
        FILE* f = std::fopen(scriptFile.c_str(), "rb");
        if (!f) {
            std::fprintf(stderr, "orbsim: cannot open %s\n", scriptFile.c_str());
            return 1;
        }
        char buffer[4096];
        // The whole script file is read in 4096-byte pieces before it is parsed.
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
        std::fclose(f);
        if (!GFieldSimulator::ParseScript(text, script, error)) {
            std::fprintf(stderr, "orbsim: %s: %s\n", scriptFile.c_str(), error.c_str());
            return 1;
        }
    }

    GFieldSimulator sim;
    // The 1-based room, stage and level become 0-based here.
    if (!sim.Open(argv[1]) || !sim.StartLevel(int(room - 1), int(stage - 1), int(level - 1), int(difficulty),
                                              uint32_t(seed))) {
        std::fprintf(stderr, "orbsim: %s\n", sim.Error().c_str());
        return 1;
    }
    // Script, auto player and digests are set before the first Run, so a digest exists for each
    // frame printed below.
    sim.SetScript(script);
    sim.SetAutoPlayer(autoPlayer);
    sim.SetDigests(digest);
    static const char* const kDifficulty[] = {"easy", "medium", "hard"};
    std::printf("level %ld %ld %ld %s seed %ld\n", room, stage, level, kDifficulty[difficulty], seed);
    // Frame by frame, so that events, digests and dumps come in order.
    size_t printed = 0;
    for (long f = 0; f < frames && !sim.Finished(); ++f) {
        sim.Run(1);
        const std::vector<GSimEvent>& events = sim.Events();
        // printed counts the events already shown, so each frame prints only those added since the
        // last one.
        for (; printed < events.size(); ++printed)
            std::printf("frame %d: %s\n", events[printed].frame, events[printed].text.c_str());
        // Frame() has already moved past the frame just run, hence the -1.
        if (digest) std::printf("digest %d %016" PRIx64 "\n", sim.Frame() - 1, sim.Digests().back());
        if (dump) std::printf("dump %d %s", sim.Frame() - 1, GFieldSimulator::Dump(sim.Field()).c_str());
    }
    // A level neither won nor lost when the frame limit is reached reports "playing".
    std::printf("%s after %d frames\n", sim.Won() ? "won" : sim.Lost() ? "lost" : "playing", sim.Frame());
    // Shot, swap and move counts appear only with --auto and when a player exists.
    if (autoPlayer && sim.Player())
        std::printf("shots %d swaps %d moves %d\n", sim.Player()->Shots(), sim.Player()->Swaps(),
                    sim.Player()->Moves());
    return 0;
}
