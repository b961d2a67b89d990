// The game data tables of the profile: their readers, the queries the
// screens make on them, customer availability, the day's visitors, the
// customers' visitor records and trophies.
#include "game/app/GGameData.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/GDictionary.h"
#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "core/GXml.h"
#include "game/app/GProfile.h"
#include "game/play/GSubtractiveRandom.h"
#include "gui/GInterface.h"

namespace {

// A customer whose minimum progress lies below this is let in early when the
// progress index stands exactly at kEarlyProgress.
constexpr int32_t kEarlyProgress = 93;
constexpr int32_t kEarlyProgressLimit = 999;
constexpr int32_t kRestoredMinLevelLimit = 1000;
constexpr int32_t kLowestRestoredRespect = 5;
constexpr int32_t kRestoredRespect = 50;

// One name table from a section of "jewelry.xml": each element's first
// attribute is its key, the further ones its name/value pairs.
GNameTable ReadNameTable(GXmlNode* config, const char* section, const char* item, int32_t id) {
    GNameTable table;
    table.id = id;
    ForEachChildElement(config ? FindChildElement(config, section) : nullptr, item, [&](GXmlNode* e) {
        GNameTableEntry entry;
        GXmlNode* attribute = e->GetFirstAttribute();
        if (attribute) {
            entry.key = attribute->GetString("");
            for (attribute = e->GetNextAttribute(attribute); attribute; attribute = e->GetNextAttribute(attribute)) {
                GNameValue pair;
                pair.name = attribute->GetName();
                pair.value = attribute->GetString("");
                entry.values.PushBack(pair);
            }
        }
        table.entries.PushBack(entry);
    });
    return table;
}

// How much of a left-out id a log line quotes.
constexpr uint32_t kQuotedIdChars = 48;

// Takes a data file's list up to the most entries a player's record holds
// (GProfile::kMaxTrophies and the like), leaves out the entries whose ids a
// record could not keep (longer than GProfile::kLongestId: cut, two of them
// could become one), and says once for each where it left some out.
class GListCut {
public:
    explicit GListCut(uint32_t most) : m_most(most) {}
    // Whether the next entry is read.
    bool Take() { return ++m_seen <= m_most; }
    // The same for an entry that names these ids: not when one is too long.
    bool Take(std::initializer_list<GString> ids) {
        for (const GString& id : ids) {
            if (id.Length() <= GProfile::kLongestId) continue;
            if (!m_longIds++) {
                m_firstLongId = id;
                m_firstLongId.CutTo(kQuotedIdChars);
            }
            return false;
        }
        return Take();
    }
    // what: the entries ("customers"); ids: what of them names ids ("an
    // id").
    void LogIfCut(GHtmlLog* log, const char* path, const char* what, const char* ids = "an id") const {
        const std::string shown = ShownPath(path ? path : "");
        if (m_longIds)
            LogOrDefault(log).Error("%s: %u %s have %s longer than %u characters, more than a player's saved "
                                    "record keeps; they are left out (the first begins \"%s\")",
                                    shown.c_str(), m_longIds, what, ids, GProfile::kLongestId, m_firstLongId.CStr());
        if (m_seen > m_most)
            LogOrDefault(log).Error("%s: %u %s, more than a player's saved record holds; the first %u are read",
                                    shown.c_str(), m_seen, what, m_most);
    }

private:
    uint32_t m_most;
    uint32_t m_seen = 0;
    uint32_t m_longIds = 0;
    GString m_firstLongId;
};

// Leaves out the ids longer than a record keeps; how many it left out.
uint32_t LeaveOutLongIds(GArray<GString>& ids) {
    uint32_t left = 0;
    for (uint32_t i = ids.Count(); i-- > 0;)
        if (ids[i].Length() > GProfile::kLongestId) {
            ids.Remove(i, 1);
            ++left;
        }
    return left;
}

}  // namespace

// --- records and lists ---

void GClientInfo::CopyConversation(const GClientInfo& from) {
    savedPoint = from.savedPoint;
    discount = from.discount;
    wishedJewelry = from.wishedJewelry;
    offeredJewelry = from.offeredJewelry;
    scriptInUse = from.scriptInUse;
    minPrice = from.minPrice, maxPrice = from.maxPrice;
    checkGem = from.checkGem, checkType = from.checkType, checkPrice = from.checkPrice;
    sold = from.sold;
}

