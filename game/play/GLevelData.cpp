/*
 * Loads and checks one level. The field file is copied into an owned buffer and parsed, then
 * objects read their binary records from it one after another through ReadBytes. The configuration
 * XML is read for one difficulty into speeds, spawn rules, targets, bonuses, coins, chests and
 * hole rules; any missing default comes from the level list. The Com XML adds interior clips and
 * the gun's backing clip. Every failure stores a readable reason through Fail and returns false.
 * CheckConfigAgainstField needs both the field file and the configuration loaded before it is
 * called.
 */
#include "game/play/GLevelData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "core/GFiles.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "game/play/GLevelList.h"

namespace {

constexpr const char* kListSeparators = " ,\t\n";

// These wrappers let a missing element act like an element without the attribute, so optional
// sections fall back to their defaults.
int AttrInt(GXmlNode* node, const char* name, int value) { return node ? node->GetAttrInt(name, value) : value; }
float AttrFloat(GXmlNode* node, const char* name, float value) {
    return node ? node->GetAttrFloat(name, value) : value;
}
bool AttrList(GXmlNode* node, const char* name, GArray<int32_t>& out) {
    // The list is emptied first, so a failed read never leaves values from an earlier level.
    out.Clear();
    return node && node->GetAttrIntList(name, out, kListSeparators);
}

// Adds a probability to a running sum and gives the sum minus one, the
// value a random pick compares with; false when either leaves 32 bits.
bool AddUp(int64_t& sum, int32_t probability, int32_t* cumulative) {
    sum += probability;
    // For probabilities 3, 5 and 2, the values stored are 2, 7 and 9, and the total is 10. A draw
    // of 5 then picks the second entry.
    if (sum > INT32_MAX || sum - 1 < INT32_MIN) return false;
    *cumulative = int32_t(sum - 1);
    return true;
}

std::string LevelPath(const char* name) { return std::string(LevelFormat::kLevelFolder) + name; }

// Loads a scrambled level XML file of the levels folder; false with the
// reason when the name is refused or the file does not parse.
bool LoadLevelXml(GXmlDocument& doc, const char* name, std::string* error) {
    // The name is checked before any path is built from it.
    if (!LevelFormat::IsSafeLevelFileName(name)) {
        *error = "the name must stay inside the levels folder";
        return false;
    }
    if (!doc.Load(LevelPath(name).c_str(), ScramblerKeys::kLevelXml)) {
        *error = "the file is missing or is not well-formed XML";
        return false;
    }
    return true;
}

}  // namespace

// Each attribute that is missing keeps the value from d, so a level only has to list the speeds it
// changes.
void GLevelSpeeds::Read(GXmlNode* speed, const GLevelSpeeds& d) {
    directSpeed = AttrFloat(speed, "direct_speed", d.directSpeed);
    begDirectSpeed = AttrFloat(speed, "beg_direct_speed", d.begDirectSpeed);
    begDirectTime = AttrFloat(speed, "beg_direct_time", d.begDirectTime);
    newDirectSpeed = AttrFloat(speed, "new_direct_speed", d.newDirectSpeed);
    newDirectTime = AttrFloat(speed, "new_direct_time", d.newDirectTime);
    endDirectSpeed = AttrFloat(speed, "end_direct_speed", d.endDirectSpeed);
    endDirectTime = AttrFloat(speed, "end_direct_time", d.endDirectTime);
    endReverseSpeed = AttrFloat(speed, "end_reverse_speed", d.endReverseSpeed);
    reverseTime = AttrFloat(speed, "reverse_time", d.reverseTime);
    begFinalPoint = AttrFloat(speed, "beg_final_point", d.begFinalPoint);
    endFinalPoint = AttrFloat(speed, "end_final_point", d.endFinalPoint);
    finalSpeed = AttrFloat(speed, "final_speed", d.finalSpeed);
}

