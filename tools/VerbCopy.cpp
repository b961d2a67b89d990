// copy <from> <to>: copies one file, making the target folder.
#include <cstdio>
#include <filesystem>

#include "tools/ToolVerbs.h"

namespace {
int Copy(const std::vector<std::string>& args) {
    if (args.size() != 2) return 2;
    std::error_code ec;
    const std::filesystem::path to(args[1]);
    if (to.has_parent_path()) std::filesystem::create_directories(to.parent_path(), ec);
    std::filesystem::copy_file(args[0], to, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        std::fprintf(stderr, "copy: %s: %s\n", args[0].c_str(), ec.message().c_str());
        return 1;
    }
    return 0;
}
ToolVerb reg("copy", "<from> <to>", Copy);
}  // namespace
