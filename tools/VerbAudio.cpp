// sounds <recipes> <folder>: every line "name recipe" of the recipe file
// becomes the Ogg Vorbis file <folder>/<name>.ogg (recipes as in
// tools/audio/GToolAudio.h; blank lines and lines starting with '#' are
// skipped).
// music <tunes> <name> <file>: the tune of that name from the tune list,
// written as Ogg Vorbis, MP3 or a tracker module by the file's extension
// (.ogg, .mp3, .mod).
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/GFiles.h"
#include "tools/ToolVerbs.h"
#include "tools/audio/GToolAudio.h"

namespace {
bool EndsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

bool WriteBytes(const char* verb, const std::string& name, const std::vector<uint8_t>& bytes) {
    if (WriteWholeFile(name.c_str(), bytes.data(), bytes.size())) return true;
    std::fprintf(stderr, "%s: cannot write %s\n", verb, name.c_str());
    return false;
}

// The lines of a text file that are neither blank nor comments.
bool ReadLines(const char* verb, const std::string& name, std::vector<std::string>& lines) {
    std::ifstream in(name);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read %s\n", verb, name.c_str());
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        lines.push_back(line.substr(first));
    }
    return true;
}

int Sounds(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "sounds: expected <recipes> <folder>\n");
        return 2;
    }
    std::vector<std::string> lines;
    if (!ReadLines("sounds", args[0], lines)) return 1;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string name, recipe;
        in >> name >> recipe;
        GPcmClip clip;
        std::string error;
        if (recipe.empty() || !SynthesizeEffect(recipe, clip, error)) {
            std::fprintf(stderr, "sounds: %s: %s\n", name.c_str(), recipe.empty() ? "no recipe" : error.c_str());
            return 1;
        }
        std::vector<uint8_t> bytes;
        if (!EncodeOggVorbis(clip, bytes) || !WriteBytes("sounds", args[1] + "/" + name + ".ogg", bytes)) return 1;
    }
    return 0;
}

int Music(const std::vector<std::string>& args) {
    if (args.size() != 3) {
        std::fprintf(stderr, "music: expected <tunes> <name> <file>\n");
        return 2;
    }
    std::vector<std::string> lines;
    if (!ReadLines("music", args[0], lines)) return 1;
    for (const std::string& line : lines) {
        GMusicPiece piece;
        std::string error;
        if (!ParsePiece(line, piece, error)) {
            std::fprintf(stderr, "music: %s\n", error.c_str());
            return 1;
        }
        if (piece.name != args[1]) continue;
        std::vector<uint8_t> bytes;
        bool ok;
        if (EndsWith(args[2], ".ogg"))
            ok = EncodeOggVorbis(RenderPiece(piece), bytes);
        else if (EndsWith(args[2], ".mp3"))
            ok = EncodeMp3(RenderPiece(piece), bytes);
        else if (EndsWith(args[2], ".mod"))
            ok = WriteTrackerModule(piece, bytes);
        else {
            std::fprintf(stderr, "music: %s: the extension names no format (.ogg, .mp3, .mod)\n", args[2].c_str());
            return 2;
        }
        if (!ok) {
            std::fprintf(stderr, "music: cannot encode %s\n", piece.name.c_str());
            return 1;
        }
        return WriteBytes("music", args[2], bytes) ? 0 : 1;
    }
    std::fprintf(stderr, "music: no piece named %s\n", args[1].c_str());
    return 1;
}

ToolVerb sounds("sounds", "<recipes> <folder>", Sounds);
ToolVerb music("music", "<tunes> <name> <file>", Music);
}  // namespace
