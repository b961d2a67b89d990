#pragma once
// A stream over one whole numbered data file "Data%d.dat", descrambled on the
// way: the key starts as the complement of the file's first byte, so that
// the first byte reads as FF (the start of a JPEG stream), and moves on after
// every byte by ScramblerKeys::NextDataFileKey.
#include <cstddef>
#include <cstdint>

#include "graphics/GInputStream.h"

class GDataFileCache;

class GPackStream : public GInputStream {
public:
    // A stream with its own data-file cache of that capacity; none when it
    // cannot be made.
    static GPackStream* Create(uint32_t capacity);
    ~GPackStream() override;
    GPackStream(const GPackStream&) = delete;
    GPackStream& operator=(const GPackStream&) = delete;

    // Reads the data file whole and reads from its start; 1, or 0 when the
    // file cannot be read.
    int Open(int fileNumber, const char* folder);
    // Lets go of the open data file.
    void Close();
    // Reads a caller's block instead, as it stands (no descrambling).
    void SetMemory(const uint8_t* data, uint32_t size);

    int Read(uint8_t* buffer, int count, bool& end) override;

    // Scrambles a JPEG stream for a data file, the writer's side: any first
    // key will do, since the stream's first byte FF tells the reader the key.
    static void Scramble(uint8_t* data, size_t size, uint8_t firstKey);

private:
    GPackStream() = default;

    GDataFileCache* m_cache = nullptr;
    const uint8_t* m_data = nullptr;
    uint32_t m_size = 0;
    uint32_t m_position = 0;
    uint16_t m_capacity = 0;
    int m_openFile = -1;
    char* m_folder = nullptr;
    uint8_t m_key = 0;
    int m_descramble = 1;
};