void GClientInfo::ResetConversation() {
    wishedJewelry.Clear();
    offeredJewelry.Clear();
    scriptInUse.Clear();
    minPrice = maxPrice = -1;
    checkGem = checkType = checkPrice = 0;
    sold.Clear();
}

GRangeRandom MakeRangeRandom() {
    auto generator = std::make_shared<GSubtractiveRandom>();
    // The span in 64 bits: 0 to INT32_MAX has one value more than an int
    // holds; the generator's own range bounds a wider one.
    return [generator](int lo, int hi) {
        const int64_t span = int64_t(hi) - lo + 1;
        return int(lo + generator->NextBelow(int32_t(span > INT32_MAX ? INT32_MAX : span)));
    };
}

GXmlNode* FindChildElement(GXmlNode* parent, const char* name) {
    for (GXmlNode* child = parent->GetFirstChild(); child; child = parent->GetNextChild(child))
        if (child->GetName() == name) return child;
    return nullptr;
}

GArray<GString> SplitList(const GString& text, const char* separator) { return text.Split(GString(separator)); }

GString JoinList(const GArray<GString>& items, const char* separator) {
    GString text;
    for (uint32_t i = 0; i < items.Count(); ++i) {
        if (i) text += separator;
        text += items[i];
    }
    return text;
}

bool ListContains(const GArray<GString>& items, const GString& item) {
    for (const GString& s : items)
        if (s == item) return true;
    return false;
}

namespace {

// A text as the key of a hashed look-up, valid while the text is unchanged.
std::u16string_view Key(const GString& text) { return std::u16string_view(text.CStrWide(), text.Length()); }

// The customers' places by id: the first customer of an id, as FindClient
// finds her.
using ClientIndex = std::unordered_map<std::u16string_view, uint32_t>;

ClientIndex IndexById(const GArray<GClientInfo>& clients) {
    ClientIndex index;
    index.reserve(clients.Count());
    for (uint32_t i = 0; i < clients.Count(); ++i) index.emplace(Key(clients[i].id), i);
    return index;
}

const GClientInfo* Find(const ClientIndex& index, const GArray<GClientInfo>& clients, const GString& id) {
    const auto found = index.find(Key(id));
    return found == index.end() ? nullptr : &clients[found->second];
}

// The customers who left today: their ids, and the names of the customers
// of those ids.
class LeftToday {
public:
    LeftToday(const GArray<GString>& left, const ClientIndex& byId, const GArray<GClientInfo>& clients) {
        for (const GString& id : left) {
            m_ids.insert(Key(id));
            if (const GClientInfo* c = Find(byId, clients, id)) m_names.insert(Key(c->name));
        }
    }
    // She, or a customer of her name, left today.
    bool Has(const GClientInfo& c) const { return m_ids.count(Key(c.id)) || m_names.count(Key(c.name)); }
    bool HasId(const GString& id) const { return m_ids.count(Key(id)) > 0; }

private:
    std::unordered_set<std::u16string_view> m_ids, m_names;
};

// A customer back to an interrupted talk of her own.
bool ComesBack(const GClientInfo& c) { return !c.savedPoint.IsEmpty() && (c.savedId == c.id || c.savedId.IsEmpty()); }

// One pass of a pick over the customers, in their order, into picked;
// returns how many of them come back to a talk (those stand first, the one
// met last first of all). A customer is passed over when passedOver(i) says
// so, or when a customer of the name of one picked before her came in the
// pass. A customer back to an interrupted talk of her own comes whatever
// the count; any other comes while fewer than maximum came, when mayCome(i)
// and her draw let her. Each customer costs a look-up or two.
template <class PassedOver, class MayCome>
uint32_t PickPass(const GArray<GClientInfo>& clients, const ClientIndex& byId, int maximum, PassedOver passedOver,
                  MayCome mayCome, const GRangeRandom& draw, GArray<GString>& picked) {
    std::unordered_set<std::u16string_view> names;
    int chosen = 0;
    uint32_t back = 0;
    for (uint32_t i = 0; i < clients.Count(); ++i) {
        const GClientInfo& c = clients[i];
        if (passedOver(i) || names.count(Key(c.name))) continue;
        if (ComesBack(c)) {
            picked.InsertAt(c.id, 0);
            ++back;
        } else if (chosen < maximum && mayCome(i) && c.probability >= draw(1, 100))
            picked.PushBack(c.id);
        else
            continue;
        ++chosen;
        names.insert(Key(Find(byId, clients, c.id)->name));
    }
    return back;
}

}  // namespace

