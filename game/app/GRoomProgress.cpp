/*
 * Builds the progress of each stage of one room from the profile's level records. It walks the
 * stages in order, so whether a stage is open depends on the stage before it, or on the previous
 * room for the first stage.
 */
#include "game/app/GRoomProgress.h"

#include "game/app/GProfile.h"
#include "game/play/GLevelList.h"

std::vector<GStageProgress> RoomProgress(GProfile& profile, const GLevelList& levels, int room) {
    std::vector<GStageProgress> stages;
    if (room < 0 || room >= levels.GetRoomCount()) return stages;
    // Room 0 starts open. For a later room, any level of the previous room whose record is not
    // marked done closes the first stage, while a level with no record leaves it open.
    bool open = true;
    if (room > 0)
        for (int s = 0; s < levels.GetStageCount(room - 1); ++s)
            for (int l = 0; l < levels.GetLevelCount(room - 1, s); ++l)
                if (const GLevelProgress* record = profile.GetLevelProgress(room - 1, s, l); record && !record->done)
                    open = false;
    for (int s = 0; s < levels.GetStageCount(room); ++s) {
        GStageProgress stage;
        stage.levels = levels.GetLevelCount(room, s);
        for (int l = 0; l < stage.levels; ++l)
            if (const GLevelProgress* record = profile.GetLevelProgress(room, s, l); record && record->done)
                ++stage.won;
        stage.shown = stage.won > 0 || open;
        // The next stage opens only when every level of this one is won. With 3 of 4 won the next
        // stage stays hidden unless it has a win of its own, and a stage with no levels always
        // opens the next.
        open = stage.won >= stage.levels;
        stages.push_back(stage);
    }
    return stages;
}
