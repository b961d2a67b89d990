#pragma once
// GLevelData: everything the game field needs to set up and play one level,
// from the level's three files in the levels folder:
//  - the field file: the geometry (holes, paths, barriers, shooter places),
//    read whole and checked against its layout (game/play/GLevelFormat.h),
//    then pulled in order through ReadBytes by the field's set-up;
//  - the level configuration: the rules per difficulty and the parts that
//    hold for every difficulty, with the level list's defaults where an
//    attribute is missing;
//  - the Com file: the shooter's substrate picture and the interior pictures.
// One object, owned by the level list and reused from level to level.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/GArray.h"
#include "core/GString.h"
#include "game/play/GLevelFormat.h"

class GLevelList;
class GXmlNode;

// One row of a bonus table, indexed by bonus type.
struct GBonusInfo {
    int32_t probability = 0;
    int32_t time = 0;
    float beginTime = 0, continueTime = 0, endTime = 0;
    float speed = 0;
    // The lumbago row of a level holds (width / 2) squared; the defaults'
    // row holds the width itself.
    float width = 0;
    int32_t count = 0;
    int32_t points = 0;
};

// Bonus types, the row numbers of a bonus table.
enum GBonusType : int {
    kBonusSlow = 1,
    kBonusStop = 2,
    kBonusReverse = 3,
    kBonusPredator = 4,
    kBonusColor = 5,
    kBonusLaser = 6,
    kBonusEquivalent = 7,
    kBonusLumbago = 8,
    kBonusProtected = 10,
    kBonusArc = 11,
};

// The children of a bonuses element, in the order in which they are read,
// and what each reads besides probability, time and points.
namespace LevelBonuses {
enum : unsigned { kPhases = 1, kSpeed = 2, kCount = 4, kWidth = 8 };
struct Child {
    const char* name;
    int type;
    unsigned reads;
    float speed;  // the built-in default of leveld.xml
    int count;
};
extern const Child kChildren[10];
// The built-in defaults of a row of leveld.xml.
GBonusInfo BuiltInRow(const Child& child);
// Reads the row's attributes but the probability, each defaulting to the
// same field of defaults; the reverse speed is made negative. The width is
// not stored: it is returned as the int it is read as.
int ReadRow(GXmlNode* element, const Child& child, const GBonusInfo& defaults, GBonusInfo& row);
}  // namespace LevelBonuses

struct GLevelTarget {
    int32_t color = 0, balls = 0, total = 0, progress = 0;
};

struct GCoinPlace {
    int32_t totalProbability = 0;
    int32_t x = 0, y = 0;
    int32_t begNonexistTime = 0, appearTime = 0, existTime = 0, disappearTime = 0, nonexistTime = 0;
    GArray<int32_t> types;
    // Entry i: the sum of probabilities 0..i, minus 1.
    GArray<int32_t> probabilities;
};

struct GChestInfo {
    int32_t barrierId = 0, changeFrameTime = 0, openTime = 0;
    GString firstFrame;
    int32_t frameCount = 0, lidX = 0, lidY = 0;
    GArray<int32_t> lidOffsX, lidOffsY;
    int32_t particlesId = 0, particlesDelay = 0, particlesTime = 0, particlesOffsX = 0, particlesOffsY = 0;
};

struct GVisualTarget {
    GString clip;
    int32_t layer = 1;
    int32_t color = -1;
    int16_t posX = -1, posY = -1, posPartX = 0, posPartY = 200;
    int32_t j = -1;
    int32_t state = -1;
};

struct GInteriorClip {
    GString frameName;
    int32_t x = 0, y = 0, stage = 0;
    GString layer;
};

struct GHoleConfig {
    int32_t value = 0;  // always 0: the hole's tolerance factor
    int32_t deleteBallTime = 30;
};

// The chain speeds of a level ("speed" of the configuration, else the
// level list's defaults). Times are in frames.
struct GLevelSpeeds {
    float directSpeed = 2, begDirectSpeed = 20, begDirectTime = 20, newDirectSpeed = 20, newDirectTime = 5,
          endDirectSpeed = 25, endDirectTime = 20, endReverseSpeed = 25, reverseTime = 20, begFinalPoint = 300,
          endFinalPoint = 500, finalSpeed = 1;

