/*
 * Turns every name of the game's data into a path on this machine, matching each component without
 * regard to case and refusing absolute names or ".." while confined. Reading, private mapping,
 * atomic writing, XOR-encoded and record files, and alerts are all built on that resolver. A write
 * first goes through StageResolved, which makes any missing folders, clears stale temporaries once
 * per folder and writes and flushes a temporary file beside the target. CommitStaged then renames
 * that file over the target and flushes the folder. WriteWholeFiles stages every file before it
 * commits any, and the resolver reads the process-wide base folder and confinement flag on every
 * call.
 */
#include "core/GFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <vector>

#include "core/GHtmlLog.h"
#include "core/GMappedFileGuard.h"
#include "platform/GPlatform.h"

namespace {

// ResolvePath and RecordFileName put this in front of each name before any other processing.
std::string g_baseFolder;
// Starts as true, so names are refused until ConfinePathsToDataFolder(false) is called.
bool g_confined = true;

// A name the resolver refuses while paths are confined to the data folder:
// an absolute one, or one with a ".." component.
bool LeavesDataFolder(const std::string& path) {
    if (!path.empty() && path[0] == '/') return true;
    // Splits the path at '/'. The loop also runs when start equals the size, so an empty last
    // component is checked too. "a/../b" is refused, while "a..b" and "..." are not, because the
    // compare needs a whole component equal to "..".
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

void LogRefusedPath(const char* name) {
    // The log opens its own file through the resolver: no second line for it.
    static thread_local bool logging = false;
    if (logging) return;
    // The flag is per thread, so a refusal in another thread is still logged while this one is
    // logging.
    logging = true;
    GDefaultHtmlLog::Instance().Error("The path %s leads outside the data folder; refused", ShownPath(name).c_str());
    logging = false;
}

bool Exists(const std::string& path) {
    struct stat st;
    // Uses lstat, so a symbolic link counts as existing even when what it points to is gone.
    return lstat(path.c_str(), &st) == 0;
}

// The entry of the folder that matches the name without regard to case; of
// several, the first in byte order, so the choice does not depend on the
// order the folder lists them in. Empty when there is none.
std::string FindIgnoringCase(const std::string& folder, const std::string& name) {
    // An empty folder stands for the current folder.
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return std::string();
    std::string best;
    while (const dirent* entry = readdir(dir)) {
        // Compares as bytes: when "Data" and "DATA" both match "data", "DATA" wins because 'A'
        // (65) sorts before 'a' (97).
        if (SameIgnoringCase(entry->d_name, name.c_str()) && (best.empty() || best > entry->d_name))
            best = entry->d_name;
    }
    closedir(dir);
    return best;
}

// The folder part of a resolved path ("" for the current folder).
std::string FolderOf(const std::string& path) {
    // "a/b/c" gives "a/b", "/x" gives "/", and a bare "x" gives "".
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Makes every missing folder of a resolved path.
bool MakeFolders(const std::string& folder) {
    if (folder.empty() || Exists(folder)) return true;
    // Recurses toward the outermost missing folder first, so the folders are made from the outside
    // in.
    if (!MakeFolders(FolderOf(folder))) return false;
    // Accepts EEXIST because the folder may appear between the Exists check and mkdir.
    return mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        // A write cut short by a signal is retried; a partial write moves past the bytes already
        // written.
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 counts as failure, so the loop cannot spin without progress.
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // Flushing the folder is what makes a rename in it durable; any failure here is ignored.
    fsync(fd);
    close(fd);
}

// The process id in the name of a temporary file of the whole-file writer,
// ".name.tmp<pid>.<serial>"; 0 when the name is not one.
pid_t TemporaryOwner(const char* name) {
    if (name[0] != '.') return 0;
    const char* tmp = std::strstr(name, ".tmp");
    if (!tmp) return 0;
    // Takes the last ".tmp", because the target's own name may contain one: ".a.tmp.tmp42.7" gives
    // pid 42 and serial "7".
    for (const char* next; (next = std::strstr(tmp + 1, ".tmp")) != nullptr;) tmp = next;
    char* end = nullptr;
    const long pid = std::strtol(tmp + 4, &end, 10);
    // The digits must directly follow ".tmp", be followed by '.', and give a positive number.
    if (end == tmp + 4 || *end != '.' || pid <= 0) return 0;
    const char* serial = end + 1;
    if (!*serial) return 0;
    for (const char* p = serial; *p; ++p)
        if (*p < '0' || *p > '9') return 0;
    return pid_t(pid);
}

// Removes the temporary files that writers killed before their rename left
// in the folder: those whose process is gone. Done once a folder for each
// run, at its first write.
void RemoveStaleTemporaries(const std::string& folder) {
    static std::mutex mutex;
    static std::set<std::string> cleaned;
    char real[PATH_MAX];
    // The canonical path ensures a folder named two ways is cleaned only once.
    if (!realpath(folder.empty() ? "." : folder.c_str(), real)) return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Only the first caller for a folder inserts it into the set and goes on to the scan.
        if (!cleaned.insert(real).second) return;
    }
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    const pid_t self = getpid();
    while (const dirent* entry = readdir(dir)) {
        const pid_t owner = TemporaryOwner(entry->d_name);
        // Keeps names that are not temporaries, this process's own files, and files whose process
        // is alive; kill failing with anything but ESRCH, such as EPERM, also means the process
        // exists.
        if (owner == 0 || owner == self || kill(owner, 0) == 0 || errno != ESRCH) continue;
        const std::string path = folder.empty() ? std::string(entry->d_name) : folder + "/" + entry->d_name;
        struct stat st;
        // lstat is used, so only a regular file is removed and a symbolic link is left alone.
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(path.c_str());
    }
    closedir(dir);
}

// Writes the bytes whole to a new temporary file beside the target and
// flushes it; its name, or "" when that failed (nothing is left behind).
std::string StageResolved(const std::string& path, const void* data, size_t size) {
    // An empty path (a refused name) or a name ending in '/' stages nothing.
    if (path.empty() || path.back() == '/') return std::string();
    const std::string folder = FolderOf(path);
    if (!MakeFolders(folder)) return std::string();
    RemoveStaleTemporaries(folder);
    // The temporary file sits beside the target: ".name.tmp<pid>.<serial>".
    const size_t slash = path.rfind('/');
    const size_t baseStart = slash == std::string::npos ? 0 : slash + 1;
    // "saves/slot.dat" becomes the prefix "saves/.slot.dat".
    const std::string prefix = path.substr(0, baseStart) + "." + path.substr(baseStart);
    // The serial is shared across threads, so concurrent writers in this process get distinct
    // names.
    static std::atomic<unsigned> serial{0};
    std::string temp;
    int fd = -1;
    // O_EXCL fails with EEXIST when the name is already taken, and the next serial is tried, up to
    // 100 times; any other error ends staging at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = prefix + ".tmp" + std::to_string(getpid()) + "." + std::to_string(serial++);
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return std::string();
    }
    if (fd < 0) return std::string();
    // The new file keeps the access rights of the one it replaces.
    struct stat old;
    // Skips the chmod when the target is missing or not a regular file; otherwise copies its
    // permission bits, including setuid, setgid and sticky.
    bool ok = stat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode) || fchmod(fd, old.st_mode & 07777) == 0;
    // The fsync before the rename means the new contents are on disk before the name switches over
    // to them.
    ok = ok && WriteAll(fd, static_cast<const uint8_t*>(data), size) && fsync(fd) == 0;
    // close runs even after a failed write, and its own failure also fails the stage.
    ok = close(fd) == 0 && ok;
    if (!ok) {
        unlink(temp.c_str());
        return std::string();
    }
    return temp;
}

