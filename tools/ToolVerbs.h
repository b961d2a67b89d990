#pragma once
// The content tool is one program with verbs ("orbanta-tool <verb> args...").
// Each verb lives in its own source file and registers itself with a static
// ToolVerb object, so verbs are added without touching a central table.
#include <string>
#include <vector>

using ToolVerbFn = int (*)(const std::vector<std::string>& args);

struct ToolVerb {
    ToolVerb(const char* name, const char* usage, ToolVerbFn fn);
};

// Every registered verb, for the dispatcher and the usage text.
struct ToolVerbEntry {
    const char* name;
    const char* usage;
    ToolVerbFn fn;
};
const std::vector<ToolVerbEntry>& RegisteredToolVerbs();
