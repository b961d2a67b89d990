#pragma once
// The current player's state and the document of all players.
//
// GProfile holds the options, the place in the level tree, lives, money and
// scores, progress per level, trophies, upgrades, the jewelry made, the
// customers' visitor records and the tutorial flags of one player, the
// current one, named by the "Default" attribute of "PROFILES/profiles.xml".
// It also holds the game data tables (jewelry, trophies, upgrades,
// customers) that the screens query. Selecting another player rewrites
// "Default" and loads that player into the same object.
//
// The profiles file is written whole and atomically at every save. A file
// that is there but cannot be read is moved aside (with a log line) before
// anything is written, so no player is ever overwritten by an empty
// document.
#include <cstdint>

#include "core/GArray.h"
#include "core/GFiles.h"
#include "core/GRandom.h"
#include "core/GString.h"
#include "core/GXml.h"
#include "game/app/GGameData.h"

class GHtmlLog;
class GInterface;

// What announces an earned trophy on screen: the trophy panel of the
// screens implements it.
class GTrophyAnnouncer {
public:
    virtual ~GTrophyAnnouncer() = default;
    virtual void ShowMessage(const GString& text, int trophyId) = 0;
};

class GProfile {
public:
    static constexpr const char* kFolder = "PROFILES";
    static constexpr const char* kFileName = "PROFILES/profiles.xml";
    static constexpr const char* kUpgradesFile = "800x600\\INTERFACE\\upgrades_data.xml";
    static constexpr int kTutorialEvents = 8;
    // Tutorial flag bytes after the eight shown flags.
    static constexpr int kFlagTutorialsOn = 8, kFlagShowGoal = 9, kFlagWasGameOver = 10;

    // The most players the game keeps: the players screen adds no more.
    static constexpr int kMaxPlayers = 10;
    // A player's name, far beyond what the name box lets anyone type.
    static constexpr uint32_t kMaxPlayerName = 256;

