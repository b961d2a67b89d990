#include "game/trade/GVisitors.h"

#include "game/app/GProfile.h"

GClientInfo* NextVisitor(GProfile& profile) {
    if (profile.todaysVisitors.Count() > 0) return profile.FindClient(profile.todaysVisitors[0]);
    GClientInfo* client = profile.PickRandomClient();
    if (client) profile.todaysVisitors.Add(client->id);
    return client;
}

void RemoveGoneVisitors(GProfile& profile) {
    GArray<GString>& visitors = profile.todaysVisitors;
    for (int i = int(visitors.Count()) - 1; i >= 0; --i) {
        GClientInfo* client = profile.FindClient(visitors[uint32_t(i)]);
        if (!client || !profile.IsClientAvailable(*client, -1)) visitors.Remove(uint32_t(i), 1);
    }
}

void VisitorLeft(GProfile& profile, GRandom& random) {
    if (profile.todaysVisitors.Count() > 0) profile.todaysVisitors.Remove(0, 1);
    RemoveGoneVisitors(profile);
    if (profile.todaysVisitors.Count() == 0) {
        const int most = profile.maxClients > 0 ? profile.maxClients : 1;
        profile.PickVisitors(random.Next() % most + 1, profile.todaysVisitors);
    }
}
