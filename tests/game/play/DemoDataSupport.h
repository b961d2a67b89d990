#pragma once
// The demo data folder that the build makes, made the current folder for
// the life of the object (read only: the tests that use it change nothing
// in it).
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "support/DemoDataFolder.h"

class InDemoData {
public:
    InDemoData() {
        const std::string data = DemoDataFolder("800x600/GAME/bmst.bin");
        char old[PATH_MAX];
        if (data.empty() || !getcwd(old, sizeof old) || chdir(data.c_str()) != 0) return;
        m_old = old;
    }
    ~InDemoData() {
        if (!m_old.empty() && chdir(m_old.c_str()) != 0) std::perror("chdir");
    }
    bool Ok() const { return !m_old.empty(); }

private:
    std::string m_old;
};