    // What one player's record may hold. The profiles file's reader takes
    // at most GXmlDocument::kMaxNodes nodes (elements and attributes) and
    // kMaxWholeFileSize bytes. A record at its fullest takes a sixteenth of
    // either, so that the kMaxPlayers players the game keeps make a file it
    // reads, with room to spare for the document's root and for what the
    // bounds below leave uncounted: the level progress, one element for
    // each level of the level list, and the lists of pieces (the player's,
    // those a customer bought, those sold in a talk), an id each.
    //
    // In nodes: an element for each trophy (4 nodes) and each upgrade (3
    // nodes) of the game data and for each customer met (24 nodes, and 3
    // for the note about her); half of a record's nodes for the customers,
    // an eighth each for the trophies and the upgrades, the last quarter
    // for the rest (options, level progress). The data files' lists are
    // held to these counts; real data holds some dozens of each.
    static constexpr int kRecordNodes = GXmlDocument::kMaxNodes / 16;
    static constexpr uint32_t kMaxTrophies = kRecordNodes / 8 / 4;
    static constexpr uint32_t kMaxUpgrades = kRecordNodes / 8 / 3;
    static constexpr uint32_t kMaxCustomers = kRecordNodes / 2 / 27;
    // One note a customer: the notes a record keeps.
    static constexpr uint32_t kMaxNotes = kMaxCustomers;
    // In bytes: the writer prints a character of a text as six bytes at
    // the most (an escape such as "&quot;").
    static constexpr size_t kRecordBytes = kMaxWholeFileSize / 16;
    static constexpr size_t kEscapedCharBytes = 6;
    // An id of the game data that a record names: an upgrade's, a
    // customer's, a piece's, a dialogue script's file name, a block's or an
    // entry's name in a script. An upgrade, customer or piece whose id is
    // longer is left out where its file is read, and a script that names a
    // longer block or entry is refused, with a log line: cut, two ids could
    // become one. Real ids hold a dozen characters or so.
    static constexpr uint32_t kLongestId = 32;
    // A place in a script: a block and an entry of it, joined by a dot.
    static constexpr uint32_t kLongestPlace = 2 * kLongestId + 1;
    // The characters of the ids and places a customer's record names: her
    // id in her record and in the lists of the visitors and of those who
    // left today (with a comma each), two places (where her talk goes on
    // next, where it was interrupted), the pieces she wishes and is offered
    // and the script in use.
    static constexpr uint32_t kCustomerIdChars = 3 * (kLongestId + 1) + 2 * kLongestPlace + 3 * kLongestId;
    // Seven eighths of a record's bytes go to its customers, an equal share
    // each: her record's and her note's attribute names, numbers and
    // indentation (kCustomerFixedBytes; they take some 440 bytes), and at
    // six bytes each the characters of her ids and places, of her name
    // (twice: in her record and on her note), of her note and of her talk.
    static constexpr size_t kCustomerBytes = kRecordBytes / 8 * 7 / kMaxCustomers;
    static constexpr size_t kCustomerFixedBytes = 512;
    // A customer's Name longer than this is cut to it where clients.xml is
    // read, with a log line: her name is spoken, shown and stored with
    // every visit.
    static constexpr uint32_t kLongestClientName = 128;
    // A customer's note: the texts about her, separated by ";" (her Info
    // in clients.xml and what her talk adds to it), some dozens of
    // characters each.
    static constexpr uint32_t kLongestNote = 256;
    // A customer's record keeps the newest characters of her talk, what her
    // share of the bytes leaves. A visit's talk takes some thousand
    // characters.
    static constexpr uint32_t kMaxTranscript =
        uint32_t((kCustomerBytes - kCustomerFixedBytes) / kEscapedCharBytes - 2 * kLongestClientName - kLongestNote -
                 kCustomerIdChars);
    static_assert(kCustomerFixedBytes + kEscapedCharBytes * kCustomerIdChars < kCustomerBytes &&
                      kMaxTranscript >= 1024,
                  "a customer's record keeps at least a visit's talk");
    // The last eighth holds the trophies (an element of some fifty bytes
    // each), the upgrades (some forty bytes each and their ids), the
    // player's name and options, and leaves the rest for the level progress
    // and the pieces made.
    static constexpr size_t kTrophyBytes = 64, kUpgradeFixedBytes = 48, kPlayerFixedBytes = 2048;
    static_assert(kMaxTrophies * kTrophyBytes + kMaxUpgrades * (kUpgradeFixedBytes + kEscapedCharBytes * kLongestId) +
                          kEscapedCharBytes * kMaxPlayerName + kPlayerFixedBytes <=
                      kRecordBytes / 8,
                  "the trophies, the upgrades and the player fit in a record's last eighth");
    static_assert(kMaxPlayers * kRecordBytes < kMaxWholeFileSize && kMaxPlayers * kRecordNodes < GXmlDocument::kMaxNodes,
                  "the players the game keeps fit in a file its reader takes");

    GProfile();

    // The log for the profile's own lines (a file moved aside); may be null.
    void SetLog(GHtmlLog* log) { m_log = log; }
    // The generator of visitor picking; by default a fresh one per pick
    // from the program's seed source.
    void SetRandom(GRangeRandom random) { m_random = std::move(random); }

    // --- players ---
    void ResetParams();
    // A new game for the same player, then Save.
    void NewGame();
    // A stored name longer than kMaxPlayerName is cut to it, in the document
    // too (the player's record and the default), with a line in the log;
    // where another player has the cut name (letter case aside), a number
    // in brackets ends it instead, so that no two records share a name.
    void LoadParams(const GString& name);
    // 1 when the file was written.
    int SaveParams(const GString& name);
    // Reads the file once (an empty document when it is missing or cannot
    // be read), then loads the default player.
    void OpenProfiles();
    int Save();
    void SelectProfile(const GString& name);
    void DeleteProfile();
    // Removes the player and writes the file; the name to select next.
    GString RemoveProfile(const GString& name);
    GString GetDefaultProfileName();
    // The players' names as stored, in the file's order.
    GArray<GString> GetPlayerNames();
    // The players' names separated by the two characters backslash and n (a
    // backslash within a name is doubled so it cannot split a row); count
    // and the index of the default player (-1 when not listed).
    GString GetProfileList(int& count, int& defaultIndex);
    // Case-insensitive.
    bool ProfileExists(const GString& name);
    // A name the player may enter: not empty, without a backslash, and no
    // longer than kMaxPlayerName.
    static bool IsValidProfileName(const GString& name);
    // A name a new player may take: valid, not blank, and no player has it
    // yet (letter case aside).
    bool IsAcceptableNewName(const GString& name);
    // Selects a new player of the name, who starts from the defaults but
    // keeps the current player's display and sound options; false, and
    // nothing changed, for a name IsAcceptableNewName refuses. The caller
    // saves.
    bool StartNewPlayer(const GString& name);
    GLevelProgress* GetLevelProgress(int room, int stage, int level);
    int GetCompletedLevelCount() const;
    void CopySettings(const GProfile& other);
    GXmlDocument& Document() { return m_document; }

