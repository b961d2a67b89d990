/*
 * Holds the ranked ten-entry score table in memory and converts it to and from the fixed 324-byte
 * record. Names are compared only in their stored 13-unit form, so AddScore, GetBestScore and
 * ShownName all go through StoredName. Insert and AddScore re-sort after each change, which lets
 * Insert treat the last entry as the lowest. Load ends in one of three states: an empty table, a
 * parsed record, or a set-aside file. When a bad file cannot be moved aside, the m_keepOffDisk
 * flag that Load sets makes every later Save refuse to write.
 */
#include "game/app/GHallOfFame.h"

#include <cstring>
#include <string>

#include "core/GFiles.h"
#include "core/GHtmlLog.h"

namespace {
// Each entry takes 32 bytes: 26 for the name, 2 zero bytes and 4 for the score. The two counts
// follow the ten entries, at 32 * 10 = 320.
constexpr size_t kEntryBytes = 32;
constexpr size_t kCountsAt = kEntryBytes * GHallOfFame::kEntries;

// Little-endian: 0x1234 is written as the byte 0x34 and then 0x12.
void Put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
}  // namespace

void GHallOfFameEntry::SetName(const GString& name) {
    // n is the smaller of the name's length and 13. A 20-unit name keeps units 0 to 12; a 5-unit
    // name is followed by eight zeros, which is where GetName stops.
    const uint32_t n = name.Length() < uint32_t(kNameUnits) ? name.Length() : uint32_t(kNameUnits);
    for (int i = 0; i < kNameUnits; ++i) m_name[i] = uint32_t(i) < n ? name.At(uint32_t(i)) : u'\0';
}

GString GHallOfFameEntry::GetName() const {
    GString name;
    for (int i = 0; i < kNameUnits && m_name[i]; ++i) name.AppendChar(m_name[i]);
    return name;
}

void GHallOfFameEntry::Clear() {
    std::memset(m_name, 0, sizeof m_name);
    m_score = 0;
}

// Round-trips through a temporary entry so that the cut is exactly the one SetName makes. A name
// holding a zero unit is also cut at that unit.
GString GHallOfFameEntry::StoredName(const GString& name) {
    GHallOfFameEntry entry;
    entry.SetName(name);
    return entry.GetName();
}

GString GHallOfFameEntry::ShownName(const GArray<GString>& players) const {
    GString name = GetName();
    // Only a name that filled all 13 units can have been cut, so a shorter one is returned
    // unchanged.
    if (name.Length() < uint32_t(kNameUnits)) return name;
    const GString* whole = nullptr;
    int count = 0;
    for (const GString& player : players)
        if (StoredName(player) == name) whole = &player, ++count;
    if (count == 1) return *whole;
    name.Append(GString(u"\u2026"));
    return name;
}

void GHallOfFame::Clear() {
    for (GHallOfFameEntry& entry : m_entries) entry.Clear();
}

GHallOfFameEntry* GHallOfFame::GetEntry(int table, int index) {
    // Only table 0 exists; any other table, or an index outside 0 to 9, gives null.
    return table == 0 && index >= 0 && index < kEntries ? &m_entries[index] : nullptr;
}

const GHallOfFameEntry* GHallOfFame::GetEntry(int table, int index) const {
    return table == 0 && index >= 0 && index < kEntries ? &m_entries[index] : nullptr;
}

int GHallOfFame::Insert(int table, const GHallOfFameEntry& entry) {
    if (table != 0) return 0;
    GHallOfFameEntry* target = nullptr;
    for (GHallOfFameEntry& e : m_entries) {
        // A score of 0 marks a free slot, so an entry inserted with score 0 is itself treated as
        // free afterwards.
        if (e.IsEmpty()) {
            target = &e;
            break;
        }
    }
    if (!target) {
        // The table is full and sorted: the last entry holds the lowest score.
        GHallOfFameEntry& lowest = m_entries[kEntries - 1];
        // A score equal to the lowest is refused, so on a tie the older entry stays.
        if (entry.GetScore() <= lowest.GetScore()) return 0;
        target = &lowest;
    }
    *target = entry;
    Sort(table);
    return 1;
}

void GHallOfFame::Sort(int table) {
    if (table != 0) return;
    for (int i = 1; i < kEntries; ++i) {
        // The comparison is strict, so equal scores never swap. Scores 5, 7a, 7b become 7a, 7b, 5,
        // with the first 7 still first.
        for (int j = i; j > 0 && m_entries[j - 1].GetScore() < m_entries[j].GetScore(); --j) {
            const GHallOfFameEntry moved = m_entries[j];
            m_entries[j] = m_entries[j - 1];
            m_entries[j - 1] = moved;
        }
    }
}

void GHallOfFame::AddScore(int table, const GString& name, uint32_t score) {
    if (name.IsEmpty() || table != 0) return;
    const GString stored = GHallOfFameEntry::StoredName(name);
    bool known = false;
    for (GHallOfFameEntry& entry : m_entries) {
        // Every entry with the name is checked until one whose score is below the new score is
        // raised. When none is lower, the table is left unchanged and no entry is added.
        if (entry.GetName() != stored) continue;
        known = true;
        if (score > entry.GetScore()) {
            entry.SetScore(score);
            Sort(table);
            break;
        }
    }
    if (known) return;
    GHallOfFameEntry entry;
    entry.SetName(name);
    entry.SetScore(score);
    Insert(table, entry);
}

