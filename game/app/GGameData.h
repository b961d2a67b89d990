#pragma once
// The records of the jewelry trade: name tables, jewelry, trophies, store
// upgrades and customers, read from "jewelry.xml", "trophy.xml",
// "upgrades_data.xml" and "clients.xml", and the player's own records that
// the profiles file keeps (level progress, upgrade state, infos, pieces
// sold).
#include <cstdint>
#include <functional>

#include "core/GArray.h"
#include "core/GString.h"
#include "core/GXml.h"

struct GNameValue {
    GString name;
    GString value;
};

struct GNameTableEntry {
    GString key;
    GArray<GNameValue> values;
};

// Table ids of "jewelry.xml": no table has id 2.
enum GNameTableId : int32_t {
    kTableGems = 0,
    kTableTypes = 1,
    kTableArticlesIn = 3,
    kTableArticlesDe = 4,
};

struct GNameTable {
    int32_t id = 0;
    GArray<GNameTableEntry> entries;
};

struct GJewelryInfo {
    GString id, name;
    int32_t price = -1;
    GString icon, normal, highlighted, empty;  // the piece's button pictures
    int32_t bigX = -1, bigY = -1;
    int32_t layer = 0;  // 0 to 5 in the room
    GArray<GString> gems;
    GArray<int32_t> gemPercents;  // one chance per gem
    GString type;
    GArray<GString> articlesIn, articlesDe;
    int32_t particleId = 0, particleX = 0, particleY = 0;
};

struct GTrophyInfo {
    int32_t id = -1;
    GString name, label, description, description2;
    int32_t earned = 0, shown = 0;
};

struct GUpgradeInfo {
    GString id, name, description, value, image;
    int32_t isBackground = 0, isInterior = 0;
    int32_t price = 0;
    GArray<GString> dependencies;  // upgrades to buy first
};

struct GUpgradeState {
    GString id;
    int32_t bought = 0;
};

struct GLevelProgress {
    uint8_t done = 0;
    int32_t times[3] = {0, 0, 0};  // easy, medium, hard, in milliseconds
};

struct GInfoEntry {
    GString name, text;
};

struct GSoldItem {
    GString jewelryId;
    int32_t price = 0;  // after the discount
};

// One customer: a definition of "clients.xml" with its live state, or a
// stored visitor record of the profiles file (matched by name).
struct GClientInfo {
    GString id, name, script, avatar;
    int32_t probability = 50;
    int32_t storeComplete = 0;  // least percentage of upgrades bought
    int32_t patience = 3, currentPatience = 0;
    int32_t rich = 0, respect = 0;
    int32_t minLevel = -1, maxLevel = -1;  // progress index bounds, -1 none
    int32_t minJewelry = -1;
    GString nextPoint, savedPoint, savedId;
    int32_t discount = 0;
    GString wishedJewelry, offeredJewelry, scriptInUse;
    int32_t minPrice = -1, maxPrice = -1;
    int32_t checkGem = 0, checkType = 0, checkPrice = 0;
    GArray<GSoldItem> sold;
    int32_t maxVisits = -1, visits = 0;
    int32_t minPurchases = -1, purchases = 0;
    int32_t greed = 0;
    GArray<GString> jewelry, after, before, favorites;
    int32_t lastFavorite = -1;
    int32_t keepsJewelry = 1;
    GString history, info;

    // The conversation in progress: saved point, discount, wished and
    // offered pieces, script, prices, checks and sold items.
    void CopyConversation(const GClientInfo& from);
    // The conversation values of a record without a saved point.
    void ResetConversation();
};

// Draws integers from lo to hi inclusive.
using GRangeRandom = std::function<int(int lo, int hi)>;
// A fresh subtractive generator seeded from the program's seed source:
// lo + Next() mod (hi - lo + 1).
GRangeRandom MakeRangeRandom();

// "a,b,,c" -> a, b, c (empty pieces dropped).
GArray<GString> SplitList(const GString& text, const char* separator = ",");
GString JoinList(const GArray<GString>& items, const char* separator = ",");
bool ListContains(const GArray<GString>& items, const GString& item);

// The first child element of that name, whatever siblings stand before it.
GXmlNode* FindChildElement(GXmlNode* parent, const char* name);
// Calls f with every child element of that name, in order; nothing for a
// null parent.
template <class F>
void ForEachChildElement(GXmlNode* parent, const char* name, F f) {
    if (!parent) return;
    for (GXmlNode* child = parent->GetFirstChild(); child; child = parent->GetNextChild(child))
        if (child->GetName() == name) f(child);
}
