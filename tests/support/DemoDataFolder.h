#pragma once
// The demo data folder the build makes, for the tests that read it.
#include <cstdlib>
#include <filesystem>
#include <string>

// "<build folder>/data", or an empty text when the build made no demo data
// or its folder lacks the file a test needs (a path inside the folder).
inline std::string DemoDataFolder(const std::string& needed = "800x600/bmst.bin") {
    const char* build = std::getenv("ORBANTA_BUILD_DIR");
    if (!build || !*build) return std::string();
    const std::string data = std::string(build) + "/data";
    return std::filesystem::exists(data + "/" + needed) ? data : std::string();
}
