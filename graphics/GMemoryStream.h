#pragma once
// A stream over a block of memory that the caller keeps alive.
#include <cstdint>

#include "graphics/GInputStream.h"

class GMemoryStream : public GInputStream {
public:
    GMemoryStream() = default;
    GMemoryStream(uint32_t size, const uint8_t* data) { SetData(size, data); }

    // Reads from data from its first byte on.
    void SetData(uint32_t size, const uint8_t* data);

    int Read(uint8_t* buffer, int count, bool& end) override;

private:
    const uint8_t* m_data = nullptr;
    uint32_t m_size = 0;
    uint32_t m_position = 0;
};
