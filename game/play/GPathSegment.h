#pragma once
// One straight segment of a path. Distances are measured in pixels along
// the path from its start; a segment covers start distance <= d < start
// distance + length. The layer group and the roll kind tell the balls on it
// which sprite layers to use and which way their frames turn.
#include <cstdint>

class GBallChain;

class GPathSegment {
public:
    virtual ~GPathSegment() = default;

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
