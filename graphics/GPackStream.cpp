#include "graphics/GPackStream.h"

#include <cstring>
#include <new>

#include "core/GDataFileCache.h"
#include "core/GFiles.h"
#include "core/GScramblerKeys.h"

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
    if (!data || size > UINT32_MAX) {
        if (data) m_cache->Release(fileNumber, folder);
        return 0;
    }
    m_data = data;
    m_size = uint32_t(size);
    m_position = 0;
    m_descramble = 1;
    m_key = uint8_t(~data[0]);
    if (folder) {
        const size_t n = std::strlen(folder) + 1;
        m_folder = new (std::nothrow) char[n];
        if (m_folder) std::memcpy(m_folder, folder, n);
    }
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
        if (m_descramble) {
            uint8_t key = m_key;
            for (uint32_t i = 0; i < n; ++i) {
                buffer[i] = from[i] ^ key;
                key = ScramblerKeys::NextDataFileKey(key);
            }
            m_key = key;
        } else {
            std::memcpy(buffer, from, n);
        }
        m_position += n;
    }
    end = m_position >= m_size;
    return int(n);
}

void GPackStream::Scramble(uint8_t* data, size_t size, uint8_t firstKey) {
    uint8_t key = firstKey;
    for (size_t i = 0; i < size; ++i) {
        data[i] ^= key;
        key = ScramblerKeys::NextDataFileKey(key);
    }
}
