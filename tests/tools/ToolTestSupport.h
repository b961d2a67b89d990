#pragma once
// Runs the built content tool (or another program of the build) as the
// build runs it, and small file helpers for the tool's tests.
#include <fcntl.h>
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

// Runs the program of the build folder (a path inside it) with the
// arguments, its standard output into the file when one is named; its exit
// code, or -1.
inline int RunBuilt(const std::string& program, std::vector<std::string> args, const std::string& out = "") {
    const char* buildDir = std::getenv("ORBANTA_BUILD_DIR");
    const std::string tool = std::string(buildDir ? buildDir : ".") + "/" + program;
    args.insert(args.begin(), tool);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!out.empty()) posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    const int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Runs orbanta-tool with the arguments; its exit code, or -1.
inline int RunTool(std::vector<std::string> args) { return RunBuilt("tools/orbanta-tool", std::move(args)); }

inline std::string FileBytes(const char* name) { return FileText(name); }

inline void WriteText(const char* name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

}  // namespace tooltest
