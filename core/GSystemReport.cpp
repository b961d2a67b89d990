/*
 * Collects a snapshot of the machine for a report: kernel names from uname, the count of online
 * processors, per-processor and memory figures parsed from the /proc text files, the desktop size
 * from the platform layer, and the program and working folders. ParseCpuInfo and ParseMemInfo work
 * on text already read, so they depend only on the lines they are given.
 */
#include "core/GSystemReport.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/GPlatform.h"

namespace {
std::string ReadText(const char* path) {
    std::ifstream in(path);
    std::stringstream text;
    // A file that cannot be opened gives no characters. The parsers then see no lines and leave
    // info as it was.
    text << in.rdbuf();
    return text.str();
}

std::string Trim(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    // find_last_not_of cannot miss here, because first already found a non-blank character.
    return s.substr(first, s.find_last_not_of(" \t") + 1 - first);
}

// Splits "key<tabs>: value" into its two trimmed halves; false without ':'.
bool SplitField(const std::string& line, std::string& key, std::string& value) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) return false;
    key = Trim(line.substr(0, colon));
    value = Trim(line.substr(colon + 1));
    return true;
}
}  // namespace

void ParseCpuInfo(const std::string& text, GSystemInfo& info) {
    std::istringstream in(text);
    std::string line, key, value, family, model, stepping;
    GProcessorInfo* current = nullptr;
    // finish runs before the next entry is added, while current still names the previous one. The
    // identifier is built only if a cpu family line was seen, for example "Family 6 Model 158
    // Stepping 10".
    auto finish = [&] {
        if (current && !family.empty())
            current->identifier = "Family " + family + " Model " + model + " Stepping " + stepping;
        family.clear();
        model.clear();
        stepping.clear();
    };
    while (std::getline(in, line)) {
        if (!SplitField(line, key, value)) continue;
        if (key == "processor") {
            finish();
            info.processors.emplace_back();
            current = &info.processors.back();
        } else if (!current) {
            // Lines before the first "processor" line have no entry to fill.
            continue;
        } else if (key == "model name") {
            current->name = value;
        } else if (key == "vendor_id") {
            current->vendor = value;
        } else if (key == "cpu family") {
            family = value;
        } else if (key == "model") {
            model = value;
        } else if (key == "stepping") {
            stepping = value;
        } else if (key == "cpu MHz") {
            // atoi stops at the decimal point: "3400.000" gives 3400.
            current->mhz = std::atoi(value.c_str());
        }
    }
    finish();
}

void ParseMemInfo(const std::string& text, GSystemInfo& info) {
    static const struct {
        const char* key;
        uint64_t GSystemInfo::*field;
    } kFields[] = {
        {"MemTotal", &GSystemInfo::memoryTotal}, {"MemAvailable", &GSystemInfo::memoryAvailable},
        {"SwapTotal", &GSystemInfo::swapTotal},  {"SwapFree", &GSystemInfo::swapFree},
        {"CommitLimit", &GSystemInfo::commitLimit}, {"Committed_AS", &GSystemInfo::committed},
    };
    std::istringstream in(text);
    std::string line, key, value;
    while (std::getline(in, line)) {
        if (!SplitField(line, key, value)) continue;
        for (const auto& f : kFields) {
            // Values are in kB (1024 bytes).
            if (key == f.key) info.*f.field = std::strtoull(value.c_str(), nullptr, 10) * 1024;
        }
    }
}

GSystemInfo GatherSystemInfo() {
    GSystemInfo info;
    struct utsname names;
    if (uname(&names) == 0) {
        info.systemName = names.sysname;
        info.release = names.release;
        info.version = names.version;
        info.machine = names.machine;
    }
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf answers -1 on failure, which becomes 0.
    info.processorCount = online > 0 ? int(online) : 0;
    ParseCpuInfo(ReadText("/proc/cpuinfo"), info);
    ParseMemInfo(ReadText("/proc/meminfo"), info);
    Platform().GetDesktopSize(info.screenWidth, info.screenHeight);

    std::error_code ec;
    // The error_code overloads do not throw. A failure yields an empty path, so the folder string
    // is empty.
    info.programFolder = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
    info.currentFolder = std::filesystem::current_path(ec).string();
    return info;
}
