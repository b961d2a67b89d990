/*
 * Keeps every player's record in one XML document, a UserProfiles root with one Profile element
 * per player, and copies one record into the profile's fields. OpenProfiles loads or creates the
 * document, and LoadParams then reads the player named by the root's Default attribute; Save
 * writes the fields back through SaveParams and WriteFile. Records are looked up by exact name,
 * but new names are checked against existing ones case-insensitively, and a stored name longer
 * than kMaxPlayerName is cut on load to one no other player has. Lists read from an edited file
 * are bounded, and the cuts are logged. An unreadable file is moved aside, and if it cannot be
 * moved, m_keepOffDisk blocks every later write.
 */
#include "game/app/GProfile.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "core/GScramblerKeys.h"

namespace {

// The document used when no file exists or it cannot be read: an empty UserProfiles root.
constexpr const char* kEmptyDocument = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<UserProfiles/>\n";
// Where a backslash of a name shows in the player list: a backslash there
// could meet an "n" and split the row.
constexpr char16_t kListedBackslash = u'\uFF3C';

// Nodes are cast to the document type to reach AddChild and RemoveFromParent.
GXmlDocument* Doc(GXmlNode* node) { return static_cast<GXmlDocument*>(node); }

// Replaces the first child of that name with a new empty one at the end.
GXmlNode* FreshSection(GXmlNode* parent, const char* name) {
    // Sections are rebuilt rather than updated, so repeated saves do not pile up children in them.
    if (GXmlNode* old = FindChildElement(parent, name)) Doc(old)->RemoveFromParent();
    return Doc(parent)->AddChild(GString(name));
}

// Pairs are flattened with semicolons: ids A at 10 and B at 20 give "A;10;B;20".
GString SoldList(const GArray<GSoldItem>& sold) {
    GString text;
    for (uint32_t i = 0; i < sold.Count(); ++i) {
        if (i) text += ";";
        text += sold[i].jewelryId;
        text += ";";
        text += GString(sold[i].price, 10);
    }
    return text;
}

GArray<GSoldItem> ParseSoldList(const GString& text) {
    GArray<GSoldItem> sold;
    const GArray<GString> parts = SplitList(text, ";");
    // Reads the pieces in pairs; a trailing id without a price is dropped.
    for (uint32_t i = 0; i + 1 < parts.Count(); i += 2) {
        GSoldItem item;
        item.jewelryId = parts[i];
        item.price = parts[i + 1].ToInt(10);
        sold.PushBack(item);
    }
    return sold;
}

// A name as the players' names are compared: letter case aside.
std::u16string LowerName(GString name) {
    name.MakeLower();
    return std::u16string(name.CStrWide(), name.Length());
}

// A stored name held to kMaxPlayerName characters and unlike the name of
// every player but self, letter case aside, as records are found by name:
// its first characters, or where another player has them, fewer of them
// followed by the first number in brackets that makes a name of its own, as
// in "Ann (2)".
GString CutName(GXmlNode* root, GXmlNode* self, const GString& stored) {
    std::unordered_set<std::u16string> taken;
    for (GXmlNode* e = root ? root->GetFirstChild() : nullptr; e; e = root->GetNextChild(e)) {
        if (e == self || e->GetName() != "Profile") continue;
        const GString other = e->GetAttrString("iProfileName", "");
        // Only names within the limit can clash with the cut result, so longer ones are not
        // collected.
        if (other.Length() <= GProfile::kMaxPlayerName) taken.insert(LowerName(other));
    }
    GString cut = stored;
    cut.CutTo(GProfile::kMaxPlayerName);
    // One of the first taken.size() + 1 numbers is free.
    for (int32_t n = 2; taken.count(LowerName(cut)); ++n) {
        GString number(" (");
        number += GString(n, 10);
        number += ")";
        cut = stored;
        cut.CutTo(GProfile::kMaxPlayerName - number.Length());
        cut += number;
    }
    return cut;
}

// The customers' ids of a list of a player's record ("Visitors",
// "LeftToday"), held to what a record holds: each id once, where it stands
// last, and of more than most ids the last ones, those met or gone most
// lately. The list is walked from its end, and an id past the bound costs a
// look at its characters only. listed: how many ids the text names.
GArray<GString> NewestIds(const GString& text, uint32_t most, uint32_t& listed) {
    const std::u16string_view all(text.CStrWide(), text.Length());
    std::unordered_set<std::u16string_view> kept;
    std::vector<std::u16string_view> newestFirst;
    listed = 0;
    // Walks from the end so that the newest ids are kept first. An empty piece between two commas
    // is not counted.
    for (size_t end = all.size(); end > 0;) {
        const size_t comma = all.rfind(u',', end - 1);
        const size_t begin = comma == std::u16string_view::npos ? 0 : comma + 1;
        if (begin < end) {
            ++listed;
            const std::u16string_view id = all.substr(begin, end - begin);
            // Once "most" ids are kept, later pieces are only counted, and a repeated id is
            // counted but kept once. For "a,b,a" with most 5, listed is 3 and the result is b, a.
            if (newestFirst.size() < most && kept.insert(id).second) newestFirst.push_back(id);
        }
        end = comma == std::u16string_view::npos ? 0 : comma;
    }
    GArray<GString> ids;
    for (auto id = newestFirst.rbegin(); id != newestFirst.rend(); ++id)
        ids.PushBack(text.Substring(uint32_t(id->data() - all.data()), uint32_t(id->size())));
    return ids;
}

}  // namespace

