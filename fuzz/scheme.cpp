// Reads outside bytes as a music scheme and as a sound scheme, then plays
// every event id a few times and runs the fades. The sound files the scheme
// names are looked up in an empty folder, so nothing decodes; what is
// fuzzed is the reading of the schemes and the choices made from them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "audio/GMusicPlayer.h"
#include "audio/GMusicScheme.h"
#include "audio/GSoundManager.h"
#include "audio/GSoundScheme.h"
#include "core/GXml.h"
#include "platform/GHeadlessPlatform.h"

#include "FuzzScratch.h"

namespace {
struct Setting {
    GHeadlessPlatform headless;
    Setting() {
        SetPlatform(&headless);
        if (!EnterFuzzScratchFolder()) std::abort();
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting setting;
    setting.headless.alerts.clear();
    GXmlDocument doc;
    if (!doc.LoadFromMemory(data, size, 0)) return 0;

    GSoundDevice device;
    GMusicPlayer player(&device, "MUSIC\\");
    GMusicScheme music;
    for (const char* name : {"Game", "Interface", "Intro"}) music.RegisterEvent(name, int(name[1]) % 7);
    if (music.Load(&player, &doc)) {
        for (int id = -1; id < 8; ++id) music.PlayEvent(id, id & 1);
        for (int frame = 0; frame < 64; ++frame) music.Tick();
    }

    GSoundManager manager(&device, "SOUNDS\\");
    GSoundScheme sounds;
    for (const char* name : {"GunShot", "InterfaceClick", "Focus", "MenuBtnIn"}) sounds.RegisterEvent(name, int(name[0]) % 5);
    if (sounds.Load(&manager, &doc, "SFX")) {
        for (int round = 0; round < 3; ++round)
            for (int id = -1; id < 6; ++id) sounds.PlayEvent(id, round & 1);
    }
    return 0;
}
