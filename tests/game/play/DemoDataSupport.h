#pragma once
// The demo data folder that the build makes, made the current folder for
// the life of the object (read only: the tests that use it change nothing
// in it).
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

class InDemoData {
public:
    InDemoData() {
        const char* build = std::getenv("ORBANTA_BUILD_DIR");
        char old[PATH_MAX];
        if (!build || !getcwd(old, sizeof old)) return;
        const std::string data = std::string(build) + "/data";
        if (!std::filesystem::exists(data + "/800x600/GAME/bmst.bin") || chdir(data.c_str()) != 0) return;
        m_old = old;
    }
    ~InDemoData() {
        if (!m_old.empty() && chdir(m_old.c_str()) != 0) std::perror("chdir");
    }
    bool Ok() const { return !m_old.empty(); }

private:
    std::string m_old;
};