// Renames a staged file over its target and flushes the folder.
bool CommitStaged(const std::string& temp, const std::string& path) {
    // rename replaces the target in one step; when it fails, the temporary file is removed so none
    // is left behind.
    if (rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    SyncFolder(FolderOf(path));
    return true;
}

bool WriteResolved(const std::string& path, const void* data, size_t size) {
    const std::string temp = StageResolved(path, data, size);
    return !temp.empty() && CommitStaged(temp, path);
}

// The whole file in a vector; false when it cannot be opened or read.
bool ReadAll(const char* name, std::vector<uint8_t>& out) {
    FILE* file = OpenFile(name, "rb");
    if (!file) return false;
    uint8_t chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, file)) > 0) out.insert(out.end(), chunk, chunk + n);
    // ferror tells a read error apart from a normal end of file.
    const bool ok = !ferror(file);
    fclose(file);
    return ok;
}

// Reads up to size bytes; the count read.
size_t ReadUpTo(FILE* file, void* buffer, size_t size) {
    // Returns the count of bytes read even when the read falls short, because the element size is
    // 1.
    return size ? fread(buffer, 1, size, file) : 0;
}

void XorRecord(uint8_t* bytes, size_t size, int number) {
    // Byte i is XORed with the low byte of number + i; for number 300, byte 0 uses 44 and byte 1
    // uses 45. The same call decodes, because XOR undoes itself.
    for (size_t i = 0; i < size; ++i) bytes[i] ^= static_cast<uint8_t>(static_cast<unsigned>(number) + i);
}

