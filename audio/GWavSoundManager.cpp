/*
 * Reads a whole WAV file and takes its canonical 44-byte header by fixed offsets.
 */
#include "audio/GWavSoundManager.h"

#include <cstring>

#include "core/GFiles.h"

bool GWavVoice::Decode(const char* path, std::vector<uint8_t>& data, GWaveFormat& format) const {
    data.clear();
    size_t size = 0;
    char* bytes = path ? ReadWholeFile(path, &size) : nullptr;
    if (!bytes) return false;
    bool ok = false;
    if (size >= 44) {
        std::memcpy(&format, bytes + 20, sizeof format);
        uint32_t length = 0;
        std::memcpy(&length, bytes + 40, 4);
        // A zero length or one beyond the file is refused: a 1000-byte file allows up to 956.
        if (length <= size - 44 && length > 0) {
            data.assign(bytes + 44, bytes + 44 + length);
            format.extraSize = 0;
            ok = true;
        }
    }
    delete[] bytes;
    return ok;
}
