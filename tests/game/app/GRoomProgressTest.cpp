// Which stages of a room show and how many of their levels are won, from
// the records alone.
#include "game/app/GRoomProgress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GXml.h"
#include "game/app/GFieldEventHandler.h"
#include "game/app/GProfile.h"
#include "game/play/GLevelList.h"

namespace {

// Two rooms: stages of 2, 1 and 1 levels, then one stage of 2.
const char* kLevels =
    "<levels><room>"
    "<stage><level Config='c' Background='1' FieldData='f' Com='m'/><level Config='c' Background='1' FieldData='f' "
    "Com='m'/></stage>"
    "<stage><level Config='c' Background='1' FieldData='f' Com='m'/></stage>"
    "<stage><level Config='c' Background='1' FieldData='f' Com='m'/></stage>"
    "</room><room><stage><level Config='c' Background='1' FieldData='f' Com='m'/><level Config='c' Background='1' "
    "FieldData='f' Com='m'/></stage></room></levels>";

struct Won {
    int room, stage, level;
};

// Each stage as "won/levels" with a "+" when it shows.
std::string Shown(const std::vector<GStageProgress>& stages) {
    std::string text;
    for (const GStageProgress& stage : stages)
        text += std::to_string(stage.won) + "/" + std::to_string(stage.levels) + (stage.shown ? "+ " : " ");
    return text;
}

}  // namespace

TEST(RoomProgress, AStageShowsWhenOpenedByTheOneBeforeOrWhenALevelOfItIsWon) {
    GXmlDocument list;
    ASSERT_TRUE(list.LoadFromText(GString(kLevels)));
    GLevelList levels;
    ASSERT_TRUE(levels.ReadLevels(&list));
    const struct {
        const char* what;
        std::vector<Won> won;
        int room;
        const char* shown;
    } cases[] = {
        {"a new player: the first stage only", {}, 0, "0/2+ 0/1 0/1 "},
        {"half a stage won opens nothing more", {{0, 0, 0}}, 0, "1/2+ 0/1 0/1 "},
        {"a whole stage opens the next", {{0, 0, 0}, {0, 0, 1}}, 0, "2/2+ 0/1+ 0/1 "},
        {"a level won shows its stage though the one before is not done", {{0, 2, 0}}, 0, "0/2+ 0/1 1/1+ "},
        {"the next room waits for the whole room before", {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}, 1, "0/2 "},
        {"and opens with it", {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 2, 0}}, 1, "0/2+ "},
        {"a room the list lacks has no stages", {}, 2, ""},
    };
    for (const auto& c : cases) {
        GProfile profile;
        GFieldEventHandler::BuildProgressTree(profile.progress, levels);
        for (const Won& w : c.won) profile.GetLevelProgress(w.room, w.stage, w.level)->done = 1;
        EXPECT_EQ(Shown(RoomProgress(profile, levels, c.room)), c.shown) << c.what;
    }
}

// A level with no record (a profile from a shorter list) counts as won for
// opening the next room, not for its own stage.
TEST(RoomProgress, ALevelWithoutARecordOpensTheNextRoomButIsNotWon) {
    GXmlDocument list;
    ASSERT_TRUE(list.LoadFromText(GString(kLevels)));
    GLevelList levels;
    ASSERT_TRUE(levels.ReadLevels(&list));
    GProfile profile;  // no records at all
    EXPECT_EQ(Shown(RoomProgress(profile, levels, 1)), "0/2+ ");
    EXPECT_EQ(Shown(RoomProgress(profile, levels, 0)), "0/2+ 0/1 0/1 ");
}