bool WriteRecord(int number, const void* data, size_t size, const char* subfolder) {
    // Encodes a copy, so the caller's data is left unchanged.
    std::vector<uint8_t> bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    XorRecord(bytes.data(), size, number);
    return WriteWholeFile(RecordFileName(number, subfolder).c_str(), bytes.data(), size) == 1;
}

std::string Format(const char* format, const std::string& arg) {
    char text[1200];
    // The text is cut to 1199 characters plus its terminating zero.
    std::snprintf(text, sizeof text, format, arg.c_str());
    return text;
}

bool StartsWithIgnoringCase(const char* text, const char* prefix) {
    for (; *prefix; ++text, ++prefix) {
        char c = *text;
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        if (c != *prefix) return false;
    }
    return true;
}

// A game file given to ShellOpen: a relative name without ".." that names a
// regular file inside the current folder. Its file URL, or "" when refused.
std::string GameFileUrl(const char* target) {
    std::string path = ResolvePath(target);
    // Checks LeavesDataFolder directly, so these names are refused even while confinement is off.
    if (path.empty() || LeavesDataFolder(path)) return std::string();
    struct stat st;
    char absolute[PATH_MAX];
    // stat follows links; realpath gives the absolute path with links resolved, which the URL is
    // built from.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !realpath(path.c_str(), absolute)) return std::string();
    static const char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(absolute); *p; ++p) {
        // Letters, digits and "/-._~" pass through unchanged; every other byte becomes %XX in
        // upper-case hex, so a space (0x20) becomes "%20".
        if (std::isalnum(*p) || std::strchr("/-._~", *p)) {
            url += static_cast<char>(*p);
        } else {
            url += '%';
            url += kHex[*p >> 4];
            url += kHex[*p & 15];
        }
    }
    return url;
}

}  // namespace

bool SameIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        // Bytes above 127 are compared as they are, without folding.
        unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
        if (ca >= 'A' && ca <= 'Z') ca += 'a' - 'A';
        if (cb >= 'A' && cb <= 'Z') cb += 'a' - 'A';
        if (ca != cb) return false;
    }
    // The names are equal only when both end together: "ab" against "abc" is false.
    return *a == *b;
}

void ResetBaseFolder() { g_baseFolder.clear(); }

void ConfinePathsToDataFolder(bool confined) { g_confined = confined; }

std::string ShownPath(const std::string& name) {
    std::string path;
    path.reserve(name.size());
    for (char c : name) {
        // The backslash is converted before the collapse check, so "a\\/b" and "a//b" both become
        // "a/b".
        if (c == '\\') c = '/';
        if (c == '/' && !path.empty() && path.back() == '/') continue;
        path += c;
    }
    return path;
}

std::string ResolvePath(const char* name) {
    // A null name counts as empty.
    const std::string path = ShownPath(g_baseFolder + (name ? name : ""));
    // The check runs on the normalized path, so "..\\x" is caught as "../x".
    if (g_confined && LeavesDataFolder(path)) {
        LogRefusedPath(name ? name : "");
        return std::string();
    }
    std::string out;
    size_t start = 0;
    // An absolute path, possible only while unconfined, keeps its leading '/'.
    if (!path.empty() && path[0] == '/') {
        out = "/";
        start = 1;
    }
    bool missing = false;  // once a folder is missing, the rest stays as given
    while (start < path.size()) {
        size_t end = path.find('/', start);
        const bool last = end == std::string::npos;
        if (last) end = path.size();
        std::string component = path.substr(start, end - start);
        // "." and ".." are kept as given, and so is a component that exists with its exact case.
        // Each test uses the prefix built so far, so case fixes add up: with "levels/MAP1.DAT" on
        // disk, "Levels/map1.dat" resolves to it.
        if (!missing && component != "." && component != ".." && !Exists(out + component)) {
            std::string found = FindIgnoringCase(out, component);
            // Once a component has no match, nothing below it can exist, so later components keep
            // the case given, which a new file is then created with.
            if (found.empty())
                missing = true;
            else
                component = found;
        }
        out += component;
        // A trailing '/' survives: "a/" resolves to "a/".
        if (!last) out += '/';
        start = end + 1;
    }
    return out;
}