namespace LevelBonuses {

// Each row names its XML child and bonus type, says which groups of attributes ReadRow reads, and
// gives a built-in speed and count. Reverse's -1 and predator's 6 and 8 are examples.
const Child kChildren[10] = {
    {"slow", kBonusSlow, kPhases | kSpeed, 0.5f, 0},     {"stop", kBonusStop, kPhases, 0, 0},
    {"reverse", kBonusReverse, kPhases | kSpeed, -1, 0}, {"predator", kBonusPredator, kSpeed | kCount, 6, 8},
    {"color", kBonusColor, 0, 0, 0},                     {"laser", kBonusLaser, kPhases | kSpeed, 40, 0},
    {"equivalent", kBonusEquivalent, 0, 0, 0},           {"lumbago", kBonusLumbago, kWidth, 0, 0},
    {"protected", kBonusProtected, kPhases, 0, 0},       {"arc", kBonusArc, kPhases, 0, 0},
};

GBonusInfo BuiltInRow(const Child& child) {
    GBonusInfo row;
    row.probability = 1;
    row.time = 400;
    row.beginTime = 60;
    row.continueTime = 300;
    row.endTime = 60;
    row.speed = child.speed;
    row.width = 50;
    row.count = child.count;
    row.points = 100;
    return row;
}

// Attributes outside the row's reads flags are left as they were. The return is the raw width for
// width-reading rows and 0 for the others, and the caller squares half of it.
int ReadRow(GXmlNode* c, const Child& child, const GBonusInfo& d, GBonusInfo& row) {
    row.time = c->GetAttrInt("time", d.time);
    if (child.reads & kPhases) {
        row.beginTime = c->GetAttrFloat("begin_time", d.beginTime);
        row.continueTime = c->GetAttrFloat("continue_time", d.continueTime);
        row.endTime = c->GetAttrFloat("end_time", d.endTime);
    }
    if (child.reads & kSpeed) row.speed = c->GetAttrFloat("speed", d.speed);
    // A positive reverse speed is negated, so the reverse bonus always runs backwards whatever
    // sign the file uses.
    if (child.type == kBonusReverse && row.speed > 0) row.speed = -row.speed;
    if (child.reads & kCount) row.count = c->GetAttrInt("count", d.count);
    row.points = c->GetAttrInt("points", d.points);
    return child.reads & kWidth ? c->GetAttrInt("width", int(d.width)) : 0;
}

}  // namespace LevelBonuses

float GLevelSpeeds::Ramp(float from, float to, float t, float duration) {
    // A duration of zero or less, or NaN, jumps straight to the target speed. Otherwise the speed
    // rises with the square of t: from 1 to 3 over 2, at t = 1 it is 1 + 1·2/4 = 1.5.
    if (!(duration > 0) || t >= duration) return to;
    return from + t * t * (to - from) / (duration * duration);
}

float GLevelSpeeds::FinalLaw(float h, float l) const {
    // The two points are distances back from l. For l = 1000, a start point of 300 and an end
    // point of 100, the speed is direct below 700, final above 900, and linear in between. With
    // direct 2 and final 1, h = 800 gives 1.5.
    const float a = l - begFinalPoint, b = l - endFinalPoint;
    if (h < a) return directSpeed;
    if (h > b) return finalSpeed;
    // Equal points would divide by zero in the line below.
    if (a == b) return directSpeed;
    return directSpeed - (directSpeed - finalSpeed) / (a - b) * (a - h);
}

GLevelData::GLevelData(GLevelList* list) : m_list(list) {}

GLevelData::~GLevelData() = default;

bool GLevelData::Fail(const std::string& message) {
    m_error = message;
    return false;
}

// ---- field file ---------------------------------------------------------------

bool GLevelData::LoadFieldData(const char* name) {
    if (!LevelFormat::IsSafeLevelFileName(name)) return Fail("the name must stay inside the levels folder");
    size_t size = 0;
    std::unique_ptr<char[]> bytes(ReadWholeFile(LevelPath(name).c_str(), &size));
    // A null result with a nonzero size means the file exists but could not be read; a size of 0
    // means it is missing or empty.
    if (!bytes) return Fail(size ? "the file cannot be read" : "the file is missing or empty");
    return SetFieldData(reinterpret_cast<const uint8_t*>(bytes.get()), size, name);
}

