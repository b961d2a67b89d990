#pragma once
// How far the player has come in a room of levels: the levels won in each
// stage, and which stages the room shows. A stage shows when a level of it
// is won or when it is open: the first stage opens once every level of the
// room before is won (a level without a record counts as won), each later
// one once every level of the stage before it is won.
#include <vector>

class GLevelList;
class GProfile;

struct GStageProgress {
    int levels = 0;  // the stage's levels
    int won = 0;     // of them, those with a record marked done
    bool shown = false;
};

// One entry a stage of the room, in order; none for a room the list lacks.
std::vector<GStageProgress> RoomProgress(GProfile& profile, const GLevelList& levels, int room);
