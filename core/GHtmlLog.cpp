/*
 * Implements the log. GLogSource reads the clock, the tick count, the process's command line and
 * the system report. GHtmlLog formats each line into its fixed buffer through FormatTextCut,
 * escapes it, and appends it to a file that it reopens for the line and closes after it; a log
 * made without a name writes plain lines to standard error instead. The constructor writes the
 * banner and closes the file; the destructor reopens it to write the closing lines.
 * GDefaultHtmlLog hands out the log the program set, or else one on standard error.
 */
#include "core/GHtmlLog.h"

#include <cinttypes>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/GFiles.h"
#include "core/GSystemReport.h"

namespace {
// Heading prints at most 50 of these stars; the banner lines print all 52.
constexpr const char* kStars = "****************************************************";  // 52

// Millions of bytes, as the memory lines count them.
uint64_t Mb(uint64_t bytes) { return bytes / 1000000; }
}  // namespace

size_t FormatTextCut(char* buffer, size_t size, const char* format, va_list args) {
    const int length = std::vsnprintf(buffer, size, format, args);
    // A formatting error leaves an empty string.
    if (length < 0) {
        buffer[0] = 0;
        return 0;
    }
    if (size_t(length) < size) return size_t(length);
    const size_t end = size - 1;  // the terminator vsnprintf put there
    size_t start = end;
    while (start > 0 && (uint8_t(buffer[start - 1]) & 0xC0) == 0x80) --start;
    // A buffer of nothing but continuation bytes keeps the cut as it is.
    if (start == 0) return end;
    --start;  // the byte before the trailing continuation bytes
    const uint8_t lead = uint8_t(buffer[start]);
    // The lead byte gives the sequence length; ASCII bytes and stray continuation bytes count as
    // 1.
    const size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // With size 5 and the text "abc" followed by a three-byte character, end is 4 and start is 3;
    // 3 + 3 > 4, so the lead byte is cut and 3 is returned.
    if (start + need <= end) return end;
    buffer[start] = 0;
    return start;
}

std::tm GLogSource::LocalTime() const {
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    // localtime_r fills the local copy rather than a shared static buffer.
    localtime_r(&now, &local);
    return local;
}

uint32_t GLogSource::Milliseconds() const { return CurrentTicks(); }

std::string GLogSource::CommandLine() const {
    // The arguments there are separated by NUL bytes; an unreadable file gives an empty string.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!line.empty() && line.back() == 0) line.pop_back();
    for (char& c : line)
        if (c == 0) c = ' ';
    return line;
}

GSystemInfo GLogSource::SystemInfo() const { return GatherSystemInfo(); }

const GLogSource& GLogSource::Default() {
    // Built on the first call.
    static const GLogSource source;
    return source;
}

GHtmlLog::GHtmlLog(const char* fileName, const GLogSource& source) : m_source(source) {
    m_message[0] = 0;
    // A null name is stored as empty, and a longer name is cut to fit the buffer.
    std::snprintf(m_fileName, sizeof(m_fileName), "%s", fileName ? fileName : "");
    m_standardError = !fileName;
    if (m_standardError) return;
    m_file = OpenLogFile(m_fileName, true);
    // A file that cannot be opened skips the banner, and each later line tries again through Open.
    if (!m_file) return;
    std::fputs("<HTML>\n<HEAD>  <TITLE> Velmar Log file  </TITLE>  </HEAD>\n", m_file);
    std::fputs("<BODY>\n", m_file);
    std::fputs("<FONT  STYLE='FONT-SIZE: 10pt'>\n<PRE>", m_file);
    WriteTime("\n<B><FONT color= '0000ff'>Log file opened: %d/%02d/%02d - %02d:%02d:%02d </FONT></B>\n\n");
    // m_keepOpen is false, so from here on each line closes the file and the next one reopens it.
    Message("%s", kStars);
    Message("%s", m_source.CommandLine().c_str());
    Message("%s", kStars);
    WriteSystemInfo(m_source.SystemInfo());
    Close();
}

GHtmlLog::~GHtmlLog() {
    // A standard-error log writes no closing lines.
    if (m_standardError || !Open()) return;
    std::fprintf(m_file, "\n<B><FONT color= '0000ff'>Total Errors = %d\n", m_errorCount);
    WriteTime("Log file closed: %d/%02d/%02d - %02d:%02d:%02d </FONT></B>\n\n");
    Close();
}

