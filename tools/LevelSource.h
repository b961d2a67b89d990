#pragma once
// The plain-text source of a level's geometry, as the level writer reads it.
// One statement a line; '#' starts a comment.
//
//   config <file>              the level configuration this geometry goes with
//   hole <cx> <cy> [group=g] [type=t]
//                              a hole, given by its centre; the hole's pictures
//                              are 64 x 64, so its record holds the corner
//   path hole=<i> [protect=<f>]
//                              a path ending at hole i; its protected-bonus
//                              marker at the fraction f of the path (none
//                              without protect=)
//     group <g>                layer group of the segments that follow
//     from <x> <y>             the point where the path begins
//     line <x> <y>             one straight segment to the point
//     arc <cx> <cy> <sweep>    an arc about the centre through the given
//                              degrees (positive: clockwise on the screen)
//     spiral <cx> <cy> <sweep> <radius>
//                              an arc whose radius moves to the given one
//     bezier <x1> <y1> <x2> <y2> <x3> <y3>
//                              a cubic Bezier curve to (x3, y3)
//     cover                    a cover begins (or, the second time, ends) here
//   end
//   barrier rect <left> <top> <right> <bottom>
//   barrier circle <cx> <cy> <r>
//   barrier poly <x> <y> <x> <y> <x> <y> ...   (convex)
//   gun <x> <y>                the shooter's main place
//   place <x> <y>              a further shooter place
//
// Curves are sampled into straight segments about kStep pixels long. A path
// needs at least two segments: the first, where new balls wait before they
// roll in, and the last, the hole's segment; both should be lines. Every
// path must end at its hole's centre.
#include <string>
#include <vector>

#include "game/play/GLevelFormat.h"
#include "tools/LevelCanvas.h"

struct LevelSource {
    static constexpr float kStep = 12;
    static constexpr int kHoleSize = 64;

    std::string config;
    GFieldFile field;
    // Per path: the points of the sampled line and the cover positions
    // (distances from the end of the path's first segment).
    std::vector<std::vector<LevelPoint>> lines;
    std::vector<std::vector<int>> covers;

    // The TSMapData list for these covers: the number of paths that have a
    // group, then each group; paths with fewer covers are padded with a
    // cover that begins and ends past their end. Empty without covers.
    std::vector<int> CoverList() const;
};

// Parses and samples the text; false with "line N: reason" in error.
bool ParseLevelSource(const std::string& text, LevelSource* out, std::string* error);

// The roll kind of a segment running in this direction: the nearest of the
// three frame axes (0, 60 and 120 degrees on the screen) and the sense.
int RollKindOf(float dx, float dy);