// --- readers ---

int GProfile::LoadJewelry(const char* path, int key) {
    GXmlDocument document;
    if (!LoadXmlLogged(document, path, key, m_log)) return 0;
    GXmlNode* config = RootElementLogged(document, "Config", path, m_log);
    if (!config) return 0;
    nameTables.PushBack(ReadNameTable(config, "Gems", "Gem", kTableGems));
    nameTables.PushBack(ReadNameTable(config, "Types", "Type", kTableTypes));
    nameTables.PushBack(ReadNameTable(config, "ArticlesIn", "ArticleIn", kTableArticlesIn));
    nameTables.PushBack(ReadNameTable(config, "ArticlesDe", "ArticleDe", kTableArticlesDe));
    // The pieces are not held to a count: a record names those made and
    // sold, not every piece of the data.
    GListCut cut(UINT32_MAX);
    ForEachChildElement(config, "Jewelry", [&](GXmlNode* e) {
        GJewelryInfo piece;
        piece.id = e->GetAttrString("ID", "");
        if (!cut.Take({piece.id})) return;
        piece.name = e->GetAttrString("Name", "");
        piece.price = e->GetAttrInt("Price", -1);
        piece.icon = e->GetAttrString("Icon", "");
        piece.normal = e->GetAttrString("Normal", "");
        piece.highlighted = e->GetAttrString("Hilight", "");
        piece.empty = e->GetAttrString("Empty", "");
        piece.bigX = e->GetAttrInt("Big_x", -1);
        piece.bigY = e->GetAttrInt("Big_y", -1);
        piece.layer = e->GetAttrInt("Layer", 0);
        piece.gems = SplitList(e->GetAttrString("Gems", ""));
        e->GetAttrIntList("GemPircent", piece.gemPercents, " ,\t\n");
        piece.type = e->GetAttrString("Type", "");
        piece.articlesIn = SplitList(e->GetAttrString("ArticleIn", ""));
        piece.articlesDe = SplitList(e->GetAttrString("ArticleDe", ""));
        piece.particleId = e->GetAttrInt("ParticleID", 0);
        piece.particleX = e->GetAttrInt("ParticleX", 0);
        piece.particleY = e->GetAttrInt("ParticleY", 0);
        jewelry.PushBack(piece);
    });
    cut.LogIfCut(m_log, path, "pieces of jewelry");
    LogUnnamedWords(path);
    return 1;
}

void GProfile::LogUnnamedWords(const char* path) const {
    struct Reference {
        int32_t table;
        const char* section;
        const char* what;
        GArray<GString> GJewelryInfo::*words;
    };
    static const Reference kReferences[] = {{kTableGems, "Gems", "gem", &GJewelryInfo::gems},
                                            {kTableArticlesIn, "ArticlesIn", "article", &GJewelryInfo::articlesIn},
                                            {kTableArticlesDe, "ArticlesDe", "article", &GJewelryInfo::articlesDe}};
    std::set<std::string> logged;
    const std::string shown = ShownPath(path ? path : "");
    const auto check = [&](int32_t table, const char* section, const char* what, const GString& word,
                           const GJewelryInfo& piece) {
        if (word.IsEmpty() || FindNameEntry(table, word)) return;
        if (!logged.insert(std::string(section) + ":" + word.CStr()).second) return;
        LogOrDefault(m_log).Error("%s: the %s %s of %s has no row in %s; its id stands for its name", shown.c_str(), what,
                                  word.CStr(), piece.id.CStr(), section);
    };
    for (const GJewelryInfo& piece : jewelry) {
        for (const Reference& r : kReferences)
            for (const GString& word : piece.*r.words) check(r.table, r.section, r.what, word, piece);
        check(kTableTypes, "Types", "type", piece.type, piece);
    }
}

