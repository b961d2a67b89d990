/*
 * Builds the fixture for the trade's tests. `Names` and `WriteScript` are free helpers.
 * `TradeTest::SetUp` fills `profile` with four name tables, three jewels and one stage of level
 * progress, and fills `client` with one customer. gtest builds a new fixture for each test, so
 * each test starts from this same state.
 */
#pragma once
// A profile with a small catalogue (three jewels and their name tables, a
// progress of four levels done) and one customer, for the trade's tests.
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>

#include "core/GFiles.h"
#include "core/GScrambler.h"
#include "game/app/GProfile.h"

// gtest shows a GString as its text.
inline void PrintTo(const GString& s, std::ostream* os) { *os << '"' << s.CStr() << '"'; }

// Makes one `GString` per literal, in the order given; an empty list gives an empty array.
inline GArray<GString> Names(std::initializer_list<const char*> names) {
    GArray<GString> out;
    for (const char* n : names) out.PushBack(GString(n));
    return out;
}

// Writes a script into "UI/SCRIPTS", scrambled with the key (0: plain).
inline bool WriteScript(const char* name, std::string text, int key) {
    // Scrambles the text in place before writing. A key of 0, or an empty text, is written exactly
    // as given.
    if (key && !text.empty()) ScrambleData(&text[0], nullptr, uint32_t(text.size()), key);
    // Reports success only when `WriteWholeFile` returns exactly 1.
    return WriteWholeFile((std::string("UI/SCRIPTS/") + name).c_str(), text.data(), text.size()) == 1;
}

class TradeTest : public ::testing::Test {
protected:
    GProfile profile;
    GClientInfo client;

    // Builds one name-table row: a key plus (form, text) pairs, such as ("a", "ruby") and ("pl",
    // "rubies").
    static GNameTableEntry Words(const char* key, std::initializer_list<std::pair<const char*, const char*>> forms) {
        GNameTableEntry entry;
        entry.key = GString(key);
        for (const auto& f : forms) entry.values.PushBack(GNameValue{GString(f.first), GString(f.second)});
        return entry;
    }
    static GJewelryInfo Jewel(const char* id, const char* type, std::initializer_list<const char*> gems,
                              std::initializer_list<int> percents, int price, bool articles) {
        GJewelryInfo j;
        j.id = GString(id), j.type = GString(type), j.price = price;
        j.gems = Names(gems);
        // The percents are kept by position, parallel to the gems: "pearl2" gets pearl 70 and ruby
        // 30.
        for (int p : percents) j.gemPercents.PushBack(p);
        // `articlesIn` gets "a" and `articlesDe` gets "the", the keys that SetUp puts in the two
        // article tables. With false, both stay empty, as for "plain".
        if (articles) j.articlesIn = Names({"a"}), j.articlesDe = Names({"the"});
        return j;
    }

    void SetUp() override {
        GNameTable gems, types, in, de;
        gems.id = kTableGems, types.id = kTableTypes, in.id = kTableArticlesIn, de.id = kTableArticlesDe;
        gems.entries.PushBack(Words("ruby", {{"a", "ruby"}, {"pl", "rubies"}}));
        gems.entries.PushBack(Words("pearl", {{"a", "pearl"}}));
        types.entries.PushBack(Words("ring", {{"a", "ring"}, {"pl", "rings"}}));
        types.entries.PushBack(Words("necklace", {{"a", "necklace"}}));
        types.entries.PushBack(Words("brooch", {{"a", "brooch"}}));
        in.entries.PushBack(Words("a", {{"a", "a"}}));
        de.entries.PushBack(Words("the", {{"a", "the"}}));
        // The tables are added to the profile in this order: gems, types, in, de.
        for (GNameTable* t : {&gems, &types, &in, &de}) profile.nameTables.PushBack(*t);
        profile.jewelry.PushBack(Jewel("ring1", "ring", {"ruby"}, {40}, 250, true));
        profile.jewelry.PushBack(Jewel("pearl2", "necklace", {"pearl", "ruby"}, {70, 30}, 400, true));
        profile.jewelry.PushBack(Jewel("plain", "brooch", {}, {}, 100, false));
        GArray<GLevelProgress> levels;
        // Makes six levels in one stage: i of 0 to 3 are done, 4 and 5 are not.
        for (int i = 0; i < 6; ++i) {
            GLevelProgress p;
            p.done = i < 4;
            levels.PushBack(p);
        }
        GArray<GArray<GLevelProgress>> stages;
        stages.PushBack(levels);
        profile.progress.PushBack(stages);

        client.id = GString("c1"), client.name = GString("Lady Rose"), client.script = GString("lady.txt");
        client.minPrice = client.maxPrice = -1;
    }
};
