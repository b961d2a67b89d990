/*
 * Renders a tracker module through libopenmpt into float stereo blocks, converts them to 16-bit
 * and hands them out byte by byte. Connect must come before Open; Open reads the whole file, makes
 * the module and frees the bytes. Read renders a block only when the previous one is used up, with
 * m_position marking delivery, and Close and Rewind drop any undelivered tail.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/GLateLibraries.h"
#include "audio/GStreamSource.h"
#include "core/GFiles.h"

GTrackerSource::~GTrackerSource() { Close(); }

bool GTrackerSource::Connect() {
    m_connected = true;
    m_format = GWaveFormat::Pcm(2, kRate, 16);
    return true;
}

bool GTrackerSource::Open(const char* path, int) {
    // Without Connect, Open refuses.
    if (!m_connected || !path) return false;
    Close();
    const GOpenmptCalls* openmpt = Openmpt();
    if (!openmpt) return false;
    size_t size = 0;
    char* bytes = ReadWholeFile(path, &size);
    if (!bytes) return false;
    m_module = openmpt->createFromMemory(bytes, size, openmpt->logSilent, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr);
    delete[] bytes;
    if (!m_module) return false;
    m_ended = false;
    m_position = -1;
    m_blocksRendered = 0;
    return true;
}

void GTrackerSource::Close() {
    if (m_module) Openmpt()->destroy(m_module);  // a module was made: the library is there
    m_module = nullptr;
    m_position = -1;
}

bool GTrackerSource::RenderBlock() {
    const size_t frames = Openmpt()->readFloatStereo(m_module, kRate, kBlockFrames, m_float);
    ++m_blocksRendered;
    // A short render is the module's end; what it rendered still plays.
    if (frames < size_t(kBlockFrames)) m_ended = true;
    const size_t n = frames * 2;
    for (size_t i = 0; i < n; ++i) {
        // For example, 0.5 gives 16384, and 1.0 gives 32768, which is clamped to 32767.
        const long v = std::lround(double(m_float[i]) * 32768.0);
        m_block[i] = int16_t(std::clamp<long>(v, -32768, 32767));
    }
    // Two channels of two bytes: a full block of 2048 frames holds 8192 bytes.
    m_blockBytes = int(n * 2);
    return m_blockBytes > 0;
}

bool GTrackerSource::Read(void* buffer, int length, int* outBytes) {
    uint8_t* out = static_cast<uint8_t*>(buffer);
    if (length < 0 || !buffer) length = 0;
    // Zeroed first, so whatever lies past the stream's end is silence.
    std::memset(out, 0, size_t(length));
    int delivered = 0;
    const uint8_t* block = reinterpret_cast<const uint8_t*>(m_block);
    while (delivered < length && m_module) {
        if (m_position < 0) {
            if (m_ended || !RenderBlock()) break;
            m_position = 0;
        }
        // For example, with 5000 bytes wanted and position 6000 in an 8192-byte block, 2192 are
        // copied and the next block supplies the rest.
        const int n = std::min(length - delivered, m_blockBytes - m_position);
        std::memcpy(out + delivered, block + m_position, size_t(n));
        delivered += n;
        m_position += n;
        if (m_position >= m_blockBytes) m_position = -1;
    }
    if (outBytes) *outBytes = delivered;
    return true;
}

bool GTrackerSource::Rewind() {
    if (!m_module) return false;
    Openmpt()->setPositionSeconds(m_module, 0.0);
    // Clearing m_ended lets rendering resume after the module had reached its end.
    m_ended = false;
    m_position = -1;
    return true;
}