GProfile::GProfile() { ResetParams(); }

// Each known upgrade gets a fresh state holding only its id. LoadParams replaces this list only
// when the record has Upgrade children.
void GProfile::RebuildOwnedUpgrades() {
    ownedUpgrades.Clear();
    for (const GUpgradeInfo& info : upgrades) {
        GUpgradeState state;
        state.id = info.id;
        ownedUpgrades.PushBack(state);
    }
}

void GProfile::ResetParams() {
    name.Clear();
    fullScreen = 1, spare = 0, soundOn = 1, musicOn = 1;
    musicVolume = 3000, soundVolume = 4000;
    firstUse = 1;
    level = stage = room = 0;
    score = levelCounter = 0, lives = 3, bonusesBought = 0, money = 1000;
    difficulty = 0;
    beginScore = levelScore = beginLevelScore = 0;
    levelBonus = 0;
    maxClients = 1;
    lastSubmittedScore = 0;
    gameCompleteState = 0;
    pendingUpgrades.Clear();
    RebuildOwnedUpgrades();
    progress.Clear();
    for (GTrophyInfo& trophy : trophies) trophy.earned = trophy.shown = 0;
    conversation.Clear();
    soldToday.Clear();
    myJewelry.Clear();
    clients.Clear();
    visitors.Clear();
    todaysVisitors.Clear();
    leftToday.Clear();
    visitedClients.Clear();
    infos.Clear();
    for (uint8_t& flag : tutorialFlags) flag = 0;
    // All tutorial flags start off except the tutorials switch and the goal display.
    tutorialFlags[kFlagTutorialsOn] = 1;
    tutorialFlags[kFlagShowGoal] = 1;
    extraLifeNews = 0;
}

// Unlike ResetParams, keeps the name and the screen and sound settings, as well as firstUse, the
// tutorial flags, bonusesBought, beginLevelScore, levelBonus, lastSubmittedScore and the pending
// upgrades. It then saves at once.
void GProfile::NewGame() {
    level = stage = room = 0;
    score = levelCounter = beginScore = levelScore = 0;
    lives = 3, money = 1000, difficulty = 0, maxClients = 1, gameCompleteState = 0, extraLifeNews = 0;
    progress.Clear();
    conversation.Clear();
    soldToday.Clear();
    myJewelry.Clear();
    visitors.Clear();
    clients.Clear();
    todaysVisitors.Clear();
    leftToday.Clear();
    visitedClients.Clear();
    infos.Clear();
    for (GTrophyInfo& trophy : trophies) trophy.earned = trophy.shown = 0;
    RebuildOwnedUpgrades();
    Save();
}

// Null until a document is loaded or created.
GXmlNode* GProfile::Root() { return m_document.HasDocument() ? m_document.GetFirstChild("UserProfiles") : nullptr; }

GXmlNode* GProfile::FindProfileElement(GXmlNode* root, const GString& player) {
    GXmlNode* unnamed = nullptr;
    // An exact, case-sensitive match wins wherever it stands. Failing that, the first Profile
    // without a name is returned, and null when there is neither.
    for (GXmlNode* e = root->GetFirstChild(); e; e = root->GetNextChild(e)) {
        if (e->GetName() != "Profile") continue;
        const GString stored = e->GetAttrString("iProfileName", "");
        if (stored == player) return e;
        if (stored.IsEmpty() && !unnamed) unnamed = e;
    }
    return unnamed;
}

