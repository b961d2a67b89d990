// Reads outside bytes as the level XML set: levels.xml, leveld.xml, a level
// configuration and a Com file, separated by zero bytes; the first byte picks
// the difficulty. Every look-up of the list is then walked.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/GXml.h"
#include "game/play/GLevelList.h"
#include "platform/GHeadlessPlatform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GHeadlessPlatform platform;  // alerts are recorded, not shown
    SetPlatform(&platform);
    platform.alerts.clear();
    if (size == 0) return 0;
    const int difficulty = data[0] % 4;
    const uint8_t* part[4] = {};
    size_t length[4] = {};
    const uint8_t* p = data + 1;
    const uint8_t* end = data + size;
    for (int i = 0; i < 4 && p <= end; ++i) {
        const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(p, 0, size_t(end - p)));
        part[i] = p;
        length[i] = size_t((zero ? zero : end) - p);
        p = (zero ? zero : end) + 1;
    }
    GXmlDocument docs[4];
    for (int i = 0; i < 4; ++i)
        if (part[i]) docs[i].LoadFromMemory(part[i], length[i], 0);
    GLevelList list;
    list.SetBallKindCount(6);
    list.ReadLevels(&docs[0]);
    list.ReadDefaults(&docs[1]);
    for (int r = -1; r <= list.GetRoomCount(); ++r)
        for (int s = -1; s <= list.GetStageCount(r); ++s)
            for (int l = -1; l <= list.GetLevelCount(r, s); ++l) list.GetLevel(r, s, l);
    GLevelData level(&list);
    level.SetBallKindCount(6);
    level.ReadConfig(&docs[2], difficulty);
    level.ReadCom(&docs[3]);
    for (int t = -1; t <= 12; ++t) level.GetBonusInfo(t);
    for (int i = 0; i < level.GetChestCount(); ++i) level.GetChestInfo(i);
    for (int i = 0; i < level.GetCoinPlaceCount(); ++i) level.GetCoinPlace(i);
    return 0;
}