bool GLevelData::SetFieldData(const uint8_t* bytes, size_t size, const char* name) {
    (void)name;
    // The state is reset first, so a failed parse leaves an empty field and ReadBytes then only
    // gives zeros.
    m_fieldSize = 0;
    m_readPos = 0;
    m_field = GFieldFile();
    if (size > UINT32_MAX) return Fail("the file is too large");
    // The buffer only ever grows. m_fieldSize, set only on success, marks how much of it is valid.
    if (size > m_fieldBuffer.size()) m_fieldBuffer.resize(size);
    if (size) std::memcpy(m_fieldBuffer.data(), bytes, size);
    GFieldReader reader(m_fieldBuffer.data(), size);
    GFieldFile field;
    if (!LevelFormat::TransferFieldFile(reader, field)) return Fail(reader.Error());
    m_field = std::move(field);
    m_fieldSize = uint32_t(size);
    return true;
}

int GLevelData::ReadBytes(void* destination, uint32_t n) {
    // For 10 bytes left and n = 16, ten bytes are copied, six are zeroed, and 10 is returned;
    // callers see short reads only through that count.
    const uint32_t left = m_fieldSize - m_readPos;
    const uint32_t copied = n < left ? n : left;
    if (copied) std::memcpy(destination, m_fieldBuffer.data() + m_readPos, copied);
    if (copied < n) std::memset(static_cast<uint8_t*>(destination) + copied, 0, n - copied);
    m_readPos += copied;
    return int(copied);
}

// ---- level configuration -------------------------------------------------------

void GLevelData::ClearConfigLists() {
    m_add.colors.Clear();
    m_add.probability.Clear();
    m_holes.Clear();
    m_targets.Clear();
    m_coins.clear();
    m_chests.clear();
}

bool GLevelData::LoadConfig(const char* name, int difficulty) {
    // ReadConfig clears these lists too, because it can be called directly with an already parsed
    // document.
    ClearConfigLists();
    GXmlDocument doc;
    return LoadLevelXml(doc, name, &m_error) && ReadConfig(&doc, difficulty);
}

bool GLevelData::CheckColor(int color, const char* where) {
    // The usable colours are the smaller of the level's ball kinds and the format's colour count.
    // With 5 kinds, colours 0 to 4 pass.
    const int limit = m_ballKinds < LevelFormat::kColorCount ? m_ballKinds : LevelFormat::kColorCount;
    if (color >= 0 && color < limit) return true;
    return Fail(std::string(where) + " names colour " + std::to_string(color) + "; the colours are 0 to " +
                std::to_string(limit - 1));
}

