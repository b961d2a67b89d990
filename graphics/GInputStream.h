#pragma once
// A source of bytes read front to back: memory (GMemoryStream) or a whole
// numbered data file with descrambling (GPackStream).
#include <cstdint>

class GInputStream {
public:
    virtual ~GInputStream() = default;

    // Copies up to count bytes into buffer and returns how many it copied
    // (0 or more), or -1 for a read error. end becomes true once the stream
    // has nothing more to give.
    virtual int Read(uint8_t* buffer, int count, bool& end) = 0;
};
