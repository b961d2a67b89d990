#include "game/trade/GVisitors.h"

#include <algorithm>
#include <vector>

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
    GString gone;
    if (visitors.Count() > 0) {
        gone = visitors[0];
        visitors.Remove(0, 1);
        profile.leftToday = gone;
    }
    RemoveGoneVisitors(profile);
    if (visitors.Count() > 0) return;
    const int count = profile.DrawVisitorCount(random);
    // The customers who came, from the one who has waited longest to the one
    // who just left.
    std::vector<GString> came;
    for (const GString& id : profile.visitedClients)
        if (id != gone) came.push_back(id);
    if (!gone.IsEmpty()) came.push_back(gone);
    // The pick passes over every customer of a name that stands in the list
    // it is given: first over all who came, then over fewer and fewer, the
    // ones who waited longest let in first, but never over a customer who
    // must come back to an interrupted talk, and always over the one who
    // just left.
    const size_t least = gone.IsEmpty() ? 0 : 1;
    for (size_t passed = came.size();; --passed) {
        const size_t from = came.size() - passed;
        GArray<GString> list;
        for (size_t i = from; i < came.size(); ++i) {
            const GClientInfo* client = profile.FindClient(came[i]);
            if (came[i] == gone || !client || client->savedPoint.IsEmpty()) list.Add(came[i]);
        }
        profile.PickVisitors(count, list);
        for (const GString& id : list)
            if (std::find(came.begin() + long(from), came.end(), id) == came.end()) visitors.Add(id);
        if (visitors.Count() > 0 || passed <= least) break;
    }
}

void VisitorRefused(GProfile& profile, const GString& id, GRandom& random) {
    if (profile.todaysVisitors.Count() > 0 && profile.todaysVisitors[0] == id) VisitorLeft(profile, random);
}
