// scramble <key> <from> <to>, unscramble <key> <from> <to>: pass a file's
// bytes through the byte scrambler with the key of its file kind. The
// operation is its own inverse; the two verbs only say which way is meant.
#include "tools/VerbScramble.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/GFiles.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "tools/ToolVerbs.h"
#include "tools/VerbImageSource.h"

namespace {
// Each file kind's name paired with its scrambler key; ParseScramblerKey tries these names before
// it reads the text as a number.
const struct {
    const char* name;
    int key;
} kNamedKeys[] = {
    {"data", ScramblerKeys::kData},
    {"content", ScramblerKeys::kContent},
    {"dialog", ScramblerKeys::kDialogXml},
    {"fontconfig", ScramblerKeys::kFontConfig},
    {"fontimage", ScramblerKeys::kFontImage},
    {"level", ScramblerKeys::kLevelXml},
    {"holes", ScramblerKeys::kHolesXml},
    {"particle", ScramblerKeys::kParticleEffect},
    {"gamedata", ScramblerKeys::kGameDataXml},
    {"dictionary", ScramblerKeys::kDictionary},
    {"scheme", ScramblerKeys::kScheme},
    {"profiles", ScramblerKeys::kProfiles},
    {"htmlpage", ScramblerKeys::kHtmlPage},
    {"cfgdialog", ScramblerKeys::kCfgDialog},
    {"bitmapfont", ScramblerKeys::kBitmapFontCfg},
    {"truetype", ScramblerKeys::kTrueTypeFont},
    {"dialoguescript", ScramblerKeys::kDialogueScript},
    {"jpm", ScramblerKeys::kJpmImage},
    {"message", ScramblerKeys::kMessageFile},
};

// Shared by both verbs, since the operation is its own inverse; the verb only names the command in
// messages. Returns 2 on a bad argument list or key, and 1 when the input cannot be read or the
// output cannot be written.
int ScrambleFile(const char* verb, const std::vector<std::string>& args) {
    int key = 0;
    if (args.size() != 3 || !ParseScramblerKey(args[0], key)) {
        std::fprintf(stderr, "%s: expected <key> <from> <to>\n", verb);
        return 2;
    }
    if (!IsToolInputFile(args[1])) return 1;
    std::ifstream in(args[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read %s\n", verb, args[1].c_str());
        return 1;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file skips the scrambler and is written out empty.
    if (!bytes.empty()) ScrambleData(bytes.data(), nullptr, uint32_t(bytes.size()), key);
    if (!WriteWholeFile(args[2].c_str(), bytes.data(), bytes.size())) {
        std::fprintf(stderr, "%s: cannot write %s\n", verb, args[2].c_str());
        return 1;
    }
    return 0;
}

int Scramble(const std::vector<std::string>& args) { return ScrambleFile("scramble", args); }
int Unscramble(const std::vector<std::string>& args) { return ScrambleFile("unscramble", args); }

ToolVerb scramble("scramble", "<key> <from> <to>", Scramble);
ToolVerb unscramble("unscramble", "<key> <from> <to>", Unscramble);
}  // namespace

// Key names win over numbers. The number is read with base 0, so "0x1F" is 31 and a leading zero
// means octal: "010" gives 8.
bool ParseScramblerKey(const std::string& text, int& key) {
    for (const auto& named : kNamedKeys) {
        if (text == named.name) {
            key = named.key;
            return true;
        }
    }
    // Without this check, strtol would read nothing from "", leave end at the terminator, and
    // accept the empty text as key 0.
    if (text.empty()) return false;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 0);
    // Trailing text fails, as in "12a". Values outside 0..255 fail too, so "-1" and "0x100" (256)
    // are refused.
    if (*end != 0 || value < 0 || value > 255) return false;
    key = int(value);
    return true;
}
