/*
 * Loads the list of rooms, stages and levels and the level defaults from their XML files, and owns
 * the one level data object that LoadLevel fills. Load creates that object on its first call, then
 * reads the level list and then the defaults; LoadLevel returns false until the object exists. The
 * lookups walk room, stage and level by index and answer null or zero when an index is out of
 * range. LoadLevel pulls an entry's three files through the data object and checks the
 * configuration against the field file.
 */
#include "game/play/GLevelList.h"

#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"

namespace {

// The text cut to at most max bytes without splitting a UTF-8 sequence.
std::string CutUtf8(std::string text, size_t max) {
    if (text.size() <= max) return text;
    // text[end] is the first byte dropped. While it is a continuation byte (10xxxxxx), the cut
    // moves back to the lead byte of its sequence. For example, cutting the two bytes C3 A9 of "é"
    // to max 1: text[1] is A9, so end goes to 0 and the result is empty.
    size_t end = max;
    while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

}  // namespace

GLevelList::GLevelList() = default;

GLevelList::~GLevelList() = default;

void GLevelList::SetBallKindCount(int count) {
    // The count is kept here as well, so a data object that Load creates later still gets it.
    m_ballKinds = count;
    if (m_data) m_data->SetBallKindCount(count);
}

bool GLevelList::Load() {
    // The data object is created once and reused for every level, while the level list is freed
    // and read again on each call.
    if (!m_data) {
        m_data = std::make_unique<GLevelData>(this);
        m_data->SetBallKindCount(m_ballKinds);
    }
    FreeLevels();
    // Each file that fails is named in the log with the reason.
    GXmlDocument doc;
    // The level list is read before the defaults, and a failure of either stops loading there.
    if (!LoadXmlLogged(doc, kLevelsFile, ScramblerKeys::kLevelXml, nullptr)) return false;
    if (!ReadLevels(&doc)) {
        GDefaultHtmlLog::Instance().Error("Cannot read %s: its list of levels is missing or incomplete",
                                          ShownPath(kLevelsFile).c_str());
        return false;
    }
    GXmlDocument defaults;
    if (!LoadXmlLogged(defaults, kDefaultsFile, ScramblerKeys::kLevelXml, nullptr)) return false;
    if (!ReadDefaults(&defaults)) {
        GDefaultHtmlLog::Instance().Error("Cannot read %s: its level defaults are incomplete",
                                          ShownPath(kDefaultsFile).c_str());
        return false;
    }
    return true;
}

bool GLevelList::ReadLevels(GXmlNode* document) {
    // If a level fails part way, the rooms, stages and levels read before it stay in place and
    // Load reports false.
    FreeLevels();
    GXmlNode* levels = document->GetFirstChild("levels");
    if (!levels) return false;
    for (GXmlNode* r = levels->GetFirstChild("room"); r; r = levels->GetNextChild(r, "room")) {
        m_rooms.push_back(std::make_unique<Room>());
        Room& room = *m_rooms.back();
        for (GXmlNode* s = r->GetFirstChild("stage"); s; s = r->GetNextChild(s, "stage")) {
            room.push_back(std::make_unique<GLevelStage>());
            GLevelStage& stage = *room.back();
            stage.smallBox = s->GetAttrString("SmallBox", "");
            stage.largeBox = s->GetAttrString("LargeBox", "");
            // The stage's BgColor is copied into each of its levels.
            const int bgColor = s->GetAttrInt("BgColor", 0);
            for (GXmlNode* l = s->GetFirstChild("level"); l; l = s->GetNextChild(l, "level")) {
                stage.levels.push_back(std::make_unique<GLevelEntry>());
                GLevelEntry& entry = *stage.levels.back();
                entry.config = l->GetAttrString("Config", "");
                // A level that lacks Config, FieldData or Com, or whose Background is 0, ends the
                // whole read with false.
                if (entry.config.IsEmpty()) return false;
                entry.background = l->GetAttrInt("Background", 0);
                if (entry.background == 0) return false;
                entry.fieldData = l->GetAttrString("FieldData", "");
                if (entry.fieldData.IsEmpty()) return false;
                entry.com = l->GetAttrString("Com", "");
                if (entry.com.IsEmpty()) return false;
                // Jewelry is a comma-separated list, and MaxCustomers defaults to -1.
                entry.jewelry = l->GetAttrString("Jewelry", "").Split(GString(","));
                entry.maxCustomers = l->GetAttrInt("MaxCustomers", -1);
                entry.bgColor = bgColor;
            }
        }
    }
    return true;
}

bool GLevelList::ReadDefaults(GXmlNode* document) {
    GXmlNode* root = document->GetFirstChild("default");
    if (!root) return false;

    GXmlNode* speed = root->GetFirstChild("speed");
    if (!speed) return false;
    // Any missing speed attribute takes the built-in value of GLevelSpeeds.
    m_speeds.Read(speed, GLevelSpeeds());

    // Each element read from here on (delete, insert, balls, bonuslevel, bonuses and explosion)
    // must be present, or the defaults count as incomplete.
    GXmlNode* del = root->GetFirstChild("delete");
    if (!del) return false;
    m_deleteBallsCount = del->GetAttrFloat("balls_count", 3);
    GXmlNode* insert = root->GetFirstChild("insert");
    if (!insert) return false;
    m_insertTime = insert->GetAttrFloat("time", 6);
    m_insertAfterDelay = insert->GetAttrFloat("after_delay", 1);

    GXmlNode* balls = root->GetFirstChild("balls");
    if (!balls) return false;
    // The first "ball" child and every element after it, whatever its name.
    GXmlNode* ball = balls->GetFirstChild("ball");
    for (; ball; ball = balls->GetNextChild(ball)) {
        const int color = ball->GetAttrInt("color", -1);
        // Colours outside 0..23 are skipped, as is a child without a color attribute, which reads
        // as -1. When a colour appears twice, the later element's points are kept.
        if (color < 0 || color >= LevelFormat::kColorCount) continue;
        m_points[color].points = ball->GetAttrInt("points", -1);
        m_points[color].bpoints = ball->GetAttrInt("bpoints", -1);
    }

    GXmlNode* bonusLevel = root->GetFirstChild("bonuslevel");
    if (!bonusLevel) return false;
    m_bonusLevelTime = bonusLevel->GetAttrInt("time", 2000);

    GXmlNode* bonuses = root->GetFirstChild("bonuses");
    if (!bonuses) return false;
    m_bonusTime = bonuses->GetAttrInt("time", 500);
    // Every child named in kChildren must exist, and its row is built from that child's built-in
    // values.
    for (const LevelBonuses::Child& child : LevelBonuses::kChildren) {
        GXmlNode* c = bonuses->GetFirstChild(child.name);
        if (!c) return false;
        const GBonusInfo builtIn = LevelBonuses::BuiltInRow(child);
        GBonusInfo& row = m_bonusTable[child.type];
        // ReadRow reads every attribute except the probability, so the probability is read here.
        row.probability = c->GetAttrInt("probability", builtIn.probability);
        const int width = LevelBonuses::ReadRow(c, child, builtIn, row);
        // The defaults row keeps the width as read; a level's lumbago row holds the squared
        // half-width instead.
        if (child.reads & LevelBonuses::kWidth) row.width = float(width);
    }

    GXmlNode* explosion = root->GetFirstChild("explosion");
    if (!explosion) return false;
    // A missing diameter means 199.
    m_explosionDiameter = explosion->GetAttrInt("diameter", 199);
    return true;
}

int GLevelList::GetStageCount(int room) const {
    // The unsigned cast turns a negative room into a huge index, so it fails the same bound test
    // as a room that is too large.
    return unsigned(room) < m_rooms.size() ? int(m_rooms[size_t(room)]->size()) : 0;
}

int GLevelList::GetLevelCount(int room, int stage) const {
    const GLevelStage* s = GetStage(room, stage);
    return s ? int(s->levels.size()) : 0;
}

const GLevelStage* GLevelList::GetStage(int room, int stage) const {
    // An invalid room has 0 stages, so any stage fails here, and m_rooms is indexed only with a
    // valid room.
    if (unsigned(stage) >= unsigned(GetStageCount(room))) return nullptr;
    return (*m_rooms[size_t(room)])[size_t(stage)].get();
}

const GLevelEntry* GLevelList::GetLevel(int room, int stage, int level) const {
    const GLevelStage* s = GetStage(room, stage);
    if (!s || unsigned(level) >= s->levels.size()) return nullptr;
    return s->levels[size_t(level)].get();
}

const GLevelEntry* GLevelList::GetCurrentLevelEntry() const {
    // After a failed LoadLevel the indices are -1, so this returns null.
    return m_data ? GetLevel(m_data->GetRoomIndex(), m_data->GetStageIndex(), m_data->GetLevelIndex()) : nullptr;
}

const GBonusInfo* GLevelList::GetBonusInfo(int type) const {
    return type >= 0 && type < LevelFormat::kBonusRows ? &m_bonusTable[type] : nullptr;
}

const GBallPoints* GLevelList::GetBallPoints(int color) const {
    return color >= 0 && color < LevelFormat::kColorCount ? &m_points[color] : nullptr;
}

void GLevelList::Alert(const char* what, const GString& name, const std::string& reason) {
    // The alert's text is held to 255 bytes.
    const std::string text = CutUtf8(std::string(what) + name.CStr() + " (" + reason + ")", 255);
    // The same cut text, never split inside a UTF-8 character, goes to both the log and the alert.
    GDefaultHtmlLog::Instance().Error("%s", text.c_str());
    ShowAlert(text.c_str());
}

bool GLevelList::LoadLevel(int room, int stage, int level, int difficulty) {
    GLevelData* data = m_data.get();
    // If the same level and difficulty as last time is asked for, nothing is read again; only the
    // field read position is rewound, so the field's set-up can pull its bytes from the start.
    if (data && data->GetRoomIndex() == room && data->GetStageIndex() == stage && data->GetLevelIndex() == level &&
        data->GetDifficulty() == difficulty) {
        data->SetReadPosition(0);
        return true;
    }
    // GetLevelCount also checks room and stage, so GetLevel below cannot return null.
    if (!data || unsigned(level) >= unsigned(GetLevelCount(room, stage))) return false;
    // A failed load forgets the level, so that asking again reads its files.
    data->SetRoomIndex(-1);
    data->SetStageIndex(-1);
    data->SetLevelIndex(-1);
    const GLevelEntry& entry = *GetLevel(room, stage, level);
    // The three files load in turn, and each failure raises an alert with the data object's
    // reason. CheckConfigAgainstField runs last because it compares the loaded configuration with
    // the loaded field file.
    if (!data->LoadFieldData(entry.fieldData)) {
        Alert("Failed to load level data: ", entry.fieldData, data->GetLastError());
        return false;
    }
    if (!data->LoadConfig(entry.config, difficulty)) {
        Alert("Failed to load level configuration: ", entry.config, data->GetLastError());
        return false;
    }
    if (!data->LoadCom(entry.com)) {
        Alert("Failed to load level configuration: ", entry.com, data->GetLastError());
        return false;
    }
    if (!data->CheckConfigAgainstField()) {
        Alert("Failed to load level configuration: ", entry.config, data->GetLastError());
        return false;
    }
    // Only a full success records the level's identity, which the cache test at the top compares
    // against.
    data->SetRoomIndex(room);
    data->SetStageIndex(stage);
    data->SetLevelIndex(level);
    data->SetDifficulty(difficulty);
    return true;
}
