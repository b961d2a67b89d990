#include "audio/GWavSoundManager.h"

#include <cstring>

#include "core/GFiles.h"

bool GWavVoice::LoadFile(const char* path) {
    m_data.clear();
    size_t size = 0;
    char* bytes = path ? ReadWholeFile(path, &size) : nullptr;
    if (!bytes) return false;
    bool ok = false;
    if (size >= 44) {
        std::memcpy(&m_format, bytes + 20, sizeof m_format);
        uint32_t length = 0;
        std::memcpy(&length, bytes + 40, 4);
        if (length <= size - 44 && length > 0) {
            m_data.assign(bytes + 44, bytes + 44 + length);
            m_format.extraSize = 0;
            m_readPosition = 0;
            ok = true;
        }
    }
    delete[] bytes;
    return ok;
}