    // Reads the speed element's attributes, each defaulting to the same
    // value of defaults (all of them without an element).
    void Read(GXmlNode* speed, const GLevelSpeeds& defaults);

    // A speed that moves from 'from' to 'to' with the square of the time t
    // over a ramp of 'duration' frames; a ramp of no length is over at once.
    static float Ramp(float from, float to, float t, float duration);
    // The speed by the distance h of the leading ball on a path whose
    // second-to-last segment is l long: directSpeed before l - begFinalPoint,
    // finalSpeed after l - endFinalPoint, a straight blend between. With
    // equal points there is no blend: the step at the point keeps the speed
    // before it.
    float FinalLaw(float h, float l) const;
};

struct GLevelEmission {
    int32_t begTime = 1000, endTime = 1000;
    float stepTimeCount = 0;
    int32_t begBallsCount = 12, endBallsCount = 12;
    float stepBallsCount = -1;
    int32_t portionsBalls = 50;
    float dist = 100;
    GArray<int32_t> probability;
    GArray<int32_t> colors;
};

class GLevelData {
public:
    explicit GLevelData(GLevelList* list);
    ~GLevelData();
    GLevelData(const GLevelData&) = delete;
    GLevelData& operator=(const GLevelData&) = delete;

    // --- loading (each false with the reason in GetLastError) ---

    // Reads the field file "800x600\GAME\LEVELS\<name>" whole and checks it
    // against the layout; the read position goes to 0.
    bool LoadFieldData(const char* name);
    // The same for bytes in memory; name only labels the messages.
    bool SetFieldData(const uint8_t* bytes, size_t size, const char* name);
    // Reads the level configuration for a difficulty: 1 medium, 2 hard,
    // anything else easy.
    bool LoadConfig(const char* name, int difficulty);
    bool ReadConfig(GXmlNode* document, int difficulty);
    bool LoadCom(const char* name);
    bool ReadCom(GXmlNode* document);
    const std::string& GetLastError() const { return m_error; }

    // --- the field file ---

    // Copies the next n bytes and moves on; past the end the rest of the
    // destination is zeroed. The number of bytes copied.
    int ReadBytes(void* destination, uint32_t n);
    void SetReadPosition(uint32_t position) { m_readPos = position < m_fieldSize ? position : m_fieldSize; }
    uint32_t GetReadPosition() const { return m_readPos; }
    uint32_t GetFieldDataSize() const { return m_fieldSize; }
    // The field file as decoded at load.
    const GFieldFile& GetFieldFile() const { return m_field; }

    // --- identity ---

    void SetRoomIndex(int room) { m_room = room; }
    void SetStageIndex(int stage) { m_stage = stage; }
    void SetLevelIndex(int level) { m_level = level; }
    void SetDifficulty(int difficulty) { m_difficulty = difficulty; }
    int GetRoomIndex() const { return m_room; }
    int GetStageIndex() const { return m_stage; }
    int GetLevelIndex() const { return m_level; }
    int GetDifficulty() const { return m_difficulty; }
    GLevelList* GetLevelList() const { return m_list; }

    // Colours a level may use: below 24 and below this count of ball kinds.
    void SetBallKindCount(int count) { m_ballKinds = count; }
    int GetBallKindCount() const { return m_ballKinds; }

    // --- the difficulty's rules ---