int GProfile::LoadTrophies(const char* path, int key) {
    GXmlDocument document;
    if (!LoadXmlLogged(document, path, key, m_log)) return 0;
    GXmlNode* root = RootElementLogged(document, "Trophies", path, m_log);
    if (!root) return 0;
    GListCut cut(kMaxTrophies);
    ForEachChildElement(root, "Trophy", [&](GXmlNode* e) {
        if (!cut.Take()) return;
        GTrophyInfo trophy;
        trophy.id = e->GetAttrInt("ID", -1);
        trophy.name = e->GetAttrString("Name", "");
        trophy.label = e->GetAttrString("Label", "");
        trophy.description = e->GetAttrString("Description", "");
        trophy.description2 = e->GetAttrString("Description2", "");
        trophies.PushBack(trophy);
    });
    cut.LogIfCut(m_log, path, "trophies");
    return 1;
}

int GProfile::LoadClients(const char* path, int key) {
    GXmlDocument document;
    if (!LoadXmlLogged(document, path, key, m_log)) return 0;
    GXmlNode* root = RootElementLogged(document, "Clients", path, m_log);
    if (!root) return 0;
    clients.Clear();
    GListCut cut(kMaxCustomers);
    uint32_t longFavorites = 0;
    ForEachChildElement(root, "Client", [&](GXmlNode* e) {
        if (!cut.Take({e->GetAttrString("ID", ""), e->GetAttrString("Script", "")})) return;
        GClientInfo client;
        ReadClient(e, client, true);
        // Her favourite becomes the piece she wishes, which her record keeps.
        longFavorites += LeaveOutLongIds(client.favorites);
        if (client.name.CutTo(kLongestClientName))
            LogOrDefault(m_log).Error("%s: a customer's name is longer than %u characters and was cut to \"%s\"",
                                      ShownPath(path).c_str(), kLongestClientName, client.name.CStr());
        // Her Info is copied into the player's notes at her visits.
        if (client.info.CutTo(kLongestNote))
            LogOrDefault(m_log).Error("%s: the Info of %s is longer than %u characters and was cut to it",
                                      ShownPath(path).c_str(), client.name.CStr(), kLongestNote);
        if (const GInfoEntry* note = FindInfo(client.name)) client.info = note->text;
        RestoreVisitorState(&client);
        clients.PushBack(client);
    });
    cut.LogIfCut(m_log, path, "customers", "an id or a script name");
    if (longFavorites)
        LogOrDefault(m_log).Error("%s: %u favourites are longer than %u characters and name no piece the game "
                                  "keeps; they are left out",
                                  ShownPath(path).c_str(), longFavorites, kLongestId);
    // The first won level begins the first day.
    if (todaysVisitors.IsEmpty() && GetCompletedLevelCount() > 0) {
        GRandom random;
        PickNextVisitors(random);
    }
    return 1;
}

int GProfile::LoadUpgrades(int key) {
    GXmlDocument document;
    if (!LoadXmlLogged(document, kUpgradesFile, key, m_log)) return 0;
    GXmlNode* root = RootElementLogged(document, "Upgrades", kUpgradesFile, m_log);
    if (!root) return 0;
    upgrades.Clear();
    GListCut cut(kMaxUpgrades);
    ForEachChildElement(root, "Upgrade", [&](GXmlNode* e) {
        GUpgradeInfo upgrade;
        upgrade.id = e->GetAttrString("ID", "");
        if (!cut.Take({upgrade.id})) return;
        upgrade.value = e->GetAttrString("Value", "");
        upgrade.name = e->GetAttrString("Name", "");
        upgrade.description = e->GetAttrString("Description", "");
        upgrade.price = e->GetAttrInt("Price", 0);
        if (upgrade.price < 0) {
            // Bought, it would pay the player.
            LogOrDefault(m_log).Error("%s: the upgrade %s has a negative price, %d; it is taken as 0",
                                      ShownPath(kUpgradesFile).c_str(),
                                      upgrade.id.CStr(), upgrade.price);
            upgrade.price = 0;
        }
        upgrade.image = e->GetAttrString("Image", "");
        upgrade.isInterior = e->GetAttrInt("IsInterior", 0);
        upgrade.isBackground = e->GetAttrInt("IsBackground", 0);
        upgrade.dependencies = SplitList(e->GetAttrString("Dependency", ""));
        upgrades.PushBack(upgrade);
    });
    cut.LogIfCut(m_log, kUpgradesFile, "upgrades");
    return 1;
}

