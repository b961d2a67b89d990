/*
 * Keeps entries in a fixed array sized by Init, with the first m_count in use. Load checks for
 * room and duplicates, builds the name, reads the file, copies the folder text and appends an
 * entry. Release frees an entry and moves the last one into the gap. FindEntry holds the single
 * matching rule for Contains, Load's duplicate check and Release. A default-constructed cache has
 * capacity 0, so Load refuses everything until Create or Init sets a size.
 */
#include "core/GDataFileCache.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/GCharHelpers.h"
#include "core/GFiles.h"

namespace {

// Longest name of a data file, in characters.
constexpr size_t kMaxName = 2047;

// Returns null when allocation fails, which Load treats as a failed load.
char* CopyText(const char* text) {
    const size_t size = std::strlen(text) + 1;
    char* copy = new (std::nothrow) char[size];
    if (copy) std::memcpy(copy, text, size);
    return copy;
}

}  // namespace

GDataFileCache* GDataFileCache::Create(uint32_t capacity) {
    GDataFileCache* cache = new (std::nothrow) GDataFileCache;
    AssertAllocated(cache);
    // If Init's allocation fails, capacity stays 0 and every Load returns null.
    if (cache) cache->Init(capacity);
    return cache;
}

GDataFileCache::~GDataFileCache() { Free(); }

void GDataFileCache::Free() {
    // Only the first m_count entries hold buffers.
    for (uint32_t i = 0; i < m_count; ++i) {
        delete[] m_entries[i].buffer;
        delete[] m_entries[i].folder;
    }
    delete[] m_entries;
    m_entries = nullptr;
    m_capacity = m_count = 0;
}

void GDataFileCache::Init(uint32_t capacity) {
    // Any buffer returned by an earlier Load is freed here and becomes invalid.
    Free();
    m_entries = new (std::nothrow) Entry[capacity];
    AssertAllocated(m_entries);
    if (m_entries) m_capacity = capacity;
}

int GDataFileCache::FindEntry(int number, const char* folder) const {
    for (uint32_t i = 0; i < m_count; ++i) {
        const Entry& e = m_entries[i];
        if (e.number != number) continue;
        // A null folder matches any entry. An entry loaded without a folder matches only a null
        // query.
        if (!folder || (e.folder && StrCompare(e.folder, folder) == 0)) return int(i);
    }
    return -1;
}

int GDataFileCache::Contains(int number, const char* folder) const {
    return FindEntry(number, folder) >= 0 ? 1 : 0;
}

std::string GDataFileCache::FileName(int number, const char* folder) {
    // A name that does not fit is refused rather than cut into another name.
    char name[kMaxName + 1];
    const int length = folder ? std::snprintf(name, sizeof name, "%s/Data%d.dat", folder, number)
                              : std::snprintf(name, sizeof name, "Data%d.dat", number);
    // snprintf reports the full length it wanted, so a 2040-character folder plus "/Data1.dat"
    // gives 2050, which is over 2047 and yields an empty name.
    return length < 0 || size_t(length) > kMaxName ? std::string() : std::string(name);
}

uint8_t* GDataFileCache::Load(int number, size_t* outSize, const char* folder) {
    // A query without a folder matches any folder, so that number is refused if it is loaded from
    // anywhere.
    if (m_count >= m_capacity || Contains(number, folder)) return nullptr;
    const std::string name = FileName(number, folder);
    if (name.empty()) return nullptr;

    char* buffer = ReadWholeFile(name.c_str(), outSize);
    if (!buffer) return nullptr;
    char* copy = nullptr;
    // The folder is copied after the read, so a failed copy only frees the buffer and leaves the
    // cache unchanged.
    if (folder && !(copy = CopyText(folder))) {
        delete[] buffer;
        return nullptr;
    }
    // The entry is appended only after every allocation has succeeded.
    Entry& entry = m_entries[m_count++];
    entry.number = number;
    entry.buffer = buffer;
    entry.folder = copy;
    return reinterpret_cast<uint8_t*>(buffer);
}

void GDataFileCache::Release(int number, const char* folder) {
    const int i = FindEntry(number, folder);
    if (i < 0) return;
    delete[] m_entries[i].buffer;
    delete[] m_entries[i].folder;
    --m_count;
    // Moving the last entry into the gap keeps used entries contiguous. Clearing the old last slot
    // stops Free from deleting its pointers twice. When i is the last entry, it is self-assigned
    // and then reset.
    m_entries[i] = m_entries[m_count];
    m_entries[m_count] = Entry();
}