    const GLevelEmission& GetEmission() const { return m_add; }
    const GArray<int32_t>& GetColors() const { return m_add.colors; }
    const GArray<int32_t>& GetProbabilities() const { return m_add.probability; }
    const GLevelSpeeds& GetSpeeds() const { return m_speeds; }
    int GetMinGroup() const { return m_deleteBallsCount; }
    int GetInsertTime() const { return m_insertTime; }
    int GetInsertAfterDelay() const { return m_insertAfterDelay; }
    int GetExplosionRadiusSq() const { return m_explosionRadiusSq; }
    int GetBonusLevelTime() const { return m_bonusLevelTime; }
    int GetBonusInterval() const { return m_bonusTime; }
    const GString& GetBonusStart() const { return m_bonusStart; }
    const GBonusInfo* GetBonusInfo(int type) const;
    const GArray<int32_t>& GetBonusTypes() const { return m_bonusTypes; }
    int GetBonusTotalProbability() const { return m_bonusTotal; }
    GArray<GLevelTarget>& GetLevelTargets() { return m_targets; }
    const GArray<GLevelTarget>& GetLevelTargets() const { return m_targets; }
    int GetCoinPlaceCount() const { return int(m_coins.size()); }
    const GCoinPlace* GetCoinPlace(int i) const;
    float GetGunSpeed() const { return m_gunSpeed; }
    int GetGunProbability() const { return m_gunProbability; }
    int GetGunMaxRepeat() const { return m_gunMaxRepeat; }

    // --- the level's parts for every difficulty ---

    const GArray<int32_t>& GetCoverList() const { return m_covers; }
    float GetHoleDist() const { return m_holeDist; }
    const GArray<GHoleConfig>& GetHoleConfigs() const { return m_holes; }
    int GetGunType() const { return m_gunType; }
    int GetGunMinX() const { return m_gunMinX; }
    int GetGunMaxX() const { return m_gunMaxX; }
    const GArray<int32_t>& GetGunPlaces() const { return m_gunPlaces; }
    int GetChestCount() const { return int(m_chests.size()); }
    const GChestInfo* GetChestInfo(int i) const;
    GArray<GVisualTarget>& GetVisualTargets() { return m_visualTargets; }
    const GArray<GVisualTarget>& GetVisualTargets() const { return m_visualTargets; }
    int GetGreyFlag() const { return m_grey; }

    // --- the Com file ---

    const GString& GetGunSubstrate() const { return m_gunSubstrate; }
    const GArray<GInteriorClip>& GetInteriorClips() const { return m_interior; }

    // Checks that the configuration fits the field file: no more holes than
    // hole entries, and shooter places within the file's place table.
    bool CheckConfigAgainstField();

private:
    bool Fail(const std::string& message);
    void ClearConfigLists();
    bool ReadVisualTargets(GXmlNode* element);
    bool ReadChests(GXmlNode* element);
    bool ReadAdd(GXmlNode* element);
    void ReadSpeeds(GXmlNode* element);
    bool CheckSpeeds();
    void ReadTargets(GXmlNode* element);
    bool ReadBonuses(GXmlNode* element);
    bool ReadCoins(GXmlNode* element);
    bool CheckColor(int color, const char* where);

    GLevelList* m_list;
    int m_room = -1, m_stage = -1, m_level = -1, m_difficulty = 0;
    int m_ballKinds = LevelFormat::kColorCount;
    std::string m_error;

    std::vector<uint8_t> m_fieldBuffer;  // only ever grown
    uint32_t m_fieldSize = 0, m_readPos = 0;
    GFieldFile m_field;

    GLevelEmission m_add;
    GLevelSpeeds m_speeds;
    int m_deleteBallsCount = 3, m_insertTime = 6, m_insertAfterDelay = 1;
    int m_explosionRadiusSq = 0, m_bonusLevelTime = 0, m_bonusTime = 0;
    GString m_bonusStart;
    GBonusInfo m_bonusTable[LevelFormat::kBonusRows];
    GArray<int32_t> m_bonusTypes;
    int m_bonusTotal = 0;
    GArray<GLevelTarget> m_targets;
    std::vector<std::unique_ptr<GCoinPlace>> m_coins;
    float m_gunSpeed = 25;
    int m_gunProbability = 0, m_gunMaxRepeat = 0;

    GArray<int32_t> m_covers;
    float m_holeDist = 200;
    GArray<GHoleConfig> m_holes;
    int m_gunType = 0, m_gunMinX = 400, m_gunMaxX = 560;
    GArray<int32_t> m_gunPlaces;
    std::vector<std::unique_ptr<GChestInfo>> m_chests;
    GArray<GVisualTarget> m_visualTargets;
    int m_grey = 1;

    GString m_gunSubstrate;
    GArray<GInteriorClip> m_interior;
};