// Starts from the ResetParams defaults, so any attribute missing from the file keeps its default.
void GProfile::LoadParams(const GString& stored) {
    ResetParams();
    GXmlNode* root = Root();
    GXmlNode* p = root ? FindProfileElement(root, stored) : nullptr;
    // An edited file may name a player at any length: the name is held to
    // what the name box takes, in the record and as the default player, so
    // that every caption and the next save see the shorter one.
    GString player = stored;
    // The cut renames the element only in memory; the file holds the long name until the next
    // write.
    if (stored.Length() > kMaxPlayerName) {
        player = CutName(root, p, stored);
        GString first = stored;
        first.CutTo(kMaxPlayerName);
        // player equals first when no other player already held the plain cut; otherwise CutName
        // added a bracketed number.
        if (player == first)
            LogOrDefault(m_log).Error("A saved player's name of %u characters is cut to its first %u: \"%s\"",
                                      stored.Length(), player.Length(), player.CStr());
        else
            LogOrDefault(m_log).Error("A saved player's name of %u characters is cut to \"%s\", as another player "
                                      "has its first %u",
                                      stored.Length(), player.CStr(), first.Length());
        // Only an element stored under the long name is renamed. An unnamed element found as the
        // fallback keeps no name.
        if (p && p->GetAttrString("iProfileName", "") == stored) p->SetAttrString("iProfileName", player);
        if (root && root->GetAttrString("Default", "") == stored) root->SetAttrString("Default", player);
    }
    // Without an element, the fields keep their defaults and name stays empty.
    if (!p) return;
    name = player;
    musicVolume = p->GetAttrInt("iMusicVolume", 3000);
    soundVolume = p->GetAttrInt("iSoundVolume", 4000);
    fullScreen = uint8_t(p->GetAttrInt("iFullScreen", 1));
    firstUse = uint8_t(p->GetAttrInt("iFirstUse", 1));
    lives = p->GetAttrInt("iLife", 3);
    room = p->GetAttrInt("iRoom", 0);
    lastSubmittedScore = uint32_t(p->GetAttrInt("iLastSubmitedScores", 0));
    stage = p->GetAttrInt("iStage", 0);
    level = p->GetAttrInt("iLevel", 0);
    score = p->GetAttrInt("iScores", 0);
    beginScore = p->GetAttrInt("iBeginScores", 0);
    levelScore = p->GetAttrInt("iLevelScores", 0);
    beginLevelScore = p->GetAttrInt("iBeginLevelScores", 0);
    money = p->GetAttrInt("iMoney", 1000);
    // Easy, medium or hard: an edited value stands for the nearest of them.
    const int storedDifficulty = p->GetAttrInt("iDifficulty", 0);
    // A stored 5 becomes 2 and a stored -1 becomes 0, with a log line.
    difficulty = uint8_t(std::clamp(storedDifficulty, 0, 2));
    if (difficulty != storedDifficulty && m_log)
        m_log->Error("The player %s has the difficulty %d, which is read as %d", player.CStr(), storedDifficulty,
                     int(difficulty));
    maxClients = p->GetAttrInt("iMaxClients", 1);
    gameCompleteState = p->GetAttrInt("iGameCompleteState", 0);
    char key[32];
    for (int i = 0; i < kTutorialEvents; ++i) {
        std::snprintf(key, sizeof key, "TutorialEvent%d", i);
        tutorialFlags[i] = uint8_t(p->GetAttrInt(key, 0));
    }
    // If a named flag's index lies within the loop's range, the named attribute read here
    // overrides the TutorialEvent value at that index.
    tutorialFlags[kFlagTutorialsOn] = uint8_t(p->GetAttrInt("ShowTutorial", 1));
    tutorialFlags[kFlagShowGoal] = uint8_t(p->GetAttrInt("iShowGoal", 1));
    tutorialFlags[kFlagWasGameOver] = uint8_t(p->GetAttrInt("WasGameover", 0));
    // The options' sound and music boxes; a file from before they were kept
    // has both on.
    soundOn = uint8_t(p->GetAttrInt("iSoundOn", 1) != 0);
    musicOn = uint8_t(p->GetAttrInt("iMusicOn", 1) != 0);

    ForEachChildElement(FindChildElement(p, "Trophies"), "Trophy", [&](GXmlNode* t) {
        // Trophies with unknown ids are skipped.
        if (GTrophyInfo* trophy = FindTrophy(t->GetAttrInt("ID", -1))) {
            trophy->earned = t->GetAttrInt("E", 0);
            trophy->shown = t->GetAttrInt("S", 0);
        }
    });
    // The owned list is replaced only when the section has at least one Upgrade; otherwise the
    // fresh list from ResetParams stays.
    if (GXmlNode* section = FindChildElement(p, "Upgrades"); section && FindChildElement(section, "Upgrade")) {
        ownedUpgrades.Clear();
        ForEachChildElement(section, "Upgrade", [&](GXmlNode* u) {
            GUpgradeState state;
            state.id = u->GetAttrString("ID", "");
            state.bought = u->GetAttrInt("P", 0);
            ownedUpgrades.PushBack(state);
        });
    }
    visitors.Clear();
    if (GXmlNode* section = FindChildElement(p, "Clients")) {
        // Play keeps both lists to the customers, and each leaving walks
        // them: an edited file's are held to what a record holds.
        const std::pair<const char*, GArray<GString>*> lists[] = {{"Visitors", &visitedClients},
                                                                  {"LeftToday", &leftToday}};
        for (const auto& [attribute, list] : lists) {
            uint32_t listed = 0;
            *list = NewestIds(section->GetAttrString(attribute, ""), kMaxCustomers, listed);
            // listed exceeds the count when ids repeat or go past kMaxCustomers. For "a,b,a",
            // listed is 3 against 2 kept.
            if (listed > list->Count())
                LogOrDefault(m_log).Error("The player %s lists %u customer ids in %s, more than a record holds or "
                                          "one twice; the last %u, each once, are read",
                                          player.CStr(), listed, attribute, list->Count());
        }
        ForEachChildElement(section, "Client", [&](GXmlNode* c) {
            GClientInfo record;
            ReadClient(c, record, false);
            visitors.PushBack(record);
        });
    }
    infos.Clear();
    // The notes are held to what a record holds, as they come from clients.xml.
    uint32_t notes = 0, cutNotes = 0;
    ForEachChildElement(FindChildElement(p, "Infos"), "Info", [&](GXmlNode* i) {
        // Notes past kMaxNotes are still counted but not stored, so the log can report the total.
        if (++notes > kMaxNotes) return;
        GInfoEntry info;
        info.name = i->GetAttrString("Name", "");
        info.text = i->GetAttrString("Text", "");
        // Both cuts run before the check, so a note whose name and text are both too long counts
        // once.
        const bool nameCut = info.name.CutTo(kLongestClientName);
        if (info.text.CutTo(kLongestNote) || nameCut) ++cutNotes;
        infos.PushBack(info);
    });
    if (notes > kMaxNotes)
        LogOrDefault(m_log).Error("The player %s has %u notes, more than a record holds; the first %u are read",
                                  player.CStr(), notes, kMaxNotes);
    if (cutNotes)
        LogOrDefault(m_log).Error("The player %s has %u notes longer than a record holds (%u characters, %u for "
                                  "a name); they are cut to it",
                                  player.CStr(), cutNotes, kLongestNote, kLongestClientName);
    myJewelry.Clear();
    if (GXmlNode* section = FindChildElement(p, "MyJewelry")) myJewelry = SplitList(section->GetAttrString("Jewelry", ""));
    if (GXmlNode* section = FindChildElement(p, "Progress")) {
        ForEachChildElement(section, "R", [&](GXmlNode* r) {
            GArray<GArray<GLevelProgress>> stages;
            // Stage elements are taken in order whatever their tag; only their L children count as
            // levels.
            for (GXmlNode* s = r->GetFirstChild(); s; s = r->GetNextChild(s)) {
                GArray<GLevelProgress> levels;
                ForEachChildElement(s, "L", [&](GXmlNode* l) {
                    GLevelProgress record;
                    record.done = uint8_t(l->GetAttrInt("Re", 0));
                    record.times[0] = l->GetAttrInt("ET", 0);
                    record.times[1] = l->GetAttrInt("MT", 0);
                    record.times[2] = l->GetAttrInt("HT", 0);
                    levels.PushBack(record);
                });
                stages.PushBack(levels);
            }
            progress.PushBack(stages);
        });
    }
}