bool GLevelData::ReadConfig(GXmlNode* document, int difficulty) {
    ClearConfigLists();
    GXmlNode* level = document->GetFirstChild("level");
    if (!level) return Fail("the file has no level element");
    // Difficulty 1 is medium, 2 is hard, and any other value falls back to easy.
    GXmlNode* node = level->GetFirstChild(difficulty == 1 ? "medium" : difficulty == 2 ? "hard" : "easy");

    m_visualTargets.Clear();
    if (GXmlNode* targets = level->GetFirstChild("visual_targets"))
        if (!ReadVisualTargets(targets)) return false;

    m_covers.Clear();
    if (GXmlNode* map = level->GetFirstChild("TSMap")) AttrList(map, "TSMapData", m_covers);

    GXmlNode* holes = level->GetFirstChild("holes");
    if (!holes) return Fail("the holes element is missing");
    // Each hole element adds one entry in document order, and Init looks an entry up by the hole's
    // index.
    m_holeDist = holes->GetAttrFloat("dist", 200);
    for (GXmlNode* hole = holes->GetFirstChild("hole"); hole; hole = holes->GetNextChild(hole, "hole"))
        m_holes.Add(GHoleConfig{0, hole->GetAttrInt("delete_ball_time", 30)});

    GXmlNode* gun = level->GetFirstChild("gun");
    if (!gun) return Fail("the level's gun element is missing");
    m_gunType = gun->GetAttrInt("type", 0);
    m_gunMinX = gun->GetAttrInt("min_x", 400);
    m_gunMaxX = gun->GetAttrInt("max_x", 560);
    // A gun without places fails here; whether each place exists is checked against the field file
    // in CheckConfigAgainstField.
    if (!AttrList(gun, "places", m_gunPlaces)) return Fail("the gun's places list is missing");
    GXmlNode* rules = node ? node->GetFirstChild("gun") : nullptr;
    if (!rules) return Fail("the gun element of the difficulty is missing");
    m_gunSpeed = float(rules->GetAttrInt("speed", 25));
    // An arc shot takes distance / speed frames: a shooter needs a speed.
    if (m_gunSpeed < 1) return Fail("the gun's shot speed is below 1");
    m_gunProbability = rules->GetAttrInt("probability", 0);
    m_gunMaxRepeat = rules->GetAttrInt("max_repeat", 0);

    if (GXmlNode* chests = level->GetFirstChild("chests"))
        if (!ReadChests(chests)) return false;

    // The order matters: the speeds must be read before CheckSpeeds, and the bonus table must be
    // filled before the laser's speed is checked.
    if (!ReadAdd(node->GetFirstChild("add"))) return false;
    ReadSpeeds(node->GetFirstChild("speed"));
    if (!CheckSpeeds()) return false;
    ReadTargets(node->GetFirstChild("targets"));
    for (const GLevelTarget& t : m_targets)
        if (!CheckColor(t.color, "a level target")) return false;

    // The defaults come from the level list, so a difficulty section may leave out delete, insert,
    // explosion and bonus level.
    m_deleteBallsCount = AttrInt(node->GetFirstChild("delete"), "balls_count", int(m_list->GetDefaultDeleteBallsCount()));
    GXmlNode* insert = node->GetFirstChild("insert");
    m_insertTime = AttrInt(insert, "time", int(m_list->GetDefaultInsertTime()));
    m_insertAfterDelay = AttrInt(insert, "after_delay", int(m_list->GetDefaultInsertAfterDelay()));
    if (!ReadBonuses(node->GetFirstChild("bonuses"))) return false;
    // The laser lends the shooter its speed while it lasts.
    for (int32_t type : m_bonusTypes)
        if (type == kBonusLaser && !(m_bonusTable[kBonusLaser].speed >= 1))
            return Fail("the laser's shot speed is below 1");
    if (GXmlNode* coins = node->GetFirstChild("coins"))
        if (!ReadCoins(coins)) return false;
    const int diameter = AttrInt(node->GetFirstChild("explosion"), "diameter", m_list->GetDefaultExplosionDiameter());
    // Only the square of the half-diameter is kept, using whole-number division: diameter 101
    // gives 50·50 = 2500. Very large diameters are capped at INT32_MAX.
    m_explosionRadiusSq = int(std::min<int64_t>(int64_t(diameter / 2) * (diameter / 2), INT32_MAX));
    m_bonusLevelTime = AttrInt(node->GetFirstChild("bonuslevel"), "time", m_list->GetDefaultBonusLevelTime());
    return true;
}

bool GLevelData::ReadVisualTargets(GXmlNode* element) {
    m_grey = element->GetAttrInt("grey", 1);
    for (GXmlNode* t = element->GetFirstChild("visual_target"); t; t = element->GetNextChild(t, "visual_target")) {
        GVisualTarget target;
        target.color = t->GetAttrInt("color", -1);
        target.clip = t->GetAttrString("clip", "");
        const int layer = t->GetAttrInt("layer", 1);
        // The layer is clamped to 0 or 1.
        target.layer = layer < 0 ? 0 : layer > 1 ? 1 : layer;
        target.j = t->GetAttrInt("j", -1);
        target.posX = int16_t(t->GetAttrInt("pos_x", -1));
        target.posY = int16_t(t->GetAttrInt("pos_y", -1));
        target.posPartX = int16_t(t->GetAttrInt("pos_part_x", 0));
        target.posPartY = int16_t(t->GetAttrInt("pos_part_y", 200));
        target.state = -1;
        // A visual target's colour only matches level targets: it indexes no
        // table, and one outside the ball colours is a decoration, reached
        // from the start.
        m_visualTargets.Add(target);
    }
    // A level without visual targets still loads; only an alert is shown.
    if (m_visualTargets.IsEmpty()) ShowAlert("LoadVisualTargetDatas - Visual targets are not defined!");
    return true;
}

