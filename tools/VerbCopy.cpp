// copy <from> <to>: copies one file, making the target folder.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "tools/ToolVerbs.h"
#include "tools/VerbImageSource.h"

namespace {
int Copy(const std::vector<std::string>& args) {
    // Exit code 2 for a wrong argument count, 1 when the source is rejected as an input file.
    if (args.size() != 2 || !IsToolInputFile(args[0])) return args.size() != 2 ? 2 : 1;
    std::ifstream in(args[0], std::ios::binary);
    // The extra parentheses keep this a variable, not a function declaration; it reads the whole
    // file as bytes.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Hitting end of file is the normal finish; any other stream failure counts as a read error.
    if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "copy: %s: cannot be read\n", args[0].c_str());
        return 1;
    }
    return WriteToolFile(args[1], bytes) ? 0 : 1;
}
ToolVerb reg("copy", "<from> <to>", Copy);
}  // namespace
