/*
 * Reads numbered data files through a GDataFileCache and descrambles them byte by byte as they are
 * read. After SetMemory it instead reads a caller's block as it stands. Open loads the file, takes
 * the first key from the file's first byte, and holds the cache entry until Close or the next Open
 * releases it. Read XORs each byte with the running key in m_key, so the key carries over from one
 * Read to the next. Scramble applies the same XOR chain, which undoes itself.
 */
#include "graphics/GPackStream.h"

#include <cstring>
#include <new>

#include "core/GDataFileCache.h"
#include "core/GFiles.h"
#include "core/GScramblerKeys.h"

namespace {

// XORs n bytes with the stepping key from key on; returns the key that the
// next byte takes. from and to may be the same buffer.
uint8_t XorWithKeys(const uint8_t* from, uint8_t* to, size_t n, uint8_t key) {
    for (size_t i = 0; i < n; ++i) {
        to[i] = from[i] ^ key;
        key = ScramblerKeys::NextDataFileKey(key);
    }
    return key;
}

}  // namespace

GPackStream* GPackStream::Create(uint32_t capacity) {
    GPackStream* stream = new (std::nothrow) GPackStream();
    AssertAllocated(stream);
    if (!stream) return nullptr;
    stream->m_capacity = uint16_t(capacity);
    stream->m_cache = GDataFileCache::Create(capacity);
    AssertAllocated(stream->m_cache);
    if (!stream->m_cache) {
        delete stream;
        return nullptr;
    }
    return stream;
}

GPackStream::~GPackStream() {
    Close();
    delete m_cache;
}

int GPackStream::Open(int fileNumber, const char* folder) {
    Close();
    size_t size = 0;
    const uint8_t* data = m_cache->Load(fileNumber, &size, folder);
    // Positions are 32-bit, so a larger file is given back to the cache and refused.
    if (!data || size > UINT32_MAX) {
        if (data) m_cache->Release(fileNumber, folder);
        return 0;
    }
    m_data = data;
    m_size = uint32_t(size);
    m_position = 0;
    m_descramble = 1;
    // data[0] XOR ~data[0] is FF whatever the first byte is.
    m_key = uint8_t(~data[0]);
    if (folder) {
        const size_t n = std::strlen(folder) + 1;
        m_folder = new (std::nothrow) char[n];
        if (m_folder) std::memcpy(m_folder, folder, n);
    }
    // m_openFile is recorded only while the cache holds the file, so Close releases only entries
    // this stream took.
    if (m_cache->Contains(fileNumber, folder)) m_openFile = fileNumber;
    return 1;
}

void GPackStream::Close() {
    if (m_openFile != -1 && m_cache->Contains(m_openFile, m_folder)) m_cache->Release(m_openFile, m_folder);
    delete[] m_folder;
    m_folder = nullptr;
    m_openFile = -1;
    m_data = nullptr;
    m_size = m_position = 0;
}

void GPackStream::SetMemory(const uint8_t* data, uint32_t size) {
    Close();
    m_data = data;
    m_size = data ? size : 0;
    m_position = 0;
    m_descramble = 0;
}

int GPackStream::Read(uint8_t* buffer, int count, bool& end) {
    uint32_t n = 0;
    if (count > 0 && m_position < m_size) {
        n = m_size - m_position;
        if (n > uint32_t(count)) n = uint32_t(count);
        const uint8_t* from = m_data + m_position;
        if (m_descramble)
            m_key = XorWithKeys(from, buffer, n, m_key);
        else
            std::memcpy(buffer, from, n);
        m_position += n;
    }
    end = m_position >= m_size;
    return int(n);
}

void GPackStream::Scramble(uint8_t* data, size_t size, uint8_t firstKey) {
    // The same key chain undoes itself: the scrambled first byte FF ^ firstKey has complement
    // firstKey, which Open then takes as its key.
    XorWithKeys(data, data, size, firstKey);
}