bool GLevelData::ReadChests(GXmlNode* element) {
    int index = 0;
    for (GXmlNode* c = element->GetFirstChild("chest"); c; c = element->GetNextChild(c, "chest"), ++index) {
        const std::string where = "chest " + std::to_string(index);
        // Each chest is heap-allocated and only added once every check has passed, so a failed
        // chest adds nothing.
        auto chest = std::make_unique<GChestInfo>();
        struct IntField {
            const char* name;
            int32_t* value;
        };
        // Every attribute is required; -1 counts as missing.
        auto ints = [&](std::initializer_list<IntField> fields) {
            for (const IntField& f : fields) {
                *f.value = c->GetAttrInt(f.name, -1);
                // Fail returns false, so the first missing attribute ends the lambda, and the
                // caller returns at once.
                if (*f.value == -1) return Fail(where + " lacks " + f.name);
            }
            return true;
        };
        if (!ints({{"barrier_id", &chest->barrierId},
                   {"change_frame_time", &chest->changeFrameTime},
                   {"open_time", &chest->openTime}}))
            return false;
        chest->firstFrame = c->GetAttrString("first_frame", "");
        if (chest->firstFrame.IsEmpty()) return Fail(where + " lacks first_frame");
        if (!ints({{"frame_count", &chest->frameCount}, {"lid_x", &chest->lidX}, {"lid_y", &chest->lidY}}))
            return false;
        if (!AttrList(c, "lid_offs_x", chest->lidOffsX) || !AttrList(c, "lid_offs_y", chest->lidOffsY))
            return Fail(where + " lacks a lid offset list");
        // Exactly one lid offset pair is needed per animation frame.
        if (int(chest->lidOffsX.Count()) != chest->frameCount || int(chest->lidOffsY.Count()) != chest->frameCount)
            return Fail(where + ": the lid offset lists must hold frame_count values");
        if (!ints({{"particles_id", &chest->particlesId},
                   {"particles_offs_x", &chest->particlesOffsX},
                   {"particles_offs_y", &chest->particlesOffsY},
                   {"particles_delay", &chest->particlesDelay},
                   {"particles_time", &chest->particlesTime}}))
            return false;
        m_chests.push_back(std::move(chest));
    }
    return true;
}

bool GLevelData::ReadAdd(GXmlNode* add) {
    if (!add) return Fail("the add element is missing");
    m_add.dist = add->GetAttrFloat("dist", 100);
    m_add.begTime = add->GetAttrInt("beg_time", 1000);
    m_add.endTime = add->GetAttrInt("end_time", 1000);
    m_add.stepTimeCount = add->GetAttrFloat("step_time_count", 0);
    m_add.begBallsCount = add->GetAttrInt("beg_balls_count", 12);
    m_add.endBallsCount = add->GetAttrInt("end_balls_count", 12);
    // A default of -1 here follows the same convention as elsewhere, so a missing value can be
    // told apart from 0.
    m_add.stepBallsCount = add->GetAttrFloat("step_balls_count", -1);
    m_add.portionsBalls = add->GetAttrInt("portions_balls", 50);
    if (!AttrList(add, "probability", m_add.probability)) return Fail("the add element lacks its probability list");
    if (!AttrList(add, "colors", m_add.colors)) return Fail("the add element lacks its colors list");
    for (int32_t color : m_add.colors)
        if (!CheckColor(color, "the add element")) return false;
    return true;
}

// A missing speed element leaves every speed at the level list's defaults.
void GLevelData::ReadSpeeds(GXmlNode* speed) { m_speeds.Read(speed, m_list->GetDefaultSpeeds()); }