    // --- game data (loaders: 1 on success) ---
    int LoadJewelry(const char* path, int key);
    int LoadTrophies(const char* path, int key);
    // A customer's Name longer than kLongestClientName, and her Info longer
    // than kLongestNote, are cut to it, with a log line. Her Info is then
    // the note kept with the player under her name, where there is one
    // (her talk may have added to it). Also picks today's visitors again once the player has won a level,
    // as a day is then under way and its waiting customers are not kept
    // on disk (PickNextVisitors).
    int LoadClients(const char* path, int key);
    int LoadUpgrades(int key);

    // The key's row of a name table of "jewelry.xml", or null.
    const GNameTableEntry* FindNameEntry(int tableId, const GString& key) const;
    // The attribute of the key's row (empty when the row lacks it); a key
    // that no row names stands for itself, so that no text shows a gap.
    GString GetTypeText(int tableId, const GString& key, const GString& attribute) const;
    // The same, or the fallback attribute's text when the row has none.
    GString GetTypeText(int tableId, const GString& key, const GString& attribute, const GString& fallback) const;
    GJewelryInfo* FindJewelry(const GString& id);
    GUpgradeInfo* FindUpgrade(const GString& id);
    GUpgradeState* FindOwnedUpgrade(const GString& id);
    GUpgradeState* FindPendingUpgrade(const GString& id);
    // 100 x bought / states, in integers; 0 without states.
    int GetUpgradesPercent() const;
    GClientInfo* FindClient(const GString& id);
    GTrophyInfo* FindTrophy(int id);
    // Earns the trophy; with a root and an announcer the message is queued
    // there (which marks the trophy shown when it appears).
    void AwardTrophy(int id, GInterface* root, GTrophyAnnouncer* announcer);
    // progress -1: the current progress index. May lower minLevel.
    bool IsClientAvailable(GClientInfo& client, int progress = -1);
    void PickVisitors(int maximum, GArray<GString>& ids);
    // How many customers a day may bring: 1 to the store's most customers
    // (1 when it allows none).
    int DrawVisitorCount(GRandom& random) const;
    // A won level begins a new day: today's visitors are picked afresh, up
    // to a drawn count, and the customers who left today may come again.
    void BeginDay(GRandom& random);
    // The customer's visit is over for the day: she, and any customer of
    // her name, comes again with the next day at the earliest. She is the
    // one who left last.
    void NoteLeftToday(const GString& id);
    // Whether a customer of the client's name left today.
    bool HasLeftToday(const GClientInfo& client);
    // Today's visitors, when none wait, picked again as the day goes on:
    // up to a drawn count, from the customers who never came first, then
    // from those who have waited longest, never one who left today (but a
    // customer whose talk was interrupted comes back first, unless she left
    // last); when the draw brings nobody, the customer the store's
    // "Customers" would bring waits. Nobody waits only when nobody may come.
    void PickNextVisitors(GRandom& random);
    // One customer drawn by probability among those who may come now, but
    // never one who left today (nor one of her name) before the next day;
    // null when nobody may come.
    GClientInfo* PickRandomClient();
    GClientInfo* GetVisitor(const GString& name);
    // Stores the customer's state in her visitor record, her transcript held
    // to its newest kMaxTranscript characters (NewestTranscript).
    int StoreVisitorState(GClientInfo* client);
    // The end of a transcript that a record holds: at most kMaxTranscript
    // characters, from the first line break ("<BR>") that leaves no more;
    // empty when no line break does.
    static GString NewestTranscript(const GString& transcript);
    // Where the first whole line of a transcript at or after from begins:
    // just after the first line break ("<BR>") that ends there or later;
    // the transcript's length when none does.
    static uint32_t TranscriptLineFrom(const GString& transcript, uint32_t from);
    int RestoreVisitorState(GClientInfo* client);
    bool VisitorHistoryContains(const GString& name, const GString& pieceId);
    void AddVisitedClient(const GString& id);
    bool HasNotVisited(const GString& id) const;
    // The notes about the customers, one under each customer's name.
    // Replaces the text of the note of that name or adds a note. With
    // kMaxNotes kept, the oldest note about a customer the game data no
    // longer has gives way to the new one; without such a note the new one
    // is not kept, with a log line. The text is held to kLongestNote by
    // those who write it.
    void SetInfo(const GString& name, const GString& text);
    GString GetInfo(const GString& name) const;
    // The note of that name, or null.
    const GInfoEntry* FindInfo(const GString& name) const;
    // A visit begins: the customer's Info becomes the note kept under her
    // name, which her earlier talk may have added to; without one, her
    // Info becomes that note.
    void TakeNote(GClientInfo& client);
    bool MyJewelryContains(const GString& id) const { return ListContains(myJewelry, id); }
    bool ConversationListContains(const GString& id) const { return ListContains(conversation, id); }
    void FindClientsByName(const GString& name, GArray<GClientInfo*>& out);
    bool IsTodaysVisitor(const GString& name);
    // Whether the options let sound and music play: the box on and the
    // volume above 0.
    bool SoundWanted() const { return soundOn && soundVolume > 0; }
    bool MusicWanted() const { return musicOn && musicVolume > 0; }

