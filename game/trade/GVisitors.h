#pragma once
// Who comes into the store: today's visitors, the customers waiting their
// turn, kept in the profile. The first of the list is the customer on
// screen; a visit that ends takes her off the list, and an empty list is
// filled again from the customers who may come now.
#include "core/GRandom.h"
#include "core/GString.h"

class GProfile;
struct GClientInfo;

// The customer who comes in next: the first of today's visitors, or, with
// none waiting, a customer picked at random, who joins the list; no
// customer who left today is picked before the next won level. Null when
// nobody may come.
GClientInfo* NextVisitor(GProfile& profile);
// Drops from today's visitors every customer the data does not know or who
// may not come now.
void RemoveGoneVisitors(GProfile& profile);
// A visit of the customer begins: she is among the customers who have
// visited, as the one who came last (the list runs from the customer who
// has waited longest).
void NoteVisit(GProfile& profile, const GString& id);
// The visit of the first visitor is over: she leaves the list, the ones who
// may no longer come or who left today too, and an empty list gets the
// next visitors (GProfile::PickNextVisitors): never a customer who left
// today, who comes again with the next won level at the earliest.
void VisitorLeft(GProfile& profile, GRandom& random);
// A customer whose script the game refuses cannot visit: when she is the
// first of today's visitors she leaves the list as after a visit, so that
// the next customer can come.
void VisitorRefused(GProfile& profile, const GString& id, GRandom& random);