// With definition true, reads a customer template from plain attribute names and gives it fresh
// counters. With false, reads a saved visitor's state from the i-prefixed names that SaveParams
// writes.
void GProfile::ReadClient(GXmlNode* c, GClientInfo& client, bool definition) {
    if (definition) {
        client.id = c->GetAttrString("ID", "");
        client.name = c->GetAttrString("Name", "");
        client.script = c->GetAttrString("Script", "");
        client.avatar = c->GetAttrString("Avatar", "");
        client.probability = c->GetAttrInt("Probability", 50);
        client.storeComplete = c->GetAttrInt("StoreCompete", 0);
        client.patience = c->GetAttrInt("Patience", 3);
        client.rich = c->GetAttrInt("Rich", 0);
        client.respect = c->GetAttrInt("Respect", 0);
        client.minLevel = c->GetAttrInt("MinLevel", -1);
        client.maxLevel = c->GetAttrInt("MaxLevel", -1);
        client.minJewelry = c->GetAttrInt("MinJewelry", -1);
        client.maxVisits = c->GetAttrInt("MaxCome", -1);
        client.minPurchases = c->GetAttrInt("MinBuy", -1);
        client.greed = c->GetAttrInt("Greedy", 0);
        client.after = SplitList(c->GetAttrString("After", ""));
        client.before = SplitList(c->GetAttrString("Before", ""));
        client.favorites = SplitList(c->GetAttrString("Favorites", ""));
        client.keepsJewelry = c->GetAttrInt("SaveJewelry", 1);
        client.info = c->GetAttrString("Info", "");
        // A template carries no play state, so visits, prices and the check fields start at zero
        // or -1.
        client.visits = 0, client.lastFavorite = -1, client.purchases = 0;
        client.discount = 0, client.minPrice = client.maxPrice = 0;
        client.checkGem = client.checkType = client.checkPrice = 0;
        return;
    }
    client.savedId = c->GetAttrString("iSavedId", "");
    client.name = c->GetAttrString("iName", "");
    client.nextPoint = c->GetAttrString("iNextPoint", "");
    client.respect = c->GetAttrInt("iRespect", 0);
    client.rich = c->GetAttrInt("iRich", 0);
    client.lastFavorite = c->GetAttrInt("iLastFavorite", -1);
    client.minLevel = c->GetAttrInt("iMinLevel", -1);
    client.visits = c->GetAttrInt("iVisits", 0);
    client.history = c->GetAttrString("iHistory", "");
    client.purchases = c->GetAttrInt("iBuyCount", 0);
    client.savedPoint = c->GetAttrString("iSavedPoint", "");
    // A discount past a hundred percent would sell at a loss to the player.
    const int discount = c->GetAttrInt("iDiscount", 0);
    // A saved 150 becomes 100 and -5 becomes 0, with a log line.
    client.discount = std::clamp(discount, 0, 100);
    if (client.discount != discount)
        LogOrDefault(m_log).Error("The saved discount of %s, %d%%, is outside 0 to 100; it is taken as %d%%",
                                  client.name.CStr(), discount, client.discount);
    client.jewelry = SplitList(c->GetAttrString("iJewelry", ""));
    // The conversation fields are reset first. Only a customer saved mid-conversation, with a
    // non-empty savedPoint, gets them back from the file.
    client.ResetConversation();
    if (client.savedPoint.IsEmpty()) return;
    client.wishedJewelry = c->GetAttrString("iWishedJewelry", "");
    client.offeredJewelry = c->GetAttrString("iPurposedJewelry", "");
    client.scriptInUse = c->GetAttrString("iScript", "");
    client.minPrice = c->GetAttrInt("iMinPrice", -1);
    client.maxPrice = c->GetAttrInt("iMaxPrice", -1);
    client.checkGem = c->GetAttrInt("iCheckGem", 0);
    client.checkType = c->GetAttrInt("iCheckType", 0);
    client.checkPrice = c->GetAttrInt("iCheckPrice", 0);
    client.sold = ParseSoldList(c->GetAttrString("iSold", ""));
}