    // --- the player (public: the screens read and change them) ---
    GArray<GNameTable> nameTables;
    GString name;
    uint8_t fullScreen = 1, spare = 0, soundOn = 1, musicOn = 1;
    int32_t musicVolume = 3000, soundVolume = 4000;
    uint8_t firstUse = 1;
    int32_t level = 0, stage = 0, room = 0;
    int32_t score = 0, levelCounter = 0, lives = 3, bonusesBought = 0, money = 1000;
    uint8_t difficulty = 0;
    int32_t beginScore = 0, levelScore = 0, beginLevelScore = 0;
    // The end-bonus points of the current level (not saved).
    int32_t levelBonus = 0;
    int32_t maxClients = 1;
    uint32_t lastSubmittedScore = 0;
    int32_t gameCompleteState = 0;
    GArray<GUpgradeInfo> upgrades;
    GArray<GUpgradeState> pendingUpgrades, ownedUpgrades;
    GArray<GArray<GArray<GLevelProgress>>> progress;  // rooms of stages of levels
    GArray<GTrophyInfo> trophies;
    GArray<GJewelryInfo> jewelry;
    GArray<GString> conversation;
    GArray<GSoldItem> soldToday;
    GArray<GString> myJewelry;
    GArray<GClientInfo> clients;
    GArray<GClientInfo> visitors;
    GArray<GString> todaysVisitors;
    // The customers whose visit ended since the day began, by id, kept
    // with the player until the next won level.
    GArray<GString> leftToday;
    GArray<GString> visitedClients;
    GArray<GInfoEntry> infos;
    uint8_t tutorialFlags[12] = {};
    int32_t extraLifeNews = 0;

private:
    GXmlNode* Root();
    // The player's element: the one with exactly that name, else the first
    // unnamed one; null when neither exists.
    GXmlNode* FindProfileElement(GXmlNode* root, const GString& name);
    // Writes the document whole; never while an unreadable file could not
    // be moved out of the way. The first write of this profile that fails
    // is alerted as well as logged (the game keeps one profile for its whole
    // run): the screens go on as if the save was made.
    bool WriteFile();
    // Moves a profiles file that is there but cannot be read or parsed to
    // the first free "profiles.xml.damaged[N]", logs it and tells the
    // player; when it cannot be moved, nothing is saved over it.
    void SetAsideUnreadableFile();
    void RebuildOwnedUpgrades();
    // The first stored visitor record of that customer name, or null.
    GClientInfo* FindVisitorRecord(const GString& customer);
    // Removes the oldest note about a customer of no definition; false when
    // every note names one.
    bool DropNoteAboutGoneCustomer();
    void ReadClient(GXmlNode* element, GClientInfo& client, bool definition);
    int Draw(int lo, int hi);
    // One line for each gem, type or article of the jewelry that no row of
    // its name table names.
    void LogUnnamedWords(const char* path) const;

    GXmlDocument m_document;
    GHtmlLog* m_log = nullptr;
    bool m_keepOffDisk = false;
    bool m_writeFailureAlerted = false;
    GRangeRandom m_random;
};
