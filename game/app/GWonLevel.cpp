#include "game/app/GWonLevel.h"

#include "game/app/GHallOfFame.h"
#include "game/app/GProfile.h"

GWonLevel GWonLevel::Book(GProfile& profile, const GLevelCounts& counts, GHallOfFame& fame, GHtmlLog* log) {
    GWonLevel won;
    won.bonus = profile.levelBonus;
    won.levelPoints = profile.levelScore - won.bonus;
    won.total = profile.score + won.levelPoints;
    if (counts.shots > 0) won.percent = int32_t(counts.hits * 100.0 / counts.shots);
    if (won.percent > 100) won.percent = 100;
    won.record = counts.largestExplosion;

    const int32_t before = profile.score;
    profile.score += profile.levelScore;
    fame.AddScoreAndSave(0, profile.name, uint32_t(profile.score < 0 ? 0 : profile.score), log);
    // One life per multiple over the level and its statistics: when the
    // score started at 0 the level's own counter has reached this same value
    // and already gave its life.
    if (profile.score > 0 && profile.score % kScorePerLife == 0 && before != 0) {
        ++profile.lives;
        profile.extraLifeNews = 1;
    }
    if (profile.gameCompleteState == 0 && profile.room == kLastRoom && profile.stage == kLastStage &&
        profile.level == kLastLevel) {
        profile.gameCompleteState = 1;
        won.completesGame = true;
    }
    profile.Save();
    return won;
}
