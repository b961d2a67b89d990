/*
 * Serves reads from a caller-owned block: each Read copies up to count bytes from the current
 * position onward and advances it.
 */
#include "graphics/GMemoryStream.h"

#include <cstring>

void GMemoryStream::SetData(uint32_t size, const uint8_t* data) {
    m_data = data;
    m_size = data ? size : 0;
    m_position = 0;
}

int GMemoryStream::Read(uint8_t* buffer, int count, bool& end) {
    uint32_t n = 0;
    if (count > 0 && m_position < m_size) {
        n = m_size - m_position;
        if (n > uint32_t(count)) n = uint32_t(count);
        std::memcpy(buffer, m_data + m_position, n);
        m_position += n;
    }
    // end is set even when nothing was copied.
    end = m_position >= m_size;
    return int(n);
}
