#pragma once
// GClientScript: the dialogue script of the customer in the store.
//
// It loads a script from the folder "SCRIPTS" of the interface folder
// (scrambled under the dialogue scripts' key), parses it into blocks of
// entries (game/trade/GScriptParser.h), hands out texts and action lists,
// and keeps the conversation facts that texts set while they are expanded:
// the jewel the customer wishes, the price bounds and the three check flags
// that the sale verdict reads (game/trade/GSaleVerdict.h). All of them live
// in the customer's record.
//
// The customer screen embeds one and calls it; nothing here knows a screen.
// A visit: StartForClient, then GetEntryText / GetEntryActions for the
// entries the screen jumps to, GetAnswerText / GetAnswerActions for the
// answer buttons, Expand for the "say" and "message" texts.
//
// Block names: an empty block name means the current block (the one the
// last GetEntryText made current), so a jump without a block stays in its
// block. Invalid blocks, entries and answers give "null", 0 or nothing.
//
// Every random choice (the alternatives of actions, the "(a|b)" choices of
// texts) is drawn from the script's own generator, seeded from the
// program's seed source; tests seed it with SeedRandom.
//
// Script file names come from the customer definitions, from a profile the
// player can edit (the script of an interrupted conversation) and from the
// "file" action; only a plain file name (no folder separator, not "." or
// "..", at most GProfile::kLongestId characters, as the customer's record
// keeps it) is opened, anything else is refused with a line in the log set
// (SetLog, or the root's), else in the program's default log. So is a
// script past a bound of GScriptLimits (game/trade/GScriptParser.h): the
// visit then fails as for a missing script.
#include <cstdint>

#include "core/GString.h"
#include "game/play/GSubtractiveRandom.h"
#include "game/trade/GScriptParser.h"

class GDictionary;
class GGameInterface;
class GHtmlLog;
class GProfile;
struct GClientInfo;

class GClientScript {
public:
    static constexpr const char* kScriptsFolder = "SCRIPTS\\";
    static constexpr const char* kCommonBlock = "COMMON";
    static constexpr const char* kNull = "null";

    GClientScript() = default;

    // --- loading ---

    // Reads "<interface folder>SCRIPTS\<file>" whole, descrambles it with
    // the key (0: a plain file), empties the blocks, parses, and stores the
    // file name as the customer's script in use. 0 when the name is refused
    // or the file cannot be read; the blocks stay as they were.
    int LoadFile(GGameInterface* root, const GString& file, int key);
    int LoadFile(const GString& interfaceFolder, const GString& file, int key);
    // The script of an interrupted conversation (the customer's script in
    // use), or the customer's own Script when that name is refused.
    int LoadSavedFile(GGameInterface* root, int key);
    int LoadSavedFile(const GString& interfaceFolder, int key);
    // Sets up a visit of the customer: loads its Script, clears the
    // conversation, restores what earlier visits stored, chooses the
    // favourite the visit talks about (the next one not bought; the same one
    // when the visit takes up a talk where it was interrupted)
    // and takes the script dictionary and the log from the root. 0 when the
    // script cannot be read.
    int StartForClient(GClientInfo* client, GProfile* profile, GGameInterface* root, int key);
    // The same without a root (tests, tools): the interface folder and the
    // dictionary given.
    int StartForClient(GClientInfo* client, GProfile* profile, const GString& interfaceFolder,
                       GDictionary* dictionary, int key);

    // --- the blocks ---

    // Makes block and entry current; the entry's dictionary text, expanded
    // (not quietly) when expand is set; "null" for an invalid entry.
    GString GetEntryText(const GString& block, int entry, bool expand);
    // "null" for an invalid entry.
    GString GetEntryName(const GString& block, int entry) const;
    // The first entry of that name; -1 when absent.
    int FindEntry(const GString& block, const GString& name) const;
    const GString& GetCurrentBlock() const { return m_currentBlock; }
    int GetCurrentEntry() const { return m_currentEntry; }
    // The answer's dictionary text, expanded quietly when expand is set.
    GString GetAnswerText(const GString& block, int entry, int answer, bool expand);
    int GetEntryCount(const GString& block) const;
    int GetAnswerCount(const GString& block, int entry) const;
    // Append one drawn alternative of each of the entry's (the answer's)
    // actions, in order; nothing for an invalid entry or answer. 1.
    int GetEntryActions(std::vector<GScriptCall>& out, const GString& block, int entry);
    int GetAnswerActions(std::vector<GScriptCall>& out, const GString& block, int entry, int answer);
    const GScriptBlocks& GetBlocks() const { return m_blocks; }

    // --- the conversation ---

    // Pass 1 draws the "(a|b|c)" choices, pass 2 replaces the "&kind[first,
    // second]" substitutions: &player, &client, &p / &ph (price, and the
    // price bounds), &g / &gh (gem), &t / &th (type), &i / &d (articles).
    // Outside quiet mode the gem, type and price mentions set the checks.
    // Neither pass copies more than one piece of the text at a time, so a
    // choice of millions of alternatives costs no more than its characters,
    // and neither builds more than kMostExpandedChars: what would pass it,
    // and all that follows, is left out with one log line that names the
    // substitution where it stopped. A substitution of more than two
    // arguments reads its first alone, with one log line for the text.
    GString Expand(const GString& text, bool quiet);
    // A line of talk holds a few hundred characters.
    static constexpr uint32_t kMostExpandedChars = 65536;
    void ResetChecks();
    // respect += amount, within 0..100.
    void AddRespect(int amount);
    // The customer stays away for that many more completed levels; nothing
    // for a negative count.
    void Block(int levels);
    GClientInfo* GetClient() const { return m_client; }
    int GetRespect() const;
    const GString& GetFavorite() const { return m_favorite; }

    // --- set-up without a visit (tests, tools, the screen's own calls) ---
    void SetClient(GClientInfo* client) { m_client = client; }
    void SetProfile(GProfile* profile) { m_profile = profile; }
    void SetDictionary(GDictionary* dictionary) { m_dictionary = dictionary; }
    void SetLog(GHtmlLog* log) { m_log = log; }
    void SeedRandom(uint32_t seed) { m_random.Seed(seed); }
    // Parses script text in place of a file (the blocks are emptied first);
    // false, and no blocks, when the script is past a bound of
    // GScriptLimits.
    bool LoadText(const char* data, size_t size);

    // Whether a script file name may be opened: not empty, at most
    // GProfile::kLongestId characters, no '/' or '\', not "." or "..".
    static bool IsPlainFileName(const GString& name);

private:
    const GScriptEntry* Entry(const GString& block, int entry) const;
    const std::vector<GScriptEntry>* Entries(const GString& block) const;
    // The file's blocks; false when unreadable, or refused (its name, its
    // size or what it holds) with a log line.
    bool ReadScript(const GString& interfaceFolder, const GString& file, int key, GScriptBlocks& blocks);
    void DrawActions(std::vector<GScriptCall>& out, const GScriptActionList& actions);
    GString Lookup(const GString& key) const;
    GString Substitute(const GString& kind, const GString& first, const GString& second, bool quiet);
    void ChooseFavorite(bool sameAsBefore);

    GClientInfo* m_client = nullptr;
    int m_currentEntry = -1;
    GString m_currentBlock;
    GScriptBlocks m_blocks;
    GProfile* m_profile = nullptr;
    GSubtractiveRandom m_random;
    GString m_favorite;
    GDictionary* m_dictionary = nullptr;
    GHtmlLog* m_log = nullptr;
};
