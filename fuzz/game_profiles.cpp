// Outside bytes as the profiles file: the players are listed, each one is
// loaded and saved, and the next player is selected.
#include <cstddef>
#include <cstdint>

#include "FuzzGameFolder.h"
#include "game/app/GProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!WriteFuzzFile(GProfile::kFileName, data, size)) return 0;
    GProfile profile;
    GTrophyInfo trophy;
    trophy.id = 1;
    profile.trophies.PushBack(trophy);
    profile.OpenProfiles();
    int count = 0, index = 0;
    const GArray<GString> names = profile.GetProfileList(count, index).Split(GString("\\n"));
    for (const GString& name : names) {
        profile.LoadParams(name);
        profile.GetCompletedLevelCount();
        profile.GetLevelProgress(0, 0, 0);
        profile.SaveParams(name);
    }
    profile.DeleteProfile();
    DeleteFileRel("PROFILES/profiles.xml.damaged");  // an unreadable input is set aside
    return 0;
}