// Speeds and points must be numbers and ramp times must not run backwards;
// a ramp of no length and equal final points are sound (see GLevelSpeeds).
bool GLevelData::CheckSpeeds() {
    const GLevelSpeeds& s = m_speeds;
    const float all[] = {s.directSpeed,     s.begDirectSpeed, s.begDirectTime, s.newDirectSpeed,
                         s.newDirectTime,   s.endDirectSpeed, s.endDirectTime, s.endReverseSpeed,
                         s.reverseTime,     s.begFinalPoint,  s.endFinalPoint, s.finalSpeed};
    for (float v : all)
        if (!std::isfinite(v)) return Fail("a chain speed is not a finite number");
    if (s.begDirectTime < 0 || s.newDirectTime < 0 || s.endDirectTime < 0 || s.reverseTime < 0)
        return Fail("a chain speed ramp time is negative");
    return true;
}

void GLevelData::ReadTargets(GXmlNode* element) {
    GArray<int32_t> colors, balls, total;
    // A missing list means the difficulty has no level targets; this is not an error.
    if (!AttrList(element, "colors", colors) || !AttrList(element, "balls", balls) || !AttrList(element, "total", total))
        return;
    if (balls.Count() != colors.Count()) {
        ShowAlert("LoadLevelTargetDatas - balls != colors");
        return;
    }
    if (total.Count() != colors.Count()) {
        ShowAlert("LoadLevelTargetDatas - total != colors");
        return;
    }
    for (uint32_t i = 0; i < colors.Count(); ++i)
        if (total[i] != 0) m_targets.Add(GLevelTarget{colors[i], balls[i], total[i], 0});
}

bool GLevelData::ReadBonuses(GXmlNode* element) {
    m_bonusTypes.Clear();
    // Every row is reset, so bonus types the difficulty leaves out keep no data from an earlier
    // level.
    for (GBonusInfo& row : m_bonusTable) row = GBonusInfo();
    m_bonusTotal = 0;
    m_bonusTime = 0;
    m_bonusStart.Clear();
    if (!element) return true;
    m_bonusTime = element->GetAttrInt("time", m_list->GetDefaultBonusTime());
    m_bonusStart = element->GetAttrString("start", "");
    for (const LevelBonuses::Child& child : LevelBonuses::kChildren) {
        GXmlNode* c = element->GetFirstChild(child.name);
        if (!c) continue;
        const GBonusInfo& d = *m_list->GetBonusInfo(child.type);
        const int probability = c->GetAttrInt("probability", d.probability);
        // A probability of 0, from the file or the default, leaves that type out of m_bonusTypes
        // completely.
        if (probability == 0) continue;
        GBonusInfo& row = m_bonusTable[child.type];
        row.probability = probability;
        const int width = LevelBonuses::ReadRow(c, child, d, row);
        // The width is stored as the square of its half: 50 gives 25·25 = 625.
        if (child.reads & LevelBonuses::kWidth) row.width = float(int64_t(width / 2) * (width / 2));
        m_bonusTypes.Add(child.type);
    }
    // Cumulative: a random r in [0, total) picks the first type whose value
    // is at least r.
    int64_t sum = 0;
    for (int32_t type : m_bonusTypes)
        if (!AddUp(sum, m_bonusTable[type].probability, &m_bonusTable[type].probability))
            return Fail("the bonus probabilities add up beyond the range of numbers");
    // AddUp keeps the sum within 32 bits, so this conversion cannot overflow.
    m_bonusTotal = int(sum);
    return true;
}

