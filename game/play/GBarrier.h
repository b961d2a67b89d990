#pragma once
// GBarrier: a solid shape of the field read from the level's field file: a
// bounding box, an outline polygon (closed from its last point to its first)
// and the triangles that fill it. A chest may stand on it.
#include <cstdint>

#include "core/GArray.h"

class GChest;
class GLevelData;

struct GBarrierPoint {
    float x = 0, y = 0;
};

struct GBarrierTriangle {
    float v[6] = {};  // x0, y0, x1, y1, x2, y2
};

// Where a moving circle first touches a barrier's outline.
struct GBarrierContact {
    float time = 0;            // share of the move, 0 to 1
    float x = 0, y = 0;        // the circle's centre at the touch
    float pointX = 0, pointY = 0;  // the touched point of the outline
    float dirX = 0, dirY = 0;  // the move mirrored on the outline there
};

class GBarrier {
public:
    // Forgets its chest and reads one barrier at the field file's read
    // position. Always true; a count the rest of the file cannot hold reads
    // only what is there.
    bool Read(GLevelData* level);

    int32_t left = 0, top = 0, right = 0, bottom = 0;
    uint32_t reserved[2] = {};  // stored in the file, used by nothing
    GArray<GBarrierPoint> outline;
    GArray<GBarrierTriangle> triangles;
    GChest* chest = nullptr;  // not owned
};
