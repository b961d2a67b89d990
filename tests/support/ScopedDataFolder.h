#pragma once
// A fresh empty folder made the current folder for the life of the object,
// as the game runs with its data folder current. Removed with its content
// afterwards.
#include <ftw.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

class ScopedDataFolder {
public:
    ScopedDataFolder() {
        char old[PATH_MAX];
        if (getcwd(old, sizeof old)) m_old = old;
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orbanta-test-XXXXXX";
        if (mkdtemp(&pattern[0])) m_path = pattern;
        if (!m_path.empty() && chdir(m_path.c_str()) != 0) m_path.clear();
    }
    ~ScopedDataFolder() {
        if (!m_old.empty() && chdir(m_old.c_str()) != 0) std::perror("chdir");
        if (!m_path.empty()) nftw(m_path.c_str(), Remove, 16, FTW_DEPTH | FTW_PHYS);
    }
    ScopedDataFolder(const ScopedDataFolder&) = delete;
    ScopedDataFolder& operator=(const ScopedDataFolder&) = delete;

    bool Ok() const { return !m_path.empty(); }
    const std::string& Path() const { return m_path; }

private:
    static int Remove(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }
    std::string m_path, m_old;
};
