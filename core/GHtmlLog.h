#pragma once
// The program's log: a small HTML file that a browser shows as preformatted
// text. An opening banner (date and time, command line, a report on the
// computer), one numbered line per message or error, and on destruction the
// number of errors. The file is opened for appending each line and closed
// after it, never through a symbolic link; a file that cannot be opened
// loses the line and the program goes on.
// Message texts are HTML-escaped, so '<', '>' and '&' show as themselves.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

struct GSystemInfo;

// What the log reads from the machine; tests hand in fixed values.
class GLogSource {
public:
    virtual ~GLogSource() = default;
    virtual std::tm LocalTime() const;
    virtual uint32_t Milliseconds() const;  // since the program started
    virtual std::string CommandLine() const;
    virtual GSystemInfo SystemInfo() const;
    // The source the log uses unless it is given another.
    static const GLogSource& Default();
};

class GHtmlLog {
public:
    static constexpr const char* kDefaultName = "Orbanta.html";
    static constexpr size_t kMessageSize = 16384;
    static constexpr size_t kNameSize = 1024;

    // Creates (empties) the file and writes the banner: date and time, the
    // command line and the system report. The source must outlive the log.
    // Without a name the log writes its lines as plain text to standard
    // error, with no banner and no file.
    explicit GHtmlLog(const char* fileName = kDefaultName, const GLogSource& source = GLogSource::Default());
    // Appends the closing: the error count and the date and time.
    virtual ~GHtmlLog();
    GHtmlLog(const GHtmlLog&) = delete;
    GHtmlLog& operator=(const GHtmlLog&) = delete;

    // printf-style lines. A text longer than the message buffer is cut. The
    // error count rises with each error line written.
    void Message(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Error(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Opens the file for appending unless it is open; false when it cannot.
    bool Open();
    void Close();
    // Takes at most 1023 bytes of a new name and opens it for appending.
    void SetFileName(const char* name);
    const char* FileName() const { return m_fileName; }
    int ErrorCount() const { return m_errorCount; }

    // The report on the computer, as message lines.
    void WriteSystemInfo(const GSystemInfo& info);

private:
    void WriteLine(bool error, const char* format, va_list args);
    void Heading(const char* name);
    void WriteTime(const char* format);

    const GLogSource& m_source;
    FILE* m_file = nullptr;
    char m_message[kMessageSize];
    int m_errorCount = 0;
    char m_fileName[kNameSize] = {};
    bool m_keepOpen = false;
    bool m_standardError = false;
};

// The log of the parts of a program that were handed none: the program's
// own log once it has named one (the game names its log when it makes its
// interface root), else a log on standard error. So the game's lines all go
// to the game's log, and a tool started in the same folder empties no file.
class GDefaultHtmlLog {
public:
    static GHtmlLog& Instance();
    // The program's own log; null goes back to standard error. The log must
    // stay until it is replaced here.
    static void Set(GHtmlLog* log);
};

// The log a part of the program was handed, or the default log where it was
// given none.
inline GHtmlLog& LogOrDefault(GHtmlLog* log) { return log ? *log : GDefaultHtmlLog::Instance(); }

// vsnprintf into a buffer of size bytes (size > 0); a text that does not fit
// is cut before the UTF-8 sequence it would split. Returns the length kept.
size_t FormatTextCut(char* buffer, size_t size, const char* format, va_list args);
