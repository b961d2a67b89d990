#pragma once
// The bookkeeping of a won level, done once when its statistics open: the
// figures the statistics count up, the level's score added to the player's
// and to the hall of fame, the extra life a round score brings, and the
// game's completion by its last level. The player is saved at once with
// the new score, life and completion, so a game closed during the counting
// keeps them.
#include <cstdint>

class GHallOfFame;
class GHtmlLog;
class GProfile;

// What the game field counted during the level.
struct GLevelCounts {
    int32_t shots = 0, hits = 0, largestExplosion = 0;
};

struct GWonLevel {
    // The level whose win completes the game (room, stage, level from 0).
    static constexpr int32_t kLastRoom = 9, kLastStage = 2, kLastLevel = 2;
    // A score that reaches a multiple of this brings a life.
    static constexpr int32_t kScorePerLife = 100000;

    int32_t bonus = 0;        // the level's bonus
    int32_t levelPoints = 0;  // the level's score without its bonus
    int32_t total = 0;        // the score before the level with levelPoints
    int32_t percent = 0;      // hits per shot, 0 to 100
    int32_t record = 0;       // the largest explosion
    // The game's last level, won for the first time: the statistics lead to
    // the game's end.
    bool completesGame = false;

    // Books the level the profile has just won and gives its figures. The
    // hall of fame is written with the log (which may be null).
    static GWonLevel Book(GProfile& profile, const GLevelCounts& counts, GHallOfFame& fame, GHtmlLog* log);
};
