/*
 * Fills a segment's eight fields with 4 raw bytes each from the level data, in the field file's
 * order.
 */
#include "game/play/GPathSegment.h"

#include "game/play/GLevelData.h"

void GPathSegment::Read(GLevelData& level) {
    level.ReadBytes(&startX, 4);
    level.ReadBytes(&startY, 4);
    level.ReadBytes(&layerGroup, 4);
    level.ReadBytes(&length, 4);
    level.ReadBytes(&startDistance, 4);
    level.ReadBytes(&dirX, 4);
    level.ReadBytes(&dirY, 4);
    level.ReadBytes(&rollKind, 4);
}
