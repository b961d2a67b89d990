#pragma once
// GDataFileCache: numbered data files "Data%d.dat" read whole and held until
// released.
//
// A cache is made with a fixed number of entries. An entry is told apart by
// its file number and the folder it was read from ("%s/Data%d.dat"), or none
// ("Data%d.dat" in the current folder). A file is loaded at most once per
// cache: a second Load of it gives null, not the first buffer. Entries are
// kept in no particular order; releasing one moves the last into its place.
#include <cstddef>
#include <cstdint>
#include <string>

class GDataFileCache {
public:
    // A new cache with room for capacity files; null when it cannot be made.
    static GDataFileCache* Create(uint32_t capacity);

    GDataFileCache() = default;
    ~GDataFileCache();
    GDataFileCache(const GDataFileCache&) = delete;
    GDataFileCache& operator=(const GDataFileCache&) = delete;

    // The name of a data file ("%s/Data%d.dat", or "Data%d.dat" without a
    // folder); empty when it would be longer than a name may be.
    static std::string FileName(int number, const char* folder);

    // Empties the cache and makes room for capacity files.
    void Init(uint32_t capacity);

    // Reads the file whole and keeps it. Returns its bytes, valid until the
    // entry is released or the cache destroyed, followed by one zero byte;
    // outSize receives the file's length whenever the file was opened. Null
    // when the cache is full, the file is already loaded, it cannot be opened
    // or read, or it is empty.
    uint8_t* Load(int number, size_t* outSize = nullptr, const char* folder = nullptr);
    // 1 when a matching entry is loaded. With a folder: that number read
    // from exactly that folder (case-sensitive); without: that number read
    // from any folder or none.
    int Contains(int number, const char* folder = nullptr) const;
    // Frees the first matching entry (the rule of Contains); the last entry
    // takes its place. Nothing when none matches.
    void Release(int number, const char* folder = nullptr);

    uint32_t Count() const { return m_count; }
    uint32_t Capacity() const { return m_capacity; }

private:
    struct Entry {
        int number = 0;
        char* buffer = nullptr;  // from ReadWholeFile
        char* folder = nullptr;  // owned copy, or null
    };

    int FindEntry(int number, const char* folder) const;
    void Free();

    Entry* m_entries = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_count = 0;
};
