#pragma once
// One straight segment of a path. Distances are measured in pixels along
// the path from its start; a segment covers start distance <= d < start
// distance + length. The layer group and the roll kind tell the balls on it
// which sprite layers to use and which way their frames turn.
#include <cstdint>

class GBallChain;
class GLevelData;

class GPathSegment {
public:
    virtual ~GPathSegment() = default;

    // Takes the segment's eight values from the field file at the level
    // data's read position: start x, start y, layer group, length, start
    // distance, direction x, direction y, roll kind. The level data checked
    // the file when it loaded it.
    void Read(GLevelData& level);

    // The point at distance d along the path, on this segment's line.
    float PointX(float d) const { return startX + dirX * (d - startDistance); }
    float PointY(float d) const { return startY + dirY * (d - startDistance); }
    float EndDistance() const { return startDistance + length; }
    // Whether a ball at d may be handed over to this segment: both ends
    // belong to it.
    bool Holds(float d) const { return startDistance <= d && d <= startDistance + length; }

    float startX = 0, startY = 0;
    float dirX = 0, dirY = 0;  // unit vector along the segment
    float length = 0;
    float startDistance = 0;
    uint32_t layerGroup = 0;
    uint32_t rollKind = 0;
    GBallChain* chain = nullptr;  // not owned
    GPathSegment* prev = nullptr;
    GPathSegment* next = nullptr;
};