// Writes every field into the named player's element, rebuilding each child section, and then
// writes the whole document. Returns 0 when there is no root or element, when MyJewelry or
// Progress cannot be made, or when the write fails.
int GProfile::SaveParams(const GString& player) {
    GXmlNode* root = Root();
    if (!root) return 0;
    // A new element is appended when there is no match. FindProfileElement may return an unnamed
    // element, which then takes this name.
    GXmlNode* p = FindProfileElement(root, player);
    if (!p) p = Doc(root)->AddChild(GString("Profile"));
    if (!p) return 0;
    p->SetAttrString("iProfileName", player);
    p->SetAttrInt("iMusicVolume", musicVolume);
    p->SetAttrInt("iSoundVolume", soundVolume);
    p->SetAttrInt("iFullScreen", fullScreen);
    p->SetAttrInt("iFirstUse", firstUse);
    p->SetAttrInt("iLife", lives);
    p->SetAttrInt("iRoom", room);
    p->SetAttrInt("iLastSubmitedScores", int32_t(lastSubmittedScore));
    p->SetAttrInt("iStage", stage);
    p->SetAttrInt("iLevel", level);
    p->SetAttrInt("iScores", score);
    p->SetAttrInt("iBeginScores", beginScore);
    p->SetAttrInt("iLevelScores", levelScore);
    p->SetAttrInt("iBeginLevelScores", beginLevelScore);
    p->SetAttrInt("iMoney", money);
    p->SetAttrInt("iDifficulty", difficulty);
    p->SetAttrInt("iMaxClients", maxClients);
    p->SetAttrInt("iGameCompleteState", gameCompleteState);
    char key[32];
    for (int i = 0; i < kTutorialEvents; ++i) {
        std::snprintf(key, sizeof key, "TutorialEvent%d", i);
        p->SetAttrInt(key, tutorialFlags[i]);
    }
    p->SetAttrInt("ShowTutorial", tutorialFlags[kFlagTutorialsOn]);
    p->SetAttrInt("iShowGoal", tutorialFlags[kFlagShowGoal]);
    p->SetAttrInt("WasGameover", tutorialFlags[kFlagWasGameOver]);
    p->SetAttrInt("iSoundOn", soundOn);
    p->SetAttrInt("iMusicOn", musicOn);

    if (GXmlNode* section = FreshSection(p, "Trophies")) {
        for (const GTrophyInfo& trophy : trophies) {
            GXmlNode* t = Doc(section)->AddChild(GString("Trophy"));
            if (!t) {
                ShowAlert("GProfile::SaveParams\nFailed to insert tag Trophy");
                break;
            }
            t->SetAttrInt("ID", trophy.id);
            t->SetAttrInt("E", trophy.earned);
            t->SetAttrInt("S", trophy.shown);
        }
    }
    if (GXmlNode* section = FreshSection(p, "Upgrades")) {
        for (const GUpgradeState& state : ownedUpgrades) {
            GXmlNode* u = Doc(section)->AddChild(GString("Upgrade"));
            if (!u) {
                ShowAlert("GProfile::SaveParams\nFailed to insert tag Upgrades");
                break;
            }
            u->SetAttrString("ID", state.id);
            u->SetAttrInt("P", state.bought);
        }
    }
    if (GXmlNode* section = FreshSection(p, "Clients")) {
        section->SetAttrString("Visitors", JoinList(visitedClients));
        // LeftToday is written only when non-empty; LoadParams reads a missing attribute as an
        // empty list.
        if (!leftToday.IsEmpty()) section->SetAttrString("LeftToday", JoinList(leftToday));
        for (const GClientInfo& v : visitors) {
            GXmlNode* c = Doc(section)->AddChild(GString("Client"));
            if (!c) break;
            // Conversation details are written only for a customer saved mid-conversation. Others
            // get neutral values, matching what ReadClient skips for them.
            const bool talking = !v.savedPoint.IsEmpty();
            c->SetAttrString("iSavedId", v.savedId);
            c->SetAttrString("iName", v.name);
            c->SetAttrString("iNextPoint", v.nextPoint);
            c->SetAttrInt("iRespect", v.respect);
            c->SetAttrInt("iRich", v.rich);
            c->SetAttrInt("iLastFavorite", v.lastFavorite);
            c->SetAttrInt("iMinLevel", v.minLevel);
            c->SetAttrInt("iVisits", v.visits);
            c->SetAttrString("iHistory", NewestTranscript(v.history));
            c->SetAttrInt("iBuyCount", v.purchases);
            c->SetAttrString("iSavedPoint", v.savedPoint);
            c->SetAttrInt("iDiscount", v.discount);
            c->SetAttrString("iWishedJewelry", talking ? v.wishedJewelry : GString());
            c->SetAttrString("iPurposedJewelry", talking ? v.offeredJewelry : GString());
            c->SetAttrString("iScript", talking ? v.scriptInUse : GString());
            c->SetAttrInt("iMinPrice", talking ? v.minPrice : -1);
            c->SetAttrInt("iMaxPrice", talking ? v.maxPrice : -1);
            c->SetAttrInt("iCheckGem", talking ? v.checkGem : 0);
            c->SetAttrInt("iCheckType", talking ? v.checkType : 0);
            c->SetAttrInt("iCheckPrice", talking ? v.checkPrice : 0);
            c->SetAttrString("iJewelry", JoinList(v.jewelry));
            c->SetAttrString("iSold", talking ? SoldList(v.sold) : GString());
        }
    }
    if (GXmlNode* section = FreshSection(p, "Infos")) {
        for (const GInfoEntry& info : infos) {
            GXmlNode* i = Doc(section)->AddChild(GString("Info"));
            if (!i) break;
            i->SetAttrString("Name", info.name);
            i->SetAttrString("Text", info.text);
        }
    }
    GXmlNode* mine = FreshSection(p, "MyJewelry");
    if (mine) mine->SetAttrString("Jewelry", JoinList(myJewelry));
    GXmlNode* tree = FreshSection(p, "Progress");
    if (tree) {
        for (const auto& stages : progress) {
            GXmlNode* r = Doc(tree)->AddChild(GString("R"));
            // A failed insert ends its own branch quietly; the remaining rooms are still tried.
            for (uint32_t s = 0; r && s < stages.Count(); ++s) {
                GXmlNode* sn = Doc(r)->AddChild(GString("S"));
                for (uint32_t l = 0; sn && l < stages[s].Count(); ++l) {
                    const GLevelProgress& record = stages[s][l];
                    GXmlNode* ln = Doc(sn)->AddChild(GString("L"));
                    if (!ln) break;
                    ln->SetAttrInt("Re", record.done);
                    ln->SetAttrInt("ET", record.times[0]);
                    ln->SetAttrInt("MT", record.times[1]);
                    ln->SetAttrInt("HT", record.times[2]);
                }
            }
        }
    }
    // Failing to make MyJewelry or Progress skips the write; failures in other sections do not.
    if (!mine || !tree) return 0;
    return WriteFile() ? 1 : 0;
}

