#pragma once
// Runs the built content tool as the build runs it, and small file helpers
// for the tool's tests.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/FileText.h"

extern char** environ;

namespace tooltest {

// Runs orbanta-tool with the arguments; its exit code, or -1.
inline int RunTool(std::vector<std::string> args) {
    const char* buildDir = std::getenv("ORBANTA_BUILD_DIR");
    const std::string tool = std::string(buildDir ? buildDir : ".") + "/tools/orbanta-tool";
    args.insert(args.begin(), tool);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

inline std::string FileBytes(const char* name) { return FileText(name); }

inline void WriteText(const char* name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

}  // namespace tooltest
