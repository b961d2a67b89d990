#pragma once
// Who comes into the store: today's visitors, the customers waiting their
// turn, kept in the profile. The first of the list is the customer on
// screen; a visit that ends takes her off the list, and an empty list is
// filled again from the customers who may come now.
#include "core/GRandom.h"

class GProfile;
struct GClientInfo;

// The customer who comes in next: the first of today's visitors, or, with
// none waiting, a customer picked at random, who joins the list. Null when
// nobody may come.
GClientInfo* NextVisitor(GProfile& profile);
// Drops from today's visitors every customer the data does not know or who
// may not come now.
void RemoveGoneVisitors(GProfile& profile);
// The visit of the first visitor is over: she leaves the list, the ones who
// may no longer come too, and an empty list gets the next visitors (up to
// the store's most customers a day).
void VisitorLeft(GProfile& profile, GRandom& random);