// Writes the whole document with the profiles scrambler key and refuses while m_keepOffDisk is
// set.
bool GProfile::WriteFile() {
    if (m_keepOffDisk) {
        if (m_log) m_log->Error("Profiles not saved: the unreadable %s could not be moved aside", kFileName);
        return false;
    }
    if (m_document.Save(kFileName, ScramblerKeys::kProfiles)) return true;
    if (m_log) m_log->Error("Cannot write the profiles file %s: %s", kFileName, m_document.SaveError().c_str());
    // The alert shows once per object; the log line is written on each failed write.
    if (!m_writeFailureAlerted) {
        m_writeFailureAlerted = true;
        const char* why = m_document.SaveRefusedAsUnreadable()
                              ? " (they have grown larger than the game can read back)"
                              : " (the disk may be full)";
        ShowAlert((std::string("The game cannot save the players in ") + kFileName + why +
                   ". What you do from now on may be lost when the game ends.")
                      .c_str());
    }
    return false;
}

void GProfile::OpenProfiles() {
    if (!m_document.HasDocument()) {
        // Presence is decided without opening the file: one that is there
        // but cannot be read is no missing one, and is kept, not replaced.
        const bool present = FileExists(kFileName);
        // A present file that fails to load is set aside before the empty document replaces it. A
        // missing file only leads to the folder and the empty document.
        if (!present || !m_document.Load(kFileName, ScramblerKeys::kProfiles)) {
            if (present) SetAsideUnreadableFile();
            CreateFolder(kFolder);
            m_document.LoadFromText(GString(kEmptyDocument));
        }
    }
    // Runs whether the document was open already or has just been made, and re-reads the default
    // player's fields.
    LoadParams(GetDefaultProfileName());
}