// --- queries ---

GString GProfile::GetTypeText(int tableId, const GString& key, const GString& attribute,
                              const GString& fallback) const {
    const GString text = GetTypeText(tableId, key, attribute);
    return text.IsEmpty() ? GetTypeText(tableId, key, fallback) : text;
}

const GNameTableEntry* GProfile::FindNameEntry(int tableId, const GString& key) const {
    for (const GNameTable& table : nameTables) {
        if (table.id != tableId) continue;
        for (const GNameTableEntry& entry : table.entries)
            if (entry.key == key) return &entry;
        return nullptr;
    }
    return nullptr;
}

GString GProfile::GetTypeText(int tableId, const GString& key, const GString& attribute) const {
    const GNameTableEntry* entry = FindNameEntry(tableId, key);
    // A word the table never names stands for itself (the reader logged it).
    if (!entry) return key;
    for (const GNameValue& pair : entry->values)
        if (pair.name == attribute) return pair.value;
    return GString();
}

GJewelryInfo* GProfile::FindJewelry(const GString& id) {
    if (id.IsEmpty()) return nullptr;
    for (GJewelryInfo& piece : jewelry)
        if (piece.id == id) return &piece;
    return nullptr;
}

GUpgradeInfo* GProfile::FindUpgrade(const GString& id) {
    for (GUpgradeInfo& upgrade : upgrades)
        if (upgrade.id == id) return &upgrade;
    return nullptr;
}

namespace {
GUpgradeState* FindState(GArray<GUpgradeState>& states, const GString& id) {
    for (GUpgradeState& state : states)
        if (state.id == id) return &state;
    return nullptr;
}
}  // namespace

GUpgradeState* GProfile::FindOwnedUpgrade(const GString& id) { return FindState(ownedUpgrades, id); }
GUpgradeState* GProfile::FindPendingUpgrade(const GString& id) { return FindState(pendingUpgrades, id); }

int GProfile::GetUpgradesPercent() const {
    const uint32_t states = ownedUpgrades.Count();
    if (states == 0) return 0;
    uint32_t bought = 0;
    for (const GUpgradeState& state : ownedUpgrades)
        if (state.bought) ++bought;
    // In integers, so that every one of n bought gives exactly 100.
    return int(100u * bought / states);
}

GClientInfo* GProfile::FindClient(const GString& id) {
    for (GClientInfo& client : clients)
        if (client.id == id) return &client;
    return nullptr;
}

GTrophyInfo* GProfile::FindTrophy(int id) {
    for (GTrophyInfo& trophy : trophies)
        if (trophy.id == id) return &trophy;
    return nullptr;
}

void GProfile::AwardTrophy(int id, GInterface* root, GTrophyAnnouncer* announcer) {
    GTrophyInfo* trophy = FindTrophy(id);
    if (!trophy || trophy->shown) return;
    trophy->earned = 1;
    if (!root || !announcer) return;
    GString message = trophy->name;
    message += " ";
    if (GDictionary* dictionary = root->GetDictionary())
        message += dictionary->Lookup(GString("lblTrophyAchieved"));
    else
        message += "lblTrophyAchieved";
    announcer->ShowMessage(message, id);
}

bool GProfile::IsClientAvailable(GClientInfo& c, int p) {
    if (c.maxVisits != -1 && c.visits >= c.maxVisits && !(c.minPurchases != -1 && c.purchases < c.minPurchases))
        return false;
    if (GetUpgradesPercent() < c.storeComplete) return false;
    if (c.minJewelry != -1 && int64_t(myJewelry.Count()) < c.minJewelry) return false;
    if (p == -1) p = GetCompletedLevelCount();
    if (c.minLevel != -1 && p < c.minLevel) {
        if (p != kEarlyProgress || c.minLevel > kEarlyProgressLimit) return false;
        c.minLevel = kEarlyProgress;
    }
    if (c.maxLevel != -1 && p > c.maxLevel) return false;
    for (const GString& id : c.after)
        if (!ListContains(visitedClients, id)) return false;
    for (const GString& id : c.before)
        if (ListContains(visitedClients, id)) return false;
    return true;
}

