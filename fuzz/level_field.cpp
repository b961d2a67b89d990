// Loads outside bytes as a level's field file and, when they pass, pulls the
// whole file through the reader the game field uses.
#include <cstddef>
#include <cstdint>

#include "game/play/GLevelList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GLevelList list;
    GLevelData level(&list);
    if (!level.SetFieldData(data, size, "fuzz")) return 0;
    uint8_t chunk[13];
    while (level.ReadBytes(chunk, sizeof chunk) == int(sizeof chunk)) {
    }
    level.SetReadPosition(0);
    return 0;
}
