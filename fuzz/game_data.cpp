// Outside bytes as one of the game data files (the first byte picks which),
// then the queries the screens make on what was read.
#include <cstddef>
#include <cstdint>

#include "FuzzGameFolder.h"
#include "game/app/GProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const char* const kFiles[] = {"jewelry.xml", "trophy.xml", "clients.xml", GProfile::kUpgradesFile};
    // The first byte picks the file and the rest of the input is its content; a first byte of 6,
    // for example, gives 6 % 4 = 2 and so clients.xml.
    const int kind = data[0] % 4;
    if (!WriteFuzzFile(kFiles[kind], data + 1, size - 1)) return 0;
    GProfile p;
    int draws = 0;
    // The random source alternates between the bounds, hi on the first draw and lo on the next, so
    // a given input always makes the same picks.
    p.SetRandom([&](int lo, int hi) { return (draws++ & 1) ? lo : hi; });
    switch (kind) {
    case 0: p.LoadJewelry(kFiles[0], 0); break;
    case 1: p.LoadTrophies(kFiles[1], 0); break;
    case 2: p.LoadClients(kFiles[2], 0); break;
    default: p.LoadUpgrades(0); p.ResetParams(); break;
    }
    for (const GJewelryInfo& piece : p.jewelry) {
        p.FindJewelry(piece.id);
        // A piece with no gems still gets a lookup, with an empty key.
        p.GetTypeText(kTableGems, piece.gems.Count() ? piece.gems[0] : GString(), GString("Name"));
    }
    for (const GTrophyInfo& trophy : p.trophies) p.AwardTrophy(trophy.id, nullptr, nullptr);
    p.GetUpgradesPercent();
    GArray<GString> ids;
    p.PickVisitors(3, ids);
    p.PickRandomClient();
    for (uint32_t i = 0; i < p.clients.Count(); ++i) {
        // Each client's state is stored and restored in turn, so both paths run on every client
        // read.
        p.StoreVisitorState(&p.clients[i]);
        p.RestoreVisitorState(&p.clients[i]);
        p.GetVisitor(p.clients[i].name);
    }
    return 0;
}