void GProfile::SetAsideUnreadableFile() {
    const std::string aside = SetAsideFile(kFileName);
    // An empty path from SetAsideFile means the move failed, and writing is then blocked.
    m_keepOffDisk = aside.empty();
    std::string text;
    if (m_keepOffDisk)
        text = std::string("The saved players in ") + kFileName +
               " cannot be read, nor moved aside. The game goes on without saving them.";
    else
        text = std::string("The saved players in ") + kFileName + " cannot be read. The file is kept as " + aside +
               "; the game starts with no players.";
    if (m_log) m_log->Error("%s", text.c_str());
    ShowAlert(text.c_str());
}

int GProfile::Save() {
    if (!m_document.HasDocument()) return 0;  // no players opened yet
    CreateFolder(kFolder);
    // Saves under the Default player, not under name; after StartNewPlayer the two are the same.
    return SaveParams(GetDefaultProfileName());
}

void GProfile::SelectProfile(const GString& player) {
    GXmlNode* root = Root();
    // An empty document is made only when none exists. If one exists without a UserProfiles root,
    // a root is added to it.
    if (!root && !m_document.HasDocument()) {
        m_document.LoadFromText(GString(kEmptyDocument));
        root = Root();
    }
    if (!root) root = m_document.AddChild(GString("UserProfiles"));
    if (!root) return;
    root->SetAttrString("Default", player);
    // The new default is written before the player is loaded, and a failed write still switches
    // the player in memory.
    WriteFile();
    LoadParams(player);
}

// Removes the named record and returns the player to select next: the named player listed before
// it, or, when it is the first, the name of the next Profile element.
GString GProfile::RemoveProfile(const GString& player) {
    GXmlNode* root = Root();
    if (!root) return GString();
    GString previous;
    for (GXmlNode* e = root->GetFirstChild(); e; e = root->GetNextChild(e)) {
        if (e->GetName() != "Profile") continue;
        const GString stored = e->GetAttrString("iProfileName", "");
        if (stored.IsEmpty()) continue;
        if (stored == player) {
            if (previous.IsEmpty()) {
                // The first player has no predecessor, so the one after it is taken; that name is
                // empty when the next Profile has none.
                for (GXmlNode* next = root->GetNextChild(e); next; next = root->GetNextChild(next)) {
                    if (next->GetName() != "Profile") continue;
                    previous = next->GetAttrString("iProfileName", "");
                    break;
                }
            }
            Doc(e)->RemoveFromParent();
            WriteFile();
            return previous;
        }
        previous = stored;
    }
    // When no record matches, nothing is removed or written, and the last named player is
    // returned.
    return previous;
}

void GProfile::DeleteProfile() {
    // The record is removed first, then the neighbour is made Default and loaded, and OpenProfiles
    // loads the Default player once more.
    const GString next = RemoveProfile(GetDefaultProfileName());
    SelectProfile(next);
    OpenProfiles();
}

// Empty when there is no root or no Default attribute.
GString GProfile::GetDefaultProfileName() {
    GXmlNode* root = Root();
    return root ? root->GetAttrString("Default", "") : GString();
}