FILE* OpenFile(const char* name, const char* mode) {
    const std::string path = ResolvePath(name);
    return path.empty() ? nullptr : std::fopen(path.c_str(), mode);
}

char* ReadWholeFile(const char* name, size_t* outSize) {
    FILE* file = OpenFile(name, "rb");
    if (!file) return nullptr;
    struct stat st;
    // fstat looks at the file actually opened, so its size and type cannot change between the
    // check and the read.
    if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) {
        fclose(file);
        return nullptr;
    }
    const size_t length = static_cast<size_t>(st.st_size);
    if (length > kMaxWholeFileSize) {
        GDefaultHtmlLog::Instance().Error("The file %s holds %zu bytes, more than the %zu MB a data file may have; "
                                          "not read", ShownPath(name).c_str(), length, kMaxWholeFileSize >> 20);
        fclose(file);
        // The size is reported even when the file is refused, so a caller can show it.
        if (outSize) *outSize = length;
        return nullptr;
    }
    // One byte more than the file, for the terminating zero.
    char* buffer = new (std::nothrow) char[length + 1];
    if (buffer) {
        AssertAllocated(buffer);
        // An empty file skips the read, and its buffer is freed, so the result is null.
        if (length > 0 && ReadBlock(file, buffer, length)) {
            buffer[length] = 0;
        } else {
            delete[] buffer;
            buffer = nullptr;
        }
    }
    fclose(file);
    if (outSize) *outSize = length;
    return buffer;
}

int ReadBlock(FILE* file, void* buffer, size_t n) {
    // Asks for one element of n bytes, so a short read returns 0 elements and counts as failure.
    return file && n > 0 && fread(buffer, n, 1, file) == 1 ? 1 : 0;
}