bool GHallOfFame::AddScoreAndSave(int table, const GString& name, uint32_t score, GHtmlLog* log,
                                  const char* folder) {
    AddScore(table, name, score);
    return Save(log, folder);
}

uint32_t GHallOfFame::GetBestScore(const GString& name) const {
    const GString stored = GHallOfFameEntry::StoredName(name);
    uint32_t best = 0;
    // Scans all entries, so a name repeated in an edited file still yields its highest score.
    for (const GHallOfFameEntry& entry : m_entries)
        if (entry.GetName() == stored && entry.GetScore() > best) best = entry.GetScore();
    return best;
}

void GHallOfFame::Serialize(uint8_t out[kRecordSize]) const {
    // Zeroing first supplies the two padding bytes at offset 26 and the unused name units.
    std::memset(out, 0, kRecordSize);
    for (int i = 0; i < kEntries; ++i) {
        uint8_t* p = out + kEntryBytes * size_t(i);
        const GString name = m_entries[i].GetName();
        // GetName stops at 13 units, so at most bytes 0 to 25 of the entry are written.
        for (uint32_t u = 0; u < name.Length(); ++u) Put16(p + 2 * u, name.At(u));
        Put32(p + 28, m_entries[i].GetScore());
    }
    Put16(out + kCountsAt, kTables);
    Put16(out + kCountsAt + 2, kEntries);
}

bool GHallOfFame::Parse(const uint8_t* bytes, size_t size) {
    Clear();
    // Clear runs before the size check, so a rejected buffer leaves an empty table rather than the
    // previous one.
    if (!bytes || size != kRecordSize) return false;
    for (int i = 0; i < kEntries; ++i) {
        const uint8_t* p = bytes + kEntryBytes * size_t(i);
        GString name;
        for (int u = 0; u < GHallOfFameEntry::kNameUnits; ++u) {
            const char16_t unit = Get16(p + 2 * u);
            // A zero unit ends the name; any nonzero units after it are ignored.
            if (!unit) break;
            name.AppendChar(unit);
        }
        m_entries[i].SetName(name);
        m_entries[i].SetScore(Get32(p + 28));
    }
    // The stored counts (bytes 320 and 322) bound nothing: there is one
    // table of ten entries, whatever the file says. An edited file may be
    // out of order; the ranking is restored so that the last entry is the
    // lowest again (a stored table is already sorted and stays as it is).
    Sort(0);
    return true;
}

bool GHallOfFame::Load(GHtmlLog* log, const char* folder) {
    Clear();
    m_keepOffDisk = false;
    const std::string name = RecordFileName(kRecordFile, folder);
    // Presence is decided without opening the file: one that is there but
    // cannot be read is no missing one.
    if (!FileExists(name.c_str())) return false;  // no file yet: an empty table
    const long size = FileSize(name.c_str());
    uint8_t bytes[kRecordSize];
    // The size is checked before reading, so a short or long file goes to the set-aside path
    // instead of being parsed.
    if (size == long(kRecordSize) && ReadRecordFile(kRecordFile, bytes, kRecordSize, folder))
        return Parse(bytes, kRecordSize);
    // There but of no use: kept out of the way of the next save.
    std::string why;
    // FileSize below zero is taken to mean the path is not a file; such a path is not moved aside.
    if (size < 0)
        why = "is not a file";
    else if (size != long(kRecordSize))
        why = "holds " + std::to_string(size) + " bytes where " + std::to_string(kRecordSize) + " were expected";
    else
        why = "cannot be read";
    std::string text = "The hall of fame " + name + " " + why;
    const std::string aside = size < 0 ? std::string() : SetAsideFile(name.c_str());
    // An empty result from SetAsideFile means the move failed. Saving is then blocked so that the
    // bad file is not overwritten.
    m_keepOffDisk = aside.empty();
    text += m_keepOffDisk ? "; the table starts empty and is not saved." : "; it is kept as " + aside +
                                                                                  " and the table starts empty.";
    if (log) log->Error("%s", text.c_str());
    // The alert shows once per object, even over repeated Load calls, while the log line is
    // written every time.
    if (!m_alerted) ShowAlert(text.c_str());
    m_alerted = true;
    return false;
}

bool GHallOfFame::Save(GHtmlLog* log, const char* folder) const {
    if (m_keepOffDisk) {
        if (log) log->Error("Hall of fame not saved: %s is in the way", RecordFileName(kRecordFile, folder).c_str());
        return false;
    }
    uint8_t bytes[kRecordSize];
    Serialize(bytes);
    if (WriteRecordFile(kRecordFile, bytes, kRecordSize, folder)) return true;
    if (log) log->Error("Cannot write the hall of fame %s", RecordFileName(kRecordFile, folder).c_str());
    return false;
}