// Names come in document order; records without a name are left out.
GArray<GString> GProfile::GetPlayerNames() {
    GArray<GString> names;
    GXmlNode* root = Root();
    if (!root) return names;
    for (GXmlNode* e = root->GetFirstChild(); e; e = root->GetNextChild(e)) {
        if (e->GetName() != "Profile") continue;
        const GString stored = e->GetAttrString("iProfileName", "");
        if (!stored.IsEmpty()) names.PushBack(stored);
    }
    return names;
}

GString GProfile::GetProfileList(int& count, int& defaultIndex) {
    count = 0;
    defaultIndex = -1;
    GString list;
    GXmlNode* root = Root();
    if (!root) return list;
    const GString current = root->GetAttrString("Default", "");
    for (GString stored : GetPlayerNames()) {
        // defaultIndex stays -1 when Default names no listed player.
        if (stored == current) defaultIndex = count;
        // Rows are joined by a literal backslash and "n", which is why backslashes inside names
        // are swapped for the full-width sign.
        if (count) list += "\\n";
        stored.ReplaceAll(GString("\\"), GString(kListedBackslash));
        list += stored;
        ++count;
    }
    return list;
}

// Case-insensitive, unlike FindProfileElement: "ann" exists when "Ann" does.
bool GProfile::ProfileExists(const GString& player) {
    GXmlNode* root = Root();
    if (!root) return false;
    GString wanted = player;
    wanted.MakeLower();
    for (GXmlNode* e = root->GetFirstChild(); e; e = root->GetNextChild(e)) {
        if (e->GetName() != "Profile") continue;
        GString stored = e->GetAttrString("iProfileName", "");
        stored.MakeLower();
        if (stored == wanted) return true;
    }
    return false;
}

bool GProfile::IsValidProfileName(const GString& player) {
    if (player.IsEmpty() || player.Length() > kMaxPlayerName) return false;
    // A backslash is refused so that a name cannot form the row separator of GetProfileList.
    for (uint32_t i = 0; i < player.Length(); ++i)
        if (player.At(i) == u'\\') return false;
    return true;
}

bool GProfile::IsAcceptableNewName(const GString& player) {
    if (!IsValidProfileName(player)) return false;
    bool blank = true;
    // A name is blank when every unit is at most U+0020, a space or a control character; two
    // spaces, for example, are refused.
    for (uint32_t i = 0; i < player.Length() && blank; ++i) blank = player.At(i) <= u' ';
    return !blank && !ProfileExists(player);
}

bool GProfile::StartNewPlayer(const GString& player) {
    if (!IsAcceptableNewName(player)) return false;
    // The screen and sound settings are saved here and restored after ResetParams, so a new player
    // starts with the current ones.
    const uint8_t keptFullScreen = fullScreen, keptSoundOn = soundOn, keptMusicOn = musicOn;
    const int32_t keptMusicVolume = musicVolume, keptSoundVolume = soundVolume;
    // The new name has no record yet, so LoadParams may load an unnamed record as the fallback;
    // ResetParams then clears those fields.
    SelectProfile(player);
    ResetParams();
    name = player;
    fullScreen = keptFullScreen, soundOn = keptSoundOn, musicOn = keptMusicOn;
    musicVolume = keptMusicVolume, soundVolume = keptSoundVolume;
    return true;
}

// Each level of the room, stage and level tree is range-checked; any index out of range gives
// null.
GLevelProgress* GProfile::GetLevelProgress(int r, int s, int l) {
    if (r < 0 || uint32_t(r) >= progress.Count()) return nullptr;
    auto& stages = progress[uint32_t(r)];
    if (s < 0 || uint32_t(s) >= stages.Count()) return nullptr;
    auto& levels = stages[uint32_t(s)];
    if (l < 0 || uint32_t(l) >= levels.Count()) return nullptr;
    return &levels[uint32_t(l)];
}

int GProfile::GetCompletedLevelCount() const {
    int count = 0;
    for (const auto& stages : progress)
        for (const auto& levels : stages)
            for (const GLevelProgress& record : levels) {
                // Counting stops at the first unfinished level in room, stage and level order, so
                // finished levels after a gap are not counted.
                if (!record.done) return count;
                ++count;
            }
    return count;
}

// Copies only the name, the settings and the four score fields; progress, money and the lists stay
// as they are.
void GProfile::CopySettings(const GProfile& other) {
    name = other.name;
    fullScreen = other.fullScreen, spare = other.spare, soundOn = other.soundOn, musicOn = other.musicOn;
    musicVolume = other.musicVolume, soundVolume = other.soundVolume;
    firstUse = other.firstUse;
    score = other.score, beginScore = other.beginScore;
    levelScore = other.levelScore, beginLevelScore = other.beginLevelScore;
}
