#pragma once
// GLevelList: the catalogue of every level and the keeper of the level
// defaults. levels.xml arranges the levels in rooms of stages of levels and
// names each level's three files; leveld.xml gives the defaults every level
// configuration falls back on. The list owns the one GLevelData and loads a
// level into it by room, stage, level and difficulty.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/GArray.h"
#include "core/GString.h"
#include "game/play/GLevelData.h"

class GXmlNode;

struct GBallPoints {
    int32_t points = 0;   // per exploded ball in normal play
    int32_t bpoints = 0;  // per exploded ball in the end-bonus phase
};

// One level of levels.xml.
struct GLevelEntry {
    GString config, fieldData, com;
    int32_t background = 0;
    int32_t maxCustomers = -1;
    int32_t bgColor = 0;
    GArray<GString> jewelry;
};

// One stage of a room: its levels and the pictures of its boxes.
struct GLevelStage {
    std::vector<std::unique_ptr<GLevelEntry>> levels;
    GString smallBox, largeBox;
};

class GLevelList {
public:
    static constexpr const char* kLevelsFile = "800x600\\GAME\\LEVELS\\levels.xml";
    static constexpr const char* kDefaultsFile = "800x600\\GAME\\LEVELS\\leveld.xml";

    GLevelList();
    ~GLevelList();
    GLevelList(const GLevelList&) = delete;
    GLevelList& operator=(const GLevelList&) = delete;

    // Reads levels.xml and leveld.xml; false on any failure, without a
    // message. Rooms and defaults read before a failure stay.
    bool Load();
    // The two steps on documents already parsed.
    bool ReadLevels(GXmlNode* document);
    bool ReadDefaults(GXmlNode* document);

    // Loads a level into the level data; difficulty 1 is medium, 2 hard, any
    // other value easy. Asking again for the level and difficulty loaded
    // last only rewinds the field file. An index out of range gives false
    // silently; a file that cannot be read gives false with an alert naming
    // the file and what is wrong.
    bool LoadLevel(int room, int stage, int level, int difficulty);

    int GetRoomCount() const { return int(m_rooms.size()); }
    int GetStageCount(int room) const;
    int GetLevelCount(int room, int stage) const;
    const GLevelStage* GetStage(int room, int stage) const;
    const GLevelEntry* GetLevel(int room, int stage, int level) const;
    // The entry of the level that is loaded; null when none is.
    const GLevelEntry* GetCurrentLevelEntry() const;
    GLevelData* GetLevelData() { return m_data.get(); }

    // The number of ball kinds that balls.xml defines; colours of a level
    // must stay below it (and below 24).
    void SetBallKindCount(int count);

    // --- defaults from leveld.xml ---
    const GBonusInfo* GetBonusInfo(int type) const;
    const GBallPoints* GetBallPoints(int color) const;
    const GLevelSpeeds& GetDefaultSpeeds() const { return m_speeds; }
    float GetDefaultDeleteBallsCount() const { return m_deleteBallsCount; }
    float GetDefaultInsertTime() const { return m_insertTime; }
    float GetDefaultInsertAfterDelay() const { return m_insertAfterDelay; }
    int GetDefaultExplosionDiameter() const { return m_explosionDiameter; }
    int GetDefaultBonusLevelTime() const { return m_bonusLevelTime; }
    int GetDefaultBonusTime() const { return m_bonusTime; }

private:
    using Room = std::vector<std::unique_ptr<GLevelStage>>;
    void FreeLevels() { m_rooms.clear(); }
    void Alert(const char* what, const GString& name, const std::string& reason);

    std::unique_ptr<GLevelData> m_data;
    std::vector<std::unique_ptr<Room>> m_rooms;
    int m_ballKinds = LevelFormat::kColorCount;

    GLevelSpeeds m_speeds;
    float m_deleteBallsCount = 3, m_insertTime = 6, m_insertAfterDelay = 1;
    int m_explosionDiameter = 199, m_bonusLevelTime = 2000, m_bonusTime = 500;
    GBonusInfo m_bonusTable[LevelFormat::kBonusRows];
    GBallPoints m_points[LevelFormat::kColorCount];
};
