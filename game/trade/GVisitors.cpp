#include "game/trade/GVisitors.h"

#include "game/app/GProfile.h"

GClientInfo* NextVisitor(GProfile& profile) {
    if (profile.todaysVisitors.Count() > 0) return profile.FindClient(profile.todaysVisitors[0]);
    GClientInfo* client = profile.PickRandomClient();
    if (client) profile.todaysVisitors.Add(client->id);
    return client;
}

namespace {

// Drops from today's visitors every customer the data does not know or who
// may not come now, and with leftToo every customer who left today.
void DropVisitors(GProfile& profile, bool leftToo) {
    GArray<GString>& visitors = profile.todaysVisitors;
    for (int i = int(visitors.Count()) - 1; i >= 0; --i) {
        GClientInfo* client = profile.FindClient(visitors[uint32_t(i)]);
        if (!client || !profile.IsClientAvailable(*client, -1) || (leftToo && profile.HasLeftToday(*client)))
            visitors.Remove(uint32_t(i), 1);
    }
}

}  // namespace

void RemoveGoneVisitors(GProfile& profile) { DropVisitors(profile, false); }

void NoteVisit(GProfile& profile, const GString& id) {
    GArray<GString>& visited = profile.visitedClients;
    for (uint32_t i = 0; i < visited.Count(); ++i)
        if (visited[i] == id) {
            visited.Remove(i, 1);
            break;
        }
    visited.Add(id);
}

void VisitorLeft(GProfile& profile, GRandom& random) {
    GArray<GString>& visitors = profile.todaysVisitors;
    if (visitors.Count() > 0) {
        profile.NoteLeftToday(visitors[0]);
        visitors.Remove(0, 1);
    }
    // Nor does anyone who left today wait: a customer another's talk called
    // in may stand further down the list.
    DropVisitors(profile, true);
    profile.PickNextVisitors(random);
}

void VisitorRefused(GProfile& profile, const GString& id, GRandom& random) {
    if (profile.todaysVisitors.Count() > 0 && profile.todaysVisitors[0] == id) VisitorLeft(profile, random);
}
