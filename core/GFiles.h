#pragma once
// File access relative to the current folder, record files, alerts and small
// system utilities.
//
// Every name goes through one path resolver: '\' becomes '/', repeated
// separators collapse, and a component that does not exist with its exact
// case is matched without regard to (ASCII) case. Every write is whole and
// atomic: the bytes go to a temporary file in the target's folder, are
// flushed, and the temporary file is renamed over the target; a missing
// folder is created, and a failed write leaves the old file as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// Called with every object just returned by allocation; does nothing.
template <class T>
inline void AssertAllocated(T*) {}

// The base folder put in front of every name; cleared at start, never set.
void ResetBaseFolder();

// The path on this machine that a name of the game's data denotes. Names
// come from data files and commands, so an absolute name or one with a ".."
// component is refused with a log line: the result is empty, and every open
// of it fails.
std::string ResolvePath(const char* name);
// A name as log lines and alerts show it: '/' between folders ('\\' taken
// for one), never two in a row. The resolver reads names the same way.
std::string ShownPath(const std::string& name);
// Whether the refusal above applies (it does unless turned off). The
// content tool turns it off: its paths come from the one who runs it.
void ConfinePathsToDataFolder(bool confined);
// Whether two names are the same when ASCII letters are compared without
// regard to case: the match the path resolver uses for folder entries.
bool SameIgnoringCase(const char* a, const char* b);
// fopen of the resolved name.
FILE* OpenFile(const char* name, const char* mode);

// The most a file read whole may hold. The game's data files (dialogs,
// levels, profiles, schemes, packs, fonts, sounds) stay far below it; a
// larger one is refused with a log line rather than read into memory.
constexpr size_t kMaxWholeFileSize = size_t(64) << 20;
// The whole file in a new buffer (array delete) with one zero byte appended.
// Null when the file cannot be opened, is larger than kMaxWholeFileSize, the
// buffer cannot be allocated or the read fails; an empty file gives null
// too. outSize receives the length whenever the file could be opened, and
// is left alone otherwise.
char* ReadWholeFile(const char* name, size_t* outSize = nullptr);
// A file's bytes mapped privately: writes into them stay in this process
// (the page written gets a copy of its own) and never reach the file. At
// least reach readable zero bytes follow them. The mapping goes with the
// last copy of keeper. Empty (no bytes) when the name is not a regular,
// non-empty file that can be opened and mapped. Should the file be cut short
// while it is mapped, what it lost reads as zeros (see GMappedFileGuard).
struct GMappedFile {
    std::shared_ptr<const void> keeper;
    uint8_t* bytes = nullptr;
    size_t size = 0;
};
GMappedFile MapFilePrivately(const char* name, size_t reach);
// Reads n bytes as one block; 1 when all n were read.
int ReadBlock(FILE* file, void* buffer, size_t n);
// The size in bytes of the regular file the name denotes, read without
// opening it; -1 when there is none (missing, or a folder or the like).
long FileSize(const char* name);
// Whether the name denotes anything at all, decided without opening it: a
// file that exists but cannot be read is there.
bool FileExists(const char* name);
// Moves a file that cannot be used out of the way of the next save, to the
// first free "<name>.damaged", "<name>.damaged1", ... beside it, so that the
// save never writes over it. The name it now has; empty when it could not
// be moved.
std::string SetAsideFile(const char* name);

// Replaces the file with these bytes, whole and atomic; 1 on success.
int WriteWholeFile(const char* name, const void* data, size_t size);
// Replaces files that belong together: every one is first written whole
// beside its target, and only when all of them were are they renamed over
// their targets, in the order given (the file that names the others last).
// A failed write leaves every old file as it was.
struct GFileBytes {
    std::string name;
    const void* data;
    size_t size;
};
int WriteWholeFiles(const GFileBytes* files, size_t count);
// A log-like file opened for writing, emptied or for appending: made when
// missing, never through a symbolic link, and only when it is a regular
// file. Lines of a log are appended, not written whole.
FILE* OpenLogFile(const char* name, bool empty);
// Appends the text and "\n" to such a file.
int AppendLine(const char* name, const char* text);
int DeleteFileRel(const char* name);
int RemoveFolder(const char* name);
int CreateFolder(const char* name);

// Files whose every byte is XORed with one byte folded from a 32-bit key:
// (key + (key >> 8) + (key >> 16) + (key >> 24)) mod 256; key 0 stores the
// bytes as they are. Reading gives 1 only when all length bytes were there.
uint8_t FoldXorKey(uint32_t key);
int WriteFileXor(const char* name, const void* data, size_t length, uint32_t key);
int AppendFileXor(const char* name, const void* data, size_t length, uint32_t key);
int ReadFileXor(const char* name, void* buffer, size_t length, uint32_t key);

// The folder of the running program followed by the name.
std::string ProgramFolderPath(const char* name);

// Record files "%08d.bin", in the base folder or a subfolder of it: byte i
// of the record is stored XORed with (number + i) mod 256, nothing else.
std::string RecordFileName(int number, const char* subfolder = nullptr);
int WriteRecordFile(int number, const void* data, size_t size, const char* subfolder = nullptr);
// 1 only when all size bytes were read; the bytes read stay in the buffer,
// restored, either way.
int ReadRecordFile(int number, void* buffer, size_t size, const char* subfolder = nullptr);
long RecordFileSize(int number, const char* subfolder = nullptr);
// The same format with alerts on trouble: a failed write, and a stored
// record longer or shorter than the buffer. The checked read zeroes the
// buffer first and reads what there is: a shorter record (one written by an
// older version) is warned about and succeeds with the rest zero; a longer
// one is warned about and cut; an empty or missing one fails.
int WriteRecordFileShared(int number, const void* data, size_t size, const char* subfolder = nullptr);
int ReadRecordFileChecked(int number, void* buffer, size_t size, const char* subfolder = nullptr);

// The alert box with the caption "Alert". A quit that is pending when it
// appears is neither lost nor closes it at once.
void ShowAlert(const char* text);
void ShowAlertHex(uint32_t number);
void ShowAlertInt(int number);

// Opens an http: or https: address in the web browser, or one of the game's
// own files (a relative name inside the data folder) with the desktop's
// viewer. Anything else is refused. 1 when it was handed on.
int ShellOpen(const char* target);

// Milliseconds on the platform clock.
uint32_t CurrentTicks();