int GProfile::Draw(int lo, int hi) {
    if (!m_random) return MakeRangeRandom()(lo, hi);
    return m_random(lo, hi);
}

void GProfile::PickVisitors(int maximum, GArray<GString>& ids) {
    // One generator for the whole pick: generators made one after another
    // within a millisecond share their seed, and would let every customer
    // of a day draw the same number.
    const GRangeRandom draw = m_random ? m_random : MakeRangeRandom();
    const ClientIndex byId = IndexById(clients);
    // Every customer of the name of a listed one is passed over.
    std::unordered_set<std::u16string_view> listed;
    for (const GString& id : ids)
        if (const GClientInfo* c = Find(byId, clients, id)) listed.insert(Key(c->name));
    GArray<GString> picked;
    const uint32_t back = PickPass(
        clients, byId, maximum, [&](uint32_t i) { return listed.count(Key(clients[i].name)) > 0; },
        [&](uint32_t i) { return IsClientAvailable(clients[i], -1); }, draw, picked);
    // An interrupted talk comes back before the list, the others after it.
    for (uint32_t i = 0; i < picked.Count(); ++i) {
        if (i < back)
            ids.InsertAt(picked[i], i);
        else
            ids.PushBack(picked[i]);
    }
}

int GProfile::DrawVisitorCount(GRandom& random) const {
    const int most = maxClients > 0 ? maxClients : 1;
    return random.Next() % most + 1;
}

void GProfile::BeginDay(GRandom& random) {
    leftToday.Clear();
    todaysVisitors.Clear();
    PickVisitors(DrawVisitorCount(random), todaysVisitors);
}

void GProfile::NoteLeftToday(const GString& id) {
    for (uint32_t i = 0; i < leftToday.Count(); ++i)
        if (leftToday[i] == id) {
            leftToday.Remove(i, 1);
            break;
        }
    leftToday.Add(id);
}

bool GProfile::HasLeftToday(const GClientInfo& client) {
    return LeftToday(leftToday, IndexById(clients), clients).Has(client);
}

