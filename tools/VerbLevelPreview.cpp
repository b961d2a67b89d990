// level-preview <data folder> <picture folder>: draws every level of the
// data folder's level list as the game reads it, so that a person can look
// at the whole set: "r<room>s<stage>l<level>.jpg" for each level (paths in
// colour with chevrons along their sense, the queue segment grey, covered
// stretches dashed, the protected-bonus marker yellow, holes red, barriers
// grey, shooter places white, visual targets as squares of their colour and
// chests as gold boxes) and "levels.jpg", all of them on one sheet with a row
// for each stage.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/play/GLevelList.h"
#include "platform/GHeadlessPlatform.h"
#include "tools/LevelCanvas.h"
#include "tools/ToolVerbs.h"

namespace fs = std::filesystem;

namespace {

const uint32_t kBallColours[] = {0xE03A30, 0x3CC060, 0x3A6CE8, 0xE8B830, 0xA850E0, 0x40D0D0};

void DrawPreview(LevelCanvas& canvas, const GLevelData& d) {
    canvas.Gradient(0x20242C, 0x14161C);
    std::vector<int> covers(d.GetCoverList().begin(), d.GetCoverList().end());
    LevelTrackStyle style;
    style.preview = true;
    style.stone = 0x8C8C8C;
    DrawLevelTrack(canvas, d.GetFieldFile(), covers, style);
    for (const GVisualTarget& v : d.GetVisualTargets()) {
        const uint32_t colour = v.color >= 0 && v.color < 6 ? kBallColours[v.color] : 0xC0C0C0;
        canvas.ClearMask();
        const float x = v.posX, y = v.posY;
        canvas.MaskTriangle({x, y}, {x + 24, y}, {x + 24, y + 24});
        canvas.MaskTriangle({x, y}, {x + 24, y + 24}, {x, y + 24});
        canvas.Composite(colour, 1);
    }
    for (int i = 0; i < d.GetChestCount(); ++i) {
        const GChestInfo& c = *d.GetChestInfo(i);
        canvas.ClearMask();
        const float x = float(c.lidX), y = float(c.lidY);
        canvas.MaskTriangle({x, y}, {x + 40, y}, {x + 40, y + 28});
        canvas.MaskTriangle({x, y}, {x + 40, y + 28}, {x, y + 28});
        canvas.Composite(0xD8A830, 1);
    }
}

int Preview(const std::vector<std::string>& args) {
    if (args.size() != 2) return 2;
    const fs::path data = fs::absolute(args[0]), pictures = fs::absolute(args[1]);
    std::error_code ec;
    fs::create_directories(pictures, ec);
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope{platform};
    char old[PATH_MAX];
    if (!getcwd(old, sizeof old) || chdir(data.c_str()) != 0) {
        std::fprintf(stderr, "level-preview: cannot enter %s\n", data.c_str());
        return 1;
    }
    GLevelList list;
    if (!list.Load()) {
        std::fprintf(stderr, "level-preview: the level list does not load\n");
        return 1;
    }
    constexpr int kFactor = 4, kThumbW = 800 / kFactor, kThumbH = 600 / kFactor, kGap = 6;
    int rows = 0, columns = 0;
    for (int r = 0; r < list.GetRoomCount(); ++r)
        for (int s = 0; s < list.GetStageCount(r); ++s, ++rows) columns = std::max(columns, list.GetLevelCount(r, s));
    LevelCanvas sheet(std::max(1, columns * (kThumbW + kGap) + kGap), std::max(1, rows * (kThumbH + kGap) + kGap));
    sheet.Gradient(0x000000, 0x000000);
    int failures = 0, row = 0;
    for (int r = 0; r < list.GetRoomCount(); ++r)
        for (int s = 0; s < list.GetStageCount(r); ++s, ++row)
            for (int l = 0; l < list.GetLevelCount(r, s); ++l) {
                if (!list.LoadLevel(r, s, l, 0)) {
                    ++failures;
                    continue;
                }
                LevelCanvas canvas(800, 600);
                DrawPreview(canvas, *list.GetLevelData());
                const std::string name = "r" + std::to_string(r + 1) + "s" + std::to_string(s + 1) + "l" +
                                         std::to_string(l + 1) + ".jpg";
                if (!canvas.WriteJpeg((pictures / name).string())) ++failures;
                sheet.Paste(canvas, kFactor, kGap + l * (kThumbW + kGap), kGap + row * (kThumbH + kGap));
            }
    for (const std::string& alert : platform.alerts) std::fprintf(stderr, "level-preview: alert: %s\n", alert.c_str());
    if (!sheet.WriteJpeg((pictures / "levels.jpg").string())) ++failures;
    if (chdir(old) != 0) return 1;
    return failures ? 1 : 0;
}

ToolVerb reg("level-preview", "<data folder> <picture folder>", Preview);

}  // namespace
