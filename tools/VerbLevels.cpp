// levels <source folder> <data folder> <ball kinds>: the level writer.
// Writes the levels folder "800x600/GAME/LEVELS" of the data folder from the
// plain sources of the source folder:
//  - each level source "<name>.lvl" (see tools/LevelSource.h) becomes the
//    field file "<name>.dat";
//  - each XML file (levels.xml, leveld.xml, the level configurations and Com
//    files) is written scrambled with the level key; a configuration whose
//    level source has covers gets their TSMap list;
//  - each level of levels.xml gets its background, the numbered picture
//    "Data<n>.dat" with its track drawn in.
// Then it reads the whole set back through the game's own level list and
// refuses it unless every level loads at every difficulty without an alert
// and can be won: each target colour is a colour of the level, has a visual
// target, and its total can be reached with the balls the level sends.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/GScramblerKeys.h"
#include "core/GXml.h"
#include "game/play/GLevelList.h"
#include "graphics/GImageLoaders.h"
#include "platform/GHeadlessPlatform.h"
#include "tools/LevelSource.h"
#include "tools/ToolVerbs.h"
#include "tools/VerbImageSource.h"

namespace fs = std::filesystem;

namespace {

bool ReadText(const fs::path& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    *text = s.str();
    return true;
}

// The background's look by room, stage and level.
void DrawBackground(LevelCanvas& canvas, const LevelSource& level, int room, int stage, int index) {
    static const uint32_t kSkies[][2] = {
        {0x1E4A3A, 0x0E2A22}, {0x2C5A30, 0x123018}, {0x3A5A2A, 0x1C2E10},  // room 1: gardens
        {0x24204E, 0x0C0A26}, {0x3A1E4E, 0x160A24}, {0x1E2E5A, 0x0A1230},  // room 2: night halls
    };
    static const uint32_t kBeds[] = {0xC8A46E, 0xB89060, 0xD0B080, 0x8A80B8, 0xA078B0, 0x7890C8};
    const int theme = (room % 2) * 3 + stage % 3;
    canvas.Gradient(kSkies[theme][0], kSkies[theme][1]);
    canvas.Texture(index + stage, uint32_t(1000 * room + 100 * stage + index + 7));
    LevelTrackStyle style;
    style.bed = kBeds[theme];
    style.groove = 0x0A0A0A;
    style.shine = 0xFFFFF0;
    style.stone = room % 2 ? 0x5A5470 : 0x6E6A5A;
    DrawLevelTrack(canvas, level.field, level.CoverList(), style);
}

// Balls a level sends, by the portions of its add element.
long BallsSent(const GLevelEmission& add) {
    long sum = 0;
    const float step = add.stepBallsCount;
    const long growing = step != 0 ? std::lround((add.begBallsCount - add.endBallsCount) / step) : 0;
    for (long n = 0; n < add.portionsBalls; ++n)
        sum += n < growing ? long(add.begBallsCount + float(n) * step) : add.endBallsCount;
    return sum;
}

// What a level must hold beyond what the loader checks; empty when fine.
std::string CheckPlayable(const GLevelData& d) {
    const GArray<int32_t>& colors = d.GetColors();
    if (d.GetLevelTargets().IsEmpty()) return "the level has no targets";
    const long sent = BallsSent(d.GetEmission());
    for (const GLevelTarget& t : d.GetLevelTargets()) {
        const std::string which = "target colour " + std::to_string(t.color);
        if (std::find(colors.begin(), colors.end(), t.color) == colors.end()) return which + " is not sent";
        bool shown = false;
        for (const GVisualTarget& v : d.GetVisualTargets()) shown |= v.color == t.color && !v.clip.IsEmpty();
        if (!shown) return which + " has no visual target";
        if (t.balls > d.GetMinGroup()) return which + " asks for groups above the smallest group";
        if (sent / long(colors.Count()) < long(t.total))
            return which + ": " + std::to_string(t.total) + " balls cannot come out of the " + std::to_string(sent) +
                   " balls sent";
    }
    return std::string();
}

int CheckLevelSet(const fs::path& dataFolder, int ballKinds) {
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    char old[PATH_MAX];
    if (!getcwd(old, sizeof old) || chdir(dataFolder.c_str()) != 0) return 1;
    int failures = 0;
    GLevelList list;
    list.SetBallKindCount(ballKinds);
    if (!list.Load()) {
        std::fprintf(stderr, "levels: levels.xml or leveld.xml does not load\n");
        failures = 1;
    }
    for (int r = 0; r < list.GetRoomCount(); ++r)
        for (int s = 0; s < list.GetStageCount(r); ++s)
            for (int l = 0; l < list.GetLevelCount(r, s); ++l)
                for (int difficulty = 0; difficulty < 3; ++difficulty) {
                    const size_t alerts = platform.alerts.size();
                    std::string problem;
                    if (!list.LoadLevel(r, s, l, difficulty))
                        problem = "does not load";
                    else if (platform.alerts.size() != alerts)
                        problem = "alerts";
                    else
                        problem = CheckPlayable(*list.GetLevelData());
                    for (size_t a = alerts; a < platform.alerts.size(); ++a)
                        std::fprintf(stderr, "levels: alert: %s\n", platform.alerts[a].c_str());
                    if (!problem.empty()) {
                        std::fprintf(stderr, "levels: room %d stage %d level %d difficulty %d: %s\n", r, s, l,
                                     difficulty, problem.c_str());
                        ++failures;
                    }
                }
    if (chdir(old) != 0) return 1;
    return failures ? 1 : 0;
}

int Levels(const std::vector<std::string>& args) {
    if (args.size() != 3) return 2;
    const fs::path source = args[0], data = fs::absolute(args[1]);
    const int ballKinds = std::atoi(args[2].c_str());
    const fs::path out = data / "800x600" / "GAME" / "LEVELS";
    std::error_code ec;
    fs::create_directories(out, ec);

    std::map<std::string, LevelSource> levels;      // by file stem
    std::map<std::string, std::vector<int>> covers;  // by configuration name
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(source, ec)) files.push_back(e.path());
    if (ec) {
        std::fprintf(stderr, "levels: cannot list %s\n", source.c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        if (file.extension() != ".lvl") continue;
        std::string text, error;
        LevelSource level;
        if (!ReadText(file, &text) || !ParseLevelSource(text, &level, &error)) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), error.empty() ? "cannot be read" : error.c_str());
            return 1;
        }
        GFieldWriter writer;
        if (!LevelFormat::TransferFieldFile(writer, level.field)) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), writer.Error().c_str());
            return 1;
        }
        if (!WriteToolFile((out / (file.stem().string() + ".dat")).string(), writer.Bytes())) return 1;
        const std::vector<int> list = level.CoverList();
        if (!list.empty()) {
            if (covers.count(level.config) && covers[level.config] != list) {
                std::fprintf(stderr, "%s: %s goes with other covers elsewhere\n", file.c_str(), level.config.c_str());
                return 1;
            }
            covers[level.config] = list;
        }
        levels[file.stem().string()] = std::move(level);
    }
    for (const fs::path& file : files) {
        if (file.extension() != ".xml") continue;
        GXmlDocument doc;
        if (!doc.Load(file.c_str(), 0)) {
            std::fprintf(stderr, "%s: cannot be read or is no well-formed XML\n", file.c_str());
            return 1;
        }
        const auto cover = covers.find(file.filename().string());
        if (cover != covers.end()) {
            GXmlNode* root = doc.GetFirstChild("level");
            if (!root || root->GetFirstChild("TSMap")) {
                std::fprintf(stderr, "%s: the covers come from the level source; leave TSMap out\n", file.c_str());
                return 1;
            }
            GArray<int32_t> values;
            for (int v : cover->second) values.Add(v);
            static_cast<GXmlDocument*>(root)->AddChild("TSMap")->SetAttrIntList("TSMapData", values, ", ");
        }
        if (!doc.Save((out / file.filename()).c_str(), ScramblerKeys::kLevelXml)) {
            std::fprintf(stderr, "levels: cannot write %s\n", (out / file.filename()).c_str());
            return 1;
        }
    }

    // Backgrounds, one for each level of the list.
    GXmlDocument list;
    if (!list.Load((source / "levels.xml").c_str(), 0) || !list.GetFirstChild("levels")) {
        std::fprintf(stderr, "levels: %s/levels.xml cannot be read\n", source.c_str());
        return 1;
    }
    std::set<int> numbers;
    GXmlNode* root = list.GetFirstChild("levels");
    int r = 0;
    for (GXmlNode* room = root->GetFirstChild("room"); room; room = root->GetNextChild(room, "room"), ++r) {
        int s = 0;
        for (GXmlNode* stage = room->GetFirstChild("stage"); stage; stage = room->GetNextChild(stage, "stage"), ++s) {
            int l = 0;
            for (GXmlNode* level = stage->GetFirstChild("level"); level;
                 level = stage->GetNextChild(level, "level"), ++l) {
                const int number = level->GetAttrInt("Background", 0);
                const std::string field = level->GetAttrString("FieldData", "").CStr();
                const auto found = levels.find(fs::path(field).stem().string());
                if (found == levels.end() || !numbers.insert(number).second) {
                    std::fprintf(stderr, "levels: %s has no source or shares background %d\n", field.c_str(), number);
                    return 1;
                }
                LevelCanvas canvas(800, 600);
                DrawBackground(canvas, found->second, r, s, l);
                std::vector<uint8_t> bytes;
                const std::vector<uint8_t> bgr = canvas.Bgr();
                if (!BuildJpegDataFile(bgr.data(), 800, 600, 88, &bytes) ||
                    !WriteToolFile((out / ("Data" + std::to_string(number) + ".dat")).string(), bytes))
                    return 1;
            }
        }
    }
    return CheckLevelSet(data, ballKinds);
}

ToolVerb reg("levels", "<source folder> <data folder> <ball kinds>", Levels);

}  // namespace
