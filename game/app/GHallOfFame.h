#pragma once
// The hall of fame: the ten best final scores of every player of the
// installation, kept in record file 0 of the folder "PROFILES" as one
// 324-byte record (little-endian):
//
//   32*i      26 bytes  name of entry i, 13 UTF-16 units, unused ones 0
//   32*i+26    2 bytes  0
//   32*i+28    4 bytes  score of entry i, unsigned; 0 = empty entry
//   320        2 bytes  number of tables: 1
//   322        2 bytes  entries per table: 10
//
// The entries are ranked, highest score first; equal scores keep their
// order.
#include <cstddef>
#include <cstdint>

#include "core/GArray.h"
#include "core/GString.h"

class GHtmlLog;

class GHallOfFameEntry {
public:
    static constexpr int kNameUnits = 13;

    // Keeps the first 13 units and zeroes the rest.
    void SetName(const GString& name);
    // The units up to the first 0, or all 13.
    GString GetName() const;
    void SetScore(uint32_t score) { m_score = score; }
    uint32_t GetScore() const { return m_score; }
    bool IsEmpty() const { return m_score == 0; }
    void Clear();

    // The name as it is stored: cut to 13 units. Every comparison with a
    // stored name goes through it, so a long name still finds its entry.
    static GString StoredName(const GString& name);
    // The name the hall of fame shows for the entry, among the players of
    // the installation: a name shorter than 13 units as it stands (it was
    // never cut); one of 13 units, the whole name of the one player whose
    // name it begins (letter case counting, as for the best score); where
    // no player's or more than one player's name begins so, the 13 units
    // ending in an ellipsis, as the rest of the name is not known.
    GString ShownName(const GArray<GString>& players) const;

private:
    char16_t m_name[kNameUnits] = {};
    uint32_t m_score = 0;
};

class GHallOfFame {
public:
    static constexpr int kEntries = 10;
    static constexpr int kTables = 1;
    static constexpr size_t kRecordSize = 324;
    static constexpr int kRecordFile = 0;
    static constexpr const char* kFolder = "PROFILES";

    // All ten entries empty.
    void Clear();
    // Null unless the table is 0 and the index lies from 0 to 9.
    GHallOfFameEntry* GetEntry(int table, int index);
    const GHallOfFameEntry* GetEntry(int table, int index) const;
    int GetEntryCount() const { return kEntries; }
    // Takes the first empty entry, else replaces the lowest score when the
    // new one is greater; then sorts. 1 when the entry was taken.
    int Insert(int table, const GHallOfFameEntry& entry);
    // Stable insertion sort, highest score first.
    void Sort(int table);

    // A player's score: raises the player's own entry when the score beats
    // it, else makes a new entry when none has the name. Nothing for an
    // empty name. Does not write the file.
    void AddScore(int table, const GString& name, uint32_t score);
    // AddScore, then Save: what every finished game or won level does.
    bool AddScoreAndSave(int table, const GString& name, uint32_t score, GHtmlLog* log, const char* folder = kFolder);
    // The highest score among the entries with the name (cut as stored,
    // case-sensitive); 0 when there is none.
    uint32_t GetBestScore(const GString& name) const;

    // The record's bytes, and back. Parse takes exactly kRecordSize bytes;
    // the counts stored in them are not trusted (they stay 1 and 10), and
    // entries out of order are ranked.
    void Serialize(uint8_t out[kRecordSize]) const;
    bool Parse(const uint8_t* bytes, size_t size);

    // Empties the table, then reads the record file; a missing, short,
    // long or unreadable file leaves the table empty. A file that is there
    // but cannot be taken is logged (the log may be null), told to the
    // player once, and moved to "<name>.damaged[N]" so that the next save
    // does not replace it; when it cannot be moved, saves are refused.
    bool Load(GHtmlLog* log, const char* folder = kFolder);
    // Writes the whole record at once; a failure is logged.
    bool Save(GHtmlLog* log, const char* folder = kFolder) const;

private:
    GHallOfFameEntry m_entries[kEntries];
    bool m_keepOffDisk = false;
    bool m_alerted = false;
};