void GProfile::PickNextVisitors(GRandom& random) {
    if (!todaysVisitors.IsEmpty()) return;
    const int count = DrawVisitorCount(random);
    // One generator for every pass, as for every customer of a pick.
    const GRangeRandom draw = m_random ? m_random : MakeRangeRandom();
    const ClientIndex byId = IndexById(clients);
    const uint32_t n = clients.Count();
    // A customer who must come back to an interrupted talk is never passed
    // over (the pick puts her first), unless she is the one who left last,
    // whose script may have been refused.
    const auto passable = [&](const GString& id) {
        const GClientInfo* client = Find(byId, clients, id);
        return !client || client->savedPoint.IsEmpty() ||
               (!leftToday.IsEmpty() && id == leftToday[leftToday.Count() - 1]);
    };
    // The customers who came and may come again today, from the one who has
    // waited longest.
    const LeftToday left(leftToday, byId, clients);
    std::vector<const GString*> came;
    for (const GString& id : visitedClients)
        if (!left.HasId(id)) came.push_back(&id);
    const int64_t passes = int64_t(came.size());

    // The pick passes over every customer of a name that stands in the list
    // it is given: always over those who left today, first over all who
    // came too (pass number came.size()), then over fewer and fewer, the
    // ones who waited longest let in first, down to pass 0. A customer is
    // let in from the pass letIn gives (-1: never); an id stands in the
    // list from the pass listedFrom gives.
    std::unordered_map<std::u16string_view, int64_t> nameLetIn, listedFrom;
    for (const GString& id : leftToday) {
        if (!passable(id)) continue;
        listedFrom[Key(id)] = 0;
        if (const GClientInfo* c = Find(byId, clients, id)) nameLetIn[Key(c->name)] = -1;
    }
    for (int64_t j = 0; j < passes; ++j) {
        const GString& id = *came[size_t(j)];
        if (!passable(id)) continue;
        const auto listed = listedFrom.emplace(Key(id), passes - j).first;
        listed->second = std::min(listed->second, passes - j);
        if (const GClientInfo* c = Find(byId, clients, id)) {
            const auto found = nameLetIn.emplace(Key(c->name), passes - 1 - j).first;
            found->second = std::min(found->second, passes - 1 - j);
        }
    }
    std::vector<int64_t> letIn(n, passes);
    for (uint32_t i = 0; i < n; ++i) {
        const auto found = nameLetIn.find(Key(clients[i].name));
        if (found != nameLetIn.end()) letIn[i] = found->second;
    }
    // Whether a customer may come now, asked once: nothing the passes do
    // changes it.
    std::vector<int8_t> known(n, -1);
    const auto mayCome = [&](uint32_t i) {
        if (known[i] < 0) known[i] = IsClientAvailable(clients[i], -1) ? 1 : 0;
        return known[i] == 1;
    };
    // Each pass costs one walk over the customers.
    for (int64_t pass = passes; pass >= 0 && todaysVisitors.IsEmpty(); --pass) {
        GArray<GString> picked;
        PickPass(clients, byId, count, [&](uint32_t i) { return letIn[i] < pass; }, mayCome, draw, picked);
        for (const GString& id : picked) {
            const auto listed = listedFrom.find(Key(id));
            if (listed == listedFrom.end() || pass < listed->second) todaysVisitors.Add(id);
        }
    }
    if (todaysVisitors.IsEmpty())
        if (const GClientInfo* client = PickRandomClient()) todaysVisitors.Add(client->id);
}

GClientInfo* GProfile::PickRandomClient() {
    const LeftToday left(leftToday, IndexById(clients), clients);
    GArray<GClientInfo*> available;
    int64_t sum = 0;
    for (GClientInfo& c : clients) {
        if (left.Has(c)) continue;
        if (!IsClientAvailable(c, -1)) continue;
        available.PushBack(&c);
        sum += c.probability;
    }
    if (sum <= 0) return nullptr;
    // The weights are the data's: their sum may pass what one draw covers,
    // and the draw is then stretched over it.
    constexpr int kWidestDraw = INT32_MAX - 1;
    const int64_t r = sum <= kWidestDraw ? Draw(0, int(sum))
                                         : int64_t(__int128(sum) * Draw(0, kWidestDraw) / kWidestDraw);
    int64_t a = 0;
    for (GClientInfo* c : available) {
        if (a <= r && r <= a + c->probability) return FindClient(c->id);
        a += c->probability;
    }
    return nullptr;
}

GClientInfo* GProfile::FindVisitorRecord(const GString& customer) {
    for (GClientInfo& record : visitors)
        if (record.name == customer) return &record;
    return nullptr;
}

GClientInfo* GProfile::GetVisitor(const GString& customer) {
    if (GClientInfo* record = FindVisitorRecord(customer)) return record;
    for (GClientInfo& client : clients) {
        if (client.name != customer) continue;
        StoreVisitorState(&client);
        return &client;
    }
    return nullptr;
}

int GProfile::StoreVisitorState(GClientInfo* c) {
    if (!c) return 0;
    GClientInfo* record = FindVisitorRecord(c->name);
    const bool fresh = record == nullptr;
    if (fresh) {
        visitors.PushBack(GClientInfo());
        record = &visitors[visitors.Count() - 1];
        record->name = c->name;
    }
    // A visit that ended leaves no place behind: the customer would come
    // first every day and take up a finished talk.
    record->savedPoint = c->savedPoint;
    record->savedId = c->id;
    c->savedId = c->id;
    record->lastFavorite = c->lastFavorite;
    record->nextPoint = c->nextPoint;
    record->respect = c->respect;
    record->rich = c->rich;
    record->visits = c->visits;
    record->jewelry = c->jewelry;
    record->history = NewestTranscript(c->history);
    record->minLevel = c->minLevel;
    record->purchases = c->purchases;
    if (!c->savedPoint.IsEmpty()) record->CopyConversation(*c);
    return 1;
}