void GHtmlLog::WriteTime(const char* format) {
    const std::tm t = m_source.LocalTime();
    // tm counts years from 1900 and months from 0.
    std::fprintf(m_file, format, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

bool GHtmlLog::Open() {
    if (!m_file) m_file = m_standardError ? stderr : OpenLogFile(m_fileName, false);
    return m_file != nullptr;
}

void GHtmlLog::Close() {
    // Standard error is never closed, only forgotten.
    if (m_file && m_file != stderr) std::fclose(m_file);
    m_file = nullptr;
}

void GHtmlLog::SetFileName(const char* name) {
    Close();
    std::snprintf(m_fileName, sizeof(m_fileName), "%s", name ? name : "");
    // Leaves standard-error mode; the file opened here stays open until the next line closes it.
    m_standardError = false;
    Open();
}

void GHtmlLog::Message(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteLine(false, format, args);
    va_end(args);
}

void GHtmlLog::Error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteLine(true, format, args);
    va_end(args);
}

void GHtmlLog::WriteLine(bool error, const char* format, va_list args) {
    if (!Open()) return;
    FormatTextCut(m_message, sizeof(m_message), format, args);
    if (m_standardError) {
        // Lines to standard error carry no time and no escaping.
        std::fprintf(m_file, "%s%s\n", error ? "Error: " : "", m_message);
        if (error) ++m_errorCount;
        return;
    }
    // The milliseconds are right-aligned in 7 columns.
    std::fprintf(m_file, "%7d> ", int(m_source.Milliseconds()));
    if (error) std::fputs("<B><FONT color= 'ff0000'>Error:</FONT></B> ", m_file);
    for (const char* p = m_message; *p; ++p) {
        switch (*p) {
            case '<': std::fputs("&lt;", m_file); break;
            case '>': std::fputs("&gt;", m_file); break;
            case '&': std::fputs("&amp;", m_file); break;
            default: std::fputc(*p, m_file);
        }
    }
    std::fputc('\n', m_file);
    if (error) ++m_errorCount;
    // The next line reopens the file through Open.
    if (!m_keepOpen) Close();
}

// The name followed by '*' characters, 50 characters in all.
void GHtmlLog::Heading(const char* name) {
    // "System" has 6 characters, so 44 stars follow; a name of 50 or more gets none.
    const int stars = 50 - int(std::strlen(name));
    Message("%s%.*s", name, stars > 0 ? stars : 0, kStars);
}

void GHtmlLog::WriteSystemInfo(const GSystemInfo& info) {
    Message("\n");
    Heading("System");
    Message("   %s detected", info.systemName.c_str());
    Message("   Version %s %s; Machine: %s;", info.release.c_str(), info.version.c_str(), info.machine.c_str());
    Message("\n");

    Heading("Processor");
    Message("   Number of processors: %d", info.processorCount);
    for (size_t i = 0; i < info.processors.size(); ++i) {
        const GProcessorInfo& p = info.processors[i];
        Message("    Processor#%d:", int(i));
        if (!p.name.empty()) Message("        Type: %s", p.name.c_str());
        if (!p.identifier.empty()) Message("        ID: %s ", p.identifier.c_str());
        if (!p.vendor.empty()) Message("        Vendor: %s ", p.vendor.c_str());
        if (p.mhz > 0) Message("        Speed: %d MHz", p.mhz);
    }
    if (info.processors.empty()) {
        Message("   ProcessorType: %s", info.machine.empty() ? "NOT DETECTED" : info.machine.c_str());
        Message("\n");
    }

    Heading("Screen resolution");
    if (info.screenWidth > 0 && info.screenHeight > 0) {
        Message("   Screen resolution = (%d,%d)", info.screenWidth, info.screenHeight);
        if (info.screenBits > 0) Message("   Screen %d bits per pixel ", info.screenBits);
    }
    Message("\n");

    Heading("Memory status");
    if (info.memoryTotal > 0) {
        // The min keeps an available figure above the total from wrapping the unsigned
        // subtraction; 8e9 total and 2e9 available give 75 percent.
        const uint64_t used = info.memoryTotal - std::min(info.memoryAvailable, info.memoryTotal);
        Message("   memory in use:  %d percent", int(used * 100 / info.memoryTotal));
    }
    // Clamped in the same way, so committed memory above the limit gives 0 free.
    const uint64_t virtualFree = info.commitLimit - std::min(info.committed, info.commitLimit);
    Message("   free physical memory: %" PRIu64 " of %" PRIu64 " Mb", Mb(info.memoryAvailable), Mb(info.memoryTotal));
    Message("   free paging file:     %" PRIu64 " of %" PRIu64 " Mb", Mb(info.swapFree), Mb(info.swapTotal));
    Message("   free virtual memory:  %" PRIu64 " of %" PRIu64 " Mb", Mb(virtualFree), Mb(info.commitLimit));
    Message("\n");

    Heading("Paths");
    Message("   Program folder %s", info.programFolder.c_str());
    Message("   Current folder %s", info.currentFolder.c_str());
    Message("\n");
}

namespace {
GHtmlLog* g_programLog = nullptr;
}  // namespace

GHtmlLog& GDefaultHtmlLog::Instance() {
    // The log set by the program wins; otherwise a static standard-error log is built on the first
    // call that needs it.
    if (g_programLog) return *g_programLog;
    static GHtmlLog standardError(nullptr);
    return standardError;
}

// Only the pointer is stored; the caller keeps ownership.
void GDefaultHtmlLog::Set(GHtmlLog* log) { g_programLog = log; }
