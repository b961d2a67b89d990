#pragma once
// The cover data of a path: the distances along it at which it goes under
// scenery (a tunnel, a bridge) or comes out again, and screen lines that
// particle effects test their moves against. A ball between a position and
// the next one up the path is covered when an odd number of positions lie
// ahead of it.
#include <cstdint>

#include "core/GArray.h"

class GPathCover {
public:
    // Index of the new position. Positions are kept in the order given.
    int AddPosition(float distance);
    // Index of the new line from (x1, y1) to (x2, y2).
    int AddLine(float x1, float y1, float x2, float y2);
    // Forgets every position and line.
    void Clear();

    // False when the index is outside the lines.
    bool GetLine(int index, float& x1, float& y1, float& x2, float& y2) const;
    // False when the index is outside the positions.
    bool GetPosition(int index, float& distance) const;
    int PositionCount() const { return int(m_positions.Count()); }
    int LineCount() const;

    // Looks for a line the segment (x1, y1)-(x2, y2) crosses, from the line
    // below start down to line 0 (start outside the lines: from the last).
    // The index of the first one found and the crossing point, or -1 with
    // the point (-1, -1). A segment that only touches a line, or a line that
    // only touches the segment, at an end point does not cross it.
    int FindCrossing(float x1, float y1, float x2, float y2, int start, float& cx, float& cy) const;
    bool Crosses(float x1, float y1, float x2, float y2) const;

    // True when the distance lies under cover: positions are walked from the
    // last down, each one above the distance flipping the answer, until one
    // at or below it. A distance equal to a position lies inside the cover
    // that begins there and outside the one that ends there.
    bool IsCovered(float distance) const;

private:
    GArray<float> m_x1, m_y1, m_x2, m_y2;
    GArray<float> m_positions;
};
