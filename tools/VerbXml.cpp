// xml <key> <from> <to>: reads a plain XML file and writes it through the
// game's own XML writer, scrambled with the key of its file kind, so that
// the game reads back exactly what its own Save would have written.
#include <cstdio>

#include "core/GXml.h"
#include "tools/ToolVerbs.h"
#include "tools/VerbImageSource.h"
#include "tools/VerbScramble.h"

namespace {
int Xml(const std::vector<std::string>& args) {
    int key = 0;
    if (args.size() != 3 || !ParseScramblerKey(args[0], key)) {
        std::fprintf(stderr, "xml: expected <key> <from> <to>\n");
        return 2;
    }
    if (!IsToolInputFile(args[1])) return 1;
    GXmlDocument doc;
    if (!doc.Load(args[1].c_str(), 0)) {
        std::fprintf(stderr, "xml: %s cannot be read or is no well-formed XML\n", args[1].c_str());
        return 1;
    }
    if (!doc.Save(args[2].c_str(), key)) {
        std::fprintf(stderr, "xml: cannot write %s\n", args[2].c_str());
        return 1;
    }
    return 0;
}

ToolVerb xml("xml", "<key> <from> <to>", Xml);
}  // namespace
