// Reads outside bytes as the hall-of-fame record, then ranks more scores
// into it and writes it back.
#include <cstddef>
#include <cstdint>

#include "game/app/GHallOfFame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GHallOfFame table;
    table.Parse(data, size);
    if (size >= GHallOfFame::kRecordSize) table.Parse(data, GHallOfFame::kRecordSize);
    for (size_t i = 0; i + 2 <= size && i < 64; i += 2) {
        const GString name(static_cast<char16_t>(data[i] | data[i + 1] << 8));
        table.AddScore(0, name, data[i]);
        table.GetBestScore(name);
    }
    uint8_t out[GHallOfFame::kRecordSize];
    table.Serialize(out);
    for (int i = 0; i + 1 < GHallOfFame::kEntries; ++i)
        if (table.GetEntry(0, i)->GetScore() < table.GetEntry(0, i + 1)->GetScore()) __builtin_trap();
    return 0;
}
