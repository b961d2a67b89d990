#pragma once
// What the log's system report tells about the computer, read from Linux's
// own sources: uname, sysconf, /proc/cpuinfo, /proc/meminfo and the
// process's folders. The parsers take the file texts, so they can be fed
// fixed ones.
#include <cstdint>
#include <string>
#include <vector>

struct GProcessorInfo {
    std::string name;        // "model name"
    std::string identifier;  // "Family %s Model %s Stepping %s"
    std::string vendor;      // "vendor_id"
    int mhz = 0;             // "cpu MHz", whole megahertz
};

struct GSystemInfo {
    // uname
    std::string systemName, release, version, machine;
    // Processors online (sysconf) and the ones /proc/cpuinfo describes.
    int processorCount = 0;
    std::vector<GProcessorInfo> processors;
    // The desktop's display mode through the platform layer; 0 where unknown
    // (the layer tells no depth).
    int screenWidth = 0, screenHeight = 0, screenBits = 0;
    // Bytes, from /proc/meminfo.
    uint64_t memoryTotal = 0, memoryAvailable = 0;
    uint64_t swapTotal = 0, swapFree = 0;
    uint64_t commitLimit = 0, committed = 0;
    std::string programFolder, currentFolder;
};

// Reads everything above from the running system.
GSystemInfo GatherSystemInfo();

// Fill the processor list and the memory figures from the texts of
// /proc/cpuinfo and /proc/meminfo; unknown lines are passed over.
void ParseCpuInfo(const std::string& text, GSystemInfo& info);
void ParseMemInfo(const std::string& text, GSystemInfo& info);