bool GLevelData::ReadCoins(GXmlNode* element) {
    int index = 0;
    for (GXmlNode* c = element->GetFirstChild("coin"); c; c = element->GetNextChild(c, "coin"), ++index) {
        const std::string where = "coin " + std::to_string(index);
        auto coin = std::make_unique<GCoinPlace>();
        struct {
            const char* name;
            int32_t* value;
        } const fields[] = {{"x", &coin->x},
                            {"y", &coin->y},
                            {"beg_nonexist_time", &coin->begNonexistTime},
                            {"appear_time", &coin->appearTime},
                            {"exist_time", &coin->existTime},
                            {"disappear_time", &coin->disappearTime},
                            {"nonexist_time", &coin->nonexistTime}};
        for (const auto& f : fields) {
            *f.value = c->GetAttrInt(f.name, -1);
            // A real value of -1 cannot be told apart from a missing attribute and is refused.
            if (*f.value == -1) return Fail(where + " lacks " + f.name);
        }
        GArray<int32_t> probabilities;
        if (!AttrList(c, "types", coin->types) || !AttrList(c, "probabilities", probabilities))
            return Fail(where + " lacks its types or probabilities list");
        if (probabilities.Count() != coin->types.Count())
            return Fail(where + ": types and probabilities must have the same length");
        for (int32_t type : coin->types)
            if (type < 0) return Fail(where + " names coin type " + std::to_string(type));
        // A draw below the total must find its type: no probability is
        // negative and at least one is positive.
        int64_t sum = 0;
        for (int32_t p : probabilities) {
            int32_t cumulative = 0;
            if (p < 0) return Fail(where + ": a probability is negative");
            if (!AddUp(sum, p, &cumulative)) return Fail(where + ": the probabilities add up beyond the range of numbers");
            coin->probabilities.Add(cumulative);
        }
        // A total of 0 would leave no range to draw in.
        if (sum < 1) return Fail(where + ": the probabilities add up to nothing");
        coin->totalProbability = int32_t(sum);
        m_coins.push_back(std::move(coin));
    }
    return true;
}

const GBonusInfo* GLevelData::GetBonusInfo(int type) const {
    // Types outside the table give null instead of reading past its end.
    return type >= 0 && type < LevelFormat::kBonusRows ? &m_bonusTable[type] : nullptr;
}

const GCoinPlace* GLevelData::GetCoinPlace(int i) const {
    return i >= 0 && i < int(m_coins.size()) ? m_coins[size_t(i)].get() : nullptr;
}

const GChestInfo* GLevelData::GetChestInfo(int i) const {
    return i >= 0 && i < int(m_chests.size()) ? m_chests[size_t(i)].get() : nullptr;
}

bool GLevelData::CheckConfigAgainstField() {
    // More field holes than configured entries would make GHole::Init fail its index check; more
    // entries than holes are allowed.
    if (m_field.holes.size() > m_holes.Count())
        return Fail("the field file has " + std::to_string(m_field.holes.size()) + " hole(s), the configuration " +
                    std::to_string(m_holes.Count()) + " hole entries");
    // The field's main shooter place plus its extra ones, so the places are numbered 0 to
    // extra.size().
    const size_t places = 1 + m_field.shooter.extra.size();
    if (m_gunPlaces.IsEmpty()) return Fail("the gun's places list is empty");
    for (int32_t place : m_gunPlaces)
        if (place < 0 || size_t(place) >= places)
            return Fail("gun place " + std::to_string(place) + " is not among the field file's " +
                        std::to_string(places) + " place(s)");
    return true;
}

// ---- Com file ---------------------------------------------------------------------

bool GLevelData::LoadCom(const char* name) {
    m_interior.Clear();
    GXmlDocument doc;
    return LoadLevelXml(doc, name, &m_error) && ReadCom(&doc);
}

bool GLevelData::ReadCom(GXmlNode* document) {
    m_interior.Clear();
    GXmlNode* level = document->GetFirstChild("level");
    if (!level) return Fail("the file has no level element");
    if (GXmlNode* clips = level->GetFirstChild("interior_clips")) {
        for (GXmlNode* c = clips->GetFirstChild("clip"); c; c = clips->GetNextChild(c, "clip")) {
            GInteriorClip clip;
            clip.frameName = c->GetAttrString("frame_name", "");
            // Only frame_name is required; position and stage default to 0, and the layer defaults
            // to bottom.
            if (clip.frameName.IsEmpty()) return Fail("an interior clip lacks its frame_name");
            clip.x = c->GetAttrInt("x", 0);
            clip.y = c->GetAttrInt("y", 0);
            clip.stage = c->GetAttrInt("stage", 0);
            clip.layer = c->GetAttrString("layer", "bottom");
            m_interior.Add(clip);
        }
    }
    m_gunSubstrate.Clear();
    if (GXmlNode* substrate = level->GetFirstChild("gun_substrate_clip"))
        m_gunSubstrate = substrate->GetAttrString("frame_name", "");
    return true;
}