GString GProfile::NewestTranscript(const GString& transcript) {
    const uint32_t length = transcript.Length();
    if (length <= kMaxTranscript) return transcript;
    // The kept lines begin after a line break, so that no line's markup is
    // cut.
    const uint32_t begin = TranscriptLineFrom(transcript, length - kMaxTranscript);
    return transcript.Substring(begin, length - begin);
}

uint32_t GProfile::TranscriptLineFrom(const GString& transcript, uint32_t from) {
    static const GString kLineBreak("<BR>");
    const int at = transcript.Find(kLineBreak, from - std::min(from, kLineBreak.Length()));
    return at < 0 ? transcript.Length() : uint32_t(at) + kLineBreak.Length();
}

int GProfile::RestoreVisitorState(GClientInfo* c) {
    if (!c) return 0;
    const GClientInfo* record = FindVisitorRecord(c->name);
    if (!record) return 0;
    if (!ListContains(visitedClients, c->id)) {
        c->purchases = 0;
        c->visits = 0;
    } else {
        c->rich = record->rich;
        c->lastFavorite = record->lastFavorite;
        c->nextPoint = record->nextPoint;
        c->visits = record->visits;
        c->purchases = record->purchases;
        c->savedPoint = record->savedPoint;
        if (!record->savedPoint.IsEmpty()) c->CopyConversation(*record);
    }
    c->savedId = record->savedId;
    c->respect = record->respect < kLowestRestoredRespect ? kRestoredRespect : record->respect;
    c->jewelry = record->jewelry;
    c->history = record->history;
    if (record->minLevel > c->minLevel && record->minLevel < kRestoredMinLevelLimit) c->minLevel = record->minLevel;
    return 1;
}

bool GProfile::VisitorHistoryContains(const GString& customer, const GString& pieceId) {
    const GClientInfo* record = FindVisitorRecord(customer);
    return record && ListContains(record->jewelry, pieceId);
}

void GProfile::AddVisitedClient(const GString& id) {
    if (!ListContains(visitedClients, id)) visitedClients.PushBack(id);
}

bool GProfile::HasNotVisited(const GString& id) const { return !ListContains(visitedClients, id); }

void GProfile::SetInfo(const GString& infoName, const GString& text) {
    for (GInfoEntry& info : infos) {
        if (info.name != infoName) continue;
        info.text = text;
        return;
    }
    if (infos.Count() >= kMaxNotes && !DropNoteAboutGoneCustomer()) {
        LogOrDefault(m_log).Error("The player keeps %u notes, as many as a record holds; none is kept about %s",
                                  infos.Count(), infoName.CStr());
        return;
    }
    GInfoEntry info;
    info.name = infoName;
    info.text = text;
    infos.PushBack(info);
}

bool GProfile::DropNoteAboutGoneCustomer() {
    for (uint32_t i = 0; i < infos.Count(); ++i) {
        const GString& customer = infos[i].name;
        const bool known = std::any_of(clients.begin(), clients.end(),
                                       [&](const GClientInfo& client) { return client.name == customer; });
        if (known) continue;
        infos.RemoveRange(i, 1);
        return true;
    }
    return false;
}

const GInfoEntry* GProfile::FindInfo(const GString& infoName) const {
    for (const GInfoEntry& info : infos)
        if (info.name == infoName) return &info;
    return nullptr;
}

GString GProfile::GetInfo(const GString& infoName) const {
    const GInfoEntry* info = FindInfo(infoName);
    return info ? info->text : GString();
}

void GProfile::TakeNote(GClientInfo& client) {
    if (const GInfoEntry* note = FindInfo(client.name))
        client.info = note->text;
    else
        SetInfo(client.name, client.info);
}

void GProfile::FindClientsByName(const GString& customer, GArray<GClientInfo*>& out) {
    for (GClientInfo& client : clients)
        if (client.name == customer) out.PushBack(&client);
}

bool GProfile::IsTodaysVisitor(const GString& customer) {
    for (const GString& id : todaysVisitors) {
        const GClientInfo* client = FindClient(id);
        if (client && client->name == customer) return true;
    }
    return false;
}
