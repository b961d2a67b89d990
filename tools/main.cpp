// orbanta-tool: makes and inspects the game's content files.
#include <cstdio>
#include <cstring>
#include <exception>

#include "core/GFiles.h"
#include "tools/ToolVerbs.h"

namespace {
// A function-local static is built on first use, so it exists when ToolVerb constructors in other
// files run during static initialisation, whatever their order.
std::vector<ToolVerbEntry>& Verbs() {
    static std::vector<ToolVerbEntry> verbs;
    return verbs;
}

int Usage() {
    std::fprintf(stderr, "usage: orbanta-tool <verb> [arguments]\nverbs:\n");
    for (const ToolVerbEntry& v : Verbs()) std::fprintf(stderr, "  %s %s\n", v.name, v.usage);
    return 2;
}
}  // namespace

// Each ToolVerb adds itself to the list when it is constructed.
ToolVerb::ToolVerb(const char* name, const char* usage, ToolVerbFn fn) { Verbs().push_back({name, usage, fn}); }

const std::vector<ToolVerbEntry>& RegisteredToolVerbs() { return Verbs(); }

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    // The paths on the command line are its user's own, anywhere.
    ConfinePathsToDataFolder(false);
    // The first verb with a matching name gets the arguments after it; an exception it throws ends
    // the run with code 1.
    for (const ToolVerbEntry& v : Verbs()) {
        if (std::strcmp(v.name, argv[1]) != 0) continue;
        try {
            return v.fn(std::vector<std::string>(argv + 2, argv + argc));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "orbanta-tool %s: %s\n", v.name, e.what());
            return 1;
        }
    }
    // An unknown verb prints the list and returns 2.
    std::fprintf(stderr, "orbanta-tool: unknown verb '%s'\n", argv[1]);
    return Usage();
}
