#pragma once
// A log file named as the program's own for the life of the object, as the
// game names its log: the lines of parts handed no log go to it.
#include "core/GHtmlLog.h"

class ScopedProgramLog {
public:
    explicit ScopedProgramLog(const char* name) : m_log(name) { GDefaultHtmlLog::Set(&m_log); }
    ~ScopedProgramLog() { GDefaultHtmlLog::Set(nullptr); }
    ScopedProgramLog(const ScopedProgramLog&) = delete;
    ScopedProgramLog& operator=(const ScopedProgramLog&) = delete;

    GHtmlLog& Log() { return m_log; }

private:
    GHtmlLog m_log;
};