GMappedFile MapFilePrivately(const char* name, size_t reach) {
    GMappedFile mapped;
    FILE* file = OpenFile(name, "rb");
    if (!file) return mapped;
    struct stat st;
    if (fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        // The file over the start of a private area of zero pages.
        const size_t size = size_t(st.st_size);
        // The anonymous zero mapping covers the whole span. For size 10 and reach 16, the file
        // takes the first 10 bytes and the rest reads as zeros.
        const size_t area = size + reach;
        void* zeros = mmap(nullptr, area, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        void* bytes = zeros == MAP_FAILED ? MAP_FAILED
                                          : mmap(zeros, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED,
                                                 fileno(file), 0);
        // A mapping that cannot be guarded against the file being cut under
        // it is not made: the caller reads the file instead.
        if (bytes != MAP_FAILED && !GMappedFileGuard::Add(bytes, size, name)) {
            // The file mapping lies inside the reserved area, so unmapping the whole area removes
            // both.
            munmap(bytes, area);
            bytes = zeros = MAP_FAILED;
        }
        if (bytes != MAP_FAILED) {
            // The deleter removes the guard entry before unmapping, and it captures area by value
            // so the full span is unmapped.
            mapped.keeper = std::shared_ptr<const void>(bytes, [area](const void* p) {
                GMappedFileGuard::Remove(p);
                munmap(const_cast<void*>(p), area);
            });
            mapped.bytes = static_cast<uint8_t*>(bytes);
            mapped.size = size;
        } else if (zeros != MAP_FAILED) {
            // Releases the reservation when the file itself could not be mapped over it.
            munmap(zeros, area);
        }
    }
    // Closing the file does not end a mapping made from it.
    std::fclose(file);
    return mapped;
}

long FileSize(const char* name) {
    const std::string path = ResolvePath(name);
    struct stat st;
    // A refused name, a missing file or anything that is not a regular file gives -1; stat follows
    // links.
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return long(st.st_size);
}

bool FileExists(const char* name) {
    const std::string path = ResolvePath(name);
    return !path.empty() && Exists(path);
}

std::string SetAsideFile(const char* name) {
    const std::string from = ResolvePath(name);
    if (from.empty()) return std::string();
    for (int n = 0; n < 1000; ++n) {
        // "save.dat" is tried as "save.dat.damaged", then "save.dat.damaged1", and so on up to
        // "damaged999".
        const std::string aside = from + ".damaged" + (n ? std::to_string(n) : std::string());
        if (Exists(aside)) continue;
        if (rename(from.c_str(), aside.c_str()) != 0) return std::string();
        SyncFolder(FolderOf(from));
        // Returns the name as the caller gave it, not the resolved path.
        return std::string(name) + ".damaged" + (n ? std::to_string(n) : std::string());
    }
    return std::string();
}

int WriteWholeFile(const char* name, const void* data, size_t size) {
    return WriteResolved(ResolvePath(name), data, size) ? 1 : 0;
}

FILE* OpenLogFile(const char* name, bool empty) {
    const std::string path = ResolvePath(name);
    if (path.empty()) return nullptr;
    // O_NOFOLLOW makes the open fail when the last component is a symbolic link.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (empty ? O_TRUNC : O_APPEND);
    const int fd = open(path.c_str(), flags, 0666);
    if (fd < 0) return nullptr;
    struct stat st;
    // Refuses FIFOs, devices and the like; the fdopen mode matches the open flags.
    FILE* file = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? fdopen(fd, empty ? "w" : "a") : nullptr;
    // Once fdopen succeeds, the FILE owns the descriptor; on any failure the descriptor is closed
    // here.
    if (!file) close(fd);
    return file;
}

int WriteWholeFiles(const GFileBytes* files, size_t count) {
    std::vector<std::string> paths, temps;
    bool ok = true;
    // Staging stops at the first failure.
    for (size_t i = 0; i < count && ok; ++i) {
        paths.push_back(ResolvePath(files[i].name.c_str()));
        temps.push_back(StageResolved(paths.back(), files[i].data, files[i].size));
        ok = !temps.back().empty();
    }
    // When staging failed, every staged file is removed, and the empty name of the failed one just
    // makes unlink fail. A failed rename removes the remaining temporaries, while targets already
    // renamed stay replaced.
    for (size_t i = 0; i < temps.size(); ++i) {
        if (!ok)
            unlink(temps[i].c_str());
        else
            ok = CommitStaged(temps[i], paths[i]);
    }
    return ok ? 1 : 0;
}

int AppendLine(const char* name, const char* text) {
    FILE* file = OpenLogFile(name, false);
    if (!file) return 0;
    const bool ok = std::fputs(text, file) >= 0 && std::fputc('\n', file) != EOF;
    // fclose flushes the buffered line, so its result counts as well.
    return std::fclose(file) == 0 && ok ? 1 : 0;
}

// A refused name resolves to empty, and the call fails with 0; mkdir's mode is reduced by the
// umask.
int DeleteFileRel(const char* name) { return unlink(ResolvePath(name).c_str()) == 0 ? 1 : 0; }
int RemoveFolder(const char* name) { return rmdir(ResolvePath(name).c_str()) == 0 ? 1 : 0; }
int CreateFolder(const char* name) { return mkdir(ResolvePath(name).c_str(), 0777) == 0 ? 1 : 0; }

// This is the sum of the key's four bytes mod 256: 0x01020304 folds to 10.
uint8_t FoldXorKey(uint32_t key) { return static_cast<uint8_t>(key + (key >> 8) + (key >> 16) + (key >> 24)); }

static void XorBytes(uint8_t* bytes, size_t length, uint32_t key) {
    if (key == 0) return;
    const uint8_t k = FoldXorKey(key);
    for (size_t i = 0; i < length; ++i) bytes[i] ^= k;
}

int WriteFileXor(const char* name, const void* data, size_t length, uint32_t key) {
    std::vector<uint8_t> bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
    XorBytes(bytes.data(), length, key);
    return WriteWholeFile(name, bytes.data(), length);
}

int AppendFileXor(const char* name, const void* data, size_t length, uint32_t key) {
    std::vector<uint8_t> bytes;
    const std::string path = ResolvePath(name);
    // A missing file starts out empty; an existing one is read as stored, so earlier bytes keep
    // their encoding and only the new ones are XORed.
    if (Exists(path) && !ReadAll(path.c_str(), bytes)) return 0;
    const size_t old = bytes.size();
    bytes.insert(bytes.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
    XorBytes(bytes.data() + old, length, key);
    // The whole old-plus-new contents are rewritten atomically.
    return WriteResolved(path, bytes.data(), bytes.size()) ? 1 : 0;
}

int ReadFileXor(const char* name, void* buffer, size_t length, uint32_t key) {
    FILE* file = OpenFile(name, "rb");
    if (!file) return 0;
    const size_t got = ReadUpTo(file, buffer, length);
    fclose(file);
    // Decodes only the bytes actually read.
    XorBytes(static_cast<uint8_t*>(buffer), got, key);
    return got == length ? 1 : 0;
}

std::string ProgramFolderPath(const char* name) {
    char exe[PATH_MAX];
    // readlink does not add a terminating zero, so the returned length is used. When it fails, the
    // folder is "." and the result is "./name".
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string folder = n > 0 ? FolderOf(std::string(exe, static_cast<size_t>(n))) : std::string(".");
    return folder + "/" + (name ? name : "");
}

std::string RecordFileName(int number, const char* subfolder) {
    char file[32];
    // 42 gives "00000042.bin", and -5 gives "-0000005.bin".
    std::snprintf(file, sizeof file, "%08d.bin", number);
    return g_baseFolder + (subfolder ? std::string(subfolder) + "/" : std::string()) + file;
}

int WriteRecordFile(int number, const void* data, size_t size, const char* subfolder) {
    return WriteRecord(number, data, size, subfolder) ? 1 : 0;
}

int ReadRecordFile(int number, void* buffer, size_t size, const char* subfolder) {
    FILE* file = OpenFile(RecordFileName(number, subfolder).c_str(), "rb");
    if (!file) return 0;
    const size_t got = ReadUpTo(file, buffer, size);
    fclose(file);
    // Decodes only the bytes that were read.
    XorRecord(static_cast<uint8_t*>(buffer), got, number);
    return got == size ? 1 : 0;
}

long RecordFileSize(int number, const char* subfolder) { return FileSize(RecordFileName(number, subfolder).c_str()); }

int WriteRecordFileShared(int number, const void* data, size_t size, const char* subfolder) {
    if (WriteRecord(number, data, size, subfolder)) return 1;
    ShowAlert(Format("%s: Error in WriteFile!", ShownPath(RecordFileName(number, subfolder))).c_str());
    return 0;
}

int ReadRecordFileChecked(int number, void* buffer, size_t size, const char* subfolder) {
    const std::string name = RecordFileName(number, subfolder);
    FILE* file = OpenFile(name.c_str(), "rb");
    if (!file) return 0;
    const std::string shown = ShownPath(name);
    struct stat st;
    // Compares the stored size with the buffer before reading, to warn about a longer record.
    const bool longer = fstat(fileno(file), &st) == 0 && static_cast<unsigned long long>(st.st_size) > size;
    if (longer) ShowAlert(Format("WARNING! Incorrect version file %s!\nFile size is more then buffer's size!", shown).c_str());
    // Zeroing first leaves the tail of a shorter record as zeros.
    if (size) std::memset(buffer, 0, size);
    const size_t got = ReadUpTo(file, buffer, size);
    fclose(file);
    XorRecord(static_cast<uint8_t*>(buffer), got, number);
    if (got == 0 && size > 0) {
        ShowAlert(Format("File %s cannot be read! ReadFile function: 0 bytes read", shown).c_str());
        return 0;
    }
    // An older, shorter record: what is there is read, the rest stays zero.
    if (got < size)
        ShowAlert(Format("WARNING! Incorrect version file %s!\nFile size is less then buffer's size!", shown).c_str());
    return 1;
}

// A null text is shown as empty.
void ShowAlert(const char* text) { Platform().Alert("Alert", text ? text : ""); }

void ShowAlertHex(uint32_t number) {
    char text[20];
    // Upper-case hex with no prefix: 255 shows as "FF".
    std::snprintf(text, sizeof text, "%X", number);
    ShowAlert(text);
}

void ShowAlertInt(int number) {
    char text[20];
    std::snprintf(text, sizeof text, "%d", number);
    ShowAlert(text);
}

int ShellOpen(const char* target) {
    if (!target || !*target) return 0;
    if (StartsWithIgnoringCase(target, "http://") || StartsWithIgnoringCase(target, "https://")) {
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(target); *p; ++p) {
            // An address containing a control character, a space or DEL is refused.
            if (*p <= 0x20 || *p == 0x7F) return 0;
        }
        return Platform().OpenUrl(target) ? 1 : 0;
    }
    // Any other target must be one of the game's own files, turned into a file URL.
    const std::string url = GameFileUrl(target);
    return !url.empty() && Platform().OpenUrl(url.c_str()) ? 1 : 0;
}

uint32_t CurrentTicks() { return Platform().Ticks(); }
