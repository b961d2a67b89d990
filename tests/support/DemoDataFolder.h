#pragma once
// The demo data folder the tests read: the one the build makes, or the
// folder the build was configured to read instead.
#include <cstdlib>
#include <filesystem>
#include <string>

// The folder, or an empty text when the build has no demo data or its
// folder lacks the file a test needs (a path inside the folder).
inline std::string DemoDataFolder(const std::string& needed = "800x600/bmst.bin") {
    const char* data = std::getenv("ORBANTA_DEMO_DATA_DIR");
    if (!data || !*data) return std::string();
    return std::filesystem::exists(std::string(data) + "/" + needed) ? std::string(data) : std::string();
}
