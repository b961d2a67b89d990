// Writes inputs as long as the size caps of the script and XML fuzz targets
// allow, which a short run never grows its inputs to; the test command runs
// each of them once before the target's fuzzing:
//
//   seeds_near_caps <folder>
//
// makes <folder>/dialogue_script, <folder>/xml and <folder>/xml_limits. The
// inputs are made at run time from the readers' own limits; they are far
// too large to keep in the repository.
//
// dialogue_script: a script of exactly the byte cap with as many entries,
// answers and calls as a script may hold; the same script one byte past the
// cap; a text to expand as long as the target takes.
// xml and xml_limits: a text of exactly the largest file size with the
// elements nested as deep as allowed and the innermost holding as many
// attributes as allowed, blank space before it filling the size; the same
// elements in an eighth of that size, the last value filling it (a text of
// that much content takes the xml target seconds, one of the whole size
// more than a short run has).
// xml_limits also: a text with as many nodes as a file may hold (the xml
// target walks each node and takes too long over so many for a short run).
#include <sys/stat.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string>

#include "core/GFiles.h"
#include "core/GXml.h"
#include "game/trade/GScriptParser.h"

namespace {

bool Write(const std::string& folder, const char* name, const std::string& bytes) {
    const std::string path = folder + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "could not write %s\n", path.c_str());
    return ok;
}

bool Folder(const std::string& path) {
    if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return true;
    std::fprintf(stderr, "could not make %s\n", path.c_str());
    return false;
}

// Words repeated up to exactly size bytes.
std::string Filler(size_t size, const std::string& words) {
    std::string text;
    text.reserve(size);
    while (text.size() < size) text.append(words, 0, size - text.size());
    return text;
}

// A script of exactly size bytes (at least what its items take): blocks of
// entries with answers, kMostItems items and kMostCalls calls in all, the
// last entry's text filled out to the size.
std::string Script(size_t size) {
    std::string text;
    size_t items = 0, calls = 0;
    // All items but the last: entries with three answers, two calls each.
    for (int block = 0; items + 1 < GScriptLimits::kMostItems; ++block) {
        text += "@B" + std::to_string(block) + "\n";
        for (int entry = 0; entry < 64 && items + 1 < GScriptLimits::kMostItems; ++entry) {
            text += "#e" + std::to_string(entry) + "\nhello &client => say(pause,x); B0.e1\n";
            calls += 2, ++items;
            for (int answer = 0; answer < 3 && items + 1 < GScriptLimits::kMostItems; ++answer) {
                text += "*ans &p[r1,-1] => (c|d)\n";
                calls += 2, ++items;
            }
        }
    }
    // The last entry takes the calls that are left.
    std::string actions;
    for (; calls < GScriptLimits::kMostCalls; ++calls) actions += (actions.empty() ? " => " : "; ") + std::string("B0.e0");
    text += "#last\n";
    const size_t used = text.size() + actions.size() + 1;
    if (used < size) text += Filler(size - used, "ruby ring pearl &client ruby ring pearl ");
    return text + actions + "\n";
}

// The most nodes an XML text may hold: a root and its children with one
// attribute each, and a text node at the end.
std::string MostNodes() {
    const int children = (GXmlDocument::kMaxNodes - 2) / 2;
    std::string text = "<r>";
    for (int i = 0; i < children; ++i) text += "<e a=\"1\"/>";
    return text + "ruby</r>";
}

// Elements nested as deep as allowed, the innermost with the most
// attributes, exactly size bytes long: the last attribute's value holds
// value bytes, and blank space before the innermost element fills the rest.
std::string Deepest(size_t size, size_t value) {
    std::string open, close;
    for (int depth = 1; depth < GXmlDocument::kMaxDepth; ++depth) open += "<d>", close.insert(0, "</d>");
    std::string element = "<e";
    for (int a = 1; a < GXmlDocument::kMaxAttributes; ++a) element += " a" + std::to_string(a) + "=\"1\"";
    element += " z=\"" + Filler(value, "rubyringpearl") + "\"/>";
    const size_t used = open.size() + element.size() + close.size();
    if (used < size) open += std::string(size - used, ' ');
    return open + element + close;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: seeds_near_caps <folder>\n");
        return 2;
    }
    const std::string root = argv[1];
    const std::string script = root + "/dialogue_script", xml = root + "/xml", limits = root + "/xml_limits";
    if (!Folder(root) || !Folder(script) || !Folder(xml) || !Folder(limits)) return 1;

    // The script target's first byte: even reads a script, odd expands a text.
    const std::string atCap = Script(GScriptLimits::kMostBytes);
    const std::string text = Filler(GScriptLimits::kMostBytes + 1, "ruby ring pearl {0} ruby ring pearl &client ");
    const std::string most = MostNodes(), atCapXml = Deepest(kMaxWholeFileSize, 64),
                      longValue = Deepest(kMaxWholeFileSize / 8, kMaxWholeFileSize / 8 - (size_t(16) << 10));
    // Each seed stands where it is meant to: the script at the cap and its
    // text within every bound, the one past the cap refused, the texts
    // within the XML limits (the deepest ones checked shorter, as their
    // length is only blank space and their last value).
    GScriptBlocks blocks;
    std::string refusal;
    if (!ParseScript(atCap.data(), atCap.size(), blocks, &refusal)) {
        std::fprintf(stderr, "the script at the cap is refused: %s\n", refusal.c_str());
        return 1;
    }
    const std::string pastCap = atCap + ' ';
    if (ParseScript(pastCap.data(), pastCap.size(), blocks)) {
        std::fprintf(stderr, "the script past the cap is read\n");
        return 1;
    }
    for (const std::string& xmlText : {most, Deepest(size_t(1) << 20, 64), Deepest(size_t(1) << 20, 1000)}) {
        if (!GXmlDocument::WithinLimits((xmlText + std::string(GXmlDocument::kTextPadding, '\0')).c_str())) {
            std::fprintf(stderr, "an XML text made to keep within the limits is past them\n");
            return 1;
        }
    }
    // The XML target's first byte is the scrambler key, 0 for a plain text.
    const bool ok = Write(script, "at_cap", '\0' + atCap) && Write(script, "past_cap", '\0' + pastCap) &&
                    Write(script, "long_text", '\1' + text) && Write(xml, "at_cap", '\0' + atCapXml) &&
                    Write(xml, "long_value", '\0' + longValue) && Write(limits, "at_cap", atCapXml) &&
                    Write(limits, "long_value", longValue) && Write(limits, "most_nodes", most);
    return ok ? 0 : 1;
}
